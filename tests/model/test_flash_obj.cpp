/*
 * Checks the base object, the list that owns such objects, and two text helpers. Ownership is
 * followed through objects that count their own destruction, so a leak or a double delete shows up
 * as a wrong number. Versions are read back as plain vectors, which also pins the order of the
 * elements.
 */
#include "base/text.h"
#include "model/archive.h"
#include "model/flash_obj.h"
#include "model/register.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace quarnel {
namespace {

// Counts destructions so that ownership rules can be checked.
struct Counted : CFlashObj {
    // The default -1 is the version that AssignVersion treats as not yet set.
    explicit Counted(int *destroyed, std::int32_t v = -1) : destroyed_(destroyed) { version = v; }
    ~Counted() override { ++*destroyed_; }
    // Points at a counter in the test. The counter must be declared before the list, so that it
    // still exists when the list destroys its elements at the end of the scope.
    int *destroyed_;
};

std::vector<std::int32_t> Versions(const CArrayFlashObj &list)
{
    std::vector<std::int32_t> out;
    for (auto *e : list) out.push_back(e->version);
    return out;
}

TEST(ArrayFlashObj, VersionCommands)
{
    int destroyed = 0;
    CArrayFlashObj list;
    for (int v : {-1, 3, -1}) list.Add(std::make_unique<Counted>(&destroyed, v));
    // Fills in just the elements still at -1; the 3 stays as it is.
    list.AssignVersion(5);
    EXPECT_EQ(Versions(list), (std::vector<std::int32_t>{5, 3, 5}));

    CArrayFlashObj other;
    for (int v : {-1, 3, -1}) other.Add(std::make_unique<Counted>(&destroyed, v));
    // Replaces one exact value by another: both -1 become 7, and 3 does not match.
    other.ChangeVersion(-1, 7);
    EXPECT_EQ(Versions(other), (std::vector<std::int32_t>{7, 3, 7}));
}

TEST(ArrayFlashObj, OwnershipMovesOnlyWhereItIsHandedOver)
{
    int destroyed = 0;
    CArrayFlashObj list;
    for (int v : {0, 1, 2}) list.Add(std::make_unique<Counted>(&destroyed, v));

    // Removing destroys exactly what the list held.
    CFlashObj *middle = list.at(1);
    list.RemoveAndDelete(middle);
    EXPECT_EQ(Versions(list), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(destroyed, 1);

    // An object the list does not hold belongs to its owner: left alone.
    Counted outside(&destroyed);
    list.RemoveAndDelete(&outside);
    list.RemoveAndDelete(nullptr);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(destroyed, 1);

    // Taking hands the element over; inserting hands it back.
    std::unique_ptr<CFlashObj> taken = list.TakeAt(0);
    EXPECT_EQ(Versions(list), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(destroyed, 1);
    // Index 1 equals the size of the list at this point, so inserting there appends.
    list.InsertAt(1, std::move(taken));
    EXPECT_EQ(Versions(list), (std::vector<std::int32_t>{2, 0}));

    list.DeleteAll();
    EXPECT_EQ(list.size(), 0);
    // The middle element and the two just deleted make 3; the object outside the list is still
    // alive and not counted.
    EXPECT_EQ(destroyed, 3);
}

TEST(ArrayFlashObj, EmptyListStoresTwoIntegers)
{
    RegisterModelClasses();
    CArrayFlashObj list;
    Archive ar;
    list.Serialize(ar);
    EXPECT_EQ(ar.Buffer(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    Archive in(ar.Buffer());
    CArrayFlashObj back;
    back.Serialize(in);
    EXPECT_TRUE(back.empty());
}

TEST(FlashObj, ClassNamesAndCountsReadAsWords)
{
    // A leading C is dropped when a capital follows, and later words are lowered. A run of
    // capitals stays one word, so CUOPFile gives "UOP file", while a lone C or a name without the
    // prefix is kept.
    const std::pair<const char *, const char *> names[] = {
        {"COriginalArt", "Original art"},
        {"CBlockTileData", "Block tile data"},
        {"CLibraryDoc", "Library doc"},
        {"COriginalRadarCol", "Original radar col"},
        {"CUOPFile", "UOP file"},
        {"Picture", "Picture"},
        {"C", "C"},
        {"", ""},
    };
    for (const auto &[name, plain] : names) EXPECT_EQ(PlainClassName(name), plain) << name;
    // The smallest 64-bit value has no positive counterpart in its type, so negating it before
    // grouping the digits would overflow.
    const std::pair<std::int64_t, const char *> counts[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {58800, "58,800"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto &[n, text] : counts) EXPECT_EQ(GroupedNumber(n), text) << n;
}

TEST(FlashObj, DefaultsOfTheBase)
{
    CFlashObj obj;
    EXPECT_EQ(obj.version, -1);
    EXPECT_EQ(obj.GetWindowTitle(), "Flash obj");
    EXPECT_EQ(obj.GetImageIndex(), 1);
    EXPECT_EQ(obj.GetThumbnailSize(), (Size{32, 32}));
    CArrayFlashObj list;
    EXPECT_EQ(list.GetWindowTitle(), "List of items");
    EXPECT_EQ(list.AddNew(), nullptr);
    EXPECT_TRUE(list.IsKindOf(&CFlashObj::kClass));
    EXPECT_FALSE(obj.IsKindOf(&CArrayFlashObj::kClass));
}

} // namespace
} // namespace quarnel
