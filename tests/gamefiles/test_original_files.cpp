/*
 * Checks COriginalFiles, which holds the tables loaded from a client folder and shows them as ten
 * root tree items. The tests write small, damaged or oversized files into a temporary folder, load
 * them one at a time, by kind or as the essential set, then look at the table pointers, the error
 * and the warnings. The essential set loads in a fixed order, tile data, radar colours, then the
 * patch file, and stops at the first failure while keeping what came before. Tests that need the
 * real tables skip when those fixtures are absent.
 */
#include "gamefiles/original_files.h"

#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quarnel {
namespace {

using test::FakeTree;

// Collects root labels only, in tree order, so items nested under a loaded table do not disturb
// the comparison.
std::vector<std::string> TopLabels(const FakeTree &tree)
{
    std::vector<std::string> out;
    for (TreeItem r : tree.Roots()) out.push_back(tree.NodeAt(r).label);
    return out;
}

// A patch file of one raw entry.
Bytes SmallPatch()
{
    // The count takes 4 bytes and the entry's five integers 20, so the payload starts at offset
    // 24, the entry's third value; its fourth value, 2, is the payload length. A change to the
    // layout must keep these two values in step.
    Bytes file;
    ByteWriter w(file);
    w.I32(1);
    for (std::int32_t v : {99, 7, 24, 2, 0}) w.I32(v);
    w.Append(Bytes{1, 2});
    return file;
}

// The link may be spelled differently from the fixture, which is how the tests get a folder with
// other casing without touching the fixture itself.
void LinkFixture(const std::filesystem::path &fixture, const std::filesystem::path &link)
{
#ifdef _WIN32 // no symbolic links without an administrator there
    std::filesystem::copy_file(fixture, link);
#else
    std::filesystem::create_symlink(fixture, link);
#endif
}

// Why the tests of the real tables are skipped, or "" when both are there.
std::string MissingFixtures()
{
    // Reports the first absent file only. Callers treat a non-empty result as the reason to skip.
    for (const char *name : {"real-client/tiledata.mul", "real-client/radarcol.mul"})
        if (!std::filesystem::exists(test::FixturePath(name))) return test::MissingFixture(test::FixturePath(name));
    return "";
}

// The ten labels also fix the order of the root items, which the later label checks by index rely
// on.
TEST(OriginalFiles, NothingLoadedShowsTenPlaceholders)
{
    COriginalFiles files;
    FakeTree tree;
    files.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(
        TopLabels(tree),
        (std::vector<std::string>{"Verdata.mul(not loaded)", "TileData.mul(not loaded)", "RadarCol.mul(not loaded)",
                                  "Original Hue(not loaded)", "Original Sound(not loaded)", "Original Anim(not loaded)",
                                  "Original Art(not loaded)", "Original GumpArt(not loaded)",
                                  "Original Multi(not loaded)", "Original AnimData(not loaded)"}));
    EXPECT_TRUE(files.CanImportEssential());
}

// Three spellings that differ from the names in the tree labels must all be found. With the three
// tables loaded, CanImportEssential turns false, whereas it is true when nothing is loaded.
TEST(OriginalFiles, ImportAllEssentialFromAFolderWithOtherCasing)
{
    if (const std::string missing = MissingFixtures(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    LinkFixture(test::FixturePath("real-client/tiledata.mul"), dir / "TILEDATA.MUL");
    LinkFixture(test::FixturePath("real-client/radarcol.mul"), dir / "radarCol.Mul");
    test::WriteFileBytes(dir / "verdata.mul", SmallPatch());

    COriginalFiles files;
    ASSERT_TRUE(files.ImportAllEssential(dir.Path()).ok());
    ASSERT_TRUE(files.tileData && files.radarCol && files.verdata);
    EXPECT_EQ(files.tileData->ItemCount(), 512 * 32);
    // Each colour is a 16-bit word, so 163768 bytes give 81884 colours.
    EXPECT_EQ(files.radarCol->colours.size(), 163768u / 2);
    EXPECT_EQ(files.verdata->otherList->size(), 1);
    EXPECT_FALSE(files.CanImportEssential());

    FakeTree tree;
    files.InsertTreeItem(tree, kTreeRoot);
    const auto labels = TopLabels(tree);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0], "Verdata.mul");
    EXPECT_EQ(labels[1], "TileData.mul");
    // The hue table is not part of the essential set, so its placeholder stays.
    EXPECT_EQ(labels[3], "Original Hue(not loaded)");
}

// The folder holds a valid patch file but no radar colours. Since the patch file comes third, its
// pointer must stay null even though it could have been read, and the tile data loaded first is
// not rolled back.
TEST(OriginalFiles, EssentialStopsAtTheFirstMissingFileKeepingEarlierLoads)
{
    if (const std::string missing = MissingFixtures(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    LinkFixture(test::FixturePath("real-client/tiledata.mul"), dir / "tiledata.mul");
    test::WriteFileBytes(dir / "Verdata.mul", SmallPatch());

    COriginalFiles files;
    auto status = files.ImportAllEssential(dir.Path());
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("RadarCol.mul"), std::string::npos) << status.error();
    EXPECT_TRUE(files.tileData);
    EXPECT_FALSE(files.radarCol);
    EXPECT_FALSE(files.verdata); // never attempted
}

// No patch file is in the folder, yet the import succeeds and sets verdata to an object with zero
// entries rather than leaving it null.
TEST(OriginalFiles, EssentialWithAnEmptyPatchFile)
{
    if (const std::string missing = MissingFixtures(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    LinkFixture(test::FixturePath("real-client/tiledata.mul"), dir / "TileData.mul");
    LinkFixture(test::FixturePath("real-client/radarcol.mul"), dir / "RadarCol.mul");
    COriginalFiles files;
    ASSERT_TRUE(files.ImportEssentialEmptyVerdata(dir.Path()).ok());
    ASSERT_TRUE(files.verdata);
    EXPECT_EQ(files.verdata->EntryCount(), 0);
}

TEST(OriginalFiles, AFailedLoadKeepsThePreviousOriginal)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "good.mul", SmallPatch());
    Bytes damaged = SmallPatch();
    damaged[0] = 50; // fifty entries in a 46-byte file
    test::WriteFileBytes(dir / "bad.mul", damaged);

    COriginalFiles files;
    std::vector<CFlashObj *> discarded;
    // Records only the address of the object about to be replaced. The pointers are compared later
    // and not dereferenced, because the object is gone by then.
    files.beforeDiscard = [&](CFlashObj &old) { discarded.push_back(&old); };
    ASSERT_TRUE(files.LoadVerdata(dir / "good.mul").ok());
    EXPECT_TRUE(discarded.empty()) << "nothing was replaced";
    COriginalVerdata *first = files.verdata.get();
    // The status is kept for the check of its text further down, after another good load has run.
    auto status = files.LoadVerdata(dir / "bad.mul");
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(discarded.empty()) << "a failed load discards nothing";
    ASSERT_TRUE(files.LoadVerdata(dir / "good.mul").ok());
    EXPECT_EQ(discarded, std::vector<CFlashObj *>{first}) << "told before the old one goes";
    // The good load replaced the object, so the pointer is taken again; the missing file below
    // must leave this one in place.
    first = files.verdata.get();
    EXPECT_NE(status.error().find("damaged"), std::string::npos);
    EXPECT_EQ(files.verdata.get(), first);
    EXPECT_FALSE(files.LoadVerdata(dir / "missing.mul").ok());
    EXPECT_EQ(files.verdata.get(), first);
    // With no earlier table to keep, a failed load leaves the pointer null.
    EXPECT_FALSE(files.LoadTileData(dir / "missing.mul").ok());
    EXPECT_FALSE(files.tileData);
}

// A table longer than any client's loads to that length; the load gives the
// reader's warning, and the essential loads give those of all their files.
TEST(OriginalFiles, LoadsGiveTheWarningsOfTablesReadToTheirLargestLength)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "TileData.mul", Bytes(428032 + 1188, 0));
    test::WriteFileBytes(dir / "radarcol.mul", Bytes(COriginalRadarCol::kMaxBytes + 3, 0));
    test::WriteFileBytes(dir / "Verdata.mul", SmallPatch());
    // Each oversized table gets a different surplus, 1, 2 or 3 bytes, so a warning that counted
    // against the wrong table would show.
    test::WriteFileBytes(dir / "hues.mul", Bytes(HueLayout::kMaxFileSize + 1, 0));
    test::WriteFileBytes(dir / "AnimData.mul", Bytes(COriginalArtAnim::kMaxFileSize + 2, 0));

    struct Case {
        OriginalKind kind;
        // Null means the table must load without a warning.
        const char *ignored; // the end of the warning
    };
    const Case cases[] = {
        {OriginalKind::RadarCol, "the 3 bytes after it were ignored."},
        {OriginalKind::Hue, "the 1 bytes after it were ignored."},
        {OriginalKind::AnimData, "the 2 bytes after it were ignored."},
        {OriginalKind::TileData, nullptr},
        {OriginalKind::Verdata, nullptr},
    };
    COriginalFiles files;
    for (const Case &c : cases) {
        SCOPED_TRACE(KindInfo(c.kind).name);
        const LoadStatus loaded = files.LoadFromFolder(c.kind, dir.Path());
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_TRUE(files.IsLoaded(c.kind));
        if (!c.ignored) {
            EXPECT_TRUE(loaded.warnings.empty());
            continue;
        }
        ASSERT_EQ(loaded.warnings.size(), 1u);
        const std::string &warning = loaded.warnings[0];
        // A search from the back limited to position 0 matches only at the start, so this checks
        // that the warning begins with the folder path.
        EXPECT_EQ(warning.rfind(dir.Path().string(), 0), 0u) << warning;
        EXPECT_EQ(warning.substr(warning.size() - std::strlen(c.ignored)), c.ignored);
    }
    // The 3 surplus bytes add no colour: the table stops at its largest word count.
    EXPECT_EQ(files.radarCol->colours.size(), COriginalRadarCol::kMaxWords);

    // The oversized hue and animation tables are in the same folder but outside the essential set,
    // so only the radar colour warning may appear. Its text uses the file name as spelled on disk.
    for (const bool emptyPatch : {false, true}) {
        COriginalFiles essential;
        const LoadStatus loaded =
            emptyPatch ? essential.ImportEssentialEmptyVerdata(dir.Path()) : essential.ImportAllEssential(dir.Path());
        ASSERT_TRUE(loaded) << loaded.error();
        ASSERT_EQ(loaded.warnings.size(), 1u);
        EXPECT_NE(loaded.warnings[0].find("radarcol.mul is 163843 bytes"), std::string::npos) << loaded.warnings[0];
        EXPECT_TRUE(essential.verdata);
    }
#ifdef _WIN32
    // The skip returns from the test here, so the removal case below does not run on this
    // platform, while the checks above already have.
    GTEST_SKIP() << "under Wine the patch file removed here is still found by the next load";
#endif
    // A failure after a warning: the failure, and the warning still.
    std::filesystem::remove(dir / "Verdata.mul");
    // The radar colours load second and give their warning before the patch file fails third. The
    // returned status must therefore carry both the error and the warning gathered earlier.
    COriginalFiles failing;
    const LoadStatus loaded = failing.ImportAllEssential(dir.Path());
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("Verdata.mul"), std::string::npos) << loaded.error();
    EXPECT_EQ(loaded.warnings.size(), 1u);
    EXPECT_TRUE(failing.radarCol);
}

// Art needs an index file and a data file, both found despite their casing. The 16384 default
// records come before the items and add no entries; item 1 has offset -1 and is left out. Two
// entries remain, and entry 1 reports item number 2, counted from the first item, not from the
// start of the index.
TEST(OriginalFiles, ArtPairFoundWithoutRegardToCase)
{
    test::TempDir dir;
    Bytes index;
    ByteWriter w(index);
    for (int i = 0; i < 16384; ++i) PutIndexRecord(w, {});
    for (std::int32_t v : {0, 4, 0, -1, 0, 0, 4, 4, 0}) w.I32(v); // items 0 and 2
    test::WriteFileBytes(dir / "ARTIDX.MUL", index);
    // Eight bytes hold the two 4-byte blocks that the index places at offsets 0 and 4.
    test::WriteFileBytes(dir / "art.MUL", Bytes(8, 0));

    COriginalFiles files;
    ASSERT_TRUE(files.LoadFromFolder(OriginalKind::Art, dir.Path()).ok());
    ASSERT_TRUE(files.art);
    ASSERT_EQ(files.art->EntryCount(), 2);
    EXPECT_EQ(files.art->EntryNumber(1), 2);
    EXPECT_TRUE(files.IsLoaded(OriginalKind::Art));

    // A second load that fails (no gump files) changes nothing else.
    EXPECT_FALSE(files.LoadFromFolder(OriginalKind::GumpArt, dir.Path()).ok());
    EXPECT_FALSE(files.gumpArt);
}

} // namespace
} // namespace quarnel
