/*
 * Builds body table lines from the animated gear in a list and writes them to a file, creating its
 * folder first.
 */
#include "compile/body_table.h"

#include "base/file_io.h"
#include "base/text.h"
#include "items/complete_gear.h"

#include <span>

namespace quarnel {

namespace {
// Paperdoll gump g belongs to body g - 50000.
constexpr long long kGumpOfBody0 = 50000;
} // namespace

std::string MakeBodyTable(const CArrayFlashObj &gearAnims)
{
    std::string out;
    for (const CFlashObj *element : gearAnims) {
        const auto *gear = dynamic_cast<const CCompleteGearAnim *>(element);
        if (!gear) continue;
        // The long long constant widens both differences to what %lld needs; gump 50987 with
        // replacement 50400 gives "987 {400} 0".
        out += Format("%lld {%lld} 0\r\n", gear->gumpId - kGumpOfBody0, gear->replacementId - kGumpOfBody0);
    }
    return out;
}

Status WriteBodyTable(const std::filesystem::path &folder, const CArrayFlashObj &gearAnims)
{
    const std::string text = MakeBodyTable(gearAnims);
    if (auto made = CreateFolders(folder); !made) return made;
    // Without animated gear the text is empty, and the file is still written.
    return WriteFileAtomic(
        folder / kBodyTableFileName,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

} // namespace quarnel
