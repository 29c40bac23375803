// ls and extract on client folders built in the test (and on the real
// tables where they are present).

#include "base/text.h"
#include "blocks/anim_test_data.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "cli/cli.h"
#include "cli/cli_output.h"
#include "cli/client_pair.h"
#include "gamefiles/anim_frame_container.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/verdata_file.h"
#include "imaging/image_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace quarnel {
namespace {

using test::Cli;

// Drives ls, extract, anim-export and the option checks of compile through Cli, and compares exit
// status, both output streams and the files left on disk. ClientFolder writes a fresh client
// folder before each of its tests, with one animation entry of two frames that many expected
// counts build on. Several tests then overwrite part of that folder under the same file names
// before they run a command. The table tests at the end do without the fixture: they make
// oversized tables of zeros or read real client folders, and skip when those are absent.
class ClientFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Picture red = test::SolidPicture(3, 2, Rgb{255, 0, 0});
        art_ = *EncodeItemArt(red);
        gump_ = EncodeGump(test::SolidPicture(4, 5, Rgb{0, 0, 255}));
        // Two frames of different size and colour index: an exported entry gives two files, and
        // frame 1 can be told from frame 0 by its pixels.
        anim_ = test::BuildAnimEntry({test::SolidFrame(4, 3, 10), test::SolidFrame(2, 2, 20)});

        // Names cased as a copied client folder might have them.
        test::WriteSparsePair(dir_ / "ART.MUL", dir_ / "artidx.mul", 16384 + 3,
                              {{16384 + 0, art_, 0}, {16384 + 2, art_, 0}});
        test::WriteSparsePair(dir_ / "gumpart.mul", dir_ / "GumpIdx.MUL", 6, {{5, gump_.data, gump_.extra}});
        test::WriteSparsePair(dir_ / "anim.mul", dir_ / "ANIM.IDX", 35001, {{35000, anim_, 0}});

        // Owns the blocks while WriteVerdataFile works on plain pointers to them, so it has to
        // outlive that call.
        std::vector<std::unique_ptr<CVerdata>> entries;
        auto add = [&](std::int32_t fileId, std::int32_t blockId, Bytes data, std::int32_t extra) {
            auto e = std::make_unique<CVerdata>(fileId);
            e->blockId = blockId;
            e->content->SetData(std::move(data));
            e->content->extra = extra;
            entries.push_back(std::move(e));
        };
        // The order of these calls is the order of records and data in the file, which the
        // positions expected of ls verdata depend on.
        add(12, 50000, gump_.data, gump_.extra);
        add(4, 100, art_, 1);
        add(6, 35000, anim_, 0);
        // A block that extract verdata turns into no picture and does not count as skipped: its
        // summary stays at 4 files and 0 entries.
        add(30, 4096, Bytes(1188, 0), 0);
        std::vector<CVerdata *> pointers;
        for (auto &e : entries) pointers.push_back(e.get());
        ASSERT_TRUE(WriteVerdataFile(dir_ / "verdata.MUL", pointers).ok());
    }

    std::string Dir() const { return dir_.Path().string(); }

    test::TempDir dir_;
    Bytes art_;
    EncodedGump gump_;
    Bytes anim_;
};

TEST_F(ClientFolder, LsListsEntryNumbersAndSizes)
{
    struct Case {
        const char *kind;
        std::string expected;
    };
    // Item 1 is empty and has no line. Pictures show width and height behind their size, while
    // animations show the size alone.
    const Case cases[] = {
        {"art", Format("0\t%zu\t3\t2\n2\t%zu\t3\t2\n", art_.size(), art_.size())},
        {"gump", Format("5\t%zu\t4\t5\n", gump_.data.size())},
        {"anim", Format("35000\t%zu\n", anim_.size())},
    };
    for (const auto &c : cases) {
        auto r = Cli({"ls", c.kind, "--originals", Dir()});
        EXPECT_EQ(r.status, 0) << c.kind << r.err;
        EXPECT_EQ(r.out, c.expected) << c.kind;
    }
}

TEST_F(ClientFolder, LsVerdataGivesTheSystemsBlockNumbers)
{
    auto r = Cli({"ls", "verdata", "--originals", Dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The data begins behind a 4-byte count and four records of 20 bytes, at 84. It follows in
    // record order without gaps, so each end below is the next block's position.
    const int start = 4 + 20 * 4;
    const int gumpEnd = start + static_cast<int>(gump_.data.size());
    const int artEnd = gumpEnd + static_cast<int>(art_.size());
    const int animEnd = artEnd + static_cast<int>(anim_.size());
    std::ostringstream expected;
    expected << "12\t50000\t" << start << "\t" << gump_.data.size() << "\t" << gump_.extra << "\n"
             << "4\t100\t" << gumpEnd << "\t" << art_.size() << "\t1\n"
             << "6\t35000\t" << artEnd << "\t" << anim_.size() << "\t0\n"
             << "30\t4096\t" << animEnd << "\t1188\t0\n";
    EXPECT_EQ(r.out, expected.str());
}

TEST_F(ClientFolder, ExtractWritesWhatTheMenuCommandsWrite)
{
    const std::string out = (dir_ / "out").string();
    struct Case {
        const char *kind;
        std::vector<std::string> files;
        std::string summary;
    };
    // Blocks of the patch file carry their number in decimal and in hexadecimal: 50000 is c350,
    // 100 is 00064 and 35000 is 088b8. Their animation frames come out as BMP, those of Anim.mul
    // as PNG.
    const Case cases[] = {
        {"art", {"Art/00000.png", "Art/00002.png"}, "2 files written, 0 entries skipped\n"},
        {"gump", {"GumpArt/00005.png"}, "1 files written, 0 entries skipped\n"},
        {"anim", {"Anim/00000/A_35000/000.png", "Anim/00000/A_35000/001.png"}, "2 files written, 0 entries skipped\n"},
        {"verdata",
         {"Gump/G_50000-0c350.png", "Art/S_00100-00064.png", "Anim/A_35000-088b8/000.bmp",
          "Anim/A_35000-088b8/001.bmp"},
         "4 files written, 0 entries skipped\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // One folder for all four kinds: what the earlier ones wrote stays.
        auto r = Cli({"extract", c.kind, "--originals", Dir(), "--out", out, "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.summary);
        for (const auto &file : c.files) EXPECT_TRUE(std::filesystem::exists(dir_ / ("out/" + file))) << file;
    }
    // Reads one picture back, so that a file of the right name with wrong contents does not pass.
    // Pure blue comes through the 16-bit colours of the gump unchanged.
    auto gump = LoadImageFile(dir_ / "out/Gump/G_50000-0c350.png", ImageFormat::Png);
    ASSERT_TRUE(gump.ok());
    EXPECT_EQ(gump->width(), 4);
    EXPECT_EQ(gump->height(), 5);
    EXPECT_EQ(gump->GetPixel(2, 2), (Rgb{0, 0, 255}));
}

// The names of art and gump files: the entry's number (as ls prints it) in
// decimal or hexadecimal, or its position in the index. Records that share
// their bytes give one file each.
TEST_F(ClientFolder, ExtractNamesPicturesByEntryNumber)
{
    // Items 0, 2 and 0x700 (the last two records pointing at the same bytes)
    // and gump 5 after five empty records.
    Bytes data = art_, index;
    ByteWriter x(index);
    // The last record is item 0x700, so the index ends with a filled one.
    for (std::int32_t n = 0; n < 16384 + 0x701; ++n) {
        // The three filled records share offset 0 and the full length of the art; the rest hold -1
        // and length 0, which marks them as empty.
        const bool filled = n == 16384 || n == 16384 + 2 || n == 16384 + 0x700;
        PutIndexRecord(x, {filled ? 0 : -1, filled ? static_cast<std::int32_t>(art_.size()) : 0, 0});
    }
    // The names are spelled as in SetUp so that the files are replaced; another spelling would
    // leave two art files side by side where case matters.
    test::WriteFileBytes(dir_ / "ART.MUL", data);
    test::WriteFileBytes(dir_ / "artidx.mul", index);

    struct Case {
        const char *kind;
        std::vector<std::string> flags;
        std::vector<std::string> files;
    };
    // 0x700 is 1792 in decimal. The position counts filled records only: item 0x700 is the third
    // of them and becomes 000002, and gump 5 becomes 000000 in spite of the five empty records
    // before it.
    const Case cases[] = {
        {"art", {}, {"00000.png", "00002.png", "01792.png"}},
        {"art", {"--hex"}, {"0x0000.png", "0x0002.png", "0x0700.png"}},
        {"art", {"--by-position"}, {"000000.png", "000001.png", "000002.png"}},
        {"gump", {}, {"00005.png"}},
        {"gump", {"--hex"}, {"0x0005.png"}},
        {"gump", {"--by-position"}, {"000000.png"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.flags.empty() ? "" : " " + c.flags[0]));
        // A folder for each case, since the names found are compared as a whole and the runs do
        // without --force.
        const auto out = dir_ / "out" / (std::string(c.kind) + (c.flags.empty() ? "" : c.flags[0]));
        std::vector<std::string> args = {"extract", c.kind, "--originals", Dir(), "--out", out.string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        auto r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto folder = out / (std::string(c.kind) == "art" ? "Art" : "GumpArt");
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory is walked in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.files);
        // The files of one entry's bytes are the same picture.
        EXPECT_EQ(test::ReadFileBytes(folder / c.files.front()), test::ReadFileBytes(folder / c.files.back()));
    }

    // The first word of each list is the kind and the rest are its options. The bad ranges are one
    // that runs backwards, one without a first number and one whose end is no number.
    for (const auto &[flags, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"gump", "--hex", "--by-position"}, "--hex and --by-position exclude each other"},
             {{"anim", "--hex"}, "--hex is for art and gump only"},
             {{"verdata", "--by-position"}, "--by-position is for art and gump only"},
             {{"art", "--bodies", "1-2"}, "--bodies is for anim only"},
             {{"anim", "--bodies", "5-2"}, "--bodies takes N-M"},
             {{"anim", "--bodies", "-3"}, "--bodies takes N-M"},
             {{"anim", "--bodies", "1-x"}, "--bodies takes N-M"},
         }) {
        std::vector<std::string> args = {"extract", flags[0], "--originals", Dir(), "--out", (dir_ / "o").string()};
        args.insert(args.end(), flags.begin() + 1, flags.end());
        auto r = Cli(args);
        EXPECT_EQ(r.status, 1) << flags[0] << " " << flags[1];
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // A refused command must not even create its output folder.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "o"));
    }
}

// extract anim writes every body, creatures and people past the first
// bodies alike, or those of --bodies.
TEST_F(ClientFolder, ExtractAnimWritesEveryBodyOrThoseChosen)
{
    // One entry for bodies 5, 210, 400 and 405. Bodies below 200 have 110 entries each, those from
    // 200 to 399 have 65, and later ones 175: 5 * 110 = 550, 22000 + 10 * 65 = 22650, 22000 + 200
    // * 65 = 35000. Entry 36000 lies in body 405, whose entries run from 35875 to 36049.
    const std::vector<std::int32_t> entries = {550, 22650, 35000, 36000};
    std::vector<std::tuple<std::int32_t, Bytes, std::int32_t>> filled;
    for (std::int32_t entry : entries) filled.emplace_back(entry, anim_, 0);
    test::WriteSparsePair(dir_ / "anim.mul", dir_ / "ANIM.IDX", 36001, filled);
    // Creatures get a C and their body number; people are counted from body 400, so body 405 goes
    // to 00005.
    const std::vector<std::string> folders = {"C00005/A_00550", "C00210/A_22650", "00000/A_35000", "00005/A_36000"};

    struct Case {
        std::vector<std::string> flags;
        std::vector<bool> written; // per entry
    };
    // Both ends of a range belong to it: 6-405 takes in body 405, and 210-404 takes in 210 but
    // leaves 405 out. A range that meets no entry is no error and writes 0 files.
    const Case cases[] = {
        {{}, {true, true, true, true}},
        {{"--bodies", "5"}, {true, false, false, false}},
        {{"--bodies", "6-405"}, {false, true, true, true}},
        {{"--bodies", "210-404"}, {false, true, true, false}},
        {{"--bodies", "406-1000"}, {false, false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags.empty() ? std::string("all") : c.flags[1]);
        const auto out = dir_ / "out" / (c.flags.empty() ? std::string("all") : c.flags[1]);
        std::vector<std::string> args = {"extract", "anim", "--originals", Dir(), "--out", out.string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        auto r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto count = std::count(c.written.begin(), c.written.end(), true);
        // Two frames for each chosen entry. Entries outside the range are not counted as skipped.
        EXPECT_EQ(r.out, Format("%d files written, 0 entries skipped\n", static_cast<int>(2 * count)));
        // Looks for the second frame, which shows that the entry was written to its end.
        for (std::size_t i = 0; i < folders.size(); ++i)
            EXPECT_EQ(std::filesystem::exists(out / "Anim" / folders[i] / "001.png"), c.written[i]) << folders[i];
    }
}

TEST_F(ClientFolder, AnimExportWritesOneBodyFromAnySource)
{
    // A .uop file holding the same entry and one of another body.
    Bytes uop;
    ByteWriter w(uop);
    w.Append(Bytes{'U', 'O', 'P', 0});
    w.U32(2);
    w.U32(0);
    // 35175 is 35000 + 175, the first entry of body 401.
    for (std::int32_t entry : {35000, 35175}) {
        w.U8(6);
        w.I32(entry);
        // The length has to match the bytes appended below, or the second entry would be looked
        // for in the wrong place.
        w.U32(static_cast<std::uint32_t>(anim_.size()));
        w.U32(0);
        w.Append(anim_);
    }
    test::WriteFileBytes(dir_ / "patch.UOP", uop);

    // The empty name stands for the folder itself, so the three sources are Anim.mul with its
    // index, the patch file and the .uop file.
    for (const char *source : {"", "verdata.MUL", "patch.UOP"}) {
        SCOPED_TRACE(source);
        // The added letter keeps the folder name from being empty for the first source; the folder
        // "x" it leaves behind is used again below.
        const auto out = dir_ / "out" / (std::string(source) + "x");
        auto r = Cli({"anim-export", (dir_ / source).string(), "--body", "400", "--out", out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "2 files written from 1 entries\n");
        // Only body 400: entry 35175 belongs to body 401.
        EXPECT_FALSE(std::filesystem::exists(out / "Anim/00001"));
        // Frame 1: 2 x 2 of palette index 20 above the reference point (64, 103).
        const auto frame = LoadImageFile(out / "Anim/00000/A_35000/001.png", ImageFormat::Png);
        ASSERT_TRUE(frame.ok()) << frame.error();
        EXPECT_EQ(frame->width(), 128);
        // The pixel at 63 is filled and its left neighbour at 62 is clear, which pins the frame's
        // left edge and shows that the background is transparent.
        EXPECT_EQ(frame->GetAlpha(63, 101), 255);
        EXPECT_EQ(frame->GetPixel(63, 101), Color16::FromWord(test::TestPalette()[20]).ToRgb());
        EXPECT_EQ(frame->GetAlpha(62, 101), 0);
    }

    // The body's frames are there: replaced only with --force. Another body
    // beside them does not stand in the way.
    const auto again = dir_ / "out" / "x";
    // This folder already holds the frames from the first round of the loop above, so the export
    // has something to refuse.
    const std::vector<std::string> exportAgain = {"anim-export", Dir(), "--body", "400", "--out", again.string()};
    auto refused = Cli(exportAgain);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("give --force"), std::string::npos) << refused.err;
    auto forced = exportAgain;
    forced.push_back("--force");
    EXPECT_EQ(Cli(forced).status, 0);
    // A single byte is enough to stand for a frame of body 401, since the export only has to leave
    // it alone.
    test::WriteFileBytes(dir_ / "body401/Anim/00001/A_35175/000.png", {0});
    EXPECT_EQ(Cli({"anim-export", Dir(), "--body", "400", "--out", (dir_ / "body401").string()}).status, 0);

    // Errors: no entries of the body, a bad body, a source that cannot be
    // read, a file where a folder must go.
    test::WriteFileBytes(dir_ / "blocked", {0});
    // The checks after the loop pick cases 0, 4 and 5 by index, so new ones belong at the end.
    const std::vector<std::vector<std::string>> failures = {
        {"anim-export", Dir(), "--body", "401", "--out", (dir_ / "o").string()},
        {"anim-export", Dir(), "--body", "-1", "--out", (dir_ / "o").string()},
        {"anim-export", Dir(), "--body", "x", "--out", (dir_ / "o").string()},
        {"anim-export", Dir(), "--out", (dir_ / "o").string()},
        {"anim-export", (dir_ / "missing.uop").string(), "--body", "400", "--out", (dir_ / "o").string()},
        {"anim-export", Dir(), "--body", "400", "--out", (dir_ / "blocked").string()},
    };
    for (const auto &args : failures) {
        auto r = Cli(args);
        EXPECT_EQ(r.status, 1) << args[1] << " " << args[3];
        EXPECT_FALSE(r.err.empty());
        // No summary may appear on stdout when the command fails, or a script could take it for
        // success.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // 35175 to 35349 are the 175 entries of one body from 400 on.
    EXPECT_NE(Cli(failures[0]).err.find("no animation of body 401 (entries 35175 to 35349)"), std::string::npos);
    EXPECT_NE(Cli(failures[4]).err.find("missing.uop"), std::string::npos);
    EXPECT_NE(Cli(failures[5]).err.find("blocked"), std::string::npos);
}

TEST_F(ClientFolder, FrameContainersServeAnimationsLikeAnimMul)
{
    // Body 400, action 0 in a frame container: five directions of the
    // fixture's entry. The folder holds no Anim.mul.
    const std::vector<Bytes> directions(5, anim_);
    // The container holds one block for a whole action with its five directions, unlike Anim.mul,
    // which has an entry for each direction.
    auto frames = AnimFramesFromClassicEntries(0, directions);
    ASSERT_TRUE(frames) << frames.error();
    const std::vector<PackageWriteEntry> entries = {
        {PackageNameHash(AnimFrameEntryName(400, 0)), *frames, PackageCompression::Zlib}};
    // A folder of its own, apart from the fixture's, so that the frames can come from the
    // container alone.
    test::TempDir client;
    ASSERT_TRUE(WritePackageContainer(client / "AnimationFrame1.uop", entries));

    auto ls = Cli({"ls", "anim", "--originals", client.Path().string()});
    ASSERT_EQ(ls.status, 0) << ls.err;
    // Their sizes are known only once converted.
    EXPECT_EQ(ls.out, "35000\t\n35001\t\n35002\t\n35003\t\n35004\t\n");
    // Five directions of two frames make 10 files.
    auto extract = Cli({"extract", "anim", "--originals", client.Path().string(), "--out", (client / "x").string()});
    ASSERT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(extract.out, "10 files written, 0 entries skipped\n");

    // anim-export of the container itself or of its folder: told from a
    // UOPatch file by its magic, and the same pictures as from Anim.mul.
    auto fromPair = Cli({"anim-export", Dir(), "--body", "400", "--out", (client / "pair").string()});
    // This export from Anim.mul is the measure for the comparison below, so it has to succeed
    // first.
    ASSERT_EQ(fromPair.status, 0) << fromPair.err;
    for (const auto &source : {client / "AnimationFrame1.uop", client.Path()}) {
        // The file name and the folder name differ, so the two exports do not meet in one folder
        // and need no --force.
        const auto out = client / ("out-" + source.filename().string());
        auto r = Cli({"anim-export", source.string(), "--body", "400", "--out", out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "10 files written from 5 entries\n");
        for (const char *frame : {"000.png", "001.png"})
            EXPECT_EQ(test::ReadFileBytes(out / "Anim/00000/A_35000" / frame),
                      test::ReadFileBytes(client / "pair/Anim/00000/A_35000" / frame));
    }
}

TEST_F(ClientFolder, PngLevelChangesTheFilesButNotThePictures)
{
    // An entry of many colours, whose image data the levels pack differently.
    Picture varied(40, 60);
    // The colours stay within a byte: x * 6 reaches 234 and y * 4 reaches 236, while x * y grows
    // to 2301 and is wrapped.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            varied.SetPixel(x, y,
                            Rgb{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 4),
                                static_cast<std::uint8_t>((x * y) % 256)});
    test::WriteSparsePair(dir_ / "ART.MUL", dir_ / "artidx.mul", 16384 + 1, {{16384 + 0, *EncodeItemArt(varied), 0}});

    struct Case {
        std::vector<std::string> args;
        const char *file;
    };
    // The output folder and level are added by run. --force is needed because the cases share one
    // folder per level, and the second and third write the same files.
    const Case cases[] = {
        {{"extract", "art", "--originals", Dir(), "--force"}, "Art/00000.png"},
        {{"extract", "anim", "--originals", Dir(), "--force"}, "Anim/00000/A_35000/001.png"},
        {{"anim-export", Dir(), "--body", "400", "--force"}, "Anim/00000/A_35000/001.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // An empty level leaves --png-level out, which gives the default. The result is the bytes
        // of the one file the case names.
        auto run = [&](const std::string &level) {
            const auto out = dir_ / ("out-" + level);
            auto args = c.args;
            args.insert(args.end(), {"--out", out.string()});
            if (!level.empty()) args.insert(args.end(), {"--png-level", level});
            auto r = Cli(args);
            EXPECT_EQ(r.status, 0) << r.err;
            return test::ReadFileBytes(out / c.file);
        };
        const Bytes standard = run("");
        // Holds the default at level 7.
        EXPECT_EQ(run("7"), standard);
        // Level 0 packs nothing, so its file must be larger than the standard one.
        const Bytes stored = run("0");
        EXPECT_GT(stored.size(), standard.size());
        auto picture = DecodeImage(standard, ImageFormat::Png);
        ASSERT_TRUE(picture.ok()) << picture.error();
        // Different bytes show that the level reached the encoder; equal pixels show that it
        // changed nothing but the packing.
        for (const char *level : {"0", "1", "12"}) {
            const Bytes bytes = run(level);
            EXPECT_NE(bytes, standard) << level;
            auto decoded = DecodeImage(bytes, ImageFormat::Png);
            ASSERT_TRUE(decoded.ok()) << level << ": " << decoded.error();
            EXPECT_TRUE(*decoded == *picture) << level;
        }
    }

    // One above and one below the range, a word, a fraction, and a number too large for 64 bits,
    // which must be refused and not wrap round into the range.
    for (const char *level : {"13", "-1", "x", "7.5", "99999999999999999999"}) {
        for (std::vector<std::string> args : {std::vector<std::string>{"extract", "art", "--originals", Dir()},
                                              std::vector<std::string>{"anim-export", Dir(), "--body", "400"}}) {
            args.insert(args.end(), {"--out", (dir_ / "refused").string(), "--png-level", level});
            auto r = Cli(args);
            EXPECT_EQ(r.status, 1) << args[0] << " " << level;
            EXPECT_NE(r.err.find("--png-level takes a number from 0 to 12"), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
    }
    // Checked once for both commands and the whole list of levels: not one of the refusals may
    // have created the folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "refused"));
}

TEST_F(ClientFolder, ErrorsExitWithStatusOne)
{
    // In order: no --originals, an unknown kind, a kind whose files are absent, a kind that
    // extract does not handle, and no --out.
    const std::vector<std::vector<std::string>> cases = {
        {"ls", "verdata"},
        {"ls", "bogus", "--originals", Dir()},
        {"ls", "sound", "--originals", Dir()}, // no sound files in the folder
        {"extract", "hues", "--originals", Dir(), "--out", Dir()},
        {"extract", "art", "--originals", Dir()},
    };
    for (const auto &args : cases) {
        auto r = Cli(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
    // A damaged patch file is refused.
    auto bytes = test::ReadFileBytes(dir_ / "verdata.MUL");
    // The first byte belongs to the record count, so the file now claims 200 records where it has
    // four.
    bytes[0] = 200;
    test::WriteFileBytes(dir_ / "verdata.MUL", bytes);
    auto r = Cli({"ls", "verdata", "--originals", Dir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
}

// A table a few bytes longer than any client's is listed to that length, row
// by row; the warning goes to stderr and the command succeeds.
TEST(LsTables, TablesLongerThanAnyClientsAreListedToThatLength)
{
    test::TempDir dir;
    struct Case {
        const char *kind;
        const char *file;
        std::size_t size;
        std::size_t lines;
        const char *ignored;
    };
    // The expected line count is the most a table can hold, except for animdata, where an item
    // with a count of 0 has no line and a single item is given one.
    const Case cases[] = {
        {"radarcol", "RadarCol.mul", COriginalRadarCol::kMaxBytes + 3, COriginalRadarCol::kMaxWords,
         "the 3 bytes after it were ignored.\n"},
        {"hues", "hues.mul", HueLayout::kMaxFileSize + 5, HueLayout::kMaxHues, "the 5 bytes after it were ignored.\n"},
        {"animdata", "AnimData.mul", COriginalArtAnim::kMaxFileSize + 1, 1, "the 1 bytes after it were ignored.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Bytes table(c.size, 0);
        // Choosing the last item shows that the listing reaches the very end of the permitted size
        // and that the extra byte does not shift it.
        if (std::string(c.kind) == "animdata") table[COriginalArtAnim::kMaxFileSize - 3] = 1; // the last item's count
        test::WriteFileBytes(dir / c.file, table);
        auto r = Cli({"ls", c.kind, "--originals", dir.Path().string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.lines);
        // rfind with position 0 matches at the start only, so nothing may come before the warning.
        EXPECT_EQ(r.err.rfind("warning: " + (dir / c.file).string() + " is " + std::to_string(c.size) + " bytes", 0),
                  0u)
            << r.err;
        // Without this the subtraction below could wrap round on a short message, and substr would
        // throw.
        ASSERT_GE(r.err.size(), std::strlen(c.ignored));
        EXPECT_EQ(r.err.substr(r.err.size() - std::strlen(c.ignored)), c.ignored);
        // One warning for the table, not one for each extra byte.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
}

TEST(LsTables, RealClientTables)
{
    const auto folder = test::FixturePath("real-client");
    for (const char *name : {"tiledata.mul", "radarcol.mul", "hues.mul", "animdata.mul"})
        if (!std::filesystem::exists(folder / name)) GTEST_SKIP() << test::MissingFixture(folder / name);
    struct Case {
        const char *kind;
        std::size_t lines;
        std::size_t fields;
        std::string firstLine;
    };
    // The line counts come from the file layouts: 512 groups of 32 items are 16384, 163768 bytes
    // of 2-byte words are 81884, and 265500 bytes in groups of 708 with 8 hues each are 3000.
    const Case cases[] = {
        {"tiledata", 512 * 32, 16, "0\tunused\t04000000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tUnknown3\t"},
        {"radarcol", 163768 / 2, 2, "0\t16/16/16"},
        // Some hue names hold tabs and line breaks; they come out escaped.
        {"hues", 265500 / 708 * 8, 4, "0\t\t0\t0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        auto r = Cli({"ls", c.kind, "--originals", folder.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.lines);
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.firstLine);
        // The number of cells is one more than the number of tabs, so an unescaped tab in a name
        // would show up here. The empty layer behind the last tab counts as well.
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            ASSERT_EQ(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1, c.fields) << line;
    }
    // Kept out of the table above because its plain lines are laid out with labels and spaces and
    // have no tab-separated fields.
    auto animdata = Cli({"ls", "animdata", "--originals", folder.string()});
    ASSERT_EQ(animdata.status, 0);
    EXPECT_EQ(animdata.out.rfind("#000060   Count: 002   Interval:008   Start:001   Frm:1/0/1/0/0/0/0\n", 0), 0u);
}

// A newer client's tables: the wide tiledata with its 64-bit flags, and the
// multis of 16-byte rows listed component by component.
TEST(LsTables, NewerClientTables)
{
    const auto folder = test::FixturePath("real-client-hs");
    if (!std::filesystem::exists(folder / "tiledata.mul"))
        GTEST_SKIP() << test::MissingFixture(folder / "tiledata.mul");
    auto r = Cli({"ls", "tiledata", "--originals", folder.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The notes about the layout go to stderr, which leaves stdout with nothing but rows.
    EXPECT_EQ(r.err, "TileData.mul: the newer clients' layout (64-bit flags, item entries of 41 bytes), 65536 items\n");
    EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), 65536u);
    EXPECT_EQ(r.out.rfind("0\t\t0000000000000000\t", 0), 0u);
    // The newline in front makes the match begin at an item number; without it, item 11 or 21
    // could match as well.
    EXPECT_NE(r.out.find("\n1\tnodraw\t0000000000020000\t"), std::string::npos);
    EXPECT_NE(r.out.find("\n2\tankh\t000000000400A040\t"), std::string::npos);
    EXPECT_NE(r.out.find("\n411\twood post\t0000001000006050\t"), std::string::npos);

    auto full = Cli({"ls", "tiledata", "--originals", folder.string(), "--full"});
    ASSERT_EQ(full.status, 0) << full.err;
    std::istringstream lines(full.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // Has to stop the test on failure, since the rows below are picked by index up to 65535.
    ASSERT_EQ(rows.size(), 65536u);
    for (const std::string &row : {rows[0], rows[411], rows[65535]})
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t') + 1, 16) << row;
    // Number, name, flags, weight, quality, unknown1, unknown2, quantity,
    // animation, unknown3, hue, unknown4, value, height, flag names, layer.
    EXPECT_EQ(rows[411], "411\twood post\t0000001000006050\t255\t0\t0\t0\t0\t0\t0\t0\t0\t0\t16\t"
                         "Wall,Impassable,No Shoot,Article A,NoShadow\t");
    // The eleventh hexadecimal digit from the right is 1, which is bit 40, and the next check
    // expects its name.
    EXPECT_NE(rows[15962].find("\tmast\t0000010000024040\t"), std::string::npos);
    EXPECT_NE(rows[15962].find("MultiMovable"), std::string::npos);
    // A flag without a name of its own is shown by its bit number instead of being dropped.
    EXPECT_NE(rows[40770].find("Bit 39"), std::string::npos);
    EXPECT_NE(rows[14].find("\tWall,Impassable,Window,Article A,Light Source"), std::string::npos) << rows[14];

    auto multis = Cli({"ls", "multi", "--originals", folder.string()});
    ASSERT_EQ(multis.status, 0) << multis.err;
    EXPECT_EQ(multis.err, "source: " + (folder / "multi.idx").string() + "\nMulti.mul: component rows of 16 bytes\n");
    // Without --full there is a line for each multi, 800 here; with it there is one for each
    // component, 62177.
    EXPECT_EQ(static_cast<std::size_t>(std::count(multis.out.begin(), multis.out.end(), '\n')), 800u);
    auto components = Cli({"ls", "multi", "--originals", folder.string(), "--full"});
    ASSERT_EQ(components.status, 0) << components.err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(components.out.begin(), components.out.end(), '\n')), 62177u);
    // The -4 shows that the offsets of a component are read as signed numbers; unsigned, it would
    // be 65532.
    EXPECT_EQ(components.out.rfind("0\t16093\t0\t0\t0\t0\n0\t15950\t1\t4\t0\t0\n0\t16046\t0\t-4\t0\t0\n", 0), 0u);

    // The option is refused for kinds it does not apply to, not ignored.
    auto wrong = Cli({"ls", "art", "--originals", folder.string(), "--full"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("--full is for tiledata and multi"), std::string::npos) << wrong.err;
}

TEST(LsTables, ClassicTiledataNamesItsLayout)
{
    const auto folder = test::FixturePath("real-client");
    if (!std::filesystem::exists(folder / "tiledata.mul"))
        GTEST_SKIP() << test::MissingFixture(folder / "tiledata.mul");
    auto r = Cli({"ls", "tiledata", "--originals", folder.string(), "--full"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The wide entry of 41 bytes is this one of 37 with 4 more for the flags.
    EXPECT_EQ(r.err, "TileData.mul: the classic layout (32-bit flags, item entries of 37 bytes), 16384 items\n");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "0\tunused\t04000000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tUnknown3\t");
}

TEST(CompileCommand, ClientVersionIsParsedStrictly)
{
    test::TempDir dir;
    // Too few parts, a word, too many parts and a negative part: exactly four plain numbers are
    // wanted.
    for (const char *bad : {"7.0.9", "seven", "7.0.9.0.0", "7.0.9.-1"}) {
        // Neither the project file nor any client file exists here, so a message about the version
        // shows that it is checked before they are opened.
        auto r = Cli({"compile", (dir / "p.qnl").string(), "--originals", dir.Path().string(), "--out",
                      (dir / "out").string(), "--client-version", bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find("--client-version: \"" + std::string(bad) + "\" is not a client version"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("such as 7.0.9.0"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    }
}

} // namespace
} // namespace quarnel
