// Writes the inputs of scripts/bench-cli.sh under a folder, at a scale (1 or
// more) that multiplies their size:
//   compile.qnl and client/  the compile benchmark's synthetic project (its
//                            pictures at scale, but at most kMaxCompileScale)
//                            and the tables it compiles against
//   items-N.qnl              the same project with N items in all, its
//                            pictures at scale 1 (scale 1 only; N is 25,000
//                            and 100,000)
//   objects.qnl              100,000 x scale patch entries of 1,000 bytes
//   verdata/Verdata.mul      34,850 x scale entries of 7,630 bytes, but at
//                            most kMaxVerdataEntries
//   art/                     Art.mul and ArtIdx.mul of 30,086 entries (scale 1)
//   art60k/ and art60k-uop/  60,000 item pictures as a pair and as the same
//                            entries in artLegacyMUL.uop (scale 1)
//   gump60k/ and gump60k-uop/ the same bytes as 60,000 gumps of 32 x 40, as a
//                            pair and in gumpartLegacyMUL.uop (scale 1)
//   uop-100/ and uop-300/    client folders whose artLegacyMUL.uop holds 100
//                            and 300 MB, and client-files.qnl, 1,000 art
//                            entries to compile into them (scale 1)
//   anim/action/             25 frames of 120 x 120 of a shaded figure of some
//                            thousand colours (scale 1)
//   anim/body/A/D/           a whole body's frames, 35 actions x 5 directions
//                            x 10 frames of 100 x 100, and the same frames
//                            as one sprite sheet, anim/sheet/body.png and
//                            body.json (scale 1)
//   make_bench_inputs FOLDER SCALE
// A patch file's positions are 32-bit: it holds at most 2 GiB. The compile
// writes one about as large as its project, so both stay under that.
#include "base/file_io.h"
#include "base/text.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/package_container.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "imaging/image_file.h"
#include "project/classes.h"

#include "synthetic_art.h"
#include "synthetic_project.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using namespace quarnel;
namespace fs = std::filesystem;

constexpr int kMaxCompileScale = 12;
constexpr std::int32_t kVerdataEntryBytes = 7630;
constexpr int kMaxVerdataEntries = (std::numeric_limits<std::int32_t>::max() - 4) / (20 + kVerdataEntryBytes);
constexpr int kItemCounts[] = {25000, 100000};

// Prints the error, if there is one, and passes success on as a bool, so callers can chain steps
// and stop at the first failure.
bool Check(const Status &status)
{
    if (!status) std::fprintf(stderr, "make_bench_inputs: %s\n", status.error().c_str());
    return status.ok();
}

bool WriteObjectsProject(const fs::path &path, int entries)
{
    auto project = NewProject();
    for (int i = 0; i < entries; ++i) {
        auto entry = std::make_unique<CVerdata>(VerdataFile::Art);
        // Ids stay within 0x4000 to 0xFFFF and start over after 49,152 entries, so entry 49,152
        // has id 0x4000 again, like entry 0.
        entry->blockId = 0x4000 + i % 0xC000;
        Bytes data(1000);
        // The fill starts at the entry's index, so neighbouring entries differ; the pattern
        // repeats every 256 entries.
        for (std::size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<std::uint8_t>(k + static_cast<std::size_t>(i));
        entry->content->SetData(std::move(data));
        project->artEntries->Add(std::move(entry));
    }
    return Check(WriteProject(path, *project));
}

bool WriteVerdata(const fs::path &path, int entries)
{
    AtomicFileWriter out;
    if (!Check(out.Open(path))) return false;
    Bytes head;
    ByteWriter w(head);
    w.I32(entries);
    std::int64_t position = 4 + std::int64_t{20} * entries;
    for (int i = 0; i < entries; ++i) {
        w.I32(VerdataFile::Art);
        w.I32(0x4000 + i % 0xC000);
        w.I32(static_cast<std::int32_t>(position));
        w.I32(kVerdataEntryBytes);
        w.I32(0);
        position += kVerdataEntryBytes;
    }
    if (!Check(out.Write(head))) return false;
    Bytes entry(kVerdataEntryBytes);
    for (int i = 0; i < entries; ++i) {
        for (std::size_t k = 0; k < entry.size(); ++k)
            entry[k] = static_cast<std::uint8_t>(k * 3 + static_cast<std::size_t>(i));
        if (!Check(out.Write(entry))) return false;
    }
    return Check(out.Commit(FileSync::Deferred));
}

// A client folder with the essential tables and an artLegacyMUL.uop of
// about mb megabytes, entries of 5,000 bytes.
bool WriteContainerClient(const fs::path &folder, int mb)
{
    constexpr std::size_t kEntryBytes = 5000;
    fs::create_directories(folder);
    const int entries = static_cast<int>(std::int64_t{mb} * 1000000 / kEntryBytes);
    std::vector<PackageWriteEntry> art(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        art[static_cast<std::size_t>(i)].hash = PackageNameHash(ArtEntryName(static_cast<std::uint32_t>(i)));
        Bytes &data = art[static_cast<std::size_t>(i)].data;
        data.resize(kEntryBytes);
        for (std::size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<std::uint8_t>(k * 7 + static_cast<std::size_t>(i));
    }
    return Check(WritePackageContainer(folder / "artLegacyMUL.uop", art)) &&
           Check(WriteFileAtomic(folder / "TileData.mul", bench::FullTileData(), FileSync::Deferred)) &&
           Check(WriteFileAtomic(folder / "RadarCol.mul", bench::FullRadarCol(), FileSync::Deferred)) &&
           Check(WriteFileAtomic(folder / "Verdata.mul", Bytes(4, 0), FileSync::Deferred));
}

// Item art entries spread over the container's numbers, some replacing the
// client's, some new.
bool WriteClientFilesProject(const fs::path &path)
{
    auto project = NewProject();
    for (int i = 0; i < 1000; ++i) {
        auto entry = std::make_unique<CVerdata>(VerdataFile::Art);
        entry->blockId = i * 97;
        entry->content->SetData(Bytes(1000, static_cast<std::uint8_t>(i)));
        project->artEntries->Add(std::move(entry));
    }
    return Check(WriteProject(path, *project));
}

// A frame of a walking figure: a shaded body and head that sway with the
// frame, in enough colours that an entry's 256 need choosing.
Picture ShadedFigure(int size, int frame, int tint)
{
    Picture picture(size, size);
    picture.CreateAlpha();
    const double sway = 6.0 * ((frame % 10) - 4.5) / 4.5;
    const double cx = size / 2.0 + sway, bodyY = size * 0.6, headY = size * 0.25;
    const double bodyRx = size * 0.22, bodyRy = size * 0.3, headR = size * 0.12;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double bx = (x - cx) / bodyRx, by = (y - bodyY) / bodyRy;
            const double hx = (x - cx - sway * 0.3) / headR, hy = (y - headY) / headR;
            const double body = bx * bx + by * by, head = hx * hx + hy * hy;
            if (body > 1.0 && head > 1.0) continue;
            // Lit from the upper left.
            const double light = body <= 1.0 ? 1.0 - 0.5 * (bx + by + 2.0) / 4.0 - 0.3 * body
                                             : 1.0 - 0.4 * (hx + hy + 2.0) / 4.0 - 0.3 * head;
            const double shade = std::clamp(light, 0.05, 1.0);
            // Cloth woven of many colours, skin shaded smoothly.
            const unsigned weave = (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                                    static_cast<unsigned>(frame) * 83492791u) %
                                   997u;
            const int r = body <= 1.0 ? 60 + (x * 130) / size + (tint * 7) % 30 + static_cast<int>(weave % 40) : 230;
            const int g =
                body <= 1.0 ? 40 + (y * 150) / size + static_cast<int>(weave / 40 % 40) : 180 - (x * 40) / size;
            const int b = body <= 1.0 ? 30 + static_cast<int>(weave * 7 + static_cast<unsigned>(tint) * 3) % 200 : 140;
            picture.SetPixel(x, y,
                             {static_cast<std::uint8_t>(r * shade), static_cast<std::uint8_t>(g * shade),
                              static_cast<std::uint8_t>(b * shade)});
            picture.SetAlpha(x, y, 255);
        }
    return picture;
}

bool WriteFrames(const fs::path &folder, int count, int size, int tint)
{
    fs::create_directories(folder);
    for (int k = 0; k < count; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", k);
        if (!Check(SavePicture(ShadedFigure(size, k, tint), folder / name, ImageFormat::Png, FileSync::Deferred)))
            return false;
    }
    return true;
}

constexpr int kBodyActions = 35;
constexpr int kBodyFrames = 10;
constexpr int kBodyFrameSize = 100;

// The box of a frame's drawn pixels: x, y, width, height.
std::array<int, 4> DrawnBox(const Picture &picture)
{
    int left = picture.width(), top = picture.height(), right = 0, bottom = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.GetAlpha(x, y) != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    return {left, top, right - left, bottom - top};
}

// The whole body as one sprite sheet as drawing programs write it: frames
// trimmed to their pixels, packed in rows, a tag ACTION_DIRECTION per slot
// and the reference point as a slice's pivot.
bool WriteBodySheet(const fs::path &folder)
{
    constexpr int kSheetWidth = 4000;
    struct Placed {
        Picture picture;
        std::array<int, 4> box;
        int x, y;
    };
    std::vector<Placed> frames;
    int x = 0, y = 0, rowHeight = 0;
    for (int slot = 0; slot < kBodyActions * 5; ++slot)
        for (int k = 0; k < kBodyFrames; ++k) {
            Picture picture = ShadedFigure(kBodyFrameSize, k, slot);
            const auto box = DrawnBox(picture);
            if (x + box[2] > kSheetWidth) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            frames.push_back({std::move(picture), box, x, y});
            x += box[2];
            rowHeight = std::max(rowHeight, box[3]);
        }
    Picture sheet(kSheetWidth, y + rowHeight);
    sheet.CreateAlpha();
    std::string json = "{\"frames\": [\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Placed &f = frames[i];
        for (int dy = 0; dy < f.box[3]; ++dy)
            for (int dx = 0; dx < f.box[2]; ++dx) {
                sheet.SetPixel(f.x + dx, f.y + dy, f.picture.GetPixel(f.box[0] + dx, f.box[1] + dy));
                sheet.SetAlpha(f.x + dx, f.y + dy, f.picture.GetAlpha(f.box[0] + dx, f.box[1] + dy));
            }
        char line[400];
        std::snprintf(line, sizeof line,
                      " {\"filename\": \"body %zu\", \"frame\": {\"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}, "
                      "\"rotated\": false, \"trimmed\": true, \"spriteSourceSize\": {\"x\": %d, \"y\": %d, \"w\": %d, "
                      "\"h\": %d}, \"sourceSize\": {\"w\": %d, \"h\": %d}, \"duration\": 100}%s\n",
                      i, f.x, f.y, f.box[2], f.box[3], f.box[0], f.box[1], f.box[2], f.box[3], kBodyFrameSize,
                      kBodyFrameSize, i + 1 < frames.size() ? "," : "");
        json += line;
    }
    json += "], \"meta\": {\"image\": \"body.png\", \"frameTags\": [\n";
    for (int slot = 0; slot < kBodyActions * 5; ++slot) {
        char line[200];
        std::snprintf(line, sizeof line,
                      " {\"name\": \"%d_%d\", \"from\": %d, \"to\": %d, \"direction\": \"forward\"}%s\n", slot / 5,
                      slot % 5, slot * kBodyFrames, slot * kBodyFrames + kBodyFrames - 1,
                      slot + 1 < kBodyActions * 5 ? "," : "");
        json += line;
    }
    json += Format("], \"slices\": [{\"name\": \"reference point\", \"keys\": [{\"frame\": 0, \"bounds\": {\"x\": 0, "
                   "\"y\": 0, \"w\": %d, \"h\": %d}, \"pivot\": {\"x\": %d, \"y\": %d}}]}]}}\n",
                   kBodyFrameSize, kBodyFrameSize, kBodyFrameSize / 2, kBodyFrameSize * 9 / 10);
    fs::create_directories(folder);
    return Check(SavePicture(sheet, folder / "body.png", ImageFormat::Png, FileSync::Deferred)) &&
           Check(WriteFileAtomic(folder / "body.json",
                                 Bytes(reinterpret_cast<const std::uint8_t *>(json.data()),
                                       reinterpret_cast<const std::uint8_t *>(json.data()) + json.size()),
                                 FileSync::Deferred));
}

bool WriteAnimFrames(const fs::path &folder)
{
    if (!WriteFrames(folder / "action", 25, 120, 1)) return false;
    for (int slot = 0; slot < kBodyActions * 5; ++slot)
        if (!WriteFrames(folder / "body" / std::to_string(slot / 5) / std::to_string(slot % 5), kBodyFrames,
                         kBodyFrameSize, slot))
            return false;
    return WriteBodySheet(folder / "sheet");
}

// The art60k pair's entries as gumps: their sizes come from the index
// records (pair) and from each entry's first 8 bytes (container).
bool WriteGumps(const fs::path &folder)
{
    auto artIndex = ReadWholeFile(folder / "art60k" / "ArtIdx.mul");
    if (!Check(artIndex.ok() ? Status{} : Status(Fail(artIndex.error())))) return false;
    const std::size_t land = 16384 * 12;
    Bytes index;
    for (std::size_t at = land; at + 12 <= artIndex->size(); at += 12) {
        index.insert(index.end(), artIndex->begin() + static_cast<std::ptrdiff_t>(at),
                     artIndex->begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint32_t extra = 32u << 16 | 40u;
        for (int k = 0; k < 4; ++k) index.push_back(static_cast<std::uint8_t>(extra >> (8 * k)));
    }
    fs::create_directories(folder / "gump60k");
    fs::create_directories(folder / "gump60k-uop");
    if (!Check(WriteFileAtomic(folder / "gump60k" / "GumpIdx.mul", index, FileSync::Deferred))) return false;
    std::error_code ec;
    fs::create_hard_link(folder / "art60k" / "Art.mul", folder / "gump60k" / "GumpArt.mul", ec);
    if (ec) fs::copy_file(folder / "art60k" / "Art.mul", folder / "gump60k" / "GumpArt.mul");
    auto entries = PackageEntriesFromClassicPair(PackagedKind::Gump, folder / "gump60k" / "GumpIdx.mul",
                                                 folder / "gump60k" / "GumpArt.mul");
    if (!Check(entries.ok() ? Status{} : Status(Fail(entries.error())))) return false;
    return Check(WritePackageContainer(folder / "gump60k-uop" / "gumpartLegacyMUL.uop", *entries));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bench_inputs FOLDER SCALE\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const int scale = std::atoi(argv[2]);
    if (scale < 1) return 2;
    RegisterAllClasses();
    fs::create_directories(folder / "client");
    fs::create_directories(folder / "verdata");

    auto project = NewProject();
    bench::FillSyntheticProject(*project, std::min(scale, kMaxCompileScale));
    if (!Check(WriteProject(folder / "compile.qnl", *project))) return 1;
    project.reset();
    if (scale == 1) {
        constexpr int kOtherItems = bench::kGears + bench::kCreatures;
        for (const int items : kItemCounts) {
            project = NewProject();
            bench::FillSyntheticProject(*project, 1, items - kOtherItems);
            if (!Check(WriteProject(folder / ("items-" + std::to_string(items) + ".qnl"), *project))) return 1;
            project.reset();
        }
    }
    if (!Check(WriteFileAtomic(folder / "client" / "TileData.mul", bench::FullTileData(), FileSync::Deferred)) ||
        !Check(WriteFileAtomic(folder / "client" / "RadarCol.mul", bench::FullRadarCol(), FileSync::Deferred)) ||
        !Check(WriteFileAtomic(folder / "client" / "Verdata.mul", Bytes(4, 0), FileSync::Deferred)))
        return 1;

    if (!WriteObjectsProject(folder / "objects.qnl", 100000 * scale)) return 1;
    if (!WriteVerdata(folder / "verdata" / "Verdata.mul", std::min(34850 * scale, kMaxVerdataEntries))) return 1;

    if (scale == 1) {
        const auto &art = bench::SyntheticArt(30086 - 16384);
        fs::create_directories(folder / "art");
        for (const char *name : {"Art.mul", "ArtIdx.mul"}) fs::copy_file(art.dir / name, folder / "art" / name);
        fs::remove_all(art.dir);

        const auto &many = bench::SyntheticArt(60000);
        fs::create_directories(folder / "art60k");
        fs::create_directories(folder / "art60k-uop");
        for (const char *name : {"Art.mul", "ArtIdx.mul"}) fs::copy_file(many.dir / name, folder / "art60k" / name);
        fs::remove_all(many.dir);
        auto entries = PackageEntriesFromClassicPair(PackagedKind::Art, folder / "art60k" / "ArtIdx.mul",
                                                     folder / "art60k" / "Art.mul");
        if (!Check(entries.ok() ? Status{} : Status(Fail(entries.error())))) return 1;
        if (!Check(WritePackageContainer(folder / "art60k-uop" / "artLegacyMUL.uop", *entries))) return 1;
        entries->clear();
        if (!WriteGumps(folder)) return 1;

        if (!WriteContainerClient(folder / "uop-100", 100) || !WriteContainerClient(folder / "uop-300", 300) ||
            !WriteClientFilesProject(folder / "client-files.qnl"))
            return 1;
        if (!WriteAnimFrames(folder / "anim")) return 1;
    }
    return 0;
}
