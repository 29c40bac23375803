/*
 * Edits a multi: its name and number, three scripts, and two record lists between which parts can
 * be moved. The buttons hand the item to MultiPage functions, which work on it and not on the
 * controls, so the page reloads after each of these commands to show the result. Some commands
 * first store the page, so that they see what was typed. Loading a text file asks before it
 * replaces a name or number typed since the last store. The lists are never read back; they only
 * show the item's component and block records and supply the marked row.
 */
#include "ui/pages/item_multi.h"

#include "base/text.h"
#include "items/complete_multi.h"
#include "items/multi_page.h"
#include "ui/pages/item_controls.h"
#include "ui/pages/number_pair.h"
#include "ui/pages/page_support.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <tuple>

namespace quarnel::ui {

namespace {

// Rows are selected whole and one at a time, which MarkedRow relies on when it takes the first
// selected row as the answer.
QTreeView *NewRecordList(QWidget *parent, const char *id, ReportListModel *rows)
{
    auto *list = new QTreeView(parent);
    list->setObjectName(QString::fromLatin1(id));
    list->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the rest, which keeps long lists quick
    // to lay out.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setModel(rows);
    list->setMinimumWidth(120);
    return list;
}

void Fill(QTreeView *list, ReportListModel *rows, const CBlockMulti *block)
{
    // Clearing and refilling happen between BeginFill and EndFill, and the columns are set up
    // before the records that go into them. ApplyTo comes last, when the model is complete.
    rows->BeginFill();
    rows->Clear();
    MultiPage::SetUpRecordColumns(*rows);
    MultiPage::FillRecordList(*rows, block);
    rows->EndFill();
    rows->ApplyTo(*list);
}

} // namespace

void CDialogCompleteMulti::CreateControls()
{
    auto *grid = new QGridLayout(this);
    std::tie(name_, multiId_) = AddNameAndNumberRows(this, grid, guard_, QStringLiteral("Item ID:"));

    struct ScriptRow {
        const char *label, *editId, *button, *buttonId;
        // Points at the page's own member, so the loop below can create the edit and store it
        // there in one step.
        QPlainTextEdit **edit;
        int lines;
    };
    const ScriptRow scripts[] = {
        {"Multi script:", "1055", "Generate Multi", "1166", &script_, 14},
        {"Component script:", "1056", "Gen. Components", "1165", &componentScript_, 6},
        {"Deed script:", "1057", "Generate Deed", "1168", &deedScript_, 14},
    };
    QPushButton *generate[3] = {};
    // Rows 0 and 1 hold name and number. Each script then takes two rows, label with button above
    // the edit: 2 and 3, 4 and 5, 6 and 7. The loop leaves row at 8, which is the height the lists
    // span beside them.
    int row = 2;
    for (int i = 0; i < 3; ++i) {
        *scripts[i].edit = NewScriptEdit(this, scripts[i].editId, scripts[i].lines);
        grid->addWidget(NewLabel(this, QString::fromLatin1(scripts[i].label), *scripts[i].edit), row, 0, 1, 2);
        generate[i] = NewButton(this, QString::fromLatin1(scripts[i].button), scripts[i].buttonId);
        grid->addWidget(generate[i], row++, 2);
        grid->addWidget(*scripts[i].edit, row, 0, 1, 3);
        grid->setRowStretch(row++, 1);
    }

    // The models must exist before the lists that show them. As children of the page they live as
    // long as it does.
    componentRows_ = new ReportListModel(this);
    blockRows_ = new ReportListModel(this);
    auto *lists = new QGridLayout;
    // A list takes no name from its label.
    components_ = NewRecordList(this, "1167", componentRows_);
    components_->setAccessibleName(QStringLiteral("Components"));
    lists->addWidget(NewLabel(this, QStringLiteral("Components:"), components_), 0, 0);
    lists->addWidget(components_, 1, 0);
    auto *moves = new QVBoxLayout;
    QPushButton *autoMove = NewButton(this, QStringLiteral("<< Auto"), "1162");
    QPushButton *toComponents = NewButton(this, QStringLiteral("<< Sel"), "1163");
    QPushButton *toBlocks = NewButton(this, QStringLiteral(">> Sel"), "1164");
    moves->addStretch(1);
    for (QPushButton *button : {autoMove, toComponents, toBlocks}) moves->addWidget(button);
    moves->addStretch(1);
    lists->addLayout(moves, 1, 1);
    blocks_ = NewRecordList(this, "1158", blockRows_);
    blocks_->setAccessibleName(QStringLiteral("Blocks"));
    lists->addWidget(NewLabel(this, QStringLiteral("Blocks:"), blocks_), 0, 2);
    lists->addWidget(blocks_, 1, 2);
    auto *blockButtons = new QVBoxLayout;
    QPushButton *loadText = NewButton(this, QStringLiteral("LOAD A TXT"), "1159");
    QPushButton *addFirst = NewButton(this, QStringLiteral("Add 1st"), "1169");
    blockButtons->addWidget(loadText);
    blockButtons->addWidget(addFirst);
    lists->addLayout(blockButtons, 2, 2);
    lists->setRowStretch(1, 1);
    grid->addLayout(lists, 0, 3, row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 2);

    // Commands that do not store the page first end by reloading it, which
    // drops text typed since the last reload, as the user would expect from
    // a regenerated page.
    auto run = [this](bool store, auto change) {
        // Builds the slot for a button. store and change are captured by value because they are
        // gone by the time of the click, and the item is looked up at the click because the page
        // may show another one by then.
        return [this, store, change] {
            CCompleteMulti *item = EditedPart();
            if (!item) return;
            if (store) StoreToObject();
            change(*item);
            LoadFromObject();
        };
    };
    connect(generate[0], &QPushButton::clicked, this, run(true, MultiPage::GenerateMulti));
    connect(generate[1], &QPushButton::clicked, this, run(false, MultiPage::GenerateComponents));
    connect(generate[2], &QPushButton::clicked, this, run(true, MultiPage::GenerateDeed));
    connect(autoMove, &QPushButton::clicked, this, run(false, MultiPage::AutoComponents));
    connect(addFirst, &QPushButton::clicked, this, run(false, MultiPage::AddFirst));
    // The marked row is read inside the change, after the store and before LoadFromObject refills
    // the lists. With nothing selected MoveToComponents receives -1.
    connect(toComponents, &QPushButton::clicked, this,
            run(true, [this](CCompleteMulti &item) { MultiPage::MoveToComponents(item, MarkedRow(blocks_)); }));
    // The opposite direction: the row comes from the components list, since that is where the
    // record leaves.
    connect(toBlocks, &QPushButton::clicked, this,
            run(true, [this](CCompleteMulti &item) { MultiPage::MoveToBlocks(item, MarkedRow(components_)); }));
    connect(loadText, &QPushButton::clicked, this, [this] {
        const QString file =
            AskOpenFile(this, QStringLiteral("Open"), LastImageFolder(), QtFileFilter("Text File (*.txt)|*.txt"));
        // An empty name means no file was chosen, and the remembered folder stays as it is.
        if (file.isEmpty()) return;
        // Done before the question below, so the folder is remembered even when the user answers
        // No.
        RememberImageFolder(file);
        // The text names the multi and the page reloads from the item: what
        // was typed into those fields and not saved would be gone unasked.
        CCompleteMulti *item = EditedPart();
        // Both fields are compared as text with what LoadFromObject would show. A number text of
        // 007 therefore counts as typed when the item holds 7.
        const bool typed = item && (name_->text() != ToQString(item->name) ||
                                    multiId_->decimalText() != QString::number(item->multiId));
        // The question appears only when typed is true, as the right side of the && is not
        // evaluated otherwise. An answer other than Yes, such as closing the box, leaves page and
        // item alone.
        if (typed && ShowMessage(this,
                                 QStringLiteral("Loading %1 replaces the name and number typed on this page. Load it?")
                                     .arg(QFileInfo(file).fileName()),
                                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        LoadText(QStringToPath(file));
    });
}

int CDialogCompleteMulti::MarkedRow(const QTreeView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // The row number is a position in the list as filled last, so it has to be used before the
    // next Fill.
    return selected.isEmpty() ? -1 : selected.front().row();
}

void CDialogCompleteMulti::LoadFromObject()
{
    CCompleteMulti *item = EditedPart();
    if (!item) return;
    // The page connects no slot to its text changes, so it fills its controls without the loading
    // flag the gear and land tile pages need.
    Fill(components_, componentRows_, item->components.get());
    Fill(blocks_, blockRows_, item->blocks.get());
    SetScript(componentScript_, item->componentScript);
    SetScript(deedScript_, item->deedScript);
    SetScript(script_, item->script);
    SetText(name_, ToQString(item->name));
    multiId_->SetDecimal(QString::number(item->multiId));
}

void CDialogCompleteMulti::StoreToObject()
{
    CCompleteMulti *item = EditedPart();
    if (!item) return;
    // Writes the texts straight into the item. Components and blocks are left out, as the
    // MultiPage functions change them on the item itself.
    item->name = ToCp1252(name_->text());
    item->multiId = ParseLeadingInt(multiId_->decimalText().toStdString());
    item->componentScript = ScriptOf(componentScript_);
    item->deedScript = ScriptOf(deedScript_);
    item->script = ScriptOf(script_);
}

void CDialogCompleteMulti::LoadText(const std::filesystem::path &path)
{
    CCompleteMulti *item = EditedPart();
    if (!item) return;
    // A failed load ends here without a reload, so what was typed stays in the controls.
    if (!Report(this, MultiPage::LoadText(*item, path))) return;
    LoadFromObject();
}

QUARNEL_REGISTER_PAGE(CDialogCompleteMulti);

} // namespace quarnel::ui
