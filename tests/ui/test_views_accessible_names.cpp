// Every field, button and list a user needs on the item editors, the list
// windows and the project tree has an accessible name, as a screen reader
// reads it (a label tied to a field gives the field its name).
#include "items/complete_lists.h"
#include "items/new_item.h"
#include "project/library_doc.h"
#include "shell_fixture.h"
#include "ui/editors/tab_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

namespace quarnel::test {
namespace {

// Asks Qt's accessibility interface for the name of each visible control in a window and lists
// those that have none, by class and object name. The test runs this over a new project window,
// then for six kinds of item over the list window and the editor. An editor is checked tab by tab,
// because controls on a hidden page are skipped. The class adds nothing to the shell fixture and
// just gives the test a suite name of its own.
class AccessibleNamesTest : public ShellTest {};

// The controls of window shown now that have no accessible name.
QStringList Unnamed(QWidget &window)
{
    QStringList unnamed;
    const QList<QWidget *> controls = window.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // The casts accept derived classes too: check boxes and tool buttons are buttons, and
        // tables and trees are item views.
        const bool needsName = qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control) ||
                               qobject_cast<QAbstractButton *>(control) || qobject_cast<QAbstractItemView *>(control) ||
                               qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractSpinBox *>(control);
        // A header names its sections itself.
        if (!needsName || !control->isVisible() || qobject_cast<QHeaderView *>(control)) continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        // A control with no interface, or with a name of nothing but spaces, counts as unnamed.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
    }
    return unnamed;
}

TEST_F(AccessibleNamesTest, EveryTabOfEveryItemEditorNamesItsControls)
{
    Application &app = Start();
    ProjectWindow *projectWindow = app.NewProject();
    ProjectDocument &document = projectWindow->Document();
    EXPECT_TRUE(Unnamed(*projectWindow).isEmpty()) << Unnamed(*projectWindow).join(", ").toStdString();
    for (ItemKind kind : {ItemKind::LandTile, ItemKind::Gear, ItemKind::GearAnim, ItemKind::CritterHigh,
                          ItemKind::CritterLow, ItemKind::Multi}) {
        CArrayComplete &list = document.Project().ItemList(kind);
        // Gives the list window a row to show and the editor an object to open.
        auto item = AddNewItem(list, kind, {});
        ASSERT_TRUE(item.ok()) << item.error();
        ObjectWindow *listWindow = OpenObjectWindow(app.Context(), &list, &document);
        ASSERT_NE(listWindow, nullptr);
        EXPECT_TRUE(Unnamed(*listWindow).isEmpty()) << Unnamed(*listWindow).join(", ").toStdString();
        ObjectWindow *editor = OpenObjectWindow(app.Context(), *item, &document);
        ASSERT_NE(editor, nullptr);
        auto *tabs = editor->findChild<QTabBar *>("1053");
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Lets the chosen page appear before Unnamed asks what is visible.
            QApplication::processEvents();
            const QStringList unnamed = Unnamed(*editor);
            // An EXPECT, so that one run reports the faulty tabs together instead of stopping at
            // the first.
            EXPECT_TRUE(unnamed.isEmpty())
                << editor->windowTitle().toStdString() << ", tab " << tabs->tabText(i).toStdString() << ": "
                << unnamed.join(", ").toStdString();
        }
    }
}

} // namespace
} // namespace quarnel::test
