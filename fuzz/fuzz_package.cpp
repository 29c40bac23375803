// Package containers (magic "MYP\0") on arbitrary bytes: a damaged container
// is refused with a reason; one that opens gives entries inside the file,
// each of which reads to its stated size or fails with a reason; copied by
// the patching writer, it opens again to the same entries with the same
// stored bytes; written anew from what was read, it reads back the same.

#include "gamefiles/package_container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace quarnel;

namespace {

// Keeps a run fast whatever an entry claims.
constexpr std::size_t kMaxBwtOutput = std::size_t{1} << 20;

bool SameRecord(const PackageEntry &a, const PackageEntry &b)
{
    return a.hash == b.hash && a.headerLength == b.headerLength && a.storedSize == b.storedSize && a.size == b.size &&
           a.dataHash == b.dataHash && a.compression == b.compression;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    // The second stage of compression 3 on its own.
    if (auto decoded = DecodePackageBwt(bytes, kMaxBwtOutput); !decoded && decoded.error().empty()) std::abort();

    PackageContainer container;
    if (Status status = container.OpenBytes(bytes, "fuzz.uop"); !status) {
        if (status.error().empty() || !container.Entries().empty()) std::abort();
        return 0;
    }
    std::vector<PackageWriteEntry> readBack;
    std::vector<Result<Bytes>> reads;
    for (const PackageEntry &entry : container.Entries()) {
        if (entry.offset == 0 || entry.StoredEnd() > size || container.Find(entry.hash) != &entry) std::abort();
        auto stored = container.ReadStored(entry);
        if (!stored || stored->size() != entry.storedSize) std::abort();
        auto read = container.Read(entry);
        if (!read) {
            if (read.error().empty()) std::abort();
        } else if (entry.compression != PackageCompression::ZlibBwt && read->size() != entry.size) {
            std::abort();
        } else {
            readBack.push_back({entry.hash, *read, PackageCompression::None});
        }
        reads.push_back(std::move(read));
    }

    // The patching writer with nothing to replace keeps every entry.
    auto copy = PatchedPackageContainerBytes(container, {});
    if (!copy) std::abort();
    PackageContainer again;
    if (!again.OpenBytes(*copy, "copy.uop") || again.Entries().size() != container.Entries().size()) std::abort();
    for (std::size_t i = 0; i < container.Entries().size(); ++i) {
        const PackageEntry &a = container.Entries()[i];
        const PackageEntry &b = again.Entries()[i];
        if (!SameRecord(a, b)) std::abort();
        auto storedA = container.ReadStored(a);
        auto storedB = again.ReadStored(b);
        if (!storedA || !storedB || *storedA != *storedB) std::abort();
        auto read = again.Read(b);
        if (read.ok() != reads[i].ok() || (read && *read != *reads[i])) std::abort();
    }

    // Written anew, uncompressed, from the entries that read.
    auto fresh = PackageContainerBytes(readBack, 4);
    if (!fresh) std::abort();
    PackageContainer written;
    if (!written.OpenBytes(*fresh, "fresh.uop") || written.Entries().size() != readBack.size()) std::abort();
    for (const auto &entry : readBack) {
        const PackageEntry *found = written.Find(entry.hash);
        if (!found) std::abort();
        auto read = written.Read(*found);
        if (!read || *read != entry.data) std::abort();
    }
    return 0;
}
