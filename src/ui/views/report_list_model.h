#pragma once
// The report list as a model: objects fill it through the core's ReportList
// interface, a QTreeView shows it. Rows are kept compactly, so a list over a
// whole client file (tens of thousands of rows) stays small.

#include "model/controls.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <functional>
#include <string>
#include <vector>

class QTreeView;
class QWidget;

namespace quarnel::ui {

class ReportListModel : public QAbstractTableModel, public ReportList {
    Q_OBJECT
public:
    explicit ReportListModel(QObject *parent = nullptr);

    // Removes every column and row.
    void Clear();
    // Rows added between these two are announced once, as a reset.
    void BeginFill();
    void EndFill();

    // ReportList
    void SetFullRowSelect(bool on) override { fullRowSelect_ = on; }
    void SetGridLines(bool on) override { gridLines_ = on; }
    int InsertColumn(std::string_view title, int width, ColumnAlign align = ColumnAlign::Left) override;
    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    int InsertRow(std::string_view text, int image, CFlashObj *data) override;
    int InsertValueRow(std::string_view text, int image, std::int64_t value) override;
    void SetCellText(int row, int column, std::string_view text) override;
    int RowCount() const override { return static_cast<int>(rows_.size()); }

    CFlashObj *ObjectAt(int row) const;
    std::int64_t ValueAt(int row) const;
    std::string TextAt(int row, int column) const;
    // Keeps the rows whose keep flag is set (rows past the flags go), in
    // order, announced once.
    void KeepRows(const std::vector<bool> &keep);
    // Removes the rows whose item data is object; returns how many.
    int RemoveRowsOf(const CFlashObj *object);
    int ColumnWidth(int column) const;
    bool fullRowSelect() const { return fullRowSelect_; }

    // The small icons of the rows (the shared icon list).
    void SetIconProvider(std::function<QIcon(int)> provider) { icons_ = std::move(provider); }
    // Gives the view the columns' widths and the selection behaviour.
    void ApplyTo(QTreeView &view) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Column {
        std::string title;
        int width = 0;
        ColumnAlign align = ColumnAlign::Left;
    };
    struct Row {
        std::string first;
        std::vector<std::string> more; // cells after the first
        CFlashObj *object = nullptr;
        std::int64_t value = 0;
        int image = -1;
    };
    int Append(Row row);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::function<QIcon(int)> icons_;
    bool filling_ = false;
    bool fullRowSelect_ = true;
    bool gridLines_ = false;
};

// A view of a report list that the user reads and selects in, never edits:
// flat rows of one height, named id, showing model.
QTreeView *NewReportView(QWidget *parent, const QString &id, QAbstractItemModel *model);

} // namespace quarnel::ui
