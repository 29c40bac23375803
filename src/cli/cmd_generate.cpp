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
#include <vector>

namespace quarnel::cli {

namespace {

// A generate command: PROJECT.qnl --out PATH, then generate, which writes
// the output and returns the lines to print.
using Lines = std::vector<std::string>;
using Generate = std::function<Result<Lines>(CLibraryDoc &project, const std::filesystem::path &out)>;

// Takes the three commands through the same steps: arguments, project, generate, printed lines.
// Mistakes in the arguments end in UsageFailure before the project is read; a project that cannot
// be read or output that cannot be written ends in Failure. The project is not saved afterwards,
// so a change generate made to it would be lost.
int RunOnProject(const std::string &name, const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
                 const Generate &generate)
{
    auto parsed = ParseArgs(args, {"--out"}, {});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    // Exactly one project is accepted, so a second path is refused rather than ignored. After this
    // check generate can count on --out having been given.
    if (parsed->positional.size() != 1 || !parsed->Has("--out"))
        return UsageFailure(err, name, "a project file and --out are needed");
    auto project = ReadProject(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    // The first star opens the Result, the second the pointer in it. The lines are printed only
    // once generate has succeeded, so a failed write leaves no "wrote" line behind.
    auto said = generate(**project, parsed->Option("--out"));
    if (!said) return Failure(err, said.error());
    for (const std::string &line : *said) PrintLine(out, line);
    return 0;
}

int RunRunUO(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunOnProject("runuo", args, out, err,
                        [](CLibraryDoc &project, const std::filesystem::path &folder) -> Result<Lines> {
                            if (auto written = WriteRunUOScripts(folder, *project.multis); !written)
                                return Fail(written.error());
                            // These paths are put together here from the folder and the file name
                            // constants, not handed back by WriteRunUOScripts. If the writer ever
                            // makes another file, a line for it has to be added.
                            return Lines{"wrote " + (folder / kRunUOHouseFileName).string(),
                                         "wrote " + (folder / kRunUODeedFileName).string()};
                        });
}

int RunBodyTable(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunOnProject("bodytable", args, out, err,
                        [](CLibraryDoc &project, const std::filesystem::path &folder) -> Result<Lines> {
                            if (auto written = WriteBodyTable(folder, *project.gearAnims); !written)
                                return Fail(written.error());
                            return Lines{"wrote " + (folder / kBodyTableFileName).string()};
                        });
}

int RunHues(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Here --out names the hues file itself, while the other two commands take it as a folder.
    return RunOnProject("hues", args, out, err,
                        [](CLibraryDoc &project, const std::filesystem::path &file) -> Result<Lines> {
                            CGeneratorHue &hues = *project.hueGenerator;
                            // Checked before WriteFile, so an empty generator neither creates the
                            // output nor replaces a file that is already there.
                            if (hues.hues.empty()) return Fail("the project's hue generator holds no hues");
                            if (auto written = hues.WriteFile(file); !written) return Fail(written.error());
                            return Lines{"wrote " + file.string() + " (" + std::to_string(hues.hues.size()) + " hues)"};
                        });
}

} // namespace

// The command name stands here and again in RunRunUO, which passes it on for usage errors. Rename
// both together, and likewise for the two commands below.
QUARNEL_CLI_COMMAND({"runuo", "runuo PROJECT.qnl --out DIR",
                     "write the RunUO house and deed classes MultiQN.cs and DeedQN.cs", RunRunUO,
                     "Each multi gives a house class named after the multi and a deed class of that name and\n"
                     "\"Deed\". Characters other than letters, digits and _ become _, and a name that starts with\n"
                     "a digit or is a C# keyword gets a leading _. A name that another multi has already, or\n"
                     "that the generated code uses itself (the server's BaseHouse, HouseDeed, BaseMulti, Item,\n"
                     "Mobile and the other names in the files) gets the first free suffix _2, _3...\n"});
QUARNEL_CLI_COMMAND({"bodytable", "bodytable PROJECT.qnl --out DIR",
                     "write the body table addition CopieAtEndOf_body.def", RunBodyTable});
QUARNEL_CLI_COMMAND({"hues", "hues PROJECT.qnl --out FILE", "write the hue generator's table as a hues file", RunHues});

} // namespace quarnel::cli
