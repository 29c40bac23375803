/*
 * Translates between the data blocks and the texts, rows and flag boxes that the edit pages
 * display. Most functions only read a block and return or fill display values; the tiledata store
 * goes the other way, parsing the texts into the record and committing it. Small helpers work out
 * preset flags and frame stepping without touching a block, and the gump function writes a picture
 * to disk.
 */
#include "items/block_pages.h"

#include "base/text.h"
#include "blocks/block_anim.h"
#include "blocks/block_artanim.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_sound.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"
#include "imaging/image_file.h"

#include <algorithm>

namespace quarnel {

namespace {

constexpr int kInfoColumnWidth = 300;

std::string Decimal(long long value) { return Format("%lld", value); }

// The cast wraps instead of clamping: "300" typed into an 8-bit field is stored as 300 - 256 = 44,
// and "65537" in a 16-bit one as 1.
template <class T> T DecimalField(const std::string &text)
{
    // Fields keep the low bits of what was typed, as the record's own width.
    return static_cast<T>(ParseLeadingInt(text));
}

} // namespace

Status SaveGumpPicture(CBlockGumpArt &gump, const std::filesystem::path &path)
{
    // Locks the gump only when no picture is there yet, so a working picture already present is
    // saved as it stands.
    if (!gump.picture)
        if (Status status = gump.Lock(); !status) return status;
    // A successful lock does not by itself prove there is a picture, and the next line
    // dereferences the pointer.
    if (!gump.picture) return Fail("The gump has no picture to save.");
    return SavePicture(*gump.picture, path, ImageFormat::Bmp);
}

void FillArtAnimRows(const CBlockArtAnim &block, ReportList &list)
{
    list.InsertColumn("Info", kInfoColumnWidth);
    // The stored count may be larger than the number of slots; the limit keeps the index inside
    // the array, while the Count row still shows the stored value.
    const int frames = std::min<int>(block.frameCount, static_cast<int>(CBlockArtAnim::kFrameSlots));
    for (int k = 0; k < frames; ++k)
        list.InsertRow(Format("-Frame %d: %d", k, block.frames[static_cast<std::size_t>(k)]), -1, nullptr);
    list.InsertRow(Format("Unknown: %d", block.unknown), -1, nullptr);
    list.InsertRow(Format("Count: %d", block.frameCount), -1, nullptr);
    list.InsertRow(Format("Interval: %d", block.interval), -1, nullptr);
    list.InsertRow(Format("Start: %d", block.start), -1, nullptr);
}

void FillStaticItemRows(const CBlockStaticItem &block, ReportList &list)
{
    list.InsertColumn("Info", kInfoColumnWidth);
    for (const StaticItem &item : block.items) list.InsertRow(item.Label(), -1, nullptr);
}

void FillMultiComponentRows(const CBlockMulti &block, ReportList &list)
{
    list.InsertColumn("ID", 60);
    for (const char *title : {"X", "Y", "Z", "Flg"}) list.InsertColumn(title, 40);
    for (const MultiComponent &c : block.components) {
        // The ID fills column 0 as the row's own text, so the cells set afterwards start at column
        // 1.
        const int row = list.InsertRow(Decimal(c.id), -1, nullptr);
        list.SetCellText(row, 1, Decimal(c.x));
        list.SetCellText(row, 2, Decimal(c.y));
        list.SetCellText(row, 3, Decimal(c.z));
        list.SetCellText(row, 4, Decimal(c.flags));
    }
}

TileDataPageFields TileDataPageFieldsOf(const CBlockTileData &block)
{
    TileDataPageFields f;
    f.name = block.name;
    f.weight = Decimal(block.weight);
    f.quality = Decimal(block.quality);
    f.hue = Decimal(block.hue);
    f.animation = Decimal(block.animation);
    f.height = Decimal(block.height);
    f.value = Decimal(block.value);
    f.unknown1 = Decimal(block.unknown1);
    f.unknown2 = Decimal(block.unknown2);
    f.unknown3 = Decimal(block.unknown3);
    f.unknown4 = Decimal(block.unknown4);
    std::copy(block.flagSet.begin(), block.flagSet.end(), f.flags.begin());
    std::copy(block.highFlagSet.begin(), block.highFlagSet.end(), f.highFlags.begin());
    f.highFlagsEditable = block.CanHoldHighFlags();
    return f;
}

// The fields go into the block's members before Commit runs, so when it fails its error is
// returned with the members already changed.
Status StoreTileDataPage(const TileDataPageFields &fields, CBlockTileData &block)
{
    block.SetName(fields.name);
    block.weight = DecimalField<std::uint8_t>(fields.weight);
    block.quality = DecimalField<std::uint8_t>(fields.quality);
    block.hue = DecimalField<std::uint8_t>(fields.hue);
    block.animation = DecimalField<std::uint16_t>(fields.animation);
    block.height = DecimalField<std::uint8_t>(fields.height);
    block.value = DecimalField<std::uint8_t>(fields.value);
    block.unknown1 = DecimalField<std::uint16_t>(fields.unknown1);
    block.unknown2 = DecimalField<std::uint8_t>(fields.unknown2);
    block.unknown3 = DecimalField<std::uint8_t>(fields.unknown3);
    block.unknown4 = DecimalField<std::uint8_t>(fields.unknown4);
    std::copy(fields.flags.begin(), fields.flags.end(), block.flagSet.begin());
    // For a record that cannot hold them, the page's high boxes are ignored and the block's own
    // high flags stay untouched.
    if (block.CanHoldHighFlags())
        std::copy(fields.highFlags.begin(), fields.highFlags.end(), block.highFlagSet.begin());
    // Commit rebuilds the flags word from the boxes.
    return block.Commit();
}

std::array<bool, 32> TileDataPresetFlags(int preset)
{
    std::array<bool, 32> flags{};
    // An index outside the preset table gives all boxes cleared rather than an error.
    if (preset < 0 || preset >= static_cast<int>(kTileDataPresets.size())) return flags;
    const std::uint32_t word = kTileDataPresets[static_cast<std::size_t>(preset)].flags;
    // Bit k of the word becomes box k: a word of 0x5 ticks boxes 0 and 2.
    for (int bit = 0; bit < TileFlag::Count; ++bit) flags[static_cast<std::size_t>(bit)] = (word >> bit) & 1u;
    return flags;
}

std::string QualityTextOfLayer(int layer) { return Decimal(layer); }

AnimFrameFields AnimFrameFieldsOf(const CBlockAnim &block, int k)
{
    // The range test must come first, as the frame is reached by index and through a pointer.
    if (k < 0 || k >= block.FrameCount()) return {};
    const CBlockAnimFrame &frame = *block.frames[static_cast<std::size_t>(k)];
    return {Decimal(frame.Width), Decimal(frame.Height), Decimal(frame.CenterX), Decimal(frame.CenterY)};
}

int StepAnimFrame(int current, int delta, int frameCount)
{
    // With five frames, a step of 1 from frame 4 would give 5 and so stays at 4, and a step of -1
    // from 0 stays at 0. With no frames current always comes back.
    const int next = current + delta;
    return next < 0 || next >= frameCount ? current : next;
}

SoundPageTexts SoundPageTextsOf(const CBlockSound &sound)
{
    // An entry with neither data nor a source is simply empty, so it gets its own text instead of
    // a read error.
    if (!sound.HasData() && !sound.Source()) return {"Name: (none)", "No sound: load a WAV file."};
    auto name = sound.SoundName();
    auto wave = sound.ToWave();
    // Both reads must succeed. If both fail, the name's error is the one shown, and the wave's
    // error appears only when the name was readable.
    if (!name || !wave) return {"Name: (unreadable)", name ? wave.error() : name.error()};
    const std::uint32_t frames = wave->SampleFrameCount();
    // The length is divided by the rate of the sound entry format, not by one taken from the wave;
    // the cast to double keeps the fraction of a second.
    return {"Name: " + *name,
            Format("%u samples, %.2f seconds", frames, static_cast<double>(frames) / kSoundEntryFormat.samplesPerSec)};
}

} // namespace quarnel
