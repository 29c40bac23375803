// Project commands: new, tree, save.

#include "base/text.h"
#include "cli/command.h"
#include "cli/text_tree.h"
#include "project/project_file.h"

#include <ostream>
#include <sstream>

namespace quarnel::cli {

namespace {

int RunNew(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {});
    if (!parsed) return UsageFailure(err, "new", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "new", "one project file name is needed");
    auto project = NewProject();
    if (auto status = WriteProject(parsed->positional[0], *project); !status) return Failure(err, status.error());
    return 0;
}

int RunTree(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {"--compact", "--full"});
    if (!parsed) return UsageFailure(err, "tree", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "tree", "one project file name is needed");
    if (auto exclusive = ExclusiveOptions(*parsed, {"--compact", "--full"}); !exclusive)
        return UsageFailure(err, "tree", exclusive.error());
    auto project = ReadProject(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    TextTree tree;
    (*project)->FillTree(tree, parsed->has("--full"));
    std::ostringstream text;
    tree.Print(text);
    out << text.str();
    return 0;
}

int RunSave(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {});
    if (!parsed) return UsageFailure(err, "save", parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, "save", "an input and an output file are needed");
    auto project = ReadProject(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    if (auto status = WriteProject(parsed->positional[1], **project); !status) return Failure(err, status.error());
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"new", "new FILE.qnl", "write a new, empty project", RunNew});
QUARNEL_CLI_COMMAND({"tree", "tree FILE.qnl [--compact|--full]", "print the project tree (compact by default)",
                     RunTree});
QUARNEL_CLI_COMMAND({"save", "save IN.qnl OUT.qnl", "open a project and save it under a new name", RunSave});

} // namespace quarnel::cli
