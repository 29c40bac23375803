/*
 * Passes the arguments after the program name to Run and returns its status.
 */
#include "cli/cli.h"

#include <iostream>

int main(int argc, char *argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return quarnel::cli::Run(args, std::cout, std::cerr);
}
