#include "ui/views/list_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeView>

#include <algorithm>

namespace quarnel::ui {

namespace {

// The lists start this far below the top, leaving room for the buttons.
constexpr int kListsTop = 30;

} // namespace

ListFormBase::ListFormBase(QWidget *parent) : QWidget(parent)
{
    buttonBar_ = new QWidget(this);
    buttons_ = new QHBoxLayout(buttonBar_);
    buttons_->setContentsMargins(5, 3, 5, 0);
    buttons_->setSpacing(4);

    text_ = new QCheckBox(QStringLiteral("Text"), buttonBar_);
    text_->setObjectName(QStringLiteral("1155"));
    image_ = new QCheckBox(QStringLiteral("Image"), buttonBar_);
    image_->setObjectName(QStringLiteral("1156"));
    buttons_->addSpacing(8);
    buttons_->addWidget(text_);
    buttons_->addWidget(image_);
    buttons_->addSpacing(8);

    report_ = new QTreeView(this);
    report_->setObjectName(QStringLiteral("1058"));
    report_->setAccessibleName(QStringLiteral("Elements"));
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setItemsExpandable(false);
    report_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->header()->setStretchLastSection(false);

    thumbnails_ = new CVorpObjListCtrl(this);
    thumbnails_->setObjectName(QStringLiteral("1154"));
    thumbnails_->setAccessibleName(QStringLiteral("Thumbnails"));

    QPushButton *def = AddButton(QStringLiteral("def"), "1060");
    QPushButton *small = AddButton(QStringLiteral("32"), "1144");
    QPushButton *large = AddButton(QStringLiteral("64"), "1143");
    QPushButton *grow = AddButton(QStringLiteral("+32"), "1170");
    buttons_->addStretch(1);
    connect(def, &QPushButton::clicked, this, [this] { DefaultCellSize(); });
    connect(small, &QPushButton::clicked, this, [this] { thumbnails_->SetCellSize(32, 32); });
    connect(large, &QPushButton::clicked, this, [this] { thumbnails_->SetCellSize(64, 64); });
    connect(grow, &QPushButton::clicked, this, [this] {
        const QSize cell = thumbnails_->cellSize();
        thumbnails_->SetCellSize(cell.width() + 32, cell.height() + 32);
    });
    connect(text_, &QCheckBox::toggled, this, [this] { LayOut(); });
    connect(image_, &QCheckBox::toggled, this, [this] { LayOut(); });
    connect(report_, &QTreeView::doubleClicked, this, [this] { ReportDoubleClicked(); });
    connect(thumbnails_, &GridControl::doubleClicked, this, [this] { ThumbnailDoubleClicked(); });
}

QPushButton *ListFormBase::AddButton(const QString &text, const char *id, int position)
{
    auto *button = new QPushButton(text, buttonBar_);
    button->setObjectName(QString::fromLatin1(id));
    // Narrow buttons, as wide as their text: the row must fit beside the
    // lists of a small window.
    button->setFixedWidth(std::max(32, button->fontMetrics().horizontalAdvance(text) + 20));
    buttons_->insertWidget(position, button);
    return button;
}

void ListFormBase::SetShowText(bool on) { text_->setChecked(on); }
void ListFormBase::SetShowImage(bool on) { image_->setChecked(on); }

std::vector<int> ListFormBase::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : report_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListFormBase::LayOut()
{
    const int w = width(), h = height();
    const int barHeight = std::max(kListsTop, buttonBar_->sizeHint().height());
    buttonBar_->setGeometry(0, 0, w, barHeight);
    const int top = barHeight;
    const int listHeight = std::max(0, h - top - 5);
    const bool text = text_->isChecked(), image = image_->isChecked();
    report_->setVisible(text);
    thumbnails_->setVisible(image);
    if (text && image) {
        report_->setGeometry(5, top, std::max(0, w / 2 - 10), listHeight);
        thumbnails_->setGeometry(w / 2 - 5, top, w - w / 2, listHeight);
    } else if (text) {
        report_->setGeometry(5, top, std::max(0, w - 10), listHeight);
    } else if (image) {
        thumbnails_->setGeometry(5, top, std::max(0, w - 10), listHeight);
    }
}

void ListFormBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized()) LayOut();
}

} // namespace quarnel::ui
