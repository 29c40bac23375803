#pragma once
// Recording fakes of the control interfaces, so that labels, rows, tabs and
// drawing are tested without a window.

#include "model/controls.h"
#include "model/flash_obj.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarnel::test {

class FakeTree : public TreeControl {
public:
    struct Node {
        std::string label;
        int image = 0;
        int selectedImage = 0;
        // Borrowed pointer, returned unchanged by ItemData; the tree neither dereferences nor
        // deletes it.
        CFlashObj *data = nullptr;
        bool expanded = false;
        // Names the list that holds this node's id, which is how NextSibling and DeleteItem find
        // it without searching the whole tree.
        TreeItem parent = kTreeRoot;
        std::vector<TreeItem> children;
    };

    TreeItem InsertItem(TreeItem parent, std::string_view label, int image, int selectedImage, CFlashObj *data) override
    {
        // Nodes sit behind unique_ptr so that a Node reference obtained from NodeAt stays valid
        // when a later insert makes the vector grow.
        nodes_.push_back(
            std::make_unique<Node>(Node{std::string(label), image, selectedImage, data, false, parent, {}}));
        // The handle is the size after the push, so the first item is 1 and the third is 3; NodeAt
        // subtracts one to get the index.
        TreeItem id = nodes_.size();
        (parent == kTreeRoot ? roots_ : NodeAt(parent).children).push_back(id);
        return id;
    }
    void SetItemText(TreeItem item, std::string_view label) override { NodeAt(item).label = std::string(label); }
    TreeItem FirstChild(TreeItem item) const override
    {
        const auto &list = item == kTreeRoot ? roots_ : NodeAt(item).children;
        return list.empty() ? kNoTreeItem : list.front();
    }
    TreeItem NextSibling(TreeItem item) const override
    {
        // A node doesn't store its own position, so the sibling list is fetched through its parent
        // and scanned for the handle.
        const auto &list = NodeAt(item).parent == kTreeRoot ? roots_ : NodeAt(NodeAt(item).parent).children;
        // Writing the bound as i + 1 < size avoids unsigned underflow on an empty list and skips
        // the last entry, which has no successor and so falls through to kNoTreeItem.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i] == item) return list[i + 1];
        return kNoTreeItem;
    }
    void Expand(TreeItem item) override { NodeAt(item).expanded = true; }
    void SortChildren(TreeItem item) override
    {
        auto &list = item == kTreeRoot ? roots_ : NodeAt(item).children;
        // Only the direct children are reordered, not their descendants. Labels compare by
        // character value, so "Zebra" comes before "apple", and equal labels keep their earlier
        // order because the sort is stable.
        std::stable_sort(list.begin(), list.end(),
                         [this](TreeItem a, TreeItem b) { return NodeAt(a).label < NodeAt(b).label; });
    }
    void DeleteItem(TreeItem item) override
    {
        // Deleting unlinks the handle from its sibling list and leaves the node in nodes_. Erasing
        // it there would shift the indexes behind every later handle.
        auto &list = NodeAt(item).parent == kTreeRoot ? roots_ : NodeAt(NodeAt(item).parent).children;
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    void DeleteAllItems() override
    {
        // Handles issued before this call must be dropped, since numbering starts again at 1 with
        // the next insert.
        nodes_.clear();
        roots_.clear();
    }
    CFlashObj *ItemData(TreeItem item) const override { return NodeAt(item).data; }

    // The at() call throws std::out_of_range for a handle beyond the stored nodes, so a bad one
    // fails the test at once.
    Node &NodeAt(TreeItem item) { return *nodes_.at(item - 1); }
    const Node &NodeAt(TreeItem item) const { return *nodes_.at(item - 1); }
    const std::vector<TreeItem> &Roots() const { return roots_; }

    // The tree as indented lines ("  " per level), e.g. for comparing with an
    // expected listing.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (TreeItem r : roots_) AppendLines(r, 0, out);
        return out;
    }

private:
    // Pre-order walk: a parent's line precedes its children's, in current sibling order. An item
    // at depth 2 gets four leading spaces.
    void AppendLines(TreeItem item, int depth, std::vector<std::string> &out) const
    {
        out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + NodeAt(item).label);
        for (TreeItem c : NodeAt(item).children) AppendLines(c, depth + 1, out);
    }

    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<TreeItem> roots_;
};

class FakeReportList : public ReportList {
public:
    struct Column {
        std::string title;
        int width = 0;
        ColumnAlign align = ColumnAlign::Left;
    };
    struct Row {
        std::vector<std::string> cells;
        int image = 0;
        CFlashObj *data = nullptr;
        // Filled by InsertValueRow, which leaves data null; InsertRow does the reverse and leaves
        // this at 0.
        std::int64_t value = 0;
    };

    void SetFullRowSelect(bool on) override { fullRowSelect = on; }
    void SetGridLines(bool on) override { gridLines = on; }
    int InsertColumn(std::string_view title, int width, ColumnAlign align) override
    {
        columns.push_back({std::string(title), width, align});
        return static_cast<int>(columns.size()) - 1;
    }
    int ColumnCount() const override { return static_cast<int>(columns.size()); }
    int InsertRow(std::string_view text, int image, CFlashObj *data) override
    {
        // The inner braces build a one-element cell vector, so the row's text becomes column 0.
        rows.push_back({{std::string(text)}, image, data, 0});
        return static_cast<int>(rows.size()) - 1;
    }
    int InsertValueRow(std::string_view text, int image, std::int64_t value) override
    {
        rows.push_back({{std::string(text)}, image, nullptr, value});
        return static_cast<int>(rows.size()) - 1;
    }
    void SetCellText(int row, int column, std::string_view text) override
    {
        auto &cells = rows.at(static_cast<std::size_t>(row)).cells;
        // Rows grow on demand and never shrink: setting column 3 on a new row resizes it from one
        // cell to four, leaving columns 1 and 2 empty. The column isn't checked against the
        // inserted columns.
        if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
        cells[static_cast<std::size_t>(column)] = std::string(text);
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }

    // Cell text, empty when never set.
    std::string Cell(int row, int column) const
    {
        // A row that doesn't exist throws, whereas a column past the row's last cell reads as
        // empty text.
        const auto &cells = rows.at(static_cast<std::size_t>(row)).cells;
        return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                               : std::string();
    }

    bool fullRowSelect = false;
    bool gridLines = false;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

class FakeThumbnailList : public ThumbnailList {
public:
    void SetCellSize(int width, int height) override { cellSize = {width, height}; }
    void Add(CFlashObj *object, int number) override { cells.push_back({object, number}); }

    struct Cell {
        CFlashObj *object;
        int number;
    };
    // Holds 64 by 64 until SetCellSize replaces it.
    Size cellSize{64, 64};
    std::vector<Cell> cells;
};

class FakeTabs : public TabControl {
public:
    struct Tab {
        std::string label;
        int image;
        CFlashObj *object;
    };
    void AddTab(std::string_view label, int image, CFlashObj *object) override
    {
        tabs.push_back({std::string(label), image, object});
    }
    // Labels in the order the tabs were added, ready to compare with an expected list.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (const auto &t : tabs) out.push_back(t.label);
        return out;
    }
    std::vector<Tab> tabs;
};

// Records every call; DrawPicture keeps a copy of the picture drawn.
class FakeSurface : public DrawSurface {
public:
    struct Fill {
        Rect rect;
        Rgb colour;
    };
    struct Text {
        Rect rect;
        std::string text;
        Rgb colour;
        Font font;
    };
    struct Drawn {
        Picture picture;
        Rect dest;
    };
    struct Line {
        int x1, y1, x2, y2;
        Rgb colour;
    };
    void FillRect(const Rect &rect, Rgb colour) override { fills.push_back({rect, colour}); }
    void DrawText(const Rect &rect, std::string_view text, Rgb colour, const Font &font) override
    {
        texts.push_back({rect, std::string(text), colour, font});
    }
    void DrawPicture(const Picture &picture, const Rect &dest) override { pictures.push_back({picture, dest}); }
    void DrawLine(int x1, int y1, int x2, int y2, Rgb colour) override { lines.push_back({x1, y1, x2, y2, colour}); }

    // Each kind of call has its own list, so order is kept within a kind but not between kinds: a
    // test can't tell from these whether a fill came before a text.
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<Drawn> pictures;
    std::vector<Line> lines;
};

} // namespace quarnel::test
