#pragma once
// CxImageListCtrl: a scrolling grid of picture files with optional check
// marks; the batch import of land tiles shows its files in it.

#include "imaging/picture.h"
#include "ui/controls/grid_control.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace quarnel::ui {

// The size a thumbnail is reduced to: each side the smaller of the cell's and
// the picture's, independently (the aspect ratio is not kept).
QSize ImageListThumbnailSize(QSize picture, QSize cell);

class CxImageListCtrl : public GridControl {
    Q_OBJECT
public:
    explicit CxImageListCtrl(QWidget *parent = nullptr);

    // Loads the picture of the file, its format chosen by the path's
    // extension; a file that cannot be read is added without a picture.
    void Add(const QString &name, const QString &path, int value);
    void SetCellSize(int width, int height);
    void Remove(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    QString PathOf(int index) const;
    QString NameOf(int index) const;
    int DataOf(int index) const;
    bool CheckedOf(int index) const;
    bool HasPictureOf(int index) const;
    QSize ThumbnailSizeOf(int index) const;
    void SetChecked(int index, bool checked);
    void CheckAll();
    void CheckNone();

    // Whether clicks toggle the check mark (off initially).
    void SetCheckable(bool on) { checkable_ = on; }
    bool checkable() const { return checkable_; }
    QSize cellSize() const { return cell_; }

    int itemCount() const override { return Count(); }
    // One row more than the full rows (the last may be empty).
    int rows() const override;

protected:
    void paintCell(QPainter &painter, int index, const QRect &cell, bool selected) override;
    void clicked(int index) override;

private:
    struct Item {
        QString name;
        QString path;
        std::optional<Picture> picture;
        QImage thumbnail;
        int data = 0;
        bool checked = false;
    };
    void BuildThumbnail(Item &item) const;

    std::vector<Item> items_;
    QSize cell_{32, 32};
    bool checkable_ = false;
};

} // namespace quarnel::ui
