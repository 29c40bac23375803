// Art, gumps, sounds and multis read from newer clients' package containers:
// the same entries, numbers, extras and blocks as from the classic pair the
// container was made of, and the container entries' own oddities.

#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/package_container.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace quarnel {
namespace {

using test::TempDir;

// A classic pair of count records; the entries given hold their bytes and
// extra, the others are absent.
struct Pair {
    Bytes index, data;
    explicit Pair(std::int32_t count) : index(static_cast<std::size_t>(count) * IndexRecord::kSize, 0xFF) {}
    void Set(std::int32_t record, const Bytes &bytes, std::int32_t extra = 0)
    {
        Bytes one;
        ByteWriter w(one);
        PutIndexRecord(w, {static_cast<std::int32_t>(data.size()), static_cast<std::int32_t>(bytes.size()), extra});
        std::copy(one.begin(), one.end(), index.begin() + record * static_cast<std::ptrdiff_t>(IndexRecord::kSize));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    void Write(const std::filesystem::path &indexPath, const std::filesystem::path &dataPath) const
    {
        test::WriteFileBytes(indexPath, index);
        test::WriteFileBytes(dataPath, data);
    }
};

Bytes Art(int w, int h, std::uint8_t red)
{
    Picture p(w, h);
    p.Fill(Rgb{red, 10, 20});
    return *EncodeItemArt(p);
}

// The container of a classic pair, every other entry zlib-compressed.
void PackPair(PackagedKind kind, const std::filesystem::path &index, const std::filesystem::path &data,
              const std::filesystem::path &container)
{
    auto entries = PackageEntriesFromClassicPair(kind, index, data);
    ASSERT_TRUE(entries) << entries.error();
    for (std::size_t i = 0; i < entries->size(); i += 2) (*entries)[i].compression = PackageCompression::Zlib;
    ASSERT_TRUE(WritePackageContainer(container, *entries, 3)); // several tables
}

// What an original holds, entry by entry: number, extra and block bytes.
struct Listed {
    std::int32_t number;
    std::int32_t extra;
    std::optional<Bytes> data;
    friend bool operator==(const Listed &, const Listed &) = default;
};
std::vector<Listed> ListOf(COriginalIndexed &original)
{
    std::vector<Listed> out;
    for (int pos = 0; pos < original.EntryCount(); ++pos) {
        auto block = original.ReadBlock(pos);
        out.push_back({original.EntryNumber(pos), original.EntryRecord(pos).extra,
                       block ? std::optional<Bytes>((*block)->Data()) : std::nullopt});
    }
    return out;
}

TEST(OriginalContainers, HoldWhatThePairsTheyWereMadeOfHold)
{
    TempDir dir;
    // Art: a land tile and items 0, 2 and 70 (records 16384 + n).
    Pair art(16384 + 71);
    art.Set(3, Bytes(2024, 0x11));
    art.Set(16384 + 0, Art(3, 2, 200));
    art.Set(16384 + 2, Art(5, 4, 100));
    art.Set(16384 + 70, Art(1, 1, 50));
    art.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    PackPair(PackagedKind::Art, dir / "ArtIdx.mul", dir / "Art.mul", dir / "artLegacyMUL.uop");
    // Gumps 1, 5 and 12 with their sizes in the extra.
    Pair gumps(13);
    for (std::int32_t n : {1, 5, 12}) {
        Picture p(2 + n, 3);
        p.Fill(Rgb{0, static_cast<std::uint8_t>(n * 10), 255});
        const EncodedGump g = EncodeGump(p);
        gumps.Set(n, g.data, g.extra);
    }
    gumps.Write(dir / "GumpIdx.mul", dir / "GumpArt.mul");
    PackPair(PackagedKind::Gump, dir / "GumpIdx.mul", dir / "GumpArt.mul", dir / "gumpartLegacyMUL.uop");
    // Sounds 0 and 7, their extras the number + 1 as in a client's index.
    Pair sounds(8);
    sounds.Set(0, Bytes(40, 1), 1);
    sounds.Set(7, Bytes(60, 2), 8);
    sounds.Write(dir / "SoundIdx.mul", dir / "Sound.mul");
    PackPair(PackagedKind::Sound, dir / "SoundIdx.mul", dir / "Sound.mul", dir / "soundLegacyMUL.uop");

    COriginalArt artPair, artPacked;
    ASSERT_TRUE(artPair.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul"));
    ASSERT_TRUE(artPacked.LoadContainer(dir / "artLegacyMUL.uop"));
    COriginalGumpArt gumpPair, gumpPacked;
    ASSERT_TRUE(gumpPair.LoadIndex(dir / "GumpIdx.mul", dir / "GumpArt.mul"));
    ASSERT_TRUE(gumpPacked.LoadContainer(dir / "gumpartLegacyMUL.uop"));
    COriginalSound soundPair, soundPacked;
    ASSERT_TRUE(soundPair.LoadIndex(dir / "SoundIdx.mul", dir / "Sound.mul"));
    ASSERT_TRUE(soundPacked.LoadContainer(dir / "soundLegacyMUL.uop"));

    struct Case {
        const char *name;
        COriginalIndexed &pair, &packed;
        std::vector<std::int32_t> numbers;
        const char *pairTitle, *packedTitle;
    };
    const Case cases[] = {
        {"art", artPair, artPacked, {0, 2, 70}, "Art.mul - 3 entries", "artLegacyMUL.uop - 3 entries"},
        {"gumps", gumpPair, gumpPacked, {1, 5, 12}, "GumpArt.mul - 3 entries", "gumpartLegacyMUL.uop - 3 entries"},
        {"sounds", soundPair, soundPacked, {0, 7}, "Sound.mul - 2 entries", "soundLegacyMUL.uop - 2 entries"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.packed.FromContainer());
        EXPECT_FALSE(c.pair.FromContainer());
        EXPECT_EQ(c.pair.GetWindowTitle(), c.pairTitle);
        EXPECT_EQ(c.packed.GetWindowTitle(), c.packedTitle);
        const auto pair = ListOf(c.pair);
        ASSERT_EQ(pair.size(), c.numbers.size());
        for (std::size_t i = 0; i < pair.size(); ++i) EXPECT_EQ(pair[i].number, c.numbers[i]);
        // Sounds keep only their index: no block either way.
        EXPECT_EQ(ListOf(c.packed), pair);
        for (int pos = 0; pos < c.pair.EntryCount(); ++pos)
            EXPECT_EQ(c.packed.EntryRecord(pos).length, c.pair.EntryRecord(pos).length) << pos;
    }
    // The gump blocks carry their size as in the pair, and decode alike.
    auto *gump = static_cast<CBlockGumpArt *>(gumpPacked.GetBlock(2));
    ASSERT_NE(gump, nullptr) << gumpPacked.LastError();
    EXPECT_EQ(gump->extra, GumpExtra(14, 3));
    EXPECT_EQ(gump->GetWindowTitle(), "Gump 12");
    ASSERT_NE(artPacked.GetBlock(2), nullptr);
    EXPECT_EQ(artPacked.GetBlock(2)->GetWindowTitle(), "Art 0x0046") << "item numbers in hexadecimal";
    ASSERT_TRUE(gump->Lock());
    auto *same = static_cast<CBlockGumpArt *>(gumpPair.GetBlock(2));
    ASSERT_TRUE(same && same->Lock());
    EXPECT_EQ(gump->picture->GetPixel(13, 2), same->picture->GetPixel(13, 2));
    EXPECT_NE(gump->picture->GetPixel(13, 2), (Rgb{0, 0, 0}));
}

TEST(OriginalContainers, MultisBecomeTheSameComponentLists)
{
    // Classic multis 0 and 3 in 12-byte records, flags 0 and 1; the
    // container's rows carry cliloc numbers, which are not kept.
    const std::vector<MultiComponent> keep = {{0x4000, 0, 0, 0, 0}, {0x0100, -3, 2, 5, 1}, {0x0101, 1, -1, 20, 1}};
    const std::vector<MultiComponent> boat = {{0x3EAA, 0, -4, 0, 1}};
    TempDir dir;
    Pair pair(4);
    pair.Set(0, EncodeMultiComponents(keep));
    pair.Set(3, EncodeMultiComponents(boat));
    pair.Write(dir / "Multi.idx", dir / "Multi.mul");

    Bytes withClilocs = EncodeMultiCollectionEntry(3, boat);
    withClilocs[8 + 10] = 2; // the row's cliloc count: two numbers follow
    withClilocs.insert(withClilocs.end(), {1, 0, 0, 0, 2, 0, 0, 0});
    std::vector<PackageWriteEntry> entries = {
        {PackageNameHash(MultiEntryName(0)), EncodeMultiCollectionEntry(0, keep), PackageCompression::Zlib},
        {PackageNameHash(MultiEntryName(3)), withClilocs, PackageCompression::None},
        // The housing catalogue is not a multi.
        {PackageNameHash("build/multicollection/housing.bin"), Bytes(30, 7), PackageCompression::Zlib}};
    ASSERT_TRUE(WritePackageContainer(dir / "MultiCollection.uop", entries));

    COriginalMulti fromPair, fromPacked;
    ASSERT_TRUE(fromPair.LoadIndex(dir / "Multi.idx", dir / "Multi.mul"));
    ASSERT_TRUE(fromPacked.LoadContainer(dir / "MultiCollection.uop"));
    ASSERT_EQ(fromPacked.EntryCount(), 2);
    for (int pos = 0; pos < 2; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(fromPacked.EntryNumber(pos), fromPair.EntryNumber(pos));
        auto *a = static_cast<CBlockMulti *>(fromPair.GetBlock(pos));
        auto *b = static_cast<CBlockMulti *>(fromPacked.GetBlock(pos));
        ASSERT_TRUE(a && b) << fromPacked.LastError();
        EXPECT_EQ(b->Data(), a->Data());
        ASSERT_TRUE(b->Lock());
        EXPECT_EQ(b->components, pos == 0 ? keep : boat);
    }
    EXPECT_EQ(fromPacked.recordSize, COriginalMulti::kOwnRecordSize);
}

TEST(OriginalContainers, MultiCollectionRows)
{
    auto row = [](std::uint16_t flags, std::uint32_t clilocs) {
        Bytes out;
        ByteWriter w(out);
        w.U16(0x1234), w.I16(-1), w.I16(2), w.I16(-3), w.U16(flags), w.U32(clilocs);
        for (std::uint32_t i = 0; i < clilocs; ++i) w.U32(1000 + i);
        return out;
    };
    auto entry = [](std::uint32_t rows, std::initializer_list<Bytes> parts) {
        Bytes out;
        ByteWriter w(out);
        w.U32(77), w.U32(rows);
        for (const Bytes &p : parts) w.Append(p);
        return out;
    };
    struct Case {
        const char *name;
        Bytes entry;
        std::optional<std::vector<std::uint32_t>> flags; // none: refused
    };
    const Case cases[] = {
        {"bit 0 set is a classic 0, clear a classic 1; 0x100 is dropped",
         entry(4, {row(1, 0), row(0, 0), row(0x101, 0), row(0x100, 3)}), std::vector<std::uint32_t>{0, 1, 0, 1}},
        {"no rows", entry(0, {}), std::vector<std::uint32_t>{}},
        {"bytes after the rows are left", entry(1, {row(0, 0), Bytes(5, 9)}), std::vector<std::uint32_t>{1}},
        {"a header cut short", Bytes{1, 0, 0}, std::nullopt},
        {"more rows than bytes", entry(3, {row(0, 0)}), std::nullopt},
        {"cliloc numbers past the end", entry(1, {row(0, 1)}), std::nullopt},
        {"a cliloc count too large for any entry", entry(1, {row(0, 0) /* count patched below */}), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.entry;
        if (std::string_view(c.name).starts_with("a cliloc count")) bytes[8 + 13] = 0xFF;
        if (std::string_view(c.name).starts_with("cliloc numbers past")) bytes.pop_back();
        auto decoded = DecodeMultiCollectionEntry(bytes);
        if (!c.flags) {
            ASSERT_FALSE(decoded);
            EXPECT_FALSE(decoded.error().empty());
            continue;
        }
        ASSERT_TRUE(decoded) << decoded.error();
        ASSERT_EQ(decoded->size(), c.flags->size());
        for (std::size_t i = 0; i < decoded->size(); ++i) {
            EXPECT_EQ((*decoded)[i], (MultiComponent{0x1234, -1, 2, -3, (*c.flags)[i]})) << i;
        }
    }
    // A row that runs past the entry is named with its offset.
    auto cut = DecodeMultiCollectionEntry(entry(2, {row(0, 0), Bytes(4, 0)}));
    ASSERT_FALSE(cut);
    EXPECT_NE(cut.error().find("row 1 of 2, at offset 22"), std::string::npos) << cut.error();
}

TEST(OriginalContainers, GumpEntriesOfOtherShapes)
{
    // Gump 9834 under its 7-digit name, gump 3 too short for its size, and
    // gump 4 whose size and data lie in a compressed entry.
    Picture p(6, 2);
    p.Fill(Rgb{255, 0, 0});
    const EncodedGump g = EncodeGump(p);
    const Bytes packed = PackagedEntryBytes(PackagedKind::Gump, g.data, g.extra);
    std::vector<PackageWriteEntry> entries = {
        {PackageNameHash("build/gumpartlegacymul/0009834.tga"), packed, PackageCompression::None},
        {PackageNameHash(GumpEntryName(3)), Bytes{6, 0, 0}, PackageCompression::None},
        {PackageNameHash(GumpEntryName(4)), packed, PackageCompression::Zlib}};
    TempDir dir;
    ASSERT_TRUE(WritePackageContainer(dir / "gumps.uop", entries));

    COriginalGumpArt gumps;
    ASSERT_TRUE(gumps.LoadContainer(dir / "gumps.uop"));
    ASSERT_EQ(gumps.EntryCount(), 3);
    EXPECT_EQ((std::vector<std::int32_t>{gumps.EntryNumber(0), gumps.EntryNumber(1), gumps.EntryNumber(2)}),
              (std::vector<std::int32_t>{3, 4, 9834}));
    EXPECT_EQ(gumps.EntryRecord(1).extra, g.extra);
    EXPECT_EQ(gumps.EntryRecord(2).extra, g.extra);
    EXPECT_EQ(gumps.EntryRecord(2).length, static_cast<std::int32_t>(g.data.size()));
    for (int pos : {1, 2}) {
        CBlock *block = gumps.GetBlock(pos);
        ASSERT_NE(block, nullptr) << gumps.LastError();
        EXPECT_EQ(block->Data(), g.data);
    }
    // Listed, but its block says what is wrong and where.
    EXPECT_EQ(gumps.EntryRecord(0).extra, 0);
    EXPECT_EQ(gumps.GetBlock(0), nullptr);
    EXPECT_NE(gumps.LastError().find("gumps.uop: entry 3:"), std::string::npos) << gumps.LastError();
    EXPECT_NE(gumps.LastError().find("too short"), std::string::npos) << gumps.LastError();

    // Extraction reads the container the same way: two pictures, one skip.
    auto report = gumps.Extract(dir / "out", {}, 2);
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ(report->written, 2);
    EXPECT_EQ(report->skipped, 1);
}

TEST(OriginalContainers, GumpsUnderEitherSpellingOnBothSidesOfALookupChunk)
{
    // 4095 and 4096 under the 7-digit name only, 4097 under the 8-digit one,
    // 5000 under both: the 8-digit entry is the one listed.
    const auto entry = [](std::string name, std::size_t bytes) {
        return PackageWriteEntry{PackageNameHash(name), Bytes(bytes, 1), PackageCompression::None};
    };
    std::vector<PackageWriteEntry> entries = {
        entry("build/gumpartlegacymul/0004095.tga", 12), entry("build/gumpartlegacymul/0004096.tga", 13),
        entry(GumpEntryName(4097), 14), entry("build/gumpartlegacymul/0005000.tga", 15),
        entry(GumpEntryName(5000), 16)};
    TempDir dir;
    ASSERT_TRUE(WritePackageContainer(dir / "gumps.uop", entries));
    COriginalGumpArt gumps;
    ASSERT_TRUE(gumps.LoadContainer(dir / "gumps.uop"));
    ASSERT_EQ(gumps.EntryCount(), 4);
    std::vector<std::int32_t> numbers, lengths;
    for (int pos = 0; pos < gumps.EntryCount(); ++pos) {
        numbers.push_back(gumps.EntryNumber(pos));
        lengths.push_back(gumps.EntryRecord(pos).length);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{4095, 4096, 4097, 5000}));
    // A gump's entry holds 8 bytes of size in front of its data.
    EXPECT_EQ(lengths, (std::vector<std::int32_t>{4, 5, 6, 8}));
}

// Tens of thousands of entries have their starts read on several threads:
// each gump's size and each picture's lands on its own number, the odd ones
// out (too short, compressed) included.
TEST(OriginalContainers, ManyEntriesKeepTheirOwnSizes)
{
    constexpr std::uint32_t kCount = 30000; // more than one thread's share
    constexpr std::uint32_t kShort = 12345;
    const auto sizeOf = [](std::uint32_t n) {
        return std::pair<int, int>(1 + static_cast<int>(n % 37), 1 + static_cast<int>(n % 11));
    };
    std::vector<PackageWriteEntry> gumps, art;
    for (std::uint32_t n = 0; n < kCount; ++n) {
        const auto [w, h] = sizeOf(n);
        const auto compression = n % 7 == 3 ? PackageCompression::Zlib : PackageCompression::None;
        const Bytes gump =
            n == kShort ? Bytes{6, 0, 0} : PackagedEntryBytes(PackagedKind::Gump, Bytes(4, 1), (w << 16) | h);
        gumps.push_back({PackageNameHash(GumpEntryName(n)), gump, compression});
        art.push_back({PackageNameHash(ArtEntryName(0x4000 + n)), Art(w, h, 50), compression}); // items
    }
    TempDir dir;
    ASSERT_TRUE(WritePackageContainer(dir / "gumpartLegacyMUL.uop", gumps));
    ASSERT_TRUE(WritePackageContainer(dir / "artLegacyMUL.uop", art));

    COriginalGumpArt gumpArt;
    ASSERT_TRUE(gumpArt.LoadContainer(dir / "gumpartLegacyMUL.uop"));
    ASSERT_EQ(gumpArt.EntryCount(), static_cast<int>(kCount));
    COriginalArt items;
    ASSERT_TRUE(items.LoadContainer(dir / "artLegacyMUL.uop"));
    ASSERT_EQ(items.EntryCount(), static_cast<int>(kCount));
    const auto itemSizes = items.EntrySizes(0, items.EntryCount());
    int wrong = 0;
    for (int pos = 0; pos < static_cast<int>(kCount); ++pos) {
        const auto n = static_cast<std::uint32_t>(gumpArt.EntryNumber(pos));
        const auto [w, h] = sizeOf(n);
        const std::int32_t extra = n == kShort ? 0 : (w << 16) | h;
        if (gumpArt.EntryRecord(pos).extra != extra) ++wrong;
        const auto &size = itemSizes[static_cast<std::size_t>(pos)];
        const auto [itemW, itemH] = sizeOf(static_cast<std::uint32_t>(items.EntryNumber(pos)));
        if (!size || size->width != itemW || size->height != itemH) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(OriginalContainers, FolderLoadsTakeThePairFirstThenTheContainer)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "a file removed while it is open keeps its name until it is closed under Wine (older Windows rules)";
#endif
    TempDir dir;
    Pair pair(16384 + 2);
    pair.Set(16384 + 1, Art(2, 2, 9));
    pair.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    // The container holds another item, so that the source shows.
    Pair other(16384 + 6);
    other.Set(16384 + 5, Art(2, 2, 9));
    other.Write(dir / "o.idx", dir / "o.mul");
    PackPair(PackagedKind::Art, dir / "o.idx", dir / "o.mul", dir / "ARTLEGACYMUL.UOP");

    COriginalFiles files;
    ASSERT_TRUE(files.LoadFromFolder(OriginalKind::Art, dir.Path()));
    EXPECT_EQ(files.art->EntryNumber(0), 1);
    EXPECT_EQ(files.SourceOf(OriginalKind::Art), dir / "ArtIdx.mul");

    // Without the pair, the container, found without regard to case.
    std::filesystem::remove(dir / "Art.mul");
    ASSERT_TRUE(files.LoadFromFolder(OriginalKind::Art, dir.Path()));
    EXPECT_EQ(files.art->EntryNumber(0), 5);
    EXPECT_EQ(files.SourceOf(OriginalKind::Art), dir / "ARTLEGACYMUL.UOP");
    test::FakeTree tree;
    files.art->InsertTreeItem(tree, kTreeRoot);
    ASSERT_EQ(tree.Roots().size(), 1u);
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).label, "ARTLEGACYMUL.UOP");

    // With neither, the message names both.
    std::filesystem::remove(dir / "ARTLEGACYMUL.UOP");
    auto failed = files.LoadFromFolder(OriginalKind::Art, dir.Path());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (dir / "Art.mul").string() + " was not found, nor artLegacyMUL.uop.");
    // A file that is no container is refused by name.
    test::WriteFileText(dir / "MultiCollection.uop", "not a container");
    auto notOne = files.LoadFromFolder(OriginalKind::Multi, dir.Path());
    ASSERT_FALSE(notOne);
    EXPECT_NE(notOne.error().find("MultiCollection.uop"), std::string::npos) << notOne.error();
    // Kinds that come in no container say so.
    EXPECT_FALSE(files.LoadContainer(OriginalKind::TileData, dir / "MultiCollection.uop"));
}

} // namespace
} // namespace quarnel
