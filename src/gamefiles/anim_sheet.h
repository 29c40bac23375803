#pragma once
// Sprite sheets with the JSON description drawing programs write: "frames"
// as an array or as an object keyed by name, each with its rectangle on the
// sheet ("frame"), its place in the untrimmed picture ("spriteSourceSize")
// and that picture's size ("sourceSize"); "meta" with the sheet's picture
// ("image"), frame tags naming ACTION_DIRECTION ranges ("frameTags") and
// slices whose pivot is the reference point ("slices").

#include "base/result.h"
#include "gamefiles/anim_frame_sources.h"
#include "imaging/picture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CBlockAnim;

struct AnimSheet {
    std::vector<AnimFrameSet> sets; // by tag, or one set of every frame without tags
    bool tagged = false;            // each set names its slot
    std::optional<int> centreX;     // from a slice's pivot
    std::optional<int> centreY;
    std::vector<std::string> notes; // tags or directions not used
};

// Upper bound on the pixels of all frames of a sheet together, so that a
// description cannot ask for more than the sheet could ever mean.
inline constexpr std::uint64_t kMaxSheetPixels = std::uint64_t{1} << 25;

// The frames the description cuts from the sheet's picture. With group, tags
// are read as ACTION_DIRECTION of that body group (the part after the last
// '_' is the direction); without, or when there are no tags, every frame is
// one set in order.
Result<AnimSheet> ReadAnimSheet(std::string_view json, const Picture &sheet, std::optional<AnimBodyGroup> group,
                                std::uint64_t maxPixels = kMaxSheetPixels);
// The same from a .json file; the picture is meta.image, a file beside it or
// in a folder below it.
Result<AnimSheet> LoadAnimSheet(const std::filesystem::path &jsonFile, std::optional<AnimBodyGroup> group);

// One entry of a sheet to write: its frames (a locked block) and the tag it
// gets.
struct AnimSheetEntry {
    const CBlockAnim *block = nullptr;
    std::string tag; // "Walk_South"
};
// Writes NAME.png and NAME.json into folder: every frame on one canvas size
// around a shared reference point (kept as the pivot of a slice named
// "reference point"), trimmed to its pixels on the sheet, one tag per entry.
// Returns the files written.
Result<int> SaveAnimSheet(const std::vector<AnimSheetEntry> &entries, const std::filesystem::path &folder,
                          const std::string &name, int pngLevel);

} // namespace quarnel
