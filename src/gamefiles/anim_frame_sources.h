#pragma once
// Where an artist's animation frames come from: picture files in order (an
// animated GIF gives each of its frames), or a folder of ACTION/DIRECTION
// sub-folders for a whole body.

#include "base/result.h"
#include "gamefiles/extraction.h"
#include "gamefiles/original_anim.h"
#include "imaging/picture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnel {

class CArrayBlockAnim;

// The frames of one action seen from one direction.
struct AnimFrameSet {
    int action = 0;
    int direction = 0;
    std::vector<Picture> pictures;
    std::vector<std::string> names; // one per picture, for messages
};

// The pictures of the files, in order; a GIF file gives every frame it holds.
Result<AnimFrameSet> LoadFramePictures(const std::vector<std::filesystem::path> &files);

// An action of the group by number or by name as the slot lists show it
// ("Walk", "walk unarmed"; case and blanks or underscores do not matter).
Result<int> ParseAnimAction(const std::string &text, AnimBodyGroup group);
// A direction 0-7 or its name ("South" ... "North", then the three the
// client mirrors: "Southwest", "West", "Northwest").
Result<int> ParseAnimDirection(const std::string &text);

struct AnimFrameFolder {
    std::vector<AnimFrameSet> sets; // by action, then direction
    std::vector<std::string> notes; // what was found but is not used
};

// folder/ACTION/DIRECTION/ holding picture files, taken in name order. The
// three mirrored directions are noted and left out; a sub-folder that names
// no action or direction is an error naming it.
Result<AnimFrameFolder> LoadFrameFolder(const std::filesystem::path &folder, AnimBodyGroup group);

// Where ExportAnimSlots writes the frames of a slot under its folder:
// "ACTION/DIRECTION" by action number and direction name ("2/South"), the
// layout LoadFrameFolder reads back.
std::filesystem::path AnimSlotFolder(int slot);

struct AnimSlotsExport {
    int filled = 0; // slots written
    int files = 0;
};

// Every filled slot of the list through SaveAnimEntryPictures: PNG frames in
// folder/AnimSlotFolder(slot), or with options.animGif one GIF beside it.
// Empty slots are left out; a slot that cannot be decoded is an error
// naming it.
Result<AnimSlotsExport> ExportAnimSlots(CArrayBlockAnim &slots, const std::filesystem::path &folder,
                                        const ExtractOptions &options);

// The picture and the description ExportAnimSlotsSheet writes for slots
// whose slot 0 is animation entry firstEntry: NAME.png and NAME.json in
// folder, NAME the body's folder of an export (AnimExportEntryFolder: "00000"
// for the people body 400, "C00005" for the creature 5).
std::array<std::filesystem::path, 2> AnimSlotsSheetFiles(std::int64_t firstEntry, const std::filesystem::path &folder);

// Every filled slot of the list on one sprite sheet through SaveAnimSheet,
// tagged ACTION_DIRECTION in group's names, the tags LoadAnimSheet reads back
// into the same slots. Nothing is written when no slot is filled; a slot that
// cannot be decoded is an error naming it.
Result<AnimSlotsExport> ExportAnimSlotsSheet(CArrayBlockAnim &slots, AnimBodyGroup group, std::int64_t firstEntry,
                                             const std::filesystem::path &folder, int pngLevel);

} // namespace quarnel
