/*
 * Collects rows from one or more source project files in a list and copies the chosen ones into
 * the open project. A successful load appends to the session's rows and then adds one list item
 * per new row, so an item's position in the list is also its row's index in the session. The
 * import relies on that match: sorting the list or removing single items would make it copy the
 * wrong rows.
 */
#include "ui/shell/merge_dialog.h"

#include "model/folder_choice.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quarnel {

CImportQNUDlg::CImportQNUDlg(CLibraryDoc &project, LastFolders &lastFolders, QWidget *parent)
    : QDialog(parent), project_(project), lastFolders_(lastFolders)
{
    setWindowTitle(QStringLiteral("Import from QNL"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Type")});
    list_->header()->resizeSection(0, 200);
    list_->header()->resizeSection(1, 200);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton *load = button(QStringLiteral("Load a .QNU"), "load");
    QPushButton *all = button(QStringLiteral("All"), "all");
    QPushButton *ok = button(QStringLiteral("OK"), "1");
    QPushButton *cancel = button(QStringLiteral("Cancel"), "2");
    ok->setDefault(true);
    connect(load, &QPushButton::clicked, this, &CImportQNUDlg::AskForSource);
    connect(all, &QPushButton::clicked, this, &CImportQNUDlg::ImportAll);
    connect(ok, &QPushButton::clicked, this, &CImportQNUDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(load);
    buttons->addStretch();
    buttons->addWidget(all);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(560, 360);
}

void CImportQNUDlg::AskForSource()
{
    const QString start = QString::fromStdString(lastFolders_.project) + QStringLiteral("*.qnl");
    const QString chosen =
        AskOpenFile(this, QStringLiteral("Load a .QNU"), start, QStringLiteral("QuarnelFile (*.qnl)"));
    if (chosen.isEmpty()) return;
    // The folder is stored before the file is read, so the next dialog starts there even if this
    // load fails. Cancel returned above and leaves it as it was.
    lastFolders_.project = AsChosenFolder(QFileInfo(chosen).absolutePath().toStdString());
    LoadSource(chosen);
}

bool CImportQNUDlg::LoadSource(const QString &path)
{
    // The old row count marks where the new rows begin: with 5 rows held and 3 more read, the loop
    // adds items for rows 5, 6 and 7 and leaves the first five alone.
    const std::size_t before = session_.Rows().size();
    if (auto loaded = session_.Load(path.toStdString()); !loaded) {
        ShowMessage(this, QString::fromStdString(loaded.error()), QMessageBox::Critical);
        return false;
    }
    for (std::size_t i = before; i < session_.Rows().size(); ++i) {
        const ImportRow &row = session_.Rows()[i];
        new QTreeWidgetItem(list_, {ToQString(row.description), ToQString(row.type)});
    }
    return true;
}

void CImportQNUDlg::accept()
{
    std::vector<int> selected;
    for (QTreeWidgetItem *item : list_->selectedItems()) selected.push_back(list_->indexOfTopLevelItem(item));
    // The selection need not come back in list order; sorting hands the rows to the import in the
    // order shown. With nothing selected the vector is empty and the dialog still closes.
    std::sort(selected.begin(), selected.end());
    added_ += session_.Import(project_, selected);
    QDialog::accept();
}

void CImportQNUDlg::ImportAll()
{
    // Selecting everything first lets accept() do the whole import; this needs the list's extended
    // selection mode, since a single-selection view ignores selectAll().
    list_->selectAll();
    accept();
}

} // namespace quarnel
