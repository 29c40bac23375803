/*
 * Checks that the project tree is found to show a list, an item in it and the item's own block,
 * and that item and block are gone from it once the item is removed.
 */
#include "project/project_tree.h"

#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "project/project_file.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ProjectTree, ShowsItemsTheirBlocksAndListsUntilTheItemIsRemoved)
{
    auto project = NewProject();
    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    ASSERT_NE(tile->art, nullptr);
    const CFlashObj *art = tile->art.get();
    EXPECT_TRUE(ProjectTreeShows(*project, project->landTiles.get()));
    EXPECT_TRUE(ProjectTreeShows(*project, tile));
    EXPECT_TRUE(ProjectTreeShows(*project, art));
    EXPECT_FALSE(ProjectTreeShows(*project, nullptr));

    project->landTiles->RemoveAndDelete(tile);
    // Both objects are destroyed by now, so the lookup may compare these addresses but not follow
    // them.
    EXPECT_FALSE(ProjectTreeShows(*project, tile));
    EXPECT_FALSE(ProjectTreeShows(*project, art));
}

} // namespace
} // namespace quarnel
