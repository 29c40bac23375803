/*
 * Keeps the columns and rows of a list in two vectors and reports changes to them through Qt's
 * model signals. Text comes in through the insert methods and SetCellText, and goes out to the
 * view through data and headerData, converted from Windows-1252 on the way. The filling_ flag
 * decides who announces a change: between BeginFill and EndFill one model reset covers the
 * additions, otherwise each addition is announced by itself. ApplyTo measures the cells, so it
 * belongs after the filling.
 */
#include "ui/views/report_list_model.h"

#include "base/text.h"

#include <algorithm>

#include <QHeaderView>
#include <QTreeView>

namespace quarnel::ui {

ReportListModel::ReportListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportListModel::Clear()
{
    // Within a fill the reset is already open, and a second one must not be started inside it.
    if (!filling_) beginResetModel();
    columns_.clear();
    rows_.clear();
    if (!filling_) endResetModel();
}

void ReportListModel::BeginFill()
{
    // From here until EndFill the views must not rely on the rows, so each BeginFill needs its
    // EndFill.
    beginResetModel();
    filling_ = true;
}

void ReportListModel::EndFill()
{
    // The flag falls before the reset ends, so that a slot reacting to the reset can change the
    // model and have that change announced.
    filling_ = false;
    endResetModel();
}

void ReportListModel::KeepRows(const std::vector<bool> &keep)
{
    if (!filling_) beginResetModel();
    std::size_t next = 0;
    // Kept rows move forward in place, and next never passes row. With the flags 0, 1, 0, 1 the
    // rows 1 and 3 move to 0 and 1, and the resize to 2 drops the rest.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (row < keep.size() && keep[row]) {
            // A row already in its place is skipped, since moving a string onto itself may lose
            // its text.
            if (next != row) rows_[next] = std::move(rows_[row]);
            ++next;
        }
    rows_.resize(next);
    if (!filling_) endResetModel();
}

int ReportListModel::InsertColumn(std::string_view title, int width, ColumnAlign align)
{
    // Qt wants the index of the new column before it exists, which is the count before push_back.
    if (!filling_) beginInsertColumns({}, ColumnCount(), ColumnCount());
    columns_.push_back({std::string(title), width, align});
    if (!filling_) endInsertColumns();
    return ColumnCount() - 1;
}

int ReportListModel::Append(Row row)
{
    if (!filling_) beginInsertRows({}, RowCount(), RowCount());
    rows_.push_back(std::move(row));
    if (!filling_) endInsertRows();
    return RowCount() - 1;
}

// Leaves value at 0, as InsertValueRow leaves object null: a row carries one or the other.
int ReportListModel::InsertRow(std::string_view text, int image, CFlashObj *data)
{
    Row row;
    row.first = text;
    row.image = image;
    row.object = data;
    return Append(std::move(row));
}

int ReportListModel::InsertValueRow(std::string_view text, int image, std::int64_t value)
{
    Row row;
    row.first = text;
    row.image = image;
    row.value = value;
    return Append(std::move(row));
}

void ReportListModel::SetCellText(int row, int column, std::string_view text)
{
    if (row < 0 || row >= RowCount() || column < 0) return;
    Row &r = rows_[static_cast<std::size_t>(row)];
    if (column == 0) {
        r.first = text;
    } else {
        // Cells after the first are made on demand. Setting column 3 of a fresh row grows more to
        // three cells and fills the last, leaving columns 1 and 2 empty.
        if (r.more.size() < static_cast<std::size_t>(column)) r.more.resize(static_cast<std::size_t>(column));
        r.more[static_cast<std::size_t>(column - 1)] = text;
    }
    if (!filling_) emit dataChanged(index(row, column), index(row, column));
}

CFlashObj *ReportListModel::ObjectAt(int row) const
{
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].object : nullptr;
}

std::int64_t ReportListModel::ValueAt(int row) const
{
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].value : 0;
}

std::string ReportListModel::TextAt(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0) return {};
    const Row &r = rows_[static_cast<std::size_t>(row)];
    if (column == 0) return r.first;
    // Column n lies in more[n - 1], so n may equal the size; a cell that was not set reads as
    // empty.
    return static_cast<std::size_t>(column) <= r.more.size() ? r.more[static_cast<std::size_t>(column - 1)]
                                                             : std::string();
}

int ReportListModel::RemoveRowsOf(const CFlashObj *object)
{
    int removed = 0;
    // Going from the last row to the first keeps the indexes of the rows still to be checked. Each
    // erase is announced by itself, whatever filling_ says, so this belongs outside a fill. A null
    // object matches the rows added by InsertValueRow.
    for (int row = RowCount() - 1; row >= 0; --row) {
        if (rows_[static_cast<std::size_t>(row)].object != object) continue;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

int ReportListModel::ColumnWidth(int column) const
{
    return column >= 0 && column < ColumnCount() ? columns_[static_cast<std::size_t>(column)].width : 0;
}

void ReportListModel::ApplyTo(QTreeView &view) const
{
    view.setSelectionBehavior(fullRowSelect_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // A column is never narrower than its title or the texts it shows (the
    // rows laid out so far), so that a number is never cut to "...".
    const QAbstractItemView &cells = view;
    // The measuring goes through the base class because QTreeView makes sizeHintForColumn
    // protected. A column of width 40 whose title needs 55 and whose cells need 70 becomes 70
    // wide.
    for (int c = 0; c < ColumnCount(); ++c)
        view.header()->resizeSection(
            c, std::max({ColumnWidth(c), view.header()->sectionSizeHint(c), cells.sizeHintForColumn(c)}));
}

// Cells have no children; without the zero a tree view would find the whole table again under each
// row.
int ReportListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : RowCount(); }

int ReportListModel::columnCount(const QModelIndex &parent) const
{
    // A list filled without columns still shows its rows' first cells.
    return parent.isValid() ? 0 : std::max(1, ColumnCount());
}

QVariant ReportListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount()) return {};
    const Row &row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(Cp1252ToUtf8(TextAt(index.row(), index.column())));
    case Qt::DecorationRole:
        // An image below zero, or no icon provider, means no icon.
        if (index.column() == 0 && row.image >= 0 && icons_) return icons_(row.image);
        return {};
    case Qt::TextAlignmentRole: {
        // The single column reported for a list without columns has no entry in columns_ to read
        // an alignment from.
        if (index.column() >= ColumnCount()) return {};
        const ColumnAlign align = columns_[static_cast<std::size_t>(index.column())].align;
        const Qt::Alignment h = align == ColumnAlign::Right    ? Qt::AlignRight
                                : align == ColumnAlign::Center ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= ColumnCount()) return {};
    return QString::fromStdString(Cp1252ToUtf8(columns_[static_cast<std::size_t>(section)].title));
}

// The parent owns the view, but setModel does not take over the model, which has to be kept alive
// elsewhere. Widths are not set here; ApplyTo does that once there are rows.
QTreeView *NewReportView(QWidget *parent, const QString &id, QAbstractItemModel *model)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(id);
    view->setRootIsDecorated(false);
    // Lets the view take the height of one row for all of them instead of measuring each, which
    // matters for very long lists.
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(model);
    return view;
}

} // namespace quarnel::ui
