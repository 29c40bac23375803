/*
 * Moves an animation entry between its raw bytes and the members, and lists entries as text lines.
 * Lock and Commit must keep the same field order: 64 signed frame offsets, then four single bytes,
 * 68 in all.
 */
#include "blocks/block_artanim.h"

#include "base/text.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockArtAnim, CBlock, 0);

Status CBlockArtAnim::Lock()
{
    if (auto status = CBlock::Lock(); !status) return status;
    // Without data the members keep their present values.
    if (!HasData()) return {};
    const Bytes &raw = Data();
    // Takes the smaller of the stored bytes and size, with a negative size counting as 0.
    std::size_t n = std::min(raw.size(), static_cast<std::size_t>(std::max(size, 0)));
    // A short entry (the end of a cut file) reads its missing bytes as 0.
    ByteReader reader({raw.data(), n});
    for (auto &frame : frames) frame = reader.I8();
    unknown = reader.U8();
    frameCount = reader.U8();
    interval = reader.U8();
    start = reader.U8();
    return {};
}

Status CBlockArtAnim::Commit()
{
    Bytes out;
    out.reserve(kEntrySize);
    ByteWriter writer(out);
    for (std::int8_t frame : frames) writer.U8(static_cast<std::uint8_t>(frame));
    writer.U8(unknown);
    writer.U8(frameCount);
    writer.U8(interval);
    writer.U8(start);
    SetData(std::move(out));
    return {};
}

std::string CBlockArtAnim::InfoLine() const
{
    return Format("#%06d   Count: %03d   Interval:%03d   Start:%03d   Frm:%d/%d/%d/%d/%d/%d/%d", number, frameCount,
                  interval, start, unknown, frames[0], frames[1], frames[2], frames[3], frames[4], frames[5]);
}

void FillArtAnimInfoList(ReportList &list, std::span<const std::unique_ptr<CBlockArtAnim>> anims)
{
    constexpr int kInfoColumnWidth = 300;
    list.InsertColumn("Info", kInfoColumnWidth);
    for (const auto &anim : anims) {
        // Entries that fail to lock get no row. A row holds a plain pointer, so the entries must
        // outlive its use.
        if (anim->Lock()) list.InsertRow(anim->InfoLine(), -1, anim.get());
    }
}

} // namespace quarnel
