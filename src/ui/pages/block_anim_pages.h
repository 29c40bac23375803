#pragma once
// The animation page (CDialogBlockAnim): one animation block played in an
// animation control and stepped through frame by frame; and the block list
// page (CDialogBlockList): the animation slots of an item, previewed on
// double-click, with the "Import animation dialog" and the import and export
// of an artist's frames.

#include "imaging/picture.h"
#include "ui/pages/block_page.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quarnel {
class CArrayBlockAnim;
class CBlockAnim;
} // namespace quarnel

namespace quarnel::ui {

class CXAnimCtrl;
class CxImageCtrl;
class ReportListModel;

// Renders block's frames at the control's size and hands them to it; the
// canvases are returned for the caller that shows single frames.
std::vector<Picture> PreviewInAnimCtrl(CXAnimCtrl &control, CBlockAnim &block);

class CDialogBlockAnim : public PageOf<CDialogBlock, CBlockAnim, 146> {
    Q_OBJECT
public:
    // Renders the frames (not played until "Play") and shows the first.
    void LoadFromObject() override;

    int currentFrame() const { return current_; }
    CXAnimCtrl *animation() const { return animation_; }

protected:
    void CreateControls() override;

private:
    void ShowFrame(int k);

    CXAnimCtrl *animation_ = nullptr;
    CxImageCtrl *frameView_ = nullptr;
    QLineEdit *width_ = nullptr, *height_ = nullptr, *centerX_ = nullptr, *centerY_ = nullptr;
    std::vector<Picture> canvases_;
    int current_ = 0;
};

class CDialogBlockList : public PageOf<CTabDialog, CArrayBlockAnim, 152> {
    Q_OBJECT
public:
    void LoadFromObject() override;

    CXAnimCtrl *animation() const { return animation_; }

protected:
    void CreateControls() override;

private:
    void ImportClicked();
    void ImportFramesClicked();
    void ExportFramesClicked();
    void PreviewSelected();

    ReportListModel *model_ = nullptr;
    QPushButton *importFrames_ = nullptr;
    QComboBox *exportFormat_ = nullptr;
    QTreeView *list_ = nullptr;
    CXAnimCtrl *animation_ = nullptr;
};

} // namespace quarnel::ui
