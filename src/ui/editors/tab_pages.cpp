/*
 * Makes a private copy of an object, asks that copy for its tabs and builds one edit page per tab.
 * The pages point into the copy's parts, so the pages are destroyed before the copy, and they are
 * rebuilt when a reload gives the copy different parts. Tab i, pages_[i] and the i-th collected
 * tab belong together, which is why tabs and pages are added and removed as a set. StorePages
 * moves the fields into the copy; writing the copy back to the object is left to the owner.
 */
#include "ui/editors/tab_pages.h"

#include "model/flash_obj.h"
#include "ui/editors/tab_dialog.h"
#include "ui/shell/icons.h"
#include "ui/shell/text_convert.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quarnel::ui {

namespace {

// The copy's tabs, in the order it adds them, with the part each edits.
class TabCollector : public TabControl {
public:
    struct Tab {
        std::string label;
        int image = -1;
        CFlashObj *part = nullptr;
    };
    void AddTab(std::string_view label, int image, CFlashObj *object) override
    {
        tabs.push_back({std::string(label), image, object});
    }
    std::vector<Tab> tabs;
};

} // namespace

TabPages::TabPages(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("1053"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    // The pages scroll where the editor cannot be as large as its largest
    // page (a small main window).
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::StyledPanel);
    scroll_->setWidgetResizable(true);
    placeholder_ = new QStackedWidget;
    placeholder_->setObjectName(QStringLiteral("1122"));
    scroll_->setWidget(placeholder_);
    layout->addWidget(tabs_);
    layout->addWidget(scroll_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, &TabPages::ShowPage);
}

// Without this, copy_ would be destroyed as a member while the pages, being child widgets, lived
// on until the QWidget destructor.
TabPages::~TabPages() { Close(); }

void TabPages::Open(CFlashObj *object)
{
    Close();
    if (!object) return;
    // The runtime class creates an object of the same class as the original, so that CopyFrom and
    // AddTabs work on the matching type.
    copy_ = object->GetRuntimeClass()->Create();
    if (!copy_) return;
    copy_->CopyFrom(*object);
    BuildPages();
}

void TabPages::BuildPages()
{
    TabCollector collected;
    copy_->AddTabs(collected);
    // QTabBar makes the first added tab current and signals it, which would call ShowPage halfway
    // through the loop. The signal is held back and ShowPage is called once at the end.
    const QSignalBlocker quiet(tabs_);
    for (const TabCollector::Tab &tab : collected.tabs) {
        CTabDialog *page = NewPageOfClass(tab.part ? tab.part->GetDialogClass() : nullptr);
        // The order matters: a page knows its part before its controls are built, and has its
        // controls before it loads.
        page->SetObject(tab.part);
        page->Create(page->GetTemplateId(), placeholder_);
        placeholder_->addWidget(page);
        connect(page, &CTabDialog::otherPagesChanged, this, [this, page] { ReloadOthers(page); });
        page->LoadFromObject();
        pages_.push_back(page);
        tabs_->addTab(tab.image >= 0 ? QIcon(IconPixmap(tab.image)) : QIcon(), ToQString(tab.label));
    }
    tabs_->setCurrentIndex(pages_.empty() ? -1 : 0);
    ShowPage(tabs_->currentIndex());
    updateGeometry(); // the room the pages ask for changed
}

void TabPages::DestroyPages()
{
    {
        // Removing the current tab selects another and would signal ShowPage for pages that are
        // about to go.
        const QSignalBlocker quiet(tabs_);
        while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    }
    // Deleting a page also takes it out of the stacked widget.
    for (CTabDialog *page : pages_) delete page;
    pages_.clear();
}

void TabPages::Close()
{
    // The pages edit parts of the copy: they go first.
    DestroyPages();
    copy_.reset();
}

void TabPages::Reload(const CFlashObj &object)
{
    if (!copy_) return;
    copy_->CopyFrom(object);
    TabCollector collected;
    copy_->AddTabs(collected);
    // The parts are compared by address and position. Two parts in swapped order, or three tabs
    // where there were two, count as different and lead to a rebuild.
    bool sameParts = collected.tabs.size() == pages_.size();
    for (std::size_t i = 0; sameParts && i < pages_.size(); ++i)
        sameParts = collected.tabs[i].part == pages_[i]->object();
    if (sameParts) {
        LoadPages();
        return;
    }
    const int shown = tabs_->currentIndex();
    // Pages may still point to parts the copy has just dropped, so they are deleted without
    // loading or storing.
    DestroyPages();
    BuildPages();
    // BuildPages leaves the first tab shown. If the tab at index 2 was shown and only two tabs
    // remain, the first one stays.
    if (shown >= 0 && shown < tabs_->count()) tabs_->setCurrentIndex(shown);
}

void TabPages::StorePages()
{
    for (CTabDialog *page : pages_) page->StoreToObject();
}

void TabPages::LoadPages()
{
    for (CTabDialog *page : pages_) page->LoadFromObject();
}

void TabPages::ReloadOthers(CTabDialog *sender)
{
    if (reloading_) return;
    reloading_ = true;
    for (CTabDialog *page : pages_)
        if (page != sender) page->LoadFromObject();
    reloading_ = false;
}

CTabDialog *TabPages::currentPage() const { return qobject_cast<CTabDialog *>(placeholder_->currentWidget()); }

void TabPages::ShowPage(int index)
{
    // An empty tab bar reports -1, which ends here.
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    CTabDialog *shown = pages_[static_cast<std::size_t>(index)];
    // Only the shown page sets how far the pages scroll.
    for (CTabDialog *page : pages_) {
        // A stacked widget asks for the largest of its pages but counts an Ignored direction as
        // zero, so the hidden pages add nothing to the scroll range.
        const auto policy = page == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        page->setSizePolicy(policy, policy);
    }
    placeholder_->setCurrentWidget(shown);
    placeholder_->updateGeometry();
}

QSize TabPages::sizeHint() const
{
    QSize page(0, 0);
    // Hidden pages count here too, so the editor need not grow when tabs change. Pages of 300 by
    // 200 and 200 by 400, a frame of 1 and tabs of 250 by 30 give 302 by 432.
    for (const CTabDialog *p : pages_) page = page.expandedTo(p->sizeHint()).expandedTo(p->minimumSizeHint());
    const int frame = 2 * scroll_->frameWidth();
    const QSize tabs = tabs_->sizeHint();
    return {std::max(tabs.width(), page.width() + frame), tabs.height() + page.height() + frame};
}

} // namespace quarnel::ui
