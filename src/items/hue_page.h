#pragma once
// What the hue generator page does to its gradient and to the hue it edits:
// "Reset", selecting a hue into the gradient, "Add", "Color..." and "Save".
// The window only moves texts and clicks between these and its controls.

#include "items/gradient.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

class CBlockHue;

namespace HuePage {

// The page gives its gradient one position per hue colour.
inline constexpr std::int32_t kGradientPositions = 32;

// "Name:", "Start:" and "End:" as the page shows them.
struct HueFields {
    std::string name;
    std::string start;
    std::string end;
};

// "Reset": no pegs, black start, white end, one grey peg at 16. A selection
// that named a peg that is gone becomes none.
void Reset(GradientControl &control);

// A hue selected in the list: the gradient takes the hue's colour 0 as start,
// colour 31 as end and a peg of colour k at each position k from 1 to 30;
// returns the hue's fields. No hue (nullptr): the gradient is reset and the
// fields are empty.
HueFields SelectHue(GradientControl &control, const CBlockHue *hue);

// "Add": a black peg at position 1; the selection stays.
void AddPeg(GradientControl &control);

// "Color...": a selected peg takes the colour and keeps its position, a
// selected start or end square takes the colour. False with nothing selected.
bool PickColour(GradientControl &control, std::uint32_t colour);

// The buttons after a selection change.
struct ButtonStates {
    bool colourEnabled = false;
    bool deleteEnabled = false;
    std::uint32_t colour = 0; // shown by "Color..." when enabled
};
ButtonStates StatesFor(const GradientControl &control);

// "Save": colour i of the hue becomes the gradient's colour at position i;
// the name its first 20 characters (the old name bytes cleared); start and
// end the decimal values of their fields (leading digits, 0 when none) as
// 16-bit numbers. The hue is committed.
void Save(CBlockHue &hue, const CGradient &gradient, const HueFields &fields);
// The fields part of "Save" alone: name, start and end; the colours stay.
void SaveFields(CBlockHue &hue, const HueFields &fields);

} // namespace HuePage

} // namespace quarnel
