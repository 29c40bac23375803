/*
 * Builds edits for the caller to run. A change to an item is tried on a detached copy and becomes
 * a ReplaceContent, while removals are grouped into one RemoveElements per list inside a Batch.
 */
#include "edit/item_edits.h"

#include "edit/batch.h"
#include "edit/list_edits.h"
#include "edit/replace_content.h"
#include "model/flash_obj.h"

#include <map>

namespace quarnel {

std::unique_ptr<CFlashObj> WorkingCopy(const CFlashObj &object)
{
    auto copy = object.GetRuntimeClass()->Create();
    copy->CopyFrom(object);
    copy->version = object.version;
    return copy;
}

Result<std::unique_ptr<Edit>> ChangeItemEdit(CComplete &item, const NewItemSettings &settings)
{
    auto copy = WorkingCopy(item);
    auto *working = dynamic_cast<CComplete *>(copy.get());
    if (!working) return Fail("the item cannot be copied");
    // Whatever a failing ChangeItem did to working is dropped with the copy.
    if (auto changed = ChangeItem(*working, settings); !changed) return Fail(changed.error());
    std::unique_ptr<Edit> edit = ReplaceContent::Of(item, *working, "Change " + item.GetWindowTitle());
    return edit;
}

std::unique_ptr<Edit> RemoveItemsEdit(const std::vector<ProjectItem> &items)
{
    // One removal per list, in the order the lists first come.
    std::vector<CArrayFlashObj *> order;
    std::map<CArrayFlashObj *, std::vector<CFlashObj *>> byList;
    for (const ProjectItem &item : items) {
        if (!item.list || !item.object) continue;
        // Asked before byList[item.list] creates the entry, so that each list enters order once.
        // The map itself sorts by address, whereas items from lists B, A, B give the order B, A.
        if (!byList.count(item.list)) order.push_back(item.list);
        byList[item.list].push_back(item.object);
    }
    auto batch = std::make_unique<Batch>(items.size() == 1 ? "Remove" : "Remove items");
    for (CArrayFlashObj *list : order) batch->Add(std::make_unique<RemoveElements>(*list, byList[list], "Remove"));
    return batch;
}

} // namespace quarnel
