// The hue and art-animation windows over the real client's tables.
#include "blocks/block_hue.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "support/test_support.h"
#include "ui/controls/hue_list.h"
#include "ui/views/original_views.h"
#include "ui/views/report_list_model.h"

#include <QTreeView>
#include <gtest/gtest.h>

namespace quarnel::ui {
namespace {

// Runs against the real client's table and skips when that fixture is absent, whereas the
// art-animation test builds its own bytes and runs anywhere. Both fill an original first, then
// construct the view from it.
TEST(OriginalViews, HueWindowShowsEveryHueOfTheClientsFile)
{
    const auto path = test::FixturePath("real-client/hues.mul");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << test::MissingFixture(path);
    COriginalHue hues;
    ASSERT_TRUE(hues.ReadFile(path));
    CFormViewOriginalHue view(hues);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Hues"));
    auto *list = view.findChild<CHueListCtrl *>(QStringLiteral("HueListCtrl"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount(), 3000);
    // Rows count from zero, so this picks the second hue; SelectedHue() follows the list's
    // selection.
    list->setSelectedIndex(1);
    EXPECT_EQ(list->SelectedHue()->name, "Hue (6->1080)");
}

TEST(OriginalViews, ArtAnimWindowListsOneLinePerAnimation)
{
    // One group; only its third entry has frames.
    Bytes file(COriginalArtAnim::kGroupSize, 0);
    // Offsets are relative to the group: skip its header and two whole entries to land on the
    // third. The bytes set below are then counted from that entry's start.
    const std::size_t third = COriginalArtAnim::kGroupHeaderSize + 2 * CBlockArtAnim::kEntrySize;
    file[third + 1] = 1;  // frame offset 1
    file[third + 65] = 4; // frame count
    file[third + 66] = 3; // interval
    COriginalArtAnim anims;
    ASSERT_TRUE(anims.ReadFromBytes(file));
    CFormViewOriginalArtAnim view(anims);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("ArtAnims"));
    // The entries left all zero get no row, so the only row is the third entry's. It must exist
    // before index(0, 0) is read.
    ASSERT_EQ(view.model()->RowCount(), 1);
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Info"));
    EXPECT_EQ(view.model()->ColumnWidth(0), 300);
    const QString line = view.model()->data(view.model()->index(0, 0), Qt::DisplayRole).toString();
    // The number is the entry's zero-based position, so the third entry shows as 2, not as row 0.
    // Count 4 and interval 3 are padded to three digits.
    EXPECT_TRUE(line.startsWith(QStringLiteral("#000002   Count: 004   Interval:003"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("Frm:0/0/1/0/0/0/0"))) << line.toStdString();
}

} // namespace
} // namespace quarnel::ui
