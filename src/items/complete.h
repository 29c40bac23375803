#pragma once
// CComplete is the base of every composite item: a finished piece of game
// content with its name, its server script text and the blocks it owns. The
// hooks and helpers below let the item classes share tree labels, tabs, list
// rows and captioned thumbnails.

#include "base/number_range.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CBlockArt;
class CBlockTileData;

// Item numbers: the client's item ids are 16-bit (multi components, tiledata
// and the art entries 16384 + n all hold them so).
inline constexpr NumberRange kItemNumbers{0, 0xFFFF, "item number", true};

class CComplete : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CComplete)
public:
    CComplete() = default;

    // Stores the CComplete part; item classes call it before their own fields.
    void Serialize(Archive &ar) override;
    std::string GetWindowTitle() const override { return name; }
    // A single item adds itself as one cell.
    void AddToThumbnailList(ThumbnailList &list) override { list.Add(this); }
    // The item's node as last child of parent, with a node for each present
    // block under it.
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    // Relabels the node, then hands its children in order to the blocks; a
    // missing block still takes its child (the node of a block dropped since
    // the node was made).
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    // The item's own tab, then the tabs of each present block.
    void AddTabs(TabControl &tabs) override;

    // The blocks shown under the item in the tree and as its tabs, in order;
    // a block the item lacks is null.
    virtual std::vector<CFlashObj *> Blocks() const { return {}; }
    // The label of a block's tab where the block's own would not tell two
    // of its kind apart; null for the block's own.
    virtual const char *BlockTabLabel(const CFlashObj & /*block*/) const { return nullptr; }

    // The number shown in tree labels and captions (item, or multi number).
    virtual int LabelNumber() const { return 0; }
    // The label of the item's own editor tab.
    virtual const char *TabLabel() const { return ""; }
    // The caption drawn above the thumbnail: label number in hexadecimal, a
    // line break, then the name.
    virtual std::string ThumbnailCaption() const;

    // "%05d, %s" of the label number and the name.
    std::string TreeLabel() const;

    std::string name;
    std::string script;

protected:
    // Copies name and script, and version when the class asks for it.
    void CopyCompleteFrom(const CComplete &other, bool copyVersion);

    // Appends the item's row (first cell, image index, the item as data) and
    // returns its index.
    int InsertListRow(ReportList &list, std::string_view firstCell);

    // Cells up to 64 pixels high show only the art; taller ones a black band
    // of 32 pixels with the caption above the art.
    void DrawArtThumbnail(DrawSurface &surface, const Rect &rect, CBlockArt *art);
    // The art cell with 32 added to its height, or 128 x 16 without art.
    static Size ArtThumbnailSize(const CBlockArt *art);
    // Fills rect black and draws the caption centred in white.
    void DrawCaption(DrawSurface &surface, const Rect &rect, const std::string &caption) const;
};

// What every item with an art picture and a tiledata record at its item
// number shares (land tiles, gear, creatures); not a class of the project
// file.
class CCompleteArtItem : public CComplete {
public:
    ~CCompleteArtItem() override;

    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override;
    Size GetThumbnailSize() const override { return ArtThumbnailSize(art.get()); }
    void UnlockContent() override;
    int LabelNumber() const override { return itemId; }

    std::unique_ptr<CBlockArt> art;
    std::unique_ptr<CBlockTileData> tileData;
    std::int32_t itemId = 0;

protected:
    CCompleteArtItem();
    // Copies the item number; the art and the tiledata record become deep
    // copies.
    void CopyArtItemFrom(const CCompleteArtItem &other);
};

// Makes mine an independent copy of theirs: null when theirs is null, a new
// block of the same class when mine is missing. The old working form of mine
// is dropped, so it never shows stale content.
template <class T> void CopyOwnedBlock(std::unique_ptr<T> &mine, const std::unique_ptr<T> &theirs)
{
    if (!theirs) {
        mine.reset();
        return;
    }
    if (mine.get() == theirs.get()) return;
    if (!mine) mine = std::make_unique<T>();
    mine->Unlock();
    mine->CopyFrom(*theirs);
}

// The 47 tiledata columns that the land tile and gear lists share.
inline constexpr int kTileDataColumnCount = 47;
void InsertTileDataColumns(ReportList &list);
// Fills the tiledata group of row, starting at firstColumn, from the block's
// decoded members; an unlocked block is decoded for this and unlocked again.
void FillTileDataCells(ReportList &list, int row, int firstColumn, CBlockTileData *tileData);

} // namespace quarnel
