#pragma once
// CArrayBlockAnim: the animation blocks of one creature or animated gear item,
// laid out by action and direction (holes allowed), with the labels that name
// each slot in trees and lists.

#include "blocks/block_anim.h"
#include "model/flash_obj.h"

#include <array>
#include <cstdint>
#include <string>

namespace quarnel {

class CArrayBlockAnim;

// The front end's "Animation importer", which BatchImport opens modally on
// the list. Without a host (command line, tests) BatchImport does nothing.
class AnimBatchHost {
public:
    virtual ~AnimBatchHost() = default;
    virtual void OpenAnimationImporter(CArrayBlockAnim &target) = 0;
};
void SetAnimBatchHost(AnimBatchHost *host);
AnimBatchHost *GetAnimBatchHost();

class CArrayBlockAnim : public CArrayFlashObj {
    QUARNEL_DECLARE_CLASS(CArrayBlockAnim)
public:
    // Layout types: how many slots (actions x 5 directions) the list has.
    static constexpr std::int32_t kFreeList = 0;
    static constexpr std::int32_t kLowCreature = 65;
    static constexpr std::int32_t kHighCreature = 110;
    static constexpr std::int32_t kPeople = 175;

    // Directions (0-4), then the people and gear actions (from 5), the high
    // creature actions (from 40) and the low creature actions (from 62).
    static const std::array<const char *, 75> actionNames;

    CArrayBlockAnim() = default;

    void Serialize(Archive &ar) override;
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void CopyFrom(const CFlashObj &other) override;
    void AddTabs(TabControl &tabs) override { tabs.AddTab("Anims", Icon::FilmStrip, this); }
    const char *GetViewClass() const override { return "CListFormView"; }
    const char *GetDialogClass() const override { return "CDialogBlockList"; }
    int GetImageIndex() const override { return Icon::Folder; }
    // Opens the animation importer on this list through the host.
    void BatchImport() override;

    const RuntimeClass *ElementClass() const override { return &CBlockAnim::kClass; }
    bool AcceptsNullElements() const override { return true; }

    // Whether layoutType is one of the three action layouts.
    bool IsTyped() const { return IsTypedLayout(layoutType); }
    static bool IsTypedLayout(std::int32_t type)
    {
        return type == kLowCreature || type == kHighCreature || type == kPeople;
    }
    // Index into actionNames of the first action of a typed layout; -1 for
    // any other layout.
    static int FirstActionName(std::int32_t type);
    // "Walk Unarmed-S", "Walk -S (NoAnim)", "65 (Too Much Data!)"; the plain
    // position for a list without an action layout.
    std::string ElementLabel(int i) const;

    CBlockAnim *blockAt(int i) const { return static_cast<CBlockAnim *>(at(i)); }

    std::int32_t layoutType = kFreeList;

private:
    void InsertChildren(TreeControl &tree, TreeItem node);
};

} // namespace quarnel
