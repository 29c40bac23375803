#include "cli/cli.h"

#include "cli/command.h"
#include "project/classes.h"

#include <ostream>

namespace quarnel::cli {

namespace {

// Words of text on lines of at most 80 columns, each line indented.
void PutWrapped(std::ostream &out, const std::string &text, std::size_t indent)
{
    constexpr std::size_t kColumns = 80;
    std::size_t column = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::size_t length = end - start;
        if (column == 0 || column + 1 + length > kColumns) {
            if (column != 0) out << "\n";
            out << std::string(indent, ' ');
            column = indent;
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

void PrintHelp(std::ostream &out)
{
    out << "Usage: quarnel-cli COMMAND [ARGUMENTS]\n\n"
           "Quarnel builds patch files, tables and server scripts for the game client from a\n"
           "project (.qnl). Commands:\n\n";
    // Usages run long: each summary goes on its own line under its usage,
    // so that the list reads in a terminal of 80 columns.
    for (const auto &command : Commands()) {
        out << "  " << command.usage << "\n";
        PutWrapped(out, command.summary, 6);
    }
    out << "\nEach command prints its failure on stderr and exits with status 1.\n";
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
    for (const auto &command : Commands()) {
        if (command.name != name) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const auto &arg : rest)
            if (arg == "--help" || arg == "-h") {
                out << "usage: quarnel-cli " << command.usage << "\n" << command.summary << "\n";
                if (!command.details.empty()) out << "\n" << command.details;
                return 0;
            }
        if (auto status = FinishPendingOutputs(rest, err); !status) return Failure(err, status.error());
        return command.run(rest, out, err);
    }
    return Failure(err, "unknown command \"" + name + "\" (see quarnel-cli --help)");
}

} // namespace quarnel::cli
