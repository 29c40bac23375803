/*
 * Converts records of a classic index/data pair into package container entries and back. Only
 * gumps change shape: their size moves between the index's extra and eight bytes in front of the
 * data, while art and sound bytes pass through as they are. PackageEntriesFromClassicPair reads
 * the whole index first, then fetches the bytes of each usable record and runs them through the
 * naming and byte conversions.
 */
#include "gamefiles/classic_package.h"

#include "base/text.h"
#include "gamefiles/index_file.h"

namespace quarnel {

namespace {
// u32 width, u32 height in front of a gump's classic data.
constexpr std::size_t kGumpSizeBytes = 8;
} // namespace

std::string PackagedEntryName(PackagedKind kind, std::uint32_t record)
{
    switch (kind) {
    case PackagedKind::Art:
        return ArtEntryName(record);
    case PackagedKind::Gump:
        return GumpEntryName(record);
    case PackagedKind::Sound:
        return SoundEntryName(record);
    }
    return {};
}

Bytes PackagedEntryBytes(PackagedKind kind, std::span<const std::uint8_t> data, std::int32_t extra)
{
    Bytes out;
    ByteWriter w(out);
    if (kind == PackagedKind::Gump) {
        // Cast to unsigned before the shift, so that zeros come in from the left: with a width of
        // 0x8000 or more extra is negative, and a signed shift would spread its sign into the
        // width. An extra of 0x00C80064 gives width 200 and height 100.
        const auto bits = static_cast<std::uint32_t>(extra);
        w.U32(bits >> 16);
        w.U32(bits & 0xFFFF);
    }
    w.Append(data);
    return out;
}

Result<ClassicEntryBytes> ClassicEntryFromPackaged(PackagedKind kind, std::span<const std::uint8_t> entry)
{
    ClassicEntryBytes out;
    if (kind != PackagedKind::Gump) {
        out.data.assign(entry.begin(), entry.end());
        return out;
    }
    if (entry.size() < kGumpSizeBytes)
        return Fail(Format("A gump entry of %zu bytes is too short for its width and height.", entry.size()));
    ByteReader reader(entry);
    const std::uint32_t width = reader.U32();
    const std::uint32_t height = reader.U32();
    // Both sizes share one 32-bit extra, 16 bits each. A height of 0x10000 would otherwise land in
    // the lowest bit of the width.
    if (width > 0xFFFF || height > 0xFFFF)
        return Fail(Format("A gump entry of %u x %u pixels is too large for a gump index.", width, height));
    out.extra = static_cast<std::int32_t>((width << 16) | height);
    out.data.assign(entry.begin() + kGumpSizeBytes, entry.end());
    return out;
}

Result<std::vector<PackageWriteEntry>> PackageEntriesFromClassicPair(PackagedKind kind,
                                                                     const std::filesystem::path &indexPath,
                                                                     const std::filesystem::path &dataPath,
                                                                     PackageCompression compression)
{
    auto index = ReadWholeFile(indexPath);
    if (!index) return Fail(index.error());
    auto records = ReadIndexRecords(*index);
    if (!records) return Fail(indexPath.string() + ": " + records.error());
    RandomAccessFile data;
    if (auto status = data.Open(dataPath); !status) return Fail(status.error());

    std::vector<PackageWriteEntry> entries;
    for (std::size_t i = 0; i < records->size(); ++i) {
        const IndexRecord &record = (*records)[i];
        // A skipped record still uses up its number: names are made from i, not from the count of
        // entries built so far.
        if (!record.Present() || record.length <= 0) continue;
        // The sign is tested before the cast, which would turn a negative offset into a huge one,
        // and the sum is taken in 64 bits so that it cannot wrap. A record that ends exactly at
        // the end of the file passes, such as offset 100 and length 50 in 150 bytes.
        if (record.offset < 0 ||
            static_cast<std::uint64_t>(record.offset) + static_cast<std::uint64_t>(record.length) > data.size())
            return Fail(Format("%s: record %zu (%d bytes at offset %d) points past the end of %s.",
                               indexPath.string().c_str(), i, record.length, record.offset, dataPath.string().c_str()));
        auto bytes = data.ReadAt(static_cast<std::uint64_t>(record.offset), static_cast<std::size_t>(record.length));
        if (!bytes) return Fail(bytes.error());
        PackageWriteEntry entry;
        entry.hash = PackageNameHash(PackagedEntryName(kind, static_cast<std::uint32_t>(i)));
        entry.data = PackagedEntryBytes(kind, *bytes, record.extra);
        entry.compression = compression;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace quarnel
