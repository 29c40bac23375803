/*
 * Turns picture files into land tiles, art and gump entries or gear pictures, and adds them to a
 * target list. The dialogs share one base: a chosen folder fills files_ and the image list in
 * step, and the create buttons go through CreateFromTicked, which copies the ticks, checks,
 * creates and then takes the used files out of the list. The derived dialogs supply the check and
 * the creation from their batch_ object. Gear pictures need only a file question. At the end one
 * host object connects these entry points to the lists.
 */
#include "ui/pages/batch_import_dialog.h"

#include "app/app_context.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_lists.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/image_list.h"
#include "ui/editors/tab_form.h"
#include "ui/pages/item_controls.h"
#include "ui/pages/number_pair.h"
#include "ui/pages/page_support.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel::ui {

// ---------------------------------------------------------------- file list

BatchDialogBase::BatchDialogBase(int templateId, const char *pattern, QWidget *parent)
    : QDialog(parent), pattern_(pattern)
{
    setObjectName(QString::number(templateId));
    setSizeGripEnabled(true);
}

// Builds the file part of the dialog and creates list_, so a derived constructor must call it
// before anything uses the list. The area is parented to the dialog; the caller only has to place
// it in a layout.
QWidget *BatchDialogBase::FileArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *select = NewButton(area, QStringLiteral("Select files for batch import"), "1111");
    layout->addWidget(select);
    list_ = new CxImageListCtrl(area);
    list_->setObjectName(QStringLiteral("1141"));
    list_->SetCheckable(true);
    list_->SetCellSize(64, 64);
    list_->setMinimumSize(300, 260);
    layout->addWidget(list_, 1);
    QPushButton *all = NewButton(area, QStringLiteral("All"), "1146");
    QPushButton *none = NewButton(area, QStringLiteral("None"), "1147");
    QHBoxLayout *buttons = NewRow({all, none});
    buttons->addStretch(1);
    // Only the first pair is spelled out: it fixes the element type of the list, and the braces
    // after it convert to that type.
    for (auto [size, id] : {std::pair{16, "1145"}, {32, "1144"}, {64, "1143"}, {128, "1142"}}) {
        QPushButton *button = NewButton(area, QString::number(size), id);
        button->setMaximumWidth(44);
        buttons->addWidget(button);
        // A copy: clang before 16 cannot capture a structured binding.
        const int cell = size;
        connect(button, &QPushButton::clicked, this, [this, cell] { list_->SetCellSize(cell, cell); });
    }
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &BatchDialogBase::SelectFiles);
    connect(all, &QPushButton::clicked, list_, &CxImageListCtrl::CheckAll);
    connect(none, &QPushButton::clicked, list_, &CxImageListCtrl::CheckNone);
    return area;
}

void BatchDialogBase::SelectFiles()
{
    // The folder chosen here is not remembered.
    if (std::optional<QString> folder = AskFolder(this, LastImageFolder())) AddFolder(*folder);
}

// Files are appended, so several folders can be gathered. Only entries from the old size onward
// get a row: with 5 files held and 3 more found, rows 5 to 7 are added. Row i thus stands for
// files_.files[i], which CreateFromTicked needs for the ticks. When the folder is refused, no row
// is added.
void BatchDialogBase::AddFolder(const QString &folder)
{
    const std::size_t before = files_.files.size();
    if (!Report(this, files_.AddFolder(QStringToPath(folder), pattern_))) return;
    for (std::size_t i = before; i < files_.files.size(); ++i)
        list_->Add(QString(), PathToQString(files_.files[i].path), static_cast<int>(i));
    list_->viewport()->update();
}

// Returns true once create has run and false when check refused, in which case the rows and their
// ticks stay. The ticks are copied first, since check and create are given files_ and not the list
// control.
bool BatchDialogBase::CreateFromTicked(const std::function<Status()> &check, const std::function<void()> &create)
{
    for (int i = 0; i < list_->Count() && i < static_cast<int>(files_.files.size()); ++i)
        files_.files[static_cast<std::size_t>(i)].ticked = list_->CheckedOf(i);
    if (!Report(this, check())) return false;
    create();
    // The files left are the list's in the same order, fewer.
    std::vector<int> gone;
    // Walks the rows and the remaining files together and compares paths. With rows A, B, C, D and
    // files B, D left, A and C find no match, so gone becomes {0, 2} while kept moves from 0 to 2.
    std::size_t kept = 0;
    for (int i = 0; i < list_->Count(); ++i) {
        if (kept < files_.files.size() && PathToQString(files_.files[kept].path) == list_->PathOf(i))
            ++kept;
        else
            gone.push_back(i);
    }
    // Removed from the back, so that a removal does not shift the rows still to go: taking out row
    // 0 first would turn row 2 into row 1.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) list_->Remove(*it);
    list_->viewport()->update();
    return true;
}

namespace {

// Files that gave an object with an empty picture, each with its reason.
void ShowProblems(QWidget *parent, const std::vector<BatchProblem> &problems)
{
    if (problems.empty()) return;
    QString text = QStringLiteral("These files gave objects without a picture:");
    for (const BatchProblem &problem : problems) text += '\n' + QString::fromStdString(problem.reason);
    ShowMessage(parent, text);
}

} // namespace

// ---------------------------------------------------------------- land tiles

CDialogLandTileBatch::CDialogLandTileBatch(CArrayCompleteLandTile &target, QWidget *parent)
    : BatchDialogBase(kTemplate, "*.bmp", parent), target_(target)
{
    setWindowTitle(QStringLiteral("Batch import LandTile"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(FileArea(), 1);

    auto *side = new QVBoxLayout;
    QPushButton *common = NewButton(this, QStringLiteral("Create common TileData"), "1112");
    side->addWidget(common);
    auto *start = new QHBoxLayout;
    start->addWidget(NewLabel(this, QStringLiteral("Start ID")));
    startId_ = NewEdit(this, "1114");
    startId_->setText(QString::fromStdString(batch_.startId));
    start->addWidget(startId_);
    side->addLayout(start);
    side->addWidget(NewLabel(this, QStringLiteral("Common script")));
    side->addWidget(NewLabel(this, QStringLiteral("ITEMDEF [###]")));
    script_ = NewScriptEdit(this, "1055");
    side->addWidget(script_, 1);
    dupeList_ = new QCheckBox(QStringLiteral("Create a dupelist"), this);
    dupeList_->setObjectName(QStringLiteral("1117"));
    side->addWidget(dupeList_);
    side->addWidget(NewLabel(this, QStringLiteral("Common Radar Color:")));
    colour_ = NewColourButton(this, QStringLiteral("Pick Color"));
    side->addWidget(colour_);
    QPushButton *create = NewButton(this, QStringLiteral("Create and remove"), "3");
    side->addWidget(create);
    QPushButton *ok = NewButton(this, QStringLiteral("OK"), "1");
    QPushButton *cancel = NewButton(this, QStringLiteral("Cancel"), "2");
    side->addLayout(NewRow({ok, cancel}));
    layout->addLayout(side);

    connect(common, &QPushButton::clicked, this, &CDialogLandTileBatch::EditCommonTileData);
    connect(create, &QPushButton::clicked, this, &CDialogLandTileBatch::CreateAndRemove);
    // Created tiles stay in the list whichever closes the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 480);
}

CDialogLandTileBatch::~CDialogLandTileBatch() = default;

void CDialogLandTileBatch::EditCommonTileData()
{
    CTabPopUpView popup(this);
    popup.SetObject(batch_.commonTileData.get());
    // popup_ points at a local window and is valid only while exec runs, so it is reset before
    // that window goes out of scope.
    popup_ = &popup;
    popup.exec();
    popup_ = nullptr;
}

// The fields are copied into batch_ before the check, because the check and the creation take
// their settings from there. When the check refuses, the dialog stays open with the fields as
// typed.
void CDialogLandTileBatch::CreateAndRemove()
{
    batch_.commonScript = ScriptOf(script_);
    batch_.startId = startId_->text().toStdString();
    batch_.createDupeList = dupeList_->isChecked();
    batch_.radarColor = ToPackedRgb(colour_->colour());
    if (!CreateFromTicked([this] { return batch_.CheckNumbers(files_); },
                          [this] { batch_.CreateAndRemove(files_, target_); }))
        return;
    // Shows the start that the batch left behind, so that the next press goes on from it.
    startId_->setText(QString::fromStdString(batch_.startId));
    ShowProblems(this, batch_.problems);
}

// ---------------------------------------------------------------- art and gumps

PictureBatchDialog::PictureBatchDialog(PictureBatch::Kind kind, int templateId, const char *pattern,
                                       CArrayVerdata &target, QWidget *parent)
    : BatchDialogBase(templateId, pattern, parent), target_(target), batch_(kind)
{
    setWindowTitle(QStringLiteral("Batch import for gump"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(FileArea(), 1);

    auto *side = new QVBoxLayout;
    QGroupBox *define = NewGroup(this, QStringLiteral("Define ID"));
    auto *defineLayout = new QGridLayout(define);
    defineLayout->addWidget(NewLabel(define, QStringLiteral("Start At:")), 0, 0, 1, 2);
    startAt_ = new NumberPair(define, guard_, "1114", "1115");
    startAt_->PlaceIn(defineLayout, 1, 0);
    // The doubled ampersand shows as one; a single one would mark a shortcut letter in Qt.
    QPushButton *create = NewButton(define, QStringLiteral("Create && Remove"), "3");
    defineLayout->addWidget(create, 2, 0, 1, 2);
    side->addWidget(define);
    QGroupBox *names = NewGroup(this, QStringLiteral("From filemame"));
    auto *namesLayout = new QVBoxLayout(names);
    QPushButton *decimal = NewButton(names, QStringLiteral("Decimal (123.bmp)"), "4");
    QPushButton *hex = NewButton(names, QStringLiteral("Hexa (1ab.bmp)"), "5");
    namesLayout->addWidget(decimal);
    namesLayout->addWidget(hex);
    side->addWidget(names);
    side->addStretch(1);
    QPushButton *close = NewButton(this, QStringLiteral("Close"), "2");
    side->addWidget(close);
    layout->addLayout(side);
    startAt_->SetDecimal(QString::fromStdString(batch_.startAt));

    connect(create, &QPushButton::clicked, this, &PictureBatchDialog::CreateAndRemove);
    connect(decimal, &QPushButton::clicked, this, [this] { CreateFromNames(false); });
    connect(hex, &QPushButton::clicked, this, [this] { CreateFromNames(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 440);
}

// Only the start number is read from the window, from the decimal side of the pair; the files and
// the picture kind are already in files_ and batch_. It is written back only after a run that
// passed the check.
void PictureBatchDialog::CreateAndRemove()
{
    batch_.startAt = startAt_->decimalText().toStdString();
    if (!CreateFromTicked([this] { return batch_.CheckStart(files_); },
                          [this] { batch_.CreateAndRemove(files_, target_); }))
        return;
    startAt_->SetDecimal(QString::fromStdString(batch_.startAt));
    ShowProblems(this, batch_.problems);
}

void PictureBatchDialog::CreateFromNames(bool hex)
{
    // The same flag goes to the check and to the creation, so both treat the names as the same
    // kind of number. The Start At fields are neither read nor changed here.
    const bool created = CreateFromTicked([this, hex] { return batch_.CheckNames(files_, hex); },
                                          [this, hex] {
                                              if (hex)
                                                  batch_.CreateFromHexNames(files_, target_);
                                              else
                                                  batch_.CreateFromDecimalNames(files_, target_);
                                          });
    if (created) ShowProblems(this, batch_.problems);
}

// Fixes the picture kind and the file pattern; the rest comes from PictureBatchDialog. Art takes
// *.bmp files, the gump dialog below *.*.
CDialogArtBatch::CDialogArtBatch(CArrayVerdata &target, QWidget *parent)
    : PictureBatchDialog(PictureBatch::Kind::Art, kTemplate, "*.bmp", target, parent)
{}

CDialogGumpArtBatch::CDialogGumpArtBatch(CArrayVerdata &target, QWidget *parent)
    : PictureBatchDialog(PictureBatch::Kind::Gump, kTemplate, "*.*", target, parent)
{}

// ---------------------------------------------------------------- gear pictures

void ImportChosenGearPictures(QWidget *parent, CArrayCompleteGear &target)
{
    const QStringList chosen =
        AskOpenFiles(parent, QStringLiteral("Open"), LastImageFolder(), QtFileFilter("BMP Files (*.bmp)|*.bmp|"));
    if (chosen.isEmpty()) return;
    // The first file can stand for all of them, as files picked in one go normally share a folder.
    RememberImageFolder(chosen.front());
    std::vector<std::filesystem::path> paths;
    for (const QString &file : chosen) paths.push_back(QStringToPath(file));
    // All paths are checked before the import starts, so a refused number leaves target as it was.
    if (!Report(parent, CheckGearPictureNumbers(paths))) return;
    std::vector<BatchProblem> problems;
    ImportGearPictures(target, paths, &problems);
    ShowProblems(parent, problems);
}

namespace {

// The list windows' "Batch Import" reaches the dialogs through the core's
// lists, which know them only as hosts.
class BatchHosts : public ItemBatchHost, public VerdataBatchHost {
public:
    // The dialog is a local and exec blocks, so it holds the reference to target only during this
    // call.
    void OpenLandTileBatch(CArrayCompleteLandTile &target) override
    {
        CDialogLandTileBatch dialog(target, Parent());
        dialog.exec();
    }
    void RunGearPictureImport(CArrayCompleteGear &target) override { ImportChosenGearPictures(Parent(), target); }
    void OpenArtBatch(CArrayVerdata &target) override
    {
        CDialogArtBatch dialog(target, Parent());
        dialog.exec();
    }
    void OpenGumpBatch(CArrayVerdata &target) override
    {
        CDialogGumpArtBatch dialog(target, Parent());
        dialog.exec();
    }

private:
    // Without an AppContext the dialogs open with no parent, instead of asking for a main window.
    static QWidget *Parent() { return AppContext::Exists() ? AppContext::Get().MainWindow() : nullptr; }
};

// One object serves both host interfaces. It lives at namespace scope, so the pointers set in
// InstallBatchImports stay valid while the program runs.
BatchHosts hosts;

} // namespace

} // namespace quarnel::ui

QUARNEL_INSTALL_COMMANDS(InstallBatchImports)
{
    SetItemBatchHost(&quarnel::ui::hosts);
    SetVerdataBatchHost(&quarnel::ui::hosts);
}
