#pragma once
// The animation frame containers of newer clients (AnimationFrame1.uop ...,
// package containers): one entry per body and action holding the frames of
// all five directions, each frame with a palette of its own; and the action
// remapping of AnimationSequence.uop. Entries become the program's classic
// animation entries (a palette, the frame count and offsets, the frames), one
// per direction, so that the animation original serves them like Anim.mul's.

#include "gamefiles/package_container.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quarnel {

namespace AnimFrameLayout {
// A 32-byte header ("AMOU" ...), i32 frame count, u32 offset of the frame
// headers.
inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::size_t kFrameCountOffset = 32;
// u16 action, u16 frame number (from 1), 8 bytes not used, u32 offset of the
// frame's data from this header.
inline constexpr std::size_t kFrameHeaderSize = 16;
// 256 colour words in front of each frame's classic data.
inline constexpr std::size_t kPaletteBytes = 512;
inline constexpr int kDirections = 5;
// Readers look for AnimationFrame1.uop to AnimationFrame10.uop.
inline constexpr int kMaxContainers = 10;
// The bodies and actions looked for in a container (names hold two digits
// of action; clients know 80 actions at most).
inline constexpr std::uint32_t kMaxBodies = 0x1000;
inline constexpr std::uint32_t kMaxActions = 100;
// AnimationSequence.uop: u32 body, 48 bytes, i32 replacement count, then
// replacements of i32 old action, u32 frame count, i32 new action and 60
// bytes.
inline constexpr std::size_t kSequenceHeaderSize = 56;
inline constexpr std::size_t kReplacementSize = 72;
} // namespace AnimFrameLayout

// The five directions of one frame container entry as classic animation
// entries. A frame number's direction is (number - 1) / F and its place
// (number - 1) % F, F being the frame count / 5 rounded; a frame missing
// inside a direction becomes an empty one, missing frames at its end are
// left out. A direction whose frames share one palette takes it; frames with
// different palettes are remapped to one palette of the colours they use,
// and a direction whose frames use more than 256 colours is refused. The
// message names no file: the caller adds where the entry lies.
Result<std::array<Bytes, AnimFrameLayout::kDirections>>
ClassicAnimEntriesFromFrames(std::span<const std::uint8_t> entry);

// A frame container entry of one action from its five classic entries (for
// writing containers; our own writer, used by the tests): every frame takes
// its direction's palette.
Result<Bytes> AnimFramesFromClassicEntries(std::uint16_t action, std::span<const Bytes> directions);

// The actions one body takes from others: old action -> new action.
struct AnimSequence {
    std::uint32_t body = 0;
    std::vector<std::pair<int, int>> replaced;
};
// An AnimationSequence.uop entry (decompressed). Replacements with a frame
// count other than 0, or actions out of range, replace nothing; a count of
// 48 or 68 stands for none, as the clients read it.
Result<AnimSequence> ReadAnimSequenceEntry(std::span<const std::uint8_t> entry);

// AnimationFrame1.uop ... and AnimationSequence.uop of a folder (names
// matched without regard to case); nothing when there is no frame container.
struct AnimFrameFiles {
    std::vector<std::filesystem::path> frames;
    std::filesystem::path sequence; // empty when absent
};
AnimFrameFiles FindAnimFrameFiles(const std::filesystem::path &folder);

// The open frame containers with the sequence applied: which body and
// action each holds, read on demand. Reads are safe from several threads.
class AnimFrameContainers {
public:
    struct Located {
        std::uint32_t body = 0;
        std::uint32_t action = 0; // the action stored, after remapping
        std::uint32_t container = 0;
        const PackageEntry *entry = nullptr;
    };

    // Opens every container (the first that holds a body and action wins);
    // sequence may be empty. A container that is damaged fails the whole.
    Status Open(const AnimFrameFiles &files);
    // The same over bytes in memory (tests, fuzzing).
    Status OpenBytes(std::span<const Bytes> frames, const Bytes *sequence);

    // The action a body's action is read from.
    std::uint32_t ResolvedAction(std::uint32_t body, std::uint32_t action) const;
    // The entry holding a body's action (remapped); null when none does.
    const Located *Find(std::uint32_t body, std::uint32_t action) const;
    // The bodies some container holds, ascending.
    const std::vector<std::uint32_t> &Bodies() const { return bodies_; }
    // The five classic entries of an entry (a few are kept, as the five
    // directions are read one after another).
    Result<std::array<Bytes, AnimFrameLayout::kDirections>> ReadDirections(const Located &located) const;
    std::size_t ContainerCount() const { return containers_.size(); }

private:
    Status Index();

    std::vector<PackageContainer> containers_;
    std::unordered_map<std::uint64_t, Located> byKey_; // body << 32 | action stored
    std::unordered_map<std::uint32_t, std::vector<std::pair<int, int>>> sequence_;
    std::vector<std::uint32_t> bodies_;

    mutable std::mutex cacheMutex_;
    mutable std::list<std::pair<const PackageEntry *, std::array<Bytes, AnimFrameLayout::kDirections>>> cache_;
};

} // namespace quarnel
