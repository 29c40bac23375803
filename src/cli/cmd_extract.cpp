// extract: the pictures of a client file as image files under a folder.

#include "base/text.h"
#include "cli/command.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_verdata.h"

#include <chrono>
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

int RunExtract(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals", "--out"}, {});
    if (!parsed) return UsageFailure(err, "extract", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "extract", "one kind of file is needed");
    if (!parsed->has("--originals") || !parsed->has("--out"))
        return UsageFailure(err, "extract", "--originals DIR and --out DIR are needed");
    const std::string &what = parsed->positional[0];
    const auto kind = OriginalKindFromName(what);
    if (!kind || (*kind != OriginalKind::Art && *kind != OriginalKind::GumpArt && *kind != OriginalKind::Anim &&
                  *kind != OriginalKind::Verdata))
        return UsageFailure(err, "extract", "unknown kind \"" + what + "\"");
    const std::filesystem::path folder = parsed->option("--originals");
    const std::filesystem::path outFolder = parsed->option("--out");

    COriginalFiles files;
    if (auto status = files.LoadFromFolder(*kind, folder); !status) return Failure(err, status.error());
    const ExtractProgress progress = ProgressLine(what, err);
    Result<ExtractReport> report = Fail("nothing to extract");
    switch (*kind) {
    case OriginalKind::Art:
        report = files.art->Extract(outFolder, progress);
        break;
    case OriginalKind::GumpArt:
        report = files.gumpArt->Extract(outFolder, progress);
        break;
    case OriginalKind::Anim:
        report = files.anim->Extract(outFolder, progress);
        break;
    case OriginalKind::Verdata:
        report = files.verdata->ExtractImages(outFolder, progress);
        break;
    default:
        break;
    }
    if (!report) return Failure(err, report.error());
    out << Format("%d files written, %d entries skipped", report->written, report->skipped) << "\n";
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"extract", "extract art|gump|anim|verdata --originals DIR --out DIR",
                     "write the pictures of a client file as image files under DIR", RunExtract});

} // namespace quarnel::cli
