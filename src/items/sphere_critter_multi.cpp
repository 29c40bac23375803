/*
 * Two independent halves: generators that return script text built from a name, numbers or multi
 * records, and appenders that copy the scripts an item already holds into the output. The
 * appenders never call the generators, so a changed name or number shows in the output only once
 * the stored script is changed too.
 */
#include "items/sphere_critter_multi.h"

#include "base/text.h"
#include "items/sphere.h"

namespace quarnel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

unsigned Hex(std::int32_t v) { return static_cast<unsigned>(v); }

// Names go in as bytes, so a name is never cut short or read as a format.
void Line(std::string &out, std::string_view prefix, std::string_view value = {}, std::string_view suffix = {})
{
    out.append(prefix);
    out.append(value);
    out.append(suffix);
    out.append(kLineEnd);
}

} // namespace

std::string CritterShrinkScript(std::int32_t itemId, std::string_view name, std::int32_t critterId)
{
    std::string out = Format("[ITEMDEF %x]", Hex(itemId));
    out.append(kLineEnd);
    Line(out, "NAME=", name);
    Line(out, "TYPE=T_FIGURINE");
    Line(out, Format("TDATA3=%x", Hex(critterId)));
    Line(out, "CATEGORY=Miscellaneous");
    Line(out, "SUBSECTION=Character Icons");
    // Appended without Line, which would end the text with a line break.
    out.append("DESCRIPTION=");
    out.append(name);
    return out;
}

std::string MultiItemScript(std::int32_t multiId, std::string_view name, const MultiArea &region)
{
    std::string out;
    // The digits 04 are literal and the number is padded to three: 0x12 gives "04012", while
    // 0x1000 widens it to "041000".
    Line(out, Format("[ITEMDEF 04%03X]", Hex(multiId)));
    Line(out, "DEFNAME=i_", name);
    Line(out, "NAME=", name);
    Line(out, "TYPE=T_MULTI");
    Line(out, "VALUE=");
    Line(out, Format("MULTIREGION=%d,%d,%d,%d", region.minX, region.minY, region.maxX, region.maxY));
    Line(out, "CATEGORY=MULTIS");
    Line(out, "SUBSECTION=");
    Line(out, "DESCRIPTION=", name);
    return out;
}

// Refers to the multi as "i_" + name, the DEFNAME MultiItemScript writes, so both need the same
// name.
std::string MultiDeedScript(std::string_view name)
{
    std::string out;
    Line(out, "[ITEMDEF i_deed_", name, "]");
    Line(out, "DEFNAME=i_deed_", name);
    Line(out, "NAME=", name);
    Line(out, "ID=i_Deed");
    Line(out, "RESOURCES=i_deed, i_", name);
    Line(out, "ON=@Create");
    Line(out, "MORE=i_", name);
    Line(out, "CATEGORY=Provisons - Deeds");
    Line(out, "SUBSECTION=Custom Deeds");
    Line(out, "DESCRIPTION=", name);
    return out;
}

// An id of 0x1A at -1,2,0 with flags 1 gives "COMPONENT=01a,-1,2,0,1"; no records give an empty
// text.
std::string MultiComponentScript(const std::vector<MultiComponent> &components)
{
    std::string out;
    for (const MultiComponent &c : components)
        Line(out, Format("COMPONENT=0%x,%d,%d,%d,%d", static_cast<unsigned>(c.id), c.x, c.y, c.z,
                         static_cast<int>(c.flags)));
    return out;
}

void AppendSphereText(std::string &out, const CCompleteCritter &critter)
{
    out.append(critter.npcScript);
    out.append("\r\n\r\n");
    out.append(critter.script);
    out.append(kSphereSeparator);
}

void AppendSphereText(std::string &out, const CCompleteMulti &multi)
{
    // Nothing is put between these two, so script must end with its own line break, as
    // MultiItemScript's text does, or the first COMPONENT line joins its last line.
    out.append(multi.script);
    out.append(multi.componentScript);
    out.append(kSphereSeparator);
    out.append(multi.deedScript);
    out.append(kSphereSeparator);
}

void AppendSphereTexts(std::string &out, const CArrayCompleteCritterHigh &list, const SphereTextFlush &flush)
{
    // The high and low lists both filter on CCompleteCritter, so their creatures are written
    // alike.
    AppendSphereItems<CCompleteCritter>(out, list, flush);
}

void AppendSphereTexts(std::string &out, const CArrayCompleteCritterLow &list, const SphereTextFlush &flush)
{
    AppendSphereItems<CCompleteCritter>(out, list, flush);
}

void AppendSphereTexts(std::string &out, const CArrayCompleteMulti &list, const SphereTextFlush &flush)
{
    AppendSphereItems<CCompleteMulti>(out, list, flush);
}

} // namespace quarnel
