/*
 * Keeps a table from dialog class names to page factories and makes edit pages from it, falling
 * back to an empty base page. A page comes back without parent or controls; Create supplies both.
 */
#include "ui/editors/tab_dialog.h"

#include <map>

namespace quarnel::ui {

namespace {

std::map<std::string, PageFactory> &Pages()
{
    // Pages register from static initialisers in other source files, whose order is not fixed, so
    // the map is built on first use.
    static std::map<std::string, PageFactory> pages;
    return pages;
}

} // namespace

void CTabDialog::Create(int templateId, QWidget *parent)
{
    setParent(parent);
    setObjectName(QString::number(templateId));
    CreateControls();
}

bool RegisterPageClass(const std::string &dialogClass, PageFactory factory)
{
    Pages()[dialogClass] = std::move(factory);
    return true;
}

PageFactory PageClassFactory(const std::string &dialogClass)
{
    auto it = Pages().find(dialogClass);
    return it == Pages().end() ? PageFactory() : it->second;
}

CTabDialog *NewPageOfClass(const char *dialogClass)
{
    if (dialogClass) {
        auto it = Pages().find(dialogClass);
        // An empty factory, or one that returns null, also ends at the base page, so the caller
        // gets a page in either case.
        if (it != Pages().end() && it->second)
            if (CTabDialog *page = it->second()) return page;
    }
    return new CTabDialog();
}

} // namespace quarnel::ui
