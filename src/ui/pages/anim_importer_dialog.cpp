/*
 * Runs a modal window that copies animation entries from an opened source into a target list,
 * which is changed in place. Opening a source empties the views of the old one, hands the path to
 * importer_ and ends in RebuildList, which fills the ID rows and the thumbnails. The add and
 * remove actions call importer_ and then RefreshTarget, which reloads the target rows and emits
 * targetChanged. The thumbnails point at blocks that live with importer_, so they must be emptied
 * before the source changes and before the dialog dies. A host object at the end lets other code
 * open the window through an interface.
 */
#include "ui/pages/anim_importer_dialog.h"

#include "app/app_context.h"
#include "blocks/block.h"
#include "gamefiles/original_files.h"
#include "model/config.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/controls/object_list.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/original_file_prompt.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quarnel::ui {

namespace {

constexpr int kPreviewHeight = 170;

QTreeView *NewReportList(QWidget *parent, const char *id, ReportListModel *model)
{
    QTreeView *list = NewReportView(parent, QString::fromLatin1(id), model);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole rows are selected, because selectedRows() in SelectedRowsOf reports only rows that are
    // selected across all their columns.
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

// Gives the row numbers in ascending order, whatever order they were clicked in: picking 7 and
// then 3 gives {3, 7}. Callers rely on this when they take front() as the topmost selected row.
// The list must already have its model, since a view without one has no selection model.
std::vector<int> SelectedRowsOf(const QTreeView &list)
{
    std::vector<int> rows;
    for (const QModelIndex &index : list.selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A disabled edit box marks where a preview goes; the animation control
// takes its place.
CXAnimCtrl *NewPreview(QWidget *parent, QBoxLayout &layout, const char *id)
{
    auto *placeholder = new QLineEdit(parent);
    placeholder->setObjectName(QString::fromLatin1(id));
    placeholder->setEnabled(false);
    placeholder->setMinimumHeight(kPreviewHeight);
    placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout.addWidget(placeholder);
    auto *preview = new CXAnimCtrl(parent);
    preview->AttachToPlaceholder(placeholder);
    preview->setFixedHeight(kPreviewHeight);
    return preview;
}

} // namespace

// The controls exist only once BuildControls has run, so the starting texts, the cell size and the
// first RefreshTarget come after it. That refresh also emits targetChanged, but nothing is
// connected to the signal yet.
CDialogAnimBatch::CDialogAnimBatch(CArrayBlockAnim &target, LastFolders &folders, QWidget *parent,
                                   const COriginalFiles *originals)
    : QDialog(parent), importer_(target), folders_(folders), originals_(originals)
{
    setObjectName(QStringLiteral("153"));
    setWindowTitle(QStringLiteral("Animation importer"));
    BuildControls();
    steps_->setText(QStringLiteral("1"));
    begin_->setText(QStringLiteral("0"));
    end_->setText(QStringLiteral("999999"));
    thumbnails_->SetCellSize(128, 64);
    RefreshTarget();
    resize(sizeHint());
}

// The clearing has to happen in this body: importer_ is a member and is destroyed right after it,
// while the child widgets live on until the QWidget base destructor deletes them.
CDialogAnimBatch::~CDialogAnimBatch()
{
    // The thumbnails show the source's blocks, which go with the importer.
    thumbnails_->RemoveAll(false);
}

QPushButton *CDialogAnimBatch::Button(const QString &text, const char *id)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them. With this off, Enter in an edit field goes to OK, the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *CDialogAnimBatch::Edit(const QString &text, const char *id, int width)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setFixedWidth(width);
    return edit;
}

// Builds three columns: the source with stretch 3, the transfer buttons at their own width and the
// target with stretch 2. Spare width is therefore shared 3 to 2 between the outer columns.
void CDialogAnimBatch::BuildControls()
{
    auto *top = new QHBoxLayout(this);

    // The source: where it comes from, which entries, the lists, the preview.
    auto *source = new QVBoxLayout;
    top->addLayout(source, 3);
    auto *buttons = new QHBoxLayout;
    source->addLayout(buttons);
    const struct {
        const char *text, *id;
        AnimRange range;
    } kClientButtons[] = {{"ALL", "1120", AnimRange::All},
                          {"HIGH", "1122", AnimRange::High},
                          {"LOW", "1123", AnimRange::Low},
                          {"GEAR", "1124", AnimRange::Gear}};
    for (const auto &b : kClientButtons) {
        QPushButton *button = Button(QString::fromLatin1(b.text), b.id);
        // The range is copied into the lambda, as b refers to a local table that is gone by the
        // time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, range = b.range] { OpenClient(range); });
        buttons->addWidget(button);
    }
    QPushButton *verdata = Button(QStringLiteral("VERDATA"), "1126");
    connect(verdata, &QPushButton::clicked, this,
            [this] { OpenFile("*.mul", "Mul Files (*.mul)", &AnimImporter::OpenPatchFile); });
    buttons->addWidget(verdata);
    QPushButton *uop = Button(QStringLiteral("UOP"), "1127");
    connect(uop, &QPushButton::clicked, this,
            [this] { OpenFile("*.uop", "UOP Files (*.uop)", &AnimImporter::OpenUopFile); });
    buttons->addWidget(uop);
    buttons->addStretch();

    auto *range = new QGridLayout;
    source->addLayout(range);
    gump_ = Edit({}, "1133", 70);
    high_ = Edit({}, "1134", 70);
    low_ = Edit({}, "1135", 70);
    begin_ = Edit({}, "1132", 70);
    end_ = Edit({}, "1131", 70);
    steps_ = Edit({}, "1129", 40);
    range->addWidget(new QLabel(QStringLiteral("Gear from Gump"), this), 0, 0);
    range->addWidget(gump_, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("High from ID"), this), 0, 2);
    range->addWidget(high_, 0, 3);
    range->addWidget(new QLabel(QStringLiteral("Low from ID"), this), 0, 4);
    range->addWidget(low_, 0, 5);
    range->addWidget(new QLabel(QStringLiteral("Begin:"), this), 1, 0, Qt::AlignRight);
    range->addWidget(begin_, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("End:"), this), 1, 2, Qt::AlignRight);
    range->addWidget(end_, 1, 3);
    range->addWidget(new QLabel(QStringLiteral("Steps:"), this), 1, 4, Qt::AlignRight);
    range->addWidget(steps_, 1, 5);
    range->setColumnStretch(6, 1);
    // Typing in one of these three fields turns the text into an entry range and writes it to
    // Begin and End. Those two have no handler of their own, so nothing feeds back, and the list
    // itself waits for the next rebuild.
    connect(gump_, &QLineEdit::textChanged, this,
            [this](const QString &text) { SetBodyRange(AnimRangeOfGearGump(ToCp1252(text))); });
    connect(high_, &QLineEdit::textChanged, this,
            [this](const QString &text) { SetBodyRange(AnimRangeOfHighBody(ToCp1252(text))); });
    connect(low_, &QLineEdit::textChanged, this,
            [this](const QString &text) { SetBodyRange(AnimRangeOfLowBody(ToCp1252(text))); });

    auto *listButtons = new QHBoxLayout;
    source->addLayout(listButtons);
    QPushButton *rebuild = Button(QStringLiteral("Rebuild List"), "1130");
    connect(rebuild, &QPushButton::clicked, this, &CDialogAnimBatch::RebuildList);
    QPushButton *clear = Button(QStringLiteral("Clear the list"), "1125");
    connect(clear, &QPushButton::clicked, this, &CDialogAnimBatch::ClearList);
    listButtons->addWidget(rebuild);
    listButtons->addWidget(clear);
    listButtons->addStretch();

    auto *lists = new QHBoxLayout;
    source->addLayout(lists, 1);
    sourceRows_ = new ReportListModel(this);
    sourceList_ = NewReportList(this, "1119", sourceRows_);
    // The numbers need far less than the column's width.
    sourceList_->setFixedWidth(120);
    // The ID column is inserted 200 wide into a list only 120 wide, which would otherwise bring up
    // a horizontal scroll bar.
    sourceList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(sourceList_, &QTreeView::doubleClicked, this, &CDialogAnimBatch::SourceDoubleClicked);
    lists->addWidget(sourceList_);
    thumbnails_ = new CVorpObjListCtrl(this);
    thumbnails_->setObjectName(QStringLiteral("1154"));
    connect(thumbnails_, &CVorpObjListCtrl::doubleClicked, this, &CDialogAnimBatch::ThumbnailDoubleClicked);
    lists->addWidget(thumbnails_, 1);

    auto *cells = new QHBoxLayout;
    source->addLayout(cells);
    const struct {
        const char *text, *id;
        int width, height;
    } kCellButtons[] = {
        {"def", "1060", 128, 64}, {"32", "1144", 32, 32}, {"64", "1145", 64, 64}, {"128", "1146", 128, 128}};
    for (const auto &b : kCellButtons) {
        QPushButton *button = Button(QString::fromLatin1(b.text), b.id);
        button->setFixedWidth(44);
        connect(button, &QPushButton::clicked, this,
                [this, w = b.width, h = b.height] { thumbnails_->SetCellSize(w, h); });
        cells->addWidget(button);
    }
    cells->addStretch();
    QPushButton *toBmp = Button(QStringLiteral("To bmp"), "1147");
    connect(toBmp, &QPushButton::clicked, this, &CDialogAnimBatch::ExportSelected);
    cells->addWidget(toBmp);
    sourcePreview_ = NewPreview(this, *source, "1094");

    // The transfers between the two lists.
    auto *middleColumn = new QWidget(this);
    middleColumn->setMinimumWidth(130);
    auto *middle = new QVBoxLayout(middleColumn);
    middle->setContentsMargins(0, 0, 0, 0);
    top->addWidget(middleColumn);
    middle->addSpacing(60);
    const struct {
        const char *text, *id;
        void (CDialogAnimBatch::*action)();
    } kRemoveButtons[] = {{"Add a -No Anim-", "1142", &CDialogAnimBatch::AddNoAnim},
                          {"Selected <<", "1140", &CDialogAnimBatch::RemoveSelected},
                          {"All <<", "1141", &CDialogAnimBatch::RemoveAll}};
    for (const auto &b : kRemoveButtons) {
        QPushButton *button = Button(QString::fromLatin1(b.text), b.id);
        connect(button, &QPushButton::clicked, this, b.action);
        middle->addWidget(button);
    }
    middle->addSpacing(30);
    QPushButton *addSelected = Button(QStringLiteral(">> Selected"), "1138");
    connect(addSelected, &QPushButton::clicked, this, &CDialogAnimBatch::AddSelected);
    middle->addWidget(addSelected);
    QPushButton *addRun = Button(QStringLiteral(">>"), "1139");
    connect(addRun, &QPushButton::clicked, this, &CDialogAnimBatch::AddRun);
    middle->addWidget(addRun);
    auto *countRow = new QHBoxLayout;
    count_ = Edit(QStringLiteral("1"), "1128", 50);
    countRow->addWidget(count_);
    countRow->addWidget(new QLabel(QStringLiteral("items"), this));
    middle->addLayout(countRow);
    middle->addSpacing(30);
    QPushButton *asType = Button(QStringLiteral(">> As TYPE"), "1143");
    connect(asType, &QPushButton::clicked, this, &CDialogAnimBatch::AddAsType);
    middle->addWidget(asType);
    middle->addStretch();

    // The target.
    auto *target = new QVBoxLayout;
    top->addLayout(target, 2);
    targetRows_ = new ReportListModel(this);
    targetList_ = NewReportList(this, "1121", targetRows_);
    connect(targetList_, &QTreeView::doubleClicked, this, &CDialogAnimBatch::TargetDoubleClicked);
    target->addWidget(targetList_, 1);
    targetPreview_ = NewPreview(this, *target, "1095");
    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    okRow->addWidget(ok);
    target->addLayout(okRow);
}

// ------------------------------------------------------------------ sources

void CDialogAnimBatch::ForgetSourceViews()
{
    thumbnails_->RemoveAll(false);
    sourcePreview_->RemoveFrames();
}

void CDialogAnimBatch::ShowFailure(const Status &status)
{
    if (!status) ShowMessage(this, ToQString(status.error()), QMessageBox::Critical);
}

void CDialogAnimBatch::OpenClient(AnimRange range)
{
    // The client's animations already loaded as originals are the ones meant:
    // their folder is opened without a question.
    const std::filesystem::path loaded =
        originals_ ? originals_->SourceOf(OriginalKind::Anim) : std::filesystem::path();
    // Only the folder of the loaded file is used, and a bare file name has an empty parent:
    // "data/anim.mul" opens "data", while "anim.mul" opens ".".
    if (!loaded.empty()) {
        ForgetSourceViews();
        ShowFailure(importer_.OpenSource(loaded.parent_path().empty() ? "." : loaded.parent_path(), range));
        RebuildList();
        return;
    }
    const QString dataFile = AskOriginalFile(folders_, this, "Anim.mul", "Anim Files (Anim.mul) (*.mul)");
    if (dataFile.isEmpty()) return;
    // Cancelling this second question leaves importer_ and its source as they were; the rebuild
    // below then only lists that source again with the current range.
    if (const QString index = AskOriginalFile(folders_, this, "Anim.Idx", "Anim Index (Anim.idx) (*.idx)");
        !index.isEmpty()) {
        ForgetSourceViews();
        ShowFailure(importer_.OpenClientFiles(QStringToPath(dataFile), QStringToPath(index), range));
    }
    RebuildList();
}

void CDialogAnimBatch::OpenFile(const char *defaultName, const char *filter,
                                Status (AnimImporter::*opener)(const std::filesystem::path &))
{
    const QString path = AskOriginalFile(folders_, this, defaultName, filter);
    if (path.isEmpty()) return;
    // The old views go before the opener runs, because it can replace the blocks they show. After
    // a failure RebuildList still runs: the source that was kept fills the emptied views again,
    // and without a source it returns at once.
    ForgetSourceViews();
    ShowFailure((importer_.*opener)(QStringToPath(path)));
    RebuildList();
}

void CDialogAnimBatch::OpenSource(const QString &path, AnimRange range)
{
    ForgetSourceViews();
    ShowFailure(importer_.OpenSource(QStringToPath(path), range));
    RebuildList();
}

// -------------------------------------------------------------- source list

void CDialogAnimBatch::SetBodyRange(const AnimEntryRange &range)
{
    begin_->setText(QString::number(range.begin));
    end_->setText(QString::number(range.end));
}

void CDialogAnimBatch::FillSourceRows()
{
    sourceRows_->BeginFill();
    sourceRows_->Clear();
    sourceRows_->InsertColumn("ID", 200);
    importer_.FillSourceList(*sourceRows_);
    sourceRows_->EndFill();
    sourceRows_->ApplyTo(*sourceList_);
    // Set after ApplyTo, so that several rows can be picked whatever selection mode that call
    // leaves on the view.
    sourceList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Lists the entries of the current source again, with the Begin, End and Steps texts handed to
// importer_ unparsed. Rows and thumbnails are both filled after the same rebuild, and
// ThumbnailDoubleClicked relies on the two having the same order. Qt stacks override cursors, so
// the one set here needs exactly one restore.
void CDialogAnimBatch::RebuildList()
{
    if (!importer_.Source()) return;
    ForgetSourceViews();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    importer_.RebuildList(ToCp1252(begin_->text()), ToCp1252(end_->text()), ToCp1252(steps_->text()));
    FillSourceRows();
    importer_.AddThumbnails(*thumbnails_);
    QApplication::restoreOverrideCursor();
}

// Empties the rows only. The thumbnails stay until the next rebuild or opened source, so until
// then a thumbnail can have an index with no row.
void CDialogAnimBatch::ClearList()
{
    importer_.ClearList();
    FillSourceRows();
}

std::vector<int> CDialogAnimBatch::SelectedSourceRows() const { return SelectedRowsOf(*sourceList_); }
std::vector<int> CDialogAnimBatch::SelectedTargetRows() const { return SelectedRowsOf(*targetList_); }

// Shows block in control, or leaves control empty when block is null or cannot be locked. Frames
// are rendered at the control's size less 2 each way, so a preview 170 high gets frames 168 high;
// max keeps both sizes at 1 or more when the control has hardly any room. The lock is held until
// the method returns, and so covers the rendering.
void CDialogAnimBatch::Preview(CXAnimCtrl &control, CBlockAnim *block)
{
    control.RemoveFrames();
    const int width = std::max(1, control.width() - 2);
    const int height = std::max(1, control.height() - 2);
    control.SetFrameSize(width, height);
    if (!block) return;
    // A malformed entry shows what could be decoded of it.
    BlockLock lock(*block);
    if (!lock) return;
    std::vector<Picture> canvases;
    block->RenderFrames(canvases, width, height);
    for (const Picture &canvas : canvases) control.AddFrame(canvas);
    control.update();
    control.Play();
}

// With several rows selected the topmost one is shown, even if another was clicked. A row without
// a block leaves the preview as it was.
void CDialogAnimBatch::SourceDoubleClicked()
{
    const std::vector<int> rows = SelectedSourceRows();
    if (rows.empty()) return;
    if (CBlockAnim *block = importer_.RowBlock(rows.front())) Preview(*sourcePreview_, block);
}

void CDialogAnimBatch::ThumbnailDoubleClicked(int index)
{
    // One index serves both the thumbnail and the row, which holds while both come from the same
    // rebuild. The check against the row count turns away thumbnails left over after ClearList.
    if (index < 0 || index >= sourceRows_->rowCount()) return;
    const QModelIndex row = sourceRows_->index(index, 0);
    // The row joins the selection and becomes its mark.
    sourceList_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sourceList_->scrollTo(row);
    if (auto *block = dynamic_cast<CBlockAnim *>(thumbnails_->items()[static_cast<std::size_t>(index)].object))
        Preview(*sourcePreview_, block);
}

void CDialogAnimBatch::TargetDoubleClicked()
{
    const std::vector<int> rows = SelectedTargetRows();
    if (rows.empty()) return;
    if (auto *block = dynamic_cast<CBlockAnim *>(targetRows_->ObjectAt(rows.front()))) Preview(*targetPreview_, block);
}

// ------------------------------------------------------------------ target

void CDialogAnimBatch::RefreshTarget()
{
    // Reloads all target rows, so an action must read the selected row numbers before it calls
    // this. The signal goes out last, when a listener can already see the new rows.
    targetRows_->BeginFill();
    targetRows_->Clear();
    importer_.Target().FillListView(*targetRows_);
    targetRows_->EndFill();
    targetRows_->ApplyTo(*targetList_);
    targetList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    emit targetChanged();
}

void CDialogAnimBatch::AddSelected()
{
    const std::vector<int> rows = SelectedSourceRows();
    const Status added = importer_.AddSelected(rows);
    // The refresh comes before the message, so that the window behind the box shows the target as
    // the call left it, whether or not it succeeded.
    RefreshTarget();
    ShowFailure(added);
}

void CDialogAnimBatch::AddRun()
{
    const std::vector<int> rows = SelectedSourceRows();
    // The run starts at the topmost selected row: with rows 3 and 7 selected and "5" in the field,
    // importer_ gets 3 and "5". Without a selection it gets -1. The count is passed on as text, so
    // judging it is left to importer_.
    const Status added = importer_.AddRun(rows.empty() ? -1 : rows.front(), ToCp1252(count_->text()));
    RefreshTarget();
    ShowFailure(added);
}

void CDialogAnimBatch::AddAsType()
{
    const Status added = importer_.AddAsType();
    RefreshTarget();
    ShowFailure(added);
}

void CDialogAnimBatch::AddNoAnim()
{
    importer_.AddNoAnim();
    RefreshTarget();
}

void CDialogAnimBatch::RemoveSelected()
{
    // The preview may be showing an entry that is about to be removed, so its frames go first. The
    // row numbers are read before RefreshTarget, while they still match the target.
    targetPreview_->RemoveFrames();
    importer_.RemoveSelected(SelectedTargetRows());
    RefreshTarget();
}

void CDialogAnimBatch::RemoveAll()
{
    targetPreview_->RemoveFrames();
    importer_.RemoveAll();
    RefreshTarget();
}

void CDialogAnimBatch::ExportSelected()
{
    const std::optional<QString> folder = AskFolder(this, FolderToQString(folders_.compile));
    if (!folder) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<ExtractReport> written = importer_.ExportSelected(SelectedSourceRows(), QStringToPath(*folder));
    // Restored before any message, so that the box does not open under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written) ShowMessage(this, ToQString(written.error()), QMessageBox::Critical);
}

// -------------------------------------------------------------- entry point

void ExecAnimationImporter(CArrayBlockAnim &target, QWidget *parent)
{
    // The result of exec is not needed: each action has already changed target, so Escape and OK
    // leave the same list. AppContext must exist, as the folders and the originals come from it.
    CDialogAnimBatch dialog(target, AppContext::Get().LastFolders(), parent, &AppContext::Get().Originals());
    dialog.exec();
}

namespace {

class DialogHost : public AnimBatchHost {
public:
    void OpenAnimationImporter(CArrayBlockAnim &target) override
    {
        // The active window may itself be a dialog above the main window, so it is preferred as
        // parent and the importer stays in front of it.
        QWidget *parent = QApplication::activeWindow();
        if (!parent && AppContext::Exists()) parent = AppContext::Get().MainWindow();
        ExecAnimationImporter(target, parent);
    }
};

} // namespace

} // namespace quarnel::ui

// The host is a function-local static, made on the first call and kept until the program ends, so
// the pointer handed over stays valid.
QUARNEL_INSTALL_COMMANDS(InstallAnimationImporter)
{
    static quarnel::ui::DialogHost host;
    quarnel::SetAnimBatchHost(&host);
}
