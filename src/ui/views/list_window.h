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

signals:
    // An element to open in an object window of this window's project.
    void openObject(quarnel::CFlashObj *object);

protected:
    void DefaultCellSize() override;
    void ReportDoubleClicked() override;
    void ThumbnailDoubleClicked() override;

private:
    // Drops the rows showing element and its thumbnail (the one at the same
    // position when no thumbnail shows the element itself).
    void RemoveElement(const CFlashObj *element);
    void UpdateCaption();
    // Runs edit on the project; a failure is shown.
    void Apply(std::unique_ptr<Edit> edit);

    CFlashObj &object_;
    CArrayFlashObj *list_;
    QPointer<ProjectDocument> project_;
    ReportListModel rows_;
    RemovalWatch watch_;
    bool gone_ = false;
};

} // namespace quarnel::ui
