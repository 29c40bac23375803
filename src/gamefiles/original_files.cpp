#include "gamefiles/original_files.h"

#include "base/file_io.h"
#include "base/key_table.h"
#include "base/output_journal.h"
#include "base/text.h"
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

COriginalFiles::COriginalFiles() = default;
COriginalFiles::~COriginalFiles() = default;

void COriginalFiles::InsertTreeItem(TreeControl &tree, TreeItem root)
{
    for (const OriginalKindInfo &info : OriginalKinds()) {
        if (CFlashObj *original = info.loaded(*this))
            original->InsertTreeItem(tree, root);
        else
            tree.InsertItem(kTreeRoot, std::string(info.treeLabel) + "(not loaded)", Icon::Folder, Icon::Folder,
                            nullptr);
    }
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
Status LoadFromContainer(std::unique_ptr<Original> &member, const std::filesystem::path &path,
                         const DiscardHook &beforeDiscard)
{
    auto fresh = std::make_unique<Original>();
    if (auto status = fresh->LoadContainer(path); !status) return status;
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

// A client folder is read as one set: what a stopped compile left half in
// place there is finished first.
Status FinishPendingOutputs(const std::filesystem::path &folder, std::vector<std::string> &notes)
{
    auto finished = CompletePendingOutputs(folder);
    if (!finished) return Fail(finished.error());
    notes.insert(notes.end(), finished->begin(), finished->end());
    return {};
}

std::filesystem::path InFolder(const std::filesystem::path &folder, const char *name)
{
    return FindFileNoCase(folder, name);
}

// Whether something of that name is there (a pipe in the way is, and the
// pair's own load says what is wrong with it).
bool Exists(const std::filesystem::path &path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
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

Status COriginalFiles::LoadContainer(OriginalKind kind, const std::filesystem::path &path)
{
    const OriginalKindInfo &info = KindInfo(kind);
    if (!info.loadContainer) return Fail(std::string(info.data) + " comes in no package container.");
    return info.loadContainer(*this, path);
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
    if (auto status = FinishPendingOutputs(folder, notes); !status) return status;
    if (auto status = LoadTileData(InFolder(folder, "TileData.mul")); !status) return status;
    if (auto status = LoadRadarCol(InFolder(folder, "RadarCol.mul")); !status) return status;
    return LoadVerdata(InFolder(folder, "Verdata.mul"));
}

Status COriginalFiles::ImportEssentialEmptyVerdata(const std::filesystem::path &folder)
{
    if (auto status = FinishPendingOutputs(folder, notes); !status) return status;
    if (auto status = LoadTileData(InFolder(folder, "TileData.mul")); !status) return status;
    if (auto status = LoadRadarCol(InFolder(folder, "RadarCol.mul")); !status) return status;
    Install(verdata, std::make_unique<COriginalVerdata>(), beforeDiscard);
    return {};
}

Status COriginalFiles::LoadFromFolder(OriginalKind kind, const std::filesystem::path &folder)
{
    if (auto status = FinishPendingOutputs(folder, notes); !status) return status;
    const OriginalKindInfo &info = KindInfo(kind);
    const auto index = *info.index ? InFolder(folder, info.index) : std::filesystem::path();
    const auto data = InFolder(folder, info.data);
    if (info.container && !(Exists(index) && Exists(data))) {
        const auto container = InFolder(folder, info.container->fileName);
        if (Exists(container)) return info.loadContainer(*this, container);
        return Fail(Format("%s was not found, nor %s.", (Exists(index) ? data : index).string().c_str(),
                           info.container->fileName));
    }
    return info.load(*this, data, index);
}

std::filesystem::path COriginalFiles::SourceOf(OriginalKind kind) const
{
    const auto *indexed = dynamic_cast<const COriginalIndexed *>(Loaded(kind));
    return indexed ? indexed->SourcePath() : std::filesystem::path();
}

Result<ExtractReport> COriginalFiles::Extract(OriginalKind kind, const std::filesystem::path &folder,
                                              const ExtractProgress &progress, const ExtractOptions &options)
{
    const OriginalKindInfo &info = KindInfo(kind);
    if (!info.extract) return Fail(std::string(info.data) + " holds no pictures to extract.");
    CFlashObj *original = info.loaded(*this);
    if (!original) return Fail(std::string(info.data) + " is not loaded.");
    return info.extract(*original, folder, progress, options);
}

namespace {

template <auto Member> CFlashObj *Get(const COriginalFiles &files) { return (files.*Member).get(); }

template <auto Load>
Status LoadPair(COriginalFiles &files, const std::filesystem::path &data, const std::filesystem::path &index)
{
    return (files.*Load)(data, index);
}

template <auto Member> Status LoadPacked(COriginalFiles &files, const std::filesystem::path &container)
{
    return LoadFromContainer(files.*Member, container, files.beforeDiscard);
}

template <auto Load>
Status LoadOne(COriginalFiles &files, const std::filesystem::path &data, const std::filesystem::path &)
{
    return (files.*Load)(data);
}

template <class Original>
Result<ExtractReport> ExtractPictures(CFlashObj &original, const std::filesystem::path &folder,
                                      const ExtractProgress &progress, const ExtractOptions &options)
{
    return static_cast<Original &>(original).Extract(folder, progress, DefaultExtractThreads(), options);
}

// The patch file's pictures are written as BMP and GIF files: no option
// applies to them.
Result<ExtractReport> ExtractVerdata(CFlashObj &original, const std::filesystem::path &folder,
                                     const ExtractProgress &progress, const ExtractOptions &)
{
    return static_cast<COriginalVerdata &>(original).ExtractImages(folder, progress);
}

using F = COriginalFiles;

// In tree order, the order of OriginalKind.
constexpr OriginalKindInfo kKinds[] = {
    {OriginalKind::Verdata, "verdata", "Verdata.mul", "", "Verdata.mul", Get<&F::verdata>, LoadOne<&F::LoadVerdata>,
     ExtractVerdata},
    {OriginalKind::TileData, "tiledata", "TileData.mul", "", "TileData.mul", Get<&F::tileData>,
     LoadOne<&F::LoadTileData>, nullptr},
    {OriginalKind::RadarCol, "radarcol", "RadarCol.mul", "", "RadarCol.mul", Get<&F::radarCol>,
     LoadOne<&F::LoadRadarCol>, nullptr},
    {OriginalKind::Hue, "hues", "hues.mul", "", "Original Hue", Get<&F::hue>, LoadOne<&F::LoadHue>, nullptr},
    {OriginalKind::Sound, "sound", "Sound.mul", "SoundIdx.mul", "Original Sound", Get<&F::sound>,
     LoadPair<&F::LoadSound>, nullptr, &COriginalSound::kContainer, LoadPacked<&F::sound>},
    {OriginalKind::Anim, "anim", "Anim.mul", "Anim.idx", "Original Anim", Get<&F::anim>, LoadPair<&F::LoadAnim>,
     ExtractPictures<COriginalAnim>},
    {OriginalKind::Art, "art", "Art.mul", "ArtIdx.mul", "Original Art", Get<&F::art>, LoadPair<&F::LoadArt>,
     ExtractPictures<COriginalArt>, &COriginalArt::kContainer, LoadPacked<&F::art>},
    {OriginalKind::GumpArt, "gump", "GumpArt.mul", "GumpIdx.mul", "Original GumpArt", Get<&F::gumpArt>,
     LoadPair<&F::LoadGumpArt>, ExtractPictures<COriginalGumpArt>, &COriginalGumpArt::kContainer,
     LoadPacked<&F::gumpArt>},
    {OriginalKind::Multi, "multi", "Multi.mul", "Multi.idx", "Original Multi", Get<&F::multi>, LoadPair<&F::LoadMulti>,
     nullptr, &COriginalMulti::kContainer, LoadPacked<&F::multi>},
    {OriginalKind::AnimData, "animdata", "AnimData.mul", "", "Original AnimData", Get<&F::animData>,
     LoadOne<&F::LoadAnimData>, nullptr},
};

static_assert(RowsInKeyOrder(kKinds, &OriginalKindInfo::kind), "KindInfo looks a kind up by its number");

} // namespace

std::span<const OriginalKindInfo> OriginalKinds() { return kKinds; }

const OriginalKindInfo &KindInfo(OriginalKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

const OriginalKindInfo *OriginalKindFromName(std::string_view name)
{
    for (const OriginalKindInfo &info : kKinds)
        if (name == info.name) return &info;
    return nullptr;
}

} // namespace quarnel
