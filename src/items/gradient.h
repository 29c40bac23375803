#pragma once
// CGradient: the colour source of the hue page. A run of N positions with a
// start and an end colour and coloured pegs between them; the colour of any
// position is interpolated between its neighbours. Colours are 24-bit RGB
// with red in the low byte. Not stored in projects.
//
// GradientControl: what the gradient control does with the mouse and keys,
// without drawing: its geometry, hit tests, selection and peg dragging.

#include <cstdint>
#include <vector>

namespace quarnel {

struct CPeg {
    std::uint32_t colour = 0;
    std::int32_t position = 0;
    // Unique over the process: finds the peg again after a re-sort.
    std::int32_t id = 0;
};

// Element indexes besides the pegs' own 0 .. count - 1.
namespace GradientElement {
inline constexpr int None = -1;
inline constexpr int End = -2;
inline constexpr int Start = -3;
inline constexpr int Background = -4;
} // namespace GradientElement

class CGradient {
public:
    static constexpr std::int32_t kMaxPositions = 65535;

    // A peg at position (clamped to 0 .. 65535, not to the number of
    // positions); returns its index after sorting.
    int AddPeg(std::uint32_t colour, std::int32_t position);
    // Removes the peg at index; any other index does nothing.
    void RemovePeg(int index);
    void RemoveAllPegs() { pegs_.clear(); }
    // Sets an element. The position is clamped to 0 .. N first. The start,
    // end and background take the colour only and give None; a peg takes both
    // and its new index is returned. Any other index does nothing (None).
    int SetElement(int index, std::uint32_t colour, std::int32_t position);
    // A copy of the peg, or for Start, End and Background a peg of that colour
    // at position -1; other indexes give a black peg at -1.
    CPeg GetElement(int index) const;
    // N becomes 1 for n <= 0, 65535 above it, else n; pegs beyond the new N
    // move to N. Returns the previous N.
    std::int32_t SetPositionCount(std::int32_t n);
    std::int32_t PositionCount() const { return positions_; }

    // The colour at position a.
    std::uint32_t ColourAt(std::int32_t a) const;

    int PegCount() const { return static_cast<int>(pegs_.size()); }
    const std::vector<CPeg> &Pegs() const { return pegs_; }
    // The index of the peg with id, or None.
    int IndexOfId(std::int32_t id) const;

    std::uint32_t startColour = 0x000000;
    std::uint32_t endColour = 0xFFFFFF;
    std::uint32_t backgroundColour = 0x000000;

private:
    void Sort();

    std::int32_t positions_ = 1110;
    std::vector<CPeg> pegs_;
};

// What the control sends its parent after a mouse or key action.
struct GradientNotices {
    bool selectionChanged = false;
    bool pegMoving = false;
    bool pegMoved = false;
    bool pegRemoved = false;
    bool changed = false;
    std::int32_t position = 0; // of the moved or removed peg
    int index = GradientElement::None;
};

class GradientControl {
public:
    // The client area the geometry is computed for.
    void SetSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }

    // The pixel row of a position and the position of a row (clamped to 0..N).
    int RowOfPosition(std::int32_t position) const;
    std::int32_t PositionOfRow(int y) const;
    // The left end of each peg's marker, R + 0 or R + 11, in peg order: every
    // second peg of a run of pegs each at most 10 rows below the previous one
    // is set aside.
    std::vector<int> MarkerLefts() const;
    // The element under a point: pegs in index order (the first hit), then the
    // start and the end square (a later hit wins); None when nothing is hit.
    int HitTest(int x, int y) const;

    // Left button down: selects what is under the point.
    GradientNotices Press(int x, int y);
    // The mouse moved with only the left button down: a selected peg follows
    // the pointer's row.
    GradientNotices Drag(int y);
    // Left button up.
    GradientNotices Release();
    // The up (-1) and down (+1) arrow keys: a selected peg moves by delta
    // positions, held within 0 .. N.
    GradientNotices Nudge(int delta);
    // Removes the selected peg (the Delete key or the page's "Del"): the
    // selection moves to the previous peg, or to the start square when the
    // first peg went. Only pegs can be removed.
    GradientNotices RemoveSelected();
    // A selection that names no existing peg becomes None (done before
    // drawing and after the pegs changed behind the control's back).
    void ValidateSelection();

    int selection = GradientElement::None;
    CGradient gradient;

private:
    int Right() const { return width_ - 23; }
    bool PegSelected() const { return selection >= 0 && selection < gradient.PegCount(); }
    // The notices of the selected peg having moved (or moving still): its
    // position and index now.
    GradientNotices MovedNotices(bool stillMoving) const;

    int width_ = 0;
    int height_ = 0;
};

} // namespace quarnel
