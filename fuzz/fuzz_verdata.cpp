// The patch file reader on arbitrary bytes: a damaged file is refused with a
// reason; a file that reads gives entries inside the file (which may share
// bytes) that write back and read again to the same entries. Art and gump
// entries go through what extraction does with them: decoded as runs and
// written as PNG, a file that reads back to the same pixels.

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata_file.h"
#include "imaging/png_file.h"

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

// Reading the PNG back costs its pixels: only pictures up to this many (the
// writer's path for huge declared pictures is taken by small ones too).
constexpr std::uint64_t kReadBackPixels = std::uint64_t{1} << 14;

void CheckExtraction(const CVerdata &entry)
{
    if (entry.fileId != VerdataFile::Art && entry.fileId != VerdataFile::GumpArt) return;
    auto bytes = entry.content->ReadBytes();
    if (!bytes) std::abort();
    const auto runs =
        entry.fileId == VerdataFile::Art ? DecodeArtRuns(*bytes) : DecodeGumpRuns(*bytes, entry.content->extra);
    if (!runs) return;
    const auto png = EncodePngCheapest(*runs);
    if (!png) std::abort();
    if (static_cast<std::uint64_t>(runs->width()) * static_cast<std::uint64_t>(runs->height()) > kReadBackPixels)
        return;
    const auto back = DecodePng(*png);
    const Picture expected = runs->ToPicture();
    if (!back || back->width() != expected.width() || back->height() != expected.height() ||
        back->hasAlpha() != expected.hasAlpha() || back->pixels() != expected.pixels() ||
        back->alpha() != expected.alpha())
        std::abort();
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
    // Likewise for extraction: entries may all share the same bytes.
    std::uint64_t extracted = 0;
    for (const CVerdata *entry : entries) {
        extracted += static_cast<std::uint64_t>(entry->size);
        if (extracted > (std::uint64_t{1} << 20)) break;
        CheckExtraction(*entry);
    }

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
