/*
 * Lists a block's contents as rows, with one shared load for the pages and a text import for the
 * multi page. LoadFromObject locks the block and lets the derived page fill the model,
 * StoreToObject commits the block, and AddList must have run before rows can appear.
 */
#include "ui/pages/block_list_pages.h"

#include "ui/pages/page_support.h"

#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quarnel::ui {

void BlockRowsPage::AddList(const char *id)
{
    model_ = new ReportListModel(this);
    list_ = MakeReportList(this, model_, id);
    layout()->addWidget(list_);
}

void BlockRowsPage::LoadFromObject()
{
    if (!model_) return;
    model_->Clear();
    model_->BeginFill();
    // The model is already cleared, so a block that cannot be locked shows an empty list and not
    // stale rows.
    if (LockBlock()) FillRows(*model_);
    model_->EndFill();
    model_->ApplyTo(*list_);
}

void BlockRowsPage::StoreToObject()
{
    if (auto *block = dynamic_cast<CBlock *>(object())) Report(this, block->Commit());
}

void BlockRowsPage::CreateControls()
{
    // The layout has to exist before AddList, which adds the list to layout(); passing this
    // installs it on the page.
    new QVBoxLayout(this);
    AddList("1080");
}

// ---------------------------------------------------------------- multi

void CDialogBlockMulti::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("List of blocks"), this));
    AddList("1158");
    QPushButton *load = MakeButton(this, QStringLiteral("Load a TXT extract"), "1159");
    load->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(load);
    connect(load, &QPushButton::clicked, this, &CDialogBlockMulti::LoadTextClicked);
}

void CDialogBlockMulti::LoadTextClicked()
{
    auto *multi = EditedPart();
    if (!multi) return;
    // Cancelling gives an empty path, which skips the import.
    const QString path = AskOpenFile(this, QStringLiteral("Open"), QStringLiteral("*.txt"),
                                     QStringLiteral("Text Files (*.txt);;All Files (*)"));
    // The page reloads also after Cancel.
    if (!path.isEmpty()) ShowFailure(multi->ImportText(QStringToPath(path)));
    LoadFromObject();
}

QUARNEL_REGISTER_PAGE(CDialogBlockArtAnim);
QUARNEL_REGISTER_PAGE(CDialogBlockStaticItem);
QUARNEL_REGISTER_PAGE(CDialogBlockMulti);

} // namespace quarnel::ui
