#pragma once
// TreeWidget: a QTreeWidget that objects fill through the core's TreeControl
// interface, with the shared icons. Node item data is a borrowed object.

#include "model/controls.h"

#include <QTreeWidget>

#include <unordered_map>
#include <vector>

namespace quarnel {

class TreeWidget : public QTreeWidget, public TreeControl {
    Q_OBJECT
public:
    explicit TreeWidget(QWidget *parent = nullptr);

    TreeItem InsertItem(TreeItem parent, std::string_view label, int image, int selectedImage,
                        CFlashObj *object) override;
    void SetItemText(TreeItem item, std::string_view label) override;
    TreeItem FirstChild(TreeItem item) const override;
    TreeItem NextSibling(TreeItem item) const override;
    void Expand(TreeItem item) override;
    void SortChildren(TreeItem item) override;
    void DeleteItem(TreeItem item) override;
    void DeleteAllItems() override;
    CFlashObj *ItemData(TreeItem item) const override;
    // From the map of objects to nodes, without visiting the tree.
    std::vector<TreeItem> NodesOf(const CFlashObj *object) const override;

    static QTreeWidgetItem *Node(TreeItem item) { return reinterpret_cast<QTreeWidgetItem *>(item); }
    static TreeItem Handle(QTreeWidgetItem *node) { return reinterpret_cast<TreeItem>(node); }
    static CFlashObj *ObjectOf(const QTreeWidgetItem *node);

signals:
    // A node with an object was double-clicked.
    void objectActivated(quarnel::CFlashObj *object);

private:
    QTreeWidgetItem *ParentNode(TreeItem item) const;
    // Drops node and the nodes under it from the map.
    void ForgetNodes(QTreeWidgetItem *node);

    // The nodes of each object; nodes leave only through DeleteItem and
    // DeleteAllItems.
    std::unordered_multimap<const CFlashObj *, QTreeWidgetItem *> nodes_;
};

} // namespace quarnel
