// extract: the pictures of a client file as image files under a folder;
// anim-export: the frames of one body from any animation source.

#include "base/number_range.h"
#include "base/text.h"
#include "cli/command.h"
#include "gamefiles/anim_importer.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_files.h"
#include "imaging/image_file.h"

#include <chrono>
#include <limits>
#include <numeric>
#include <ostream>

namespace quarnel::cli {

namespace {

// A progress line on err at most twice a second, so short runs stay quiet.
ExtractProgress ProgressLine(const std::string &what, std::ostream &err)
{
    using Clock = std::chrono::steady_clock;
    // The time of the last line lives behind a shared pointer because the callback may be copied:
    // the copies then share one clock, and the lambda can update it without being mutable. It
    // starts at the current time, so nothing is printed in the first half second.
    auto last = std::make_shared<Clock::time_point>(Clock::now());
    // The stream is captured by reference and must outlive the callback; the label is captured by
    // value, so a temporary string may be passed for it.
    return [what, &err, last](int done, int total) {
        const auto now = Clock::now();
        // Calls that come too early are dropped, not queued, so the last step of a run may go
        // without a line.
        if (now - *last >= std::chrono::milliseconds(500)) {
            *last = now;
            err << "extract " << what << ": " << done << "/" << total << "\n";
        }
        return true;
    };
}

// The options of --png-level LEVEL (the default level when it is absent).
Result<ExtractOptions> ParseExtractOptions(const ParsedArgs &parsed)
{
    ExtractOptions options;
    // Leaving early keeps the default level that ExtractOptions sets for itself.
    if (!parsed.Has("--png-level")) return options;
    const auto level = ParseNumber(parsed.Option("--png-level"));
    // The range is checked on the parsed number before it is narrowed to int, so a huge value is
    // refused and cannot wrap round into the allowed range.
    if (!level || *level < kMinPngLevel || *level > kMaxPngLevel)
        return Fail(Format("--png-level takes a number from %d to %d, not \"%s\"", kMinPngLevel, kMaxPngLevel,
                           parsed.Option("--png-level").c_str()));
    options.pngLevel = static_cast<int>(*level);
    return options;
}

// The bodies of --bodies N-M (or N alone), from low to high.
Result<NumberRange> ParseBodies(const std::string &text)
{
    // The search starts at the second character so that a leading minus sign is not taken for the
    // separator: "-5" is parsed as the number -5 and then refused as negative, while "10-20"
    // splits into 10 and 20.
    const auto dash = text.find('-', 1);
    const auto first = ParseNumber(text.substr(0, dash));
    // Without a dash both ends are the same number, so "400" means 400 to 400.
    const auto last = dash == std::string::npos ? first : ParseNumber(text.substr(dash + 1));
    // Equal ends pass, as in "7-7"; a reversed range such as "9-3" is refused, not swapped.
    if (!first || !last || *first < 0 || *last < *first)
        return Fail(
            Format("--bodies takes N-M, two body numbers from low to high, or one body N, not \"%s\"", text.c_str()));
    return NumberRange{*first, *last, "body"};
}

// The naming and --bodies options of extract, which only some kinds take.
Status ParseExtractChoices(const ParsedArgs &parsed, OriginalKind kind, ExtractOptions &options)
{
    const bool pictures = kind == OriginalKind::Art || kind == OriginalKind::GumpArt;
    if (parsed.Has("--hex") && parsed.Has("--by-position")) return Fail("--hex and --by-position exclude each other");
    for (const char *flag : {"--hex", "--by-position"})
        if (parsed.Has(flag) && !pictures) return Fail(Format("%s is for art and gump only", flag));
    // Both flags together were refused above, so the order of these tests decides nothing; kinds
    // other than art and gump end up with Number.
    options.naming = parsed.Has("--by-position") ? PictureNaming::Position
                     : parsed.Has("--hex")       ? PictureNaming::HexNumber
                                                 : PictureNaming::Number;
    for (const char *flag : {"--gif", "--sheet"})
        if (parsed.Has(flag) && kind != OriginalKind::Anim) return Fail(Format("%s is for anim only", flag));
    if (parsed.Has("--gif") && parsed.Has("--sheet")) return Fail("--gif and --sheet exclude each other");
    options.animGif = parsed.Has("--gif");
    options.animSheet = parsed.Has("--sheet");
    if (parsed.Has("--bodies")) {
        if (kind != OriginalKind::Anim) return Fail("--bodies is for anim only");
        auto bodies = ParseBodies(parsed.Option("--bodies"));
        // The error text is wrapped again because ParseBodies returns a different result type from
        // this function.
        if (!bodies) return Fail(bodies.error());
        // The range is set only when --bodies was given; otherwise the options keep their initial
        // value.
        options.bodies = *bodies;
    }
    return {};
}

// Checks the whole command line first, then the output folder, and only then loads the client
// file, so a mistyped option or a refused folder costs no loading time. Mistakes in the command
// line end in UsageFailure, and what goes wrong with files ends in Failure.
int RunExtract(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals", "--out", "--png-level", "--bodies"},
                            {"--force", "--hex", "--by-position", "--gif", "--sheet"});
    if (!parsed) return UsageFailure(err, "extract", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "extract", "one kind of file is needed");
    if (!parsed->Has("--originals") || !parsed->Has("--out"))
        return UsageFailure(err, "extract", "--originals DIR and --out DIR are needed");
    const std::string &what = parsed->positional[0];
    const OriginalKindInfo *kind = OriginalKindFromName(what);
    // A kind that is known but cannot be extracted gets the same message as an unknown name.
    if (!kind || !kind->extract) return UsageFailure(err, "extract", "unknown kind \"" + what + "\"");
    const std::filesystem::path folder = parsed->Option("--originals");
    const std::filesystem::path outFolder = parsed->Option("--out");
    auto options = ParseExtractOptions(*parsed);
    if (!options) return UsageFailure(err, "extract", options.error());
    // The kind has to be resolved before this call, because which flags are allowed depends on it.
    // It completes the options that ParseExtractOptions started.
    if (auto chosen = ParseExtractChoices(*parsed, kind->kind, *options); !chosen)
        return UsageFailure(err, "extract", chosen.error());

    // Pictures of an earlier extract, or any others where this one writes,
    // are replaced only when asked to.
    if (!parsed->Has("--force")) {
        // With --force the count is skipped altogether, so an error in counting cannot stop a
        // forced run.
        auto existing = COriginalFiles::PicturesInTheWay(kind->kind, outFolder);
        if (!existing) return Failure(err, existing.error());
        if (*existing > 0)
            return Failure(
                err,
                Format(
                    "%s already holds %zu picture files where this extract writes, which it may replace; give --force "
                    "to replace them, or another --out folder.",
                    outFolder.string().c_str(), *existing));
    }
    COriginalFiles files;
    const LoadStatus loaded = files.LoadFromFolder(kind->kind, folder);
    if (!loaded) return Failure(err, loaded.error());
    // A load that succeeds can still carry warnings, so they are printed before the work goes on.
    PrintWarnings(err, loaded.warnings);
    // The source, the warnings and the progress go to err, which leaves only the final count on
    // out.
    if (const auto source = files.SourceOf(kind->kind); !source.empty()) err << "source: " << source.string() << "\n";
    auto report = files.Extract(kind->kind, outFolder, ProgressLine(what, err), *options);
    if (!report) return Failure(err, report.error());
    out << Format("%d files written, %d entries skipped", report->written, report->skipped) << "\n";
    return 0;
}

// Exports one body by driving the importer without a window: open the source, build the list of
// the body's rows, select each row and export the selection. The body number is first turned into
// a range of index entries, and the later steps work on that range.
int RunAnimExport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    constexpr const char *kName = "anim-export";
    auto parsed = ParseArgs(args, {"--body", "--out", "--png-level"}, {"--force", "--gif", "--sheet"});
    if (!parsed) return UsageFailure(err, kName, parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, kName, "one source is needed");
    if (!parsed->Has("--body") || !parsed->Has("--out"))
        return UsageFailure(err, kName, "--body N and --out DIR are needed");
    const auto body = ParseNumber(parsed->Option("--body"));
    // Text that is not a number and a number without an entry range both leave this empty, so one
    // message covers the two cases.
    const auto entries = body ? AnimRangeOfBody(*body) : std::nullopt;
    if (!entries)
        return UsageFailure(err, kName,
                            Format("--body takes a number from 0 to %d", std::numeric_limits<std::int32_t>::max()));
    auto options = ParseExtractOptions(*parsed);
    if (!options) return UsageFailure(err, kName, options.error());
    // The pair is checked here because ParseExtractOptions reads only --png-level.
    if (auto exclusive = ExclusiveOptions(*parsed, {"--gif", "--sheet"}); !exclusive)
        return UsageFailure(err, kName, exclusive.error());
    options->animGif = parsed->Has("--gif");
    options->animSheet = parsed->Has("--sheet");
    const std::filesystem::path source = parsed->positional[0];

    // Frames of an earlier export of this body are replaced only when asked to.
    const auto bodyFolder =
        std::filesystem::path(parsed->Option("--out")) / "Anim" / AnimExportEntryFolder(entries->begin).parent_path();
    if (!parsed->Has("--force")) {
        // With an error code, exists() returns false on an error where the other overload would
        // throw.
        std::error_code sheetError;
        auto sheetFile = bodyFolder;
        // += appends to the last name without a separator, giving DIR/Anim/BODY.png beside the
        // folder; /= would give a file inside it. The sheet lies outside the body folder, so the
        // count below does not see it and it needs this test of its own.
        sheetFile += ".png";
        if (std::filesystem::exists(sheetFile, sheetError))
            return Failure(err, Format("%s already exists; give --force to replace it, or another --out folder.",
                                       sheetFile.string().c_str()));
        auto existing = CountPictureFiles(bodyFolder);
        if (!existing) return Failure(err, existing.error());
        if (*existing > 0)
            return Failure(err, Format("%s already holds %zu picture files, which this export may replace; give "
                                       "--force to replace them, or another --out folder.",
                                       bodyFolder.string().c_str(), *existing));
    }

    // The importer's "To bmp" on the body's rows, as a window would select them.
    CArrayBlockAnim unused;
    // The importer needs an animation array to be constructed, though this command does not use
    // that array itself. It is declared first and therefore destroyed after the importer.
    AnimImporter importer(unused);
    // The source is opened for an index range that holds the body's entries, not for the body
    // number itself.
    if (auto opened = importer.OpenSource(source, AnimIndexRangeHolding(*entries)); !opened) {
        const std::string name = source.string();
        // Some errors already contain the source's path; it is put in front only when absent, so
        // that the message names the source exactly when needed and not twice.
        const bool named = opened.error().find(name) != std::string::npos;
        return Failure(err, named ? opened.error() : name + ": " + opened.error());
    }
    // The list can be built only once the source is open. Rows() is read from here on, and an
    // empty list means that the source has nothing for this body, which is reported as a failure
    // and not as an export of 0 files.
    importer.RebuildList(entries->begin, entries->end, 1);
    if (importer.Rows().empty())
        return Failure(err, Format("%s holds no animation of body %lld (entries %d to %d)", source.string().c_str(),
                                   *body, entries->begin, entries->end));
    std::vector<int> rows(importer.Rows().size());
    // Selects every row by its index: three rows give 0, 1, 2. These are positions in the list,
    // not entry numbers.
    std::iota(rows.begin(), rows.end(), 0);
    auto report = importer.ExportSelected(rows, parsed->Option("--out"), ProgressLine(kName, err), *options);
    if (!report) return Failure(err, report.error());
    // The two counts can differ, since an entry may give several frame files and a sheet gathers
    // the entries of a body.
    out << Format("%d files written from %zu entries", report->written, rows.size()) << "\n";
    return 0;
}

} // namespace

// The level range and its default are written out in this help, while ParseExtractOptions checks
// against kMinPngLevel and kMaxPngLevel; a change to those constants has to be made here too. The
// folder rule works out as follows: entry 35000 gives (35000 - 35000) / 175 = 0, and entry 35175
// gives 1.
QUARNEL_CLI_COMMAND({"anim-export",
                     "anim-export SOURCE --body N --out DIR [--gif|--sheet] [--png-level 0-12] [--force]",
                     "write the frames of body N from a client folder, patch file or .uop file as PNG files",
                     RunAnimExport,
                     "SOURCE is a client folder (Anim.mul and Anim.idx, or else AnimationFrame1.uop ...), an\n"
                     "animation frame container (AnimationFrame1.uop: a package container, told by its magic), a\n"
                     "patch file or a UOPatch .uop file. Body N is\n"
                     "numbered as the importer's body edits: 0-199 high creatures, 200-399 low creatures, 400 and\n"
                     "up people and gear (paperdoll gump g shows body g - 50000). Frames go to\n"
                     "DIR/Anim/BODY/A_ENTRY/NNN.png, 128 x 128, where BODY is (entry - 35000) / 175 for people\n"
                     "and gear (body 400 is 00000) and C followed by the body number for creatures.\n"
                     "--png-level LEVEL  the PNG compression level, 0 (fastest, largest) to 12 (smallest,\n"
                     "                   slowest); default 7. The pictures are the same at every level.\n"
                     "--gif              one animated GIF per entry, DIR/Anim/BODY/A_ENTRY.gif, for\n"
                     "                   looking at (played in a loop, 1/10 s a frame)\n"
                     "--sheet            one sprite sheet for the body, DIR/Anim/BODY.png, with its\n"
                     "                   JSON description DIR/Anim/BODY.json as drawing programs\n"
                     "                   write it: trimmed frames, a tag ACTION_DIRECTION per\n"
                     "                   entry and the reference point as a slice's pivot, so that\n"
                     "                   anim-import --sheet reads it back\n"
                     "--force            replace the body's picture files DIR already holds (without\n"
                     "                   it a body folder holding any picture file is refused)\n"});

// The rules on which flag goes with which kind are enforced in ParseExtractChoices and only
// described here, so the two have to be changed together. In the naming example, entry 1792 is 7 x
// 256, hence 0x0700.
QUARNEL_CLI_COMMAND(
    {"extract",
     "extract art|gump|anim|verdata --originals DIR --out DIR [--hex|--by-position] [--bodies N-M] [--gif|--sheet] "
     "[--png-level 0-12] [--force]",
     "write the pictures of a client file as image files under DIR", RunExtract,
     "Pictures are PNG files, decoded from the entries' runs: a small entry that\n"
     "declares a huge picture gives a small file.\n"
     "  art, gump  DIR/Art/NNNNN.png, DIR/GumpArt/NNNNN.png: N is the entry's\n"
     "             number as ls prints it (art from the first item, 0), in five\n"
     "             digits at least; entries that share their bytes give one file\n"
     "             each\n"
     "  anim       DIR/Anim/BODY/A_ENTRY/NNN.png, 128 x 128, as anim-export\n"
     "             writes them, for every body\n"
     "  verdata    DIR/Gump/G_NNNNN-HHHHH.png and DIR/Art/S_NNNNN-HHHHH.png, the\n"
     "             entry's number in decimal and hexadecimal (a number given\n"
     "             again adds _ and the entry's place in the file); animation\n"
     "             frames DIR/Anim/A_NNNNN-HHHHH/NNN.bmp, which hold GIF data\n"
     "--hex              art and gump: name files by the number in hexadecimal,\n"
     "                   0xHHHH.png (Art/0x0700.png for entry 1792)\n"
     "--by-position      art and gump: name files NNNNNN.png by the entry's place\n"
     "                   in the index, from 0, as earlier versions did\n"
     "--bodies N-M       anim: only bodies N to M (or N alone), numbered as\n"
     "                   anim-export --body numbers them\n"
     "--gif              anim: one animated GIF per entry, DIR/Anim/BODY/A_ENTRY.gif\n"
     "--force            replace picture files --out already holds (without it an\n"
     "                   --out folder holding any picture file is refused)\n"
     "--png-level LEVEL  the PNG compression level, 0 (fastest, largest) to 12\n"
     "                   (smallest, slowest); default 7. Level 6 takes about a\n"
     "                   tenth less time for files 3% larger, level 1 a quarter\n"
     "                   less for files a fifth larger. The pictures are the same\n"
     "                   at every level.\n"});

} // namespace quarnel::cli
