// Radar colour original: any input reads as words (an odd last byte is the
// low byte of a last word) up to the longest table, with a warning only for
// a longer input; it writes back as read, and setting an item colour never
// changes the table's length.
#include "../tests/support/fakes.h"
#include "gamefiles/original_radarcol.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    COriginalRadarCol radar;
    const LoadStatus read = radar.ReadFromBytes({data, size});
    const size_t kept = std::min(size, COriginalRadarCol::kMaxBytes);
    Check(read.ok() && read.warnings.size() == (size > kept ? 1u : 0u));
    Check(radar.colours.size() == (kept + 1) / 2);
    Bytes expected(data, data + kept);
    if (kept % 2) expected.push_back(0);
    Check(radar.ToBytes() == expected);

    if (size >= 8) {
        std::int32_t item = static_cast<std::int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                                      (static_cast<std::uint32_t>(data[3]) << 24));
        std::uint32_t colour = static_cast<std::uint32_t>(data[4] | (data[5] << 8) | (data[6] << 16));
        const bool inside =
            item >= 0 && 16384 + static_cast<std::int64_t>(item) < static_cast<std::int64_t>(radar.colours.size());
        Check(radar.SetItemColour(item, colour) == inside);
        Check(radar.colours.size() == (kept + 1) / 2);
        if (inside) Check(radar.colours[16384 + static_cast<std::size_t>(item)] == Color16::FromColorRef(colour));
    }
    test::FakeReportList list;
    radar.FillListView(list);
    Check(list.RowCount() == static_cast<int>(radar.colours.size()));
    return 0;
}
