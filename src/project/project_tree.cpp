/*
 * Keeps a tree control in step with a project, either by clearing and refilling it or by touching
 * just the nodes that stand for the hint's objects. Membership is answered by the same fill: it
 * runs into a throwaway tree that records object pointers, so the answer follows whatever FillTree
 * inserts.
 */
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

void ApplyUpdateHint(TreeControl &tree, CLibraryDoc &project, bool fullTree, const UpdateHint *hint)
{
    if (!fullTree || !hint || !hint->object) {
        RebuildProjectTree(tree, project, fullTree);
        return;
    }
    if (hint->structural && hint->removed) {
        if (!hint->other) return;
        // Deleting a node takes the nodes under it along, so the nodes are
        // looked up again after each.
        std::size_t left = tree.NodesOf(hint->other).size();
        // The count taken beforehand caps the deletions, so the loop ends even on a tree whose
        // DeleteItem removes nothing: with three nodes found, at most three passes.
        for (std::vector<TreeItem> nodes = tree.NodesOf(hint->other); !nodes.empty() && left > 0;
             nodes = tree.NodesOf(hint->other), --left)
            tree.DeleteItem(nodes.front());
        return;
    }
    for (TreeItem node : tree.NodesOf(hint->object)) {
        if (hint->structural && hint->added) {
            if (hint->other) hint->other->InsertTreeItem(tree, node);
        } else if (hint->refresh || hint->changed) {
            hint->object->UpdateTreeItem(tree, node);
        }
    }
}

namespace {

// A tree that only remembers which objects its nodes stand for.
class ObjectsOfNodes : public InsertOnlyTree {
public:
    TreeItem InsertItem(TreeItem, std::string_view, int, int, CFlashObj *data) override
    {
        if (data) objects.insert(data);
        // Handles count up from 1 and DeleteAllItems does not restart them, so clearing the tree
        // never makes it hand out an old one again.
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
