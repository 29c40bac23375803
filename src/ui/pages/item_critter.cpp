/*
 * Carries texts between the controls of a creature's tab and a CritterPage, which decides how the
 * fields depend on each other. Typing in an editable field goes through Edited to the CritterPage,
 * whose answer lists the fields to show again, and Apply writes just those back. The applying_
 * flag marks that write, so the signals it raises are not taken for typing. SetObject decides
 * whether there is a CritterPage at all, and loading, storing and the picture methods do nothing
 * without one. CreateControls has to fill controls_ before a field can be applied.
 */
#include "ui/pages/item_critter.h"

#include "items/complete_critter.h"
#include "ui/controls/image_view.h"
#include "ui/pages/item_controls.h"
#include "ui/pages/page_support.h"
#include "ui/shell/text_convert.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

// Must agree with CreateControls: Edited and Apply cast a control to QPlainTextEdit or QLineEdit
// on this answer alone, and the casts are unchecked.
bool IsScript(CritterField field) { return field == CritterField::ShrinkScript || field == CritterField::NpcScript; }

} // namespace

void CritterPageBase::SetObject(CFlashObj *object)
{
    CTabDialog::SetObject(object);
    // A null object or one of another class gives a null critter, and page_ is then emptied rather
    // than left on the previous creature.
    auto *critter = dynamic_cast<CCompleteCritter *>(object);
    page_ = critter ? std::make_unique<CritterPage>(*critter) : nullptr;
}

void CritterPageBase::CreateControls()
{
    auto edit = [this](CritterField field, const char *id, bool readOnly = false) {
        QLineEdit *control = NewEdit(this, id, readOnly);
        // The field's number is its place in controls_, where Control looks it up.
        controls_[static_cast<int>(field)] = control;
        // Read-only fields change only through Apply, so they need no way back to Edited.
        if (!readOnly) connect(control, &QLineEdit::textChanged, this, [this, field] { Edited(field); });
        return control;
    };
    auto script = [this](QWidget *parent, CritterField field, const char *id, int lines) {
        QPlainTextEdit *control = NewScriptEdit(parent, id, lines);
        // The edit sits inside a group box, but its signal still goes to the page, which is why
        // parent and receiver differ here.
        controls_[static_cast<int>(field)] = control;
        connect(control, &QPlainTextEdit::textChanged, this, [this, field] { Edited(field); });
        return control;
    };

    auto *grid = new QGridLayout(this);
    // Each field of a row is named for a screen reader: the first by the
    // row's label, the others by what they hold.
    auto row = [&](int at, const QString &label, QLineEdit *decimal, QLineEdit *hex) {
        grid->addWidget(NewLabel(this, label, decimal), at, 0);
        grid->addWidget(decimal, at, 1);
        hex->setAccessibleName(label + QStringLiteral(" hex"));
        grid->addWidget(hex, at, 2);
    };
    QLineEdit *name = edit(CritterField::Name, "1052");
    grid->addWidget(NewLabel(this, QStringLiteral("Name:"), name), 0, 0);
    grid->addWidget(name, 0, 1, 1, 2);
    row(1, QStringLiteral("Item ID:"), edit(CritterField::ItemId, "1051"), edit(CritterField::ItemIdHex, "1053"));
    row(2, QStringLiteral("Critter ID"), edit(CritterField::CritterId, "1124"),
        edit(CritterField::CritterIdHex, "1125"));
    row(3, QStringLiteral("Block ID:"), edit(CritterField::FirstBlock, "1061", true),
        edit(CritterField::FirstBlockHex, "1062", true));
    QLineEdit *last = edit(CritterField::LastBlock, "1063", true);
    QLineEdit *lastHex = edit(CritterField::LastBlockHex, "1064", true);
    last->setAccessibleName(QStringLiteral("Last block ID"));
    lastHex->setAccessibleName(QStringLiteral("Last block ID hex"));
    grid->addWidget(last, 4, 1);
    grid->addWidget(lastHex, 4, 2);

    QGroupBox *art = NewGroup(this, QStringLiteral("Art"));
    auto *artLayout = new QGridLayout(art);
    picture_ = NewPictureView(art, "1083");
    QPushButton *load = NewButton(art, QStringLiteral("Load"), "1013");
    QPushButton *save = NewButton(art, QStringLiteral("Save"), "1012");
    artLayout->addWidget(picture_, 0, 0, 1, 2);
    artLayout->addWidget(load, 1, 0);
    artLayout->addWidget(save, 1, 1);
    // Spans rows 0 to 4, the name and number rows to its left; the two script groups follow in
    // rows 5 and 6 over the full width.
    grid->addWidget(art, 0, 3, 5, 1);

    QGroupBox *shrink = NewGroup(this, QStringLiteral("Shrink script"));
    auto *shrinkLayout = new QVBoxLayout(shrink);
    shrinkLayout->addWidget(script(shrink, CritterField::ShrinkScript, "1055", 12));
    grid->addWidget(shrink, 5, 0, 1, 4);
    QGroupBox *npc = NewGroup(this, QStringLiteral("NPC Script"));
    auto *npcLayout = new QVBoxLayout(npc);
    npcLayout->addWidget(script(npc, CritterField::NpcScript, "1172", 8));
    grid->addWidget(npc, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    grid->setRowStretch(6, 1);

    connect(load, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToLoad(this)) LoadPicture(*path);
    });
    LoadDroppedPictures(picture_, [this](const std::filesystem::path &path) { LoadPicture(path); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToSave(this)) SavePicture(*path);
    });
}

void CritterPageBase::LoadFromObject()
{
    if (!page_) return;
    Apply(page_->Load());
}

void CritterPageBase::StoreToObject()
{
    if (page_) page_->Store();
}

void CritterPageBase::Edited(CritterField field)
{
    // Setting a text in Apply raises textChanged at once. Without this test each field written
    // there would come back as a new edit while the change is still being shown.
    if (applying_ || !page_) return;
    QWidget *control = Control(field);
    const std::string text = IsScript(field) ? ScriptOf(static_cast<QPlainTextEdit *>(control))
                                             : ToCp1252(static_cast<QLineEdit *>(control)->text());
    Apply(page_->Edited(field, text));
}

void CritterPageBase::Apply(const CritterPageChange &change)
{
    applying_ = true;
    // Only the listed fields are rewritten, with the text page_ holds now, so controls outside the
    // list keep theirs.
    for (CritterField field : change.fields) {
        QWidget *control = Control(field);
        if (IsScript(field))
            SetScript(static_cast<QPlainTextEdit *>(control), page_->Text(field));
        else
            SetText(static_cast<QLineEdit *>(control), ToQString(page_->Text(field)));
    }
    ShowPicture(picture_, page_->ArtPicture());
    // Cleared before the other pages reload, so edits count again from here on.
    applying_ = false;
    if (change.reloadOtherPages) ReloadOtherPages();
}

void CritterPageBase::LoadPicture(const std::filesystem::path &path)
{
    if (!page_) return;
    Result<CritterPageChange> loaded = page_->LoadArt(path);
    // A failed result holds no change, so the method must leave before the dereference below; the
    // controls then stay as they were.
    if (!Report(this, loaded ? Status() : Status(Fail(loaded.error())))) return;
    Apply(*loaded);
    // Other pages reload after a loaded picture whatever change.reloadOtherPages says.
    ReloadOtherPages();
}

void CritterPageBase::SavePicture(const std::filesystem::path &path)
{
    if (page_) Report(this, page_->SaveArt(path));
}

QUARNEL_REGISTER_PAGE(CDialogCompleteCritterHigh);
QUARNEL_REGISTER_PAGE(CDialogCompleteCritterLow);

} // namespace quarnel::ui
