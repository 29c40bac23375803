// The "Generate" commands that need no originals: RunUO classes, the body
// table addition and the hues file.

#include "cli/command.h"
#include "compile/body_table.h"
#include "compile/runuo.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "project/project_file.h"

#include <functional>
#include <ostream>
#include <string>

namespace quarnel::cli {

namespace {

// A generate command: PROJECT.qnl --out PATH, then generate, which writes
// the output and returns what to print.
using Generate = std::function<Result<std::string>(CLibraryDoc &project, const std::filesystem::path &out)>;

// Carries the shared path of the three generate commands: the arguments are checked first, then
// the project is read, then the callback writes its output. The callback's text goes to out only
// once it has succeeded, so a failed run prints no "wrote" line. The project is not saved back
// here, so a change a callback makes to it is lost when the command ends.
int RunOnProject(const std::string &name, const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
                 const Generate &generate)
{
    auto parsed = ParseArgs(args, {"--out"}, {});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    // One project and one --out are required, so two project paths end as a usage failure before
    // either is read.
    if (parsed->positional.size() != 1 || !parsed->Has("--out"))
        return UsageFailure(err, name, "a project file and --out are needed");
    auto project = ReadProject(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    // The first star opens the Result and the second the pointer it holds. The document is owned
    // here, so a callback must not keep the reference after it returns.
    auto said = generate(**project, parsed->Option("--out"));
    if (!said) return Failure(err, said.error());
    out << *said;
    return 0;
}

int RunRunUO(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunOnProject("runuo", args, out, err,
                        [](CLibraryDoc &project, const std::filesystem::path &folder) -> Result<std::string> {
                            // The lines printed below come from the folder and the two file name
                            // constants, not from the writer, so the constants must match the
                            // names it writes.
                            if (auto written = WriteRunUOScripts(folder, *project.multis); !written)
                                return Fail(written.error());
                            return "wrote " + (folder / kRunUOHouseFileName).string() + "\nwrote " +
                                   (folder / kRunUODeedFileName).string() + "\n";
                        });
}

int RunBodyTable(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunOnProject("bodytable", args, out, err,
                        [](CLibraryDoc &project, const std::filesystem::path &folder) -> Result<std::string> {
                            if (auto written = WriteBodyTable(folder, *project.gearAnims); !written)
                                return Fail(written.error());
                            return "wrote " + (folder / kBodyTableFileName).string() + "\n";
                        });
}

int RunHues(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Unlike the other two commands, --out names the output file itself here, not a folder.
    return RunOnProject("hues", args, out, err,
                        [](CLibraryDoc &project, const std::filesystem::path &file) -> Result<std::string> {
                            CGeneratorHue &hues = *project.hueGenerator;
                            // An empty generator is refused before WriteFile is called, so a file
                            // already at that path is left alone.
                            if (hues.hues.empty()) return Fail("the project's hue generator holds no hues");
                            if (auto written = hues.WriteFile(file); !written) return Fail(written.error());
                            return "wrote " + file.string() + " (" + std::to_string(hues.hues.size()) + " hues)\n";
                        });
}

} // namespace

// The command name stands here and again in the RunOnProject call, which uses it for usage
// failures, so both must change together.
QUARNEL_CLI_COMMAND({"runuo", "runuo PROJECT.qnl --out DIR",
                     "write the RunUO house and deed classes MultiQN.cs and DeedQN.cs", RunRunUO});
QUARNEL_CLI_COMMAND({"bodytable", "bodytable PROJECT.qnl --out DIR",
                     "write the body table addition CopieAtEndOf_body.def", RunBodyTable});
QUARNEL_CLI_COMMAND({"hues", "hues PROJECT.qnl --out FILE", "write the hue generator's table as a hues file", RunHues});

} // namespace quarnel::cli
