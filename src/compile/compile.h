#pragma once
// The compile pipeline: a project and the loaded originals become
// Verdata.mul, Tiledata.mul, Verdata.scp and RadarCol.Mul in one folder.

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarnel {

class CLibraryDoc;
class COriginalVerdata;
class COriginalTileData;
class COriginalRadarCol;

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

struct CompileSummary {
    int entriesWritten = 0;                   // entries in Verdata.mul
    int recordsMerged = 0;                    // item numbers whose project record is in Tiledata.mul
    int recordsSkipped = 0;                   // item numbers whose record no written group holds
    int recordsEmpty = 0;                     // records without data: the client's record is kept
    int groupsWritten = 0;                    // tiledata groups patched into Tiledata.mul
    int groupsSkipped = 0;                    // groups of the patch file beyond the tiledata table
    int multisSkipped = 0;                    // multis without a component block
    int landGroupsLeftOut = 0;                // land-tile groups of the loaded patch file
    int radarColoursSet = 0;                  // land tile colours set in the radar table
    int radarColoursSkipped = 0;              // colours of items beyond the radar table
    std::vector<std::filesystem::path> files; // written, in order
};

// Receives the step numbers 0 to 22 as the run reaches them.
using CompileProgress = std::function<void(int step)>;

inline constexpr const char *kCompileTileData = "Tiledata.mul";
inline constexpr const char *kCompileVerdata = "Verdata.mul";
inline constexpr const char *kCompileScript = "Verdata.scp";
inline constexpr const char *kCompileRadarCol = "RadarCol.Mul";

// Runs the pipeline. The four files are written under temporary names and
// renamed into the output folder only when all four are complete, so a
// failure (reported with the file's name) leaves the folder as it was. The
// project's art entries keep extra 1 afterwards, the loaded patch file's
// tiledata groups hold the merged records and the radar table the land
// tiles' colours; the loaded tiledata table is not changed.
Result<CompileSummary> Compile(CLibraryDoc &project, COriginalVerdata &verdata, COriginalTileData &tileData,
                               COriginalRadarCol &radarCol, const std::filesystem::path &outputFolder,
                               const CompileProgress &progress = {});

} // namespace quarnel
