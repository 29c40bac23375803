/*
 * Writes one hint line to err and returns 1, whatever the arguments are.
 */
#include "cli/cli.h"

#include <ostream>

namespace quarnel::cli {

int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    (void)args;
    (void)out;
    err << "quarnel-cli: no command given (see --help)\n";
    return 1;
}

} // namespace quarnel::cli
