// What the frames import dialog asks of the core: the source frames on one
// canvas, the sets an import fills, and the export of filled slots in the
// ACTION/DIRECTION layout the folder import reads back, or as one sprite
// sheet that reads back into the same slots.
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "edit/anim_frame_edits.h"
#include "gamefiles/anim_sheet.h"
#include "imaging/image_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// A see-through picture with a drawn box.
Picture Box(int width, int height, int left, int top, int size)
{
    // Only the box gets alpha 255; the rest keeps what CreateAlpha gives, which the tests read as
    // undrawn. The box covers left to left + size - 1, so Box(6, 12, 1, 1, 3) draws 1 to 3 in both
    // directions.
    Picture picture(width, height);
    picture.CreateAlpha();
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) {
            // The colour follows the position, so a frame that lands one pixel off differs in its
            // bytes: (2, 2) holds {42, 90, 22} and (3, 2) holds {43, 90, 22}.
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(40 + x), 90, static_cast<std::uint8_t>(20 + y)});
            picture.SetAlpha(x, y, 255);
        }
    return picture;
}

AnimFrameSet SetOf(int action, int direction, std::vector<Picture> pictures)
{
    // The pictures are moved into the set first, so the loop has to count set.pictures; the
    // parameter may be empty by then. It adds one name per picture, which keeps both lists equally
    // long.
    AnimFrameSet set{action, direction, std::move(pictures), {}};
    for (std::size_t k = 0; k < set.pictures.size(); ++k) set.names.push_back("frame " + std::to_string(k));
    return set;
}

TEST(AnimFrameEdits, CanvasesTakeTheLargestSizeAndKeepOnlyDrawnPixels)
{
    // A picture without alpha: its see-through colour is not drawn.
    Picture plain(10, 4);
    plain.Fill({255, 0, 255});
    plain.SetTransparentColour(Rgb{255, 0, 255});
    plain.SetPixel(2, 1, {0, 0, 0});
    // Width and height are each taken from the largest frame on their own: 10x4 and 6x12 give
    // 10x12, a size neither source has.
    const auto canvases = FrameSetCanvases(SetOf(0, 0, {plain, Box(6, 12, 1, 1, 3)}));
    ASSERT_EQ(canvases.size(), 2u);
    for (const Picture &canvas : canvases) {
        EXPECT_EQ(canvas.width(), 10);
        EXPECT_EQ(canvas.height(), 12);
    }
    EXPECT_EQ(canvases[0].GetAlpha(2, 1), 255);
    EXPECT_EQ(canvases[0].GetPixel(2, 1), (Rgb{0, 0, 0}));
    // This pixel still has the see-through colour of the fill, so it must arrive with alpha 0,
    // while the black pixel beside it is drawn.
    EXPECT_EQ(canvases[0].GetAlpha(3, 1), 0);
    EXPECT_EQ(canvases[1].GetAlpha(2, 2), 255);
    // Column 8 lies outside the 6 pixel wide source, so this reads the padding the larger canvas
    // added, which must be see-through too.
    EXPECT_EQ(canvases[1].GetAlpha(8, 10), 0);
}

TEST(AnimFrameEdits, AnImportFillsEverySetOrTheChosenOneWhereAsked)
{
    const std::vector<AnimFrameSet> found = {SetOf(0, 0, {Box(8, 8, 1, 1, 4)}), SetOf(3, 2, {Box(8, 8, 2, 2, 4)})};
    // With true every found set is imported, and the index and target that follow do not narrow
    // the result.
    EXPECT_EQ(FrameSetsToImport(found, true, 0, 5, 4).size(), 2u);
    // With false only the set at index 1 is taken. It was found as action 3, direction 2 and is
    // relabelled to the asked target, action 5, direction 4.
    const auto one = FrameSetsToImport(found, false, 1, 5, 4);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].action, 5);
    EXPECT_EQ(one[0].direction, 4);
    EXPECT_EQ(one[0].pictures[0].GetAlpha(2, 2), 255) << "the chosen set's frames";
    // Index 2 is one past the last found set; the answer is an empty list.
    EXPECT_TRUE(FrameSetsToImport(found, false, 2, 0, 0).empty());
}

TEST(AnimFrameEdits, FilledSlotsExportAsTheFoldersAFolderImportReads)
{
    const test::TempDir dir;
    CArrayBlockAnim slots;
    for (int k = 0; k < 12; ++k) slots.Add(nullptr);
    // Inserting pushes the null slot from 11 to 12, and taking 12 away brings the list back to
    // twelve slots. Slot 11 then holds an entry without frames, which the export must treat like a
    // null one.
    slots.InsertAt(11, std::make_unique<CBlockAnim>()); // an empty entry
    slots.TakeAt(12);
    auto encoded = EncodeFrameSet(SetOf(1, 2, {Box(20, 30, 3, 5, 9), Box(20, 30, 5, 5, 9)}), {});
    ASSERT_TRUE(encoded.ok()) << encoded.error();
    EXPECT_EQ(encoded->entry->FrameCount(), 2);
    EXPECT_EQ(encoded->report.frames, 2u);
    // The null slot is taken out before the entry goes in, so the later slots keep their numbers.
    // Slot 7 stands for action 1, direction 2, since 1 * 5 + 2 = 7.
    slots.TakeAt(7);
    slots.InsertAt(7, std::move(encoded->entry));

    EXPECT_EQ(AnimSlotFolder(7), fs::path("1") / "East");
    auto written = ExportAnimSlots(slots, dir.Path(), {});
    ASSERT_TRUE(written.ok()) << written.error();
    // Only slot 7 counts as filled; the nulls and the empty entry at 11 do not. Its two frames
    // make two files, one picture each.
    EXPECT_EQ(written->filled, 1);
    EXPECT_EQ(written->files, 2);
    auto found = LoadFrameFolder(dir.Path(), AnimBodyGroup::HighCreature);
    ASSERT_TRUE(found.ok()) << found.error();
    // A single set comes back, so the export left nothing for the other slots that the import
    // would take for frames.
    ASSERT_EQ(found->sets.size(), 1u);
    EXPECT_EQ(found->sets[0].action, 1);
    EXPECT_EQ(found->sets[0].direction, 2);
    EXPECT_EQ(found->sets[0].pictures.size(), 2u);
}

TEST(AnimFrameEdits, FilledSlotsExportAsASheetThatReadsBackIntoTheSameEntries)
{
    const test::TempDir dir;
    CArrayBlockAnim slots;
    for (int k = 0; k < 12; ++k) slots.Add(nullptr);
    // Frames of different sizes: the sheet shares one canvas and one
    // reference point among all of them.
    const std::vector<std::pair<int, AnimFrameSet>> filled = {
        {0, SetOf(0, 0, {Box(20, 30, 3, 5, 9), Box(20, 30, 5, 7, 9)})}, {11, SetOf(2, 1, {Box(40, 16, 20, 2, 12)})}};
    for (const auto &[slot, set] : filled) {
        auto encoded = EncodeFrameSet(set, {});
        ASSERT_TRUE(encoded.ok()) << encoded.error();
        // Taking the null out before inserting keeps the list at twelve slots, so slot 11 is still
        // the last when its turn comes.
        slots.TakeAt(slot);
        slots.InsertAt(slot, std::move(encoded->entry));
    }

    // Slot 0 of the high creature 5 is entry 550.
    const auto files = AnimSlotsSheetFiles(550, dir.Path());
    EXPECT_EQ(files[0], dir.Path() / "C00005.png");
    EXPECT_EQ(files[1], dir.Path() / "C00005.json");
    // The number in the name is not the body number here: entry 35000 is body 400 but gives 00000,
    // and without the C of the high creature.
    EXPECT_EQ(AnimSlotsSheetFiles(35000, dir.Path())[1], dir.Path() / "00000.json") << "people body 400";
    auto written = ExportAnimSlotsSheet(slots, AnimBodyGroup::HighCreature, 550, dir.Path(), 6);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(written->filled, 2);
    // The two files are the picture and its JSON, however many frames they hold; here three frames
    // from two slots share them.
    EXPECT_EQ(written->files, 2);

    auto sheet = LoadAnimSheet(files[1], AnimBodyGroup::HighCreature);
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_TRUE(sheet->tagged);
    ASSERT_EQ(sheet->sets.size(), filled.size());
    AnimEncodeOptions centre;
    // The frames now sit on the shared canvas, not on their own 20x30 or 40x16 one, so encoding
    // them again needs the reference point the sheet states.
    centre.centreX = sheet->centreX;
    centre.centreY = sheet->centreY;
    for (std::size_t k = 0; k < filled.size(); ++k) {
        const AnimFrameSet &set = sheet->sets[k];
        const int slot = filled[k].first;
        // Sets come back in slot order. Action 2, direction 1 gives 2 * 5 + 1 = 11, the second
        // filled slot.
        EXPECT_EQ(set.action * 5 + set.direction, slot);
        auto again = EncodeFrameSet(set, centre);
        ASSERT_TRUE(again.ok()) << again.error();
        // Comparing the encoded entries covers pixels, frame sizes and centres at once, so the way
        // through the sheet must lose nothing.
        EXPECT_EQ(again->entry->Data(), slots.blockAt(slot)->Data()) << "slot " << slot;
    }

    CArrayBlockAnim empty;
    empty.Add(nullptr);
    const test::TempDir none;
    // Nothing to export counts as success, and no file may be written, not even a blank sheet or
    // its JSON.
    auto nothing = ExportAnimSlotsSheet(empty, AnimBodyGroup::HighCreature, 550, none.Path(), 6);
    ASSERT_TRUE(nothing.ok()) << nothing.error();
    EXPECT_EQ(nothing->filled, 0);
    EXPECT_TRUE(fs::is_empty(none.Path()));
}

} // namespace
} // namespace quarnel
