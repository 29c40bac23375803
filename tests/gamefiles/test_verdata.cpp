/*
 * Checks the Verdata patch file from its bytes up to its lists and views. Entry and Pointers
 * prepare CVerdata objects, the writer lays them out as a count, 20-byte rows and data, and the
 * readers turn such a file back into entries whose content block has the class of its file number.
 * Writing also changes the entries, since their position, size and extra are set to what went into
 * the file. The remaining tests cover rows, tree nodes, thumbnails, the stored form, copying and
 * the batch import host, which is shared state that a test must reset.
 */
#include "gamefiles/verdata.h"

#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_artanim.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_sound.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"
#include "blocks/register.h"
#include "gamefiles/register.h"
#include "gamefiles/verdata_file.h"
#include "gamefiles/verdata_lists.h"
#include "model/archive.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTabs;
using test::FakeTree;

std::unique_ptr<CVerdata> Entry(std::int32_t fileId, std::int32_t blockId, const std::string &name = {},
                                Bytes data = {}, std::int32_t extra = 0)
{
    // The content block already exists after construction with a file number, so its data can be
    // set at once. Data and extra go into the content only; the entry's own position, size and
    // extra are filled in when it is written.
    auto entry = std::make_unique<CVerdata>(fileId);
    entry->blockId = blockId;
    entry->name = name;
    entry->content->SetData(std::move(data));
    entry->content->extra = extra;
    return entry;
}

// The pointers are borrowed: the vector of owners has to outlive them, and whatever the writer
// changes shows up in those same entries.
std::vector<CVerdata *> Pointers(const std::vector<std::unique_ptr<CVerdata>> &entries)
{
    std::vector<CVerdata *> out;
    for (const auto &e : entries) out.push_back(e.get());
    return out;
}

// ---- block numbering -------------------------------------------------------

TEST(VerdataNumbering, StoredBlockNumbersOfEachFile)
{
    struct Case {
        std::int32_t fileId, blockId, stored;
    };
    // Art (4) adds 16384, so 100 is stored as 16484. File 30 stores a group number, 512 + blockId
    // / 32: both 4096 and 4127 fall in group 128 and give 640. The other file numbers here keep
    // the block id unchanged.
    const Case cases[] = {
        {4, 100, 16484}, {4, 0, 16384},     {30, 4096, 640}, {30, 0, 512}, {30, 4127, 640},
        {12, 100, 100},  {6, 35000, 35000}, {2, 7, 7},       {31, 9, 9},   {255, 3, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StoredBlockNumber(c.fileId, c.blockId), c.stored) << c.fileId << "/" << c.blockId;
    }
}

TEST(VerdataNumbering, ReadingConvertsBack)
{
    struct Case {
        std::int32_t fileId, stored, blockId;
    };
    // For file 30 the way back gives the first id of the group: (640 - 512) * 32 = 4096. An id
    // inside a group is therefore not recovered; 4127 would be stored as 640 and come back as
    // 4096.
    const Case cases[] = {
        {4, 16484, 100}, {4, 16384, 0},  {30, 640, 4096},
        {30, 512, 0},    {30, 5, 160}, // a land group reads like the item group of the same number
        {30, 517, 160},  {12, 100, 100}, {6, 35000, 35000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BlockIdFromStored(c.fileId, c.stored), c.blockId) << c.fileId << "/" << c.stored;
    }
}

// ---- writer ----------------------------------------------------------------

TEST(VerdataWriter, EmptyListWritesFourZeroBytes)
{
    test::TempDir dir;
    // An empty list is valid and still writes its count, so the result can be read back as zero
    // entries instead of being refused as cut short.
    ASSERT_TRUE(WriteVerdataFile(dir / "Verdata.mul", {}).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "Verdata.mul"), (Bytes{0, 0, 0, 0}));
    auto read = ReadVerdataFile(dir / "Verdata.mul");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read->empty());
}

TEST(VerdataWriter, ExactBytesOfTwoEntries)
{
    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(4, 100, "a", Bytes(10, 0xAA), 1));
    entries.push_back(Entry(30, 4096, "b", Bytes(6, 0xBB), 7));
    entries[1]->extra = 99; // the content's extra wins
    // A stale size. The row must hold the 10 bytes the content really has, or the position of the
    // next entry would be wrong too.
    entries[0]->size = 12345;

    test::TempDir dir;
    ASSERT_TRUE(WriteVerdataFile(dir / "Verdata.mul", Pointers(entries)).ok());

    Bytes expected;
    ByteWriter w(expected);
    w.I32(2);
    // Each row holds file number, stored block number, position, size and extra. Data starts after
    // the count and two rows, at 4 + 2 * 20 = 44; the second entry follows at 44 + 10 = 54 and the
    // file ends at 60.
    for (std::int32_t v : {4, 16484, 44, 10, 1}) w.I32(v);
    for (std::int32_t v : {30, 640, 54, 6, 7}) w.I32(v);
    w.Append(Bytes(10, 0xAA));
    w.Append(Bytes(6, 0xBB));
    const Bytes written = test::ReadFileBytes(dir / "Verdata.mul");
    EXPECT_EQ(written.size(), 60u);
    EXPECT_EQ(written, expected);
    // The in-memory writer has to give the same bytes as the one that writes to disk, so the two
    // can stand in for each other.
    auto inMemory = WriteVerdataBytes(Pointers(entries));
    ASSERT_TRUE(inMemory.ok());
    EXPECT_EQ(*inMemory, expected);

    // The entries now carry what was written.
    EXPECT_EQ(entries[0]->position, 44);
    EXPECT_EQ(entries[0]->size, 10);
    EXPECT_EQ(entries[1]->position, 54);
    EXPECT_EQ(entries[1]->extra, 7);
}

TEST(VerdataWriter, ContentShorterThanItsSizeIsPaddedSoPositionsStayTrue)
{
    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(99, 1, "", Bytes{1, 2}));
    entries[0]->content->size = 4; // raw data missing its tail
    entries.push_back(Entry(99, 2, "", Bytes{9}));
    test::TempDir dir;
    ASSERT_TRUE(WriteVerdataFile(dir / "v.mul", Pointers(entries)).ok());
    const Bytes written = test::ReadFileBytes(dir / "v.mul");
    ASSERT_EQ(written.size(), 4u + 40u + 5u);
    // Entry 0 takes up bytes 44 to 47, two of data and two zeros. Without the zeros the 9 would
    // land at 46 while its row says 48.
    EXPECT_EQ(Bytes(written.begin() + 44, written.end()), (Bytes{1, 2, 0, 0, 9}));
    EXPECT_EQ(entries[1]->position, 48);
}

TEST(VerdataWriter, BlocksLeftInTheirFileAreCopiedAcrossTheWriteBuffer)
{
    // Bytes a block leaves in the file it came from are read straight into
    // the writer's 1 MiB buffer: pieces larger than it, pieces that end
    // inside it, blocks padded past their stored bytes and an entry running
    // past the end of its file must all come out as the in-memory writer
    // lays them out.
    test::TempDir dir;
    Bytes pattern(3u << 20);
    // i * 7 alone would repeat every 256 bytes, and 1 MiB is a multiple of 256, so a copy that
    // slipped by one whole buffer would look right. The i / 251 term makes such a slip visible.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    test::WriteFileBytes(dir / "source.bin", pattern);
    RandomAccessFile file;
    ASSERT_TRUE(file.Open(dir / "source.bin").ok());
    auto source = std::make_shared<FileBlockSource>(std::move(file), std::size_t{256} << 10);

    // A piece takes stored bytes from offset in the source file and is written as size bytes; the
    // difference has to come out as zeros.
    struct Piece {
        std::uint64_t offset;
        std::int32_t stored;
        std::int32_t size; // as written
        bool patchEntry;   // read from position like a loaded patch file's entry
    };
    // The second piece is 1,348,576 bytes and cannot fit the buffer in one go. The fourth has 10
    // stored bytes and 15 zeros. The fifth ends exactly at the end of the source, and the last
    // starts 100 bytes before that end but claims 400, so 300 zeros follow.
    const Piece pieces[] = {
        {5, 3, 3, false},
        {1000, (1 << 20) + 300'000, (1 << 20) + 300'000, false},
        {17, 200'000, 200'000, false},
        {40, 10, 25, false},
        {pattern.size() - 6, 6, 6, false},
        {pattern.size() - 100, 100, 400, true},
    };
    std::vector<std::unique_ptr<CVerdata>> entries;
    Bytes expectedData;
    for (const Piece &piece : pieces) {
        auto entry = Entry(VerdataFile::Art, static_cast<std::int32_t>(entries.size()));
        // The order matters here: the size is the stored length while the source is attached and
        // is raised to the written length only afterwards. That is how the block can tell its real
        // bytes from its padding.
        entry->content->size = piece.stored;
        if (piece.patchEntry) {
            // A patch entry has no separate stored length. It is read from its position with the
            // full size, so running past the end of the source has to be handled while reading.
            entry->content->position = static_cast<std::int32_t>(piece.offset);
            entry->content->size = piece.size;
            entry->content->SetSource(source);
        } else {
            entry->content->SetStoredSource(source, piece.offset);
            entry->content->size = piece.size;
        }
        expectedData.insert(
            expectedData.end(), pattern.begin() + static_cast<std::ptrdiff_t>(piece.offset),
            pattern.begin() + static_cast<std::ptrdiff_t>(
                                  piece.offset + std::min<std::uint64_t>(piece.stored, pattern.size() - piece.offset)));
        expectedData.resize(expectedData.size() + static_cast<std::size_t>(piece.size - piece.stored), 0);
        entries.push_back(std::move(entry));
    }
    ASSERT_TRUE(WriteVerdataFile(dir / "Verdata.mul", Pointers(entries)).ok());
    const Bytes written = test::ReadFileBytes(dir / "Verdata.mul");
    // Six entries put the first data byte at 4 + 20 * 6 = 124.
    const std::size_t dataStart = 4 + 20 * entries.size();
    ASSERT_EQ(written.size(), dataStart + expectedData.size());
    EXPECT_TRUE(
        std::equal(expectedData.begin(), expectedData.end(), written.begin() + static_cast<std::ptrdiff_t>(dataStart)));
    auto inMemory = WriteVerdataBytes(Pointers(entries));
    ASSERT_TRUE(inMemory.ok());
    EXPECT_EQ(*inMemory, written);
    // Nothing was kept in memory by writing.
    for (const auto &entry : entries) EXPECT_FALSE(entry->content->InMemory());
}

TEST(VerdataWriter, ReplacesAnExistingFileAndLeavesNoTemporary)
{
    test::TempDir dir;
    // The old file is longer than the new one, 100 bytes against 4 + 20 + 4 = 28, so a leftover
    // tail would show in the size.
    test::WriteFileBytes(dir / "Verdata.mul", Bytes(100, 0xFF));
    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(12, 3, "", Bytes{1, 2, 3, 4}, 0x10001));
    ASSERT_TRUE(WriteVerdataFile(dir / "Verdata.mul", Pointers(entries)).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "Verdata.mul").size(), 28u);
    int files = 0;
    // Counting everything in the directory finds a temporary file whatever it is called.
    for (auto &e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// ---- reader ----------------------------------------------------------------

Bytes SectionBytes()
{
    // One tiledata group: 4 leading bytes and 32 records of 37 bytes, 1188 in all. A record's name
    // starts at byte 17, which leaves it 20 bytes.
    Bytes group;
    ByteWriter w(group);
    w.U32(0xDEADBEEF);
    for (int k = 0; k < 32; ++k) {
        Bytes entry(37, 0);
        entry[0] = static_cast<std::uint8_t>(k);
        std::string name = "tile" + std::to_string(k);
        std::copy(name.begin(), name.end(), entry.begin() + 17);
        w.Append(entry);
    }
    return group;
}

TEST(VerdataReader, RoundTripOfEveryFileNumber)
{
    struct Case {
        std::int32_t fileId;
        std::int32_t blockId;
        const RuntimeClass *contentClass;
    };
    const Case cases[] = {
        {2, 10, &CBlockStaticItem::kClass},
        {4, 100, &CBlockArt::kClass},
        {6, 35000, &CBlockAnim::kClass},
        {8, 12, &CBlockSound::kClass},
        {12, 50000, &CBlockGumpArt::kClass},
        {14, 3, &CBlockMulti::kClass},
        {30, 4096, &CBlockTileDataSection::kClass},
        {31, 77, &CBlockArtAnim::kClass},
        {99, 5, &CBlock::kClass},
    };
    std::vector<std::unique_ptr<CVerdata>> entries;
    for (const auto &c : cases) {
        // File 30 needs a well-formed group because it is decoded below. The others get fileId + 3
        // bytes of the value fileId, such as seven bytes of 4 for art, so that an entry given
        // another one's data is noticed.
        Bytes data = c.fileId == 30
                         ? SectionBytes()
                         : Bytes(static_cast<std::size_t>(c.fileId) + 3, static_cast<std::uint8_t>(c.fileId));
        entries.push_back(Entry(c.fileId, c.blockId, "", data, c.fileId * 1000));
    }
    test::TempDir dir;
    ASSERT_TRUE(WriteVerdataFile(dir / "Verdata.mul", Pointers(entries)).ok());

    // Both readers run against the same expectations, so a difference between reading from memory
    // and from disk fails one of the two rounds.
    for (bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes ? "from bytes" : "from file");
        const Bytes file = test::ReadFileBytes(dir / "Verdata.mul");
        auto read = fromBytes ? ReadVerdataBytes(file) : ReadVerdataFile(dir / "Verdata.mul");
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_EQ(read->size(), std::size(cases));
        for (std::size_t i = 0; i < read->size(); ++i) {
            const CVerdata &got = *(*read)[i];
            const CVerdata &want = *entries[i];
            EXPECT_EQ(got.fileId, want.fileId);
            EXPECT_EQ(got.blockId, want.blockId);
            // The expected position and size were never set by the test. The writer stored them in
            // the entries, so this compares the rows on disk with what the writer reported.
            EXPECT_EQ(got.position, want.position);
            EXPECT_EQ(got.size, want.size);
            EXPECT_EQ(got.extra, cases[i].fileId * 1000);
            ASSERT_TRUE(got.content);
            EXPECT_EQ(got.content->GetRuntimeClass(), cases[i].contentClass);
            EXPECT_EQ(*got.content->ReadBytes(), want.content->Data());
            EXPECT_EQ(got.content->position, want.position);
            EXPECT_EQ(got.content->extra, got.extra);
        }
        // The tiledata group knows its items and decodes them when locked.
        auto *section = dynamic_cast<CBlockTileDataSection *>((*read)[6]->content.get());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->firstId, 4096);
        EXPECT_EQ(section->lastId, 4127);
        ASSERT_TRUE(section->Lock());
        ASSERT_NE(section->Tile(3), nullptr);
        EXPECT_EQ(section->Tile(3)->name, "tile3");
    }
}

TEST(VerdataReader, DataInAnyOrderIsReadFromItsPosition)
{
    Bytes file;
    ByteWriter w(file);
    w.I32(2);
    for (std::int32_t v : {99, 1, 47, 2, 0}) w.I32(v); // bytes of entry 0 come last
    for (std::int32_t v : {99, 2, 44, 3, 0}) w.I32(v);
    w.Append(Bytes{7, 8, 9, 5, 6});
    auto read = ReadVerdataBytes(file);
    ASSERT_TRUE(read.ok()) << read.error();
    // Rows end at 44, so 7, 8, 9 lie at 44 to 46 and 5, 6 at 47 and 48. A reader that took the
    // data in row order would give entry 0 the bytes 7, 8.
    EXPECT_EQ(*(*read)[0]->content->ReadBytes(), (Bytes{5, 6}));
    EXPECT_EQ(*(*read)[1]->content->ReadBytes(), (Bytes{7, 8, 9}));
}

TEST(VerdataReader, EntriesSharingBytesAreRead)
{
    // Two entries on the same four bytes and a third on the last two of them.
    Bytes file;
    ByteWriter w(file);
    w.I32(3);
    // Three rows end at 4 + 3 * 20 = 64, where the shared bytes start. The third entry begins two
    // bytes in, at 66.
    for (std::int32_t v : {99, 1, 64, 4, 0}) w.I32(v);
    for (std::int32_t v : {99, 2, 64, 4, 0}) w.I32(v);
    for (std::int32_t v : {99, 3, 66, 2, 0}) w.I32(v);
    w.Append(Bytes{1, 2, 3, 4});
    test::TempDir dir;
    test::WriteFileBytes(dir / "Verdata.mul", file);
    for (bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes ? "from bytes" : "from file");
        auto read = fromBytes ? ReadVerdataBytes(file) : ReadVerdataFile(dir / "Verdata.mul");
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_EQ(read->size(), 3u);
        EXPECT_EQ(*(*read)[0]->content->ReadBytes(), (Bytes{1, 2, 3, 4}));
        EXPECT_EQ(*(*read)[1]->content->ReadBytes(), (Bytes{1, 2, 3, 4}));
        EXPECT_EQ(*(*read)[2]->content->ReadBytes(), (Bytes{3, 4}));
        // Locking reads the bytes; unlocking lets them go until the next lock.
        CBlock &shared = *(*read)[1]->content;
        ASSERT_TRUE(shared.Lock());
        EXPECT_EQ(shared.Data(), (Bytes{1, 2, 3, 4}));
        shared.Unlock();
        EXPECT_FALSE(shared.HasData());
        // Written back, each entry gets bytes of its own.
        std::vector<CVerdata *> entries;
        for (auto &e : *read) entries.push_back(e.get());
        auto written = WriteVerdataBytes(entries);
        ASSERT_TRUE(written);
        // Sharing is not kept: the four shared bytes become 4 + 4 + 2, one run for each entry. The
        // second entry therefore moves from 64 to 68, as the last check of this round shows.
        EXPECT_EQ(written->size(), 64u + 4 + 4 + 2);
        auto again = ReadVerdataBytes(*written);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(*(*again)[1]->content->ReadBytes(), (Bytes{1, 2, 3, 4}));
        EXPECT_EQ((*again)[1]->position, 68);
    }
}

TEST(VerdataReader, DamagedFilesAreRefused)
{
    // The count is given apart from the rows, so it can disagree with them. The data is just
    // zeros, since only the sizes matter here.
    auto header = [](std::int32_t count, std::vector<std::array<std::int32_t, 5>> rows, std::size_t dataBytes) {
        Bytes file;
        ByteWriter w(file);
        w.I32(count);
        for (const auto &r : rows)
            for (std::int32_t v : r) w.I32(v);
        w.Zeros(dataBytes);
        return file;
    };
    struct Case {
        const char *what;
        Bytes file;
    };
    // The limits are tested one byte over. Three rows need 64 bytes, but that file has 4 + 20 + 39
    // = 63. A single row with 4 data bytes makes 28, and position 24 plus size 5 ends at 29. For
    // the huge count, 20 * 0x7FFFFFFF does not fit in 32 bits, so the check must not be done in
    // that width.
    const Case cases[] = {
        {"empty file", {}},
        {"count cut short", {1, 0}},
        {"negative count", header(-1, {}, 0)},
        {"count beyond the end", header(3, {{99, 0, 44, 0, 0}}, 39)},
        {"huge count", header(0x7FFFFFFF, {}, 0)},
        {"position beyond the end", header(1, {{99, 0, 1000, 1, 0}}, 4)},
        {"size beyond the end", header(1, {{99, 0, 24, 5, 0}}, 4)},
        {"negative position", header(1, {{99, 0, -1, 1, 0}}, 4)},
        {"negative size", header(1, {{99, 0, 24, -4, 0}}, 4)},
    };
    test::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A damaged file gives an error and no partial list, and both readers have to name the
        // damage in their message.
        auto fromBytes = ReadVerdataBytes(c.file);
        EXPECT_FALSE(fromBytes.ok());
        EXPECT_NE(fromBytes.error().find("damaged"), std::string::npos) << fromBytes.error();
        test::WriteFileBytes(dir / "Verdata.mul", c.file);
        auto fromFile = ReadVerdataFile(dir / "Verdata.mul");
        EXPECT_FALSE(fromFile.ok());
        EXPECT_NE(fromFile.error().find("damaged"), std::string::npos) << fromFile.error();
    }
}

TEST(VerdataReader, HeadersAloneInFileOrder)
{
    Bytes file;
    ByteWriter w(file);
    w.I32(2);
    // The visitor gets the stored number and the converted id side by side: 0x4007 becomes 7, and
    // 515 becomes (515 - 512) * 32 = 96. Both rows point at the same two bytes, which is allowed.
    for (std::int32_t v : {4, 0x4000 + 7, 44, 2, 1}) w.I32(v);
    for (std::int32_t v : {30, 512 + 3, 44, 2, 9}) w.I32(v);
    w.Append(Bytes{1, 2});
    test::TempDir dir;
    test::WriteFileBytes(dir / "Verdata.mul", file);
    std::vector<std::array<std::int32_t, 6>> seen;
    auto visit = [&](const VerdataHeader &h) {
        seen.push_back({h.fileId, h.storedBlockNumber, h.blockId, h.position, h.size, h.extra});
    };
    ASSERT_TRUE(ForEachVerdataHeader(dir / "Verdata.mul", visit));
    EXPECT_EQ(seen, (std::vector<std::array<std::int32_t, 6>>{{4, 0x4007, 7, 44, 2, 1}, {30, 515, 96, 44, 2, 9}}));

    // A damaged header anywhere shows nothing.
    seen.clear();
    // The offset is 4 for the count, 20 for the first row and 12 for three fields of the second.
    // The first row stays valid, so the empty result shows that the rows are checked before the
    // first one is passed on.
    file[4 + 20 + 12] = 0x7F; // the second entry's size runs past the end
    test::WriteFileBytes(dir / "Verdata.mul", file);
    auto status = ForEachVerdataHeader(dir / "Verdata.mul", visit);
    EXPECT_FALSE(status);
    // The message counts entries from 0, so this is the second row.
    EXPECT_NE(status.error().find("entry 1"), std::string::npos) << status.error();
    EXPECT_TRUE(seen.empty());
}

TEST(VerdataReader, MissingFileGivesTheFileError)
{
    test::TempDir dir;
    auto read = ReadVerdataFile(dir / "nothere.mul");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("nothere.mul"), std::string::npos);
}

// ---- the entry object --------------------------------------------------------

TEST(Verdata, ListRowsAndColumns)
{
    CArrayVerdataArt list;
    auto *art = static_cast<CVerdata *>(list.AddNew());
    art->blockId = 100;
    art->name = "Sword";
    art->position = 44;
    art->size = 10;
    art->extra = 1;
    auto *negative = static_cast<CVerdata *>(list.AddNew());
    // Minus one shows how the columns differ: the first cell keeps its sign within nine
    // characters, while the hex cells show all 32 bits.
    negative->blockId = -1;
    negative->extra = -1;

    FakeReportList view;
    list.FillListView(view);
    EXPECT_TRUE(view.fullRowSelect);
    EXPECT_TRUE(view.gridLines);
    std::vector<std::pair<std::string, int>> columns;
    for (const auto &c : view.columns) columns.emplace_back(c.title, c.width);
    EXPECT_EQ(
        columns,
        (std::vector<std::pair<std::string, int>>{
            {"", 20}, {"Name", 80}, {"Block ID", 80}, {"File ID", 60}, {"Position", 60}, {"Size", 60}, {"Extra", 70}}));
    ASSERT_EQ(view.RowCount(), 2);
    // The first cell is the block id in decimal, padded with zeros to nine places. The Block ID
    // cell has it in decimal and hex, 100 and 64; the numbers after it are hex only, so position
    // 44 reads 2C.
    EXPECT_EQ(view.rows[0].cells, (std::vector<std::string>{"000000100", "Sword", "  100/  64", "       4", "      2C",
                                                            "       A", "       1"}));
    EXPECT_EQ(view.rows[0].image, Icon::Diamond);
    EXPECT_EQ(view.rows[0].data, art);
    EXPECT_EQ(view.Cell(1, 0), "-00000001");
    EXPECT_EQ(view.Cell(1, 2), "   -1/FFFFFFFF");
    EXPECT_EQ(view.Cell(1, 6), "FFFFFFFF");
}

TEST(Verdata, TileDataEntryAddsItsNameToTheRow)
{
    CVerdata entry(255);
    Bytes record(37, 0);
    std::string name = "Chair";
    std::copy(name.begin(), name.end(), record.begin() + 17);
    // The name sits at byte 17 of the 37-byte record, the same place SectionBytes uses.
    entry.content->SetData(record);
    FakeReportList view;
    // The entry is asked for its row directly, without a list to set up the columns, so the seven
    // columns are made here.
    for (int i = 0; i < 7; ++i) view.InsertColumn("c", 10, ColumnAlign::Left);
    entry.FillListView(view);
    // Column 6 is where the art entry above shows its extra. For file 255 the tile's name ends up
    // there.
    EXPECT_EQ(view.Cell(0, 6), "Chair");
}

TEST(Verdata, TreeNodeAndDetailNode)
{
    CVerdata entry(4);
    entry.blockId = 100;
    entry.name = "Sword";
    entry.position = 44;
    entry.size = 10;
    entry.extra = 1;
    FakeTree tree;
    entry.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.Lines(),
              (std::vector<std::string>{"00100,Sword", "  Art", "  Verdata", "    File:4(4)", "    Block:100(64)",
                                        "    Position:44(2C)", "    Size:10(A)", "    Extra:1(1)"}));
    const TreeItem node = tree.Roots()[0];
    EXPECT_EQ(tree.NodeAt(node).image, Icon::Diamond);
    EXPECT_EQ(tree.NodeAt(node).selectedImage, Icon::Diamond);
    EXPECT_EQ(tree.NodeAt(node).data, &entry);
    // The first child belongs to the content and the second holds the entry's own fields, so the
    // detail node is reached as the sibling of the first.
    const TreeItem detail = tree.NextSibling(tree.FirstChild(node));
    EXPECT_EQ(tree.NodeAt(detail).image, 1);
    EXPECT_EQ(tree.NodeAt(detail).selectedImage, 2);
    EXPECT_EQ(tree.NodeAt(tree.FirstChild(detail)).image, 3);

    entry.blockId = 0x1234;
    entry.name = "Axe";
    entry.extra = -1;
    // The update gets the node made before and must refresh both the node's own label and the
    // field lines below it. The number of lines stays the same; 0x1234 shows as 4660 in decimal.
    entry.UpdateTreeItem(tree, node);
    EXPECT_EQ(tree.Lines(),
              (std::vector<std::string>{"04660,Axe", "  Art", "  Verdata", "    File:4(4)", "    Block:4660(1234)",
                                        "    Position:44(2C)", "    Size:10(A)", "    Extra:-1(FFFFFFFF)"}));
}

TEST(Verdata, ListClassesTable)
{
    struct Case {
        std::unique_ptr<CArrayVerdata> list;
        const char *label;
        std::int32_t fileId; // -1: AddNew makes nothing
        const RuntimeClass *contentClass;
    };
    std::vector<Case> cases;
    // The plain list has no file number of its own, so it cannot make an entry: AddNew returns
    // null and the list stays empty.
    cases.push_back({std::make_unique<CArrayVerdata>(), "Unknown", -1, nullptr});
    cases.push_back({std::make_unique<CArrayVerdataAnim>(), "Animations", 6, &CBlockAnim::kClass});
    cases.push_back({std::make_unique<CArrayVerdataArt>(), "Arts", 4, &CBlockArt::kClass});
    cases.push_back({std::make_unique<CArrayVerdataArtAnim>(), "ArtAnims", 31, &CBlockArtAnim::kClass});
    cases.push_back({std::make_unique<CArrayVerdataGumpArt>(), "Gumps", 12, &CBlockGumpArt::kClass});
    cases.push_back({std::make_unique<CArrayVerdataMulti>(), "Multis", 14, &CBlockMulti::kClass});
    cases.push_back({std::make_unique<CArrayVerdataSound>(), "Sounds", 8, &CBlockSound::kClass});
    cases.push_back({std::make_unique<CArrayVerdataStaticItem>(), "StaticItems", 2, &CBlockStaticItem::kClass});
    cases.push_back({std::make_unique<CArrayVerdataTileData>(), "TileData", 255, &CBlockTileData::kClass});
    cases.push_back(
        {std::make_unique<CArrayVerdataTileDataSection>(), "TileData Section", 30, &CBlockTileDataSection::kClass});
    for (auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(c.list->GetViewClass(), "CListFormView");
        // The title contains the number of entries, so it has to be checked before AddNew changes
        // that number.
        EXPECT_EQ(c.list->GetWindowTitle(), std::string(c.label) + " - 0 entries");
        CFlashObj *added = c.list->AddNew();
        if (c.fileId < 0) {
            EXPECT_EQ(added, nullptr);
            EXPECT_TRUE(c.list->empty());
        } else {
            ASSERT_NE(added, nullptr);
            // AddNew returns the base type. The cast holds because the lists in this table make
            // CVerdata entries only.
            auto *entry = static_cast<CVerdata *>(added);
            EXPECT_EQ(entry->fileId, c.fileId);
            EXPECT_EQ(entry->blockId, 0);
            EXPECT_EQ(entry->name, "");
            ASSERT_TRUE(entry->content);
            EXPECT_EQ(entry->content->GetRuntimeClass(), c.contentClass);
            EXPECT_EQ(c.list->size(), 1);
        }
        FakeTree tree;
        c.list->InsertTreeItem(tree, kTreeRoot);
        const auto &root = tree.NodeAt(tree.Roots()[0]);
        EXPECT_EQ(root.label, c.label);
        EXPECT_EQ(root.image, 1);
        EXPECT_EQ(root.data, c.list.get());
    }
}

TEST(Verdata, ListTreeRebuildIsSorted)
{
    CArrayVerdataGumpArt list;
    for (int id : {30, 5, 12}) static_cast<CVerdata *>(list.AddNew())->blockId = id;
    FakeTree tree;
    list.InsertTreeItem(tree, kTreeRoot);
    // Inserting keeps the order of the list, so 30 comes first although 5 is smaller.
    EXPECT_EQ(tree.NodeAt(tree.FirstChild(tree.Roots()[0])).label, "00030,");
    // The first entry gets a new id, so the rebuild has to pick up the change as well as sort: 30,
    // 5, 12 becomes 5, 12, 40.
    static_cast<CVerdata *>(list.at(0))->blockId = 40;
    list.UpdateTreeItem(tree, tree.Roots()[0]);
    std::vector<std::string> labels;
    for (TreeItem c = tree.FirstChild(tree.Roots()[0]); c != kNoTreeItem; c = tree.NextSibling(c))
        labels.push_back(tree.NodeAt(c).label);
    EXPECT_EQ(labels, (std::vector<std::string>{"00005,", "00012,", "00040,"}));
}

TEST(Verdata, TitleTabsAndThumbnail)
{
    CVerdata entry(12);
    entry.name = "Cape";
    entry.blockId = 50000;
    EXPECT_EQ(entry.GetWindowTitle(), "Cape (ID:50000 FILE:12)");
    EXPECT_STREQ(entry.GetViewClass(), "CFormVerdata");
    EXPECT_STREQ(entry.GetDialogClass(), "CDialogVerdata");
    EXPECT_EQ(entry.GetImageIndex(), 1);

    FakeTabs tabs;
    entry.AddTabs(tabs);
    // The content adds its tab before the entry adds its own, which is why the Verdata tab is at
    // index 1.
    EXPECT_EQ(tabs.Labels(), (std::vector<std::string>{"Gump", "Verdata"}));
    EXPECT_EQ(tabs.tabs[1].image, 1);
    EXPECT_EQ(tabs.tabs[1].object, &entry);

    EXPECT_EQ(entry.GetThumbnailSize(), (Size{128, 80}));
    // An entry made without a file number has no content. Its thumbnail is the 16-pixel caption
    // strip alone, while the gump entry is 64 pixels taller.
    CVerdata bare;
    EXPECT_EQ(bare.GetThumbnailSize(), (Size{128, 16}));

    test::FakeSurface wide;
    entry.DrawThumbnail(wide, Rect{0, 0, 128, 80});
    ASSERT_FALSE(wide.fills.empty());
    EXPECT_EQ(wide.fills[0].rect, (Rect{0, 0, 128, 16}));
    ASSERT_EQ(wide.texts.size(), 1u);
    // The caption gives the block id in decimal and hex, 50000 being 0xC350, and then the name.
    EXPECT_EQ(wide.texts[0].text, "50000/C350 Cape");
    EXPECT_EQ(wide.texts[0].font.family, "Arial");
    EXPECT_EQ(wide.texts[0].font.pointSize, 8);

    test::FakeSurface narrow;
    // In a rectangle 99 wide the caption text is left out altogether; at 128 it is drawn.
    entry.DrawThumbnail(narrow, Rect{0, 0, 99, 80});
    EXPECT_TRUE(narrow.texts.empty());
}

TEST(Verdata, StoredFormAndOlderSchema)
{
    // The archive names classes by text, as the bytes written by hand below show, so the classes
    // must be registered before CVerdata and its content can be made again from their names.
    RegisterBlockClasses();
    RegisterGameFileClasses();
    CVerdata entry(4);
    entry.name = "Sword";
    entry.blockId = 100;
    entry.position = 44;
    entry.size = 3;
    entry.extra = 1;
    entry.version = 5;
    entry.content->SetData({1, 2, 3});

    Archive out;
    out.WriteObject(&entry);
    // Reading starts from a copy of the finished bytes in a new archive, so nothing but the stored
    // form can carry the values over.
    Archive in(out.Buffer());
    auto back = in.ReadObjectOf<CVerdata>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Sword");
    EXPECT_EQ(back->fileId, 4);
    EXPECT_EQ(back->blockId, 100);
    EXPECT_EQ(back->position, 44);
    EXPECT_EQ(back->size, 3);
    EXPECT_EQ(back->extra, 1);
    EXPECT_EQ(back->version, 5);
    ASSERT_TRUE(back->content);
    EXPECT_EQ(back->content->GetRuntimeClass(), &CBlockArt::kClass);
    EXPECT_EQ(back->content->Data(), (Bytes{1, 2, 3}));

    // Schema 1: no CFlashObj part after the content.
    Archive old;
    // An object of a class not yet seen in the archive starts with 0xFFFF, a word, the length of
    // the class name and the name itself, 8 characters for CVerdata. The 1 after it is the entry's
    // own schema number.
    old.WriteWord(0xFFFF);
    old.WriteWord(0);
    old.WriteWord(8);
    old.WriteBytes(Bytes{'C', 'V', 'e', 'r', 'd', 'a', 't', 'a'});
    old.WriteInt(1);
    old.WriteString("Old");
    // The first two numbers are file number 12 and block id 7; position, size and extra are zero.
    for (std::int32_t v : {12, 7, 0, 0, 0}) old.WriteInt(v);
    old.WriteWord(0); // no content
    Archive oldIn(old.Buffer());
    auto oldEntry = oldIn.ReadObjectOf<CVerdata>();
    ASSERT_TRUE(oldEntry);
    EXPECT_EQ(oldEntry->name, "Old");
    EXPECT_EQ(oldEntry->blockId, 7);
    // The old form has no version in it, so the entry keeps -1. Together with the check that no
    // bytes remain, this shows the reader did not look for the later part.
    EXPECT_EQ(oldEntry->version, -1);
    EXPECT_EQ(oldIn.Remaining(), 0u);
}

TEST(Verdata, CopyFromIsDeepAndKeepsVersion)
{
    CVerdata source(30);
    source.name = "group";
    source.blockId = 64;
    source.extra = 3;
    source.version = 9;
    source.content->SetData(SectionBytes());
    auto *sourceSection = static_cast<CBlockTileDataSection *>(source.content.get());
    // The range is set by hand because SetData brings only bytes. 64 to 95 are the 32 ids of one
    // group, and the copy must take them over as well.
    sourceSection->firstId = 64;
    sourceSection->lastId = 95;

    CVerdata copy; // as the persistence layer makes it: no content yet
    copy.CopyFrom(source);
    EXPECT_EQ(copy.name, "group");
    EXPECT_EQ(copy.fileId, 30);
    EXPECT_EQ(copy.blockId, 64);
    EXPECT_EQ(copy.extra, 3);
    // The version is not copied: the source has 9, yet the copy still has its own -1.
    EXPECT_EQ(copy.version, -1);
    ASSERT_TRUE(copy.content);
    // Two separate blocks with equal bytes. If the pointer were shared, editing the working copy
    // would change the source.
    ASSERT_NE(copy.content.get(), source.content.get());
    EXPECT_EQ(copy.content->Data(), source.content->Data());
    EXPECT_EQ(static_cast<CBlockTileDataSection *>(copy.content.get())->firstId, 64);

    // A working copy whose content class differs gets one of the source's class.
    CVerdata other(4);
    // This target already holds an art block. Keeping it and copying only the bytes would leave
    // tiledata in a block of the wrong class.
    other.CopyFrom(source);
    EXPECT_EQ(other.content->GetRuntimeClass(), &CBlockTileDataSection::kClass);
    EXPECT_EQ(other.content->Data(), source.content->Data());
}

} // namespace
} // namespace quarnel

namespace quarnel {
namespace {

TEST(Verdata, ArtAndGumpListsOpenTheirBatchThroughTheHost)
{
    // Records each call with a letter for the kind and the list it came from, so a list that opens
    // the wrong batch or passes another target shows up in the comparison.
    struct Host : VerdataBatchHost {
        std::vector<std::pair<char, CArrayVerdata *>> opened;
        void OpenArtBatch(CArrayVerdata &target) override { opened.push_back({'a', &target}); }
        void OpenGumpBatch(CArrayVerdata &target) override { opened.push_back({'g', &target}); }
    } host;
    CArrayVerdataArt art;
    CArrayVerdataGumpArt gumps;
    CArrayVerdataSound sounds;
    art.BatchImport(); // no host: nothing happens
    // The host is held by pointer in state shared by all lists, so one call serves the three of
    // them.
    SetVerdataBatchHost(&host);
    art.BatchImport();
    gumps.BatchImport();
    // Sounds have no batch of their own, so this call must leave no trace in the host.
    sounds.BatchImport();
    // The host is a local object. Leaving the pointer set would let a later BatchImport in the
    // same process call into an object that is gone.
    SetVerdataBatchHost(nullptr);
    const std::vector<std::pair<char, CArrayVerdata *>> expected{{'a', &art}, {'g', &gumps}};
    EXPECT_EQ(host.opened, expected);
}

} // namespace
} // namespace quarnel
