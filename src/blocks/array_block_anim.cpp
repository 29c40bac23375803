/*
 * Keeps a creature's animations as a flat list of slots, five directions to an action, and turns
 * slot positions into readable names. The layout type picks the group of action names that
 * applies, and both the list view and the tree take their labels from it. A slot's position
 * carries its action and direction, so copying and the typed views keep holes in place instead of
 * closing them up. Batch import is handed to a host registered at run time.
 */
#include "blocks/array_block_anim.h"

#include "base/text.h"
#include "model/archive.h"

#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CArrayBlockAnim, CArrayFlashObj, 0);

// Positions here are fixed by arithmetic: 5 directions, then 35 people, 22 high creature and 13
// low creature actions make 75. Adding or moving a name shifts the group starts 5, 40 and 62 that
// FirstActionName returns.
const std::array<const char *, 75> CArrayBlockAnim::actionNames = {
    // Directions.
    "S", "SO", "O", "NO", "N",
    // People and gear.
    "Walk Unarmed", "Walk Armed", "Run Unarmed", "Run Armed", "Stand", "Fidget 1", "Fidget 2", "Stand Ready 1",
    "Stand Ready 2", "Attack with One-handed Weapon", "Attack Unarmed 1", "Attack Unarmed 2",
    "Attack Two-handed (downstrike", "Attack Two-handed (wide swing", "Attack Two-handed (jab", "Walk in Attack Mode",
    "Cast (Directed Spell)", "Cast (Summon/Area Spell)", "Attack with Bow and Arrow", "Attack with Crossbow",
    "Take Hit", "Die, falling backwards", "Die, falling forwards", "On Horseback, riding slow",
    "On Horseback, riding fast", "On Horseback, stand", "On Horseback, attack",
    "On Horseback, attack with bow and arrow", "On Horseback, attack with crossbow", "On Horseback, slap horse",
    "Turn Around", "Attack Unarmed 3", "Bow", "Salute", "Fidget 3",
    // High creatures.
    "Walk ", "Stand ", "Die 1 ", "Die 2 ", "Attack 1 ", "Attack 2 ", "Attack 3 ", "Misc. 1 ", "Misc. 2 ", "Misc. 3 ",
    "Stumble ", "Misc 1", "Misc 2", "Take Hit 1", "Misc. 4", "Take Hit 2", "Take Hit 3", "Fidget 1 ", "Fidget 2 ",
    "Fly ", "Landing Animation", "Die in Flight ",
    // Low creatures.
    "Walk", "Run", "Stand", "Graze or Eat", "Misc", "Attack 1", "Attack 2", "Attack 3", "Die 1", "Fidget 1", "Fidget 2",
    "Lie Down", "Die 2"};

namespace {
// Not owned: nothing here deletes the host, so it must be replaced, for instance by null, before
// it is destroyed.
AnimBatchHost *batchHost = nullptr;
} // namespace

void SetAnimBatchHost(AnimBatchHost *host) { batchHost = host; }
AnimBatchHost *GetAnimBatchHost() { return batchHost; }

void CArrayBlockAnim::BatchImport()
{
    if (AnimBatchHost *host = GetAnimBatchHost()) host->OpenAnimationImporter(*this);
}

int CArrayBlockAnim::FirstActionName(std::int32_t type)
{
    switch (type) {
    case kPeople:
        return 5;
    case kHighCreature:
        return 40;
    case kLowCreature:
        return 62;
    default:
        return -1;
    }
}

std::string CArrayBlockAnim::ElementLabel(int i) const
{
    const int first = FirstActionName(layoutType);
    if (first < 0) return Format("%d", i);
    // Tested before the lookup: slot 65 of a low creature would give 62 + 13 = 75, one past the
    // last name, and slot 175 of a people list would take a high creature's name.
    if (i >= layoutType) return Format("%d (Too Much Data!)", i);
    // In a people list slot 7 has action 5 + 7 / 5 = 6 and direction 7 % 5 = 2, which gives "Walk
    // Armed-O".
    const char *action = actionNames[static_cast<std::size_t>(first + i / 5)];
    const char *direction = actionNames[static_cast<std::size_t>(i % 5)];
    return Format(at(i) ? "%s-%s" : "%s-%s (NoAnim)", action, direction);
}

void CArrayBlockAnim::Serialize(Archive &ar)
{
    CArrayFlashObj::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt(layoutType);
    else
        layoutType = ar.ReadInt();
}

void CArrayBlockAnim::FillListView(ReportList &list)
{
    list.InsertColumn("No", 200, ColumnAlign::Left);
    for (int i = 0; i < size(); ++i) list.InsertRow(IsTyped() ? ElementLabel(i) : Format("%d", i), -1, at(i));
}

void CArrayBlockAnim::InsertChildren(TreeControl &tree, TreeItem node)
{
    // Without a layout a position has no meaning, so holes are left out and each element adds its
    // own item. A typed list shows its holes too, with null as their item data.
    if (!IsTyped()) {
        for (CFlashObj *element : *this)
            if (element) element->InsertTreeItem(tree, node);
        return;
    }
    for (int i = 0; i < size(); ++i) tree.InsertItem(node, ElementLabel(i), Icon::Folder, Icon::Folder, at(i));
}

void CArrayBlockAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, "Anim Block", Icon::Folder, Icon::Folder, this);
    InsertChildren(tree, node);
}

void CArrayBlockAnim::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, "Anim Block");
    tree.DeleteChildren(item);
    InsertChildren(tree, item);
}

void CArrayBlockAnim::CopyFrom(const CFlashObj &other)
{
    const auto &source = static_cast<const CArrayFlashObj &>(other);
    // A list copied onto itself would be emptied below before its elements were read.
    if (&source == this) return;
    // A slot that holds a block before and after keeps its block, so that
    // windows and edits that point at it stay valid.
    std::vector<std::unique_ptr<CFlashObj>> old(static_cast<std::size_t>(size()));
    // Taking from the back keeps the lower positions valid while the list shrinks.
    for (int i = size(); i-- > 0;) old[static_cast<std::size_t>(i)] = TakeAt(i);
    for (int i = 0; i < source.size(); ++i) {
        CFlashObj *element = source.at(i);
        // An element of another class becomes a hole, so the slots after it keep their action and
        // direction.
        if (!element || !element->IsKindOf(&CBlockAnim::kClass)) {
            Add(nullptr);
            continue;
        }
        std::unique_ptr<CFlashObj> mine;
        // The source may be longer: with 3 old slots and 5 new ones, slots 3 and 4 get fresh
        // blocks. Old blocks not reused are destroyed with the vector on return.
        if (static_cast<std::size_t>(i) < old.size()) mine = std::move(old[static_cast<std::size_t>(i)]);
        if (!mine) mine = std::make_unique<CBlockAnim>();
        mine->CopyFrom(*element);
        Add(std::move(mine));
    }
}

} // namespace quarnel
