/*
 * Edits the two record lists of a multi and produces its server texts from them. An editing
 * operation decodes the blocks it needs from their raw data, checks that this worked, changes the
 * records and encodes them again. The next operation decodes anew, so a change that is not stored
 * would be lost. The generators overwrite the text fields from the records, number and name as
 * they stand, so they belong after the edits they should reflect.
 */
#include "items/multi_page.h"

#include "base/file_io.h"
#include "base/text.h"
#include "items/sphere_critter_multi.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace quarnel {

namespace {

// Both ends belong to the range, so a single number is written with first equal to last.
struct IdRange {
    std::uint16_t first;
    std::uint16_t last;
};

// Numbers between two entries do not match: 0x1017 and 0x1019 are covered, 0x1018 is not.
constexpr std::array<IdRange, 20> kAutoComponentRanges = {{
    {0x675, 0x6F6},   {0x825, 0x833},   {0x839, 0x848},   {0x866, 0x875},   {0xBCF, 0xBD2},
    {0xFAF, 0xFB1},   {0x100A, 0x100B}, {0x1015, 0x1017}, {0x1019, 0x101E}, {0x105F, 0x1066},
    {0x1070, 0x1070}, {0x1074, 0x1074}, {0x10A4, 0x10A6}, {0x197A, 0x1999}, {0x19A0, 0x19A9},
    {0x1EC0, 0x1EC0}, {0x1EC3, 0x1EC3}, {0x1F28, 0x1F29}, {0x1FED, 0x1FFC}, {0x3BE2, 0x3BE3},
}};

// The ".txt" that the multi's name leaves off.
constexpr std::size_t kExtensionLength = 4;

// Decodes the block afresh from its raw data, so its records are current;
// false when its bytes cannot be read.
bool Refresh(CBlockMulti &block) { return block.Lock().ok(); }

// Encodes the records; a block whose records cannot be encoded keeps its
// raw data.
void Store(CBlockMulti &block)
{
    if (!block.Commit()) block.Unlock();
}

// Both blocks are decoded and the row is checked before the first change, so a refusal moves
// nothing.
bool MoveRecord(CBlockMulti *from, CBlockMulti *to, int row)
{
    if (!from || !to || row < 0 || !Refresh(*from)) return false;
    if (static_cast<std::size_t>(row) >= from->components.size()) return false;
    if (!Refresh(*to)) return false;
    // Taken after both blocks are decoded, since decoding may refill the vector and invalidate an
    // earlier iterator. The copy comes before the erase, which removes the source record.
    const auto at = from->components.begin() + row;
    to->components.push_back(*at);
    from->components.erase(at);
    Store(*from);
    Store(*to);
    return true;
}

} // namespace

bool IsAutoComponentId(std::uint16_t id)
{
    return std::any_of(kAutoComponentRanges.begin(), kAutoComponentRanges.end(),
                       [id](const IdRange &r) { return id >= r.first && id <= r.last; });
}

namespace MultiPage {

void SetUpRecordColumns(ReportList &list)
{
    list.InsertColumn("ID", 40);
    list.InsertColumn("xyx|f", 60);
}

// Adds rows without emptying the list first. The move functions use a row number as a record
// index, so the rows must keep the order of the records.
void FillRecordList(ReportList &list, const CBlockMulti *block)
{
    for (const MultiComponent &c : RecordsOf(block)) {
        const int row = list.InsertRow(Format("%x", static_cast<unsigned>(c.id)), -1, nullptr);
        list.SetCellText(row, 1, Format("%d,%d,%d|%d", c.x, c.y, c.z, static_cast<int>(c.flags)));
    }
}

Status LoadText(CCompleteMulti &multi, const std::filesystem::path &path)
{
    auto text = ReadComponentText(path);
    if (!text) return Fail(text.error());
    LoadTextFromString(multi, *text, Utf8ToCp1252(path.filename().string()));
    return {};
}

void LoadTextFromString(CCompleteMulti &multi, std::string_view text, std::string_view fileName)
{
    if (!multi.blocks) return;
    std::vector<MultiComponent> records = ParseMultiComponentText(text);
    CBlockMulti &blocks = *multi.blocks;
    if (!Refresh(blocks)) return;
    blocks.components.insert(blocks.components.end(), records.begin(), records.end());
    // Cuts four characters whatever they are: castle.txt becomes castle. A name of four characters
    // or fewer becomes empty, and the length check keeps the unsigned subtraction from wrapping.
    multi.name =
        std::string(fileName.substr(0, fileName.size() > kExtensionLength ? fileName.size() - kExtensionLength : 0));
    Store(blocks);
}

void AutoComponents(CCompleteMulti &multi)
{
    if (!multi.blocks || !multi.components) return;
    CBlockMulti &blocks = *multi.blocks;
    CBlockMulti &components = *multi.components;
    if (!Refresh(blocks) || !Refresh(components)) return;
    // Going backwards, an erase shifts just the records already scanned, so none is skipped. With
    // the numbers 0x675, 1, 0x676 in blocks, components receives 0x676 and then 0x675, and 1
    // remains.
    for (std::size_t i = blocks.components.size(); i-- > 0;) {
        if (!IsAutoComponentId(blocks.components[i].id)) continue;
        components.components.push_back(blocks.components[i]);
        blocks.components.erase(blocks.components.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Store(blocks);
    Store(components);
}

bool MoveToComponents(CCompleteMulti &multi, int blocksRow)
{
    return MoveRecord(multi.blocks.get(), multi.components.get(), blocksRow);
}

bool MoveToBlocks(CCompleteMulti &multi, int componentsRow)
{
    return MoveRecord(multi.components.get(), multi.blocks.get(), componentsRow);
}

void AddFirst(CCompleteMulti &multi)
{
    if (!multi.blocks) return;
    CBlockMulti &blocks = *multi.blocks;
    if (!Refresh(blocks)) return;
    MultiComponent first;
    first.id = 1;
    // Inserting at the front raises the row number of the existing records by one.
    blocks.components.insert(blocks.components.begin(), first);
    Store(blocks);
}

void GenerateComponents(CCompleteMulti &multi)
{
    multi.componentScript = MultiComponentScript(RecordsOf(multi.components.get()));
}

void GenerateMulti(CCompleteMulti &multi)
{
    // The area comes from blocks alone, so records moved to components no longer count towards it.
    multi.script = MultiItemScript(multi.multiId, multi.name, ComputeMultiArea(RecordsOf(multi.blocks.get())));
}

void GenerateDeed(CCompleteMulti &multi) { multi.deedScript = MultiDeedScript(multi.name); }

} // namespace MultiPage

} // namespace quarnel
