// .uop patch files: any bytes read into animation records or fail with a
// message; the records never hold more bytes than the file; the animation
// original takes all of them or nothing, and its blocks lock.
#include "gamefiles/original_anim.h"
#include "gamefiles/uop_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarnel;
    const std::span<const std::uint8_t> bytes(data, size);
    auto records = ReadUopAnimationBytes(bytes);
    if (!records) {
        if (records.error().empty()) std::abort();
        COriginalAnim original;
        if (original.LoadFromUopBytes(bytes) || original.EntryCount() != 0) std::abort();
        return 0;
    }
    std::size_t total = 0;
    for (const auto &record : *records) total += record.data.size() + UopLayout::kRecordHeaderSize;
    if (total + UopLayout::kHeaderSize > size && !records->empty()) std::abort();

    COriginalAnim original;
    if (!original.LoadFromUopBytes(bytes)) std::abort();
    if (original.EntryCount() != static_cast<int>(records->size()) || original.CachedBlockCount() != records->size())
        std::abort();
    for (int pos = 0; pos < original.EntryCount(); ++pos) {
        CBlockAnim *block = original.GetBlock(pos);
        const auto &record = (*records)[static_cast<std::size_t>(pos)];
        if (!block || block->Data() != record.data ||
            original.EntryNumber(pos) != static_cast<std::int32_t>(record.entry))
            std::abort();
        if (!block->Lock()) std::abort();
    }
    return 0;
}
