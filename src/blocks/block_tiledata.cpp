/*
 * Converts item records between raw bytes and editable members, and shows them in lists and trees.
 * A section's Lock pads its raw group to full length, cuts it into 32 entries and has each entry
 * decode itself; its Commit runs the other way, encoding each entry and joining the results into a
 * new group. Edits made to members reach the raw data only through Commit, and Lock replaces
 * members with what the bytes say. Two layouts run through everything: the byte count tells how to
 * read a record, while an entry that belongs to a table is written in the table's layout.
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

// The names the open editors of newer clients give bits 32 to 63; they have
// none for bit 39.
const std::array<const char *, TileFlag::HighCount> kTileDataHighFlagNames = {
    "AlphaBlend",   "UseNewArt", "ArtUsed",  "Unused8",  "NoShadow", "PixelBleed", "PlayAnimOnce", "Bit 39",
    "MultiMovable", "Unused10",  "Unused11", "Unused12", "Unused13", "Unused14",   "Unused15",     "Unused16",
    "Unused17",     "Unused18",  "Unused19", "Unused20", "Unused21", "Unused22",   "Unused23",     "Unused24",
    "Unused25",     "Unused26",  "Unused27", "Unused28", "Unused29", "Unused30",   "Unused31",     "Unused32",
};

// Bits 32 to 63 index the second table from 0, so bit 39 is its entry 7. A number outside 0 to 63
// gives an empty string, not null.
const char *TileDataFlagName(int bit)
{
    if (bit >= 0 && bit < TileFlag::Count) return kTileDataFlagNames[static_cast<std::size_t>(bit)];
    if (bit >= TileFlag::Count && bit < TileFlag::Count + TileFlag::HighCount)
        return kTileDataHighFlagNames[static_cast<std::size_t>(bit - TileFlag::Count)];
    return "";
}

std::vector<std::string> TileDataFlagNameList(std::uint64_t flags)
{
    std::vector<std::string> names;
    // The shift binds tighter than the &, so this tests one bit of the 64-bit word. Flags
    // 0x8000000001 give the names of bits 0 and 39.
    for (int bit = 0; bit < TileFlag::Count + TileFlag::HighCount; ++bit)
        if (flags >> bit & 1) names.emplace_back(TileDataFlagName(bit));
    return names;
}

const char *TileDataLayerName(int quality)
{
    // Layers count from 1 and the table from 0: quality 3 reads entry 2, "3-Shoes". Both 0 and 30
    // give null, so a caller must test the result before using it as text.
    if (quality < 1 || quality > static_cast<int>(kTileDataLayerNames.size())) return nullptr;
    return kTileDataLayerNames[static_cast<std::size_t>(quality - 1)];
}

std::string TileDataFlagNames(const CBlockTileData &tile)
{
    std::string names;
    for (int bit = 0; bit < TileFlag::Count + TileFlag::HighCount; ++bit) {
        // Reads the booleans and not the flags word, so changes not yet committed show up too.
        const bool set = bit < TileFlag::Count ? tile.flagSet[static_cast<std::size_t>(bit)]
                                               : tile.highFlagSet[static_cast<std::size_t>(bit - TileFlag::Count)];
        if (!set) continue;
        if (!names.empty()) names += ',';
        names += TileDataFlagName(bit);
    }
    return names;
}

namespace {

// Valid for n from 0 to 31 only. The unsigned type keeps bit 31 well defined; a high flag has to
// be widened to 64 bits before it is shifted further.
constexpr std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// The bytes of an entry that follow its flags, and the widths of the flags.
constexpr std::size_t kClassicFlagsSize = 4;
constexpr std::size_t kWideFlagsSize = 8;
// The same for both layouts, as 41 - 8 is also 33; this lets a conversion copy everything after
// the flags in one piece.
constexpr std::size_t kFieldsSize = kEntrySize - kClassicFlagsSize; // 33

// Where the list of a section puts the "X" of flag bit 0: after the name,
// six number columns, a spacer, U1 to U5 and two spacers.
constexpr int kFirstFlagColumn = 15;

} // namespace

// Each word holds the complete set of flags, not flags to add. Floor, for example, is bits 0, 9,
// 13 and 14, which is 0x6201.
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

Bytes ConvertTileDataGroup(std::span<const std::uint8_t> group, TileDataFormat from, TileDataFormat to)
{
    // Working on a zero-filled whole group keeps the entry offsets below inside the buffer
    // whatever length came in. A group already in the wanted layout gets the same cutting and
    // padding.
    Bytes whole(GroupSizeOf(from), 0);
    std::copy_n(group.begin(), std::min(group.size(), whole.size()), whole.begin());
    if (from == to) return whole;
    Bytes out;
    out.reserve(GroupSizeOf(to));
    out.insert(out.end(), whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kGroupHeaderSize));
    const std::size_t fromFlags = from == TileDataFormat::Wide ? kWideFlagsSize : kClassicFlagsSize;
    for (int k = 0; k < kEntriesPerGroup; ++k) {
        // Entry 1 of a classic group starts at 4 + 37 = 41, and of a wide one at 4 + 41 = 45.
        const auto entry = whole.begin() + static_cast<std::ptrdiff_t>(kGroupHeaderSize + k * EntrySizeOf(from));
        // The low flags word comes first in both layouts.
        out.insert(out.end(), entry, entry + static_cast<std::ptrdiff_t>(kClassicFlagsSize));
        // The layouts differ at this point, so a wide target means a classic source, whose missing
        // high word becomes 0.
        if (to == TileDataFormat::Wide) out.insert(out.end(), kWideFlagsSize - kClassicFlagsSize, 0);
        // Skipping the source's full flags width drops the high word when a wide entry becomes
        // classic.
        const auto fields = entry + static_cast<std::ptrdiff_t>(fromFlags);
        out.insert(out.end(), fields, fields + static_cast<std::ptrdiff_t>(kFieldsSize));
    }
    return out;
}

// ---------------------------------------------------------------- CBlockTileData

void CBlockTileData::FillListView(ReportList &list)
{
    // The stored name, decoded afresh; the block is left unlocked.
    const Status decoded = Lock();
    // The name goes into the last row and last column, so both must exist before the call; in an
    // empty list nothing is written.
    const int row = list.RowCount() - 1;
    const int column = list.ColumnCount() - 1;
    if (decoded && row >= 0 && column >= 0) list.SetCellText(row, column, name);
    Unlock();
}

// The label is the stored name; a record whose bytes cannot be read has none.
void CBlockTileData::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // Without the clearing, a name from an earlier decode would stay and be shown. With it,
    // TreeLabel answers "(no name)".
    if (!Lock()) name.clear();
    CBlock::InsertTreeItem(tree, parent);
}

void CBlockTileData::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    // This decodes the raw data again, so edited members must be committed before the tree is
    // updated or the edits are replaced.
    if (!Lock()) name.clear();
    CBlock::UpdateTreeItem(tree, item);
}

// The pointer belongs to name and holds only until name changes.
const char *CBlockTileData::TreeLabel() const { return name.empty() ? "(no name)" : name.c_str(); }

std::string CBlockTileData::GetWindowTitle() const
{
    std::string title = CBlock::GetWindowTitle();
    return name.empty() ? title : title + ", " + name;
}

Status CBlockTileData::Lock()
{
    if (auto status = CBlock::Lock(); !status) return status;
    // No bytes means no record (a new block, or one saved with size 0), not
    // a record of zeros.
    if (!Data().empty()) {
        // The bytes are read in the layout they have; a record of a table
        // keeps the table's for encoding.
        const TileDataFormat table = format_;
        // Set before DecodeEntry, which chooses the flags width by it. A 41-byte record given to a
        // classic table is thus read with its high flags, and only Commit drops them.
        format_ = EntryFormatOfSize(size);
        // Missing bytes read as 0, also inside a field cut short.
        const Bytes entry = PaddedBytes(EntrySizeOf(format_));
        ByteReader reader(entry);
        DecodeEntry(reader);
        // A record outside a table keeps the layout its bytes had, so Commit writes it back at the
        // same size.
        if (inTable_) format_ = table;
    }
    return {};
}

Status CBlockTileData::Commit()
{
    // The booleans are the source here: a value written straight to flags, without SetFlags, is
    // overwritten.
    flags = FlagsFromSet();
    if (format_ == TileDataFormat::Classic) {
        // Only a record outside a table may change its size. With flag 39 set it grows from 37 to
        // 41 bytes; in a classic table that would shift the entries after it.
        if (!inTable_ && (flags >> 32) != 0) {
            format_ = TileDataFormat::Wide;
        } else {
            // A classic table has no room for them.
            highFlagSet.fill(false);
            // Cleared together with highFlagSet, so the members agree with the bytes about to be
            // written.
            flags &= 0xFFFFFFFFu;
        }
    }
    SetData(EncodeEntry());
    // The stored field has to follow the bytes just written, because the next encoding hands it
    // over along with name. Thirteen bytes of fields lie between flags and name, so it starts at 4
    // + 13 = 17 or 8 + 13 = 21.
    const std::size_t nameAt = format_ == TileDataFormat::Wide ? kWideNameOffset : kNameOffset;
    std::copy_n(Data().begin() + static_cast<std::ptrdiff_t>(nameAt), kNameSize, nameField_.begin());
    return {};
}

void CBlockTileData::SetTableFormat(TileDataFormat format)
{
    // Converts no bytes itself: the raw data keeps its layout until the next Commit.
    format_ = format;
    inTable_ = true;
}

bool CBlockTileData::HighFlagsInData() const
{
    if (EntryFormatOfSize(size) != TileDataFormat::Wide) return false;
    const Bytes entry = PaddedBytes(kWideEntrySize);
    // The low word comes first, so bytes 4 to 7 of the entry hold flags 32 to 63.
    return std::any_of(entry.begin() + kClassicFlagsSize, entry.begin() + kWideFlagsSize,
                       [](std::uint8_t b) { return b != 0; });
}

void CBlockTileData::DecodeEntry(ByteReader &reader)
{
    // The order of the reads is the record's layout and must match the writes in EncodeEntry. In
    // the classic layout the 32-bit word widens with zeros, which clears the high booleans.
    SetFlags(format_ == TileDataFormat::Wide ? reader.U64() : reader.U32());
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
    // The raw bytes are kept as well as the text, since name alone cannot give back what follows
    // the terminator.
    for (auto &byte : nameField_) byte = reader.U8();
    name = FixedFieldText(nameField_);
}

Bytes CBlockTileData::EncodeEntry() const
{
    Bytes out;
    out.reserve(EntrySizeOf(format_));
    ByteWriter writer(out);
    // Takes the flags word as it stands; Commit brings it in line with the booleans first. A
    // caller that has changed only booleans would get the old flags.
    if (format_ == TileDataFormat::Wide)
        writer.U64(flags);
    else
        writer.U32(static_cast<std::uint32_t>(flags));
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

std::uint64_t CBlockTileData::FlagsFromSet() const
{
    std::uint64_t word = 0;
    for (int n = 0; n < TileFlag::Count; ++n)
        if (flagSet[static_cast<std::size_t>(n)]) word |= Bit(n);
    // Bit gives a 32-bit value, so it is widened before the shift; otherwise the shift by 32 would
    // be undefined. For n = 7, 0x80 moved up by 32 is bit 39.
    for (int n = 0; n < TileFlag::HighCount; ++n)
        if (highFlagSet[static_cast<std::size_t>(n)]) word |= std::uint64_t{Bit(n)} << 32;
    return word;
}

void CBlockTileData::SetFlags(std::uint64_t word)
{
    flags = word;
    const auto low = static_cast<std::uint32_t>(word);
    const auto high = static_cast<std::uint32_t>(word >> 32);
    for (int n = 0; n < TileFlag::Count; ++n) flagSet[static_cast<std::size_t>(n)] = (low & Bit(n)) != 0;
    for (int n = 0; n < TileFlag::HighCount; ++n) highFlagSet[static_cast<std::size_t>(n)] = (high & Bit(n)) != 0;
}

// Counts bytes, and changes only the member; the raw data follows at Commit.
void CBlockTileData::SetName(const std::string &text) { name = text.substr(0, kNameSize); }

// ---------------------------------------------------------- CBlockTileDataSection

void CBlockTileDataSection::Serialize(Archive &ar)
{
    CBlock::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(firstId);
        ar.WriteInt(lastId);
    } else {
        // The ids come back in the order they were written, and before Lock, which builds each
        // entry's label from firstId.
        firstId = ar.ReadInt();
        lastId = ar.ReadInt();
        if (auto status = Lock(); !status) ar.Fail(status.error());
    }
}

void CBlockTileDataSection::CopyFrom(const CFlashObj &other)
{
    const auto &o = static_cast<const CBlockTileDataSection &>(other);
    // Copying a section onto itself must stop here, or the Unlock below would throw away its
    // decoded entries.
    if (&o == this) return;
    CBlock::CopyFrom(other);
    firstId = o.firstId;
    lastId = o.lastId;
    // A table written from copies needs their bytes at hand.
    Materialize();
    // Entries decoded from the old data would no longer match it.
    Unlock();
}

void CBlockTileDataSection::InsertListColumns(ReportList &list, TileDataFormat format)
{
    list.InsertColumn("Name", 100);
    for (const char *title : {"Hgt", "Hue", "Qlt", "Qte", "Wgt", "Anm"}) list.InsertColumn(title, 30);
    list.InsertColumn("", 4);
    for (const char *title : {"U1", "U2", "U3", "U4", "U5"}) list.InsertColumn(title, 25);
    list.InsertColumn("", 4);
    list.InsertColumn("", 4);
    // Flag columns start at index 15, so a classic list has 47 columns and a wide one 79. Their
    // titles count from 1: the column titled "1" is bit 0.
    const int flagCount = TileFlag::Count + (format == TileDataFormat::Wide ? TileFlag::HighCount : 0);
    for (int n = 1; n <= flagCount; ++n) list.InsertColumn(Format("%d", n), 25);
}

void CBlockTileDataSection::AddListRows(ReportList &list)
{
    for (const auto &tile : tiles) {
        // The row is handed a plain pointer to an entry the section owns. Unlock and a new Lock
        // destroy the entries, so the pointer must not be used after either.
        const int row = list.InsertRow(tile->name, tile->GetImageIndex(), tile.get());
        const int numbers[] = {tile->height, tile->hue, tile->quality, tile->quantity, tile->weight, tile->animation};
        for (int i = 0; i < 6; ++i) list.SetCellText(row, 1 + i, Format("%d", numbers[i]));
        // These fill columns 8 to 12, past the spacer at 7; the column titled U5 shows value.
        const int unknowns[] = {tile->unknown1, tile->unknown2, tile->unknown3, tile->unknown4, tile->value};
        for (int i = 0; i < 5; ++i) list.SetCellText(row, 8 + i, Format("%d", unknowns[i]));
        for (int n = 0; n < TileFlag::Count; ++n)
            if (tile->flagSet[static_cast<std::size_t>(n)]) list.SetCellText(row, kFirstFlagColumn + n, "X");
        // The high flags where the list has their columns.
        for (int n = 0; n < TileFlag::HighCount; ++n) {
            const int column = kFirstFlagColumn + TileFlag::Count + n;
            // In a classic list the first high flag would fall on column 47, which is not below
            // the count of 47, so it is skipped.
            if (tile->highFlagSet[static_cast<std::size_t>(n)] && column < list.ColumnCount())
                list.SetCellText(row, column, "X");
        }
    }
}

void CBlockTileDataSection::FillListView(ReportList &list)
{
    list.SetFullRowSelect(true);
    list.SetGridLines(true);
    // The columns have to exist before the rows, because AddListRows looks at the column count to
    // decide about high flags.
    InsertListColumns(list, DataFormat());
    // A locked section keeps its records: the tree's nodes show them.
    if (EnsureLocked()) AddListRows(list);
}

void CBlockTileDataSection::PlaceAtBlock(std::int32_t blockId)
{
    firstId = blockId;
    // The unsigned sum wraps where a signed one would overflow, which is undefined. Block 0x1F00
    // gives 0x1F00 + 32 - 1 = 0x1F1F.
    lastId = static_cast<std::int32_t>(static_cast<std::uint32_t>(blockId) + TileDataLayout::kEntriesPerGroup - 1u);
}

std::string CBlockTileDataSection::Label() const { return Format("%04X-%04X", firstId, lastId); }

std::string CBlockTileDataSection::GetWindowTitle() const { return "Tiledata " + Label(); }

const char *CBlockTileDataSection::TreeLabel() const
{
    // Label returns a temporary, so the text is kept in a member for the pointer to stay valid;
    // the next call replaces it.
    label_ = Label();
    return label_.c_str();
}

void CBlockTileDataSection::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // The section's node is added first, so a section that cannot be decoded still appears,
    // without children.
    TreeItem node = tree.InsertItem(parent, Label(), GetImageIndex(), GetImageIndex(), this);
    // A copy is not locked; its entries are what the node shows.
    if (!IsLocked() && !Lock()) return;
    for (const auto &tile : tiles) tile->InsertTreeItem(tree, node);
}

void CBlockTileDataSection::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, Label());
    TreeItem child = tree.FirstChild(item);
    for (const auto &tile : tiles) {
        // Nodes and entries are paired by position, which relies on the order InsertTreeItem added
        // them in. Entries beyond the last node are left out, and none are inserted here.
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
    // A group of exactly the newer layout's size is one of that layout; one
    // of any other size (from a project or a patch file) is read as a whole
    // classic group: missing bytes are 0, excess bytes are ignored.
    const TileDataFormat format = DataFormat();
    const std::size_t entrySize = EntrySizeOf(format);
    // The padded group makes each slice below valid: the last classic entry ends at 4 + 32 * 37 =
    // 1188.
    const Bytes group = GroupBytes();
    header = ByteReader(group).U32();
    tiles.clear();
    tiles.reserve(kEntriesPerGroup);
    for (int k = 0; k < kEntriesPerGroup; ++k) {
        auto tile = std::make_unique<CBlockTileData>();
        // Comes before the entry's Lock, so that the entry already counts as part of a table and
        // keeps this layout for encoding.
        tile->SetTableFormat(format);
        const std::size_t offset = kGroupHeaderSize + static_cast<std::size_t>(k) * entrySize;
        tile->position = static_cast<std::int32_t>(offset);
        // With firstId 0x1F00, entry 3 is labelled "0x1F03".
        tile->entryLabel = Format("0x%04X", static_cast<unsigned>(firstId + k));
        const auto begin = group.begin() + static_cast<std::ptrdiff_t>(offset);
        tile->SetData(Bytes(begin, begin + static_cast<std::ptrdiff_t>(entrySize)));
        if (auto status = tile->Lock(); !status) return status;
        tiles.push_back(std::move(tile));
    }
    return {};
}

Status CBlockTileDataSection::Commit()
{
    // Without this check an unlocked section would replace its raw data with a bare 4-byte header.
    if (tiles.empty()) return {};
    // The entries take the section's layout (a merged record of the other
    // one is converted).
    const TileDataFormat format = DataFormat();
    Bytes group;
    group.reserve(GroupSizeOf(format));
    ByteWriter writer(group);
    writer.U32(header);
    for (auto &tile : tiles) {
        // Entries of one width keep entry k at its expected offset; a single record of the other
        // layout would move those behind it by 4 bytes.
        tile->SetTableFormat(format);
        if (auto status = tile->Commit(); !status) return status;
        writer.Append(tile->Data());
    }
    // The group is built aside and put in place last, so a failing entry leaves the section's raw
    // data as it was.
    SetData(std::move(group));
    return {};
}

void CBlockTileDataSection::Unlock()
{
    CBlock::Unlock();
    // Ends the life of the entries: pointers obtained from Tile or handed to list rows are invalid
    // from here on.
    tiles.clear();
}

Status CBlockTileDataSection::SetGroup(Bytes group)
{
    SetData(std::move(group));
    return Lock();
}

CBlockTileData *CBlockTileDataSection::Tile(int k) const
{
    if (k < 0 || static_cast<std::size_t>(k) >= tiles.size()) return nullptr;
    // The section keeps ownership; the caller must not delete the entry or hold it past Unlock or
    // the next Lock.
    return tiles[static_cast<std::size_t>(k)].get();
}

Bytes CBlockTileDataSection::GroupBytes() const { return PaddedBytes(GroupSizeOf(DataFormat())); }

Bytes CBlockTileDataSection::GroupBytesAs(TileDataFormat format) const
{
    const TileDataFormat own = DataFormat();
    if (own == format) return GroupBytes();
    // Going from classic to wide adds 4 bytes to each of 32 entries: 1188 + 128 = 1316. The
    // section's own data stays unchanged.
    return ConvertTileDataGroup(GroupBytes(), own, format);
}

} // namespace quarnel
