/*
 * Compares two projects and collects their differences as data for a caller to print. Each item is
 * turned into a list of named fields, and ChangedFields compares two such lists; DiffProjects uses
 * it for items, DiffHues for hues. Block content that those fields do not fully tell is added by
 * HeldBytes as a size and a checksum. Items are paired by list name and number, hues by their
 * place in the table. Differences are gathered per list first and put in tree order at the end.
 */
#include "project/project_diff.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block.h"
#include "blocks/block_hue.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata.h"
#include "items/complete.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/generators.h"
#include "project/library_doc.h"
#include "project/project_items.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace quarnel {

namespace {

using Json = nlohmann::ordered_json;

// "male gump data" -> "male_gump_data".
std::string SnakeName(std::string name)
{
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// An object that is neither a patch entry nor an item gives an empty name.
std::string NameOf(const CFlashObj &object)
{
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) return entry->name;
    if (const auto *item = dynamic_cast<const CComplete *>(&object)) return item->name;
    return {};
}

// The raw bytes an object holds whose fields do not say all of them:
// pictures, animations, a patch entry's content other than a tiledata record
// or multi (whose every field is compared). A changed pixel leaves the
// picture's size as it was, so the bytes themselves are compared.
std::vector<ItemField> HeldBytes(CFlashObj &object)
{
    // The pointers are borrowed from the object, and any of them may be null; the loop that makes
    // the fields drops those.
    std::vector<std::pair<std::string, const CBlock *>> blocks;
    if (auto *entry = dynamic_cast<CVerdata *>(&object)) blocks.push_back({"content", entry->content.get()});
    if (auto *item = dynamic_cast<CCompleteArtItem *>(&object)) blocks.push_back({"art", item->art.get()});
    if (auto *gear = dynamic_cast<CCompleteGearBase *>(&object)) {
        blocks.push_back({"male gump", gear->maleGump.get()});
        blocks.push_back({"female gump", gear->femaleGump.get()});
    }
    const CArrayBlockAnim *anims = nullptr;
    if (auto *gear = dynamic_cast<CCompleteGearAnim *>(&object)) anims = gear->anims.get();
    if (auto *critter = dynamic_cast<CCompleteCritter *>(&object)) anims = critter->anims.get();
    // The slot number is part of the field's name, so slot 3 is compared with slot 3 of the other
    // project, whatever the slots around it hold.
    if (anims)
        for (int k = 0; k < anims->size(); ++k)
            blocks.push_back({Format("animation slot %d", k), dynamic_cast<const CBlock *>(anims->at(k))});
    std::vector<ItemField> fields;
    for (const auto &named : blocks) {
        const CBlock *block = named.second;
        // A missing block gives no field rather than an empty one, so a picture gained or lost
        // shows as a change with one side empty.
        if (!block || dynamic_cast<const CBlockTileData *>(block) || dynamic_cast<const CBlockMulti *>(block)) continue;
        const Bytes &data = block->Data();
        // The length is capped before the cast because zlib takes it as a uInt; a plain cast of a
        // larger size would wrap to a small number.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, data.data(), static_cast<uInt>(std::min<std::size_t>(data.size(), 0xFFFFFFFFu))));
        const std::string name = named.first + " data";
        // The value shown is only the size; the checksum sits in the data, which ChangedFields
        // compares as well. A repainted picture that stays at 2048 bytes reads "2048 bytes" on
        // both sides and is still found through crc32.
        fields.push_back({name, Format("%zu bytes", data.size()),
                          Json{{SnakeName(name), Json{{"bytes", data.size()}, {"crc32", crc}}}}});
    }
    return fields;
}

// The hue's fields as a hue page shows them.
std::vector<ItemField> HueFields(const CBlockHue &hue)
{
    // The colours are kept twice, as numbers for the JSON and as hex text: the words 0x7FFF and
    // 0x001F give "7FFF 001F".
    Json colours = Json::array();
    std::string text;
    for (const Color16 &c : hue.colours) {
        colours.push_back(c.word());
        text += Format(text.empty() ? "%04X" : " %04X", c.word());
    }
    // The shown name stays in Windows-1252 like other project text, but the JSON copy is
    // converted, since JSON strings have to be UTF-8.
    return {
        {"name", hue.name, Json{{"name", Cp1252ToUtf8(hue.name)}}},
        {"start", Format("%d", hue.start), Json{{"start", hue.start}}},
        {"end", Format("%d", hue.end), Json{{"end", hue.end}}},
        {"colours", text, Json{{"colours", std::move(colours)}}},
    };
}

// A project without a hue generator counts as one with an empty table, so all hues of the other
// side come out as added or removed.
std::vector<HueDifference> DiffHues(const CGeneratorHue *before, const CGeneratorHue *after)
{
    // An empty table that outlives the call lets a and b be references in both cases; a vector of
    // unique_ptr could not be copied.
    static const std::vector<std::unique_ptr<CBlockHue>> kNone;
    const auto &a = before ? before->hues : kNone;
    const auto &b = after ? after->hues : kNone;
    std::vector<HueDifference> differences;
    // Tables of 3 and 5 hues compare places 0 to 2 and report 3 and 4 as added. A hue inserted at
    // the front therefore shows as changes at the places whose content shifted, plus one added at
    // the end.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int number = static_cast<int>(i);
        if (i >= b.size()) {
            differences.push_back({DiffKind::Removed, number, {}});
        } else if (i >= a.size()) {
            differences.push_back({DiffKind::Added, number, {}});
        } else if (auto changes = ChangedFields(HueFields(*a[i]), HueFields(*b[i])); !changes.empty()) {
            differences.push_back({DiffKind::Changed, number, std::move(changes)});
        }
    }
    return differences;
}

} // namespace

// Changed leaves the switch for the last return, so a value outside the enumerators still gets a
// name.
const char *DiffKindName(DiffKind kind)
{
    switch (kind) {
    case DiffKind::Added:
        return "added";
    case DiffKind::Removed:
        return "removed";
    case DiffKind::Changed:
        break;
    }
    return "changed";
}

// Both lists are first folded into one whole value per name, then the names are walked in the
// order they first appeared: those of before, followed by those found only in after.
std::vector<FieldChange> ChangedFields(const std::vector<ItemField> &before, const std::vector<ItemField> &after)
{
    // A named field with the lines that continue it, as one value.
    struct Whole {
        ItemField field;
    };
    auto gather = [](const std::vector<ItemField> &fields, std::vector<std::string> &order) {
        std::map<std::string, Whole> wholes;
        std::string last;
        for (const ItemField &field : fields) {
            if (field.name.empty()) {
                // A nameless line joins the value of the last named field, so "a" followed by a
                // nameless "b" becomes "a\nb". One that comes before any named field is dropped.
                if (!last.empty()) wholes[last].field.value += "\n" + field.value;
                continue;
            }
            last = field.name;
            if (std::find(order.begin(), order.end(), last) == order.end()) order.push_back(last);
            // A name that comes again keeps its first place in the order but takes the later
            // field.
            wholes[last].field = field;
        }
        return wholes;
    };
    std::vector<std::string> order;
    // Both calls append to the same order, so before has to be gathered first.
    auto a = gather(before, order);
    auto b = gather(after, order);
    std::vector<FieldChange> changes;
    for (const std::string &name : order) {
        // For a name that only one side has, the lookup creates an empty field on the other, which
        // then stands for "no such field".
        Whole &x = a[name];
        Whole &y = b[name];
        if (x.field.value == y.field.value && x.field.data == y.field.data) continue;
        // Sets the name on the created side too, so that before and after both carry it.
        x.field.name = y.field.name = name;
        changes.push_back({name, x.field, y.field});
    }
    return changes;
}

ProjectDifference DiffProjects(const CLibraryDoc &before, const CLibraryDoc &after)
{
    const std::vector<ProjectItem> a = ProjectItems(before);
    const std::vector<ProjectItem> b = ProjectItems(after);
    // The second project's items by list and number, in their order.
    std::map<std::pair<std::string, std::int64_t>, std::deque<std::size_t>> unmatched;
    // Items without a number share the key -1 and so are paired with each other in order. Places
    // are pushed in rising order, which keeps the earliest at the front.
    for (std::size_t j = 0; j < b.size(); ++j)
        unmatched[{b[j].listName, ItemNumberOf(*b[j].object).value_or(-1)}].push_back(j);

    std::vector<bool> matched(b.size(), false);
    std::map<std::string, std::vector<ItemDifference>> byList;
    for (const ProjectItem &item : a) {
        const auto number = ItemNumberOf(*item.object);
        // Each match uses up one candidate. With three items numbered 5 before and two after, the
        // first two are paired and the third finds the queue empty and counts as removed.
        auto &candidates = unmatched[{item.listName, number.value_or(-1)}];
        std::vector<ItemField> fields = DescribeItem(*item.object);
        if (candidates.empty()) {
            byList[item.listName].push_back(
                {DiffKind::Removed, item.listName, number, NameOf(*item.object), {}, std::move(fields)});
            continue;
        }
        const std::size_t j = candidates.front();
        candidates.pop_front();
        matched[j] = true;
        auto changes = ChangedFields(fields, DescribeItem(*b[j].object));
        // Compared apart from the described fields so that the byte changes come after them.
        for (FieldChange &change : ChangedFields(HeldBytes(*item.object), HeldBytes(*b[j].object)))
            changes.push_back(std::move(change));
        if (!changes.empty())
            byList[item.listName].push_back(
                {DiffKind::Changed, item.listName, number, NameOf(*b[j].object), std::move(changes), {}});
    }
    // Runs after all pairing is done: only now is it certain which items were left over, and in
    // each list the added ones follow the removed and changed.
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (matched[j]) continue;
        byList[b[j].listName].push_back({DiffKind::Added,
                                         b[j].listName,
                                         ItemNumberOf(*b[j].object),
                                         NameOf(*b[j].object),
                                         {},
                                         DescribeItem(*b[j].object)});
    }

    // byList is sorted by name, so the list names are walked to restore tree order.
    ProjectDifference difference;
    for (const std::string &list : ProjectListNames(after))
        for (ItemDifference &item : byList[list]) difference.items.push_back(std::move(item));
    difference.hues = DiffHues(before.hueGenerator.get(), after.hueGenerator.get());
    // Both versions are set together, which is why Equal needs to test only one.
    if (before.maxVersion != after.maxVersion) {
        difference.versionBefore = before.maxVersion;
        difference.versionAfter = after.maxVersion;
    }
    return difference;
}

} // namespace quarnel
