/*
 * Keeps a hue's members and its raw 88-byte entry in step. Lock decodes the bytes into the
 * members, Commit encodes them back, and Serialize commits first when there are no bytes to store.
 * The name is held twice, as text and as the raw field it came from.
 */
#include "blocks/block_hue.h"

#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockHue, CBlock, 0);

void CBlockHue::Serialize(Archive &ar)
{
    // Hues read from hues.mul hold their values in members only; storing
    // them as size bytes of nothing would lose them.
    if (ar.IsStoring() && !HasData()) {
        if (auto status = Commit(); !status) ar.Fail(status.error());
    }
    CBlock::Serialize(ar);
}

void CBlockHue::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, name, GetImageIndex(), GetImageIndex(), this);
}

void CBlockHue::UpdateTreeItem(TreeControl &tree, TreeItem item) { tree.SetItemText(item, name); }

Status CBlockHue::Lock()
{
    if (auto status = CBlock::Lock(); !status) return status;
    if (HasData()) {
        // Missing bytes read as 0, also inside a field cut short.
        const Bytes entry = PaddedBytes(kEntrySize);
        ByteReader reader(entry);
        DecodeEntry(reader);
    }
    return {};
}

Status CBlockHue::Commit()
{
    SetData(EncodeEntry());
    const Bytes &raw = Data();
    // The field now matches the bytes just written, so the next encoding starts from them.
    std::copy(raw.begin() + kNameOffset, raw.begin() + kNameOffset + kNameSize, nameField_.begin());
    return {};
}

void CBlockHue::DecodeEntry(ByteReader &reader)
{
    // This order must match EncodeEntry: 64 bytes of colours and two numbers put the name at
    // offset 68.
    for (auto &colour : colours) colour = Color16::FromWord(reader.U16());
    start = reader.U16();
    end = reader.U16();
    nameField_ = {};
    for (auto &byte : nameField_) byte = reader.U8();
    name = FixedFieldText(nameField_);
}

void CBlockHue::SetName(std::string_view text)
{
    name = std::string(text.substr(0, kNameSize));
    nameField_ = {};
    // The text was cut to 20 bytes above, so it fits the field.
    std::copy(name.begin(), name.end(), nameField_.begin());
}

Bytes CBlockHue::EncodeEntry() const
{
    Bytes out;
    out.reserve(kEntrySize);
    ByteWriter writer(out);
    for (const auto &colour : colours) writer.U16(colour.word());
    writer.U16(start);
    writer.U16(end);
    WriteFixedField(writer, name, nameField_);
    return out;
}

} // namespace quarnel
