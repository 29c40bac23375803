#pragma once
// Frames drawn by an artist put into the animation slots of a creature or an
// animated gear item, as one edit.

#include "base/result.h"
#include "blocks/anim_encoder.h"
#include "edit/edit.h"
#include "gamefiles/anim_frame_sources.h"

#include <memory>
#include <vector>

namespace quarnel {

class CArrayBlockAnim;
class CBlockAnim;
class CComplete;

// The animation slots of an item and the body group they are numbered in;
// none for an item without animations.
struct ItemAnimSlots {
    CArrayBlockAnim *list = nullptr;
    AnimBodyGroup group = AnimBodyGroup::People;
    std::int64_t firstEntry = 0; // the animation entry of slot 0
};
std::optional<ItemAnimSlots> AnimSlotsOf(CComplete &item);

struct FilledSlot {
    int slot = 0; // action * 5 + direction
    int action = 0;
    int direction = 0;
    AnimEncodeReport report;
};

struct FramesImport {
    std::unique_ptr<Edit> edit;
    std::vector<FilledSlot> filled;
};

// The edit that fills the slot of each frame set with an animation entry
// built from its frames (replacing what the slot held). Fails before anything
// changes, naming the frame or the action, when a set cannot be built or
// lies beyond the item's actions.
Result<FramesImport> ImportFramesEdit(CComplete &item, const std::vector<AnimFrameSet> &sets,
                                      const AnimEncodeOptions &options);

// The set's pictures on one canvas as large as the largest, top left, with
// every pixel that is not drawn see-through: the frames as drawn.
std::vector<Picture> FrameSetCanvases(const AnimFrameSet &set);

// The entry the frames of a set become, decoded for display, and the report
// of their encoding.
struct EncodedFrames {
    std::unique_ptr<CBlockAnim> entry; // locked
    AnimEncodeReport report;
};
Result<EncodedFrames> EncodeFrameSet(const AnimFrameSet &set, const AnimEncodeOptions &options);

// The sets an import fills: with allFound every set in its own slot, else
// the chosen one alone in the slot of action and direction (none when chosen
// is not a set).
std::vector<AnimFrameSet> FrameSetsToImport(const std::vector<AnimFrameSet> &found, bool allFound, std::size_t chosen,
                                            int action, int direction);

} // namespace quarnel
