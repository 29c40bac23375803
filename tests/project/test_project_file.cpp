/*
 * Checks that a project can be written to bytes or to a file and read back, across file schemas,
 * damaged input and failed saves. The expected bytes of an empty project are built by hand from a
 * table of members, independently of the writer under test. Projects with large blocks then show
 * that an opened project goes on reading block data from its file, and what happens to it when
 * that file is replaced, cut short or saved over. The last tests cover the tree, the outline read
 * that drops the elements, and the version commands.
 */
#include "base/file_io.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "model/archive.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace quarnel {
namespace {

// One member of the project as stored: a class record with the name, then the body. Files of a
// schema below sinceSchema do not hold it.
struct Member {
    const char *cls;
    Bytes body;
    int sinceSchema;
};

// Bodies of members with nothing in them, without the class record: 8 bytes for a list, 4 for a
// plain generator and 12 for one with a table. The size of the empty project rests on these
// lengths.
const Bytes kEmptyList = {1, 0, 0, 0, 0, 0, 0, 0};
const Bytes kPlainGenerator = {1, 0, 0, 0};
const Bytes kTableGenerator = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The members in stored order, with the schema that introduced each.
const std::vector<Member> &Members()
{
    // The order is part of the format, since the members are written one after another. The schema
    // numbers never fall from row to row, so an older file holds a leading part of this table.
    static const std::vector<Member> members = {
        {"CArrayVerdataArt", kEmptyList, 0},
        {"CArrayVerdataGumpArt", kEmptyList, 0},
        {"CArrayVerdataTileData", kEmptyList, 0},
        {"CArrayVerdataAnim", kEmptyList, 0},
        {"CArrayVerdata", kEmptyList, 0},
        {"CArrayCompleteLandTile", kEmptyList, 0},
        {"CArrayCompleteGear", kEmptyList, 0},
        {"CArrayCompleteGearAnim", kEmptyList, 0},
        {"CArrayCompleteCritterHigh", kEmptyList, 1},
        {"CArrayCompleteCritterLow", kEmptyList, 2},
        {"CGeneratorStatic", kPlainGenerator, 3},
        {"CGeneratorHue", kTableGenerator, 3},
        {"CGeneratorMulti", kPlainGenerator, 4},
        {"CArrayVerdataMulti", kEmptyList, 4},
        {"CArrayCompleteMulti", kEmptyList, 4},
        {"CArrayVerdataSound", kEmptyList, 6},
        {"CGeneratorArtAnim", kTableGenerator, 7},
    };
    return members;
}

void NewClass(ByteWriter &w, const std::string &name)
{
    // A class record is the tag 0xFFFF, a schema word of 0, the length of the name and its
    // characters without a terminator. CLibraryDoc has 11 characters, so its record takes 6 + 11 =
    // 17 bytes. The damage tests rely on these offsets.
    w.U16(0xFFFF);
    w.U16(0);
    w.U16(static_cast<std::uint16_t>(name.size()));
    w.Append({reinterpret_cast<const std::uint8_t *>(name.data()), name.size()});
}

// An empty project as a file of the given schema would hold it.
Bytes EmptyProjectFile(int schema, std::int32_t maxVersion = 0, std::int32_t version = -1)
{
    Bytes out;
    ByteWriter w(out);
    // 4 bytes, the 17 of the class record and 4 for the schema come before the first member, which
    // therefore starts at offset 25.
    w.I32(0);
    NewClass(w, "CLibraryDoc");
    w.I32(schema);
    for (const auto &m : Members()) {
        if (m.sinceSchema > schema) continue;
        NewClass(w, m.cls);
        w.Append(m.body);
    }
    // Files below schema 8 end with their last member. A file of schema 7 has 577 bytes; these
    // three integers bring schema 8 to 589.
    if (schema >= 8) {
        w.I32(maxVersion);
        w.I32(2);
        w.I32(version);
    }
    return out;
}

class ProjectFile : public ::testing::Test {
protected:
    // Reading looks classes up by their stored names, so they must be registered before a project
    // is opened. This runs before each test, so registering again has to be harmless.
    void SetUp() override { RegisterAllClasses(); }
    test::TempDir dir;
};

TEST_F(ProjectFile, NewProjectIsThe589ByteFile)
{
    auto project = NewProject();
    Bytes bytes = WriteProjectToBytes(*project);
    // 25 bytes up to the first member, 416 for the 17 class records, 136 for their bodies and 12
    // at the end make 589.
    EXPECT_EQ(bytes.size(), 589u);
    EXPECT_EQ(bytes, EmptyProjectFile(8));
}

TEST_F(ProjectFile, OlderSchemasOpenWithMissingMembersEmptyAndSaveAsCurrent)
{
    for (int schema = 0; schema <= 8; ++schema) {
        auto project = ReadProjectFromBytes(EmptyProjectFile(schema));
        ASSERT_TRUE(project) << "schema " << schema << ": " << project.error();
        EXPECT_EQ((*project)->maxVersion, 0);
        EXPECT_EQ((*project)->version, -1);
        // These members came with schemas 7, 6 and 2, so for the older files they have to be
        // created by the reader; a null pointer here would break code that uses them unasked.
        EXPECT_TRUE((*project)->artAnimGenerator && (*project)->soundEntries && (*project)->critterLows);
        EXPECT_EQ(WriteProjectToBytes(**project), EmptyProjectFile(8)) << "schema " << schema;
    }
}

TEST_F(ProjectFile, SchemaAboveCurrentReadsAsCurrent)
{
    Bytes bytes = EmptyProjectFile(8);
    // Offset 21 is the low byte of the schema integer: 4 leading bytes and the 17 of the class
    // record come before it. The 8 becomes 9 and the rest of the layout stays.
    bytes[4 + 17] = 9; // the CLibraryDoc schema int
    EXPECT_TRUE(ReadProjectFromBytes(bytes));
}

TEST_F(ProjectFile, VersionsSurviveASave)
{
    // 12 and 3 differ from the defaults and from each other, so a value dropped or swapped on the
    // way would show.
    auto project = ReadProjectFromBytes(EmptyProjectFile(8, 12, 3));
    ASSERT_TRUE(project);
    EXPECT_EQ((*project)->maxVersion, 12);
    EXPECT_EQ((*project)->version, 3);
    EXPECT_EQ(WriteProjectToBytes(**project), EmptyProjectFile(8, 12, 3));
}

TEST_F(ProjectFile, EveryTruncationFails)
{
    const Bytes full = EmptyProjectFile(8);
    // Covers each shorter length from 0 to 588. All of them must end in the same error, wherever
    // in a record or number the cut falls.
    for (std::size_t n = 0; n < full.size(); ++n) {
        auto project = ReadProjectFromBytes(std::span(full).first(n));
        ASSERT_FALSE(project) << "cut at " << n;
        EXPECT_EQ(project.error(), "Unexpected file format.");
    }
}

TEST_F(ProjectFile, DamagedClassRecordsFail)
{
    auto replace = [](Bytes bytes, const std::string &from, const std::string &to) {
        // The new name must be as long as the one it overwrites, because the length stored before
        // it is not changed: CArrayVerdataArt and CGeneratorStatic both have 16 characters. With
        // that, the name itself is the only damage.
        auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(it, bytes.end());
        std::copy(to.begin(), to.end(), it);
        return bytes;
    };
    const Bytes good = EmptyProjectFile(8);
    struct Case {
        const char *name;
        Bytes bytes;
    };
    Bytes schema = good;
    // Offset 6 follows the 4 leading bytes and the 0xFFFF tag.
    schema[4 + 2] = 1; // CLibraryDoc's class schema word
    Bytes longName = good;
    // Offset 8 is the low byte of the name length, which turns from 11 into 64.
    longName[4 + 4] = 64;
    const Case cases[] = {
        {"unknown class", replace(good, "CGeneratorMulti", "CGeneratorMultX")},
        {"wrong kind", replace(good, "CArrayVerdataArt", "CGeneratorStatic")},
        {"class schema", schema},
        {"name of 64 characters", longName},
        {"bad reference",
         [&] {
             Bytes b = good;
             // Overwrites the 0xFFFF tag, so the root is no longer announced as a new class but as
             // a reference to number 9.
             b[4] = 0x09; // the root reference names an index never written
             b[5] = 0x00;
             return b;
         }()},
    };
    for (const auto &c : cases) {
        auto project = ReadProjectFromBytes(c.bytes);
        ASSERT_FALSE(project) << c.name;
        EXPECT_EQ(project.error(), "Unexpected file format.") << c.name;
    }
}

TEST_F(ProjectFile, RandomDamageNeverCrashes)
{
    const Bytes good = EmptyProjectFile(8);
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes = good;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        auto project = ReadProjectFromBytes(bytes);
        // Damage may hit a byte that still gives a valid file, such as one of the version numbers,
        // so success is allowed. A failure must carry the usual message.
        if (!project) {
            EXPECT_EQ(project.error(), "Unexpected file format.");
        }
    }
}

TEST_F(ProjectFile, MissingFileIsNamed)
{
    auto project = ReadProject(dir / "nowhere.qnl");
    ASSERT_FALSE(project);
    EXPECT_NE(project.error().find("nowhere.qnl"), std::string::npos);
}

TEST_F(ProjectFile, FailedSaveLeavesTheOldFile)
{
    const auto path = dir / "keep.qnl";
    test::WriteFileText(path, "old contents");
    auto project = NewProject();
#ifdef _WIN32
    GTEST_SKIP() << "a limit on the size of written files (setrlimit) is POSIX";
#else

    // Writes beyond 100 bytes fail, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    // The limit is lowered in its soft part alone, which lets the process raise it again
    // afterwards.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    Status status = WriteProject(path, *project);
    // Restored before anything is checked, so that the limit does not reach the test's own output
    // or the saves that follow.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(status);
    EXPECT_EQ(test::ReadFileText(path), "old contents");
    std::size_t files = 0;
    for ([[maybe_unused]] auto &entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";

    // The failed attempt must not have harmed the project in memory: the same object now saves in
    // full.
    ASSERT_TRUE(WriteProject(path, *project));
    EXPECT_EQ(test::ReadFileBytes(path).size(), 589u);
#endif
}

// A project whose other entries hold plain blocks of the given sizes, each
// filled with a pattern of its own.
std::unique_ptr<CLibraryDoc> ProjectWithBlocks(const std::vector<std::size_t> &sizes)
{
    auto project = NewProject();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto entry = std::make_unique<CVerdata>(99);
        Bytes data(sizes[i]);
        // Adding the block's index makes equal positions differ between blocks: byte 2 is 15 in
        // block 1 and 16 in block 2. A block read from another one's place is therefore noticed.
        for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::uint8_t>(k * 7 + i);
        entry->content->SetData(std::move(data));
        project->otherEntries->Add(std::move(entry));
    }
    return project;
}

// project written to path and read again from there.
Result<std::unique_ptr<CLibraryDoc>> SavedAndOpened(const std::filesystem::path &path, CLibraryDoc &project)
{
    // A failed write is passed on as the error of the whole step. The project returned still reads
    // its blocks from path, so what a test does to that file afterwards matters to it.
    if (auto status = WriteProject(path, project); !status) return Fail(status.error());
    return ReadProject(path);
}

// The cast is unchecked and holds because the entries added by ProjectWithBlocks are CVerdata. The
// block belongs to its entry, so the reference ends with it.
CBlock &BlockAt(CLibraryDoc &project, int i) { return *static_cast<CVerdata *>(project.otherEntries->at(i))->content; }

TEST_F(ProjectFile, SaveLargerThanTheWriteBufferReadsBackEqual)
{
    // Blocks larger and smaller than the 1 MiB pieces the writer hands on.
    auto project = ProjectWithBlocks({3u << 20, 10, 700000, 0, 1u << 20, 5});
    // The writer to memory gives the reference for the writer to a file. The sizes include a block
    // of three pieces, one of exactly one piece and an empty one, which are the places where
    // splitting goes wrong first.
    const Bytes expected = WriteProjectToBytes(*project);
    auto back = SavedAndOpened(dir / "big.qnl", *project);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(test::ReadFileBytes(dir / "big.qnl"), expected);
    EXPECT_EQ(WriteProjectToBytes(**back), expected);
    EXPECT_EQ(BlockAt(**back, 2).Data(), BlockAt(*project, 2).Data());
}

TEST_F(ProjectFile, OpenProjectSurvivesItsFileBeingReplaced)
{
    const auto path = dir / "p.qnl";
    auto original = ProjectWithBlocks({5000, 300000});
    auto open = SavedAndOpened(path, *original);
    ASSERT_TRUE(open) << open.error();

    // Another save renames a different project over the name.
    ASSERT_TRUE(WriteProject(path, *ProjectWithBlocks({5000, 300000, 1})));
    EXPECT_EQ(BlockAt(**open, 1).Data(), BlockAt(*original, 1).Data());
    // The file at path now has three entries, while the open project has two. The copy must match
    // the project that was opened, not the one that took over its name.
    ASSERT_TRUE(WriteProject(dir / "copy.qnl", **open));
    EXPECT_EQ(test::ReadFileBytes(dir / "copy.qnl"), WriteProjectToBytes(*original));
}

TEST_F(ProjectFile, FileCutShortWhileOpenGivesAClearError)
{
    const auto path = dir / "p.qnl";
    // Larger than a read-ahead window, so that nothing of it is held in memory.
    auto open = SavedAndOpened(path, *ProjectWithBlocks({300000, 4000}));
    ASSERT_TRUE(open) << open.error();
    // The same file cut short in place: the blocks' bytes are gone.
    std::filesystem::resize_file(path, 600);

    // Block 1 lies behind the 300000 bytes of block 0, far beyond the 600 bytes left. Unlike a
    // rename, cutting in place changes the very file the project is reading.
    CBlock &block = BlockAt(**open, 1);
    BlockLock lock(block);
    ASSERT_FALSE(lock.ok());
    EXPECT_NE(lock.status().error().find("cut short"), std::string::npos) << lock.status().error();
    // Data gives an empty result here, which looks the same as a block that has no data. Code that
    // must tell the two apart has to ask the lock for its status.
    EXPECT_TRUE(block.Data().empty());

    const auto target = dir / "other.qnl";
    test::WriteFileText(target, "old contents");
    // The save needs the lost bytes as well, so it must fail with the same reason and leave the
    // target as it was.
    Status saved = WriteProject(target, **open);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find("cut short"), std::string::npos) << saved.error();
    EXPECT_EQ(test::ReadFileText(target), "old contents");
}

TEST_F(ProjectFile, SavingAnOpenProjectWritesItsEditsAndCopiesTheRest)
{
    // Blocks above and below the length from which unchanged stretches of
    // the old file are copied rather than read, next to each other, and
    // enough bytes that a stretch goes out in several pieces.
    const std::vector<std::size_t> sizes = {70000, 5, 200000, 100000, 30, 80000, 0, 90000, 9000000, 7000000};
    // Gives the entry itself, for the edits that change its fields rather than its block.
    auto verdata = [](CLibraryDoc &project, int i) { return static_cast<CVerdata *>(project.otherEntries->at(i)); };
    const std::vector<std::pair<const char *, std::function<void(CLibraryDoc &)>>> edits = {
        {"nothing", [](CLibraryDoc &) {}},
        {"a block in the middle", [](CLibraryDoc &p) { BlockAt(p, 2).SetData(Bytes(150000, 9)); }},
        {"the first block",
         [](CLibraryDoc &p) {
             BlockAt(p, 0).SetData({1, 2, 3});
         }},
        {"a block read and kept", [](CLibraryDoc &p) { (void)BlockAt(p, 3).Data(); }},
        {"a name between two blocks", [&](CLibraryDoc &p) { verdata(p, 3)->name = "renamed"; }},
        {"a number between two blocks", [&](CLibraryDoc &p) { verdata(p, 3)->extra += 1; }},
        {"an entry removed", [](CLibraryDoc &p) { p.otherEntries->RemoveAndDelete(p.otherEntries->at(1)); }},
    };
    for (const auto &[what, edit] : edits) {
        SCOPED_TRACE(what);
        const auto first = dir / "first.qnl";
        const auto second = dir / "second.qnl";
        auto open = SavedAndOpened(first, *ProjectWithBlocks(sizes));
        ASSERT_TRUE(open) << open.error();
        edit(**open);
        // Taken after the edit and before the save, so it describes the project as it should reach
        // the disk, whichever parts are copied and whichever are written anew.
        const Bytes expected = WriteProjectToBytes(**open);
        ASSERT_TRUE(WriteProject(second, **open));
        EXPECT_EQ(test::ReadFileBytes(second), expected);
        // Saved again over the file it now reads from, which is let go of as
        // the new one is written.
        ASSERT_TRUE(WriteProject(second, **open));
        EXPECT_EQ(test::ReadFileBytes(second), expected);
        // The blocks now read the new file, each at its own place.
        std::filesystem::resize_file(first, 0);
        // The first file is now empty, so a block still reading from it would come out wrong or
        // fail.
        EXPECT_EQ(WriteProjectToBytes(**open), expected);
    }
}

TEST_F(ProjectFile, AfterSaveAsBlocksReadTheNewFile)
{
    const auto first = dir / "first.qnl";
    auto original = ProjectWithBlocks({4000, 9000});
    auto open = SavedAndOpened(first, *original);
    ASSERT_TRUE(open) << open.error();
    // Saving under a new name also moves the open project there: from here on its blocks are read
    // from second.qnl.
    ASSERT_TRUE(WriteProject(dir / "second.qnl", **open));

    // The old file is no longer the project's: cutting it short costs nothing.
    std::filesystem::resize_file(first, 0);
    EXPECT_EQ(BlockAt(**open, 1).Data(), BlockAt(*original, 1).Data());
    EXPECT_EQ(WriteProjectToBytes(**open), WriteProjectToBytes(*original));
}

TEST_F(ProjectFile, CompactAndFullTrees)
{
    auto project = NewProject();
    project->maxVersion = 0;
    test::FakeTree compact;
    // The compact form shows the number of elements behind each list; the full form, filled below,
    // has other labels and no numbers. "Version 0" comes from maxVersion and is a root of its own
    // beside "Library".
    project->FillTree(compact, false);
    EXPECT_EQ(compact.Lines(),
              (std::vector<std::string>{
                  "Library",           "  Complete",          "    Land Tile (0)",    "    Multi (0)", "    Gear (0)",
                  "    Gear Anim (0)", "    Critter Low (0)", "    Critter High (0)", "  Normal",      "    Gump (0)",
                  "    Art (0)",       "    TileData (0)",    "    Anim (0)",         "    Multi (0)", "    Sounds (0)",
                  "    Unknown (0)",   "  Generator",         "    Static",           "    Hue",       "    ArtAnim",
                  "Version 0"}));
    const auto &library = compact.NodeAt(compact.Roots()[0]);
    EXPECT_EQ(library.image, Icon::Folder);
    EXPECT_EQ(library.selectedImage, Icon::FolderOpen);
    EXPECT_TRUE(library.expanded);
    // Count nodes carry their list.
    EXPECT_EQ(compact.NodeAt(compact.FirstChild(compact.FirstChild(compact.Roots()[0]))).data,
              static_cast<CFlashObj *>(project->landTiles.get()));

    test::FakeTree full;
    project->FillTree(full, true);
    EXPECT_EQ(full.Lines(), (std::vector<std::string>{
                                "Library",        "  Complete",       "    Land Tile",     "    Multi",  "    Gears",
                                "    Gears Anim", "    Critters Low", "    Critters High", "  Normal",   "    Gumps",
                                "    Arts",       "    TileData",     "    Animations",    "    Multis", "    Sounds",
                                "    Unknown",    "  Generator",      "    Static",        "    Hue",    "    ArtAnim",
                                "Version 0"}));
}

TEST_F(ProjectFile, OutlineGivesTheCompactTreeOfTheWholeProject)
{
    auto project = NewProject();
    project->maxVersion = 4;
    for (int i = 0; i < 3; ++i) project->landTiles->AddNew();
    project->gears->AddNew();
    // A creature holds a list of its own (its animation slots).
    project->critterHighs->AddNew();
    for (int i = 0; i < 5; ++i) {
        auto entry = std::make_unique<CVerdata>(VerdataFile::Art);
        // Names of 0 to 400 characters give entries of different lengths, so the outline cannot
        // find the next one by a fixed step.
        entry->blockId = 0x4000 + i;
        entry->name = std::string(static_cast<std::size_t>(i) * 100, 'n');
        entry->content->SetData(Bytes(100, static_cast<std::uint8_t>(i)));
        project->artEntries->Add(std::move(entry));
    }
    const auto path = dir / "outline.qnl";
    ASSERT_TRUE(WriteProject(path, *project));
    auto whole = ReadProject(path);
    ASSERT_TRUE(whole) << whole.error();
    test::FakeTree expected;
    (*whole)->FillTree(expected, false);

    auto outline = ReadProjectOutline(path);
    ASSERT_TRUE(outline) << outline.error();
    test::FakeTree compact;
    // The counts are passed beside the project because its lists are empty after an outline read.
    // The creature's inner list must not add to them, hence "Critter High (1)".
    outline->project->FillCompactTree(compact, outline->counts);
    const std::vector<std::string> lines = compact.Lines();
    EXPECT_EQ(lines, expected.Lines());
    for (const char *count : {"    Land Tile (3)", "    Gear (1)", "    Critter High (1)", "    Art (5)"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), count), lines.end()) << count;
    // The elements were read and dropped.
    for (CArrayFlashObj *list : outline->project->Lists()) EXPECT_TRUE(list->empty());

    // The file is checked all the same: a cut anywhere fails as the whole read does.
    const Bytes bytes = test::ReadFileBytes(path);
    // Every seventh length keeps the number of reads low. Each cut overwrites the file at path, so
    // the bytes were read beforehand, and the project opened from it above is not used again.
    for (std::size_t n = 0; n < bytes.size(); n += 7) {
        test::WriteFileBytes(path, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        auto cut = ReadProjectOutline(path);
        ASSERT_FALSE(cut) << "cut at " << n;
        EXPECT_EQ(cut.error(), ReadProject(path).error()) << "cut at " << n;
    }
}

// A class's skipper must step over exactly what the class stores, and fail
// where reading it fails: an outline would otherwise lose its place.
TEST_F(ProjectFile, SkippersStepOverWhatTheirClassStores)
{
    RegisterAllClasses();
    const auto &skippers = ClassRegistry::Instance().skippers_;
    ASSERT_FALSE(skippers.empty());
    for (const auto &[cls, skip] : skippers) {
        auto object = cls->Create();
        // Objects are given data where they can hold some, since a skipper that ignores the
        // contents could pass on an empty one. A class that is neither a block nor an entry is
        // tested with its version alone.
        if (auto *block = dynamic_cast<CBlock *>(object.get())) {
            block->SetData(Bytes(40, 7));
            block->extra = 3;
        }
        if (auto *entry = dynamic_cast<CVerdata *>(object.get())) {
            entry->name = "entry";
            entry->content = NewVerdataContent(VerdataFile::Art);
            entry->content->SetData(Bytes(20, 5));
        }
        object->version = 2;
        Archive store;
        store.WriteObject(object.get());
        const Bytes bytes = store.TakeBuffer();
        Archive whole(bytes);
        EXPECT_TRUE(whole.SkipObject(nullptr)) << cls->name;
        // Nothing may be left over: a skipper stopping short by one byte would make the next
        // object start in the wrong place.
        EXPECT_EQ(whole.Remaining(), 0u) << cls->name;
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const std::span<const std::uint8_t> cut(bytes.data(), n);
            std::string read, skipped;
            try {
                // Reading and skipping each get a fresh archive over the same cut bytes, because a
                // failed attempt leaves its archive somewhere in the middle.
                Archive in(cut);
                in.ReadObject(nullptr);
            } catch (const ArchiveError &error) {
                read = error.what();
            }
            try {
                Archive in(cut);
                in.SkipObject(nullptr);
            } catch (const ArchiveError &error) {
                skipped = error.what();
            }
            // Without this check the comparison below would also pass if neither of the two
            // noticed the cut.
            EXPECT_FALSE(skipped.empty()) << cls->name << " cut at " << n;
            EXPECT_EQ(skipped, read) << cls->name << " cut at " << n;
        }
    }
}

TEST_F(ProjectFile, ABlockLeftInTheFileTellsWhetherItHasDataWithoutKeepingIt)
{
    auto project = NewProject();
    for (std::size_t size : {std::size_t{0}, std::size_t{37}}) {
        auto entry = std::make_unique<CVerdata>(VerdataFile::TileData);
        entry->content->SetData(Bytes(size, 1));
        project->tileDataEntries->Add(std::move(entry));
    }
    const auto path = dir / "records.qnl";
    ASSERT_TRUE(WriteProject(path, *project));
    auto read = ReadProject(path);
    ASSERT_TRUE(read) << read.error();
    const auto &entries = *(*read)->tileDataEntries;
    for (int i = 0; i < 2; ++i) {
        const CBlock &block = *static_cast<CVerdata *>(entries.at(i))->content;
        // The order matters: emptiness is asked first, then that the answer did not bring the data
        // into memory. Data comes last because it has to fetch the bytes.
        EXPECT_EQ(block.DataIsEmpty(), i == 0);
        EXPECT_FALSE(block.InMemory());
        EXPECT_EQ(block.DataIsEmpty(), block.Data().empty());
    }
}

TEST_F(ProjectFile, VersionCommandsTouchOnlyTheThirteenLists)
{
    auto project = NewProject();
    // Plain base objects are enough here, as the two commands look at nothing but the version.
    auto add = [](CArrayFlashObj &list, std::int32_t v) {
        auto obj = std::make_unique<CFlashObj>();
        obj->version = v;
        list.Add(std::move(obj));
    };
    add(*project->landTiles, 2);
    add(*project->gumpEntries, 2);
    add(*project->soundEntries, -1);
    project->ChangeVersionInAll(2, 5);
    // Runs after the change from 2 to 5 and fills in versions still at -1, so the two fives stay
    // and the sound entry becomes 4.
    project->AssignVersionToAll(4);
    EXPECT_EQ(project->landTiles->at(0)->version, 5);
    EXPECT_EQ(project->gumpEntries->at(0)->version, 5);
    EXPECT_EQ(project->soundEntries->at(0)->version, 4);
    // The generators are the four members that are not lists. This one keeps -1, although a list
    // element with that version would have been given 4.
    EXPECT_EQ(project->hueGenerator->version, -1);
    EXPECT_EQ(project->GetWindowTitle(), "Library doc");
}

} // namespace
} // namespace quarnel
