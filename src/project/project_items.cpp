/*
 * Gives the lists of a project one fixed order and a short name each, and finds, numbers and
 * titles the objects in them. ListNames is the table the rest is built on: ProjectItems flattens
 * it into one item per element, and window titles and the search by number run over that result.
 * The search by position goes to the table directly. Items hold plain pointers into the project,
 * so they are good only while the project lives and its lists stay unchanged.
 */
#include "project/project_items.h"

#include "base/text.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/item_description.h"
#include "project/library_doc.h"

#include <charconv>
#include <optional>

namespace quarnel {

namespace {

// The list is borrowed from the project. The name is the word used in positions and for matching
// the lists of two projects, so changing one changes what users have to type; the label is only
// for display.
struct ListName {
    CArrayFlashObj *list;
    const char *name;
    const char *label;
};

// In the order of the project tree.
std::vector<ListName> ListNames(const CLibraryDoc &p)
{
    // This order is also that of ProjectItems, of the project comparison and of the names in error
    // messages. A list left out here would be unseen by all of them.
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
    // The name is made a std::string because the separator is a plain pointer, and two pointers
    // cannot be added.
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

// The form FindProjectItem reads back: index 3 of the list "gear" gives "gear:3". The index counts
// from 0 and shifts when an earlier element is removed.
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

namespace {

// The block's kind with the entry number, written as its client file's
// editors write it.
std::string EntryTitle(const CFlashObj &object, std::int64_t entry)
{
    // Only blocks have a kind to name; anything else keeps its own window title.
    const auto *block = dynamic_cast<const CBlock *>(&object);
    if (!block) return object.GetWindowTitle();
    const char *kind = block->TitleName();
    if (dynamic_cast<const CBlockAnim *>(block)) return std::string(kind) + " " + AnimEntryLabel(entry);
    if (dynamic_cast<const CBlockGumpArt *>(block)) return Format("%s %lld", kind, static_cast<long long>(entry));
    // Hex is padded to at least four digits, so entry 256 gives 0x0100, while gumps above are
    // written in decimal. The cast makes the argument match %llX on platforms where int64_t is a
    // long.
    std::string title = Format("%s 0x%04llX", kind, static_cast<long long>(entry));
    if (const auto *record = dynamic_cast<const CBlockTileData *>(block); record && !record->name.empty())
        title += ", " + record->name;
    return title;
}

// The slot is found by comparing addresses, and slot k stands for entry base + k: with base 1000,
// the block in slot 2 is titled as entry 1002. No title means the block is not among these.
std::optional<std::string> AnimTitle(const CArrayBlockAnim *anims, std::int64_t base, const CFlashObj &object)
{
    if (!anims) return std::nullopt;
    for (int k = 0; k < anims->size(); ++k)
        if (anims->at(k) == &object) return EntryTitle(object, base + k);
    return std::nullopt;
}

// Gives a title only if owner itself holds object, compared by address and not by content, so two
// equal pictures are told apart. Empty members are null and can never match.
std::optional<std::string> BlockTitle(const CFlashObj &owner, const CFlashObj &object)
{
    if (const auto *entry = dynamic_cast<const CVerdata *>(&owner)) {
        if (entry->content.get() != &object) return std::nullopt;
        // A tiledata section names its own range of records.
        if (dynamic_cast<const CBlockArt *>(&object) || dynamic_cast<const CBlockGumpArt *>(&object) ||
            dynamic_cast<const CBlockAnim *>(&object))
            return EntryTitle(object, entry->blockId);
        return object.GetWindowTitle();
    }
    const auto *item = dynamic_cast<const CCompleteArtItem *>(&owner);
    if (!item) return std::nullopt;
    // Land and item art share one file, with item art starting at kFirstItemRecord, so only an
    // item's number is moved up. The tiledata title uses the plain number for both.
    const bool land = dynamic_cast<const CCompleteLandTile *>(item) != nullptr;
    if (&object == item->art.get())
        return EntryTitle(object, land ? item->itemId : COriginalArt::kFirstItemRecord + item->itemId);
    if (&object == item->tileData.get()) return EntryTitle(object, item->itemId);
    if (const auto *gear = dynamic_cast<const CCompleteGearBase *>(item)) {
        if (&object == gear->maleGump.get()) return EntryTitle(object, gear->gumpId);
        // The female gump lies 10000 above the male one: gump 50 gives 10050. The number is
        // widened first so that the sum cannot overflow an int.
        if (&object == gear->femaleGump.get()) return EntryTitle(object, std::int64_t{gear->gumpId} + 10000);
    }
    if (const auto *gear = dynamic_cast<const CCompleteGearAnim *>(item))
        return AnimTitle(gear->anims.get(), gear->AnimBase(), object);
    if (const auto *critter = dynamic_cast<const CCompleteCritter *>(item))
        return AnimTitle(critter->anims.get(), critter->AnimBase(), object);
    return std::nullopt;
}

} // namespace

// Only the owner knows a block's entry number, so each call goes through the items of the project
// until one claims the block. A block no item holds falls back to its own title.
std::string ObjectWindowTitle(const CLibraryDoc &project, const CFlashObj &object)
{
    if (dynamic_cast<const CBlock *>(&object))
        for (const ProjectItem &item : ProjectItems(project))
            if (auto title = BlockTitle(*item.object, object)) return *title;
    return object.GetWindowTitle();
}

// The columns are position, list, kind, number, name and what is written. FindProjectItemNumbered
// picks columns 0, 2 and 4 by index, so a change of order has to be made there too.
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
    // The last colon splits the text, so any earlier one counts as part of the list name and ends
    // in the unknown list message.
    const auto colon = position.rfind(':');
    const std::string shown(position);
    if (colon == std::string_view::npos)
        return Fail("\"" + shown + "\" is not a position: LIST:N, as items prints it, the list one of " +
                    ListNamesText(project));
    const std::string_view listName = position.substr(0, colon);
    const std::string_view digits = position.substr(colon + 1);
    // The list is looked up before the digits are read, so in "foo:x" it is the list name that
    // gets reported.
    for (const ListName &list : ListNames(project)) {
        if (listName != list.name || !list.list) continue;
        int index = -1;
        // from_chars stops at the first character that does not fit, so the end is checked to
        // refuse "gear:3x". It accepts a minus sign, hence the test for a negative index, and
        // reports a number too large for int as an error.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || index < 0)
            return Fail("\"" + shown + "\": the place in the list is a number from 0");
        // The index equal to the size is already past the end; a list of one element has only
        // position 0, which the message spells out.
        if (index >= list.list->size())
            return Fail(Format("\"%s\": the list %s holds %d %s", shown.c_str(), list.name, list.list->size(),
                               list.list->size() == 1 ? "element (position 0)" : "elements"));
        return ProjectItem{list.list, index, list.list->at(index), list.name, list.label};
    }
    return Fail("\"" + shown + "\": no list of that name; the lists are " + ListNamesText(project));
}

// Objects in different lists can have the same number, so all matches are collected and only a
// single one is returned. Several make an error that lists them, rather than a silent choice of
// the first.
Result<ProjectItem> FindProjectItemNumbered(const CLibraryDoc &project, std::int64_t number)
{
    std::vector<ProjectItem> found;
    // An object without a number compares unequal to any number and is never found here.
    for (const ProjectItem &item : ProjectItems(project))
        if (ItemNumberOf(*item.object) == number) found.push_back(item);
    if (found.size() == 1) return found[0];
    if (found.empty()) return Fail("no item or patch entry of the project has the number " + NumberText(number));
    std::string text =
        Format("%zu objects have the number %s; give the position of one:", found.size(), NumberText(number).c_str());
    // Each match is given with the position to type instead, its kind and, if it has one, its name
    // converted to UTF-8.
    for (const ProjectItem &item : found) {
        const std::vector<std::string> row = ProjectItemRow(item);
        text += "\n  " + row[0] + "  " + row[2] + (row[4].empty() ? "" : " \"" + Cp1252ToUtf8(row[4]) + "\"");
    }
    return Fail(text);
}

} // namespace quarnel
