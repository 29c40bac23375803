#pragma once
// The version dialog's three commands as edits: each keeps the versions it
// set and the ones they replaced, so that undo gives every object its own
// back.

#include "edit/edit.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace quarnel {

class CLibraryDoc;

// Numbers are read as the dialog's fields give them (leading blanks, a sign
// and decimal digits; no digits reads as 0). Each edit is made from the
// project as it is now.
std::unique_ptr<Edit> AddVersionToUnassignedEdit(CLibraryDoc &project, std::string_view version);
std::unique_ptr<Edit> ChangeVersionEdit(CLibraryDoc &project, std::string_view from, std::string_view to);
std::unique_ptr<Edit> SetMaxVersionEdit(CLibraryDoc &project, std::string_view version);

} // namespace quarnel
