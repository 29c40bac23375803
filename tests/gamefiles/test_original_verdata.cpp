#include "gamefiles/original_verdata.h"

#include "blocks/anim_test_data.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "imaging/image_file.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarnel {
namespace {

using test::FakeTree;

// Builds one entry. fileId decides the list it is later read into and blockId is its number there.
// content exists as soon as the constructor returns, so it can be filled at once.
std::unique_ptr<CVerdata> Entry(std::int32_t fileId, std::int32_t blockId, Bytes data, std::int32_t extra = 0)
{
    auto entry = std::make_unique<CVerdata>(fileId);
    entry->blockId = blockId;
    entry->content->SetData(std::move(data));
    entry->content->extra = extra;
    return entry;
}

// Takes the entries by value, so they are destroyed on return and the raw pointers serve just for
// the write. The check is an EXPECT because an ASSERT needs a function that returns void.
Bytes WritePatch(const test::TempDir &dir, std::vector<std::unique_ptr<CVerdata>> entries)
{
    std::vector<CVerdata *> pointers;
    for (auto &e : entries) pointers.push_back(e.get());
    EXPECT_TRUE(WriteVerdataFile(dir / "Verdata.mul", pointers).ok());
    return test::ReadFileBytes(dir / "Verdata.mul");
}

// Writes the entries as a patch file in dir, reads it and extracts its
// pictures under dir/out.
Result<ExtractReport> ExtractPatch(const test::TempDir &dir, std::vector<std::unique_ptr<CVerdata>> entries)
{
    WritePatch(dir, std::move(entries));
    COriginalVerdata original;
    if (auto read = original.ReadFile(dir / "Verdata.mul"); !read) return Fail(read.error());
    return original.ExtractImages(dir / "out");
}

std::vector<std::string> ChildLabels(const FakeTree &tree, TreeItem node)
{
    std::vector<std::string> out;
    // The walk ends at kNoTreeItem, so a node without children gives an empty vector.
    for (TreeItem c = tree.FirstChild(node); c != kNoTreeItem; c = tree.NextSibling(c))
        out.push_back(tree.NodeAt(c).label);
    return out;
}

TEST(OriginalVerdata, EmptyOriginalHasEightEmptyLists)
{
    test::TempDir dir;
    COriginalVerdata original;
    // A patch without entries is valid input, not an error.
    ASSERT_TRUE(original.ReadBytes(WritePatch(dir, {})).ok());
    EXPECT_EQ(original.EntryCount(), 0);
    EXPECT_EQ(original.GetImageIndex(), 11);
    EXPECT_EQ(original.GetViewClass(), nullptr);
    EXPECT_EQ(original.GetDialogClass(), nullptr);

    FakeTree tree;
    original.InsertTreeItem(tree, kTreeRoot);
    const TreeItem root = tree.Roots()[0];
    EXPECT_EQ(tree.NodeAt(root).label, "Verdata.mul");
    EXPECT_EQ(tree.NodeAt(root).image, 5);
    EXPECT_EQ(tree.NodeAt(root).data, &original);
    // The eight group nodes appear even when their lists are empty, and in this order.
    EXPECT_EQ(ChildLabels(tree, root), (std::vector<std::string>{"Gumps", "Arts", "TileData", "TileData Section",
                                                                 "Animations", "StaticItems", "Unknown", "ArtAnims"}));
}

TEST(OriginalVerdata, EntriesGoToTheListOfTheirFileNumber)
{
    test::TempDir dir;
    std::vector<std::unique_ptr<CVerdata>> entries;
    // Pairs of file number and block number. The block numbers count up, so the id lists below
    // show both the list chosen and the order kept: file 4 comes with 3 and 9, and artList holds
    // them in that order.
    for (auto [fileId, blockId] :
         std::vector<std::pair<int, int>>{{8, 1}, {14, 2}, {4, 3}, {12, 4}, {6, 5}, {2, 6}, {31, 7}, {99, 8}, {4, 9}})
        entries.push_back(Entry(fileId, blockId, Bytes{1}));
    // A group of 32 items takes 4 header bytes and 32 * 37 entry bytes, 1188 in all.
    Bytes sectionData(1188, 0);
    entries.push_back(Entry(30, 64, sectionData));
    COriginalVerdata original;
    EXPECT_FALSE(original.ReadFile(dir / "Verdata.mul").ok()); // not written yet
    EXPECT_EQ(original.EntryCount(), 0);
    WritePatch(dir, std::move(entries));
    ASSERT_TRUE(original.ReadFile(dir / "Verdata.mul").ok());

    auto ids = [](const CArrayVerdata &list) {
        std::vector<int> out;
        // The lists hand out CFlashObj pointers; the downcast relies on these lists holding
        // CVerdata objects.
        for (CFlashObj *o : list) out.push_back(static_cast<CVerdata *>(o)->blockId);
        return out;
    };
    EXPECT_EQ(ids(*original.otherList), (std::vector<int>{1, 2, 8})); // sounds and multis are "Unknown"
    EXPECT_EQ(ids(*original.artList), (std::vector<int>{3, 9}));
    EXPECT_EQ(ids(*original.gumpList), (std::vector<int>{4}));
    EXPECT_EQ(ids(*original.animList), (std::vector<int>{5}));
    EXPECT_EQ(ids(*original.staticItemList), (std::vector<int>{6}));
    EXPECT_EQ(ids(*original.artAnimList), (std::vector<int>{7}));
    EXPECT_EQ(ids(*original.sectionList), (std::vector<int>{64}));
    // File number 30 goes to sectionList, so nothing in this patch reaches tileDataList.
    EXPECT_TRUE(original.tileDataList->empty());

    FakeTree tree;
    original.InsertTreeItem(tree, kTreeRoot);
    TreeItem unknown = kNoTreeItem;
    for (TreeItem c = tree.FirstChild(tree.Roots()[0]); c != kNoTreeItem; c = tree.NextSibling(c))
        if (tree.NodeAt(c).label == "Unknown") unknown = c;
    ASSERT_NE(unknown, kNoTreeItem);
    EXPECT_EQ(ChildLabels(tree, unknown), (std::vector<std::string>{"00001,", "00002,", "00008,"}));

    // The compile borrows everything but the tiledata groups, in list order.
    const std::vector<CVerdata *> lent = original.LendEntries();
    std::vector<int> order;
    for (const CVerdata *entry : lent) order.push_back(entry->blockId);
    // The order is gumps (4), arts (3, 9), animations (5), unknown (1, 2, 8), static items (6) and
    // art animations (7). Entry 64 from sectionList is absent.
    EXPECT_EQ(order, (std::vector<int>{4, 3, 9, 5, 1, 2, 8, 6, 7}));
    // This is the very pointer held in gumpList. Lent entries still belong to original and can be
    // used only as long as it keeps them.
    EXPECT_EQ(lent.at(0), original.gumpList->at(0));
}

TEST(OriginalVerdata, DamagedFileLeavesTheListsAsTheyWere)
{
    test::TempDir dir;
    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(4, 1, Bytes{1, 2}));
    COriginalVerdata original;
    ASSERT_TRUE(original.ReadBytes(WritePatch(dir, std::move(entries))).ok());

    Bytes damaged = test::ReadFileBytes(dir / "Verdata.mul");
    // Offset 12 comes after the 4-byte count and the entry's two 4-byte numbers, so this is the
    // low byte of the position. It becomes 255, in a file that holds one entry with two data
    // bytes.
    damaged[12] = 0xFF; // the entry's position now lies far beyond the end
    auto status = original.ReadBytes(damaged);
    EXPECT_FALSE(status.ok());
    // The one entry is from the first read: a failed read neither adds to the lists nor empties
    // them.
    EXPECT_EQ(original.EntryCount(), 1);
}

// Alternates two colours: pixels with an odd x + y are red, the others green with a little blue.
// The channels are multiples of 8 and so survive the cut to five bits: 248 = 31 * 8 and 8 = 1 * 8.
Picture Checker(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.SetPixel(x, y, (x + y) % 2 ? Rgb{248, 0, 0} : Rgb{0, 248, 8});
    return p;
}

TEST(OriginalVerdata, ExtractImagesWritesGumpsArtAndFrames)
{
    test::TempDir dir;
    const Picture gumpPicture = Checker(3, 2);
    const EncodedGump gump = EncodeGump(gumpPicture);
    const Picture artPicture = Checker(2, 3);
    auto art = EncodeItemArt(artPicture);
    ASSERT_TRUE(art.ok());
    const Bytes anim = test::BuildAnimEntry({test::SolidFrame(4, 3, 10), test::SolidFrame(2, 2, 20)});

    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(12, 50000, gump.data, gump.extra));
    entries.push_back(Entry(4, 100, *art, 1));
    entries.push_back(Entry(6, 35000, anim));
    entries.push_back(Entry(8, 3, Bytes{1, 2, 3}));
    WritePatch(dir, std::move(entries));

    COriginalVerdata original;
    ASSERT_TRUE(original.ReadFile(dir / "Verdata.mul").ok());
    const auto out = dir / "out";
    auto summary = original.ExtractImages(out);
    ASSERT_TRUE(summary.ok()) << summary.error();
    EXPECT_EQ(summary->written, 4);
    EXPECT_EQ(summary->skipped, 0);

    auto gumpFile = LoadImageFile(out / "Gump" / "G_50000-0c350.png", ImageFormat::Png);
    ASSERT_TRUE(gumpFile.ok()) << gumpFile.error();
    EXPECT_EQ(gumpFile->width(), 3);
    EXPECT_EQ(gumpFile->height(), 2);
    // Colours come back through the 15-bit words: 248 is stored as 31, shown as 255.
    EXPECT_EQ(gumpFile->GetPixel(1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(gumpFile->GetPixel(0, 0), (Rgb{0, 255, 8}));

    auto artFile = LoadImageFile(out / "Art" / "S_00100-00064.png", ImageFormat::Png);
    ASSERT_TRUE(artFile.ok()) << artFile.error();
    EXPECT_EQ(artFile->width(), 2);
    EXPECT_EQ(artFile->height(), 3);
    EXPECT_EQ(artFile->GetPixel(1, 2), (Rgb{255, 0, 0}));

    const auto frames = out / "Anim" / "A_35000-088b8";
    for (auto [name, w, h] : std::vector<std::tuple<const char *, int, int>>{{"000.bmp", 4, 3}, {"001.bmp", 2, 2}}) {
        const Bytes bytes = test::ReadFileBytes(frames / name);
        ASSERT_GE(bytes.size(), 6u) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "GIF") << name; // GIF data despite the name
        auto decoded = DecodeImage(bytes, ImageFormat::Gif);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded->width(), w);
        EXPECT_EQ(decoded->height(), h);
    }
    EXPECT_FALSE(std::filesystem::exists(frames / "002.bmp"));

    // Pictures are decoded from the entries' bytes, so their blocks are left
    // as they were: unlocked, or locked and open in a viewer. A second run
    // overwrites the same files.
    CBlock &artBlock = *static_cast<CVerdata *>(original.artList->at(0))->content;
    CBlock &gumpBlock = *static_cast<CVerdata *>(original.gumpList->at(0))->content;
    EXPECT_FALSE(artBlock.IsLocked());
    ASSERT_TRUE(gumpBlock.Lock());
    auto again = original.ExtractImages(out);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->written, 4);
    EXPECT_FALSE(artBlock.IsLocked());
    EXPECT_TRUE(gumpBlock.IsLocked());
    ASSERT_TRUE(static_cast<CBlockGumpArt &>(gumpBlock).picture);

    // Progress counts entries (three pictures of the kinds extracted); a
    // false answer stops after the entry just done.
    std::vector<std::pair<int, int>> calls;
    auto stopped = original.ExtractImages(dir / "stopped", [&](int done, int total) {
        calls.emplace_back(done, total);
        return false;
    });
    ASSERT_TRUE(stopped.ok());
    EXPECT_EQ(stopped->written, 1);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}}));
}

TEST(OriginalVerdata, ExtractGivesRepeatedNumbersFilesOfTheirOwn)
{
    test::TempDir dir;
    auto art = EncodeItemArt(Checker(2, 3));
    ASSERT_TRUE(art.ok());
    const Bytes anim = test::BuildAnimEntry({test::SolidFrame(4, 3, 10)});
    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(4, 100, *art, 1));
    entries.push_back(Entry(6, 35000, anim));
    entries.push_back(Entry(4, 100, *art, 1));
    entries.push_back(Entry(6, 35000, anim));
    const auto summary = ExtractPatch(dir, std::move(entries));
    ASSERT_TRUE(summary.ok()) << summary.error();
    const auto out = dir / "out";
    std::vector<std::string> files;
    for (auto &e : std::filesystem::recursive_directory_iterator(out))
        if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), out).generic_string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Anim/A_35000-088b8/000.bmp", "Anim/A_35000-088b8_3/000.bmp",
                                               "Art/S_00100-00064.png", "Art/S_00100-00064_2.png"}));
    EXPECT_EQ(summary->written, static_cast<int>(files.size()));
}

TEST(OriginalVerdata, ExtractSkipsUndecodableEntriesAndGoesOn)
{
    test::TempDir dir;
    std::vector<std::unique_ptr<CVerdata>> entries;
    entries.push_back(Entry(4, 1, Bytes{1, 0, 0, 0, 0, 0, 0, 0})); // item art of width 0
    const Picture artPicture = Checker(2, 2);
    entries.push_back(Entry(4, 2, *EncodeItemArt(artPicture)));
    const auto summary = ExtractPatch(dir, std::move(entries));
    ASSERT_TRUE(summary.ok());
    EXPECT_EQ(summary->written, 1);
    EXPECT_EQ(summary->skipped, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "Art" / "S_00002-00002.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "Art" / "S_00001-00001.png"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out" / "Gump"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out" / "Anim"));
}

// Entries of about 520 bytes that declare the largest pictures (art of
// 65535 x 256, gumps of 65535 x 128, their row tables filling the bytes):
// the files follow the entries' bytes, a few kilobytes each.
TEST(OriginalVerdata, ExtractOfHugeDeclaredPicturesFollowsTheEntriesBytes)
{
    test::TempDir dir;
    std::vector<std::unique_ptr<CVerdata>> entries;
    for (std::int32_t k = 0; k < 3; ++k) {
        Bytes art;
        ByteWriter a(art);
        a.U32(1);
        a.U16(65535);
        a.U16(256);
        a.Zeros(2 * 256); // every row starts at the first run, past the end
        entries.push_back(Entry(4, 0x100 + k, art));
        Bytes gump(4 * 128, 0);
        ByteWriter g(gump);
        g.U16(0x7C00); // the last row: one red run of 100 pixels
        g.U16(100);
        g.Zeros(4);
        entries.push_back(Entry(12, 60000 + k, gump, static_cast<std::int32_t>(0xFFFF0080u)));
    }
    const auto summary = ExtractPatch(dir, std::move(entries));
    ASSERT_TRUE(summary.ok()) << summary.error();
    const auto out = dir / "out";
    EXPECT_EQ(summary->written, 6);
    EXPECT_EQ(summary->skipped, 0);

    std::uintmax_t total = 0;
    for (const char *name :
         {"Art/S_00256-00100.png", "Art/S_00258-00102.png", "Gump/G_60000-0ea60.png", "Gump/G_60002-0ea62.png"}) {
        SCOPED_TRACE(name);
        const Bytes png = test::ReadFileBytes(out / name);
        ASSERT_GT(png.size(), 24u);
        // IHDR: the declared width and height.
        ByteReader header(png);
        header.Seek(16);
        const auto be = [&header] {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v = v << 8 | header.U8();
            return v;
        };
        EXPECT_EQ(be(), 65535u);
        EXPECT_EQ(be(), name[0] == 'A' ? 256u : 128u);
        EXPECT_LT(png.size(), 4096u);
    }
    for (auto &e : std::filesystem::recursive_directory_iterator(out))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 6u * 4096u);
}

TEST(OriginalVerdata, ExtractIntoAFolderThatCannotBeMadeFails)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "file", Bytes{1});
    COriginalVerdata original;
    // The target exists as a plain file, so no folder can take its place. The object has no
    // entries, so the failure does not depend on a picture to write.
    auto summary = original.ExtractImages(dir / "file");
    EXPECT_FALSE(summary.ok());
}

} // namespace
} // namespace quarnel
