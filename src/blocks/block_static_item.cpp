#include "blocks/block_static_item.h"

#include "base/text.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockStaticItem, CBlock, 0);

std::string StaticItem::Label() const { return Format("%d - %d - %d - %d - %d", id, x, y, z, hue); }

Status CBlockStaticItem::Lock()
{
    Status status = CBlock::Lock();
    items.clear();
    trailing_.clear();
    if (!status || !HasData()) return status;
    ByteReader reader(Data());
    while (reader.remaining() >= StaticItem::kSize) {
        StaticItem item;
        item.id = reader.u16();
        item.x = reader.u8();
        item.y = reader.u8();
        item.z = reader.i8();
        item.hue = reader.u16();
        items.push_back(item);
    }
    trailing_ = reader.bytes(reader.remaining());
    return {};
}

Status CBlockStaticItem::Commit()
{
    if (!IsLocked()) return Fail("There is no item list to write.");
    Bytes out;
    out.reserve(items.size() * StaticItem::kSize + trailing_.size());
    ByteWriter writer(out);
    for (const StaticItem &item : items) {
        writer.u16(item.id);
        writer.u8(item.x);
        writer.u8(item.y);
        writer.u8(static_cast<std::uint8_t>(item.z));
        writer.u16(item.hue);
    }
    writer.bytes(trailing_);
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
