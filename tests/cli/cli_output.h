#pragma once
// Runs a command line in the test's process and keeps what it printed.

#include "cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace quarnel::test {

struct CliOutput {
    int status;
    std::string out;
    std::string err;
};

inline CliOutput RunCli(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace quarnel::test
