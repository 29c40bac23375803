/*
 * Stores a tree of labels in memory so that code written for a tree control can fill it and Print
 * can write it out. The nodes lie in one vector and refer to each other by id, which is the
 * position plus one; children and roots are lists of such ids. Both forms of Children hide the
 * difference between the root and an ordinary node. Position hints, images and expanding have no
 * effect on the text.
 */
#pragma once
// A tree control that keeps nodes in memory and prints them as indented text,
// two spaces per level, each label as TerminalText.

#include "base/text.h"
#include "model/controls.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quarnel::cli {

class TextTree : public TreeControl {
public:
    TreeItem InsertItem(TreeItem parent, std::string_view label, int, int, CFlashObj *) override
    {
        nodes_.push_back(Node{std::string(label), parent, {}});
        TreeItem id = nodes_.size();
        // The child list is looked up only after push_back, which may move the nodes and would
        // leave an earlier reference dangling.
        Children(parent).push_back(id);
        return id;
    }
    void SetItemText(TreeItem item, std::string_view label) override { nodes_.at(item - 1).label = label; }
    TreeItem FirstChild(TreeItem item) const override
    {
        const auto &list = Children(item);
        return list.empty() ? kNoTreeItem : list.front();
    }
    TreeItem NextSibling(TreeItem item) const override
    {
        // The root is not a node, so item must be a real id here: the first inserted item has id 1
        // and lies at nodes_[0].
        const auto &list = Children(nodes_.at(item - 1).parent);
        auto it = std::find(list.begin(), list.end(), item);
        return (it == list.end() || it + 1 == list.end()) ? kNoTreeItem : *(it + 1);
    }
    void Expand(TreeItem) override {}
    void SortChildren(TreeItem item) override
    {
        auto &list = Children(item);
        // Only this level is sorted, by the bytes of the labels; items with equal labels keep
        // their order.
        std::stable_sort(list.begin(), list.end(),
                         [this](TreeItem a, TreeItem b) { return nodes_[a - 1].label < nodes_[b - 1].label; });
    }
    void DeleteItem(TreeItem item) override
    {
        auto &list = Children(nodes_.at(item - 1).parent);
        // Only the link from the parent goes. The node stays in nodes_, because erasing it would
        // shift the ids of the nodes after it.
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    void DeleteAllItems() override
    {
        // Ids start again at 1 after this, so ids handed out earlier must not be used any more.
        nodes_.clear();
        roots_.clear();
    }

    void Print(std::ostream &out) const
    {
        for (TreeItem r : roots_) Print(out, r, 0);
    }

private:
    struct Node {
        std::string label;
        TreeItem parent;
        std::vector<TreeItem> children;
    };
    std::vector<TreeItem> &Children(TreeItem item) { return item == kTreeRoot ? roots_ : nodes_.at(item - 1).children; }
    const std::vector<TreeItem> &Children(TreeItem item) const
    {
        return item == kTreeRoot ? roots_ : nodes_.at(item - 1).children;
    }
    void Print(std::ostream &out, TreeItem item, int depth) const
    {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << TerminalText(nodes_[item - 1].label) << "\n";
        for (TreeItem c : nodes_[item - 1].children) Print(out, c, depth + 1);
    }

    std::vector<Node> nodes_;
    std::vector<TreeItem> roots_;
};

} // namespace quarnel::cli
