#pragma once
// Temporary files and folders of our own naming, and the removal of those a
// killed run left behind.
//
// Names are ".qn-PPPPPPPP-RRRRRRRR.tmp" (files) and ".qn-PPPPPPPP-RRRRRRRR.dir"
// (folders): the writer's process id and a random number, both in hex. They
// are short whatever the target's name, so a target name of 255 bytes can
// still be written through one. The writer holds an flock on the file or
// folder while it works on it. A staging folder's journal (see
// output_journal.h) takes the folder's name with ".jnl" in place of ".dir".

#include "base/file_io.h"
#include "base/result.h"

#include <filesystem>
#include <string>

namespace quarnel {

enum class TemporaryKind { File, Folder };

// A fresh name in the form above (no file is made).
std::string TemporaryName(TemporaryKind kind);

// The journal name that belongs to a staging folder of ours
// (".qn-PPPPPPPP-RRRRRRRR.dir" gives ".qn-PPPPPPPP-RRRRRRRR.jnl"), and back;
// empty for a name not in that form.
std::string JournalNameOf(const std::string &stagingFolderName);
std::string StagingNameOf(const std::string &journalName);

// Removes from folder (not its subfolders) the temporary files and folders of
// ours whose process is gone and whose lock nobody holds, including the names
// older versions used. A staging folder whose journal is there stays: its
// files are still to be put in place. Returns how many were removed; a folder
// that cannot be read removes nothing.
int CleanStaleTemporaries(const std::filesystem::path &folder);

// A hidden working folder in parent, removed with everything in it when the
// object goes away.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    Status Create(const std::filesystem::path &parent);
    const std::filesystem::path &Path() const { return path_; }
    void Remove();
    // Lets go of the folder without removing it (a journal still names its
    // files) and releases its lock.
    void Keep();

private:
    std::filesystem::path path_;
    SystemFile fd_ = -1; // holds the lock
};

} // namespace quarnel
