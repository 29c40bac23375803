// Batch imports: many picture files into land tiles, gear items, or art and
// gump patch entries at once.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block.h"
#include "blocks/block_tiledata.h"
#include "blocks/tiledata_fields.h"
#include "cli/command.h"
#include "cli/item_options.h"
#include "edit/change_taken_back.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/batch_import.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "project/number_use.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

namespace quarnel::cli {

namespace {

// Help for import-tiles alone; the tiledata options are added to it where the command is
// registered.
constexpr const char *kPictureDetails = "--radar RRGGBB  the radar colour of every tile\n"
                                        "Pictures are BMP, GIF, JPEG or PNG files, read by their extension (any other\n"
                                        "as BMP); black is see-through in item art. A picture that cannot be read\n"
                                        "refuses the whole import. A number another object of the project already\n"
                                        "writes is a warning. The numbers used are printed.\n";
// Shared by import-art and import-gumps, so the wording has to hold for both.
constexpr const char *kNamedDetails = "--numbers decimal  the number is the digits the file name starts with\n"
                                      "                   (123.bmp is 123)\n"
                                      "--numbers hex      the hexadecimal digits it starts with (1ab.bmp is 0x1AB)\n"
                                      "A name that starts with no digit is refused.\n"
                                      "Pictures are BMP, GIF, JPEG or PNG files, read by their extension (any other\n"
                                      "as BMP); black is see-through in art. A picture that cannot be read refuses\n"
                                      "the whole import. A number another object of the project already writes is\n"
                                      "a warning. The numbers used are printed.\n";

// The files as given, all ticked, in the order given: a command line already
// says which files and in which order.
Result<BatchFileList> TickedFiles(const std::vector<std::string> &names)
{
    BatchFileList list;
    for (const auto &name : names) {
        // With an error code, status reports trouble through its result instead of throwing. It
        // follows symbolic links, so a link to a picture counts as a regular file.
        std::error_code ec;
        const auto status = std::filesystem::status(name, ec);
        switch (status.type()) {
        case std::filesystem::file_type::regular:
            list.Add(name, true);
            // Goes on with the next file, not just out of the switch. Every other case returns, so
            // the first unsuitable name ends the check.
            continue;
        case std::filesystem::file_type::not_found:
            return Fail(name + ": no such file.");
        case std::filesystem::file_type::directory:
            return Fail(name + ": is a folder, not a picture file.");
        // Refused by type without opening it, as opening a pipe that nobody writes to can block.
        case std::filesystem::file_type::fifo:
            return Fail(name + ": is a pipe, not a picture file.");
        default:
            // The code is asked only after the named types. If it is set, the status could not be
            // found out, for example for lack of rights, and the system's reason is given; if not,
            // the file exists but is of some other kind.
            if (ec) return Fail(FileErrorMessage(name, ec.value()));
            return Fail(name + ": is not a regular file (a device or a socket), not a picture file.");
        }
    }
    return list;
}

// The batch dialogs create an object with an empty picture for a file that
// does not decode; a command line refuses the batch instead, which it does
// not save.
std::optional<std::string> PictureProblems(const std::vector<BatchProblem> &problems, std::size_t files)
{
    // No value means that every picture was read. Otherwise the text has one line per problem and
    // then the count: one bad picture among three ends in "1 of the 3 pictures cannot be
    // imported". The closing "nothing was imported" holds because the callers return on it before
    // SaveChange; the objects made so far exist only in memory.
    if (problems.empty()) return std::nullopt;
    std::string message;
    for (const BatchProblem &problem : problems) message += problem.reason + "\n";
    return message + Format("%zu of the %zu pictures cannot be imported (give BMP, GIF, JPEG or PNG pictures); "
                            "nothing was imported",
                            problems.size(), files);
}

// The last count objects of list, the ones a batch appended.
std::vector<const CFlashObj *> LastOf(const CArrayFlashObj &list, int count)
{
    std::vector<const CFlashObj *> objects;
    // With 10 objects and a count of 3 this takes 7, 8 and 9. A count of 0 gives an empty result,
    // and max keeps the index from going below 0 when the count exceeds the list. The pointers
    // still belong to the list and must not outlive it.
    for (int i = std::max(0, list.size() - count); i < list.size(); ++i) objects.push_back(list.at(i));
    return objects;
}

// Warns about each number the new objects share with others of the project.
void WarnSharedNumbers(const CLibraryDoc &project, const std::vector<const CFlashObj *> &added, std::ostream &err)
{
    // Only warns, so the import goes on to its save.
    for (const std::string &shared : SharedNumberWarnings(project, added)) Warning(err, Cp1252ToUtf8(shared));
}

// "created 2 art entries", "created 1 art entry": what is plural.
std::string Created(int created, const std::string &what)
{
    // Zero takes the plural too. For one object the last word is cut back: "art entries" ends in
    // "ies" and becomes "art entry", while "land tiles" just loses its s. A new kind of object
    // needs a plural that fits one of these two patterns.
    if (created != 1) return Format("created %d %s", created, what.c_str());
    const bool ies = what.size() > 3 && what.compare(what.size() - 3, 3, "ies") == 0;
    return "created 1 " + (ies ? what.substr(0, what.size() - 3) + "y" : what.substr(0, what.size() - 1));
}

// "N land tiles, 0x100 to 0x102": the run of numbers from start, written as
// the start was typed.
std::string NumberRun(int created, const char *what, std::int64_t start, const std::string &typed)
{
    // The last number is start + created - 1: three tiles from 0x100 end at 0x102. With nothing
    // created there is no run, and the text stops after the count.
    std::string text = Created(created, what);
    if (created == 1) return text + ", number " + NumberAsTyped(start, typed);
    if (created > 1)
        text += ", numbers " + NumberAsTyped(start, typed) + " to " + NumberAsTyped(start + created - 1, typed);
    return text;
}

// "N art entries: 427 (1AB.bmp), ...": each file's number from its name.
std::string NamedNumbers(int created, const char *what, const std::vector<std::pair<std::int64_t, std::string>> &named,
                         bool hex)
{
    // The count comes from created but the list from named, so the caller has to pass one pair per
    // created object. Passing "0x" as the typed text asks NumberAsTyped for the hexadecimal form.
    std::string text = Created(created, what);
    for (std::size_t i = 0; i < named.size(); ++i)
        text += (i == 0 ? ": " : ", ") + NumberAsTyped(named[i].first, hex ? "0x" : "") + " (" + named[i].second + ")";
    return text;
}

// Why a batch was refused before anything was made.
std::string NumbersProblem(const Status &checked, const std::vector<std::string> &files)
{
    // Reads the error, so it may only be called with a check that failed, and before any object is
    // created.
    return Format("%s; nothing was imported from the %zu files", checked.error().c_str(), files.size());
}

// The project (first argument) and the picture files (the rest) of a batch.
struct BatchInput {
    // The commands unpack this struct by position with a structured binding, so a member that is
    // added, removed or moved has to be changed in each of them as well.
    std::string projectPath;
    // Kept next to list because the messages need the number of files given, also after the batch
    // has worked on list.
    std::vector<std::string> files;
    BatchFileList list;
    // Points into the project that session holds, so it is good only as long as session is.
    CLibraryDoc *project = nullptr;
    std::unique_ptr<ProjectSession> session; // its lock held from the read to the save
};

// Needs at least one positional argument, as it takes the first without looking; the callers have
// already asked for two. It hands back an open session, so the caller holds the project from here
// to its return.
Result<BatchInput> OpenBatch(const ParsedArgs &parsed)
{
    BatchInput input;
    input.projectPath = parsed.positional[0];
    input.files.assign(parsed.positional.begin() + 1, parsed.positional.end());
    // The files are looked at before the project is opened, so a mistyped file name is reported
    // without taking the project's lock.
    auto list = TickedFiles(input.files);
    if (!list) return Fail(list.error());
    input.list = std::move(*list);
    auto opened = OpenProjectToEdit(input.projectPath);
    if (!opened) return Fail(opened.error());
    input.session = std::move(*opened);
    // Taken from the session after it has moved into input. Returning input moves only the
    // unique_ptr, not the session it owns, so the pointer stays good.
    input.project = &input.session->Project();
    return input;
}

// Settles every option before the project is opened, checks the numbers before any tile is made,
// and looks at picture problems after the tiles are made but before the save. Keep that order:
// each return on an error then leaves the project file as it was.
int RunImportTiles(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const char *name = "import-tiles";
    // AddTileDataOptionNames adds its own names to both sets, so they have to be complete before
    // ParseArgs uses them.
    std::set<std::string> valueOptions{"--start", "--script", "--radar", "--color", "--name"}, repeatable;
    AddTileDataOptionNames(TileDataOptionsFor::LandTiles, valueOptions, repeatable);
    auto parsed = ParseArgs(args, valueOptions, {"--dupelist"}, repeatable);
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() < 2) return UsageFailure(err, name, "a project and at least one picture are needed");
    if (!parsed->Has("--start")) return UsageFailure(err, name, "--start N is needed");
    auto fields = ReadTileDataOptions(*parsed, TileDataOptionsFor::LandTiles);
    if (!fields) return UsageFailure(err, name, fields.error());

    LandTileBatch batch;
    auto start = ParseNumber(parsed->Option("--start"));
    if (!start || !kLandTileNumbers.Contains(*start))
        return UsageFailure(err, name, "--start takes " + kLandTileNumbers.Describe());
    // The batch takes its start as text. Writing the parsed number out in decimal gives it one
    // form: a start typed as 0x100 arrives as "256".
    batch.startId = Format("%d", static_cast<int>(*start));
    batch.createDupeList = parsed->Has("--dupelist");
    batch.commonScript = Utf8ToCp1252(parsed->Option("--script"));
    // --color is the name the option had first.
    if (auto exclusive = ExclusiveOptions(*parsed, {"--radar", "--color"}); !exclusive)
        return UsageFailure(err, name, exclusive.error());
    // At most one of the two is present after the check above, so the order of the loop does not
    // matter. The message names the spelling that was used.
    for (const char *radar : {"--radar", "--color"})
        if (parsed->Has(radar)) {
            auto colour = ParseRgbColour(parsed->Option(radar));
            if (!colour) return UsageFailure(err, name, std::string(radar) + " takes RRGGBB in hexadecimal");
            batch.radarColor = *colour;
        }
    if (parsed->Has("--name")) batch.SetCommonName(Utf8ToCp1252(parsed->Option("--name")));
    // Without any tiledata option the shared record is left alone.
    if (fields->Any())
        if (auto set = SetTileDataFields(*batch.commonTileData, *fields); !set) return Failure(err, set.error());

    auto input = OpenBatch(*parsed);
    if (!input) return Failure(err, input.error());
    // These names refer to the members of input and copy nothing, so the session stays open until
    // the function returns, past SaveChange.
    auto &[path, files, list, project, session] = *input;
    if (auto checked = batch.CheckNumbers(list); !checked) return Failure(err, NumbersProblem(checked, files));

    CArrayCompleteLandTile &target = *project->landTiles;
    // Has to be made before the batch adds tiles, so that TakeBack can tell the old list from the
    // new one.
    ListsBefore before({&target});
    const int created = batch.CreateAndRemove(list, target);
    // The new tiles are already in target at this point. Returning here without SaveChange is what
    // refuses the batch.
    if (auto problems = PictureProblems(batch.problems, files.size())) return Failure(err, *problems);
    WarnSharedNumbers(*project, LastOf(target, created), err);
    if (auto saved = SaveChange(*session, before.TakeBack(name)); !saved) return Failure(err, saved.error());
    const std::string typed = parsed->Option("--start");
    // Three tiles from 0x100 give "the next start number is 0x103", in the notation of --start,
    // ready to be typed for the next batch.
    PrintLine(out, NumberRun(created, "land tiles", *start, typed) + "; the next start number is " +
                       NumberAsTyped(*start + created, typed));
    return 0;
}

// Does the work of import-art and import-gumps. The kind decides the range of numbers, the list
// that receives the entries and the words printed. Numbers come either as a run from --start or
// from the file names, and the checking, the creating and the closing line each branch on that
// choice.
int RunPictureBatch(PictureBatch::Kind kind, const char *name, const std::vector<std::string> &args, std::ostream &out,
                    std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--start", "--numbers"}, {});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() < 2) return UsageFailure(err, name, "a project and at least one picture are needed");
    if (auto exclusive = ExclusiveOptions(*parsed, {"--start", "--numbers"}); !exclusive)
        return UsageFailure(err, name, exclusive.error());
    // Together with the exclusive check above this leaves exactly one of the two options, so the
    // branches below need to ask for only one of them.
    if (!parsed->Has("--start") && !parsed->Has("--numbers"))
        return UsageFailure(err, name, "give either --start N or --numbers decimal|hex");
    const std::string numbers = parsed->Option("--numbers");
    // Has is asked first because a command with --start gives no --numbers value to judge.
    if (parsed->Has("--numbers") && numbers != "decimal" && numbers != "hex")
        return UsageFailure(err, name, "--numbers is decimal or hex");

    PictureBatch batch(kind);
    if (parsed->Has("--start")) {
        auto start = ParseNumber(parsed->Option("--start"));
        // The range comes from the batch, which was built for this kind, so the limit and the
        // message fit art or gumps.
        if (!start || !batch.Numbers().Contains(*start))
            return UsageFailure(err, name, "--start takes " + batch.Numbers().Describe());
        batch.startAt = Format("%d", static_cast<int>(*start));
    }

    auto input = OpenBatch(*parsed);
    if (!input) return Failure(err, input.error());
    auto &[path, files, list, project, session] = *input;
    // A run is checked from its start, names by the digits they begin with. Either check has to
    // pass before the first entry is made.
    const Status checked =
        parsed->Has("--start") ? batch.CheckStart(list) : batch.CheckNamesGiveNumbers(list, numbers == "hex");
    if (!checked) return Failure(err, NumbersProblem(checked, files));

    // The two lists have different types, and the casts give both branches the same base
    // reference. The entries then go straight into the project's own list.
    CArrayVerdata &target = kind == PictureBatch::Kind::Art ? static_cast<CArrayVerdata &>(*project->artEntries)
                                                            : static_cast<CArrayVerdata &>(*project->gumpEntries);
    ListsBefore before({&target});
    std::vector<std::pair<std::int64_t, std::string>> named;
    // Collected before the batch is created, while list still holds the files as given. 1ab.bmp
    // read as hex gives 0x1AB, which is 427; 123.bmp gives 123 in decimal but 291 in hex. With
    // --start these pairs are gathered too but not printed.
    for (const BatchFile &file : list.files)
        named.push_back({NumberFromFileName(file.path, numbers == "hex"), file.path.filename().string()});
    int created = 0;
    if (parsed->Has("--start"))
        created = batch.CreateAndRemove(list, target);
    else if (numbers == "decimal")
        created = batch.CreateFromDecimalNames(list, target);
    else
        created = batch.CreateFromHexNames(list, target);
    // Problems are looked at after all three ways of creating, and before the warnings and the
    // save, so a refused batch prints no shared numbers.
    if (auto problems = PictureProblems(batch.problems, files.size())) return Failure(err, *problems);
    WarnSharedNumbers(*project, LastOf(target, created), err);
    if (auto saved = SaveChange(*session, before.TakeBack(name)); !saved) return Failure(err, saved.error());
    const char *what = kind == PictureBatch::Kind::Art ? "art entries" : "gump entries";
    if (parsed->Has("--start")) {
        const std::string typed = parsed->Option("--start");
        // The batch has moved startAt past its last entry, so the first number is found by going
        // back. Starting at 256 with three entries leaves 259, and 259 - 3 is 256 again.
        const std::int64_t first = ParseLeadingInt(batch.startAt) - created;
        PrintLine(out, NumberRun(created, what, first, typed) + "; the next start number is " +
                           NumberAsTyped(first + created, typed));
    } else {
        PrintLine(out, NamedNumbers(created, what, named, numbers == "hex"));
    }
    return 0;
}

// A registered command is called with its arguments and the two streams only, so this function and
// the next supply the kind and the name. The name also labels the change handed to SaveChange.
int RunImportArt(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunPictureBatch(PictureBatch::Kind::Art, "import-art", args, out, err);
}

int RunImportGumps(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunPictureBatch(PictureBatch::Kind::Gump, "import-gumps", args, out, err);
}

// Takes no start number, since each item's number comes from its file name. The order is that of
// the other imports: options, project, names, creation, picture problems, then the save. The
// tiledata options go onto the items after they are made, not into a shared record beforehand.
int RunImportGear(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const char *name = "import-gear";
    std::set<std::string> valueOptions, repeatable;
    AddTileDataOptionNames(TileDataOptionsFor::Items, valueOptions, repeatable);
    auto parsed = ParseArgs(args, valueOptions, {}, repeatable);
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() < 2) return UsageFailure(err, name, "a project and at least one picture are needed");
    auto fields = ReadTileDataOptions(*parsed, TileDataOptionsFor::Items);
    if (!fields) return UsageFailure(err, name, fields.error());
    auto input = OpenBatch(*parsed);
    if (!input) return Failure(err, input.error());
    auto &[path, files, list, project, session] = *input;
    std::vector<std::filesystem::path> paths;
    // The same list of paths serves the name check, the import and the pairing of numbers with
    // names at the end, so all three see the files in one order.
    for (const BatchFile &file : list.files) paths.push_back(file.path);
    // Runs over all names before the first item is made, so one unsuitable name refuses the whole
    // batch.
    if (auto checked = CheckGearPictureNames(paths); !checked) return Failure(err, NumbersProblem(checked, files));
    CArrayCompleteGear &target = *project->gears;
    ListsBefore before({&target});
    std::vector<BatchProblem> problems;
    const int created = ImportGearPictures(target, paths, &problems);
    if (auto refused = PictureProblems(problems, files.size())) return Failure(err, *refused);
    // A record nothing was given for stays empty: the compile leaves the
    // client's as it is.
    for (const CFlashObj *object : LastOf(target, fields->Any() ? created : 0)) {
        // static_cast checks nothing at run time. It is right here because the objects come from
        // the project's gear list. The item is const, but the record its tileData points to can
        // still be changed.
        const auto &gear = *static_cast<const CCompleteGear *>(object);
        // Items before this one may already have their fields set; returning before SaveChange
        // keeps them out of the project file.
        if (auto set = SetTileDataFields(*gear.tileData, *fields); !set) return Failure(err, set.error());
    }
    WarnSharedNumbers(*project, LastOf(target, created), err);
    // Comes after the fields are set, so the warnings judge the records as they will be saved: a
    // layer given as an option counts.
    for (const CFlashObj *object : LastOf(target, created))
        WarnTileData(*static_cast<const CCompleteGear *>(object), err);
    if (auto saved = SaveChange(*session, before.TakeBack(name)); !saved) return Failure(err, saved.error());
    std::vector<std::pair<std::int64_t, std::string>> named;
    // The number is read from each created item and its name is filled in by the loop below.
    for (const CFlashObj *gear : LastOf(target, created))
        named.push_back({static_cast<const CCompleteGear *>(gear)->itemId, ""});
    // Pairs item and file by position, which needs one item per path in the same order. The
    // problem check above has already turned away batches with an unreadable picture, and the two
    // limits keep the index inside both lists.
    for (std::size_t i = 0; i < named.size() && i < paths.size(); ++i) named[i].second = paths[i].filename().string();
    PrintLine(out, NamedNumbers(created, "gear items", named, false));
    return 0;
}

} // namespace

// The details are put together from two texts. kPictureDetails is a plain pointer, so it is made a
// std::string before the + joins them.
QUARNEL_CLI_COMMAND({"import-tiles",
                     "import-tiles PROJECT.qnl --start N [--dupelist] [--script TEXT] [--radar RRGGBB] "
                     "[--name NAME] [--flags HEX | --preset NAME] [--flag NAME]... FILES...",
                     "create one land tile per picture, numbered from N, sharing one tiledata record", RunImportTiles,
                     std::string(kPictureDetails) + TileDataOptionDetails(TileDataOptionsFor::LandTiles)});
QUARNEL_CLI_COMMAND({"import-art", "import-art PROJECT.qnl (--start N | --numbers decimal|hex) FILES...",
                     "create art patch entries from pictures, numbered from N or by their file names", RunImportArt,
                     kNamedDetails});
QUARNEL_CLI_COMMAND({"import-gumps", "import-gumps PROJECT.qnl (--start N | --numbers decimal|hex) FILES...",
                     "create gump patch entries from pictures, numbered from N or by their file names", RunImportGumps,
                     kNamedDetails});
// The neighbouring literals become one text before the + adds the option details. This help
// describes the five digit rule in words, so it has to follow CheckGearPictureNames if that rule
// changes.
QUARNEL_CLI_COMMAND({"import-gear", "import-gear PROJECT.qnl [TILEDATA OPTIONS] FILES...",
                     "create one gear item per picture, numbered by the five digits before the extension",
                     RunImportGear,
                     "robe01234.png gives item 1234; a name without five digits before its\n"
                     "extension is refused.\n"
                     "Pictures are BMP, GIF, JPEG or PNG files, read by their extension (any other\n"
                     "as BMP); black is see-through in item art. A picture that cannot be read\n"
                     "refuses the whole import. A number another object of the project already\n"
                     "writes is a warning, and so is wearable gear without a layer. The numbers\n"
                     "used are printed. Every item's tiledata record takes the options below.\n" +
                         TileDataOptionDetails(TileDataOptionsFor::Items)});

} // namespace quarnel::cli
