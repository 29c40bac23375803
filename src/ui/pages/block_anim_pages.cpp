#include "ui/pages/block_anim_pages.h"

#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "items/block_pages.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/controls/image_view.h"
#include "ui/pages/item_controls.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

constexpr int kAnimAreaWidth = 220;
constexpr int kAnimAreaHeight = 200;

CXAnimCtrl *MakeAnimArea(QWidget *parent)
{
    auto *control = new CXAnimCtrl(parent);
    control->setObjectName(QStringLiteral("1094"));
    control->setFixedSize(kAnimAreaWidth, kAnimAreaHeight);
    return control;
}

} // namespace

std::vector<Picture> PreviewInAnimCtrl(CXAnimCtrl &control, CBlockAnim &block)
{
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
    connect(previous, &QPushButton::clicked, this,
            [this] { ShowFrame(StepAnimFrame(current_, -1, static_cast<int>(canvases_.size()))); });
    connect(next, &QPushButton::clicked, this,
            [this] { ShowFrame(StepAnimFrame(current_, 1, static_cast<int>(canvases_.size()))); });
}

void CDialogBlockAnim::LoadFromObject()
{
    auto *block = EditedPart();
    if (!block || !animation_) return;
    canvases_ = PreviewInAnimCtrl(*animation_, *block);
    ShowFrame(0);
}

void CDialogBlockAnim::ShowFrame(int k)
{
    current_ = k;
    const bool exists = k >= 0 && k < static_cast<int>(canvases_.size());
    frameView_->SetPicture(exists ? &canvases_[static_cast<std::size_t>(k)] : nullptr);
    auto *block = EditedPart();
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
    model_ = new ReportListModel(this);
    list_ = MakeReportList(this, model_, "1058");
    list_->setAccessibleName(QStringLiteral("Animations"));
    left->addLayout(buttons);
    left->addWidget(list_, 1);
    animation_ = MakeAnimArea(this);
    auto *right = new QVBoxLayout;
    right->addWidget(animation_);
    right->addStretch(1);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(import, &QPushButton::clicked, this, &CDialogBlockList::ImportClicked);
    connect(list_, &QTreeView::doubleClicked, this, &CDialogBlockList::PreviewSelected);
}

void CDialogBlockList::LoadFromObject()
{
    auto *anims = EditedPart();
    if (!anims || !model_) return;
    model_->Clear();
    model_->BeginFill();
    anims->FillListView(*model_);
    model_->EndFill();
    model_->ApplyTo(*list_);
}

void CDialogBlockList::ImportClicked()
{
    auto *anims = EditedPart();
    if (!anims) return;
    anims->BatchImport();
    LoadFromObject();
}

void CDialogBlockList::PreviewSelected()
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    int first = rows.front().row();
    for (const QModelIndex &row : rows) first = std::min(first, row.row());
    auto *block = dynamic_cast<CBlockAnim *>(model_->ObjectAt(first));
    if (!block) return;
    PreviewInAnimCtrl(*animation_, *block);
    animation_->update();
    animation_->Play();
}

QUARNEL_REGISTER_PAGE(CDialogBlockAnim);
QUARNEL_REGISTER_PAGE(CDialogBlockList);

} // namespace quarnel::ui
