/*
 * Gathers animation frames for a body from picture files or an ACTION/DIRECTION folder tree, and
 * writes the slots of a block list back out as such a tree or as one sprite sheet. On the way in,
 * folder names go through the two parsers, which try a number first and then a name, and the
 * pictures under them become sets sorted by action and direction. On the way out, both exports
 * pass each slot through the same check, which tells an empty slot (left out) from one that fails
 * to decode (ends the export). Slot numbers combine both parts as action * directions + direction,
 * and the folder names and sheet tags are built from that split.
 */
#include "gamefiles/anim_frame_sources.h"

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "gamefiles/anim_sheet.h"
#include "imaging/gif_file.h"
#include "imaging/image_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace quarnel {

namespace {

// Lower case without blanks, underscores and dashes: "Walk_Unarmed" and
// "walk unarmed" name the same action.
std::string Simplified(std::string_view text)
{
    std::string out;
    for (char c : ToLowerAscii(text))
        if (c != ' ' && c != '_' && c != '-') out += c;
    return out;
}

// Gives a value only when the whole text is a number: "12" gives 12, while "12a", " 12", "+12" and
// an empty text give nothing, so the callers go on to treat them as names. A minus sign is read,
// which lets the callers refuse -1 as out of range. A number too large for int also gives nothing.
std::optional<int> WholeNumber(const std::string &text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The index is the direction number. The names are lower case and unbroken because they are
// compared with the output of Simplified, so "South East" matches entry 1.
constexpr std::array<const char *, 8> kDirectionNames = {"south", "southeast", "east", "northeast",
                                                         "north", "southwest", "west", "northwest"};

// Appends to the set and keeps pictures and names the same length, one name per picture. A GIF is
// decoded whole before anything is added, so a damaged one adds no frames.
Status AddPictureFile(const std::filesystem::path &file, AnimFrameSet &set)
{
    const auto format = ImageFormatOfExtension(LowerExtension(file));
    if (!format) return Fail(file.string() + " is not a picture file (its extension is not one the program reads).");
    if (*format == ImageFormat::Gif) {
        auto bytes = ReadWholeFile(file);
        if (!bytes) return Fail(bytes.error());
        auto frames = DecodeGifFrames(*bytes);
        if (!frames) return Fail(file.string() + ": " + frames.error());
        for (std::size_t k = 0; k < frames->size(); ++k) {
            set.pictures.push_back(std::move((*frames)[k]));
            // Frames are numbered from 1 in messages; a GIF with a single frame goes by its file
            // name alone.
            set.names.push_back(frames->size() == 1 ? file.string()
                                                    : Format("%s frame %zu", file.string().c_str(), k + 1));
        }
        return {};
    }
    auto picture = LoadImageFile(file, *format);
    if (!picture) return Fail(picture.error());
    set.pictures.push_back(std::move(*picture));
    set.names.push_back(file.string());
    return {};
}

} // namespace

// The first file that fails ends the load, and no partial set is returned. Action and direction
// stay 0 here; LoadFrameFolder fills them in afterwards.
Result<AnimFrameSet> LoadFramePictures(const std::vector<std::filesystem::path> &files)
{
    AnimFrameSet set;
    for (const auto &file : files)
        if (auto added = AddPictureFile(file, set); !added) return Fail(added.error());
    if (set.pictures.empty()) return Fail("no frames were given");
    return set;
}

// A text that is a whole number is never tried as a name, so an out-of-range number is an error at
// once. Where several actions share a name, the lowest number wins, which SheetTag has to allow
// for.
Result<int> ParseAnimAction(const std::string &text, AnimBodyGroup group)
{
    const int actions = AnimActionsPerBody(group);
    if (auto number = WholeNumber(text)) {
        if (*number >= 0 && *number < actions) return *number;
        return Fail(Format("action %d is not one of this body's actions, 0 to %d", *number, actions - 1));
    }
    const std::string wanted = Simplified(text);
    for (int action = 0; action < actions; ++action)
        if (Simplified(AnimActionName(group, action)) == wanted) return action;
    std::string known;
    for (int action = 0; action < actions; ++action)
        known += Format("%s%d %s", action ? ", " : "", action, AnimActionName(group, action).c_str());
    return Fail(Format("\"%s\" names no action of this body; the actions are: %s", text.c_str(), known.c_str()));
}

// Accepts the mirrored directions 5 to 7 as well; leaving them out is up to the caller, as
// LoadFrameFolder does.
Result<int> ParseAnimDirection(const std::string &text)
{
    if (auto number = WholeNumber(text)) {
        if (*number >= 0 && *number < static_cast<int>(kDirectionNames.size())) return *number;
        return Fail(Format("direction %d is not one of 0 to 7", *number));
    }
    const std::string wanted = Simplified(text);
    for (std::size_t d = 0; d < kDirectionNames.size(); ++d)
        if (wanted == kDirectionNames[d]) return static_cast<int>(d);
    return Fail(Format("\"%s\" names no direction: 0-4 or South, Southeast, East, Northeast, North (5-7, "
                       "Southwest, West and Northwest, are the client's mirror images of 1-3)",
                       text.c_str()));
}

Result<AnimFrameFolder> LoadFrameFolder(const std::filesystem::path &folder, AnimBodyGroup group)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail(folder.string() + " is not a folder.");
    // Directory iteration has no fixed order, so the entries are sorted to make the frame order
    // repeatable. The order is by character, not by number: "10.png" comes before "2.png", so
    // numbered frames need leading zeros.
    auto sortedEntries = [](const fs::path &dir) -> Result<std::vector<fs::path>> {
        std::error_code listError;
        std::vector<fs::path> entries;
        // The error_code overloads keep a listing failure from throwing; the loop ends on the
        // error and it is reported below.
        for (fs::directory_iterator it(dir, listError), end; !listError && it != end; it.increment(listError))
            entries.push_back(it->path());
        if (listError) return Fail(dir.string() + ": " + listError.message());
        std::sort(entries.begin(), entries.end());
        return entries;
    };

    AnimFrameFolder out;
    auto actions = sortedEntries(folder);
    if (!actions) return Fail(actions.error());
    for (const fs::path &actionFolder : *actions) {
        if (!fs::is_directory(actionFolder, error)) continue;
        auto action = ParseAnimAction(actionFolder.filename().string(), group);
        if (!action) return Fail(actionFolder.string() + ": " + action.error());
        auto directions = sortedEntries(actionFolder);
        if (!directions) return Fail(directions.error());
        for (const fs::path &directionFolder : *directions) {
            if (!fs::is_directory(directionFolder, error)) continue;
            auto direction = ParseAnimDirection(directionFolder.filename().string());
            if (!direction) return Fail(directionFolder.string() + ": " + direction.error());
            // Checked before the pictures are loaded, so a damaged picture in a mirrored direction
            // does not fail the whole folder.
            if (*direction >= AnimNumbering::kDirections) {
                out.notes.push_back(directionFolder.string() +
                                    " is not used: the client draws that direction as the mirror image of another");
                continue;
            }
            auto files = sortedEntries(directionFolder);
            if (!files) return Fail(files.error());
            std::vector<fs::path> pictures;
            // Other files are passed over here because LoadFramePictures fails on an extension it
            // does not know.
            for (const fs::path &file : *files)
                if (fs::is_regular_file(file, error) && ImageFormatOfExtension(LowerExtension(file)))
                    pictures.push_back(file);
            if (pictures.empty()) continue;
            auto set = LoadFramePictures(pictures);
            if (!set) return Fail(set.error());
            set->action = *action;
            set->direction = *direction;
            out.sets.push_back(std::move(*set));
        }
    }
    // The folders came in name order, where "10" precedes "2" and names mix with numbers. Sorting
    // by the parsed values gives the promised order and puts duplicates side by side for the check
    // below.
    std::sort(out.sets.begin(), out.sets.end(), [](const AnimFrameSet &a, const AnimFrameSet &b) {
        return std::pair(a.action, a.direction) < std::pair(b.action, b.direction);
    });
    // Compares neighbours only, so it needs the sort above. Folders "4" and "North" under one
    // action both parse to direction 4 and are caught here.
    for (std::size_t k = 1; k < out.sets.size(); ++k)
        if (out.sets[k].action == out.sets[k - 1].action && out.sets[k].direction == out.sets[k - 1].direction)
            return Fail(Format("%s holds action %d, direction %d twice (by number and by name)",
                               folder.string().c_str(), out.sets[k].action, out.sets[k].direction));
    if (out.sets.empty()) return Fail(folder.string() + " holds no ACTION/DIRECTION folder with pictures.");
    return out;
}

// With five directions, slot 10 is action 10 / 5 = 2 and direction 10 % 5 = 0, giving "2/South".
std::filesystem::path AnimSlotFolder(int slot)
{
    const int action = slot / AnimNumbering::kDirections;
    const int direction = slot % AnimNumbering::kDirections;
    return std::filesystem::path(Format("%d", action)) / AnimDirectionName(direction);
}

namespace {

// The slot's entry decoded, or null for a slot without frames.
Result<CBlockAnim *> FilledSlot(CArrayBlockAnim &slots, int slot)
{
    CBlockAnim *block = slots.blockAt(slot);
    if (!block || !block->HasData() || block->DataIsEmpty()) return static_cast<CBlockAnim *>(nullptr);
    if (Status locked = block->Lock(); !locked)
        return Fail(Format("slot %d (%s): ", slot, slots.ElementLabel(slot).c_str()) + locked.error());
    return block->FrameCount() == 0 ? nullptr : block;
}

} // namespace

// Stops at the first slot that fails; files written for earlier slots stay on disk.
Result<AnimSlotsExport> ExportAnimSlots(CArrayBlockAnim &slots, const std::filesystem::path &folder,
                                        const ExtractOptions &options)
{
    AnimSlotsExport out;
    for (int slot = 0; slot < slots.size(); ++slot) {
        auto block = FilledSlot(slots, slot);
        if (!block) return Fail(block.error());
        if (!*block) continue;
        auto written = SaveAnimEntryPictures(**block, folder / AnimSlotFolder(slot), options);
        if (!written) return Fail(written.error());
        ++out.filled;
        out.files += *written;
    }
    return out;
}

namespace {

// The parent of the entry's export folder is the body's folder, and its name serves for the sheet.
// The casts keep the low 32 bits: 3000000000 becomes -1294967296.
std::string SheetName(std::int64_t firstEntry)
{
    // Entry numbers are 32-bit in the index; a gear item's first entry
    // wraps as its page shows it.
    return AnimExportEntryFolder(static_cast<std::int32_t>(static_cast<std::uint32_t>(firstEntry)))
        .parent_path()
        .string();
}

// A slot's tag on a sheet: the action by name, or by number where its name
// reads back as another action (names some actions share) or it has none.
std::string SheetTag(AnimBodyGroup group, int slot)
{
    const int action = slot / AnimNumbering::kDirections;
    std::string name = AnimActionName(group, action);
    // The name is kept only if parsing it gives this action again. Of several actions with one
    // name, just the lowest passes; the others are tagged by number, so their tags stay distinct.
    if (auto parsed = ParseAnimAction(name, group); !parsed || *parsed != action) name = Format("%d", action);
    return name + "_" + AnimDirectionName(slot % AnimNumbering::kDirections);
}

} // namespace

// Only builds the paths and touches no file. It shares SheetName with ExportAnimSlotsSheet, so the
// two agree on the names.
std::array<std::filesystem::path, 2> AnimSlotsSheetFiles(std::int64_t firstEntry, const std::filesystem::path &folder)
{
    const std::string name = SheetName(firstEntry);
    return {folder / (name + ".png"), folder / (name + ".json")};
}

// The entries collected here point at blocks the list owns, so the list must not change until
// SaveAnimSheet returns. All slots are checked before anything is written: one that fails to
// decode leaves no partial sheet.
Result<AnimSlotsExport> ExportAnimSlotsSheet(CArrayBlockAnim &slots, AnimBodyGroup group, std::int64_t firstEntry,
                                             const std::filesystem::path &folder, int pngLevel)
{
    std::vector<AnimSheetEntry> entries;
    for (int slot = 0; slot < slots.size(); ++slot) {
        auto block = FilledSlot(slots, slot);
        if (!block) return Fail(block.error());
        if (!*block) continue;
        entries.push_back({*block, SheetTag(group, slot)});
    }
    AnimSlotsExport out;
    if (entries.empty()) return out;
    auto written = SaveAnimSheet(entries, folder, SheetName(firstEntry), pngLevel);
    if (!written) return Fail(written.error());
    out.filled = static_cast<int>(entries.size());
    out.files = *written;
    return out;
}

} // namespace quarnel
