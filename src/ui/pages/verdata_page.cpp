#include "ui/pages/verdata_page.h"

#include "gamefiles/verdata.h"
#include "items/item_pages.h"
#include "items/verdata_page.h"
#include "ui/shell/text_convert.h"

#include <QGridLayout>
#include <QLineEdit>

namespace quarnel::ui {

void CDialogVerdata::CreateControls()
{
    auto *grid = new QGridLayout(this);
    // The hexadecimal block field only follows the decimal one here: what is
    // typed into it would not be stored, so it is read-only.
    grid->setRowStretch(fields_.Build(this, grid, false), 1);
    connect(fields_.blockDecimal, &QLineEdit::textChanged, this,
            [this](const QString &text) { fields_.blockHex->setText(ToQString(HexTextOfDecimal(ToCp1252(text)))); });
}

void CDialogVerdata::LoadFromObject()
{
    auto *entry = EditedPart();
    if (!entry || !fields_.name) return;
    fields_.Show(VerdataFieldsOf(*entry));
}

void CDialogVerdata::StoreToObject()
{
    auto *entry = EditedPart();
    if (!entry || !fields_.name) return;
    StoreVerdataFields(*entry, ToCp1252(fields_.name->text()), ToCp1252(fields_.blockDecimal->text()));
}

QUARNEL_REGISTER_PAGE(CDialogVerdata);

} // namespace quarnel::ui
