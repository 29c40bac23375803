// anim-import: an artist's frames into a creature's and an animated gear
// item's slots, compiled into the patch file and read back from it.

#include "base/byte_io.h"
#include "base/text.h"
#include "blocks/block_anim.h"
#include "cli/cli_output.h"
#include "imaging/gif_file.h"
#include "imaging/image_file.h"
#include "support/anim_entry_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::Cli;

// A frame of a walking figure: a box of colours that moves right by step
// pixels each frame, on a see-through picture.
Picture Figure(int step)
{
    Picture picture(60, 80);
    picture.CreateAlpha();
    for (int y = 10; y < 70; ++y)
        for (int x = 15 + step; x < 35 + step; ++x) {
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 40});
            picture.SetAlpha(x, y, 255);
        }
    picture.SetPixel(20 + step, 20, {0, 0, 0}); // black is drawn, not see-through
    return picture;
}

// The animation entries (file 6) of a patch file, by entry number.
std::map<std::uint32_t, Bytes> AnimEntries(const fs::path &verdata)
{
    const Bytes file = test::ReadFileBytes(verdata);
    ByteReader reader(file);
    std::map<std::uint32_t, Bytes> entries;
    const std::uint32_t count = reader.U32();
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t fileId = reader.U32();
        const std::uint32_t block = reader.U32();
        const std::uint32_t position = reader.U32();
        const std::uint32_t size = reader.U32();
        reader.U32();
        if (fileId == 6)
            entries[block] =
                Bytes(file.begin() + position, file.begin() + position + static_cast<std::ptrdiff_t>(size));
    }
    return entries;
}

class AnimImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteBlankTables(dir / "tables");
        ASSERT_EQ(Cli({"new", Project()}).status, 0);
        ASSERT_EQ(Cli({"add", "critterhigh", Project(), "--id", "0x2100", "--critter", "5", "--name", "Imp"}).status,
                  0);
        auto gear = Cli({"add", "gearanim", Project(), "--id", "0x1F10", "--gump", "50500", "--name", "Cloak"});
        ASSERT_EQ(gear.status, 0) << gear.err;
        for (int k = 0; k < 4; ++k) {
            frames.push_back(Figure(k));
            const fs::path file = dir / ("walk" + std::to_string(k) + ".png");
            ASSERT_TRUE(SavePicture(frames.back(), file, ImageFormat::Png).ok());
            files.push_back(file.string());
        }
    }
    std::string Project() const { return (dir / "p.qnl").string(); }

    test::TempDir dir;
    std::vector<Picture> frames;
    std::vector<std::string> files;
};

TEST_F(AnimImportTest, FramesFillASlotThatTheCompileWrites)
{
    std::vector<std::string> args = {"anim-import", Project(),     "critterhigh:0", "--action",
                                     "Walk",        "--direction", "east"};
    args.insert(args.end(), files.begin(), files.end());
    auto run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "slot 2 (Walk, East): 4 frames, 113 colours, reference point 26,70\n"
                       "filled 1 animation slot of Imp\n");

    // A folder for the gear: two directions of action 0, and the mirrored
    // west direction noted and left out.
    for (const char *direction : {"0", "North", "West"}) {
        const fs::path sub = dir / "body" / "Walk Unarmed" / direction;
        fs::create_directories(sub);
        for (std::size_t k = 0; k < 2; ++k) fs::copy_file(files[k], sub / ("f" + std::to_string(k) + ".png"));
    }
    auto folder = Cli({"anim-import", Project(), "--id", "0x1F10", "--folder", (dir / "body").string()});
    ASSERT_EQ(folder.status, 0) << folder.err;
    EXPECT_NE(folder.out.find("slot 0 (Walk Unarmed, South): 2 frames"), std::string::npos) << folder.out;
    EXPECT_NE(folder.out.find("slot 4 (Walk Unarmed, North): 2 frames"), std::string::npos) << folder.out;
    EXPECT_NE(folder.err.find("West is not used"), std::string::npos) << folder.err;

    auto compile = Cli({"compile", Project(), "--originals", (dir / "tables").string(), "--out", (dir / "out").string(),
                        "--empty-verdata"});
    ASSERT_EQ(compile.status, 0) << compile.err;
    const auto entries = AnimEntries(dir / "out" / "Verdata.mul");
    // Body 5's walk east is entry 552; gump 50500 shows body 500, whose
    // entries start at 35000 + 100 * 175.
    ASSERT_EQ(entries.count(552), 1u);
    const std::uint32_t gearFirst = 52500;
    EXPECT_EQ(entries.count(gearFirst), 1u);
    EXPECT_EQ(entries.count(gearFirst + 4), 1u);

    // Every drawn pixel of every frame, in its own colour, around the shared
    // reference point (bottom centre of the frames' common box).
    const auto pixels = test::ReadAnimEntryPixels(entries.at(552));
    std::size_t drawn = 0;
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (int y = 0; y < frames[f].height(); ++y)
            for (int x = 0; x < frames[f].width(); ++x) {
                if (frames[f].GetAlpha(x, y) == 0) continue;
                ++drawn;
                const auto it = pixels.find({f, x - 26, y - 70});
                ASSERT_NE(it, pixels.end());
                EXPECT_EQ(it->second, Color16::FromRgb(frames[f].GetPixel(x, y)).bits15());
            }
    EXPECT_EQ(pixels.size(), drawn);

    // Exported as PNG frames and imported back into another creature at the
    // canvas's reference point, the entry decodes to the same frames; as a GIF,
    // one file holds them all.
    const fs::path exported = dir / "exported";
    ASSERT_EQ(
        Cli({"anim-export", (dir / "out" / "Verdata.mul").string(), "--body", "5", "--out", exported.string()}).status,
        0);
    std::vector<std::string> again = {"anim-import", Project(),     "--id", "0x2101",   "--action",
                                      "0",           "--direction", "2",    "--centre", "64,103"};
    for (int k = 0; k < 4; ++k) again.push_back((exported / "Anim/C00005/A_00552" / Format("%03d.png", k)).string());
    ASSERT_EQ(Cli({"add", "critterhigh", Project(), "--id", "0x2101", "--critter", "6", "--name", "Twin"}).status, 0);
    auto reimported = Cli(again);
    ASSERT_EQ(reimported.status, 0) << reimported.err;
    ASSERT_EQ(Cli({"compile", Project(), "--originals", (dir / "tables").string(), "--out", (dir / "out2").string(),
                   "--empty-verdata"})
                  .status,
              0);
    const auto twin = AnimEntries(dir / "out2" / "Verdata.mul");
    ASSERT_EQ(twin.count(6 * 110 + 2), 1u);
    // Exported frames carry the reference marker over the pixel just above
    // the reference point (0, -1): that one pixel does not come back.
    auto expected = pixels;
    for (std::size_t f = 0; f < frames.size(); ++f) expected.erase({f, 0, -1});
    EXPECT_EQ(test::ReadAnimEntryPixels(twin.at(6 * 110 + 2)), expected);
    // The frames' reference points and sizes are the same too.
    CBlockAnim original, back;
    original.SetData(entries.at(552));
    back.SetData(twin.at(662));
    ASSERT_TRUE(original.Lock().ok() && back.Lock().ok());
    ASSERT_EQ(back.FrameCount(), original.FrameCount());
    for (int k = 0; k < back.FrameCount(); ++k) {
        const CBlockAnimFrame &a = *original.frames[static_cast<std::size_t>(k)];
        const CBlockAnimFrame &b = *back.frames[static_cast<std::size_t>(k)];
        EXPECT_EQ(std::tuple(a.CenterX, a.CenterY, a.Width, a.Height),
                  std::tuple(b.CenterX, b.CenterY, b.Width, b.Height));
    }

    // As a sprite sheet, tagged by slot and with the reference point as a
    // slice's pivot, the body comes back byte for byte (its palette holds
    // the colours in the same order).
    auto sheet = Cli({"anim-export", (dir / "out" / "Verdata.mul").string(), "--body", "5", "--out",
                      (dir / "sheet").string(), "--sheet"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    ASSERT_TRUE(fs::exists(dir / "sheet/Anim/C00005.png"));
    ASSERT_EQ(Cli({"add", "critterhigh", Project(), "--id", "0x2102", "--critter", "7", "--name", "Third"}).status, 0);
    auto fromSheet =
        Cli({"anim-import", Project(), "--id", "0x2102", "--sheet", (dir / "sheet/Anim/C00005.json").string()});
    ASSERT_EQ(fromSheet.status, 0) << fromSheet.err;
    EXPECT_NE(fromSheet.out.find("slot 2 (Walk, East): 4 frames"), std::string::npos) << fromSheet.out;
    ASSERT_EQ(Cli({"compile", Project(), "--originals", (dir / "tables").string(), "--out", (dir / "out3").string(),
                   "--empty-verdata"})
                  .status,
              0);
    const auto third = AnimEntries(dir / "out3" / "Verdata.mul");
    ASSERT_EQ(third.count(7 * 110 + 2), 1u);
    EXPECT_EQ(third.at(7 * 110 + 2), entries.at(552));
    // extract anim --sheet of a client pair holding the entry writes the same
    // sheet per body.
    Bytes index(553 * 12, 0xFF), data = entries.at(552);
    ByteWriter record(index);
    record.Buffer().resize(552 * 12);
    record.U32(0);
    record.U32(static_cast<std::uint32_t>(data.size()));
    record.U32(0);
    fs::create_directories(dir / "client");
    test::WriteFileBytes(dir / "client/Anim.idx", index);
    test::WriteFileBytes(dir / "client/Anim.mul", data);
    auto extracted =
        Cli({"extract", "anim", "--originals", (dir / "client").string(), "--out", (dir / "x").string(), "--sheet"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(test::ReadFileBytes(dir / "x/Anim/C00005.json"), test::ReadFileBytes(dir / "sheet/Anim/C00005.json"));
    EXPECT_EQ(test::ReadFileBytes(dir / "x/Anim/C00005.png"), test::ReadFileBytes(dir / "sheet/Anim/C00005.png"));

    // Exported again over the same folder: refused without --force.
    EXPECT_EQ(Cli({"anim-export", (dir / "out" / "Verdata.mul").string(), "--body", "5", "--out",
                   (dir / "sheet").string(), "--sheet"})
                  .status,
              1);

    auto gif = Cli({"anim-export", (dir / "out" / "Verdata.mul").string(), "--body", "5", "--out",
                    (dir / "gifs").string(), "--gif"});
    ASSERT_EQ(gif.status, 0) << gif.err;
    EXPECT_EQ(gif.out, "1 files written from 1 entries\n");
    auto played = DecodeGifFrames(test::ReadFileBytes(dir / "gifs/Anim/C00005/A_00552.gif"));
    ASSERT_TRUE(played.ok()) << played.error();
    EXPECT_EQ(played->size(), 4u);
}

TEST_F(AnimImportTest, RefusedImportsLeaveTheProjectAsItWas)
{
    ASSERT_EQ(Cli({"add", "landtile", Project(), "--id", "0x10", "--name", "Floor"}).status, 0);
    Picture huge(1200, 10);
    huge.CreateAlpha();
    huge.SetAlpha(0, 0, 255);
    huge.SetAlpha(1199, 0, 255);
    ASSERT_TRUE(SavePicture(huge, dir / "huge.png", ImageFormat::Png).ok());
    test::WriteFileText(dir / "notes.txt", "not a picture");
    const Bytes before = test::ReadFileBytes(Project());
    const std::string frame = files[0];
    struct Case {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"critterhigh:0", "--action", "Gallop", "--direction", "0", frame}, "\"Gallop\" names no action"},
        {{"critterhigh:0", "--action", "22", "--direction", "0", frame}, "action 22 is not one of"},
        {{"critterhigh:0", "--action", "0", "--direction", "6", frame}, "mirror images"},
        {{"critterhigh:0", "--action", "0", "--direction", "0"}, "give the frame pictures"},
        {{"critterhigh:0", "--action", "0", frame}, "go together"},
        {{"critterhigh:0", "--action", "0", "--direction", "0", (dir / "missing.png").string()}, "missing.png"},
        {{"critterhigh:0", "--action", "0", "--direction", "0", (dir / "notes.txt").string()}, "not a picture file"},
        {{"critterhigh:0", "--action", "0", "--direction", "0", (dir / "huge.png").string()},
         "does not fit an animation frame"},
        {{"landtile:0", "--action", "0", "--direction", "0", frame}, "is not a creature or an animated gear item"},
        {{"critterhigh:0", "--folder", (dir / "nothing").string()}, "is not a folder"},
        {{"critterhigh:0", "--action", "0", "--direction", "0", "--centre", "12", frame}, "--centre takes X,Y"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"anim-import", Project()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = Cli(args);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(test::ReadFileBytes(Project()), before);
    }
}

} // namespace
} // namespace quarnel
