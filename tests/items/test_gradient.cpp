/*
 * Checks the colour gradient at three levels: the model that holds pegs and computes a colour per
 * position, the control that turns mouse and key input into peg moves, and the hue page that
 * converts between a gradient and a 32-colour hue. Pegs are kept sorted by position and addressed
 * by index, so a move can change the index, and the tests follow the returned index, the peg's id
 * or the control's selection. Start, end and background are addressed by special values instead of
 * indexes. Most control tests begin with a page that has been reset.
 */
#include "items/gradient.h"

#include "base/byte_io.h"
#include "blocks/block_hue.h"
#include "imaging/color16.h"
#include "items/hue_page.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Puts one level into the red, green and blue bytes, for example 135 into 0x878787. Levels above
// 255 would spill into the next channel.
constexpr std::uint32_t Grey(std::uint32_t level) { return level | level << 8 | level << 16; }

// A control of 123 x 330 pixels (R = 100, a bar of 320 rows) on a page's
// 32-position gradient, reset.
GradientControl PageControl()
{
    GradientControl control;
    control.SetSize(123, 330);
    control.gradient.SetPositionCount(HuePage::kGradientPositions);
    // The reset leaves a single peg, 0x808080 at position 16. Tests below rely on it as index 0,
    // until they add a peg before it.
    HuePage::Reset(control);
    return control;
}

TEST(Gradient, ColourFormulaAtTheEdges)
{
    CGradient g;
    g.SetPositionCount(10);
    g.backgroundColour = 0x123456;
    g.startColour = 0x000000;
    g.endColour = 0x0000FF; // red only
    // Positions outside 0..10 give black, and position 0 gives the background instead of a point
    // on the ramp.
    EXPECT_EQ(g.ColourAt(-1), 0u);
    EXPECT_EQ(g.ColourAt(11), 0u);
    EXPECT_EQ(g.ColourAt(0), 0x123456u);
    // No pegs: L(S, E, a, 1, N).
    EXPECT_EQ(g.ColourAt(1), 0u);
    // The ramp runs from position 1 to 10 in nine steps. Position 5 is four steps in: 4 * 255 / 9
    // = 113, rounded down.
    EXPECT_EQ(g.ColourAt(5), 4u * 255 / 9);
    EXPECT_EQ(g.ColourAt(10), 0xFFu);
    // Equal channels stay as they are; green and blue stay 0 above.
    g.startColour = g.endColour = 0xABCDEF;
    EXPECT_EQ(g.ColourAt(7), 0xABCDEFu);
}

TEST(Gradient, ResetPageSavesTheDocumentedGreys)
{
    GradientControl control = PageControl();
    CBlockHue hue;
    HuePage::Save(hue, control.gradient, {"grey", "1", "2"});
    for (int k = 0; k < 32; ++k) {
        // Up to the peg at 16 the level grows by 128 / 16 = 8 per position, starting from 0 at
        // position 1. Position 16 thus gets 15 * 8 = 120, not the peg's own 128. From 17 on, the 0
        // set here is replaced below.
        std::uint32_t level = k <= 1 ? 0 : k <= 16 ? static_cast<std::uint32_t>(k - 1) * 8 : 0;
        if (k == 17) level = 135;
        if (k == 31) level = 247;
        // Weights the peg's 128 against the end's 255 in sixteenths: position 24 gives (8 * 128 +
        // 8 * 255) / 16 = 191. The literals for 17 and 31 are what the same formula yields, 135
        // and 247.
        if (k > 17 && k < 31) level = static_cast<std::uint32_t>(((32 - k) * 128 + (k - 16) * 255) / 16);
        EXPECT_EQ(control.gradient.ColourAt(k), Grey(level)) << k;
        // Hue entry k takes the colour at position k. The gradient goes up to 32 but a hue ends at
        // entry 31, so the last position is not stored.
        EXPECT_EQ(hue.colours[static_cast<std::size_t>(k)], Color16::FromColorRef(Grey(level))) << k;
    }
}

// Selecting a hue and saving it unchanged does not give the same hue back: entry 0 becomes black,
// entry 1 takes the old entry 0, and each later entry becomes the mean of its old self and its old
// predecessor.
TEST(Gradient, SavingAnUntouchedHueAveragesNeighbours)
{
    CBlockHue hue;
    for (std::size_t k = 0; k < 32; ++k)
        hue.colours[k] = Color16::FromRgb({static_cast<std::uint8_t>(k * 8), static_cast<std::uint8_t>(255 - k * 8),
                                           static_cast<std::uint8_t>((k * 37) % 256)});
    // Copied before Save overwrites the colours, since the expected means need the old ones.
    const auto before = hue.colours;
    GradientControl control = PageControl();
    const HuePage::HueFields fields = HuePage::SelectHue(control, &hue);
    // Two of the 32 colours take no peg.
    EXPECT_EQ(control.gradient.PegCount(), 30);
    HuePage::Save(hue, control.gradient, fields);

    EXPECT_EQ(hue.colours[0], Color16::FromColorRef(0));
    EXPECT_EQ(hue.colours[1], before[0]);
    for (std::size_t k = 2; k < 32; ++k) {
        const Rgb a = before[k - 1].ToRgb(), b = before[k].ToRgb();
        // The mean is taken per 8-bit channel and rounded down, then packed again. Averaging
        // packed 16-bit values would let one channel carry into the next.
        const Rgb mean{static_cast<std::uint8_t>((a.r + b.r) / 2), static_cast<std::uint8_t>((a.g + b.g) / 2),
                       static_cast<std::uint8_t>((a.b + b.b) / 2)};
        EXPECT_EQ(hue.colours[k], Color16::FromRgb(mean)) << k;
    }
}

TEST(Gradient, SelectingFillsFieldsAndNoHueResets)
{
    CBlockHue hue;
    hue.SetName("Sea Blue");
    hue.start = 7;
    hue.end = 1200;
    GradientControl control = PageControl();
    auto fields = HuePage::SelectHue(control, &hue);
    EXPECT_EQ(fields.name, "Sea Blue");
    EXPECT_EQ(fields.start, "7");
    EXPECT_EQ(fields.end, "1200");
    // A null hue is accepted. It blanks the three texts and puts the gradient back to its reset
    // state, dropping the pegs of the hue selected before.
    fields = HuePage::SelectHue(control, nullptr);
    EXPECT_TRUE(fields.name.empty() && fields.start.empty() && fields.end.empty());
    ASSERT_EQ(control.gradient.PegCount(), 1);
    EXPECT_EQ(control.gradient.GetElement(0).colour, 0x808080u);
    EXPECT_EQ(control.gradient.GetElement(0).position, 16);
}

TEST(Gradient, SaveClearsOldNameBytesAndReadsLeadingDigits)
{
    // A hue read from a file whose name field carries old bytes after the
    // terminator.
    Bytes entry(CBlockHue::kEntrySize, 0);
    const char field[] = "Red\0old junk";
    // The literal has a zero inside, so its size comes from sizeof: 13 bytes less the final
    // terminator, 12 copied. A length taken with strlen would stop after 3 and lose the old bytes.
    std::copy(field, field + sizeof field - 1, entry.begin() + CBlockHue::kNameOffset);
    CBlockHue hue;
    ByteReader reader(entry);
    hue.DecodeEntry(reader);
    ASSERT_EQ(hue.EncodeEntry(), entry) << "an untouched name keeps its bytes";

    GradientControl control = PageControl();
    HuePage::Save(hue, control.gradient, {"Red", "12abc", "x"});
    const Bytes &raw = hue.Data();
    ASSERT_EQ(raw.size(), CBlockHue::kEntrySize);
    // The name is the last field of the entry and 20 bytes long. Saving "Red" must write 17 zeros
    // after it, although the name text itself did not change.
    EXPECT_EQ(Bytes(raw.begin() + CBlockHue::kNameOffset, raw.end()),
              (Bytes{'R', 'e', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hue.start, 12);
    EXPECT_EQ(hue.end, 0);

    HuePage::Save(hue, control.gradient, {"A name much longer than twenty", "70000", "65535"});
    EXPECT_EQ(hue.name, "A name much longer t");
    // Numbers above 16 bits wrap: 70000 - 65536 = 4464. The name above is cut at 20 characters,
    // which fills its field.
    EXPECT_EQ(hue.start, static_cast<std::uint16_t>(70000));
}

TEST(Gradient, PegPositionsClampAndKeepTheirIds)
{
    CGradient g;
    g.SetPositionCount(32);
    const int far = g.AddPeg(0x0000FF, 40);
    // Each index is used before the next AddPeg, because adding a peg can shift the others.
    EXPECT_EQ(g.GetElement(far).position, 40) << "adding clamps only to 0..65535";
    EXPECT_EQ(g.GetElement(g.AddPeg(0, 70000)).position, 65535);
    EXPECT_EQ(g.GetElement(g.AddPeg(0, -5)).position, 0);

    // Pegs at 0, 40, 65535. Moving one past others re-sorts and reports
    // where it went.
    const std::int32_t id = g.GetElement(2).id;
    const int moved = g.SetElement(2, 0x00FF00, 20);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(g.GetElement(moved).id, id);
    EXPECT_EQ(g.GetElement(moved).colour, 0x00FF00u);
    EXPECT_EQ(g.SetElement(0, 0, 100), 1) << "0 .. 100 clamps to 32, between 20 and 40";
    EXPECT_EQ(g.GetElement(1).position, 32);

    // Start, end and background have no position. Setting one changes its colour, ignores the
    // position given and returns None.
    EXPECT_EQ(g.SetElement(GradientElement::Start, 0x010203, 5), GradientElement::None);
    EXPECT_EQ(g.GetElement(GradientElement::Start).colour, 0x010203u);
    EXPECT_EQ(g.GetElement(GradientElement::Start).position, -1);
    g.SetElement(GradientElement::End, 0x040506, 0);
    g.SetElement(GradientElement::Background, 0x070809, 0);
    EXPECT_EQ(g.GetElement(GradientElement::End).colour, 0x040506u);
    EXPECT_EQ(g.GetElement(GradientElement::Background).colour, 0x070809u);
}

TEST(Gradient, PositionCountLimitsMovePegs)
{
    CGradient g;
    EXPECT_EQ(g.PositionCount(), 1110);
    g.AddPeg(0, 500);
    // Returns the previous count. The new one is limited to 1..65535, so 0 becomes 1, and the peg
    // at 500 is pulled down to 1.
    EXPECT_EQ(g.SetPositionCount(0), 1110);
    EXPECT_EQ(g.PositionCount(), 1);
    EXPECT_EQ(g.GetElement(0).position, 1);
    g.SetPositionCount(70000);
    EXPECT_EQ(g.PositionCount(), 65535);
}

TEST(GradientControlTest, GeometryHitsAndMarkersSetAside)
{
    GradientControl control = PageControl();
    // Rows: position p at p * 320 / 32 + 5, so 10 rows per position.
    EXPECT_EQ(control.RowOfPosition(16), 165);
    EXPECT_EQ(control.PositionOfRow(165), 16);
    EXPECT_EQ(control.PositionOfRow(-50), 0);
    EXPECT_EQ(control.PositionOfRow(1000), 32);

    control.gradient.AddPeg(0, 17); // 10 rows below the grey peg: set aside
    control.gradient.AddPeg(0, 18); // and the next comes back
    control.gradient.AddPeg(0, 25); // far below: a new run
    // The pegs stand at rows 165, 175, 185 and 255. The second is too close to the first and moves
    // 11 pixels right; the third is then clear of the first and returns to the left edge.
    EXPECT_EQ(control.MarkerLefts(), (std::vector<int>{100, 111, 100, 100}));

    EXPECT_EQ(control.HitTest(105, 165), 0);
    // Uses x 115 because this marker is the one set aside, starting at 111.
    EXPECT_EQ(control.HitTest(115, 175), 1);
    EXPECT_EQ(control.HitTest(110, 8), GradientElement::Start);
    EXPECT_EQ(control.HitTest(110, 322), GradientElement::End);
    EXPECT_EQ(control.HitTest(20, 100), GradientElement::None);

    // Press has to come first, as Drag moves whatever is selected. Row 305 is position (305 - 5) /
    // 10 = 30, which takes the peg from 16 past 17, 18 and 25, from index 0 to 3.
    GradientNotices notices = control.Press(105, 165);
    EXPECT_TRUE(notices.selectionChanged);
    EXPECT_EQ(control.selection, 0);
    notices = control.Drag(305); // row of position 30
    EXPECT_TRUE(notices.pegMoving && notices.changed);
    EXPECT_EQ(notices.position, 30);
    EXPECT_EQ(control.selection, 3) << "the selection follows the peg";
    notices = control.Release();
    EXPECT_TRUE(notices.pegMoved);
    EXPECT_EQ(notices.index, 3);
    // A press on the bar itself clears the selection, and a drag then changes nothing.
    control.Press(20, 100);
    EXPECT_EQ(control.selection, GradientElement::None);
    EXPECT_FALSE(control.Drag(200).changed);
}

TEST(GradientControlTest, DraggingAPegBeyondTheEndClampsIt)
{
    GradientControl control = PageControl();
    control.selection = control.gradient.AddPeg(0, 40);
    EXPECT_EQ(control.gradient.GetElement(control.selection).position, 40);
    // By the row formula position 40 lies at row 405, below the control. AddPeg let the peg stand
    // there; the first drag brings it back into 0..32.
    control.Drag(control.RowOfPosition(40));
    EXPECT_EQ(control.gradient.GetElement(control.selection).position, 32);
}

TEST(GradientControlTest, ArrowKeysMoveTheSelectedPegWithinTheRange)
{
    GradientControl control = PageControl();
    control.selection = control.gradient.AddPeg(0xFF, 0);
    control.Nudge(-1);
    EXPECT_EQ(control.gradient.GetElement(control.selection).position, 0);
    // Moving past the grey peg at 16 re-sorts; the selection follows.
    for (int i = 0; i < 17; ++i) control.Nudge(+1);
    // Seventeen steps from 0 end at 17, past the grey peg at 16, so index 0 becomes 1. The colour
    // identifies the peg, since both share position 16 for one step.
    EXPECT_EQ(control.selection, 1);
    EXPECT_EQ(control.gradient.GetElement(1).colour, 0xFFu);
    EXPECT_EQ(control.gradient.GetElement(1).position, 17);
    control.selection = GradientElement::Start;
    EXPECT_FALSE(control.Nudge(+1).changed);
}

TEST(GradientControlTest, DeletingAndResettingMoveTheSelection)
{
    GradientControl control = PageControl();
    control.gradient.AddPeg(0, 5);
    control.gradient.AddPeg(0, 25); // pegs at 5, 16, 25
    control.selection = 0;
    GradientNotices notices = control.RemoveSelected();
    EXPECT_TRUE(notices.pegRemoved && notices.selectionChanged && notices.changed);
    EXPECT_EQ(notices.position, 5);
    EXPECT_EQ(control.gradient.PegCount(), 2);
    // Removing the first peg moves the selection to the start colour, which can be recoloured but
    // not deleted.
    EXPECT_EQ(control.selection, GradientElement::Start);
    HuePage::ButtonStates states = HuePage::StatesFor(control);
    EXPECT_TRUE(states.colourEnabled);
    EXPECT_FALSE(states.deleteEnabled);
    EXPECT_FALSE(control.RemoveSelected().pegRemoved) << "the start colour cannot be removed";

    control.selection = 1;
    control.RemoveSelected();
    EXPECT_EQ(control.selection, 0) << "the previous peg";

    HuePage::AddPeg(control);
    HuePage::AddPeg(control);
    // The two added pegs join the one left, so index 2 is the last. Reset must clear this
    // selection, as that index no longer exists afterwards.
    control.selection = 2;
    HuePage::Reset(control);
    EXPECT_EQ(control.selection, GradientElement::None);
    states = HuePage::StatesFor(control);
    EXPECT_FALSE(states.colourEnabled || states.deleteEnabled);
}

TEST(GradientControlTest, PickingAColourKeepsThePegWhereItIs)
{
    GradientControl control = PageControl();
    // With nothing selected there is nothing to colour, and the call reports false.
    EXPECT_FALSE(HuePage::PickColour(control, 0x112233));
    control.selection = 0;
    EXPECT_TRUE(HuePage::PickColour(control, 0x112233));
    EXPECT_EQ(control.gradient.GetElement(0).colour, 0x112233u);
    EXPECT_EQ(control.gradient.GetElement(0).position, 16);
    EXPECT_EQ(HuePage::StatesFor(control).colour, 0x112233u);
    EXPECT_TRUE(HuePage::StatesFor(control).deleteEnabled);
    control.selection = GradientElement::End;
    HuePage::PickColour(control, 0x445566);
    EXPECT_EQ(control.gradient.endColour, 0x445566u);
}

} // namespace
} // namespace quarnel
