// The help of the command line: every line of the overview and of each
// command's help fits a terminal of 80 columns, and --version answers.

#include "cli/command.h"
#include "cli_output.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarnel::cli {
namespace {

void ExpectNarrow(const std::string &text, const std::string &label)
{
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        EXPECT_LE(line.size(), 80u) << label << " line " << number << ": " << line;
    }
    EXPECT_GT(number, 1) << label;
}

TEST(Help, EveryHelpFitsEightyColumns)
{
    auto overview = test::Cli({"--help"});
    ASSERT_EQ(overview.status, 0);
    ExpectNarrow(overview.out, "--help");
    ASSERT_FALSE(Commands().empty());
    for (const Command &command : Commands()) {
        auto help = test::Cli({command.name, "--help"});
        ASSERT_EQ(help.status, 0) << command.name;
        ExpectNarrow(help.out, command.name + " --help");
        // A command's own help does not send the reader to itself.
        EXPECT_EQ(help.out.find("see " + command.name + " --help"), std::string::npos) << command.name;
        EXPECT_EQ(help.out.rfind("usage: quarnel-cli " + command.name, 0), 0u) << command.name;
    }
}

TEST(Help, CommandsWithDocumentsSayHow)
{
    for (const char *name : {"items", "show", "ls", "diff"}) {
        auto help = test::Cli({name, "--help"});
        ASSERT_EQ(help.status, 0) << name;
        EXPECT_NE(help.out.find("--json"), std::string::npos) << name;
    }
}

TEST(Help, VersionPrintsOneLine)
{
    auto version = test::Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("quarnel-cli ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
}

} // namespace
} // namespace quarnel::cli
