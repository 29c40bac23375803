#include "model/flash_obj.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

const RuntimeClass CFlashObj::kClass = {"CFlashObj", 0, []() -> CFlashObj * { return new CFlashObj(); }, nullptr};
QUARNEL_IMPLEMENT_CLASS(CArrayFlashObj, CFlashObj, 0);

namespace {
constexpr std::int32_t kFlashObjSchema = 2;
constexpr std::int32_t kArraySchema = 1;
} // namespace

void CFlashObj::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kFlashObjSchema);
        ar.WriteInt(version);
    } else {
        std::int32_t schema = ar.ReadInt();
        if (schema >= 2) version = ar.ReadInt();
    }
}

void CFlashObj::FillListView(ReportList &) {}
void CFlashObj::InsertTreeItem(TreeControl &, TreeItem) {}
void CFlashObj::CopyFrom(const CFlashObj &) {}
void CFlashObj::UpdateTreeItem(TreeControl &, TreeItem) {}
void CFlashObj::DrawThumbnail(DrawSurface &, const Rect &) {}
void CFlashObj::AddToThumbnailList(ThumbnailList &) {}
Size CFlashObj::GetThumbnailSize() const { return {32, 32}; }
void CFlashObj::UnlockContent() {}
const char *CFlashObj::GetViewClass() const { return "CFormView"; }
const char *CFlashObj::GetDialogClass() const { return "CTabDialog"; }
int CFlashObj::GetImageIndex() const { return Icon::Folder; }
std::string CFlashObj::GetWindowTitle() const
{
    return Format("[%s] Override GetWindowTitle", GetRuntimeClass()->name);
}
void CFlashObj::AddTabs(TabControl &) {}

CArrayFlashObj::~CArrayFlashObj() { DeleteAll(); }

void CArrayFlashObj::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kArraySchema);
        ar.WriteInt(static_cast<std::int32_t>(elements_.size()));
        for (const auto &element : elements_) ar.WriteObject(element.get());
    } else {
        ar.ReadInt();
        std::int32_t count = ar.ReadInt();
        // No reserve: the count comes from the file; each element read proves
        // its bytes exist.
        for (std::int32_t i = 0; i < count; ++i) {
            auto element = ar.ReadObject(ElementClass());
            if (!element && !AcceptsNullElements()) ar.Fail("a list element is missing");
            Add(std::move(element));
        }
    }
}

std::string CArrayFlashObj::GetWindowTitle() const { return "List of items"; }

CFlashObj *CArrayFlashObj::AddNew() { return nullptr; }

void CArrayFlashObj::RemoveAndDelete(CFlashObj *element)
{
    if (!element) return;
    std::erase_if(elements_, [element](const auto &held) { return held.get() == element; });
}

void CArrayFlashObj::DeleteAll() { elements_.clear(); }

void CArrayFlashObj::InsertAt(int i, std::unique_ptr<CFlashObj> element)
{
    elements_.insert(elements_.begin() + i, std::move(element));
}

std::unique_ptr<CFlashObj> CArrayFlashObj::TakeAt(int i)
{
    std::unique_ptr<CFlashObj> taken = std::move(elements_[static_cast<std::size_t>(i)]);
    elements_.erase(elements_.begin() + i);
    return taken;
}

void CArrayFlashObj::BatchImport() {}

void CArrayFlashObj::AssignVersion(std::int32_t v)
{
    for (CFlashObj *element : *this)
        if (element && element->version == -1) element->version = v;
}

void CArrayFlashObj::ChangeVersion(std::int32_t from, std::int32_t to)
{
    for (CFlashObj *element : *this)
        if (element && element->version == from) element->version = to;
}

void CArrayFlashObj::AddElementsToThumbnailList(ThumbnailList &list)
{
    if (elements_.empty()) return;
    Size cell = elements_.front()->GetThumbnailSize();
    list.SetCellSize(cell.width, cell.height);
    for (CFlashObj *element : *this) element->AddToThumbnailList(list);
}

void CArrayFlashObj::InsertFolderTreeItem(TreeControl &tree, TreeItem parent, const char *label, bool sort)
{
    TreeItem node = tree.InsertItem(parent, label, Icon::Folder, Icon::Folder, this);
    for (CFlashObj *element : *this)
        if (element) element->InsertTreeItem(tree, node);
    if (sort) tree.SortChildren(node);
}

void CArrayFlashObj::UpdateFolderTreeItem(TreeControl &tree, TreeItem item, const char *label)
{
    tree.SetItemText(item, label);
    tree.DeleteChildren(item);
    for (CFlashObj *element : *this)
        if (element) element->InsertTreeItem(tree, item);
    tree.SortChildren(item);
}

std::unique_ptr<CFlashObj> RuntimeClass::Create() const
{
    return factory ? std::unique_ptr<CFlashObj>(factory()) : nullptr;
}

ClassRegistry &ClassRegistry::Instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(const RuntimeClass *record) { classes_.emplace(record->name, record); }

void ClassRegistry::Register(std::initializer_list<const RuntimeClass *> records)
{
    for (const RuntimeClass *record : records) Register(record);
}

const RuntimeClass *ClassRegistry::Find(std::string_view name) const
{
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

} // namespace quarnel
