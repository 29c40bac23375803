// The reference of the animation import benchmarks in scripts/bench-cli.sh:
// every PNG file under the folders given decoded and encoded again (into
// memory), the picture work an import of those frames cannot do without.
//   png_roundtrip FOLDER...
#include "imaging/image_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char **argv)
{
    using namespace quarnel;
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_roundtrip FOLDER...\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
        for (const auto &entry : fs::recursive_directory_iterator(argv[i]))
            if (entry.is_regular_file() && LowerExtension(entry.path()) == "png") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::uintmax_t bytes = 0;
    for (const fs::path &file : files) {
        auto picture = LoadImageFile(file, ImageFormat::Png);
        if (!picture) {
            std::fprintf(stderr, "png_roundtrip: %s\n", picture.error().c_str());
            return 1;
        }
        auto encoded = EncodeImage(*picture, ImageFormat::Png);
        if (!encoded) {
            std::fprintf(stderr, "png_roundtrip: %s\n", encoded.error().c_str());
            return 1;
        }
        bytes += encoded->size();
    }
    std::printf("%zu pictures, %ju bytes encoded\n", files.size(), bytes);
    return 0;
}
