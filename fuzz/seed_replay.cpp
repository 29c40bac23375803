// Feeds every file of a folder to one fuzz target, in the normal build:
//   fuzz_seed_replay TARGET FOLDER
// A target that finds something wrong aborts, which fails the test.

#include "fuzz_targets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char **argv)
{
    // Exit code 2 marks a wrong call or missing seeds, as opposed to the abort of a failing
    // target.
    if (argc != 3) {
        std::cerr << "usage: fuzz_seed_replay TARGET FOLDER\n";
        return 2;
    }
    const std::string_view name = argv[1];
    const auto *target = std::find_if(std::begin(quarnel::fuzz::kTargets), std::end(quarnel::fuzz::kTargets),
                                      [&](const auto &t) { return t.name == name; });
    if (target == std::end(quarnel::fuzz::kTargets)) {
        std::cerr << "fuzz_seed_replay: no target " << name << "\n";
        return 2;
    }
    std::vector<std::filesystem::path> seeds;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(argv[2], ec))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    // ec reports a folder that could not be opened. An empty folder is an error too, as the test
    // would otherwise pass without running anything.
    if (ec || seeds.empty()) {
        std::cerr << "fuzz_seed_replay: no seeds in " << argv[2] << "\n";
        return 2;
    }
    // Directory iteration has no set order, so sorting keeps runs repeatable.
    std::sort(seeds.begin(), seeds.end());
    for (const auto &seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        // The extra parentheses around the first iterator stop this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::cout << seed.filename().string() << ": " << bytes.size() << " bytes\n";
        // An empty seed still runs, with size 0 and a data pointer that may be null.
        target->run(bytes.data(), bytes.size());
    }
    return 0;
}
