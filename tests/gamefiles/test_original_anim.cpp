/*
 * Tests animation entries from number to file: the arithmetic that turns body, action and
 * direction into an entry number, loading from an index and data pair or from a patch file,
 * listing, titles, and extraction to PNG folders. A loaded original is addressed by position,
 * which counts the present records, while the entry number is the record's place in the index; the
 * tests keep the two apart. MakeClient builds both files in memory, and WriteClient puts them on
 * disk for the tests that read entry data. Extraction tests compare the whole tree of written
 * files and then single pixels of the decoded frames.
 */
#include "gamefiles/original_anim.h"

#include "blocks/anim_test_data.h"
#include "blocks/register.h"
#include "gamefiles/register.h"
#include "gamefiles/verdata_file.h"
#include "imaging/image_file.h"
#include "model/archive.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::BuildAnimEntry;
using test::TempDir;

// An Anim.idx of recordCount records (absent unless given) and its Anim.mul.
struct FakeClient {
    // Twelve bytes a record: offset into data, length and extra, each a 32-bit number.
    Bytes index;
    Bytes data;
};

// Walks the record numbers in order and lays the given entries end to end in the data. With
// entries {1: two bytes, 3: one byte}, record 1 gets offset 0 and record 3 gets offset 2. A key at
// or above recordCount is left out, so the count must exceed the highest key.
FakeClient MakeClient(std::int32_t recordCount, const std::map<std::int32_t, Bytes> &present)
{
    FakeClient client;
    // The writers append straight into the client's two buffers, so data.size() below is already
    // the offset of the next entry.
    ByteWriter idx(client.index);
    ByteWriter mul(client.data);
    for (std::int32_t i = 0; i < recordCount; ++i) {
        auto it = present.find(i);
        if (it == present.end()) {
            // An offset of -1 marks the record as absent; it still takes its twelve bytes, so
            // later records keep their numbers.
            idx.I32(-1);
            idx.I32(0);
            idx.I32(0);
            continue;
        }
        // Must be taken before the entry is appended, or the record would point at the entry's
        // end.
        idx.I32(static_cast<std::int32_t>(client.data.size()));
        idx.I32(static_cast<std::int32_t>(it->second.size()));
        // A value that differs from offset and length, so a test can tell that the third field was
        // read from its own place.
        idx.I32(77);
        mul.Append(it->second);
    }
    return client;
}

// Gives both files the names that the LoadIndex calls in the tests ask for; the folder has to
// exist already.
void WriteClient(const FakeClient &client, const fs::path &folder)
{
    test::WriteFileBytes(folder / "Anim.idx", client.index);
    test::WriteFileBytes(folder / "Anim.mul", client.data);
}

// An empty Anim.mul for tests that never read an entry.
struct EmptyData {
    TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    fs::path path = dir / "Anim.mul";
    EmptyData() { test::WriteFileBytes(path, {}); }
};

// Entry numbers in position order. Nothing is sorted, so the result also shows the order in which
// entries were taken in, which matters for the patch file.
std::vector<std::int32_t> Indexes(const COriginalAnim &original)
{
    std::vector<std::int32_t> out;
    for (int pos = 0; pos < original.EntryCount(); ++pos) out.push_back(original.EntryNumber(pos));
    return out;
}

// Each body holds actions times 5 directions: 110 entries for bodies 0 to 199, 65 for 200 to 399
// and 175 from 400 on. The groups therefore start at entries 0, 22000 (200 * 110) and 35000 (22000
// + 200 * 65).
TEST(AnimNumbering, BodyActionDirectionToEntry)
{
    struct Case {
        std::int64_t body;
        int action, direction;
        std::optional<std::int32_t> entry;
    };
    // Body 201, action 1, direction 2 is 22000 + 65 + 5 + 2 = 22072. At the top, body 12271534
    // ends at 2147483624; the next body's first entry, 2147483625, would still fit in 32 bits, but
    // its last would not, so the whole body is refused.
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 110},
        {3, 0, 0, 330},
        {199, 21, 4, 21999},
        {200, 0, 0, 22000},
        {201, 1, 2, 22072},
        {399, 12, 4, 34999},
        {400, 0, 0, 35000},
        {400, 34, 4, 35174},
        {401, 0, 0, 35175},
        {0, 22, 0, std::nullopt},   // high creatures have 22 actions
        {200, 13, 0, std::nullopt}, // low creatures 13
        {400, 35, 0, std::nullopt}, // people 35
        {400, 0, 5, std::nullopt},
        {400, -1, 0, std::nullopt},
        {-1, 0, 0, std::nullopt},
        {12271534, 34, 4, 2147483624},
        {12271535, 0, 0, std::nullopt}, // its last entry would pass 2^31 - 1
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnimEntryNumber(c.body, c.action, c.direction), c.entry)
            << c.body << "/" << c.action << "/" << c.direction;

    // Bodies 199, 200 and 400 stand at the edges of the groups, where an off-by-one in the
    // grouping would show.
    EXPECT_EQ(AnimEntriesPerBody(*AnimGroupOfBody(199)), 110);
    EXPECT_EQ(AnimEntriesPerBody(*AnimGroupOfBody(200)), 65);
    EXPECT_EQ(AnimEntriesPerBody(*AnimGroupOfBody(400)), 175);
    EXPECT_EQ(AnimActionsPerBody(AnimBodyGroup::LowCreature), 13);

    // Paperdoll gumps: 0xC4E0 is body 400, 0xC4E1 body 401, 0xC418 entry 0.
    EXPECT_EQ(AnimGearFirstEntry(0xC4E0), 35000);
    // 0xC4E0 is 50400, so taking 50000 off the gump number gives the body; the next gump is one
    // body, 175 entries, further.
    EXPECT_EQ(AnimGearFirstEntry(0xC4E1), 35175);
    EXPECT_EQ(AnimGearFirstEntry(0xC418), 0);
}

// 40000 entries cover both creature groups completely and the first 5000 entries of the people
// group, so the inverse is checked across both group borders.
TEST(AnimNumbering, EveryEntryMapsBackToItsPlace)
{
    for (std::int32_t entry = 0; entry < 40000; ++entry) {
        const auto place = AnimPlaceOfEntry(entry);
        ASSERT_TRUE(place);
        ASSERT_EQ(AnimEntryNumber(place->body, place->action, place->direction), entry) << entry;
    }
    // Worked back: 35174 - 35000 = 174, which is action 34 (34 * 5 = 170) and direction 4; 22064 -
    // 22000 = 64 is action 12 and direction 4.
    EXPECT_EQ(AnimPlaceOfEntry(35174), (AnimEntryPlace{400, 34, 4}));
    EXPECT_EQ(AnimPlaceOfEntry(22064), (AnimEntryPlace{200, 12, 4}));
    EXPECT_FALSE(AnimPlaceOfEntry(-1));
}

// Each range keeps the records of its own body group, and loading stops after record 1000000.
// Record 1000001 is present in the index for that reason: it must show up under neither All nor
// Gear.
TEST(AnimIndex, RangesKeepTheirRecords)
{
    // The first and last entry of each creature group, the first of the people group, and both
    // sides of the upper limit.
    const std::map<std::int32_t, Bytes> present = {{0, {1}},     {21999, {2}}, {22000, {3}},   {34999, {4}},
                                                   {35000, {5}}, {40000, {6}}, {1000000, {7}}, {1000001, {8}}};
    const FakeClient client = MakeClient(1000002, present);
    TempDir dir;
    WriteClient(client, dir.Path());
    struct Case {
        AnimRange range;
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        {AnimRange::All, {0, 21999, 22000, 34999, 35000, 40000, 1000000}},
        {AnimRange::High, {0, 21999}},
        {AnimRange::Low, {22000, 34999}},
        {AnimRange::Gear, {35000, 40000, 1000000}},
    };
    for (const auto &c : cases) {
        COriginalAnim original;
        ASSERT_TRUE(original.LoadIndex(dir / "Anim.idx", dir / "Anim.mul", c.range));
        EXPECT_EQ(Indexes(original), c.kept) << static_cast<int>(c.range);
        EXPECT_EQ(original.CachedBlockCount(), 0u) << "loading keeps no block";
    }
}

// Absent records take no position, and an incomplete record at the end of the index is dropped
// without failing the load. Here 5 records make 60 bytes and the tail brings them to 67.
TEST(AnimIndex, AbsentRecordsAndPartialTail)
{
    FakeClient client = MakeClient(5, {{1, {9, 9}}, {3, {8}}});
    client.index.resize(client.index.size() + 7, 0); // a partial record at the end
    EmptyData data;
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndexFromBytes(client.index, data.path));
    EXPECT_EQ(Indexes(original), (std::vector<std::int32_t>{1, 3}));
    // Position 1 is entry 3. Its byte lies behind the two bytes of entry 1, hence offset 2.
    EXPECT_EQ(original.EntryRecord(1).offset, 2);
    EXPECT_EQ(original.EntryRecord(1).length, 1);
    EXPECT_EQ(original.EntryRecord(1).extra, 77);

    // An index of nothing but absent records is a valid file with no entries, and listing it adds
    // no rows.
    COriginalAnim none;
    ASSERT_TRUE(none.LoadIndexFromBytes(MakeClient(50, {}).index, data.path));
    EXPECT_EQ(none.EntryCount(), 0);
    test::FakeReportList list;
    none.FillEntryList(list, 0, 999999, 1);
    EXPECT_EQ(list.RowCount(), 0);
}

// The first call lacks the index and has an existing file as its data; the second has the index
// and lacks the data. Either one missing fails the load, and the error for the missing data file
// names it.
TEST(AnimIndex, MissingFilesAreReported)
{
    TempDir dir;
    test::WriteFileBytes(dir / "Anim.idx", MakeClient(3, {}).index);
    COriginalAnim original;
    EXPECT_FALSE(original.LoadIndex(dir / "missing.idx", dir / "Anim.idx"));
    const auto status = original.LoadIndex(dir / "Anim.idx", dir / "Anim.mul");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("Anim.mul"), std::string::npos);
}

// Rows are chosen by stepping over positions from 0 and then keeping the entry numbers within
// first and last. The cell shows the number padded to five columns, while the row's value is the
// position, which is what GetBlock takes.
TEST(AnimIndex, FillEntryListRows)
{
    std::map<std::int32_t, Bytes> present;
    for (std::int32_t i : {3, 42, 100, 101, 150, 201, 202}) present[i] = {1};
    const FakeClient client = MakeClient(203, present);
    EmptyData data;
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndexFromBytes(client.index, data.path));

    struct Case {
        std::int32_t first, last;
        int step;
        std::vector<std::pair<std::string, std::int64_t>> rows;
    };
    // With 100 to 200 and step 2, positions 0, 2, 4 and 6 hold 3, 100, 150 and 202, so 100 and 150
    // remain; 101 is in range but sits at position 3. The bounds compare as unsigned, so a last of
    // -1 leaves the range open at the top. A step of 0 lists the same rows as a step of 1.
    const std::vector<Case> cases = {
        {0,
         999999,
         1,
         {{"    3", 0}, {"   42", 1}, {"  100", 2}, {"  101", 3}, {"  150", 4}, {"  201", 5}, {"  202", 6}}},
        {100, 200, 2, {{"  100", 2}, {"  150", 4}}}, // positions 0, 2, 4, 6 only
        {42, 42, 1, {{"   42", 1}}},
        {-1, 300, 1, {}}, // -1 is the largest unsigned number
        {0, -1, 3, {{"    3", 0}, {"  101", 3}, {"  202", 6}}},
        {0,
         999999,
         0,
         {{"    3", 0}, {"   42", 1}, {"  100", 2}, {"  101", 3}, {"  150", 4}, {"  201", 5}, {"  202", 6}}},
    };
    for (const auto &c : cases) {
        test::FakeReportList list;
        original.FillEntryList(list, c.first, c.last, c.step);
        std::vector<std::pair<std::string, std::int64_t>> rows;
        for (const auto &row : list.rows) rows.emplace_back(row.cells[0], row.value);
        EXPECT_EQ(rows, c.rows) << c.first << ".." << c.last << " step " << c.step;
    }
}

// CachedBlock looks without reading, whereas GetBlock reads the bytes on the first call and
// returns the same block afterwards. Reading does not decode: the block comes back unlocked, and
// the frames are there after Lock.
TEST(AnimIndex, BlocksAreReadOnFirstUseAndKept)
{
    const Bytes entry = BuildAnimEntry({test::SolidFrame(3, 2, 5)});
    const FakeClient client = MakeClient(3, {{0, {1, 2, 3}}, {2, entry}});
    TempDir dir;
    WriteClient(client, dir.Path());
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndex(dir / "Anim.idx", dir / "Anim.mul"));
    ASSERT_EQ(original.EntryCount(), 2);
    EXPECT_EQ(original.CachedBlock(1), nullptr);

    CBlockAnim *block = original.GetBlock(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Data(), entry);
    // Entry 2 lies behind the three bytes of entry 0. The block's extra stays 0 although the
    // record holds 77.
    EXPECT_EQ(block->position, 3);
    EXPECT_EQ(block->size, static_cast<std::int32_t>(entry.size()));
    EXPECT_EQ(block->extra, 0);
    EXPECT_FALSE(block->IsLocked());
    EXPECT_EQ(original.GetBlock(1), block);
    ASSERT_TRUE(block->Lock());
    EXPECT_EQ(block->FrameCount(), 1);
    // A position past the end yields null and leaves a message in LastError.
    EXPECT_EQ(original.GetBlock(5), nullptr);
    EXPECT_FALSE(original.LastError().empty());
}

// The label is the entry number followed by its place: 555 is 5 * 110 + 5, so body 5, action 1,
// direction 0. A number with no place, such as -1, is shown bare.
TEST(AnimNumbering, EntriesAreNamedByBodyActionAndDirection)
{
    const std::pair<std::int64_t, const char *> labels[] = {
        {0, "0 - body 0, Walk, South"},
        {555, "555 - body 5, Stand, South"},
        {109, "109 - body 0, Die in Flight, North"},
        {22000 + 65 + 7, "22072 - body 201, Run, East"},
        {35000 + 175 * 2 + 174, "35524 - body 402, Fidget 3, North"},
        {-1, "-1"},
    };
    for (const auto &[entry, label] : labels) EXPECT_EQ(AnimEntryLabel(entry), label) << entry;
    // Action 13 is one past the last of a low creature and gives empty text, while a direction
    // past 4 gives a null pointer; callers have to tell these two apart.
    EXPECT_EQ(AnimActionName(AnimBodyGroup::LowCreature, 13), "");
    EXPECT_EQ(AnimDirectionName(5), nullptr);
}

// All 1200 records are present, so here position and entry number are the same. The count in the
// title has a thousands separator.
TEST(AnimIndex, WindowsNameTheFileItsCountAndEachEntry)
{
    std::map<std::int32_t, Bytes> present;
    for (std::int32_t e = 0; e < 1200; ++e) present[e] = {1};
    const FakeClient client = MakeClient(1200, present);
    TempDir dir;
    WriteClient(client, dir.Path());
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndex(dir / "Anim.idx", dir / "Anim.mul"));
    EXPECT_EQ(original.GetWindowTitle(), "Anim.mul - 1,200 entries");
    CBlockAnim *block = original.GetBlock(555);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetWindowTitle(), "Animation 555 - body 5, Stand, South");
    // 556 is 5 * 110 + 6, action 1 and direction 1, one direction on from 555.
    EXPECT_EQ(original.UnreadBlock(556)->GetWindowTitle(), "Animation 556 - body 5, Stand, Southeast");
    EXPECT_EQ(CBlockAnim().GetWindowTitle(), "Animation") << "a block of no file";
}

TEST(AnimOriginalObject, NodeViewAndStoredForm)
{
    // The lookup by class name further down needs the classes registered first.
    RegisterBlockClasses();
    RegisterGameFileClasses();
    COriginalAnim original;
    test::FakeTree tree;
    original.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.Lines(), std::vector<std::string>{"Anim.mul"});
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).image, Icon::Sword);
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).data, &original);
    EXPECT_EQ(original.GetImageIndex(), Icon::MulFile);
    EXPECT_STREQ(original.GetViewClass(), "CFormViewOriginalAnim");
    EXPECT_EQ(original.GetDialogClass(), nullptr);
    EXPECT_EQ(ClassRegistry::Instance().Find("COriginalAnim"), &COriginalAnim::kClass);

    Archive out;
    original.Serialize(out);
    EXPECT_EQ(out.Buffer(), (Bytes{1, 0, 0, 0}));
}

// --- Extraction ------------------------------------------------------------

// Entries of people bodies 400, 401 and 405 and of low body 399; 35001 is
// absent.
FakeClient ExtractClient()
{
    // Palette entries are 15-bit colours with five bits a channel, red highest. Only 5 and 6 are
    // set apart, because the pixel checks below rely on them.
    auto palette = test::TestPalette();
    palette[5] = 0x7C00; // red
    palette[6] = 0x001F; // blue
    std::map<std::int32_t, Bytes> present;
    present[34999] = BuildAnimEntry({test::SolidFrame(2, 2, 5)}, palette);
    present[35000] = BuildAnimEntry({test::SolidFrame(4, 3, 5), test::SolidFrame(2, 2, 6)}, palette);
    present[35174] = BuildAnimEntry({test::SolidFrame(1, 1, 6)}, palette);
    present[35175] = BuildAnimEntry({{3, 1, 6, 4, {{-3, -2, {5, 6}, {}}}, true}}, palette);
    present[35999] = BuildAnimEntry({}, palette); // no frames: a folder and no file
    present[36000] = BuildAnimEntry({test::SolidFrame(2, 2, 5)}, palette);
    // One record more than the highest entry, 36000, so that this entry is still part of the
    // index.
    return MakeClient(36001, present);
}

// Paths are relative and use forward slashes on every platform, and folders end in a slash so that
// an empty one is visible. Directory iteration has no fixed order, so the list is sorted before it
// is compared.
std::vector<std::string> FilesUnder(const fs::path &root)
{
    std::vector<std::string> out;
    for (const auto &item : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(item.path(), root).generic_string() + (item.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

// Writes one folder per body, one per entry below it and one PNG per frame. People bodies are
// numbered from 0, so body 400 is 00000 and 405 is 00005; the low creature keeps its own number
// behind a C, as in C00399.
TEST(AnimExtract, WritesEveryEntry)
{
    TempDir client;
    WriteClient(ExtractClient(), client.Path());
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndex(client / "Anim.idx", client / "Anim.mul"));

    TempDir out;
    std::vector<std::pair<int, int>> progress;
    auto report = original.Extract(out.Path(), [&](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ(report->folder, out / "Anim");
    // Counts the frames written, not the entries: 2 for 35000, 1 each for 34999, 35174, 35175 and
    // 36000, none for 35999. Progress counts entries, which also come to 6 here.
    EXPECT_EQ(report->written, 6);
    EXPECT_EQ(report->skipped, 0);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(6, 6));

    const std::vector<std::string> expected = {
        "Anim/",
        "Anim/00000/",
        "Anim/00000/A_35000/",
        "Anim/00000/A_35000/000.png",
        "Anim/00000/A_35000/001.png",
        "Anim/00000/A_35174/",
        "Anim/00000/A_35174/000.png",
        "Anim/00001/",
        "Anim/00001/A_35175/",
        "Anim/00001/A_35175/000.png",
        "Anim/00005/",
        "Anim/00005/A_35999/",
        "Anim/00005/A_36000/",
        "Anim/00005/A_36000/000.png",
        "Anim/C00399/",
        "Anim/C00399/A_34999/",
        "Anim/C00399/A_34999/000.png",
    };
    EXPECT_EQ(FilesUnder(out.Path()), expected);

    // Frame 0 of 35000: 4 x 3 red, its bottom-centre reference point at
    // (64, 103): columns 62..65, rows 100..102; the marker at (64, 102).
    const auto image = LoadImageFile(out / "Anim/00000/A_35000/000.png", ImageFormat::Png);
    ASSERT_TRUE(image.ok()) << image.error();
    const Picture &canvas = *image;
    ASSERT_EQ(canvas.width(), 128);
    ASSERT_EQ(canvas.height(), 128);
    ASSERT_TRUE(canvas.hasAlpha());
    int opaque = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool inFrame = x >= 62 && x <= 65 && y >= 100 && y <= 102;
            const bool marker = x == 64 && y == 102;
            // The marker lies inside the frame, so it has to be tested first. It keeps the frame's
            // colour and differs in its alpha alone.
            if (marker) {
                EXPECT_EQ(canvas.GetPixel(x, y), (Rgb{255, 0, 0}));
                EXPECT_EQ(canvas.GetAlpha(x, y), 128);
            } else if (inFrame) {
                EXPECT_EQ(canvas.GetPixel(x, y), (Rgb{255, 0, 0})) << x << "," << y;
                EXPECT_EQ(canvas.GetAlpha(x, y), 255);
            } else {
                // Pixels that no frame covers are magenta with alpha 0.
                ASSERT_EQ(canvas.GetAlpha(x, y), 0) << x << "," << y;
                ASSERT_EQ(canvas.GetPixel(x, y), (Rgb{255, 0, 255}));
            }
            opaque += canvas.GetAlpha(x, y) != 0;
        }
    // 4 * 3 pixels; the half-transparent marker counts because its alpha is not 0.
    EXPECT_EQ(opaque, 12);

    // 35175: two pixels, red then blue, at row 103 - 2 = 101, from column 61.
    const auto second = LoadImageFile(out / "Anim/00001/A_35175/000.png", ImageFormat::Png);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->GetPixel(61, 101), (Rgb{255, 0, 0}));
    EXPECT_EQ(second->GetPixel(62, 101), (Rgb{0, 0, 255}));
    EXPECT_EQ(second->GetAlpha(63, 101), 0);

    // The original's blocks were not read into its cache.
    EXPECT_EQ(original.CachedBlockCount(), 0u);
}

// One and two threads must give the same tree and the same bytes. The sizes and colours vary with
// the entry number, so files swapped between entries would be noticed: 35000 has a first frame 9
// wide, 35001 one of width 1.
TEST(AnimExtract, ThreadsGiveTheSameFiles)
{
    std::map<std::int32_t, Bytes> present;
    for (std::int32_t i = 35000; i < 35016; ++i)
        present[i] =
            BuildAnimEntry({test::SolidFrame(static_cast<std::int16_t>(i % 9 + 1), 5, static_cast<std::uint8_t>(i)),
                            test::SolidFrame(3, static_cast<std::int16_t>(i % 7 + 1), 1)});
    TempDir client;
    WriteClient(MakeClient(35016, present), client.Path());
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndex(client / "Anim.idx", client / "Anim.mul"));
    // One cached, locked block: it is exported and left as it was.
    CBlockAnim *cached = original.GetBlock(3);
    ASSERT_TRUE(cached->Lock());

    TempDir single;
    TempDir multi;
    auto one = original.Extract(single.Path(), {}, 1);
    auto two = original.Extract(multi.Path(), {}, 2);
    ASSERT_TRUE(one);
    ASSERT_TRUE(two);
    // 16 entries of two frames each.
    EXPECT_EQ(one->written, 32);
    EXPECT_EQ(two->written, 32);
    const auto files = FilesUnder(single.Path());
    ASSERT_EQ(files, FilesUnder(multi.Path()));
    for (const auto &file : files)
        if (file.back() != '/') {
            EXPECT_EQ(test::ReadFileBytes(single / file), test::ReadFileBytes(multi / file)) << file;
        }
    EXPECT_TRUE(cached->IsLocked());
    EXPECT_EQ(cached->FrameCount(), 2);
}

// A range with no entries still creates the Anim folder and succeeds.
TEST(AnimExtract, RangeHoldersWriteTheEntriesTheyHold)
{
    TempDir client;
    WriteClient(ExtractClient(), client.Path());
    const std::pair<AnimRange, std::vector<std::string>> cases[] = {
        {AnimRange::High, {"Anim/"}},
        {AnimRange::Low, {"Anim/", "Anim/C00399/", "Anim/C00399/A_34999/", "Anim/C00399/A_34999/000.png"}},
    };
    for (const auto &[range, files] : cases) {
        COriginalAnim original;
        ASSERT_TRUE(original.LoadIndex(client / "Anim.idx", client / "Anim.mul", range));
        TempDir out;
        auto report = original.Extract(out.Path());
        ASSERT_TRUE(report);
        EXPECT_EQ(FilesUnder(out.Path()), files);
    }
}

TEST(AnimExtract, UnreadableEntriesAndFoldersAreReported)
{
    // Entries whose data went missing after loading are skipped.
    TempDir client;
    WriteClient(ExtractClient(), client.Path());
    COriginalAnim original;
    ASSERT_TRUE(original.LoadIndex(client / "Anim.idx", client / "Anim.mul"));
    // The index is already in memory, so the records still point at bytes that are gone. Nothing
    // can be decoded, so the 6 skipped are entries, 35999 among them.
    fs::resize_file(client / "Anim.mul", 0);
    TempDir out;
    auto report = original.Extract(out.Path());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->written, 0);
    EXPECT_EQ(report->skipped, 6);

    // The Anim folder cannot be made where a file of that name stands.
    test::WriteFileBytes(out / "blocked", {1});
    auto blocked = original.Extract(out / "blocked");
    EXPECT_FALSE(blocked);
}

// --- Patch file -------------------------------------------------------------

TEST(AnimPatchFile, TakesTheAnimationEntries)
{
    const Bytes first = BuildAnimEntry({test::SolidFrame(2, 2, 1)});
    const Bytes second = BuildAnimEntry({});
    // Owns the entries; the raw pointers handed to WriteVerdataFile are valid as long as this
    // vector keeps them.
    std::vector<std::unique_ptr<CVerdata>> owned;
    auto add = [&](std::int32_t fileId, std::int32_t blockId, const Bytes &bytes) {
        auto entry = std::make_unique<CVerdata>(fileId);
        entry->blockId = blockId;
        entry->content->SetData(bytes);
        owned.push_back(std::move(entry));
    };
    add(VerdataFile::Anim, 35000, first);
    add(VerdataFile::Art, 12, {1, 2, 3, 4});
    add(VerdataFile::Anim, 110, second);
    std::vector<CVerdata *> entries;
    for (auto &e : owned) entries.push_back(e.get());
    TempDir dir;
    ASSERT_TRUE(WriteVerdataFile(dir / "Verdata.mul", entries));

    COriginalAnim original;
    ASSERT_TRUE(original.LoadFromPatchFile(dir / "Verdata.mul"));
    EXPECT_EQ(Indexes(original), (std::vector<std::int32_t>{35000, 110}));
    ASSERT_NE(original.GetBlock(0), nullptr);
    EXPECT_EQ(original.GetBlock(0)->ReadBytes().value(), first);
    EXPECT_EQ(original.GetBlock(1)->ReadBytes().value(), second);
    EXPECT_EQ(original.EntryRecord(0).offset, 0);
    EXPECT_EQ(original.EntryRecord(0).length, 0);

    // A damaged file adds nothing.
    Bytes damaged = test::ReadFileBytes(dir / "Verdata.mul");
    // Cutting the last 10 bytes must fail the load as a whole, and the two entries taken in before
    // stay.
    damaged.resize(damaged.size() - 10);
    EXPECT_FALSE(original.LoadFromPatchBytes(damaged));
    EXPECT_EQ(original.EntryCount(), 2);
    EXPECT_FALSE(original.LoadFromPatchFile(dir / "missing.mul"));
}

} // namespace
} // namespace quarnel
