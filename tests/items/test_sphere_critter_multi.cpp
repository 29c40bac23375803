/*
 * Checks the script texts for creatures and multis down to the byte. The builder functions make
 * single scripts from plain values, AppendSphereText joins the stored scripts of one item with
 * separators, and AppendSphereTexts walks a list in order. Appending never clears the output, so
 * several items or lists can share one string.
 */
#include "items/sphere_critter_multi.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

const std::string kSeparator = "\r\n\r\n//---------------------------------\r\n";

// The name goes in unchanged, even when it looks like a format string, so it must not be used as
// one. A search with rfind from position 0 can match only at the start of the text.
TEST(SphereCritterText, ShrinkScriptIsExact)
{
    // 8250 is 203a and 12 is c in hexadecimal. The name appears twice, and the last line has no
    // line break.
    EXPECT_EQ(CritterShrinkScript(8250, "Dragon", 12), "[ITEMDEF 203a]\r\n"
                                                       "NAME=Dragon\r\n"
                                                       "TYPE=T_FIGURINE\r\n"
                                                       "TDATA3=c\r\n"
                                                       "CATEGORY=Miscellaneous\r\n"
                                                       "SUBSECTION=Character Icons\r\n"
                                                       "DESCRIPTION=Dragon");
    // Lowercase hexadecimal without leading zeros; names are taken as bytes.
    EXPECT_EQ(CritterShrinkScript(0, "%s %d", 0x1F).rfind("[ITEMDEF 0]\r\nNAME=%s %d\r\nTYPE=T_FIGURINE\r\n", 0), 0u);
    EXPECT_NE(CritterShrinkScript(1, "a", 0xABC).find("TDATA3=abc\r\n"), std::string::npos);
}

TEST(SphereCritterText, CreatureContribution)
{
    CCompleteCritterHigh critter;
    critter.script = "[ITEMDEF 1]";
    std::string out;
    AppendSphereText(out, critter);
    EXPECT_EQ(out, "\r\n\r\n[ITEMDEF 1]" + kSeparator);

    CCompleteCritterLow low;
    low.npcScript = "[CHARDEF 3]\r\n";
    low.script = "";
    AppendSphereText(out, low);
    // The string was not cleared, so the first creature's text stays in front. The second adds its
    // npcScript, two breaks, its script and a separator; the breaks and the separator come even
    // though the script is empty.
    EXPECT_EQ(out, "\r\n\r\n[ITEMDEF 1]" + kSeparator + "[CHARDEF 3]\r\n\r\n\r\n" + kSeparator);
}

TEST(SphereMultiText, ItemScriptHeaderAndRegion)
{
    // VALUE and SUBSECTION keep their lines though they hold nothing, and the four region numbers
    // are written in the order given.
    EXPECT_EQ(MultiItemScript(0x12, "My Tower", {-3, -1, 4, 2}), "[ITEMDEF 04012]\r\n"
                                                                 "DEFNAME=i_My Tower\r\n"
                                                                 "NAME=My Tower\r\n"
                                                                 "TYPE=T_MULTI\r\n"
                                                                 "VALUE=\r\n"
                                                                 "MULTIREGION=-3,-1,4,2\r\n"
                                                                 "CATEGORY=MULTIS\r\n"
                                                                 "SUBSECTION=\r\n"
                                                                 "DESCRIPTION=My Tower\r\n");
    struct Case {
        std::int32_t id;
        const char *header;
    };
    // The header is "04" followed by at least three hexadecimal digits, not a sum: 0x1234 gives
    // 041234, while adding 0x4000 would give 05234. The two extra characters compared are the line
    // break, so surplus digits would show.
    for (const Case &c : {Case{0, "[ITEMDEF 04000]"}, Case{0x12, "[ITEMDEF 04012]"}, Case{0xabc, "[ITEMDEF 04ABC]"},
                          Case{0x1234, "[ITEMDEF 041234]"}})
        EXPECT_EQ(MultiItemScript(c.id, "x", {}).substr(0, std::string(c.header).size() + 2),
                  std::string(c.header) + "\r\n");
}

TEST(SphereMultiText, DeedScriptIsExact)
{
    // RESOURCES and MORE refer to i_Tower, the same form MultiItemScript writes as DEFNAME. The
    // two prefixes must change together or the deed no longer points at its multi.
    EXPECT_EQ(MultiDeedScript("Tower"), "[ITEMDEF i_deed_Tower]\r\n"
                                        "DEFNAME=i_deed_Tower\r\n"
                                        "NAME=Tower\r\n"
                                        "ID=i_Deed\r\n"
                                        "RESOURCES=i_deed, i_Tower\r\n"
                                        "ON=@Create\r\n"
                                        "MORE=i_Tower\r\n"
                                        "CATEGORY=Provisons - Deeds\r\n"
                                        "SUBSECTION=Custom Deeds\r\n"
                                        "DESCRIPTION=Tower\r\n");
}

TEST(SphereMultiText, ComponentLines)
{
    EXPECT_EQ(MultiComponentScript({}), "");
    // An id is a zero followed by unpadded lowercase digits, so 0x675 gives 0675 and 0x1F gives
    // 01f. The coordinates include both limits of a signed 16-bit number.
    EXPECT_EQ(MultiComponentScript({{0x675, 1, -2, 0, 1}, {0x1F, -32768, 32767, -5, 0}}),
              "COMPONENT=0675,1,-2,0,1\r\n"
              "COMPONENT=01f,-32768,32767,-5,0\r\n");
}

TEST(SphereMultiText, MultiContribution)
{
    CCompleteMulti multi;
    // Both scripts end in their own line break, because they are joined with nothing in between.
    multi.script = "[ITEMDEF 04012]\r\n";
    multi.componentScript = "COMPONENT=0675,1,-2,0,1\r\n";
    std::string out;
    AppendSphereText(out, multi);
    // An empty deed script leaves two separators back to back.
    EXPECT_EQ(out, "[ITEMDEF 04012]\r\nCOMPONENT=0675,1,-2,0,1\r\n" + kSeparator + kSeparator);

    multi.deedScript = "[ITEMDEF i_deed_x]";
    out.clear();
    AppendSphereText(out, multi);
    // The deed script goes between the two separators, apart from the item and component scripts.
    EXPECT_EQ(out, multi.script + multi.componentScript + kSeparator + "[ITEMDEF i_deed_x]" + kSeparator);
}

TEST(SphereLists, EveryItemInListOrder)
{
    CArrayCompleteCritterHigh highs;
    for (const char *script : {"[A]", "[B]"}) {
        auto critter = std::make_unique<CCompleteCritterHigh>();
        critter->script = script;
        highs.Add(std::move(critter));
    }
    // The list accepts an item of another class, so the export has to check each element before
    // using it as a creature.
    highs.Add(std::make_unique<CCompleteMulti>()); // not a creature: adds nothing
    std::string out;
    AppendSphereTexts(out, highs);
    EXPECT_EQ(out, "\r\n\r\n[A]" + kSeparator + "\r\n\r\n[B]" + kSeparator);

    CArrayCompleteMulti multis;
    auto multi = std::make_unique<CCompleteMulti>();
    multi->script = "[M]";
    multis.Add(std::move(multi));
    out.clear();
    AppendSphereTexts(out, multis);
    // Even with no component or deed script, both separators are written.
    EXPECT_EQ(out, "[M]" + kSeparator + kSeparator);

    CArrayCompleteCritterLow lows;
    // Starting from "x" shows that an empty list neither adds to the output nor clears it.
    out = "x";
    AppendSphereTexts(out, lows);
    EXPECT_EQ(out, "x");
}

} // namespace
} // namespace quarnel
