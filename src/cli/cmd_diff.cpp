// diff: what differs between two projects, an item or patch entry a line
// (a changed one a line per field), or one document.

#include "base/text.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "project/project_diff.h"

#include <ostream>
#include <string>
#include <vector>

namespace quarnel::cli {

namespace {

// The exit status of two projects that differ: 1 is a failure.
constexpr int kDiffer = 2;

// The number is printed as unsigned and without padding: 7939 gives 0x1F03 and 10 gives 0xA, while
// a negative number shows its two's complement form, so -1 gives sixteen F digits.
std::string Hex(std::int64_t number) { return Format("0x%llX", static_cast<unsigned long long>(number)); }

// "gear 0x1F03 robe".
std::string ItemText(const ItemDifference &item)
{
    std::string text = item.listName;
    // This tests whether a number is present, not its value, so an item numbered 0 still prints
    // 0x0.
    if (item.number) text += " " + Hex(*item.number);
    // Names are held in code page 1252 and converted here, since the output is UTF-8; an unnamed
    // item leaves no trailing space.
    if (!item.name.empty()) text += " " + Cp1252ToUtf8(item.name);
    return text;
}

std::string ShownValue(const std::string &value)
{
    // The marker keeps a change to or from nothing readable, as in "name robe -> (empty)".
    return value.empty() ? std::string("(empty)") : Cp1252ToUtf8(value);
}

// "weight 3 -> 5"; a value of several lines (a script) or too long for a
// line (a hue's colours) only by its name.
std::string ChangeText(const FieldChange &change)
{
    // The limit counts bytes as stored, before the conversion to UTF-8: a value of 60 bytes is
    // still shown, one of 61 is not.
    constexpr std::size_t kLongest = 60;
    const std::string &a = change.before.value;
    const std::string &b = change.after.value;
    auto whole = [](const std::string &v) { return v.size() <= kLongest && v.find('\n') == std::string::npos; };
    // Equal values can still belong to a change, because a field also carries data that its value
    // does not show, such as a picture's bytes. Printing "x -> x" would tell the reader nothing,
    // so only the field's name is given.
    if (a == b || !whole(a) || !whole(b)) return change.name + " changed";
    return change.name + " " + ShownValue(a) + " -> " + ShownValue(b);
}

// A field's value in a document: its one member's value, or its members.
Json FieldValue(const ItemField &field)
{
    // A field holding {"weight": 3} becomes plain 3, one with two members stays an object, and one
    // with no members becomes null.
    if (field.data.size() == 1) return field.data.begin().value();
    if (field.data.empty()) return nullptr;
    return field.data;
}

// Each side goes through FieldValue by itself, so one side of a change may be null while the other
// is a value or an object.
Json ChangesDocument(const std::vector<FieldChange> &changes)
{
    // Starting from an explicit array makes an empty list print as [] and not as null.
    Json list = Json::array();
    for (const FieldChange &change : changes)
        list.push_back(
            Json{{"field", change.name}, {"before", FieldValue(change.before)}, {"after", FieldValue(change.after)}});
    return list;
}

// Builds the --json counterpart of PrintDifference from the same difference. Numbers stay numeric
// here, so the item that the text shows as 0x1F03 has 7939 in the document.
Json DifferenceDocument(const ProjectDifference &difference)
{
    Json items = Json::array();
    for (const ItemDifference &item : difference.items) {
        Json element{{"change", DiffKindName(item.kind)},
                     {"list_name", item.listName},
                     {"number", item.number ? Json(*item.number) : Json(nullptr)},
                     {"name", Cp1252ToUtf8(item.name)}};
        // A changed item lists only the fields that differ, under "fields"; an added or removed
        // one has nothing to compare with, so it is written whole under "item".
        if (item.kind == DiffKind::Changed)
            element["fields"] = ChangesDocument(item.changes);
        else
            element["item"] = ItemFieldsDocument(item.fields);
        items.push_back(std::move(element));
    }
    Json hues = Json::array();
    for (const HueDifference &hue : difference.hues) {
        Json element{{"change", DiffKindName(hue.kind)}, {"number", hue.number}};
        // An added or removed hue is told by its number alone, without its contents.
        if (hue.kind == DiffKind::Changed) element["fields"] = ChangesDocument(hue.changes);
        hues.push_back(std::move(element));
    }
    Json document{{"equal", difference.Equal()}, {"items", std::move(items)}, {"hues", std::move(hues)}};
    // Only versionBefore is tested before both are dereferenced, so whoever fills the difference
    // must set the two together or leave both unset.
    document["version"] = difference.versionBefore
                              ? Json{{"before", *difference.versionBefore}, {"after", *difference.versionAfter}}
                              : Json(nullptr);
    return document;
}

// Writes items first, then hues, then the version. An item that changed in three fields gives
// three lines, each repeating the item's text so that it can be read or searched by itself.
void PrintDifference(std::ostream &out, const ProjectDifference &difference)
{
    for (const ItemDifference &item : difference.items) {
        if (item.kind != DiffKind::Changed) {
            PrintLine(out, std::string(DiffKindName(item.kind)) + " " + ItemText(item));
            continue;
        }
        for (const FieldChange &change : item.changes)
            PrintLine(out, "changed " + ItemText(item) + ": " + ChangeText(change));
    }
    for (const HueDifference &hue : difference.hues) {
        // Hue numbers are printed in decimal, unlike the hexadecimal item numbers.
        const std::string text = Format("hue %d", hue.number);
        if (hue.kind != DiffKind::Changed) {
            PrintLine(out, std::string(DiffKindName(hue.kind)) + " " + text);
            continue;
        }
        for (const FieldChange &change : hue.changes) PrintLine(out, "changed " + text + ": " + ChangeText(change));
    }
    if (difference.versionBefore)
        PrintLine(out, Format("changed version: %d -> %d", *difference.versionBefore, *difference.versionAfter));
}

// Stops at the first project that cannot be read, so the second is not opened when the first
// fails.
int RunDiff(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {"--json"});
    if (!parsed) return UsageFailure(err, "diff", parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, "diff", "two project files are needed");
    auto before = ReadProjectNamed(parsed->positional[0]);
    if (!before) return Failure(err, before.error());
    auto after = ReadProjectNamed(parsed->positional[1]);
    if (!after) return Failure(err, after.error());
    const ProjectDifference difference = DiffProjects(**before, **after);
    if (parsed->Has("--json"))
        PrintJson(out, DifferenceDocument(difference));
    else
        PrintDifference(out, difference);
    // The status comes from Equal() and not from what was printed, so it is the same with and
    // without --json.
    return difference.Equal() ? 0 : kDiffer;
}

} // namespace

// The sample lines and exit statuses in this help are plain text: a change to ItemText, ChangeText
// or kDiffer has to be repeated here.
QUARNEL_CLI_COMMAND({"diff", "diff A.qnl B.qnl [--json]", "list what differs between two projects", RunDiff,
                     "A line per item or patch entry added or removed (\"added gear 0x1F03 robe\"),\n"
                     "and per field of one changed (\"changed gear 0x1F03 robe: weight 3 -> 5\"; a\n"
                     "script or a long value only by its name, \"art data changed\" when a\n"
                     "picture's bytes differ),\n"
                     "matched by list and number; then the hues of the hue table and the\n"
                     "project's version where they differ. Items of one list with the same\n"
                     "number are matched in their order.\n"
                     "Exit status: 0 when the projects are equal, 2 when they differ, 1 on error.\n"
                     "  --json  prints one JSON document instead: \"equal\", \"items\" (each with\n"
                     "          its change, list_name, number, name, and the fields changed\n"
                     "          before and after, or every field of one added or removed),\n"
                     "          \"hues\" and \"version\" (null when equal)\n"});

} // namespace quarnel::cli
