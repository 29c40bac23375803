// The "Generate" commands that need no originals: RunUO classes, the body
// table addition and the hues file.

#include "cli/command.h"
#include "compile/body_table.h"
#include "compile/runuo.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "project/project_file.h"

#include <ostream>

namespace quarnel::cli {

namespace {

Result<std::unique_ptr<CLibraryDoc>> ReadProjectArg(const std::string &name, const std::vector<std::string> &args,
                                                    std::set<std::string> options, std::ostream &err,
                                                    ParsedArgs &parsed, int &status)
{
    auto p = ParseArgs(args, options, {});
    if (!p) {
        status = UsageFailure(err, name, p.error());
        return Fail(p.error());
    }
    parsed = *p;
    if (parsed.positional.size() != 1 || !parsed.Has("--out")) {
        status = UsageFailure(err, name, "a project file and --out are needed");
        return Fail("usage");
    }
    auto project = ReadProject(parsed.positional[0]);
    if (!project) status = Failure(err, project.error());
    return project;
}

int RunRunUO(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    ParsedArgs parsed;
    int status = 1;
    auto project = ReadProjectArg("runuo", args, {"--out"}, err, parsed, status);
    if (!project) return status;
    const std::filesystem::path folder = parsed.Option("--out");
    if (auto written = WriteRunUOScripts(folder, *(*project)->multis); !written) return Failure(err, written.error());
    out << "wrote " << (folder / kRunUOHouseFileName).string() << "\n"
        << "wrote " << (folder / kRunUODeedFileName).string() << "\n";
    return 0;
}

int RunBodyTable(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    ParsedArgs parsed;
    int status = 1;
    auto project = ReadProjectArg("bodytable", args, {"--out"}, err, parsed, status);
    if (!project) return status;
    const std::filesystem::path folder = parsed.Option("--out");
    if (auto written = WriteBodyTable(folder, *(*project)->gearAnims); !written) return Failure(err, written.error());
    out << "wrote " << (folder / kBodyTableFileName).string() << "\n";
    return 0;
}

int RunHues(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    ParsedArgs parsed;
    int status = 1;
    auto project = ReadProjectArg("hues", args, {"--out"}, err, parsed, status);
    if (!project) return status;
    CGeneratorHue &hues = *(*project)->hueGenerator;
    if (hues.hues.empty()) return Failure(err, "the project's hue generator holds no hues");
    const std::filesystem::path file = parsed.Option("--out");
    if (auto written = hues.WriteFile(file); !written) return Failure(err, written.error());
    out << "wrote " << file.string() << " (" << hues.hues.size() << " hues)\n";
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"runuo", "runuo PROJECT.qnl --out DIR",
                     "write the RunUO house and deed classes MultiQN.cs and DeedQN.cs", RunRunUO});
QUARNEL_CLI_COMMAND({"bodytable", "bodytable PROJECT.qnl --out DIR",
                     "write the body table addition CopieAtEndOf_body.def", RunBodyTable});
QUARNEL_CLI_COMMAND({"hues", "hues PROJECT.qnl --out FILE", "write the hue generator's table as a hues file", RunHues});

} // namespace quarnel::cli
