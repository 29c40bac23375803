/*
 * Tests the originals that hold pictures, item art and gump art, from index records to exported
 * PNG files. ClientFiles builds an index and data pair, the original loads it, and the tests then
 * ask for entries by position, which skips absent records, or look at what Extract wrote. Most
 * extraction tests use ArtFixture, whose item numbers run three ahead of its positions and whose
 * third entry cannot be decoded. Others write records by hand to reach shared, reordered, empty or
 * misplaced entries. Files are named by position, while progress counts distinct stored entries.
 */
#include "gamefiles/original_art.h"

#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/package_container.h"
#include "imaging/image_file.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace quarnel {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr Rgb kRed{255, 0, 0};

// Builds a client folder: a data file of the given entries and an index
// file whose records point at them (std::nullopt: an empty record).
struct ClientFiles {
    // Item n is record 16384 + n for art, whereas a gump's record number is its own number.
    Bytes index;
    Bytes data;

    // Appends one record and, if there is an entry, its bytes. An empty Bytes differs from
    // std::nullopt: it gives a present record of length 0, which takes a position, while
    // std::nullopt gives offset -1, which takes none.
    void AddRecord(const std::optional<Bytes> &entry, std::int32_t extra = 0)
    {
        ByteWriter w(index);
        if (!entry) {
            w.I32(-1);
            w.I32(0);
            w.I32(0);
            return;
        }
        // The offset is the data size before the entry is added, so the insertion has to come
        // last.
        w.I32(static_cast<std::int32_t>(data.size()));
        w.I32(static_cast<std::int32_t>(entry->size()));
        w.I32(extra);
        data.insert(data.end(), entry->begin(), entry->end());
    }
    // Art records below 16384 are not items. They have to be added before the first item record,
    // or the items would land in the part that the art original passes over.
    void AddLandRecords()
    {
        for (int i = 0; i < 16384; ++i) AddRecord(std::nullopt);
    }
    void Write(const std::filesystem::path &indexPath, const std::filesystem::path &dataPath) const
    {
        WriteFileBytes(indexPath, index);
        WriteFileBytes(dataPath, data);
    }
};

// A w x h item picture with one red pixel at (x, y).
Bytes ArtWithPixel(int w, int h, int x, int y)
{
    Picture picture(w, h);
    picture.SetPixel(x, y, kRed);
    auto encoded = EncodeItemArt(picture);
    EXPECT_TRUE(encoded.ok());
    return *encoded;
}

Picture ReadPng(const std::filesystem::path &path)
{
    auto image = LoadImageFile(path, ImageFormat::Png);
    EXPECT_TRUE(image.ok()) << path << ": " << image.error();
    return *image;
}

// The first load has the 16384 leading records and nothing else, which is a valid index with no
// entries. The second load into the same object replaces that state. Item 6 is absent, so item 7
// moves up to position 6.
TEST(OriginalArt, ReadsItemRecordsOnly)
{
    TempDir dir;
    ClientFiles files;
    files.AddLandRecords();
    files.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    // 16384 records of 12 bytes.
    ASSERT_EQ(files.index.size(), 196608u);

    COriginalArt art;
    ASSERT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul").ok());
    EXPECT_EQ(art.EntryCount(), 0);
    EXPECT_EQ(art.dataPath, (dir / "Art.mul").string());

    // Items 0..7 with item 6 (record 16390) empty.
    for (int item = 0; item < 8; ++item)
        files.AddRecord(item == 6 ? std::nullopt : std::optional<Bytes>(ArtWithPixel(item + 1, 1, item, 0)));
    files.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    ASSERT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul").ok());
    ASSERT_EQ(art.EntryCount(), 7);
    EXPECT_EQ(art.EntryNumber(0), 0);
    EXPECT_EQ(art.EntryNumber(5), 5);
    EXPECT_EQ(art.EntryNumber(6), 7);

    // Position 6 is item 7, built 8 pixels wide with its red pixel at x = 7.
    CBlock *block = art.GetBlock(6);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetRuntimeClass()->name, "CBlockArt");
    EXPECT_EQ(art.GetBlock(6), block); // cached
    ASSERT_TRUE(block->Lock().ok());
    auto *artBlock = static_cast<CBlockArt *>(block);
    ASSERT_NE(artBlock->picture, nullptr);
    EXPECT_EQ(artBlock->picture->width(), 8);
    EXPECT_EQ(artBlock->picture->GetPixel(7, 0), kRed);
}

// A gump's data does not hold its size; the record's extra does. It therefore has to reach the
// block before Lock can decode the picture. Record 0 is absent, so position 0 is gump 1.
TEST(OriginalGumpArt, BlocksCarryTheRecordsExtra)
{
    TempDir dir;
    Picture picture(3, 2);
    picture.SetPixel(2, 1, kRed);
    EncodedGump gump = EncodeGump(picture);
    ClientFiles files;
    files.AddRecord(std::nullopt);
    files.AddRecord(gump.data, gump.extra);
    files.Write(dir / "GumpIdx.mul", dir / "GumpArt.mul");

    COriginalGumpArt original;
    ASSERT_TRUE(original.LoadIndex(dir / "GumpIdx.mul", dir / "GumpArt.mul").ok());
    ASSERT_EQ(original.EntryCount(), 1);
    EXPECT_EQ(original.EntryNumber(0), 1);
    auto *block = static_cast<CBlockGumpArt *>(original.GetBlock(0));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetRuntimeClass()->name, "CBlockGumpArt");
    EXPECT_EQ(block->extra, gump.extra);
    ASSERT_TRUE(block->Lock().ok());
    EXPECT_EQ(block->picture->GetPixel(2, 1), kRed);
}

TEST(OriginalArt, EntryListStepsOverPositions)
{
    TempDir dir;
    ClientFiles files;
    // Gumps 0..299 with every tenth record empty: positions and numbers part.
    for (int n = 0; n < 300; ++n)
        files.AddRecord(n % 10 == 3 ? std::nullopt : std::optional<Bytes>(Bytes{0, 0, 0, 0}), GumpExtra(1, 1));
    files.Write(dir / "GumpIdx.mul", dir / "GumpArt.mul");
    COriginalGumpArt original;
    ASSERT_TRUE(original.LoadIndex(dir / "GumpIdx.mul", dir / "GumpArt.mul").ok());

    test::FakeReportList list;
    original.FillEntryList(list, 100, 200, 2);
    std::vector<std::int64_t> expected;
    // The same selection done by hand: step over positions from 0, not from the first match, and
    // then filter by number.
    for (int pos = 0; pos < original.EntryCount(); pos += 2) {
        const int index = original.EntryNumber(pos);
        if (index >= 100 && index <= 200) expected.push_back(pos);
    }
    ASSERT_EQ(list.RowCount(), static_cast<int>(expected.size()));
    ASSERT_FALSE(expected.empty());
    for (int row = 0; row < list.RowCount(); ++row) {
        const auto pos = static_cast<std::size_t>(list.rows[static_cast<std::size_t>(row)].value);
        EXPECT_EQ(static_cast<std::int64_t>(pos), expected[static_cast<std::size_t>(row)]);
        EXPECT_EQ(list.Cell(row, 0), Format("%5d", original.EntryNumber(pos)));
    }
    // Position 90 holds gump 100; 91 holds 101 and is skipped by the step.
    EXPECT_EQ(list.Cell(0, 0), "  100");
    EXPECT_EQ(list.rows[0].value, 90);
}

TEST(OriginalIndexed, NumbersComeBackFromRunsOfPresentRecords)
{
    // Runs of present records between absent ones, read from a file in
    // pieces and from bytes: numbers and records as the index holds them.
    ClientFiles files;
    std::vector<std::int32_t> present;
    for (int n = 0; n < 70000; ++n) {
        // Every seventh record is absent, and so is the stretch from 65530 to 65539. Two of those
        // ten are absent by the first rule already, so 10008 of the 70000 are missing and 59992
        // remain.
        const bool absent = n % 7 == 3 || (n >= 65530 && n < 65540);
        // The record's own number goes into extra, so a wrong record behind a right number is
        // caught as well.
        files.AddRecord(absent ? std::nullopt : std::optional<Bytes>(Bytes{0, 0, 0, 0}), n);
        if (!absent) present.push_back(n);
    }
    TempDir dir;
    files.Write(dir / "GumpIdx.mul", dir / "GumpArt.mul");
    COriginalGumpArt fromFile;
    ASSERT_TRUE(fromFile.LoadIndex(dir / "GumpIdx.mul", dir / "GumpArt.mul"));
    COriginalGumpArt fromBytes;
    ASSERT_TRUE(fromBytes.LoadIndexFromBytes(files.index, dir / "GumpArt.mul"));
    // Reading the file and reading the same bytes from memory have to agree on count, numbers and
    // records, and neither may put a block in the cache.
    for (const COriginalGumpArt *original : {&fromFile, &fromBytes}) {
        ASSERT_EQ(original->EntryCount(), static_cast<int>(present.size()));
        EXPECT_TRUE(original->NumbersAscend());
        for (int pos = 0; pos < original->EntryCount(); ++pos) {
            ASSERT_EQ(original->EntryNumber(pos), present[static_cast<std::size_t>(pos)]) << pos;
            ASSERT_EQ(original->EntryRecord(pos).extra, present[static_cast<std::size_t>(pos)]) << pos;
        }
        EXPECT_EQ(original->CachedBlockCount(), 0u);
    }

    // The listed positions, a run of positions here, are those a walk over
    // every entry finds.
    for (const auto &[first, last, step] : std::vector<std::tuple<int, int, int>>{
             {0, 999999, 1}, {100, 200, 3}, {65530, 65539, 1}, {69990, 2000000, 4}, {300, 200, 1}}) {
        std::vector<int> expected;
        for (int pos = 0; pos < fromFile.EntryCount(); pos += step) {
            const int n = fromFile.EntryNumber(pos);
            if (n >= first && n <= last) expected.push_back(pos);
        }
        EXPECT_EQ(fromFile.EntryPositions(first, last, step).ToVector(), expected) << first << ".." << last;
    }
}

// Appended entries keep the order of the calls, whatever their numbers. After 5, 6, 2 and -1 the
// numbers no longer ascend, so a range may select positions that are not adjacent.
TEST(OriginalIndexed, AppendedEntriesKeepTheirNumbers)
{
    COriginalGumpArt original;
    auto block = std::make_unique<CBlockGumpArt>();
    // Ownership moves into the original below, but the block itself stays where it is, so this
    // pointer can still be compared afterwards.
    CBlock *kept = block.get();
    original.AppendEntry(5, IndexRecord{0, 0, 0});
    original.AppendEntry(6, IndexRecord{0, 0, 0}, std::move(block));
    original.AppendEntry(2, IndexRecord{0, 0, 0});
    original.AppendEntry(-1, IndexRecord{0, 0, 0});
    EXPECT_FALSE(original.NumbersAscend());
    EXPECT_EQ((std::vector<std::int32_t>{original.EntryNumber(0), original.EntryNumber(1), original.EntryNumber(2),
                                         original.EntryNumber(3)}),
              (std::vector<std::int32_t>{5, 6, 2, -1}));
    EXPECT_EQ(original.CachedBlock(1), kept);
    EXPECT_EQ(original.CachedBlock(0), nullptr);
    EXPECT_EQ(original.PositionOf(kept), 1);
    // Numbers out of order are listed one by one.
    EXPECT_EQ(original.EntryPositions(0, 5, 1).ToVector(), (std::vector<int>{0, 2}));
    // The bounds are signed here: -5 to 5 takes in the entry numbered -1 at position 3, along with
    // 5 and 2.
    EXPECT_EQ(original.EntryPositions(-5, 5, 1).ToVector(), (std::vector<int>{0, 2, 3}));
}

TEST(OriginalArtExtract, RecordsOfNoBytesAreSkippedUnread)
{
    // Two pictures, then a long tail of zero records (entries of no bytes at
    // offset 0), as a damaged index may end.
    TempDir dir;
    ClientFiles files;
    files.AddLandRecords();
    files.AddRecord(ArtWithPixel(2, 2, 1, 1));
    files.AddRecord(ArtWithPixel(3, 1, 0, 0));
    // A zero record is not an absent one, which would have offset -1. Each of the 50000 therefore
    // takes a position, and the count comes to 50002.
    files.index.resize(files.index.size() + 12 * 50000, 0);
    files.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    COriginalArt art;
    ASSERT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul"));
    ASSERT_EQ(art.EntryCount(), 50002);

    int lastDone = 0, lastTotal = 0;
    // The callback returns true to go on. It stores its arguments, so after the run they hold
    // those of the last call.
    auto report = art.Extract(
        dir / "out", [&](int done, int total) { return (lastDone = done), (lastTotal = total), true; }, 3);
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ(report->written, 2);
    EXPECT_EQ(report->skipped, 50000);
    EXPECT_EQ(lastTotal, 2) << "progress counts the pictures decoded";
    EXPECT_EQ(lastDone, 2);
    // Positions 0 and 1 are the two pictures; position 2 is the first zero record and gets no
    // file.
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "Art" / "000001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "Art" / "000002.png"));

    // Nothing but zero records: every one is skipped, none is written.
    COriginalArt empty;
    // The first 16384 records are not items, so the ten behind them are what the original holds.
    Bytes zeros(16384 * 12 + 12 * 10, 0);
    ASSERT_TRUE(empty.LoadIndexFromBytes(zeros, dir / "Art.mul"));
    auto none = empty.Extract(dir / "none", {}, 2);
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(none->written, 0);
    EXPECT_EQ(none->skipped, 10);
}

TEST(OriginalArtExtract, RecordsOutOfOrderStillShareTheirDecoding)
{
    // Records 0 and 3 point at one entry, 1 and 4 at another that lies
    // before it, 2 at a third; offsets go down, so the entries are sorted
    // first. Records with the same offset but another length are apart.
    TempDir dir;
    const Bytes a = ArtWithPixel(2, 2, 0, 0);
    const Bytes b = ArtWithPixel(3, 3, 1, 1);
    const Bytes c = ArtWithPixel(1, 1, 0, 0);
    // The entry of record 1 is laid down first, so offsets go up and down as the records are read:
    // a lies behind b, and c behind both.
    Bytes data = b;
    data.insert(data.end(), a.begin(), a.end());
    data.insert(data.end(), c.begin(), c.end());
    const auto aAt = static_cast<std::int32_t>(b.size());
    const auto cAt = static_cast<std::int32_t>(b.size() + a.size());
    ClientFiles files;
    files.AddLandRecords();
    ByteWriter w(files.index);
    // Writes a record without adding data, which lets several records name the same bytes.
    auto put = [&w](std::int32_t offset, std::size_t length) {
        w.I32(offset), w.I32(static_cast<std::int32_t>(length)), w.I32(0);
    };
    put(aAt, a.size());
    put(0, b.size());
    put(cAt, c.size());
    put(aAt, a.size());
    put(0, b.size());
    put(0, b.size() - 2); // the same place, fewer bytes: a picture of its own
    WriteFileBytes(dir / "ArtIdx.mul", files.index);
    WriteFileBytes(dir / "Art.mul", data);
    COriginalArt art;
    ASSERT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul"));

    int lastTotal = 0;
    auto report = art.Extract(
        dir / "out", [&](int, int total) { return (lastTotal = total), true; }, 2);
    ASSERT_TRUE(report) << report.error();
    // Six records, but four distinct pairs of offset and length: a, b, c and the shortened b.
    EXPECT_EQ(lastTotal, 4);
    // Whether the shortened entry still decodes is left open; it must be counted once, as written
    // or as skipped.
    EXPECT_EQ(report->written + report->skipped, 6);
    const auto file = [&](int pos) { return ReadFileBytes(dir / "out" / "Art" / Format("%06d.png", pos)); };
    // Equal records give equal files under each of their positions, and the two entries must not
    // be mixed up.
    EXPECT_EQ(file(0), file(3));
    EXPECT_EQ(file(1), file(4));
    EXPECT_NE(file(0), file(1));
    EXPECT_EQ(ReadPng(dir / "out" / "Art" / "000002.png").width(), 1);
}

std::string SizeText(const std::optional<DeclaredSize> &size)
{
    return size ? Format("%dx%d", size->width, size->height) : "unknown";
}

// The sizes a listing reads together, as reading each entry alone gives them.
std::vector<std::string> SizesTogetherAndAlone(const COriginalArt &art)
{
    std::vector<std::string> together;
    for (const auto &size : art.EntrySizes(0, art.EntryCount())) together.push_back(SizeText(size));
    std::vector<std::string> alone;
    for (int pos = 0; pos < art.EntryCount(); ++pos) alone.push_back(SizeText(art.EntrySize(pos)));
    EXPECT_EQ(together, alone);
    return together;
}

TEST(OriginalArt, SizesReadTogetherKeepEveryCheckOfTheHeader)
{
    TempDir dir;
    ClientFiles files;
    files.AddLandRecords();
    files.AddRecord(ArtWithPixel(5, 3, 0, 0));
    files.AddRecord(Bytes{1, 0, 0, 0}); // a header cut short after its flag
    files.AddRecord(ArtWithPixel(2, 7, 1, 0));
    files.AddRecord(Bytes{});
    // Taken after the last entry is added. The records below are written straight to the index, so
    // the data keeps this size.
    const auto end = static_cast<std::int32_t>(files.data.size());
    ByteWriter w(files.index);
    // The first entry again (records out of order), a header that runs past
    // the end of the file, one past it and one before its start.
    for (const std::int32_t offset : {0, end - 4, end + 100, -8}) {
        w.I32(offset);
        w.I32(8);
        w.I32(0);
    }
    files.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    COriginalArt art;
    ASSERT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul"));
    // An appended entry's header is in its block.
    auto block = std::make_unique<CBlockArt>();
    // The record has length 0 and says nothing; the size has to come from the block's own bytes.
    // This is the ninth entry, at position 8.
    block->SetData(ArtWithPixel(4, 4, 0, 0));
    art.AppendEntry(9, IndexRecord{0, 0, 0}, std::move(block));
    EXPECT_EQ(SizesTogetherAndAlone(art), (std::vector<std::string>{"5x3", "unknown", "2x7", "unknown", "5x3",
                                                                    "unknown", "unknown", "unknown", "4x4"}));
    // The list starts at the position asked for, so its first element is position 2. Asking for
    // more than the nine entries is allowed.
    EXPECT_EQ(SizeText(art.EntrySizes(2, 40)[0]), "2x7");

    // The same from a container, stored and compressed, with short entries.
    std::vector<PackageWriteEntry> entries;
    const std::vector<std::pair<Bytes, PackageCompression>> items = {
        {ArtWithPixel(5, 3, 0, 0), PackageCompression::None}, {ArtWithPixel(6, 2, 0, 0), PackageCompression::Zlib},
        {Bytes{1, 2, 3}, PackageCompression::None},           {Bytes{1, 2, 3}, PackageCompression::Zlib},
        {ArtWithPixel(1, 9, 0, 0), PackageCompression::Zlib},
    };
    std::vector<std::uint64_t> hashes(items.size());
    // A container finds entries by hash and not by place. The hashes start at the first item
    // record, so that items[k] is loaded as item k.
    COriginalArt::kContainer.entryHashes(COriginalArt::kFirstItemRecord, hashes);
    for (std::size_t k = 0; k < items.size(); ++k) entries.push_back({hashes[k], items[k].first, items[k].second});
    ASSERT_TRUE(WritePackageContainer(dir / "artLegacyMUL.uop", entries));
    COriginalArt packed;
    ASSERT_TRUE(packed.LoadContainer(dir / "artLegacyMUL.uop"));
    // The three-byte entries are too short for a size, whether stored or compressed; for the
    // others, compression makes no difference to the answer.
    EXPECT_EQ(SizesTogetherAndAlone(packed), (std::vector<std::string>{"5x3", "6x2", "unknown", "unknown", "1x9"}));
}

TEST(OriginalArt, TreeNodeAndClassConstants)
{
    COriginalArt art;
    COriginalGumpArt gump;
    struct Case {
        COriginalPictures *original;
        const char *label;
        const char *view;
        const char *className;
    };
    // Both are checked through their common C++ base, yet their registered runtime base is
    // CFlashObj.
    for (const Case &c : {Case{&art, "Art.mul", "CFormViewOriginalArt", "COriginalArt"},
                          Case{&gump, "GumpArt.mul", "CFormViewOriginalGumpArt", "COriginalGumpArt"}}) {
        test::FakeTree tree;
        c.original->InsertTreeItem(tree, kTreeRoot);
        ASSERT_EQ(tree.Roots().size(), 1u);
        const auto &node = tree.NodeAt(tree.Roots()[0]);
        EXPECT_EQ(node.label, c.label);
        EXPECT_EQ(node.image, 5);
        EXPECT_EQ(node.selectedImage, 5);
        EXPECT_EQ(node.data, c.original);
        EXPECT_EQ(c.original->GetImageIndex(), 11);
        EXPECT_STREQ(c.original->GetViewClass(), c.view);
        EXPECT_STREQ(c.original->GetRuntimeClass()->name, c.className);
        EXPECT_EQ(c.original->GetRuntimeClass()->base, &CFlashObj::kClass);
    }
}

// An art original whose first present entry is item 3, with an entry that
// cannot be decoded at position 2.
struct ArtFixture {
    // Declared before art, so it is built first and destroyed last, and the folder object outlives
    // the original that reads from it.
    TempDir dir;
    COriginalArt art;

    explicit ArtFixture(int items = 6)
    {
        ClientFiles files;
        files.AddLandRecords();
        for (int i = 0; i < 3; ++i) files.AddRecord(std::nullopt);
        for (int i = 0; i < items; ++i) {
            // A present record with bytes that are no picture: it takes a position and is counted
            // as skipped, unlike an absent one.
            if (i == 2)
                files.AddRecord(Bytes{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}); // width 0
            else
                files.AddRecord(ArtWithPixel(4 + i, 3, i % 4, i % 3));
        }
        files.Write(dir / "ArtIdx.mul", dir / "Art.mul");
        EXPECT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul").ok());
    }
};

// A skipped entry leaves a gap in the file names; later files do not move up. The numbers follow
// the position and not the item: item 3 is 000000.png.
TEST(OriginalArtExtract, NamesFilesByPositionAndSkipsUndecodable)
{
    ArtFixture f;
    const auto out = f.dir / "out";
    auto report = f.art.Extract(out, {}, 1);
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_EQ(report->folder, out / "Art");
    EXPECT_EQ(report->written, 5);
    EXPECT_EQ(report->skipped, 1);

    // Item 3 is the first present entry and becomes 000000.png.
    EXPECT_EQ(f.art.EntryNumber(0), 3);
    EXPECT_FALSE(std::filesystem::exists(out / "Art" / "000002.png"));
    for (int pos : {0, 1, 3, 4, 5}) {
        SCOPED_TRACE(pos);
        // Position 5, for example, must be 9 wide with red at (1, 2), so a file written under a
        // wrong position would show.
        Picture png = ReadPng(out / "Art" / Format("%06d.png", pos));
        EXPECT_EQ(png.width(), 4 + pos);
        EXPECT_EQ(png.height(), 3);
        const int rx = pos % 4, ry = pos % 3;
        EXPECT_EQ(png.GetPixel(rx, ry), kRed);
        EXPECT_EQ(png.GetAlpha(rx, ry), 255);
        // Empty areas are black and show through.
        const int ex = (rx + 1) % png.width();
        EXPECT_EQ(png.GetPixel(ex, ry), (Rgb{0, 0, 0}));
        EXPECT_EQ(png.GetAlpha(ex, ry), 64);
        // Transparency is carried by the alpha values alone; no colour is marked as the
        // transparent one.
        EXPECT_FALSE(png.transparentColour().has_value());
    }
    // Nothing read for the extraction stays in the cache.
    EXPECT_EQ(f.art.CachedBlockCount(), 0u);

    // An existing folder is used as it is; the files are replaced.
    test::WriteFileText(out / "Art" / "keep.txt", "x");
    ASSERT_TRUE(f.art.Extract(out, {}, 1).ok());
    EXPECT_TRUE(std::filesystem::exists(out / "Art" / "keep.txt"));
}

TEST(OriginalArtExtract, UsesCachedBlocksWithoutTouchingThem)
{
    ArtFixture f;
    // Position 1 is cached and locked in a viewer, and its raw data was
    // replaced by an edit: the extraction writes the cached data.
    auto *cached = static_cast<CBlockArt *>(f.art.GetBlock(1));
    ASSERT_NE(cached, nullptr);
    // Comes before Lock, so the decoded picture is made from the new bytes. The file on disk still
    // holds a picture 5 wide, so a width of 2 in the PNG proves that the cached data was used.
    cached->SetData(ArtWithPixel(2, 2, 1, 1));
    ASSERT_TRUE(cached->Lock().ok());
    const Picture *shown = cached->picture.get();

    ASSERT_TRUE(f.art.Extract(f.dir / "out", {}, 2).ok());
    Picture png = ReadPng(f.dir / "out" / "Art" / "000001.png");
    EXPECT_EQ(png.width(), 2);
    EXPECT_EQ(png.GetPixel(1, 1), kRed);
    // The same block, the same decoded picture and the lock are all still there, so a viewer
    // holding the picture pointer is not left with a stale one.
    EXPECT_EQ(f.art.GetBlock(1), cached);
    EXPECT_EQ(cached->picture.get(), shown);
    EXPECT_TRUE(cached->IsLocked());
}

// Compares the runs by file name and content. The 60 entries include the undecodable one, so 59
// files are expected on both sides; counting the comparisons shows that the second folder has none
// missing.
TEST(OriginalArtExtract, TwoThreadsWriteTheSameFilesAsOne)
{
    ArtFixture f(60);
    auto one = f.art.Extract(f.dir / "one", {}, 1);
    auto two = f.art.Extract(f.dir / "two", {}, 2);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(one->written, two->written);
    EXPECT_EQ(one->skipped, two->skipped);
    std::map<std::string, Bytes> first;
    for (const auto &e : std::filesystem::directory_iterator(f.dir / "one" / "Art"))
        first[e.path().filename().string()] = ReadFileBytes(e.path());
    EXPECT_EQ(first.size(), 59u);
    int compared = 0;
    for (const auto &e : std::filesystem::directory_iterator(f.dir / "two" / "Art")) {
        auto it = first.find(e.path().filename().string());
        ASSERT_NE(it, first.end()) << e.path();
        EXPECT_EQ(ReadFileBytes(e.path()), it->second) << e.path();
        ++compared;
    }
    EXPECT_EQ(compared, 59);
}

TEST(OriginalArtExtract, RecordsSharingAnEntryAreDecodedOnce)
{
    // Records 0, 2 and 3 point at one entry; record 1 at another. Each file
    // is written, and progress counts the entries decoded.
    TempDir dir;
    ClientFiles files;
    files.AddLandRecords();
    const Bytes shared = ArtWithPixel(5, 4, 2, 1);
    files.AddRecord(shared);
    files.AddRecord(ArtWithPixel(3, 3, 0, 0));
    ByteWriter w(files.index);
    // Records 2 and 3 point back at offset 0, where the shared entry lies, without adding data.
    for (int i = 0; i < 2; ++i) {
        w.I32(0);
        w.I32(static_cast<std::int32_t>(shared.size()));
        w.I32(0);
    }
    files.Write(dir / "ArtIdx.mul", dir / "Art.mul");
    COriginalArt art;
    ASSERT_TRUE(art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul").ok());
    ASSERT_EQ(art.EntryCount(), 4);

    int lastTotal = 0;
    auto report = art.Extract(
        dir / "out", [&](int, int total) { return (lastTotal = total), true; }, 2);
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_EQ(report->written, 4);
    EXPECT_EQ(report->skipped, 0);
    // Two distinct entries are decoded for four records, yet written counts all four files.
    EXPECT_EQ(lastTotal, 2);
    const Bytes first = ReadFileBytes(dir / "out" / "Art" / "000000.png");
    EXPECT_EQ(ReadFileBytes(dir / "out" / "Art" / "000002.png"), first);
    EXPECT_EQ(ReadFileBytes(dir / "out" / "Art" / "000003.png"), first);
    EXPECT_EQ(ReadPng(dir / "out" / "Art" / "000000.png").GetPixel(2, 1), kRed);
    EXPECT_EQ(ReadPng(dir / "out" / "Art" / "000001.png").width(), 3);
}

TEST(OriginalArtExtract, ProgressCanStopAndFolderErrorsAreReported)
{
    ArtFixture f(20);
    int calls = 0;
    // The callback returns true twice and false on its third call. By then positions 0, 1 and 2
    // are done, two written and one skipped, and the run ends there. Being stopped is not an
    // error: the report comes back with the counts so far.
    auto stopped = f.art.Extract(
        f.dir / "out",
        [&](int done, int total) {
            EXPECT_EQ(total, 20);
            EXPECT_GE(done, 1);
            return ++calls < 3;
        },
        1);
    ASSERT_TRUE(stopped.ok());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(stopped->written + stopped->skipped, 3);

    int last = 0;
    ASSERT_TRUE(f.art
                    .Extract(
                        f.dir / "all", [&](int done, int) { return (last = done), true; }, 2)
                    .ok());
    // With two threads as well, the last call reports all 20 entries done, including the one that
    // was skipped.
    EXPECT_EQ(last, 20);

    // A regular file stands where the output folder should go, so no Art folder can be made below
    // it.
    test::WriteFileText(f.dir / "file", "x");
    auto failed = f.art.Extract(f.dir / "file", {}, 1);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("file"), std::string::npos);
}

// A file that cannot be written is a failure that names it, not a skipped
// entry, and no entry after it is started.
TEST(OriginalArtExtract, AFileThatCannotBeWrittenEndsTheRun)
{
    ArtFixture f;
    // A folder of that name makes writing position 3 fail. With one thread the entries go in
    // order: 0 and 1 are written, 2 is skipped, 3 fails and 4 is not reached.
    std::filesystem::create_directories(f.dir / "out" / "Art" / "000003.png");
    auto failed = f.art.Extract(f.dir / "out", {}, 1);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("000003.png"), std::string::npos) << failed.error();
    EXPECT_TRUE(std::filesystem::exists(f.dir / "out" / "Art" / "000001.png"));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "out" / "Art" / "000004.png"));
    // No file whose name starts with .qn- may be left behind; rfind with position 0 matches at the
    // start of the name alone.
    for (const auto &e : std::filesystem::directory_iterator(f.dir / "out" / "Art"))
        EXPECT_NE(e.path().filename().string().rfind(".qn-", 0), 0u) << e.path();
}

TEST(OriginalGumpArtExtract, WritesTheSizeFromTheRecord)
{
    TempDir dir;
    Picture picture(5, 3);
    picture.SetPixel(4, 2, kRed);
    EncodedGump gump = EncodeGump(picture);
    ClientFiles files;
    files.AddRecord(gump.data, gump.extra);
    files.AddRecord(std::nullopt);
    files.AddRecord(gump.data, 0);               // no size: skipped
    // The same bytes under a height of 1 decode to the top row. This is record 3 but position 2,
    // as record 1 is absent, hence 000002.png below.
    files.AddRecord(gump.data, GumpExtra(5, 1)); // only the first row
    files.Write(dir / "GumpIdx.mul", dir / "GumpArt.mul");
    COriginalGumpArt original;
    ASSERT_TRUE(original.LoadIndex(dir / "GumpIdx.mul", dir / "GumpArt.mul").ok());

    auto report = original.Extract(dir / "out", {}, 2);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->folder, dir / "out" / "GumpArt");
    EXPECT_EQ(report->written, 2);
    EXPECT_EQ(report->skipped, 1);
    Picture full = ReadPng(dir / "out" / "GumpArt" / "000000.png");
    EXPECT_EQ(full.width(), 5);
    EXPECT_EQ(full.height(), 3);
    EXPECT_EQ(full.GetPixel(4, 2), kRed);
    EXPECT_EQ(full.GetAlpha(4, 2), 255);
    EXPECT_EQ(full.GetAlpha(0, 0), 64); // black run
    // Position 1 is the record with extra 0: without a size it cannot be decoded, so its number
    // stays unused among the files.
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "GumpArt" / "000001.png"));
    Picture cut = ReadPng(dir / "out" / "GumpArt" / "000002.png");
    EXPECT_EQ(cut.width(), 5);
    EXPECT_EQ(cut.height(), 1);
}

} // namespace
} // namespace quarnel
