#pragma once
// The client's own index/data pairs seen from the compile: how many records
// an index holds (the numbers a client can show at all), and patched copies
// of a pair with new entries appended, for clients that do not apply every
// kind of patch entry.

#include "base/result.h"
#include "gamefiles/original_files.h"
#include "gamefiles/verdata_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

// A pair whose entries a patch file can replace, by the patch file number.
struct ClientPair {
    std::int32_t fileId = 0; // a VerdataFile number
    OriginalKind kind = OriginalKind::Art;
    const char *label = ""; // "art", "animation", "sound", "gump", "multi"
};
std::span<const ClientPair> ClientPairs();
// Null for file numbers that have no pair of their own.
const ClientPair *ClientPairOf(std::int32_t fileId);

// The record of the pair's index that an entry of the patch file's numbering
// takes: item art follows the 16384 land records, the others are their own
// numbers.
std::int64_t ClientRecordNumber(std::int32_t fileId, std::int32_t blockId);
// The first record that is not counted as an entry of the kind (the land art
// records for art), so that counts shown to users are item numbers.
std::int64_t ClientFirstCountedRecord(std::int32_t fileId);

// An index file of a client folder, or the package container that newer
// clients ship in its place, found without regard to case.
struct ClientIndexFile {
    std::filesystem::path path;
    // Whole 12-byte records of an index; for a container, the numbers a
    // client looks up in it: the kind's count (0x14000 art records, 0x10000
    // gumps and sounds, 0x2200 multis), or the container's entry count when
    // that is larger.
    std::int64_t records = 0;
};
// The index file when the folder has one, else the kind's container; none
// when it has neither (or a container that cannot be read).
std::optional<ClientIndexFile> FindClientIndex(const std::filesystem::path &folder, const ClientPair &pair);

// A copy grows an index at most to this many records (192 MB), whatever
// number an entry asks for.
inline constexpr std::int64_t kMaxClientRecords = std::int64_t{1} << 24;

struct ClientCopyEntry {
    std::int64_t record = 0;
    PatchRecord patch; // the bytes and extra, as the patch file writes them
};

struct ClientCopyReport {
    int entriesAdded = 0;
    std::int64_t recordsBefore = 0;
    std::int64_t recordsAfter = 0;
};

// The entries a copy takes, by record: of an entry given twice the last one,
// none without bytes. A record outside 0 to kMaxClientRecords is an error
// naming file.
Result<std::vector<ClientCopyEntry>> KeptClientEntries(const std::filesystem::path &file,
                                                       std::vector<ClientCopyEntry> entries);

// Writes dataOut as dataIn with the entries' bytes appended, and indexOut as
// indexIn with each entry's record pointing at its bytes; an index too short
// for an entry is extended with absent records. Everything else is copied
// byte for byte, streamed, so that memory does not follow the data file's
// size. An entry given twice takes its last bytes; an entry without bytes is
// left out, so that the client's own stays. Multi entries hold this
// program's 12-byte component rows; they are written as rows of
// multiRowSize bytes (16 for newer clients), or with 0 of the record size
// the client's multi file uses. Both files are written through temporary
// files.
Result<ClientCopyReport> WritePatchedClientPair(std::int32_t fileId, const std::filesystem::path &indexIn,
                                                const std::filesystem::path &dataIn,
                                                const std::filesystem::path &indexOut,
                                                const std::filesystem::path &dataOut,
                                                std::vector<ClientCopyEntry> entries, std::size_t multiRowSize = 0);

} // namespace quarnel
