#pragma once
// CFlashObj is the base of every project object and loaded client file; its
// virtual operations let trees, lists, views and the project file treat all
// objects alike. CArrayFlashObj is the owning list of such objects.

#include "model/controls.h"
#include "model/runtime_class.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quarnel {

class Archive;

// Indices into the shared icon list.
namespace Icon {
inline constexpr int Empty = 0;
inline constexpr int Folder = 1;
inline constexpr int FolderOpen = 2;
inline constexpr int CyanFolder = 3;
inline constexpr int Diamond = 4;
inline constexpr int Sword = 5;
inline constexpr int Checklist = 6;
inline constexpr int FilmStrip = 7;
inline constexpr int Question = 8;
inline constexpr int Script = 9;
inline constexpr int Crystal = 10;
inline constexpr int MulFile = 11;
inline constexpr int FramedDiamond = 12;
inline constexpr int CrossedSwords = 13;
inline constexpr int RedCreature = 14;
inline constexpr int BlueCreature = 15;
inline constexpr int House = 16;
inline constexpr int ColourBars = 17;
inline constexpr int Globe = 18;
inline constexpr int Count = 20;
} // namespace Icon

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

class CFlashObj {
public:
    CFlashObj() = default;
    virtual ~CFlashObj() = default;
    CFlashObj(const CFlashObj &) = delete;
    CFlashObj &operator=(const CFlashObj &) = delete;

    // Objects are many and small (a big project holds hundreds of thousands):
    // they come from large slabs kept for them rather than one by one from
    // the heap.
    static void *operator new(std::size_t size);
    static void operator delete(void *object, std::size_t size) noexcept;

    static const RuntimeClass kClass;

    // The virtual operations, in table order.
    virtual const RuntimeClass *GetRuntimeClass() const { return &kClass; }
    virtual void Serialize(Archive &ar);
    // Steps over what Serialize loads, as a class's skipper does for the
    // CFlashObj part (see ClassRegistry::RegisterSkipper).
    static void SkipStored(Archive &ar);
    virtual void FillListView(ReportList &list);
    virtual void InsertTreeItem(TreeControl &tree, TreeItem parent);
    virtual void CopyFrom(const CFlashObj &other);
    virtual void UpdateTreeItem(TreeControl &tree, TreeItem item);
    virtual void DrawThumbnail(DrawSurface &surface, const Rect &rect);
    virtual void AddToThumbnailList(ThumbnailList &list);
    virtual Size GetThumbnailSize() const;
    virtual void UnlockContent();
    // Names of the form view and edit page classes; null for none.
    virtual const char *GetViewClass() const;
    virtual const char *GetDialogClass() const;
    virtual int GetImageIndex() const;
    virtual std::string GetWindowTitle() const;
    virtual void AddTabs(TabControl &tabs);

    bool IsKindOf(const RuntimeClass *cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    // Content version; -1 while unassigned.
    std::int32_t version = -1;

private:
    friend class Archive;
    // The number of the store that wrote this object last (high half) and
    // the object's index in it (low half): a store finds an object it wrote
    // already here instead of in a table of every object.
    std::atomic<std::uint64_t> storeMark_{0};
};

class CArrayFlashObj : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CArrayFlashObj)
public:
    CArrayFlashObj() = default;
    ~CArrayFlashObj() override;

    void Serialize(Archive &ar) override;
    std::string GetWindowTitle() const override;

    // Operations added by lists.
    virtual CFlashObj *AddNew();
    // Removes element from the list and destroys it; an element the list
    // does not hold belongs to someone else and is left alone.
    virtual void RemoveAndDelete(CFlashObj *element);
    virtual void DeleteAll();
    virtual void BatchImport();

    void AssignVersion(std::int32_t v);
    void ChangeVersion(std::int32_t from, std::int32_t to);

    // The list takes ownership; a null element stands for an empty slot.
    void Add(std::unique_ptr<CFlashObj> element) { elements_.push_back(std::move(element)); }
    // Puts element before position i (0 to size()); the list takes ownership.
    void InsertAt(int i, std::unique_ptr<CFlashObj> element);
    // Takes element i out of the list and hands it to the caller.
    std::unique_ptr<CFlashObj> TakeAt(int i);

    int size() const { return static_cast<int>(elements_.size()); }
    bool empty() const { return elements_.empty(); }
    CFlashObj *at(int i) const { return elements_[static_cast<std::size_t>(i)].get(); }

    // Walks the elements as plain pointers; the list keeps them.
    class Iterator {
    public:
        using Base = std::vector<std::unique_ptr<CFlashObj>>::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = CFlashObj *;
        using difference_type = std::ptrdiff_t;
        using pointer = CFlashObj *const *;
        using reference = CFlashObj *;

        Iterator() = default;
        explicit Iterator(Base at) : at_(at) {}
        CFlashObj *operator*() const { return at_->get(); }
        Iterator &operator++()
        {
            ++at_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator &other) const = default;

    private:
        Base at_;
    };
    Iterator begin() const { return Iterator(elements_.begin()); }
    Iterator end() const { return Iterator(elements_.end()); }

    // The element class that Serialize accepts on loading.
    virtual const RuntimeClass *ElementClass() const { return &CFlashObj::kClass; }
    // Whether a null reference may stand for an element in the stored form.
    virtual bool AcceptsNullElements() const { return false; }

protected:
    // Lists of the project: the cell size from the first element, then every
    // element adds itself.
    void AddElementsToThumbnailList(ThumbnailList &list);
    // Lists of the project in the tree: a folder named label with a node per
    // element under it (sorted by label where sort says so).
    void InsertFolderTreeItem(TreeControl &tree, TreeItem parent, const char *label, bool sort);
    // The folder's label again and its elements anew, sorted.
    void UpdateFolderTreeItem(TreeControl &tree, TreeItem item, const char *label);

private:
    std::vector<std::unique_ptr<CFlashObj>> elements_;
};

// Typed view over a list whose elements are all of class T.
template <class T> T *ElementAs(const CArrayFlashObj &list, int i) { return static_cast<T *>(list.at(i)); }

} // namespace quarnel
