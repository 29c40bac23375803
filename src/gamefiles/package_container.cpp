#include "gamefiles/package_container.h"

#include "base/text.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_set>
#include <utility>

namespace quarnel {

namespace {

using ull = unsigned long long;

// Entries are read at most this far ahead of what they have proved to hold.
constexpr std::size_t kInflateStep = std::size_t{64} << 10;
// The second stage of compression 3.
constexpr std::size_t kBwtHeaderSize = 4;
constexpr std::size_t kBwtCountsSize = 256 * 4;

// n in at least digits decimal digits, written to out (room for 10 digits or
// digits, whichever is more); returns the length.
std::size_t WriteNumber(char *out, std::uint32_t n, int digits)
{
    char number[10];
    int length = 0;
    do {
        number[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    std::size_t at = 0;
    for (int pad = digits - length; pad > 0; --pad) out[at++] = '0';
    while (length > 0) out[at++] = number[--length];
    return at;
}

// prefix, n in at least digits decimal digits, suffix: a client looks up
// tens of thousands of these when it opens a container, so no formatting
// machinery.
std::string EntryName(std::string_view prefix, std::uint32_t n, int digits, std::string_view suffix)
{
    std::string out(prefix.size() + static_cast<std::size_t>(std::max(10, digits)) + suffix.size(), '\0');
    out.replace(0, prefix.size(), prefix);
    const std::size_t length = WriteNumber(out.data() + prefix.size(), n, digits);
    out.replace(prefix.size() + length, suffix.size(), suffix);
    out.resize(prefix.size() + length + suffix.size());
    return out;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// lookup3's rotation and mix steps, and its final step below (Bob Jenkins,
// public domain).
constexpr std::uint32_t Rot(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Mix(std::uint32_t &a, std::uint32_t &b, std::uint32_t &c)
{
    a -= c, a ^= Rot(c, 4), c += b;
    b -= a, b ^= Rot(a, 6), a += c;
    c -= b, c ^= Rot(b, 8), b += a;
    a -= c, a ^= Rot(c, 16), c += b;
    b -= a, b ^= Rot(a, 19), a += c;
    c -= b, c ^= Rot(b, 4), b += a;
}

// lookup3's final step of count hashes at once (only b and c, the hash, are
// kept): the same steps lane by lane, with nothing between the lanes, so
// that they run as vector code.
void FinalLanes(std::uint32_t *__restrict a, std::uint32_t *__restrict b, std::uint32_t *__restrict c,
                std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t x = a[k], y = b[k], z = c[k];
        z ^= y, z -= Rot(y, 14);
        x ^= z, x -= Rot(z, 11);
        y ^= x, y -= Rot(x, 25);
        z ^= y, z -= Rot(y, 16);
        x ^= z, x -= Rot(z, 4);
        y ^= x, y -= Rot(x, 14);
        z ^= y, z -= Rot(y, 24);
        b[k] = y;
        c[k] = z;
    }
}

std::uint32_t Word(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Word64(const std::uint8_t *p) { return Word(p) | (std::uint64_t{Word(p + 4)} << 32); }

std::string HashText(std::uint64_t hash) { return Format("0x%016llX", static_cast<ull>(hash)); }

// Where a container is written: a file through the atomic writer, or memory.
class PackageSink {
public:
    virtual ~PackageSink() = default;
    virtual Status Write(std::span<const std::uint8_t> data) = 0;
    // Copies count bytes of source from offset on.
    virtual Status Copy(const BlockSource &source, std::uint64_t offset, std::uint64_t count) = 0;
};

class MemorySink : public PackageSink {
public:
    Status Write(std::span<const std::uint8_t> data) override
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return {};
    }
    Status Copy(const BlockSource &source, std::uint64_t offset, std::uint64_t count) override
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(count));
        return source.ReadInto(offset, std::span<std::uint8_t>(bytes).subspan(at));
    }
    Bytes bytes;
};

// Tables and entries are gathered and written in pieces that end on a
// multiple of kPiece in the file: the system then caches the new file in
// large pages, and a reader that maps it soon after (a listing of a container
// just written) touches them many times faster than the pages of writes of
// one entry each.
class FileSink : public PackageSink {
public:
    explicit FileSink(AtomicFileWriter &writer) : writer_(writer) {}
    Status Write(std::span<const std::uint8_t> data) override
    {
        while (!data.empty()) {
            const std::uint64_t end = (written_ + buffer_.size()) / kPiece * kPiece + kPiece;
            const auto room = static_cast<std::size_t>(end - written_ - buffer_.size());
            const std::size_t take = std::min(room, data.size());
            buffer_.insert(buffer_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take));
            data = data.subspan(take);
            if (take == room)
                if (auto status = Flush(); !status) return status;
        }
        return {};
    }
    // Writes what is gathered; call before the writer commits.
    Status Flush()
    {
        if (buffer_.empty()) return {};
        Status status = writer_.Write(buffer_);
        written_ += buffer_.size();
        buffer_.clear();
        return status;
    }
    Status Copy(const BlockSource &source, std::uint64_t offset, std::uint64_t count) override
    {
        if (auto status = Flush(); !status) return status;
        written_ += count;
        if (const RandomAccessFile *file = source.BackingFile()) return writer_.Append(*file, offset, count);
        // Bytes held in memory: through a bounded buffer.
        constexpr std::uint64_t kStep = std::uint64_t{1} << 20;
        Bytes buffer;
        while (count > 0) {
            const auto chunk = static_cast<std::size_t>(std::min(count, kStep));
            buffer.resize(chunk);
            if (auto status = source.ReadInto(offset, buffer); !status) return status;
            if (auto status = writer_.Write(buffer); !status) return status;
            offset += chunk;
            count -= chunk;
        }
        return {};
    }

private:
    static constexpr std::uint64_t kPiece = std::uint64_t{2} << 20;
    AtomicFileWriter &writer_;
    Bytes buffer_;
    std::uint64_t written_ = 0; // handed to the writer
};

// One entry of a container being written: its record, and where its bytes
// come from (a range of the container being copied, or a payload).
struct PlannedEntry {
    PackageEntry record;
    std::uint64_t sourceOffset = 0; // of the range copied, when payload is null
    const Bytes *payload = nullptr;
    std::uint64_t Length() const
    {
        return payload ? payload->size() : record.headerLength + std::uint64_t{record.storedSize};
    }
};

// What a write entry becomes: its stored bytes and its record (offset left
// for the layout).
Result<PlannedEntry> PrepareEntry(const PackageWriteEntry &entry, Bytes &stored)
{
    if (entry.data.size() > PackageContainer::kMaxEntrySize)
        return Fail(Format("Entry %s holds %zu bytes, more than a container entry may (%u).",
                           HashText(entry.hash).c_str(), entry.data.size(), PackageContainer::kMaxEntrySize));
    PlannedEntry planned;
    planned.record.hash = entry.hash;
    planned.record.size = static_cast<std::uint32_t>(entry.data.size());
    planned.record.compression = entry.compression;
    switch (entry.compression) {
    case PackageCompression::None:
        stored = entry.data;
        break;
    case PackageCompression::Zlib: {
        uLongf length = compressBound(static_cast<uLong>(entry.data.size()));
        stored.resize(length);
        if (compress2(stored.data(), &length, entry.data.data(), static_cast<uLong>(entry.data.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
            return Fail(Format("Entry %s could not be compressed.", HashText(entry.hash).c_str()));
        stored.resize(length);
        break;
    }
    default:
        return Fail(Format("Entry %s asks for compression %u, which this writer does not write (only 0, none, and 1, "
                           "zlib).",
                           HashText(entry.hash).c_str(), static_cast<unsigned>(entry.compression)));
    }
    planned.record.storedSize = static_cast<std::uint32_t>(stored.size());
    // The common packer's data hash: Adler-32 of the bytes stored.
    planned.record.dataHash =
        static_cast<std::uint32_t>(adler32(adler32(0, nullptr, 0), stored.data(), static_cast<uInt>(stored.size())));
    return planned;
}

void PutRecord(ByteWriter &w, const PackageEntry &record)
{
    w.U64(record.offset);
    w.U32(record.headerLength);
    w.U32(record.storedSize);
    w.U32(record.size);
    w.U64(record.hash);
    w.U32(record.dataHash);
    w.U16(static_cast<std::uint16_t>(record.compression));
}

// Lays the entries out (tables of capacity records, each followed by the
// bytes of its entries, as the common packer does) and writes them after
// header, which ends where the first table starts.
Status WriteContainer(PackageSink &sink, Bytes header, std::vector<PlannedEntry> &entries, std::uint32_t capacity,
                      const BlockSource *source)
{
    if (capacity == 0 || capacity > PackageLayout::kMaxCapacity)
        return Fail(
            Format("A container's tables hold from 1 to %u entries, not %u.", PackageLayout::kMaxCapacity, capacity));
    if (entries.size() > std::numeric_limits<std::uint32_t>::max()) return Fail("Too many entries for one container.");
    const std::uint64_t tableBytes =
        PackageLayout::kTableHeaderSize + std::uint64_t{capacity} * PackageLayout::kEntrySize;
    ByteWriter headerWriter(header);
    headerWriter.PatchU32(24, static_cast<std::uint32_t>(entries.size()));

    // Offsets first: every table needs the offsets of its entries and of the
    // next table before anything after it is written. No entries still make
    // one empty table, so that the header points at something.
    const std::size_t tableCount = std::max<std::size_t>(1, (entries.size() + capacity - 1) / capacity);
    std::vector<std::uint64_t> tableStarts;
    std::uint64_t pos = header.size();
    for (std::size_t t = 0; t < tableCount; ++t) {
        tableStarts.push_back(pos);
        pos += tableBytes;
        const std::size_t end = std::min(entries.size(), (t + 1) * std::size_t{capacity});
        for (std::size_t i = t * capacity; i < end; ++i) {
            entries[i].record.offset = pos;
            pos += entries[i].Length();
        }
    }
    tableStarts.push_back(0);

    if (auto status = sink.Write(header); !status) return status;
    Bytes table;
    for (std::size_t t = 0; t < tableCount; ++t) {
        const std::size_t first = t * capacity;
        const std::size_t end = std::min(entries.size(), first + capacity);
        table.clear();
        ByteWriter w(table);
        w.I32(static_cast<std::int32_t>(end - first));
        w.U64(tableStarts[t + 1]);
        for (std::size_t i = first; i < end; ++i) PutRecord(w, entries[i].record);
        w.Zeros(static_cast<std::size_t>(tableBytes) - table.size());
        if (auto status = sink.Write(table); !status) return status;

        // Neighbouring ranges of the source go in one copy.
        std::uint64_t runStart = 0, runLength = 0;
        auto flush = [&]() -> Status {
            if (runLength == 0) return {};
            Status status = sink.Copy(*source, runStart, runLength);
            runLength = 0;
            return status;
        };
        for (std::size_t i = first; i < end; ++i) {
            const PlannedEntry &entry = entries[i];
            if (entry.payload) {
                if (auto status = flush(); !status) return status;
                if (auto status = sink.Write(*entry.payload); !status) return status;
                continue;
            }
            if (runLength > 0 && runStart + runLength == entry.sourceOffset) {
                runLength += entry.Length();
                continue;
            }
            if (auto status = flush(); !status) return status;
            runStart = entry.sourceOffset;
            runLength = entry.Length();
        }
        if (auto status = flush(); !status) return status;
    }
    return {};
}

Bytes FreshHeader(std::uint32_t version, std::uint32_t signature, std::uint32_t capacity)
{
    Bytes header;
    ByteWriter w(header);
    w.U32(PackageLayout::kMagic);
    w.U32(version);
    w.U32(signature);
    w.U64(PackageLayout::kFirstTableOffset);
    w.U32(capacity);
    w.U32(0); // the file count, set once the entries are known
    w.Zeros(static_cast<std::size_t>(PackageLayout::kFirstTableOffset) - header.size());
    return header;
}

Status WriteNew(PackageSink &sink, std::span<const PackageWriteEntry> entries, std::uint32_t capacity)
{
    std::vector<Bytes> stored(entries.size());
    std::vector<PlannedEntry> planned;
    planned.reserve(entries.size());
    std::unordered_set<std::uint64_t> hashes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!hashes.insert(entries[i].hash).second)
            return Fail(Format("Two entries to write share the name hash %s.", HashText(entries[i].hash).c_str()));
        auto entry = PrepareEntry(entries[i], stored[i]);
        if (!entry) return Fail(entry.error());
        entry->payload = &stored[i];
        planned.push_back(*entry);
    }
    return WriteContainer(sink, FreshHeader(PackageLayout::kMaxVersion, PackageLayout::kSignature, capacity), planned,
                          capacity, nullptr);
}

Status WritePatched(PackageSink &sink, const PackageContainer &in, std::span<const PackageWriteEntry> replacements)
{
    std::vector<Bytes> stored(replacements.size());
    std::unordered_map<std::uint64_t, std::size_t> byHash;
    std::vector<PlannedEntry> prepared;
    prepared.reserve(replacements.size());
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        if (!byHash.emplace(replacements[i].hash, i).second)
            return Fail(Format("Two replacements for %s share the name hash %s.", in.Name().c_str(),
                               HashText(replacements[i].hash).c_str()));
        auto entry = PrepareEntry(replacements[i], stored[i]);
        if (!entry) return Fail(entry.error());
        entry->payload = &stored[i];
        prepared.push_back(*entry);
    }

    std::vector<PlannedEntry> planned;
    planned.reserve(in.Entries().size() + replacements.size());
    std::vector<bool> placed(replacements.size(), false);
    for (const PackageEntry &entry : in.Entries()) {
        if (const auto it = byHash.find(entry.hash); it != byHash.end()) {
            planned.push_back(prepared[it->second]);
            placed[it->second] = true;
            continue;
        }
        PlannedEntry copy;
        copy.record = entry;
        copy.sourceOffset = entry.offset;
        planned.push_back(copy);
    }
    for (std::size_t i = 0; i < prepared.size(); ++i)
        if (!placed[i]) planned.push_back(prepared[i]);

    // The header as it was, up to the first table, where that is where the
    // common packer puts it or before; else a fresh one.
    const std::uint32_t capacity = in.Capacity() > 0 && in.Capacity() <= PackageLayout::kMaxCapacity
                                       ? in.Capacity()
                                       : PackageLayout::kDefaultCapacity;
    Bytes header;
    const std::uint64_t first = in.FirstTableOffset();
    if (first >= PackageLayout::kHeaderSize && first <= PackageLayout::kFirstTableOffset &&
        first <= in.Source().size()) {
        if (auto status = in.Source().ReadAt(0, static_cast<std::size_t>(first), header); !status)
            return Fail(in.Name() + ": " + status.error());
        ByteWriter w(header);
        w.PatchU32(20, capacity);
    } else {
        header = FreshHeader(in.Version(), in.Signature(), capacity);
    }
    return WriteContainer(sink, std::move(header), planned, capacity, &in.Source());
}

} // namespace

// ---------------------------------------------------------------------------
// Names

namespace {

// lookup3's hashlittle2, both seeds 0, in steps: its state starts from the
// length of the whole input, so that the blocks of a shared prefix can be
// mixed once for many names of one length.
struct HashState {
    std::uint32_t a, b, c;
};

HashState HashStart(std::size_t length)
{
    const std::uint32_t start = 0xDEADBEEFu + static_cast<std::uint32_t>(length);
    return {start, start, start};
}

// Mixes one 12-byte block that is not the input's last.
void HashBlock(HashState &s, const std::uint8_t *p)
{
    s.a += Word(p);
    s.b += Word(p + 4);
    s.c += Word(p + 8);
    Mix(s.a, s.b, s.c);
}

// The hash once the last block is added: 12 bytes, zeros after the input's
// end.
std::uint64_t HashLast(HashState s, const std::uint8_t *p)
{
    s.a += Word(p);
    s.b += Word(p + 4);
    s.c += Word(p + 8);
    FinalLanes(&s.a, &s.b, &s.c, 1);
    return (std::uint64_t{s.b} << 32) | s.c;
}

// The hash of the rest of the input, length bytes from p.
std::uint64_t HashRest(HashState s, const std::uint8_t *p, std::size_t length)
{
    while (length > 12) {
        HashBlock(s, p);
        p += 12;
        length -= 12;
    }
    if (length == 0) return (std::uint64_t{s.b} << 32) | s.c; // nothing left: no final step
    std::array<std::uint8_t, 12> tail{};
    std::memcpy(tail.data(), p, length);
    return HashLast(s, tail.data());
}

std::uint64_t HashBytes(const std::uint8_t *p, std::size_t length) { return HashRest(HashStart(length), p, length); }

// Short names, all the entry names, are lowered on the stack.
constexpr std::size_t kShortName = 128;

} // namespace

std::uint64_t PackageNameHash(std::string_view name)
{
    if (name.size() > kShortName) {
        const std::string lower = ToLowerAscii(name);
        return HashBytes(reinterpret_cast<const std::uint8_t *>(lower.data()), lower.size());
    }
    std::array<char, kShortName> lower;
    std::transform(name.begin(), name.end(), lower.begin(), LowerAscii);
    return HashBytes(reinterpret_cast<const std::uint8_t *>(lower.data()), name.size());
}

void NumberedEntryHashes(std::string_view prefix, int digits, std::string_view suffix, std::uint32_t first,
                         std::span<std::uint64_t> out)
{
    const std::size_t widest = prefix.size() + static_cast<std::size_t>(std::max(10, digits)) + suffix.size();
    if (widest > kShortName) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = PackageNameHash(EntryName(prefix, first + static_cast<std::uint32_t>(i), digits, suffix));
        return;
    }
    // Room for zeros after the name up to its last block's end.
    std::array<char, kShortName + 12> name{};
    std::transform(prefix.begin(), prefix.end(), name.begin(), LowerAscii);
    std::array<char, kShortName> lowerSuffix;
    std::transform(suffix.begin(), suffix.end(), lowerSuffix.begin(), LowerAscii);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(name.data());
    char *const numberAt = name.data() + prefix.size();
    // The state after each whole block of the name: consecutive numbers
    // share all but their last digits, so mostly only the last block is
    // mixed anew (the prefix's blocks once per name length).
    std::array<HashState, kShortName / 12 + 1> states{};
    std::size_t valid = 0; // states[0..valid] hold for the name's bytes
    std::size_t stateLength = 0;
    std::size_t digitCount = 0;
    // The last blocks are finished a batch at a time, lane by lane, which
    // the compiler turns into vector code.
    constexpr std::size_t kBatch = 64;
    std::array<std::uint32_t, kBatch> lastA, lastB, lastC;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t n = first + static_cast<std::uint32_t>(i);
        // The last number's digits plus one, in place, while the width holds.
        bool rewrite = i == 0 || n == 0;
        if (!rewrite) {
            std::size_t at = digitCount;
            while (at > 0 && numberAt[at - 1] == '9') numberAt[--at] = '0';
            if (at == 0) {
                rewrite = true;
            } else {
                ++numberAt[at - 1];
                valid = std::min(valid, (prefix.size() + at - 1) / 12);
            }
        }
        if (rewrite) {
            digitCount = WriteNumber(numberAt, n, digits);
            const std::size_t length = prefix.size() + digitCount + suffix.size();
            valid = std::min(valid, prefix.size() / 12);
            if (length != stateLength) {
                char *end =
                    std::copy(lowerSuffix.begin(), lowerSuffix.begin() + static_cast<std::ptrdiff_t>(suffix.size()),
                              numberAt + digitCount);
                std::fill(end, end + 12, '\0');
                states[0] = HashStart(length);
                valid = 0;
                stateLength = length;
            }
        }
        const std::size_t length = stateLength;
        // hashlittle2 mixes every block but the last, which it finishes.
        const std::size_t blocks = (length - 1) / 12;
        for (; valid < blocks; ++valid) {
            states[valid + 1] = states[valid];
            HashBlock(states[valid + 1], bytes + 12 * valid);
        }
        const std::uint8_t *last = bytes + 12 * blocks;
        const std::size_t lane = i % kBatch;
        lastA[lane] = states[blocks].a + Word(last);
        lastB[lane] = states[blocks].b + Word(last + 4);
        lastC[lane] = states[blocks].c + Word(last + 8);
        if (lane + 1 == kBatch || i + 1 == out.size()) {
            FinalLanes(lastA.data(), lastB.data(), lastC.data(), lane + 1);
            for (std::size_t k = 0; k <= lane; ++k) out[i - lane + k] = (std::uint64_t{lastB[k]} << 32) | lastC[k];
        }
    }
}

std::uint64_t NumberedEntryHash(std::string_view prefix, std::uint32_t n, int digits, std::string_view suffix)
{
    std::uint64_t hash = 0;
    NumberedEntryHashes(prefix, digits, suffix, n, {&hash, 1});
    return hash;
}

namespace {

// How the containers of numbered entries name them.
struct NumberedName {
    std::string_view prefix;
    int digits;
    std::string_view suffix;
    std::string Name(std::uint32_t n) const { return EntryName(prefix, n, digits, suffix); }
    std::uint64_t Hash(std::uint32_t n) const { return NumberedEntryHash(prefix, n, digits, suffix); }
    void Hashes(std::uint32_t first, std::span<std::uint64_t> out) const
    {
        NumberedEntryHashes(prefix, digits, suffix, first, out);
    }
};
constexpr NumberedName kArtNames{"build/artlegacymul/", 8, ".tga"};
constexpr NumberedName kGumpNames{"build/gumpartlegacymul/", 8, ".tga"};
constexpr NumberedName kSoundNames{"build/soundlegacymul/", 8, ".dat"};
constexpr NumberedName kMultiNames{"build/multicollection/", 6, ".bin"};

} // namespace

std::string ArtEntryName(std::uint32_t record) { return kArtNames.Name(record); }
std::string GumpEntryName(std::uint32_t number) { return kGumpNames.Name(number); }
std::string SoundEntryName(std::uint32_t number) { return kSoundNames.Name(number); }
std::string MultiEntryName(std::uint32_t number) { return kMultiNames.Name(number); }
std::uint64_t ArtEntryHash(std::uint32_t record) { return kArtNames.Hash(record); }
std::uint64_t GumpEntryHash(std::uint32_t number) { return kGumpNames.Hash(number); }
std::uint64_t SoundEntryHash(std::uint32_t number) { return kSoundNames.Hash(number); }
std::uint64_t MultiEntryHash(std::uint32_t number) { return kMultiNames.Hash(number); }
void ArtEntryHashes(std::uint32_t first, std::span<std::uint64_t> out) { kArtNames.Hashes(first, out); }
void GumpEntryHashes(std::uint32_t first, std::span<std::uint64_t> out) { kGumpNames.Hashes(first, out); }
void SoundEntryHashes(std::uint32_t first, std::span<std::uint64_t> out) { kSoundNames.Hashes(first, out); }
void MultiEntryHashes(std::uint32_t first, std::span<std::uint64_t> out) { kMultiNames.Hashes(first, out); }
std::string AnimFrameEntryName(std::uint32_t body, std::uint32_t action)
{
    return EntryName("build/animationlegacyframe/", body, 6, "/") + EntryName("", action, 2, ".bin");
}
std::string AnimSequenceEntryName(std::uint32_t body) { return EntryName("build/animationsequence/", body, 8, ".bin"); }

// ---------------------------------------------------------------------------
// Reading

Status PackageContainer::Open(const std::filesystem::path &path)
{
    *this = PackageContainer();
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return status;
    source_ = std::make_shared<FileBlockSource>(std::move(file));
    name_ = path.string();
    if (auto status = ReadTables(); !status) {
        *this = PackageContainer();
        return status;
    }
    return {};
}

Status PackageContainer::OpenBytes(std::span<const std::uint8_t> bytes, const std::string &name)
{
    *this = PackageContainer();
    source_ = std::make_shared<MemoryBlockSource>(bytes);
    name_ = name;
    if (auto status = ReadTables(); !status) {
        *this = PackageContainer();
        return status;
    }
    return {};
}

bool PackageContainer::HasMagic(const std::filesystem::path &path)
{
    RandomAccessFile file;
    if (!file.Open(path) || file.size() < 4) return false;
    auto bytes = file.ReadAt(0, 4);
    return bytes && Word(bytes->data()) == PackageLayout::kMagic;
}

Status PackageContainer::ReadTables()
{
    std::vector<TableStart> tables;
    Status read = ReadChain(tables);
    // An entry that repeats a hash is refused. The one reported is the first
    // such in table order, whatever fault the chain shows later: reading
    // stops there.
    std::optional<std::pair<std::size_t, std::size_t>> repeat = SlotByHash();
    if (slots_.empty()) {
        SortByHash();
        const HashPlace *first = nullptr;
        for (std::size_t i = 1; i < byHash_.size(); ++i)
            if (byHash_[i].hash == byHash_[i - 1].hash && (!first || byHash_[i].place < first[1].place))
                first = &byHash_[i - 1];
        if (first) repeat = std::pair<std::size_t, std::size_t>(first->place, first[1].place);
    }
    if (repeat) {
        const PackageEntry &entry = entries_[repeat->second];
        return Fail(Format("%s: offset %llu: entry %s repeats the name hash of the entry listed at offset %llu.",
                           name_.c_str(), static_cast<ull>(RecordOffset(tables, repeat->second, entry)),
                           HashText(entry.hash).c_str(),
                           static_cast<ull>(RecordOffset(tables, repeat->first, entries_[repeat->first]))));
    }
    return read;
}

std::optional<std::pair<std::size_t, std::size_t>> PackageContainer::SlotByHash()
{
    const std::size_t count = entries_.size();
    if (count >= std::numeric_limits<std::uint32_t>::max() / 4) return std::nullopt;
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * count) ++bits;
    slots_.assign(std::size_t{1} << bits, 0);
    slotShift_ = 64 - bits;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = 0; place < count; ++place) {
        const std::uint64_t hash = entries_[place].hash;
        std::size_t at = static_cast<std::size_t>(hash >> slotShift_);
        for (int probe = 0; slots_[at] != 0; ++probe, at = (at + 1) & mask) {
            const std::size_t other = slots_[at] - 1;
            if (entries_[other].hash == hash) return std::pair(other, place);
            if (probe == kMaxProbe) {
                // Hashes chosen to crowd together: sorted instead.
                slots_ = {};
                return std::nullopt;
            }
        }
        slots_[at] = static_cast<std::uint32_t>(place + 1);
    }
    return std::nullopt;
}

void PackageContainer::SortByHash()
{
    byHash_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) byHash_[i] = {entries_[i].hash, static_cast<std::uint32_t>(i)};
    std::sort(byHash_.begin(), byHash_.end(), [](const HashPlace &x, const HashPlace &y) {
        return x.hash != y.hash ? x.hash < y.hash : x.place < y.place;
    });
}

std::uint64_t PackageContainer::RecordOffset(std::span<const TableStart> tables, std::size_t place,
                                             const PackageEntry &entry)
{
    // The last table whose entries start at or before place holds it (a
    // table without present entries starts where the next one does).
    const auto after = std::upper_bound(tables.begin(), tables.end(), place,
                                        [](std::size_t p, const TableStart &t) { return p < t.firstPlace; });
    const std::uint64_t table = after == tables.begin() ? 0 : std::prev(after)->offset;
    return table + PackageLayout::kTableHeaderSize + std::uint64_t{entry.slot} * PackageLayout::kEntrySize;
}

Status PackageContainer::ReadChain(std::vector<TableStart> &tableStarts)
{
    const char *name = name_.c_str();
    const std::uint64_t fileSize = source_->size();
    Bytes bytes;
    if (fileSize < PackageLayout::kHeaderSize)
        return Fail(Format("%s: the file is too short for a package container header (%llu bytes, %zu needed).", name,
                           static_cast<ull>(fileSize), PackageLayout::kHeaderSize));
    if (auto status = source_->ReadAt(0, PackageLayout::kHeaderSize, bytes); !status)
        return Fail(Format("%s: %s", name, status.error().c_str()));
    ByteReader header(bytes);
    const std::uint32_t magic = header.U32();
    if (magic != PackageLayout::kMagic)
        return Fail(Format("%s: offset 0: not a package container (it starts with 0x%08X, not the magic \"MYP\\0\").",
                           name, magic));
    version_ = header.U32();
    if (version_ > PackageLayout::kMaxVersion)
        return Fail(Format("%s: offset 4: package container version %u is newer than the versions known (up to %u).",
                           name, version_, PackageLayout::kMaxVersion));
    signature_ = header.U32();
    firstTable_ = header.U64();
    capacity_ = header.U32();
    statedFileCount_ = header.U32();

    // The stated count is a hint only, bounded by what the file can hold.
    const auto expected = static_cast<std::size_t>(
        std::min<std::uint64_t>({statedFileCount_, fileSize / PackageLayout::kEntrySize, std::uint64_t{1} << 20}));
    entries_.reserve(expected);

    // Tables may not overlap: that bounds the work by the file's size and
    // catches a chain that loops.
    std::map<std::uint64_t, std::uint64_t> tables; // start -> end
    std::uint64_t tableOffset = firstTable_;
    std::uint64_t pointedFrom = 12; // where the header keeps the first table's offset
    std::uint64_t records = 0;
    while (tableOffset != 0) {
        if (tableOffset < PackageLayout::kHeaderSize)
            return Fail(Format("%s: offset %llu: the entry table offset %llu lies inside the header.", name,
                               static_cast<ull>(pointedFrom), static_cast<ull>(tableOffset)));
        if (tableOffset > fileSize || fileSize - tableOffset < PackageLayout::kTableHeaderSize)
            return Fail(Format("%s: offset %llu: the entry table at offset %llu lies past the end of the file "
                               "(%llu bytes).",
                               name, static_cast<ull>(pointedFrom), static_cast<ull>(tableOffset),
                               static_cast<ull>(fileSize)));
        // The table's header and as many records as a table of the stated
        // capacity holds (writers pad their tables to it) in one read.
        const std::uint64_t padded =
            PackageLayout::kTableHeaderSize +
            std::uint64_t{std::min(capacity_, PackageLayout::kMaxCapacity)} * PackageLayout::kEntrySize;
        if (auto status =
                source_->ReadAt(tableOffset, static_cast<std::size_t>(std::min(padded, fileSize - tableOffset)), bytes);
            !status)
            return Fail(Format("%s: %s", name, status.error().c_str()));
        ByteReader tableHeader(bytes);
        const std::int32_t count = tableHeader.I32();
        const std::uint64_t next = tableHeader.U64();
        if (count < 0)
            return Fail(Format("%s: offset %llu: the entry table claims %d entries.", name,
                               static_cast<ull>(tableOffset), count));
        if (static_cast<std::uint32_t>(count) > capacity_)
            return Fail(Format("%s: offset %llu: the entry table claims %d entries, more than the %u a table holds.",
                               name, static_cast<ull>(tableOffset), count, capacity_));
        const std::uint64_t recordsSize = std::uint64_t(count) * PackageLayout::kEntrySize;
        const std::uint64_t tableEnd = tableOffset + PackageLayout::kTableHeaderSize + recordsSize;
        if (tableEnd > fileSize)
            return Fail(Format("%s: offset %llu: the entry table of %d entries runs past the end of the file "
                               "(%llu bytes).",
                               name, static_cast<ull>(tableOffset), count, static_cast<ull>(fileSize)));
        // The first table starting after this one's start, and the last
        // starting before: neither may reach into it.
        auto after = tables.lower_bound(tableOffset);
        if (after != tables.end() && after->first == tableOffset)
            return Fail(Format("%s: offset %llu: the chain of entry tables loops back to the table at offset %llu.",
                               name, static_cast<ull>(pointedFrom), static_cast<ull>(tableOffset)));
        if (after != tables.end() && after->first < tableEnd)
            return Fail(Format("%s: offset %llu: the entry table overlaps the table at offset %llu.", name,
                               static_cast<ull>(tableOffset), static_cast<ull>(after->first)));
        if (after != tables.begin() && std::prev(after)->second > tableOffset)
            return Fail(Format("%s: offset %llu: the entry table overlaps the table at offset %llu.", name,
                               static_cast<ull>(tableOffset), static_cast<ull>(std::prev(after)->first)));
        tables.emplace(tableOffset, tableEnd);
        tableStarts.push_back({tableOffset, entries_.size()});
        records += static_cast<std::uint64_t>(count);
        if (records > fileSize / PackageLayout::kEntrySize)
            return Fail(Format("%s: offset %llu: the tables list more entries than the file can hold.", name,
                               static_cast<ull>(tableOffset)));

        const std::uint8_t *tableRecords = bytes.data() + PackageLayout::kTableHeaderSize;
        if (bytes.size() - PackageLayout::kTableHeaderSize < recordsSize) {
            // More records than the capacity a writer takes: read apart.
            if (auto status = source_->ReadAt(tableOffset + PackageLayout::kTableHeaderSize,
                                              static_cast<std::size_t>(recordsSize), bytes);
                !status)
                return Fail(Format("%s: %s", name, status.error().c_str()));
            if (bytes.size() != recordsSize)
                return Fail(Format("%s: offset %llu: the entry table could not be read whole.", name,
                                   static_cast<ull>(tableOffset)));
            tableRecords = bytes.data();
        }
        // The records' fields read straight from the table's bytes, whose
        // size was checked: tens of thousands of entries.
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint64_t at =
                tableOffset + PackageLayout::kTableHeaderSize + std::uint64_t(i) * PackageLayout::kEntrySize;
            const std::uint8_t *record = tableRecords + std::size_t(i) * PackageLayout::kEntrySize;
            const auto offset = static_cast<std::int64_t>(Word64(record));
            const auto headerLength = static_cast<std::int32_t>(Word(record + 8));
            const auto storedSize = static_cast<std::int32_t>(Word(record + 12));
            const auto size = static_cast<std::int32_t>(Word(record + 16));
            const std::uint64_t hash = Word64(record + 20);
            const auto compression = static_cast<PackageCompression>(record[32] | (record[33] << 8));
            if (offset == 0) continue; // an empty slot
            if (offset < 0 || static_cast<std::uint64_t>(offset) < PackageLayout::kHeaderSize)
                return Fail(Format("%s: offset %llu: entry %s has the data offset %lld, inside the header.", name,
                                   static_cast<ull>(at), HashText(hash).c_str(), static_cast<long long>(offset)));
            if (headerLength < 0 || storedSize < 0 || size < 0)
                return Fail(Format("%s: offset %llu: entry %s has a negative size (header %d, stored %d, size %d).",
                                   name, static_cast<ull>(at), HashText(hash).c_str(), headerLength, storedSize, size));
            const auto entryOffset = static_cast<std::uint64_t>(offset);
            const auto entryHeader = static_cast<std::uint32_t>(headerLength);
            const auto entryStored = static_cast<std::uint32_t>(storedSize);
            const auto entrySize = static_cast<std::uint32_t>(size);
            if (entryOffset > fileSize || entryHeader > fileSize - entryOffset)
                return Fail(Format("%s: offset %llu: the header of entry %s (%u bytes at offset %llu) runs past the "
                                   "end of the file (%llu bytes).",
                                   name, static_cast<ull>(at), HashText(hash).c_str(), entryHeader,
                                   static_cast<ull>(entryOffset), static_cast<ull>(fileSize)));
            if (entryStored > fileSize - entryOffset - entryHeader)
                return Fail(Format("%s: offset %llu: entry %s (%u bytes at offset %llu) runs past the end of the file "
                                   "(%llu bytes).",
                                   name, static_cast<ull>(at), HashText(hash).c_str(), entryStored,
                                   static_cast<ull>(entryOffset + entryHeader), static_cast<ull>(fileSize)));
            if (compression == PackageCompression::None && entryStored != entrySize)
                return Fail(Format("%s: offset %llu: entry %s is not compressed, yet its sizes differ (%u bytes "
                                   "stored, %u stated).",
                                   name, static_cast<ull>(at), HashText(hash).c_str(), entryStored, entrySize));
            // Filled in place: a copy through the stack costs more than the
            // checks.
            PackageEntry &entry = entries_.emplace_back();
            entry.offset = entryOffset;
            entry.hash = hash;
            entry.headerLength = entryHeader;
            entry.storedSize = entryStored;
            entry.size = entrySize;
            entry.dataHash = Word(record + 28);
            entry.compression = compression;
            entry.slot = static_cast<std::uint32_t>(i);
        }
        pointedFrom = tableOffset + 4;
        tableOffset = next;
    }
    return {};
}

const PackageEntry *PackageContainer::Find(std::uint64_t hash) const
{
    if (!slots_.empty()) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>(hash >> slotShift_);
        // Every entry lies at most kMaxProbe slots after its first choice.
        for (int probe = 0; probe <= kMaxProbe && slots_[at] != 0; ++probe, at = (at + 1) & mask)
            if (entries_[slots_[at] - 1].hash == hash) return &entries_[slots_[at] - 1];
        return nullptr;
    }
    const auto it = std::lower_bound(byHash_.begin(), byHash_.end(), hash,
                                     [](const HashPlace &item, std::uint64_t wanted) { return item.hash < wanted; });
    return it != byHash_.end() && it->hash == hash ? &entries_[it->place] : nullptr;
}

std::vector<const PackageEntry *> PackageContainer::FindAll(std::span<const std::uint64_t> hashes) const
{
    std::vector<const PackageEntry *> found(hashes.size());
    // Writers put numbered entries in the order of their numbers: the entry
    // after the last one found is tried first (hashes are unique, so a match
    // there is what Find would give).
    std::size_t next = 0;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (next < entries_.size() && entries_[next].hash == hashes[i]) {
            found[i] = &entries_[next++];
            continue;
        }
        found[i] = Find(hashes[i]);
        if (found[i]) next = static_cast<std::size_t>(found[i] - entries_.data()) + 1;
    }
    return found;
}

Result<Bytes> PackageContainer::ReadStored(const PackageEntry &entry) const
{
    if (!source_) return Fail("No package container is open.");
    const char *name = name_.c_str();
    const std::uint64_t fileSize = source_->size();
    if (entry.storedSize > kMaxEntrySize)
        return Fail(Format("%s: entry %s stores %u bytes, more than an entry may (%u).", name,
                           HashText(entry.hash).c_str(), entry.storedSize, kMaxEntrySize));
    if (entry.offset > fileSize || entry.headerLength > fileSize - entry.offset ||
        entry.storedSize > fileSize - entry.DataOffset())
        return Fail(Format("%s: entry %s (%u bytes at offset %llu) lies past the end of the file.", name,
                           HashText(entry.hash).c_str(), entry.storedSize, static_cast<ull>(entry.DataOffset())));
    Bytes bytes;
    if (auto status = source_->ReadAt(entry.DataOffset(), entry.storedSize, bytes); !status)
        return Fail(Format("%s: %s", name, status.error().c_str()));
    return bytes;
}

namespace {

// Inflates exactly size bytes from stored, growing the output as it proves
// to hold data, so that a false size costs no memory.
Result<Bytes> Inflate(std::span<const std::uint8_t> stored, std::uint32_t size)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return Fail("zlib could not start");
    struct End {
        z_stream &s;
        ~End() { inflateEnd(&s); }
    } end{stream};
    stream.next_in = const_cast<Bytef *>(stored.data());
    stream.avail_in = static_cast<uInt>(stored.size());
    Bytes out(std::min<std::size_t>(size, kInflateStep));
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    std::uint8_t spare = 0;
    bool full = size == 0; // all size bytes are there; a byte more is too many
    if (full) {
        stream.next_out = &spare;
        stream.avail_out = 1;
    }
    for (;;) {
        const int ret = inflate(&stream, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) break;
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR)
            return Fail(Format("its zlib stream is damaged (%s)", stream.msg ? stream.msg : "no reason given"));
        if (full && stream.avail_out == 0) return Fail(Format("it inflates to more than its stated %u bytes", size));
        if (stream.avail_out == 0) {
            const std::size_t have = out.size();
            if (have == size) {
                full = true;
                stream.next_out = &spare;
                stream.avail_out = 1;
                continue;
            }
            out.resize(std::min<std::size_t>(size, have * 2));
            stream.next_out = out.data() + have;
            stream.avail_out = static_cast<uInt>(out.size() - have);
            continue;
        }
        if (stream.avail_in == 0)
            return Fail(Format("its zlib stream ends after %lu of its stated %u bytes", stream.total_out, size));
        if (ret == Z_BUF_ERROR) return Fail("its zlib stream makes no progress");
    }
    if (stream.total_out > size) return Fail(Format("it inflates to more than its stated %u bytes", size));
    if (stream.total_out != size)
        return Fail(Format("it inflates to %lu bytes, not its stated %u", stream.total_out, size));
    return out;
}

} // namespace

Result<Bytes> PackageContainer::Read(const PackageEntry &entry) const
{
    const auto failEntry = [&](const std::string &why) {
        return Fail(Format("%s: entry %s at offset %llu: %s.", name_.c_str(), HashText(entry.hash).c_str(),
                           static_cast<ull>(entry.DataOffset()), why.c_str()));
    };
    if (entry.size > kMaxEntrySize)
        return failEntry(Format("it states %u bytes, more than an entry may (%u)", entry.size, kMaxEntrySize));
    switch (entry.compression) {
    case PackageCompression::None:
        if (entry.storedSize != entry.size)
            return failEntry(Format("it is not compressed, yet its sizes differ (%u stored, %u stated)",
                                    entry.storedSize, entry.size));
        return ReadStored(entry);
    case PackageCompression::Zlib:
    case PackageCompression::ZlibBwt: {
        auto stored = ReadStored(entry);
        if (!stored) return stored;
        auto inflated = Inflate(*stored, entry.size);
        if (!inflated) return failEntry(inflated.error());
        if (entry.compression == PackageCompression::Zlib) return inflated;
        auto decoded = DecodePackageBwt(*inflated, kMaxEntrySize);
        if (!decoded) return failEntry(decoded.error());
        return decoded;
    }
    }
    return failEntry(Format("it uses compression %u, which no reader defines (0 none, 1 zlib, 3 zlib and BWT)",
                            static_cast<unsigned>(entry.compression)));
}

// ---------------------------------------------------------------------------
// The second stage of compression 3

Result<Bytes> DecodePackageBwt(std::span<const std::uint8_t> data, std::size_t maxSize)
{
    if (data.size() < kBwtHeaderSize + kBwtCountsSize + 1)
        return Fail(Format("its BWT stage holds %zu bytes, too few for its header and symbol counts", data.size()));
    // Move-to-front: the body's last byte is not decoded, a zero takes its
    // place (as the client's reader does; writers leave spare bytes there).
    const auto body = data.subspan(kBwtHeaderSize);
    Bytes list(body.size());
    std::array<std::uint8_t, 256> order;
    for (int i = 0; i < 256; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i + 1 < body.size(); ++i) {
        const std::uint8_t index = body[i];
        const std::uint8_t value = order[index];
        std::memmove(order.data() + 1, order.data(), index);
        order[0] = value;
        list[i] = value;
    }
    list[body.size() - 1] = 0;

    std::array<std::uint32_t, 256> counts{};
    std::uint64_t total = 0;
    for (std::size_t s = 0; s < 256; ++s) {
        const auto count = static_cast<std::int32_t>(Word(list.data() + 4 * s));
        if (count < 0) return Fail(Format("its BWT stage counts %d bytes of value %zu", count, s));
        counts[s] = static_cast<std::uint32_t>(count);
        total += counts[s];
    }
    if (total > maxSize)
        return Fail(Format("its BWT stage claims %llu bytes, more than %zu", static_cast<ull>(total), maxSize));
    if (total > list.size() - kBwtCountsSize)
        return Fail(Format("its BWT stage claims %llu bytes but holds only %zu index bytes", static_cast<ull>(total),
                           list.size() - kBwtCountsSize));
    if (total == 0) return Bytes{};
    const std::uint8_t *blocks = list.data() + kBwtCountsSize;

    // The symbols present, most frequent first (ties: the lower value first),
    // each with its block of index bytes in that order.
    std::array<std::uint8_t, 256> bySize;
    int present = 0;
    for (int s = 0; s < 256; ++s)
        if (counts[static_cast<std::size_t>(s)] > 0)
            bySize[static_cast<std::size_t>(present++)] = static_cast<std::uint8_t>(s);
    std::stable_sort(bySize.begin(), bySize.begin() + present,
                     [&](std::uint8_t x, std::uint8_t y) { return counts[x] > counts[y]; });
    std::array<std::uint8_t, 256> table;
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::array<std::uint64_t, 256> next{}, end{};
    std::uint64_t m = 0;
    for (int i = 0; i < present; ++i) {
        const std::uint8_t s = bySize[static_cast<std::size_t>(i)];
        table[blocks[m]] = s; // the block's first byte: the symbol's first place
        next[s] = m + 1;
        m += counts[s];
        end[s] = m;
    }

    Bytes out(static_cast<std::size_t>(total));
    std::array<std::uint32_t, 256> seen{};
    std::uint8_t value = table[0];
    int active = present;
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = value;
        ++seen[value];
        if (next[value] < end[value]) {
            const std::uint8_t index = blocks[next[value]++];
            if (index != 0) {
                std::memmove(table.data(), table.data() + 1, index);
                table[index] = value;
                value = table[0];
            }
        } else if (active-- > 0) {
            std::memmove(table.data(), table.data() + 1, static_cast<std::size_t>(active));
            value = table[0];
        }
    }
    // Valid data gives every symbol exactly as often as the counts say.
    if (seen != counts) return Fail("its BWT stage does not decode to the symbols it counts (the data is damaged)");
    return out;
}

// ---------------------------------------------------------------------------
// Writing

Status WritePackageContainer(const std::filesystem::path &path, std::span<const PackageWriteEntry> entries,
                             std::uint32_t capacity)
{
    AtomicFileWriter writer;
    if (auto status = writer.Open(path); !status) return status;
    FileSink sink(writer);
    Status status = WriteNew(sink, entries, capacity);
    if (status) status = sink.Flush();
    if (!status) {
        writer.Abort();
        return Fail(path.string() + ": " + status.error());
    }
    return writer.Commit();
}

Result<Bytes> PackageContainerBytes(std::span<const PackageWriteEntry> entries, std::uint32_t capacity)
{
    MemorySink sink;
    if (auto status = WriteNew(sink, entries, capacity); !status) return Fail(status.error());
    return std::move(sink.bytes);
}

Status WritePatchedPackageContainer(const PackageContainer &in, const std::filesystem::path &out,
                                    std::span<const PackageWriteEntry> replacements, FileReplace replace, FileSync sync)
{
    if (!in.IsOpen()) return Fail("No package container is open.");
    AtomicFileWriter writer;
    if (auto status = writer.Open(out, replace); !status) return status;
    FileSink sink(writer);
    Status status = WritePatched(sink, in, replacements);
    if (status) status = sink.Flush();
    if (!status) {
        writer.Abort();
        return Fail(out.string() + ": " + status.error());
    }
    return writer.Commit(sync);
}

Result<Bytes> PatchedPackageContainerBytes(const PackageContainer &in, std::span<const PackageWriteEntry> replacements)
{
    if (!in.IsOpen()) return Fail("No package container is open.");
    MemorySink sink;
    if (auto status = WritePatched(sink, in, replacements); !status) return Fail(status.error());
    return std::move(sink.bytes);
}

} // namespace quarnel
