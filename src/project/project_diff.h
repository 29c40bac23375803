#pragma once
// What differs between two projects: the items and patch entries added,
// removed and changed (matched by list and number, changed ones field by
// field, the fields being those that show prints, then the bytes of their
// pictures, animations and patch entry content), the hues of the hue table
// and the project's version.

#include "items/item_description.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarnel {

class CLibraryDoc;

enum class DiffKind { Added, Removed, Changed };
// "added", "removed", "changed".
const char *DiffKindName(DiffKind kind);

// One field whose value differs: its name, and the field before and after
// (an empty value and no members where one side has no such field).
struct FieldChange {
    std::string name;
    ItemField before;
    ItemField after;
};

struct ItemDifference {
    DiffKind kind = DiffKind::Changed;
    // The list's name in positions ("gear", "art-entry", ...).
    std::string listName;
    std::optional<std::int64_t> number;
    // The name (project text) in the project that has the item, the newer
    // one for a changed item.
    std::string name;
    // Changed: the fields that differ, in the order show prints them.
    std::vector<FieldChange> changes;
    // Added or removed: every field of the item.
    std::vector<ItemField> fields;
};

struct HueDifference {
    DiffKind kind = DiffKind::Changed;
    int number = 0; // the hue's place in the table
    std::vector<FieldChange> changes;
};

struct ProjectDifference {
    // By list in the order of the project tree; in a list, removed and
    // changed in the order of the first project, then added in that of the
    // second.
    std::vector<ItemDifference> items;
    std::vector<HueDifference> hues;
    // The versions, when they differ.
    std::optional<std::int32_t> versionBefore, versionAfter;

    bool Equal() const { return items.empty() && hues.empty() && !versionBefore; }
};

// Items of one list with the same number are matched in their order. The
// projects' blocks are decoded to compare what they hold.
ProjectDifference DiffProjects(const CLibraryDoc &before, const CLibraryDoc &after);

// The fields that differ between two lists of fields, matched by name
// (lines that only continue a field are compared through it).
std::vector<FieldChange> ChangedFields(const std::vector<ItemField> &before, const std::vector<ItemField> &after);

} // namespace quarnel
