#include "project/project_tree.h"

#include "model/flash_obj.h"
#include "project/library_doc.h"

#include <unordered_set>

namespace quarnel {

void RebuildProjectTree(TreeControl &tree, CLibraryDoc &project, bool fullTree)
{
    tree.DeleteAllItems();
    project.FillTree(tree, fullTree);
}

namespace {

// Visits the children of parent, parents before children, siblings in order.
// Nodes a step inserts are visited too; they never name the hint's object.
void VisitChildren(TreeControl &tree, TreeItem parent, const UpdateHint &hint)
{
    for (TreeItem node = tree.FirstChild(parent); node != kNoTreeItem;) {
        TreeItem next = tree.NextSibling(node);
        CFlashObj *data = tree.ItemData(node);
        if (hint.structural && hint.refresh) {
            if (data == hint.object) hint.object->UpdateTreeItem(tree, node);
        } else if (hint.structural && hint.removed) {
            if (hint.other && data == hint.other) {
                tree.DeleteItem(node);
                node = next;
                continue;
            }
        } else if (hint.structural && hint.added) {
            if (data == hint.object && hint.other) hint.other->InsertTreeItem(tree, node);
        } else if (!hint.structural && hint.changed) {
            if (data == hint.object) hint.object->UpdateTreeItem(tree, node);
        }
        VisitChildren(tree, node, hint);
        node = next;
    }
}

} // namespace

void ApplyUpdateHint(TreeControl &tree, CLibraryDoc &project, bool fullTree, const UpdateHint *hint)
{
    if (!fullTree || !hint || !hint->object) {
        RebuildProjectTree(tree, project, fullTree);
        return;
    }
    VisitChildren(tree, kTreeRoot, *hint);
}

namespace {

// A tree that only remembers which objects its nodes stand for.
class ObjectsOfNodes : public InsertOnlyTree {
public:
    TreeItem InsertItem(TreeItem, std::string_view, int, int, CFlashObj *data) override
    {
        if (data) objects.insert(data);
        return ++count;
    }
    void DeleteAllItems() override { objects.clear(); }

    std::unordered_set<const CFlashObj *> objects;
    TreeItem count = 0;
};

} // namespace

bool ProjectTreeShows(CLibraryDoc &project, const CFlashObj *object)
{
    if (!object) return false;
    ObjectsOfNodes nodes;
    RebuildProjectTree(nodes, project, true);
    return nodes.objects.count(object) != 0;
}

} // namespace quarnel
