#pragma once
// Every item and patch entry of a project with its position ("gear:0", the
// list's name and the place in it), the one handle the commands that show,
// change and remove them take, and the rows that list them.

#include "base/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CArrayFlashObj;
class CFlashObj;
class CLibraryDoc;

struct ProjectItem {
    CArrayFlashObj *list = nullptr;
    int index = 0;
    CFlashObj *object = nullptr;
    // The list's name in positions ("gear", "art-entry", ...).
    const char *listName = "";
    // The list's label in the project tree ("Gears", "Art", ...).
    const char *listLabel = "";

    // "gear:0".
    std::string Position() const;
};

// Every item, then every patch entry, in the order of the project tree.
std::vector<ProjectItem> ProjectItems(const CLibraryDoc &project);
// The names of the lists in positions, in the order of the project tree.
std::vector<std::string> ProjectListNames(const CLibraryDoc &project);

// The one line of the listing, as cells: position, list, kind, number in
// hexadecimal and decimal, name (project text) and what a compile writes.
std::vector<std::string> ProjectItemRow(const ProjectItem &item);

// The item at a position ("gear:0"); a malformed position or one beyond its
// list is the failure, naming the lists or the list's size.
Result<ProjectItem> FindProjectItem(const CLibraryDoc &project, std::string_view position);
// The one item or patch entry of that number (ItemNumberOf); none, or
// several, is the failure, the several named by position (the message is
// UTF-8, names converted).
Result<ProjectItem> FindProjectItemNumbered(const CLibraryDoc &project, std::int64_t number);

// The caption of an object's editor. A block of an item or of a patch entry
// is named by its kind and the entry it becomes in the client's file, as the
// editors of the client's own entries name theirs ("Art 0x4046", "Animation
// 555 - body 5, Stand, South", "Gump 50123"); any other object by its title.
std::string ObjectWindowTitle(const CLibraryDoc &project, const CFlashObj &object);

} // namespace quarnel
