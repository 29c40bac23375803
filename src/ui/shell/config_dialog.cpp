/*
 * Edits a copy of the configuration in widgets and hands it back through a callback. The
 * constructor copies the given Config into four folder fields and three switches; OK leads to
 * accept(), which collects them with Edited() and calls save_, while Cancel closes the dialog
 * without calling it. The widgets hold the only working state, so the caller's Config is not
 * touched while the user edits.
 */
#include "ui/shell/config_dialog.h"

#include "ui/shell/folder_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel {

// config is read only during construction, but save is kept and called later, so whatever it
// captures must live as long as the dialog.
CConfigGlobalDialog::CConfigGlobalDialog(const Config &config, Save save, QWidget *parent)
    : QDialog(parent), save_(std::move(save))
{
    setObjectName(QStringLiteral("192"));
    setWindowTitle(QStringLiteral("Quarnel global configuration"));

    auto *grid = new QGridLayout;
    projectFolder_ = AddFolderRow(grid, 0, QStringLiteral("Project Folder:"), "1131", "1132", config.projectFolder);
    compileFolder_ = AddFolderRow(grid, 1, QStringLiteral("Compile Folder:"), "1133", "1134", config.compileFolder);
    originalFolder_ = AddFolderRow(grid, 2, QStringLiteral("Orignals Folder:"), "1135", "1136", config.originalFolder);
    imageFolder_ = AddFolderRow(grid, 3, QStringLiteral("Image Folder:"), "1137", "1138", config.imageFolder);
    // Column 1 holds the folder fields, which take the extra width; captions and buttons keep
    // theirs.
    grid->setColumnStretch(1, 1);

    // The boxes are created here with the dialog as parent and placed in the layout further down.
    auto makeSwitch = [this](const QString &text, const char *id, bool on) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(id));
        box->setChecked(on);
        return box;
    };
    docFullTree_ = makeSwitch(QStringLiteral("Build the full tree in the document view (Should be no if lot of items)"),
                              "1156", config.docFullTree);
    listText_ = makeSwitch(QStringLiteral("List item start with TEXT list"), "1158", config.listText);
    listImage_ = makeSwitch(QStringLiteral("List item start with IMAGE list"), "1157", config.listImage);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    // Goes to this class's accept(), which saves before closing; rejection goes straight to
    // QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &CConfigGlobalDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(docFullTree_);
    layout->addWidget(listText_);
    layout->addWidget(listImage_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The width is fixed at 560 to leave room for long paths, while the height follows the
    // content; the user can still resize.
    resize(560, sizeHint().height());
}

// Adds caption, field and browse button as one grid row and returns the field, which Edited()
// reads later. The dialog owns all three widgets.
QLineEdit *CConfigGlobalDialog::AddFolderRow(QGridLayout *grid, int row, const QString &label, const char *fieldId,
                                             const char *buttonId, const std::string &value)
{
    auto *field = new QLineEdit(QString::fromStdString(value), this);
    field->setObjectName(QString::fromLatin1(fieldId));
    // The path changes only through the browse button, so a mistyped folder cannot be entered.
    field->setReadOnly(true);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(field);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QString::fromLatin1(buttonId));
    // Measured from the font, so the dots fit at any text size, with 24 pixels for the frame.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    connect(browse, &QPushButton::clicked, this, [this, field] {
        // The current path is passed to the folder dialog; when no folder comes back, the field
        // keeps its text.
        if (auto chosen = AskFolder(this, field->text())) field->setText(*chosen);
    });
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(browse, row, 2);
    return field;
}

Config CConfigGlobalDialog::Edited() const
{
    // Starts from a default Config and not from the one given to the constructor, so a new setting
    // needs a widget there and a line here to be carried over.
    Config edited;
    edited.projectFolder = projectFolder_->text().toStdString();
    edited.compileFolder = compileFolder_->text().toStdString();
    edited.originalFolder = originalFolder_->text().toStdString();
    edited.imageFolder = imageFolder_->text().toStdString();
    edited.docFullTree = docFullTree_->isChecked();
    edited.listText = listText_->isChecked();
    edited.listImage = listImage_->isChecked();
    return edited;
}

void CConfigGlobalDialog::accept()
{
    // An empty callback is allowed; the dialog then just closes. The save comes first, so it is
    // done by the time exec() returns.
    if (save_) save_(Edited());
    QDialog::accept();
}

} // namespace quarnel
