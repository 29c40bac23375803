#pragma once
// The newer clients' package containers seen from the compile: which
// container holds a kind, and patched copies of one with the project's
// entries added or replaced under their names, for clients that read the
// container in place of the index/data pair.

#include "base/result.h"
#include "gamefiles/client_pairs.h"
#include "gamefiles/package_container.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

struct ContainerLayout;

// The container of a patch file number (artLegacyMUL.uop, ...); null for
// the kinds without one the compile can patch (animations live in frame
// containers of another layout).
const ContainerLayout *ClientContainerOf(std::int32_t fileId);
// The container in folder, found without regard to case; none when absent.
std::optional<std::filesystem::path> FindClientContainer(const std::filesystem::path &folder, std::int32_t fileId);

// A multi collection entry of one multi from classic 12-byte component rows
// (u16 item, i16 x, y, z, u32 flags): u32 number, u32 row count, then rows of
// u16 item, i16 x, y, z, u16 flags, u32 cliloc count 0. A classic flag 0 (an
// invisible part) becomes 1, any other 0 (visible), as the common packer maps
// them. Bytes after the last whole row are dropped.
Bytes MultiCollectionEntry(std::uint32_t number, std::span<const std::uint8_t> rows);

// The container entry an entry of the kind takes at record (art: land
// tiles, then items from 0x4000): its name's hash and bytes. Multis are
// zlib-compressed, as the clients' own multi collection is.
Result<PackageWriteEntry> ClientContainerEntry(std::int32_t fileId, std::int64_t record, const PatchRecord &patch);

// Writes out as a copy of the container in with the entries added, or put
// in place of the entries of the same names: every other entry is copied
// byte for byte, streamed. Of an entry given twice the last stays; one
// without bytes is left out, so that the client's own stays. Written
// through a temporary file.
Result<ClientCopyReport> WritePatchedClientContainer(std::int32_t fileId, const std::filesystem::path &in,
                                                     const std::filesystem::path &out,
                                                     std::vector<ClientCopyEntry> entries);

// Writes into outFolder patched copies of the animation frame containers
// frames (AnimationFrame1.uop ..., in the order clients search them), each
// under its own file name, for the classic animation entries given (one per
// body, action and direction). The entries of a body and action become one
// frame entry: where a container holds it, its directions not given are
// kept and it is replaced in that container (compressed when it was); else
// it is added to the first container, the directions not given empty. Only
// containers that take an entry are written; every other entry is copied
// byte for byte, streamed. Of an entry given twice the last stays; one
// without bytes is left out. The names of the copies written are appended to
// written.
Result<ClientCopyReport> WritePatchedAnimFrameContainers(std::span<const std::filesystem::path> frames,
                                                         const std::filesystem::path &outFolder,
                                                         std::vector<ClientCopyEntry> entries,
                                                         std::vector<std::string> &written);

} // namespace quarnel
