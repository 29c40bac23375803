/*
 * Walks the records of a .uop patch from front to back and keeps the data of animation records.
 * Both public functions wrap their input in a small source class with the same size and Read calls
 * and pass it to one template, so a file on disk and a byte span go through the same checks. The
 * offset only moves forward, and each step is compared with the bytes left before it is taken. The
 * first failed check or read ends the walk with an error, and the records gathered until then are
 * dropped.
 */
#include "gamefiles/uop_file.h"

#include "base/file_io.h"
#include "base/text.h"

#include <limits>

namespace quarnel {

namespace {

// Positioned reads from a file or from memory.
class FileSource {
public:
    // Keeps a reference, so the opened file must outlive this object.
    explicit FileSource(const RandomAccessFile &file) : file_(file) {}
    std::uint64_t size() const { return file_.size(); }
    Status Read(std::uint64_t offset, std::size_t count, Bytes &out) const { return file_.ReadAt(offset, count, out); }

private:
    const RandomAccessFile &file_;
};

class MemorySource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const { return bytes_.size(); }
    Status Read(std::uint64_t offset, std::size_t count, Bytes &out) const
    {
        // Compares count with the room after offset, because offset + count could wrap. With 20
        // bytes, offset 15 and count 6 fail since 6 > 5, while offset 20 and count 0 pass.
        if (offset > bytes_.size() || count > bytes_.size() - offset) return Fail("read past the end");
        const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
        out.assign(first, first + static_cast<std::ptrdiff_t>(count));
        return {};
    }

private:
    std::span<const std::uint8_t> bytes_;
};

template <class Source> Result<std::vector<UopRecord>> ReadRecords(const Source &source, const std::string &name)
{
    const std::uint64_t fileSize = source.size();
    Bytes header;
    if (fileSize < UopLayout::kHeaderSize || !source.Read(0, UopLayout::kHeaderSize, header))
        return Fail(Format("%s: the file is too short for a .uop header (%llu bytes)", name.c_str(),
                           static_cast<unsigned long long>(fileSize)));
    ByteReader headerReader(header);
    headerReader.Seek(UopLayout::kCountOffset);
    const std::uint32_t count = headerReader.U32();

    // No reserve from the count: every record proves its bytes exist first.
    std::vector<UopRecord> records;
    std::uint64_t offset = UopLayout::kHeaderSize;
    Bytes recordHeader;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The offset is never past fileSize here, so the unsigned subtraction cannot wrap.
        if (fileSize - offset < UopLayout::kRecordHeaderSize ||
            !source.Read(offset, UopLayout::kRecordHeaderSize, recordHeader))
            return Fail(Format("%s: offset %llu: record %u of %u runs past the end of the file", name.c_str(),
                               static_cast<unsigned long long>(offset), i, count));
        // Reads 9 of the 13 header bytes; the offset still moves over all 13.
        ByteReader reader(recordHeader);
        const std::uint8_t fileId = reader.U8();
        const std::uint32_t entry = reader.U32();
        const std::uint32_t length = reader.U32();
        offset += UopLayout::kRecordHeaderSize;
        if (length > fileSize - offset)
            return Fail(Format("%s: offset %llu: record %u claims %u bytes, the file has %llu left", name.c_str(),
                               static_cast<unsigned long long>(offset), i, length,
                               static_cast<unsigned long long>(fileSize - offset)));
        if (fileId == UopLayout::kAnimFileId) {
            // Block sizes are signed 32-bit numbers.
            if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
                return Fail(Format("%s: offset %llu: record %u is too large for an animation", name.c_str(),
                                   static_cast<unsigned long long>(offset), i));
            UopRecord record;
            record.entry = entry;
            if (auto status = source.Read(offset, length, record.data); !status)
                return Fail(Format("%s: %s", name.c_str(), status.error().c_str()));
            records.push_back(std::move(record));
        }
        // Skipped and kept records both advance here; a length of 0 leaves the offset at the next
        // record header.
        offset += length;
    }
    return records;
}

} // namespace

Result<std::vector<UopRecord>> ReadUopAnimations(const std::filesystem::path &path)
{
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return Fail(status.error());
    return ReadRecords(FileSource(file), path.filename().string());
}

Result<std::vector<UopRecord>> ReadUopAnimationBytes(std::span<const std::uint8_t> bytes, const std::string &name)
{
    return ReadRecords(MemorySource(bytes), name);
}

} // namespace quarnel
