/*
 * Runs the tabs of plain and animated gear from one base class, which builds the controls and
 * moves texts and pictures between them and the item. The derived pages supply the item's parts
 * and the read-only numbers that follow from the male gump number. Loading fills the controls
 * under loading_, which keeps change signals from being treated as edits; storing gathers the
 * texts into a GearPageFields for the derived page. Edits of the name and the male gump number are
 * passed on at once and make the other pages reload, while the remaining texts wait for
 * StoreToObject.
 */
#include "ui/pages/item_gear.h"

#include "base/text.h"
#include "items/complete_gear.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/image_view.h"
#include "ui/pages/item_controls.h"
#include "ui/pages/number_pair.h"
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

// A picture view with its "Load" and "Save" buttons under it.
QGroupBox *PictureGroup(QWidget *parent, const QString &title, CxImageCtrl *view, QPushButton *load, QPushButton *save)
{
    QGroupBox *group = NewGroup(parent, title);
    auto *layout = new QGridLayout(group);
    // The view and buttons arrive as children of the page; from here the group box owns them.
    view->setParent(group);
    load->setParent(group);
    save->setParent(group);
    layout->addWidget(view, 0, 0, 1, 2);
    layout->addWidget(load, 1, 0);
    layout->addWidget(save, 1, 1);
    return group;
}

} // namespace

void GearPageBase::CreateControls()
{
    auto *grid = new QGridLayout(this);
    // Counted instead of fixed because animated gear adds four rows in the middle. The script
    // lands in row 4 for plain gear and in row 8 for animated gear.
    int row = 0;
    name_ = NewEdit(this, "1052");
    grid->addWidget(NewLabel(this, QStringLiteral("Name:"), name_), row, 0);
    grid->addWidget(name_, row++, 1, 1, 3);
    grid->addWidget(NewLabel(this, QStringLiteral("Item ID:")), row, 0);
    // The number pairs of this page share the one guard_.
    itemId_ = new NumberPair(this, guard_, "1051", "1053");
    itemId_->PlaceIn(grid, row++, 2);
    grid->addWidget(NewLabel(this, QStringLiteral("Gump ID:")), row, 0);
    grid->addWidget(NewLabel(this, animated_ ? QStringLiteral("M") : QStringLiteral("Male")), row, 1);
    gumpId_ = new NumberPair(this, guard_, "1054", "1056");
    gumpId_->PlaceIn(grid, row++, 2);
    // The fields without a label of their own are named for a screen reader.
    auto named = [this](const char *id, const char *name) {
        // No member keeps these fields. ShowTexts finds them by id, so an id changed here must
        // change in the GumpChanged tables too.
        QLineEdit *field = NewEdit(this, id, true);
        field->setAccessibleName(QString::fromLatin1(name));
        return field;
    };
    grid->addWidget(NewLabel(this, animated_ ? QStringLiteral("F") : QStringLiteral("Female")), row, 1);
    grid->addWidget(named("1057", "Female gump ID"), row, 2);
    grid->addWidget(named("1058", "Female gump ID hex"), row++, 3);
    if (animated_) {
        grid->addWidget(NewLabel(this, QStringLiteral("Remp ID:")), row, 0);
        // Stays null for plain gear, which is why LoadFromObject and StoreToObject test it before
        // use.
        replacementId_ = new NumberPair(this, guard_, "1065", "1066");
        replacementId_->PlaceIn(grid, row++, 2);
        grid->addWidget(NewLabel(this, QStringLiteral("Anim ID:")), row, 0);
        grid->addWidget(named("1059", "Anim ID"), row, 2);
        grid->addWidget(named("1060", "Anim ID hex"), row++, 3);
        grid->addWidget(NewLabel(this, QStringLiteral("Block ID:")), row, 0);
        grid->addWidget(named("1061", "First block ID"), row, 2);
        grid->addWidget(named("1062", "First block ID hex"), row++, 3);
        grid->addWidget(named("1063", "Last block ID"), row, 2);
        grid->addWidget(named("1064", "Last block ID hex"), row++, 3);
    }
    script_ = NewScriptEdit(this, "1055");
    if (animated_) {
        QGroupBox *scriptGroup = NewGroup(this, QStringLiteral("Script"));
        auto *scriptLayout = new QVBoxLayout(scriptGroup);
        script_->setParent(scriptGroup);
        script_->setAccessibleName(QStringLiteral("Script"));
        scriptLayout->addWidget(script_);
        grid->addWidget(scriptGroup, row++, 0, 1, 4);
    } else {
        grid->addWidget(NewLabel(this, QStringLiteral("Script:"), script_), row, 0, Qt::AlignTop);
        grid->addWidget(script_, row++, 1, 1, 3);
    }
    // row already points past the script, so row - 1 is the script's row and takes the spare
    // height.
    grid->setRowStretch(row - 1, 1);

    art_ = NewPictureView(this, "1083");
    male_ = NewGumpView(this, "1078", false);
    female_ = NewGumpView(this, "1115", true);
    QPushButton *loadArt = NewButton(this, QStringLiteral("Load"), "1013");
    QPushButton *saveArt = NewButton(this, QStringLiteral("Save"), "1012");
    QPushButton *loadMale = NewButton(this, QStringLiteral("Load"), "1015");
    QPushButton *saveMale = NewButton(this, QStringLiteral("Save"), "1014");
    QPushButton *loadFemale = NewButton(this, QStringLiteral("Load"), "1017");
    QPushButton *saveFemale = NewButton(this, QStringLiteral("Save"), "1016");
    // Gumps are saved from their own tabs.
    saveMale->setEnabled(false);
    saveFemale->setEnabled(false);

    auto *pictures = new QGridLayout;
    pictures->addWidget(PictureGroup(this, QStringLiteral("Art"), art_, loadArt, saveArt), 0, 0, 1, 2);
    QGroupBox *gumps = NewGroup(this, QStringLiteral("Gump Male/Female"));
    auto *gumpLayout = new QGridLayout(gumps);
    // column does two jobs. It is the left grid column of a view and its buttons, and column != 0
    // picks the body: 0 puts the male view over columns 0 and 1, 2 puts the female view over
    // columns 2 and 3.
    for (auto [view, load, save, column] :
         {std::tuple{male_, loadMale, saveMale, 0}, std::tuple{female_, loadFemale, saveFemale, 2}}) {
        view->setParent(gumps);
        load->setParent(gumps);
        save->setParent(gumps);
        // The paper doll at its own size, so the gump is judged as worn.
        view->setMinimumSize(PaperDollBody(column != 0).size());
        gumpLayout->addWidget(view, 0, column, 1, 2);
        gumpLayout->addWidget(load, 1, column);
        gumpLayout->addWidget(save, 1, column + 1);
    }
    pictures->addWidget(gumps, 1, 0, 1, 2);
    pictures->setRowStretch(1, 1);
    // Has to wait until the rows are counted: the pictures stand beside all of them, 5 for plain
    // gear and 9 for animated gear.
    grid->addLayout(pictures, 0, 4, row, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 2);

    connect(name_, &QLineEdit::textChanged, this, &GearPageBase::NameEdited);
    connect(gumpId_, &NumberPair::decimalChanged, this, [this](const QString &text) {
        // The number also changes while LoadFromObject fills the page. It is then passed on as not
        // edited, so the dependent fields are filled in without the item being changed. HasItem
        // comes first because the edited path dereferences the item.
        if (HasItem()) GumpChanged(text, !loading_);
    });
    connect(loadArt, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToLoad(this)) LoadPicture(Slot::Art, *path);
    });
    connect(loadMale, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToLoad(this)) LoadPicture(Slot::MaleGump, *path);
    });
    connect(loadFemale, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToLoad(this)) LoadPicture(Slot::FemaleGump, *path);
    });
    for (auto [view, slot] :
         {std::pair{art_, Slot::Art}, std::pair{male_, Slot::MaleGump}, std::pair{female_, Slot::FemaleGump}}) {
        // Older language standards do not let a lambda capture a structured binding, so the slot
        // goes through a plain variable.
        const Slot target = slot;
        LoadDroppedPictures(view, [this, target](const std::filesystem::path &path) { LoadPicture(target, path); });
    }
    connect(saveArt, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToSave(this)) SavePicture(*path);
    });
}

void GearPageBase::LoadFromObject()
{
    if (!HasItem()) return;
    // Set before the first control is touched: SetText and SetDecimal can raise the signals that
    // NameEdited and the gump handler listen to.
    loading_ = true;
    const GearPageFields fields = LoadFields();
    SetText(name_, ToQString(fields.name));
    itemId_->SetDecimal(QString::fromStdString(fields.itemId));
    gumpId_->SetDecimal(QString::fromStdString(fields.gumpId));
    if (replacementId_) replacementId_->SetDecimal(QString::fromStdString(fields.replacementId));
    SetScript(script_, fields.script);
    ShowPicture(art_, fields.artPicture);
    ShowPicture(male_, fields.malePicture);
    ShowPicture(female_, fields.femalePicture);
    loading_ = false;
}

void GearPageBase::StoreToObject()
{
    if (!HasItem()) return;
    // Only the texts are collected; pictures reach the item through LoadPicture, not through here.
    GearPageFields fields;
    fields.name = ToCp1252(name_->text());
    fields.itemId = itemId_->decimalText().toStdString();
    fields.gumpId = gumpId_->decimalText().toStdString();
    if (replacementId_) fields.replacementId = replacementId_->decimalText().toStdString();
    fields.script = ScriptOf(script_);
    StoreFields(fields);
}

void GearPageBase::NameEdited(const QString &name)
{
    // Without the loading_ test, showing another item's name would write to its tiledata and make
    // the other pages reload.
    if (loading_ || !HasItem()) return;
    // Only the tiledata copy of the name follows the typing; the item's fields are written by
    // StoreToObject.
    CopyNameToTileData(tileData(), ToCp1252(name));
    ReloadOtherPages();
}

void GearPageBase::ShowTexts(const char *const ids[], const std::string *const texts[], int count)
{
    // ids and texts run in parallel and must both hold at least count entries. An id with no line
    // edit on the page is skipped.
    for (int i = 0; i < count; ++i)
        if (auto *edit = findChild<QLineEdit *>(QString::fromLatin1(ids[i])))
            SetText(edit, QString::fromStdString(*texts[i]));
}

void GearPageBase::LoadPicture(Slot slot, const std::filesystem::path &path)
{
    if (!HasItem()) return;
    // The reload below rewrites the controls from the item, so text typed but not yet stored would
    // be lost without this. It also holds when the picture fails to load, since the page reloads
    // either way.
    StoreToObject();
    // Art has its own loader. For the two gump slots the comparison gives the flag gump() takes:
    // true for FemaleGump, false for MaleGump.
    const Status loaded =
        slot == Slot::Art ? LoadArtPicture(art(), path) : LoadGumpPicture(gump(slot == Slot::FemaleGump), path);
    Report(this, loaded);
    LoadFromObject();
    ReloadOtherPages();
}

void GearPageBase::SavePicture(const std::filesystem::path &path)
{
    if (!HasItem()) return;
    // Takes no slot, unlike LoadPicture, because only the art can be saved from this page.
    Report(this, SaveArtPicture(art(), path));
    ReloadOtherPages();
}

// ---------------------------------------------------------------- gear

void CDialogCompleteGear::GumpChanged(const QString &text, bool edited)
{
    // An edit hands the item and the raw text to GearGumpChanged, which may change the item. A
    // reload only works out the texts from the number and leaves the item out of it.
    const std::string value = text.toStdString();
    const GearGumpTexts texts =
        edited ? GearGumpChanged(*EditedPart(), value) : GearGumpTextsOf(ParseLeadingInt(value));
    // The order must match shown below, as ShowTexts pairs the two by index: 1057 gets the decimal
    // text and 1058 the hex text.
    static const char *const ids[] = {"1057", "1058"};
    const std::string *const shown[] = {&texts.femaleDecimal, &texts.femaleHex};
    ShowTexts(ids, shown, 2);
    // Only an edit concerns the other pages; a reload of this one does not spread to them.
    if (edited) ReloadOtherPages();
}

// ---------------------------------------------------------------- animated gear

void CDialogCompleteGearAnim::GumpChanged(const QString &text, bool edited)
{
    // Same split as for plain gear, with the body and block range among the texts that follow the
    // number.
    const std::string value = text.toStdString();
    const GearAnimGumpTexts texts =
        edited ? GearAnimGumpChanged(*EditedPart(), value) : GearAnimGumpTextsOf(ParseLeadingInt(value));
    // Four decimal and hex pairs: female gump, animation, first block, last block. Adding a field
    // means extending both arrays and the count given to ShowTexts.
    static const char *const ids[] = {"1057", "1058", "1059", "1060", "1061", "1062", "1063", "1064"};
    const std::string *const shown[] = {&texts.femaleDecimal,    &texts.femaleHex,         &texts.animDecimal,
                                        &texts.animHex,          &texts.firstBlockDecimal, &texts.firstBlockHex,
                                        &texts.lastBlockDecimal, &texts.lastBlockHex};
    ShowTexts(ids, shown, 8);
    if (edited) ReloadOtherPages();
}

QUARNEL_REGISTER_PAGE(CDialogCompleteGear);
QUARNEL_REGISTER_PAGE(CDialogCompleteGearAnim);

} // namespace quarnel::ui
