// Argument parsing shared by the commands: repeated, conflicting and empty
// options, and numbers that must be whole numbers.

#include "base/text.h"
#include "cli/command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarnel::cli {
namespace {

TEST(CommandArgs, RepeatedAndEmptyOptionsAreErrors)
{
    const std::set<std::string> values = {"--out", "--rows", "--name"};
    const std::set<std::string> flags = {"--all", "--list"};
    struct Case {
        std::vector<std::string> args;
        const char *error; // empty: accepted
    } cases[] = {
        {{"a", "--out", "x"}, ""},
        {{"--out", "x", "--out", "y"}, "--out is given twice"},
        {{"--out=x", "--out", "x"}, "--out is given twice"},
        {{"--all", "--all"}, "--all is given twice"},
        {{"--out", ""}, "--out needs a value, not an empty text"},
        {{"--out="}, "--out needs a value, not an empty text"},
        {{"--name", ""}, ""}, // a free text may be empty
        {{"--out"}, "--out needs a value"},
        {{"--", "--out", "--out"}, ""},
    };
    for (const Case &c : cases) {
        auto parsed = ParseArgs(c.args, values, flags);
        const std::string label = testing::PrintToString(c.args);
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed) << label << ": " << parsed.error();
        } else {
            ASSERT_FALSE(parsed) << label;
            EXPECT_EQ(parsed.error(), c.error) << label;
        }
    }
}

TEST(CommandArgs, RepeatableOptionsKeepEveryValueInOrder)
{
    auto parsed = ParseArgs({"--flag", "Wet", "--out", "x", "--flag=Wall", "--flag", "Roof"}, {"--flag", "--out"}, {},
                            {"--flag"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->Values("--flag"), (std::vector<std::string>{"Wet", "Wall", "Roof"}));
    EXPECT_TRUE(parsed->Has("--flag"));
    EXPECT_TRUE(parsed->Values("--out").empty());
    auto twice = ParseArgs({"--out", "x", "--out", "y"}, {"--flag", "--out"}, {}, {"--flag"});
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error(), "--out is given twice");
}

TEST(CommandArgs, ExclusiveOptionsNameTheConflict)
{
    auto parsed = ParseArgs({"--rows", "1", "--all"}, {"--rows"}, {"--all", "--list"});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(ExclusiveOptions(*parsed, {"--list", "--all", "--rows"}).error(), "--all and --rows exclude each other");
    EXPECT_TRUE(ExclusiveOptions(*parsed, {"--list", "--all"}));
}

TEST(CommandArgs, NumbersAreWholeNumbers)
{
    struct Case {
        const char *text;
        bool ok;
        long long value;
    } cases[] = {
        {"5", true, 5},       {"-5", true, -5},   {"0x1F", true, 31},
        {"-0x10", true, -16}, {" 5", false, 0},   {"5 ", false, 0},
        {"+5", false, 0},     {"--5", false, 0},  {"0x", false, 0},
        {"0x 5", false, 0},   {"0x-5", false, 0}, {"abc", false, 0},
        {"", false, 0},       {"1e3", false, 0},  {"99999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        auto n = ParseNumber(c.text);
        EXPECT_EQ(n.ok(), c.ok) << '"' << c.text << '"';
        if (n && c.ok) {
            EXPECT_EQ(*n, c.value) << c.text;
        }
    }
}

// What a file holds reaches the terminal with its control characters
// escaped: no colour change, no new window title, one line per field.
TEST(TerminalText, EscapesControlCharacters)
{
    struct Case {
        std::string in; // Windows-1252
        std::string out;
    } cases[] = {
        {"Tower", "Tower"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"a\tb\r\nc", "a\\tb\\r\\nc"},
#ifdef _WIN32 // the folder separator there, kept as it is
        {"back\\slash", "back\\slash"},
#else
        {"back\\slash", "back\\\\slash"},
#endif
        {"del\x7f", "del\\x7F"},
        {"Maison \xe9t\xe9 \x80", "Maison \xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    for (const Case &c : cases) EXPECT_EQ(TerminalText(c.in), c.out) << c.in;
    // UTF-8 text (messages) keeps its characters; the C1 controls are escaped.
    EXPECT_EQ(EscapeControls("\xc2\x9b"
                             "2J \xc3\xa9"),
              "\\u009B2J \xc3\xa9");
    EXPECT_EQ(EscapeControls("one\ntwo\x1b", true), "one\ntwo\\x1B");
    // Bytes of no UTF-8 character (file names need not be UTF-8) come out as
    // \xNN: a lone 0x9B is CSI to a terminal reading 8-bit controls.
    struct RawCase {
        std::string in;
        std::string out;
    } raw[] = {
        {"\x9b"
         "2J",
         "\\x9B2J"},
        {"caf\xe9", "caf\\xE9"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"\xc0\x9b", "\\xC0\\x9B"},          // overlong
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {"\xe2\x82", "\\xE2\\x82"},          // cut short
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    };
    for (const RawCase &b : raw) EXPECT_EQ(EscapeControls(b.in), b.out) << b.in;
}

// The one place that prints the command line's messages escapes them.
TEST(PrintLine, EscapesMessages)
{
    std::ostringstream out;
    PrintLine(out, "wrote out\x1b[2J\x9b/a\nb");
    PrintLine(out, "one\ntwo", true);
    EXPECT_EQ(out.str(), "wrote out\\x1B[2J\\x9B/a\\nb\none\ntwo\n");
    std::ostringstream err;
    EXPECT_EQ(Failure(err, "bad \x1b]0;t\x07 name"), 1);
    Warning(err, "odd\x1b[31m");
    EXPECT_EQ(err.str(), "quarnel-cli: bad \\x1B]0;t\\x07 name\nquarnel-cli: warning: odd\\x1B[31m\n");
}

} // namespace
} // namespace quarnel::cli
