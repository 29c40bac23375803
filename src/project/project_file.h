#pragma once
// Reading and writing project files (.qnl): an int 0, then the project root
// as an object record.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/result.h"
#include "model/list_reader.h"
#include "project/library_doc.h"

#include <filesystem>
#include <memory>
#include <span>

namespace quarnel {

// The message for every malformed project file.
inline constexpr const char *kUnexpectedFileFormat = "Unexpected file format.";

// A project read from a file; on failure nothing read survives and the error
// is "Unexpected file format." or the file's own error.
Result<std::unique_ptr<CLibraryDoc>> ReadProject(const std::filesystem::path &path);
Result<std::unique_ptr<CLibraryDoc>> ReadProjectFromBytes(std::span<const std::uint8_t> data);

// A project read for its compact tree: the thirteen lists are read through
// (the file is checked as by ReadProject) but left empty, and counts tells
// how many elements each held. Memory stays the same whatever the lists hold.
struct ProjectOutline {
    std::unique_ptr<CLibraryDoc> project;
    ProjectListCounts counts;
};
Result<ProjectOutline> ReadProjectOutline(const std::filesystem::path &path);
Result<ProjectOutline> ReadProjectOutlineFromBytes(std::span<const std::uint8_t> data);

// A project read for one pass over it (a compile): its land tiles are read
// through and checked as ReadProject does, but left in the file, and
// landTiles reads them again one at a time (project->landTiles stays empty).
// Memory then grows with the other lists only.
struct StreamedProject {
    std::unique_ptr<CLibraryDoc> project;
    std::unique_ptr<ListReader> landTiles;
};
Result<StreamedProject> ReadProjectStreamed(const std::filesystem::path &path);
Result<StreamedProject> ReadProjectStreamedFromBytes(std::span<const std::uint8_t> data);

// The file is replaced only once the new one is completely written; with
// FileReplace::Refuse an existing file is left alone and the save fails.
// Stale temporary files of killed saves in the folder are removed first.
// Callers that read, change and save hold the project's lock (ProjectLock).
Status WriteProject(const std::filesystem::path &path, CLibraryDoc &project, FileReplace replace = FileReplace::Allow);
Bytes WriteProjectToBytes(CLibraryDoc &project);

// A new project: every member created empty.
std::unique_ptr<CLibraryDoc> NewProject();

} // namespace quarnel
