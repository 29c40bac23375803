#include "gamefiles/anim_importer.h"

#include "blocks/anim_test_data.h"
#include "imaging/image_file.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeThumbnailList;

// A .uop file with one animation record per entry number; each record's
// bytes are the entry number's low byte, so copies can be told apart.
Bytes UopWith(const std::vector<std::int32_t> &entries)
{
    Bytes bytes;
    ByteWriter w(bytes);
    w.Append(Bytes{'U', 'O', 'P', 0});
    w.U32(static_cast<std::uint32_t>(entries.size()));
    w.U32(0);
    for (std::int32_t entry : entries) {
        w.U8(6);
        w.I32(entry);
        w.U32(2);
        w.U32(0);
        w.U8(static_cast<std::uint8_t>(entry));
        w.U8(0xAB);
    }
    return bytes;
}

std::unique_ptr<COriginalAnim> SourceWith(const std::vector<std::int32_t> &entries)
{
    auto source = std::make_unique<COriginalAnim>();
    EXPECT_TRUE(source->LoadFromUopBytes(UopWith(entries)));
    return source;
}

// Per element: -1 for an empty slot, else the first byte of its data.
std::vector<int> Layout(const CArrayBlockAnim &list)
{
    std::vector<int> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list.at(i) ? list.blockAt(i)->Data().at(0) : -1);
    return out;
}

TEST(AnimImporterRange, BodyEditsSetBeginAndEnd)
{
    struct Case {
        AnimEntryRange (*edit)(std::string_view);
        const char *text;
        std::int32_t begin;
        std::int32_t end;
    };
    const Case cases[] = {
        {AnimRangeOfGearGump, "C4E0", 35000, 35174},
        {AnimRangeOfGearGump, "c4e1", 35175, 35349},
        {AnimRangeOfGearGump, "C418", 0, 174},
        {AnimRangeOfGearGump, "", -8785000, -8784826},
        {AnimRangeOfGearGump, "C4E0zz", 35000, 35174},
        // Far past the 32-bit entry numbers: held at the top.
        {AnimRangeOfGearGump, "FFFFFFFF", 2147483647, 2147483647},
        {AnimRangeOfHighBody, "3", 330, 439},
        {AnimRangeOfHighBody, "abc", 0, 109},
        {AnimRangeOfLowBody, "200", 22000, 22064},
        {AnimRangeOfLowBody, "0", 9000, 9064},
        {AnimRangeOfLowBody, "2147483647", 2147483647, 2147483647},
    };
    for (const Case &c : cases) EXPECT_EQ(c.edit(c.text), (AnimEntryRange{c.begin, c.end})) << c.text;
}

TEST(AnimImporter, RebuildListFiltersByRangeAndStep)
{
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.RebuildList("0", "999999", "1"); // no source: nothing
    EXPECT_TRUE(importer.Rows().empty());

    importer.SetSource(SourceWith({10, 11, 12, 13, 14, 20}));
    importer.RebuildList("11", "14", "1");
    EXPECT_EQ(importer.Rows(), (std::vector<AnimSourceRow>{{11, 1}, {12, 2}, {13, 3}, {14, 4}}));
    importer.RebuildList("0", "999999", "2");
    EXPECT_EQ(importer.Rows(), (std::vector<AnimSourceRow>{{10, 0}, {12, 2}, {14, 4}}));
    // A step below 1 counts as 1.
    importer.RebuildList("0", "999999", "0");
    EXPECT_EQ(importer.Rows().size(), 6u);

    FakeReportList list;
    importer.FillSourceList(list);
    ASSERT_EQ(list.rows.size(), 6u);
    EXPECT_EQ(list.Cell(5, 0), "   20");
    EXPECT_EQ(list.rows[5].value, 5);

    FakeThumbnailList thumbnails;
    importer.AddThumbnails(thumbnails);
    ASSERT_EQ(thumbnails.cells.size(), 6u);
    EXPECT_EQ(thumbnails.cells[2].object, importer.RowBlock(2));
    EXPECT_NE(thumbnails.cells[2].object, nullptr);

    importer.ClearList();
    EXPECT_TRUE(importer.Rows().empty());
    EXPECT_EQ(importer.RowBlock(0), nullptr);
}

TEST(AnimImporter, NoThumbnailsFrom10000Rows)
{
    std::vector<std::int32_t> entries(10000);
    for (std::int32_t i = 0; i < 10000; ++i) entries[static_cast<std::size_t>(i)] = i;
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(SourceWith(entries));
    for (auto [last, cells] : {std::pair{9998, 9999u}, std::pair{9999, 0u}}) {
        importer.RebuildList(0, last, 1);
        FakeThumbnailList thumbnails;
        importer.AddThumbnails(thumbnails);
        EXPECT_EQ(thumbnails.cells.size(), cells) << last;
        EXPECT_EQ(importer.ShowsThumbnails(), cells > 0);
    }
}

TEST(AnimImporter, AddSelectedCopiesInListOrderOnce)
{
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(SourceWith({1, 2, 3, 4}));
    importer.RebuildList(0, 100, 1);
    const int selected[] = {3, 1, 3, 9, -1};
    ASSERT_TRUE(importer.AddSelected(selected));
    EXPECT_EQ(Layout(target), (std::vector<int>{2, 4}));
    // Copies, not the source's own blocks.
    EXPECT_NE(target.at(0), importer.RowBlock(1));
    EXPECT_EQ(target.blockAt(0)->Data(), importer.RowBlock(1)->Data());
}

TEST(AnimImporter, AddRunFollowsSourcePositions)
{
    struct Case {
        const char *count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"", {}}, {"0", {}}, {"-3", {}}, {"2", {30, 10}}, {"99", {30, 10, 20}},
    };
    for (const Case &c : cases) {
        CArrayBlockAnim target;
        AnimImporter importer(target);
        // Positions follow the source order, not the entry numbers.
        importer.SetSource(SourceWith({40, 30, 10, 20}));
        importer.RebuildList(0, 100, 1);
        ASSERT_TRUE(importer.AddRun(1, c.count));
        EXPECT_EQ(Layout(target), c.expected) << c.count;
    }

    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(SourceWith({40, 30}));
    importer.RebuildList(0, 100, 1);
    ASSERT_TRUE(importer.AddRun(-1, "5")); // nothing selected
    EXPECT_EQ(target.size(), 0);
}

TEST(AnimImporter, AddAsTypeLaysOutOneBody)
{
    CArrayBlockAnim target;
    target.layoutType = CArrayBlockAnim::kLowCreature;
    target.Add(nullptr); // what the list held before stays in front
    AnimImporter importer(target);
    importer.SetSource(SourceWith({22000, 22001, 22003, 22070}));
    importer.RebuildList("22000", "22064", "1");
    ASSERT_TRUE(importer.AddAsType());

    std::vector<int> expected(66, -1);
    expected[1] = 22000 & 0xFF;
    expected[2] = 22001 & 0xFF;
    expected[4] = 22003 & 0xFF;
    EXPECT_EQ(Layout(target), expected);
}

TEST(AnimImporter, AddAsTypeEdges)
{
    // A list without an action layout gets nothing.
    CArrayBlockAnim free;
    AnimImporter onFree(free);
    onFree.SetSource(SourceWith({0, 1}));
    onFree.RebuildList(0, 10, 1);
    ASSERT_TRUE(onFree.AddAsType());
    EXPECT_EQ(free.size(), 0);

    // An empty source list gives only empty slots.
    for (std::int32_t layout : {65, 110, 175}) {
        CArrayBlockAnim target;
        target.layoutType = layout;
        AnimImporter importer(target);
        ASSERT_TRUE(importer.AddAsType());
        EXPECT_EQ(Layout(target), std::vector<int>(static_cast<std::size_t>(layout), -1));
    }

    // Rows past the layout are left out: exactly T slots are added.
    CArrayBlockAnim high;
    high.layoutType = CArrayBlockAnim::kHighCreature;
    AnimImporter importer(high);
    std::vector<std::int32_t> entries;
    for (std::int32_t e = 330; e < 450; ++e) entries.push_back(e);
    importer.SetSource(SourceWith(entries));
    importer.RebuildList("330", "999999", "1");
    ASSERT_TRUE(importer.AddAsType());
    ASSERT_EQ(high.size(), 110);
    EXPECT_EQ(high.blockAt(109)->Data().at(0), 439 & 0xFF);
}

TEST(AnimImporter, AddAsTypeFromBaseFindsEntriesInAnyOrder)
{
    // A patch file in no particular order, lacking the body's first entry,
    // holding one entry twice and one of the next body.
    CArrayBlockAnim target;
    target.layoutType = CArrayBlockAnim::kLowCreature;
    AnimImporter importer(target);
    auto source = SourceWith({22003, 22065, 22001, 22003});
    source->CachedBlock(source->EntryCount() - 1)->SetData(Bytes{0x77}); // the later copy of 22003
    importer.SetSource(std::move(source));
    importer.RebuildList(22000, 22064, 1);
    ASSERT_TRUE(importer.AddAsType(22000));

    std::vector<int> expected(65, -1);
    expected[1] = 22001 & 0xFF;
    expected[3] = 22003 & 0xFF; // the first row of an entry wins
    EXPECT_EQ(Layout(target), expected);
}

TEST(AnimImporter, UnreadableEntriesAreReported)
{
    // Entries without any data file behind them: every block read fails.
    auto source = std::make_unique<COriginalAnim>();
    for (std::int32_t i = 0; i < 3; ++i) source->AppendEntry(i, IndexRecord{0, 10, 0});

    CArrayBlockAnim target;
    target.layoutType = CArrayBlockAnim::kLowCreature;
    AnimImporter importer(target);
    importer.SetSource(std::move(source));
    importer.RebuildList(0, 100, 1);
    ASSERT_EQ(importer.Rows().size(), 3u);

    const int selected[] = {0, 2};
    const Status status = importer.AddSelected(selected);
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error().empty());
    EXPECT_EQ(target.size(), 0);

    // The layout stays aligned: unreadable entries become empty slots.
    EXPECT_FALSE(importer.AddAsType());
    EXPECT_EQ(target.size(), 65);
}

// Records that claim more than Anim.mul holds, as a damaged or random
// Anim.idx does: the claim is refused before anything is allocated, the
// error names the entry, and no zero-filled block reaches the target.
TEST(AnimImporter, ClientEntriesOutsideAnimMulAreErrors)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "Anim.mul", Bytes(537, 0x11));
    Bytes index;
    ByteWriter w(index);
    const std::int32_t records[][2] = {{0, 100}, {0, 256 * 1024 * 1024}, {500, 38}, {-2, 4}, {537, 0}};
    for (const auto &r : records) {
        w.I32(r[0]);
        w.I32(r[1]);
        w.I32(0);
    }
    // Then random records, most pointing anywhere.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        w.U32(seed);
    }
    test::WriteFileBytes(dir / "Anim.idx", index);

    CArrayBlockAnim target;
    target.layoutType = CArrayBlockAnim::kHighCreature;
    AnimImporter importer(target);
    ASSERT_TRUE(importer.OpenClientFiles(dir / "Anim.mul", dir / "Anim.idx", AnimRange::High));
    importer.RebuildList(0, 109, 1);
    const Status status = importer.AddAsType(0);
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("entry 1 "), std::string::npos) << status.error();
    ASSERT_EQ(target.size(), 110);
    EXPECT_EQ(target.blockAt(0)->Data(), Bytes(100, 0x11));
    EXPECT_EQ(target.at(1), nullptr);
    EXPECT_EQ(target.at(2), nullptr);
    EXPECT_EQ(target.at(3), nullptr);
    ASSERT_NE(target.at(4), nullptr);
    EXPECT_EQ(target.blockAt(4)->size, 0);
    for (int i = 0; i < target.size(); ++i) {
        if (const CBlock *block = target.blockAt(i)) {
            EXPECT_EQ(block->Data().size(), static_cast<std::size_t>(block->size)) << i;
        }
    }

    // Every random record of the whole index either reads inside the file
    // or fails.
    importer.RebuildList(0, 1000000, 1);
    COriginalAnim &source = *importer.Source();
    for (int pos = 0; pos < source.EntryCount(); ++pos) {
        const IndexRecord &entry = source.EntryRecord(pos);
        const bool inside = entry.length >= 0 && entry.offset >= 0 && std::int64_t{entry.offset} + entry.length <= 537;
        auto read = source.ReadBlock(pos);
        EXPECT_EQ(read.ok(), inside || entry.length == 0) << pos;
        if (read) {
            EXPECT_EQ((*read)->Data().size(), static_cast<std::size_t>(entry.length));
        }
    }
}

TEST(AnimImporter, RemovingFromTheTarget)
{
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(SourceWith({1, 2}));
    importer.RebuildList(0, 10, 1);
    importer.AddNoAnim();
    const int both[] = {0, 1};
    ASSERT_TRUE(importer.AddSelected(both));
    importer.AddNoAnim();
    importer.AddNoAnim();
    ASSERT_EQ(Layout(target), (std::vector<int>{-1, 1, 2, -1, -1}));

    // Two empty slots selected: exactly those two go, the third stays.
    const int slots[] = {4, 0, 4};
    importer.RemoveSelected(slots);
    EXPECT_EQ(Layout(target), (std::vector<int>{1, 2, -1}));

    const int block[] = {1, 7, -2};
    importer.RemoveSelected(block);
    EXPECT_EQ(Layout(target), (std::vector<int>{1, -1}));

    importer.RemoveAll();
    EXPECT_EQ(target.size(), 0);
}

TEST(AnimImporter, FailedOpenKeepsTheOldSource)
{
    test::TempDir dir;
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(SourceWith({5}));
    importer.RebuildList(0, 10, 1);
    COriginalAnim *before = importer.Source();

    test::WriteFileBytes(dir / "bad.uop", {1, 2, 3});
    EXPECT_FALSE(importer.OpenUopFile(dir / "bad.uop"));
    EXPECT_FALSE(importer.OpenUopFile(dir / "missing.uop"));
    EXPECT_FALSE(importer.OpenPatchFile(dir / "missing.mul"));
    EXPECT_FALSE(importer.OpenClientFiles(dir / "Anim.mul", dir / "Anim.idx", AnimRange::All));
    EXPECT_EQ(importer.Source(), before);
    EXPECT_EQ(importer.Rows().size(), 1u);

    // A good file replaces the source and empties the list of the old one.
    test::WriteFileBytes(dir / "good.uop", UopWith({7, 8}));
    ASSERT_TRUE(importer.OpenUopFile(dir / "good.uop"));
    EXPECT_NE(importer.Source(), before);
    EXPECT_TRUE(importer.Rows().empty());
    importer.RebuildList(0, 10, 1);
    EXPECT_EQ(importer.Rows().size(), 2u);
}

TEST(AnimExport, EntryFolders)
{
    struct Case {
        std::int32_t entry;
        const char *folder;
    };
    const Case cases[] = {
        {35000, "00000/A_35000"},
        {35174, "00000/A_35174"},
        {35175, "00001/A_35175"},
        {1000000, "05514/A_1000000"},
        // Creatures by their body number: high, then low from body 200.
        {0, "C00000/A_00000"},
        {1320, "C00012/A_01320"},
        {21999, "C00199/A_21999"},
        {22000, "C00200/A_22000"},
        {34999, "C00399/A_34999"},
        // A negative number read from a patch file counts as unsigned.
        {-1, "24542470/A_4294967295"},
    };
    for (const Case &c : cases) EXPECT_EQ(AnimExportEntryFolder(c.entry).generic_string(), c.folder) << c.entry;
}

// A .uop source whose records hold real entries of the given frames.
std::unique_ptr<COriginalAnim> FramesSource(const std::vector<std::pair<std::int32_t, Bytes>> &entries)
{
    Bytes bytes;
    ByteWriter w(bytes);
    w.Append(Bytes{'U', 'O', 'P', 0});
    w.U32(static_cast<std::uint32_t>(entries.size()));
    w.U32(0);
    for (const auto &[entry, data] : entries) {
        w.U8(6);
        w.I32(entry);
        w.U32(static_cast<std::uint32_t>(data.size()));
        w.U32(0);
        w.Append(data);
    }
    auto source = std::make_unique<COriginalAnim>();
    EXPECT_TRUE(source->LoadFromUopBytes(bytes));
    return source;
}

TEST(AnimExport, WritesTheSelectedRowsFrames)
{
    std::vector<std::uint16_t> palette(256, 0);
    palette[5] = 0x7C00; // red
    palette[6] = 0x001F; // blue
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(FramesSource({
        {35175, test::BuildAnimEntry({test::SolidFrame(4, 3, 5), test::SolidFrame(2, 2, 6)}, palette)},
        {1320, test::BuildAnimEntry({test::SolidFrame(1, 1, 6)}, palette)},
        {35000, test::BuildAnimEntry({test::SolidFrame(1, 1, 5)}, palette)},
        {22000, test::BuildAnimEntry({}, palette)}, // no frames: its folder only
    }));
    importer.RebuildList(0, 999999, 1);
    ASSERT_EQ(importer.Rows().size(), 4u);

    test::TempDir out;
    // A stale file of the same name is replaced.
    std::filesystem::create_directories(out / "Anim/00001/A_35175");
    test::WriteFileBytes(out / "Anim/00001/A_35175/000.png", {1, 2, 3});
    std::vector<int> progress;
    const int selected[] = {3, 0, 1, 0, 9};
    auto report = importer.ExportSelected(selected, out.Path(), [&](int done, int total) {
        progress.push_back(done * 100 + total);
        return true;
    });
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ(report->folder, out / "Anim");
    EXPECT_EQ(report->written, 3);
    EXPECT_EQ(report->skipped, 0);
    EXPECT_EQ(progress, (std::vector<int>{103, 203, 303}));

    for (const char *file : {"Anim/00001/A_35175/000.png", "Anim/00001/A_35175/001.png", "Anim/C00012/A_01320/000.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(out / file)) << file;
    EXPECT_TRUE(std::filesystem::is_directory(out / "Anim/C00200/A_22000"));
    EXPECT_TRUE(std::filesystem::is_empty(out / "Anim/C00200/A_22000"));
    EXPECT_FALSE(std::filesystem::exists(out / "Anim/00000")); // row 2 was not selected

    // Frame 0 of 35175 as the extraction draws it: 4 x 3 red above the
    // reference point (64, 103), the marker at (64, 102).
    const auto image = LoadImageFile(out / "Anim/00001/A_35175/000.png", ImageFormat::Png);
    ASSERT_TRUE(image.ok()) << image.error();
    ASSERT_EQ(image->width(), 128);
    ASSERT_EQ(image->height(), 128);
    EXPECT_EQ(image->GetPixel(62, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(image->GetAlpha(62, 100), 255);
    EXPECT_EQ(image->GetAlpha(61, 100), 0);
    EXPECT_EQ(image->GetAlpha(62, 99), 0);
    const auto second = LoadImageFile(out / "Anim/00001/A_35175/001.png", ImageFormat::Png);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->GetPixel(63, 101), (Rgb{0, 0, 255}));

    // No source: the "Anim" folder and nothing else.
    CArrayBlockAnim other;
    AnimImporter empty(other);
    test::TempDir none;
    const int first[] = {0};
    auto nothing = empty.ExportSelected(first, none.Path());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->written, 0);
    EXPECT_TRUE(std::filesystem::is_empty(none / "Anim"));
}

TEST(AnimExport, FailuresNameTheFileOrEntry)
{
    CArrayBlockAnim target;
    AnimImporter importer(target);
    importer.SetSource(FramesSource({{35000, test::BuildAnimEntry({test::SolidFrame(2, 2, 1)})},
                                     {35001, test::BuildAnimEntry({test::SolidFrame(2, 2, 1)})}}));
    importer.RebuildList(0, 999999, 1);
    const int both[] = {0, 1};

    // A frame file that cannot be written stops the export.
    test::TempDir out;
    std::filesystem::create_directories(out / "Anim/00000/A_35000/000.png");
    auto blocked = importer.ExportSelected(both, out.Path());
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("000.png"), std::string::npos) << blocked.error();
    EXPECT_FALSE(std::filesystem::exists(out / "Anim/00000/A_35001"));

    // So does a folder in the way.
    test::TempDir file;
    test::WriteFileBytes(file / "Anim", {0});
    auto noFolder = importer.ExportSelected(both, file.Path());
    ASSERT_FALSE(noFolder);
    EXPECT_NE(noFolder.error().find("Anim"), std::string::npos) << noFolder.error();

    // An entry that cannot be read is named; the others are still written.
    auto source = std::make_unique<COriginalAnim>();
    source->AppendEntry(35000, IndexRecord{0, 10, 0});
    auto readable = std::make_unique<CBlockAnim>();
    readable->SetData(test::BuildAnimEntry({test::SolidFrame(2, 2, 1)}));
    source->AppendEntry(35001, IndexRecord{0, 10, 0}, std::move(readable));
    importer.SetSource(std::move(source));
    importer.RebuildList(0, 999999, 1);
    test::TempDir partial;
    auto unread = importer.ExportSelected(both, partial.Path());
    ASSERT_FALSE(unread);
    EXPECT_NE(unread.error().find("Entry 35000"), std::string::npos) << unread.error();
    EXPECT_NE(unread.error().find("1 files written"), std::string::npos) << unread.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(partial / "Anim/00000/A_35001/000.png"));
}

} // namespace
} // namespace quarnel
