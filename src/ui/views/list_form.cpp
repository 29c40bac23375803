/*
 * Puts a tree view of rows and a grid of thumbnails under one bar of buttons and keeps both on the
 * same entry, row n of the tree standing for cell n of the grid. The constructor builds and wires
 * the widgets; a subclass supplies the content, sets a model on the tree and then calls
 * ConnectLists. A selection made in one list is carried to the other, with following_ stopping it
 * from coming back. A filter change is stored, passed to the virtual ApplyFilter and followed by a
 * new count.
 */
#include "ui/views/list_form.h"

#include "ui/controls/find_controls.h"
#include "ui/controls/status_info.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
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
    filter_ = NewFilterField(buttonBar_, [this](const EntryFilter &filter) {
        // Stored before it is applied, because a subclass that refills its lists later reads it
        // back through currentFilter() to narrow them again.
        currentFilter_ = filter;
        ApplyFilter(currentFilter_);
        ShowCount();
    });
    filter_->setMinimumWidth(110);
    filter_->setMaximumWidth(200);
    buttons_->addWidget(filter_, 2);
    status_ = new StatusInfo(this);
    // Without mouse tracking the view emits entered only while a mouse button is held down.
    report_->setMouseTracking(true);
    InstallGoToNumber(this, [this](std::int64_t number) { return GoToNumber(number); });
    connect(thumbnails_, &GridControl::hovered, this,
            [this](int cell) { status_->SetEntry(cell >= 0 ? EntryStatus(cell) : QString()); });
    connect(report_, &QTreeView::entered, this,
            [this](const QModelIndex &index) { status_->SetEntry(EntryStatus(index.row())); });
    connect(thumbnails_, &GridControl::selectionChanged, this, [this](int cell) {
        // The grid may hold more cells than the tree has rows, and the tree may have no model yet;
        // such cells are ignored.
        if (following_ || cell < 0 || !report_->model() || cell >= report_->model()->rowCount()) return;
        // setCurrentIndex emits currentRowChanged before it returns, and the handler in
        // ConnectLists would then select in the thumbnails again.
        following_ = true;
        const QModelIndex index = report_->model()->index(cell, 0);
        report_->selectionModel()->setCurrentIndex(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        report_->scrollTo(index);
        following_ = false;
        // Needed here as well, since the handler in ConnectLists returns early while following_ is
        // set.
        status_->SetEntry(EntryStatus(cell));
    });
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

// A negative position appends. Positions count the layout's spacers as well as its widgets, so 0
// lands before the leading gap of 8. The width is the text's plus 20 pixels but at least 32: a
// text 10 pixels wide gives 32, one 40 wide gives 60.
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

// A box emits toggled only when its state changes, so setting the value it already has does not
// run LayOut.
void ListFormBase::SetShowText(bool on) { text_->setChecked(on); }
void ListFormBase::SetShowImage(bool on) { image_->setChecked(on); }

std::vector<int> ListFormBase::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : report_->selectionModel()->selectedRows()) rows.push_back(index.row());
    // Rows can be picked in any order: choosing row 5 and then row 2 still returns 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The connection belongs to the selection model the tree has now. QTreeView makes a new one in
// setModel, so a later model would need this call again.
void ListFormBase::ConnectLists()
{
    connect(report_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid()) return;
                following_ = true;
                const int row = current.row();
                if (row < thumbnails_->itemCount()) {
                    thumbnails_->setSelectedIndex(row);
                    thumbnails_->ensureVisible(row);
                }
                following_ = false;
                status_->SetEntry(EntryStatus(row));
            });
}

void ListFormBase::SelectRow(int row)
{
    if (!report_->model() || row < 0 || row >= report_->model()->rowCount()) return;
    const QModelIndex index = report_->model()->index(row, 0);
    // The report list's notice moves the thumbnails.
    report_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    report_->scrollTo(index);
    // If row was already the current one, currentRowChanged is not emitted and no notice moves the
    // thumbnails, so they are set here too.
    if (row < thumbnails_->itemCount()) {
        thumbnails_->setSelectedIndex(row);
        thumbnails_->ensureVisible(row);
    }
}

bool ListFormBase::GoToNumber(std::int64_t number)
{
    const int row = FindUnfiltered(filter_, [this, number] { return RowOfNumber(number); });
    if (row < 0) return false;
    SelectRow(row);
    (report_->isVisible() ? static_cast<QWidget *>(report_) : thumbnails_)->setFocus();
    return true;
}

void ListFormBase::ShowGoToNumber()
{
    ui::ShowGoToNumber(this, [this](std::int64_t number) { return GoToNumber(number); });
}

void ListFormBase::ShowCount() { status_->SetCount(EntryCountText(ShownCount(), TotalCount())); }

// With both boxes checked, a 640 by 480 window and a bar of 30 give lists 445 high: the report
// covers x 5 to 315 and the thumbnails 315 to 635, leaving 5 pixels at the right. For an odd
// width, w - w / 2 gives the spare pixel to the thumbnails. The max calls keep sizes from going
// negative in a tiny window.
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
