#pragma once
// The project tree's two ways of following the project: a full rebuild, and
// the node-by-node update that an UpdateHint allows in the full tree.

#include "model/controls.h"
#include "model/update_hint.h"

namespace quarnel {

class CLibraryDoc;

void RebuildProjectTree(TreeControl &tree, CLibraryDoc &project, bool fullTree);

// Without a hint, without its object, or in the compact tree (whose count
// labels any change can affect) the tree is rebuilt. A hint naming an object
// no node shows changes nothing.
void ApplyUpdateHint(TreeControl &tree, CLibraryDoc &project, bool fullTree, const UpdateHint *hint);

// Whether a node of the full project tree stands for object. Only pointers
// are compared, so object may already be destroyed: an editor asks this to
// learn that the item holding its block was removed.
bool ProjectTreeShows(CLibraryDoc &project, const CFlashObj *object);

// A tree that keeps no nodes, for collecting what objects insert: each
// query finds nothing, and changes to nodes do nothing.
class InsertOnlyTree : public TreeControl {
public:
    void SetItemText(TreeItem, std::string_view) override {}
    TreeItem FirstChild(TreeItem) const override { return kNoTreeItem; }
    TreeItem NextSibling(TreeItem) const override { return kNoTreeItem; }
    void Expand(TreeItem) override {}
    void SortChildren(TreeItem) override {}
    void DeleteItem(TreeItem) override {}
};

} // namespace quarnel
