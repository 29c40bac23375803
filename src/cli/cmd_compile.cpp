// quarnel-cli compile: loads the three essential originals from a client
// folder and compiles a project into an output folder.

#include "compile/compile.h"
#include "cli/command.h"
#include "gamefiles/original_files.h"
#include "project/project_file.h"

#include <ostream>

namespace quarnel::cli {

namespace {

int RunCompile(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals", "--out"}, {"--empty-verdata"});
    if (!parsed) return UsageFailure(err, "compile", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "compile", "one project file is needed");
    if (!parsed->has("--originals") || !parsed->has("--out"))
        return UsageFailure(err, "compile", "--originals and --out are needed");

    auto project = ReadProject(parsed->positional[0]);
    if (!project) return Failure(err, project.error());

    COriginalFiles originals;
    const std::filesystem::path folder = parsed->option("--originals");
    Status loaded = parsed->has("--empty-verdata") ? originals.ImportEssentialEmptyVerdata(folder)
                                                   : originals.ImportAllEssential(folder);
    if (!loaded) return Failure(err, loaded.error());

    auto summary = Compile(**project, *originals.verdata, *originals.tileData, *originals.radarCol,
                           parsed->option("--out"), [&](int step) { err << "step " << step << "\n"; });
    if (!summary) return Failure(err, summary.error());
    for (const auto &file : summary->files) out << "wrote " << file.string() << "\n";
    out << summary->entriesWritten << " patch entries, " << summary->recordsMerged << " tiledata records merged, "
        << summary->radarColoursSet << " radar colours set";
    if (summary->recordsSkipped)
        out << ", " << summary->recordsSkipped << " records outside the tiledata table skipped";
    if (summary->recordsEmpty)
        out << ", " << summary->recordsEmpty << " records without data left the client's records as they were";
    if (summary->groupsSkipped)
        out << ", " << summary->groupsSkipped << " tiledata groups of the patch file beyond the table skipped";
    if (summary->multisSkipped) out << ", " << summary->multisSkipped << " multis without components skipped";
    if (summary->radarColoursSkipped)
        out << ", " << summary->radarColoursSkipped << " radar colours outside the table skipped";
    if (summary->landGroupsLeftOut)
        out << ", " << summary->landGroupsLeftOut << " land-tile groups of the patch file left out";
    out << "\n";
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"compile", "compile PROJECT.qnl --originals DIR --out DIR [--empty-verdata]",
                     "compile a project into Verdata.mul, Tiledata.mul, Verdata.scp and RadarCol.Mul", RunCompile});

} // namespace quarnel::cli
