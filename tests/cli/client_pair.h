#pragma once
// Small client files for the command-line tests: an index/data pair with a
// few entries, and plain pictures to put into them.

#include "base/byte_io.h"
#include "gamefiles/index_file.h"
#include "imaging/picture.h"
#include "support/test_support.h"

#include <cstdint>
#include <filesystem>
#include <tuple>
#include <vector>

namespace quarnel::test {

// An index of `count` records, all absent but those given as (number, data,
// extra), and the data file holding their bytes in the order given.
inline void WriteSparsePair(const std::filesystem::path &data, const std::filesystem::path &index, std::int32_t count,
                            const std::vector<std::tuple<std::int32_t, Bytes, std::int32_t>> &entries)
{
    Bytes dataBytes, indexBytes;
    ByteWriter d(dataBytes), x(indexBytes);
    std::vector<std::int32_t> offsets(static_cast<std::size_t>(count), -1), lengths(static_cast<std::size_t>(count)),
        extras(static_cast<std::size_t>(count));
    for (const auto &[number, bytes, extra] : entries) {
        offsets[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(dataBytes.size());
        lengths[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(bytes.size());
        extras[static_cast<std::size_t>(number)] = extra;
        d.Append(bytes);
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) PutIndexRecord(x, {offsets[i], lengths[i], extras[i]});
    WriteFileBytes(data, dataBytes);
    WriteFileBytes(index, indexBytes);
}

inline Picture SolidPicture(int w, int h, Rgb colour)
{
    Picture p(w, h);
    p.Fill(colour);
    return p;
}

} // namespace quarnel::test
