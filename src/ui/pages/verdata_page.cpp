#include "ui/pages/verdata_page.h"

#include "gamefiles/verdata.h"
#include "items/item_pages.h"
#include "items/verdata_page.h"
#include "ui/shell/text_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quarnel::ui {

void CDialogVerdata::CreateControls()
{
    auto *fields = new QGridLayout(this);
    auto field = [this](const char *id, bool editable) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(id));
        edit->setReadOnly(!editable);
        return edit;
    };
    name_ = field("1052", true);
    fields->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    fields->addWidget(name_, 0, 1, 1, 2);
    struct Row {
        const char *label;
        QLineEdit **decimal;
        const char *decimalId;
        QLineEdit **hex;
        const char *hexId;
        bool editable;
    };
    // The hexadecimal block field only follows the decimal one here: what is
    // typed into it would not be stored, so it is read-only.
    const Row rows[] = {
        {"Block:", &blockDecimal_, "1000", &blockHex_, "1005", true},
        {"File ID:", &fileIdDecimal_, "1002", &fileIdHex_, "1006", false},
        {"Position:", &positionDecimal_, "1003", &positionHex_, "1007", false},
        {"Extra:", &extraDecimal_, "1001", &extraHex_, "1008", false},
        {"Size:", &sizeDecimal_, "1004", &sizeHex_, "1009", false},
    };
    int line = 1;
    for (const Row &row : rows) {
        *row.decimal = field(row.decimalId, row.editable);
        *row.hex = field(row.hexId, false);
        fields->addWidget(new QLabel(QString::fromLatin1(row.label), this), line, 0);
        fields->addWidget(*row.decimal, line, 1);
        fields->addWidget(*row.hex, line, 2);
        ++line;
    }
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(2, 1);
    fields->setRowStretch(line, 1);

    connect(blockDecimal_, &QLineEdit::textChanged, this,
            [this](const QString &text) { blockHex_->setText(ToQString(HexTextOfDecimal(ToCp1252(text)))); });
}

void CDialogVerdata::LoadFromObject()
{
    auto *entry = dynamic_cast<CVerdata *>(object());
    if (!entry || !name_) return;
    const VerdataFields f = VerdataFieldsOf(*entry);
    const std::pair<QLineEdit *, const std::string *> shown[] = {
        {name_, &f.name},
        {blockDecimal_, &f.blockDecimal},
        {blockHex_, &f.blockHex},
        {fileIdDecimal_, &f.fileIdDecimal},
        {fileIdHex_, &f.fileIdHex},
        {positionDecimal_, &f.positionDecimal},
        {positionHex_, &f.positionHex},
        {extraDecimal_, &f.extraDecimal},
        {extraHex_, &f.extraHex},
        {sizeDecimal_, &f.sizeDecimal},
        {sizeHex_, &f.sizeHex},
    };
    for (const auto &[edit, text] : shown) edit->setText(ToQString(*text));
}

void CDialogVerdata::StoreToObject()
{
    auto *entry = dynamic_cast<CVerdata *>(object());
    if (!entry || !name_) return;
    StoreVerdataFields(*entry, ToCp1252(name_->text()), ToCp1252(blockDecimal_->text()));
}

QUARNEL_REGISTER_PAGE(CDialogVerdata);

} // namespace quarnel::ui
