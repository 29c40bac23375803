// The filter of list windows and viewers: what typed text means, and which
// entries it keeps.
#include "base/entry_filter.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Kind = EntryFilter::Kind;

// Each typed text is checked for its kind, and for a problem text that is present exactly when the
// filter is invalid.
TEST(EntryFilter, ReadsNumbersRangesAndText)
{
    struct Case {
        const char *typed;
        Kind kind;
        std::int64_t first = 0, last = 0;
    };
    // A leading digit does not make a number: "2handed" and "1st-class" are text. A 0x prefix, or
    // a whole number followed by a dash, does commit the input, so "0xZZ" and "10-5x" are errors
    // rather than text. The largest number is 0xFFFFFFFF; 4294967296 is one more, and 0x1FFFFFFFF
    // would look valid if it were cut to 32 bits.
    const Case cases[] = {
        {"", Kind::All},
        {"   ", Kind::All},
        {"7939", Kind::Number, 7939, 7939},
        {" 0x1F03 ", Kind::Number, 0x1F03, 0x1F03},
        {"0X1f03", Kind::Number, 0x1F03, 0x1F03},
        {"0", Kind::Number, 0, 0},
        {"0xFFFFFFFF", Kind::Number, 0xFFFFFFFF, 0xFFFFFFFF},
        {"0x100-0x1FF", Kind::Range, 0x100, 0x1FF},
        {"256 - 511", Kind::Range, 256, 511},
        {"0x100-511", Kind::Range, 256, 511},
        {"5-5", Kind::Range, 5, 5},
        {"sword", Kind::Text},
        {"2handed", Kind::Text},
        {"1st-class", Kind::Text},
        {"-5", Kind::Text},
        {"0x", Kind::Invalid},
        {"0xZZ", Kind::Invalid},
        {"0x10-", Kind::Invalid},
        {"12 -", Kind::Invalid},
        {"0x1FF-0x100", Kind::Invalid},
        {"10-0x", Kind::Invalid},
        {"10-5x", Kind::Invalid},
        {"4294967296", Kind::Invalid},
        {"0x1FFFFFFFF", Kind::Invalid},
        {"99999999999999999999999999", Kind::Invalid},
    };
    for (const Case &c : cases) {
        const EntryFilter filter = EntryFilter::Parse(c.typed);
        EXPECT_EQ(filter.GetKind(), c.kind) << '"' << c.typed << '"';
        EXPECT_EQ(filter.IsValid(), c.kind != Kind::Invalid) << c.typed;
        EXPECT_EQ(filter.Problem().empty(), c.kind != Kind::Invalid) << c.typed;
        // The other kinds leave first and last at 0 in the table, and their bounds are not
        // compared.
        if (c.kind == Kind::Number || c.kind == Kind::Range) {
            EXPECT_EQ(filter.First(), c.first) << c.typed;
            EXPECT_EQ(filter.Last(), c.last) << c.typed;
        }
    }
    EXPECT_EQ(EntryFilter::Parse("0x1FF-0x100").Problem(), "the range ends before it starts");
}

TEST(EntryFilter, MatchesByNumberOrByNameIgnoringCase)
{
    // Both ends of the range belong to it, so 0xFF and 0x200 are the nearest numbers left out.
    const EntryFilter range = EntryFilter::Parse("0x100-0x1FF");
    EXPECT_FALSE(range.Matches(0xFF, ""));
    EXPECT_TRUE(range.Matches(0x100, ""));
    EXPECT_TRUE(range.Matches(0x1FF, ""));
    EXPECT_FALSE(range.Matches(0x200, ""));
    EXPECT_FALSE(range.Matches(std::nullopt, "0x150")) << "an element without a number";
    EXPECT_FALSE(EntryFilter::Parse("12").MatchesName("Sword 12")) << "a number is not looked for in names";

    const EntryFilter text = EntryFilter::Parse("SwOrD");
    EXPECT_TRUE(text.Matches(std::nullopt, "Long sword"));
    EXPECT_TRUE(text.MatchesName("SWORDS"));
    // The typed text must occur within the name; a name that is only the start of the text does
    // not count.
    EXPECT_FALSE(text.MatchesName("Swor"));
    EXPECT_FALSE(text.MatchesNumber(0));
    // Accented capitals of Windows-1252, typed in UTF-8.
    EXPECT_TRUE(EntryFilter::Parse("\xC3\xA9p\xC3\xA9").MatchesName("\xC9P\xC9"));

    // An empty filter keeps even an entry with neither number nor name, while an invalid one keeps
    // nothing, not even a name equal to what was typed.
    EXPECT_TRUE(EntryFilter::Parse("").Matches(std::nullopt, ""));
    EXPECT_FALSE(EntryFilter::Parse("0x").Matches(5, "0x"));
}

TEST(EntryFilter, KeepsTheMatchingIndexesInOrder)
{
    const EntryFilter filter = EntryFilter::Parse("10-12");
    // Entry i has the number 2i, so 10 to 12 keeps the entries 5 and 6. The result holds the
    // indexes, not the numbers.
    const auto kept = filter.MatchingNumbers(100, [](int i) { return std::int64_t{i} * 2; });
    EXPECT_EQ(kept, (std::vector<int>{5, 6}));
    // A text filter matches no number, so nothing is left.
    EXPECT_TRUE(EntryFilter::Parse("abc").MatchingNumbers(10, [](int i) { return i; }).empty());
}

TEST(EntryFilter, GoToNumberTakesOneNumber)
{
    EXPECT_EQ(EntryFilter::ParseNumber(" 0x1F03"), 0x1F03);
    EXPECT_EQ(EntryFilter::ParseNumber("42"), 42);
    // "1-2" and "abc" are good filters for Parse, but neither names one number.
    for (const char *bad : {"", "0x", "1-2", "abc", "4294967296", "-1"})
        EXPECT_FALSE(EntryFilter::ParseNumber(bad).has_value()) << bad;
}

} // namespace
} // namespace quarnel
