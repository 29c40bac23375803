#pragma once
// Commands of quarnel-cli. Each command lives in a file of its own, parses its
// arguments with ParseArgs and calls one core function; it registers itself
// with QUARNEL_CLI_COMMAND.

#include "base/result.h"
#include "edit/project_session.h"
#include "project/library_doc.h"
#include "project/project_items.h"
#include "project/project_lock.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::cli {

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // "--name" -> value
    std::set<std::string> flags;                // "--name"
    // Every value of an option that may be repeated, in order; options
    // holds the last.
    std::map<std::string, std::vector<std::string>> repeated;

    bool Has(const std::string &name) const { return options.count(name) || flags.count(name); }
    std::vector<std::string> Values(const std::string &name) const
    {
        auto it = repeated.find(name);
        return it == repeated.end() ? std::vector<std::string>{} : it->second;
    }
    std::string Option(const std::string &name, const std::string &fallback = {}) const
    {
        auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
};

// Splits args into positional arguments, options that take a value
// ("--out DIR" or "--out=DIR") and flags. An unknown option, a missing value,
// an option given twice and an empty value (other than for the free texts
// of kTextOptions) are errors; the value options of repeatable may be given
// more than once.
Result<ParsedArgs> ParseArgs(const std::vector<std::string> &args, const std::set<std::string> &valueOptions,
                             const std::set<std::string> &flagOptions, const std::set<std::string> &repeatable = {});

// Options whose value is free text and may be empty.
inline const std::set<std::string> kTextOptions = {"--name",       "--script",           "--tile-name",
                                                   "--npc-script", "--component-script", "--deed-script"};

// Fails naming the first two of names that are both given: "--list and
// --all exclude each other".
Status ExclusiveOptions(const ParsedArgs &parsed, const std::vector<std::string> &names);

struct Command {
    std::string name;
    std::string usage;   // e.g. "tree FILE.qnl [--compact|--full]"
    std::string summary; // one line for --help
    int (*run)(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
    std::string details = {}; // optional: the options, printed by "COMMAND --help"
};

bool RegisterCommand(Command command);
const std::vector<Command> &Commands();

// Every message of the command line goes out through here, for messages
// quote file names and names read from files: prints text (UTF-8) and a line
// break, with its control characters escaped (EscapeControls), line breaks
// too unless keepLineBreaks. Names read from a project or a client file are
// Windows-1252: Cp1252ToUtf8 them first (or print them as TerminalText).
void PrintLine(std::ostream &stream, std::string_view text, bool keepLineBreaks = false);
// Prints "quarnel-cli: message" on err (its line breaks kept) and returns the
// failure status.
int Failure(std::ostream &err, const std::string &message);
// Prints "quarnel-cli: warning: message" on err.
void Warning(std::ostream &err, const std::string &message);
// Prints each warning as "warning: text" on err (the warnings of a load or
// a compile, which succeeded all the same).
void PrintWarnings(std::ostream &err, const std::vector<std::string> &warnings);
// The usage line of a command, as a failure.
int UsageFailure(std::ostream &err, const std::string &commandName, const std::string &problem);

// Finishes, before a command runs, the sets of outputs a stopped compile left
// half in place in the folders the command's arguments name: the values of
// --originals and --out (a folder, or the folder of a file), the folders of
// the project files (.qnl) given and any folder given. Each set finished is
// a note on err; a journal that cannot be followed is the failure.
Status FinishPendingOutputs(const std::vector<std::string> &args, std::ostream &err);

// Parses a whole number in decimal or, with a "0x" prefix, hexadecimal; the
// whole text must be a number.
Result<long long> ParseNumber(const std::string &text);

// value written as text was typed: "0x1F03" when it began with 0x, else
// decimal.
std::string NumberAsTyped(std::int64_t value, const std::string &typed);

// A hexadecimal word of at most maxDigits digits (16 at the most), "0x"
// allowed in front.
std::optional<std::uint64_t> ParseHexWord(std::string text, std::size_t maxDigits);
// A colour typed as RRGGBB (a leading '#' allowed), as stored: red in the
// low byte (0x00BBGGRR).
std::optional<std::uint32_t> ParseRgbColour(std::string text);
// The flags of a tiledata preset named on the command line: wall, floor,
// tree, stainglass or wearable.
std::optional<std::uint32_t> PresetFlags(const std::string &option);

// The failure of reading the project at path, naming the file: "robe.png
// is not a project file (unexpected file format)."
std::string ProjectReadProblem(const std::filesystem::path &path, const std::string &error);
// ReadProject with that failure.
Result<std::unique_ptr<CLibraryDoc>> ReadProjectNamed(const std::filesystem::path &path);

// A project read to be changed and saved, with its lock held until the
// command ends (waiting kProjectLockWait for another holder).
Result<std::unique_ptr<ProjectSession>> OpenProjectToEdit(const std::filesystem::path &path);
// The one item or patch entry whose number --id gives (decimal or 0x).
Result<ProjectItem> ItemOfIdOption(const CLibraryDoc &project, const ParsedArgs &parsed);
// Records a change the command made in place (edit/change_taken_back.h) as
// an edit of session, then saves the project.
Status SaveChange(ProjectSession &session, Result<std::unique_ptr<Edit>> edit);

} // namespace quarnel::cli

#define QUARNEL_CLI_CONCAT2(a, b) a##b
#define QUARNEL_CLI_CONCAT(a, b) QUARNEL_CLI_CONCAT2(a, b)
#define QUARNEL_CLI_COMMAND(...)                                                                                       \
    static const bool QUARNEL_CLI_CONCAT(registered_command_, __LINE__) = ::quarnel::cli::RegisterCommand(__VA_ARGS__)
