/*
 * Lets the user pick a folder from a tree or by typing it. AskFolder answers from the hook when
 * one is set; otherwise it runs the dialog modally and reads folder() only after an accepted
 * close. A tree selection goes through Browse into both browsed_ and the text field, while typing
 * changes the field alone, so Select has the typed text and the last browsed folder to judge
 * together. folder_ is filled only just before accept().
 */
#include "ui/shell/folder_dialog.h"

#include "model/folder_choice.h"
#include "ui/shell/prompts.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace quarnel {

namespace {

// A function-local static, so SetFolderHook and AskFolder reach the same object through the
// returned reference.
std::function<std::optional<QString>(const QString &)> &FolderHook()
{
    static std::function<std::optional<QString>(const QString &)> hook;
    return hook;
}

} // namespace

void SetFolderHook(std::function<std::optional<QString>(const QString &start)> hook) { FolderHook() = std::move(hook); }

std::optional<QString> AskFolder(QWidget *parent, const QString &start)
{
    // An empty answer from the hook passes through unchanged, and callers treat it as Cancel.
    if (FolderHook()) return FolderHook()(start);
    CSelectFolderDialog dialog(start, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.folder();
}

CSelectFolderDialog::CSelectFolderDialog(const QString &startFolder, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select folder"));
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("folderTree"));
    tree_->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();

    auto *label = new QLabel(QStringLiteral("Current Folder"), this);
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("currentFolder"));
    label->setBuddy(path_);

    auto *select = new QPushButton(QStringLiteral("Select"), this);
    select->setObjectName(QStringLiteral("select"));
    select->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(select, &QPushButton::clicked, this, &CSelectFolderDialog::Select);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // setModel creates the selection model, so this connection has to follow it. It also precedes
    // setCurrentIndex below, whose change therefore already goes through Browse.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid()) Browse(model_->filePath(current));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(label);
    layout->addWidget(path_);
    layout->addLayout(buttons);
    resize(420, 460);

    // An empty or vanished start folder opens at the home folder.
    QString start = QDir::cleanPath(startFolder);
    // QDir of an empty path means the current directory, which exists, so the empty case needs its
    // own test.
    if (startFolder.isEmpty() || !QDir(start).exists()) start = QDir::homePath();
    const QModelIndex index = model_->index(start);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    // The model lists folders in the background; bring the start folder back
    // into view once its parents are listed.
    auto follow = std::make_shared<QMetaObject::Connection>();
    *follow = connect(model_, &QFileSystemModel::directoryLoaded, this, [this, start, follow](const QString &path) {
        // After the view has laid out the rows just listed.
        QTimer::singleShot(
            0, this, [this, start] { tree_->scrollTo(model_->index(start), QAbstractItemView::PositionAtCenter); });
        // directoryLoaded fires for the parents as well as for start. The shared connection handle
        // lets the slot end itself once start has been listed.
        if (QDir(path) == QDir(start)) disconnect(*follow);
    });
    Browse(start);
    // The caller's text replaces what Browse wrote, even when the folder is gone: with a vanished
    // /out/x the tree stands at home while the field keeps /out/x, which Select then checks.
    if (!startFolder.isEmpty()) path_->setText(startFolder);
}

void CSelectFolderDialog::Browse(const QString &path)
{
    browsed_ = path;
    path_->setText(QDir::toNativeSeparators(path));
}

void CSelectFolderDialog::Select()
{
    const FolderChoice choice = CheckFolderChoice(path_->text().toStdString(), browsed_.toStdString());
    const QString path = QString::fromStdString(choice.path);
    switch (choice.kind) {
    case FolderChoice::Kind::Invalid:
        ShowMessage(this, QStringLiteral("Invalid Folder"), QMessageBox::Critical);
        return;
    case FolderChoice::Kind::Missing:
        // Yes followed by a failed creation keeps the dialog open. No accepts the path without
        // creating it, so a caller can receive a folder that does not exist.
        if (ShowMessage(this, path + QStringLiteral("\n\nThis path does not exist. Do you want to create it?"),
                        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
            !CreateFolderTree(choice.path)) {
            ShowMessage(this, QStringLiteral("Could not create folder:\n") + path, QMessageBox::Critical);
            return;
        }
        break;
    case FolderChoice::Kind::Present:
        break;
    }
    folder_ = QString::fromStdString(AsChosenFolder(choice.path));
    accept();
}

} // namespace quarnel
