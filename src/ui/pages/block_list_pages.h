#pragma once
// The pages that show a block as rows: the art animation page
// (CDialogBlockArtAnim), the static item page (CDialogBlockStaticItem) and
// the multi page (CDialogBlockMulti) with "Load a TXT extract".

#include "ui/pages/block_page.h"

class QTreeView;

namespace quarnel::ui {

class ReportListModel;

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
    // Builds the list into layout (the page's own layout).
    void AddList(const char *id);
    // Locks the block; false when it is not the page's kind.
    virtual bool LockBlock() = 0;
    virtual void FillRows(ReportListModel &model) = 0;

private:
    ReportListModel *model_ = nullptr;
    QTreeView *list_ = nullptr;
};

class CDialogBlockArtAnim : public BlockRowsPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 250;
    int GetTemplateId() const override { return kTemplate; }

protected:
    void CreateControls() override;
    bool LockBlock() override;
    void FillRows(ReportListModel &model) override;
};

class CDialogBlockStaticItem : public BlockRowsPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 195;
    int GetTemplateId() const override { return kTemplate; }

protected:
    void CreateControls() override;
    bool LockBlock() override;
    void FillRows(ReportListModel &model) override;
};

class CDialogBlockMulti : public BlockRowsPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 238;
    int GetTemplateId() const override { return kTemplate; }

protected:
    void CreateControls() override;
    bool LockBlock() override;
    void FillRows(ReportListModel &model) override;

private:
    void LoadTextClicked();
};

} // namespace quarnel::ui
