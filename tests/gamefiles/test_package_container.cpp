#include "gamefiles/package_container.h"

#include "base/file_io.h"
#include "base/text.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/index_file.h"
#include "support/mini_package.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <thread>

namespace quarnel {
namespace {

// The independent reader is tests/support/mini_package.h.
using test::Le32;
using test::Le64;
using test::MiniEntry;
using test::MiniRead;

std::uint32_t OwnAdler32(const Bytes &data)
{
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// A container laid out by hand: entries with headers of their own, for the
// patching writer and for damage.
struct HandEntry {
    std::uint64_t hash;
    Bytes header; // the entry's own header, before its data
    Bytes stored;
    std::uint32_t size;
    std::uint16_t compression = 0;
};

Bytes HandContainer(const std::vector<HandEntry> &entries, std::uint32_t capacity, std::uint32_t version = 4,
                    std::uint64_t firstTable = 0x28)
{
    Bytes out;
    ByteWriter w(out);
    w.U32(0x0050594D);
    w.U32(version);
    w.U32(0xFD23EC43);
    w.U64(firstTable);
    w.U32(capacity);
    w.U32(static_cast<std::uint32_t>(entries.size()));
    w.U32(0x11111111); // the fields some packers write after these
    w.Zeros(static_cast<std::size_t>(firstTable) - out.size());
    for (std::size_t first = 0; first < entries.size(); first += capacity) {
        const std::size_t end = std::min(entries.size(), first + capacity);
        const std::size_t tableAt = out.size();
        w.I32(static_cast<std::int32_t>(end - first));
        w.U64(0);
        w.Zeros(std::size_t{capacity} * 34);
        for (std::size_t i = first; i < end; ++i) {
            const std::size_t record = tableAt + 12 + (i - first) * 34;
            const std::uint64_t offset = out.size();
            w.Append(entries[i].header);
            w.Append(entries[i].stored);
            Bytes rec;
            ByteWriter r(rec);
            r.U64(offset);
            r.U32(static_cast<std::uint32_t>(entries[i].header.size()));
            r.U32(static_cast<std::uint32_t>(entries[i].stored.size()));
            r.U32(entries[i].size);
            r.U64(entries[i].hash);
            r.U32(OwnAdler32(entries[i].header.empty() ? entries[i].stored : entries[i].header));
            r.U16(entries[i].compression);
            std::copy(rec.begin(), rec.end(), out.begin() + static_cast<std::ptrdiff_t>(record));
        }
        if (end < entries.size()) {
            Bytes next;
            ByteWriter n(next);
            n.U64(out.size());
            std::copy(next.begin(), next.end(), out.begin() + static_cast<std::ptrdiff_t>(tableAt + 4));
        }
    }
    return out;
}

void Put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.at(at + std::size_t(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(Bytes &b, std::size_t at, std::uint64_t v)
{
    Put32(b, at, static_cast<std::uint32_t>(v));
    Put32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

Bytes Zlib(const Bytes &data)
{
    uLongf length = compressBound(data.size());
    Bytes out(length);
    EXPECT_EQ(compress(out.data(), &length, data.data(), data.size()), Z_OK);
    out.resize(length);
    return out;
}

Bytes Pattern(std::size_t size, std::uint32_t seed)
{
    Bytes out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto &b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>((x >> 16) % 7 == 0 ? x >> 24 : (x >> 20) & 3);
    }
    return out;
}

// The second stage of compression 3, encoded from its description: 256 i32
// counts, then a block per symbol present (most frequent first, ties by
// value) of its rank by first appearance followed, for each later occurrence,
// by the number of distinct symbols seen since the previous one; all of it
// move-to-front coded, behind a u32 (the length XOR 0x8E2C9A3D) and followed
// by a spare byte.
Bytes OwnBwtEncode(const Bytes &data)
{
    std::array<std::uint32_t, 256> counts{};
    for (auto b : data) ++counts[b];
    std::vector<int> order;
    for (int s = 0; s < 256; ++s)
        if (counts[std::size_t(s)]) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return counts[std::size_t(a)] > counts[std::size_t(b)]; });
    std::map<int, Bytes> blocks;
    std::map<int, std::size_t> last;
    int ranks = 0;
    for (std::size_t t = 0; t < data.size(); ++t) {
        const int s = data[t];
        if (auto it = last.find(s); it != last.end()) {
            std::array<bool, 256> seen{};
            int distinct = 0;
            for (std::size_t u = it->second + 1; u < t; ++u)
                if (!seen[data[u]]) seen[data[u]] = true, ++distinct;
            blocks[s].push_back(static_cast<std::uint8_t>(distinct));
        } else {
            blocks[s].push_back(static_cast<std::uint8_t>(ranks++));
        }
        last[s] = t;
    }
    Bytes plain;
    ByteWriter p(plain);
    for (auto c : counts) p.U32(c);
    for (int s : order) p.Append(blocks[s]);
    Bytes out;
    ByteWriter w(out);
    w.U32(static_cast<std::uint32_t>(data.size()) ^ 0x8E2C9A3Du);
    std::vector<std::uint8_t> table(256);
    for (int i = 0; i < 256; ++i) table[std::size_t(i)] = static_cast<std::uint8_t>(i);
    for (auto b : plain) {
        const auto at = std::find(table.begin(), table.end(), b);
        w.U8(static_cast<std::uint8_t>(at - table.begin()));
        table.erase(at);
        table.insert(table.begin(), b);
    }
    w.U8(0);
    return out;
}

// ---------------------------------------------------------------------------

TEST(PackageContainer, NameHashVectors)
{
    const struct {
        const char *name;
        std::uint64_t key;
    } cases[] = {
        {"build/artlegacymul/00000000.tga", 0x99361F7D3A53AEA8ull},
        {"build/artlegacymul/00016384.tga", 0x2B323AA4D0FCED19ull},
        {"build/gumpartlegacymul/00000000.tga", 0xECD0CC1754B6A0D8ull},
        {"build/soundlegacymul/00000000.dat", 0xCB36450C320CD308ull},
        {"build/multicollection/000000.bin", 0x665FF35AC79D382Bull},
        {"build/multicollection/housing.bin", 0x126D1E99DDEDEE0Aull},
        {"build/animationlegacyframe/000000/00.bin", 0xD907ADCB320EEEC4ull},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PackageNameHash(c.name), c.key) << c.name;
        std::string upper = c.name;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        EXPECT_EQ(PackageNameHash(upper), c.key) << upper;
    }
}

TEST(PackageContainer, EntryNames)
{
    EXPECT_EQ(ArtEntryName(0x4000), "build/artlegacymul/00016384.tga");
    EXPECT_EQ(GumpEntryName(50000), "build/gumpartlegacymul/00050000.tga");
    EXPECT_EQ(SoundEntryName(12), "build/soundlegacymul/00000012.dat");
    EXPECT_EQ(MultiEntryName(3), "build/multicollection/000003.bin");
    EXPECT_EQ(AnimFrameEntryName(400, 4), "build/animationlegacyframe/000400/04.bin");
    EXPECT_EQ(AnimSequenceEntryName(7), "build/animationsequence/00000007.bin");
    // Numbers wider than their field are written whole.
    EXPECT_EQ(MultiEntryName(1234567), "build/multicollection/1234567.bin");
    EXPECT_EQ(SoundEntryName(4294967295u), "build/soundlegacymul/4294967295.dat");
    EXPECT_EQ(PackageNameHash(ArtEntryName(0)), 0x99361F7D3A53AEA8ull);
    // The hashes computed without building the names are those of the names,
    // for numbers narrower than, as wide as and wider than their field.
    for (std::uint32_t n : {0u, 7u, 99999u, 999999u, 1234567u, 0x14000u, 12345678u, 123456789u, 4294967295u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ArtEntryHash(n), PackageNameHash(ArtEntryName(n)));
        EXPECT_EQ(GumpEntryHash(n), PackageNameHash(GumpEntryName(n)));
        EXPECT_EQ(SoundEntryHash(n), PackageNameHash(SoundEntryName(n)));
        EXPECT_EQ(MultiEntryHash(n), PackageNameHash(MultiEntryName(n)));
        EXPECT_EQ(NumberedEntryHash("Build/GumpartLegacyMUL/", n, 7, ".TGA"),
                  PackageNameHash(Format("build/gumpartlegacymul/%07u.tga", n)));
    }
    // A prefix too long for the short buffer takes the long way, same result.
    const std::string longPrefix = "build/" + std::string(150, 'y') + "/";
    EXPECT_EQ(NumberedEntryHash(longPrefix, 42, 8, ".bin"), PackageNameHash(longPrefix + "00000042.bin"));
    // A name longer than the short buffer hashes as its lower-case form.
    const std::string longName = "build/" + std::string(200, 'X') + ".bin";
    EXPECT_EQ(PackageNameHash(longName), PackageNameHash("build/" + std::string(200, 'x') + ".bin"));
}

TEST(PackageContainer, HashesOfNumberRangesAreThoseOfTheNames)
{
    // Ranges that carry into every digit, widen past the field, fill a name
    // to a whole number of blocks, and wrap past the last number.
    struct Case {
        std::string_view prefix;
        int digits;
        std::string_view suffix;
        std::uint32_t first;
        std::size_t count;
    } cases[] = {
        {"build/artlegacymul/", 8, ".tga", 0, 1200},
        {"build/artlegacymul/", 8, ".tga", 99999990u, 20},
        {"Build/GumpartLegacyMUL/", 7, ".TGA", 9999990u, 20},
        {"build/multicollection/", 6, ".bin", 999995u, 10},
        {"123456789012", 12, "", 0, 15}, // 24 bytes: two whole blocks
        {"x", 1, "", 0, 12},             // one block, then two bytes
        {"", 0, "", 4294967290u, 12},    // wraps to 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.first));
        std::vector<std::uint64_t> hashes(c.count);
        NumberedEntryHashes(c.prefix, c.digits, c.suffix, c.first, hashes);
        for (std::size_t i = 0; i < c.count; ++i) {
            const std::uint32_t n = c.first + static_cast<std::uint32_t>(i);
            std::string name(c.prefix);
            const std::string number = std::to_string(n);
            name += std::string(static_cast<std::size_t>(std::max(0, c.digits - static_cast<int>(number.size()))), '0');
            name += number;
            name += c.suffix;
            ASSERT_EQ(hashes[i], PackageNameHash(name)) << name;
        }
    }
    std::vector<std::uint64_t> art(3);
    ArtEntryHashes(0x4000, art);
    EXPECT_EQ(art[0], 0x2B323AA4D0FCED19ull);
    EXPECT_EQ(art[2], ArtEntryHash(0x4002));
}

std::vector<PackageWriteEntry> SomeEntries(PackageCompression compression, int count)
{
    std::vector<PackageWriteEntry> entries;
    for (int i = 0; i < count; ++i) {
        PackageWriteEntry e;
        e.hash = PackageNameHash(ArtEntryName(static_cast<std::uint32_t>(i * 3)));
        e.data = Pattern(static_cast<std::size_t>(i * 37), static_cast<std::uint32_t>(i));
        e.compression = compression;
        entries.push_back(std::move(e));
    }
    return entries;
}

TEST(PackageContainer, RoundTripWithAndWithoutZlib)
{
    for (auto compression : {PackageCompression::None, PackageCompression::Zlib}) {
        SCOPED_TRACE(static_cast<int>(compression));
        const auto entries = SomeEntries(compression, 7);
        auto bytes = PackageContainerBytes(entries, 3); // three tables
        ASSERT_TRUE(bytes) << bytes.error();

        PackageContainer container;
        ASSERT_TRUE(container.OpenBytes(*bytes, "test.uop"));
        EXPECT_EQ(container.Version(), 5u);
        EXPECT_EQ(container.Capacity(), 3u);
        ASSERT_EQ(container.Entries().size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(container.Entries()[i].hash, entries[i].hash);
            const PackageEntry *entry = container.Find(entries[i].hash);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->compression, compression);
            auto read = container.Read(*entry);
            ASSERT_TRUE(read) << read.error();
            EXPECT_EQ(*read, entries[i].data);
        }
        EXPECT_EQ(container.Find(ArtEntryName(1)), nullptr);
        EXPECT_NE(container.Find(ArtEntryName(3)), nullptr);

        // The independent reader reads the same.
        const auto mini = MiniRead(*bytes);
        ASSERT_EQ(mini.size(), entries.size());
        for (const auto &e : entries) EXPECT_EQ(mini.at(e.hash), e.data);

        // And through a file.
        test::TempDir dir;
        ASSERT_TRUE(WritePackageContainer(dir / "artLegacyMUL.uop", entries, 3));
        EXPECT_EQ(test::ReadFileBytes(dir / "artLegacyMUL.uop"), *bytes);
        PackageContainer fromFile;
        ASSERT_TRUE(fromFile.Open(dir / "artLegacyMUL.uop"));
        EXPECT_TRUE(PackageContainer::HasMagic(dir / "artLegacyMUL.uop"));
        for (const auto &e : entries) {
            auto read = fromFile.Read(*fromFile.Find(e.hash));
            ASSERT_TRUE(read) << read.error();
            EXPECT_EQ(*read, e.data);
        }
    }
}

TEST(PackageContainer, WritesTheCommonPackersLayout)
{
    const auto entries = SomeEntries(PackageCompression::Zlib, 5);
    auto bytes = PackageContainerBytes(entries, 4);
    ASSERT_TRUE(bytes) << bytes.error();
    const Bytes &b = *bytes;
    EXPECT_EQ(Le32(b, 0), 0x0050594Du);
    EXPECT_EQ(Le32(b, 4), 5u);
    EXPECT_EQ(Le32(b, 8), 0xFD23EC43u);
    EXPECT_EQ(Le64(b, 12), 0x200u);
    EXPECT_EQ(Le32(b, 20), 4u);
    EXPECT_EQ(Le32(b, 24), 5u);
    EXPECT_TRUE(std::all_of(b.begin() + 28, b.begin() + 0x200, [](std::uint8_t v) { return v == 0; }));
    // The first table: 4 records, padded to capacity, its entries right after.
    EXPECT_EQ(Le32(b, 0x200), 4u);
    const std::uint64_t afterFirst = 0x200 + 12 + 4 * 34;
    std::vector<MiniEntry> records;
    MiniRead(b, &records);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].offset, afterFirst);
    std::uint64_t next = records[0].offset;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].offset, next);
        EXPECT_EQ(records[i].headerLength, 0u);
        next += records[i].stored;
        // The data hash: Adler-32 of the stored bytes.
        const Bytes stored(b.begin() + static_cast<std::ptrdiff_t>(records[i].offset),
                           b.begin() + static_cast<std::ptrdiff_t>(records[i].offset + records[i].stored));
        EXPECT_EQ(records[i].dataHash, OwnAdler32(stored));
        EXPECT_EQ(records[i].compression, 1u);
    }
    // The second table follows the first table's entries; one record, padded.
    EXPECT_EQ(Le64(b, 0x204), next);
    EXPECT_EQ(Le32(b, next), 1u);
    EXPECT_EQ(Le64(b, next + 4), 0u);
    EXPECT_EQ(records[4].offset, next + 12 + 4 * 34);
    EXPECT_TRUE(std::all_of(b.begin() + static_cast<std::ptrdiff_t>(next + 12 + 34),
                            b.begin() + static_cast<std::ptrdiff_t>(next + 12 + 4 * 34),
                            [](std::uint8_t v) { return v == 0; }));

    // No entries still make one empty table; two equal hashes, a BWT entry
    // and a table of no capacity are refused.
    auto empty = PackageContainerBytes({}, 10);
    ASSERT_TRUE(empty);
    PackageContainer container;
    ASSERT_TRUE(container.OpenBytes(*empty, "empty.uop"));
    EXPECT_TRUE(container.Entries().empty());
    auto twice = SomeEntries(PackageCompression::None, 2);
    twice[1].hash = twice[0].hash;
    EXPECT_FALSE(PackageContainerBytes(twice));
    auto bwt = SomeEntries(PackageCompression::ZlibBwt, 2);
    EXPECT_FALSE(PackageContainerBytes(bwt));
    EXPECT_FALSE(PackageContainerBytes(SomeEntries(PackageCompression::None, 2), 0));
    EXPECT_FALSE(PackageContainerBytes(SomeEntries(PackageCompression::None, 2), PackageLayout::kMaxCapacity + 1));
}

TEST(PackageContainer, ReadsCompressionThree)
{
    const Bytes plain = Pattern(5000, 9);
    const Bytes stage = OwnBwtEncode(plain);
    auto decoded = DecodePackageBwt(stage, 1 << 20);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(*decoded, plain);
    for (const char *text : {"a", "aaaaaaaa", "ab", "abracadabra", "banana bandana"}) {
        const Bytes small(text, text + std::strlen(text));
        auto out = DecodePackageBwt(OwnBwtEncode(small), 1 << 20);
        ASSERT_TRUE(out) << text << ": " << out.error();
        EXPECT_EQ(*out, small) << text;
    }

    const Bytes stored = Zlib(stage);
    auto file = HandContainer({{0x1234, {}, stored, static_cast<std::uint32_t>(stage.size()), 3}}, 10);
    PackageContainer container;
    ASSERT_TRUE(container.OpenBytes(file, "gumpartLegacyMUL.uop"));
    auto read = container.Read(container.Entries()[0]);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, plain);
    // As stored: the zlib stream.
    auto raw = container.ReadStored(container.Entries()[0]);
    ASSERT_TRUE(raw);
    EXPECT_EQ(*raw, stored);
}

TEST(PackageContainer, PatchingKeepsEveryOriginalEntry)
{
    // A version 4 container as the client's packer writes it: 12-byte entry
    // headers, some entries compressed, one of the BWT kind.
    std::vector<HandEntry> original;
    for (std::uint32_t i = 0; i < 9; ++i) {
        const Bytes data = Pattern(40 + i * 11, i);
        HandEntry e{PackageNameHash(GumpEntryName(i)), Bytes(12, static_cast<std::uint8_t>(0xA0 + i)), data,
                    static_cast<std::uint32_t>(data.size())};
        if (i % 3 == 1) e.stored = Zlib(data), e.compression = 1;
        if (i == 5) {
            const Bytes stage = OwnBwtEncode(data);
            e.stored = Zlib(stage), e.size = static_cast<std::uint32_t>(stage.size()), e.compression = 3;
        }
        original.push_back(e);
    }
    const Bytes before = HandContainer(original, 4);
    test::TempDir dir;
    const auto path = dir / "gumpartLegacyMUL.uop";
    test::WriteFileBytes(path, before);
    PackageContainer in;
    ASSERT_TRUE(in.Open(path));
    ASSERT_EQ(in.Entries().size(), 9u);

    std::vector<PackageWriteEntry> replacements(2);
    replacements[0].hash = PackageNameHash(GumpEntryName(4)); // replaced
    replacements[0].data = Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9};
    replacements[0].compression = PackageCompression::Zlib;
    replacements[1].hash = PackageNameHash(GumpEntryName(60000)); // added
    replacements[1].data = Bytes(300, 7);

    const auto out = dir / "patched.uop";
    ASSERT_TRUE(WritePatchedPackageContainer(in, out, replacements));
    const Bytes after = test::ReadFileBytes(out);
    auto inMemory = PatchedPackageContainerBytes(in, replacements);
    ASSERT_TRUE(inMemory) << inMemory.error();
    EXPECT_EQ(*inMemory, after);

    // The header up to the first table is kept, the file count updated.
    EXPECT_EQ(Le32(after, 4), 4u);
    EXPECT_EQ(Le64(after, 12), 0x28u);
    EXPECT_EQ(Le32(after, 20), 4u);
    EXPECT_EQ(Le32(after, 24), 10u);
    EXPECT_EQ(Le32(after, 28), 0x11111111u);

    PackageContainer patched;
    ASSERT_TRUE(patched.Open(out));
    ASSERT_EQ(patched.Entries().size(), 10u);
    EXPECT_EQ(patched.Entries()[4].hash, replacements[0].hash); // in the replaced one's place
    EXPECT_EQ(patched.Entries()[9].hash, replacements[1].hash);
    for (const PackageEntry &old : in.Entries()) {
        const PackageEntry *now = patched.Find(old.hash);
        ASSERT_NE(now, nullptr);
        if (old.hash == replacements[0].hash) continue;
        // Byte for byte: its own header and its stored bytes, and its record.
        const Bytes a(before.begin() + static_cast<std::ptrdiff_t>(old.offset),
                      before.begin() + static_cast<std::ptrdiff_t>(old.StoredEnd()));
        const Bytes b(after.begin() + static_cast<std::ptrdiff_t>(now->offset),
                      after.begin() + static_cast<std::ptrdiff_t>(now->StoredEnd()));
        EXPECT_EQ(a, b);
        EXPECT_EQ(now->headerLength, 12u);
        EXPECT_EQ(now->size, old.size);
        EXPECT_EQ(now->dataHash, old.dataHash);
        EXPECT_EQ(now->compression, old.compression);
        EXPECT_EQ(*patched.Read(*now), *in.Read(old));
    }
    auto replaced = patched.Read(*patched.Find(replacements[0].hash));
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ(*replaced, replacements[0].data);
    EXPECT_EQ(patched.Find(replacements[0].hash)->compression, PackageCompression::Zlib);
    EXPECT_EQ(*patched.Read(*patched.Find(replacements[1].hash)), replacements[1].data);

    // The independent reader agrees (it knows no BWT: leave that one out).
    auto mini = MiniRead(after);
    EXPECT_EQ(mini.size(), 10u);
    EXPECT_EQ(mini.at(replacements[1].hash), replacements[1].data);

    // In place: the file is replaced once the copy is complete.
    ASSERT_TRUE(WritePatchedPackageContainer(in, path, replacements));
    EXPECT_EQ(test::ReadFileBytes(path), after);

    // From bytes in memory, the same.
    PackageContainer fromBytes;
    ASSERT_TRUE(fromBytes.OpenBytes(before, "gumps"));
    auto again = PatchedPackageContainerBytes(fromBytes, replacements);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, after);
    ASSERT_TRUE(WritePatchedPackageContainer(fromBytes, dir / "again.uop", replacements));
    EXPECT_EQ(test::ReadFileBytes(dir / "again.uop"), after);

    // Nothing replaced: the same entries, the same bytes of each.
    auto copy = PatchedPackageContainerBytes(fromBytes, {});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size(), before.size());

    // A capacity beyond what tables are padded to gives way to the default.
    Bytes huge = before;
    Put32(huge, 20, 0x7FFFFFFF);
    PackageContainer hugeCapacity;
    ASSERT_TRUE(hugeCapacity.OpenBytes(huge, "huge"));
    auto bounded = PatchedPackageContainerBytes(hugeCapacity, {});
    ASSERT_TRUE(bounded) << bounded.error();
    EXPECT_EQ(Le32(*bounded, 20), PackageLayout::kDefaultCapacity);
    EXPECT_LT(bounded->size(), before.size() + 1000 * 34);
}

// Files are written in pieces of a few megabytes gathered from many writes:
// entries that cross the pieces' ends, one larger than a piece, and copied
// runs between written entries land as the bytes in memory do.
TEST(PackageContainer, LargeContainersOnDiskMatchTheirBytes)
{
    std::vector<PackageWriteEntry> entries;
    for (std::uint32_t i = 0; i < 40; ++i) {
        PackageWriteEntry e;
        e.hash = PackageNameHash(ArtEntryName(i));
        e.data = Pattern(i == 17 ? (5u << 20) + 3 : 150000 + i * 997, i);
        entries.push_back(std::move(e));
    }
    test::TempDir dir;
    const auto path = dir / "artLegacyMUL.uop";
    ASSERT_TRUE(WritePackageContainer(path, entries, 16));
    auto bytes = PackageContainerBytes(entries, 16);
    ASSERT_TRUE(bytes) << bytes.error();
    ASSERT_GT(bytes->size(), 10u << 20);
    EXPECT_EQ(test::ReadFileBytes(path), *bytes);

    PackageContainer in;
    ASSERT_TRUE(in.Open(path));
    std::vector<PackageWriteEntry> replacements;
    for (std::uint32_t i : {3u, 17u, 30u, 41u}) {
        PackageWriteEntry e;
        e.hash = PackageNameHash(ArtEntryName(i));
        e.data = Pattern(i == 41 ? 3u << 20 : 1000 + i, 100 + i);
        replacements.push_back(std::move(e));
    }
    ASSERT_TRUE(WritePatchedPackageContainer(in, dir / "patched.uop", replacements));
    auto patched = PatchedPackageContainerBytes(in, replacements);
    ASSERT_TRUE(patched) << patched.error();
    EXPECT_EQ(test::ReadFileBytes(dir / "patched.uop"), *patched);
}

TEST(PackageContainer, DamagedContainersAreRefused)
{
    const Bytes data = Pattern(200, 1);
    const std::vector<HandEntry> two = {{0x1111, {}, data, 200}, {0x2222, {}, Bytes(30, 5), 30}};
    const Bytes good = HandContainer(two, 2); // first table at 0x28, records at 0x34 and 0x56
    constexpr std::size_t kTable = 0x28, kRecord0 = kTable + 12, kRecord1 = kRecord0 + 34;
    PackageContainer check;
    ASSERT_TRUE(check.OpenBytes(good, "good.uop"));

    struct Case {
        const char *what;
        Bytes file;
        const char *message;
    };
    std::vector<Case> cases;
    auto with = [&](const char *what, const char *message, auto change) {
        Bytes b = good;
        change(b);
        cases.push_back({what, b, message});
    };
    cases.push_back({"too short for a header", Bytes(good.begin(), good.begin() + 20), "too short"});
    cases.push_back({"cut short", Bytes(good.begin(), good.begin() + 0x60), "past the end"});
    with("wrong magic", "not a package container", [](Bytes &b) { b[0] = 'U'; });
    with("newer version", "version 6", [](Bytes &b) { Put32(b, 4, 6); });
    with("first table in the header", "inside the header", [](Bytes &b) { Put64(b, 12, 8); });
    with("table past the end", "past the end", [](Bytes &b) { Put64(b, 12, b.size() - 4); });
    with("chain loops", "loops back", [](Bytes &b) { Put64(b, kTable + 4, kTable); });
    with("tables overlap", "overlaps", [](Bytes &b) { Put64(b, kTable + 4, kTable + 20); });
    with("negative count", "claims -1 entries", [](Bytes &b) { Put32(b, kTable, 0xFFFFFFFF); });
    with("count above capacity", "more than the 2", [](Bytes &b) { Put32(b, kTable, 3); });
    with("records past the end", "runs past the end", [](Bytes &b) {
        Put32(b, 20, 100000);
        Put32(b, kTable, 100000);
    });
    with("entry past the end", "runs past the end",
         [&](Bytes &b) { Put32(b, kRecord1 + 12, 31), Put32(b, kRecord1 + 16, 31); });
    with("entry offset past the end", "past the end", [&](Bytes &b) { Put64(b, kRecord0, b.size() + 10); });
    with("entry offset negative", "inside the header", [&](Bytes &b) { Put64(b, kRecord0, ~std::uint64_t{0}); });
    with("header length past the end", "header of entry", [&](Bytes &b) { Put32(b, kRecord0 + 8, 0x7FFFFF00); });
    with("negative size", "negative size", [&](Bytes &b) { Put32(b, kRecord0 + 16, 0xFFFFFFF0); });
    with("sizes that do not add up", "sizes differ", [&](Bytes &b) { Put32(b, kRecord0 + 16, 199); });
    with("repeated name hash", "repeats the name hash", [&](Bytes &b) { Put64(b, kRecord1 + 20, 0x1111); });
    // Faults are reported in reading order: a repeat before a loop, damage
    // before a repeat.
    with("repeat, then a loop",
         "offset 86: entry 0x0000000000001111 repeats the name hash of the entry listed at offset 52",
         [&](Bytes &b) { Put64(b, kRecord1 + 20, 0x1111), Put64(b, kTable + 4, kTable); });
    with("damage, then a repeat", "negative size",
         [&](Bytes &b) { Put32(b, kRecord0 + 16, 0xFFFFFFF0), Put64(b, kRecord1 + 20, 0x1111); });
    for (const Case &c : cases) {
        PackageContainer container;
        Status status = container.OpenBytes(c.file, "damaged.uop");
        ASSERT_FALSE(status) << c.what;
        EXPECT_NE(status.error().find("damaged.uop"), std::string::npos) << c.what << ": " << status.error();
        EXPECT_NE(status.error().find(c.message), std::string::npos) << c.what << ": " << status.error();
        EXPECT_TRUE(container.Entries().empty());
    }

    // An entry of offset 0 is an empty slot, not damage.
    Bytes emptySlot = good;
    Put64(emptySlot, kRecord0, 0);
    PackageContainer container;
    ASSERT_TRUE(container.OpenBytes(emptySlot, "slot.uop"));
    ASSERT_EQ(container.Entries().size(), 1u);
    EXPECT_EQ(container.Entries()[0].hash, 0x2222u);
}

TEST(PackageContainer, FindsAmongThousandsOfEntries)
{
    // Thousands of entries in tables of 500, by the hashes of names (spread
    // evenly) and by hashes that crowd together (small numbers, as a hostile
    // file may hold): every number below 6000, backwards, in order and
    // again; present ones (the even ones) are found, the others are not.
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "crowded" : "spread");
        std::vector<std::uint64_t> hashes(6000);
        if (crowded) {
            for (std::size_t n = 0; n < hashes.size(); ++n) hashes[n] = n;
        } else {
            ArtEntryHashes(0, hashes);
        }
        std::vector<PackageWriteEntry> entries(3000);
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].hash = hashes[2 * i];
        auto bytes = PackageContainerBytes(entries, 500);
        ASSERT_TRUE(bytes) << bytes.error();
        PackageContainer container;
        ASSERT_TRUE(container.OpenBytes(*bytes, "many.uop"));
        ASSERT_EQ(container.Entries().size(), entries.size());

        std::vector<std::uint64_t> asked(hashes.rbegin(), hashes.rend());
        asked.insert(asked.end(), hashes.begin(), hashes.end());
        asked.insert(asked.end(), hashes.begin(), hashes.begin() + 100);
        const auto found = container.FindAll(asked);
        ASSERT_EQ(found.size(), asked.size());
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const PackageEntry *entry = container.Find(asked[i]);
            ASSERT_EQ(found[i], entry) << i;
            const std::size_t n = i < 6000 ? 5999 - i : (i - 6000) % 6000;
            if (n % 2 == 1) {
                EXPECT_EQ(entry, nullptr) << n;
            } else {
                ASSERT_NE(entry, nullptr) << n;
                EXPECT_EQ(entry - container.Entries().data(), static_cast<std::ptrdiff_t>(n / 2));
            }
        }

        // A repeat far from the entry it repeats, after an empty slot, is
        // reported at both records' offsets.
        Bytes damaged = *bytes;
        const std::uint64_t table1 = Le64(damaged, 12);
        const std::uint64_t table2 = Le64(damaged, static_cast<std::size_t>(table1 + 4));
        const std::uint64_t table3 = Le64(damaged, static_cast<std::size_t>(table2 + 4));
        Put64(damaged, static_cast<std::size_t>(table2 + 12), 0);                             // table 2, slot 0: empty
        Put64(damaged, static_cast<std::size_t>(table3 + 12 + 7 * 34 + 20), entries[3].hash); // table 3, slot 7
        Status status = container.OpenBytes(damaged, "repeat.uop");
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find(Format("offset %llu: entry 0x%016llX repeats",
                                             static_cast<unsigned long long>(table3 + 12 + 7 * 34),
                                             static_cast<unsigned long long>(entries[3].hash))),
                  std::string::npos)
            << status.error();
        EXPECT_NE(
            status.error().find(Format("listed at offset %llu", static_cast<unsigned long long>(table1 + 12 + 3 * 34))),
            std::string::npos)
            << status.error();
    }
}

TEST(PackageContainer, ReadsATableLargerThanAWriterTakes)
{
    // A table of more records than kMaxCapacity: those past it are read
    // apart from the table's first part.
    std::vector<HandEntry> entries;
    for (std::uint32_t i = 0; i < PackageLayout::kMaxCapacity + 3; ++i)
        entries.push_back({0x1000 + std::uint64_t{i}, {}, Bytes{static_cast<std::uint8_t>(i)}, 1});
    const Bytes file = HandContainer(entries, PackageLayout::kMaxCapacity + 8);
    PackageContainer container;
    ASSERT_TRUE(container.OpenBytes(file, "large.uop"));
    ASSERT_EQ(container.Entries().size(), entries.size());
    for (std::uint32_t i : {0u, PackageLayout::kMaxCapacity - 1, PackageLayout::kMaxCapacity + 2}) {
        const PackageEntry *entry = container.Find(0x1000 + std::uint64_t{i});
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry - container.Entries().data(), static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(*container.Read(*entry), Bytes{static_cast<std::uint8_t>(i)});
    }
}

TEST(PackageContainer, DamagedEntriesFailWhenRead)
{
    const Bytes data = Pattern(300, 2);
    const Bytes stage = OwnBwtEncode(data);
    Bytes garbage = Pattern(1500, 3);
    Bytes badCounts = stage;
    badCounts[7] ^= 0x5A; // a count changed: the symbols no longer add up
    const Bytes zlibData = Zlib(data);
    Bytes mtfDamaged = stage;
    mtfDamaged[stage.size() - 40] ^= 0x01;
    struct Case {
        const char *what;
        HandEntry entry;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"inflates beyond its stated size", {1, {}, Zlib(data), 299, 1}, "more than its stated 299 bytes"},
        {"inflates short of its stated size", {2, {}, Zlib(data), 301, 1}, "inflates to 300 bytes, not its stated 301"},
        {"zlib garbage", {3, {}, Pattern(50, 4), 300, 1}, "zlib stream is damaged"},
        {"zlib cut short", {4, {}, Bytes(zlibData.begin(), zlibData.begin() + 20), 300, 1}, "ends after"},
        {"unknown compression", {5, {}, data, 300, 2}, "compression 2"},
        {"stated beyond the limit",
         {6, {}, Zlib(data), PackageContainer::kMaxEntrySize + 1, 1},
         "more than an entry may"},
        {"BWT garbage", {7, {}, Zlib(garbage), 1500, 3}, "BWT stage"},
        {"BWT too short", {8, {}, Zlib(Bytes(100, 1)), 100, 3}, "too few"},
        {"BWT counts damaged", {9, {}, Zlib(badCounts), static_cast<std::uint32_t>(stage.size()), 3}, "BWT stage"},
        {"BWT body damaged", {10, {}, Zlib(mtfDamaged), static_cast<std::uint32_t>(stage.size()), 3}, "BWT stage"},
    };
    for (const Case &c : cases) {
        const Bytes file = HandContainer({c.entry}, 5);
        PackageContainer container;
        ASSERT_TRUE(container.OpenBytes(file, "entries.uop")) << c.what;
        auto read = container.Read(container.Entries()[0]);
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.error().find("entries.uop"), std::string::npos) << c.what << ": " << read.error();
        EXPECT_NE(read.error().find(c.message), std::string::npos) << c.what << ": " << read.error();
    }
}

TEST(PackageContainer, ReadsFromSeveralThreads)
{
    const auto entries = SomeEntries(PackageCompression::Zlib, 40);
    test::TempDir dir;
    ASSERT_TRUE(WritePackageContainer(dir / "c.uop", entries, 7));
    PackageContainer container;
    ASSERT_TRUE(container.Open(dir / "c.uop"));
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (const auto &e : entries) {
                    auto read = container.Read(*container.Find(e.hash));
                    if (!read || *read != e.data) ++wrong[std::size_t(t)];
                }
        });
    for (auto &t : threads) t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(PackageContainer, OpenNamesTheFile)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "soundLegacyMUL.uop", Bytes{'U', 'O', 'P', 1, 0, 0, 0, 0, 0, 0, 0, 0});
    PackageContainer container;
    Status status = container.Open(dir / "soundLegacyMUL.uop");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("soundLegacyMUL.uop"), std::string::npos) << status.error();
    EXPECT_FALSE(PackageContainer::HasMagic(dir / "soundLegacyMUL.uop"));
    EXPECT_FALSE(PackageContainer::HasMagic(dir / "missing.uop"));
    EXPECT_FALSE(container.Open(dir / "missing.uop"));
}

// ---------------------------------------------------------------------------
// Containers from classic pairs

TEST(ClassicPackage, BuildsContainersFromClassicPairs)
{
    test::TempDir dir;
    // Three records: present, absent, present (a gump of 3 x 2 with its size
    // in the extra).
    const Bytes first = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes second = {9, 10, 11, 12};
    Bytes mul = first;
    mul.insert(mul.end(), second.begin(), second.end());
    Bytes idx;
    ByteWriter w(idx);
    PutIndexRecord(w, {0, 8, (3 << 16) | 2});
    PutIndexRecord(w, {});
    PutIndexRecord(w, {8, 4, (5 << 16) | 1});
    test::WriteFileBytes(dir / "gumpidx.mul", idx);
    test::WriteFileBytes(dir / "gumpart.mul", mul);

    for (auto kind : {PackagedKind::Gump, PackagedKind::Art, PackagedKind::Sound}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto entries =
            PackageEntriesFromClassicPair(kind, dir / "gumpidx.mul", dir / "gumpart.mul", PackageCompression::Zlib);
        ASSERT_TRUE(entries) << entries.error();
        ASSERT_EQ(entries->size(), 2u);
        EXPECT_EQ((*entries)[1].hash, PackageNameHash(PackagedEntryName(kind, 2)));
        ASSERT_TRUE(WritePackageContainer(dir / "out.uop", *entries));
        PackageContainer container;
        ASSERT_TRUE(container.Open(dir / "out.uop"));
        auto read = container.Read(*container.Find(PackagedEntryName(kind, 0)));
        ASSERT_TRUE(read) << read.error();
        if (kind == PackagedKind::Gump) {
            EXPECT_EQ(Le32(*read, 0), 3u);
            EXPECT_EQ(Le32(*read, 4), 2u);
            EXPECT_EQ(Bytes(read->begin() + 8, read->end()), first);
        } else {
            EXPECT_EQ(*read, first);
        }
        auto back = ClassicEntryFromPackaged(kind, *container.Read(*container.Find(PackagedEntryName(kind, 2))));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->data, second);
        EXPECT_EQ(back->extra, kind == PackagedKind::Gump ? (5 << 16) | 1 : 0);
        EXPECT_EQ(container.Find(PackagedEntryName(kind, 1)), nullptr);
    }
    EXPECT_EQ(PackagedEntryName(PackagedKind::Art, 0x4000), ArtEntryName(0x4000));
    EXPECT_FALSE(ClassicEntryFromPackaged(PackagedKind::Gump, Bytes{1, 2, 3}));

    // A record past the end of the data is named.
    Bytes bad = idx;
    Put32(bad, 24 + 4, 40);
    test::WriteFileBytes(dir / "bad.idx", bad);
    auto refused = PackageEntriesFromClassicPair(PackagedKind::Gump, dir / "bad.idx", dir / "gumpart.mul");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("record 2"), std::string::npos) << refused.error();
}

} // namespace
} // namespace quarnel
