#pragma once
// Wearable gear: CCompleteGear holds the item picture, the male and female
// paperdoll gumps and the tiledata record; CCompleteGearAnim adds the 175
// body animation slots of the people layout and a replacement body number.
//
// Numbering of both: the male gump is gumpId, the female gump gumpId + 10000,
// the body (animation) number gumpId - 50000.

#include "blocks/array_block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "items/complete.h"

#include <cstdint>
#include <memory>

namespace quarnel {

// A gear item's gump number: the paperdoll shows body gump - 50000, which
// the tiledata animation holds, and the female gump, 10000 further on, must
// be a gump number too.
inline constexpr NumberRange kGearGumpNumbers{50000, 0xFFFF - 10000, "gear gump number"};
// Animated gear shows body gump - 50000, which must be a people body (400
// on) for its animations to be people entries.
inline constexpr NumberRange kAnimatedGearGumpNumbers{50400, 0xFFFF - 10000, "animated gear gump number"};
// "Remplacement ID": body + 50000 of a 16-bit body.
inline constexpr NumberRange kReplacementNumbers{50000, 50000 + 0xFFFF, "replacement number"};

// What both gear classes share: the paperdoll gumps and their number, on top
// of the art and tiledata record; not a class of the project file.
class CCompleteGearBase : public CCompleteArtItem {
public:
    ~CCompleteGearBase() override;

    const char *GetViewClass() const override { return "CTabFormView"; }
    // "Male gump" and "Female gump".
    const char *BlockTabLabel(const CFlashObj &block) const override;

    std::unique_ptr<CBlockGumpArt> maleGump;
    std::unique_ptr<CBlockGumpArt> femaleGump;
    std::int32_t gumpId = 0;

protected:
    CCompleteGearBase();
    // Item and gump number, then the art, the two gumps and the tiledata
    // record, as both classes store them after their schema number.
    void SerializeGear(Archive &ar);
    // The row's first cells (number, name, item and gump number in
    // hexadecimal); returns the row.
    int InsertGearRow(ReportList &list);
    // Copies everything SerializeGear stores, and version; the blocks become
    // deep copies.
    void CopyGearFrom(const CCompleteGearBase &other);
};

class CCompleteGear : public CCompleteGearBase {
    QUARNEL_DECLARE_CLASS(CCompleteGear)
public:
    CCompleteGear();

    void Serialize(Archive &ar) override;
    void FillListView(ReportList &list) override;
    // Copies everything, version included; the blocks become deep copies.
    void CopyFrom(const CFlashObj &other) override;
    const char *GetDialogClass() const override { return "CDialogCompleteGear"; }
    int GetImageIndex() const override { return Icon::FramedDiamond; }
    std::vector<CFlashObj *> Blocks() const override
    {
        return {art.get(), maleGump.get(), femaleGump.get(), tileData.get()};
    }

    const char *TabLabel() const override { return "Gear"; }
};

class CCompleteGearAnim : public CCompleteGearBase {
    QUARNEL_DECLARE_CLASS(CCompleteGearAnim)
public:
    CCompleteGearAnim();

    void Serialize(Archive &ar) override;
    void FillListView(ReportList &list) override;
    // Copies everything, version included; the blocks and the animation list
    // become deep copies (the list keeps its own layout type).
    void CopyFrom(const CFlashObj &other) override;
    const char *GetDialogClass() const override { return "CDialogCompleteGearAnim"; }
    int GetImageIndex() const override { return Icon::CrossedSwords; }
    std::vector<CFlashObj *> Blocks() const override
    {
        return {art.get(), maleGump.get(), femaleGump.get(), tileData.get(), anims.get()};
    }

    const char *TabLabel() const override { return "Gear Anim"; }

    // The animation index of slot 0: 175 x (gumpId - 50000) - 35000, with
    // 32-bit wrap-around as the page shows it.
    std::int32_t AnimBase() const { return AnimBaseOf(gumpId); }
    static std::int32_t AnimBaseOf(std::int32_t gumpId);

    std::unique_ptr<CArrayBlockAnim> anims;
    // Body number + 50000 of the body the client is told to use instead.
    std::int32_t replacementId = 0;
};

} // namespace quarnel
