/*
 * Converts between raw bytes and a list of 7-byte static item records; Lock fills items and
 * trailing_, and Commit joins them again in the same order.
 */
#include "blocks/block_static_item.h"

#include "base/text.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockStaticItem, CBlock, 0);

std::string StaticItem::Label() const { return Format("%d - %d - %d - %d - %d", id, x, y, z, hue); }

Status CBlockStaticItem::Lock()
{
    Status status = CBlock::Lock();
    // Cleared before the status check, so a failed or empty lock shows no items from an earlier
    // one.
    items.clear();
    trailing_.clear();
    if (!status || !HasData()) return status;
    ByteReader reader(Data());
    // With 16 bytes this reads two items and leaves 2 bytes for trailing_.
    while (reader.Remaining() >= StaticItem::kSize) {
        StaticItem item;
        item.id = reader.U16();
        item.x = reader.U8();
        item.y = reader.U8();
        item.z = reader.I8();
        item.hue = reader.U16();
        items.push_back(item);
    }
    trailing_ = reader.Copy(reader.Remaining());
    return {};
}

Status CBlockStaticItem::Commit()
{
    // Unlock empties the list, so writing without a lock would replace the records with nothing.
    if (!IsLocked()) return Fail("There is no item list to write.");
    Bytes out;
    out.reserve(items.size() * StaticItem::kSize + trailing_.size());
    ByteWriter writer(out);
    for (const StaticItem &item : items) {
        writer.U16(item.id);
        writer.U8(item.x);
        writer.U8(item.y);
        writer.U8(static_cast<std::uint8_t>(item.z));
        writer.U16(item.hue);
    }
    writer.Append(trailing_);
    SetData(std::move(out));
    return {};
}

void CBlockStaticItem::Unlock()
{
    CBlock::Unlock();
    items.clear();
    trailing_.clear();
}

} // namespace quarnel
