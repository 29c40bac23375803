// Hues original and hue generator: any input reads as whole groups of 8 hues
// (a short last group padded with zeros), the original's up to the longest
// table with a warning only for a longer input, and every hue encodes back
// to its own bytes; the generator writes the padded input back. The input is
// also one hue block's raw data.
#include "../tests/support/fakes.h"
#include "blocks/block_hue.h"
#include "gamefiles/original_hue.h"
#include "items/generators.h"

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
    constexpr size_t kGroup = HueLayout::kGroupSize;
    constexpr size_t kEntry = CBlockHue::kEntrySize;

    COriginalHue hues;
    const LoadStatus read = hues.ReadFromBytes({data, size});
    const size_t kept = std::min(size, HueLayout::kMaxFileSize);
    Check(read.ok() && read.warnings.size() == (size > kept ? 1u : 0u));
    const size_t groups = (kept + kGroup - 1) / kGroup;
    Check(hues.groupHeaders.size() == groups && hues.hues.size() == groups * 8);

    Bytes padded(data, data + kept);
    padded.resize(groups * kGroup, 0);
    for (size_t i = 0; i < hues.hues.size(); ++i) {
        CBlockHue &hue = *hues.hues[i];
        const auto at = padded.begin() + static_cast<std::ptrdiff_t>((i / 8) * kGroup + 4 + (i % 8) * kEntry);
        Check(hue.EncodeEntry() == Bytes(at, at + static_cast<std::ptrdiff_t>(kEntry)));
        Check(hue.Commit().ok() && hue.size == static_cast<std::int32_t>(kEntry));
        Check(std::equal(hue.Data().begin(), hue.Data().end(), at));
    }
    CGeneratorHue generator;
    generator.ReadFromBytes({data, kept});
    Check(generator.groupHeaders.size() == groups && generator.hues.size() == groups * 8);
    Check(generator.WriteToBytes() == padded);

    test::FakeReportList list;
    hues.FillListView(list);
    Check(list.RowCount() == static_cast<int>(hues.hues.size()));

    CBlockHue block;
    block.SetData(Bytes(data, data + std::min<size_t>(size, 200)));
    Check(block.Lock().ok() && block.Commit().ok() && block.Data().size() == kEntry);
    const Bytes once = block.Data();
    Check(block.Lock().ok() && block.Commit().ok() && block.Data() == once);
    return 0;
}
