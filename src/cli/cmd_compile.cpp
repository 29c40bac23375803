// quarnel-cli compile and check: load the three essential originals from a
// client folder, then compile a project into an output folder, or make every
// check of the compile without writing anything.

#include "base/text.h"
#include "cli/command.h"
#include "compile/compile.h"
#include "gamefiles/original_files.h"
#include "project/project_file.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace quarnel::cli {

namespace {

constexpr int kWarningsStatus = 2;

// The step a run has reached, rewritten in place on one line of a terminal
// (a pipe or a file, such as a build server's log, gets none of it), and the
// lines the run prints as it goes, written in pieces: thousands of warnings
// written one by one would cost more than making them.
class StepLine {
public:
    explicit StepLine(std::ostream &err) : err_(err), shown_(&err == &std::cerr && isatty(STDERR_FILENO) == 1) {}
    ~StepLine() { Finish(); }

    CompileProgress Progress()
    {
        if (!shown_) return {};
        return [this](int step) {
            Flush();
            err_ << "\r[" << step << "/" << kLastCompileStep << "] " << CompileStepText(step) << "\x1b[K" << std::flush;
            used_ = true;
        };
    }
    // A line as PrintLine prints it.
    void Print(std::string_view text)
    {
        Clear();
        pending_ += EscapeControls(text);
        pending_ += '\n';
        if (pending_.size() >= kPiece) Flush();
    }
    // Prints what is left and takes the step away, before anything else is
    // printed.
    void Finish()
    {
        Flush();
        Clear();
    }

private:
    static constexpr std::size_t kPiece = std::size_t{64} << 10;

    void Flush()
    {
        if (pending_.empty()) return;
        err_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        err_.flush();
        pending_.clear();
    }
    void Clear()
    {
        if (!used_) return;
        err_ << "\r\x1b[K" << std::flush;
        used_ = false;
    }

    std::ostream &err_;
    bool shown_;
    bool used_ = false;
    std::string pending_;
};

// What compile and check share: the project and the originals, and the
// options that pass to the run.
struct RunInputs {
    std::unique_ptr<CLibraryDoc> project;
    // The project's land tiles, read one at a time by the run.
    std::unique_ptr<ListReader> landTiles;
    COriginalFiles originals;
    std::vector<std::string> loadWarnings;
    CompileOptions options;
};

// The --client-version given (none without the option); a failure is the
// usage problem.
Result<std::optional<ClientVersion>> GivenVersion(const ParsedArgs &parsed)
{
    if (!parsed.Has("--client-version")) return std::optional<ClientVersion>();
    auto given = ParseClientVersion(parsed.Option("--client-version"));
    if (!given) return Fail("--client-version: " + given.error());
    return std::optional<ClientVersion>(*given);
}

// Reads the project and the originals --originals names; a failure is the
// message to print.
Result<std::unique_ptr<RunInputs>> ReadInputs(const ParsedArgs &parsed, std::optional<ClientVersion> version)
{
    auto inputs = std::make_unique<RunInputs>();
    inputs->options.clientVersion = version;
    const std::filesystem::path projectFile = parsed.positional[0];
    auto project = ReadProjectStreamed(projectFile);
    if (!project) return Fail(ProjectReadProblem(projectFile, project.error()));
    inputs->project = std::move(project->project);
    inputs->landTiles = std::move(project->landTiles);
    inputs->options.landTiles = inputs->landTiles.get();
    const std::filesystem::path folder = parsed.Option("--originals");
    const LoadStatus loaded = parsed.Has("--empty-verdata") ? inputs->originals.ImportEssentialEmptyVerdata(folder)
                                                            : inputs->originals.ImportAllEssential(folder);
    if (!loaded) return Fail(loaded.error());
    inputs->loadWarnings = loaded.warnings;
    inputs->options.clientFolder = folder;
    return inputs;
}

// The warnings the command gives: the originals' load's and the run's.
std::size_t WarningCount(const RunInputs &inputs, const CompileSummary &summary)
{
    return inputs.loadWarnings.size() + summary.warningCount;
}

std::string NoteLine(const std::string &note) { return "note: " + note; }

// The warnings name items by their names (Windows-1252), as the program's
// window shows them; printed in UTF-8.
std::string WarningLine(const std::string &warning) { return "warning: " + Cp1252ToUtf8(warning); }

// Where the run's notes and warnings go. Without --json each is printed as it
// is found (the load's warnings at once), so that a run giving thousands
// holds none; --json needs them all for its document, printed at the end.
class RunReports {
public:
    RunReports(std::ostream &err, StepLine &line, RunInputs &inputs, bool json)
        : err_(err), inputs_(inputs), json_(json)
    {
        if (json_) return;
        PrintWarnings(err_, inputs_.loadWarnings);
        inputs_.options.onNote = [&line](const std::string &note) { line.Print(NoteLine(note)); };
        inputs_.options.onWarning = [&line](const std::string &warning, const std::vector<WarnedItem> &) {
            line.Print(WarningLine(warning));
        };
    }
    // What is left to print of a run that failed.
    void Failed() const
    {
        if (json_) PrintWarnings(err_, inputs_.loadWarnings);
    }
    // What is left to print of a run that was done.
    void Done(const CompileSummary &summary) const
    {
        if (!json_) return;
        PrintWarnings(err_, inputs_.loadWarnings);
        for (const auto &note : summary.notes) PrintLine(err_, NoteLine(note));
        for (const auto &warning : summary.warnings) PrintLine(err_, WarningLine(warning));
    }

private:
    std::ostream &err_;
    RunInputs &inputs_;
    bool json_;
};

using CompileRunner = std::function<Result<CompileSummary>(RunInputs &, const CompileProgress &)>;

// What compile and check share once their arguments are checked: reads the
// inputs into inputs, takes the options of the run from parsed, runs run and
// prints what it found. Null when it failed, the failure printed.
std::optional<CompileSummary> ReadAndRun(const ParsedArgs &parsed, std::optional<ClientVersion> version,
                                         std::ostream &err, std::unique_ptr<RunInputs> &inputs,
                                         const CompileRunner &run)
{
    auto read = ReadInputs(parsed, version);
    if (!read) {
        Failure(err, read.error());
        return std::nullopt;
    }
    inputs = std::move(*read);
    RunInputs &in = *inputs;
    in.options.strict = parsed.Has("--strict");
    in.options.clientFiles = parsed.Has("--client-files");
    in.options.withVerdata = parsed.Has("--with-verdata");
    StepLine line(err);
    const RunReports reports(err, line, in, parsed.Has("--json"));
    auto summary = run(in, line.Progress());
    line.Finish();
    if (!summary) {
        reports.Failed();
        Failure(err, summary.error());
        return std::nullopt;
    }
    reports.Done(*summary);
    return std::move(*summary);
}

std::string Phrases(const CompileSummary &summary)
{
    std::string phrases;
    for (const std::string &phrase : DescribeCompile(summary)) phrases += (phrases.empty() ? "" : "; ") + phrase;
    return phrases;
}

// The summary of a run as one JSON document: the files written with their
// sizes, the counts, the warnings with the items they name, and the notes.
nlohmann::ordered_json SummaryJson(const char *command, const RunInputs &inputs, const CompileSummary &summary)
{
    // In the order written here, for a person reading a build log.
    using json = nlohmann::ordered_json;
    json files = json::array();
    for (const auto &file : summary.files) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        files.push_back({{"path", file.string()}, {"name", file.filename().string()}, {"size", ec ? 0 : size}});
    }
    json warnings = json::array();
    for (const std::string &warning : inputs.loadWarnings)
        warnings.push_back({{"text", warning}, {"items", json::array()}});
    for (std::size_t i = 0; i < summary.warnings.size(); ++i) {
        json items = json::array();
        if (i < summary.warningItems.size())
            for (const WarnedItem &item : summary.warningItems[i])
                items.push_back({{"kind", item.kind}, {"name", Cp1252ToUtf8(item.name)}});
        warnings.push_back({{"text", Cp1252ToUtf8(summary.warnings[i])}, {"items", std::move(items)}});
    }
    const json counts = {
        {"patch_entries", summary.entriesWritten},
        {"tiledata_records_merged", summary.recordsMerged},
        {"tiledata_records_left_out", summary.recordsSkipped},
        {"tiledata_records_empty", summary.recordsEmpty},
        {"tiledata_groups_written", summary.groupsWritten},
        {"tiledata_groups_left_out", summary.groupsSkipped},
        {"land_tile_groups_left_out", summary.landGroupsLeftOut},
        {"multis_left_out", summary.multisSkipped},
        {"multis_widened", summary.multisWidened},
        {"items_without_art", summary.artLeftOut},
        {"radar_colours_set", summary.radarColoursSet},
        {"radar_colours_left_out", summary.radarColoursSkipped},
        {"client_file_entries", summary.clientEntries},
        {"high_flags_dropped", summary.highFlagsDropped},
    };
    return {{"command", command},
            {"files", std::move(files)},
            {"counts", counts},
            {"wide_tiledata", summary.wideTileData},
            {"multi_row_size", summary.multiRowSize},
            {"warnings", std::move(warnings)},
            {"warning_count", WarningCount(inputs, summary)},
            {"notes", summary.notes},
            {"summary", Phrases(summary)}};
}

void PrintJson(std::ostream &out, const nlohmann::ordered_json &document)
{
    // Paths and names come from outside; a byte that is not UTF-8 becomes
    // U+FFFD instead of stopping the output.
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

int RunCompile(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed =
        ParseArgs(args, {"--originals", "--out", "--client-version"},
                  {"--empty-verdata", "--strict", "--client-files", "--with-verdata", "--json", "--warnings-fail"});
    if (!parsed) return UsageFailure(err, "compile", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "compile", "one project file is needed");
    if (!parsed->Has("--originals") || !parsed->Has("--out"))
        return UsageFailure(err, "compile", "--originals and --out are needed");
    if (parsed->Has("--with-verdata") && !parsed->Has("--client-files"))
        return UsageFailure(err, "compile", "--with-verdata goes with --client-files");
    auto version = GivenVersion(*parsed);
    if (!version) return UsageFailure(err, "compile", version.error());

    std::unique_ptr<RunInputs> inputs;
    const std::filesystem::path outFolder = parsed->Option("--out");
    auto summary = ReadAndRun(*parsed, *version, err, inputs, [&](RunInputs &in, const CompileProgress &progress) {
        return Compile(*in.project, *in.originals.verdata, *in.originals.tileData, *in.originals.radarCol, outFolder,
                       progress, in.options);
    });
    if (!summary) return 1;
    const RunInputs &in = *inputs;
    if (parsed->Has("--json")) {
        PrintJson(out, SummaryJson("compile", in, *summary));
    } else {
        for (const auto &file : summary->files) PrintLine(out, "wrote " + file.string());
        PrintLine(out, Phrases(*summary));
    }
    return parsed->Has("--warnings-fail") && WarningCount(in, *summary) > 0 ? kWarningsStatus : 0;
}

int RunCheck(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals", "--client-version"},
                            {"--empty-verdata", "--client-files", "--with-verdata", "--json"});
    if (!parsed) return UsageFailure(err, "check", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "check", "one project file is needed");
    if (!parsed->Has("--originals")) return UsageFailure(err, "check", "--originals is needed");
    if (parsed->Has("--with-verdata") && !parsed->Has("--client-files"))
        return UsageFailure(err, "check", "--with-verdata goes with --client-files");
    auto version = GivenVersion(*parsed);
    if (!version) return UsageFailure(err, "check", version.error());

    std::unique_ptr<RunInputs> inputs;
    auto summary = ReadAndRun(*parsed, *version, err, inputs, [](RunInputs &in, const CompileProgress &progress) {
        return CheckCompile(*in.project, *in.originals.verdata, *in.originals.tileData, *in.originals.radarCol,
                            progress, in.options);
    });
    if (!summary) return 1;
    const RunInputs &in = *inputs;
    const std::size_t count = WarningCount(in, *summary);
    if (parsed->Has("--json"))
        PrintJson(out, SummaryJson("check", in, *summary));
    else
        PrintLine(out, count == 0 ? std::string("nothing to report")
                                  : std::to_string(count) + (count == 1 ? " warning" : " warnings"));
    return count > 0 ? kWarningsStatus : 0;
}

} // namespace

QUARNEL_CLI_COMMAND(
    {"compile",
     "compile PROJECT.qnl --originals DIR --out DIR [--empty-verdata] [--strict] [--client-files [--with-verdata]] "
     "[--client-version V] [--json] [--warnings-fail]",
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
     "spellings the lower-case one; two others are refused). Symbolic links are followed.\n"
     "--client-version V (such as 7.0.9.0) is the client the output is for: multi\n"
     "components are written as 16-byte rows from 7.0.9.0 on; without it the\n"
     "tiledata's layout decides.\n"
     "--json prints the summary as one JSON document on stdout: the files written\n"
     "with their sizes, the counts, and the warnings with the items they name.\n"
     "\n"
     "In a terminal, stderr shows the step the compile is at; a pipe or a file gets\n"
     "none of it. Exit status: 0 done, 1 failed (nothing written), 2 done with\n"
     "warnings when --warnings-fail is given. check makes the same checks and\n"
     "writes nothing.\n"});

QUARNEL_CLI_COMMAND(
    {"check",
     "check PROJECT.qnl --originals DIR [--empty-verdata] [--client-files [--with-verdata]] [--client-version V] "
     "[--json]",
     "make every check of compile and write nothing: a dry run", RunCheck,
     "Runs the compile's own checks against the client's files in DIR: entries\n"
     "beyond the client's tables, two items writing the same entry, items without\n"
     "a picture, items at number 0, gear without a gump or a layer, multis without\n"
     "components, and the other warnings of compile. No output folder and no\n"
     "temporary file is made. The options are those of compile; with\n"
     "--client-files the entries the copies cannot take are checked too (that a\n"
     "copy's index would grow is known only as compile writes it).\n"
     "\n"
     "The warnings go to stderr as compile prints them; --json prints them on\n"
     "stdout in the JSON document of compile --json, with no files.\n"
     "Exit status: 0 nothing to report, 2 warnings, 1 failed.\n"});

} // namespace quarnel::cli
