#pragma once
// A set of files that replace their old versions in one folder together: a
// kill at any moment leaves all the old files or, once the next run has
// looked into the folder, all the new ones.
//
// The writer makes every new file complete in a staging folder of its own
// directly in the output folder (a TemporaryFolder). InstallOutputs then
// writes a journal beside it (the staging folder's name ending in ".jnl"
// instead of ".dir") naming each staged file and the name it takes, moves the
// files into place and removes the journal. A run stopped in between leaves
// the journal; the next run that writes into the folder or reads it as a
// client folder calls CompletePendingOutputs first, which finishes the moves
// (the staged files are complete once the journal is there).
//
// Symbolic links among the targets are followed: the file a link names gets
// the new content and the link stays. A target in another folder (perhaps on
// another file system, where a rename cannot reach) gets its content through
// a temporary file in its own folder, copied there before anything is
// replaced and renamed there.

#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class FlushBatch;
class TemporaryFolder;

struct StagedOutput {
    std::string staged; // a file name in the staging folder
    std::string target; // the file name it takes in the output folder
};

// The journal's text for a set, as InstallOutputs writes it (tests build
// the journals of stopped runs with it).
std::string OutputJournalText(const std::vector<StagedOutput> &outputs);

// Reads the journal text of the file journal: the set it names, each name a
// plain file name (of the staging folder, of the folder). A journal changed
// by anything but its writer, cut short, or naming anything else is refused
// with a message naming journal (and the line).
Result<std::vector<StagedOutput>> ParseOutputJournal(std::string_view text, const std::filesystem::path &journal);

// Checks that each name in folder can take a new file: symbolic links are
// followed (a loop is an error naming the file) and what they lead to must
// be a regular file or nothing.
Status CheckOutputTargets(const std::filesystem::path &folder, const std::vector<std::string> &targets);

// Puts the staged files of staging (a folder directly in folder) into place
// as one set, in order, then removes staging. A target that cannot take its
// file (a link loop, a folder, a target folder that cannot be written) stops
// it before anything is replaced. A move that fails after the journal is
// written leaves the journal and staging for the next run to finish, and the
// failure says so. flushes, when given, gathered the flushes of staging's
// files (see FlushBatch): it is finished before the journal is written. The
// large files the set replaces are freed on a thread of their own after it
// returns.
Status InstallOutputs(const std::filesystem::path &folder, TemporaryFolder &staging,
                      const std::vector<StagedOutput> &outputs, FlushBatch *flushes = nullptr);

// Finishes every set a stopped run left half in place in folder: the staged
// files still there are put in place, then the journal and its staging
// folder are removed. Returns a note for the user for each set finished; a
// journal whose staged files are all gone (already in place) is removed
// without one. A journal that is damaged, or that names a file outside
// folder or its staging folder, is refused and left as it is: the failure
// names it. A journal whose writer is still at work is waited for a few
// seconds. A missing folder holds nothing to finish.
Result<std::vector<std::string>> CompletePendingOutputs(const std::filesystem::path &folder);

} // namespace quarnel
