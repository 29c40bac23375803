/*
 * Takes objects to bytes and back through the clipboard. Chosen elements of one list are stored as
 * a header, a count and the objects; reading gives the list's class and new objects, which go into
 * a paste edit that History applies, undoes and redoes. Cutting is a removal edit that undoes the
 * same way. The stored bytes also measure equality: two objects count as the same when each,
 * stored alone, gives the same bytes.
 */
#include "edit/history.h"
#include "edit/object_clipboard.h"
#include "edit_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel {
namespace {

// The stored bytes of one object alone, as the clipboard holds it.
Bytes StoredAlone(const CArrayFlashObj &list, CFlashObj *object)
{
    auto stored = StoreClipboardObjects(list, {object});
    // ASSERT macros cannot be used in a function that returns a value, so a failure is only
    // recorded here and empty bytes go back.
    EXPECT_TRUE(stored.ok()) << stored.error();
    return stored ? *stored : Bytes{};
}

// Copy from one project and paste into another, for every list the clipboard
// serves: the pasted objects store exactly as the originals, are appended to
// the same list in the other project, and the paste is one step that undo
// takes back and redo brings again.
TEST(ObjectClipboard, PasteIntoAnotherProjectGivesTheSameBytesAsOneStep)
{
    test::TempDir dir;
    auto source = test::SmallProject(dir);
    auto target = NewProject();
    History history(*target);
    for (CArrayFlashObj *list : source->Lists()) {
        // PasteObjects gives null for no objects, so an empty list would leave no edit to apply.
        if (list->empty()) continue;
        SCOPED_TRACE(list->GetRuntimeClass()->name);
        std::vector<CFlashObj *> chosen;
        for (int i = 0; i < list->size(); ++i) chosen.push_back(list->at(i));
        const auto stored = StoreClipboardObjects(*list, chosen);
        ASSERT_TRUE(stored.ok()) << stored.error();
        auto read = ReadClipboardObjects(*stored);
        ASSERT_TRUE(read.ok()) << read.error();
        CArrayFlashObj *into = ListOfClass(*target, read->listClass);
        ASSERT_NE(into, nullptr);
        ASSERT_TRUE(IsProjectList(*target, into));
        // Taken anew for each list, because the paste of the list before stays in the target after
        // its redo.
        const Bytes before = test::Saved(*target);
        ASSERT_TRUE(history.Apply(PasteObjects(*into, std::move(read->objects))).ok());
        ASSERT_EQ(into->size(), list->size());
        for (int i = 0; i < list->size(); ++i)
            EXPECT_EQ(StoredAlone(*into, into->at(i)), StoredAlone(*list, list->at(i)));

        const Bytes after = test::Saved(*target);
        ASSERT_TRUE(history.Undo().ok());
        EXPECT_EQ(test::Saved(*target), before);
        ASSERT_TRUE(history.Redo().ok());
        EXPECT_EQ(test::Saved(*target), after);
    }
    // The right class is not enough: this gear list belongs to the other project.
    EXPECT_FALSE(IsProjectList(*target, source->gears.get()));
}

TEST(ObjectClipboard, CutRemovesTheChosenAsOneStepAndUndoPutsThemBack)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    History history(*project);
    CArrayFlashObj &gears = *project->gears;
    ASSERT_EQ(gears.size(), 2);
    const Bytes before = test::Saved(*project);
    // Null is skipped and the repeated gear counts once, so four pointers make the two objects of
    // the name below.
    auto cut = CutObjects(gears, {gears.at(1), nullptr, gears.at(0), gears.at(1)});
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Name(), "Cut 2 objects");
    ASSERT_TRUE(history.Apply(std::move(cut)).ok());
    EXPECT_TRUE(gears.empty());
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(test::Saved(*project), before);
    // Once null is dropped nothing is left to cut, and the result is null rather than an empty
    // step.
    EXPECT_EQ(CutObjects(gears, {nullptr}), nullptr);
    EXPECT_EQ(PasteObjects(gears, {}), nullptr);
}

TEST(ObjectClipboard, TheTextLineNamesTheObjects)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    const std::string text = DescribeClipboardObjects({project->gears->at(0), project->gears->at(1)});
    EXPECT_NE(text.find(project->gears->at(0)->GetWindowTitle()), std::string::npos) << text;
    EXPECT_NE(text.find(project->gears->at(1)->GetWindowTitle()), std::string::npos) << text;
}

// Bytes that are not what a copy wrote fail with a message that says where,
// and give nothing.
TEST(ObjectClipboard, DamagedBytesFailWithWhereAndWhat)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    const Bytes good = StoredAlone(*project->gears, project->gears->at(0));
    const Bytes landTiles = StoredAlone(*project->landTiles, project->landTiles->at(0));
    // The headers: magic, schema, the list's class name.
    auto headerOf = [](const char *listClass) { return 4 + 4 + 1 + std::string(listClass).size(); };
    // For the gear list this is 4 + 4 + 1 + 18 = 27, so the two count bytes are at 27 and 28 and
    // the objects begin at 29.
    const std::size_t header = headerOf("CArrayCompleteGear");
    auto with = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    auto cut = [](Bytes bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // The gears' header and count, then other bytes.
    auto gearsThen = [&](std::initializer_list<std::uint8_t> count, Bytes::const_iterator from,
                         Bytes::const_iterator to) {
        Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(header));
        bytes.insert(bytes.end(), count);
        bytes.insert(bytes.end(), from, to);
        return bytes;
    };
    // Six count bytes stand in for the two: FF FF, then 0x7FFFFFFF with its low byte first. The
    // few bytes that follow could not hold so many objects.
    const Bytes hugeCount = gearsThen({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                                      good.begin() + static_cast<std::ptrdiff_t>(header + 2), good.end());
    Bytes after = good;
    after.push_back(0);
    // A land tile under the gear list's header.
    const Bytes mixed =
        gearsThen({1, 0}, landTiles.begin() + static_cast<std::ptrdiff_t>(headerOf("CArrayCompleteLandTile") + 2),
                  landTiles.end());

    struct Case {
        const char *name;
        Bytes bytes;
        const char *says;
    };
    // Byte 4 is the low byte of the schema. Byte 9 is the first letter of the class name, so 9 + 6
    // turns CArrayCompleteGear into CArrayXompleteGear.
    const Case cases[] = {
        {"empty", {}, "ends"},
        {"other magic", with(good, 0, 'X'), "header"},
        {"unknown schema", with(good, 4, 9), "schema 9"},
        {"not a list", with(good, 9 + 6, 'X'), "is not a list"},
        {"huge count", hugeCount, "cannot fit"},
        {"cut in an object", cut(good, good.size() - 3), "offset"},
        {"bytes after", after, "after the last"},
        {"wrong element", mixed, "offset"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadClipboardObjects(c.bytes);
        ASSERT_FALSE(read.ok());
        // With position 0, rfind can match only at the start, so the result 0 means that the
        // message begins with this text.
        EXPECT_EQ(read.error().rfind("The clipboard does not hold Quarnel objects (offset ", 0), 0u) << read.error();
        EXPECT_NE(read.error().find(c.says), std::string::npos) << read.error();
    }
}

} // namespace
} // namespace quarnel
