// The commands that see, change and remove what a project holds: items,
// show, set and remove. ITEM is a position as items prints it ("gear:0") or
// --id N, the one item or patch entry of that number.

#include "base/text.h"
#include "cli/command.h"
#include "cli/item_options.h"
#include "cli/json_output.h"
#include "edit/item_edits.h"
#include "edit/project_session.h"
#include "items/complete.h"
#include "items/item_description.h"
#include "project/number_use.h"
#include "project/project_items.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::cli {

namespace {

// The items the arguments after the project name (and --id) give; each must
// be found. one: exactly one is needed.
Result<std::vector<ProjectItem>> ChosenItems(const CLibraryDoc &project, const ParsedArgs &parsed, bool one)
{
    // positional[0] is the project name, so the size is at least 1 here and the unsigned
    // subtraction can't wrap: the callers refuse an empty list first. "gear:0 --id 5" after the
    // project counts 2 - 1 + 1 = 2, which fails when one is set.
    const std::size_t given = parsed.positional.size() - 1 + (parsed.Has("--id") ? 1 : 0);
    if (given == 0) return Fail("an ITEM is needed: a position as items prints it, or --id N");
    if (one && given > 1) return Fail("one ITEM is needed: a position or --id N, not both or several");
    std::vector<ProjectItem> items;
    // Positions are looked up in the order given and the --id item comes last; the first that
    // isn't found ends the search. An item named twice stays in the list twice, so a caller that
    // takes several has to allow for that.
    for (std::size_t i = 1; i < parsed.positional.size(); ++i) {
        auto item = FindProjectItem(project, parsed.positional[i]);
        if (!item) return Fail(item.error());
        items.push_back(*item);
    }
    if (parsed.Has("--id")) {
        auto item = ItemOfIdOption(project, parsed);
        if (!item) return Fail(item.error());
        items.push_back(*item);
    }
    return items;
}

// Names an item in the messages of set and remove: its position and kind, then a comma and the
// name if there is one. The indexes are those of the row RunItems prints: 0 is the position, 2 the
// kind and 4 the name, which is still Windows-1252 and has to be converted.
std::string ItemLabel(const ProjectItem &item)
{
    const std::vector<std::string> row = ProjectItemRow(item);
    return row[0] + " " + row[2] + (row[4].empty() ? "" : ", " + Cp1252ToUtf8(row[4]));
}

int RunItems(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {"--json"});
    if (!parsed) return UsageFailure(err, "items", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "items", "one project file name is needed");
    auto project = ReadProjectNamed(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    if (parsed->Has("--json")) {
        JsonListWriter list(out, Json{{"project", parsed->positional[0]}}, "items");
        for (const ProjectItem &item : ProjectItems(**project)) {
            const std::vector<std::string> row = ProjectItemRow(item);
            // The row's own number cell, row[3], is text made for reading, so the document takes
            // the number from the object instead, and null when the item has none.
            const auto number = ItemNumberOf(*item.object);
            list.Add(Json{{"position", row[0]},
                          {"list", row[1]},
                          {"kind", row[2]},
                          {"number", number ? Json(*number) : Json(nullptr)},
                          {"name", Cp1252ToUtf8(row[4])},
                          {"writes", Cp1252ToUtf8(row[5])}});
        }
        list.Finish();
        return 0;
    }
    for (const ProjectItem &item : ProjectItems(**project)) {
        // Each cell escaped on its own, so that the tabs between stay.
        std::string line;
        // The tab is left out as long as line is empty, so the first cell, the position, must hold
        // text; otherwise the second cell would join it without a tab.
        for (const std::string &cell : ProjectItemRow(item)) line += (line.empty() ? "" : "\t") + TerminalText(cell);
        out << line << "\n";
    }
    return 0;
}

// Prints one field in one of four forms: a bare indented line when it has no name, "name:" alone
// when the value is empty, "name: value" for a single line, and an indented block when the value
// holds a line break.
void PrintField(std::ostream &out, const ItemField &field)
{
    const std::string value = Cp1252ToUtf8(field.value);
    if (field.name.empty()) {
        PrintLine(out, "  " + value);
        return;
    }
    if (value.empty()) {
        PrintLine(out, field.name + ":");
        return;
    }
    if (value.find('\n') == std::string::npos) {
        PrintLine(out, field.name + ": " + value);
        return;
    }
    // A script: its lines indented under the name.
    PrintLine(out, field.name + ":");
    // rest is a view into value, which must outlive the loop. "a\r\nb\n" prints "a" and "b": the
    // '\r' is cut off, and the last '\n' leaves rest empty, so no blank line follows. An empty
    // line in the middle is kept.
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        PrintLine(out, "    " + std::string(line));
        // The last line has no '\n', and end + 1 would wrap to 0 there and repeat the same text
        // forever, so that case empties rest explicitly.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
}

// Shows one item or patch entry without changing the project. Plain output prints the fields
// before the pictures are written, so they are already out if writing fails; with --json nothing
// goes to out until the pictures have succeeded.
int RunShow(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--id", "--pictures"}, {"--force", "--json"});
    if (!parsed) return UsageFailure(err, "show", parsed.error());
    if (parsed->positional.empty()) return UsageFailure(err, "show", "a project file and an ITEM are needed");
    if (parsed->Has("--force") && !parsed->Has("--pictures"))
        return UsageFailure(err, "show", "--force is for --pictures");
    auto project = ReadProjectNamed(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    auto items = ChosenItems(**project, *parsed, true);
    if (!items) return Failure(err, items.error());
    const ProjectItem &item = items->front();
    const std::vector<ItemField> fields = DescribeItem(*item.object);
    const bool json = parsed->Has("--json");
    if (!json) {
        PrintLine(out, "position: " + item.Position());
        PrintLine(out, std::string("list: ") + item.listLabel);
        for (const ItemField &field : fields) PrintField(out, field);
    }
    // Starts as an array, not null, so that --pictures on an item without pictures gives an empty
    // list in the document.
    Json written = Json::array();
    if (parsed->Has("--pictures")) {
        const FileReplace replace = parsed->Has("--force") ? FileReplace::Allow : FileReplace::Refuse;
        auto files = WriteItemPictures(*item.object, parsed->Option("--pictures"), replace);
        if (!files) return Failure(err, files.error());
        for (const auto &path : *files) {
            if (!json) PrintLine(out, "wrote " + path.string());
            written.push_back(path.string());
        }
    }
    if (json) {
        Json document{{"position", item.Position()}, {"list", item.listLabel}};
        // update puts the fields beside position and list at the top level; a field with one of
        // those two names would replace the member set above.
        document.update(ItemFieldsDocument(fields));
        if (parsed->Has("--pictures")) document["pictures_written"] = std::move(written);
        PrintJson(out, document);
    }
    return 0;
}

// Changes one item in a fixed order: find it, read the options for its kind, apply the edit in
// memory, warn, then save. A failure before Save returns without saving the project.
int RunSet(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::set<std::string> valueOptions{"--id"}, flagOptions, repeatable;
    AddItemOptionNames(ItemOptionsFor::Set, valueOptions, flagOptions, repeatable);
    auto parsed = ParseArgs(args, valueOptions, flagOptions, repeatable);
    if (!parsed) return UsageFailure(err, "set", parsed.error());
    if (parsed->positional.empty()) return UsageFailure(err, "set", "a project file and an ITEM are needed");
    // --id chooses the item and changes nothing, so it is taken off the count: "--id 5" alone
    // gives 1 + 0 - 1 = 0 and is refused before the project is opened.
    const std::size_t changes = parsed->options.size() + parsed->flags.size() - (parsed->Has("--id") ? 1 : 0);
    if (changes == 0) return UsageFailure(err, "set", "nothing to change: give the options to set");
    const std::string &path = parsed->positional[0];
    auto session = OpenProjectToEdit(path);
    if (!session) return Failure(err, session.error());
    CLibraryDoc &project = (*session)->Project();
    auto items = ChosenItems(project, *parsed, true);
    if (!items) return Failure(err, items.error());
    const ProjectItem &item = items->front();
    // ChosenItems also finds patch entries, which are not CComplete; the cast gives null for those
    // and they are refused below.
    auto *complete = dynamic_cast<CComplete *>(item.object);
    const auto kind = ItemKindOf(*item.object);
    if (!complete || !kind) return UsageFailure(err, "set", item.Position() + " is a patch entry; set changes items");
    // The options can be read in full only now, because the item's kind is needed to read them and
    // is known only once the project is open and the item found.
    auto settings = ReadItemOptions(*parsed, *kind, ItemOptionsFor::Set);
    if (!settings) return UsageFailure(err, "set", settings.error());
    auto edit = ChangeItemEdit(*complete, *settings);
    if (!edit) return Failure(err, edit.error());
    if (auto applied = (*session)->Apply(std::move(*edit)); !applied) return Failure(err, applied.error());
    // An edit that leaves everything as it was is a success, but the file is not saved again.
    if (!(*session)->IsModified()) {
        PrintLine(out, ItemLabel(item) + ": unchanged");
        return 0;
    }
    // Checked after Apply, so that a number just set is the one compared. These warnings go to err
    // and don't stop the save. complete is used again here, so the edit must change the item in
    // place, not put a new object in its stead.
    for (const std::string &shared : SharedNumberWarnings(project, {complete})) Warning(err, Cp1252ToUtf8(shared));
    WarnTileData(*complete, err);
    if (auto saved = (*session)->Save(); !saved) return Failure(err, saved.error());
    PrintLine(out, "changed " + ItemLabel(item));
    return 0;
}

int RunRemove(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--id"}, {});
    if (!parsed) return UsageFailure(err, "remove", parsed.error());
    if (parsed->positional.empty()) return UsageFailure(err, "remove", "a project file and an ITEM are needed");
    const std::string &path = parsed->positional[0];
    auto session = OpenProjectToEdit(path);
    if (!session) return Failure(err, session.error());
    // Every ITEM is looked up before anything is removed, so all positions are those of the
    // project as it was opened: "gear:0 gear:1" removes the first two, though removing gear:0
    // moves the other up.
    auto items = ChosenItems((*session)->Project(), *parsed, false);
    if (!items) return Failure(err, items.error());
    // The labels are made before Apply, while the items still stand at their positions in the
    // project; they are printed only once the save has succeeded.
    std::vector<std::string> labels;
    for (const ProjectItem &item : *items) labels.push_back(ItemLabel(item));
    if (auto applied = (*session)->Apply(RemoveItemsEdit(*items)); !applied) return Failure(err, applied.error());
    if (auto saved = (*session)->Save(); !saved) return Failure(err, saved.error());
    // Comparing labels is enough to find an item given both by position and by --id: each label
    // starts with the position, which tells apart two items of the same kind and name.
    std::vector<std::string> seen;
    for (const std::string &label : labels) {
        // An item given twice is removed once.
        if (std::find(seen.begin(), seen.end(), label) != seen.end()) continue;
        seen.push_back(label);
        PrintLine(out, "removed " + label);
    }
    return 0;
}

// A plain constant, shared by the details of show, remove and set, the commands that take an ITEM.
constexpr const char *kItemHelp = "ITEM is a position as items prints it, LIST:N (N counts from 0 in the list),\n"
                                  "or --id N: the one item or patch entry of that number (decimal or 0x\n"
                                  "hexadecimal); several of one number are refused and listed.\n";

// kItemHelp is wrapped in a std::string because a pointer and a literal can't be added. The
// details strings are built at start-up in the order they stand, so they must stay above the
// commands that use them.
const std::string kShowDetails = std::string(kItemHelp) +
                                 "Prints every field of the item: its numbers, tiledata fields and flags by\n"
                                 "name, picture sizes and scripts.\n"
                                 "  --pictures DIR  also writes its art and paperdoll gumps as PNG files into\n"
                                 "                  DIR (art.png, male-gump.png, female-gump.png, gump.png)\n"
                                 "  --force         replaces pictures DIR holds\n"
                                 "  --json          prints one JSON document instead, a member per field:\n"
                                 "                  numbers and flags as numbers, flag names as a list,\n"
                                 "                  pictures as width and height (null when there is none)\n";

// The columns named here have to match the cells and their order in RunItems.
const std::string kItemsDetails = "One line per item and patch entry, in the order of the project tree, with\n"
                                  "tabs between: position, list, kind, number (hexadecimal and decimal),\n"
                                  "name, and what a compile writes for it.\n"
                                  "  --json  prints one JSON document instead: \"items\", an object per line\n"
                                  "          (position, list, kind, number, name, writes)\n";

const std::string kRemoveDetails = std::string(kItemHelp) +
                                   "Several ITEMs are removed in one step; the positions after a removed one\n"
                                   "move up. Nothing else of the project changes (hues, generators, versions).\n";

// ItemOptionDetails runs during start-up, so it must not depend on a global of another source file
// that is built at run time: the order between files isn't fixed.
const std::string kSetDetails = std::string(kItemHelp) +
                                "Changes the item with the options of add (add --help); what is not given\n"
                                "stays. The tiledata name follows --name unless --tile-name is given; a\n"
                                "creature's shrink script is made again when its name, number or body\n"
                                "changes and --script is not given.\n\n" +
                                ItemOptionDetails(ItemOptionsFor::Set);

} // namespace

QUARNEL_CLI_COMMAND({"items", "items PROJECT.qnl [--json]", "list every item and patch entry with its position",
                     RunItems, kItemsDetails});
// --force stands inside the brackets of --pictures because RunShow refuses it alone.
QUARNEL_CLI_COMMAND({"show", "show PROJECT.qnl ITEM [--pictures DIR [--force]] [--json]",
                     "print every field of one item or patch entry", RunShow, kShowDetails});
QUARNEL_CLI_COMMAND({"set", "set PROJECT.qnl ITEM [OPTIONS]", "change an item's numbers, texts, pictures, flags",
                     RunSet, kSetDetails});
// "ITEM..." as RunRemove lets ChosenItems return several, where show and set insist on exactly
// one.
QUARNEL_CLI_COMMAND({"remove", "remove PROJECT.qnl ITEM...", "remove items and patch entries from the project",
                     RunRemove, kRemoveDetails});

} // namespace quarnel::cli
