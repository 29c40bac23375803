#include "gamefiles/client_containers.h"

#include "base/file_io.h"
#include "base/text.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/verdata.h"

#include <string>

namespace quarnel {

namespace {

// Classic row: u16 item, i16 x, i16 y, i16 z, u32 flags.
constexpr std::size_t kClassicRowSize = COriginalMulti::kOwnRecordSize;
// The collection's flags word: 0 a visible part, 1 an invisible one.
constexpr std::uint16_t kCollectionInvisible = 1;

bool IsRegularFile(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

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

bool HasAnimationFrameContainers(const std::filesystem::path &folder)
{
    // Readers probe files 1 to 10.
    for (int n = 1; n <= 10; ++n)
        if (!folder.empty() && IsRegularFile(FindFileNoCase(folder, "AnimationFrame" + std::to_string(n) + ".uop")))
            return true;
    return false;
}

Bytes MultiCollectionEntry(std::uint32_t number, std::span<const std::uint8_t> rows)
{
    const std::size_t count = rows.size() / kClassicRowSize;
    Bytes out;
    out.reserve(8 + count * 14);
    ByteWriter w(out);
    w.U32(number);
    w.U32(static_cast<std::uint32_t>(count));
    ByteReader r(rows.first(count * kClassicRowSize));
    for (std::size_t i = 0; i < count; ++i) {
        w.U16(r.U16()); // item
        w.U16(r.U16()); // x
        w.U16(r.U16()); // y
        w.U16(r.U16()); // z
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
    entry.hash = layout->entryHash(number);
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
    for (const PackageWriteEntry &entry : replacements)
        if (!container.Find(entry.hash)) ++added;
    if (auto status = WritePatchedPackageContainer(container, out, replacements); !status) return Fail(status.error());
    return ClientCopyReport{static_cast<int>(replacements.size()), before, before + added};
}

} // namespace quarnel
