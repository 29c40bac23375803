/*
 * Packs elements of a project's list into bytes that describe themselves, reads such bytes back,
 * and builds the edits that paste or cut them. Storing writes the magic, the schema, the list's
 * class name and the count, then the elements, all through one Archive; reading takes them in the
 * same order and stops at the first thing that does not fit. The class name that comes back is
 * what ListOfClass compares with a project's lists to find the target of a paste. Archive errors
 * end here as failed results.
 */
#include "edit/object_clipboard.h"

#include "base/text.h"
#include "edit/batch.h"
#include "edit/list_edits.h"
#include "model/archive.h"
#include "model/flash_obj.h"
#include "project/classes.h"
#include "project/library_doc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quarnel {

namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'N', 'L', 'C'};
constexpr std::int32_t kSchema = 1;
constexpr const char *kBadData = "The clipboard does not hold Quarnel objects";

// The list class a header names, which must be a registered list.
const RuntimeClass *ListClassNamed(const std::string &name)
{
    const RuntimeClass *cls = ClassRegistry::Instance().Find(name);
    // The name comes out of clipboard data, so it is checked before anything is created from it:
    // the class must be registered, have a factory and derive from CArrayFlashObj.
    if (!cls || !cls->factory || !cls->IsDerivedFrom(&CArrayFlashObj::kClass)) return nullptr;
    return cls;
}

} // namespace

Result<Bytes> StoreClipboardObjects(const CArrayFlashObj &list, const std::vector<CFlashObj *> &elements)
{
    RegisterAllClasses();
    try {
        Archive ar;
        ar.WriteBytes(kMagic);
        ar.WriteInt(kSchema);
        ar.WriteString(list.GetRuntimeClass()->name);
        ar.WriteCount(static_cast<std::uint32_t>(elements.size()));
        for (CFlashObj *element : elements) ar.WriteObject(element);
        return ar.TakeBuffer();
    } catch (const ArchiveError &error) {
        // The raw bytes of a block still in its project file could not be
        // read from there.
        return Fail(error.what());
    }
}

std::string DescribeClipboardObjects(const std::vector<CFlashObj *> &elements)
{
    std::string text = "Quarnel:";
    // Titles A and B give "Quarnel: A; B"; with no elements only the prefix is left. The pointers
    // are used unchecked, so none may be null.
    for (std::size_t i = 0; i < elements.size(); ++i) text += (i == 0 ? " " : "; ") + elements[i]->GetWindowTitle();
    return text;
}

Result<ClipboardObjects> ReadClipboardObjects(std::span<const std::uint8_t> data)
{
    RegisterAllClasses();
    ClipboardObjects read;
    try {
        Archive ar(data);
        const Bytes magic = ar.ReadBytes(sizeof kMagic);
        if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) ar.Fail("no Quarnel clipboard header");
        if (const std::int32_t schema = ar.ReadInt(); schema != kSchema)
            ar.Fail(Format("clipboard schema %d is not known", schema));
        read.listClass = ar.ReadString();
        const RuntimeClass *listClass = ListClassNamed(read.listClass);
        if (!listClass) ar.Fail("\"" + read.listClass + "\" is not a list");
        // A sample list is created only to ask it for its element class, which ReadObject is then
        // given for each object.
        const std::unique_ptr<CFlashObj> sample = listClass->Create();
        const auto *sampleList = dynamic_cast<const CArrayFlashObj *>(sample.get());
        if (!sampleList) ar.Fail("\"" + read.listClass + "\" is not a list");
        const RuntimeClass *elementClass = sampleList->ElementClass();
        const std::uint32_t count = ar.ReadCount();
        // Every object takes bytes: a count beyond them is damage, not a
        // reason to reserve memory.
        if (count > ar.Remaining()) ar.Fail(Format("%u objects cannot fit in what follows", count));
        for (std::uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CFlashObj> object = ar.ReadObject(elementClass);
            // A null object fails the whole read, so objects holds no null pointers; PasteObjects
            // relies on that when it asks the front one for its title.
            if (!object) ar.Fail("an empty object");
            read.objects.push_back(std::move(object));
        }
        if (ar.Remaining() != 0) ar.Fail("bytes after the last object");
    } catch (const ArchiveError &error) {
        // The objects read so far belong to the local result and are destroyed with it, so the
        // caller gets all of them or none.
        return Fail(std::string(kBadData) + " (" + error.what() + ").");
    } catch (const std::bad_alloc &) {
        return Fail(std::string(kBadData) + " (too large).");
    }
    return read;
}

CArrayFlashObj *ListOfClass(const CLibraryDoc &project, const std::string &listClass)
{
    // Null entries are passed over. The names must be equal, so a list of a derived class does not
    // match.
    for (CArrayFlashObj *list : project.Lists())
        if (list && listClass == list->GetRuntimeClass()->name) return list;
    return nullptr;
}

bool IsProjectList(const CLibraryDoc &project, const CFlashObj *list)
{
    // Kept in a local so that begin and end belong to the same vector.
    const std::vector<CArrayFlashObj *> lists = project.Lists();
    return list && std::find(lists.begin(), lists.end(), list) != lists.end();
}

std::unique_ptr<Edit> PasteObjects(CArrayFlashObj &list, std::vector<std::unique_ptr<CFlashObj>> objects)
{
    if (objects.empty()) return nullptr;
    // The title has to be read before the loop below moves the objects into their edits. Three
    // objects give "Paste 3 objects".
    const std::string name = objects.size() == 1 ? "Paste " + objects.front()->GetWindowTitle()
                                                 : Format("Paste %d objects", static_cast<int>(objects.size()));
    auto batch = std::make_unique<Batch>(name);
    for (std::unique_ptr<CFlashObj> &object : objects)
        batch->Add(std::make_unique<AddElement>(list, std::move(object), name));
    return batch;
}

std::unique_ptr<Edit> CutObjects(CArrayFlashObj &list, std::vector<CFlashObj *> elements)
{
    return RemoveChosenElements(list, std::move(elements), "Cut");
}

} // namespace quarnel
