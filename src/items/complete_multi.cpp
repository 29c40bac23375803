/*
 * Works out the area a multi covers, decodes its record blocks, and saves, copies and lists the
 * item itself. The item owns two record blocks from construction on. RecordsOf turns either one
 * into a list of records, which ComputeMultiArea can then measure. Serialize stores both blocks
 * after the number and the two scripts, and reads them back in the same order.
 */
#include "items/complete_multi.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CCompleteMulti, CComplete, 0);

namespace {

constexpr std::int32_t kMultiSchema = 1;

} // namespace

MultiArea ComputeMultiArea(const std::vector<MultiComponent> &records)
{
    MultiArea area;
    for (const MultiComponent &c : records) {
        // With the bounds starting at 0, records at x 2 and x 5 give minX 0 and maxX 5, not 2 and
        // 5.
        area.minX = std::min<int>(area.minX, c.x);
        area.maxX = std::max<int>(area.maxX, c.x);
        area.minY = std::min<int>(area.minY, c.y);
        area.maxY = std::max<int>(area.maxY, c.y);
    }
    return area;
}

std::vector<MultiComponent> RecordsOf(const CBlockMulti *block)
{
    if (!block || !block->HasData()) return {};
    const Bytes &raw = block->Data();
    // The stated size is held between 0 and the bytes present: with 100 bytes, a size of 60
    // decodes 60, a size of 200 decodes 100 and a size of -1 decodes none.
    const std::size_t n = std::min(raw.size(), static_cast<std::size_t>(std::max(block->size, 0)));
    return DecodeMultiComponents({raw.data(), n});
}

CCompleteMulti::CCompleteMulti() : components(std::make_unique<CBlockMulti>()), blocks(std::make_unique<CBlockMulti>())
{
    name = "New Multi";
}

CCompleteMulti::~CCompleteMulti() = default;

void CCompleteMulti::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kMultiSchema);
        ar.WriteInt(multiId);
        ar.WriteString(componentScript);
        ar.WriteString(deedScript);
        ar.WriteObject(components.get());
        ar.WriteObject(blocks.get());
    } else {
        static_cast<void>(ar.ReadInt()); // every stored schema has the same fields
        multiId = ar.ReadInt();
        componentScript = ar.ReadString();
        deedScript = ar.ReadString();
        components = ar.ReadObjectOf<CBlockMulti>();
        blocks = ar.ReadObjectOf<CBlockMulti>();
    }
}

void CCompleteMulti::FillListView(ReportList &list)
{
    // The cast is there because %x takes an unsigned value. Number 26 is listed as 1a, while the
    // caption shows it as 1A.
    const int row = InsertListRow(list, Format("%x", static_cast<unsigned>(multiId)));
    list.SetCellText(row, 1, name);
}

void CCompleteMulti::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteMulti *>(&other);
    // An object of another class leaves this item as it was, and so does copying from itself.
    if (!o || o == this) return;
    CopyCompleteFrom(*o, false);
    componentScript = o->componentScript;
    deedScript = o->deedScript;
    multiId = o->multiId;
    CopyOwnedBlock(blocks, o->blocks);
    CopyOwnedBlock(components, o->components);
}

void CCompleteMulti::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    DrawCaption(surface, rect, ThumbnailCaption());
}

std::string CCompleteMulti::ThumbnailCaption() const
{
    return Format("%X-%s", static_cast<unsigned>(multiId), name.c_str());
}

} // namespace quarnel
