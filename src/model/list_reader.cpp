/*
 * Replays a deferred list from a kept starting archive: each rewind makes a fresh reading archive
 * from it, and the read errors caught in Next come back as a failed Result.
 */
#include "model/list_reader.h"

#include <new>

namespace quarnel {

ListReader::ListReader(const Archive &loaded, const CArrayFlashObj &list, const Archive::ListStart &start)
    : start_(start), origin_(std::make_unique<Archive>(loaded, start)), elementClass_(list.ElementClass()),
      acceptsNull_(list.AcceptsNullElements())
{
    Rewind();
}

void ListReader::Rewind()
{
    archive_ = std::make_unique<Archive>(*origin_, start_);
    read_ = 0;
}

Result<std::unique_ptr<CFlashObj>> ListReader::Next()
{
    if (AtEnd()) return std::unique_ptr<CFlashObj>{};
    try {
        auto element = archive_->ReadObject(elementClass_);
        if (!element && !acceptsNull_) archive_->Fail("a list element is missing");
        // Counted only once the read went through, so a failed element leaves AtEnd false.
        ++read_;
        return element;
    } catch (const ArchiveReadError &error) {
        return Fail(error.what());
    } catch (const ArchiveError &) {
        return Fail("Unexpected file format.");
    } catch (const std::bad_alloc &) {
        return Fail("Unexpected file format.");
    }
}

} // namespace quarnel
