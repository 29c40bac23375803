#pragma once
// What the extractions of pictures and animations share: their report, their
// progress callback and the workers that spread the entries over threads.

#include "base/number_range.h"
#include "base/result.h"
#include "imaging/image_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace quarnel {

struct ExtractReport {
    std::filesystem::path folder; // where the files went
    int written = 0;
    int skipped = 0; // entries that could not be read or decoded
};

// How art and gump files are named: by the entry's number, in decimal of
// five digits at least ("01792.png") or in hexadecimal ("0x0700.png"), or
// by the entry's position in the index ("%06d").
enum class PictureNaming { Position, Number, HexNumber };

// The file name of an entry's picture.
std::string PictureFileName(PictureNaming naming, int position, std::int32_t number);

// How an extraction writes its files.
struct ExtractOptions {
    // The PNG writer's compression level (kMinPngLevel to kMaxPngLevel); the
    // pictures decode the same at every level. Files of other formats
    // ignore it.
    int pngLevel = kDefaultPngLevel;
    // Art and gump extractions only.
    PictureNaming naming = PictureNaming::Position;
    // The bodies an animation extraction writes, numbered as
    // AnimPlaceOfEntry numbers them; every entry when unset.
    std::optional<NumberRange> bodies;
    // Animation extractions: one animated GIF per entry instead of a PNG
    // file per frame.
    bool animGif = false;
    // Animation exports: one sprite sheet with its JSON description per
    // body instead.
    bool animSheet = false;
};

// Called on the calling thread with the number of entries done and the total;
// returning false stops the extraction after the entries under way.
using ExtractProgress = std::function<bool(int done, int total)>;

inline unsigned DefaultExtractThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

// Files written and entries skipped; error is set when a file could not be
// written (the disk is full, the folder is read-only), which ends the run.
struct ExtractCounts {
    int written = 0;
    int skipped = 0;
    std::string error = {};
};

// Runs extractOne for 0 .. total - 1 on up to `threads` threads, the calling
// thread among them and the only one that reports progress. Each call's files
// must depend on its own entry alone, as the order in which entries finish is
// not fixed. Returns the summed counts; after the first error no new entry
// is started and the first error is returned.
ExtractCounts RunExtraction(int total, unsigned threads, const ExtractProgress &progress,
                            const std::function<ExtractCounts(int)> &extractOne);

// report with the counts of a run, or the run's error.
Result<ExtractReport> WithCounts(ExtractReport report, const ExtractCounts &counts);

} // namespace quarnel
