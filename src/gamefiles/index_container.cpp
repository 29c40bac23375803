// The originals read through a package container instead of an index and a
// data file: the entries found by the names of their numbers, their blocks
// read from the container on demand.

#include "base/text.h"
#include "gamefiles/index_file.h"
#include "gamefiles/package_container.h"

#include <algorithm>

namespace quarnel {

Status COriginalIndexed::LoadContainer(const std::filesystem::path &path)
{
    PackageContainer container;
    if (auto status = container.Open(path); !status) return status;
    if (auto status = LoadContainer(std::move(container)); !status) return status;
    sourcePath_ = path;
    return {};
}

Status COriginalIndexed::LoadContainer(PackageContainer opened)
{
    Clear();
    const ContainerLayout *layout = Layout();
    if (!layout) return Fail(opened.Name() + " holds no entries of this kind.");
    auto container = std::make_shared<const PackageContainer>(std::move(opened));
    dataPath = container->Name();
    const auto entries = container->Entries();
    // A client looks up every number below its own count, or below the
    // container's entry count when that is larger.
    const std::uint64_t slots = std::max<std::uint64_t>(layout->numberCount, entries.size());
    auto find = [&](std::uint32_t record) {
        const PackageEntry *entry = container->Find(layout->entryName(record));
        if (!entry && layout->olderEntryName) entry = container->Find(layout->olderEntryName(record));
        return entry;
    };

    // At most one record per entry of the container: the records take no
    // more than a twelfth of what its table already holds.
    records_.reserve(std::min<std::uint64_t>(entries.size(), slots));
    std::int64_t last = -2;
    for (std::uint64_t record = FirstRecord(); record < slots; ++record) {
        const PackageEntry *entry = find(static_cast<std::uint32_t>(record));
        const auto number = static_cast<std::int32_t>(record - FirstRecord());
        if (!entry || !KeepsRecord(number)) continue;
        const auto place = static_cast<std::uint32_t>(entry - entries.data());
        Bytes start;
        if (ContainerHeaderSize() > 0) {
            // An entry whose start cannot be read is kept all the same: its
            // block reports why when it is read.
            if (auto read = ContainerEntryStart(*container, place)) start = std::move(*read);
        }
        IndexRecord kept = ContainerRecord(number, entry->size, start);
        kept.offset = static_cast<std::int32_t>(place);
        if (number != last + 1) runs_.push_back({EntryCount(), number});
        last = number;
        records_.push_back(kept);
    }
    container_ = std::move(container);
    if (auto status = FinishLoad(); !status) {
        Clear();
        return status;
    }
    return {};
}

Result<Bytes> COriginalIndexed::ContainerEntryStart(const PackageContainer &container, std::uint32_t place) const
{
    const PackageEntry &entry = container.Entries()[place];
    const std::size_t want = std::min<std::size_t>(ContainerHeaderSize(), entry.size);
    // A stored entry gives its first bytes straight from the file; a
    // compressed one is inflated first.
    if (entry.compression == PackageCompression::None && entry.storedSize >= want) {
        Bytes start(want);
        if (auto status = container.Source().ReadInto(entry.DataOffset(), start); !status) return Fail(status.error());
        return start;
    }
    auto bytes = container.Read(entry);
    if (!bytes) return Fail(bytes.error());
    bytes->resize(std::min(bytes->size(), want));
    return std::move(*bytes);
}

Result<std::unique_ptr<CBlock>> COriginalIndexed::ReadContainerBlock(int pos) const
{
    const IndexRecord &record = EntryRecord(pos);
    const auto entries = container_->Entries();
    if (record.offset < 0 || static_cast<std::size_t>(record.offset) >= entries.size())
        return Fail(Format("%s: entry %d is not in the container", container_->Name().c_str(), EntryNumber(pos)));
    auto bytes = container_->Read(entries[static_cast<std::size_t>(record.offset)]);
    if (!bytes) return Fail(bytes.error());
    auto data = ContainerBlockBytes(std::move(*bytes));
    if (!data)
        return Fail(Format("%s: entry %d: %s", std::filesystem::path(container_->Name()).filename().string().c_str(),
                           EntryNumber(pos), data.error().c_str()));
    auto block = CreateBlock(record);
    if (!block) return Fail("this file keeps only its index");
    block->SetData(std::move(*data));
    block->position = record.offset;
    if (auto status = PrepareBlock(*block); !status) return Fail(status.error());
    return block;
}

std::string COriginalIndexed::SourceLabel(const char *pairLabel) const
{
    if (!container_) return pairLabel;
    if (!sourcePath_.empty()) return sourcePath_.filename().string();
    return Layout() ? Layout()->fileName : pairLabel;
}

} // namespace quarnel
