#pragma once
// The report list of a client file viewer as a model over the original's
// index: one position per row, the row's text asked of the original only
// when the row is shown.

#include "gamefiles/index_file.h"

#include <QAbstractTableModel>

namespace quarnel::ui {

class EntryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EntryListModel(const COriginalIndexed &original, QObject *parent = nullptr);

    // The rows FillEntryList would add for first..last, step.
    void Fill(int first, int last, int step);
    // Shows these positions of the original instead (a filter's).
    void SetPositions(EntryPositionList positions);
    const EntryPositionList &positions() const { return positions_; }
    // The entry's position of a row (its item data), -1 for none.
    int PositionAt(int row) const;
    std::string TextAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const COriginalIndexed &original_;
    EntryPositionList positions_;
};

} // namespace quarnel::ui
