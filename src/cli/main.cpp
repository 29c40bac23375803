#include "cli/cli.h"

#include <iostream>

#ifdef _WIN32
#include "base/system_windows.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

namespace {

// The arguments as the user typed them: argv holds them in the system's
// narrow code page, which may not hold every name; the wide command line
// does, and the program's text is UTF-8.
std::vector<std::string> Arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(quarnel::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef _WIN32
    // UTF-8 out: the console shows it as such, and pipes and files get the
    // same bytes as on other systems (no carriage return added before each
    // line feed).
    ::SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    (void)argc;
    (void)argv;
    const std::vector<std::string> args = Arguments();
#else
    std::vector<std::string> args(argv + 1, argv + argc);
#endif
    return quarnel::cli::Run(args, std::cout, std::cerr);
}
