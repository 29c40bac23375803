#pragma once
// CHueListCtrl: a scrolling grid of hues, compact (each hue as its 32
// colours side by side) or full (one hue per row with its name).

#include "ui/controls/grid_control.h"

#include <vector>

namespace quarnel {
class CBlockHue;
}

namespace quarnel::ui {

class CHueListCtrl : public GridControl {
    Q_OBJECT
public:
    static constexpr int kCompactPitchWidth = 34;
    static constexpr int kPitchHeight = 18;
    static constexpr int kBarsWidth = 128;

    explicit CHueListCtrl(QWidget *parent = nullptr);

    // The hues are borrowed.
    void Add(CBlockHue *hue);
    void RemoveAll();
    CBlockHue *SelectedHue() const;
    void SetCompact(bool compact);
    bool compact() const { return compact_; }

    int itemCount() const override { return static_cast<int>(hues_.size()); }

protected:
    void paintCell(QPainter &painter, int index, const QRect &cell, bool selected) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdatePitch();

    std::vector<CBlockHue *> hues_;
    bool compact_ = true;
};

} // namespace quarnel::ui
