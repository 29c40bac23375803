#pragma once
// The elements of a list left in the project file it was read from (see
// Archive::deferListElements), read again one at a time, so that a caller
// going through a long list once holds one element at a time.

#include "base/result.h"
#include "model/archive.h"
#include "model/flash_obj.h"

#include <memory>

namespace quarnel {

class ListReader {
public:
    // The list's elements as loaded (the archive that read list) noted them;
    // loaded may go once this is made.
    ListReader(const Archive &loaded, const CArrayFlashObj &list, const Archive::ListStart &start);

    std::int32_t Count() const { return start_.count; }
    // Back to the first element.
    void Rewind();
    // The next element; null past the last, or for a null element of a list
    // that holds them (AtEnd tells the two apart). A file that no longer
    // reads as it did fails with the file's error.
    Result<std::unique_ptr<CFlashObj>> Next();
    bool AtEnd() const { return read_ >= start_.count; }

private:
    Archive::ListStart start_;
    // What the list's start reads with: the source and the classes before it.
    std::unique_ptr<Archive> origin_;
    const RuntimeClass *elementClass_;
    bool acceptsNull_;
    std::unique_ptr<Archive> archive_;
    std::int32_t read_ = 0;
};

} // namespace quarnel
