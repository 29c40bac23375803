#pragma once
// CComplete is the base of every composite item: a finished piece of game
// content with its name, its server script text and the blocks it owns. The
// hooks below let the item classes share tree labels, tabs and captions.

#include "model/flash_obj.h"

#include <string>

namespace quarnel {

class CComplete : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CComplete)
public:
    CComplete() = default;

    // Stores the CComplete part; item classes call it before their own fields.
    void Serialize(Archive &ar) override;
    std::string GetWindowTitle() const override { return name; }
    // A single item adds itself as one cell.
    void AddToThumbnailList(ThumbnailList &list) override { list.Add(this); }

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
    // Copies name and script, and version when asked to.
    void CopyCompleteFrom(const CComplete &other, bool copyVersion);
    // Inserts the item's own node (label, image, item data) as last child.
    TreeItem InsertItemNode(TreeControl &tree, TreeItem parent);
    // Appends the item's own tab.
    void AddOwnTab(TabControl &tabs);
    // Fills rect black and draws the caption centred in white.
    void DrawCaption(DrawSurface &surface, const Rect &rect, const std::string &caption) const;
};

} // namespace quarnel
