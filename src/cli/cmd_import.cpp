// Batch imports: many picture files into land tiles, gear items, or art and
// gump patch entries at once.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block.h"
#include "blocks/block_tiledata.h"
#include "cli/command.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/batch_import.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <filesystem>
#include <ostream>

namespace quarnel::cli {

namespace {

// The files as given, all ticked, in the order given: a command line already
// says which files and in which order.
Result<BatchFileList> TickedFiles(const std::vector<std::string> &names)
{
    BatchFileList list;
    for (const auto &name : names) {
        std::error_code ec;
        const auto status = std::filesystem::status(name, ec);
        switch (status.type()) {
        case std::filesystem::file_type::regular:
            list.Add(name, true);
            continue;
        case std::filesystem::file_type::not_found:
            return Fail(name + ": no such file.");
        case std::filesystem::file_type::directory:
            return Fail(name + ": is a folder, not a picture file.");
        case std::filesystem::file_type::fifo:
            return Fail(name + ": is a pipe, not a picture file.");
        default:
            if (ec) return Fail(FileErrorMessage(name, ec.value()));
            return Fail(name + ": is not a regular file (a device or a socket), not a picture file.");
        }
    }
    return list;
}

// Warns about the objects created with an empty picture, as the batch dialogs
// create them, and says why.
void WarnEmptyPictures(const std::vector<BatchProblem> &problems, std::ostream &err)
{
    for (const BatchProblem &problem : problems) Warning(err, problem.reason + "; its picture is empty");
}

// Why a batch was refused before anything was made.
std::string NumbersProblem(const Status &checked, const std::vector<std::string> &files)
{
    return Format("%s; nothing was imported from the %zu files", checked.error().c_str(), files.size());
}

// The project (first argument) and the picture files (the rest) of a batch.
struct BatchInput {
    std::string projectPath;
    std::vector<std::string> files;
    BatchFileList list;
    std::unique_ptr<CLibraryDoc> project;
    ProjectLock lock; // held from the read to the save
};

Result<BatchInput> OpenBatch(const ParsedArgs &parsed)
{
    BatchInput input;
    input.projectPath = parsed.positional[0];
    input.files.assign(parsed.positional.begin() + 1, parsed.positional.end());
    auto list = TickedFiles(input.files);
    if (!list) return Fail(list.error());
    input.list = std::move(*list);
    auto opened = OpenProjectToEdit(input.projectPath);
    if (!opened) return Fail(opened.error());
    input.lock = std::move(opened->lock);
    input.project = std::move(opened->project);
    return input;
}

int RunImportTiles(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const char *name = "import-tiles";
    auto parsed = ParseArgs(args, {"--start", "--script", "--color", "--name", "--flags", "--preset"}, {"--dupelist"});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() < 2) return UsageFailure(err, name, "a project and at least one picture are needed");
    if (!parsed->Has("--start")) return UsageFailure(err, name, "--start N is needed");
    if (auto exclusive = ExclusiveOptions(*parsed, {"--flags", "--preset"}); !exclusive)
        return UsageFailure(err, name, exclusive.error());

    LandTileBatch batch;
    auto start = ParseNumber(parsed->Option("--start"));
    if (!start || !kLandTileNumbers.Contains(*start))
        return UsageFailure(err, name, "--start takes " + kLandTileNumbers.Describe());
    batch.startId = Format("%d", static_cast<int>(*start));
    batch.createDupeList = parsed->Has("--dupelist");
    batch.commonScript = Utf8ToCp1252(parsed->Option("--script"));
    if (parsed->Has("--color")) {
        auto colour = ParseRgbColour(parsed->Option("--color"));
        if (!colour) return UsageFailure(err, name, "--color takes RRGGBB in hexadecimal");
        batch.radarColor = *colour;
    }
    if (parsed->Has("--name")) batch.SetCommonName(Utf8ToCp1252(parsed->Option("--name")));
    if (parsed->Has("--flags")) {
        auto flags = ParseHexWord(parsed->Option("--flags"), 8);
        if (!flags) return UsageFailure(err, name, "--flags takes a hexadecimal number");
        batch.SetCommonFlags(*flags);
    }
    if (parsed->Has("--preset")) {
        auto flags = PresetFlags(parsed->Option("--preset"));
        if (!flags) return UsageFailure(err, name, "--preset is one of wall, floor, tree, stainglass");
        batch.SetCommonFlags(*flags);
    }

    auto input = OpenBatch(*parsed);
    if (!input) return Failure(err, input.error());
    auto &[path, files, list, project, lock] = *input;
    if (auto checked = batch.CheckNumbers(list); !checked) return Failure(err, NumbersProblem(checked, files));

    CArrayCompleteLandTile &target = *project->landTiles;
    const int created = batch.CreateAndRemove(list, target);
    WarnEmptyPictures(batch.problems, err);
    if (auto saved = WriteProject(path, *project); !saved) return Failure(err, saved.error());
    out << "created " << created << " land tiles; the next start number is " << batch.startId << "\n";
    return 0;
}

int RunPictureBatch(PictureBatch::Kind kind, const char *name, const std::vector<std::string> &args, std::ostream &out,
                    std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--start", "--numbers"}, {});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() < 2) return UsageFailure(err, name, "a project and at least one picture are needed");
    if (auto exclusive = ExclusiveOptions(*parsed, {"--start", "--numbers"}); !exclusive)
        return UsageFailure(err, name, exclusive.error());
    if (!parsed->Has("--start") && !parsed->Has("--numbers"))
        return UsageFailure(err, name, "give either --start N or --numbers decimal|hex");
    const std::string numbers = parsed->Option("--numbers");
    if (parsed->Has("--numbers") && numbers != "decimal" && numbers != "hex")
        return UsageFailure(err, name, "--numbers is decimal or hex");

    PictureBatch batch(kind);
    if (parsed->Has("--start")) {
        auto start = ParseNumber(parsed->Option("--start"));
        if (!start || !batch.Numbers().Contains(*start))
            return UsageFailure(err, name, "--start takes " + batch.Numbers().Describe());
        batch.startAt = Format("%d", static_cast<int>(*start));
    }

    auto input = OpenBatch(*parsed);
    if (!input) return Failure(err, input.error());
    auto &[path, files, list, project, lock] = *input;
    const Status checked = parsed->Has("--start") ? batch.CheckStart(list) : batch.CheckNames(list, numbers == "hex");
    if (!checked) return Failure(err, NumbersProblem(checked, files));

    CArrayVerdata &target = kind == PictureBatch::Kind::Art ? static_cast<CArrayVerdata &>(*project->artEntries)
                                                            : static_cast<CArrayVerdata &>(*project->gumpEntries);
    int created = 0;
    if (parsed->Has("--start"))
        created = batch.CreateAndRemove(list, target);
    else if (numbers == "decimal")
        created = batch.CreateFromDecimalNames(list, target);
    else
        created = batch.CreateFromHexNames(list, target);
    WarnEmptyPictures(batch.problems, err);
    if (auto saved = WriteProject(path, *project); !saved) return Failure(err, saved.error());
    out << "created " << created << (kind == PictureBatch::Kind::Art ? " art" : " gump") << " entries";
    if (parsed->Has("--start")) out << "; the next start number is " << batch.startAt;
    out << "\n";
    return 0;
}

int RunImportArt(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunPictureBatch(PictureBatch::Kind::Art, "import-art", args, out, err);
}

int RunImportGumps(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunPictureBatch(PictureBatch::Kind::Gump, "import-gumps", args, out, err);
}

int RunImportGear(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const char *name = "import-gear";
    auto parsed = ParseArgs(args, {}, {});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() < 2) return UsageFailure(err, name, "a project and at least one picture are needed");
    auto input = OpenBatch(*parsed);
    if (!input) return Failure(err, input.error());
    auto &[path, files, list, project, lock] = *input;
    std::vector<std::filesystem::path> paths;
    for (const BatchFile &file : list.files) paths.push_back(file.path);
    if (auto checked = CheckGearPictureNumbers(paths); !checked) return Failure(err, checked.error());
    CArrayCompleteGear &target = *project->gears;
    std::vector<BatchProblem> problems;
    const int created = ImportGearPictures(target, paths, &problems);
    WarnEmptyPictures(problems, err);
    if (auto saved = WriteProject(path, *project); !saved) return Failure(err, saved.error());
    out << "created " << created << " gear items\n";
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"import-tiles",
                     "import-tiles PROJECT.qnl --start N [--dupelist] [--script TEXT] [--color RRGGBB] [--name NAME] "
                     "[--flags HEX | --preset wall|floor|tree|stainglass] FILES...",
                     "create one land tile per BMP picture, numbered from N, sharing one tiledata record",
                     RunImportTiles});
QUARNEL_CLI_COMMAND({"import-art", "import-art PROJECT.qnl (--start N | --numbers decimal|hex) FILES...",
                     "create art patch entries from BMP pictures, numbered from N or by their file names",
                     RunImportArt});
QUARNEL_CLI_COMMAND({"import-gumps", "import-gumps PROJECT.qnl (--start N | --numbers decimal|hex) FILES...",
                     "create gump patch entries from pictures, numbered from N or by their file names",
                     RunImportGumps});
QUARNEL_CLI_COMMAND({"import-gear", "import-gear PROJECT.qnl FILES...",
                     "create one gear item per BMP picture, numbered by the five digits before the extension",
                     RunImportGear});

} // namespace quarnel::cli
