/*
 * Keeps a tiledata table as raw land bytes plus one section per group of 32 items, in either the
 * classic or the newer layout. The file size alone decides the layout, which then fixes the size
 * of the land part and of each group for reading, writing and archiving. Sections take their raw
 * bytes at load and are decoded when locked, so code that needs the tiles goes through a lock, and
 * edits reach the stored group through Commit. Land records are decoded from the raw bytes on each
 * request.
 */
#include "gamefiles/original_tiledata.h"

#include "base/byte_io.h"
#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalTileData, CFlashObj, 0);

using namespace TileDataLayout;

namespace {

// Tables stored with this schema have no layout word and are read as classic.
constexpr std::int32_t kClassicSchema = 1;
// Adds the layout word before the land part.
constexpr std::int32_t kFormatSchema = 2;
constexpr std::int32_t kWideFormatWord = 1;

} // namespace

// The layout is judged by size, as nothing in the bytes is looked at. A classic file may have any
// number of whole item groups, even none, while the newer layout is accepted at one exact size.
// The classic test comes first; the tests after the two accepted sizes only choose which error
// describes the file best.
Result<TileDataFormat> TileDataFormatOfFile(std::size_t size, const std::string &name)
{
    if (size >= kLandPartSize && (size - kLandPartSize) % kGroupSize == 0) return TileDataFormat::Classic;
    // The newer layout's size is not one of the classic layout.
    if (size == kWideTableSize) return TileDataFormat::Wide;
    if (size < kLandPartSize)
        return Fail(Format("%s is too short for a tiledata file: %zu bytes, where the land tiles alone take %zu.",
                           name.c_str(), size, kLandPartSize));
    // Still a failure: the size fits whole groups of the newer layout but not the full table, so
    // the message can give the number of groups found beside the number expected.
    if (size > kWideLandPartSize && (size - kWideLandPartSize) % kWideGroupSize == 0)
        return Fail(Format("%s (%zu bytes) has item groups of the newer clients' layout (64-bit flags, entries of 41 "
                           "bytes), but %zu of them where that table holds %zu (%zu bytes): it is cut short or "
                           "damaged.",
                           name.c_str(), size, (size - kWideLandPartSize) / kWideGroupSize, kWideGroupCount,
                           kWideTableSize));
    return Fail(Format("%s ends inside an item group: %zu bytes is neither %zu bytes of land tiles followed by whole "
                       "item groups of %zu bytes (the classic layout) nor the %zu bytes of the newer clients' layout "
                       "(64-bit flags); it is cut short or damaged.",
                       name.c_str(), size, kLandPartSize, kGroupSize, kWideTableSize));
}

std::string DescribeTileDataFormat(TileDataFormat format)
{
    return format == TileDataFormat::Wide ? "the newer clients' layout (64-bit flags, item entries of 41 bytes)"
                                          : "the classic layout (32-bit flags, item entries of 37 bytes)";
}

// The order in the archive is schema, section count, sections, layout word if the schema has one,
// then the land part. The layout word has to come before the land part, because the reader needs
// it to know how many land bytes to ask for. Storing and loading must change together.
void COriginalTileData::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        // A classic table is stored as it always was.
        const bool wide = format == TileDataFormat::Wide;
        ar.WriteInt(wide ? kFormatSchema : kClassicSchema);
        ar.WriteInt(static_cast<std::int32_t>(sections.size()));
        for (const auto &section : sections) ar.WriteObject(section.get());
        if (wide) ar.WriteInt(kWideFormatWord);
        // Written at the full length of the layout, with zeros for what landPart lacks, since
        // loading asks for exactly that many bytes. A table never loaded has an empty landPart and
        // stores all zeros.
        Bytes land(LandPartSizeOf(format), 0);
        std::copy_n(landPart.begin(), std::min(landPart.size(), land.size()), land.begin());
        ar.WriteBytes(land);
    } else {
        sections.clear();
        const std::int32_t schema = ar.ReadInt();
        const std::int32_t count = ar.ReadInt();
        if (count < 0) ar.Fail("a negative tiledata section count");
        for (std::int32_t i = 0; i < count; ++i) {
            auto section = ar.ReadObjectOf<CBlockTileDataSection>();
            if (!section) ar.Fail("a tiledata section is missing");
            sections.push_back(std::move(section));
        }
        // Stays in force for the older schema and for a layout word of 0; only the word 1 changes
        // it.
        format = TileDataFormat::Classic;
        if (schema >= kFormatSchema) {
            const std::int32_t word = ar.ReadInt();
            if (word != 0 && word != kWideFormatWord) ar.Fail("an unknown tiledata layout");
            if (word == kWideFormatWord) format = TileDataFormat::Wide;
        }
        landPart = ar.ReadBytes(LandPartSizeOf(format));
    }
}

// The cast is unchecked, so other must be a COriginalTileData. Each section is copied into a new
// object, which leaves the two tables free to be edited apart.
void COriginalTileData::CopyFrom(const CFlashObj &other)
{
    const auto &o = static_cast<const COriginalTileData &>(other);
    // Without this, clearing sections below would destroy the source of a copy onto itself.
    if (&o == this) return;
    format = o.format;
    landPart = o.landPart;
    sections.clear();
    sections.reserve(o.sections.size());
    for (const auto &section : o.sections) {
        auto copy = std::make_unique<CBlockTileDataSection>();
        copy->CopyFrom(*section);
        sections.push_back(std::move(copy));
    }
}

void COriginalTileData::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, "TileData.mul", Icon::Checklist, Icon::Checklist, this);
    for (const auto &section : sections) section->InsertTreeItem(tree, node);
}

// Gives nothing for a number out of range or a land part too short to hold the record. Tile 33 is
// place 1 of group 1, so its offset is one whole group, a header and one record, or 8 + 33 *
// entrySize.
std::optional<TileDataLand> COriginalTileData::LandRecord(int n) const
{
    if (n < 0 || n >= kLandCount) return std::nullopt;
    const bool wide = format == TileDataFormat::Wide;
    const std::size_t entrySize = wide ? TileDataLayout::kWideLandEntrySize : TileDataLayout::kLandEntrySize;
    constexpr auto perGroup = static_cast<std::size_t>(TileDataLayout::kEntriesPerGroup);
    const auto group = static_cast<std::size_t>(n) / perGroup;
    const auto place = static_cast<std::size_t>(n) % perGroup;
    // Each group of 32 follows a 4-byte header; in the newer layout the
    // first group's header comes after its first record instead.
    std::size_t offset = group * (TileDataLayout::kGroupHeaderSize + perGroup * entrySize) +
                         TileDataLayout::kGroupHeaderSize + place * entrySize;
    // Only record 0 moves. Record 1 is at 4 + entrySize in both layouts, since a header and one
    // record come before it whichever of the two is first.
    if (wide && n == 0) offset = 0;
    // Covers an empty landPart too, and must come before subspan, which may not start past the
    // end.
    if (offset >= landPart.size()) return std::nullopt;
    ByteReader reader(std::span<const std::uint8_t>(landPart).subspan(offset));
    TileDataLand land;
    land.flags = wide ? reader.U64() : reader.U32();
    land.texture = reader.U16();
    const auto name = reader.View(TileDataLayout::kNameSize);
    // One test after the reads is enough to catch a record cut off anywhere in its fields.
    if (reader.Failed()) return std::nullopt;
    // The name ends at its first zero byte; one that fills the field has no zero and is taken
    // whole.
    land.name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    return land;
}

void COriginalTileData::FillListView(ReportList &list)
{
    list.SetFullRowSelect(true);
    list.SetGridLines(true);
    CBlockTileDataSection::InsertListColumns(list, format);
    for (const auto &section : sections) {
        // Listing needs decoded tiles, so this is where a full listing pays for decoding the
        // groups. A section that cannot be decoded adds no rows, and the rest are still listed.
        if (section->EnsureLocked()) section->AddListRows(list);
    }
}

Status COriginalTileData::ReadFile(const std::filesystem::path &path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(bytes.error());
    return ReadFromBytes(*bytes, path.string());
}

// The new sections are built apart and the members are replaced only at the end, so a size that
// fits no layout leaves the table loaded before as it was.
Status COriginalTileData::ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string &fileName)
{
    auto layout = TileDataFormatOfFile(bytes.size(), fileName);
    if (!layout) return Fail(layout.error());
    const std::size_t landSize = LandPartSizeOf(*layout);
    const std::size_t groupSize = GroupSizeOf(*layout);

    std::vector<std::unique_ptr<CBlockTileDataSection>> read;
    // Divides evenly, because both accepted layouts consist of the land part and whole groups.
    const std::size_t groups = (bytes.size() - landSize) / groupSize;
    read.reserve(groups);
    for (std::size_t k = 0; k < groups; ++k) {
        const std::size_t offset = landSize + k * groupSize;
        auto section = std::make_unique<CBlockTileDataSection>();
        // Item numbers follow from the group's place in the file: group 2 holds items 64 to 95.
        section->firstId = static_cast<std::int32_t>(k * kEntriesPerGroup);
        section->lastId = section->firstId + kEntriesPerGroup - 1;
        section->position = static_cast<std::int32_t>(offset);
        // Decoded when first locked: a compile or a listing of one item reads
        // few of the 2,048 groups, and decoding them all costs more than the
        // rest of reading the file.
        section->SetData(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                               bytes.begin() + static_cast<std::ptrdiff_t>(offset + groupSize)));
        read.push_back(std::move(section));
    }
    // The land part as it was read, byte for byte.
    landPart.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(landSize));
    sections = std::move(read);
    format = *layout;
    return {};
}

// Works from the stored groups, so an edit to a section's tiles has to be committed before it
// shows here. Sections are written in vector order without their item numbers, which makes that
// order part of the format.
Bytes COriginalTileData::ToBytes() const
{
    // The land part is always whole; each section gives exactly one group
    // of the table's layout.
    const std::size_t landSize = LandPartSizeOf(format);
    const std::size_t groupSize = GroupSizeOf(format);
    Bytes out(landSize + sections.size() * groupSize, 0);
    std::copy_n(landPart.begin(), std::min(landPart.size(), landSize), out.begin());
    auto at = out.begin() + static_cast<std::ptrdiff_t>(landSize);
    for (const auto &section : sections) {
        // A group already in the table's layout is copied without decoding it. Should its data be
        // short, the rest of the group keeps the zeros out was filled with.
        if (section->DataFormat() == format) {
            const Bytes &raw = section->Data();
            std::copy_n(raw.begin(), std::min(raw.size(), groupSize), at);
        } else {
            // A section held in the other layout is converted. The copy takes the whole result, so
            // it relies on getting exactly one group of the table's layout.
            const Bytes group = section->GroupBytesAs(format);
            std::copy(group.begin(), group.end(), at);
        }
        at += static_cast<std::ptrdiff_t>(groupSize);
    }
    return out;
}

Status COriginalTileData::WriteFile(const std::filesystem::path &path) const
{
    return WriteFileAtomic(path, ToBytes());
}

// Returns the section locked, with its tiles ready to use, and still owned by this table. Null
// means either that no section covers the number or that the section could not be locked.
CBlockTileDataSection *COriginalTileData::GetSection(std::int32_t id)
{
    for (const auto &section : sections) {
        if (section->firstId <= id && id <= section->lastId) return section->Lock() ? section.get() : nullptr;
    }
    return nullptr;
}

// Changes the table in memory; WriteFile is what saves it. A section that cannot be locked is
// passed over and adds nothing to the list.
std::vector<COriginalTileData::ChangedItem> COriginalTileData::ClearLightSourceOnWindows()
{
    std::vector<ChangedItem> changed;
    for (const auto &section : sections) {
        if (!section->Lock()) continue;
        for (int k = 0; k < static_cast<int>(section->tiles.size()); ++k) {
            CBlockTileData &tile = *section->tiles[static_cast<std::size_t>(k)];
            if (tile.flagSet[TileFlag::Window] && tile.flagSet[TileFlag::LightSource]) {
                tile.flagSet[TileFlag::LightSource] = false;
                // The item number is the section's first number plus the place in it: place 5 of
                // the section that starts at 64 is item 69.
                changed.push_back({std::int64_t{section->firstId} + k, tile.name});
            }
        }
        // A section always encodes; were it not to, its stored group stands.
        if (!section->Commit()) section->Unlock();
    }
    return changed;
}

// Clears the flags and writes the list of items it changed, returning how many there were. The
// tiledata file itself is not written here.
Result<int> COriginalTileData::Report(const std::filesystem::path &reportPath)
{
    // The file is opened first, so that a report that cannot be written
    // changes nothing.
    AtomicFileWriter writer;
    if (auto status = writer.Open(reportPath); !status) return Fail(status.error());

    std::vector<ChangedItem> changed = ClearLightSourceOnWindows();

    std::string text = "Tiledata Report\r\n\r\n";
    text += Format("\"Light Source\" cleared on %zu item(s) flagged \"Window\":\r\n", changed.size());
    for (const auto &item : changed)
        text += Format("%05lld  0x%04llX  %s\r\n", static_cast<long long>(item.id),
                       static_cast<unsigned long long>(item.id), item.name.c_str());
    const auto *raw = reinterpret_cast<const std::uint8_t *>(text.data());
    if (auto status = writer.Write({raw, text.size()}); !status) return Fail(status.error());
    if (auto status = writer.Commit(); !status) return Fail(status.error());
    return static_cast<int>(changed.size());
}

} // namespace quarnel
