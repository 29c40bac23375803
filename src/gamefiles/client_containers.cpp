#include "gamefiles/client_containers.h"

#include "base/file_io.h"
#include "base/text.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/verdata.h"

#include <string>

namespace quarnel {

namespace {

struct ContainerOf {
    std::int32_t fileId;
    const char *name;
};

constexpr ContainerOf kContainers[] = {
    {VerdataFile::Art, "artLegacyMUL.uop"},
    {VerdataFile::GumpArt, "gumpartLegacyMUL.uop"},
    {VerdataFile::Sound, "soundLegacyMUL.uop"},
    {VerdataFile::Multi, "MultiCollection.uop"},
};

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

const char *ClientContainerName(std::int32_t fileId)
{
    for (const ContainerOf &c : kContainers)
        if (c.fileId == fileId) return c.name;
    return nullptr;
}

std::optional<std::filesystem::path> FindClientContainer(const std::filesystem::path &folder, std::int32_t fileId)
{
    const char *name = ClientContainerName(fileId);
    if (!name || folder.empty()) return std::nullopt;
    auto path = FindFileNoCase(folder, name);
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
    auto bytes = PatchRecordBytes(patch);
    if (!bytes) return Fail(bytes.error());
    const auto number = static_cast<std::uint32_t>(record);
    PackageWriteEntry entry;
    switch (fileId) {
    case VerdataFile::Art:
        entry.hash = PackageNameHash(PackagedEntryName(PackagedKind::Art, number));
        entry.data = std::move(*bytes);
        break;
    case VerdataFile::GumpArt:
        entry.hash = PackageNameHash(PackagedEntryName(PackagedKind::Gump, number));
        entry.data = PackagedEntryBytes(PackagedKind::Gump, *bytes, patch.extra);
        break;
    case VerdataFile::Sound:
        entry.hash = PackageNameHash(PackagedEntryName(PackagedKind::Sound, number));
        entry.data = std::move(*bytes);
        break;
    case VerdataFile::Multi:
        entry.hash = PackageNameHash(MultiEntryName(number));
        entry.data = MultiCollectionEntry(number, *bytes);
        entry.compression = PackageCompression::Zlib;
        break;
    default:
        return Fail(Format("Entries of file %d have no container to go into.", fileId));
    }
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
