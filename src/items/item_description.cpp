#include "items/item_description.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata.h"
#include "imaging/image_file.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"
#include "items/new_item.h"

namespace quarnel {

namespace {

bool HasData(const CBlock *block) { return block && block->size != 0; }

const char *EntryKind(std::int32_t fileId)
{
    switch (fileId) {
    case VerdataFile::Art:
        return "art entry";
    case VerdataFile::GumpArt:
        return "gump entry";
    case VerdataFile::Anim:
        return "animation entry";
    case VerdataFile::Sound:
        return "sound entry";
    case VerdataFile::Multi:
        return "multi entry";
    case VerdataFile::StaticItem:
        return "static items entry";
    case VerdataFile::TileDataSection:
        return "tiledata group entry";
    case VerdataFile::ArtAnim:
        return "art animation entry";
    case VerdataFile::TileData:
        return "tiledata record entry";
    default:
        return "patch entry";
    }
}

std::string Hex(std::int64_t n) { return Format("0x%llX", static_cast<unsigned long long>(n)); }

const char *Plural(std::size_t n, const char *one, const char *many) { return n == 1 ? one : many; }

int FilledSlots(const CArrayBlockAnim *anims)
{
    int filled = 0;
    if (anims)
        for (int k = 0; k < anims->size(); ++k) filled += anims->at(k) != nullptr;
    return filled;
}

// The size of the block's picture, "none" without data.
std::string PictureSize(PictureBlock *block)
{
    if (!HasData(block)) return "none";
    BlockLock lock(*block);
    if (!lock || !block->picture)
        return "does not decode: " + (lock ? std::string("no picture") : lock.status().error());
    return Format("%d x %d", block->picture->width(), block->picture->height());
}

std::string FlagsText(const CBlockTileData &t)
{
    std::string text = t.DataFormat() == TileDataFormat::Wide
                           ? Format("%016llX", static_cast<unsigned long long>(t.flags))
                           : Format("%08X", static_cast<unsigned>(t.flags & 0xFFFFFFFFu));
    const std::string names = TileDataFlagNames(t);
    return names.empty() ? text : text + " (" + names + ")";
}

std::string LayerText(int quality)
{
    if (quality >= 1 && quality <= static_cast<int>(kTileDataLayerNames.size()))
        return kTileDataLayerNames[static_cast<std::size_t>(quality - 1)];
    return Format("%d", quality);
}

void AddTileData(std::vector<ItemField> &rows, CBlockTileData *tileData)
{
    if (!tileData) return;
    BlockLock lock(*tileData);
    if (!lock) {
        rows.push_back({"tiledata", "does not decode: " + lock.status().error()});
        return;
    }
    const CBlockTileData &t = *tileData;
    rows.push_back({"tile name", t.name});
    rows.push_back({"weight", Format("%d", t.weight)});
    rows.push_back({"quality/layer", LayerText(t.quality)});
    rows.push_back({"quantity", Format("%d", t.quantity)});
    rows.push_back({"animation", Format("%d", t.animation)});
    rows.push_back({"hue", Format("%d", t.hue)});
    rows.push_back({"value", Format("%d", t.value)});
    rows.push_back({"height", Format("%d", t.height)});
    rows.push_back({"unknown 1 to 4", Format("%d %d %d %d", t.unknown1, t.unknown2, t.unknown3, t.unknown4)});
    rows.push_back({"flags", FlagsText(t)});
}

void AddRecords(std::vector<ItemField> &rows, const char *name, const CBlockMulti *block)
{
    const std::vector<MultiComponent> records = RecordsOf(block);
    rows.push_back({name, Format("%zu", records.size())});
    for (const MultiComponent &c : records)
        rows.push_back({"", Format("item %s at %d,%d,%d flags %u", Hex(c.id).c_str(), c.x, c.y, c.z, c.flags)});
}

// slots: the item's number of action slots, also before its list is laid
// out.
std::string AnimText(std::int64_t base, int slots, const CArrayBlockAnim *anims)
{
    return Format("%lld to %lld (%d of %d slots filled)", static_cast<long long>(base),
                  static_cast<long long>(base + slots - 1), FilledSlots(anims), slots);
}

void AddArtItem(std::vector<ItemField> &rows, CCompleteArtItem &item)
{
    rows.push_back({"art", PictureSize(item.art.get())});
}

void AddGear(std::vector<ItemField> &rows, CCompleteGearBase &gear)
{
    rows.push_back({"gump", Format("%d (female %d)", gear.gumpId, gear.gumpId + 10000)});
    rows.push_back({"male gump", PictureSize(gear.maleGump.get())});
    rows.push_back({"female gump", PictureSize(gear.femaleGump.get())});
}

void AddScript(std::vector<ItemField> &rows, const char *name, const std::string &script)
{
    rows.push_back({name, script});
}

std::vector<ItemField> DescribeEntry(CVerdata &entry)
{
    std::vector<ItemField> rows;
    rows.push_back({"file", Format("%d", entry.fileId)});
    rows.push_back({"block", NumberText(entry.blockId)});
    rows.push_back({"size", Format("%d", entry.content ? entry.content->size : 0)});
    rows.push_back({"extra", Format("%d", entry.extra)});
    if (auto *picture = dynamic_cast<PictureBlock *>(entry.content.get()))
        rows.push_back({"picture", PictureSize(picture)});
    if (auto *record = dynamic_cast<CBlockTileData *>(entry.content.get())) AddTileData(rows, record);
    if (auto *multi = dynamic_cast<CBlockMulti *>(entry.content.get())) AddRecords(rows, "records", multi);
    return rows;
}

} // namespace

std::string ItemKindText(const CFlashObj &object)
{
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) return EntryKind(entry->fileId);
    if (auto kind = ItemKindOf(object)) return ItemKindName(*kind);
    return object.GetRuntimeClass()->name;
}

std::optional<std::int64_t> ItemNumberOf(const CFlashObj &object)
{
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) return entry->blockId;
    if (const auto *item = dynamic_cast<const CComplete *>(&object)) return item->LabelNumber();
    return std::nullopt;
}

std::string NumberText(std::int64_t number) { return Hex(number) + Format(" (%lld)", static_cast<long long>(number)); }

std::string ItemWritesText(CFlashObj &object)
{
    std::vector<std::string> parts;
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) {
        if (!entry->content) return "nothing (no content)";
        return Format("file %d block %s", entry->fileId, Hex(entry->blockId).c_str());
    }
    if (auto *item = dynamic_cast<CCompleteArtItem *>(&object)) {
        // An item without a picture leaves the client's art of its number.
        if (HasData(item->art.get())) parts.push_back("art " + Hex(item->itemId));
        if (item->tileData) parts.push_back("tiledata " + Hex(item->itemId));
    }
    if (dynamic_cast<CCompleteLandTile *>(&object)) parts.push_back("radar colour");
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(&object)) {
        std::vector<std::string> gumps;
        if (HasData(gear->maleGump.get())) gumps.push_back(Format("%d", gear->gumpId));
        if (HasData(gear->femaleGump.get())) gumps.push_back(Format("%d", gear->gumpId + 10000));
        if (gumps.size() == 1) parts.push_back("gump " + gumps[0]);
        if (gumps.size() == 2) parts.push_back("gumps " + gumps[0] + " and " + gumps[1]);
    }
    const CArrayBlockAnim *anims = nullptr;
    std::int64_t base = 0;
    int slots = 0;
    if (auto *gear = dynamic_cast<CCompleteGearAnim *>(&object)) {
        anims = gear->anims.get();
        base = gear->AnimBase();
        slots = CArrayBlockAnim::kPeople;
    }
    if (auto *critter = dynamic_cast<CCompleteCritter *>(&object)) {
        anims = critter->anims.get();
        base = critter->AnimBase();
        slots = critter->SlotCount();
    }
    if (FilledSlots(anims) > 0) parts.push_back("animations " + AnimText(base, slots, anims));
    if (auto *multi = dynamic_cast<CCompleteMulti *>(&object)) {
        // Without its block a multi is left out of the compile.
        if (multi->blocks) {
            const std::size_t n = RecordsOf(multi->blocks.get()).size();
            parts.push_back(
                Format("multi %s (%zu %s)", Hex(multi->multiId).c_str(), n, Plural(n, "record", "records")));
        }
    }
    if (parts.empty()) return "nothing";
    std::string text;
    for (const std::string &part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::vector<ItemField> DescribeItem(CFlashObj &object)
{
    std::vector<ItemField> rows;
    rows.push_back({"kind", ItemKindText(object)});
    if (auto number = ItemNumberOf(object)) rows.push_back({"number", NumberText(*number)});
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) {
        rows.push_back({"name", entry->name});
        rows.push_back({"version", Format("%d", entry->version)});
        for (ItemField &row : DescribeEntry(*entry)) rows.push_back(std::move(row));
        rows.push_back({"writes", ItemWritesText(object)});
        return rows;
    }
    auto *item = dynamic_cast<CComplete *>(&object);
    if (!item) return rows;
    rows.push_back({"name", item->name});
    rows.push_back({"version", Format("%d", item->version)});
    rows.push_back({"writes", ItemWritesText(object)});
    if (auto *tile = dynamic_cast<CCompleteLandTile *>(item)) {
        const auto c = static_cast<std::uint32_t>(tile->radarColor);
        // Stored 0x00BBGGRR, shown as typed: RRGGBB.
        rows.push_back({"radar colour", Format("%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)});
    }
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(item)) AddGear(rows, *gear);
    if (auto *gear = dynamic_cast<CCompleteGearAnim *>(item)) {
        rows.push_back({"replacement", Format("%d", gear->replacementId)});
        rows.push_back({"animations", AnimText(gear->AnimBase(), CArrayBlockAnim::kPeople, gear->anims.get())});
    }
    if (auto *critter = dynamic_cast<CCompleteCritter *>(item)) {
        rows.push_back({"body", Format("%d", critter->critterId)});
        rows.push_back({"animations", AnimText(critter->AnimBase(), critter->SlotCount(), critter->anims.get())});
    }
    if (auto *art = dynamic_cast<CCompleteArtItem *>(item)) {
        AddArtItem(rows, *art);
        AddTileData(rows, art->tileData.get());
    }
    if (auto *multi = dynamic_cast<CCompleteMulti *>(item)) {
        AddRecords(rows, "multi records", multi->blocks.get());
        AddRecords(rows, "components", multi->components.get());
    }
    AddScript(rows, "script", item->script);
    if (auto *critter = dynamic_cast<CCompleteCritter *>(item)) AddScript(rows, "npc script", critter->npcScript);
    if (auto *multi = dynamic_cast<CCompleteMulti *>(item)) {
        AddScript(rows, "component script", multi->componentScript);
        AddScript(rows, "deed script", multi->deedScript);
    }
    return rows;
}

Result<std::vector<NamedPicture>> ItemPictures(CFlashObj &object)
{
    std::vector<std::pair<std::string, PictureBlock *>> blocks;
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) {
        if (auto *picture = dynamic_cast<PictureBlock *>(entry->content.get()))
            blocks.push_back({entry->fileId == VerdataFile::GumpArt ? "gump.png" : "art.png", picture});
    }
    if (auto *item = dynamic_cast<CCompleteArtItem *>(&object)) blocks.push_back({"art.png", item->art.get()});
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(&object)) {
        blocks.push_back({"male-gump.png", gear->maleGump.get()});
        blocks.push_back({"female-gump.png", gear->femaleGump.get()});
    }
    std::vector<NamedPicture> pictures;
    for (auto &[fileName, block] : blocks) {
        if (!HasData(block)) continue;
        BlockLock lock(*block);
        if (!lock) return Fail(fileName + ": " + lock.status().error());
        if (!block->picture || !block->picture->isValid()) continue;
        pictures.push_back({fileName, *block->picture});
    }
    return pictures;
}

Result<std::vector<std::filesystem::path>> WriteItemPictures(CFlashObj &object, const std::filesystem::path &folder,
                                                             FileReplace replace)
{
    auto pictures = ItemPictures(object);
    if (!pictures) return Fail(pictures.error());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(folder.string() + ": " + ec.message());
    // Every picture is encoded before the first file is written.
    std::vector<Bytes> encoded;
    for (const NamedPicture &picture : *pictures) {
        auto bytes = EncodeImage(picture.picture, ImageFormat::Png);
        if (!bytes) return Fail(picture.fileName + ": " + bytes.error());
        encoded.push_back(std::move(*bytes));
    }
    if (replace == FileReplace::Refuse)
        for (const NamedPicture &picture : *pictures)
            if (std::filesystem::exists(folder / picture.fileName, ec))
                return Fail((folder / picture.fileName).string() + " already exists");
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const std::filesystem::path path = folder / (*pictures)[i].fileName;
        if (auto status = WriteFileAtomic(path, encoded[i], FileSync::Durable, replace); !status)
            return Fail(status.error());
        written.push_back(path);
    }
    return written;
}

} // namespace quarnel
