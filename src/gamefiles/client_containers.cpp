/*
 * Finds the package container that belongs to a patch file number and writes copies of containers
 * with the project's entries merged in. Where one record makes one entry, ClientContainerEntry
 * turns a patch into a name hash and bytes, and WritePatchedClientContainer hands the results to
 * the package writer. Animations take a path of their own, on which the classic entries of several
 * directions are merged with the client's into a single frame entry. Both writers first pass their
 * input through KeptClientEntries and build their replacements before the first copy is written.
 */
#include "gamefiles/client_containers.h"

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block_anim.h"
#include "gamefiles/anim_frame_container.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/verdata.h"

#include <array>
#include <map>
#include <string>

namespace quarnel {

namespace {

// Classic row: u16 item, i16 x, i16 y, i16 z, u32 flags.
constexpr std::size_t kClassicRowSize = COriginalMulti::kOwnRecordSize;
// The collection's flags word: 0 a visible part, 1 an invisible one.
constexpr std::uint16_t kCollectionInvisible = 1;

// Uses the error_code overload, so a path that cannot be examined counts as no file instead of
// throwing.
bool IsRegularFile(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// Null has two causes here: the number is not in the table of client pairs, or its kind has no
// container. Callers treat both alike.
const ContainerLayout *ClientContainerOf(std::int32_t fileId)
{
    const ClientPair *pair = ClientPairOf(fileId);
    return pair ? KindInfo(pair->kind).container : nullptr;
}

std::optional<std::filesystem::path> FindClientContainer(const std::filesystem::path &folder, std::int32_t fileId)
{
    const ContainerLayout *layout = ClientContainerOf(fileId);
    if (!layout || folder.empty()) return std::nullopt;
    auto path = FindFileNoCase(folder, layout->fileName);
    if (!IsRegularFile(path)) return std::nullopt;
    return path;
}

Bytes MultiCollectionEntry(std::uint32_t number, std::span<const std::uint8_t> rows)
{
    // Whole rows only: 30 bytes of 12-byte rows give a count of 2, and the last 6 bytes are never
    // read. An output row takes 14 bytes, five 16-bit fields and one 32-bit count, after the
    // 8-byte head, so those two rows make 36 bytes.
    const std::size_t count = rows.size() / kClassicRowSize;
    Bytes out;
    out.reserve(8 + count * 14);
    ByteWriter w(out);
    w.U32(number);
    w.U32(static_cast<std::uint32_t>(count));
    ByteReader r(rows.first(count * kClassicRowSize));
    for (std::size_t i = 0; i < count; ++i) {
        w.U16(r.U16()); // item
        // The signed coordinates are carried over as raw 16-bit patterns, so a negative value such
        // as -1 goes through as 0xFFFF and keeps its meaning.
        w.U16(r.U16()); // x
        w.U16(r.U16()); // y
        w.U16(r.U16()); // z
        // The 32-bit flags are read whole even though only their being zero matters; reading less
        // would leave the next row starting in the middle of this one.
        w.U16(r.U32() == 0 ? kCollectionInvisible : 0);
        w.U32(0); // no cliloc numbers
    }
    return out;
}

Result<PackageWriteEntry> ClientContainerEntry(std::int32_t fileId, std::int64_t record, const PatchRecord &patch)
{
    const ContainerLayout *layout = ClientContainerOf(fileId);
    if (!layout) return Fail(Format("Entries of file %d have no container to go into.", fileId));
    auto bytes = PatchRecordBytes(patch);
    if (!bytes) return Fail(bytes.error());
    const auto number = static_cast<std::uint32_t>(record);
    PackageWriteEntry entry;
    // The layout fills a span of hashes for a run of numbers. The span here is one long and lies
    // over entry.hash, so the hash of this single number goes straight into the entry.
    layout->entryHashes(number, {&entry.hash, 1});
    // A gump's size is known only from patch.extra, so it has to be put in front of the bytes
    // here. Multi rows are laid out anew, and other kinds go in as the patch holds them.
    if (fileId == VerdataFile::GumpArt)
        entry.data = PackagedEntryBytes(PackagedKind::Gump, *bytes, patch.extra);
    else if (fileId == VerdataFile::Multi) {
        entry.data = MultiCollectionEntry(number, *bytes);
        entry.compression = PackageCompression::Zlib;
    } else
        entry.data = std::move(*bytes);
    return entry;
}

Result<ClientCopyReport> WritePatchedClientContainer(std::int32_t fileId, const std::filesystem::path &in,
                                                     const std::filesystem::path &out,
                                                     std::vector<ClientCopyEntry> entries)
{
    auto kept = KeptClientEntries(in, std::move(entries));
    if (!kept) return Fail(kept.error());
    PackageContainer container;
    if (auto status = container.Open(in); !status) return Fail(status.error());
    std::vector<PackageWriteEntry> replacements;
    replacements.reserve(kept->size());
    for (const ClientCopyEntry &entry : *kept) {
        auto made = ClientContainerEntry(fileId, entry.record, entry.patch);
        if (!made) return Fail(in.filename().string() + ": " + made.error());
        replacements.push_back(std::move(*made));
    }
    const auto before = static_cast<std::int64_t>(container.Entries().size());
    std::int64_t added = 0;
    // Looks each hash up in the source container to tell additions from replacements. With 1000
    // entries before and three replacements, one of them under a new name, the report says 1000
    // before and 1001 after.
    for (const PackageWriteEntry &entry : replacements)
        if (!container.Find(entry.hash)) ++added;
    if (auto status = WritePatchedPackageContainer(container, out, replacements); !status) return Fail(status.error());
    return ClientCopyReport{static_cast<int>(replacements.size()), before, before + added};
}

Result<ClientCopyReport> WritePatchedAnimFrameContainers(std::span<const std::filesystem::path> frames,
                                                         const std::filesystem::path &outFolder,
                                                         std::vector<ClientCopyEntry> entries,
                                                         std::vector<std::string> &written)
{
    // The first container is needed below in two ways: its name goes into error messages, and it
    // takes the entries no container holds yet.
    if (frames.empty()) return Fail("There is no animation frame container to copy the animations into.");
    auto kept = KeptClientEntries(frames.front(), std::move(entries));
    if (!kept) return Fail(kept.error());
    // The given directions of each body and action.
    using Directions = std::array<const PatchRecord *, AnimFrameLayout::kDirections>;
    // Holds pointers into the patches of kept, which must therefore stay unchanged while groups is
    // in use. A new key starts with null pointers, and a null later means that the direction was
    // not given. The map's order also makes the order of the entries independent of the input.
    std::map<std::pair<std::uint32_t, std::uint32_t>, Directions> groups;
    for (const ClientCopyEntry &entry : *kept) {
        const auto place = AnimPlaceOfEntry(entry.record);
        // One entry without a usable place ends the whole run, before a container is opened or a
        // copy written. The check also keeps the numbers used for the key and the entry name
        // within their limits.
        if (!place || place->body >= 1000000 || place->action >= static_cast<int>(AnimFrameLayout::kMaxActions))
            return Fail(Format("%s: animation entry %lld has no place in a frame container",
                               frames.front().filename().string().c_str(), static_cast<long long>(entry.record)));
        groups[{static_cast<std::uint32_t>(place->body), static_cast<std::uint32_t>(place->action)}]
              [static_cast<std::size_t>(place->direction)] = &entry.patch;
    }

    std::vector<PackageContainer> containers(frames.size());
    ClientCopyReport report;
    for (std::size_t c = 0; c < frames.size(); ++c) {
        if (auto status = containers[c].Open(frames[c]); !status) return Fail(status.error());
        report.recordsBefore += static_cast<std::int64_t>(containers[c].Entries().size());
    }
    // Starts equal to the count before and grows only for a body and action that none of the
    // containers hold, since a replacement leaves the count as it is.
    report.recordsAfter = report.recordsBefore;
    std::vector<std::vector<PackageWriteEntry>> replacements(frames.size());
    for (const auto &[key, given] : groups) {
        const auto [body, action] = key;
        // Named by the body's own number and action: clients whose
        // AnimationSequence.uop sends this action of the body to another
        // action read that other entry, not this one.
        const std::string name = AnimFrameEntryName(body, action);
        const std::uint64_t hash = PackageNameHash(name);
        // The search stops at the first container that holds the name, so the order of frames
        // decides which copy is replaced. Without a hit into stays 0, which sends the new entry to
        // the first container.
        std::size_t into = 0;
        const PackageEntry *original = nullptr;
        for (std::size_t c = 0; c < containers.size() && !original; ++c)
            if ((original = containers[c].Find(hash))) into = c;
        // A direction neither given nor in the client's entry has no frames.
        std::array<Bytes, AnimFrameLayout::kDirections> directions;
        directions.fill(Bytes(AnimLayout::kFrameTableStart + 4, 0));
        const std::string where = Format("%s: body %u, action %u (entry %s)", frames[into].filename().string().c_str(),
                                         body, action, name.c_str());
        if (original) {
            auto bytes = containers[into].Read(*original);
            if (!bytes) return Fail(bytes.error());
            auto theirs = ClassicAnimEntriesFromFrames(*bytes);
            if (!theirs) return Fail(Format("%s: %s", where.c_str(), theirs.error().c_str()));
            directions = std::move(*theirs);
        } else
            ++report.recordsAfter;
        // The given directions go on last, over the client's own. With directions 0 and 3 given
        // and an entry present, those two are replaced and the others keep the client's frames; in
        // the opposite order the project's frames would be lost.
        for (std::size_t d = 0; d < given.size(); ++d) {
            if (!given[d]) continue;
            auto bytes = PatchRecordBytes(*given[d]);
            if (!bytes) return Fail(bytes.error());
            directions[d] = std::move(*bytes);
        }
        auto made = AnimFramesFromClassicEntries(static_cast<std::uint16_t>(action), directions);
        if (!made) return Fail(Format("%s: %s", where.c_str(), made.error().c_str()));
        // The writer does not make the second compression stage: an entry
        // stored that way is replaced by a zlib one, which clients also read.
        const bool compressed = original && original->compression != PackageCompression::None;
        replacements[into].push_back(
            {hash, std::move(*made), compressed ? PackageCompression::Zlib : PackageCompression::None});
        // Counts frame entries, not classic ones: several directions of the same body and action
        // add 1 together.
        ++report.entriesAdded;
    }
    // Runs only after the entries for all containers were built, so one that cannot be converted
    // stops the run before a copy is made. A name joins written once its copy is done, and after a
    // failure the list holds just the copies finished by then.
    for (std::size_t c = 0; c < containers.size(); ++c) {
        if (replacements[c].empty()) continue;
        if (auto status =
                WritePatchedPackageContainer(containers[c], outFolder / frames[c].filename(), replacements[c]);
            !status)
            return Fail(status.error());
        written.push_back(frames[c].filename().string());
    }
    return report;
}

} // namespace quarnel
