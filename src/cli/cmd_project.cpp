// Project commands: new, tree, save.

#include "base/text.h"
#include "cli/command.h"
#include "cli/text_tree.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <ostream>
#include <sstream>

namespace quarnel::cli {

namespace {

// Writes project to path under the project's lock; an existing file is
// replaced only with --force.
int SaveNewFile(const std::string &path, CLibraryDoc &project, bool force, std::ostream &err)
{
    // The lock is held until the function returns, so it covers the write and the look at the
    // existing file after a failed one.
    auto lock = ProjectLock::Acquire(path, kProjectLockWait);
    if (!lock) return Failure(err, lock.error());
    const FileReplace replace = force ? FileReplace::Allow : FileReplace::Refuse;
    if (auto status = WriteProject(path, project, replace); !status) {
        // Without --force the refusal comes from WriteProject itself, not from a test made
        // beforehand. The file is looked for only after a failure, to choose the message that
        // names --force; with --force the error of the write is passed on.
        if (!force && FileStamp::Of(path).exists)
            return Failure(err, path + " already exists; give --force to replace it.");
        return Failure(err, status.error());
    }
    return 0;
}

int RunNew(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {"--force"});
    if (!parsed) return UsageFailure(err, "new", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "new", "one project file name is needed");
    auto project = NewProject();
    return SaveNewFile(parsed->positional[0], *project, parsed->Has("--force"), err);
}

// Compact is the default, so --compact changes nothing by itself and matters only in the check
// against --full. The whole project is read for --full alone.
int RunTree(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {"--compact", "--full"});
    if (!parsed) return UsageFailure(err, "tree", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "tree", "one project file name is needed");
    if (auto exclusive = ExclusiveOptions(*parsed, {"--compact", "--full"}); !exclusive)
        return UsageFailure(err, "tree", exclusive.error());
    TextTree tree;
    if (parsed->Has("--full")) {
        auto project = ReadProject(parsed->positional[0]);
        if (!project) return Failure(err, project.error());
        (*project)->FillTree(tree, true);
    } else {
        // The compact tree shows only how many elements each list holds.
        auto outline = ReadProjectOutline(parsed->positional[0]);
        if (!outline) return Failure(err, outline.error());
        // The counts are handed over beside the project, because the outline gives them separately
        // from it.
        outline->project->FillCompactTree(tree, outline->counts);
    }
    // The tree is built as one string first, so out receives it in a single write.
    std::ostringstream text;
    tree.Print(text);
    out << text.str();
    return 0;
}

// The input is read completely before SaveNewFile locks the output, and this function takes no
// lock on the input. Naming the same file twice is refused without --force, since the output then
// exists already.
int RunSave(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {"--force"});
    if (!parsed) return UsageFailure(err, "save", parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, "save", "an input and an output file are needed");
    auto project = ReadProject(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    return SaveNewFile(parsed->positional[1], **project, parsed->Has("--force"), err);
}

} // namespace

QUARNEL_CLI_COMMAND({"new", "new FILE.qnl [--force]", "write a new, empty project (--force replaces a file)", RunNew});
QUARNEL_CLI_COMMAND({"tree", "tree FILE.qnl [--compact|--full]", "print the project tree (compact by default)",
                     RunTree});
QUARNEL_CLI_COMMAND({"save", "save IN.qnl OUT.qnl [--force]",
                     "open a project and save it under a new name (--force replaces OUT)", RunSave});

} // namespace quarnel::cli
