/*
 * Builds the rows of edits for a patch entry's numbers and fills them from ready-made text. Build
 * has to run before Show, because it creates the edits that Show writes to. Nothing is converted
 * or checked here: the decimal and hexadecimal texts arrive as separate strings, and typed input
 * is left to the owner of the edits.
 */
#include "ui/editors/verdata_fields.h"

#include "items/verdata_page.h"
#include "ui/shell/text_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <string>
#include <utility>

namespace quarnel::ui {

int VerdataFieldGrid::Build(QWidget *owner, QGridLayout *grid, bool blockHexEditable)
{
    auto field = [owner](const char *id, bool editable) {
        auto *edit = new QLineEdit(owner);
        edit->setObjectName(QString::fromLatin1(id));
        edit->setReadOnly(!editable);
        return edit;
    };
    name = field("1052", true);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), owner), 0, 0);
    grid->addWidget(name, 0, 1, 1, 2);
    // Holds the addresses of the grid's edit pointers, so that the loop below can both create the
    // edits and store them in the members.
    struct Row {
        const char *label;
        QLineEdit **decimal;
        const char *decimalId;
        QLineEdit **hex;
        const char *hexId;
        bool editable;
    };
    const Row rows[] = {
        {"Block:", &blockDecimal, "1000", &blockHex, "1005", true},
        {"File ID:", &fileIdDecimal, "1002", &fileIdHex, "1006", false},
        {"Position:", &positionDecimal, "1003", &positionHex, "1007", false},
        {"Extra:", &extraDecimal, "1001", &extraHex, "1008", false},
        {"Size:", &sizeDecimal, "1004", &sizeHex, "1009", false},
    };
    // Row 0 holds the name, so the five number rows take 1 to 5 and the caller gets 6 as the next
    // free row.
    int line = 1;
    for (const Row &row : rows) {
        *row.decimal = field(row.decimalId, row.editable);
        *row.hex = field(row.hexId, row.editable && blockHexEditable);
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), owner), line, 0);
        grid->addWidget(*row.decimal, line, 1);
        grid->addWidget(*row.hex, line, 2);
        ++line;
    }
    // The two number columns share spare width equally, while the labels keep their own.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return line;
}

void VerdataFieldGrid::Show(const VerdataFields &fields)
{
    const std::pair<QLineEdit *, const std::string *> shown[] = {
        {name, &fields.name},
        {blockDecimal, &fields.blockDecimal},
        {blockHex, &fields.blockHex},
        {fileIdDecimal, &fields.fileIdDecimal},
        {fileIdHex, &fields.fileIdHex},
        {positionDecimal, &fields.positionDecimal},
        {positionHex, &fields.positionHex},
        {extraDecimal, &fields.extraDecimal},
        {extraHex, &fields.extraHex},
        {sizeDecimal, &fields.sizeDecimal},
        {sizeHex, &fields.sizeHex},
    };
    for (const auto &[edit, text] : shown) {
        // setText emits textChanged even when the program calls it. Blocking each edit keeps a
        // handler from taking the shown values for typed input or changing other fields midway.
        const QSignalBlocker quiet(edit);
        edit->setText(ToQString(*text));
    }
}

} // namespace quarnel::ui
