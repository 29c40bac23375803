/*
 * Renders animation blocks for playing or for stepping frame by frame, and moves frames between an
 * item's slots and picture files. Both pages preview through PreviewInAnimCtrl, which fills the
 * control and returns the canvases: the animation page keeps them so that ShowFrame can draw
 * single frames, while the list page starts playing straight away. The loads return early until
 * CreateControls has built the controls. The frame import and the sprite sheet export also need
 * the item itself, which EditorOf reaches through the parent widgets; the other exports work from
 * the page's own object.
 */
#include "ui/pages/block_anim_pages.h"

#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "edit/anim_frame_edits.h"
#include "gamefiles/anim_frame_sources.h"
#include "imaging/image_file.h"
#include "items/block_pages.h"
#include "items/complete.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/controls/image_view.h"
#include "ui/editors/tab_form.h"
#include "ui/pages/frames_import_dialog.h"
#include "ui/pages/item_controls.h"
#include "ui/pages/page_support.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

constexpr int kAnimAreaWidth = 220;
constexpr int kAnimAreaHeight = 200;
// The export formats, in the order of their list.
enum ExportFormat { kPngFrames = 0, kAnimatedGif = 1, kSpriteSheet = 2 };

CXAnimCtrl *MakeAnimArea(QWidget *parent)
{
    auto *control = new CXAnimCtrl(parent);
    control->setObjectName(QStringLiteral("1094"));
    // The fixed size also decides the rendering size, because PreviewInAnimCtrl reads the
    // control's width and height: frames are drawn for 220 by 200 however the page is laid out.
    control->setFixedSize(kAnimAreaWidth, kAnimAreaHeight);
    return control;
}

// The editor window around a page, which knows the project's own item.
CTabFormView *EditorOf(const QWidget *page)
{
    // The search starts at the parent and takes the nearest editor. A page that stands outside an
    // editor gets null, so callers test the result.
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
        if (auto *form = qobject_cast<CTabFormView *>(w)) return form;
    return nullptr;
}

} // namespace

std::vector<Picture> PreviewInAnimCtrl(CXAnimCtrl &control, CBlockAnim &block)
{
    // The old frames go before the block is locked, so a block that fails to decode leaves an
    // empty control and not the previous block's animation.
    control.RemoveFrames();
    const int width = control.width();
    const int height = control.height();
    control.SetFrameSize(width, height);
    std::vector<Picture> canvases;
    // A block that cannot be decoded shows no frames.
    if (!block.Lock()) return canvases;
    block.RenderFrames(canvases, width, height);
    for (const Picture &canvas : canvases) control.AddFrame(canvas);
    return canvases;
}

// ---------------------------------------------------------------- animation page

void CDialogBlockAnim::CreateControls()
{
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    animation_ = MakeAnimArea(this);
    left->addWidget(animation_);
    QPushButton *play = MakeButton(this, QStringLiteral("Play"), "1095");
    QPushButton *stop = MakeButton(this, QStringLiteral("Stop"), "1096");
    left->addLayout(NewRow({play, stop}));
    auto *unused = new QGridLayout;
    // These edit an animation, which this page cannot do.
    const std::pair<const char *, const char *> disabled[] = {
        {"Load", "1100"}, {"Save", "1101"}, {"Add", "1102"}, {"Del", "1105"}};
    // The counter fills a grid of two columns: n / 2 is the row and n % 2 the column, so Load and
    // Save (0 and 1) share row 0, and Add and Del (2 and 3) share row 1.
    int n = 0;
    for (const auto &[text, id] : disabled) {
        QPushButton *button = MakeButton(this, QString::fromLatin1(text), id);
        button->setEnabled(false);
        unused->addWidget(button, n / 2, n % 2);
        ++n;
    }
    left->addLayout(unused);
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    frameView_ = new CxImageCtrl(this);
    frameView_->setObjectName(QStringLiteral("1099"));
    frameView_->setMinimumSize(kAnimAreaWidth, kAnimAreaHeight);
    right->addWidget(frameView_, 1);
    auto *numbers = new QGridLayout;
    // A label takes the given column and its field the next one, which is why the second pair of a
    // row starts at column 2. The fields are read-only; ShowFrame fills them.
    auto addNumber = [&](const char *label, const char *id, int row, int column) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(id));
        edit->setReadOnly(true);
        numbers->addWidget(new QLabel(QString::fromLatin1(label), this), row, column);
        numbers->addWidget(edit, row, column + 1);
        return edit;
    };
    width_ = addNumber("Width:", "1109", 0, 0);
    height_ = addNumber("Height:", "1110", 0, 2);
    centerX_ = addNumber("CenterX:", "1111", 1, 0);
    centerY_ = addNumber("CenterY:", "1112", 1, 2);
    right->addLayout(numbers);
    QPushButton *previous = MakeButton(this, QStringLiteral("<<"), "1103");
    QPushButton *next = MakeButton(this, QStringLiteral(">>"), "1104");
    right->addLayout(NewRow({previous, next}));

    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(play, &QPushButton::clicked, this, [this] { animation_->Play(); });
    connect(stop, &QPushButton::clicked, this, [this] { animation_->Stop(); });
    // Both step buttons read current_ and the canvas count at the moment of the click, so they
    // follow a reload that changed the number of frames.
    connect(previous, &QPushButton::clicked, this,
            [this] { ShowFrame(StepAnimFrame(current_, -1, static_cast<int>(canvases_.size()))); });
    connect(next, &QPushButton::clicked, this,
            [this] { ShowFrame(StepAnimFrame(current_, 1, static_cast<int>(canvases_.size()))); });
}

void CDialogBlockAnim::LoadFromObject()
{
    auto *block = EditedPart();
    if (!block || !animation_) return;
    // The canvases must be replaced before ShowFrame runs, since it checks its index against them
    // and draws from them.
    canvases_ = PreviewInAnimCtrl(*animation_, *block);
    ShowFrame(0);
}

void CDialogBlockAnim::ShowFrame(int k)
{
    // The index is stored even when no such frame exists. After loading a block without frames,
    // current_ is 0 and canvases_ is empty, so exists is false and the view gets a null picture.
    current_ = k;
    const bool exists = k >= 0 && k < static_cast<int>(canvases_.size());
    frameView_->SetPicture(exists ? &canvases_[static_cast<std::size_t>(k)] : nullptr);
    auto *block = EditedPart();
    // The numbers come from the block and not from the canvas, which is rendered at the control's
    // size and so does not tell the frame's own width and height. Without a block the fields show
    // the defaults of AnimFrameFields.
    const AnimFrameFields f = block ? AnimFrameFieldsOf(*block, k) : AnimFrameFields{};
    width_->setText(ToQString(f.width));
    height_->setText(ToQString(f.height));
    centerX_->setText(ToQString(f.centerX));
    centerY_->setText(ToQString(f.centerY));
}

// ---------------------------------------------------------------- block list page

void CDialogBlockList::CreateControls()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    QPushButton *import = MakeButton(this, QStringLiteral("Import animation dialog"), "1068");
    QPushButton *create = MakeButton(this, QStringLiteral("Create animation dialog"), "1069");
    create->setEnabled(false);
    QHBoxLayout *buttons = NewRow({import, create});
    buttons->addStretch(1);
    importFrames_ = MakeButton(this, QStringLiteral("Import frames..."), "framesImport");
    importFrames_->setToolTip(
        QStringLiteral("Build a slot's animation from picture files, a folder or a sprite sheet"));
    QPushButton *exportFrames = MakeButton(this, QStringLiteral("Export frames..."), "framesExport");
    exportFormat_ = new QComboBox(this);
    exportFormat_->setObjectName(QStringLiteral("framesExportFormat"));
    // The index of the chosen entry is compared with ExportFormat, so the order here and the enum
    // must change together: index 1 has to stay the animated GIF.
    exportFormat_->addItems(
        {QStringLiteral("PNG frames"), QStringLiteral("Animated GIF"), QStringLiteral("Sprite sheet")});
    QHBoxLayout *frames = NewRow({importFrames_, exportFrames, exportFormat_});
    frames->addStretch(1);
    model_ = new ReportListModel(this);
    list_ = MakeReportList(this, model_, "1058");
    list_->setAccessibleName(QStringLiteral("Animations"));
    left->addLayout(buttons);
    left->addLayout(frames);
    left->addWidget(list_, 1);
    animation_ = MakeAnimArea(this);
    auto *right = new QVBoxLayout;
    right->addWidget(animation_);
    right->addStretch(1);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(import, &QPushButton::clicked, this, &CDialogBlockList::ImportClicked);
    connect(importFrames_, &QPushButton::clicked, this, &CDialogBlockList::ImportFramesClicked);
    connect(exportFrames, &QPushButton::clicked, this, &CDialogBlockList::ExportFramesClicked);
    connect(list_, &QTreeView::doubleClicked, this, &CDialogBlockList::PreviewSelected);
}

void CDialogBlockList::LoadFromObject()
{
    auto *anims = EditedPart();
    if (!anims || !model_) return;
    // Rows are cleared first because this also runs again after ImportClicked; the column widths
    // are applied last, once the rows are in.
    model_->Clear();
    model_->BeginFill();
    anims->FillListView(*model_);
    model_->EndFill();
    model_->ApplyTo(*list_);
    // Frames go into the project's own item, which only its editor knows.
    const CTabFormView *form = EditorOf(this);
    // The project is tested before the object is cast. A page outside an editor, an editor without
    // a project, or an item without animation slots all leave the import button disabled.
    auto *item = form && form->project() ? dynamic_cast<CComplete *>(&form->object()) : nullptr;
    importFrames_->setEnabled(item && AnimSlotsOf(*item));
}

void CDialogBlockList::ImportFramesClicked()
{
    CTabFormView *form = EditorOf(this);
    ProjectDocument *project = form ? form->project() : nullptr;
    auto *item = project ? dynamic_cast<CComplete *>(&form->object()) : nullptr;
    // The same conditions that enable the button in LoadFromObject are tested again, because the
    // dialog takes references to the item and the project and they must exist.
    if (!item || !AnimSlotsOf(*item)) return;
    // The edit makes the editor reload its pages, this one among them: the
    // dialog belongs to the main window.
    CDialogFramesImport dialog(*item, *project, window());
    dialog.exec();
}

// Settles the format, then the folder, then whether files may be replaced, and writes last, so
// that leaving at an earlier step writes nothing.
void CDialogBlockList::ExportFramesClicked()
{
    auto *anims = EditedPart();
    if (!anims) return;
    const int format = exportFormat_->currentIndex();
    // A sheet is named after the item's body, which only the item knows.
    std::optional<ItemAnimSlots> item;
    // Only the sprite sheet fills item, so from here on a filled item also means "sheet": it
    // selects both the files to look for and the export function. If the slots cannot be found,
    // the export ends before a folder is asked for.
    if (format == kSpriteSheet) {
        const CTabFormView *form = EditorOf(this);
        auto *complete = form ? dynamic_cast<CComplete *>(&form->object()) : nullptr;
        item = complete ? AnimSlotsOf(*complete) : std::nullopt;
        if (!item) return;
    }
    const std::optional<QString> chosen = AskFolder(this, LastImageFolder());
    if (!chosen) return;
    const std::filesystem::path folder = QStringToPath(*chosen);
    QString replaced;
    if (item) {
        QStringList there;
        // With an error code, exists() returns false on a failure instead of throwing, so a file
        // that cannot be examined is not listed in the question.
        std::error_code error;
        for (const std::filesystem::path &file : AnimSlotsSheetFiles(item->firstEntry, folder))
            if (std::filesystem::exists(file, error)) there << PathToQString(file.filename());
        // One existing sheet is named alone and the question ends in "Replace it?"; two are joined
        // by "and" and it ends in "Replace them?". With none, replaced stays empty and no question
        // follows.
        if (!there.isEmpty())
            replaced = QStringLiteral("%1 already holds %2, which this export replaces. Replace %3?")
                           .arg(*chosen, there.join(QStringLiteral(" and ")),
                                there.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    } else {
        // A folder that cannot be counted ends the export with a message, since the question about
        // replacing files depends on the count. A count of 0 asks nothing.
        auto existing = CountPictureFiles(folder);
        if (!existing) {
            Report(this, Fail(existing.error()));
            return;
        }
        if (*existing > 0)
            replaced = QStringLiteral("%1 already holds %2 picture files, which this export may replace. Replace them?")
                           .arg(*chosen)
                           .arg(*existing);
    }
    // Any answer but Yes, closing the box included, leaves the files as they are.
    if (!replaced.isEmpty() &&
        ShowMessage(this, replaced, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    ExtractOptions options;
    // PNG frames leave this flag false. The sheet export takes no more than pngLevel from the
    // options.
    options.animGif = format == kAnimatedGif;
    auto written = item ? ExportAnimSlotsSheet(*anims, item->group, item->firstEntry, folder, options.pngLevel)
                        : ExportAnimSlots(*anims, folder, options);
    if (!written) {
        Report(this, Fail(written.error()));
        return;
    }
    // Success with no filled slot gets its own text. Otherwise the nouns follow their numbers, as
    // in "1 file written from 1 slot" or "12 files written from 3 slots".
    ShowMessage(this,
                written->filled == 0 ? QStringLiteral("No slot holds an animation: nothing was written.")
                                     : QStringLiteral("%1 %2 written from %3 %4 into %5.")
                                           .arg(written->files)
                                           .arg(written->files == 1 ? "file" : "files")
                                           .arg(written->filled)
                                           .arg(written->filled == 1 ? "slot" : "slots")
                                           .arg(*chosen),
                QMessageBox::Information);
}

void CDialogBlockList::ImportClicked()
{
    auto *anims = EditedPart();
    if (!anims) return;
    anims->BatchImport();
    // The list is filled again whatever the import did, so the rows match the slots as they now
    // are.
    LoadFromObject();
}

void CDialogBlockList::PreviewSelected()
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    int first = rows.front().row();
    // Qt does not promise the selected rows in list order, so the topmost is searched for: with
    // rows 5, 2 and 9 selected, row 2 is previewed.
    for (const QModelIndex &row : rows) first = std::min(first, row.row());
    auto *block = dynamic_cast<CBlockAnim *>(model_->ObjectAt(first));
    // A row whose object is not an animation block leaves the current preview running.
    if (!block) return;
    PreviewInAnimCtrl(*animation_, *block);
    animation_->update();
    animation_->Play();
}

QUARNEL_REGISTER_PAGE(CDialogBlockAnim);
QUARNEL_REGISTER_PAGE(CDialogBlockList);

} // namespace quarnel::ui
