// The patch file reader on arbitrary bytes: a damaged file is refused with a
// reason; a file that reads gives entries inside the file (which may share
// bytes) that write back and read again to the same entries.

#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quarnel;

namespace {

void CheckWriteBack(const std::vector<CVerdata *> &entries)
{
    std::vector<std::int32_t> fileIds, blockIds, extras;
    std::vector<Bytes> contents;
    for (CVerdata *e : entries) {
        fileIds.push_back(e->fileId);
        blockIds.push_back(e->blockId);
        extras.push_back(e->extra);
        auto bytes = e->content->ReadBytes();
        // A tiledata group reads no further than its records.
        if (!bytes || bytes->size() > static_cast<std::size_t>(e->size)) std::abort();
        contents.push_back(std::move(*bytes));
    }

    auto written = WriteVerdataBytes(entries);
    if (!written) std::abort();
    auto again = ReadVerdataBytes(*written);
    if (!again || again->size() != entries.size()) std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CVerdata &e = *(*again)[i];
        if (e.fileId != fileIds[i] || e.blockId != blockIds[i] || e.extra != extras[i] ||
            e.content->ReadBytes().value() != contents[i])
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto read = ReadVerdataBytes({data, size});
    if (!read) {
        if (read.error().empty()) std::abort();
        return 0;
    }
    std::vector<CVerdata *> entries;
    std::uint64_t total = 0;
    for (const auto &e : *read) {
        if (!e->content || e->position < 0 || e->size < 0 ||
            static_cast<std::uint64_t>(e->position) + static_cast<std::uint64_t>(e->size) > size)
            std::abort();
        total += static_cast<std::uint64_t>(e->size);
        entries.push_back(e.get());
    }
    // Entries sharing bytes are written each on its own: keep the write-back
    // check to files whose entries stay small together.
    if (total <= (std::uint64_t{1} << 22)) CheckWriteBack(entries);

    // What the viewers and the compile do with a loaded file: decode every
    // entry, tiledata groups included, one at a time.
    COriginalVerdata original;
    original.AddEntries(std::move(*read));
    std::vector<CVerdata *> lent = original.LendEntries();
    for (CFlashObj *object : *original.sectionList) lent.push_back(static_cast<CVerdata *>(object));
    for (CVerdata *entry : lent) {
        // A failure must say what went wrong.
        if (auto locked = entry->content->Lock(); !locked && locked.error().empty()) std::abort();
        entry->content->Unlock();
    }
    return 0;
}
