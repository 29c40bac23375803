#pragma once
// Tiledata blocks. CBlockTileData holds one item entry of Tiledata.mul
// decoded into editable members; CBlockTileDataSection holds one group of 32
// consecutive item entries as it stands in the file. Both come in two
// layouts: the classic one (37-byte entries, 1188-byte groups, 32-bit flags)
// and that of newer clients (41-byte entries, 1316-byte groups, 64-bit
// flags); the raw data's size tells which.

#include "blocks/block.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

// Layout of the item part of Tiledata.mul.
namespace TileDataLayout {
inline constexpr std::size_t kEntrySize = 37;
inline constexpr std::size_t kNameOffset = 17;
inline constexpr std::size_t kNameSize = 20;
inline constexpr std::size_t kGroupHeaderSize = 4;
inline constexpr int kEntriesPerGroup = 32;
inline constexpr std::size_t kGroupSize = kGroupHeaderSize + kEntriesPerGroup * kEntrySize; // 1188
// The newer clients' entry: the same fields behind 64-bit flags.
inline constexpr std::size_t kWideEntrySize = 41;
inline constexpr std::size_t kWideNameOffset = 21;
inline constexpr std::size_t kWideGroupSize = kGroupHeaderSize + kEntriesPerGroup * kWideEntrySize; // 1316
} // namespace TileDataLayout

// The layout of a tiledata table, group or entry.
enum class TileDataFormat {
    Classic, // 32-bit flags
    Wide,    // 64-bit flags: the clients from 7.0.9.0 on
};
constexpr std::size_t EntrySizeOf(TileDataFormat format)
{
    return format == TileDataFormat::Wide ? TileDataLayout::kWideEntrySize : TileDataLayout::kEntrySize;
}
constexpr std::size_t GroupSizeOf(TileDataFormat format)
{
    return format == TileDataFormat::Wide ? TileDataLayout::kWideGroupSize : TileDataLayout::kGroupSize;
}
// The layout raw data of size bytes has: wide at exactly the wide size,
// classic at any other (a short or long classic entry reads as one).
constexpr TileDataFormat EntryFormatOfSize(std::int64_t size)
{
    return size == static_cast<std::int64_t>(TileDataLayout::kWideEntrySize) ? TileDataFormat::Wide
                                                                             : TileDataFormat::Classic;
}
constexpr TileDataFormat GroupFormatOfSize(std::int64_t size)
{
    return size == static_cast<std::int64_t>(TileDataLayout::kWideGroupSize) ? TileDataFormat::Wide
                                                                             : TileDataFormat::Classic;
}
// A group of from's layout in to's: every entry's fields and name bytes as
// they are, flags widened with zero high bits or cut to their low 32 bits.
// The group is first cut or padded with zeros to a whole group.
Bytes ConvertTileDataGroup(std::span<const std::uint8_t> group, TileDataFormat from, TileDataFormat to);

// Bit numbers of the item flags word.
namespace TileFlag {
inline constexpr int Background = 0;
inline constexpr int Weapon = 1;
inline constexpr int Transparent = 2;
inline constexpr int Translucent = 3;
inline constexpr int Wall = 4;
inline constexpr int Damaging = 5;
inline constexpr int Impassable = 6;
inline constexpr int Wet = 7;
inline constexpr int Unknown1 = 8;
inline constexpr int Surface = 9;
inline constexpr int Bridge = 10;
inline constexpr int Generic = 11;
inline constexpr int Window = 12;
inline constexpr int NoShoot = 13;
inline constexpr int ArticleA = 14;
inline constexpr int ArticleAn = 15;
inline constexpr int MonGen = 16;
inline constexpr int Foliage = 17;
inline constexpr int PartialHue = 18;
inline constexpr int Unknown2 = 19;
inline constexpr int Map = 20;
inline constexpr int Container = 21;
inline constexpr int Wearable = 22;
inline constexpr int LightSource = 23;
inline constexpr int Animation = 24;
inline constexpr int NoDiagonal = 25;
inline constexpr int Unknown3 = 26;
inline constexpr int Armor = 27;
inline constexpr int Roof = 28;
inline constexpr int Door = 29;
inline constexpr int StairBack = 30;
inline constexpr int StairRight = 31;
inline constexpr int Count = 32;
// Bits 32 to 63, which only the newer clients' layout holds.
inline constexpr int HighCount = 32;
} // namespace TileFlag

// The texts of the flag boxes, by bit number (spelled as the editor shows
// them, "Backgound" included).
extern const std::array<const char *, TileFlag::Count> kTileDataFlagNames;
// The names of bits 32 to 63 (entry n is bit 32 + n), as the open editors of
// newer clients name them; bit 39 has no name there and is called "Bit 39".
extern const std::array<const char *, TileFlag::HighCount> kTileDataHighFlagNames;
// The name of flag bit n, 0 to 63.
const char *TileDataFlagName(int bit);

// The flag presets of the tiledata editor: each sets exactly these flags.
struct TileDataPreset {
    const char *name;
    std::uint32_t flags;
};
extern const std::array<TileDataPreset, 4> kTileDataPresets;

// Layer numbers offered for the quality field: entry i is layer i + 1.
extern const std::array<const char *, 29> kTileDataLayerNames;
// The name of layer quality ("3-Shoes"); null for a number that names none.
const char *TileDataLayerName(int quality);
// The names of the flags set in a flags word, bit 0 first.
std::vector<std::string> TileDataFlagNameList(std::uint64_t flags);

class CBlockTileData;
// The names of the record's flags set (from its decoded members), classic
// ones first, joined by commas.
std::string TileDataFlagNames(const CBlockTileData &tile);

class CBlockTileData : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockTileData)
public:
    CBlockTileData() = default;

    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    const char *GetDialogClass() const override { return "CDialogBlockTileData"; }
    int GetImageIndex() const override { return Icon::Checklist; }
    // Decodes the entry in the layout its size tells (41 bytes: the newer
    // clients' one).
    Status Lock() override;
    // Rebuilds flags from the flag booleans and encodes the entry in the
    // record's layout; always succeeds. A record of a classic table drops
    // the high flags; a record of no table that has one becomes a record of
    // the newer layout.
    Status Commit() override;
    const char *TreeLabel() const override;
    const char *TabLabel() const override { return "TileData"; }
    const char *TitleName() const override { return "Tiledata"; }
    // "Tiledata 0x1F03, robe".
    std::string GetWindowTitle() const override;

    // Reads the members from one entry of the record's layout at the
    // reader's place; bytes missing at the end of the data are taken as 0.
    void DecodeEntry(ByteReader &reader);
    // The entry from the members as they stand (flags as it is), in the
    // record's layout: 37 or 41 bytes.
    Bytes EncodeEntry() const;

    // flags from the booleans: bit n set exactly when flag n is set.
    std::uint64_t FlagsFromSet() const;
    // Sets flags and every boolean from a flags word (presets, decoding).
    void SetFlags(std::uint64_t word);
    // The name as the editor stores it: cut to 20 characters.
    void SetName(const std::string &text);

    // The layout the record is encoded in.
    TileDataFormat DataFormat() const { return format_; }
    // Makes the record one of a table of that layout: it is encoded so from
    // now on, whatever the size of the bytes it is given.
    void SetTableFormat(TileDataFormat format);
    // Whether flags 32 to 63 can be set: a record of no table can (it takes
    // the newer layout), a record of a table only when the table has it.
    bool CanHoldHighFlags() const { return format_ == TileDataFormat::Wide || !inTable_; }
    // Whether the raw data is an entry of the newer layout with a flag of
    // bits 32 to 63 set (read from the bytes; the record need not be
    // locked).
    bool HighFlagsInData() const;

    // Bits 0 to 31 are the classic flags, 32 to 63 the newer clients' ones.
    std::uint64_t flags = 0;
    std::uint8_t weight = 0;
    std::uint8_t quality = 0;
    std::uint16_t unknown1 = 0;
    std::uint8_t unknown2 = 0;
    std::uint8_t quantity = 0;
    std::uint16_t animation = 0;
    std::uint8_t unknown3 = 0;
    std::uint8_t hue = 0;
    std::uint8_t unknown4 = 0;
    std::uint8_t value = 0;
    std::uint8_t height = 0;
    std::string name;
    // Flags 0 to 31, and 32 to 63 (highFlagSet[n] is bit 32 + n).
    std::array<bool, TileFlag::Count> flagSet{};
    std::array<bool, TileFlag::HighCount> highFlagSet{};

private:
    // The name field as read. The client's table carries old bytes after
    // many names' terminators; an unchanged name is written back with them,
    // so an untouched entry keeps its exact bytes.
    std::array<std::uint8_t, TileDataLayout::kNameSize> nameField_{};
    TileDataFormat format_ = TileDataFormat::Classic;
    bool inTable_ = false;
};

class CBlockTileDataSection : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockTileDataSection)
public:
    CBlockTileDataSection() = default;

    // The CBlock layout, then firstId and lastId; a section read back is
    // locked at once.
    void Serialize(Archive &ar) override;
    // Raw data and id range; the copy is not locked. It holds its own bytes,
    // also when the other still leaves them in a patch file.
    void CopyFrom(const CFlashObj &other) override;
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    const char *GetViewClass() const override { return "CListFormView"; }
    const char *GetDialogClass() const override { return "CDialogBlockTileDataSection"; }
    int GetImageIndex() const override { return Icon::Checklist; }
    Status LoadData(const RandomAccessFile &file) override;
    // Decodes the header and the 32 entries (missing bytes read as 0), in
    // the layout the size tells (1316 bytes: the newer clients' one).
    Status Lock() override;
    // Commits every entry and rebuilds the group (1188 or 1316 bytes). An
    // unlocked section has no entries to encode; its raw data is kept as it
    // is.
    Status Commit() override;
    void Unlock() override;
    const char *TreeLabel() const override;
    const char *TabLabel() const override { return "TileData Section"; }
    // "Tiledata 1F00-1F1F".
    std::string GetWindowTitle() const override;
    // The section of block b holds items b to b + 31.
    void PlaceAtBlock(std::int32_t blockId) override;

    // "%04X-%04X" of firstId and lastId.
    std::string Label() const;
    // Sets the raw group and decodes it.
    Status SetGroup(Bytes group);
    // Entry k (item firstId + k); null while unlocked.
    CBlockTileData *Tile(int k) const;
    // What this section contributes to Tiledata.mul: the raw data cut or
    // padded with zeros to exactly one group, so that a section of another
    // size can never shift the items after it.
    Bytes GroupBytes() const;
    // The same group in a table of format's layout (converted when the
    // section has the other).
    Bytes GroupBytesAs(TileDataFormat format) const;
    // The layout of the raw data, told by the size.
    TileDataFormat DataFormat() const { return GroupFormatOfSize(size); }

    // The columns of the entry list (a flag column per bit of the layout),
    // and one row per entry (the section must be locked).
    static void InsertListColumns(ReportList &list, TileDataFormat format = TileDataFormat::Classic);
    void AddListRows(ReportList &list);

    std::int32_t firstId = 0;
    std::int32_t lastId = TileDataLayout::kEntriesPerGroup - 1;
    std::uint32_t header = 0;
    std::vector<std::unique_ptr<CBlockTileData>> tiles;

protected:
    // Bytes beyond one group (of the wider layout) are never used.
    std::size_t UsefulSize() const override { return std::min(CBlock::UsefulSize(), TileDataLayout::kWideGroupSize); }

private:
    mutable std::string label_;
};

} // namespace quarnel
