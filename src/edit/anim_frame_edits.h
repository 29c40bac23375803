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
class CComplete;

// The animation slots of an item and the body group they are numbered in;
// none for an item without animations.
struct ItemAnimSlots {
    CArrayBlockAnim *slots = nullptr;
    AnimBodyGroup group = AnimBodyGroup::People;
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

} // namespace quarnel
