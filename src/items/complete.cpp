#include "items/complete.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CComplete, CFlashObj, 0);

namespace {
constexpr std::int32_t kCompleteSchema = 2;
} // namespace

void CComplete::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kCompleteSchema);
        ar.WriteString(name);
        ar.WriteString(script);
        CFlashObj::Serialize(ar);
    } else {
        std::int32_t schema = ar.ReadInt();
        name = ar.ReadString();
        script = ar.ReadString();
        // Schema 1 files carry no version; the item keeps -1.
        if (schema >= 2) CFlashObj::Serialize(ar);
    }
}

std::string CComplete::ThumbnailCaption() const { return Format("%X\n%s", LabelNumber(), name.c_str()); }

std::string CComplete::TreeLabel() const { return Format("%05d, %s", LabelNumber(), name.c_str()); }

void CComplete::CopyCompleteFrom(const CComplete &other, bool copyVersion)
{
    name = other.name;
    script = other.script;
    if (copyVersion) version = other.version;
}

TreeItem CComplete::InsertItemNode(TreeControl &tree, TreeItem parent)
{
    int image = GetImageIndex();
    return tree.InsertItem(parent, TreeLabel(), image, image, this);
}

void CComplete::AddOwnTab(TabControl &tabs) { tabs.AddTab(TabLabel(), GetImageIndex(), this); }

void CComplete::DrawCaption(DrawSurface &surface, const Rect &rect, const std::string &caption) const
{
    surface.FillRect(rect, Rgb{0, 0, 0});
    surface.DrawText(rect, caption, Rgb{255, 255, 255}, Font{});
}

} // namespace quarnel
