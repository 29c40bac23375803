#pragma once
// The 12-byte index record shared by the client's index files, the object
// that holds one (CIndexAnim), and the common shape of the originals read
// through an index: entries, their blocks once read, and the data file path.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "blocks/block.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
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
    std::int32_t index = 0;
    std::int32_t position = 0;
    std::int32_t size = 0;
    std::int32_t extra = 0;
};

// Base of the originals read through an index file and a data file.
class COriginalIndexed : public CFlashObj {
public:
    void Serialize(Archive &ar) override;
    int GetImageIndex() const override { return Icon::MulFile; }

    // Reads every record from FirstRecord() on; entries with offset -1 are
    // skipped but still counted. The data file is kept open for GetBlock;
    // no entry is read here, so the cost follows the index, not the sizes
    // its records claim.
    Status LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &dataFile);
    // The same from an index already in memory (tests, fuzzing).
    Status LoadIndexFromBytes(std::span<const std::uint8_t> index, const std::filesystem::path &dataFile);

    // The block of the entry at position pos of entries, read on first use and
    // cached; null (with the reason in LastError()) when it cannot be read.
    CBlock *GetBlock(int pos);
    // The cached block of that entry, created empty (size 0, no data) when
    // none is there yet, for tree nodes that must exist before the entry is
    // read; GetBlock later fills this same object. Null past the entries or
    // for an original that keeps only its index.
    CBlock *UnreadBlock(int pos);
    // The position whose cached block is block; -1 when none.
    int PositionOf(const CBlock *block) const;
    // A fresh block of that entry, not cached; safe to call from several
    // threads at once (for extraction).
    Result<std::unique_ptr<CBlock>> ReadBlock(int pos) const;

    // Rows "%5d" of index for every step-th entry whose index lies in
    // first..last; the item data is the entry's position.
    void FillEntryList(ReportList &list, int first, int last, int step) const;
    // The positions of the rows FillEntryList adds, and the text of such a
    // row: viewers of big originals list through these without a row each.
    virtual std::vector<int> EntryPositions(std::int32_t first, std::int32_t last, int step) const;
    std::string EntryRowText(int pos) const;

    int EntryCount() const { return static_cast<int>(entries.size()); }
    const std::string &LastError() const { return lastError_; }

    std::vector<std::unique_ptr<CIndexAnim>> entries;
    std::vector<std::unique_ptr<CBlock>> blocks;
    std::string dataPath;

protected:
    // Index of the first record this original reads.
    virtual std::uint32_t FirstRecord() const { return 0; }
    // A new, empty block of the original's class for an entry; null when the
    // original keeps only the index.
    virtual std::unique_ptr<CBlock> CreateBlock(const CIndexAnim &entry) const = 0;
    // Whether the present record with this number becomes an entry (the
    // animation original keeps one body group only).
    virtual bool KeepsRecord(std::int32_t /*number*/) const { return true; }
    // Runs once every record has been read; a failure empties the original
    // and is LoadIndex's result.
    virtual Status FinishLoad() { return {}; }
    // Runs on a block that ReadBlock has just read from the data file.
    virtual Status PrepareBlock(CBlock &) const { return {}; }
    // Reads the block of an entry whose bytes are not in the data file (the
    // animation original's frame containers); none for the others.
    virtual std::optional<Result<std::unique_ptr<CBlock>>> ReadElsewhere(int /*pos*/) const { return std::nullopt; }

private:
    Status OpenData();
    // Why the entry cannot be read from the data file; empty when it can.
    std::string EntryProblem(const CIndexAnim &entry) const;

    RandomAccessFile dataFile_;
    std::string lastError_;
};

// Reads a whole index file into records; used by listing and by tests.
Result<std::vector<IndexRecord>> ReadIndexRecords(std::span<const std::uint8_t> index);

} // namespace quarnel
