/*
 * Builds raw animation entries in memory and follows them through a block: SetData stores the
 * bytes, Lock decodes the palette and the frames, and rendering or drawing works on the decoded
 * pictures. Lock succeeds even for damaged entries, so the tests call ReadFrame by hand where they
 * need to know whether a frame decoded completely. A pixel budget is shared by the frames of one
 * entry, and pixels set before a failure are kept. Unlock drops the frames and leaves the raw
 * bytes alone.
 */
#include "blocks/block_anim.h"

#include "blocks/anim_test_data.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::AnimFrame;
using test::AnimRun;
using test::BuildAnimEntry;

// Blocks are not movable (they are objects of the family), so tests hold them
// by pointer.
std::unique_ptr<CBlockAnim> LockedBlock(const Bytes &entry)
{
    auto block = std::make_unique<CBlockAnim>();
    block->SetData(entry);
    // EXPECT is used because an ASSERT returns without a value and so cannot stand in a function
    // that returns one.
    EXPECT_TRUE(block->Lock());
    return block;
}

TEST(AnimRunHeader, SignsAndLength)
{
    struct Case {
        std::uint32_t header;
        AnimRunHeader expected;
    };
    // A header holds two signed ten-bit offsets above a twelve-bit length: x in bits 22 to 31, y
    // in bits 12 to 21. The sign bit is 0x200, so 0x3FF reads as -1 and 0x200 as -512. In the last
    // case 0x3FE - 0x400 gives y -2, beside x 1 and length 2.
    const Case cases[] = {
        {0x00000000u, {0, 0, 0}},
        {0x00000100u, {256, 0, 0}},
        {0x00000FFFu, {4095, 0, 0}},
        {0x3FFu << 22, {0, -1, 0}},
        {0x200u << 12, {0, 0, -512}},
        {0x200u << 22, {0, -512, 0}},
        {0x1FFu << 22 | 0x1FFu << 12 | 5, {5, 511, 511}},
        {0x3FFu << 12 | 1, {1, 0, -1}},
        {0x001u << 22 | 0x3FEu << 12 | 2, {2, 1, -2}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DecodeRunHeader(c.header), c.expected) << std::hex << c.header;
        if (c.expected.length <= 0xFFF) {
            // Encoding has to give back the same bits, which also shows that a negative offset
            // does not spill into the neighbouring field.
            EXPECT_EQ(EncodeRunHeader(c.expected.length, c.expected.xOffset, c.expected.yOffset), c.header);
        }
    }
}

// One frame decoded: which pixels are set, to what, and whether it succeeded.
TEST(AnimFrameDecoding, Cases)
{
    struct Pixel {
        int x, y;
        std::uint8_t index;
    };
    struct Case {
        const char *name;
        AnimFrame frame;
        bool ok;
        std::vector<Pixel> set; // every pixel with alpha 255
    };
    // A run starts in the picture at x = centerX + run.x and y = height + centerY + run.y. With
    // centre 1, -1 and height 3, a run at 0, 0 starts at pixel 1, 2. In the clipped case the run
    // starts at x -1, so its first byte is dropped and the other two land at x 0 and 1.
    const std::vector<Case> cases = {
        {"only the end marker", {0, 0, 3, 2, {}, true}, true, {}},
        {"run at the reference point", {1, -1, 4, 3, {{0, 0, {7, 8}, {}}}, true}, true, {{1, 2, 7}, {2, 2, 8}}},
        {"negative offsets",
         {3, 0, 4, 4, {{-2, -3, {9}, {}}, {-3, -1, {5, 6}, {}}}, true},
         true,
         {{1, 1, 9}, {0, 3, 5}, {1, 3, 6}}},
        {"clipped run still consumes its bytes",
         {0, 0, 2, 2, {{-1, -2, {1, 2, 3}, {}}, {0, -1, {4}, {}}}, true},
         true,
         {{0, 0, 2}, {1, 0, 3}, {0, 1, 4}}},
        {"row outside the frame", {0, 0, 2, 2, {{0, 5, {1}, {}}, {0, -1, {4}, {}}}, true}, true, {{0, 1, 4}}},
        {"run of 256 is accepted", {0, 0, 300, 1, {{0, -1, std::vector<std::uint8_t>(256, 3), {}}}, true}, true, {}},
        {"run of 257 fails before its pixels",
         {0, 0, 4, 1, {{0, -1, {1}, {}}, {0, 0, {}, EncodeRunHeader(257, 0, -1)}}, true},
         false,
         {{0, 0, 1}}},
        {"missing end marker fails, pixels kept",
         {0, 0, 2, 1, {{0, -1, {6, 7}, {}}}, false},
         false,
         {{0, 0, 6}, {1, 0, 7}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto block = LockedBlock(BuildAnimEntry({c.frame}));
        ASSERT_EQ(block->FrameCount(), 1);
        const CBlockAnimFrame &frame = *block->frames[0];
        EXPECT_EQ(frame.CenterX, c.frame.centerX);
        EXPECT_EQ(frame.Height, c.frame.height);
        ASSERT_EQ(frame.picture.width(), c.frame.width);
        ASSERT_EQ(frame.picture.height(), c.frame.height);

        // Decode again by hand to see the result of ReadFrame.
        CBlockAnimFrame again(block.get());
        // ReadFrame stops at endPosition, so it is set before the call. The entry has a single
        // frame, which may therefore use the data up to its end.
        again.endPosition = static_cast<std::uint32_t>(block->size);
        ByteReader stream(block->Data());
        // Frame offsets count from the frame count field behind the palette, not from the start of
        // the entry.
        stream.Seek(AnimLayout::kFrameTableStart + block->frameOffsets[0]);
        std::uint64_t budget = AnimLayout::kMaxDecodedPixels;
        EXPECT_EQ(again.ReadFrame(stream, budget), c.ok);

        // The grid starts with -1 for pixels that no run sets, so a pixel drawn in a wrong place
        // fails as well as a missing one.
        std::vector<std::vector<int>> expected(static_cast<std::size_t>(c.frame.height),
                                               std::vector<int>(static_cast<std::size_t>(c.frame.width), -1));
        // The pixels of this case are filled in here because its table row leaves the list empty.
        if (std::string(c.name) == "run of 256 is accepted")
            for (int x = 0; x < 256; ++x) expected[0][static_cast<std::size_t>(x)] = 3;
        for (const auto &p : c.set) expected[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = p.index;
        for (int y = 0; y < c.frame.height; ++y)
            for (int x = 0; x < c.frame.width; ++x) {
                const int want = expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                EXPECT_EQ(frame.picture.GetAlpha(x, y), want < 0 ? 0 : 255) << x << "," << y;
                EXPECT_EQ(frame.picture.GetIndex(x, y), want < 0 ? 0 : want) << x << "," << y;
            }
    }
}

TEST(AnimFrameDecoding, PaletteComesFromTheEntry)
{
    auto palette = test::TestPalette();
    palette[7] = 0x7C00; // red
    // This word has 1 in each of its three five-bit channels, which widens to 8, while a full
    // channel of 31 widens to 255.
    palette[8] = 0x0421;
    auto block = LockedBlock(BuildAnimEntry({{0, 0, 2, 1, {{0, -1, {7, 8}, {}}}, true}}, palette));
    EXPECT_EQ(block->palette[7].word(), 0x7C00);
    const Picture picture = block->frames[0]->picture.ToPicture();
    EXPECT_EQ(picture.GetPixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture.GetPixel(1, 0), (Rgb{8, 8, 8}));
}

TEST(AnimFrameDecoding, FramePastItsEndPositionFails)
{
    // Frame 0's second run lies in frame 1's bytes: the offset table says
    // frame 0 ends where frame 1 starts.
    Bytes entry = BuildAnimEntry({{0, 0, 2, 1, {{0, -1, {1}, {}}}, true}, {0, 0, 2, 1, {}, true}});
    ByteReader table(entry);
    // The count is at byte 512 and the offsets follow at 516 and 520, so this is the offset of
    // frame 1.
    table.Seek(520);
    const std::uint32_t second = table.U32();
    // Move frame 1's start back by 4 bytes, into frame 0's end marker.
    ByteWriter patch(entry);
    // Frame 0 starts at offset 12 and takes 8 bytes of header, 4 of run header and 1 pixel, so its
    // end marker is at 25. Frame 1 was at 29, and 29 - 4 = 25 makes frame 0 end just before its
    // marker: the pixel still fits, the marker does not.
    patch.PatchU32(520, second - 4);
    CBlockAnim block;
    block.SetData(entry);
    ASSERT_TRUE(block.Lock());
    ASSERT_EQ(block.FrameCount(), 2);
    EXPECT_EQ(block.frames[0]->endPosition, 512 + second - 4);
    EXPECT_EQ(block.frames[0]->picture.GetAlpha(0, 0), 255); // kept

    CBlockAnimFrame frame(&block);
    // The frame is decoded once more under the end position that Lock worked out, because the
    // failure does not show in the result of Lock.
    frame.endPosition = block.frames[0]->endPosition;
    ByteReader stream(block.Data());
    stream.Seek(512 + block.frameOffsets[0]);
    std::uint64_t budget = AnimLayout::kMaxDecodedPixels;
    EXPECT_FALSE(frame.ReadFrame(stream, budget));
}

TEST(AnimBlockLock, EntryShapes)
{
    // Empty, frameless and damaged entries lock without crashing.
    struct Case {
        const char *name;
        Bytes entry;
        int frames;
    };
    Bytes noFrames = BuildAnimEntry({});
    Bytes truncatedTable = BuildAnimEntry({});
    // This sets the low byte of the frame count. Fifty offsets would need 200 bytes, but the entry
    // ends right after the count.
    truncatedTable[512] = 50; // 50 frames claimed, no offsets present
    Bytes offsetPastEnd = BuildAnimEntry({test::SolidFrame(2, 2, 1)});
    // The offset is little endian, so changing its first and last byte turns 8 into 0x7F0000F0.
    // The frame is still counted although there is nothing to read at that place.
    offsetPastEnd[516] = 0xF0;
    offsetPastEnd[519] = 0x7F;
    Bytes hugeFrame = BuildAnimEntry({{0, 0, 32767, 32767, {}, true}});
    Bytes manyHuge = BuildAnimEntry({{0, 0, 3000, 3000, {}, true}});
    {
        // 20 frames sharing one 9 M pixel frame: the budget stops the second.
        ByteWriter w(manyHuge);
        // The palette stays and the rest is cut off; the writer then appends a new count, table
        // and frame behind it.
        manyHuge.resize(512);
        w.U32(20);
        // The count takes 4 bytes and the twenty offsets 80, so 84 is the first byte after the
        // table, where the one shared frame is written.
        for (int k = 0; k < 20; ++k) w.U32(84);
        w.I16(0);
        w.I16(0);
        w.I16(3000);
        w.I16(3000);
        w.U32(AnimLayout::kEndOfFrame);
    }
    const std::vector<Case> cases = {
        {"no raw data", {}, 0},
        {"shorter than the palette", Bytes(100, 1), 0},
        {"frame count 0", noFrames, 0},
        {"frame table missing", truncatedTable, 0},
        {"offset past the end", offsetPastEnd, 1},
        {"huge frame", hugeFrame, 1},
        {"frames sharing a huge picture", manyHuge, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CBlockAnim block;
        // The first case skips SetData, so that Lock also runs on a block that was never given any
        // bytes.
        if (!c.entry.empty() || std::string(c.name) != "no raw data") block.SetData(c.entry);
        ASSERT_TRUE(block.Lock());
        EXPECT_TRUE(block.IsLocked());
        EXPECT_EQ(block.FrameCount(), c.frames);
        // The count follows the frames that were built, not the number in the entry: the claimed
        // 50 frames end up as 0.
        EXPECT_EQ(block.m_dwFramesCount, static_cast<std::uint32_t>(c.frames));
    }

    auto huge = LockedBlock(hugeFrame);
    // The size from the frame header is kept even when no picture is made for it.
    EXPECT_EQ(huge->frames[0]->Width, 32767);
    EXPECT_EQ(huge->frames[0]->picture.width(), 0); // 1 G pixels exceed the budget...
    auto shared = LockedBlock(manyHuge);
    EXPECT_EQ(shared->frames[0]->picture.width(), 3000);
    EXPECT_EQ(shared->frames[1]->picture.width(), 0); // ...and so do the later copies
}

TEST(AnimBlockLock, RelockGivesTheSameFramesAndUnlockDropsThem)
{
    const Bytes entry = BuildAnimEntry({test::SolidFrame(4, 3, 9), {2, -1, 5, 5, {{0, 0, {1, 2, 3}, {}}}, true}});
    auto block = LockedBlock(entry);
    std::vector<Picture> once;
    block->RenderFrames(once, 64, 64);
    // Locking again without Unlock has to replace the frames; if it appended them, there would be
    // four instead of two.
    ASSERT_TRUE(block->Lock());
    std::vector<Picture> twice;
    block->RenderFrames(twice, 64, 64);
    EXPECT_EQ(block->FrameCount(), 2);
    EXPECT_EQ(once, twice);
    EXPECT_EQ(block->Data(), entry);

    block->Unlock();
    EXPECT_FALSE(block->IsLocked());
    // The decoded frames go away but the raw data stays, so the block can be locked again.
    EXPECT_TRUE(block->frames.empty());
    EXPECT_EQ(block->Data(), entry);
}

TEST(AnimRender, FramePositionsOnTheCanvas)
{
    struct Case {
        int w, h;
        std::int16_t cx, cy, height;
        int left, top;        // where the frame's top-left pixel lands
        int markerX, markerY; // the red marker
    };
    // The rows follow left = w / 2 - cx and top = h - h / 5 - height - cy, with the marker at w /
    // 2, h - h / 5 - 1. In the first row 128 - 25 = 103, so top is 103 - 60 + 5 = 48 and the
    // marker is in row 102.
    const Case cases[] = {
        {128, 128, 10, -5, 60, 54, 48, 64, 102},
        {128, 128, 0, 0, 2, 64, 101, 64, 102},
        {100, 50, -3, 4, 10, 53, 26, 50, 39},
        {7, 10, 0, 0, 2, 3, 6, 3, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " centre " << c.cx << "," << c.cy);
        // A frame with only its top-left pixel set.
        AnimFrame frame{c.cx, c.cy, 3, c.height, {{-c.cx, -c.height - c.cy, {11}, {}}}, true};
        // The run offsets cancel the centre: x is cx - cx = 0 and y is height + cy - height - cy =
        // 0, which puts the pixel in the top-left corner.
        auto block = LockedBlock(BuildAnimEntry({frame}));
        std::vector<Picture> canvases;
        block->RenderFrames(canvases, c.w, c.h);
        ASSERT_EQ(canvases.size(), 1u);
        const Picture &canvas = canvases[0];
        ASSERT_EQ(canvas.width(), c.w);
        ASSERT_EQ(canvas.height(), c.h);
        const Rgb colour = Color16::FromWord(test::TestPalette()[11]).ToRgb();
        EXPECT_EQ(canvas.GetPixel(c.left, c.top), colour);
        EXPECT_EQ(canvas.GetAlpha(c.left, c.top), 255);
        {
            EXPECT_EQ(canvas.GetPixel(c.markerX, c.markerY), (Rgb{255, 0, 0}));
            EXPECT_EQ(canvas.GetAlpha(c.markerX, c.markerY), 128);
        }
        int opaque = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (canvas.GetAlpha(x, y) == 0) {
                    // Transparent canvas pixels keep magenta as their colour, so code that ignores
                    // alpha still sees a key colour.
                    EXPECT_EQ(canvas.GetPixel(x, y), (Rgb{255, 0, 255}));
                }
                opaque += canvas.GetAlpha(x, y) != 0;
            }
        // One pixel of the frame and one of the marker; they fall on different places in each of
        // the cases.
        EXPECT_EQ(opaque, 2);
    }
}

TEST(AnimRender, OneCanvasPerFrameAndNoneWithoutFrames)
{
    auto empty = LockedBlock(BuildAnimEntry({}));
    std::vector<Picture> canvases;
    empty->RenderFrames(canvases, 128, 128);
    EXPECT_TRUE(canvases.empty());

    auto three = LockedBlock(BuildAnimEntry({test::SolidFrame(2, 2, 1), {}, test::SolidFrame(1, 1, 2)}));
    three->RenderFrames(canvases, 16, 16);
    // The empty frame in the middle gets a canvas too, so canvas and frame numbers stay in step.
    EXPECT_EQ(canvases.size(), 3u);
    // A frame whose header is all zeros puts nothing but the marker down.
    int opaque = 0;
    for (std::uint8_t a : canvases[1].alpha()) opaque += a != 0;
    EXPECT_EQ(opaque, 1);
}

TEST(AnimDrawing, ThumbnailCentredAndClipped)
{
    struct Case {
        Rect cell;
        std::int16_t w, h;
        Rect expected;
    };
    // Each half is rounded down by itself: for 21 x 11 in the second cell, left is 10 + 64 - 10 =
    // 64 and top is 20 + 32 - 5 = 47. A frame of width 200 would run from -36 to 164 and is cut to
    // the cell, 0 to 128.
    const Case cases[] = {
        {{0, 0, 128, 65}, 20, 10, {54, 27, 74, 37}},
        {{10, 20, 138, 85}, 21, 11, {64, 47, 85, 58}},
        {{0, 0, 128, 65}, 200, 10, {0, 27, 128, 37}},
        {{0, 0, 32, 32}, 40, 40, {0, 0, 32, 32}},
    };
    for (const auto &c : cases) {
        CBlockAnim block;
        block.SetData(BuildAnimEntry({test::SolidFrame(c.w, c.h, 4)}));
        test::FakeSurface surface;
        block.DrawThumbnail(surface, c.cell);
        EXPECT_TRUE(block.IsLocked()); // stays locked for the next drawing
        ASSERT_EQ(surface.pictures.size(), 1u);
        EXPECT_EQ(surface.pictures[0].dest, c.expected);
        // The surface gets the whole picture even when the target rectangle was cut.
        EXPECT_EQ(surface.pictures[0].picture.width(), c.w);
    }

    CBlockAnim none;
    none.SetData(BuildAnimEntry({}));
    test::FakeSurface surface;
    none.DrawThumbnail(surface, {0, 0, 128, 65});
    EXPECT_TRUE(surface.pictures.empty());
}

TEST(AnimDrawing, PreviewShowsPaletteCountAndFrames)
{
    auto block = LockedBlock(BuildAnimEntry({test::SolidFrame(4, 3, 1), {-2, 5, 6, 7, {}, true}}));
    test::FakeSurface surface;
    block->DrawPreview(surface, {0, 0, 800, 600});
    ASSERT_EQ(surface.fills.size(), 256u);
    EXPECT_EQ(surface.fills[3].rect, (Rect{11, 15, 13, 37}));
    EXPECT_EQ(surface.fills[3].colour, Color16::FromWord(test::TestPalette()[3]).ToRgb());

    std::vector<std::string> texts;
    for (const auto &t : surface.texts) {
        texts.push_back(t.text);
        EXPECT_EQ(t.font.family, "Arial");
        EXPECT_EQ(t.font.pointSize, 12);
    }
    // One line for the count and four for each frame, so texts[5] opens the second frame and
    // texts[8] is its height. SolidFrame puts the centre of a frame 4 wide at x 2.
    const std::vector<std::string> expected = {"m_dwFramesCount: 2", "CenterX: 2", "CenterY: 0",
                                               "Width: 4",           "Height: 3",  "CenterX: -2",
                                               "CenterY: 5",         "Width: 6",   "Height: 7"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(surface.texts[5].rect.left, 100);
    EXPECT_EQ(surface.texts[8].rect.top, 165);
    ASSERT_EQ(surface.pictures.size(), 2u);
    // The second frame has no runs, yet its picture of 6 x 7 is drawn at natural size.
    EXPECT_EQ(surface.pictures[1].dest, (Rect{200, 200, 206, 207}));
}

TEST(AnimBlockObject, NodesTabsAndCopy)
{
    CBlockAnim block;
    block.SetData(BuildAnimEntry({test::SolidFrame(2, 2, 1)}));
    test::FakeTree tree;
    block.InsertTreeItem(tree, kTreeRoot);
    ASSERT_EQ(tree.Lines(), std::vector<std::string>{"Anim"});
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).image, Icon::FilmStrip);
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).data, &block);
    test::FakeTabs tabs;
    block.AddTabs(tabs);
    ASSERT_EQ(tabs.tabs.size(), 1u);
    EXPECT_EQ(tabs.tabs[0].label, "Anim");
    EXPECT_EQ(tabs.tabs[0].image, 7);
    EXPECT_EQ(block.GetThumbnailSize(), (Size{128, 65}));
    EXPECT_STREQ(block.GetDialogClass(), "CDialogBlockAnim");
    EXPECT_STREQ(block.GetViewClass(), "CTabFormView");

    // A locked block that receives other data shows the new frames.
    auto target = LockedBlock(BuildAnimEntry({}));
    target->CopyFrom(block);
    EXPECT_EQ(target->Data(), block.Data());
    // The target was locked with no frames and nobody locks it again here, so CopyFrom itself has
    // to decode the new data.
    EXPECT_EQ(target->FrameCount(), 1);
}

} // namespace
} // namespace quarnel
