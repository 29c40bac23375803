// Sprite sheets and their JSON descriptions: frames cut out and placed in
// their untrimmed pictures, tags naming slots, the pivot as reference point,
// and descriptions that cannot be used refused with the reason.

#include "gamefiles/anim_sheet.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// 8 x 4: the left half red, the right half blue, the bottom row see-through.
Picture Sheet()
{
    Picture sheet(8, 4);
    // The loop below stops before row 3, so the alpha of the bottom row stays as this call leaves
    // it.
    sheet.CreateAlpha();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            // The colour changes at x = 4, exactly where the second frame of the first test
            // begins, so a single pixel's colour tells which part of the sheet a picture was cut
            // from.
            sheet.SetPixel(x, y, x < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
            sheet.SetAlpha(x, y, 255);
        }
    return sheet;
}

// Both forms of "frames" describe the same two cuts and go through the same checks, so a
// difference between reading the array and reading the object shows up as a failure for one of
// them.
TEST(AnimSheet, ArrayAndHashFramesAreCutAndPlacedInTheirPictures)
{
    // Two trimmed frames of a 6 x 5 picture, the second keyed by name.
    const std::string array = R"({"frames": [
        {"frame": {"x": 0, "y": 0, "w": 4, "h": 3}, "spriteSourceSize": {"x": 1, "y": 2, "w": 4, "h": 3},
         "sourceSize": {"w": 6, "h": 5}},
        {"frame": {"x": 4, "y": 0, "w": 4, "h": 3}, "spriteSourceSize": {"x": 0, "y": 0, "w": 4, "h": 3},
         "sourceSize": {"w": 6, "h": 5}}],
      "meta": {"slices": [{"name": "reference point", "keys": [{"frame": 0,
         "bounds": {"x": 0, "y": 0, "w": 6, "h": 5}, "pivot": {"x": 3, "y": 5}}]}]}})";
    // The second frame has no spriteSourceSize here, yet must come out like the array's, which
    // gives offset (0, 0): a missing trim offset places the cut at the top left of its picture.
    const std::string hash = R"({"frames": {
        "walk 0": {"frame": {"x": 0, "y": 0, "w": 4, "h": 3}, "spriteSourceSize": {"x": 1, "y": 2, "w": 4, "h": 3},
                   "sourceSize": {"w": 6, "h": 5}},
        "walk 1": {"frame": {"x": 4, "y": 0, "w": 4, "h": 3}, "sourceSize": {"w": 6, "h": 5}}}})";
    for (const std::string &json : {array, hash}) {
        auto sheet = ReadAnimSheet(json, Sheet(), std::nullopt);
        ASSERT_TRUE(sheet.ok()) << sheet.error();
        // No description in this loop has frame tags, so all frames land in one set and no body
        // group is needed.
        ASSERT_EQ(sheet->sets.size(), 1u);
        const auto &pictures = sheet->sets[0].pictures;
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0].width(), 6);
        EXPECT_EQ(pictures[0].height(), 5);
        // The first cut is 4 x 3 placed at (1, 2), so it covers x 1 to 4 and y 2 to 4. (0, 0) lies
        // outside it and stays see-through, (1, 2) is its first pixel and (4, 4) its last.
        EXPECT_EQ(pictures[0].GetAlpha(0, 0), 0);
        EXPECT_EQ(pictures[0].GetPixel(1, 2), (Rgb{255, 0, 0}));
        EXPECT_EQ(pictures[0].GetAlpha(4, 4), 255);
        EXPECT_EQ(pictures[1].GetPixel(0, 0), (Rgb{0, 0, 255}));
        // The second cut covers x 0 to 3, so x = 4 is the first column past it.
        EXPECT_EQ(pictures[1].GetAlpha(4, 0), 0);
    }
    // Only the array form carries the slice with the pivot. Its y of 5 equals the picture height,
    // one row below the last pixel, and must be kept as it is, not pulled inside.
    auto withPivot = ReadAnimSheet(array, Sheet(), std::nullopt);
    EXPECT_EQ(withPivot->centreX, 3);
    EXPECT_EQ(withPivot->centreY, 5);
}

TEST(AnimSheet, TagsNameTheSlotsTheirFramesFill)
{
    // The tags cover a name with a direction word, a plain number pair, and a direction that
    // yields no set.
    const std::string json = R"({"frames": [
        {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}}, {"frame": {"x": 2, "y": 0, "w": 2, "h": 2}},
        {"frame": {"x": 4, "y": 0, "w": 2, "h": 2}}],
      "meta": {"frameTags": [{"name": "Walk Unarmed_South", "from": 0, "to": 1},
                             {"name": "6_4", "from": 2, "to": 2}, {"name": "Walk Unarmed_West", "from": 2, "to": 2}]}})";
    auto sheet = ReadAnimSheet(json, Sheet(), AnimBodyGroup::People);
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    ASSERT_EQ(sheet->sets.size(), 2u);
    EXPECT_EQ(std::pair(sheet->sets[0].action, sheet->sets[0].direction), std::pair(0, 0));
    EXPECT_EQ(sheet->sets[0].pictures.size(), 2u);
    EXPECT_EQ(std::pair(sheet->sets[1].action, sheet->sets[1].direction), std::pair(6, 4));
    // The West tag does not fail the read: it adds no set and is reported by name in the notes.
    ASSERT_EQ(sheet->notes.size(), 1u);
    EXPECT_NE(sheet->notes[0].find("Walk Unarmed_West"), std::string::npos);

    // Every action name of every group, as an export writes its tags, reads
    // back as its own action.
    for (AnimBodyGroup group : {AnimBodyGroup::HighCreature, AnimBodyGroup::LowCreature, AnimBodyGroup::People})
        for (int action = 0; action < AnimActionsPerBody(group); ++action) {
            // The group is passed along because names are looked up within it. Two actions of one
            // group that read back as the same number would fail here.
            auto read = ParseAnimAction(AnimActionName(group, action), group);
            ASSERT_TRUE(read.ok()) << AnimActionName(group, action);
            EXPECT_EQ(*read, action) << AnimActionName(group, action);
        }
}

TEST(AnimSheet, DescriptionsThatCannotBeUsedAreRefused)
{
    const std::string frame = R"({"frame": {"x": 0, "y": 0, "w": 2, "h": 2}})";
    // Each case is meant to break one rule, with the numbers just past the limit: x 7 plus width 2
    // is 9 on a sheet 8 wide, and trim x 3 plus width 2 is 5 in a picture 4 wide. In the last case
    // "0_0" and "Walk Unarmed_South" both mean action 0, direction 0.
    const struct Case {
        const char *name;
        std::string json;
        // A part of the expected error text, so rewording a message means changing it here too.
        const char *says;
    } cases[] = {
        {"not JSON", "{\"frames\": [", "is not JSON"},
        {"no frames", R"({"meta": {}})", "no \"frames\""},
        {"empty frames", R"({"frames": []})", "lists no frames"},
        {"past the sheet", R"({"frames": [{"frame": {"x": 7, "y": 0, "w": 2, "h": 2}}]})", "reaches past the sheet"},
        {"negative", R"({"frames": [{"frame": {"x": -1, "y": 0, "w": 2, "h": 2}}]})", "not a whole number"},
        {"rotated", R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "rotated": true}]})", "rotated"},
        {"trim larger than the picture",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "spriteSourceSize": {"x": 3, "y": 0, "w": 2, "h": 2},
             "sourceSize": {"w": 4, "h": 4}}]})",
         "outside its sourceSize"},
        {"trim of another size",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "spriteSourceSize": {"x": 0, "y": 0, "w": 3, "h": 2},
             "sourceSize": {"w": 4, "h": 4}}]})",
         "not the size of its frame"},
        {"more pixels than allowed",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 8, "h": 8}},
                        {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 8, "h": 8}}]})",
         "more pixels than a sheet may"},
        {"tag past the frames",
         "{\"frames\": [" + frame + "], \"meta\": {\"frameTags\": [{\"name\": \"0_0\", \"from\": 0, \"to\": 3}]}}",
         "\"to\" is not a whole number from 0 to 0"},
        {"tag without a direction",
         "{\"frames\": [" + frame + "], \"meta\": {\"frameTags\": [{\"name\": \"idle\", \"from\": 0, \"to\": 0}]}}",
         "does not name ACTION_DIRECTION"},
        {"tag of no action",
         "{\"frames\": [" + frame + "], \"meta\": {\"frameTags\": [{\"name\": \"Gallop_0\", \"from\": 0, \"to\": 0}]}}",
         "names no action"},
        {"slot twice",
         "{\"frames\": [" + frame +
             "], \"meta\": {\"frameTags\": [{\"name\": \"0_0\", \"from\": 0, \"to\": 0}, {\"name\": \"Walk "
             "Unarmed_South\", \"from\": 0, \"to\": 0}]}}",
         "an earlier tag fills"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 100 pixels counts all pictures together: two of 8 x 8 make 128, though each
        // alone has 64. The other cases stay far below it, so they fail for their own reason.
        auto sheet = ReadAnimSheet(c.json, Sheet(), AnimBodyGroup::People, 100);
        // An accepted description ends the whole test, as there is no error text to look into; a
        // wrong message only marks its case and the loop goes on.
        ASSERT_FALSE(sheet.ok());
        EXPECT_NE(sheet.error().find(c.says), std::string::npos) << sheet.error();
    }
}

} // namespace
} // namespace quarnel
