// The patch file reader on arbitrary bytes: a damaged file is refused with a
// reason; a file that reads gives entries inside the file that write back and
// read again to the same entries.

#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto read = ReadVerdataBytes({data, size});
    if (!read) {
        if (read.error().empty()) std::abort();
        return 0;
    }
    std::vector<CVerdata *> entries;
    for (const auto &e : *read) {
        if (!e->content || e->position < 0 || e->size < 0 ||
            static_cast<std::uint64_t>(e->position) + static_cast<std::uint64_t>(e->size) > size ||
            e->content->bytes().size() != static_cast<std::size_t>(e->size))
            std::abort();
        entries.push_back(e.get());
    }
    std::vector<std::int32_t> fileIds, blockIds, extras;
    std::vector<Bytes> contents;
    for (CVerdata *e : entries) {
        fileIds.push_back(e->fileId);
        blockIds.push_back(e->blockId);
        extras.push_back(e->extra);
        contents.push_back(e->content->bytes());
    }

    auto written = WriteVerdataBytes(entries);
    if (!written) std::abort();
    auto again = ReadVerdataBytes(*written);
    if (!again || again->size() != entries.size()) std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CVerdata &e = *(*again)[i];
        if (e.fileId != fileIds[i] || e.blockId != blockIds[i] || e.extra != extras[i] ||
            e.content->bytes() != contents[i])
            std::abort();
    }

    // What the viewers do with a loaded file: decode every entry.
    COriginalVerdata original;
    original.AddEntries(std::move(*read));
    CArrayFlashObj borrowed;
    original.CopyEntriesTo(borrowed);
    for (CFlashObj *object : borrowed) {
        auto *entry = static_cast<CVerdata *>(object);
        (void)entry->content->Lock();
        entry->content->Unlock();
    }
    borrowed.ReleaseAll();
    return 0;
}
