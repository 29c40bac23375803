#pragma once
// The art page (CDialogBlockArt) and the gump page (CDialogBlockGumpArt): the
// block's picture in an image view with a draw mode and a background (the
// gump page also on the male or female paper doll), and "Load Image" /
// "Save Image".

#include "imaging/picture.h"
#include "ui/pages/block_page.h"

#include <filesystem>

namespace quarnel {
class CBlockArt;
class CBlockGumpArt;
} // namespace quarnel

namespace quarnel::ui {

class CxImageCtrl;

class BlockPicturePage : public CDialogBlock {
    Q_OBJECT
public:
    // Locks the block and shows its picture.
    void LoadFromObject() override;
    // Nothing: a loaded picture is committed at once, and encoding the
    // decoded picture again could change an untouched entry (a client land
    // tile would become item art).
    void StoreToObject() override {}

    CxImageCtrl *imageView() const { return view_; }

protected:
    explicit BlockPicturePage(bool paperDoll) : paperDoll_(paperDoll) {}
    void CreateControls() override;

    // The block's picture after locking it, null when it has none.
    virtual const Picture *LockedPicture() = 0;
    virtual Status LoadImage(const std::filesystem::path &path) = 0;
    virtual Status SaveImage(const std::filesystem::path &path) = 0;

private:
    void LoadImageClicked();
    void SaveImageClicked();

    bool paperDoll_;
    CxImageCtrl *view_ = nullptr;
};

class CDialogBlockArt : public PageOf<BlockPicturePage, CBlockArt, 137> {
    Q_OBJECT
public:
    CDialogBlockArt() : PageOf(false) {}

protected:
    const Picture *LockedPicture() override;
    Status LoadImage(const std::filesystem::path &path) override;
    Status SaveImage(const std::filesystem::path &path) override;
};

class CDialogBlockGumpArt : public PageOf<BlockPicturePage, CBlockGumpArt, 134> {
    Q_OBJECT
public:
    CDialogBlockGumpArt() : PageOf(true) {}

protected:
    const Picture *LockedPicture() override;
    Status LoadImage(const std::filesystem::path &path) override;
    Status SaveImage(const std::filesystem::path &path) override;
};

} // namespace quarnel::ui
