#include "gamefiles/original_files.h"

#include "base/file_io.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"

namespace quarnel {

OriginalFileNames DefaultFileNames(OriginalKind kind)
{
    switch (kind) {
    case OriginalKind::Verdata:
        return {"Verdata.mul", ""};
    case OriginalKind::TileData:
        return {"TileData.mul", ""};
    case OriginalKind::RadarCol:
        return {"RadarCol.mul", ""};
    case OriginalKind::Hue:
        return {"hues.mul", ""};
    case OriginalKind::Sound:
        return {"Sound.mul", "SoundIdx.mul"};
    case OriginalKind::Anim:
        return {"Anim.mul", "Anim.idx"};
    case OriginalKind::Art:
        return {"Art.mul", "ArtIdx.mul"};
    case OriginalKind::GumpArt:
        return {"GumpArt.mul", "GumpIdx.mul"};
    case OriginalKind::Multi:
        return {"Multi.mul", "Multi.idx"};
    case OriginalKind::AnimData:
        return {"AnimData.mul", ""};
    }
    return {"", ""};
}

std::optional<OriginalKind> OriginalKindFromName(std::string_view name)
{
    struct Name {
        const char *name;
        OriginalKind kind;
    };
    static const Name kNames[] = {
        {"verdata", OriginalKind::Verdata},   {"tiledata", OriginalKind::TileData},
        {"radarcol", OriginalKind::RadarCol}, {"hues", OriginalKind::Hue},
        {"sound", OriginalKind::Sound},       {"anim", OriginalKind::Anim},
        {"art", OriginalKind::Art},           {"gump", OriginalKind::GumpArt},
        {"multi", OriginalKind::Multi},       {"animdata", OriginalKind::AnimData},
    };
    for (const auto &n : kNames)
        if (name == n.name) return n.kind;
    return std::nullopt;
}

COriginalFiles::COriginalFiles() = default;
COriginalFiles::~COriginalFiles() = default;

void COriginalFiles::InsertTreeItem(TreeControl &tree, TreeItem root)
{
    auto member = [&](CFlashObj *original, const char *absentLabel) {
        if (original)
            original->InsertTreeItem(tree, root);
        else
            tree.InsertItem(kTreeRoot, absentLabel, Icon::Folder, Icon::Folder, nullptr);
    };
    member(verdata.get(), "Verdata.mul(not loaded)");
    member(tileData.get(), "TileData.mul(not loaded)");
    member(radarCol.get(), "RadarCol.mul(not loaded)");
    member(hue.get(), "Original Hue(not loaded)");
    member(sound.get(), "Original Sound(not loaded)");
    member(anim.get(), "Original Anim(not loaded)");
    member(art.get(), "Original Art(not loaded)");
    member(gumpArt.get(), "Original GumpArt(not loaded)");
    member(multi.get(), "Original Multi(not loaded)");
    member(animData.get(), "Original AnimData(not loaded)");
}

namespace {

// Reads a pair into a fresh original and installs it only on success.
using DiscardHook = std::function<void(CFlashObj &)>;

template <class Original>
void Install(std::unique_ptr<Original> &member, std::unique_ptr<Original> fresh, const DiscardHook &beforeDiscard)
{
    if (member && beforeDiscard) beforeDiscard(*member);
    member = std::move(fresh);
}

template <class Original>
Status LoadIndexed(std::unique_ptr<Original> &member, const std::filesystem::path &dataPath,
                   const std::filesystem::path &indexPath, const DiscardHook &beforeDiscard)
{
    auto fresh = std::make_unique<Original>();
    if (auto status = fresh->LoadIndex(indexPath, dataPath); !status) return status;
    Install(member, std::move(fresh), beforeDiscard);
    return {};
}

template <class Original>
Status LoadSingle(std::unique_ptr<Original> &member, const std::filesystem::path &path,
                  const DiscardHook &beforeDiscard)
{
    auto fresh = std::make_unique<Original>();
    if (auto status = fresh->ReadFile(path); !status) return status;
    Install(member, std::move(fresh), beforeDiscard);
    return {};
}

std::filesystem::path InFolder(const std::filesystem::path &folder, const char *name)
{
    return FindFileNoCase(folder, name);
}

} // namespace

Status COriginalFiles::LoadArt(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath)
{
    return LoadIndexed(art, dataPath, indexPath, beforeDiscard);
}

Status COriginalFiles::LoadGumpArt(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath)
{
    return LoadIndexed(gumpArt, dataPath, indexPath, beforeDiscard);
}

Status COriginalFiles::LoadSound(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath)
{
    return LoadIndexed(sound, dataPath, indexPath, beforeDiscard);
}

Status COriginalFiles::LoadMulti(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath)
{
    return LoadIndexed(multi, dataPath, indexPath, beforeDiscard);
}

Status COriginalFiles::LoadAnim(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath)
{
    return LoadIndexed(anim, dataPath, indexPath, beforeDiscard);
}

Status COriginalFiles::LoadAnimData(const std::filesystem::path &path)
{
    return LoadSingle(animData, path, beforeDiscard);
}
Status COriginalFiles::LoadTileData(const std::filesystem::path &path)
{
    return LoadSingle(tileData, path, beforeDiscard);
}
Status COriginalFiles::LoadRadarCol(const std::filesystem::path &path)
{
    return LoadSingle(radarCol, path, beforeDiscard);
}
Status COriginalFiles::LoadHue(const std::filesystem::path &path) { return LoadSingle(hue, path, beforeDiscard); }
Status COriginalFiles::LoadVerdata(const std::filesystem::path &path)
{
    return LoadSingle(verdata, path, beforeDiscard);
}

Status COriginalFiles::ImportAllEssential(const std::filesystem::path &folder)
{
    if (auto status = LoadTileData(InFolder(folder, "TileData.mul")); !status) return status;
    if (auto status = LoadRadarCol(InFolder(folder, "RadarCol.mul")); !status) return status;
    return LoadVerdata(InFolder(folder, "Verdata.mul"));
}

Status COriginalFiles::ImportEssentialEmptyVerdata(const std::filesystem::path &folder)
{
    if (auto status = LoadTileData(InFolder(folder, "TileData.mul")); !status) return status;
    if (auto status = LoadRadarCol(InFolder(folder, "RadarCol.mul")); !status) return status;
    Install(verdata, std::make_unique<COriginalVerdata>(), beforeDiscard);
    return {};
}

Status COriginalFiles::LoadFromFolder(OriginalKind kind, const std::filesystem::path &folder)
{
    const OriginalFileNames names = DefaultFileNames(kind);
    const auto data = InFolder(folder, names.data);
    const auto index = *names.index ? InFolder(folder, names.index) : std::filesystem::path();
    switch (kind) {
    case OriginalKind::Verdata:
        return LoadVerdata(data);
    case OriginalKind::TileData:
        return LoadTileData(data);
    case OriginalKind::RadarCol:
        return LoadRadarCol(data);
    case OriginalKind::Hue:
        return LoadHue(data);
    case OriginalKind::Sound:
        return LoadSound(data, index);
    case OriginalKind::Anim:
        return LoadAnim(data, index);
    case OriginalKind::Art:
        return LoadArt(data, index);
    case OriginalKind::GumpArt:
        return LoadGumpArt(data, index);
    case OriginalKind::Multi:
        return LoadMulti(data, index);
    case OriginalKind::AnimData:
        return LoadAnimData(data);
    }
    return {};
}

bool COriginalFiles::IsLoaded(OriginalKind kind) const
{
    switch (kind) {
    case OriginalKind::Verdata:
        return verdata != nullptr;
    case OriginalKind::TileData:
        return tileData != nullptr;
    case OriginalKind::RadarCol:
        return radarCol != nullptr;
    case OriginalKind::Hue:
        return hue != nullptr;
    case OriginalKind::Sound:
        return sound != nullptr;
    case OriginalKind::Anim:
        return anim != nullptr;
    case OriginalKind::Art:
        return art != nullptr;
    case OriginalKind::GumpArt:
        return gumpArt != nullptr;
    case OriginalKind::Multi:
        return multi != nullptr;
    case OriginalKind::AnimData:
        return animData != nullptr;
    }
    return false;
}

} // namespace quarnel
