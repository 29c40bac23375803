#pragma once
// The art page (CDialogBlockArt) and the gump page (CDialogBlockGumpArt): the
// block's picture in an image view with a draw mode and a background (the
// gump page also on the male or female paper doll), and "Load Image" /
// "Save Image".

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "imaging/picture.h"
#include "items/item_pages.h"
#include "ui/pages/block_page.h"

#include <filesystem>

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
    // What "Load Image" does with the file chosen, or one dropped on the view.
    void LoadImageFrom(const QString &path);
    void SaveImageClicked();

    bool paperDoll_;
    CxImageCtrl *view_ = nullptr;
};

// The picture page of blocks of one class, loaded and saved by Load and Save
// (which take a null block for another kind of object).
template <class Block, int TemplateId, Status (*Load)(Block *, const std::filesystem::path &),
          Status (*Save)(Block *, const std::filesystem::path &)>
class PicturePageOf : public PageOf<BlockPicturePage, Block, TemplateId> {
protected:
    explicit PicturePageOf(bool paperDoll) : PageOf<BlockPicturePage, Block, TemplateId>(paperDoll) {}
    // A block that cannot be decoded shows the placeholder; its bytes stay
    // as they are.
    const Picture *LockedPicture() override
    {
        Block *block = this->EditedPart();
        if (!block || !block->Lock()) return nullptr;
        return block->picture.get();
    }
    Status LoadImage(const std::filesystem::path &path) override { return Load(this->EditedPart(), path); }
    Status SaveImage(const std::filesystem::path &path) override { return Save(this->EditedPart(), path); }
};

// Saves the gump of a gump page; a failure without one.
Status SavePageGump(CBlockGumpArt *gump, const std::filesystem::path &path);

class CDialogBlockArt : public PicturePageOf<CBlockArt, 137, LoadArtPicture, SaveArtPicture> {
    Q_OBJECT
public:
    CDialogBlockArt() : PicturePageOf(false) {}
};

class CDialogBlockGumpArt : public PicturePageOf<CBlockGumpArt, 134, LoadGumpPicture, SavePageGump> {
    Q_OBJECT
public:
    CDialogBlockGumpArt() : PicturePageOf(true) {}
};

} // namespace quarnel::ui
