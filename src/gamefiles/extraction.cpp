/*
 * Names the picture files of an extraction and spreads its entries over threads. The calling
 * thread works beside the helpers, all taking entries from one shared counter, and their counts
 * are summed until the entries run out or a stop is raised.
 */
#include "gamefiles/extraction.h"

#include "base/text.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace quarnel {

std::string PictureFileName(PictureNaming naming, int position, std::int32_t number)
{
    switch (naming) {
    case PictureNaming::Number:
        return Format("%05d.png", number);
    case PictureNaming::HexNumber:
        return Format("0x%04X.png", static_cast<unsigned>(number));
    case PictureNaming::Position:
        break;
    }
    return Format("%06d.png", position);
}

ExtractCounts RunExtraction(int total, unsigned threads, const ExtractProgress &progress,
                            const std::function<ExtractCounts(int)> &extractOne)
{
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<int> written{0};
    std::atomic<int> skipped{0};
    std::atomic<bool> stop{false};
    std::mutex errorMutex;
    std::string firstError;
    auto work = [&](bool reports) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return;
            // Each index is handed out once; the counter may run past total, so it is checked
            // after the claim.
            const int i = next.fetch_add(1);
            if (i >= total) return;
            const ExtractCounts counts = extractOne(i);
            written.fetch_add(counts.written);
            skipped.fetch_add(counts.skipped);
            if (!counts.error.empty()) {
                std::lock_guard guard(errorMutex);
                if (firstError.empty()) firstError = counts.error;
                // Entries already claimed by other threads still finish and are counted.
                stop = true;
                return;
            }
            const int finished = done.fetch_add(1) + 1;
            if (reports && progress && !progress(finished, total)) stop = true;
        }
    };

    if (threads == 0) threads = 1;
    // The calling thread takes one share: 8 threads for 3 entries start 2 helpers, and a total of
    // 0 starts none.
    const unsigned helpers = std::min<unsigned>(threads - 1, total > 0 ? static_cast<unsigned>(total - 1) : 0);
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) workers.emplace_back(work, false);
    work(true);
    for (auto &worker : workers) worker.join();

    // Helpers may finish after the calling thread's last report, so the final count is reported
    // once all have joined.
    if (progress && !stop) progress(done.load(), total);
    return {written.load(), skipped.load(), firstError};
}

Result<ExtractReport> WithCounts(ExtractReport report, const ExtractCounts &counts)
{
    if (!counts.error.empty()) return Fail(counts.error);
    report.written = counts.written;
    report.skipped = counts.skipped;
    return report;
}

} // namespace quarnel
