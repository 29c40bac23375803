/*
 * Runs two tabbed editors over a TabPages, which holds a working copy of the object and the pages
 * that edit it. Save lets the pages store into the copy and then applies the copy to the object;
 * Revert fills the copy from the object again. CTabFormView also listens to its project: a change
 * to the object reloads the copy, and its removal closes the window. CTabPopUpView does not
 * listen, and opens its pages only when first shown, so its object must be set before that.
 */
#include "ui/editors/tab_form.h"

#include "base/text.h"
#include "edit/replace_content.h"
#include "model/flash_obj.h"
#include "model/update_hint.h"
#include "project/project_items.h"
#include "ui/editors/tab_pages.h"
#include "ui/shell/icons.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/view_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

// The button starts without a parent; Qt gives it one when the row is added to the layout of the
// editor's widget. The id becomes the object name, by which the button can be found.
QPushButton *AddButton(QHBoxLayout *row, const QString &text, const char *id)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(id));
    row->addWidget(button);
    return button;
}

} // namespace

// Builds the controls first, then opens the pages on the object. Without a project Save and Revert
// are disabled and no updates are heard, which leaves a view for looking only.
CTabFormView::CTabFormView(CFlashObj &object, ProjectDocument *project, QWidget *parent)
    : QWidget(parent), object_(object), project_(project), watch_(project, &object)
{
    setObjectName(QStringLiteral("141"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *buttons = new QHBoxLayout;
    save_ = AddButton(buttons, QStringLiteral("Save"), "1049");
    revert_ = AddButton(buttons, QStringLiteral("Revert"), "1055");
    QPushButton *remove = AddButton(buttons, QStringLiteral("Delete"), "1056");
    remove->setEnabled(false);
    buttons->addStretch(1);
    version_ = new QLineEdit(this);
    version_->setObjectName(QStringLiteral("1191"));
    version_->hide();
    pages_ = new TabPages(this);
    layout->addLayout(buttons);
    layout->addWidget(pages_, 1);

    save_->setEnabled(project != nullptr);
    revert_->setEnabled(project != nullptr);
    connect(save_, &QPushButton::clicked, this, &CTabFormView::Save);
    connect(revert_, &QPushButton::clicked, this, &CTabFormView::Revert);
    // With this as the context object, Qt ends the connection when the view is destroyed. Updates
    // the view sent itself are skipped.
    if (project)
        connect(project, &ProjectDocument::updated, this, [this](QWidget *sender, const UpdateHint *hint) {
            if (sender != this) Update(hint);
        });

    pages_->Open(&object_);
    ShowVersion();
    // The icon comes from the working copy, so without a copy the window keeps its default one.
    if (pages_->copy()) setWindowIcon(IconPixmap(pages_->copy()->GetImageIndex()));
    setWindowTitle(Caption());
}

CTabFormView::~CTabFormView() = default;

QString CTabFormView::Caption() const
{
    // project_ is a QPointer and turns null when the document is destroyed; the caption then falls
    // back to the object's own title.
    return ToQString(project_ ? ObjectWindowTitle(project_->Project(), object_) : object_.GetWindowTitle());
}

// The hidden field carries the version from here to Save, which writes it into the copy. If it
// shows 3, the copy is saved with 3, whatever version the pages' copy held.
void CTabFormView::ShowVersion() { version_->setText(QString::number(object_.version)); }

void CTabFormView::Save()
{
    // Three cases end here without a message: the object was removed, there is no project to save
    // into, or no copy was made.
    if (gone_ || !project_ || !pages_->copy()) return;
    pages_->StorePages();
    CFlashObj &copy = *pages_->copy();
    // The version the editor opened with, or the one another editor saved
    // meanwhile: the copy's content never changes it.
    copy.version = ParseLeadingInt(version_->text().toStdString());
    // The editor hears the change as every other window does and reloads.
    if (Status status = project_->Apply(ReplaceContent::Of(object_, copy, SaveEditName(copy))); !status)
        ShowMessage(this, ToQString(status.error()));
}

void CTabFormView::Revert()
{
    if (gone_ || !pages_->copy()) return;
    // Edits not yet saved are dropped, both those stored in the copy and those still in the pages'
    // fields.
    pages_->Reload(object_);
    setWindowTitle(Caption());
    update();
}

// Sorts a hint into three outcomes: close, refresh the caption only, or reload. The removal tests
// come first, because the later steps read object_, which must still exist.
void CTabFormView::Update(const UpdateHint *hint)
{
    if (gone_ || !hint) return;
    // The address of object_ is compared, nothing in it is read, so the test also holds for an
    // object already destroyed.
    if ((hint->structural && hint->removed && hint->other == &object_) || watch_.Gone(hint)) {
        CloseWindow();
        return;
    }
    // The item holding the block may have taken another number.
    if (hint->changed && hint->object != &object_) setWindowTitle(Caption());
    if (hint->object != &object_) return;
    if (hint->removed) {
        CloseWindow();
        return;
    }
    // Runs before the reload and for hints without changed too, so that the next Save writes the
    // object's current version and not the one from opening.
    ShowVersion();
    if (hint->changed && pages_->copy()) {
        pages_->Reload(object_);
        setWindowTitle(Caption());
    }
}

// The flag is set before the close is asked for: until the view is gone, further hints or clicks
// can still arrive, and Save, Revert and Update then return before touching object_.
void CTabFormView::CloseWindow()
{
    gone_ = true;
    save_->setEnabled(false);
    revert_->setEnabled(false);
    CloseViewWindowLater(this);
}

CTabPopUpView::CTabPopUpView(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("150"));
    setWindowTitle(QStringLiteral("PopUp Modifier"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    QPushButton *save = AddButton(buttons, QStringLiteral("Save"), "1049");
    QPushButton *revert = AddButton(buttons, QStringLiteral("Revert"), "1055");
    QPushButton *remove = AddButton(buttons, QStringLiteral("Delete"), "1056");
    remove->setEnabled(false);
    // Enter in a page's field must not save or close the dialog.
    for (QPushButton *button : {save, revert, remove}) button->setAutoDefault(false);
    buttons->addStretch(1);
    pages_ = new TabPages(this);
    layout->addLayout(buttons);
    layout->addWidget(pages_, 1);
    connect(save, &QPushButton::clicked, this, &CTabPopUpView::Save);
    connect(revert, &QPushButton::clicked, this, &CTabPopUpView::Revert);
    resize(460, 480);
}

CTabPopUpView::~CTabPopUpView() = default;

// Only remembers the two pointers; the pages are opened by the first show.
void CTabPopUpView::SetObject(CFlashObj *object, ProjectDocument *project)
{
    object_ = object;
    project_ = project;
}

void CTabPopUpView::showEvent(QShowEvent *event)
{
    // A dialog can get several show events, for example after being hidden. Opening the pages
    // again would replace the working copy and lose its edits, so this runs once.
    if (!started_) {
        started_ = true;
        pages_->Open(object_);
        if (pages_->copy()) setWindowIcon(IconPixmap(pages_->copy()->GetImageIndex()));
        if (object_) setWindowTitle(ToQString(object_->GetWindowTitle()));
        // Room for the largest page, within the screen; beyond that the pages
        // scroll.
        QSize size = QSize(460, 480).expandedTo(sizeHint());
        // The screen limit is applied last and wins over the minimum of 460 by 480. With 1920 by
        // 1040 available, the dialog gets at most 1728 by 936.
        if (const QScreen *shown = screen()) size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
        resize(size);
    }
    QDialog::showEvent(event);
}

void CTabPopUpView::Save()
{
    // The object is null until SetObject is called with one, and the pages then have no copy to
    // store into.
    if (!object_ || !pages_->copy()) return;
    pages_->StorePages();
    CFlashObj &copy = *pages_->copy();
    if (!project_) {
        // A dialog's own object (the common tiledata of a batch import): it
        // is no part of a project and has no history.
        if (Status status = TakeContent(*object_, copy); !status) ShowMessage(this, ToQString(status.error()));
        return;
    }
    // With a project the change goes through the document as an edit, so the project's other
    // windows hear of it.
    if (Status status = project_->Apply(ReplaceContent::Of(*object_, copy, SaveEditName(copy))); !status)
        ShowMessage(this, ToQString(status.error()));
}

void CTabPopUpView::Revert()
{
    if (!object_ || !pages_->copy()) return;
    pages_->Reload(*object_);
    update();
}

} // namespace quarnel::ui
