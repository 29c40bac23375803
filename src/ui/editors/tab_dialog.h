#pragma once
// CTabDialog: the base of every edit page. A page edits one part of an
// editor's working copy; the editors create pages by the class name the part
// gives (GetDialogClass) and know them only through these operations.

#include <QWidget>

#include <functional>
#include <string>

namespace quarnel {
class CFlashObj;
}

namespace quarnel::ui {

class CTabDialog : public QWidget {
    Q_OBJECT
public:
    // Template of the base page: an empty page.
    static constexpr int kEmptyTemplate = 103;

    CTabDialog() = default;

    // Builds the page's controls from its template as a child of parent.
    void Create(int templateId, QWidget *parent);

    virtual int GetTemplateId() const { return kEmptyTemplate; }
    // The part object the page edits (borrowed from the editor's copy).
    virtual void SetObject(CFlashObj *object) { object_ = object; }
    virtual void LoadFromObject() {}
    virtual void StoreToObject() {}

    CFlashObj *object() const { return object_; }

signals:
    // The page changed the copy outside its own fields (a picture, the
    // tiledata name): the editor reloads its other pages.
    void otherPagesChanged();

protected:
    void ReloadOtherPages() { emit otherPagesChanged(); }
    // Pages build their controls here; the base page has none.
    virtual void CreateControls() {}

private:
    CFlashObj *object_ = nullptr;
};

// A page of one template that edits parts of one class: Base is CTabDialog
// or a page base derived from it.
template <class Base, class Part, int TemplateId> class PageOf : public Base {
public:
    static constexpr int kTemplate = TemplateId;
    int GetTemplateId() const override { return TemplateId; }

protected:
    using Base::Base;
    // The edited part as the page's class; null for any other object.
    Part *EditedPart() const { return dynamic_cast<Part *>(this->object()); }
};

using PageFactory = std::function<CTabDialog *()>;

// Page classes register themselves by the name parts give in
// GetDialogClass:
//   QUARNEL_REGISTER_PAGE(CDialogBlockArt)
bool RegisterPageClass(const std::string &dialogClass, PageFactory factory);
// The factory registered for the class, empty when none (tests that stand in
// a page of their own put the real one back with it).
PageFactory PageClassFactory(const std::string &dialogClass);
// A new page of the named class, not yet created; the empty base page for a
// null name or a class nobody registered.
CTabDialog *NewPageOfClass(const char *dialogClass);

} // namespace quarnel::ui

#define QUARNEL_REGISTER_PAGE(ClassName)                                                                               \
    [[maybe_unused]] static const bool ClassName##Registered =                                                         \
        ::quarnel::ui::RegisterPageClass(#ClassName, []() -> ::quarnel::ui::CTabDialog * { return new ClassName(); })
