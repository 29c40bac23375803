/*
 * Converts animations between two layouts, container entries that hold the frames of five
 * directions together and classic entries that hold one direction with one palette, and finds such
 * entries in a set of packages. Opening loads the packages, then the action replacements, and ends
 * with Index, which tries the possible entry names and records the hits. Find answers from that
 * record after applying replacements, and ReadDirections converts the entry found, keeping recent
 * results in a small cache. The mutex covers only this cache, so opening must not run alongside
 * lookups or reads.
 */
#include "gamefiles/anim_frame_container.h"

#include "base/text.h"
#include "blocks/block_anim.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace quarnel {

namespace {

namespace L = AnimFrameLayout;

// Entries converted and kept for the directions read next.
constexpr std::size_t kCachedEntries = 8;
// A classic frame: i16 centre x, i16 centre y, u16 width, u16 height.
constexpr std::size_t kClassicFrameHeader = AnimLayout::kFrameHeaderSize;

// An empty classic frame: no size, no runs.
Bytes EmptyFrame()
{
    Bytes out;
    ByteWriter w(out);
    // The 8 header bytes stay zero and the marker follows at once, so FrameLength measures this
    // frame as 12 bytes.
    w.Zeros(kClassicFrameHeader);
    w.U32(AnimLayout::kEndOfFrame);
    return out;
}

// The length of the classic frame at the start of data (its header, its
// runs and the end marker); none when it does not end inside data. The
// offsets of its pixel bytes are added to pixels when given.
std::optional<std::size_t> FrameLength(std::span<const std::uint8_t> data, std::vector<std::size_t> *pixels = nullptr)
{
    ByteReader reader(data);
    if (!reader.Skip(kClassicFrameHeader)) return std::nullopt;
    for (;;) {
        const std::uint32_t h = reader.U32();
        // This test comes before h is used, because a read past the end gives no valid run header.
        if (reader.Failed()) return std::nullopt;
        // The marker is tested before the length is taken from h, as its low bits are not a run
        // length. The offset now lies behind the marker, so the length returned includes it.
        if (h == AnimLayout::kEndOfFrame) return reader.Offset();
        // The low 12 bits of a run header are the number of pixel bytes after it, at most 4095. A
        // header of 0x00401003 gives 3, so three bytes are passed to reach the next header.
        const std::size_t length = h & 0xFFF;
        if (!reader.Has(length)) return std::nullopt;
        if (pixels)
            for (std::size_t k = 0; k < length; ++k) pixels->push_back(reader.Offset() + k);
        reader.Skip(length);
    }
}

// The palette is a view into the entry the frame was read from, so a Frame must not outlive those
// bytes. The data is a copy of its own.
struct Frame {
    std::span<const std::uint8_t> palette; // 512 bytes
    Bytes data;                            // the classic frame
};

// One classic entry from the frames of a direction (null: missing).
Result<Bytes> ClassicEntry(int direction, std::vector<const Frame *> &frames)
{
    while (!frames.empty() && !frames.back()) frames.pop_back();
    std::array<std::uint16_t, 256> palette{};
    std::vector<Bytes> data;
    const Frame *first = nullptr;
    bool samePalette = true;
    for (const Frame *frame : frames) {
        if (!frame) continue;
        if (!first) first = frame;
        // Comparing each palette with the first one is enough: if all equal the first, they equal
        // each other.
        if (!std::equal(frame->palette.begin(), frame->palette.end(), first->palette.begin())) samePalette = false;
    }
    if (first) {
        ByteReader reader(first->palette);
        for (auto &colour : palette) colour = reader.U16();
    }
    if (samePalette) {
        // Missing frames between others are written as empty ones so that later frames keep their
        // places; missing ones at the end were dropped above. The slots {A, null, B, null} give A,
        // an empty frame and B.
        for (const Frame *frame : frames) data.push_back(frame ? frame->data : EmptyFrame());
    } else {
        // One palette of the colours the frames use, in the order met.
        std::map<std::uint16_t, std::uint8_t> indexOf;
        std::size_t used = 0;
        for (const Frame *frame : frames) {
            if (!frame) {
                data.push_back(EmptyFrame());
                continue;
            }
            Bytes bytes = frame->data;
            std::vector<std::size_t> pixels;
            // The length was already checked when the frame was cut from its entry; this call only
            // collects the offsets of the pixels.
            FrameLength(bytes, &pixels);
            ByteReader colours(frame->palette);
            std::array<std::uint16_t, 256> own{};
            for (auto &colour : own) colour = colours.U16();
            for (std::size_t at : pixels) {
                // Each pixel goes from its old index to a colour and from there to the new index.
                // If the first pixel has index 7 and colour 0x7C00, it becomes 0 and palette[0]
                // takes that colour; a later frame that has 0x7C00 at index 9 gets 0 there too.
                const std::uint16_t colour = own[bytes[at]];
                auto it = indexOf.find(colour);
                if (it == indexOf.end()) {
                    // Tested only when a new colour turns up, so exactly 256 colours still fit. It
                    // also keeps the cast below within 0 to 255.
                    if (used == 256)
                        return Fail(Format("the frames of direction %d use more than the 256 colours one palette holds",
                                           direction));
                    it = indexOf.emplace(colour, static_cast<std::uint8_t>(used)).first;
                    palette[used++] = colour;
                }
                bytes[at] = it->second;
            }
            data.push_back(std::move(bytes));
        }
        // The palette still holds the first frame's colours behind the ones written here, so the
        // rest is cleared.
        std::fill(palette.begin() + static_cast<std::ptrdiff_t>(used), palette.end(), std::uint16_t{0});
    }

    Bytes out;
    ByteWriter w(out);
    for (auto colour : palette) w.U16(colour);
    w.U32(static_cast<std::uint32_t>(data.size()));
    const std::size_t table = out.size();
    // Room for the offsets is made first, since each is known only when the frames before it have
    // been written.
    w.Zeros(4 * data.size());
    for (std::size_t k = 0; k < data.size(); ++k) {
        // Offsets count from kFrameTableStart, not from the start of the entry;
        // AnimFramesFromClassicEntries adds it back when reading.
        w.PatchU32(table + 4 * k, static_cast<std::uint32_t>(out.size() - AnimLayout::kFrameTableStart));
        w.Append(data[k]);
    }
    return out;
}

} // namespace

Result<std::array<Bytes, L::kDirections>> ClassicAnimEntriesFromFrames(std::span<const std::uint8_t> entry)
{
    if (entry.size() < L::kHeaderSize)
        return Fail(
            Format("the entry holds %zu bytes, too few for a frame header (%zu)", entry.size(), L::kHeaderSize));
    ByteReader header(entry);
    header.Seek(L::kFrameCountOffset);
    const std::int32_t count = header.I32();
    const std::uint32_t tableOffset = header.U32();
    if (count < 0) return Fail(Format("the entry claims %d frames", count));
    // Worked out in 64 bits, so that a large offset and count cannot wrap around to a small sum
    // that passes the test.
    const std::uint64_t tableEnd = tableOffset + std::uint64_t(count) * L::kFrameHeaderSize;
    if (tableEnd > entry.size())
        return Fail(Format("the headers of its %d frames (offset %u) run past the end of the entry (%zu bytes)", count,
                           tableOffset, entry.size()));
    std::array<Bytes, L::kDirections> out;
    if (count == 0) {
        std::vector<const Frame *> none;
        // ClassicEntry fails only while merging differing palettes, so without frames value() can
        // be taken directly. Each direction becomes a zero palette and a frame count of 0.
        for (auto &direction : out) direction = ClassicEntry(0, none).value();
        return out;
    }
    // Frames per direction: the count / 5, rounded (a count is never halfway).
    const std::uint32_t perDirection = (static_cast<std::uint32_t>(count) + 2) / L::kDirections;
    // Counts of 1 and 2 give 0, which would be a division by zero below. A count of 3 gives (3 +
    // 2) / 5 = 1, and 13 gives 3.
    if (perDirection == 0) return Fail(Format("%d frames cannot be spread over five directions", count));

    // Sized once for all frames, because byDirection keeps pointers into this vector and growing
    // it could leave them dangling.
    std::vector<Frame> frames(static_cast<std::size_t>(count));
    std::vector<std::vector<const Frame *>> byDirection(L::kDirections);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = tableOffset + std::size_t(i) * L::kFrameHeaderSize;
        ByteReader reader(entry);
        reader.Seek(at);
        reader.U16(); // the action
        const std::uint16_t number = reader.U16();
        reader.Skip(8);
        const std::uint32_t offset = reader.U32();
        // Frame numbers start at 1; for 0 the subtraction below would wrap to the largest unsigned
        // value.
        if (number == 0) return Fail(Format("frame header %d (offset %zu) has frame number 0", i, at));
        // Numbers run through one direction after the other. With 3 frames per direction, number 8
        // gives 7 / 3 = 2 and 7 % 3 = 1, the second frame of the third direction; number 16 gives
        // direction 5 and is refused.
        const std::uint32_t direction = (number - 1u) / perDirection;
        const std::uint32_t place = (number - 1u) % perDirection;
        if (direction >= L::kDirections)
            return Fail(Format("frame number %u (offset %zu) lies beyond the five directions of %u frames each", number,
                               at, perDirection));
        // The data offset counts from this frame's own header: a header at 100 with offset 400 has
        // its palette at 500, and the classic frame follows the palette.
        const std::uint64_t start = at + std::uint64_t{offset};
        // The first comparison keeps the subtraction in the second from wrapping below zero.
        if (start > entry.size() || entry.size() - start < L::kPaletteBytes + kClassicFrameHeader)
            return Fail(Format("frame %u (data at offset %llu) runs past the end of the entry (%zu bytes)", number,
                               static_cast<unsigned long long>(start), entry.size()));
        const auto palette = entry.subspan(static_cast<std::size_t>(start), L::kPaletteBytes);
        const auto rest = entry.subspan(static_cast<std::size_t>(start) + L::kPaletteBytes);
        const auto length = FrameLength(rest);
        if (!length)
            return Fail(Format("frame %u (data at offset %llu) does not end before the end of the entry", number,
                               static_cast<unsigned long long>(start)));
        Frame &frame = frames[static_cast<std::size_t>(i)];
        frame.palette = palette;
        frame.data.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(*length));
        auto &slots = byDirection[direction];
        // Headers may come in any order, so the slots grow to the highest place met so far. A slot
        // that stays null marks a missing frame.
        if (slots.size() <= place) slots.resize(place + 1, nullptr);
        if (slots[place]) return Fail(Format("frame number %u (offset %zu) is there twice", number, at));
        slots[place] = &frame;
    }
    for (int d = 0; d < L::kDirections; ++d) {
        // A direction that received no frames still gets an entry, with a frame count of 0.
        auto classic = ClassicEntry(d, byDirection[static_cast<std::size_t>(d)]);
        if (!classic) return Fail(classic.error());
        out[static_cast<std::size_t>(d)] = std::move(*classic);
    }
    return out;
}

Result<Bytes> AnimFramesFromClassicEntries(std::uint16_t action, std::span<const Bytes> directions)
{
    if (directions.size() != L::kDirections) return Fail("a frame container entry takes five directions");
    // Both members are views into the caller's entries; nothing is copied until the output is
    // written.
    struct Source {
        std::span<const std::uint8_t> palette;
        std::vector<std::span<const std::uint8_t>> frames;
    };
    std::vector<Source> sources;
    std::uint32_t most = 0, total = 0;
    for (std::size_t d = 0; d < directions.size(); ++d) {
        const Bytes &entry = directions[d];
        Source source;
        ByteReader reader(entry);
        if (!reader.Has(AnimLayout::kFrameTableStart + 4))
            return Fail(Format("the entry of direction %zu is too short for a palette and a frame count", d));
        source.palette = reader.View(L::kPaletteBytes);
        const std::uint32_t count = reader.U32();
        // Dividing the bytes left by 4 avoids the overflow that count * 4 could have, and it
        // bounds the vector allocated next.
        if (count > (entry.size() - reader.Offset()) / 4)
            return Fail(Format("the entry of direction %zu claims %u frames", d, count));
        std::vector<std::uint64_t> offsets(count);
        for (auto &offset : offsets) offset = AnimLayout::kFrameTableStart + std::uint64_t{reader.U32()};
        for (std::uint32_t k = 0; k < count; ++k) {
            // An offset equal to the size passes here, but the empty rest it leaves is then
            // refused by FrameLength.
            if (offsets[k] > entry.size())
                return Fail(Format("frame %u of direction %zu lies past the end of its entry", k, d));
            const auto rest = std::span<const std::uint8_t>(entry).subspan(static_cast<std::size_t>(offsets[k]));
            const auto length = FrameLength(rest);
            if (!length) return Fail(Format("frame %u of direction %zu does not end inside its entry", k, d));
            source.frames.push_back(rest.first(*length));
        }
        most = std::max<std::uint32_t>(most, count);
        total += count;
        sources.push_back(std::move(source));
    }
    // Short directions leave their last frames out; where that would change
    // the count a reader divides by five, they are written as empty frames.
    const bool pad = (total + 2) / L::kDirections != most;
    // Has to live as long as placed, whose spans may point into it.
    const Bytes empty = EmptyFrame();
    struct Placed {
        std::uint16_t number;
        std::span<const std::uint8_t> palette, data;
    };
    std::vector<Placed> placed;
    for (std::size_t d = 0; d < sources.size(); ++d) {
        const Source &source = sources[d];
        // Directions of 3, 3, 3, 3 and 1 frames make 13, and (13 + 2) / 5 = 3 is still the
        // longest, so nothing is padded. With 3, 3, 1, 1 and 1 the total is 9, which gives 2
        // instead of 3, so each direction is filled up to 3 frames.
        const std::size_t frames = pad ? most : source.frames.size();
        // Numbers advance by the longest direction even where frames are left out. With most = 3,
        // frame 1 of direction 2 gets 2 * 3 + 1 + 1 = 8, which ClassicAnimEntriesFromFrames turns
        // back into direction 2, place 1.
        for (std::size_t k = 0; k < frames; ++k)
            placed.push_back({static_cast<std::uint16_t>(d * most + k + 1), source.palette,
                              k < source.frames.size() ? source.frames[k] : std::span<const std::uint8_t>(empty)});
    }
    if (placed.size() > 0xFFFF) return Fail("too many frames for one frame container entry");

    Bytes out;
    ByteWriter w(out);
    w.Append(Bytes{'A', 'M', 'O', 'U'});
    // The header between the letters and the frame count stays zero; ClassicAnimEntriesFromFrames
    // does not look at it.
    w.Zeros(L::kFrameCountOffset - 4);
    w.I32(static_cast<std::int32_t>(placed.size()));
    w.U32(static_cast<std::uint32_t>(L::kHeaderSize));
    const std::size_t table = out.size();
    // The frame headers are reserved as one block and filled in as the position of each frame's
    // data becomes known.
    w.Zeros(placed.size() * L::kFrameHeaderSize);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const std::size_t at = table + i * L::kFrameHeaderSize;
        // The writer on out only appends here, so the header is built apart and copied over its
        // reserved place. Its offset is taken before the palette is appended and counts from the
        // header itself, as the reading side expects.
        Bytes row;
        ByteWriter r(row);
        r.U16(action);
        r.U16(placed[i].number);
        r.Zeros(8);
        r.U32(static_cast<std::uint32_t>(out.size() - at));
        std::copy(row.begin(), row.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        // Each frame carries its direction's palette, so when the entry is read back the palettes
        // of a direction are equal and its pixels need no new indices.
        w.Append(placed[i].palette);
        w.Append(placed[i].data);
    }
    return out;
}

Result<AnimSequence> ReadAnimSequenceEntry(std::span<const std::uint8_t> entry)
{
    if (entry.size() < L::kSequenceHeaderSize)
        return Fail(Format("the sequence entry holds %zu bytes, fewer than its header (%zu)", entry.size(),
                           L::kSequenceHeaderSize));
    ByteReader reader(entry);
    AnimSequence sequence;
    sequence.body = reader.U32();
    reader.Skip(48);
    const std::int32_t count = reader.I32();
    // The clients read these two counts as no replacement at all.
    if (count == 48 || count == 68) return sequence;
    if (count < 0 || std::uint64_t(count) * L::kReplacementSize > reader.Remaining())
        return Fail(
            Format("the sequence entry claims %d replacements, more than its %zu bytes hold", count, entry.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t oldAction = reader.I32();
        const std::uint32_t frames = reader.U32();
        const std::int32_t newAction = reader.I32();
        // Three values of 4 bytes have been read; skipping the rest puts the reader at the start
        // of the next record.
        reader.Skip(L::kReplacementSize - 12);
        // A record with a frame count, or with an action outside the range, is passed over without
        // failing the entry.
        if (frames != 0 || oldAction < 0 || oldAction >= static_cast<std::int32_t>(L::kMaxActions) || newAction < 0 ||
            newAction >= static_cast<std::int32_t>(L::kMaxActions))
            continue;
        sequence.replaced.emplace_back(oldAction, newAction);
    }
    return sequence;
}

AnimFrameFiles FindAnimFrameFiles(const std::filesystem::path &folder)
{
    AnimFrameFiles files;
    std::error_code ec;
    // Gaps in the numbering are allowed. The paths are kept in the order of their numbers, which
    // decides in Index which container is asked first.
    for (int i = 1; i <= L::kMaxContainers; ++i) {
        const auto path = FindFileNoCase(folder, Format("AnimationFrame%d.uop", i));
        if (std::filesystem::is_regular_file(path, ec)) files.frames.push_back(path);
    }
    if (files.frames.empty()) return files;
    const auto sequence = FindFileNoCase(folder, "AnimationSequence.uop");
    if (std::filesystem::is_regular_file(sequence, ec)) files.sequence = sequence;
    return files;
}

// ---------------------------------------------------------------------------

namespace {

// The body fills the upper 32 bits and the action the lower, so no two pairs share a key: body 1
// with action 2 gives 0x100000002.
std::uint64_t Key(std::uint32_t body, std::uint32_t action) { return std::uint64_t{body} << 32 | action; }

Status ReadSequence(const PackageContainer &container,
                    std::unordered_map<std::uint32_t, std::vector<std::pair<int, int>>> &out)
{
    for (std::uint32_t body = 0; body < L::kMaxBodies; ++body) {
        const PackageEntry *entry = container.Find(AnimSequenceEntryName(body));
        // A body without an entry is normal and passed over, while an entry that cannot be read or
        // parsed fails the whole call.
        if (!entry) continue;
        auto bytes = container.Read(*entry);
        if (!bytes) return Fail(bytes.error());
        auto sequence = ReadAnimSequenceEntry(*bytes);
        if (!sequence)
            return Fail(
                Format("%s: the sequence of body %u: %s.", container.Name().c_str(), body, sequence.error().c_str()));
        // Bodies without replacements are left out of the map, and ResolvedAction then returns the
        // action unchanged.
        if (!sequence->replaced.empty()) out[body] = std::move(sequence->replaced);
    }
    return {};
}

} // namespace

Status AnimFrameContainers::Open(const AnimFrameFiles &files)
{
    containers_.clear();
    for (const auto &path : files.frames) {
        PackageContainer container;
        if (auto status = container.Open(path); !status) return status;
        containers_.push_back(std::move(container));
    }
    sequence_.clear();
    if (!files.sequence.empty()) {
        PackageContainer sequence;
        if (auto status = sequence.Open(files.sequence); !status) return status;
        if (auto status = ReadSequence(sequence, sequence_); !status) return status;
    }
    // Index keeps pointers to entries it finds in containers_, so it runs once all containers are
    // in place.
    return Index();
}

Status AnimFrameContainers::OpenBytes(std::span<const Bytes> frames, const Bytes *sequence)
{
    containers_.clear();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        PackageContainer container;
        // Bytes have no path, so a file name is made from the position: the first becomes
        // AnimationFrame1.uop.
        if (auto status = container.OpenBytes(frames[i], Format("AnimationFrame%zu.uop", i + 1)); !status)
            return status;
        containers_.push_back(std::move(container));
    }
    sequence_.clear();
    if (sequence) {
        PackageContainer container;
        if (auto status = container.OpenBytes(*sequence, "AnimationSequence.uop"); !status) return status;
        if (auto status = ReadSequence(container, sequence_); !status) return status;
    }
    return Index();
}

Status AnimFrameContainers::Index()
{
    byKey_.clear();
    bodies_.clear();
    {
        std::lock_guard lock(cacheMutex_);
        // The cache is keyed by the addresses of entries. Those of the previous containers may be
        // reused by new ones, so an old result could otherwise be returned for a different entry.
        cache_.clear();
    }
    // Entries are found by the hashes of their names: every body and action
    // that may occur is tried (the name is filled in place, as there are
    // many).
    std::string name = AnimFrameEntryName(0, 0);
    // The first run of six zeros is the body's place and the last pair of zeros the action's, so
    // both must be found before digits are written over them.
    const std::size_t bodyAt = name.find("000000"), actionAt = name.rfind("00");
    for (std::uint32_t body = 0; body < L::kMaxBodies; ++body) {
        // The digits are written from right to left with leading zeros: body 1234 becomes
        // "001234".
        for (std::uint32_t b = body, k = 0; k < 6; ++k, b /= 10) name[bodyAt + 5 - k] = static_cast<char>('0' + b % 10);
        for (std::uint32_t action = 0; action < L::kMaxActions; ++action) {
            name[actionAt] = static_cast<char>('0' + action / 10);
            name[actionAt + 1] = static_cast<char>('0' + action % 10);
            const std::uint64_t hash = PackageNameHash(name);
            for (std::uint32_t c = 0; c < containers_.size(); ++c) {
                const PackageEntry *entry = containers_[c].Find(hash);
                if (!entry) continue;
                // The first container that has the name wins, and the break below keeps the later
                // ones from being asked for this body and action.
                byKey_.emplace(Key(body, action), Located{body, action, c, entry});
                bodies_.push_back(body);
                break;
            }
        }
    }
    std::sort(bodies_.begin(), bodies_.end());
    // A body was added once for each of its actions; after the sort the equal ones stand together,
    // and one of each is kept.
    bodies_.erase(std::unique(bodies_.begin(), bodies_.end()), bodies_.end());
    return {};
}

std::uint32_t AnimFrameContainers::ResolvedAction(std::uint32_t body, std::uint32_t action) const
{
    // The first matching record decides, and the result is not looked up again: with 4 to 7 and 7
    // to 9, action 4 gives 7.
    if (const auto it = sequence_.find(body); it != sequence_.end())
        for (const auto &[from, to] : it->second)
            if (from == static_cast<int>(action)) return static_cast<std::uint32_t>(to);
    return action;
}

const AnimFrameContainers::Located *AnimFrameContainers::Find(std::uint32_t body, std::uint32_t action) const
{
    // Only the resolved action is looked up. If it has no entry the result is null, even when the
    // action asked for has one.
    const auto it = byKey_.find(Key(body, ResolvedAction(body, action)));
    return it == byKey_.end() ? nullptr : &it->second;
}

Result<std::array<Bytes, L::kDirections>> AnimFrameContainers::ReadDirections(const Located &located) const
{
    {
        std::lock_guard lock(cacheMutex_);
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->first == located.entry) {
                // Moving a hit to the front keeps the list in order of use, with the entry unused
                // for longest at the back. The result is copied while the lock is still held.
                cache_.splice(cache_.begin(), cache_, it);
                return cache_.front().second;
            }
    }
    if (located.container >= containers_.size() || !located.entry) return Fail("no such frame container entry");
    // Reading and converting happen without the lock, so other threads can use the cache
    // meanwhile.
    const PackageContainer &container = containers_[located.container];
    auto bytes = container.Read(*located.entry);
    if (!bytes) return Fail(bytes.error());
    auto directions = ClassicAnimEntriesFromFrames(*bytes);
    if (!directions)
        return Fail(Format("%s: body %u, action %u (entry %s): %s.", container.Name().c_str(), located.body,
                           located.action, AnimFrameEntryName(located.body, located.action).c_str(),
                           directions.error().c_str()));
    std::lock_guard lock(cacheMutex_);
    // A copy goes into the cache, as the result itself is returned below. A ninth entry pushes out
    // the one at the back.
    cache_.emplace_front(located.entry, *directions);
    if (cache_.size() > kCachedEntries) cache_.pop_back();
    return directions;
}

} // namespace quarnel
