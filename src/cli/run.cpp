#include "cli/cli.h"

#include "cli/command.h"
#include "project/classes.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

namespace quarnel::cli {

namespace {

constexpr std::size_t kColumns = 80;

// The end of the word at start: the next blank outside brackets, so that a
// usage keeps "[--script TEXT]" on one line, unless that runs wider than a
// line.
std::size_t WordEnd(const std::string &text, std::size_t start, std::size_t width)
{
    int depth = 0;
    std::size_t end = start;
    for (; end < text.size() && (depth > 0 || text[end] != ' '); ++end) {
        if (text[end] == '[' || text[end] == '(') ++depth;
        if ((text[end] == ']' || text[end] == ')') && depth > 0) --depth;
    }
    if (end - start <= width) return end;
    end = text.find(' ', start);
    return end == std::string::npos ? text.size() : end;
}

// Words of text on lines of at most 80 columns: the first line indented by
// indent, the others by rest.
void PutWrapped(std::ostream &out, const std::string &text, std::size_t indent, std::size_t rest)
{
    std::size_t column = 0;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = WordEnd(text, start, kColumns - std::max(indent, rest));
        const std::size_t length = end - start;
        if (column == 0 || column + 1 + length > kColumns) {
            if (column != 0) out << "\n";
            const std::size_t margin = first ? indent : rest;
            first = false;
            out << std::string(margin, ' ');
            column = margin;
        } else {
            out << ' ';
            ++column;
        }
        out << text.substr(start, length);
        column += length;
        start = end + 1;
    }
    out << "\n";
}

// The options text of a command. A paragraph (lines of one indentation, or
// an option line "--out DIR  what it is" and the lines under its
// description) holding a line longer than 80 columns is filled again; the
// others are printed as they are written.
void PutDetails(std::ostream &out, const std::string &details)
{
    struct Paragraph {
        std::vector<std::string> lines;
        std::size_t indent = 0, rest = 0;
        bool wide = false;
    } paragraph;
    auto flush = [&] {
        if (!paragraph.wide) {
            for (const std::string &line : paragraph.lines) out << line << "\n";
        } else {
            std::string text;
            for (const std::string &line : paragraph.lines)
                text += (text.empty() ? "" : " ") + line.substr(std::min(line.find_first_not_of(' '), line.size()));
            PutWrapped(out, text, paragraph.indent, paragraph.rest);
        }
        paragraph = {};
    };
    std::istringstream lines(details);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
        const bool option = line.compare(indent, 2, "--") == 0;
        const bool continues = !paragraph.lines.empty() && !line.empty() && !option && indent == paragraph.rest;
        if (!continues) {
            flush();
            paragraph.indent = paragraph.rest = indent;
            if (option)
                if (const auto gap = line.find("  ", indent); gap != std::string::npos && gap < 40)
                    paragraph.rest = std::min(line.find_first_not_of(' ', gap), line.size());
        }
        paragraph.lines.push_back(line);
        paragraph.wide = paragraph.wide || line.size() > 80;
        if (line.empty()) flush();
    }
    flush();
}

void PrintHelp(std::ostream &out)
{
    out << "Usage: quarnel-cli COMMAND [ARGUMENTS]\n\n"
           "Quarnel builds patch files, tables and server scripts for the game client from a\n"
           "project (.qnl). Commands:\n\n";
    // Usages run long: each summary goes on its own line under its usage,
    // so that the list reads in a terminal of 80 columns.
    for (const auto &command : Commands()) {
        PutWrapped(out, command.usage, 2, 6);
        PutWrapped(out, command.summary, 6, 6);
    }
    out << "\nCOMMAND --help shows the options of one command. Each command prints its failure\n"
           "on stderr and exits with status 1; check, and compile --warnings-fail, exit with\n"
           "status 2 when they give warnings. quarnel-cli --version prints the version.\n";
}

} // namespace

int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    RegisterAllClasses();
    if (args.empty()) {
        PrintHelp(err);
        return 1;
    }
    const std::string &name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(out);
        return 0;
    }
    if (name == "--version") {
        out << "quarnel-cli " << QUARNEL_VERSION << "\n";
        return 0;
    }
    for (const auto &command : Commands()) {
        if (command.name != name) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const auto &arg : rest)
            if (arg == "--help" || arg == "-h") {
                PutWrapped(out, "usage: quarnel-cli " + command.usage, 0, 6);
                PutWrapped(out, command.summary, 0, 0);
                if (!command.details.empty()) {
                    out << "\n";
                    PutDetails(out, command.details);
                }
                return 0;
            }
        if (auto status = FinishPendingOutputs(rest, err); !status) return Failure(err, status.error());
        return command.run(rest, out, err);
    }
    return Failure(err, "unknown command \"" + name + "\" (see quarnel-cli --help)");
}

} // namespace quarnel::cli
