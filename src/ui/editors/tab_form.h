#pragma once
// The tabbed editors of items and blocks: CTabFormView in an object window,
// CTabPopUpView ("PopUp Modifier") as a modal dialog for parts that have no
// window of their own. Both edit a working copy of the object and write it
// back only on "Save".

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "ui/views/view_window.h"

class QLineEdit;
class QPushButton;

namespace quarnel {
class CFlashObj;
class ProjectDocument;
struct UpdateHint;
} // namespace quarnel

namespace quarnel::ui {

class TabPages;

class CTabFormView : public QWidget {
    Q_OBJECT
public:
    // project null: a client file's block, which cannot be saved.
    CTabFormView(CFlashObj &object, ProjectDocument *project, QWidget *parent = nullptr);
    ~CTabFormView() override;

    TabPages &pages() const { return *pages_; }
    CFlashObj &object() const { return object_; }

    void Save();
    void Revert();
    // The reaction to a hint from another window of the project.
    void Update(const UpdateHint *hint);

    // Room for the largest page, at least the editor's usual size.
    QSize sizeHint() const override { return QWidget::sizeHint().expandedTo({460, 480}); }

private:
    // What the object is to the project ("Art 0x4046" for an item's art).
    QString Caption() const;
    void ShowVersion();
    void CloseWindow();

    CFlashObj &object_;
    QPointer<ProjectDocument> project_;
    TabPages *pages_;
    QLineEdit *version_;
    QPushButton *save_;
    QPushButton *revert_;
    RemovalWatch watch_;
    // Set once the object was removed: nothing may touch it any more.
    bool gone_ = false;
};

class CTabPopUpView : public QDialog {
    Q_OBJECT
public:
    explicit CTabPopUpView(QWidget *parent = nullptr);
    ~CTabPopUpView() override;

    // Before the dialog runs. With a project, object is one of its objects
    // and "Save" applies an edit to it; without, object belongs to the
    // caller and takes the copy directly.
    void SetObject(CFlashObj *object, ProjectDocument *project = nullptr);
    TabPages &pages() const { return *pages_; }

    // Pages store, the object takes the copy.
    void Save();
    void Revert();

protected:
    void showEvent(QShowEvent *event) override;

private:
    CFlashObj *object_ = nullptr;
    QPointer<ProjectDocument> project_;
    TabPages *pages_;
    bool started_ = false;
};

} // namespace quarnel::ui
