#include "project/project_items.h"

#include "base/text.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete.h"
#include "items/complete_lists.h"
#include "items/item_description.h"
#include "project/library_doc.h"

#include <charconv>

namespace quarnel {

namespace {

struct ListName {
    CArrayFlashObj *list;
    const char *name;
    const char *label;
};

// In the order of the project tree.
std::vector<ListName> ListNames(const CLibraryDoc &p)
{
    return {
        {p.landTiles.get(), "landtile", p.landTiles->TreeLabel()},
        {p.multis.get(), "multi", p.multis->TreeLabel()},
        {p.gears.get(), "gear", p.gears->TreeLabel()},
        {p.gearAnims.get(), "gearanim", p.gearAnims->TreeLabel()},
        {p.critterLows.get(), "critterlow", p.critterLows->TreeLabel()},
        {p.critterHighs.get(), "critterhigh", p.critterHighs->TreeLabel()},
        {p.gumpEntries.get(), "gump-entry", p.gumpEntries->TreeLabel()},
        {p.artEntries.get(), "art-entry", p.artEntries->TreeLabel()},
        {p.tileDataEntries.get(), "tiledata-entry", p.tileDataEntries->TreeLabel()},
        {p.animEntries.get(), "anim-entry", p.animEntries->TreeLabel()},
        {p.multiEntries.get(), "multi-entry", p.multiEntries->TreeLabel()},
        {p.soundEntries.get(), "sound-entry", p.soundEntries->TreeLabel()},
        {p.otherEntries.get(), "other-entry", p.otherEntries->TreeLabel()},
    };
}

std::string ListNamesText(const CLibraryDoc &project)
{
    std::string text;
    for (const ListName &list : ListNames(project)) text += (text.empty() ? "" : ", ") + std::string(list.name);
    return text;
}

} // namespace

std::vector<std::string> ProjectListNames(const CLibraryDoc &project)
{
    std::vector<std::string> names;
    for (const ListName &list : ListNames(project)) names.emplace_back(list.name);
    return names;
}

std::string ProjectItem::Position() const { return Format("%s:%d", listName, index); }

std::vector<ProjectItem> ProjectItems(const CLibraryDoc &project)
{
    std::vector<ProjectItem> items;
    for (const ListName &list : ListNames(project)) {
        if (!list.list) continue;
        for (int i = 0; i < list.list->size(); ++i)
            items.push_back({list.list, i, list.list->at(i), list.name, list.label});
    }
    return items;
}

std::vector<std::string> ProjectItemRow(const ProjectItem &item)
{
    const auto number = ItemNumberOf(*item.object);
    const auto *entry = dynamic_cast<const CVerdata *>(item.object);
    const auto *complete = dynamic_cast<const CComplete *>(item.object);
    return {item.Position(),
            item.listLabel,
            ItemKindText(*item.object),
            number ? NumberText(*number) : std::string("-"),
            entry      ? entry->name
            : complete ? complete->name
                       : std::string(),
            ItemWritesText(*item.object)};
}

Result<ProjectItem> FindProjectItem(const CLibraryDoc &project, std::string_view position)
{
    const auto colon = position.rfind(':');
    const std::string shown(position);
    if (colon == std::string_view::npos)
        return Fail("\"" + shown + "\" is not a position: LIST:N, as items prints it, the list one of " +
                    ListNamesText(project));
    const std::string_view listName = position.substr(0, colon);
    const std::string_view digits = position.substr(colon + 1);
    for (const ListName &list : ListNames(project)) {
        if (listName != list.name || !list.list) continue;
        int index = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || index < 0)
            return Fail("\"" + shown + "\": the place in the list is a number from 0");
        if (index >= list.list->size())
            return Fail(Format("\"%s\": the list %s holds %d %s", shown.c_str(), list.name, list.list->size(),
                               list.list->size() == 1 ? "element (position 0)" : "elements"));
        return ProjectItem{list.list, index, list.list->at(index), list.name, list.label};
    }
    return Fail("\"" + shown + "\": no list of that name; the lists are " + ListNamesText(project));
}

Result<ProjectItem> FindProjectItemNumbered(const CLibraryDoc &project, std::int64_t number)
{
    std::vector<ProjectItem> found;
    for (const ProjectItem &item : ProjectItems(project))
        if (ItemNumberOf(*item.object) == number) found.push_back(item);
    if (found.size() == 1) return found[0];
    if (found.empty()) return Fail("no item or patch entry of the project has the number " + NumberText(number));
    std::string text =
        Format("%zu objects have the number %s; give the position of one:", found.size(), NumberText(number).c_str());
    for (const ProjectItem &item : found) {
        const std::vector<std::string> row = ProjectItemRow(item);
        text += "\n  " + row[0] + "  " + row[2] + (row[4].empty() ? "" : " \"" + Cp1252ToUtf8(row[4]) + "\"");
    }
    return Fail(text);
}

} // namespace quarnel
