#pragma once
// The compile pipeline: a project and the loaded originals become
// Verdata.mul, Tiledata.mul, Verdata.scp and RadarCol.Mul in one folder.

#include "base/result.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CLibraryDoc;
class COriginalVerdata;
class COriginalTileData;
class COriginalRadarCol;
class ListReader;

// The patch file's pseudo-random extra words: the same project and originals
// always give the same words.
class CompileRandom {
public:
    std::uint32_t Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return (state_ >> 16) & 0x7FFF;
    }
    // Two steps, the first giving the high half.
    std::int32_t NextWord()
    {
        std::uint32_t high = Next();
        std::uint32_t low = Next();
        return static_cast<std::int32_t>((high << 16) | low);
    }

private:
    std::uint32_t state_ = 1;
};

// An output written under the name a file of the output folder already had
// in another letter case (clients on case-sensitive systems look for one
// spelling; a second file beside it would never be read).
struct KeptOutputName {
    std::string name;           // the name the compile writes
    std::filesystem::path file; // the existing file it replaced
};

// A client's version, four numbers as in "7.0.9.0".
struct ClientVersion {
    std::uint32_t major = 0, minor = 0, revision = 0, build = 0;
    friend auto operator<=>(const ClientVersion &, const ClientVersion &) = default;
};
// The first version whose multi components are 16 bytes.
inline constexpr ClientVersion kWideMultiRowsVersion{7, 0, 9, 0};
// Four decimal numbers of at most five digits separated by dots, nothing
// else; anything else is refused with a message naming the text.
Result<ClientVersion> ParseClientVersion(std::string_view text);

// An item a warning names: its kind ("gear", "patch entry", ...) and its
// name as the project holds it (Windows-1252, empty for none).
struct WarnedItem {
    std::string kind;
    std::string name;
    friend bool operator==(const WarnedItem &, const WarnedItem &) = default;
};

// Takes a run's warnings as they are found, each with the items it names
// (none for a warning about a file), in place of the summary's lists.
using CompileWarningSink = std::function<void(const std::string &text, const std::vector<WarnedItem> &items)>;

struct CompileSummary {
    int entriesWritten = 0;                   // entries in Verdata.mul (of a check: it would hold)
    int recordsMerged = 0;                    // item numbers whose project record is in Tiledata.mul
    int recordsSkipped = 0;                   // item numbers whose record no written group holds
    int recordsEmpty = 0;                     // records without data: the client's record is kept
    int groupsWritten = 0;                    // tiledata groups patched into Tiledata.mul
    int groupsSkipped = 0;                    // groups of the patch file beyond the tiledata table
    int multisSkipped = 0;                    // multis without a component block
    int artLeftOut = 0;                       // items without a picture: the client's art stays
    int landGroupsLeftOut = 0;                // land-tile groups of the loaded patch file
    int radarColoursSet = 0;                  // land tile colours set in the radar table
    int radarColoursSkipped = 0;              // colours of items beyond the radar table
    int clientEntries = 0;                    // entries added to copies of the client's own files
    int highFlagsDropped = 0;                 // records whose flags 32 to 63 a classic table cannot hold
    int multisWidened = 0;                    // project multis written with 16-byte rows
    bool wideTileData = false;                // Tiledata.mul has the newer clients' layout (64-bit flags)
    int multiRowSize = 12;                    // bytes per multi component written (16 for newer clients)
    std::vector<std::filesystem::path> files; // written, in order
    std::vector<KeptOutputName> keptNames;
    // What the author should look at, each naming its item and number:
    // entries the client's tables do not reach, two items writing one entry,
    // items without a picture, at number 0, gear without a gump or a layer,
    // multis without components; other spellings of an output's name left
    // beside it.
    // Empty for a run given CompileOptions::onWarning, but for the warnings
    // --strict stops for, should it stop.
    std::vector<std::string> warnings;
    // The items warnings[i] names (none for a warning about a file).
    std::vector<std::vector<WarnedItem>> warningItems;
    // Every warning given, kept or passed on.
    std::size_t warningCount = 0;
    // What was found and finished before the run began: the outputs a
    // stopped run had left half in place (see base/output_journal.h).
    std::vector<std::string> notes;

    // Adds a warning and the items it names, keeping the two lists in step,
    // or passes it on (see PassWarningsTo).
    void Warn(std::string text, std::vector<WarnedItem> items = {});
    // From now on warnings go to sink, those kept so far first; null keeps
    // them again.
    void PassWarningsTo(const CompileWarningSink *sink);

private:
    const CompileWarningSink *sink_ = nullptr;
};

struct CompileOptions {
    // The client's folder: its index files, where present, give the table
    // sizes every entry is checked against, and its pairs are what
    // clientFiles copies.
    std::filesystem::path clientFolder;
    // Entries beyond a table stop the compile before anything is written.
    bool strict = false;
    // Also write copies of the client's index/data pairs (art, animations,
    // gumps, multis, sounds) and of its package containers (art, gumps,
    // sounds, multis) with the project's entries of each kind added, for
    // clients that ignore such patch entries.
    bool clientFiles = false;
    // The client the output is for. Multi components are written as 16-byte
    // rows for 7.0.9.0 and later and as 12-byte rows before; without a
    // version the loaded tiledata's layout decides (the newer one: 16).
    std::optional<ClientVersion> clientVersion = std::nullopt;
    // With clientFiles, also put the loaded patch file's own entries of
    // those kinds into the copies (the project's win over them), for
    // clients that ignore the patch file.
    bool withVerdata = false;
    // The project's land tiles, read from its file one at a time in place of
    // its landTiles list (which is then empty; see ReadProjectStreamed), so
    // that each is let go of once its entries are taken.
    ListReader *landTiles = nullptr;
    // Where the warnings go as they are found, so that a run that gives
    // thousands keeps none of them (a command line prints each at once).
    // With strict, those it would stop for are passed on once it does not.
    CompileWarningSink onWarning = nullptr;
    // Where the notes go (see CompileSummary::notes), before any warning.
    std::function<void(const std::string &note)> onNote = nullptr;
};

// Receives the step numbers 0 to 22 as the run reaches them.
using CompileProgress = std::function<void(int step)>;
inline constexpr int kLastCompileStep = 22;
// What the run does from step on, for a person: "writing Verdata.mul".
const char *CompileStepText(int step);

inline constexpr const char *kCompileTileData = "Tiledata.mul";
inline constexpr const char *kCompileVerdata = "Verdata.mul";
inline constexpr const char *kCompileScript = "Verdata.scp";
inline constexpr const char *kCompileRadarCol = "RadarCol.Mul";

// Runs the pipeline. The four files (and the client copies) are written in
// a staging folder and put into the output folder as one set only when all
// are complete (see base/output_journal.h), so a failure (reported with the
// file's name) or a kill leaves the old set or the new one. A set a stopped
// run left half in place there is finished first. The project's art entries
// keep extra 1 afterwards, the loaded patch file's tiledata groups hold the
// merged records and the radar table the land tiles' colours; the loaded
// tiledata table is not changed. An output whose name the folder holds in
// another letter case replaces that file under its name (of several
// spellings, the exact lower-case one; several without it are refused);
// symbolic links among the outputs are followed. A project whose patch file
// would pass the largest size one can have is refused before anything is
// written.
Result<CompileSummary> Compile(CLibraryDoc &project, COriginalVerdata &verdata, COriginalTileData &tileData,
                               COriginalRadarCol &radarCol, const std::filesystem::path &outputFolder,
                               const CompileProgress &progress = {}, const CompileOptions &options = {});

// Runs every check of Compile on the same inputs without writing anything
// (no output folder, no temporary file, no client copy): the warnings are
// the compile's, but for a client copy's index that would grow, which is
// known only as the copy is written; the counts are what it would write,
// files stays empty. Progress goes up to step 12, where a compile starts
// writing. The project and the loaded originals change as a
// compile changes them (see Compile). Fails where Compile would fail before
// writing (a patch file too large, strict with entries beyond the tables).
Result<CompileSummary> CheckCompile(CLibraryDoc &project, COriginalVerdata &verdata, COriginalTileData &tileData,
                                    COriginalRadarCol &radarCol, const CompileProgress &progress = {},
                                    const CompileOptions &options = {});

// What a run did, as phrases for a person ("12 patch entries"), in a fixed
// order: the four counts of every run, then each thing left out or kept
// that happened (zero counts are not named), the layouts of newer clients
// written (when they were), then each output that replaced a file spelt in
// another letter case. The warnings are not among them.
std::vector<std::string> DescribeCompile(const CompileSummary &summary);

} // namespace quarnel
