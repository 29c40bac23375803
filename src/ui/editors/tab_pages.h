#pragma once
// The working copy of an edited object and its edit pages, one per tab, as
// the tabbed editor and the "PopUp Modifier" share them: the tab control
// (1053) and the placeholder (1122) the pages fill.

#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace quarnel {
class CFlashObj;
}

namespace quarnel::ui {

class CTabDialog;

class TabPages : public QWidget {
    Q_OBJECT
public:
    explicit TabPages(QWidget *parent = nullptr);
    ~TabPages() override;

    // Drops the earlier pages and copy; for an object: copies it, lets the
    // copy add its tabs, and creates, places and loads a page for each tab
    // (the first shown).
    void Open(CFlashObj *object);
    // Pages, then the copy.
    void Close();

    void StorePages();
    void LoadPages();
    // The copy takes object's content again and the pages reload; when that
    // changed the copy's parts (a part added or dropped), the pages are made
    // anew, since a page must never hold a part the copy let go.
    void Reload(const CFlashObj &object);

    CFlashObj *copy() const { return copy_.get(); }
    const std::vector<CTabDialog *> &pages() const { return pages_; }
    CTabDialog *currentPage() const;
    QTabBar *tabBar() const { return tabs_; }

    // Room for the largest page whole; a smaller editor scrolls its pages.
    QSize sizeHint() const override;

private:
    void ShowPage(int index);
    // Every page but sender loads again; a page that asks while being
    // reloaded is not heard, so two pages cannot reload each other forever.
    void ReloadOthers(CTabDialog *sender);
    void DestroyPages();
    void BuildPages();

    QTabBar *tabs_;
    QScrollArea *scroll_;
    QStackedWidget *placeholder_;
    std::unique_ptr<CFlashObj> copy_;
    std::vector<CTabDialog *> pages_;
    bool reloading_ = false;
};

} // namespace quarnel::ui
