#pragma once
// The project file archive: little-endian primitives, length-prefixed text,
// counts, and object records that name their class the first time it occurs
// and refer back to earlier classes by index afterwards.
//
// Loading reads from a buffer, or from a file through a window of fixed size,
// and throws ArchiveError on any malformed input; only the project reader and
// writer catch it, so a failed load never leaves a partly read object behind.
// Storing fills a buffer, which a sink may take in pieces as it grows.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "model/runtime_class.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quarnel {

class CFlashObj;

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The input could not be read (as opposed to being malformed); what() is the
// message for the user.
class ArchiveReadError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// Takes the stored bytes in pieces; a failure ends the store.
using ArchiveSink = std::function<Status(std::span<const std::uint8_t>)>;
// Appends count bytes of file from offset on to what the sink took (inside
// the kernel, without passing through memory); a failure ends the store.
using ArchiveFileCopier =
    std::function<Status(const RandomAccessFile &file, std::uint64_t offset, std::uint64_t count)>;

class Archive {
public:
    // An archive that stores into its own buffer.
    Archive();
    // An archive that stores through sink, a piece whenever the buffer holds
    // about flushAt bytes; Flush hands over the rest.
    Archive(ArchiveSink sink, std::size_t flushAt);
    // An archive that loads from data (which must outlive it).
    explicit Archive(std::span<const std::uint8_t> data);
    // An archive that loads from source through a window of window bytes.
    // Data of known size (ReadStoredBytes) is skipped, not read: its owner
    // reads it from source when it needs it.
    Archive(std::shared_ptr<const BlockSource> source, std::size_t window);
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }
    // For an object with no fields of its own: stores schema, or reads the
    // stored one and drops it.
    void SerializeSchemaOnly(std::int32_t schema);

    // Storing.
    void WriteByte(std::uint8_t v) { writer_.U8(v); }
    void WriteWord(std::uint16_t v) { writer_.U16(v); }
    void WriteInt(std::int32_t v) { writer_.I32(v); }
    void WriteUInt(std::uint32_t v) { writer_.U32(v); }
    void WriteBytes(std::span<const std::uint8_t> data)
    {
        writer_.Append(data);
        if (buffer_.size() >= flushAt_) Flush();
    }
    void WriteString(const std::string &text);
    void WriteCount(std::uint32_t count);
    // Raw data of known size: the size as an int, then the bytes.
    void WriteSizedBytes(std::span<const std::uint8_t> data);
    // The count bytes source holds at offset. With a copier, bytes that lie
    // in a file are copied from there when they and what was stored since
    // the last such bytes are the same as the file's (a project saved with
    // few changes is mostly copied from the file it was read from); other
    // bytes are read into the buffer.
    void WriteSourceBytes(const BlockSource &source, std::uint64_t offset, std::size_t count);
    void SetFileCopier(ArchiveFileCopier copier) { copier_ = std::move(copier); }
    void WriteObject(CFlashObj *object);
    const Bytes &Buffer() const { return buffer_; }
    Bytes TakeBuffer() { return std::move(buffer_); }
    // Hands what the buffer holds to the sink.
    void Flush();
    // How many bytes have been stored so far (where the next one goes).
    std::uint64_t Stored() const { return flushed_ + run_.length + buffer_.size(); }
    // Tells the archive that object's data of known size begins at offset;
    // kept only when keepPlaces is set, for the caller to move the objects
    // onto the file written.
    void NotePlace(CFlashObj *object, std::uint64_t offset)
    {
        if (keepPlaces) places_.emplace_back(object, offset);
    }
    bool keepPlaces = false;
    std::vector<std::pair<CFlashObj *, std::uint64_t>> TakePlaces() { return std::move(places_); }

    // Loading an outline (outlineOnly, set by the reader): the lists that an
    // object reads while dropListElements is set read their elements and
    // drop them, noting only how many there were in listCounts, so that
    // memory stays the same however many elements a list holds. Lists inside
    // the dropped elements are read as usual.
    bool outlineOnly = false;
    bool dropListElements = false;
    std::unordered_map<const CFlashObj *, std::int32_t> listCounts;
    // Loading: the lists that an object reads while deferListElements is set
    // read their elements through (with every check) and drop them, noting
    // in deferredLists where they begin, so that ListReader reads them again
    // one at a time. Lists inside the dropped elements are read as usual.
    struct ListStart {
        std::uint64_t offset = 0;
        std::uint32_t nextIndex = 0;
        std::int32_t count = 0;
    };
    bool deferListElements = false;
    // Set by the reader: the root defers its largest lists.
    bool deferLargeLists = false;
    std::unordered_map<const CFlashObj *, ListStart> deferredLists;
    ListStart MarkList(std::int32_t count) const { return {Offset(), nextIndex_, count}; }
    // An archive that loads again from a list's start, with the source and
    // the classes that loaded had read before it.
    Archive(const Archive &loaded, const ListStart &start);

    // Loading.
    std::uint8_t ReadByte() { return TakeLittleEndian<std::uint8_t>(); }
    std::uint16_t ReadWord() { return TakeLittleEndian<std::uint16_t>(); }
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadUInt()); }
    std::uint32_t ReadUInt() { return TakeLittleEndian<std::uint32_t>(); }
    Bytes ReadBytes(std::size_t count);
    std::string ReadString();
    std::uint32_t ReadCount();
    Bytes ReadSizedBytes();
    // Step over a text, or count bytes, failing as reading them would.
    void SkipString();
    void SkipBytes(std::size_t count);
    // Data of count bytes that its owner may leave in the file: with a source
    // the bytes are skipped and the result names where they lie; otherwise
    // they are read into bytes.
    struct StoredBytes {
        std::shared_ptr<const BlockSource> source;
        std::uint64_t offset = 0;
        Bytes bytes;
    };
    StoredBytes ReadStoredBytes(std::size_t count);
    // A new object of class expected (or a subclass), or null for a null
    // reference. A reference back to an object already read is refused:
    // every stored object has exactly one owner.
    std::unique_ptr<CFlashObj> ReadObject(const RuntimeClass *expected);
    template <class T> std::unique_ptr<T> ReadObjectOf()
    {
        auto object = ReadObject(&T::kClass);
        return std::unique_ptr<T>(static_cast<T *>(object.release()));
    }
    // Reads an object as ReadObject does and drops it: through its class's
    // skipper when it has one, else built and destroyed. False for a null
    // reference.
    bool SkipObject(const RuntimeClass *expected);
    std::size_t Remaining() const { return static_cast<std::size_t>(total_ - Offset()); }
    std::size_t Offset() const { return static_cast<std::size_t>(windowStart_ + pos_); }

    [[noreturn]] void Fail(const std::string &what) const;

private:
    struct LoadedClass {
        std::uint32_t index;
        const RuntimeClass *cls;
        ClassRegistry::Skipper skip;
    };
    // Reads an object record's class reference and checks it against
    // expected; null for a null reference. The object's index is taken.
    const LoadedClass *ReadObjectClass(const RuntimeClass *expected);
    // A text's length prefix, checked against what the input holds.
    std::uint64_t ReadStringLength(bool &wide);
    void RequireLoading() const;
    void WriteClassReference(const RuntimeClass *cls);
    // The next count bytes, valid until the next read; fails with what when
    // the input ends first.
    std::span<const std::uint8_t> Take(std::size_t count, const char *what);
    // A value of T at the read position. Most lie inside the window and are
    // read there without a call (a project holds millions of them).
    template <class T> T TakeLittleEndian()
    {
        const std::span<const std::uint8_t> raw = sizeof(T) <= data_.size() - pos_
                                                      ? data_.subspan(std::exchange(pos_, pos_ + sizeof(T)), sizeof(T))
                                                      : Take(sizeof(T), "the file ends inside a value");
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | (static_cast<T>(raw[i]) << (8 * i)));
        return v;
    }
    // Storing: whether what the buffer holds after the run, followed by the
    // bytes at offset of source, continues the run in source.
    bool ContinuesRun(const BlockSource &source, std::uint64_t offset);
    // Hands the bytes before the run and the run itself over, leaving in the
    // buffer what follows the run; a short run is read into the buffer
    // instead.
    void EndRun();

    bool storing_;
    Bytes buffer_;
    ByteWriter writer_{buffer_};
    ArchiveSink sink_;
    std::size_t flushAt_ = SIZE_MAX;
    std::uint64_t flushed_ = 0;
    // Bytes of a source's file the output takes over as they are, length
    // bytes from offset: they come after the first runAt bytes of the buffer.
    ArchiveFileCopier copier_;
    struct Run {
        const BlockSource *source = nullptr;
        const RandomAccessFile *file = nullptr;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::size_t runAt = 0;
    } run_;
    Bytes compare_;
    // A number of this store, marked on the objects it writes (with each
    // object's index) to find one written twice.
    std::uint64_t storeNumber_ = 0;
    std::vector<std::pair<CFlashObj *, std::uint64_t>> places_;

    // Loading: data_ holds the input from windowStart_ on (all of it without
    // a source); pos_ is the read position in it.
    std::shared_ptr<const BlockSource> source_;
    std::span<const std::uint8_t> data_;
    Bytes window_;
    std::size_t windowSize_ = 0;
    // How much the next move of the window reads: less after skipped data.
    std::size_t refill_ = 0;
    std::uint64_t windowStart_ = 0;
    std::size_t pos_ = 0;
    std::uint64_t total_ = 0;
    int depth_ = 0;
    std::uint32_t nextIndex_ = 1;
    // Storing: the classes that have an index already.
    std::unordered_map<const void *, std::uint32_t> storedIndex_;
    // Loading: the class each class record's index names. Every other index
    // below nextIndex_ names an object, so that nothing is kept per object.
    // In the order read, so by index; a project names a few dozen classes.
    std::vector<LoadedClass> loadedClasses_;
};

} // namespace quarnel
