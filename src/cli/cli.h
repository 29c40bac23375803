#pragma once
// The command line: parses arguments and calls one core function per command.

#include <iosfwd>
#include <string>
#include <vector>

namespace quarnel::cli {

// Runs one command; returns the process exit status (0 success, 1 failure).
int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace quarnel::cli
