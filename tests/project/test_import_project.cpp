/*
 * Checks the import of items from other project files and the commands that change versions. The
 * fixture saves a small source project; a session loads it into rows, and Import or ImportAll
 * copies chosen or all rows into a target project. Rows gather over several loads, and an import
 * does not use them up.
 */
#include "project/import_project.h"

#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_critter.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

class ImportProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Classes are registered before any project is written or read, as the file names the
        // class of each object.
        RegisterAllClasses();
        auto source = NewProject();
        auto *tile = static_cast<CCompleteLandTile *>(source->landTiles->AddNew());
        tile->name = "Floor";
        tile->itemId = 12;
        tile->version = 3;
        auto *critter = static_cast<CCompleteCritterHigh *>(source->critterHighs->AddNew());
        critter->name = "Wolf";
        critter->version = 3;
        auto *entry = static_cast<CVerdata *>(source->gumpEntries->AddNew());
        entry->name = "Robe";
        entry->blockId = 50;
        // This entry is there to show that a sound yields no row.
        source->soundEntries->AddNew();
        ASSERT_TRUE(WriteProject(dir / "source.qnl", *source));
    }
    test::TempDir dir;
};

TEST_F(ImportProject, RowsCopiesAndVersions)
{
    ImportSession session;
    ASSERT_TRUE(session.Load(dir / "source.qnl"));
    ASSERT_EQ(session.Rows().size(), 3u); // sounds are not offered
    EXPECT_EQ(session.Rows()[0].description, "Floor");
    EXPECT_EQ(session.Rows()[0].type, "LandTile");
    EXPECT_EQ(session.Rows()[1].type, "Critter High");
    EXPECT_EQ(session.Rows()[2].type, "Block Gump");
    EXPECT_EQ(session.Rows()[2].description, "Robe (ID:50 FILE:12)");

    auto project = NewProject();
    // The numbers index Rows(), in any order; the result is the count of rows copied.
    EXPECT_EQ(session.Import(*project, {2, 0, 1}), 3);
    ASSERT_EQ(project->landTiles->size(), 1);
    EXPECT_EQ(project->landTiles->at(0)->version, 3); // land tiles copy their version
    EXPECT_EQ(project->critterHighs->at(0)->version, -1);
    EXPECT_EQ(project->gumpEntries->at(0)->version, -1);
    EXPECT_EQ(static_cast<CCompleteLandTile *>(project->landTiles->at(0))->itemId, 12);

    // The same source twice: everything twice, same numbers.
    ASSERT_TRUE(session.Load(dir / "source.qnl"));
    // The rows of both loads are still listed, 3 + 3 = 6. Each load has one land tile, so the
    // target goes from 1 to 1 + 2 = 3.
    EXPECT_EQ(session.ImportAll(*project), 6);
    EXPECT_EQ(project->landTiles->size(), 3);
    EXPECT_EQ(static_cast<CCompleteLandTile *>(project->landTiles->at(2))->itemId, 12);
}

TEST_F(ImportProject, NothingToImportAndUnreadableFiles)
{
    ImportSession session;
    auto project = NewProject();
    // Without a load there are no rows, which counts as zero copies and not as a failure.
    EXPECT_EQ(session.ImportAll(*project), 0);
    test::WriteFileText(dir / "bad.qnl", "not a project");
    EXPECT_FALSE(session.Load(dir / "bad.qnl"));
    EXPECT_TRUE(session.Rows().empty());
}

TEST(VersionCommands, ChangeAddAndMax)
{
    RegisterAllClasses();
    auto project = NewProject();
    for (int v : {2, 2, -1}) project->landTiles->AddNew()->version = v;
    // The versions arrive as typed text. " 5" is read as 5 despite the space, which turns 2, 2, -1
    // into 5, 5, -1; "4abc" is read as 4 and fills the one left at -1.
    VersionChange(*project, "2", " 5");
    VersionAddToUnassigned(*project, "4abc");
    std::vector<int> versions;
    for (auto *e : *project->landTiles) versions.push_back(e->version);
    EXPECT_EQ(versions, (std::vector<int>{5, 5, 4}));
    VersionSetMax(*project, "-7");
    EXPECT_EQ(project->maxVersion, -7);
    // Text that does not start with a number is read as 0 and replaces the -7.
    VersionSetMax(*project, "abc");
    EXPECT_EQ(project->maxVersion, 0);
}

} // namespace
} // namespace quarnel
