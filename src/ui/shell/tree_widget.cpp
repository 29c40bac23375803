/*
 * Shows the core's trees in a QTreeWidget, with each TreeItem handle being the node pointer itself
 * under another type. A node carries its borrowed object and the label's original bytes in item
 * data, and nodes_ leads back from an object to its nodes. InsertItem adds to that map, while
 * DeleteItem and DeleteAllItems take entries out before the nodes are destroyed; a node deleted
 * any other way would leave NodesOf returning a dangling handle.
 */
#include "ui/shell/tree_widget.h"

#include "ui/shell/icons.h"
#include "ui/shell/text_convert.h"

namespace quarnel {

namespace {
constexpr int kObjectRole = Qt::UserRole;
constexpr int kLabelRole = Qt::UserRole + 1;

// Sorts by the label's own bytes, as the core's trees do.
class SortedNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // QByteArray compares byte by byte, so case counts and no locale applies: "Zoo" (0x5A)
        // comes before "apple" (0x61).
        return data(0, kLabelRole).toByteArray() < other.data(0, kLabelRole).toByteArray();
    }
};
} // namespace

TreeWidget::TreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setMouseTracking(true); // hot-tracking of the node under the mouse
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node, int) {
        // Nodes inserted without an object, such as plain headings, give null here and emit
        // nothing.
        if (CFlashObj *object = ObjectOf(node)) emit objectActivated(object);
    });
}

CFlashObj *TreeWidget::ObjectOf(const QTreeWidgetItem *node)
{
    // The pointer travels through QVariant as an integer; a node without the role reads as 0 and
    // so gives null.
    return node ? reinterpret_cast<CFlashObj *>(node->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem *TreeWidget::ParentNode(TreeItem item) const
{
    return item == kTreeRoot ? invisibleRootItem() : Node(item);
}

TreeItem TreeWidget::InsertItem(TreeItem parent, std::string_view label, int image, int selectedImage,
                                CFlashObj *object)
{
    auto *node = new SortedNode(ParentNode(parent));
    node->setText(0, ToQString(label));
    // The bytes are kept beside the Unicode text because SortedNode orders by them. The length is
    // passed explicitly since a string_view need not end in a zero byte.
    node->setData(0, kLabelRole, QByteArray(label.data(), static_cast<int>(label.size())));
    node->setIcon(0, ObjectIcon(image, selectedImage));
    node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    // One object may have several nodes, hence a multimap. Nodes without an object stay out of it.
    if (object) nodes_.emplace(object, node);
    return Handle(node);
}

void TreeWidget::SetItemText(TreeItem item, std::string_view label)
{
    Node(item)->setText(0, ToQString(label));
    // Text and sort key must change together. The node keeps its place until SortChildren runs
    // again.
    Node(item)->setData(0, kLabelRole, QByteArray(label.data(), static_cast<int>(label.size())));
}

TreeItem TreeWidget::FirstChild(TreeItem item) const
{
    QTreeWidgetItem *parent = ParentNode(item);
    return parent->childCount() > 0 ? Handle(parent->child(0)) : kNoTreeItem;
}

TreeItem TreeWidget::NextSibling(TreeItem item) const
{
    QTreeWidgetItem *node = Node(item);
    // Qt reports a null parent for top-level nodes, although they are children of the invisible
    // root.
    QTreeWidgetItem *parent = node->parent() ? node->parent() : invisibleRootItem();
    int index = parent->indexOfChild(node);
    return index >= 0 && index + 1 < parent->childCount() ? Handle(parent->child(index + 1)) : kNoTreeItem;
}

void TreeWidget::Expand(TreeItem item) { Node(item)->setExpanded(true); }

void TreeWidget::SortChildren(TreeItem item) { ParentNode(item)->sortChildren(0, Qt::AscendingOrder); }

void TreeWidget::DeleteItem(TreeItem item)
{
    // The map is cleaned first, while the node and its children can still be read; the delete then
    // destroys the whole subtree and unhooks it from its parent.
    ForgetNodes(Node(item));
    delete Node(item);
}

void TreeWidget::DeleteAllItems()
{
    nodes_.clear();
    clear();
}

void TreeWidget::ForgetNodes(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i) ForgetNodes(node->child(i));
    auto [first, last] = nodes_.equal_range(ObjectOf(node));
    for (auto it = first; it != last; ++it) {
        // Other nodes of the same object must keep their entries, so only the pair holding this
        // very node goes. The loop ends there because erase invalidates the iterator.
        if (it->second != node) continue;
        nodes_.erase(it);
        break;
    }
}

std::vector<TreeItem> TreeWidget::NodesOf(const CFlashObj *object) const
{
    std::vector<TreeItem> found;
    auto [first, last] = nodes_.equal_range(object);
    for (auto it = first; it != last; ++it) found.push_back(Handle(it->second));
    return found;
}

CFlashObj *TreeWidget::ItemData(TreeItem item) const { return ObjectOf(Node(item)); }

} // namespace quarnel
