#pragma once
// The project file archive: little-endian primitives, length-prefixed text,
// counts, and object records that name their class the first time it occurs
// and refer back to earlier classes by index afterwards.
//
// Loading reads from a buffer and throws ArchiveError on any malformed input;
// only ReadArchive (and the project reader above it) catch it, so a failed
// load never leaves a partly read object behind.

#include "base/byte_io.h"
#include "model/runtime_class.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace quarnel {

class CFlashObj;

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Archive {
public:
    // An archive that stores into its own buffer.
    Archive();
    // An archive that loads from data (which must outlive it).
    explicit Archive(std::span<const std::uint8_t> data);
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }

    // Storing.
    void WriteByte(std::uint8_t v) { writer_.u8(v); }
    void WriteWord(std::uint16_t v) { writer_.u16(v); }
    void WriteInt(std::int32_t v) { writer_.i32(v); }
    void WriteUInt(std::uint32_t v) { writer_.u32(v); }
    void WriteBytes(std::span<const std::uint8_t> data) { writer_.bytes(data); }
    void WriteString(const std::string &text);
    void WriteCount(std::uint32_t count);
    // Raw data of known size: the size as an int, then the bytes.
    void WriteSizedBytes(std::span<const std::uint8_t> data);
    void WriteObject(CFlashObj *object);
    const Bytes &buffer() const { return buffer_; }
    Bytes TakeBuffer() { return std::move(buffer_); }

    // Loading.
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::int32_t ReadInt();
    std::uint32_t ReadUInt();
    Bytes ReadBytes(std::size_t count);
    std::string ReadString();
    std::uint32_t ReadCount();
    Bytes ReadSizedBytes();
    // A new object of class expected (or a subclass), or null for a null
    // reference. A reference back to an object already read is refused:
    // every stored object has exactly one owner.
    std::unique_ptr<CFlashObj> ReadObject(const RuntimeClass *expected);
    template <class T> std::unique_ptr<T> ReadObjectOf()
    {
        auto object = ReadObject(&T::kClass);
        return std::unique_ptr<T>(static_cast<T *>(object.release()));
    }
    std::size_t remaining() const { return reader_.remaining(); }
    std::size_t offset() const { return reader_.offset(); }

    [[noreturn]] void Fail(const std::string &what) const;

private:
    void RequireLoading() const;
    void WriteClassReference(const RuntimeClass *cls);

    bool storing_;
    Bytes buffer_;
    ByteWriter writer_{buffer_};
    ByteReader reader_;
    int depth_ = 0;
    std::uint32_t nextIndex_ = 1;
    // Storing: what has an index already.
    std::unordered_map<const void *, std::uint32_t> storedIndex_;
    // Loading: what each index names (a class record, or an object).
    struct LoadedEntry {
        const RuntimeClass *cls = nullptr;
        bool isObject = false;
    };
    std::vector<LoadedEntry> loaded_;
};

} // namespace quarnel
