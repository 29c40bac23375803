#include "blocks/block.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlock, CFlashObj, 0);

namespace {
constexpr std::int32_t kBlockSchema = 2;
} // namespace

void CBlock::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kBlockSchema);
        ar.WriteInt(size);
        ar.WriteInt(extra);
        ar.WriteInt(position);
        // size and the buffer agree by construction; write exactly size bytes.
        const Bytes &raw = bytes();
        std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 0;
        ar.WriteBytes({raw.data(), std::min(n, raw.size())});
        if (raw.size() < n) {
            Bytes pad(n - raw.size(), 0);
            ar.WriteBytes(pad);
        }
        CFlashObj::Serialize(ar);
    } else {
        std::int32_t schema = ar.ReadInt();
        size = ar.ReadInt();
        extra = ar.ReadInt();
        position = ar.ReadInt();
        if (size < 0) ar.Fail("a block with a negative size");
        data = ar.ReadBytes(static_cast<std::size_t>(size));
        if (schema >= 2) CFlashObj::Serialize(ar);
        locked = false;
    }
}

void CBlock::CopyFrom(const CFlashObj &other)
{
    const auto &o = static_cast<const CBlock &>(other);
    if (&o == this) return;
    size = o.size;
    extra = o.extra;
    position = o.position;
    data = o.data;
}

void CBlock::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // The plain block cannot be opened, so it carries no item data.
    CFlashObj *attached = GetRuntimeClass() == &CBlock::kClass ? nullptr : this;
    tree.InsertItem(parent, TreeLabel(), GetImageIndex(), GetImageIndex(), attached);
}

void CBlock::UpdateTreeItem(TreeControl &tree, TreeItem item) { tree.SetItemText(item, TreeLabel()); }

void CBlock::AddTabs(TabControl &tabs)
{
    if (const char *label = TabLabel()) tabs.AddTab(label, GetImageIndex(), this);
}

void CBlock::DrawPreview(DrawSurface &, const Rect &) {}

Status CBlock::LoadData(const RandomAccessFile &file)
{
    data.reset();
    // An empty entry reads nothing, wherever its record points.
    if (size == 0) {
        data = Bytes{};
        return {};
    }
    if (size < 0 || position < 0 ||
        static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(size) > file.size())
        return Fail(Format("%s: %d bytes at offset %d do not lie inside the file (%llu bytes)",
                           file.path().filename().string().c_str(), size, position,
                           static_cast<unsigned long long>(file.size())));
    Bytes buffer;
    if (auto status = file.ReadAt(static_cast<std::uint64_t>(position), static_cast<std::size_t>(size), buffer);
        !status)
        return status;
    data = std::move(buffer);
    return {};
}

Status CBlock::Lock()
{
    if (locked) Unlock();
    locked = true;
    return {};
}

Status CBlock::Commit()
{
    data.reset();
    return {};
}

void CBlock::Unlock() { locked = false; }

Bytes CBlock::PaddedBytes(std::size_t n) const
{
    Bytes out(n, 0);
    const Bytes &raw = bytes();
    std::copy_n(raw.begin(), std::min(raw.size(), n), out.begin());
    return out;
}

void CBlock::SetData(Bytes bytes)
{
    size = static_cast<std::int32_t>(bytes.size());
    data = std::move(bytes);
}

void CBlock::ClearData()
{
    data.reset();
    size = 0;
}

} // namespace quarnel
