/*
 * Shows a land tile's name, number, preset script, radar colour and picture, and takes edits of
 * them back. LoadFromObject and StoreToObject pass the values through a LandTilePageFields, each
 * in its own direction, while the picture is loaded and saved through the item's art block. A
 * typed name goes to the tiledata at once and the other pages reload; loading_ holds this back
 * while the page fills itself. Without an edited item the methods that work on one return early.
 */
#include "ui/pages/item_landtile.h"

#include "items/complete_landtile.h"
#include "ui/controls/colour_button.h"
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

#include <tuple>

namespace quarnel::ui {

void CDialogCompleteLandTile::CreateControls()
{
    auto *grid = new QGridLayout(this);
    // The helper adds the first two grid rows, name and number, and returns their controls in that
    // order; the groups below start at row 2 for this reason.
    std::tie(name_, itemId_) = AddNameAndNumberRows(this, grid, guard_, QStringLiteral("Block ID:"));

    QGroupBox *presets = NewGroup(this, QStringLiteral("Presets"));
    auto *presetsLayout = new QVBoxLayout(presets);
    script_ = NewScriptEdit(presets, "1055");
    presetsLayout->addWidget(script_);
    grid->addWidget(presets, 2, 0, 1, 3);

    QGroupBox *tileData = NewGroup(this, QStringLiteral("Tiledata Presets"));
    auto *tileDataLayout = new QVBoxLayout(tileData);
    auto *hint = NewLabel(tileData, QStringLiteral("The tiledata is edited on its own tab."));
    // Disabled so that it is drawn greyed, as a remark and not as a field's label.
    hint->setEnabled(false);
    tileDataLayout->addWidget(hint);
    grid->addWidget(tileData, 3, 0, 1, 3);

    QGroupBox *colour = NewGroup(this, QStringLiteral("Color"));
    auto *colourLayout = new QVBoxLayout(colour);
    colour_ = NewColourButton(colour, QStringLiteral("Pick"));
    colourLayout->addWidget(colour_);
    colourLayout->addStretch(1);
    // The right column is split to match the left: the colour takes rows 0 and 1 beside name and
    // number, the image rows 2 and 3 beside the two preset groups.
    grid->addWidget(colour, 0, 3, 2, 1);

    QGroupBox *image = NewGroup(this, QStringLiteral("Image"));
    auto *imageLayout = new QGridLayout(image);
    picture_ = NewPictureView(image, "1083");
    imageLayout->addWidget(picture_, 0, 0, 1, 2);
    QPushButton *load = NewButton(image, QStringLiteral("Load"), "1013");
    QPushButton *save = NewButton(image, QStringLiteral("Save"), "1012");
    imageLayout->addWidget(load, 1, 0);
    imageLayout->addWidget(save, 1, 1);
    grid->addWidget(image, 2, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    connect(name_, &QLineEdit::textChanged, this, &CDialogCompleteLandTile::NameEdited);
    connect(load, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToLoad(this)) LoadPicture(*path);
    });
    // A dropped picture takes the same path as one chosen with the button, only without the
    // question for a file.
    LoadDroppedPictures(picture_, [this](const std::filesystem::path &path) { LoadPicture(path); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (auto path = AskPictureToSave(this)) SavePicture(*path);
    });
}

void CDialogCompleteLandTile::LoadFromObject()
{
    CCompleteLandTile *item = EditedPart();
    if (!item) return;
    // Stays set until the last control is filled, because setting the name raises textChanged and
    // NameEdited would take it for typing.
    loading_ = true;
    const LandTilePageFields fields = LoadLandTilePage(*item);
    SetText(name_, ToQString(fields.name));
    itemId_->SetDecimal(QString::fromStdString(fields.itemId));
    SetScript(script_, fields.script);
    colour_->setColour(PackedToQColor(fields.radarColor));
    ShowPicture(picture_, fields.artPicture);
    loading_ = false;
}

void CDialogCompleteLandTile::StoreToObject()
{
    CCompleteLandTile *item = EditedPart();
    if (!item) return;
    // artPicture is not filled in: the picture is not read back from the view.
    LandTilePageFields fields;
    fields.name = ToCp1252(name_->text());
    fields.itemId = itemId_->decimalText().toStdString();
    fields.script = ScriptOf(script_);
    // Reverses the PackedToQColor step of LoadFromObject, so the item keeps the colour in packed
    // form.
    fields.radarColor = ToPackedRgb(colour_->colour());
    StoreLandTilePage(fields, *item);
}

void CDialogCompleteLandTile::NameEdited(const QString &name)
{
    // Also covers the moment when the page has no item, since the tiledata is reached through it.
    if (loading_ || !EditedPart()) return;
    CopyNameToTileData(EditedPart()->tileData.get(), ToCp1252(name));
    ReloadOtherPages();
}

void CDialogCompleteLandTile::LoadPicture(const std::filesystem::path &path)
{
    if (!EditedPart()) return;
    // Saves the typed name, number, script and colour into the item first, as the LoadFromObject
    // below would otherwise put the item's older values over them.
    StoreToObject();
    // A failure is reported but does not end the method; the page then shows again what the item
    // holds.
    Report(this, LoadArtPicture(EditedPart()->art.get(), path));
    LoadFromObject();
    ReloadOtherPages();
}

void CDialogCompleteLandTile::SavePicture(const std::filesystem::path &path)
{
    if (EditedPart()) Report(this, SaveArtPicture(EditedPart()->art.get(), path));
}

QUARNEL_REGISTER_PAGE(CDialogCompleteLandTile);

} // namespace quarnel::ui
