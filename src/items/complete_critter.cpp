/*
 * Builds, saves, lists, copies and relabels creature items for two variants that share one base.
 * The variant's constructor passes its layout number down, and the base gives it to the animation
 * list and keeps it for later copies. The body number alone drives the animation range: AnimBaseOf
 * yields the first index, SlotCount the length, and BlockRangeOf turns both into text.
 */
#include "items/complete_critter.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

// Both name CComplete as runtime parent, because the shared C++ base in between has no runtime
// class of its own.
QUARNEL_IMPLEMENT_CLASS(CCompleteCritterHigh, CComplete, 0);
QUARNEL_IMPLEMENT_CLASS(CCompleteCritterLow, CComplete, 0);

namespace {

// Schema 1 added the NPC script.
constexpr std::int32_t kCritterSchema = 1;

// Hexadecimal shows the index as the 32-bit number the client uses.
unsigned Hex32(std::int64_t v) { return static_cast<std::uint32_t>(v); }

} // namespace

CCompleteCritter::CCompleteCritter(std::int32_t layoutType)
    : anims(std::make_unique<CArrayBlockAnim>()), layoutType_(layoutType)
{
    name = "New Creature";
    anims->layoutType = layoutType;
}

CCompleteCritter::~CCompleteCritter() = default;

CCompleteCritterHigh::CCompleteCritterHigh() : CCompleteCritter(CArrayBlockAnim::kHighCreature) {}

CCompleteCritterLow::CCompleteCritterLow() : CCompleteCritter(CArrayBlockAnim::kLowCreature) {}

// Body 200 gives 110 x 200 = 22000 to 22109, shown as 22000, 055F0, 22109 and 0565D. The sums are
// 64-bit, so no 32-bit body number overflows them.
CritterBlockRange CCompleteCritterHigh::BlockRangeOf(std::int32_t body) const
{
    const std::int64_t first = AnimBaseOf(body);
    const std::int64_t last = first + SlotCount() - 1;
    return {Format("%05lld", static_cast<long long>(first)), Format("%05X", Hex32(first)),
            Format("%05lld", static_cast<long long>(last)), Format("%05X", Hex32(last))};
}

// Body 0 gives 9000 to 9064, and the first pair reads 9000 and 2328, without leading zeros.
CritterBlockRange CCompleteCritterLow::BlockRangeOf(std::int32_t body) const
{
    const std::int64_t first = AnimBaseOf(body);
    const std::int64_t last = first + SlotCount() - 1;
    return {Format("%lld", static_cast<long long>(first)), Format("%X", Hex32(first)),
            Format("%lld", static_cast<long long>(last)), Format("%X", Hex32(last))};
}

void CCompleteCritter::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kCritterSchema);
        ar.WriteInt(itemId);
        ar.WriteInt(critterId);
        ar.WriteObject(art.get());
        ar.WriteObject(tileData.get());
        ar.WriteObject(anims.get());
        ar.WriteString(npcScript);
    } else {
        // Reads must follow the write order exactly. A schema 0 file ends its creature part after
        // the animations, so the script is cleared instead of keeping the text this object held
        // before.
        const std::int32_t schema = ar.ReadInt();
        itemId = ar.ReadInt();
        critterId = ar.ReadInt();
        art = ar.ReadObjectOf<CBlockArt>();
        tileData = ar.ReadObjectOf<CBlockTileData>();
        anims = ar.ReadObjectOf<CArrayBlockAnim>();
        if (schema >= 1)
            npcScript = ar.ReadString();
        else
            npcScript.clear();
    }
}

void CCompleteCritter::FillListView(ReportList &list)
{
    const int row = InsertListRow(list, name);
    list.SetCellText(row, 1, Format("%5d / %5X", itemId, static_cast<unsigned>(itemId)));
    list.SetCellText(row, 2, Format("%5d / %5X", critterId, static_cast<unsigned>(critterId)));
    list.SetCellText(row, 3, Format("%d", anims ? anims->size() : 0));
}

void CCompleteCritter::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, TreeLabel());
    // Only present blocks have a node, so only they take the next child.
    TreeItem child = tree.FirstChild(item);
    for (CFlashObj *block : Blocks()) {
        if (!block) continue;
        if (child == kNoTreeItem) break;
        // The sibling is fetched before the block touches its own node. With no tiledata block,
        // the animations take the second child.
        const TreeItem next = tree.NextSibling(child);
        block->UpdateTreeItem(tree, child);
        child = next;
    }
}

void CCompleteCritter::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteCritter *>(&other);
    // The runtime classes must match exactly: a high creature never copies from a low one, since
    // their slot layouts differ.
    if (!o || o == this || o->GetRuntimeClass() != GetRuntimeClass()) return;
    CopyCompleteFrom(*o, false);
    CopyArtItemFrom(*o);
    critterId = o->critterId;
    npcScript = o->npcScript;
    // A list created here takes the class's layout; the copy never carries
    // the layout over.
    if (o->anims && !anims) {
        anims = std::make_unique<CArrayBlockAnim>();
        anims->layoutType = layoutType_;
    }
    // By now a source list implies a list here too, so the last branch has a target to copy into.
    if (!o->anims)
        anims.reset();
    else if (anims.get() != o->anims.get())
        anims->CopyFrom(*o->anims);
}

} // namespace quarnel
