/*
 * Turns a packed sprite sheet, a picture with a JSON description, into sets of animation frames,
 * and writes such sheets. Loading parses the description to find the picture, then hands both to
 * ReadAnimSheet, which cuts the frames onto their untrimmed canvases, takes the reference point
 * from a slice pivot and groups the frames by tag into action and direction slots. Tags refer to
 * frames by index alone, so reading and writing both have to keep frame order and count. Saving
 * measures all frames around one shared reference point, packs them in rows, and writes the PNG
 * before the JSON.
 */
#include "gamefiles/anim_sheet.h"

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block_anim.h"
#include "imaging/image_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace quarnel {

namespace {

using Json = nlohmann::ordered_json;

// A place and size in pixels. x + w and y + h are one past the last column and row.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// A whole number field of an object, within least..limit.
Result<int> NumberField(const Json &object, const char *key, const std::string &where, int limit, int least = 0)
{
    if (!object.is_object() || !object.contains(key)) return Fail(Format("%s has no \"%s\"", where.c_str(), key));
    // The const operator[] needs a key that exists, which the check above has made sure of.
    const Json &value = object[key];
    // The type test must come first, because get throws on a string or object. A number written as
    // 3.0 is not an integer to the parser and is refused too. The range test in long long comes
    // before the cast, so the cast to int loses nothing.
    if (!value.is_number_integer() || value.get<long long>() < least || value.get<long long>() > limit)
        return Fail(Format("%s: \"%s\" is not a whole number from %d to %d", where.c_str(), key, least, limit));
    return static_cast<int>(value.get<long long>());
}

// Without withPlace only w and h are required and x and y stay 0, which suits sourceSize, an
// object with no place. Each number lies within 0 to 65535, so a sum of two of them still fits an
// int.
Result<Box> BoxField(const Json &object, const char *key, const std::string &where, bool withPlace)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_object())
        return Fail(Format("%s has no \"%s\" object", where.c_str(), key));
    const Json &box = object[key];
    const std::string inside = where + " " + key;
    constexpr int kLimit = 65535;
    Box out;
    if (withPlace) {
        auto x = NumberField(box, "x", inside, kLimit);
        if (!x) return Fail(x.error());
        auto y = NumberField(box, "y", inside, kLimit);
        if (!y) return Fail(y.error());
        out.x = *x;
        out.y = *y;
    }
    auto w = NumberField(box, "w", inside, kLimit);
    if (!w) return Fail(w.error());
    auto h = NumberField(box, "h", inside, kLimit);
    if (!h) return Fail(h.error());
    out.w = *w;
    out.h = *h;
    return out;
}

// Tests only the right and bottom edges, since BoxField lets no negative x or y through. Touching
// the edge is allowed: x 100 with w 50 fits a width of 150, and x 101 does not.
bool Inside(const Box &box, int width, int height)
{
    return std::int64_t{box.x} + box.w <= width && std::int64_t{box.y} + box.h <= height;
}

// One frame of the description cut out of the sheet onto its untrimmed
// picture.
Result<Picture> CutFrame(const Json &frame, const Picture &sheet, const std::string &where, std::uint64_t &budget)
{
    if (frame.is_object() && frame.contains("rotated") && frame["rotated"].is_boolean() && frame["rotated"].get<bool>())
        return Fail(where + " is rotated on the sheet; export the sheet without rotation");
    auto rect = BoxField(frame, "frame", where, true);
    if (!rect) return Fail(rect.error());
    if (!Inside(*rect, sheet.width(), sheet.height()))
        return Fail(Format("%s reaches past the sheet's %d x %d pixels", where.c_str(), sheet.width(), sheet.height()));
    // Without a spriteSourceSize the frame counts as untrimmed and starts at 0, 0 of its own
    // canvas.
    Box placed{0, 0, rect->w, rect->h};
    if (frame.contains("spriteSourceSize")) {
        auto given = BoxField(frame, "spriteSourceSize", where, true);
        if (!given) return Fail(given.error());
        placed = *given;
    }
    // The default canvas is the smallest that holds the placed part: 10 pixels wide placed at x 5
    // gives a width of 15.
    Box source{0, 0, placed.x + placed.w, placed.y + placed.h};
    if (frame.contains("sourceSize")) {
        auto given = BoxField(frame, "sourceSize", where, false);
        if (!given) return Fail(given.error());
        source = *given;
    }
    // The copy loop runs over the size of rect but writes at the offset of placed. Equal sizes
    // here and the Inside test below keep every write within the new picture.
    if (placed.w != rect->w || placed.h != rect->h)
        return Fail(where + ": its spriteSourceSize is not the size of its frame on the sheet");
    if (!Inside(placed, source.w, source.h)) return Fail(where + ": its spriteSourceSize lies outside its sourceSize");
    std::string sizeError;
    if (!CheckImageSize(static_cast<std::uint64_t>(source.w), static_cast<std::uint64_t>(source.h), sizeError))
        return Fail(where + ": " + sizeError);
    // The untrimmed area is charged, not the area on the sheet, because that is what gets
    // allocated: a 1 x 1 frame with a sourceSize of 1000 x 1000 costs 1,000,000 pixels. The budget
    // is shared by all frames of a sheet, and is compared before subtracting because an unsigned
    // value would wrap.
    const std::uint64_t area = std::uint64_t(source.w) * std::uint64_t(source.h);
    if (area > budget) return Fail(where + ": the sheet's frames hold more pixels than a sheet may");
    budget -= area;

    Picture picture(source.w, source.h);
    picture.CreateAlpha();
    const auto &seeThrough = sheet.transparentColour();
    for (int y = 0; y < rect->h; ++y)
        for (int x = 0; x < rect->w; ++x) {
            const Rgb colour = sheet.GetPixel(rect->x + x, rect->y + y);
            std::uint8_t alpha = sheet.GetAlpha(rect->x + x, rect->y + y);
            // The sheet's transparent colour counts only when it has no alpha channel; otherwise
            // the channel alone decides. Partial alpha is carried over unchanged.
            if (!sheet.hasAlpha() && seeThrough && colour == *seeThrough) alpha = 0;
            if (alpha == 0) continue;
            picture.SetPixel(placed.x + x, placed.y + y, colour);
            picture.SetAlpha(placed.x + x, placed.y + y, alpha);
        }
    return picture;
}

// "Walk Unarmed_South": the action before the last '_', the direction after.
Result<std::pair<int, int>> TagPlace(const std::string &tag, AnimBodyGroup group)
{
    // Searching from the end lets an action name contain underscores itself: "Walk_Unarmed_South"
    // splits into "Walk_Unarmed" and "South".
    const auto cut = tag.rfind('_');
    if (cut == std::string::npos)
        return Fail(Format("tag \"%s\" does not name ACTION_DIRECTION (\"Walk_South\")", tag.c_str()));
    auto action = ParseAnimAction(tag.substr(0, cut), group);
    if (!action) return Fail(Format("tag \"%s\": %s", tag.c_str(), action.error().c_str()));
    auto direction = ParseAnimDirection(tag.substr(cut + 1));
    if (!direction) return Fail(Format("tag \"%s\": %s", tag.c_str(), direction.error().c_str()));
    return std::pair(*action, *direction);
}

} // namespace

// maxPixels limits the summed untrimmed pixels of all frames. Without a group the tags are
// ignored, since an action name can only be parsed for a known group, and all frames land in one
// set. A successful result holds at least one set.
Result<AnimSheet> ReadAnimSheet(std::string_view json, const Picture &sheet, std::optional<AnimBodyGroup> group,
                                std::uint64_t maxPixels)
{
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::exception &e) {
        return Fail(std::string("the sheet's description is not JSON: ") + e.what());
    }
    if (!document.is_object() || !document.contains("frames") ||
        !(document["frames"].is_array() || document["frames"].is_object()))
        return Fail("the sheet's description has no \"frames\" array or object");

    // Frames in file order, whether listed or keyed by name.
    std::vector<Picture> pictures;
    std::vector<std::string> names;
    std::uint64_t budget = maxPixels;
    std::size_t k = 0;
    // ordered_json keeps keys in the order of the file. A sorted object would put "f10" before
    // "f2", and the from and to indices of the tags would then pick the wrong frames.
    for (const auto &item : document["frames"].items()) {
        const std::string where =
            document["frames"].is_array() ? Format("frame %zu", k) : "frame \"" + item.key() + "\"";
        auto picture = CutFrame(item.value(), sheet, where, budget);
        if (!picture) return Fail(picture.error());
        pictures.push_back(std::move(*picture));
        // Stays parallel to pictures: the same index gives a frame and the words that describe it.
        names.push_back(where);
        ++k;
    }
    if (pictures.empty()) return Fail("the sheet's description lists no frames");

    AnimSheet out;
    // Must outlive meta, which may refer to it. With an empty object standing in, the lookups
    // below need no case for a description without meta.
    const Json empty = Json::object();
    const Json &meta = document.contains("meta") && document["meta"].is_object() ? document["meta"] : empty;
    if (meta.contains("slices") && meta["slices"].is_array()) {
        // The first slice with a pivot decides. Slices without one are passed over, but a pivot
        // with bad numbers or bad bounds fails the whole read.
        for (const Json &slice : meta["slices"]) {
            if (!slice.is_object() || !slice.contains("keys") || !slice["keys"].is_array() || slice["keys"].empty())
                continue;
            // Only the first key is read, so one reference point serves all frames, even if later
            // keys move the pivot.
            const Json &key = slice["keys"][0];
            if (!key.is_object() || !key.contains("pivot")) continue;
            auto bounds = BoxField(key, "bounds", "the slice", true);
            if (!bounds) return Fail(bounds.error());
            constexpr int kReach = 65535;
            // Negative values are allowed because the reference point may lie left of or above the
            // slice.
            auto pivotX = NumberField(key["pivot"], "x", "the slice's pivot", kReach, -kReach);
            if (!pivotX) return Fail(pivotX.error());
            auto pivotY = NumberField(key["pivot"], "y", "the slice's pivot", kReach, -kReach);
            if (!pivotY) return Fail(pivotY.error());
            // The pivot is relative to the slice's bounds: bounds x 10 and pivot x 22 give centreX
            // 32 on the untrimmed canvas.
            out.centreX = bounds->x + *pivotX;
            out.centreY = bounds->y + *pivotY;
            break;
        }
    }

    const bool tagged =
        group && meta.contains("frameTags") && meta["frameTags"].is_array() && !meta["frameTags"].empty();
    if (!tagged) {
        AnimFrameSet all;
        all.pictures = std::move(pictures);
        all.names = std::move(names);
        out.sets.push_back(std::move(all));
        return out;
    }
    out.tagged = true;
    // Highest valid index for both ends of a tag, and at least 0 because an empty list has already
    // failed. It keeps the indexing of pictures and names below in range.
    const int last = static_cast<int>(pictures.size()) - 1;
    for (const Json &tag : meta["frameTags"]) {
        if (!tag.is_object() || !tag.contains("name") || !tag["name"].is_string())
            return Fail("a frame tag of the sheet has no name");
        const std::string name = tag["name"].get<std::string>();
        auto from = NumberField(tag, "from", "tag \"" + name + "\"", last);
        if (!from) return Fail(from.error());
        auto to = NumberField(tag, "to", "tag \"" + name + "\"", last);
        if (!to) return Fail(to.error());
        if (*to < *from) return Fail(Format("tag \"%s\" ends before it starts", name.c_str()));
        auto place = TagPlace(name, *group);
        if (!place) return Fail(place.error());
        // A mirrored direction is skipped with a note instead of failing, so a sheet that also
        // draws those directions can still be read.
        if (place->second >= AnimNumbering::kDirections) {
            out.notes.push_back(Format("tag \"%s\" is not used: the client draws that direction as the mirror image "
                                       "of another",
                                       name.c_str()));
            continue;
        }
        AnimFrameSet set;
        set.action = place->first;
        set.direction = place->second;
        // The to index is inclusive: from 3 to 5 takes three frames. Pictures are copied, not
        // moved, because tags may overlap and a later one may need the same frame. Frames under no
        // tag are left out.
        for (int f = *from; f <= *to; ++f) {
            set.pictures.push_back(pictures[static_cast<std::size_t>(f)]);
            set.names.push_back(names[static_cast<std::size_t>(f)]);
        }
        // Each action and direction may be filled once; a second tag for the same slot is an
        // error, not an addition to the first.
        for (const AnimFrameSet &earlier : out.sets)
            if (earlier.action == set.action && earlier.direction == set.direction)
                return Fail(Format("tag \"%s\" names a slot an earlier tag fills", name.c_str()));
        out.sets.push_back(std::move(set));
    }
    // Reached with no sets only when every tag named a mirrored direction, as any other tag either
    // adds a set or has already returned an error.
    if (out.sets.empty()) return Fail("the sheet's tags name no slot that is used");
    return out;
}

Result<AnimSheet> LoadAnimSheet(const std::filesystem::path &jsonFile, std::optional<AnimBodyGroup> group)
{
    auto text = ReadWholeFile(jsonFile);
    if (!text) return Fail(text.error());
    const std::string json(text->begin(), text->end());
    std::string image;
    try {
        const Json document = Json::parse(json);
        if (document.is_object() && document.contains("meta") && document["meta"].is_object() &&
            document["meta"].contains("image") && document["meta"]["image"].is_string())
            image = document["meta"]["image"].get<std::string>();
    } catch (const Json::exception &e) {
        return Fail(jsonFile.string() + " is not JSON: " + e.what());
    }
    if (image.empty()) return Fail(jsonFile.string() + " names no sheet picture (meta.image)");
    // Normalising folds inner steps, so a path that climbs out shows it in its first element:
    // "a/../../b.png" becomes "../b.png", while "a/../b.png" becomes "b.png".
    const std::filesystem::path relative = std::filesystem::path(image).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || (!relative.empty() && *relative.begin() == ".."))
        return Fail(jsonFile.string() + ": the sheet picture \"" + image +
                    "\" must lie beside the description or in a folder below it");
    const std::filesystem::path picturePath = jsonFile.parent_path() / relative;
    const auto format = ImageFormatOfExtension(LowerExtension(picturePath));
    if (!format) return Fail(picturePath.string() + " is not a picture file the program reads");
    auto sheet = LoadImageFile(picturePath, *format);
    if (!sheet) return Fail(sheet.error());
    // Parses the text a second time; the first pass served only to find the picture.
    auto read = ReadAnimSheet(json, *sheet, group);
    if (!read) return Fail(jsonFile.string() + ": " + read.error());
    return read;
}

namespace {

// Where a frame's pixels lie around its reference point.
struct Extent {
    // Offsets from the reference point with y growing downward. right and bottom are exclusive, so
    // right - left is the width.
    int left = 0, top = 0, right = 0, bottom = 0;
};

// CenterY counts from the frame's bottom edge, positive when that edge is above the reference
// point. Width 20, Height 40, CenterX 10 and CenterY -5 give left -10, top -35, right 10, bottom
// 5.
Extent ExtentOf(const CBlockAnimFrame &frame)
{
    return {-frame.CenterX, -(frame.Height + frame.CenterY), frame.Width - frame.CenterX, -frame.CenterY};
}

} // namespace

// Every entry needs a block, and the blocks must stay alive and unchanged during the call, because
// the packing keeps plain pointers to their frames. For the sheet to be read back into slots, each
// entry's tag must have the form TagPlace parses.
Result<int> SaveAnimSheet(const std::vector<AnimSheetEntry> &entries, const std::filesystem::path &folder,
                          const std::string &name, int pngLevel)
{
    // One canvas for every frame, the reference point at the same place.
    Extent all{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
               std::numeric_limits<int>::min()};
    bool any = false;
    for (const AnimSheetEntry &entry : entries)
        for (const auto &frame : entry.block->frames) {
            // A frame without pixels must not stretch the canvas with its centre values.
            if (frame->Width <= 0 || frame->Height <= 0) continue;
            const Extent e = ExtentOf(*frame);
            all = {std::min(all.left, e.left), std::min(all.top, e.top), std::max(all.right, e.right),
                   std::max(all.bottom, e.bottom)};
            any = true;
        }
    // Without this the start values would remain and the subtractions below would overflow.
    if (!any) all = {0, 0, 1, 1};
    // Extents of -10 to 10 and -15 to 5 join to -15 to 10, a canvas 25 wide.
    const int canvasWidth = all.right - all.left;
    const int canvasHeight = all.bottom - all.top;

    // Frames left to right in rows no wider than kRowWidth.
    constexpr int kRowWidth = 2048;
    struct Placed {
        const CBlockAnimFrame *frame;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0, sheetWidth = 1, sheetHeight = 1;
    for (const AnimSheetEntry &entry : entries)
        for (const auto &frame : entry.block->frames) {
            const int w = std::max<int>(frame->Width, 0);
            const int h = std::max<int>(frame->Height, 0);
            // The test for x > 0 gives a frame wider than kRowWidth a row of its own instead of an
            // endless wish for a new one. With frames 1000 wide, two fill a row and the third
            // starts the next, below the tallest of them.
            if (x > 0 && x + w > kRowWidth) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            // Empty frames are placed too, so that positions in this list match the frame counts
            // the tags are built from.
            placed.push_back({frame.get(), x, y});
            x += w;
            rowHeight = std::max(rowHeight, h);
            sheetWidth = std::max(sheetWidth, x);
            sheetHeight = std::max(sheetHeight, y + rowHeight);
        }
    std::string sizeError;
    if (!CheckImageSize(static_cast<std::uint64_t>(sheetWidth), static_cast<std::uint64_t>(sheetHeight), sizeError))
        return Fail(Format("the sheet of %s would be %d x %d pixels: %s", name.c_str(), sheetWidth, sheetHeight,
                           sizeError.c_str()));

    Picture sheet(sheetWidth, sheetHeight);
    sheet.CreateAlpha();
    Json frames = Json::array();
    for (const Placed &p : placed) {
        const CBlockAnimFrame &frame = *p.frame;
        const Picture pixels = frame.picture.ToPicture();
        for (int py = 0; py < pixels.height(); ++py)
            for (int px = 0; px < pixels.width(); ++px)
                if (pixels.GetAlpha(px, py) == 255) {
                    sheet.SetPixel(p.x + px, p.y + py, pixels.GetPixel(px, py));
                    sheet.SetAlpha(p.x + px, p.y + py, 255);
                }
        const Extent e = ExtentOf(frame);
        const int w = std::max<int>(frame.Width, 0);
        const int h = std::max<int>(frame.Height, 0);
        // spriteSourceSize puts the frame back on the shared canvas: left -10 with a canvas
        // starting at -15 gives x 5. An empty side gets 0, because its extent was not part of the
        // canvas and could give a negative offset, which BoxField refuses.
        frames.push_back(
            {{"filename", Format("%s %zu", name.c_str(), frames.size())},
             {"frame", {{"x", p.x}, {"y", p.y}, {"w", w}, {"h", h}}},
             {"rotated", false},
             {"trimmed", true},
             {"spriteSourceSize",
              {{"x", w > 0 ? e.left - all.left : 0}, {"y", h > 0 ? e.top - all.top : 0}, {"w", w}, {"h", h}}},
             {"sourceSize", {{"w", canvasWidth}, {"h", canvasHeight}}},
             {"duration", 100}});
    }
    Json tags = Json::array();
    int from = 0;
    for (const AnimSheetEntry &entry : entries) {
        const int count = static_cast<int>(entry.block->frames.size());
        // An entry without frames gets no tag, as its to would fall before its from. Entries of
        // 10, 0 and 5 frames give tags 0 to 9 and 10 to 14.
        if (count > 0)
            tags.push_back({{"name", entry.tag}, {"from", from}, {"to", from + count - 1}, {"direction", "forward"}});
        from += count;
    }
    // The slice spans the whole canvas from 0, 0, so its pivot is the reference point in canvas
    // pixels: all.left -15 gives pivot x 15. ReadAnimSheet turns this back into centreX and
    // centreY.
    const Json document = {
        {"frames", frames},
        {"meta",
         {{"app", "Quarnel"},
          {"version", "1"},
          {"image", name + ".png"},
          {"format", "RGBA8888"},
          {"size", {{"w", sheetWidth}, {"h", sheetHeight}}},
          {"scale", "1"},
          {"frameTags", tags},
          {"slices",
           Json::array(
               {{{"name", "reference point"},
                 {"color", "#0000ffff"},
                 {"keys", Json::array({{{"frame", 0},
                                        {"bounds", {{"x", 0}, {"y", 0}, {"w", canvasWidth}, {"h", canvasHeight}}},
                                        {"pivot", {{"x", -all.left}, {"y", -all.top}}}}})}}})}}}};
    if (auto created = CreateFolders(folder); !created) return Fail(created.error());
    // The picture goes first, so a failure here returns before a description naming it is written.
    if (auto saved = SavePicture(sheet, folder / (name + ".png"), ImageFormat::Png, FileSync::Deferred, pngLevel);
        !saved)
        return Fail(saved.error());
    const std::string text = document.dump(1) + "\n";
    if (auto written = WriteFileAtomic(folder / (name + ".json"),
                                       std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()),
                                       FileSync::Deferred);
        !written)
        return Fail(written.error());
    // The number of files written, the PNG and the JSON.
    return 2;
}

} // namespace quarnel
