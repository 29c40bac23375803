/*
 * Decodes, displays and rebuilds groups of 32 item records. A section's raw bytes are the stored
 * form: Lock cuts them into tiles, each with its own copy of 37 bytes, and Commit encodes the
 * tiles and joins them behind the group header. An edit to a tile therefore reaches the section's
 * bytes through the section's Commit, and locking the section again before that rebuilds the tiles
 * and loses the edit. The list and tree are filled from these tiles.
 */
#include "blocks/block_tiledata.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockTileData, CBlock, 0);
QUARNEL_IMPLEMENT_CLASS(CBlockTileDataSection, CBlock, 0);

using namespace TileDataLayout;

const std::array<const char *, TileFlag::Count> kTileDataFlagNames = {
    "Backgound", "Weapon",      "Transparent", "Translucent", "Wall",   "Damaging",  "Impassable", "Wet",
    "Unknown1",  "Surface",     "Bridge",      "Generic",     "Window", "No Shoot",  "Article A",  "Article An",
    "MonGen",    "Foliage",     "Partial Hue", "Unknown2",    "Map",    "Container", "Wearable",   "Light Source",
    "Animation", "No Diagonal", "Unknown3",    "Armor",       "Roof",   "Door",      "Stair Back", "Stair Right",
};

namespace {

// The shift is unsigned because bit 31 is in use and would not fit a signed int.
constexpr std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// Where the list of a section puts the "X" of flag bit 0: after the name,
// six number columns, a spacer, U1 to U5 and two spacers.
constexpr int kFirstFlagColumn = 15;

} // namespace

// Each value is a complete flags word, not a mask to add to the current one: "Tree or Pilar" is
// bits 0 and 6, which makes 0x41.
const std::array<TileDataPreset, 4> kTileDataPresets = {{
    {"Wall", Bit(TileFlag::Wall) | Bit(TileFlag::Impassable) | Bit(TileFlag::NoShoot) | Bit(TileFlag::ArticleA) |
                 Bit(TileFlag::Unknown3)},
    {"Floor", Bit(TileFlag::Background) | Bit(TileFlag::Surface) | Bit(TileFlag::NoShoot) | Bit(TileFlag::ArticleA)},
    {"Tree or Pilar", Bit(TileFlag::Background) | Bit(TileFlag::Impassable)},
    {"StainGlass",
     Bit(TileFlag::Background) | Bit(TileFlag::Wall) | Bit(TileFlag::Impassable) | Bit(TileFlag::NoShoot)},
}};

const std::array<const char *, 29> kTileDataLayerNames = {
    "1-Weapon - 1 Hand",
    "2-Weapon - 2 Hands",
    "3-Shoes",
    "4-Pants",
    "5-Shirt",
    "6-Helm/Hat",
    "7-Gloves",
    "8-Ring",
    "9-Unused",
    "10-Neck",
    "11-Hair",
    "12-Waist (apron)",
    "13-Torso (inner)",
    "14-Bracelet",
    "15-Unused",
    "16-Facial Hair",
    "17-Torso (middle)",
    "18-Earrings",
    "19-Arms",
    "20-Back",
    "21-BackPack",
    "22-Torso",
    "23-Legs (outter)",
    "24-Legs (inner)",
    "25-Mount",
    "26-NPC Buy Restock",
    "27-NPC Buy NoRestock",
    "28-NPC Sell Container",
    "29-Bank Box",
};

// ---------------------------------------------------------------- CBlockTileData

void CBlockTileData::FillListView(ReportList &list)
{
    // The stored name, decoded afresh; the block is left unlocked.
    const Status decoded = Lock();
    // The name goes into the last column of the bottom row, so a list without rows or columns is
    // left alone.
    const int row = list.RowCount() - 1;
    const int column = list.ColumnCount() - 1;
    if (decoded && row >= 0 && column >= 0) list.SetCellText(row, column, name);
    Unlock();
}

// The label is the stored name; a record whose bytes cannot be read has none.
void CBlockTileData::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // Lock decodes the stored bytes again, so member edits that were not committed are replaced.
    // Clearing the name on failure makes TreeLabel answer "(no name)" instead of an outdated name.
    if (!Lock()) name.clear();
    CBlock::InsertTreeItem(tree, parent);
}

void CBlockTileData::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    if (!Lock()) name.clear();
    CBlock::UpdateTreeItem(tree, item);
}

// The pointer refers to the name member itself and must not be kept across a change of name.
const char *CBlockTileData::TreeLabel() const { return name.empty() ? "(no name)" : name.c_str(); }

Status CBlockTileData::Lock()
{
    if (auto status = CBlock::Lock(); !status) return status;
    // No bytes means no record (a new block, or one saved with size 0), not
    // a record of zeros.
    if (!Data().empty()) {
        // Missing bytes read as 0, also inside a field cut short.
        const Bytes entry = PaddedBytes(kEntrySize);
        ByteReader reader(entry);
        DecodeEntry(reader);
    }
    return {};
}

Status CBlockTileData::Commit()
{
    // The booleans are the editable form and win here: a value written straight to flags, without
    // SetFlags, is lost at this point.
    flags = FlagsFromSet();
    SetData(EncodeEntry());
    // Takes the name field as just encoded, so that the next Commit compares the name with the
    // current bytes and not with those of the first read.
    std::copy_n(Data().begin() + kNameOffset, kNameSize, nameField_.begin());
    return {};
}

// The read order is the record layout and must match EncodeEntry. The numbers before the name take
// 4+1+1+2+1+1+2+1+1+1+1+1 = 17 bytes, which is kNameOffset; the 20 name bytes complete the 37.
void CBlockTileData::DecodeEntry(ByteReader &reader)
{
    SetFlags(reader.U32());
    weight = reader.U8();
    quality = reader.U8();
    unknown1 = reader.U16();
    unknown2 = reader.U8();
    quantity = reader.U8();
    animation = reader.U16();
    unknown3 = reader.U8();
    hue = reader.U8();
    unknown4 = reader.U8();
    value = reader.U8();
    height = reader.U8();
    for (auto &byte : nameField_) byte = reader.U8();
    name = FixedFieldText(nameField_);
}

Bytes CBlockTileData::EncodeEntry() const
{
    Bytes out;
    out.reserve(kEntrySize);
    ByteWriter writer(out);
    writer.U32(flags);
    writer.U8(weight);
    writer.U8(quality);
    writer.U16(unknown1);
    writer.U8(unknown2);
    writer.U8(quantity);
    writer.U16(animation);
    writer.U8(unknown3);
    writer.U8(hue);
    writer.U8(unknown4);
    writer.U8(value);
    writer.U8(height);
    WriteFixedField(writer, name, nameField_);
    return out;
}

std::uint32_t CBlockTileData::FlagsFromSet() const
{
    std::uint32_t word = 0;
    for (int n = 0; n < TileFlag::Count; ++n)
        if (flagSet[static_cast<std::size_t>(n)]) word |= Bit(n);
    return word;
}

// Keeps the word and the booleans in step: 0x41 sets entries 0 and 6 and clears the other 30.
void CBlockTileData::SetFlags(std::uint32_t word)
{
    flags = word;
    for (int n = 0; n < TileFlag::Count; ++n) flagSet[static_cast<std::size_t>(n)] = (word & Bit(n)) != 0;
}

// A name of 20 characters fills the field and leaves no room for a terminating zero.
void CBlockTileData::SetName(const std::string &text) { name = text.substr(0, kNameSize); }

// ---------------------------------------------------------- CBlockTileDataSection

void CBlockTileDataSection::Serialize(Archive &ar)
{
    CBlock::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(firstId);
        ar.WriteInt(lastId);
    } else {
        firstId = ar.ReadInt();
        lastId = ar.ReadInt();
        // Decoding follows at once so that tiles exist after loading; a failure is handed to the
        // archive because this method returns no status.
        if (auto status = Lock(); !status) ar.Fail(status.error());
    }
}

// The cast is unchecked, so other must be a CBlockTileDataSection.
void CBlockTileDataSection::CopyFrom(const CFlashObj &other)
{
    const auto &o = static_cast<const CBlockTileDataSection &>(other);
    if (&o == this) return;
    CBlock::CopyFrom(other);
    firstId = o.firstId;
    lastId = o.lastId;
    // A table written from copies needs their bytes at hand.
    Materialize();
    // Entries decoded from the old data would no longer match it.
    Unlock();
}

// AddListRows addresses these columns by number, so the two must change together: name 0, numbers
// 1 to 6, spacer 7, U1 to U5 at 8 to 12, spacers 13 and 14, flags 15 to 46.
void CBlockTileDataSection::InsertListColumns(ReportList &list)
{
    list.InsertColumn("Name", 100);
    for (const char *title : {"Hgt", "Hue", "Qlt", "Qte", "Wgt", "Anm"}) list.InsertColumn(title, 30);
    list.InsertColumn("", 4);
    for (const char *title : {"U1", "U2", "U3", "U4", "U5"}) list.InsertColumn(title, 25);
    list.InsertColumn("", 4);
    list.InsertColumn("", 4);
    for (int n = 1; n <= TileFlag::Count; ++n) list.InsertColumn(Format("%d", n), 25);
}

void CBlockTileDataSection::AddListRows(ReportList &list)
{
    for (const auto &tile : tiles) {
        // The row is given a raw pointer to the tile, which dies when the section is locked again
        // or unlocked.
        const int row = list.InsertRow(tile->name, tile->GetImageIndex(), tile.get());
        const int numbers[] = {tile->height, tile->hue, tile->quality, tile->quantity, tile->weight, tile->animation};
        for (int i = 0; i < 6; ++i) list.SetCellText(row, 1 + i, Format("%d", numbers[i]));
        // The U5 column shows value, which is not one of the unknown members.
        const int unknowns[] = {tile->unknown1, tile->unknown2, tile->unknown3, tile->unknown4, tile->value};
        for (int i = 0; i < 5; ++i) list.SetCellText(row, 8 + i, Format("%d", unknowns[i]));
        for (int n = 0; n < TileFlag::Count; ++n)
            if (tile->flagSet[static_cast<std::size_t>(n)]) list.SetCellText(row, kFirstFlagColumn + n, "X");
    }
}

void CBlockTileDataSection::FillListView(ReportList &list)
{
    list.SetFullRowSelect(true);
    list.SetGridLines(true);
    InsertListColumns(list);
    if (Lock()) AddListRows(list);
}

void CBlockTileDataSection::PlaceAtBlock(std::int32_t blockId)
{
    firstId = blockId;
    // Computed unsigned so that a block id near the top of the range wraps instead of overflowing
    // a signed int. Block 0x40 gives 0x40 to 0x5F.
    lastId = static_cast<std::int32_t>(static_cast<std::uint32_t>(blockId) + TileDataLayout::kEntriesPerGroup - 1u);
}

std::string CBlockTileDataSection::Label() const { return Format("%04X-%04X", firstId, lastId); }

// The text is held in label_ so that the returned pointer outlives the call; the next call
// replaces it.
const char *CBlockTileDataSection::TreeLabel() const
{
    label_ = Label();
    return label_.c_str();
}

void CBlockTileDataSection::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // The node is added before decoding is tried, so a section that cannot be decoded still
    // appears, without children.
    TreeItem node = tree.InsertItem(parent, Label(), GetImageIndex(), GetImageIndex(), this);
    // A copy is not locked; its entries are what the node shows.
    if (!IsLocked() && !Lock()) return;
    for (const auto &tile : tiles) tile->InsertTreeItem(tree, node);
}

void CBlockTileDataSection::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, Label());
    TreeItem child = tree.FirstChild(item);
    // Children are paired with tiles by position, so they must stand in the order InsertTreeItem
    // gave them. The walk ends with the shorter of the two and adds or removes no nodes.
    for (const auto &tile : tiles) {
        if (child == kNoTreeItem) break;
        tile->UpdateTreeItem(tree, child);
        child = tree.NextSibling(child);
    }
}

Status CBlockTileDataSection::LoadData(const RandomAccessFile &file)
{
    if (auto status = CBlock::LoadData(file); !status) return status;
    return Lock();
}

Status CBlockTileDataSection::Lock()
{
    if (auto status = CBlock::Lock(); !status || !HasData()) return status;
    // A group of another size (from a project or a patch file) is read as a
    // whole group: missing bytes are 0, excess bytes are ignored.
    const Bytes group = GroupBytes();
    header = ByteReader(group).U32();
    tiles.clear();
    tiles.reserve(kEntriesPerGroup);
    for (int k = 0; k < kEntriesPerGroup; ++k) {
        auto tile = std::make_unique<CBlockTileData>();
        // Entry 1 starts at 4 + 37 = 41 and entry 31 at 1151, ending exactly at 1188. The position
        // stored in the tile counts from the start of the group, not of the file.
        const std::size_t offset = kGroupHeaderSize + static_cast<std::size_t>(k) * kEntrySize;
        tile->position = static_cast<std::int32_t>(offset);
        const auto begin = group.begin() + static_cast<std::ptrdiff_t>(offset);
        tile->SetData(Bytes(begin, begin + static_cast<std::ptrdiff_t>(kEntrySize)));
        if (auto status = tile->Lock(); !status) return status;
        tiles.push_back(std::move(tile));
    }
    return {};
}

Status CBlockTileDataSection::Commit()
{
    // Without this test an unlocked section would be rewritten as a bare 4-byte header.
    if (tiles.empty()) return {};
    Bytes group;
    group.reserve(kGroupSize);
    ByteWriter writer(group);
    writer.U32(header);
    for (auto &tile : tiles) {
        // The tile must be committed before its bytes are appended, or its member edits would be
        // missing from the group.
        if (auto status = tile->Commit(); !status) return status;
        writer.Append(tile->Data());
    }
    // The raw data is replaced only after every entry has been encoded, so a failure above leaves
    // it unchanged.
    SetData(std::move(group));
    return {};
}

void CBlockTileDataSection::Unlock()
{
    CBlock::Unlock();
    // Destroys the entries, so pointers obtained from Tile are invalid from here on.
    tiles.clear();
}

Status CBlockTileDataSection::SetGroup(Bytes group)
{
    SetData(std::move(group));
    return Lock();
}

CBlockTileData *CBlockTileDataSection::Tile(int k) const
{
    // An index outside the list answers null just as an unlocked section does, so callers need one
    // test for both.
    if (k < 0 || static_cast<std::size_t>(k) >= tiles.size()) return nullptr;
    return tiles[static_cast<std::size_t>(k)].get();
}

Bytes CBlockTileDataSection::GroupBytes() const { return PaddedBytes(kGroupSize); }

} // namespace quarnel
