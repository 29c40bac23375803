// The project fuzz target starts from a seed holding one land tile, one gear
// and one animated gear item. Run with QUARNEL_WRITE_SEEDS=1 to write it again.

#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include "items/items_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarnel {
namespace {

const std::filesystem::path &SeedPath()
{
    // The seed folder lies two levels above the test data folder. The path is built on the first
    // call, and later calls return the same static object.
    static const std::filesystem::path path = std::filesystem::path(QUARNEL_TEST_DATA_DIR) / ".." / ".." / "fuzz" /
                                              "seeds" / "fuzz_project" / "landtile_gear_gearanim.qnl";
    return path;
}

// Both tests start from these bytes. A change here reaches the damage test at once, but the
// reading test sees it only after the seed file has been written again.
Bytes SeedProject()
{
    auto project = NewProject();
    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    tile->itemId = 0x100;
    tile->radarColor = 0x408020;
    tile->script = "[ITEMDEF 00100]";
    test::GivePicture(*tile->art, test::DiagonalPicture(2, 2));
    test::GiveTileData(*tile->tileData, "tile", 0x201);
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->itemId = 0x1F03;
    gear->gumpId = 50123;
    test::GivePicture(*gear->maleGump, test::DiagonalPicture(2, 2));
    auto *anim = static_cast<CCompleteGearAnim *>(project->gearAnims->AddNew());
    anim->gumpId = 50400;
    anim->replacementId = 50401;
    anim->anims->Add(std::make_unique<CBlockAnim>());
    // The null entry puts an empty slot into the data. It must survive reading, which is why the
    // first test expects two entries.
    anim->anims->Add(nullptr);
    return WriteProjectToBytes(*project);
}

TEST(ItemsFuzzSeed, ProjectWithOneItemOfEachClassReads)
{
    RegisterAllClasses();
    const Bytes bytes = SeedProject();
    // Only the presence of the variable counts, not its value. Writing comes before the existence
    // check, so a run that creates the seed goes on to read it.
    if (std::getenv("QUARNEL_WRITE_SEEDS")) test::WriteFileBytes(SeedPath(), bytes);
    if (!std::filesystem::exists(SeedPath())) GTEST_SKIP() << "no seed at " << SeedPath();

    auto project = ReadProjectFromBytes(test::ReadFileBytes(SeedPath()));
    ASSERT_TRUE(project) << project.error();
    EXPECT_EQ((*project)->landTiles->size(), 1);
    EXPECT_EQ((*project)->gears->size(), 1);
    EXPECT_EQ((*project)->gearAnims->size(), 1);
    auto *anim = static_cast<CCompleteGearAnim *>((*project)->gearAnims->at(0));
    EXPECT_EQ(anim->replacementId, 50401);
    EXPECT_EQ(anim->anims->size(), 2);
}

// Every cut and every single-byte change of the seed either fails cleanly or
// gives a project that can be written again.
TEST(ItemsFuzzSeed, DamagedSeedsFailCleanly)
{
    RegisterAllClasses();
    const Bytes bytes = SeedProject();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        // Lengths run from zero to one byte short of the whole seed, which is left out because it
        // must read.
        auto project = ReadProjectFromBytes({bytes.data(), cut});
        EXPECT_FALSE(project) << cut;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These flip the lowest bit, the highest bit or the whole byte: 0x10 becomes 0x11, 0x90 or
        // 0xEF.
        for (std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            Bytes damaged = bytes;
            damaged[i] ^= change;
            auto project = ReadProjectFromBytes(damaged);
            // A changed byte can still be valid data, so neither outcome is asserted. The call
            // runs the writer on whatever the reader accepted.
            if (project) (void)WriteProjectToBytes(**project);
        }
    }
}

} // namespace
} // namespace quarnel
