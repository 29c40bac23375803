// anim-import: an artist's frames into the animation slots of a creature or
// an animated gear item.

#include "base/text.h"
#include "cli/command.h"
#include "edit/anim_frame_edits.h"
#include "edit/project_session.h"
#include "gamefiles/anim_sheet.h"
#include "items/complete.h"
#include "project/project_items.h"

#include <ostream>

namespace quarnel::cli {

namespace {

constexpr const char *kName = "anim-import";

// "X,Y": the reference point in the frame pictures' coordinates.
Status ParseCentre(const std::string &text, AnimEncodeOptions &options)
{
    // Splits at the first comma: "64,120" gives 64 and 120. Without a comma both halves become
    // failures, so the one test below covers a missing comma, a bad number and a value out of
    // range.
    const auto comma = text.find(',');
    const auto x = comma == std::string::npos ? Result<long long>(Fail("")) : ParseNumber(text.substr(0, comma));
    const auto y = comma == std::string::npos ? Result<long long>(Fail("")) : ParseNumber(text.substr(comma + 1));
    // Keeps the narrowing to int below lossless. Negative values are allowed, since the reference
    // point may lie outside the picture.
    constexpr long long kLimit = 65535;
    if (!x || !y || *x < -kLimit || *x > kLimit || *y < -kLimit || *y > kLimit)
        return Fail("--centre takes X,Y, the reference point in the frames' pixels (\"64,120\"), not \"" + text + "\"");
    // Both coordinates are set together, after both were checked, so options never holds just one
    // of them from here.
    options.centreX = static_cast<int>(*x);
    options.centreY = static_cast<int>(*y);
    return {};
}

// "1 frame", "4 frames".
std::string Counted(std::size_t count, const char *one, const char *many)
{
    return Format("%zu %s", count, count == 1 ? one : many);
}

// Checks the combination of options first, then opens the project and finds the item, gathers
// frame sets from one of three sources (a folder, a sheet or single pictures), and turns them into
// one edit that is applied and saved. The slot lines are printed only after the save, so they
// describe what the file holds.
int RunAnimImport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--id", "--action", "--direction", "--folder", "--sheet", "--centre"}, {});
    if (!parsed) return UsageFailure(err, kName, parsed.error());
    const bool byId = parsed->Has("--id");
    // With --id the item takes no positional argument. "P.qnl 3 a.png b.png" has its frames from
    // index 2, "P.qnl --id 5 a.png" from index 1.
    const std::size_t firstFrame = byId ? 1 : 2;
    if (parsed->positional.size() < firstFrame)
        return UsageFailure(err, kName, "a project file and an ITEM (a position or --id N) are needed");
    const bool folder = parsed->Has("--folder");
    const bool sheet = parsed->Has("--sheet");
    // True when either option is given, so that a lone one is still caught by the test that they
    // go together; past that test it means both.
    const bool oneSlot = parsed->Has("--action") || parsed->Has("--direction");
    if (folder && (sheet || oneSlot))
        return UsageFailure(err, kName,
                            "--folder takes every slot it holds: not with --sheet, --action or --direction");
    if (!folder && !sheet && !oneSlot)
        return UsageFailure(err, kName,
                            "give --action A --direction D and frame pictures, --folder DIR or --sheet FILE.json");
    if (oneSlot && (!parsed->Has("--action") || !parsed->Has("--direction")))
        return UsageFailure(err, kName, "--action and --direction go together");
    // The size check above guarantees that firstFrame is not past the end, so the range is valid,
    // though it may be empty.
    const std::vector<std::filesystem::path> files(parsed->positional.begin() + static_cast<std::ptrdiff_t>(firstFrame),
                                                   parsed->positional.end());
    // A sheet may be combined with --action and --direction, and then brings the frames itself.
    if (oneSlot && !sheet && files.empty()) return UsageFailure(err, kName, "give the frame pictures, in order");
    if ((folder || sheet) && !files.empty())
        return UsageFailure(err, kName, "--folder and --sheet take no frame pictures beside them");
    AnimEncodeOptions options;
    if (parsed->Has("--centre"))
        if (auto centre = ParseCentre(parsed->Option("--centre"), options); !centre)
            return UsageFailure(err, kName, centre.error());

    const std::string &path = parsed->positional[0];
    auto session = OpenProjectToEdit(path);
    if (!session) return Failure(err, session.error());
    CLibraryDoc &project = (*session)->Project();
    const Result<ProjectItem> item =
        byId ? ItemOfIdOption(project, *parsed) : FindProjectItem(project, parsed->positional[1]);
    if (!item) return Failure(err, item.error());
    // The item found may be of a class that is not a CComplete, which makes the cast null. That
    // case and a CComplete without animation slots both end in the failure below.
    auto *complete = dynamic_cast<CComplete *>(item->object);
    const auto slots = complete ? AnimSlotsOf(*complete) : std::nullopt;
    if (!slots) return Failure(err, item->Position() + " is not a creature or an animated gear item.");

    std::vector<AnimFrameSet> sets;
    std::optional<int> action, direction;
    if (oneSlot) {
        // Parsed only now because the action is read against the item's body group, which is not
        // known until the item is found. This is why a usage failure can still come after the
        // project was opened.
        auto parsedAction = ParseAnimAction(parsed->Option("--action"), slots->group);
        if (!parsedAction) return UsageFailure(err, kName, "--action: " + parsedAction.error());
        auto parsedDirection = ParseAnimDirection(parsed->Option("--direction"));
        if (!parsedDirection) return UsageFailure(err, kName, "--direction: " + parsedDirection.error());
        // ParseAnimDirection can give a direction beyond the stored ones; it is refused here with
        // the reason rather than as an unknown direction.
        if (*parsedDirection >= AnimNumbering::kDirections)
            return UsageFailure(err, kName,
                                "--direction: the client draws directions 5-7 as mirror images of 1-3; give 0-4");
        action = *parsedAction;
        direction = *parsedDirection;
    }
    if (folder) {
        auto found = LoadFrameFolder(parsed->Option("--folder"), slots->group);
        if (!found) return Failure(err, found.error());
        // Notes go to the error stream and do not stop the import.
        for (const std::string &note : found->notes) PrintLine(err, "note: " + note);
        sets = std::move(found->sets);
    } else if (sheet) {
        // With --action and --direction every frame of the sheet goes to that
        // slot; without, its tags say where.
        auto read = LoadAnimSheet(parsed->Option("--sheet"),
                                  oneSlot ? std::nullopt : std::optional<AnimBodyGroup>(slots->group));
        if (!read) return Failure(err, read.error());
        for (const std::string &note : read->notes) PrintLine(err, "note: " + note);
        // A --centre on the command line wins over the sheet's own reference point. Testing X is
        // enough for options, because ParseCentre sets both coordinates or neither.
        if (!options.centreX && read->centreX) {
            options.centreX = read->centreX;
            options.centreY = read->centreY;
        }
        sets = std::move(read->sets);
    } else {
        // Reached only with --action and --direction: the checks above refuse a call with neither
        // these nor a folder or sheet. The pictures form a single set, in the order they were
        // typed.
        auto set = LoadFramePictures(files);
        if (!set) return Failure(err, set.error());
        sets.push_back(std::move(*set));
    }
    // The loaders were not told the slot, so it is filled in here. Both optionals hold values
    // whenever oneSlot is true.
    if (oneSlot) {
        sets.front().action = *action;
        sets.front().direction = *direction;
    }

    // Builds the edit and the report of filled slots together. Only the edit is moved into Apply,
    // so imported->filled can still be read for the output below.
    auto imported = ImportFramesEdit(*complete, sets, options);
    if (!imported) return Failure(err, imported.error());
    // Apply changes the project in memory and Save writes it; a failure of either ends the command
    // before any slot line is printed.
    if (auto applied = (*session)->Apply(std::move(imported->edit)); !applied) return Failure(err, applied.error());
    if (auto saved = (*session)->Save(); !saved) return Failure(err, saved.error());
    for (const FilledSlot &slot : imported->filled) {
        const AnimEncodeReport &r = slot.report;
        std::string line =
            Format("slot %d (%s, %s): %s, %s", slot.slot, AnimActionName(slots->group, slot.action).c_str(),
                   AnimDirectionName(slot.direction), Counted(r.frames, "frame", "frames").c_str(),
                   Counted(r.coloursIn, "colour", "colours").c_str());
        // Printed only when colours were reduced. With 300 colours in and 50 lost, the line says
        // 250 of them were kept exactly.
        if (r.coloursLost > 0)
            line += Format(", %zu of them kept exactly in a palette of %zu (mean error %.1f)",
                           r.coloursIn - r.coloursLost, r.paletteSize, r.meanError);
        // Taken from the report and not from options, so the line also shows the point when no
        // --centre was given.
        line += Format(", reference point %d,%d", r.centreX, r.centreY);
        PrintLine(out, line);
    }
    PrintLine(out,
              Format("filled %s of %s", Counted(imported->filled.size(), "animation slot", "animation slots").c_str(),
                     Cp1252ToUtf8(complete->GetWindowTitle()).c_str()));
    return 0;
}

} // namespace

// The usage text repeats rules that RunAnimImport enforces, such as directions 0-4 and the three
// ways to give frames, so a change to those checks needs a change here too.
QUARNEL_CLI_COMMAND({"anim-import",
                     "anim-import PROJECT.qnl ITEM (--action A --direction D FRAME...|--folder DIR|--sheet FILE.json)\n"
                     "      [--centre X,Y]",
                     "build animations of a creature or animated gear item from pictures", RunAnimImport,
                     "ITEM is a position as items prints it, or --id N. The frames of one action\n"
                     "seen from one direction become one animation entry with one palette of at\n"
                     "most 255 colours (more are reduced to 255, and the line says how many were\n"
                     "kept); pixels with alpha of 128 or less, or a picture's see-through colour,\n"
                     "left out, black is kept. Frames are cropped to their drawn pixels and share\n"
                     "one reference point: by default the bottom centre of the box that holds\n"
                     "every frame's pixels.\n"
                     "  --action A      an action number, or its name as the item's slot list\n"
                     "                  shows it (\"Walk\", \"Attack 1\")\n"
                     "  --direction D   0-4 or South, Southeast, East, Northeast, North\n"
                     "  FRAME...        picture files in order (PNG, BMP, GIF or JPEG); an\n"
                     "                  animated GIF gives all its frames\n"
                     "  --folder DIR    every DIR/ACTION/DIRECTION/ folder of pictures at once\n"
                     "                  (ACTION and DIRECTION by number or name); the directions\n"
                     "                  the client mirrors (5-7) are noted and left out\n"
                     "  --sheet FILE    a sprite sheet's JSON description as drawing programs\n"
                     "                  write it (\"array\" or \"hash\" frames, trimmed frames):\n"
                     "                  its frame tags ACTION_DIRECTION (\"Walk_South\") say which\n"
                     "                  slot each range fills, or with --action and --direction\n"
                     "                  all its frames go to that slot; a slice's pivot gives the\n"
                     "                  reference point, as anim-export --sheet writes it\n"
                     "  --centre X,Y    the reference point in the frame pictures' pixels\n"});

} // namespace quarnel::cli
