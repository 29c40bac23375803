#include "cli/cli.h"

#include "cli/command.h"
#include "project/classes.h"

#include <ostream>

namespace quarnel::cli {

namespace {

void PrintHelp(std::ostream &out)
{
    out << "Usage: quarnel-cli COMMAND [ARGUMENTS]\n\n"
           "Quarnel builds patch files, tables and server scripts for the game client from a\n"
           "project (.qnl). Commands:\n\n";
    std::size_t width = 0;
    for (const auto &command : Commands()) width = std::max(width, command.usage.size());
    for (const auto &command : Commands())
        out << "  " << command.usage << std::string(width - command.usage.size() + 2, ' ') << command.summary << "\n";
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
        return command.run(rest, out, err);
    }
    return Failure(err, "unknown command \"" + name + "\" (see quarnel-cli --help)");
}

} // namespace quarnel::cli
