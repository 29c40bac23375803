/*
 * Shows a block's picture in an image view and moves it between the block and picture files.
 * CreateControls wires the radio buttons straight to the view, so draw mode and background change
 * the display and leave the block alone. A chosen or dropped file goes through LoadImageFrom,
 * which hands it to the subclass's LoadImage and then fills the view again from the block.
 * Locking, loading and saving for one block class come from the PicturePageOf template, which the
 * two registered pages derive from.
 */
#include "ui/pages/block_picture_pages.h"

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "items/block_pages.h"
#include "items/item_pages.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/image_view.h"
#include "ui/pages/page_support.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

// The group box must already have its layout, because the button is added through group->layout().
// The value becomes the button's id, which idClicked later hands on as the mode.
QRadioButton *AddRadio(QGroupBox *group, QButtonGroup *buttons, const QString &text, const char *id, int value)
{
    auto *radio = new QRadioButton(text, group);
    radio->setObjectName(QString::fromLatin1(id));
    buttons->addButton(radio, value);
    group->layout()->addWidget(radio);
    return radio;
}

// Background choices beyond the image view's own modes.
constexpr int kMaleBody = 10;
constexpr int kFemaleBody = 11;

} // namespace

void BlockPicturePage::CreateControls()
{
    auto *layout = new QHBoxLayout(this);
    view_ = new CxImageCtrl(this);
    view_->setObjectName(QStringLiteral("1083"));
    view_->setMinimumSize(260, 260);
    layout->addWidget(view_, 1);

    auto *side = new QVBoxLayout;
    auto *drawMode = new QGroupBox(QStringLiteral("Draw mode"), this);
    drawMode->setLayout(new QVBoxLayout);
    auto *drawButtons = new QButtonGroup(this);
    // setChecked does not raise idClicked, so nothing here sends the first choice to the view. The
    // buttons checked at the start have to match the modes a new view begins with.
    AddRadio(drawMode, drawButtons, QStringLiteral("Normal"), "1005", CxImageCtrl::Normal)->setChecked(true);
    AddRadio(drawMode, drawButtons, QStringLiteral("Trasparent"), "1006", CxImageCtrl::Transparent);
    connect(drawButtons, &QButtonGroup::idClicked, this, [this](int mode) { view_->SetDrawMode(mode); });

    auto *background = new QGroupBox(QStringLiteral("Background"), this);
    background->setLayout(new QVBoxLayout);
    auto *backgroundButtons = new QButtonGroup(this);
    AddRadio(background, backgroundButtons, QStringLiteral("None"), "1009", static_cast<int>(BackgroundMode::Plain))
        ->setChecked(true);
    AddRadio(background, backgroundButtons, QStringLiteral("Tile"), "1015",
             static_cast<int>(BackgroundMode::Checkered));
    if (paperDoll_) {
        AddRadio(background, backgroundButtons, QStringLiteral("Male"), "1010", kMaleBody);
        AddRadio(background, backgroundButtons, QStringLiteral("Female"), "1011", kFemaleBody);
    }
    // An id is either a BackgroundMode value or one of the two body constants, so a body constant
    // must not equal a mode. For a body, the image is set first and the view is then switched to
    // Picture.
    connect(backgroundButtons, &QButtonGroup::idClicked, this, [this](int choice) {
        if (choice == kMaleBody || choice == kFemaleBody) {
            view_->SetBackgroundImage(PaperDollBody(choice == kFemaleBody));
            view_->SetBackgroundMode(static_cast<int>(BackgroundMode::Picture));
        } else {
            view_->SetBackgroundMode(choice);
        }
    });

    QPushButton *load = MakeButton(this, QStringLiteral("Load Image"), "1013");
    QPushButton *save = MakeButton(this, QStringLiteral("Save Image"), "1012");
    connect(load, &QPushButton::clicked, this, &BlockPicturePage::LoadImageClicked);
    view_->AcceptDroppedFile([this](const QString &path) { LoadImageFrom(path); });
    connect(save, &QPushButton::clicked, this, &BlockPicturePage::SaveImageClicked);

    side->addWidget(drawMode);
    side->addWidget(background);
    side->addWidget(load);
    side->addWidget(save);
    side->addStretch(1);
    layout->addLayout(side);
}

void BlockPicturePage::LoadFromObject()
{
    // view_ is null until CreateControls has run. Without an object the view is given a null
    // picture.
    if (view_) view_->SetPicture(object() ? LockedPicture() : nullptr);
}

namespace {

// The block pages' picture dialogs propose the name "*.bmp" in the last-used
// image folder.
QString PictureStart()
{
    // With no folder remembered yet, the dialog starts in the current directory.
    const QString folder = LastImageFolder();
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(QString::fromLatin1(kPictureFilePattern));
}

} // namespace

void BlockPicturePage::LoadImageClicked()
{
    if (!object()) return;
    const QString path = AskOpenFile(this, QStringLiteral("Open"), PictureStart(), QtFileFilter(kPictureFileFilter));
    if (!path.isEmpty()) LoadImageFrom(path);
}

// Tests for an object itself, because a dropped file arrives here without passing through
// LoadImageClicked. The view is filled again even after a failed load, so it shows what the block
// holds at that point.
void BlockPicturePage::LoadImageFrom(const QString &path)
{
    if (!object()) return;
    RememberImageFolder(path);
    ShowFailure(LoadImage(QStringToPath(path)));
    LoadFromObject();
}

void BlockPicturePage::SaveImageClicked()
{
    if (!object()) return;
    const QString path = AskSaveFile(this, QStringLiteral("Save As"), PictureStart(), QtFileFilter(kPictureFileFilter));
    if (path.isEmpty()) return;
    RememberImageFolder(path);
    ShowFailure(SaveImage(QStringToPath(path)));
}

// Takes a pointer because PicturePageOf passes EditedPart() to its Save function and that can be
// null, while SaveGumpPicture needs a gump to refer to.
Status SavePageGump(CBlockGumpArt *gump, const std::filesystem::path &path)
{
    if (!gump) return Fail("The page shows no gump.");
    return SaveGumpPicture(*gump, path);
}

QUARNEL_REGISTER_PAGE(CDialogBlockArt);
QUARNEL_REGISTER_PAGE(CDialogBlockGumpArt);

} // namespace quarnel::ui
