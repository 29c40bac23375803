/*
 * Builds animation data in two forms, the Anim.mul and Anim.idx pair and frame containers, and
 * checks that both are read as the same classic entries. Generated bodies are written in each
 * form, then compared by entry bytes, by extracted pictures and by what the importer exports.
 * Further tests cover the sequence that lets one action show another's frames, the merging of
 * frame palettes into one per direction, and the refusal of damaged entries. The helpers that
 * write entries by hand fix the byte offsets which the damage cases then overwrite.
 */
#include "gamefiles/anim_frame_container.h"

#include "blocks/anim_test_data.h"
#include "gamefiles/anim_importer.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

using Directions = std::vector<Bytes>;

// The classic entries of a body: per action, five directions of frames of
// their own sizes and colours.
std::map<int, Directions> BodyEntries(int actions, int frames, int seed)
{
    // The first size runs from 2 to 6, the second from 3 to 6 and the colour index from 1 to 250.
    // With seed 1, action 1, direction 2 and frame 3 that gives 2, 4 and 22, so frames mixed up
    // between actions or directions are likely to show.
    std::map<int, Directions> out;
    for (int a = 0; a < actions; ++a) {
        for (int d = 0; d < 5; ++d) {
            std::vector<test::AnimFrame> list;
            for (int k = 0; k < frames; ++k)
                list.push_back(test::SolidFrame(static_cast<std::int16_t>(2 + (a + k + seed) % 5),
                                                static_cast<std::int16_t>(3 + (d + k) % 4),
                                                static_cast<std::uint8_t>(1 + (seed * 7 + a * 5 + d * 3 + k) % 250)));
            auto palette = test::TestPalette();
            // The direction stays below 16, so no two pairs of action and direction collide:
            // action 2, direction 3 gives 0x1023. A palette taken from the wrong direction would
            // then fail the byte comparison.
            palette[1] = static_cast<std::uint16_t>(0x1000 + a * 16 + d); // each direction its own
            out[a].push_back(test::BuildAnimEntry(list, palette));
        }
    }
    return out;
}

// Entries are keyed by action number, and each action must have five, one per direction, because
// WriteAnimPair indexes them 0 to 4.
struct Body {
    std::uint32_t body;
    std::map<int, Directions> actions;
};

// Anim.mul and Anim.idx holding the bodies.
void WriteAnimPair(const std::filesystem::path &folder, const std::vector<Body> &bodies)
{
    // Ordered by entry number, which the walk below relies on. The pointers refer into the bodies,
    // so those must outlive the map.
    std::map<std::int32_t, const Bytes *> byEntry;
    for (const Body &b : bodies)
        for (const auto &[action, directions] : b.actions)
            for (int d = 0; d < 5; ++d)
                byEntry[*AnimEntryNumber(b.body, action, d)] = &directions[static_cast<std::size_t>(d)];
    Bytes mul, idx;
    ByteWriter m(mul), x(idx);
    // Needs at least one entry; rbegin of an empty map must not be read.
    const std::int32_t last = byEntry.rbegin()->first;
    // A record's place in the index is its entry number, so numbers without data still need a
    // record, or the later ones would shift.
    for (std::int32_t n = 0; n <= last; ++n) {
        const auto it = byEntry.find(n);
        if (it == byEntry.end()) {
            PutIndexRecord(x, {});
            continue;
        }
        // The size of the data so far is this entry's offset, so the record has to be written
        // before the entry is appended. After a first entry of 100 bytes, the second is at 100.
        PutIndexRecord(x, {static_cast<std::int32_t>(mul.size()), static_cast<std::int32_t>(it->second->size()), 0});
        m.Append(*it->second);
    }
    test::WriteFileBytes(folder / "Anim.mul", mul);
    test::WriteFileBytes(folder / "Anim.idx", idx);
}

// A frame container of the bodies, written by our own writers.
Bytes FrameContainer(const std::vector<Body> &bodies)
{
    std::vector<PackageWriteEntry> entries;
    for (const Body &b : bodies)
        for (const auto &[action, directions] : b.actions) {
            // The five classic directions of an action become a single container entry, found
            // later by the hash of a name made from body and action.
            auto frames = AnimFramesFromClassicEntries(static_cast<std::uint16_t>(action), directions);
            EXPECT_TRUE(frames) << frames.error();
            entries.push_back({PackageNameHash(AnimFrameEntryName(b.body, static_cast<std::uint32_t>(action))), *frames,
                               PackageCompression::Zlib});
        }
    auto bytes = PackageContainerBytes(entries, 10);
    EXPECT_TRUE(bytes) << bytes.error();
    return *bytes;
}

// Every file under a folder, by relative path.
std::map<std::string, Bytes> FilesUnder(const std::filesystem::path &folder)
{
    // Keys use forward slashes and the map is sorted, so two folders compare equal whatever order
    // the file system lists them in.
    std::map<std::string, Bytes> out;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            out[std::filesystem::relative(entry.path(), folder).generic_string()] = test::ReadFileBytes(entry.path());
    return out;
}

TEST(AnimFrameContainer, ServesTheSameEntriesAsAnimMul)
{
    const std::vector<Body> people = {{400, BodyEntries(3, 4, 1)}, {402, BodyEntries(2, 3, 2)}};
    const std::vector<Body> creatures = {{12, BodyEntries(2, 5, 3)}, {250, BodyEntries(1, 2, 4)}};
    std::vector<Body> all = people;
    all.insert(all.end(), creatures.begin(), creatures.end());

    test::TempDir pairDir, frameDir;
    WriteAnimPair(pairDir.Path(), all);
    // Two containers, one named as a copied client might have it.
    test::WriteFileBytes(frameDir / "AnimationFrame1.uop", FrameContainer(people));
    test::WriteFileBytes(frameDir / "ANIMATIONFRAME2.UOP", FrameContainer(creatures));

    COriginalFiles fromPair, fromFrames;
    ASSERT_TRUE(fromPair.LoadFromFolder(OriginalKind::Anim, pairDir.Path()));
    ASSERT_TRUE(fromFrames.LoadFromFolder(OriginalKind::Anim, frameDir.Path()));
    // Shows that the two sides really come from different sources; otherwise the comparisons below
    // would hold trivially.
    ASSERT_TRUE(fromFrames.anim->FromFrameContainers());
    ASSERT_FALSE(fromPair.anim->FromFrameContainers());

    // The same entry numbers, and the same bytes: each frame takes its
    // direction's palette.
    ASSERT_EQ(fromFrames.anim->EntryCount(), fromPair.anim->EntryCount());
    for (int pos = 0; pos < fromPair.anim->EntryCount(); ++pos) {
        const std::size_t p = static_cast<std::size_t>(pos);
        ASSERT_EQ(fromFrames.anim->EntryNumber(p), fromPair.anim->EntryNumber(p));
        CBlockAnim *a = fromPair.anim->GetBlock(pos);
        CBlockAnim *b = fromFrames.anim->GetBlock(pos);
        // Stops the test before a null block is used, with the reader's own error as the message.
        ASSERT_TRUE(a && b) << fromFrames.anim->LastError();
        EXPECT_EQ(b->Data(), a->Data()) << "entry " << fromPair.anim->EntryNumber(p);
    }

    // extract anim: byte-identical pictures, of the people and creatures.
    test::TempDir outPair, outFrames;
    ASSERT_TRUE(fromPair.Extract(OriginalKind::Anim, outPair.Path(), {}));
    ASSERT_TRUE(fromFrames.Extract(OriginalKind::Anim, outFrames.Path(), {}));
    const auto pictures = FilesUnder(outPair.Path());
    // Five directions of 12 + 6 + 10 + 2 frames, one picture each, make 150 files.
    EXPECT_EQ(pictures.size(), 5u * (3 * 4 + 2 * 3 + 2 * 5 + 1 * 2));
    EXPECT_EQ(FilesUnder(outFrames.Path()), pictures);

    // The importer's export of a creature, from one container file.
    for (auto [body, file] : {std::pair{12u, "ANIMATIONFRAME2.UOP"}, std::pair{400u, "AnimationFrame1.uop"}}) {
        SCOPED_TRACE(body);
        const auto range = *AnimRangeOfBody(body);
        // Lists the entries of the body's range, selects all rows and exports them. The row count
        // goes back so that the two sources can be compared on it as well as on their files.
        auto exportFrom = [&](const std::filesystem::path &source, const std::filesystem::path &out) {
            CArrayBlockAnim unused;
            AnimImporter importer(unused);
            EXPECT_TRUE(importer.OpenSource(source, AnimIndexRangeHolding(range)));
            importer.RebuildList(range.begin, range.end, 1);
            std::vector<int> rows(importer.Rows().size());
            for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
            EXPECT_TRUE(importer.ExportSelected(rows, out));
            return rows.size();
        };
        test::TempDir a, b;
        EXPECT_EQ(exportFrom(pairDir.Path(), a.Path()), exportFrom(frameDir / file, b.Path()));
        // Two exports that wrote nothing would also be equal, so one of them must be shown to hold
        // files.
        EXPECT_FALSE(FilesUnder(a.Path()).empty());
        EXPECT_EQ(FilesUnder(b.Path()), FilesUnder(a.Path()));
    }

    // A frame container chosen as the data file (as the menu's load does)
    // reads its folder's containers.
    COriginalFiles viaFile;
    ASSERT_TRUE(viaFile.LoadAnim(frameDir / "AnimationFrame1.uop", {}));
    // The chosen file holds only 5 actions, or 25 entries; the full count of 40 proves that the
    // container beside it was read too.
    EXPECT_EQ(viaFile.anim->EntryCount(), fromPair.anim->EntryCount());

    // With the pair beside them, the pair is read.
    WriteAnimPair(frameDir.Path(), people);
    COriginalFiles both;
    ASSERT_TRUE(both.LoadFromFolder(OriginalKind::Anim, frameDir.Path()));
    EXPECT_FALSE(both.anim->FromFrameContainers());
}

// The optional count overrides the number of rows written, which lets a test claim more or fewer
// rows than there are.
Bytes SequenceEntry(std::uint32_t body, const std::vector<std::array<std::int32_t, 3>> &replacements,
                    std::optional<std::int32_t> count = std::nullopt)
{
    Bytes out;
    ByteWriter w(out);
    w.U32(body);
    w.Zeros(48);
    w.I32(count ? *count : static_cast<std::int32_t>(replacements.size()));
    // Each row takes 3 × 4 + 60 = 72 bytes, after a fixed part of 4 + 48 + 4 = 56.
    for (const auto &[from, frames, to] : replacements) {
        w.I32(from);
        w.I32(frames);
        w.I32(to);
        w.Zeros(60);
    }
    return out;
}

TEST(AnimFrameContainer, SequenceRemapsActions)
{
    const std::vector<Body> bodies = {{400, BodyEntries(3, 2, 5)}};
    const Bytes frames = FrameContainer(bodies);
    // Action 4 of body 400 shows action 1; the one with frames replaces
    // nothing, nor does one out of range.
    std::vector<PackageWriteEntry> sequence = {{PackageNameHash(AnimSequenceEntryName(400)),
                                                SequenceEntry(400, {{4, 0, 1}, {5, 7, 2}, {90, 0, 1}}),
                                                PackageCompression::Zlib}};
    const Bytes sequenceFile = *PackageContainerBytes(sequence);

    COriginalAnim anim;
    ASSERT_TRUE(anim.LoadFrameContainerBytes(std::span(&frames, 1), &sequenceFile));
    std::map<std::int32_t, int> positions;
    for (int pos = 0; pos < anim.EntryCount(); ++pos) positions[anim.EntryNumber(pos)] = pos;
    // Actions 0, 1 and 2 have frames of their own and action 4 is added by the sequence: four
    // actions of five directions. An entry for action 5 or 90 would raise the count.
    EXPECT_EQ(positions.size(), 5u * 4);
    for (int d = 0; d < 5; ++d) {
        const std::int32_t remapped = *AnimEntryNumber(400, 4, d);
        // Must stop the test when the number is missing, because the map's index operator below
        // would insert position 0 and compare the wrong block.
        ASSERT_TRUE(positions.count(remapped)) << remapped;
        EXPECT_EQ(anim.GetBlock(positions[remapped])->Data(), bodies[0].actions.at(1)[static_cast<std::size_t>(d)]);
        EXPECT_FALSE(positions.count(*AnimEntryNumber(400, 5, d)));
    }

    // The sequence entry on its own: the counts the clients read as none,
    // and damage.
    auto none = ReadAnimSequenceEntry(SequenceEntry(400, {}, 48));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->replaced.empty());
    EXPECT_TRUE(ReadAnimSequenceEntry(SequenceEntry(400, {}, 68)));
    auto read = ReadAnimSequenceEntry(SequenceEntry(7, {{4, 0, 1}, {6, 0, -1}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->body, 7u);
    // The row that leads to action -1 is dropped, leaving only 4 to 1.
    EXPECT_EQ(read->replaced, (std::vector<std::pair<int, int>>{{4, 1}}));
    // Two rows are claimed and one is there. After it come a negative count and 20 bytes, too
    // short for the fixed part of 56.
    EXPECT_FALSE(ReadAnimSequenceEntry(SequenceEntry(400, {{4, 0, 1}}, 2)));
    EXPECT_FALSE(ReadAnimSequenceEntry(SequenceEntry(400, {}, -1)));
    EXPECT_FALSE(ReadAnimSequenceEntry(Bytes(20, 0)));

    // A damaged sequence entry fails the load, naming the file and body.
    std::vector<PackageWriteEntry> damaged = {
        {PackageNameHash(AnimSequenceEntryName(400)), SequenceEntry(400, {{4, 0, 1}}, 9), PackageCompression::None}};
    const Bytes damagedFile = *PackageContainerBytes(damaged);
    COriginalAnim refused;
    // Nine rows are claimed and one is present. Unlike a damaged frame entry, which fails only
    // when its block is asked for, this refuses the whole load.
    Status status = refused.LoadFrameContainerBytes(std::span(&frames, 1), &damagedFile);
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("AnimationSequence.uop: the sequence of body 400"), std::string::npos)
        << status.error();
}

// A frame container entry by hand: frames of (frame number, palette, frame).
Bytes FramesEntry(const std::vector<std::tuple<std::uint16_t, std::vector<std::uint16_t>, test::AnimFrame>> &frames)
{
    Bytes out;
    ByteWriter w(out);
    w.Append(Bytes{'A', 'M', 'O', 'U'});
    w.Zeros(28);
    w.I32(static_cast<std::int32_t>(frames.size()));
    w.U32(40);
    // Room for the 16-byte frame headers, which the loop fills in once it knows where each frame's
    // data begins. The four bytes before it give the headers' offset, 40.
    w.Zeros(16 * frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t at = 40 + 16 * i;
        Bytes row;
        ByteWriter r(row);
        r.U16(0);
        r.U16(std::get<0>(frames[i]));
        r.Zeros(8);
        // The data offset counts from the frame's own header, not from the start of the entry, and
        // must be taken before the palette is appended. With two frames the first header is at 40
        // and its data at 72, so 32 is stored.
        r.U32(static_cast<std::uint32_t>(out.size() - at));
        std::copy(row.begin(), row.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto colour : std::get<1>(frames[i])) w.U16(colour);
        test::AppendFrame(w, std::get<2>(frames[i]));
    }
    return out;
}

TEST(AnimFrameContainer, FramesWithTheirOwnPalettesShareOne)
{
    // The palettes differ only in colour 3, so index 3 means another colour depending on the
    // frame.
    auto red = test::TestPalette(), blue = test::TestPalette();
    red[3] = 0x7C00;
    blue[3] = 0x001F;
    // Ten frames: two per direction, given out of order.
    const auto entry = FramesEntry({{1, red, test::SolidFrame(2, 2, 3)},
                                    {2, blue, test::SolidFrame(3, 1, 3)},
                                    {3, red, test::SolidFrame(1, 1, 3)},
                                    {5, red, test::SolidFrame(1, 1, 4)},
                                    {10, blue, test::SolidFrame(1, 2, 3)},
                                    {9, blue, test::SolidFrame(1, 2, 5)},
                                    {7, red, test::SolidFrame(1, 1, 6)},
                                    {8, red, test::SolidFrame(1, 1, 7)},
                                    {6, red, test::SolidFrame(1, 1, 8)},
                                    {4, red, test::SolidFrame(1, 1, 9)}});
    auto directions = ClassicAnimEntriesFromFrames(entry);
    ASSERT_TRUE(directions) << directions.error();
    // The block is returned still locked, so that its palette and frames can be read by the
    // checks.
    auto decode = [](const Bytes &data) {
        auto block = std::make_unique<CBlockAnim>();
        block->SetData(data);
        EXPECT_TRUE(block->Lock());
        return block;
    };
    // Direction 0 (frames 1 and 2): red and blue colour 3 under one palette.
    auto d0 = decode((*directions)[0]);
    ASSERT_EQ(d0->FrameCount(), 2);
    // Both frames used index 3 for different colours, so one shared palette must renumber at least
    // one of them. The checks therefore look up the colour of a pixel and do not expect a certain
    // index.
    EXPECT_EQ(d0->palette[d0->frames[0]->picture.GetIndex(0, 0)], Color16::FromWord(0x7C00));
    EXPECT_EQ(d0->palette[d0->frames[1]->picture.GetIndex(0, 0)], Color16::FromWord(0x001F));
    // Direction 4 (frames 9 and 10, given in reverse): in frame order.
    auto d4 = decode((*directions)[4]);
    ASSERT_EQ(d4->FrameCount(), 2);
    // Frame 9 used index 5 and frame 10 index 3, so the two colours also show which frame came
    // first.
    EXPECT_EQ(d4->palette[d4->frames[0]->picture.GetIndex(0, 0)], Color16::FromWord(blue[5]));
    EXPECT_EQ(d4->palette[d4->frames[1]->picture.GetIndex(0, 0)], Color16::FromWord(0x001F));
    // Direction 1 (frames 3 and 4), one palette: taken as it is.
    auto d1 = decode((*directions)[1]);
    // With nothing to merge, the palette must arrive index by index, not packed down to the
    // colours in use.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(d1->palette[static_cast<std::size_t>(i)], Color16::FromWord(red[i]));

    // A frame missing inside a direction is an empty one; at its end it is
    // left out.
    // Thirteen frames make three per direction: frame 2 (inside direction
    // 0) and frame 15 (the end of direction 4) are missing.
    std::vector<std::tuple<std::uint16_t, std::vector<std::uint16_t>, test::AnimFrame>> gaps;
    // Three per direction puts frames 1 to 3 in direction 0 and 13 to 15 in direction 4.
    for (std::uint16_t n = 1; n <= 14; ++n)
        if (n != 2) gaps.push_back({n, red, test::SolidFrame(2, 2, 4)});
    auto gapped = ClassicAnimEntriesFromFrames(FramesEntry(gaps));
    ASSERT_TRUE(gapped) << gapped.error();
    auto g0 = decode((*gapped)[0]);
    // The empty frame keeps its place, so frame 3 is still the third and does not move up to
    // second.
    ASSERT_EQ(g0->FrameCount(), 3);
    EXPECT_EQ(g0->frames[1]->Width, 0);
    EXPECT_EQ(g0->frames[2]->Width, 2);
    EXPECT_EQ(decode((*gapped)[4])->FrameCount(), 2);

    // Frames of more colours than a palette holds are refused: direction 0
    // holds two frames of 256 colours each, none shared.
    std::vector<std::tuple<std::uint16_t, std::vector<std::uint16_t>, test::AnimFrame>> many;
    for (std::uint16_t k = 0; k < 2; ++k) {
        std::vector<std::uint16_t> own(256);
        // The first palette has the even values 0 to 510 and the second the odd values 1 to 511,
        // so together they need 512 colours.
        for (int i = 0; i < 256; ++i) own[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 2 + k);
        test::AnimFrame frame{0, 1, 256, 1, {}, true};
        std::vector<std::uint8_t> pixels(256);
        for (int i = 0; i < 256; ++i) pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        // One run uses each index from 0 to 255 once, so no colour of the palette can be left out
        // as unused.
        frame.runs.push_back({0, -1, pixels, {}});
        many.push_back({static_cast<std::uint16_t>(k + 1), own, frame});
    }
    // Eight fillers bring the count to ten, two per direction. With only the two large frames,
    // each would have a direction to itself and its palette would fit.
    for (std::uint16_t k = 3; k <= 10; ++k) many.push_back({k, red, test::SolidFrame(1, 1, 3)});
    auto tooMany = ClassicAnimEntriesFromFrames(FramesEntry(many));
    ASSERT_FALSE(tooMany);
    EXPECT_NE(tooMany.error().find("more than the 256 colours"), std::string::npos) << tooMany.error();
}

TEST(AnimFrameContainer, DamagedEntriesAreRefused)
{
    const auto palette = test::TestPalette();
    const Bytes good = FramesEntry({{1, palette, test::SolidFrame(2, 2, 3)},
                                    {2, palette, test::SolidFrame(2, 2, 3)},
                                    {3, palette, test::SolidFrame(2, 2, 3)},
                                    {4, palette, test::SolidFrame(2, 2, 3)},
                                    {5, palette, test::SolidFrame(2, 2, 3)}});
    // The untouched entry must read well, so that each refusal below comes from the one change
    // made to it.
    ASSERT_TRUE(ClassicAnimEntriesFromFrames(good));
    auto put32 = [](Bytes &b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto put16 = [](Bytes &b, std::size_t at, std::uint16_t v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    struct Case {
        const char *what;
        Bytes entry;
        const char *message;
    };
    // Thirty bytes end inside the 40-byte header, before the frame count at 32.
    std::vector<Case> cases = {{"too short", Bytes(good.begin(), good.begin() + 30), "too few"}};
    // Each case starts from a fresh copy of the good entry, so the changes do not add up.
    auto with = [&](const char *what, const char *message, auto change) {
        Bytes b = good;
        change(b);
        cases.push_back({what, b, message});
    };
    // 0xFFFFFFFE is -2 as a signed number, so the count has to be read as signed and checked
    // before it is used as a size.
    with("negative count", "claims -2 frames", [&](Bytes &b) { put32(b, 32, 0xFFFFFFFE); });
    // A thousand headers of 16 bytes after the first 40 would need 16040 bytes, more than the
    // entry has.
    with("headers past the end", "run past the end", [&](Bytes &b) { put32(b, 32, 1000); });
    // Added in 32 bits, this offset and the 80 bytes of headers would wrap round to 0x40, inside
    // the entry; the check must not be fooled by that.
    with("header offset past the end", "run past the end", [&](Bytes &b) { put32(b, 36, 0xFFFFFFF0); });
    // The last four of the first header's 16 bytes, at 40 + 12, are its data offset.
    with("frame data past the end", "runs past the end", [&](Bytes &b) { put32(b, 40 + 12, 0x7FFFFFFF); });
    // Cuts the tail of the fifth frame, whose data is the last in the entry.
    with("frame without its end", "does not end", [&](Bytes &b) { b.resize(b.size() - 2); });
    with("frame number 0", "frame number 0", [&](Bytes &b) { put16(b, 40 + 2, 0); });
    // The second header begins at 40 + 16 and its number is 2 bytes in; it now repeats the first
    // frame's 1.
    with("frame number twice", "twice", [&](Bytes &b) { put16(b, 40 + 16 + 2, 1); });
    // Five frames make one per direction, so number 6 would fall into a sixth.
    with("beyond five directions", "beyond the five directions", [&](Bytes &b) { put16(b, 40 + 2, 6); });
    for (const Case &c : cases) {
        auto read = ClassicAnimEntriesFromFrames(c.entry);
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.error().find(c.message), std::string::npos) << c.what << ": " << read.error();
    }

    // Read through the original: the entry fails alone, named.
    std::vector<PackageWriteEntry> entries = {{PackageNameHash(AnimFrameEntryName(400, 0)), cases[4].entry},
                                              {PackageNameHash(AnimFrameEntryName(400, 1)), good}};
    const Bytes container = *PackageContainerBytes(entries);
    COriginalAnim anim;
    // Loading succeeds with the damaged entry inside, and its five directions are counted; the
    // frames are judged only when a block is asked for.
    ASSERT_TRUE(anim.LoadFrameContainerBytes(std::span(&container, 1), nullptr));
    ASSERT_EQ(anim.EntryCount(), 10);
    EXPECT_EQ(anim.GetBlock(0), nullptr);
    EXPECT_NE(anim.LastError().find("AnimationFrame1.uop: body 400, action 0"), std::string::npos) << anim.LastError();
    // Positions 0 to 4 belong to the damaged action 0 and 5 to 9 to action 1, which must still be
    // readable after the failure.
    EXPECT_NE(anim.GetBlock(5), nullptr);
}

} // namespace
} // namespace quarnel
