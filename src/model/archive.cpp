#include "model/archive.h"

#include "base/text.h"
#include "model/flash_obj.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quarnel {

// Loading reads the number only to step over it; its value is not checked.
void Archive::SerializeSchemaOnly(std::int32_t schema)
{
    if (storing_)
        WriteInt(schema);
    else
        ReadInt();
}

namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::size_t kMaxClassNameLength = 64;
// Deeper nesting than any project has; a file that nests further is damaged
// (and would otherwise exhaust the stack).
constexpr int kMaxDepth = 64;
// Indices must fit the big-tag form, which keeps the top bit for classes.
constexpr std::uint32_t kMaxIndex = 0x7FFFFFFEu;
// What the window reads first after skipped data of at least kLargeSkip
// bytes: a few objects' fields.
constexpr std::size_t kRefillAfterSkip = 512;
constexpr std::size_t kLargeSkip = std::size_t{32} << 10;
// A run of a file shorter than this is read rather than copied: a copy costs
// a system call or two of its own.
constexpr std::uint64_t kMinCopiedRun = std::uint64_t{64} << 10;
// What was stored between two runs is compared with the file only up to this
// length; longer differs in practice anyway.
constexpr std::size_t kMaxComparedGap = std::size_t{64} << 10;
// A long run is handed over in pieces of this length, so that a sink that
// writes behind starts on it early.
constexpr std::uint64_t kRunPiece = std::uint64_t{8} << 20;

// Stores are numbered from 1, so that an object never written carries no
// store's mark; 2^32 stores in one run of the program are out of reach.
std::uint64_t NextStoreNumber()
{
    static std::atomic<std::uint32_t> last{0};
    return std::uint64_t{last.fetch_add(1, std::memory_order_relaxed)} + 1;
}

} // namespace

Archive::Archive() : storing_(true), storeNumber_(NextStoreNumber()) {}

Archive::Archive(ArchiveSink sink, std::size_t flushAt)
    : storing_(true), sink_(std::move(sink)), flushAt_(flushAt), storeNumber_(NextStoreNumber())
{
    // Flushing comes after the write that reaches flushAt, so the extra quarter leaves room for
    // the overshoot without a reallocation.
    buffer_.reserve(flushAt + flushAt / 4);
}

Archive::Archive(std::span<const std::uint8_t> data) : storing_(false), data_(data), total_(data.size()) {}

Archive::Archive(std::shared_ptr<const BlockSource> source, std::size_t window)
    : storing_(false), source_(std::move(source)), windowSize_(std::max<std::size_t>(window, 1)), refill_(windowSize_),
      total_(source_->size())
{}

Archive::Archive(const Archive &loaded, const ListStart &start)
    : storing_(false), source_(loaded.source_), data_(loaded.source_ ? std::span<const std::uint8_t>{} : loaded.data_),
      windowSize_(loaded.windowSize_), refill_(loaded.windowSize_), total_(loaded.total_), nextIndex_(start.nextIndex)
{
    loaded.RequireLoading();
    // Without a source the whole input is the window.
    if (source_)
        windowStart_ = start.offset;
    else
        pos_ = static_cast<std::size_t>(start.offset);
    for (const LoadedClass &cls : loaded.loadedClasses_)
        if (cls.index < start.nextIndex) loadedClasses_.push_back(cls);
}

// Always throws; callers rely on it not returning. Only a loading archive has an input offset
// worth reporting.
void Archive::Fail(const std::string &what) const
{
    if (storing_) throw ArchiveError(what);
    throw ArchiveError(Format("offset %zu: %s", Offset(), what.c_str()));
}

// Without a sink the whole stream stays in buffer_. The run is ended first, because its bytes
// belong between bytes that are still in the buffer.
void Archive::Flush()
{
    if (!sink_) return;
    EndRun();
    if (buffer_.empty()) return;
    if (auto status = sink_(buffer_); !status) throw ArchiveReadError(status.error());
    flushed_ += buffer_.size();
    buffer_.clear();
}

// runAt is the place in buffer_ where the run belongs: the bytes before it were stored earlier,
// those from it on later. run_ is cleared before any work, so a failure leaves no run pending.
void Archive::EndRun()
{
    if (run_.file == nullptr) return;
    const Run run = std::exchange(run_, Run{});
    const auto at = static_cast<std::ptrdiff_t>(run.runAt);
    if (run.length < kMinCopiedRun) {
        const auto length = static_cast<std::size_t>(run.length);
        // Opens room in front of the later bytes: with runAt 100 and length 40, what stood at 100
        // moves to 140 and the run is read into 100 to 139.
        buffer_.insert(buffer_.begin() + at, length, 0);
        if (auto status = run.source->ReadInto(run.offset, {buffer_.data() + run.runAt, length}); !status)
            throw ArchiveReadError(status.error());
        return;
    }
    // The output has to grow in stream order: first the buffered bytes before the run, then the
    // run by the copier. The later bytes stay in buffer_, now at its start.
    if (run.runAt > 0) {
        if (auto status = sink_({buffer_.data(), run.runAt}); !status) throw ArchiveReadError(status.error());
    }
    if (auto status = copier_(*run.file, run.offset, run.length); !status) throw ArchiveReadError(status.error());
    flushed_ += run.runAt + run.length;
    buffer_.erase(buffer_.begin(), buffer_.begin() + at);
}

// True when the file holds, right after the run, the same bytes that were stored since, followed
// by offset. With a run at 1000 of length 500 and 12 bytes stored after it, only offset 1512 can
// continue it, and the file's bytes 1500 to 1511 must equal those 12.
bool Archive::ContinuesRun(const BlockSource &source, std::uint64_t offset)
{
    if (run_.source != &source) return false;
    const std::size_t gap = buffer_.size() - run_.runAt;
    if (gap > kMaxComparedGap || offset != run_.offset + run_.length + gap) return false;
    if (gap == 0) return true;
    compare_.resize(gap);
    // Bytes that cannot be read here end the run; copying reports why.
    if (!source.ReadInto(run_.offset + run_.length, compare_)) return false;
    return std::equal(compare_.begin(), compare_.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(run_.runAt));
}

// Reads the bytes into buffer_ at once, or, when a copier, a sink and a backing file are all
// there, only notes them as a run. The run keeps the address of source, so source has to stay
// alive until EndRun.
void Archive::WriteSourceBytes(const BlockSource &source, std::uint64_t offset, std::size_t count)
{
    if (count == 0) return;
    const RandomAccessFile *file = copier_ && sink_ ? source.BackingFile() : nullptr;
    if (file == nullptr) {
        const std::size_t at = buffer_.size();
        // Read straight into the buffer: its memory is kept from one piece
        // to the next, so this costs no allocation.
        buffer_.resize(at + count);
        if (auto status = source.ReadInto(offset, {buffer_.data() + at, count}); !status) {
            buffer_.resize(at);
            Fail(status.error());
        }
        if (buffer_.size() >= flushAt_) Flush();
        return;
    }
    if (ContinuesRun(source, offset)) {
        // The run takes in the gap as well: length 500, a gap of 12 and count 300 make 812. The
        // gap's bytes then leave the buffer, or they would be written twice.
        run_.length += (buffer_.size() - run_.runAt) + count;
        buffer_.resize(run_.runAt);
        // Whole pieces go out now and the remainder becomes the new run: of 20 MiB, 16 are copied
        // and 4 are kept. EndRun leaves the buffer empty here, so the rest starts at 0.
        if (run_.length >= kRunPiece) {
            const std::uint64_t kept = run_.length % kRunPiece;
            run_.length -= kept;
            const Run rest{run_.source, run_.file, run_.offset + run_.length, kept, 0};
            EndRun();
            run_ = rest;
        }
        return;
    }
    // Only one run can be pending. The old one is ended before the flush, and runAt is taken after
    // both, as each changes the buffer's size.
    EndRun();
    if (buffer_.size() >= flushAt_) Flush();
    run_ = Run{&source, file, offset, count, buffer_.size()};
}

std::span<const std::uint8_t> Archive::Take(std::size_t count, const char *what)
{
    RequireLoading();
    if (count <= data_.size() - pos_) {
        auto out = data_.subspan(pos_, count);
        pos_ += count;
        return out;
    }
    const std::uint64_t at = windowStart_ + pos_;
    if (count > total_ - at || !source_) Fail(what);
    // The window moves on to at; a read longer than the window gets a window
    // of its own length (it lies inside the input, so it is bounded by it).
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, refill_), total_ - at));
    // A stretch that keeps being read through earns the full window again.
    refill_ = std::min(refill_ * 2, windowSize_);
    // The window's memory is kept from one move to the next.
    if (window_.size() < length) window_.resize(length);
    data_ = std::span<const std::uint8_t>(window_.data(), length);
    if (auto status = source_->ReadInto(at, {window_.data(), length}); !status) {
        data_ = {};
        throw ArchiveReadError(status.error());
    }
    windowStart_ = at;
    pos_ = count;
    return data_.first(count);
}

void Archive::RequireLoading() const
{
    // A logic_error rather than an ArchiveError, since this is a mistake in the calling code and
    // not a damaged file.
    if (storing_) throw std::logic_error("read from an archive that stores");
}

void Archive::WriteString(const std::string &text)
{
    const auto n = text.size();
    // Up to 254 the length is one byte; 255 to 65533 take 0xFF and a word; from 65534 on, 0xFF,
    // 0xFFFF and 32 bits. The word 0xFFFE is left out because ReadString takes it as the mark of
    // 16-bit text.
    if (n < 255) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<std::uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteUInt(static_cast<std::uint32_t>(n));
    }
    WriteBytes({reinterpret_cast<const std::uint8_t *>(text.data()), n});
}

void Archive::WriteCount(std::uint32_t count)
{
    // 0xFFFF announces the long form, so a count of exactly 65535 has to use that form too.
    if (count < 0xFFFF) {
        WriteWord(static_cast<std::uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteUInt(count);
    }
}

void Archive::WriteSizedBytes(std::span<const std::uint8_t> data)
{
    WriteInt(static_cast<std::int32_t>(data.size()));
    WriteBytes(data);
}

// A class is written in full once and then by index. It takes its index from the same counter as
// the objects, in step with the entries ReadObject adds to loaded_.
void Archive::WriteClassReference(const RuntimeClass *cls)
{
    auto it = storedIndex_.find(cls);
    if (it != storedIndex_.end()) {
        if (it->second < kBigObjectTag) {
            WriteWord(static_cast<std::uint16_t>(kClassTag | it->second));
        } else {
            WriteWord(kBigObjectTag);
            WriteUInt(kBigClassTag | it->second);
        }
        return;
    }
    WriteWord(kNewClassTag);
    WriteWord(cls->schema);
    const std::string name = cls->name;
    WriteWord(static_cast<std::uint16_t>(name.size()));
    writer_.Append({reinterpret_cast<const std::uint8_t *>(name.data()), name.size()});
    storedIndex_.emplace(cls, nextIndex_++);
}

void Archive::WriteObject(CFlashObj *object)
{
    if (object == nullptr) {
        WriteWord(kNullTag);
        return;
    }
    // The mark holds the store's number in its upper half and the object's index in the lower:
    // store 3, index 5 is 0x0000000300000005. Marks of other stores do not match, so they need no
    // clearing. An object met twice becomes a back reference, which ReadObject refuses; each
    // object therefore needs a single owner.
    const std::uint64_t mark = object->storeMark_.load(std::memory_order_relaxed);
    if ((mark >> 32) == storeNumber_) {
        const auto index = static_cast<std::uint32_t>(mark);
        if (index < kBigObjectTag) {
            WriteWord(static_cast<std::uint16_t>(index));
        } else {
            WriteWord(kBigObjectTag);
            WriteUInt(index);
        }
        return;
    }
    WriteClassReference(object->GetRuntimeClass());
    // The index is taken before Serialize, so the object is numbered ahead of the objects inside
    // it, as on loading.
    object->storeMark_.store((storeNumber_ << 32) | nextIndex_++, std::memory_order_relaxed);
    object->Serialize(*this);
    if (buffer_.size() >= flushAt_) Flush();
}

Bytes Archive::ReadBytes(std::size_t count)
{
    RequireLoading();
    // Checked before anything is allocated, so a damaged count cannot ask for more memory than the
    // input has bytes.
    if (count > Remaining()) Fail(Format("%zu bytes expected, the file ends first", count));
    // Long data is read straight from the source, past the window.
    if (source_ && count > windowSize_) {
        Bytes out;
        if (auto status = source_->ReadAt(Offset(), count, out); !status) throw ArchiveReadError(status.error());
        // Set while pos_ still counts, as the position is windowStart_ + pos_. The empty window
        // makes the next Take load from here.
        windowStart_ = Offset() + count;
        data_ = {};
        pos_ = 0;
        return out;
    }
    auto raw = Take(count, "the file ends inside a value");
    return Bytes(raw.begin(), raw.end());
}

Archive::StoredBytes Archive::ReadStoredBytes(std::size_t count)
{
    if (!source_) return {nullptr, 0, ReadBytes(count)};
    RequireLoading();
    StoredBytes out{source_, Offset(), {}};
    SkipBytes(count);
    return out;
}

std::uint64_t Archive::ReadStringLength(bool &wide)
{
    std::uint64_t length = ReadByte();
    wide = false;
    if (length == 0xFF) {
        length = ReadWord();
        if (length == 0xFFFE) {
            // 16-bit characters: a second length prefix follows the marker.
            wide = true;
            length = ReadByte();
            if (length == 0xFF) {
                length = ReadWord();
                if (length == 0xFFFF) length = ReadUInt();
            }
        } else if (length == 0xFFFF) {
            length = ReadUInt();
        }
    }
    if (length > (wide ? Remaining() / 2 : Remaining())) Fail("a text runs past the end of the file");
    return length;
}

std::string Archive::ReadString()
{
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    if (!wide) {
        auto raw = Take(static_cast<std::size_t>(length), "a text runs past the end of the file");
        return std::string(reinterpret_cast<const char *>(raw.data()), raw.size());
    }
    std::string out;
    out.reserve(length);
    for (std::uint64_t i = 0; i < length; ++i) out += Utf16UnitToCp1252(ReadWord());
    return out;
}

void Archive::SkipString()
{
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    SkipBytes(static_cast<std::size_t>(wide ? 2 * length : length));
}

void Archive::SkipBytes(std::size_t count)
{
    RequireLoading();
    if (count > Remaining()) Fail(Format("%zu bytes expected, the file ends first", count));
    if (count <= data_.size() - pos_) {
        pos_ += count;
    } else {
        // Past the window: the bytes are not read at all. What follows large
        // skipped data (the next object's few fields, then more such data) is
        // read a little at a time, so that the data after it is not read
        // either; after small data the window stays as it is.
        windowStart_ = Offset() + count;
        data_ = {};
        pos_ = 0;
        if (count >= kLargeSkip) refill_ = std::min(kRefillAfterSkip, windowSize_);
    }
}

std::uint32_t Archive::ReadCount()
{
    std::uint32_t count = ReadWord();
    if (count == 0xFFFF) count = ReadUInt();
    return count;
}

Bytes Archive::ReadSizedBytes()
{
    std::int32_t size = ReadInt();
    // Cast to size_t, a negative size would become a huge count.
    if (size < 0) Fail("a negative data size");
    return ReadBytes(static_cast<std::size_t>(size));
}

const Archive::LoadedClass *Archive::ReadObjectClass(const RuntimeClass *expected)
{
    RequireLoading();
    std::uint32_t tag = ReadWord();
    if (tag == kNullTag) return nullptr;

    const LoadedClass *loaded = nullptr;
    if (tag == kNewClassTag) {
        std::uint16_t schema = ReadWord();
        std::uint16_t nameLength = ReadWord();
        if (nameLength >= kMaxClassNameLength) Fail("a class name of 64 or more characters");
        auto raw = Take(nameLength, "the file ends inside a class name");
        std::string name(raw.begin(), raw.end());
        const RuntimeClass *cls = ClassRegistry::Instance().Find(name);
        if (cls == nullptr || cls->factory == nullptr) Fail("unknown class \"" + name + "\"");
        if (cls->schema != schema)
            Fail(Format("class %s has schema %u, expected %u", name.c_str(), schema, cls->schema));
        if (nextIndex_ > kMaxIndex) Fail("too many records");
        loaded = &loadedClasses_.emplace_back(LoadedClass{nextIndex_++, cls, ClassRegistry::Instance().SkipperOf(cls)});
    } else {
        std::uint32_t index = tag;
        bool isClass = false;
        if (tag == kBigObjectTag) {
            std::uint32_t big = ReadUInt();
            isClass = (big & kBigClassTag) != 0;
            index = big & ~kBigClassTag;
        } else if (tag & kClassTag) {
            isClass = true;
            index = tag & ~kClassTag;
        }
        if (index == 0 || index >= nextIndex_) Fail(Format("reference to record %u, which was never written", index));
        const auto entry = std::lower_bound(loadedClasses_.begin(), loadedClasses_.end(), index,
                                            [](const LoadedClass &e, std::uint32_t i) { return e.index < i; });
        if (!isClass || entry == loadedClasses_.end() || entry->index != index) {
            // Stored objects are never shared; a back reference would give an
            // object two owners.
            Fail(Format("reference back to object %u", index));
        }
        loaded = &*entry;
    }

    if (expected && !loaded->cls->IsDerivedFrom(expected))
        Fail(Format("a %s where a %s was expected", loaded->cls->name, expected->name));
    if (depth_ >= kMaxDepth) Fail("objects nested too deeply");
    if (nextIndex_ > kMaxIndex) Fail("too many records");
    ++nextIndex_;
    return loaded;
}

std::unique_ptr<CFlashObj> Archive::ReadObject(const RuntimeClass *expected)
{
    const LoadedClass *loaded = ReadObjectClass(expected);
    if (!loaded) return nullptr;
    auto object = loaded->cls->Create();
    ++depth_;
    object->Serialize(*this);
    --depth_;
    return object;
}

bool Archive::SkipObject(const RuntimeClass *expected)
{
    const LoadedClass *loaded = ReadObjectClass(expected);
    if (!loaded) return false;
    ++depth_;
    if (loaded->skip) {
        loaded->skip(*this);
    } else {
        auto object = loaded->cls->Create();
        object->Serialize(*this);
    }
    --depth_;
    return true;
}

} // namespace quarnel
