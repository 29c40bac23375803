/*
 * Presents a list of entry positions as a table of one column. Fill and SetPositions replace the
 * whole list inside a model reset, and data fetches a row's text from the original through
 * PositionAt whenever a view asks for it.
 */
#include "ui/views/entry_list_model.h"

#include "base/text.h"
#include "gamefiles/index_file.h"

namespace quarnel::ui {

EntryListModel::EntryListModel(const COriginalIndexed &original, QObject *parent)
    : QAbstractTableModel(parent), original_(original)
{}

void EntryListModel::Fill(int first, int last, int step)
{
    // The reset must enclose the change, or views would go on using row counts and indexes of the
    // old list.
    beginResetModel();
    positions_ = original_.EntryPositions(first, last, step);
    endResetModel();
}

void EntryListModel::SetPositions(EntryPositionList positions)
{
    beginResetModel();
    positions_ = std::move(positions);
    endResetModel();
}

int EntryListModel::PositionAt(int row) const { return row >= 0 && row < positions_.size() ? positions_[row] : -1; }

std::string EntryListModel::TextAt(int row) const { return original_.EntryRowText(PositionAt(row)); }

// A valid parent is a cell of the table, and cells have no children.
int EntryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : positions_.size(); }

int EntryListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::fromStdString(Cp1252ToUtf8(TextAt(index.row())));
}

} // namespace quarnel::ui
