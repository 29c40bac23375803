#pragma once
// Small client folders made in the test: the three essential tables and an
// art pair with as many pictures as a test needs.

#include "base/byte_io.h"
#include "blocks/anim_test_data.h"
#include "blocks/block_art.h"
#include "gamefiles/index_file.h"
#include "imaging/picture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace quarnel::test {

struct EssentialNames {
    std::string tileData = "TileData.mul";
    std::string radarCol = "RadarCol.mul";
    std::string verdata = "Verdata.mul";
};

// Tiledata with two item groups, a radar table and an empty patch file.
inline void WriteEssentials(const std::filesystem::path &folder, const EssentialNames &names = {})
{
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder / names.tileData, std::vector<std::uint8_t>(428032 + 2 * 1188, 0));
    WriteFileBytes(folder / names.radarCol, std::vector<std::uint8_t>((16384 + 64) * 2, 0));
    WriteFileBytes(folder / names.verdata, std::vector<std::uint8_t>(4, 0));
}

// Art.mul and ArtIdx.mul holding count item pictures of size x size (the land
// records before them empty). Records share one entry unless copies is set: then each has its own copy
// (records of one entry are extracted as one).
inline void WriteArt(const std::filesystem::path &folder, int count, int size = 44, bool copies = false)
{
    std::filesystem::create_directories(folder);
    Picture picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture.SetPixel(x, y, Rgb{200, std::uint8_t(x * 4), std::uint8_t(y * 4)});
    auto encoded = EncodeItemArt(picture);
    ASSERT_TRUE(encoded);
    Bytes index;
    ByteWriter w(index);
    for (int i = 0; i < 16384; ++i) PutIndexRecord(w, {});
    Bytes data;
    for (int i = 0; i < count; ++i) {
        if (copies || data.empty()) data.insert(data.end(), encoded->begin(), encoded->end());
        PutIndexRecord(w, {static_cast<std::int32_t>(data.size() - encoded->size()),
                           static_cast<std::int32_t>(encoded->size()), 0});
    }
    WriteFileBytes(folder / "ArtIdx.mul", index);
    WriteFileBytes(folder / "Art.mul", data);
}

// An animation entry of two frames whose colour index is its entry number's
// low byte, so that copies can be told apart.
inline Bytes AnimEntryFor(std::int32_t entry)
{
    const auto index = static_cast<std::uint8_t>(entry);
    return BuildAnimEntry({SolidFrame(20, 30, index), SolidFrame(24, 28, index)});
}

// Anim.idx and Anim.mul holding AnimEntryFor of the given entries (every
// other record absent).
inline void WriteAnimation(const std::filesystem::path &folder, const std::vector<std::int32_t> &entries)
{
    std::filesystem::create_directories(folder);
    std::map<std::int32_t, Bytes> byEntry;
    for (std::int32_t e : entries) byEntry[e] = AnimEntryFor(e);
    Bytes index, data;
    ByteWriter w(index);
    for (std::int32_t e = 0; e <= byEntry.rbegin()->first; ++e) {
        auto found = byEntry.find(e);
        if (found == byEntry.end()) {
            PutIndexRecord(w, {});
            continue;
        }
        PutIndexRecord(w, {static_cast<std::int32_t>(data.size()), static_cast<std::int32_t>(found->second.size()), 0});
        data.insert(data.end(), found->second.begin(), found->second.end());
    }
    WriteFileBytes(folder / "Anim.idx", index);
    WriteFileBytes(folder / "Anim.mul", data);
}

// A hues table of groups groups of 8 hues laid out as the client's: each
// group a header, each hue 32 colours of its own, a start, an end and a name
// with old bytes after its terminator (which the client's names carry too).
inline void WriteHueTable(const std::filesystem::path &path, int groups = 2)
{
    Bytes file;
    ByteWriter w(file);
    for (int g = 0; g < groups; ++g) {
        w.U32(static_cast<std::uint32_t>(0x01020304 + g));
        for (int k = 0; k < 8; ++k) {
            const int hue = g * 8 + k;
            for (int c = 0; c < 32; ++c) w.U16(static_cast<std::uint16_t>((hue * 32 + c) * 997 % 0x8000));
            w.U16(static_cast<std::uint16_t>(hue));
            w.U16(static_cast<std::uint16_t>(1000 + hue));
            std::string name = "Hue " + std::to_string(hue);
            name.push_back('\0');
            name += "old bytes";
            name.resize(20, 'x');
            w.Append(std::span(reinterpret_cast<const std::uint8_t *>(name.data()), name.size()));
        }
    }
    WriteFileBytes(path, file);
}

} // namespace quarnel::test
