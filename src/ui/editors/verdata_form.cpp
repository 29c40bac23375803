/*
 * Edits one patch entry through a private copy: a grid shows its numbers and a single page below
 * edits its content block. Data flows from the object to the copy, then through MakePage and
 * ShowFields to the screen; Save takes it back from the fields and the page into the copy and
 * applies that to the project. The order copy, page, fields matters, since ShowFields uses the
 * page that MakePage provides. Updates from the project run the same path again or close the
 * window.
 */
#include "ui/editors/verdata_form.h"

#include "edit/replace_content.h"
#include "gamefiles/verdata.h"
#include "items/verdata_page.h"
#include "model/update_hint.h"
#include "ui/editors/tab_dialog.h"
#include "ui/shell/icons.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/view_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quarnel::ui {

// Without a project the form hears no updates, and its buttons and typed fields are disabled,
// though the entry and its page are still shown.
CFormVerdata::CFormVerdata(CVerdata &object, ProjectDocument *project, QWidget *parent)
    : QWidget(parent), object_(object), project_(project), watch_(project, &object)
{
    setObjectName(QStringLiteral("133"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    // Creates the line edits that the connections below use, so it must come before them.
    fields_.Build(this, fields, true);

    auto *buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Save"));
    save_->setObjectName(QStringLiteral("1049"));
    revert_ = new QPushButton(QStringLiteral("Revert"));
    revert_->setObjectName(QStringLiteral("1055"));
    buttons->addWidget(save_);
    buttons->addWidget(revert_);
    buttons->addStretch(1);

    placeholder_ = new QStackedWidget(this);
    placeholder_->setObjectName(QStringLiteral("1122"));
    placeholder_->setFrameShape(QFrame::StyledPanel);

    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addWidget(placeholder_, 1);

    // The pair rewrite each other through the guard, which stops the echo.
    connect(fields_.blockDecimal, &QLineEdit::textChanged, this, [this](const QString &text) {
        blockPair_.DecimalChanged(ToCp1252(text),
                                  [this](const std::string &hex) { fields_.blockHex->setText(ToQString(hex)); });
    });
    connect(fields_.blockHex, &QLineEdit::textChanged, this, [this](const QString &text) {
        blockPair_.HexChanged(
            ToCp1252(text), [this](const std::string &decimal) { fields_.blockDecimal->setText(ToQString(decimal)); });
    });
    connect(save_, &QPushButton::clicked, this, &CFormVerdata::Save);
    connect(revert_, &QPushButton::clicked, this, &CFormVerdata::Revert);
    if (project)
        connect(project, &ProjectDocument::updated, this, [this](QWidget *sender, const UpdateHint *hint) {
            if (sender != this) Update(hint);
        });

    // Entries of a loaded patch file are only looked at.
    for (QWidget *edit :
         std::initializer_list<QWidget *>{save_, revert_, fields_.name, fields_.blockDecimal, fields_.blockHex})
        edit->setEnabled(project != nullptr);

    // The form works on its own entry from here on; object_ is changed only through the edit that
    // Save applies.
    copy_ = std::make_unique<CVerdata>();
    copy_->CopyFrom(object_);
    MakePage();
    setWindowIcon(IconPixmap(copy_->GetImageIndex()));
    setWindowTitle(ToQString(object_.GetWindowTitle()));
    ShowFields();
}

// The page is also a Qt child of the placeholder. Destroying it here, before QWidget's destructor
// deletes the children, takes it off the parent's list, so it is not deleted twice.
CFormVerdata::~CFormVerdata()
{
    // The page edits the copy's block: it goes first.
    page_.reset();
    copy_.reset();
}

// Matches the page to the copy's content block and must run after each CopyFrom, which can give
// the copy another block. An entry without content gets the empty base page, so page_ is set once
// this has run. The values are not loaded here; ShowFields does that.
void CFormVerdata::MakePage()
{
    CBlock *content = copy_->content.get();
    // The same block keeps its page and the controls in it. Two nulls match as well, so an entry
    // that stays without content keeps its empty page.
    if (page_ && page_->object() == content) return;
    // The placeholder lets go of the old page as it is destroyed.
    page_.reset(NewPageOfClass(content ? content->GetDialogClass() : nullptr));
    page_->SetObject(content);
    page_->Create(page_->GetTemplateId(), placeholder_);
    // The stack takes the page as its child; as a stack shows one widget at a time, the new page
    // must also be made the current one.
    placeholder_->addWidget(page_.get());
    placeholder_->setCurrentWidget(page_.get());
    page_->show();
}

void CFormVerdata::ShowFields()
{
    // Both the grid and the page read the copy, never object_, so they show the same state.
    fields_.Show(VerdataFieldsOf(*copy_));
    page_->LoadFromObject();
}

void CFormVerdata::Save()
{
    if (gone_ || !project_) return;
    // Only the name and the decimal block number are read back. The hexadecimal field needs no
    // reading, as the pair keeps the decimal one in step with it.
    StoreVerdataFields(*copy_, ToCp1252(fields_.name->text()), ToCp1252(fields_.blockDecimal->text()));
    page_->StoreToObject();
    // The form hears the change as every other window does and reloads.
    if (Status status = project_->Apply(ReplaceContent::Of(object_, *copy_, SaveEditName(*copy_))); !status)
        ShowMessage(this, ToQString(status.error()));
}

void CFormVerdata::Revert()
{
    if (gone_) return;
    page_->StoreToObject();
    copy_->CopyFrom(object_);
    // The copy may hold another block now, so the page is matched to it before ShowFields asks it
    // to load.
    MakePage();
    ShowFields();
    setWindowTitle(ToQString(object_.GetWindowTitle()));
}

// Acts on hints about this entry: a change refills the copy and the controls, a removal closes the
// form. Typed values that were not saved give way to the new content.
void CFormVerdata::Update(const UpdateHint *hint)
{
    if (gone_ || !hint) return;
    // The address of object_ is only compared here, so the entry need not exist any more. Testing
    // this first keeps the reads of object_ below from running after a removal.
    if ((hint->structural && hint->removed && hint->other == &object_) || watch_.Gone(hint)) {
        CloseWindow();
        return;
    }
    if (hint->object != &object_) return;
    if (hint->changed) {
        copy_->CopyFrom(object_);
        MakePage();
        // The fields too: a later "Save" writes them back, and must not
        // undo what the other window saved.
        ShowFields();
        setWindowTitle(ToQString(object_.GetWindowTitle()));
    } else if (hint->removed) {
        CloseWindow();
    }
}

// gone_ makes Save, Revert and Update return early, so nothing reads object_ in the time until the
// view itself is destroyed.
void CFormVerdata::CloseWindow()
{
    gone_ = true;
    save_->setEnabled(false);
    revert_->setEnabled(false);
    CloseViewWindowLater(this);
}

} // namespace quarnel::ui
