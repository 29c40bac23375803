#pragma once
// CDialogCompleteGear and CDialogCompleteGearAnim: the own tabs of gear and
// animated gear. Both edit the item and gump numbers, show the female gump
// (and for animated gear the body and its animation range) beside the male
// gump number, and load the art and both gumps.

#include "items/complete_gear.h"
#include "items/item_pages.h"
#include "ui/editors/tab_dialog.h"

#include <filesystem>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quarnel::ui {

class CxImageCtrl;
class NumberPair;

class GearPageBase : public CTabDialog {
    Q_OBJECT
public:
    enum class Slot { Art, MaleGump, FemaleGump };

    void LoadFromObject() override;
    void StoreToObject() override;

    // "Load" of a picture and "Save" of the art (the buttons ask for the file).
    void LoadPicture(Slot slot, const std::filesystem::path &path);
    void SavePicture(const std::filesystem::path &path);

protected:
    explicit GearPageBase(bool animated) : animated_(animated) {}
    void CreateControls() override;

    virtual bool HasItem() const = 0;
    virtual GearPageFields LoadFields() = 0;
    virtual void StoreFields(const GearPageFields &fields) = 0;
    virtual CBlockTileData *tileData() const = 0;
    virtual CBlockArt *art() const = 0;
    virtual CBlockGumpArt *gump(bool female) const = 0;
    // The male gump number changed: the read-only fields follow; an edit (not
    // a reload) also sets the tiledata animation.
    virtual void GumpChanged(const QString &text, bool edited) = 0;

    void ShowTexts(const char *const ids[], const std::string *const texts[], int count);

private:
    void NameEdited(const QString &name);

    bool animated_;
    NumberPairGuard guard_;
    QLineEdit *name_ = nullptr;
    NumberPair *itemId_ = nullptr;
    NumberPair *gumpId_ = nullptr;
    NumberPair *replacementId_ = nullptr; // animated gear only
    QPlainTextEdit *script_ = nullptr;
    CxImageCtrl *art_ = nullptr;
    CxImageCtrl *male_ = nullptr;
    CxImageCtrl *female_ = nullptr;
    bool loading_ = false;
};

// The accessors both item classes share.
template <class Gear, int TemplateId> class GearPageOf : public PageOf<GearPageBase, Gear, TemplateId> {
protected:
    explicit GearPageOf(bool animated) : PageOf<GearPageBase, Gear, TemplateId>(animated) {}
    bool HasItem() const override { return this->EditedPart() != nullptr; }
    CBlockTileData *tileData() const override { return this->EditedPart()->tileData.get(); }
    CBlockArt *art() const override { return this->EditedPart()->art.get(); }
    CBlockGumpArt *gump(bool female) const override
    {
        return female ? this->EditedPart()->femaleGump.get() : this->EditedPart()->maleGump.get();
    }
};

class CDialogCompleteGear : public GearPageOf<CCompleteGear, 147> {
public:
    CDialogCompleteGear() : GearPageOf(false) {}

protected:
    GearPageFields LoadFields() override { return LoadGearPage(*EditedPart()); }
    void StoreFields(const GearPageFields &fields) override { StoreGearPage(fields, *EditedPart()); }
    void GumpChanged(const QString &text, bool edited) override;
};

class CDialogCompleteGearAnim : public GearPageOf<CCompleteGearAnim, 151> {
public:
    CDialogCompleteGearAnim() : GearPageOf(true) {}

protected:
    GearPageFields LoadFields() override { return LoadGearAnimPage(*EditedPart()); }
    void StoreFields(const GearPageFields &fields) override { StoreGearAnimPage(fields, *EditedPart()); }
    void GumpChanged(const QString &text, bool edited) override;
};

} // namespace quarnel::ui
