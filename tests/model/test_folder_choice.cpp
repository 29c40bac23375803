/*
 * Checks how a folder typed or picked by the user is judged and tidied, and how a folder path is
 * created on disk.
 */
#include "model/folder_choice.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::TempDir;

// A typed path wins over a browsed one, which counts only when nothing was typed. One trailing
// slash is cut, except from "/" itself; a double slash anywhere makes the path invalid, and it is
// then handed back unchanged.
TEST(FolderChoice, TypedOrBrowsedPathIsCheckedAndTrimmed)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "the cases are written for '/' as the only folder separator; the desktop program is not built for Windows";
#endif
    TempDir dir;
    const std::string root = dir.Path().string();
    struct Case {
        std::string typed, browsed;
        FolderChoice::Kind kind;
        std::string path;
    } cases[] = {
        {root + "/", "", FolderChoice::Kind::Present, root},
        {root, "/elsewhere", FolderChoice::Kind::Present, root},
        {"", root, FolderChoice::Kind::Present, root},
        {root + "/new/deeper//", "", FolderChoice::Kind::Invalid, root + "/new/deeper//"},
        {root + "//x", "", FolderChoice::Kind::Invalid, root + "//x"},
        {"//server/share", "", FolderChoice::Kind::Invalid, "//server/share"},
        {root + "/missing/", "", FolderChoice::Kind::Missing, root + "/missing"},
        {"/", "", FolderChoice::Kind::Present, "/"},
        {"", "", FolderChoice::Kind::Invalid, ""},
    };
    for (const Case &c : cases) {
        const FolderChoice choice = CheckFolderChoice(c.typed, c.browsed);
        EXPECT_EQ(choice.kind, c.kind) << c.typed;
        EXPECT_EQ(choice.path, c.path) << c.typed;
    }
    EXPECT_EQ(AsChosenFolder(root), root + "/");
    // The root already ends in a slash, so none is added.
    EXPECT_EQ(AsChosenFolder("/"), "/");
}

TEST(FolderChoice, CreatesEveryMissingLevel)
{
    TempDir dir;
    const auto nested = dir.Path() / "a" / "b" / "c";
    ASSERT_TRUE(CreateFolderTree(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    // A plain file stands where a parent folder is needed, so the creation has to report failure.
    const auto file = dir.Path() / "plain";
    test::WriteFileText(file, "x");
    EXPECT_FALSE(CreateFolderTree(file / "under"));
}

} // namespace
} // namespace quarnel
