#pragma once
// The small control interfaces through which objects fill trees, lists,
// thumbnail grids, tab strips and drawing surfaces. The desktop program
// implements them over its widgets, the tests with recording fakes, the
// command line with a text tree.

#include "imaging/picture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CFlashObj;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    Rect Intersected(const Rect &o) const
    {
        Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
               bottom < o.bottom ? bottom : o.bottom};
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return r;
    }
    friend bool operator==(const Rect &, const Rect &) = default;
};

// Opaque node handle; kTreeRoot inserts at the top level.
using TreeItem = std::uintptr_t;
inline constexpr TreeItem kTreeRoot = 0;
inline constexpr TreeItem kNoTreeItem = 0;

class TreeControl {
public:
    virtual ~TreeControl() = default;
    // Appends a node as the last child of parent and returns it.
    virtual TreeItem InsertItem(TreeItem parent, std::string_view label, int image, int selectedImage,
                                CFlashObj *data) = 0;
    virtual void SetItemText(TreeItem item, std::string_view label) = 0;
    virtual TreeItem FirstChild(TreeItem item) const = 0;
    virtual TreeItem NextSibling(TreeItem item) const = 0;
    virtual void Expand(TreeItem item) = 0;
    // Sorts the direct children of item by label, as the tree control does.
    virtual void SortChildren(TreeItem item) = 0;
    virtual void DeleteItem(TreeItem item) = 0;
    virtual void DeleteAllItems() = 0;
    // The object a node stands for; trees that take update hints override it.
    virtual CFlashObj *ItemData(TreeItem) const { return nullptr; }
    // The nodes that stand for object. This visits every node; a tree that
    // keeps a map from objects to their nodes overrides it.
    virtual std::vector<TreeItem> NodesOf(const CFlashObj *object) const
    {
        std::vector<TreeItem> nodes;
        CollectNodes(kTreeRoot, object, nodes);
        return nodes;
    }
    void DeleteChildren(TreeItem item)
    {
        for (TreeItem child = FirstChild(item); child != kNoTreeItem;) {
            TreeItem next = NextSibling(child);
            DeleteItem(child);
            child = next;
        }
    }

private:
    void CollectNodes(TreeItem parent, const CFlashObj *object, std::vector<TreeItem> &nodes) const
    {
        for (TreeItem node = FirstChild(parent); node != kNoTreeItem; node = NextSibling(node)) {
            if (ItemData(node) == object) nodes.push_back(node);
            CollectNodes(node, object, nodes);
        }
    }
};

enum class ColumnAlign { Left, Right, Center };

class ReportList {
public:
    virtual ~ReportList() = default;
    virtual void SetFullRowSelect(bool on) = 0;
    virtual void SetGridLines(bool on) = 0;
    // Appends a column and returns its index.
    virtual int InsertColumn(std::string_view title, int width, ColumnAlign align = ColumnAlign::Left) = 0;
    virtual int ColumnCount() const = 0;
    // Appends a row with its first cell and returns the row index.
    virtual int InsertRow(std::string_view text, int image, CFlashObj *data) = 0;
    // A row whose item data is a number (an entry's position) instead of an
    // object.
    virtual int InsertValueRow(std::string_view text, int image, std::int64_t value) = 0;
    virtual void SetCellText(int row, int column, std::string_view text) = 0;
    virtual int RowCount() const = 0;
};

class ThumbnailList {
public:
    virtual ~ThumbnailList() = default;
    virtual void SetCellSize(int width, int height) = 0;
    virtual void Add(CFlashObj *object, int number = 0) = 0;
};

class TabControl {
public:
    virtual ~TabControl() = default;
    virtual void AddTab(std::string_view label, int image, CFlashObj *object) = 0;
};

struct Font {
    std::string family = "Arial";
    int pointSize = 8;
    bool bold = false;
};

class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    virtual void FillRect(const Rect &rect, Rgb colour) = 0;
    // Text centred horizontally in rect ('\n' starts a new line).
    virtual void DrawText(const Rect &rect, std::string_view text, Rgb colour, const Font &font) = 0;
    // The whole picture stretched into dest, blended with its alpha plane and
    // skipping its transparent colour.
    virtual void DrawPicture(const Picture &picture, const Rect &dest) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, Rgb colour) = 0;
};

} // namespace quarnel
