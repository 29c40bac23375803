// The originals read from a package container, on arbitrary bytes: the first
// byte picks art, gumps, sounds or multis, the rest is the container. A
// container that opens lists entries whose numbers ascend and which lie in
// its table; each entry's block is read or refused with a reason, and holds
// exactly its size (multis whole 12-byte records, gumps their record's
// extra). The multi rows' decoder also gets the bytes themselves.

#include "gamefiles/original_art.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/package_container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace quarnel;

namespace {

// Enough entries to cover the paths; more only repeat them.
constexpr int kMaxEntries = 64;

std::unique_ptr<COriginalIndexed> OriginalOfKind(std::uint8_t kind)
{
    switch (kind % 4) {
    case 0:
        return std::make_unique<COriginalArt>();
    case 1:
        return std::make_unique<COriginalGumpArt>();
    case 2:
        return std::make_unique<COriginalSound>();
    default:
        return std::make_unique<COriginalMulti>();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (auto rows = DecodeMultiCollectionEntry(bytes); !rows && rows.error().empty()) std::abort();

    PackageContainer container;
    if (!container.OpenBytes(bytes, "fuzz.uop")) return 0;
    const std::size_t tableEntries = container.Entries().size();
    auto original = OriginalOfKind(data[0]);
    if (Status status = original->LoadContainer(std::move(container)); !status) {
        if (status.error().empty()) std::abort();
        return 0;
    }
    if (!original->FromContainer() || static_cast<std::size_t>(original->EntryCount()) > tableEntries) std::abort();
    for (int pos = 0; pos < original->EntryCount(); ++pos) {
        const IndexRecord &record = original->EntryRecord(pos);
        if (record.offset < 0 || static_cast<std::size_t>(record.offset) >= tableEntries) std::abort();
        if (pos > 0 && original->EntryNumber(pos) <= original->EntryNumber(pos - 1)) std::abort();
    }
    for (int pos = 0; pos < original->EntryCount() && pos < kMaxEntries; ++pos) {
        auto block = original->ReadBlock(pos);
        if (!block) {
            // Sounds keep only their index.
            if (block.error().empty()) std::abort();
            continue;
        }
        const CBlock &read = **block;
        if (read.Data().size() != static_cast<std::size_t>(std::max(read.size, 0))) std::abort();
        if (data[0] % 4 == 3 && read.Data().size() % MultiComponent::kSize != 0) std::abort();
        if (data[0] % 4 == 1 && read.extra != original->EntryRecord(pos).extra) std::abort();
    }
    return 0;
}
