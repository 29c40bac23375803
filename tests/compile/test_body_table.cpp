/*
 * Checks the text table that MakeBodyTable builds from a list of gear and that WriteBodyTable puts
 * in a folder. Each expected line is the gump number less 50000, the replacement number less 50000
 * in braces, then 0 and CRLF. AddGear fills the lists, so the same gear goes through the text
 * tests and the file test.
 */
#include "compile/body_table.h"

#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

void AddGear(CArrayFlashObj &list, std::int32_t gumpId, std::int32_t replacementId)
{
    // The list takes ownership, so the numbers are set before the move.
    auto gear = std::make_unique<CCompleteGearAnim>();
    gear->gumpId = gumpId;
    gear->replacementId = replacementId;
    list.Add(std::move(gear));
}

TEST(BodyTable, OneLinePerAnimatedGearInListOrder)
{
    CArrayCompleteGearAnim gears;
    EXPECT_EQ(MakeBodyTable(gears), "");
    AddGear(gears, 50400, 50401);
    AddGear(gears, 50987, 50400);
    // Numbers below 50000 give negative bodies, written as they are.
    AddGear(gears, 0, 49999);
    EXPECT_EQ(MakeBodyTable(gears), "400 {401} 0\r\n987 {400} 0\r\n-50000 {-1} 0\r\n");

    // Extreme numbers do not wrap around.
    CArrayCompleteGearAnim extreme;
    // The smallest 32-bit number less 50000 is -2147533648, which needs wider arithmetic than the
    // field's own type.
    AddGear(extreme, -2147483647 - 1, 2147483647);
    EXPECT_EQ(MakeBodyTable(extreme), "-2147533648 {2147433647} 0\r\n");
}

TEST(BodyTable, OtherElementsAreSkipped)
{
    CArrayFlashObj mixed;
    mixed.Add(std::make_unique<CCompleteMulti>());
    AddGear(mixed, 50401, 50400);
    EXPECT_EQ(MakeBodyTable(mixed), "401 {400} 0\r\n");
}

TEST(BodyTable, WritesTheFileThroughATemporaryFile)
{
    test::TempDir dir;
    test::WriteFileText(dir / "CopieAtEndOf_body.def", "old text that must go away entirely");
    CArrayCompleteGearAnim gears;
    AddGear(gears, 50400, 50401);
    ASSERT_TRUE(WriteBodyTable(dir.Path(), gears));
    EXPECT_EQ(test::ReadFileText(dir / "CopieAtEndOf_body.def"), "400 {401} 0\r\n");
    // One entry left in the folder means that no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // A missing folder is made, as the compile makes its own; a file in the
    // way is the failure.
    ASSERT_TRUE(WriteBodyTable(dir / "missing" / "too", gears));
    EXPECT_EQ(test::ReadFileText(dir / "missing" / "too" / "CopieAtEndOf_body.def"), "400 {401} 0\r\n");
    // The path given as the folder is the file written above, so no folder can be made there.
    const Status status = WriteBodyTable(dir / "CopieAtEndOf_body.def", gears);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().find("CopieAtEndOf_body.def"), std::string::npos) << status.error();
}

} // namespace
} // namespace quarnel
