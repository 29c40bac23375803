#pragma once
// The command line: dispatches to the registered commands.

#include <iosfwd>
#include <string>
#include <vector>

namespace quarnel::cli {

// Runs one command; returns the process exit status (0 success, 1 failure).
int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace quarnel::cli
