/*
 * Turns typed text into filters, and numbers into selections, for a list window. Each edit of the
 * field is parsed at once and only a valid filter reaches the callback, so the list keeps its last
 * good filter while the text is wrong. The shortcut opens one reusable dialog, and the row lookup
 * works through the same field to reveal a hidden entry.
 */
#include "ui/controls/find_controls.h"

#include "base/text.h"
#include "ui/controls/go_to_dialog.h"

#include <QLineEdit>
#include <QShortcut>

namespace quarnel::ui {

QLineEdit *NewFilterField(QWidget *parent, std::function<void(const EntryFilter &)> apply)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("Filter"));
    field->setAccessibleName(QStringLiteral("Filter"));
    field->setPlaceholderText(QStringLiteral("Filter: 0x100-0x1FF, name"));
    field->setClearButtonEnabled(true);
    QObject::connect(field, &QLineEdit::textChanged, field, [field, apply = std::move(apply)](const QString &typed) {
        const EntryFilter filter = EntryFilter::Parse(typed.toStdString());
        ShowFieldProblem(field, QString::fromStdString(filter.Problem()));
        if (filter.IsValid()) apply(filter);
    });
    return field;
}

void ShowGoToNumber(QWidget *window, std::function<bool(std::int64_t)> go)
{
    // A second Ctrl+G brings the window's dialog back.
    auto *dialog = window->findChild<GoToNumberDialog *>(QStringLiteral("GoToNumber"), Qt::FindDirectChildrenOnly);
    // go is used only when the dialog is first made; a later call with another go still runs the
    // first one.
    if (!dialog) dialog = new GoToNumberDialog(window, std::move(go));
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

void InstallGoToNumber(QWidget *window, std::function<bool(std::int64_t)> go)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), window);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [window, go = std::move(go)] { ShowGoToNumber(window, go); });
}

int FindUnfiltered(QLineEdit *filter, const std::function<int()> &find)
{
    int row = find();
    if (row >= 0 || filter->text().trimmed().isEmpty()) return row;
    const QString typed = filter->text();
    // On a field from NewFilterField, clear() emits textChanged, which applies the empty filter
    // before find runs again; with signals blocked the list would still be filtered.
    filter->clear();
    row = find();
    if (row < 0) filter->setText(typed);
    return row;
}

QString EntryNumberText(std::int64_t number, const QString &more)
{
    // Only the digits are upper-cased, so the prefix stays 0x: 12 gives 0xC.
    QString text = QStringLiteral("Entry %1 (0x%2)").arg(number).arg(QString::number(number, 16).toUpper());
    if (!more.isEmpty()) text += QStringLiteral(", ") + more;
    return text;
}

QString EntryCountText(int shown, int total)
{
    const std::string all = CountText(total, "entry", "entries");
    return QString::fromStdString(shown == total ? all : GroupedNumber(shown) + " of " + all);
}

} // namespace quarnel::ui
