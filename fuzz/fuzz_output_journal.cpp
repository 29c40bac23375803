// The journal of a set of outputs: any input is refused with a message naming
// the journal, or gives plain file names only (never a path out of the
// folder), and the set written again reads back the same.
#include "base/output_journal.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

bool Plain(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    const std::filesystem::path journal = "out/.qn-00001234-89abcdef.jnl";
    auto outputs = ParseOutputJournal({reinterpret_cast<const char *>(data), size}, journal);
    if (!outputs) {
        Check(outputs.error().find(journal.string()) != std::string::npos);
        return 0;
    }
    for (const StagedOutput &output : *outputs) {
        Check(Plain(output.staged) && Plain(output.target));
        Check(output.target != ".qn-00001234-89abcdef.dir" && output.target != journal.filename().string());
    }
    auto again = ParseOutputJournal(OutputJournalText(*outputs), journal);
    Check(again && again->size() == outputs->size());
    for (std::size_t i = 0; i < outputs->size(); ++i)
        Check((*again)[i].staged == (*outputs)[i].staged && (*again)[i].target == (*outputs)[i].target);
    return 0;
}
