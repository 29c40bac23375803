/*
 * Flips change notices for undo and translates them into the hints that windows read.
 */
#include "edit/edit.h"

namespace quarnel {

EditChange EditChange::Inverse() const
{
    EditChange inverse = *this;
    // Tests the kind of the original, not of the copy, or an Added just turned into Removed would
    // be turned back by the next line. Changed and Rebuilt are their own inverse.
    if (kind == Kind::Added) inverse.kind = Kind::Removed;
    if (kind == Kind::Removed) inverse.kind = Kind::Added;
    return inverse;
}

UpdateHint EditChange::Hint() const
{
    switch (kind) {
    case Kind::Added:
        return UpdateHint::Added(list, object);
    case Kind::Removed:
        return UpdateHint::Removed(list, object);
    case Kind::Rebuilt:
        return UpdateHint::Refresh(object);
    case Kind::Changed:
        break;
    }
    return UpdateHint::Changed(object);
}

std::vector<EditChange> InverseChanges(const std::vector<EditChange> &changes)
{
    std::vector<EditChange> inverse;
    inverse.reserve(changes.size());
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) inverse.push_back(it->Inverse());
    return inverse;
}

} // namespace quarnel
