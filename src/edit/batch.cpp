/*
 * Treats a row of edits as one by walking parts_ forwards to do and backwards to undo, turning
 * round at the first failure to reverse the steps already made before that failure is returned.
 */
#include "edit/batch.h"

namespace quarnel {

Status Batch::Do(CLibraryDoc &project)
{
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Status status = parts_[i]->Do(project);
        if (status) continue;
        // Each part undoes on the project as it left it, so this succeeds.
        while (i-- > 0) (void)parts_[i]->Undo(project);
        return status;
    }
    return {};
}

Status Batch::Undo(CLibraryDoc &project)
{
    for (std::size_t i = parts_.size(); i-- > 0;) {
        Status status = parts_[i]->Undo(project);
        if (status) continue;
        // With three parts, a failure at index 1 means only part 2 was undone, so it alone is done
        // again.
        for (++i; i < parts_.size(); ++i) (void)parts_[i]->Do(project);
        return status;
    }
    return {};
}

std::vector<EditChange> Batch::Changes() const
{
    std::vector<EditChange> changes;
    for (const auto &part : parts_) {
        std::vector<EditChange> own = part->Changes();
        changes.insert(changes.end(), own.begin(), own.end());
    }
    return changes;
}

bool Batch::ChangedNothing() const
{
    for (const auto &part : parts_)
        if (!part->ChangedNothing()) return false;
    return true;
}

} // namespace quarnel
