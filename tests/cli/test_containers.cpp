// ls, extract and compile over a client folder of newer clients' package
// containers, each made in the test from a classic pair: the same lines and
// the same files as from the pair, and the compile's checks against the
// containers' tables.

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "cli/cli_output.h"
#include "cli/client_pair.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/package_container.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

using Output = test::CliOutput;
using test::Cli;

// Reads whole files, so that two folders compare by content. The keys use forward slashes on each
// platform, which lets a test look up "Art/00007.png" on Windows too.
std::map<std::string, Bytes> FilesUnder(const fs::path &folder)
{
    std::map<std::string, Bytes> out;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            out[fs::relative(entry.path(), folder).generic_string()] = test::ReadFileBytes(entry.path());
    return out;
}

// Builds the same client twice: as index and data pairs in one folder, and as containers in the
// other. The tests run a command on each folder and compare the results.
class ContainerFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(PairsDir());
        fs::create_directories(PackedDir());
        // The tables a compile needs, in both folders.
        for (const char *name : {"TileData.mul", "RadarCol.mul", "Verdata.mul"})
            for (const fs::path &to : {PairsDir(), PackedDir()})
                fs::copy_file(test::TestDataPath("../golden/every_kind/client") / name, to / name);

        // Art: a land tile and items 0, 2 and 7; gumps 1 and 4; sounds 0 and
        // 3; multis 0 and 2.
        test::WriteSparsePair(PairsDir() / "Art.mul", PairsDir() / "ArtIdx.mul", 16384 + 8,
                              {{1, Bytes(2024, 0x42), 0},
                               {16384 + 0, *EncodeItemArt(test::SolidPicture(3, 2, Rgb{255, 0, 0})), 0},
                               {16384 + 2, *EncodeItemArt(test::SolidPicture(4, 4, Rgb{0, 255, 0})), 0},
                               {16384 + 7, *EncodeItemArt(test::SolidPicture(1, 5, Rgb{0, 0, 255})), 0}});
        // An encoded gump comes as data plus an extra value for its index record. Both have to be
        // written together, as the pair below does.
        const EncodedGump small = EncodeGump(test::SolidPicture(2, 3, Rgb{255, 255, 0}));
        const EncodedGump wide = EncodeGump(test::SolidPicture(9, 2, Rgb{0, 255, 255}));
        // Five records with gumps at 1 and 4, so the empty ones between must be skipped by ls, and
        // a gump number of 5 or more is beyond the table.
        test::WriteSparsePair(PairsDir() / "GumpArt.mul", PairsDir() / "GumpIdx.mul", 5,
                              {{1, small.data, small.extra}, {4, wide.data, wide.extra}});
        test::WriteSparsePair(PairsDir() / "Sound.mul", PairsDir() / "SoundIdx.mul", 4,
                              {{0, Bytes(48, 1), 1}, {3, Bytes(64, 2), 4}});
        // Kept as components rather than bytes, because the pair and the container encode them
        // differently. Number 1 is left out to make a gap.
        multis_ = {{0, {{0x4000, 0, 0, 0, 0}, {0x0100, 1, -1, 3, 1}}}, {2, {{0x3EAA, -2, 0, 0, 1}}}};
        test::WriteSparsePair(PairsDir() / "Multi.mul", PairsDir() / "Multi.idx", 3,
                              {{0, EncodeMultiComponents(multis_[0]), 0}, {2, EncodeMultiComponents(multis_[2]), 0}});

        // These calls read the pairs back from disk, so they have to come after the pairs are
        // written.
        Pack(PackagedKind::Art, "ArtIdx.mul", "Art.mul", "artLegacyMUL.uop");
        Pack(PackagedKind::Gump, "GumpIdx.mul", "GumpArt.mul", "gumpartLegacyMUL.uop");
        Pack(PackagedKind::Sound, "SoundIdx.mul", "Sound.mul", "soundLegacyMUL.uop");
        // Multis do not go through Pack: their container entries are encoded from the components
        // directly, in the container's own form.
        std::vector<PackageWriteEntry> multis;
        // An entry is stored under the hash of its name, and the name is made from the multi's
        // number.
        for (const auto &[number, components] : multis_)
            multis.push_back({PackageNameHash(MultiEntryName(static_cast<std::uint32_t>(number))),
                              EncodeMultiCollectionEntry(static_cast<std::uint32_t>(number), components),
                              PackageCompression::Zlib});
        ASSERT_TRUE(WritePackageContainer(PackedDir() / "MultiCollection.uop", multis));
    }

    // Turns one pair into a container, compressed with zlib. A failed ASSERT leaves only this
    // function and SetUp goes on, but GoogleTest then skips the test body.
    void Pack(PackagedKind kind, const char *index, const char *data, const char *container)
    {
        auto entries =
            PackageEntriesFromClassicPair(kind, PairsDir() / index, PairsDir() / data, PackageCompression::Zlib);
        // Has to hold before entries is dereferenced in the next call.
        ASSERT_TRUE(entries) << entries.error();
        ASSERT_TRUE(WritePackageContainer(PackedDir() / container, *entries));
    }

    fs::path PairsDir() const { return dir_ / "pairs"; }
    fs::path PackedDir() const { return dir_ / "packed"; }

    test::TempDir dir_;
    // Filled by SetUp and the source of both forms, so that the two folders hold the same multis.
    std::map<std::int32_t, std::vector<MultiComponent>> multis_;
};

TEST_F(ContainerFolder, LsListsTheSameLinesAndSaysWhichFileItRead)
{
    struct Case {
        const char *kind, *index, *container, *lines;
    };
    // The numbers each listing must give, with gaps left out. Items are numbered from record
    // 16384, so record 16384 + 7 is listed as 7, and the land tile at record 1 does not appear.
    const Case cases[] = {
        {"art", "ArtIdx.mul", "artLegacyMUL.uop", "0\n2\n7\n"},
        {"gump", "GumpIdx.mul", "gumpartLegacyMUL.uop", "1\n4\n"},
        {"sound", "SoundIdx.mul", "soundLegacyMUL.uop", "0\n3\n"},
        {"multi", "Multi.idx", "MultiCollection.uop", "0\n2\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const Output pair = Cli({"ls", c.kind, "--originals", PairsDir().string()});
        const Output packed = Cli({"ls", c.kind, "--originals", PackedDir().string()});
        ASSERT_EQ(pair.status, 0) << pair.err;
        ASSERT_EQ(packed.status, 0) << packed.err;
        // The numbers, then each entry's size in the file read, which for a
        // multi is the container's own form.
        auto numbersOf = [](const std::string &out) {
            // Keeps what stands before the first tab of each line and drops the size. A line with
            // no tab is kept whole.
            std::string numbers;
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);) numbers += line.substr(0, line.find('\t')) + "\n";
            return numbers;
        };
        EXPECT_EQ(numbersOf(pair.out), c.lines);
        EXPECT_EQ(numbersOf(packed.out), c.lines);
        // For the other kinds the sizes agree as well, so the complete listings must be equal.
        if (std::string(c.kind) != "multi") {
            EXPECT_EQ(packed.out, pair.out);
        }
        // Reading multis from a pair adds a line about the row size to the error stream; reading
        // the container adds none.
        const std::string rows = std::string(c.kind) == "multi" ? "Multi.mul: component rows of 12 bytes\n" : "";
        // The whole error stream is compared, so any further message would fail the test. The
        // listing on standard output stays free of the source line.
        EXPECT_EQ(pair.err, "source: " + (PairsDir() / c.index).string() + "\n" + rows);
        EXPECT_EQ(packed.err, "source: " + (PackedDir() / c.container).string() + "\n");
    }

    // A folder with neither names both.
    const Output none = Cli({"ls", "gump", "--originals", (dir_ / "none").string()});
    // The folder was never created. The message has to give the full path of the index and the
    // container's name, so the user sees both files that would have done.
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find((dir_ / "none" / "GumpIdx.mul").string() + " was not found, nor gumpartLegacyMUL.uop."),
              std::string::npos)
        << none.err;
}

TEST_F(ContainerFolder, ExtractWritesTheSameFiles)
{
    // The second pass writes into the --out folder that the first has already filled.
    for (const char *kind : {"art", "gump"}) {
        SCOPED_TRACE(kind);
        // Art and gumps go to folders of their own under the same --out.
        const Output pair =
            Cli({"extract", kind, "--originals", PairsDir().string(), "--out", (dir_ / "a").string(), "--force"});
        const Output packed =
            Cli({"extract", kind, "--originals", PackedDir().string(), "--out", (dir_ / "b").string(), "--force"});
        ASSERT_EQ(pair.status, 0) << pair.err;
        ASSERT_EQ(packed.status, 0) << packed.err;
        // The two calls have different sources and different --out folders, so the outputs can
        // only be equal if standard output names neither.
        EXPECT_EQ(packed.out, pair.out);
        EXPECT_NE(packed.err.find("source: " + PackedDir().string()), std::string::npos) << packed.err;
    }
    const auto a = FilesUnder(dir_ / "a");
    // Three items and two gumps; the land tile in the art pair is not extracted.
    EXPECT_EQ(a.size(), 5u);
    // File names carry the number padded to five digits: item 7 becomes 00007.png.
    EXPECT_TRUE(a.contains("Art/00007.png"));
    EXPECT_TRUE(a.contains("GumpArt/00004.png"));
    // EXPECT_TRUE over == instead of EXPECT_EQ, which would print the bytes of both folders on a
    // difference.
    EXPECT_TRUE(a == FilesUnder(dir_ / "b")) << "the PNG files differ";
}

TEST_F(ContainerFolder, CompileChecksEntriesAgainstTheContainersTables)
{
    // Multi 2 lies inside both tables; multi 9000 beyond both: the pair's
    // index holds 3 records, and clients look up 0x2200 multis in a
    // container (0x14000 art records and 0x10000 gumps).
    test::WriteFileText(dir_ / "parts.txt", "\n\n\n1\n256 0 0 0 1\n");
    const std::string project = (dir_ / "p.qnl").string();
    ASSERT_EQ(Cli({"new", project}).status, 0);
    for (const char *id : {"2", "9000"})
        ASSERT_EQ(Cli({"add", "multi", project, "--id", id, "--components", (dir_ / "parts.txt").string()}).status, 0);

    // Compiled without --warnings-fail, so the status stays 0 although both runs warn.
    const Output pair = Cli({"compile", project, "--originals", PairsDir().string(), "--out", (dir_ / "o1").string()});
    const Output packed =
        Cli({"compile", project, "--originals", PackedDir().string(), "--out", (dir_ / "o2").string()});
    ASSERT_EQ(pair.status, 0) << pair.err;
    ASSERT_EQ(packed.status, 0) << packed.err;
    // Here the prefix stays on the line; the checks below look for a part of the text only.
    auto warnings = [](const std::string &err) {
        std::vector<std::string> out;
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("warning: ")) out.push_back(line);
        return out;
    };
    // The patch file's gump 1280 and art 16 lie beyond the pair's small
    // indexes, not beyond the numbers a client looks up in a container.
    const auto fromPair = warnings(pair.err);
    const auto fromPacked = warnings(packed.err);
    // Each number is at or past the end of its index: gump 1280 of 5 entries, art 16 of 8 items,
    // multi 9000 of 3. Multi 2 is the last that fits and gives no warning.
    ASSERT_EQ(fromPair.size(), 3u) << pair.err;
    EXPECT_NE(fromPair[0].find("gump 1280 (0x500) is beyond the client's GumpIdx.mul, which holds 5 entries"),
              std::string::npos)
        << fromPair[0];
    EXPECT_NE(fromPair[1].find("art 16 (0x10) is beyond the client's ArtIdx.mul, which holds 8 item entries"),
              std::string::npos)
        << fromPair[1];
    EXPECT_NE(fromPair[2].find("multi 9000 (0x2328) is beyond the client's Multi.idx, which holds 3 entries"),
              std::string::npos)
        << fromPair[2];
    // Only the multi is left: 9000 is past 0x2200, which is 8704, while gump 1280 and art 16 are
    // well inside the containers' limits.
    ASSERT_EQ(fromPacked.size(), 1u) << packed.err;
    EXPECT_NE(
        fromPacked[0].find("multi 9000 (0x2328) is beyond the client's MultiCollection.uop, which holds 8704 entries"),
        std::string::npos)
        << fromPacked[0];
    // The same outputs either way.
    EXPECT_EQ(packed.out.substr(packed.out.rfind('\n', packed.out.size() - 2)),
              pair.out.substr(pair.out.rfind('\n', pair.out.size() - 2)));
}

} // namespace
} // namespace quarnel
