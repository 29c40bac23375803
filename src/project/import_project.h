#pragma once
// Importing items and patch entries from another project, and the version
// commands.

#include "base/number_range.h"
#include "base/result.h"
#include "project/library_doc.h"

#include <filesystem>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CArrayFlashObj;

// One candidate of the import list: what the user sees and the object it
// stands for in its source project (borrowed).
struct ImportRow {
    std::string description;
    std::string type;
    CFlashObj *source = nullptr;
};

// The rows a source project offers, in the dialog's order: the six item lists,
// then the gump, art, tiledata, animation and multi entries. Sounds, other
// entries and generators are not offered.
std::vector<ImportRow> ImportRows(const CLibraryDoc &source);

// Appends a copy of each selected row (in ascending row order) to the matching
// list of target. Numbers stay as they are; nothing is renumbered. Returns how
// many objects were added.
int ImportSelected(CLibraryDoc &target, const std::vector<ImportRow> &rows, std::vector<int> selected);

// Source projects read for an import; they live as long as the rows that
// point into them.
class ImportSession {
public:
    // Reads a project file and appends its rows; a file that cannot be read
    // adds nothing.
    Status Load(const std::filesystem::path &path);
    const std::vector<ImportRow> &Rows() const { return rows_; }
    int Import(CLibraryDoc &target, const std::vector<int> &selected)
    {
        return ImportSelected(target, rows_, selected);
    }
    int ImportAll(CLibraryDoc &target);

private:
    std::vector<std::unique_ptr<CLibraryDoc>> sources_;
    std::vector<ImportRow> rows_;
};

// Content versions an object can be given (-1, unassigned, is what they
// replace) and the ones "Change" accepts on both sides.
inline constexpr NumberRange kVersionNumbers{0, 0x7FFFFFFF, "version"};
inline constexpr NumberRange kChangeableVersions{-1, 0x7FFFFFFF, "version"};

// The version dialog's three commands; numbers are read as typed in a field
// (leading blanks, a sign and decimal digits; no digits reads as 0).
void VersionAddToUnassigned(CLibraryDoc &project, std::string_view text);
void VersionChange(CLibraryDoc &project, std::string_view from, std::string_view to);
void VersionSetMax(CLibraryDoc &project, std::string_view text);

} // namespace quarnel
