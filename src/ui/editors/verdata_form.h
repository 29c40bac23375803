#pragma once
// CFormVerdata: the form of one patch entry. Its name and block number are
// edited here, the content block on the page below; the numbers show in
// decimal and hexadecimal, and the block number can be typed in either.

#include "items/item_pages.h"
#include "ui/editors/verdata_fields.h"
#include "ui/views/view_window.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quarnel {
class CVerdata;
class ProjectDocument;
struct UpdateHint;
} // namespace quarnel

namespace quarnel::ui {

class CTabDialog;

class CFormVerdata : public QWidget {
    Q_OBJECT
public:
    // project null: an entry of a loaded patch file, which cannot be saved.
    CFormVerdata(CVerdata &object, ProjectDocument *project, QWidget *parent = nullptr);
    ~CFormVerdata() override;

    CVerdata &object() const { return object_; }
    CVerdata *copy() const { return copy_.get(); }
    CTabDialog *page() const { return page_.get(); }

    void Save();
    void Revert();
    void Update(const UpdateHint *hint);

    QSize sizeHint() const override { return {460, 480}; }

private:
    void ShowFields();
    // The page for the copy's content block, made anew when the block is not
    // the one the page holds.
    void MakePage();
    void CloseWindow();

    CVerdata &object_;
    QPointer<ProjectDocument> project_;
    // Declared after the copy whose block the page edits, so that the page
    // goes first; the placeholder is its Qt parent but never owns it.
    std::unique_ptr<CVerdata> copy_;
    QStackedWidget *placeholder_;
    std::unique_ptr<CTabDialog> page_;
    VerdataFieldGrid fields_;
    QPushButton *save_, *revert_;
    NumberPairGuard blockPair_;
    RemovalWatch watch_;
    bool gone_ = false;
};

} // namespace quarnel::ui
