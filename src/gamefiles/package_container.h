#pragma once
// The package containers of newer clients (magic "MYP\0", artLegacyMUL.uop,
// MultiCollection.uop, ...): a header, a chain of entry tables, and entries
// found by the hash of their name. Not to be confused with the third-party
// "UOPatch" patch file (uop_file.h), which shares the extension.

#include "base/file_io.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quarnel {

namespace PackageLayout {
inline constexpr std::uint32_t kMagic = 0x0050594D; // "MYP\0"
inline constexpr std::uint32_t kMaxVersion = 5;
inline constexpr std::uint32_t kSignature = 0xFD23EC43;
// u32 magic, u32 version, u32 signature, u64 first table, u32 capacity,
// u32 file count.
inline constexpr std::size_t kHeaderSize = 28;
// Where the common packer puts the first table.
inline constexpr std::uint64_t kFirstTableOffset = 0x200;
// i32 entries in this table, u64 next table (0 ends the chain).
inline constexpr std::size_t kTableHeaderSize = 12;
// i64 offset, i32 header length, i32 stored size, i32 size, u64 name hash,
// u32 data hash, i16 compression.
inline constexpr std::size_t kEntrySize = 34;
inline constexpr std::uint32_t kDefaultCapacity = 1000;
// Tables are written padded to their capacity: a writer takes no more (a
// patched copy of a container that states more takes the default).
inline constexpr std::uint32_t kMaxCapacity = 0x10000;
} // namespace PackageLayout

enum class PackageCompression : std::uint16_t { None = 0, Zlib = 1, ZlibBwt = 3 };

// The key entries are found by: lookup3's hashlittle2 over the lower-case
// name, both seeds 0, as (b << 32) | c.
std::uint64_t PackageNameHash(std::string_view name);

// The entry names of the containers that hold numbered entries.
std::string ArtEntryName(std::uint32_t record);                           // build/artlegacymul/%08d.tga
std::string GumpEntryName(std::uint32_t number);                          // build/gumpartlegacymul/%08d.tga
std::string SoundEntryName(std::uint32_t number);                         // build/soundlegacymul/%08d.dat
std::string MultiEntryName(std::uint32_t number);                         // build/multicollection/%06d.bin
std::string AnimFrameEntryName(std::uint32_t body, std::uint32_t action); // build/animationlegacyframe/%06d/%02d.bin
std::string AnimSequenceEntryName(std::uint32_t body);                    // build/animationsequence/%08d.bin
// PackageNameHash of prefix, n in at least digits decimal digits and suffix,
// without building the name (a client hashes tens of thousands of them).
std::uint64_t NumberedEntryHash(std::string_view prefix, std::uint32_t n, int digits, std::string_view suffix);
// The same for the numbers first, first + 1, ... into out, faster than one
// call each: the blocks the prefix fills alone are mixed once.
void NumberedEntryHashes(std::string_view prefix, int digits, std::string_view suffix, std::uint32_t first,
                         std::span<std::uint64_t> out);
// The hashes of the names above.
std::uint64_t ArtEntryHash(std::uint32_t record);
std::uint64_t GumpEntryHash(std::uint32_t number);
std::uint64_t SoundEntryHash(std::uint32_t number);
std::uint64_t MultiEntryHash(std::uint32_t number);
void ArtEntryHashes(std::uint32_t first, std::span<std::uint64_t> out);
void GumpEntryHashes(std::uint32_t first, std::span<std::uint64_t> out);
void SoundEntryHashes(std::uint32_t first, std::span<std::uint64_t> out);
void MultiEntryHashes(std::uint32_t first, std::span<std::uint64_t> out);

// 40 bytes: a client's container holds tens of thousands.
struct PackageEntry {
    std::uint64_t offset = 0; // of the entry's own header, from the start of the file
    std::uint64_t hash = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t storedSize = 0; // as stored (compressed)
    std::uint32_t size = 0;       // once decompressed
    std::uint32_t dataHash = 0;
    PackageCompression compression = PackageCompression::None;
    // The entry's record's place in its table, for messages.
    std::uint32_t slot = 0;
    std::uint64_t DataOffset() const { return offset + headerLength; }
    // The entry's own header and its stored bytes, as a copy takes them.
    std::uint64_t StoredEnd() const { return offset + headerLength + storedSize; }
};

// An open container: its tables read, its entries' bytes read on demand.
// Reading one entry is safe from several threads at once.
class PackageContainer {
public:
    PackageContainer() = default;
    PackageContainer(PackageContainer &&) noexcept = default;
    PackageContainer &operator=(PackageContainer &&) noexcept = default;

    // Reads the header and the chain of tables; no entry's bytes. A file that
    // is not a container, a chain that loops or leaves the file, or an entry
    // outside the file is refused with the file's name and the offset.
    Status Open(const std::filesystem::path &path);
    // The same over bytes in memory (tests, fuzzing); name is used in messages.
    Status OpenBytes(std::span<const std::uint8_t> bytes, const std::string &name);

    // Whether the file starts with the container's magic (no other check),
    // to tell a container from another file with the same extension.
    static bool HasMagic(const std::filesystem::path &path);

    bool IsOpen() const { return source_ != nullptr; }

    // Present entries in table order (empty ones, of offset 0, skipped).
    std::span<const PackageEntry> Entries() const { return entries_; }
    const PackageEntry *Find(std::uint64_t hash) const;
    // Find of every hash (null where none), fastest for hashes in the order
    // of the entries.
    std::vector<const PackageEntry *> FindAll(std::span<const std::uint64_t> hashes) const;
    const PackageEntry *Find(std::string_view name) const { return Find(PackageNameHash(name)); }

    // The entry's bytes, decompressed; a compressed entry that does not
    // inflate to its stated size, or one stated larger than kMaxEntrySize, is
    // an error. For ZlibBwt the stated size is that of the zlib stage; the
    // bytes returned are as many as the second stage's table counts (at most
    // kMaxEntrySize).
    Result<Bytes> Read(const PackageEntry &entry) const;
    // The entry's bytes as stored, for copying an entry unchanged.
    Result<Bytes> ReadStored(const PackageEntry &entry) const;

    std::uint32_t Version() const { return version_; }
    std::uint32_t Capacity() const { return capacity_; }
    std::uint32_t Signature() const { return signature_; }
    // The header's file count, as stated (readers do not rely on it).
    std::uint32_t StatedFileCount() const { return statedFileCount_; }
    std::uint64_t FirstTableOffset() const { return firstTable_; }
    // The source of the bytes (the open file, or the bytes of OpenBytes).
    const BlockSource &Source() const { return *source_; }
    const std::string &Name() const { return name_; }

    static constexpr std::uint32_t kMaxEntrySize = 64u << 20;

private:
    Status ReadTables();

    std::shared_ptr<BlockSource> source_;
    std::string name_;
    std::uint32_t version_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t signature_ = 0;
    std::uint32_t statedFileCount_ = 0;
    std::uint64_t firstTable_ = 0;
    std::vector<PackageEntry> entries_;
    // The entries' places sorted by name hash, then place, where the slots
    // are not used.
    struct HashPlace {
        std::uint64_t hash;
        std::uint32_t place;
    };
    void SortByHash();
    // The entries' places by hash in open slots (1 + place, 0 for none),
    // twice as many as entries, an entry's first choice given by the top
    // bits of its hash. The first entry that repeats an earlier one's hash
    // is returned (the earlier, the later) and stops the filling; hashes
    // that crowd an entry further than kMaxProbe from its first choice
    // leave the slots empty, for byHash_ instead.
    std::optional<std::pair<std::size_t, std::size_t>> SlotByHash();
    static constexpr int kMaxProbe = 64;
    std::vector<std::uint32_t> slots_;
    int slotShift_ = 64;
    // A table of the chain: where it starts, and the place in entries_ of
    // its first present entry.
    struct TableStart {
        std::uint64_t offset;
        std::size_t firstPlace;
    };
    Status ReadChain(std::vector<TableStart> &tables);
    // Where the record of the entry at place lies in the file.
    static std::uint64_t RecordOffset(std::span<const TableStart> tables, std::size_t place, const PackageEntry &entry);
    std::vector<HashPlace> byHash_;
};

// One entry to write into a container.
struct PackageWriteEntry {
    std::uint64_t hash = 0;
    Bytes data; // as it is to be read (Write compresses when asked)
    PackageCompression compression = PackageCompression::None;
};

// Writes a container as the common packer does (version 5, the first table at
// 0x200, tables of `capacity` entries), through a temporary file. Entries are
// written in the order given. ZlibBwt is not written: such an entry is an
// error.
Status WritePackageContainer(const std::filesystem::path &path, std::span<const PackageWriteEntry> entries,
                             std::uint32_t capacity = PackageLayout::kDefaultCapacity);
Result<Bytes> PackageContainerBytes(std::span<const PackageWriteEntry> entries,
                                    std::uint32_t capacity = PackageLayout::kDefaultCapacity);

// Writes out as a copy of in with some entries replaced or added, streamed:
// every entry of in whose hash no replacement names is copied byte for byte
// (its own header and its stored bytes, inside the kernel where in is a
// file), in table order; a replacement whose hash in holds takes that entry's
// place, the others follow in the order given. The header up to the first
// table is kept (its file count updated), as are the version and the table
// capacity (up to kMaxCapacity); the tables are written anew. Memory does not follow the size of
// in. out may be in's own file: it is replaced only once the copy is
// complete, and in keeps reading the old one.
Status WritePatchedPackageContainer(const PackageContainer &in, const std::filesystem::path &out,
                                    std::span<const PackageWriteEntry> replacements,
                                    FileReplace replace = FileReplace::Allow, FileSync sync = FileSync::Durable);
// The same into memory (tests, fuzzing).
Result<Bytes> PatchedPackageContainerBytes(const PackageContainer &in, std::span<const PackageWriteEntry> replacements);

// The second stage of compression 3, after zlib: a u32 (the length XOR
// 0x8E2C9A3D, not relied on), then a move-to-front coded body whose last byte
// is not decoded, holding 256 i32 symbol counts and one block of index bytes
// per symbol. Garbage is refused with a message (no context in it: the
// caller names the entry); at most maxSize bytes are produced.
Result<Bytes> DecodePackageBwt(std::span<const std::uint8_t> data, std::size_t maxSize);

} // namespace quarnel
