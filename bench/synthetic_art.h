#pragma once
// What the art benchmarks share: item-like pictures, a synthetic client
// folder with a big Art.mul, and the process's peak memory.

#include "base/byte_io.h"
#include "blocks/block_art.h"
#include "gamefiles/index_file.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace quarnel::bench {

// An item-like picture: a rounded shape with a see-through margin and a few
// holes, so rows hold one to three runs.
inline Picture ItemPicture(int width, int height, int seed)
{
    Picture picture(width, height);
    const int cx = width / 2, cy = height / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = (x - cx) * 100 / (cx + 1), dy = (y - cy) * 100 / (cy + 1);
            if (dx * dx + dy * dy > 9000) continue;
            if ((x + seed) % 17 == 0 && y % 3 == 0) continue;
            picture.SetPixel(x, y,
                             Rgb{static_cast<std::uint8_t>(40 + (x * 7 + seed) % 200),
                                 static_cast<std::uint8_t>(40 + (y * 5) % 200),
                                 static_cast<std::uint8_t>(40 + (x ^ y) % 200)});
        }
    return picture;
}

// A synthetic client folder with `entries` item entries, written entry by
// entry so that building it does not raise the process's peak memory.
struct ArtFolder {
    std::filesystem::path dir;
    std::uint64_t dataBytes = 0;
};

inline const ArtFolder &SyntheticArt(int entries)
{
    static std::map<int, ArtFolder> folders;
    auto it = folders.find(entries);
    if (it != folders.end()) return it->second;

    ArtFolder folder;
    folder.dir = std::filesystem::temp_directory_path() /
                 ("quarnel-bench-art-" + std::to_string(getpid()) + "-" + std::to_string(entries));
    std::filesystem::create_directories(folder.dir);
    // A handful of distinct pictures, 32 to 80 pixels, used in turn.
    std::vector<Bytes> samples;
    for (int k = 0; k < 12; ++k) samples.push_back(*EncodeItemArt(ItemPicture(32 + 4 * k, 40 + 3 * k, k)));

    std::ofstream data(folder.dir / "Art.mul", std::ios::binary);
    Bytes index;
    ByteWriter w(index);
    for (int i = 0; i < 16384; ++i) PutIndexRecord(w, {});
    for (int i = 0; i < entries; ++i) {
        const Bytes &entry = samples[static_cast<std::size_t>(i) % samples.size()];
        w.I32(static_cast<std::int32_t>(folder.dataBytes));
        w.I32(static_cast<std::int32_t>(entry.size()));
        w.I32(0);
        data.write(reinterpret_cast<const char *>(entry.data()), static_cast<std::streamsize>(entry.size()));
        folder.dataBytes += entry.size();
    }
    data.close();
    std::ofstream(folder.dir / "ArtIdx.mul", std::ios::binary)
        .write(reinterpret_cast<const char *>(index.data()), static_cast<std::streamsize>(index.size()));
    return folders.emplace(entries, folder).first->second;
}

// Resets the kernel's peak resident size of this process; false where that
// is not possible.
inline bool ResetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

// The process's peak resident size in MB.
inline double PeakRssMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace quarnel::bench
