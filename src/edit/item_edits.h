#pragma once
// The edits the command line makes to a project's items: change an item as
// AddNewItem sets up a new one (on a working copy, stored by ReplaceContent),
// and remove items and patch entries from their lists.

#include "base/result.h"
#include "edit/edit.h"
#include "items/new_item.h"
#include "project/project_items.h"

#include <memory>
#include <vector>

namespace quarnel {

// A working copy of object, as an edit page makes one: same class, same
// content and version.
std::unique_ptr<CFlashObj> WorkingCopy(const CFlashObj &object);

// The edit that gives item what settings set (ChangeItem on a working copy);
// a file that cannot be used is the failure, before anything changed.
Result<std::unique_ptr<Edit>> ChangeItemEdit(CComplete &item, const NewItemSettings &settings);

// One edit removing items (each once) from their lists, one step however
// many lists they are in.
std::unique_ptr<Edit> RemoveItemsEdit(const std::vector<ProjectItem> &items);

} // namespace quarnel
