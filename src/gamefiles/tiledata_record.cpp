/*
 * Fetches a single item record from a tiledata table by working out its offset, so the rest of the
 * table stays unread. ReadClientTileDataRecord finds and opens the file in a client folder and
 * passes it on as a block source; ReadTileDataItemRecord takes the layout from the size, checks
 * the id and reads. Failures of either step come back as a message.
 */
#include "gamefiles/tiledata_record.h"

#include "base/text.h"
#include "gamefiles/original_tiledata.h"

namespace quarnel {

using namespace TileDataLayout;

Result<TileDataItemRecord> ReadTileDataItemRecord(const BlockSource &source, std::int32_t id,
                                                  const std::string &fileName)
{
    const std::uint64_t size = source.size();
    auto format = TileDataFormatOfFile(static_cast<std::size_t>(size), fileName);
    if (!format) return Fail(format.error());
    const std::uint64_t landSize = LandPartSizeOf(*format);
    const std::uint64_t groupSize = GroupSizeOf(*format);
    // The division drops a group cut short at the end, so only items of whole groups count.
    const std::uint64_t items = (size - landSize) / groupSize * kEntriesPerGroup;
    if (id < 0 || static_cast<std::uint64_t>(id) >= items)
        return Fail(Format("%s holds items 0 to 0x%llX; it has no record of item 0x%X.", fileName.c_str(),
                           static_cast<unsigned long long>(items) - 1, static_cast<unsigned>(id)));
    const auto n = static_cast<std::uint64_t>(id);
    // Each group starts with its own header, which the entry's place has to step over: id
    // kEntriesPerGroup gives quotient 1 and remainder 0, the first entry after the second group's
    // header.
    const std::uint64_t offset =
        landSize + n / kEntriesPerGroup * groupSize + kGroupHeaderSize + n % kEntriesPerGroup * EntrySizeOf(*format);
    TileDataItemRecord record;
    record.format = *format;
    if (auto read = source.ReadAt(offset, EntrySizeOf(*format), record.entry); !read)
        return Fail(Format("%s: the record of item 0x%X at offset %llu cannot be read: %s", fileName.c_str(),
                           static_cast<unsigned>(id), static_cast<unsigned long long>(offset), read.error().c_str()));
    return record;
}

Result<TileDataItemRecord> ReadClientTileDataRecord(const std::filesystem::path &folder, std::int32_t id)
{
    const std::filesystem::path path = FindFileNoCase(folder, "TileData.mul");
    RandomAccessFile file;
    if (auto opened = file.Open(path); !opened) return Fail(opened.error());
    const FileBlockSource source(std::move(file));
    return ReadTileDataItemRecord(source, id, path.string());
}

} // namespace quarnel
