#pragma once
// Creature items: the body animations of a new creature, the art and tiledata
// of its figurine, and its server scripts (the figurine's shrink script and a
// free NPC script). High and low creatures differ only in their animation
// layout: 110 slots from 110 x body, or 65 slots from 9000 + 65 x body.

#include "blocks/array_block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_tiledata.h"
#include "items/complete.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quarnel {

// The creature page's read-only block range: the first and last animation
// index, each in decimal and hexadecimal.
struct CritterBlockRange {
    std::string first;
    std::string firstHex;
    std::string last;
    std::string lastHex;
    friend bool operator==(const CritterBlockRange &, const CritterBlockRange &) = default;
};

// What both creature classes share; not a class of the project file.
class CCompleteCritter : public CCompleteArtItem {
public:
    ~CCompleteCritter() override;

    void Serialize(Archive &ar) override;
    void FillListView(ReportList &list) override;
    // Copies everything but version.
    void CopyFrom(const CFlashObj &other) override;
    const char *GetViewClass() const override { return "CTabFormView"; }
    std::vector<CFlashObj *> Blocks() const override { return {art.get(), tileData.get(), anims.get()}; }
    // Hands the node's children in order to the present blocks only.
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;

    // Animation entry of slot 0; slot k belongs to AnimBase() + k.
    std::int64_t AnimBase() const { return AnimBaseOf(critterId); }
    // The same for another body number (the page shows the range of the
    // number being typed).
    virtual std::int64_t AnimBaseOf(std::int32_t body) const = 0;
    // 110 or 65.
    virtual std::int32_t SlotCount() const = 0;
    std::int64_t AnimLast() const { return AnimBase() + SlotCount() - 1; }
    // High pages pad the numbers to five digits, low pages do not.
    CritterBlockRange BlockRange() const { return BlockRangeOf(critterId); }
    virtual CritterBlockRange BlockRangeOf(std::int32_t body) const = 0;

    std::string npcScript;
    std::unique_ptr<CArrayBlockAnim> anims;
    std::int32_t critterId = 0;

protected:
    explicit CCompleteCritter(std::int32_t layoutType);

private:
    std::int32_t layoutType_;
};

class CCompleteCritterHigh : public CCompleteCritter {
    QUARNEL_DECLARE_CLASS(CCompleteCritterHigh)
public:
    CCompleteCritterHigh();

    const char *GetDialogClass() const override { return "CDialogCompleteCritterHigh"; }
    int GetImageIndex() const override { return Icon::RedCreature; }
    const char *TabLabel() const override { return "Critter High"; }

    std::int64_t AnimBaseOf(std::int32_t body) const override { return std::int64_t{110} * body; }
    std::int32_t SlotCount() const override { return CArrayBlockAnim::kHighCreature; }
    CritterBlockRange BlockRangeOf(std::int32_t body) const override;
};

class CCompleteCritterLow : public CCompleteCritter {
    QUARNEL_DECLARE_CLASS(CCompleteCritterLow)
public:
    CCompleteCritterLow();

    const char *GetDialogClass() const override { return "CDialogCompleteCritterLow"; }
    int GetImageIndex() const override { return Icon::BlueCreature; }
    const char *TabLabel() const override { return "Critter Low"; }

    std::int64_t AnimBaseOf(std::int32_t body) const override { return 9000 + std::int64_t{65} * body; }
    std::int32_t SlotCount() const override { return CArrayBlockAnim::kLowCreature; }
    CritterBlockRange BlockRangeOf(std::int32_t body) const override;
};

} // namespace quarnel
