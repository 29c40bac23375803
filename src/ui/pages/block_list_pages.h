#pragma once
// The pages that show a block as rows: the art animation page
// (CDialogBlockArtAnim), the static item page (CDialogBlockStaticItem) and
// the multi page (CDialogBlockMulti) with "Load a TXT extract".

#include "blocks/block_artanim.h"
#include "blocks/block_multi.h"
#include "blocks/block_static_item.h"
#include "items/block_pages.h"
#include "ui/pages/block_page.h"
#include "ui/views/report_list_model.h"

class QTreeView;

namespace quarnel::ui {

// A page of one report list that its block fills when the page loads.
class BlockRowsPage : public CDialogBlock {
    Q_OBJECT
public:
    // Locks the block and lists it.
    void LoadFromObject() override;
    // Commits the block.
    void StoreToObject() override;

    QTreeView *list() const { return list_; }

protected:
    // The list alone, named "1080".
    void CreateControls() override;
    // Builds the list into layout (the page's own layout).
    void AddList(const char *id);
    // Locks the block; false when it is not the page's kind.
    virtual bool LockBlock() = 0;
    virtual void FillRows(ReportListModel &model) = 0;

private:
    ReportListModel *model_ = nullptr;
    QTreeView *list_ = nullptr;
};

// A rows page of blocks of one class, listed by Fill.
template <class Block, void (*Fill)(const Block &, ReportList &), int TemplateId>
class BlockRowsPageOf : public PageOf<BlockRowsPage, Block, TemplateId> {
protected:
    bool LockBlock() override
    {
        Block *block = this->EditedPart();
        return block && block->Lock();
    }
    void FillRows(ReportListModel &model) override { Fill(*this->EditedPart(), model); }
};

class CDialogBlockArtAnim : public BlockRowsPageOf<CBlockArtAnim, FillArtAnimRows, 250> {
    Q_OBJECT
};

class CDialogBlockStaticItem : public BlockRowsPageOf<CBlockStaticItem, FillStaticItemRows, 195> {
    Q_OBJECT
};

class CDialogBlockMulti : public BlockRowsPageOf<CBlockMulti, FillMultiComponentRows, 238> {
    Q_OBJECT

protected:
    void CreateControls() override;

private:
    void LoadTextClicked();
};

} // namespace quarnel::ui
