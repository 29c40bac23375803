/*
 * Describes a project object as rows for display and JSON, sums up what it writes to the client,
 * and exports its pictures as PNG files. DescribeItem finds the object's classes by dynamic_cast
 * and gathers rows from the helpers; a row carries a label, a text and a small JSON object, and
 * ItemFieldsDocument merges those objects into one. WriteItemPictures relies on ItemPictures for
 * the decoded images. Blocks holding pictures or tile data are locked while their content is read,
 * which is why these functions take the object as non-const.
 */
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

using Json = nlohmann::ordered_json;

// A field whose one member is a text of the project (Windows-1252).
ItemField TextField(const char *name, const char *key, const std::string &text)
{
    // The display text stays in the project's encoding; only the JSON member is converted, because
    // JSON strings have to be UTF-8.
    return {name, text, Json{{key, Cp1252ToUtf8(text)}}};
}

// A field whose one member is a number, shown in decimal.
ItemField NumberField(const char *name, const char *key, std::int64_t number)
{
    // The cast makes the argument match %lld on platforms where the 64-bit type is a plain long.
    return {name, Format("%lld", static_cast<long long>(number)), Json{{key, number}}};
}

// A block that exists but has size 0 counts as absent, like a null one.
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

// Negative numbers print as their 64-bit two's complement, so -1 gives 0xFFFFFFFFFFFFFFFF; 4660
// gives 0x1234.
std::string Hex(std::int64_t n) { return Format("0x%llX", static_cast<unsigned long long>(n)); }

const char *Plural(std::size_t n, const char *one, const char *many) { return n == 1 ? one : many; }

// Counts the slots that hold an animation; without a list the count is 0.
int FilledSlots(const CArrayBlockAnim *anims)
{
    int filled = 0;
    if (anims)
        for (int k = 0; k < anims->size(); ++k) filled += anims->at(k) != nullptr;
    return filled;
}

// The size of the block's picture, "none" without data; as a member, its
// width and height, null without data, or the reason it does not decode.
ItemField PictureField(const char *name, const char *key, PictureBlock *block)
{
    // Tested before locking, so that an empty picture is reported as none and not as a decoding
    // error.
    if (!HasData(block)) return {name, "none", Json{{key, nullptr}}};
    BlockLock lock(*block);
    // Two cases end here: the block fails to decode, and then the lock carries the reason, or it
    // decodes without producing a picture.
    if (!lock || !block->picture) {
        const std::string reason = lock ? std::string("no picture") : lock.status().error();
        return {name, "does not decode: " + reason, Json{{key, Json{{"error", Cp1252ToUtf8(reason)}}}}};
    }
    const int width = block->picture->width();
    const int height = block->picture->height();
    return {name, Format("%d x %d", width, height), Json{{key, Json{{"width", width}, {"height", height}}}}};
}

std::string FlagsText(const CBlockTileData &t)
{
    // Wide records show all 64 flag bits as 16 digits; others show the low 32 bits as 8, so a
    // flags value of 0x40 reads 00000040.
    std::string text = t.DataFormat() == TileDataFormat::Wide
                           ? Format("%016llX", static_cast<unsigned long long>(t.flags))
                           : Format("%08X", static_cast<unsigned>(t.flags & 0xFFFFFFFFu));
    const std::string names = TileDataFlagNames(t);
    return names.empty() ? text : text + " (" + names + ")";
}

std::string LayerText(int quality)
{
    // A quality without a layer name is shown as its number.
    if (const char *layer = TileDataLayerName(quality)) return layer;
    return Format("%d", quality);
}

void AddTileData(std::vector<ItemField> &rows, CBlockTileData *tileData)
{
    // No tile data adds no row at all, unlike a missing picture, which is listed as none.
    if (!tileData) return;
    BlockLock lock(*tileData);
    if (!lock) {
        const std::string reason = lock.status().error();
        // The failure has a JSON key of its own, so a reader can tell it from a record whose
        // fields were read.
        rows.push_back({"tiledata", "does not decode: " + reason, Json{{"tiledata_error", Cp1252ToUtf8(reason)}}});
        return;
    }
    const CBlockTileData &t = *tileData;
    rows.push_back(TextField("tile name", "tile_name", t.name));
    rows.push_back(NumberField("weight", "weight", t.weight));
    const char *layer = TileDataLayerName(t.quality);
    // The text shows either the layer name or the number, while the JSON always has the number and
    // sets the layer to null when it has no name.
    rows.push_back({"quality/layer", LayerText(t.quality),
                    Json{{"quality", t.quality}, {"layer", layer ? Json(layer) : Json(nullptr)}}});
    rows.push_back(NumberField("quantity", "quantity", t.quantity));
    rows.push_back(NumberField("animation", "animation", t.animation));
    rows.push_back(NumberField("hue", "hue", t.hue));
    rows.push_back(NumberField("value", "value", t.value));
    rows.push_back(NumberField("height", "height", t.height));
    rows.push_back(
        {"unknown 1 to 4", Format("%d %d %d %d", t.unknown1, t.unknown2, t.unknown3, t.unknown4),
         Json{{"unknown1", t.unknown1}, {"unknown2", t.unknown2}, {"unknown3", t.unknown3}, {"unknown4", t.unknown4}}});
    const std::uint64_t flags = t.flags;
    // The JSON takes the flags as a whole number, without the 32-bit mask the text applies to
    // records that are not wide.
    rows.push_back({"flags", FlagsText(t), Json{{"flags", flags}, {"flag_names", TileDataFlagNameList(flags)}}});
}

void AddRecords(std::vector<ItemField> &rows, const char *name, const char *key, const CBlockMulti *block)
{
    const std::vector<MultiComponent> records = RecordsOf(block);
    // Made an array explicitly: a default Json is null, and a block without records should give an
    // empty list.
    Json list = Json::array();
    for (const MultiComponent &c : records)
        list.push_back(Json{{"item", c.id}, {"x", c.x}, {"y", c.y}, {"z", c.z}, {"flags", c.flags}});
    rows.push_back({name, Format("%zu", records.size()), Json{{key, std::move(list)}}});
    // These rows are for display only. Their JSON object is empty because the list above already
    // holds the records, so they add nothing to the document.
    for (const MultiComponent &c : records)
        rows.push_back(
            {"", Format("item %s at %d,%d,%d flags %u", Hex(c.id).c_str(), c.x, c.y, c.z, c.flags), Json::object()});
}

// slots: the item's number of action slots, also before its list is laid
// out.
std::string AnimText(std::int64_t base, int slots, const CArrayBlockAnim *anims)
{
    // The last number is inclusive: base 400 with 35 slots reads "400 to 434".
    return Format("%lld to %lld (%d of %d slots filled)", static_cast<long long>(base),
                  static_cast<long long>(base + slots - 1), FilledSlots(anims), slots);
}

ItemField AnimField(std::int64_t base, int slots, const CArrayBlockAnim *anims)
{
    return {
        "animations", AnimText(base, slots, anims),
        Json{{"animations",
              Json{{"first", base}, {"last", base + slots - 1}, {"filled", FilledSlots(anims)}, {"slots", slots}}}}};
}

void AddGear(std::vector<ItemField> &rows, CCompleteGearBase &gear)
{
    // The female gump's number is derived, not stored: gump 50000 goes with 60000.
    rows.push_back({"gump", Format("%d (female %d)", gear.gumpId, gear.gumpId + 10000),
                    Json{{"gump", gear.gumpId}, {"female_gump_number", gear.gumpId + 10000}}});
    rows.push_back(PictureField("male gump", "male_gump", gear.maleGump.get()));
    rows.push_back(PictureField("female gump", "female_gump", gear.femaleGump.get()));
}

std::vector<ItemField> DescribeEntry(CVerdata &entry)
{
    // An entry may have no content. The casts below then give null, so only the four number rows
    // appear, with size 0.
    std::vector<ItemField> rows;
    rows.push_back(NumberField("file", "file", entry.fileId));
    rows.push_back({"block", NumberText(entry.blockId), Json{{"block", entry.blockId}}});
    rows.push_back(NumberField("size", "size", entry.content ? entry.content->size : 0));
    rows.push_back(NumberField("extra", "extra", entry.extra));
    if (auto *picture = dynamic_cast<PictureBlock *>(entry.content.get()))
        rows.push_back(PictureField("picture", "picture", picture));
    if (auto *record = dynamic_cast<CBlockTileData *>(entry.content.get())) AddTileData(rows, record);
    if (auto *multi = dynamic_cast<CBlockMulti *>(entry.content.get())) AddRecords(rows, "records", "records", multi);
    return rows;
}

} // namespace

std::string ItemKindText(const CFlashObj &object)
{
    // Patch entries come first because their kind depends on the file they patch. An object with
    // no item kind falls back to its class name.
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) return EntryKind(entry->fileId);
    if (auto kind = ItemKindOf(object)) return ItemKindName(*kind);
    return object.GetRuntimeClass()->name;
}

// A patch entry answers with its block number and an item with its label number; other objects
// have none.
std::optional<std::int64_t> ItemNumberOf(const CFlashObj &object)
{
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) return entry->blockId;
    if (const auto *item = dynamic_cast<const CComplete *>(&object)) return item->LabelNumber();
    return std::nullopt;
}

// Both notations together: 4660 gives "0x1234 (4660)".
std::string NumberText(std::int64_t number) { return Hex(number) + Format(" (%lld)", static_cast<long long>(number)); }

std::string ItemWritesText(CFlashObj &object)
{
    std::vector<std::string> parts;
    // A patch entry writes one block of one file, so it returns before the item parts are looked
    // at.
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) {
        if (!entry->content) return "nothing (no content)";
        return Format("file %d block %s", entry->fileId, Hex(entry->blockId).c_str());
    }
    if (auto *item = dynamic_cast<CCompleteArtItem *>(&object)) {
        // An item without a picture leaves the client's art of its number.
        if (HasData(item->art.get())) parts.push_back("art " + Hex(item->itemId));
        // Tile data is listed whenever the block exists, without the size test that the art has to
        // pass.
        if (item->tileData) parts.push_back("tiledata " + Hex(item->itemId));
    }
    if (dynamic_cast<CCompleteLandTile *>(&object)) parts.push_back("radar colour");
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(&object)) {
        // The gumps are gathered first, as the wording depends on whether one or both have data;
        // with neither, no part is added.
        std::vector<std::string> gumps;
        if (HasData(gear->maleGump.get())) gumps.push_back(Format("%d", gear->gumpId));
        if (HasData(gear->femaleGump.get())) gumps.push_back(Format("%d", gear->gumpId + 10000));
        if (gumps.size() == 1) parts.push_back("gump " + gumps[0]);
        if (gumps.size() == 2) parts.push_back("gumps " + gumps[0] + " and " + gumps[1]);
    }
    // Gear and critters differ in how they give the base and the slot count, so each fills these
    // three and one line below words the result.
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
    // With no filled slot the range is left out; an object that is neither gear nor critter ends
    // here too, as its list stays null.
    if (FilledSlots(anims) > 0) parts.push_back("animations " + AnimText(base, slots, anims));
    if (auto *multi = dynamic_cast<CCompleteMulti *>(&object)) {
        // Without its block a multi is left out of the compile.
        if (multi->blocks) {
            // Only the records in blocks are counted, as the components do not go into the multi
            // file. A block with no records is still listed, with "0 records".
            const std::size_t n = RecordsOf(multi->blocks.get()).size();
            parts.push_back(
                Format("multi %s (%zu %s)", Hex(multi->multiId).c_str(), n, Plural(n, "record", "records")));
        }
    }
    if (parts.empty()) return "nothing";
    std::string text;
    // The separator goes before each part except the first, which is recognised by the text still
    // being empty.
    for (const std::string &part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::vector<ItemField> DescribeItem(CFlashObj &object)
{
    std::vector<ItemField> rows;
    // Row order is display order, and the JSON document keeps it as well.
    rows.push_back(TextField("kind", "kind", ItemKindText(object)));
    if (auto number = ItemNumberOf(object)) rows.push_back({"number", NumberText(*number), Json{{"number", *number}}});
    // Patch entries follow their own path: they have no scripts or item blocks, and their content
    // is described by its type.
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) {
        rows.push_back(TextField("name", "name", entry->name));
        rows.push_back(NumberField("version", "version", entry->version));
        for (ItemField &row : DescribeEntry(*entry)) rows.push_back(std::move(row));
        rows.push_back(TextField("writes", "writes", ItemWritesText(object)));
        return rows;
    }
    auto *item = dynamic_cast<CComplete *>(&object);
    // An object that is neither a patch entry nor an item is described by its kind alone.
    if (!item) return rows;
    rows.push_back(TextField("name", "name", item->name));
    rows.push_back(NumberField("version", "version", item->version));
    rows.push_back(TextField("writes", "writes", ItemWritesText(object)));
    if (auto *tile = dynamic_cast<CCompleteLandTile *>(item)) {
        // The red and blue bytes change places and green stays: a stored 0x00112233 becomes
        // 0x332211, shown as 332211 and held in the JSON as the number 3351057.
        const auto c = static_cast<std::uint32_t>(tile->radarColor);
        // Stored 0x00BBGGRR, shown as typed: RRGGBB.
        const std::uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
        rows.push_back({"radar colour", Format("%06X", rgb), Json{{"radar_colour", rgb}}});
    }
    // The class tests from here on are independent and not an else chain, so an object matching
    // several of these classes gets the rows of each.
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(item)) AddGear(rows, *gear);
    if (auto *gear = dynamic_cast<CCompleteGearAnim *>(item)) {
        rows.push_back(NumberField("replacement", "replacement", gear->replacementId));
        rows.push_back(AnimField(gear->AnimBase(), CArrayBlockAnim::kPeople, gear->anims.get()));
    }
    if (auto *critter = dynamic_cast<CCompleteCritter *>(item)) {
        rows.push_back(NumberField("body", "body", critter->critterId));
        rows.push_back(AnimField(critter->AnimBase(), critter->SlotCount(), critter->anims.get()));
    }
    if (auto *art = dynamic_cast<CCompleteArtItem *>(item)) {
        rows.push_back(PictureField("art", "art", art->art.get()));
        AddTileData(rows, art->tileData.get());
    }
    if (auto *multi = dynamic_cast<CCompleteMulti *>(item)) {
        // Both lists are described even when their blocks are missing; the count is then 0.
        AddRecords(rows, "multi records", "multi_records", multi->blocks.get());
        AddRecords(rows, "components", "components", multi->components.get());
    }
    // The scripts come last, after the short rows, since they can run over many lines.
    rows.push_back(TextField("script", "script", item->script));
    if (auto *critter = dynamic_cast<CCompleteCritter *>(item))
        rows.push_back(TextField("npc script", "npc_script", critter->npcScript));
    if (auto *multi = dynamic_cast<CCompleteMulti *>(item)) {
        rows.push_back(TextField("component script", "component_script", multi->componentScript));
        rows.push_back(TextField("deed script", "deed_script", multi->deedScript));
    }
    return rows;
}

nlohmann::ordered_json ItemFieldsDocument(const std::vector<ItemField> &fields)
{
    Json document = Json::object();
    // The rows' members are merged into one flat object in row order. Should two rows use the same
    // key, the later value replaces the earlier one, so a new row needs a key not used by the
    // others.
    for (const ItemField &field : fields)
        for (const auto &member : field.data.items()) document[member.key()] = member.value();
    return document;
}

Result<std::vector<NamedPicture>> ItemPictures(CFlashObj &object)
{
    std::vector<std::pair<std::string, PictureBlock *>> blocks;
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) {
        // Only content that is a picture block gives a file; an entry with other content, or none,
        // leaves the list empty.
        if (auto *picture = dynamic_cast<PictureBlock *>(entry->content.get()))
            blocks.push_back({entry->fileId == VerdataFile::GumpArt ? "gump.png" : "art.png", picture});
    }
    // Null blocks may be listed here, because the loop below skips blocks without data.
    if (auto *item = dynamic_cast<CCompleteArtItem *>(&object)) blocks.push_back({"art.png", item->art.get()});
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(&object)) {
        blocks.push_back({"male-gump.png", gear->maleGump.get()});
        blocks.push_back({"female-gump.png", gear->femaleGump.get()});
    }
    std::vector<NamedPicture> pictures;
    for (auto &[fileName, block] : blocks) {
        if (!HasData(block)) continue;
        BlockLock lock(*block);
        // One picture that fails to decode fails the whole call, with its file name in the
        // message, whereas a block that decodes without a valid picture is just skipped.
        if (!lock) return Fail(fileName + ": " + lock.status().error());
        if (!block->picture || !block->picture->isValid()) continue;
        // Taken while the lock is still in scope, as the block's picture is only relied on while
        // locked.
        pictures.push_back({fileName, *block->picture});
    }
    return pictures;
}

Result<std::vector<std::filesystem::path>> WriteItemPictures(CFlashObj &object, const std::filesystem::path &folder,
                                                             FileReplace replace)
{
    // Decoding comes before the folder is created, so a picture that fails to decode leaves the
    // disk untouched.
    auto pictures = ItemPictures(object);
    if (!pictures) return Fail(pictures.error());
    std::error_code ec;
    // A folder that already exists is no error. An object without pictures still gets the folder,
    // and the returned list is empty.
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(folder.string() + ": " + ec.message());
    // Every picture is encoded before the first file is written.
    std::vector<Bytes> encoded;
    for (const NamedPicture &picture : *pictures) {
        auto bytes = EncodeImage(picture.picture, ImageFormat::Png);
        if (!bytes) return Fail(picture.fileName + ": " + bytes.error());
        encoded.push_back(std::move(*bytes));
    }
    // All names are checked before any write, so that one existing file, say female-gump.png,
    // refuses the export before male-gump.png is written. The replace mode is also passed to each
    // write below.
    if (replace == FileReplace::Refuse)
        for (const NamedPicture &picture : *pictures)
            if (std::filesystem::exists(folder / picture.fileName, ec))
                return Fail((folder / picture.fileName).string() + " already exists");
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const std::filesystem::path path = folder / (*pictures)[i].fileName;
        // A failed write ends the export with its error; the files written before it stay in the
        // folder.
        if (auto status = WriteFileAtomic(path, encoded[i], FileSync::Durable, replace); !status)
            return Fail(status.error());
        written.push_back(path);
    }
    // The paths are in the order in which ItemPictures lists the pictures.
    return written;
}

} // namespace quarnel
