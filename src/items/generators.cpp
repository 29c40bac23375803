#include "items/generators.h"

#include "base/text.h"
#include "blocks/block_artanim.h"
#include "blocks/block_hue.h"
#include "gamefiles/original_hue.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CGeneratorStatic, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CGeneratorMulti, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CGeneratorHue, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CGeneratorArtAnim, CFlashObj, 0);

namespace {

constexpr std::size_t kHuesPerGroup = 8;
constexpr std::size_t kHueSize = 88;
constexpr std::size_t kArtAnimsPerGroup = 8;
constexpr std::size_t kArtAnimSize = 68;

// A group's entry, the bytes missing at the end of a short file taken as 0.
Bytes EntryBytes(ByteReader &reader, std::size_t size)
{
    std::size_t n = std::min(size, reader.Remaining());
    Bytes out = reader.Copy(n);
    out.resize(size, 0);
    return out;
}

std::uint32_t PaddedU32(ByteReader &reader)
{
    Bytes b = EntryBytes(reader, 4);
    return static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void WriteHeaders(Archive &ar, const std::vector<std::uint32_t> &headers)
{
    ar.WriteInt(static_cast<std::int32_t>(headers.size()));
    for (auto h : headers) ar.WriteUInt(h);
}

void ReadHeaders(Archive &ar, std::vector<std::uint32_t> &headers)
{
    std::int32_t n = ar.ReadInt();
    if (n < 0) ar.Fail("a negative count");
    if (static_cast<std::size_t>(n) > ar.Remaining() / 4) ar.Fail("a count runs past the end of the file");
    for (std::int32_t i = 0; i < n; ++i) headers.push_back(ar.ReadUInt());
}

} // namespace

void CGeneratorStatic::Serialize(Archive &ar)
{
    if (ar.IsStoring())
        ar.WriteInt(1);
    else
        ar.ReadInt();
}

void CGeneratorStatic::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "Static", GetImageIndex(), GetImageIndex(), this);
}

void CGeneratorMulti::Serialize(Archive &ar)
{
    if (ar.IsStoring())
        ar.WriteInt(1);
    else
        ar.ReadInt();
}

void CGeneratorMulti::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "Multi", GetImageIndex(), GetImageIndex(), this);
}

CGeneratorHue::CGeneratorHue() = default;
CGeneratorHue::~CGeneratorHue() = default;

void CGeneratorHue::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(1);
        WriteHeaders(ar, groupHeaders);
        ar.WriteInt(static_cast<std::int32_t>(hues.size()));
        for (auto &hue : hues) {
            if (auto status = hue->Commit(); !status) ar.Fail(status.error());
            ar.WriteObject(hue.get());
        }
    } else {
        ar.ReadInt();
        ReadHeaders(ar, groupHeaders);
        std::int32_t m = ar.ReadInt();
        for (std::int32_t i = 0; i < m; ++i) {
            auto hue = ar.ReadObjectOf<CBlockHue>();
            if (!hue) ar.Fail("a hue is missing");
            if (auto status = hue->Lock(); !status) ar.Fail(status.error());
            hues.push_back(std::move(hue));
        }
    }
}

void CGeneratorHue::FillListView(ReportList &list) { FillHueList(list, hues); }

void CGeneratorHue::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "Hue", Icon::ColourBars, Icon::ColourBars, this);
}

Status CGeneratorHue::ReadFile(const std::filesystem::path &path)
{
    auto data = ReadWholeFile(path);
    if (!data) return Fail(data.error());
    ReadFromBytes(*data);
    return {};
}

void CGeneratorHue::ReadFromBytes(std::span<const std::uint8_t> data)
{
    ByteReader reader(data);
    while (!reader.AtEnd()) {
        groupHeaders.push_back(PaddedU32(reader));
        for (std::size_t k = 0; k < kHuesPerGroup; ++k) {
            auto hue = std::make_unique<CBlockHue>();
            hue->position = static_cast<std::int32_t>(reader.Offset());
            hue->SetData(EntryBytes(reader, kHueSize));
            // A hue holds its own bytes, so it always decodes.
            if (!hue->Lock()) hue->Unlock();
            hues.push_back(std::move(hue));
        }
    }
}

Bytes CGeneratorHue::WriteToBytes()
{
    Bytes out;
    ByteWriter writer(out);
    for (std::size_t g = 0; g < groupHeaders.size(); ++g) {
        writer.U32(groupHeaders[g]);
        for (std::size_t k = 0; k < kHuesPerGroup; ++k) {
            std::size_t i = g * kHuesPerGroup + k;
            if (i < hues.size()) {
                // A hue always encodes; were it not to, its stored bytes stand.
                if (!hues[i]->Commit()) hues[i]->Unlock();
                Bytes raw = hues[i]->Data();
                raw.resize(kHueSize, 0);
                writer.Append(raw);
            } else {
                writer.Zeros(kHueSize);
            }
        }
    }
    return out;
}

Status CGeneratorHue::WriteFile(const std::filesystem::path &path) { return WriteFileAtomic(path, WriteToBytes()); }

CGeneratorArtAnim::CGeneratorArtAnim() = default;
CGeneratorArtAnim::~CGeneratorArtAnim() = default;

void CGeneratorArtAnim::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(1);
        WriteHeaders(ar, groupHeaders);
        ar.WriteInt(static_cast<std::int32_t>(anims.size()));
        for (auto &anim : anims) {
            if (auto status = anim->Commit(); !status) ar.Fail(status.error());
            ar.WriteObject(anim.get());
        }
    } else {
        ar.ReadInt();
        ReadHeaders(ar, groupHeaders);
        std::int32_t m = ar.ReadInt();
        for (std::int32_t i = 0; i < m; ++i) {
            auto anim = ar.ReadObjectOf<CBlockArtAnim>();
            if (!anim) ar.Fail("an animation entry is missing");
            if (auto status = anim->Lock(); !status) ar.Fail(status.error());
            anims.push_back(std::move(anim));
        }
    }
}

void CGeneratorArtAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "ArtAnim", Icon::ColourBars, Icon::ColourBars, this);
}

void CGeneratorArtAnim::FillInfoList(ReportList &list) const { FillArtAnimInfoList(list, anims); }

Status CGeneratorArtAnim::ReadFile(const std::filesystem::path &path)
{
    auto data = ReadWholeFile(path);
    if (!data) return Fail(data.error());
    ReadFromBytes(*data);
    return {};
}

void CGeneratorArtAnim::ReadFromBytes(std::span<const std::uint8_t> data)
{
    ByteReader reader(data);
    std::int32_t number = 0;
    while (!reader.AtEnd()) {
        groupHeaders.push_back(PaddedU32(reader));
        for (std::size_t k = 0; k < kArtAnimsPerGroup; ++k) {
            auto anim = std::make_unique<CBlockArtAnim>();
            anim->position = static_cast<std::int32_t>(reader.Offset());
            anim->SetData(EntryBytes(reader, kArtAnimSize));
            anim->number = number++;
            if (!anim->Lock()) anim->Unlock();
            anims.push_back(std::move(anim));
        }
    }
}

} // namespace quarnel
