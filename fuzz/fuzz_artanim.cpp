// AnimData reader: any bytes give the kept entries, each a full 68-byte
// entry with frames, with the viewer's line built for every one; an input
// longer than the longest table is read to that length with a warning.
#include "gamefiles/original_artanim.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Stands in for a window's list and keeps nothing but a row count, which both insert methods
// share.
class NullList : public quarnel::ReportList {
public:
    void SetFullRowSelect(bool) override {}
    void SetGridLines(bool) override {}
    int InsertColumn(std::string_view, int, quarnel::ColumnAlign) override { return 0; }
    int ColumnCount() const override { return 1; }
    int InsertRow(std::string_view text, int, quarnel::CFlashObj *) override
    {
        if (text.empty() || text[0] != '#') std::abort();
        // Returns the new row's index, so the first row is 0.
        return rows++;
    }
    int InsertValueRow(std::string_view, int, std::int64_t) override { return rows++; }
    void SetCellText(int, int, std::string_view) override {}
    int RowCount() const override { return rows; }
    int rows = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    COriginalArtAnim original;
    const LoadStatus read = original.ReadFromBytes({data, size});
    if (!read) return 0;
    if (read.warnings.size() != (size > COriginalArtAnim::kMaxFileSize ? 1u : 0u)) std::abort();
    for (const auto &anim : original.anims) {
        if (anim->frameCount == 0 || anim->Data().size() != CBlockArtAnim::kEntrySize) std::abort();
        auto before = anim->Data();
        if (!anim->Commit() || anim->Data() != before) std::abort();
    }
    NullList list;
    original.FillInfoList(list);
    if (static_cast<std::size_t>(list.rows) != original.anims.size()) std::abort();
    return 0;
}
