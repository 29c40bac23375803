#include "ui/views/list_window.h"

#include "edit/change_taken_back.h"
#include "edit/list_edits.h"
#include "items/list_entry.h"
#include "model/flash_obj.h"
#include "model/update_hint.h"
#include "ui/controls/find_controls.h"
#include "ui/shell/icons.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace quarnel::ui {

CListFormView::CListFormView(CFlashObj &object, ProjectDocument *project, bool showText, bool showImage,
                             QWidget *parent)
    : ListFormBase(parent), object_(object), list_(dynamic_cast<CArrayFlashObj *>(&object)), project_(project),
      watch_(project, &object)
{
    setObjectName(QStringLiteral("144"));
    setWindowIcon(IconPixmap(object.GetImageIndex()));

    QPushButton *add = AddButton(QStringLiteral("New"), "1059", 0);
    QPushButton *remove = AddButton(QStringLiteral("Delete"), "1056", 1);
    QPushButton *batch = AddButton(QStringLiteral("Batch Import"), "1068", 2);
    // Client files belong to no project and stay as they are.
    for (QPushButton *button : {add, remove, batch}) button->setEnabled(project != nullptr && list_ != nullptr);
    connect(add, &QPushButton::clicked, this, &CListFormView::New);
    connect(remove, &QPushButton::clicked, this, &CListFormView::Delete);
    connect(batch, &QPushButton::clicked, this, &CListFormView::BatchImport);

    rows_.SetIconProvider([](int image) { return QIcon(IconPixmap(image)); });
    reportList()->setModel(&rows_);
    connect(reportList()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CListFormView::selectionChanged);
    connect(thumbnailList(), &GridControl::selectionChanged, this, &CListFormView::selectionChanged);
    ConnectLists();
    if (project)
        connect(project, &ProjectDocument::updated, this, [this](QWidget *sender, const UpdateHint *hint) {
            if (sender != this) Update(hint);
        });

    Refill();
    SetShowImage(showImage);
    SetShowText(showText);
    LayOut();
}

void CListFormView::Refill()
{
    FillLists();
    if (!currentFilter().KeepsAll()) ApplyFilter(currentFilter());
    UpdateCaption();
    ShowCount();
}

void CListFormView::FillLists()
{
    rows_.BeginFill();
    rows_.Clear();
    object_.FillListView(rows_);
    rows_.EndFill();
    rows_.ApplyTo(*reportList());
    // The elements may be gone already (a refresh after a removal): nothing
    // shown is touched.
    thumbnailList()->RemoveAll(false);
    object_.AddToThumbnailList(*thumbnailList());
    totalRows_ = rows_.RowCount();
    narrowed_ = false;
}

std::optional<std::int64_t> CListFormView::RowNumber(int row) const
{
    return ListEntryNumber(rows_.ObjectAt(row), rows_.TextAt(row, 0));
}

void CListFormView::ApplyFilter(const EntryFilter &filter)
{
    // Narrowing starts again from every row: an earlier filter's rows are
    // gone from the lists.
    if (narrowed_) FillLists();
    if (filter.KeepsAll()) return;
    std::vector<bool> keep(static_cast<std::size_t>(rows_.RowCount()), false);
    std::vector<const CFlashObj *> kept;
    for (int row = 0; row < rows_.RowCount(); ++row) {
        const CFlashObj *element = rows_.ObjectAt(row);
        bool match = filter.Matches(RowNumber(row), ListEntryName(element));
        for (int column = 0; !match && column < std::max(1, rows_.ColumnCount()); ++column)
            match = filter.GetKind() == EntryFilter::Kind::Text && filter.MatchesName(rows_.TextAt(row, column));
        keep[static_cast<std::size_t>(row)] = match;
        if (match && element) kept.push_back(element);
    }
    // A thumbnail shows an element of a kept row, or stands beside its row.
    const auto &items = thumbnailList()->items();
    std::vector<bool> keepItems(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i)
        keepItems[i] = items[i].object ? std::find(kept.begin(), kept.end(), items[i].object) != kept.end()
                                       : i < keep.size() && keep[i];
    rows_.KeepRows(keep);
    thumbnailList()->KeepItems(keepItems);
    narrowed_ = true;
}

int CListFormView::RowOfNumber(std::int64_t number) const
{
    for (int row = 0; row < rows_.RowCount(); ++row)
        if (RowNumber(row) == number) return row;
    return -1;
}

QString CListFormView::EntryStatus(int row) const
{
    if (row < 0 || row >= rows_.RowCount()) return {};
    const QString name = ToQString(ListEntryName(rows_.ObjectAt(row)));
    if (const auto number = RowNumber(row)) return EntryNumberText(*number, name);
    return ToQString(rows_.TextAt(row, 0));
}

void CListFormView::UpdateCaption()
{
    // A list's caption counts its elements.
    setWindowTitle(ToQString(object_.GetWindowTitle()));
}

void CListFormView::New()
{
    if (!project_ || !list_) return;
    // The rows and thumbnail follow from the document's notice, as in every
    // other window of the project.
    Apply(AddNewElement(*list_));
}

void CListFormView::Delete()
{
    if (!project_ || !list_) return;
    Apply(RemoveChosenElements(*list_, SelectedRowElements()));
}

std::vector<CFlashObj *> CListFormView::SelectedRowElements() const
{
    std::vector<CFlashObj *> elements;
    for (int row : SelectedRows())
        if (CFlashObj *element = rows_.ObjectAt(row))
            if (std::find(elements.begin(), elements.end(), element) == elements.end()) elements.push_back(element);
    return elements;
}

std::vector<CFlashObj *> CListFormView::SelectedElements() const
{
    std::vector<CFlashObj *> elements = SelectedRowElements();
    if (elements.empty())
        if (CFlashObj *element = thumbnailList()->selectedObject()) elements.push_back(element);
    return elements;
}

void CListFormView::Apply(std::unique_ptr<Edit> edit)
{
    if (!edit || !project_) return;
    if (Status status = project_->Apply(std::move(edit)); !status) ShowMessage(this, ToQString(status.error()));
}

void CListFormView::BatchImport()
{
    if (!project_ || !list_) return;
    // The dialogs fill the list themselves: most only append; the animation
    // importer also fills and empties the slots of its list, which takes its
    // whole content back (kept only for such a list: a list of patch entries
    // may hold thousands of blocks).
    ListsBefore appended({list_});
    std::optional<ContentBefore> content;
    if (list_->AcceptsNullElements()) content.emplace(*list_);
    list_->BatchImport();
    auto edit = appended.TakeBack("Batch Import");
    if (!edit && content) edit = content->TakeBack("Batch Import");
    if (Status status = project_->ApplyTakenBack(std::move(edit)); !status)
        ShowMessage(this, ToQString(status.error()));
}

void CListFormView::Update(const UpdateHint *hint)
{
    if (gone_) return;
    if (watch_.Gone(hint)) {
        // A list inside a removed item (a creature's animations).
        gone_ = true;
        CloseViewWindowLater(this);
        return;
    }
    if (!hint || !hint->object) {
        Refill();
        return;
    }
    if (!hint->structural) {
        if (hint->changed && hint->object == &object_) {
            // The list took other content (an undone batch import).
            Refill();
            return;
        }
        if (hint->removed) {
            // The object is destroyed: its thumbnail must not be drawn again.
            totalRows_ -= RemoveElement(hint->object);
            ShowCount();
        } else if (hint->changed && rows_.RemoveRowsOf(hint->object) > 0) {
            hint->object->FillListView(rows_);
            hint->object->UnlockContent();
        }
        thumbnailList()->viewport()->update();
        return;
    }
    if (hint->object == &object_ && hint->refresh) {
        Refill();
        return;
    }
    if (hint->object != &object_ || !hint->other) return;
    if (hint->added) {
        // A new element shows whatever the filter: it is what the user made.
        const int before = rows_.RowCount();
        hint->other->FillListView(rows_);
        hint->other->AddToThumbnailList(*thumbnailList());
        totalRows_ += rows_.RowCount() - before;
        if (list_ && list_->size() == 1) DefaultCellSize();
        UpdateCaption();
    } else if (hint->removed) {
        // An element the filter hid had its row all the same.
        const int removed = RemoveElement(hint->other);
        totalRows_ -= narrowed_ ? std::max(1, removed) : removed;
        UpdateCaption();
    }
    ShowCount();
}

int CListFormView::RemoveElement(const CFlashObj *element)
{
    CVorpObjListCtrl &thumbnails = *thumbnailList();
    const auto &items = thumbnails.items();
    const bool ownThumbnail =
        std::any_of(items.begin(), items.end(), [element](const auto &item) { return item.object == element; });
    std::vector<int> rows;
    for (int row = 0; row < rows_.RowCount(); ++row)
        if (rows_.ObjectAt(row) == element) rows.push_back(row);
    rows_.RemoveRowsOf(element);
    if (ownThumbnail) {
        thumbnails.RemoveObject(element);
        return static_cast<int>(rows.size());
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) thumbnails.RemoveAt(*row);
    return static_cast<int>(rows.size());
}

void CListFormView::DefaultCellSize()
{
    if (!list_ || list_->empty()) return;
    const Size cell = list_->at(0)->GetThumbnailSize();
    thumbnailList()->SetCellSize(cell.width, cell.height);
}

void CListFormView::ReportDoubleClicked()
{
    // Each selected row that has an object is opened, not just the one under the mouse. Rows that
    // carry only a value give null and are skipped.
    for (int row : SelectedRows())
        if (CFlashObj *element = rows_.ObjectAt(row)) emit openObject(element);
}

void CListFormView::ThumbnailDoubleClicked()
{
    if (CFlashObj *element = thumbnailList()->selectedObject()) emit openObject(element);
}

} // namespace quarnel::ui
