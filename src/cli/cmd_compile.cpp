// quarnel-cli compile: loads the three essential originals from a client
// folder and compiles a project into an output folder.

#include "base/text.h"
#include "cli/command.h"
#include "compile/compile.h"
#include "gamefiles/original_files.h"
#include "project/project_file.h"

#include <ostream>

namespace quarnel::cli {

namespace {

int RunCompile(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals", "--out", "--client-version"},
                            {"--empty-verdata", "--strict", "--client-files", "--with-verdata"});
    if (!parsed) return UsageFailure(err, "compile", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "compile", "one project file is needed");
    if (!parsed->Has("--originals") || !parsed->Has("--out"))
        return UsageFailure(err, "compile", "--originals and --out are needed");
    if (parsed->Has("--with-verdata") && !parsed->Has("--client-files"))
        return UsageFailure(err, "compile", "--with-verdata goes with --client-files");
    std::optional<ClientVersion> version;
    if (parsed->Has("--client-version")) {
        auto given = ParseClientVersion(parsed->Option("--client-version"));
        if (!given) return UsageFailure(err, "compile", "--client-version: " + given.error());
        version = *given;
    }

    // The land tiles are read one at a time by the compile, not all at once.
    const std::filesystem::path projectFile = parsed->positional[0];
    auto project = ReadProjectStreamed(projectFile);
    if (!project) return Failure(err, ProjectReadProblem(projectFile, project.error()));

    COriginalFiles originals;
    const std::filesystem::path folder = parsed->Option("--originals");
    const LoadStatus loaded = parsed->Has("--empty-verdata") ? originals.ImportEssentialEmptyVerdata(folder)
                                                             : originals.ImportAllEssential(folder);
    if (!loaded) return Failure(err, loaded.error());
    PrintWarnings(err, loaded.warnings);

    CompileOptions options;
    options.clientFolder = folder;
    options.strict = parsed->Has("--strict");
    options.clientFiles = parsed->Has("--client-files");
    options.clientVersion = version;
    options.withVerdata = parsed->Has("--with-verdata");
    options.landTiles = project->landTiles.get();
    auto summary = Compile(
        *project->project, *originals.verdata, *originals.tileData, *originals.radarCol, parsed->Option("--out"),
        [&](int step) { err << "step " << step << "\n"; }, options);
    if (!summary) return Failure(err, summary.error());
    for (const auto &note : summary->notes) PrintLine(err, "note: " + note);
    // The warnings name items by their names (Windows-1252), as the
    // program's window shows them.
    for (const auto &warning : summary->warnings) PrintLine(err, "warning: " + Cp1252ToUtf8(warning));
    for (const auto &file : summary->files) PrintLine(out, "wrote " + file.string());
    std::string phrases;
    for (const std::string &phrase : DescribeCompile(*summary)) phrases += (phrases.empty() ? "" : "; ") + phrase;
    PrintLine(out, phrases);
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND(
    {"compile",
     "compile PROJECT.qnl --originals DIR --out DIR [--empty-verdata] [--strict] [--client-files [--with-verdata]]",
     "compile a project into Verdata.mul, Tiledata.mul, Verdata.scp and RadarCol.Mul", RunCompile,
     "Every entry is checked against the client's tables in DIR (the index files of art, gumps,\n"
     "multis, animations and sounds where they are there, and the tiledata table): an entry\n"
     "beyond one is a warning, or with --strict an error, and nothing is written.\n"
     "--client-files also writes copies of the client's own index/data pairs (ArtIdx.mul and\n"
     "Art.mul, Anim.idx and Anim.mul, GumpIdx.mul and GumpArt.mul, Multi.idx and Multi.mul,\n"
     "SoundIdx.mul and Sound.mul) and package containers (artLegacyMUL.uop,\n"
     "gumpartLegacyMUL.uop, soundLegacyMUL.uop, MultiCollection.uop) for the kinds the project\n"
     "has entries of, with those entries added, under the names DIR spells them, for clients\n"
     "that ignore such patch entries. A copy whose index must grow is a warning.\n"
     "--with-verdata also puts the entries of DIR's Verdata.mul of those kinds into the copies\n"
     "(its later entries win, the project's win over it), for clients that ignore it.\n"
     "An output whose name OUT already holds in another letter case replaces that file (of two\n"
     "spellings the lower-case one; two others are refused). Symbolic links are followed.\n"});

} // namespace quarnel::cli
