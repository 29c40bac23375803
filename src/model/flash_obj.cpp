#include "model/flash_obj.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

// Checked builds give every object its own heap block, so that a use after
// free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define QUARNEL_POOL_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define QUARNEL_POOL_OBJECTS 0
#endif
#endif
#if !defined(QUARNEL_POOL_OBJECTS) && (defined(__linux__) || defined(_WIN32))
// The pool relies on mmap and MADV_HUGEPAGE, so other systems use the global heap.
#define QUARNEL_POOL_OBJECTS 1
#endif
#ifndef QUARNEL_POOL_OBJECTS
#define QUARNEL_POOL_OBJECTS 0
#endif

namespace quarnel {

namespace {

#if QUARNEL_POOL_OBJECTS
// Objects up to kLargest bytes, in sizes of kGrain, carved from slabs of
// kSlab bytes that the kernel may back with huge pages: touching new memory a
// small page at a time costs more than reading a project. A freed object's
// place goes to the next object of its size; slabs are kept for the life of
// the program.
class ObjectPool {
public:
    void *Allocate(std::size_t size)
    {
        const std::size_t slot = Slot(size);
        std::lock_guard lock(mutex_);
        if (FreeNode *node = free_[slot]) {
            free_[slot] = node->next;
            return node;
        }
        // Rounds up to whole grains: 40 bytes is slot 2 and takes 48 bytes, which keeps every
        // place aligned to 16.
        const std::size_t bytes = (slot + 1) * kGrain;
        // Before the first slab both pointers are null and the difference is 0, so the first
        // request maps one. Later the unused end of the old slab, less than one place, is given
        // up.
        if (static_cast<std::size_t>(end_ - next_) < bytes) NewSlab();
        void *out = next_;
        next_ += bytes;
        return out;
    }

    void Release(void *object, std::size_t size) noexcept
    {
        const std::size_t slot = Slot(size);
        std::lock_guard lock(mutex_);
        // The link lives in the freed place itself, which even the smallest place of 16 bytes has
        // room for. The place freed last is reused first.
        free_[slot] = new (object) FreeNode{free_[slot]};
    }

    static constexpr std::size_t kLargest = 1024;

private:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::uintptr_t kSlab = std::uintptr_t{2} << 20;
    struct FreeNode {
        FreeNode *next;
    };
    static std::size_t Slot(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

#ifdef _WIN32
    // The system's pages, committed at once.
    void NewSlab()
    {
        void *raw = ::VirtualAlloc(nullptr, kSlab, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (raw == nullptr) throw std::bad_alloc();
        next_ = static_cast<std::uint8_t *>(raw);
        end_ = next_ + kSlab;
    }
#else
    void NewSlab()
    {
        // Twice the size, so that a slab on a boundary of its size lies inside.
        void *raw = ::mmap(nullptr, 2 * kSlab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t slab = (start + kSlab - 1) & ~(kSlab - 1);
        if (slab > start) ::munmap(raw, slab - start);
        if (const std::uintptr_t tail = start + 2 * kSlab - (slab + kSlab); tail > 0)
            ::munmap(reinterpret_cast<void *>(slab + kSlab), tail);
        ::madvise(reinterpret_cast<void *>(slab), kSlab, MADV_HUGEPAGE);
        next_ = reinterpret_cast<std::uint8_t *>(slab);
        end_ = next_ + kSlab;
    }
#endif

    std::mutex mutex_;
    std::array<FreeNode *, kLargest / kGrain> free_{};
    std::uint8_t *next_ = nullptr;
    std::uint8_t *end_ = nullptr;
};

// Never destroyed: objects may still be freed while the program ends.
ObjectPool &Pool()
{
    static auto *pool = new ObjectPool;
    return *pool;
}
#endif

} // namespace

void *CFlashObj::operator new(std::size_t size)
{
#if QUARNEL_POOL_OBJECTS
    if (size <= ObjectPool::kLargest) return Pool().Allocate(size);
#endif
    return ::operator new(size);
}

// The virtual destructor makes size that of the complete object, even through a base pointer. It
// must match the size given to operator new, since it alone decides whether pool or heap takes the
// block back, and in which slot.
void CFlashObj::operator delete(void *object, std::size_t size) noexcept
{
    if (object == nullptr) return;
#if QUARNEL_POOL_OBJECTS
    if (size <= ObjectPool::kLargest) {
        Pool().Release(object, size);
        return;
    }
#else
    (void)size;
#endif
    // The unsized form: not every compiler offers the sized one by default.
    ::operator delete(object);
}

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
        // A schema below 2 has no version field: version keeps its value, and reading an int here
        // would shift everything that follows.
        if (schema >= 2) version = ar.ReadInt();
    }
}

void CFlashObj::SkipStored(Archive &ar)
{
    if (ar.ReadInt() >= 2) ar.ReadInt();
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
    // Classes that windows show name what they show; this is the fallback.
    return PlainClassName(GetRuntimeClass()->name);
}
void CFlashObj::AddTabs(TabControl &) {}

// Inside the destructor this runs the DeleteAll of this class, not a subclass's override.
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
        const bool drop = std::exchange(ar.dropListElements, false);
        const bool defer = std::exchange(ar.deferListElements, false);
        if (defer) ar.deferredLists[this] = ar.MarkList(std::max(count, 0));
        // No reserve: the count comes from the file; each element read proves
        // its bytes exist.
        for (std::int32_t i = 0; i < count; ++i) {
            if (drop || defer) {
                if (!ar.SkipObject(ElementClass()) && !AcceptsNullElements()) ar.Fail("a list element is missing");
                continue;
            }
            auto element = ar.ReadObject(ElementClass());
            if (!element && !AcceptsNullElements()) ar.Fail("a list element is missing");
            Add(std::move(element));
        }
        if (drop) ar.listCounts[this] = std::max(count, 0);
        ar.dropListElements = drop;
        ar.deferListElements = defer;
    }
}

std::string CArrayFlashObj::GetWindowTitle() const { return "List of items"; }

CFlashObj *CArrayFlashObj::AddNew() { return nullptr; }

void CArrayFlashObj::RemoveAndDelete(CFlashObj *element)
{
    // Null would match every empty slot and remove them all.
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
    // The move leaves a null slot for erase to remove, so the object survives; later elements move
    // down by one. The index is not checked and must be below size().
    std::unique_ptr<CFlashObj> taken = std::move(elements_[static_cast<std::size_t>(i)]);
    elements_.erase(elements_.begin() + i);
    return taken;
}

void CArrayFlashObj::BatchImport() {}

// Touches direct elements still at -1, so versions already assigned stay; ChangeVersion(-1, v) has
// the same effect.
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
    // There is no first element to ask for a size, so the control keeps its cell size.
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
    // Sorting comes last because each insertion appends at the end.
    if (sort) tree.SortChildren(node);
}

// Keeps the folder node itself but replaces its children, so handles to the old child nodes must
// not be used afterwards.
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
    // Built on the first call, so registering works during static initialization whatever the
    // order of the source files.
    static ClassRegistry registry;
    return registry;
}

// A record already held under the same name is not replaced.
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
