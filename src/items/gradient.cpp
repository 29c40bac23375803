/*
 * Blends colours along a run of positions and turns mouse and key actions into changes of the pegs
 * that shape the blend. CGradient keeps its pegs sorted by position, which ColourAt relies on, and
 * finds a peg again by its id after sorting has changed the indexes. GradientControl maps
 * positions to pixel rows and back, and keeps the selection as an index. Press sets that
 * selection; Drag, Nudge and RemoveSelected act on it when it names a peg, and return notices
 * describing the result.
 */
#include "items/gradient.h"

#include <algorithm>
#include <atomic>

namespace quarnel {

namespace {

// Starts at 1 because GetElement gives id 0 to elements that are not stored pegs.
std::atomic<std::int32_t> nextPegId{1};

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) { return std::clamp(value, low, high); }

// One channel between two colours: c1 at x1, c2 at x2, truncated toward zero.
std::uint32_t Channel(std::int32_t c1, std::int32_t c2, std::int64_t x, std::int64_t x1, std::int64_t x2)
{
    if (c1 == c2) return static_cast<std::uint32_t>(c1);
    // A span of no length takes the far colour, which also keeps the division below from dividing
    // by zero.
    if (x1 == x2) return static_cast<std::uint32_t>(c2);
    // A weighted mean: from 0 at x1 = 1 to 255 at x2 = 11, x = 5 gives (6 * 0 + 4 * 255) / 10 =
    // 102.
    const std::int64_t value = ((x2 - x) * c1 + (x - x1) * c2) / (x2 - x1);
    return static_cast<std::uint32_t>(value) & 0xFF;
}

std::uint32_t Between(std::uint32_t c1, std::uint32_t c2, std::int64_t x, std::int64_t x1, std::int64_t x2)
{
    std::uint32_t out = 0;
    // Each 8-bit channel is blended alone so that none carries into its neighbour. Bits above the
    // lowest 24 are dropped.
    for (int shift : {0, 8, 16}) {
        const auto a = static_cast<std::int32_t>((c1 >> shift) & 0xFF);
        const auto b = static_cast<std::int32_t>((c2 >> shift) & 0xFF);
        out |= Channel(a, b, x, x1, x2) << shift;
    }
    return out;
}

bool Inside(int x, int y, int left, int top, int right, int bottom)
{
    // Both edges count as inside, so left to left + 10 spans 11 columns.
    return x >= left && x <= right && y >= top && y <= bottom;
}

} // namespace

// ---------------------------------------------------------------- CGradient

void CGradient::Sort()
{
    // The stable sort keeps pegs that share a position in their present order, so a newly added
    // peg comes after those already there.
    std::stable_sort(pegs_.begin(), pegs_.end(), [](const CPeg &a, const CPeg &b) { return a.position < b.position; });
}

int CGradient::IndexOfId(std::int32_t id) const
{
    for (std::size_t i = 0; i < pegs_.size(); ++i)
        if (pegs_[i].id == id) return static_cast<int>(i);
    return GradientElement::None;
}

int CGradient::AddPeg(std::uint32_t colour, std::int32_t position)
{
    CPeg peg{colour & 0xFFFFFF, Clamp(position, 0, kMaxPositions), nextPegId++};
    pegs_.push_back(peg);
    Sort();
    // The index is looked up after sorting: a peg added at 20 between pegs at 10 and 30 gets index
    // 1.
    return IndexOfId(peg.id);
}

void CGradient::RemovePeg(int index)
{
    if (index >= 0 && index < PegCount()) pegs_.erase(pegs_.begin() + index);
}

int CGradient::SetElement(int index, std::uint32_t colour, std::int32_t position)
{
    position = Clamp(position, 0, positions_);
    colour &= 0xFFFFFF;
    switch (index) {
    case GradientElement::Background:
        backgroundColour = colour;
        return GradientElement::None;
    case GradientElement::Start:
        startColour = colour;
        return GradientElement::None;
    case GradientElement::End:
        endColour = colour;
        return GradientElement::None;
    default:
        break;
    }
    if (index < 0 || index >= PegCount()) return GradientElement::None;
    CPeg &peg = pegs_[static_cast<std::size_t>(index)];
    peg.colour = colour;
    peg.position = position;
    // The id is copied before sorting, because the reference may name a different peg once the
    // vector has been rearranged.
    const std::int32_t id = peg.id;
    Sort();
    return IndexOfId(id);
}

CPeg CGradient::GetElement(int index) const
{
    switch (index) {
    case GradientElement::Background:
        return {backgroundColour, -1, 0};
    case GradientElement::Start:
        return {startColour, -1, 0};
    case GradientElement::End:
        return {endColour, -1, 0};
    default:
        break;
    }
    if (index < 0 || index >= PegCount()) return {0, -1, 0};
    return pegs_[static_cast<std::size_t>(index)];
}

std::int32_t CGradient::SetPositionCount(std::int32_t n)
{
    const std::int32_t previous = positions_;
    positions_ = n <= 0 ? 1 : std::min(n, kMaxPositions);
    // Capping cannot put sorted pegs out of order, so no new sort is needed: 10, 50 and 90 under a
    // count of 40 become 10, 40 and 40.
    for (CPeg &peg : pegs_) peg.position = std::min(peg.position, positions_);
    return previous;
}

std::uint32_t CGradient::ColourAt(std::int32_t a) const
{
    // Positions outside the run give black, and position 0 belongs to the background, so blending
    // begins at position 1.
    if (a < 0 || a > positions_) return 0;
    if (a == 0) return backgroundColour;
    if (pegs_.empty()) return Between(startColour, endColour, a, 1, positions_);
    const CPeg &first = pegs_.front();
    const CPeg &last = pegs_.back();
    // The far end of the blend lies one past the peg. With a start channel of 0 and a first peg of
    // 128 at 16, position 16 gives 15 * 128 / 16 = 120.
    if (a <= first.position) return Between(startColour, first.colour, a, 1, std::int64_t{first.position} + 1);
    if (a > last.position) return Between(last.colour, endColour, a, last.position, positions_);
    // The first pair that encloses the position is used. With pegs at 10, 20 and 30, position 20
    // falls to the pair 10 and 20.
    for (std::size_t i = 0; i + 1 < pegs_.size(); ++i) {
        const CPeg &p = pegs_[i];
        const CPeg &q = pegs_[i + 1];
        if (p.position <= a && a <= q.position)
            return Between(p.colour, q.colour, a, p.position, std::int64_t{q.position} + 1);
    }
    return 0; // not reached: the pegs are sorted
}

// ---------------------------------------------------------------- GradientControl

int GradientControl::RowOfPosition(std::int32_t position) const
{
    const std::int32_t n = gradient.PositionCount();
    // Five pixels are kept free at each end. With a height of 110 and 1110 positions, position 555
    // lands on row 555 * 100 / 1110 + 5 = 55. The 64-bit product keeps large positions from
    // overflowing.
    return static_cast<int>(std::int64_t{position} * (height_ - 10) / n + 5);
}

std::int32_t GradientControl::PositionOfRow(int y) const
{
    const int bar = height_ - 10;
    // A control too low to have a bar would otherwise divide by zero or by a negative height.
    if (bar <= 0) return 0;
    // The inverse of RowOfPosition, but coarser when positions outnumber rows: in the example
    // above, positions 555 to 566 share row 55, and that row gives back 555.
    const std::int64_t position = std::int64_t{y - 5} * gradient.PositionCount() / bar;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, gradient.PositionCount()));
}

std::vector<int> GradientControl::MarkerLefts() const
{
    std::vector<int> lefts;
    int previousRow = 0;
    bool setAside = false;
    for (std::size_t i = 0; i < gradient.Pegs().size(); ++i) {
        const int row = RowOfPosition(gradient.Pegs()[i].position);
        // In a run of close markers every second one moves aside.
        setAside = i > 0 && row - previousRow <= 10 ? !setAside : false;
        lefts.push_back(Right() + (setAside ? 11 : 0));
        // Each marker is compared with the one just before it, set aside or not. Rows 5, 12, 20
        // and 40 give offsets 0, 11, 0 and 0.
        previousRow = row;
    }
    return lefts;
}

int GradientControl::HitTest(int x, int y) const
{
    int hit = GradientElement::None;
    const std::vector<int> lefts = MarkerLefts();
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        const int row = RowOfPosition(gradient.Pegs()[i].position);
        if (Inside(x, y, lefts[i], row - 3, lefts[i] + 10, row + 6)) {
            hit = static_cast<int>(i);
            break;
        }
    }
    const int r = Right();
    if (Inside(x, y, r + 8, 4, r + 15, 11)) hit = GradientElement::Start;
    if (Inside(x, y, r + 8, height_ - 11, r + 15, height_ - 4)) hit = GradientElement::End;
    return hit;
}

GradientNotices GradientControl::Press(int x, int y)
{
    selection = HitTest(x, y);
    GradientNotices notices;
    // Set on each press, even when the same element is hit again or nothing is.
    notices.selectionChanged = true;
    notices.index = selection;
    return notices;
}

GradientNotices GradientControl::MovedNotices(bool stillMoving) const
{
    GradientNotices notices;
    (stillMoving ? notices.pegMoving : notices.pegMoved) = true;
    notices.changed = true;
    notices.position = gradient.GetElement(selection).position;
    notices.index = selection;
    return notices;
}

GradientNotices GradientControl::Drag(int y)
{
    if (!PegSelected()) return {};
    const CPeg peg = gradient.GetElement(selection);
    // SetElement writes colour and position together, so the old colour is passed back in. Moving
    // past another peg changes the index, and taking the returned one keeps the selection on the
    // dragged peg.
    selection = gradient.SetElement(selection, peg.colour, PositionOfRow(y));
    return MovedNotices(true);
}

GradientNotices GradientControl::Release()
{
    if (!PegSelected()) return {};
    return MovedNotices(false);
}

GradientNotices GradientControl::Nudge(int delta)
{
    if (!PegSelected()) return {};
    const CPeg peg = gradient.GetElement(selection);
    // The sum is made in 64 bits so that a large delta cannot overflow, then held to a range that
    // fits 32 bits. SetElement narrows it further to the current number of positions.
    const std::int64_t wanted = std::int64_t{peg.position} + delta;
    selection =
        gradient.SetElement(selection, peg.colour,
                            static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, CGradient::kMaxPositions)));
    return MovedNotices(false);
}

GradientNotices GradientControl::RemoveSelected()
{
    GradientNotices notices;
    if (!PegSelected()) return notices;
    // Position and index are noted before the removal, since afterwards the index names another
    // peg or none.
    notices.position = gradient.GetElement(selection).position;
    notices.index = selection;
    gradient.RemovePeg(selection);
    // Removing index 2 selects index 1. Removing index 0 selects the start square even if other
    // pegs remain.
    selection = selection > 0 ? selection - 1 : GradientElement::Start;
    notices.pegRemoved = notices.selectionChanged = notices.changed = true;
    return notices;
}

void GradientControl::ValidateSelection()
{
    // Negative values pass this test unchanged, as they name the start, end, background or no
    // element.
    if (selection >= gradient.PegCount()) selection = GradientElement::None;
}

} // namespace quarnel
