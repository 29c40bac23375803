#pragma once
// CListFormView: the window of one list of the project (items, patch
// entries) or of a client file shown as a list. Elements show as report rows
// and thumbnails; "New", "Delete" and "Batch Import" change the list and tell
// the other windows of the project.

#include "ui/views/list_form.h"
#include "ui/views/report_list_model.h"
#include "ui/views/view_window.h"

#include <QPointer>

#include <memory>
#include <optional>

class QPushButton;

namespace quarnel {
class CArrayFlashObj;
class CFlashObj;
class Edit;
class ProjectDocument;
struct UpdateHint;
} // namespace quarnel

namespace quarnel::ui {

class CListFormView : public ListFormBase {
    Q_OBJECT
public:
    // object: the list shown (only a CArrayFlashObj can be changed); project
    // null for client files, whose windows cannot change anything.
    // showText, showImage: the "ListText" and "ListImage" settings.
    CListFormView(CFlashObj &object, ProjectDocument *project, bool showText, bool showImage,
                  QWidget *parent = nullptr);

    ReportListModel &rows() { return rows_; }
    CFlashObj &object() const { return object_; }

    // Removes every column, row and thumbnail and fills both lists again.
    void Refill();
    // The reaction to a hint from another window of the project.
    void Update(const UpdateHint *hint);

    void New();
    void Delete();
    void BatchImport();

    // The list shown when it can be changed, and its project; null for a
    // client file.
    CArrayFlashObj *list() const { return project_ ? list_ : nullptr; }
    ProjectDocument *project() const { return project_; }
    // The elements chosen: the report list's selected rows (each element
    // once, in row order), or else the selected thumbnail's.
    std::vector<CFlashObj *> SelectedElements() const;

signals:
    // An element to open in an object window of this window's project.
    void openObject(quarnel::CFlashObj *object);
    // The report list's or the thumbnails' selection changed.
    void selectionChanged();

protected:
    void DefaultCellSize() override;
    void ReportDoubleClicked() override;
    void ThumbnailDoubleClicked() override;
    void ApplyFilter(const EntryFilter &filter) override;
    int RowOfNumber(std::int64_t number) const override;
    int ShownCount() const override { return rows_.RowCount(); }
    int TotalCount() const override { return totalRows_; }
    QString EntryStatus(int row) const override;

private:
    // Both lists with every element.
    void FillLists();
    // The number of a row's element (or of its first cell), if it has one.
    std::optional<std::int64_t> RowNumber(int row) const;
    // Drops the rows showing element and its thumbnail (the one at the same
    // position when no thumbnail shows the element itself); returns how many
    // rows went.
    int RemoveElement(const CFlashObj *element);
    // The elements of the report list's selected rows, each once.
    std::vector<CFlashObj *> SelectedRowElements() const;
    void UpdateCaption();
    // Runs edit on the project; a failure is shown.
    void Apply(std::unique_ptr<Edit> edit);

    CFlashObj &object_;
    CArrayFlashObj *list_;
    QPointer<ProjectDocument> project_;
    ReportListModel rows_;
    RemovalWatch watch_;
    // Rows the list fills, before a filter narrows them.
    int totalRows_ = 0;
    // Whether a filter took rows out.
    bool narrowed_ = false;
    bool gone_ = false;
};

} // namespace quarnel::ui
