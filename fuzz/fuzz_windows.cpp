// The clipboard's objects on arbitrary bytes: reading must fail with a
// message or give objects that store again to the same bytes.

#include "edit/object_clipboard.h"
#include "model/flash_obj.h"
#include "model/runtime_class.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto read = quarnel::ReadClipboardObjects({data, size});
    if (!read) {
        if (read.error().empty()) std::abort();
        return 0;
    }
    // The class name comes from the bytes, so a successful read must already have ensured that it
    // is registered and makes a CArrayFlashObj. Nothing is added to this list here; it is only the
    // list argument of both stores.
    const quarnel::RuntimeClass *listClass = quarnel::ClassRegistry::Instance().Find(read->listClass);
    if (!listClass) std::abort();
    auto list = listClass->Create();
    auto *asList = dynamic_cast<quarnel::CArrayFlashObj *>(list.get());
    if (!asList) std::abort();
    std::vector<quarnel::CFlashObj *> objects;
    for (const auto &object : read->objects) objects.push_back(object.get());
    const auto stored = quarnel::StoreClipboardObjects(*asList, objects);
    if (!stored) std::abort();
    auto again = quarnel::ReadClipboardObjects(*stored);
    if (!again || again->objects.size() != objects.size()) std::abort();
    std::vector<quarnel::CFlashObj *> second;
    for (const auto &object : again->objects) second.push_back(object.get());
    // The two stores are compared with each other, not with the input: bytes A may store as
    // different bytes B, but B must then read and store as B again.
    const auto storedAgain = quarnel::StoreClipboardObjects(*asList, second);
    if (!storedAgain || *storedAgain != *stored) std::abort();
    return 0;
}
