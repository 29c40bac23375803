// The viewers of loaded client files opened through OpenObjectWindow: the
// opening notice, the sizable window, and closing before a load replaces
// the original they show.
#include "app/app_context.h"
#include "blocks/block_art.h"
#include "blocks/block_multi.h"
#include "client_folder.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_multi.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "ui/editors/tab_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/views/entry_viewer.h"
#include "ui/views/original_views.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

using ViewerWindowsTest = ShellTest;

// A client folder with three item pictures.
void WriteArt(const TempDir &dir)
{
    // An index record is three 32-bit values, 12 bytes, so this lays down 16384 records of 0xFF
    // that come before the item pictures. The writer appends after them, making the first picture
    // record 16384.
    Bytes index(16384 * 12, 0xFF), data;
    ByteWriter w(index);
    for (int i = 0; i < 3; ++i) {
        Picture p(10, 10);
        p.Fill(Rgb{200, 50, 50});
        const Bytes entry = *EncodeItemArt(p);
        // The offset is the data size before this entry is appended, so the record must be written
        // ahead of the insert. The first offset is 0, the second is the first entry's length.
        w.I32(static_cast<std::int32_t>(data.size())), w.I32(static_cast<std::int32_t>(entry.size())), w.I32(0);
        data.insert(data.end(), entry.begin(), entry.end());
    }
    WriteFileBytes(dir / "ArtIdx.mul", index);
    WriteFileBytes(dir / "Art.mul", data);
}

// Follows one viewer from load to reload: the notice appears once, the window can be resized, and
// loading the art again removes the window that showed the previous art.
TEST_F(ViewerWindowsTest, ArtViewerOpensSizableAfterItsNoticeAndClosesWhenTheArtIsReloaded)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    TempDir dir;
    WriteArt(dir);
    ASSERT_TRUE(ctx.Originals().LoadArt(dir / "Art.mul", dir / "ArtIdx.mul"));

    ObjectWindow *window = OpenObjectWindow(ctx, ctx.Originals().art.get(), nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromLatin1(ui::CFormViewOriginalEntries::kNotice));
    auto *viewer = qobject_cast<ui::CFormViewOriginalArt *>(window->widget());
    ASSERT_NE(viewer, nullptr);
    // Only the three written pictures are listed; the 0xFF records add no rows.
    EXPECT_EQ(viewer->entryModel().rowCount(), 3);
    // A window of fixed size has equal minimum and maximum sizes, so a difference means it can be
    // resized.
    EXPECT_NE(window->minimumSize(), window->maximumSize()) << "a sizing border";
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    // QPointer becomes null when the window is destroyed, so the check after the reload never
    // touches a dangling pointer.
    QPointer<ObjectWindow> alive(window);
    ASSERT_TRUE(ctx.Originals().LoadArt(dir / "Art.mul", dir / "ArtIdx.mul"));
    // Deletion requested through deleteLater() waits for an event loop, which this test does not
    // run, so the pending delete events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the window went before its original";
}

// An editor opened on a single block depends on the file that block came from: reloading the hues
// leaves it open, reloading the art closes it.
TEST_F(ViewerWindowsTest, AnEntrysEditorCannotSaveAndClosesWhenTheArtIsReloaded)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    TempDir dir;
    WriteArt(dir);
    WriteHueTable(dir / "hues.mul");
    ASSERT_TRUE(ctx.Originals().LoadArt(dir / "Art.mul", dir / "ArtIdx.mul"));
    ASSERT_TRUE(ctx.Originals().LoadHue(dir / "hues.mul"));
    CBlock *block = ctx.Originals().art->GetBlock(1);
    ASSERT_NE(block, nullptr);
    ObjectWindow *window = OpenObjectWindow(ctx, block, nullptr);
    ASSERT_NE(window, nullptr);
    auto *editor = qobject_cast<ui::CTabFormView *>(window->widget());
    ASSERT_NE(editor, nullptr);
    // findChild matches the object name, so "1049" is not the button's caption.
    EXPECT_FALSE(editor->findChild<QPushButton *>("1049")->isEnabled());

    QPointer<ObjectWindow> alive(window);
    // The hue reload comes first because the window must still exist for it to prove anything.
    // Delivering the deferred deletes before the check ensures that a close requested by this load
    // would show.
    ASSERT_TRUE(ctx.Originals().LoadHue(dir / "hues.mul"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive.isNull()) << "another file's load leaves it";
    ASSERT_TRUE(ctx.Originals().LoadArt(dir / "Art.mul", dir / "ArtIdx.mul"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// A multi's node starts without its contents, and opening it fills that same node, so its size
// goes from 0 to the length of the encoded components.
TEST_F(ViewerWindowsTest, AMultiOpenedFromTheTreeIsReadFirst)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    TempDir dir;
    const Bytes data = EncodeMultiComponents({{1, 0, 0, 0, 1}, {2, -1, 1, 0, 0}});
    Bytes index;
    ByteWriter w(index);
    // A single index record: the data starts at offset 0, runs for the whole encoded length, and
    // has 0 in the third field.
    w.I32(0), w.I32(static_cast<std::int32_t>(data.size())), w.I32(0);
    WriteFileBytes(dir / "Multi.mul", data);
    WriteFileBytes(dir / "Multi.idx", index);
    ASSERT_TRUE(ctx.Originals().LoadMulti(dir / "Multi.mul", dir / "Multi.idx"));
    CBlock *node = ctx.Originals().multi->UnreadBlock(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->size, 0) << "the tree's node carries the block unread";

    ObjectWindow *window = OpenObjectWindow(ctx, node, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(qobject_cast<ui::CTabFormView *>(window->widget()), nullptr);
    // Checked through the pointer obtained before opening, which shows that the block was read
    // into the tree's node and not into a separate copy.
    EXPECT_EQ(node->size, static_cast<std::int32_t>(data.size()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ViewerWindowsTest, HueWindowOpensFromTheOriginal)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    TempDir dir;
    // Zeroed contents are enough here, since the test checks the window's title and widget type
    // and no hue values.
    Bytes hues(708, 0);
    WriteFileBytes(dir / "hues.mul", hues);
    ASSERT_TRUE(ctx.Originals().LoadHue(dir / "hues.mul"));
    ObjectWindow *window = OpenObjectWindow(ctx, ctx.Originals().hue.get(), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hues"));
    EXPECT_NE(qobject_cast<ui::CFormViewOriginalHue *>(window->widget()), nullptr);
    // Unlike the art viewer, the hue window opens without a notice.
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
} // namespace quarnel::test
