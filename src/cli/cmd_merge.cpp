// Project commands that change a project: merge (import from another
// project) and version.

#include "base/text.h"
#include "cli/command.h"
#include "edit/change_taken_back.h"
#include "edit/version_edits.h"
#include "project/import_project.h"
#include "project/number_use.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <ostream>
#include <set>
#include <sstream>

namespace quarnel::cli {

namespace {

// Splits text at its commas, so "0,3,7" gives 0, 3 and 7, and keeps the order and any repeated
// number. An empty piece, as in "1,,2", fails in ParseNumber. The upper bound is the largest int,
// so the cast below keeps the value; whether a row exists is left to RunMerge, which knows the
// source.
Result<std::vector<int>> ParseRows(const std::string &text)
{
    std::vector<int> rows;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        auto n = ParseNumber(item);
        if (!n || *n < 0 || *n > 0x7FFFFFFF) return Fail("\"" + item + "\" is not a row number");
        rows.push_back(static_cast<int>(*n));
    }
    return rows;
}

// Works in two modes: a listing reads the project and prints the rows of the source, a merge
// changes the project in memory inside an editing session and then saves it. Wrong arguments and
// unreadable files return before the import starts.
int RunMerge(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--rows"}, {"--all", "--list"});
    if (!parsed) return UsageFailure(err, "merge", parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, "merge", "a project and a source project are needed");
    if (auto exclusive = ExclusiveOptions(*parsed, {"--list", "--all", "--rows"}); !exclusive)
        return UsageFailure(err, "merge", exclusive.error());
    const std::string &path = parsed->positional[0];
    // With none of the three options the command lists, so a merge has to be asked for with --all
    // or --rows.
    const bool listing = parsed->Has("--list") || (!parsed->Has("--all") && !parsed->Has("--rows"));
    // Only a merge locks the project; a listing just reads it.
    std::unique_ptr<ProjectSession> edited;
    std::unique_ptr<CLibraryDoc> read;
    if (listing) {
        auto project = ReadProjectNamed(path);
        if (!project) return Failure(err, project.error());
        read = std::move(*project);
    } else {
        auto opened = OpenProjectToEdit(path);
        if (!opened) return Failure(err, opened.error());
        edited = std::move(*opened);
    }
    // One of the two owners is set by now and keeps the project alive until the function returns;
    // this pointer only borrows it.
    CLibraryDoc *project = edited ? &edited->Project() : read.get();
    ImportSession session;
    if (auto loaded = session.Load(parsed->positional[1]); !loaded) return Failure(err, loaded.error());

    if (listing) {
        // The index in front is the number --rows takes, counted from 0.
        for (std::size_t i = 0; i < session.Rows().size(); ++i)
            out << i << "\t" << TerminalText(session.Rows()[i].description) << "\t"
                << TerminalText(session.Rows()[i].type) << "\n";
        return 0;
    }
    // Both records of the old state have to be taken before the import: the pointers tell later
    // which objects are new, and lists supplies the edit that SaveChange gets.
    const std::vector<const CFlashObj *> before = ProjectObjects(*project);
    ListsBefore lists(project->Lists());
    int added = 0;
    if (parsed->Has("--all")) {
        added = session.ImportAll(*project);
    } else {
        auto rows = ParseRows(parsed->Option("--rows"));
        if (!rows) return UsageFailure(err, "merge", rows.error());
        // All rows are checked before Import runs, so one bad number refuses the whole merge. With
        // 5 rows on offer, 4 passes and 5 fails.
        for (int r : *rows)
            if (static_cast<std::size_t>(r) >= session.Rows().size())
                return Failure(err, "row " + std::to_string(r) + " does not exist (the source offers " +
                                        std::to_string(session.Rows().size()) + " rows)");
        added = session.Import(*project, *rows);
    }
    // Objects are compared by address, not by name or number, so an imported object that looks
    // just like an old one still counts as new.
    const std::set<const CFlashObj *> old(before.begin(), before.end());
    std::vector<const CFlashObj *> imported;
    for (const CFlashObj *object : ProjectObjects(*project))
        if (!old.count(object)) imported.push_back(object);
    // A shared number is reported but does not stop the merge.
    for (const std::string &shared : SharedNumberWarnings(*project, imported)) Warning(err, Cp1252ToUtf8(shared));
    if (auto saved = SaveChange(*edited, lists.TakeBack("Merge")); !saved) return Failure(err, saved.error());
    PrintLine(out, "imported " + std::to_string(added) + " objects into " + path);
    return 0;
}

int RunVersion(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--assign", "--max"}, {"--change"});
    if (!parsed) return UsageFailure(err, "version", parsed.error());
    const bool change = parsed->Has("--change");
    // --change is a flag, so its A and B arrive as plain arguments behind the project: three
    // positionals with it, one without.
    const std::size_t expected = change ? 3 : 1;
    if (auto exclusive = ExclusiveOptions(*parsed, {"--assign", "--change", "--max"}); !exclusive)
        return UsageFailure(err, "version", exclusive.error());
    // ExclusiveOptions has refused two of them together, so a count other than 1 means that none
    // was given.
    const int commands = int(parsed->Has("--assign")) + int(parsed->Has("--max")) + int(change);
    if (commands != 1 || parsed->positional.size() != expected)
        return UsageFailure(err, "version", "give the project and one of --assign N, --change A B, --max N");
    // The dialog reads "abc" as 0; a command line says what it means.
    auto checked = [&](const std::string &option, const std::string &text, const NumberRange &range) {
        auto n = ParseNumber(text);
        return n && range.Contains(*n) ? Status{}
                                       : Fail(option + " takes " + range.Describe() + ", not \"" + text + "\"");
    };
    // A default Status is a success, which the one option given may replace. The numbers are
    // checked before the project is opened, so a mistyped one never waits for the lock.
    Status numbers;
    if (parsed->Has("--assign")) numbers = checked("--assign", parsed->Option("--assign"), kVersionNumbers);
    if (parsed->Has("--max")) numbers = checked("--max", parsed->Option("--max"), kVersionNumbers);
    if (change) {
        numbers = checked("--change", parsed->positional[1], kChangeableVersions);
        // B is checked only when A has passed, or its result would overwrite the failure of A.
        if (numbers) numbers = checked("--change", parsed->positional[2], kChangeableVersions);
    }
    if (!numbers) return UsageFailure(err, "version", numbers.error());
    const std::string &path = parsed->positional[0];
    auto opened = OpenProjectToEdit(path);
    if (!opened) return Failure(err, opened.error());
    CLibraryDoc &project = (*opened)->Project();
    // The maximum is the highest version the project's objects carry.
    const std::string given = parsed->Has("--assign") ? parsed->Option("--assign")
                              : change                ? parsed->positional[2]
                                                      : "";
    // For --change only B, the version to be written, is compared. With a maximum of 5, "--change
    // 2 7" fails and the message proposes --max 7. For --max the text is empty and the test is
    // skipped; otherwise the checks above have made sure that it parses.
    if (!given.empty() && *ParseNumber(given) > project.maxVersion)
        return Failure(err, Format("version %s is above the project's maximum version %d; raise the maximum first "
                                   "(version %s --max %s)",
                                   given.c_str(), project.maxVersion, path.c_str(), given.c_str()));
    std::string done;
    std::unique_ptr<Edit> edit;
    if (parsed->Has("--assign")) {
        edit = AddVersionToUnassignedEdit(project, parsed->Option("--assign"));
        done = "gave the objects without a version version " + parsed->Option("--assign");
    }
    if (parsed->Has("--max")) {
        edit = SetMaxVersionEdit(project, parsed->Option("--max"));
        done = "set the maximum version to " + parsed->Option("--max");
    }
    if (change) {
        edit = ChangeVersionEdit(project, parsed->positional[1], parsed->positional[2]);
        done = "changed version " + parsed->positional[1] + " into " + parsed->positional[2];
    }
    if (auto saved = SaveChange(**opened, std::move(edit)); !saved) return Failure(err, saved.error());
    // maxVersion is read after SaveChange, so the line shows the maximum as it stands once the
    // edit is applied.
    PrintLine(out, done + Format(" (the maximum version is %d)", project.maxVersion));
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"merge", "merge PROJECT.qnl SOURCE.qnl [--list | --all | --rows N,M,...]",
                     "import items and entries of another project (--list shows the rows)", RunMerge});
QUARNEL_CLI_COMMAND({"version", "version PROJECT.qnl (--assign N | --change A B | --max N)",
                     "give unassigned objects a version, change one version into another, or set the maximum",
                     RunVersion});

} // namespace quarnel::cli
