/*
 * Connects a hue's colours and text fields with the gradient control that edits them. SelectHue
 * spreads a hue over the gradient, PickColour recolours the selected element, and Save samples the
 * gradient back into the hue before SaveFields stores the name and range. The selection is an
 * index into the pegs, so it is checked again whenever the pegs are replaced.
 */
#include "items/hue_page.h"

#include "base/text.h"
#include "blocks/block_hue.h"
#include "imaging/color16.h"

namespace quarnel::HuePage {

void Reset(GradientControl &control)
{
    CGradient &gradient = control.gradient;
    gradient.RemoveAllPegs();
    gradient.startColour = 0x000000;
    gradient.endColour = 0xFFFFFF;
    gradient.AddPeg(0x808080, 16);
    control.ValidateSelection();
}

HueFields SelectHue(GradientControl &control, const CBlockHue *hue)
{
    // No hue gives the default gradient and empty fields.
    if (!hue) {
        Reset(control);
        return {};
    }
    CGradient &gradient = control.gradient;
    gradient.RemoveAllPegs();
    gradient.startColour = hue->colours.front().ToColorRef();
    gradient.endColour = hue->colours.back().ToColorRef();
    // The first and last colours became the start and end above, so the pegs take just those
    // between, each at its own index as position.
    for (std::size_t k = 1; k + 1 < CBlockHue::kColourCount; ++k)
        gradient.AddPeg(hue->colours[k].ToColorRef(), static_cast<std::int32_t>(k));
    control.ValidateSelection();
    return {hue->name, Format("%d", hue->start), Format("%d", hue->end)};
}

void AddPeg(GradientControl &control) { control.gradient.AddPeg(0x000000, 1); }

bool PickColour(GradientControl &control, std::uint32_t colour)
{
    const int selected = control.selection;
    if (selected == GradientElement::None) return false;
    const CPeg element = control.gradient.GetElement(selected);
    const int index = control.gradient.SetElement(selected, colour, element.position);
    // SetElement returns None for the start, end and background. Storing that would lose their
    // selection, so the index is taken over for pegs alone.
    if (selected >= 0) control.selection = index;
    return true;
}

ButtonStates StatesFor(const GradientControl &control)
{
    ButtonStates states;
    const int selected = control.selection;
    // With nothing selected, the states keep their defaults.
    if (selected == GradientElement::None) return states;
    states.colourEnabled = true;
    states.deleteEnabled = selected >= 0 && selected < control.gradient.PegCount();
    states.colour = control.gradient.GetElement(selected).colour;
    return states;
}

void Save(CBlockHue &hue, const CGradient &gradient, const HueFields &fields)
{
    for (std::size_t i = 0; i < CBlockHue::kColourCount; ++i)
        hue.colours[i] = Color16::FromColorRef(gradient.ColourAt(static_cast<std::int32_t>(i)));
    // This comes last because it commits the hue, so the colours set above go into the same
    // commit.
    SaveFields(hue, fields);
}

void SaveFields(CBlockHue &hue, const HueFields &fields)
{
    hue.SetName(fields.name);
    // Narrowing to 16 bits wraps: a parsed 65537 becomes 1.
    hue.start = static_cast<std::uint16_t>(ParseLeadingInt(fields.start));
    hue.end = static_cast<std::uint16_t>(ParseLeadingInt(fields.end));
    if (!hue.Commit()) hue.Unlock();
}

} // namespace quarnel::HuePage
