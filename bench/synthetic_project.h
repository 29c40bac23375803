/*
 * Builds the benchmark's input in memory from loop counters and fixed seeds. SyntheticProject
 * makes a project and passes it to FillSyntheticProject, which adds items to its lists; a picture
 * is encoded once per kind and its bytes are set on every item of that kind. FullTileData and
 * FullRadarCol make the two tables on their own, both sized by kItemGroups so that they cover the
 * same items.
 */
#pragma once
// The large synthetic project of the compile benchmark: 20,000 land tiles,
// 2,000 gear items and 100 creatures (50 high with 110 animation slots, 50
// low with 65), with a full-size tiledata table (65,536 items) and radar
// table to compile it against. Also compiled from the window by a test.

#include "base/byte_io.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "project/project_file.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace quarnel::bench {

inline constexpr std::size_t kLandPart = 428032;
inline constexpr int kItemGroups = 2048; // 65,536 items
inline constexpr int kLandTiles = 20000;
inline constexpr int kGears = 2000;
inline constexpr int kCreatures = 100;
inline constexpr std::size_t kAnimSlotBytes = 6000;

// Draws a disc around the centre and leaves the pixels outside it unset. The squared radius is a
// fifth of the area: 44 by 44 gives 387, a radius of about 19 that fits, while 120 by 200 gives
// 4800, about 69, so that disc is cut off at the left and right edges.
inline Picture Shape(int width, int height, int seed)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < width * height / 5)
                picture.SetPixel(x, y,
                                 Rgb{static_cast<std::uint8_t>((x * 5 + seed) % 256),
                                     static_cast<std::uint8_t>(y * 3 % 256), static_cast<std::uint8_t>(seed % 256)});
    return picture;
}

// The zeroed land part comes first, then groups of a 4-byte header and 32 records of 17 + 20
// bytes, 1,188 bytes a group: 428,032 + 2,048 * 1,188 = 2,861,056 bytes in all.
inline Bytes FullTileData()
{
    Bytes out(kLandPart, 0);
    ByteWriter w(out);
    for (int g = 0; g < kItemGroups; ++g) {
        w.U32(0);
        for (int k = 0; k < 32; ++k) {
            w.Zeros(17);
            w.FixedString(Format("item %d", g * 32 + k), 20);
        }
    }
    return out;
}

// One 16-bit value for each of 16,384 + 65,536 entries, 163,840 bytes. The mask keeps the top bit
// clear, so the values start again from 0 at entry 32,768.
inline Bytes FullRadarCol()
{
    Bytes out;
    ByteWriter w(out);
    for (int i = 0; i < 16384 + kItemGroups * 32; ++i) w.U16(static_cast<std::uint16_t>(i & 0x7FFF));
    return out;
}

// The name is set between Lock and Commit. A failure of either ends the process, so a caller never
// gets null or a half-made record.
inline std::unique_ptr<CBlockTileData> Record(const std::string &name)
{
    auto record = std::make_unique<CBlockTileData>();
    if (!record->Lock()) std::abort();
    record->SetName(name);
    if (!record->Commit()) std::abort();
    return record;
}

// Drops the slots the array already holds, so that it ends with exactly count of them. A slot is
// one byte value repeated, seed + k cut to 8 bits, so neighbouring slots differ: seed 98 and k 109
// give 207.
inline void FillAnims(CArrayBlockAnim &anims, int count, std::uint8_t seed, std::size_t slotBytes = kAnimSlotBytes)
{
    anims.DeleteAll();
    for (int k = 0; k < count; ++k) {
        auto slot = std::make_unique<CBlockAnim>();
        slot->SetData(Bytes(slotBytes, static_cast<std::uint8_t>(seed + k)));
        anims.Add(std::move(slot));
    }
}

// Fills project (a new one) with the items above; scale multiplies the
// size of every picture and animation, not the number of items. landTiles
// sets the number of land tiles; beyond the 49,152 item numbers from 0x4000
// on they take the same numbers again.
inline void FillSyntheticProject(CLibraryDoc &project, int scale = 1, int landTiles = kLandTiles)
{
    const Bytes tileArt = *EncodeItemArt(Shape(44, 44 * scale, 1));
    for (int i = 0; i < landTiles; ++i) {
        auto *tile = static_cast<CCompleteLandTile *>(project.landTiles->AddNew());
        // Number and name are set first because script and tileData are built from them. Up to
        // 20,480 tiles the numbers stay below 0x9000, where the gear starts; the default 20,000
        // end at 0x8E1F.
        tile->itemId = 0x4000 + i % 0xC000;
        tile->name = Format("tile %d", i);
        tile->script = Format("[ITEMDEF %05X]\r\nTYPE=t_normal", tile->itemId);
        tile->radarColor = i & 0xFFFFFF;
        tile->art->SetData(tileArt);
        tile->tileData = Record(tile->name);
    }
    const Bytes gearArt = *EncodeItemArt(Shape(40, 60 * scale, 2));
    const EncodedGump gump = EncodeGump(Shape(120, 200 * scale, 3));
    for (int i = 0; i < kGears; ++i) {
        auto *gear = static_cast<CCompleteGear *>(project.gears->AddNew());
        gear->itemId = 0x9000 + i;
        gear->gumpId = 50000 + i;
        gear->name = Format("gear %d", i);
        gear->script = Format("[ITEMDEF %05X]\r\nTYPE=t_armor", gear->itemId);
        gear->art->SetData(gearArt);
        gear->maleGump->SetData(gump.data);
        // EncodeGump returns extra beside the data, so both are set on each gump.
        gear->maleGump->extra = gump.extra;
        gear->femaleGump->SetData(gump.data);
        gear->femaleGump->extra = gump.extra;
        gear->tileData = Record(gear->name);
    }
    const Bytes figurine = *EncodeItemArt(Shape(30, 30 * scale, 4));
    for (int i = 0; i < kCreatures; ++i) {
        CCompleteCritter *critter = nullptr;
        if (i % 2 == 0)
            critter = static_cast<CCompleteCritter *>(project.critterHighs->AddNew());
        else
            critter = static_cast<CCompleteCritter *>(project.critterLows->AddNew());
        // Runs from 0xA000 to 0xA063, clear of the last gear number, 0x97CF.
        critter->itemId = 0xA000 + i;
        critter->critterId = 400 + i;
        critter->name = Format("creature %d", i);
        critter->art->SetData(figurine);
        critter->tileData = Record(critter->name);
        // The critter gives its own slot count, so one call serves both kinds. With 110 and 65
        // slots this makes 8,750 slots, or 52,500,000 bytes at scale 1.
        FillAnims(*critter->anims, critter->SlotCount(), static_cast<std::uint8_t>(i), kAnimSlotBytes * scale);
    }
}

inline std::unique_ptr<CLibraryDoc> SyntheticProject()
{
    auto project = NewProject();
    FillSyntheticProject(*project);
    return project;
}

} // namespace quarnel::bench
