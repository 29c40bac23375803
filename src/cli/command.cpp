/*
 * Keeps the list of commands and gives them common means to split arguments, read numbers and
 * colours, print messages, and open and save projects. A command splits its arguments with
 * ParseArgs, reads values with the number parsers, and reports a problem through Failure or
 * UsageFailure, whose result 1 becomes its own. One that changes a project opens it with
 * OpenProjectToEdit and ends in SaveChange, which applies the edit before saving. The registry is
 * the only state shared here, filled by the static initialisers that QUARNEL_CLI_COMMAND creates.
 */
#include "cli/command.h"

#include "project/project_file.h"

#include "base/file_io.h"
#include "base/output_journal.h"
#include "base/text.h"
#include "blocks/block_tiledata.h"
#include "blocks/tiledata_fields.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ostream>

namespace quarnel::cli {

namespace {

// The list is a static inside the function, so it is built on first use. Commands register from
// static initialisers in several source files, whose order is not fixed, and a plain global might
// not exist yet.
std::vector<Command> &Registry()
{
    static std::vector<Command> commands;
    return commands;
}

} // namespace

Result<ParsedArgs> ParseArgs(const std::vector<std::string> &args, const std::set<std::string> &valueOptions,
                             const std::set<std::string> &flagOptions, const std::set<std::string> &repeatable)
{
    ParsedArgs parsed;
    bool onlyPositional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Only two dashes start an option, so "-1" and "-" are positional and a negative number
        // can be given as it is.
        if (onlyPositional || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        // A lone "--" is dropped and makes all that follows positional, even names that start with
        // dashes.
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        // The split is at the first '=', so a value may contain more of them: "--name=a=b" gives
        // "a=b".
        if (auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        if ((valueOptions.count(name) || flagOptions.count(name)) && parsed.Has(name) && !repeatable.count(name))
            return Fail(name + " is given twice");
        if (valueOptions.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) return Fail(name + " needs a value");
                // The next argument is taken whatever it looks like, and the index moves past it
                // so that it is not read again as an argument of its own.
                value = args[++i];
            }
            if (value.empty() && !kTextOptions.count(name)) return Fail(name + " needs a value, not an empty text");
            parsed.options[name] = value;
            if (repeatable.count(name)) parsed.repeated[name].push_back(value);
        } else if (flagOptions.count(name) && !inlineValue) {
            parsed.flags.insert(name);
        } else {
            return Fail("unknown option " + arg);
        }
    }
    return parsed;
}

Status ExclusiveOptions(const ParsedArgs &parsed, const std::vector<std::string> &names)
{
    const std::string *first = nullptr;
    for (const auto &name : names) {
        if (!parsed.Has(name)) continue;
        if (first) return Fail(*first + " and " + name + " exclude each other");
        first = &name;
    }
    return {};
}

// Returns a value only so that the macro can call it to initialise a static bool. Sorting after
// each addition keeps the commands in name order, whatever order the files register in.
bool RegisterCommand(Command command)
{
    auto &commands = Registry();
    commands.push_back(std::move(command));
    std::sort(commands.begin(), commands.end(), [](const Command &a, const Command &b) { return a.name < b.name; });
    return true;
}

const std::vector<Command> &Commands() { return Registry(); }

void PrintLine(std::ostream &stream, std::string_view text, bool keepLineBreaks)
{
    stream << EscapeControls(text, keepLineBreaks) << "\n";
}

int Failure(std::ostream &err, const std::string &message)
{
    PrintLine(err, "quarnel-cli: " + message, true);
    return 1;
}

void Warning(std::ostream &err, const std::string &message) { PrintLine(err, "quarnel-cli: warning: " + message); }

void PrintWarnings(std::ostream &err, const std::vector<std::string> &warnings)
{
    for (const std::string &warning : warnings) PrintLine(err, "warning: " + warning);
}

int UsageFailure(std::ostream &err, const std::string &commandName, const std::string &problem)
{
    for (const auto &command : Commands())
        if (command.name == commandName) return Failure(err, problem + "\nusage: quarnel-cli " + command.usage);
    return Failure(err, problem);
}

Status FinishPendingOutputs(const std::vector<std::string> &args, std::ostream &err)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    // Gives an existing folder as it is and for anything else the parent folder, after following
    // file links, so a linked file leads to the folder it really lies in. A bare "a.qnl" has an
    // empty parent, which becomes ".".
    auto folderOf = [](const fs::path &path) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) return path;
        auto real = ResolveFileLinks(path);
        const fs::path parent = (real ? *real : path).parent_path();
        return parent.empty() ? fs::path(".") : parent;
    };
    // Works on the raw arguments, before any command has parsed them. A value behind --out is also
    // visited as a plain argument in the next round; the set below removes the repeated folder.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        for (const char *option : {"--originals", "--out"}) {
            const std::string name = option;
            if (arg == name && i + 1 < args.size()) folders.push_back(folderOf(args[i + 1]));
            if (arg.size() > name.size() + 1 && arg.compare(0, name.size() + 1, name + "=") == 0)
                folders.push_back(folderOf(arg.substr(name.size() + 1)));
        }
        if (arg.compare(0, 2, "--") == 0) continue;
        std::error_code ec;
        // The ending is compared without regard to case, and a name that is nothing but ".qnl"
        // does not count.
        if (fs::is_directory(arg, ec) || (arg.size() > 4 && ToLowerAscii(arg.substr(arg.size() - 4)) == ".qnl"))
            folders.push_back(folderOf(arg));
    }
    std::set<std::string> seen;
    for (const fs::path &folder : folders) {
        // Paths are compared in normal form, so "a/./b" and "a/b" are handled once.
        if (!seen.insert(folder.lexically_normal().string()).second) continue;
        auto notes = CompletePendingOutputs(folder);
        if (!notes) return Fail(notes.error());
        for (const std::string &note : *notes) err << "note: " << EscapeControls(note, true) << "\n";
    }
    return {};
}

Result<long long> ParseNumber(const std::string &text)
{
    if (text.empty()) return Fail("a number is missing");
    int base = 10;
    std::string digits = text;
    bool negative = false;
    if (digits[0] == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    // "0x" alone is too short for the prefix and is then refused as a decimal. A leading zero does
    // not mean octal: "010" is 10, "0x10" is 16 and "-0x10" is -16.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.erase(0, 2);
    }
    // strtoll would skip spaces and take a second sign.
    const auto lead = static_cast<unsigned char>(digits.empty() ? '\0' : digits[0]);
    if (base == 10 ? !std::isdigit(lead) : !std::isxdigit(lead)) return Fail("\"" + text + "\" is not a number");
    errno = 0;
    char *end = nullptr;
    long long value = std::strtoll(digits.c_str(), &end, base);
    // errno catches a number too large for long long, and *end catches trailing text as in "12a".
    // The sign was removed before, so value is not negative here and the negation cannot overflow.
    if (errno != 0 || end == nullptr || *end != '\0') return Fail("\"" + text + "\" is not a number");
    return negative ? -value : value;
}

// typed only decides the base; its digits do not matter. 7939 with typed "0x1" gives "0x1F03",
// with typed "12" it gives "7939".
std::string NumberAsTyped(std::int64_t value, const std::string &typed)
{
    const bool hex = typed.size() >= 2 && typed[0] == '0' && (typed[1] == 'x' || typed[1] == 'X');
    if (!hex) return std::to_string(value);
    if (value < 0) return Format("-0x%llX", static_cast<unsigned long long>(-value));
    return Format("0x%llX", static_cast<unsigned long long>(value));
}

std::optional<std::uint64_t> ParseHexWord(std::string text, std::size_t maxDigits)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
    // Digits are counted without the prefix. The cap of 16 and the digit check below keep stoull
    // from throwing.
    if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 16)) return std::nullopt;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return static_cast<std::uint64_t>(std::stoull(text, nullptr, 16));
}

std::optional<std::uint32_t> ParseRgbColour(std::string text)
{
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return std::nullopt;
    auto rgb = ParseHexWord(text, 6);
    if (!rgb) return std::nullopt;
    // Swaps the outer bytes and leaves green in place: 112233 becomes 0x00332211.
    return static_cast<std::uint32_t>(((*rgb >> 16) & 0xFF) | (*rgb & 0xFF00) | ((*rgb & 0xFF) << 16));
}

std::optional<std::uint32_t> PresetFlags(const std::string &option)
{
    // Wearable has a constant of its own; the other words are turned into the names used in
    // kTileDataPresets and looked up there, so a preset renamed in that table must be renamed here
    // too.
    if (option == "wearable") return kWearablePreset.flags;
    const char *presetName = option == "wall"         ? "Wall"
                             : option == "floor"      ? "Floor"
                             : option == "tree"       ? "Tree or Pilar"
                             : option == "stainglass" ? "StainGlass"
                                                      : nullptr;
    if (!presetName) return std::nullopt;
    for (const TileDataPreset &preset : kTileDataPresets)
        if (std::string_view(preset.name) == presetName) return preset.flags;
    return std::nullopt;
}

std::string ProjectReadProblem(const std::filesystem::path &path, const std::string &error)
{
    const std::string name = path.string();
    if (error == kUnexpectedFileFormat) return name + " is not a project file (unexpected file format).";
    // An error that already contains the path is passed on unchanged, so the file is not named
    // twice.
    if (error.find(name) != std::string::npos) return error;
    return name + ": " + error;
}

Result<std::unique_ptr<CLibraryDoc>> ReadProjectNamed(const std::filesystem::path &path)
{
    auto project = ReadProject(path);
    if (!project) return Fail(ProjectReadProblem(path, project.error()));
    return project;
}

Result<std::unique_ptr<ProjectSession>> OpenProjectToEdit(const std::filesystem::path &path)
{
    auto session = ProjectSession::Open(path, nullptr, kProjectLockWait);
    if (!session) return Fail(ProjectReadProblem(path, session.error()));
    return session;
}

Result<ProjectItem> ItemOfIdOption(const CLibraryDoc &project, const ParsedArgs &parsed)
{
    auto number = ParseNumber(parsed.Option("--id"));
    if (!number) return Fail("--id takes a number: " + number.error());
    return FindProjectItemNumbered(project, *number);
}

// A failed edit or a failed Apply returns before Save, so the file is not written. An empty edit
// pointer means there is nothing to apply, yet Save still runs.
Status SaveChange(ProjectSession &session, Result<std::unique_ptr<Edit>> edit)
{
    if (!edit) return Fail(edit.error());
    if (*edit)
        if (Status applied = session.Apply(std::move(*edit)); !applied) return applied;
    return session.Save();
}

} // namespace quarnel::cli
