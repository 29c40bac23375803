#pragma once
// Where an artist's animation frames come from: picture files in order (an
// animated GIF gives each of its frames), or a folder of ACTION/DIRECTION
// sub-folders for a whole body.

#include "base/result.h"
#include "gamefiles/original_anim.h"
#include "imaging/picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quarnel {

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

} // namespace quarnel
