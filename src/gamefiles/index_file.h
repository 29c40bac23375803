#pragma once
// The 12-byte index record shared by the client's index files, the persistent
// object that holds one (CIndexAnim, kept for the archive format; originals
// keep plain records), and the common shape of the originals read through an
// index: entries, their blocks once read, and the data file path.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

struct IndexRecord {
    static constexpr std::size_t kSize = 12;
    std::int32_t offset = -1; // -1: the entry does not exist
    std::int32_t length = 0;
    std::int32_t extra = 0;
    bool Present() const { return offset != -1; }
};
// Entries are kept as these records, as compactly as the file holds them.
static_assert(sizeof(IndexRecord) == IndexRecord::kSize);

// Appends one record to an index being built; IndexRecord{} is an absent one.
inline void PutIndexRecord(ByteWriter &w, const IndexRecord &record)
{
    w.I32(record.offset);
    w.I32(record.length);
    w.I32(record.extra);
}

class CIndexAnim : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CIndexAnim)
public:
    CIndexAnim() = default;

    void Serialize(Archive &ar) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    int GetImageIndex() const override { return Icon::Question; }

    // Reads the three record fields at the reader's place.
    void LoadData(ByteReader &indexRecord);
    Status Lock()
    {
        locked = true;
        return {};
    }
    Status Commit() { return {}; }
    void Unlock() { locked = false; }

    bool locked = false;
    std::unique_ptr<CBlock> block; // a CBlockAnim, for the animation original
    std::int32_t position = 0;
    std::int32_t size = 0;
    std::int32_t extra = 0;
};

// The positions an entry list shows, in row order: a run first, first +
// step, ... of count positions where the numbers ascend with the positions
// (any index file), or a list of them otherwise (patch entries appended out
// of order), so that a viewer of a huge index holds no position per row.
class EntryPositionList {
public:
    EntryPositionList() = default;
    explicit EntryPositionList(std::vector<int> positions);
    static EntryPositionList Run(int first, int count, int step);

    int size() const { return listed_ ? static_cast<int>(list_.size()) : count_; }
    bool empty() const { return size() == 0; }
    // The position of row i (0 <= i < size()).
    int operator[](int i) const { return listed_ ? list_[static_cast<std::size_t>(i)] : first_ + i * step_; }
    std::vector<int> ToVector() const;

private:
    bool listed_ = false;
    int first_ = 0;
    int count_ = 0;
    int step_ = 1;
    std::vector<int> list_;
};

// How the entries of a kind of original lie in the package container that
// newer clients ship in place of its index and data files: the container's
// file name, the hashes of the names of the entries of records first,
// first + 1, ... (and of an older spelling of them, looked up when the first
// is missing), and how many record numbers a client looks up (more when the
// container holds more entries).
struct ContainerLayout {
    const char *fileName;
    void (*entryHashes)(std::uint32_t first, std::span<std::uint64_t> out);
    void (*olderEntryHashes)(std::uint32_t first, std::span<std::uint64_t> out);
    std::uint32_t numberCount;
};

class PackageContainer;

// Base of the originals read through an index file and a data file, or
// through a package container. The
// entries are the index's present records, kept as the 12-byte records they
// are in one array; an entry's number (its record's place in the index) is
// recovered from the runs of consecutive numbers, so that memory follows the
// index file's size. Blocks are kept only for the entries asked for.
class COriginalIndexed : public CFlashObj {
public:
    void Serialize(Archive &ar) override;
    int GetImageIndex() const override { return Icon::MulFile; }
    // "Art.mul - 58,800 entries", with the container's name for a container.
    std::string GetWindowTitle() const override;
    // The file as its tree node and window name it: "Art.mul", or the
    // container's file name.
    virtual std::string FileLabel() const { return PlainClassName(GetRuntimeClass()->name); }
    // How a window names the entry at position pos: its number, in the
    // notation the kind uses.
    virtual std::string EntryLabel(int pos) const;

    // Reads every record from FirstRecord() on; entries with offset -1 are
    // skipped but still counted. The index is read in pieces, twice (once to
    // count the entries, once to keep them), so that nothing but the kept
    // records stays in memory. The data file is kept open for GetBlock; no
    // entry is read here, so the cost follows the index, not the sizes its
    // records claim.
    Status LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &dataFile);
    // The same from an index already in memory (tests, fuzzing).
    Status LoadIndexFromBytes(std::span<const std::uint8_t> index, const std::filesystem::path &dataFile);
    // Reads the entries of ContainerLayout() from an open package container
    // instead: record N is the entry named for N, looked up by name for every
    // number a client looks up, from FirstRecord() on. Its records hold the
    // entry's place in the container's table as offset, the bytes its block
    // will hold as length and the extra the classic index would give; the
    // entries' bytes are read when their blocks are. Fails for an original
    // whose kind has no container.
    Status LoadContainer(PackageContainer container);
    Status LoadContainer(const std::filesystem::path &path);
    // Whether the entries come from a package container.
    bool FromContainer() const { return container_ != nullptr; }
    // The file the entries were listed from: the index file, or the
    // container (empty for an index given as bytes).
    const std::filesystem::path &SourcePath() const { return sourcePath_; }
    // The kind's layout in a package container; null for a kind that has
    // none.
    virtual const ContainerLayout *Layout() const { return nullptr; }

    int EntryCount() const { return static_cast<int>(records_.size()); }
    // The number of the entry at position pos (its record's place in the
    // index, counted from FirstRecord(); the number an appended entry was
    // given); pos must lie in 0..EntryCount() - 1.
    std::int32_t EntryNumber(int pos) const;
    // The record of the entry at position pos (offset, length, extra).
    const IndexRecord &EntryRecord(int pos) const { return records_[static_cast<std::size_t>(pos)]; }
    // Whether every entry's number is greater than the one before (always
    // so for an index file; appended entries may break it).
    bool NumbersAscend() const { return numbersAscend_; }

    // Adds an entry after the others that the index did not give (a patch
    // file's entry), with its number, its record and the block that holds
    // its bytes (null: read from the data file at the record's place).
    void AppendEntry(std::int32_t number, const IndexRecord &record, std::unique_ptr<CBlock> block = nullptr);

    // The block of the entry at position pos, read on first use and kept;
    // null (with the reason in LastError()) when it cannot be read.
    CBlock *GetBlock(int pos);
    // The kept block of that entry, created empty (size 0, no data) when
    // none is there yet, for tree nodes that must exist before the entry is
    // read; GetBlock later fills this same object. Null past the entries or
    // for an original that keeps only its index.
    CBlock *UnreadBlock(int pos);
    // The block kept for the entry at position pos, or null when there is
    // none (nothing is read or created). Safe from several threads.
    CBlock *CachedBlock(int pos) const;
    // The position whose kept block is block; -1 when none.
    int PositionOf(const CBlock *block) const;
    // How many blocks are kept.
    std::size_t CachedBlockCount() const;
    // A fresh block of that entry, not kept; safe to call from several
    // threads at once (for extraction).
    Result<std::unique_ptr<CBlock>> ReadBlock(int pos) const;
    // The first count bytes of the entry at position pos (fewer when it is
    // shorter), without reading the rest: what a listing needs of an entry's
    // header. Not for entries whose bytes are elsewhere (frame containers).
    Result<Bytes> ReadEntryStart(int pos, std::size_t count) const;
    // ReadEntryStart of the count entries from position first, handed to
    // got(i, bytes) for entry first + i (in no set order); entries whose
    // start cannot be read are not handed. The starts are read together, in
    // the order they lie in the file, so that a listing of every entry costs
    // about what reading its index does. From a container, got may be called
    // from several threads at once (never twice for one i).
    using EntryStartSink = std::function<void(int, std::span<const std::uint8_t>)>;
    void ReadEntryStarts(int first, int count, std::size_t want, const EntryStartSink &got) const;

    // Rows "%5d" of index for every step-th entry whose index lies in
    // first..last; the item data is the entry's position.
    void FillEntryList(ReportList &list, int first, int last, int step) const;
    // The positions of the rows FillEntryList adds (positions 0, step,
    // 2 step... whose number ListsNumber takes), and the text of such a row:
    // viewers of big originals list through these without a row each.
    EntryPositionList EntryPositions(std::int32_t first, std::int32_t last, int step) const;
    std::string EntryRowText(int pos) const;

    const std::string &LastError() const { return lastError_; }

    std::string dataPath;

protected:
    // Drops every entry and kept block (for an original that fills itself
    // through AppendEntry).
    void Clear();
    // Index of the first record this original reads.
    virtual std::uint32_t FirstRecord() const { return 0; }
    // A new, empty block of the original's class for an entry; null when the
    // original keeps only the index.
    virtual std::unique_ptr<CBlock> CreateBlock(const IndexRecord &record) const = 0;
    // Whether the present record with this number becomes an entry (the
    // animation original keeps one body group only).
    virtual bool KeepsRecord(std::int32_t /*number*/) const { return true; }
    // Whether an entry of this number is listed for first..last (compared as
    // signed numbers; the animation original compares them unsigned).
    virtual bool ListsNumber(std::int32_t number, std::int32_t first, std::int32_t last) const
    {
        return number >= first && number <= last;
    }
    // Runs once every record has been read; a failure empties the original
    // and is LoadIndex's result.
    virtual Status FinishLoad() { return {}; }
    // Runs on a block that ReadBlock has just read from the data file.
    virtual Status PrepareBlock(CBlock &) const { return {}; }
    // The record of a container entry of `size` bytes (once inflated) whose
    // start is given (up to ContainerHeaderSize() bytes; fewer when the entry
    // is shorter, and none for an entry of the second compression, whose
    // start only reading it all gives): by default the entry's size and no
    // extra.
    virtual IndexRecord ContainerRecord(std::int32_t /*number*/, std::uint32_t size,
                                        std::span<const std::uint8_t> /*start*/) const
    {
        return {0, static_cast<std::int32_t>(size), 0};
    }
    // How many bytes of an entry's start ContainerRecord needs.
    virtual std::size_t ContainerHeaderSize() const { return 0; }
    // Gives a block read from a container its bytes, made from the entry's
    // bytes (by default the same bytes).
    virtual Status FillFromContainer(CBlock &block, Bytes entry) const
    {
        block.SetData(std::move(entry));
        return {};
    }
    // The label of the original's tree node: pairLabel for an original read
    // through its index, the container's file name otherwise.
    std::string SourceLabel(const char *pairLabel) const;
    // Reads the block of an entry whose bytes are not in the data file (the
    // animation original's frame containers); none for the others.
    virtual std::optional<Result<std::unique_ptr<CBlock>>> ReadElsewhere(int /*pos*/) const { return std::nullopt; }

private:
    // A run of entries with consecutive numbers: the entry at position
    // `position` has `number`, the next ones number + 1, number + 2 ...
    struct NumberRun {
        std::int32_t position = 0;
        std::int32_t number = 0;
    };
    template <class ForEachPiece> Status LoadRecords(ForEachPiece &&forEachPiece);
    Status OpenData();
    // Why the entry cannot be read from the data file; empty when it can.
    std::string EntryProblem(int pos) const;
    // ReadBlock for an original read from a container.
    Result<std::unique_ptr<CBlock>> ReadContainerBlock(int pos) const;
    // The first bytes of a container entry, for ContainerRecord.
    Result<Bytes> ContainerEntryStart(const PackageContainer &container, std::uint32_t entry) const;
    Result<Bytes> ContainerEntryStart(const PackageContainer &container, std::uint32_t entry, std::size_t count) const;
    // ContainerEntryStart of the container's entries at places, handed to
    // got(k, bytes) for places[k], read together as ReadEntryStarts does
    // (many on several threads).
    void ContainerEntryStarts(const PackageContainer &container, std::span<const std::uint32_t> places,
                              std::size_t count, const EntryStartSink &got) const;

    std::vector<IndexRecord> records_;
    std::vector<NumberRun> runs_;
    bool numbersAscend_ = true;
    // Blocks only for the entries asked for; guarded for the extraction's
    // and the thumbnails' workers, which look blocks up while the interface
    // adds them.
    mutable std::mutex blocksMutex_;
    std::map<int, std::unique_ptr<CBlock>> blocks_;
    RandomAccessFile dataFile_;
    std::shared_ptr<const PackageContainer> container_;
    std::filesystem::path sourcePath_;
    std::string lastError_;
};

// Reads a whole index file into records; used by listing and by tests.
Result<std::vector<IndexRecord>> ReadIndexRecords(std::span<const std::uint8_t> index);

} // namespace quarnel
