// extract: the pictures of a client file as image files under a folder;
// anim-export: the frames of one body from any animation source.

#include "base/text.h"
#include "cli/command.h"
#include "gamefiles/anim_importer.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_files.h"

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
    auto last = std::make_shared<Clock::time_point>(Clock::now());
    return [what, &err, last](int done, int total) {
        const auto now = Clock::now();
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
    if (!parsed.Has("--png-level")) return options;
    const auto level = ParseNumber(parsed.Option("--png-level"));
    if (!level || *level < kMinPngLevel || *level > kMaxPngLevel)
        return Fail(Format("--png-level takes a number from %d to %d, not \"%s\"", kMinPngLevel, kMaxPngLevel,
                           parsed.Option("--png-level").c_str()));
    options.pngLevel = static_cast<int>(*level);
    return options;
}

int RunExtract(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals", "--out", "--png-level"}, {});
    if (!parsed) return UsageFailure(err, "extract", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "extract", "one kind of file is needed");
    if (!parsed->Has("--originals") || !parsed->Has("--out"))
        return UsageFailure(err, "extract", "--originals DIR and --out DIR are needed");
    const std::string &what = parsed->positional[0];
    const OriginalKindInfo *kind = OriginalKindFromName(what);
    if (!kind || !kind->extract) return UsageFailure(err, "extract", "unknown kind \"" + what + "\"");
    const std::filesystem::path folder = parsed->Option("--originals");
    const std::filesystem::path outFolder = parsed->Option("--out");
    const auto options = ParseExtractOptions(*parsed);
    if (!options) return UsageFailure(err, "extract", options.error());

    COriginalFiles files;
    if (auto status = files.LoadFromFolder(kind->kind, folder); !status) return Failure(err, status.error());
    if (const auto source = files.SourceOf(kind->kind); !source.empty()) err << "source: " << source.string() << "\n";
    auto report = files.Extract(kind->kind, outFolder, ProgressLine(what, err), *options);
    if (!report) return Failure(err, report.error());
    out << Format("%d files written, %d entries skipped", report->written, report->skipped) << "\n";
    return 0;
}

int RunAnimExport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    constexpr const char *kName = "anim-export";
    auto parsed = ParseArgs(args, {"--body", "--out", "--png-level"}, {});
    if (!parsed) return UsageFailure(err, kName, parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, kName, "one source is needed");
    if (!parsed->Has("--body") || !parsed->Has("--out"))
        return UsageFailure(err, kName, "--body N and --out DIR are needed");
    const auto body = ParseNumber(parsed->Option("--body"));
    const auto entries = body ? AnimRangeOfBody(*body) : std::nullopt;
    if (!entries)
        return UsageFailure(err, kName,
                            Format("--body takes a number from 0 to %d", std::numeric_limits<std::int32_t>::max()));
    const auto options = ParseExtractOptions(*parsed);
    if (!options) return UsageFailure(err, kName, options.error());
    const std::filesystem::path source = parsed->positional[0];

    // The importer's "To bmp" on the body's rows, as a window would select them.
    CArrayBlockAnim unused;
    AnimImporter importer(unused);
    if (auto opened = importer.OpenSource(source, AnimIndexRangeHolding(*entries)); !opened) {
        const std::string name = source.string();
        const bool named = opened.error().find(name) != std::string::npos;
        return Failure(err, named ? opened.error() : name + ": " + opened.error());
    }
    importer.RebuildList(entries->begin, entries->end, 1);
    if (importer.Rows().empty())
        return Failure(err, Format("%s holds no animation of body %lld (entries %d to %d)", source.string().c_str(),
                                   *body, entries->begin, entries->end));
    std::vector<int> rows(importer.Rows().size());
    std::iota(rows.begin(), rows.end(), 0);
    auto report = importer.ExportSelected(rows, parsed->Option("--out"), ProgressLine(kName, err), *options);
    if (!report) return Failure(err, report.error());
    out << Format("%d files written from %zu entries", report->written, rows.size()) << "\n";
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"anim-export", "anim-export SOURCE --body N --out DIR [--png-level 0-12]",
                     "write the frames of body N from a client folder, patch file or .uop file as PNG files",
                     RunAnimExport,
                     "SOURCE is a client folder (Anim.mul, Anim.idx), a patch file or a .uop file. Body N is\n"
                     "numbered as the importer's body edits: 0-199 high creatures, 200-399 low creatures, 400 and\n"
                     "up people and gear (paperdoll gump g shows body g - 50000). Frames go to\n"
                     "DIR/Anim/BODY/A_ENTRY/NNN.png, 128 x 128, where BODY is (entry - 35000) / 175 for people\n"
                     "and gear (body 400 is 00000) and C followed by the body number for creatures.\n"
                     "--png-level LEVEL  the PNG compression level, 0 (fastest, largest) to 12 (smallest,\n"
                     "                   slowest); default 7. The pictures are the same at every level.\n"});

QUARNEL_CLI_COMMAND({"extract", "extract art|gump|anim|verdata --originals DIR --out DIR [--png-level 0-12]",
                     "write the pictures of a client file as image files under DIR", RunExtract,
                     "--png-level LEVEL  the PNG compression level of art, gump and anim, 0 (fastest,\n"
                     "                   largest) to 12 (smallest, slowest); default 7. Level 6 is about a\n"
                     "                   fifth faster for files under 1% larger, level 1 about twice as\n"
                     "                   fast for files an eighth larger. The pictures are the same at every\n"
                     "                   level. verdata's pictures are BMP and GIF files, which it leaves as\n"
                     "                   they are.\n"});

} // namespace quarnel::cli
