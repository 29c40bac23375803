// quarnel-cli add: one new composite item with its numbers, texts, pictures,
// tiledata, multi records and animations (the core's AddNewItem). The project
// is written only when every step succeeded.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "cli/command.h"
#include "cli/item_options.h"
#include "edit/change_taken_back.h"
#include "gamefiles/anim_importer.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/item_pages.h"
#include "items/multi_page.h"
#include "items/new_item.h"
#include "project/library_doc.h"
#include "project/number_use.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace quarnel::cli {

namespace {

constexpr const char *kCommand = "add";

// ---------------------------------------------------------------- output

int FilledSlots(const CArrayBlockAnim *anims)
{
    // A null array counts as no slots, and a null entry is an empty slot.
    int filled = 0;
    if (anims)
        for (int i = 0; i < anims->size(); ++i) filled += anims->at(i) != nullptr;
    return filled;
}

std::string AnimSummary(const CArrayBlockAnim *anims)
{
    if (!anims || anims->size() == 0) return {};
    return Format(" (%d animation slots, %d filled)", anims->size(), FilledSlots(anims));
}

// What the success line adds after the item's label.
std::string Summary(const CComplete &item, ItemKind kind)
{
    // The casts are static, so kind must be the one the item was made with; a wrong kind would
    // read the object as another class.
    switch (kind) {
    case ItemKind::GearAnim:
        return AnimSummary(static_cast<const CCompleteGearAnim &>(item).anims.get());
    case ItemKind::CritterHigh:
    case ItemKind::CritterLow:
        return AnimSummary(static_cast<const CCompleteCritter &>(item).anims.get());
    case ItemKind::Multi: {
        const auto &multi = static_cast<const CCompleteMulti &>(item);
        return Format(" (%zu blocks, %zu components)", RecordsOf(multi.blocks.get()).size(),
                      RecordsOf(multi.components.get()).size());
    }
    default:
        return {};
    }
}

// ---------------------------------------------------------------- command

int RunAdd(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Arguments are checked in full before the project is opened, so a usage mistake never touches
    // it. The item is then added in memory, and the one save comes after the last step that can
    // fail.
    std::set<std::string> valueOptions, flagOptions, repeatable;
    AddItemOptionNames(ItemOptionsFor::Add, valueOptions, flagOptions, repeatable);
    auto parsed = ParseArgs(args, valueOptions, flagOptions, repeatable);
    if (!parsed) return UsageFailure(err, kCommand, parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, kCommand, "a kind and a project file are needed");

    const std::string &kindName = parsed->positional[0];
    const auto kind = ItemKindNamed(kindName);
    if (!kind) return UsageFailure(err, kCommand, "unknown kind \"" + kindName + "\"");
    // The kind has to be known first, because the options are read for that kind.
    auto options = ReadItemOptions(*parsed, *kind, ItemOptionsFor::Add);
    if (!options) return UsageFailure(err, kCommand, options.error());

    const std::string &path = parsed->positional[1];
    auto opened = OpenProjectToEdit(path);
    if (!opened) return Failure(err, opened.error());
    CLibraryDoc &project = (*opened)->Project();

    // Must be made before AddNewItem changes the list: it holds the state from which the "Add"
    // change can be taken back, which SaveChange receives below.
    ListsBefore before({&project.ItemList(*kind)});
    auto item = AddNewItem(project.ItemList(*kind), *kind, *options);
    if (!item) return Failure(err, item.error());
    // Numbers shared with other items are only warned about; the item is still added and saved.
    // The texts are in Windows-1252 and are converted for the terminal.
    for (const std::string &shared : SharedNumberWarnings(project, {*item})) Warning(err, Cp1252ToUtf8(shared));
    WarnTileData(**item, err);

    // Nothing is reported on the output stream until the save has succeeded, so an "added" line
    // means the project file holds the item.
    if (auto saved = SaveChange(**opened, before.TakeBack("Add")); !saved) return Failure(err, saved.error());
    // The number as it was typed, then the name.
    std::string line = "added " + std::string(ItemKindName(*kind)) + " " + parsed->Option("--id");
    // An item without a name gets no comma. A multi typed as --id 0x10 and named House, with 1
    // block and 12 components, gives "added multi 0x10, House (1 blocks, 12 components)".
    if (!(*item)->name.empty()) line += ", " + Cp1252ToUtf8((*item)->name);
    PrintLine(out, line + Summary(**item, *kind));
    return 0;
}

} // namespace

// The option details come from the same ItemOptionsFor::Add selection that RunAdd parses with.
QUARNEL_CLI_COMMAND({"add", "add landtile|gear|gearanim|critterhigh|critterlow|multi PROJECT.qnl [OPTIONS]",
                     "add one item with its numbers, texts, pictures and animations", RunAdd,
                     ItemOptionDetails(ItemOptionsFor::Add)});

} // namespace quarnel::cli
