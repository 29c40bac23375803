/*
 * Loads the client's original files into the members of COriginalFiles and passes tree, folder and
 * extraction requests on to them. Each load fills a fresh object and puts it in place of the old
 * one only when it succeeds, so a failed load leaves the member as it was. The kKinds table at the
 * end ties a kind to its file names and functions, and the methods that take a kind work through
 * it. Loads that take a folder first finish the outputs left pending there.
 */
#include "gamefiles/original_files.h"

#include "base/file_io.h"
#include "base/key_table.h"
#include "base/output_journal.h"
#include "base/text.h"
#include "gamefiles/anim_frame_container.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "imaging/image_file.h"

#include <algorithm>

namespace quarnel {

COriginalFiles::COriginalFiles() = default;
// Defined here, where the headers of the originals are included, because destroying a unique_ptr
// member needs its complete type.
COriginalFiles::~COriginalFiles() = default;

void COriginalFiles::InsertTreeItem(TreeControl &tree, TreeItem root)
{
    for (const OriginalKindInfo &info : OriginalKinds()) {
        // A kind that is not loaded still gets a node, but with null as its item data, since there
        // is no object to stand behind it.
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

// Calls the hook while the old original is still alive, so that whoever holds pointers into it can
// let go. The assignment after it destroys the old object. With no old original, or with an empty
// hook, only the assignment happens.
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
    // LoadIndex takes the index first, the reverse of this function's own parameters. Both are
    // paths, so the compiler would not notice a swap.
    if (auto status = fresh->LoadIndex(indexPath, dataPath); !status) return status;
    Install(member, std::move(fresh), beforeDiscard);
    return {};
}

// Works as LoadIndexed does, but from one package container that takes the place of both the data
// and the index file.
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
LoadStatus LoadSingle(std::unique_ptr<Original> &member, const std::filesystem::path &path,
                      const DiscardHook &beforeDiscard)
{
    auto fresh = std::make_unique<Original>();
    LoadStatus status = fresh->ReadFile(path);
    if (!status) return status;
    Install(member, std::move(fresh), beforeDiscard);
    // The status is returned on success as well, because it may carry warnings about a file that
    // was read only in part.
    return status;
}

// Adds the warnings of one load to those of the loads before it; a failure
// becomes the failure of all. Returns whether the load succeeded.
bool Gather(LoadStatus &all, const LoadStatus &one)
{
    all.warnings.insert(all.warnings.end(), one.warnings.begin(), one.warnings.end());
    if (one) return true;
    // Only the Status part is assigned. Assigning the whole LoadStatus would replace the warnings
    // gathered so far with those of the failed load alone.
    static_cast<Status &>(all) = one;
    return false;
}

// A client folder is read as one set: what a stopped compile left half in
// place there is finished first.
Status FinishPendingOutputs(const std::filesystem::path &folder, std::vector<std::string> &notes)
{
    auto finished = CompletePendingOutputs(folder);
    if (!finished) return Fail(finished.error());
    // Notes are appended, so those of earlier loads stay in the list.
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
    // An empty path counts as absent. The error_code overload makes a folder that cannot be
    // examined count as absent too, instead of throwing.
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Newer clients ship frame containers in place of Anim.mul and Anim.idx:
// they are read when the pair is not there. False when there are none.
std::optional<Status> LoadAnimFrames(std::unique_ptr<COriginalAnim> &member, const std::filesystem::path &folder,
                                     const DiscardHook &beforeDiscard)
{
    std::error_code ec;
    // The pair wins only when both are regular files. With Anim.mul there and Anim.idx missing,
    // the frame containers are tried.
    if (std::filesystem::is_regular_file(InFolder(folder, "Anim.mul"), ec) &&
        std::filesystem::is_regular_file(InFolder(folder, "Anim.idx"), ec))
        return std::nullopt;
    const AnimFrameFiles files = FindAnimFrameFiles(folder);
    if (files.frames.empty()) return std::nullopt;
    auto fresh = std::make_unique<COriginalAnim>();
    // A failure comes back inside the optional, which tells the caller that containers were found
    // and that it must not go on to the pair. Only nullopt lets it go on.
    if (auto status = fresh->LoadFrameContainers(files); !status) return status;
    Install(member, std::move(fresh), beforeDiscard);
    return Status{};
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
    // A frame container chosen as the data file: its folder's containers
    // (and remapping) are read, and there is no index.
    if (PackageContainer::HasMagic(dataPath)) {
        // A bare file name has an empty parent path, so the current folder is searched instead.
        AnimFrameFiles files = FindAnimFrameFiles(dataPath.parent_path().empty() ? "." : dataPath.parent_path());
        // A chosen file that the folder search did not list goes in front, so it is among the
        // containers read.
        if (std::find(files.frames.begin(), files.frames.end(), dataPath) == files.frames.end())
            files.frames.insert(files.frames.begin(), dataPath);
        auto fresh = std::make_unique<COriginalAnim>();
        if (auto status = fresh->LoadFrameContainers(files); !status) return status;
        Install(anim, std::move(fresh), beforeDiscard);
        return {};
    }
    return LoadIndexed(anim, dataPath, indexPath, beforeDiscard);
}

Status COriginalFiles::LoadContainer(OriginalKind kind, const std::filesystem::path &path)
{
    const OriginalKindInfo &info = KindInfo(kind);
    // Kinds whose row in kKinds has no container loader end here. TileData, for one, gives
    // "TileData.mul comes in no package container."
    if (!info.loadContainer) return Fail(std::string(info.data) + " comes in no package container.");
    return info.loadContainer(*this, path);
}

LoadStatus COriginalFiles::LoadAnimData(const std::filesystem::path &path)
{
    return LoadSingle(animData, path, beforeDiscard);
}
LoadStatus COriginalFiles::LoadTileData(const std::filesystem::path &path)
{
    return LoadSingle(tileData, path, beforeDiscard);
}
LoadStatus COriginalFiles::LoadRadarCol(const std::filesystem::path &path)
{
    return LoadSingle(radarCol, path, beforeDiscard);
}
LoadStatus COriginalFiles::LoadHue(const std::filesystem::path &path) { return LoadSingle(hue, path, beforeDiscard); }
LoadStatus COriginalFiles::LoadVerdata(const std::filesystem::path &path)
{
    return LoadSingle(verdata, path, beforeDiscard);
}

LoadStatus COriginalFiles::ImportAllEssential(const std::filesystem::path &folder)
{
    if (auto status = FinishPendingOutputs(folder, notes); !status) return status;
    LoadStatus all;
    // The && stops at the first failure, so a bad TileData.mul means that neither RadarCol.mul nor
    // Verdata.mul is tried. Files loaded before the failure stay installed: the set is not undone
    // as a whole.
    if (Gather(all, LoadTileData(InFolder(folder, "TileData.mul"))) &&
        Gather(all, LoadRadarCol(InFolder(folder, "RadarCol.mul"))))
        Gather(all, LoadVerdata(InFolder(folder, "Verdata.mul")));
    return all;
}

LoadStatus COriginalFiles::ImportEssentialEmptyVerdata(const std::filesystem::path &folder)
{
    if (auto status = FinishPendingOutputs(folder, notes); !status) return status;
    LoadStatus all;
    // Verdata.mul is not read here. Once the other two files have loaded, an empty verdata
    // replaces the one in place; if either fails, the old verdata stays.
    if (Gather(all, LoadTileData(InFolder(folder, "TileData.mul"))) &&
        Gather(all, LoadRadarCol(InFolder(folder, "RadarCol.mul"))))
        Install(verdata, std::make_unique<COriginalVerdata>(), beforeDiscard);
    return all;
}

// Finds a kind's files in a folder and loads them, preferring loose files to a package container.
// Pending outputs are finished before any name is looked up, because doing so may put in place the
// very files sought here.
LoadStatus COriginalFiles::LoadFromFolder(OriginalKind kind, const std::filesystem::path &folder)
{
    if (auto status = FinishPendingOutputs(folder, notes); !status) return status;
    // Anim has its own containers, spread over several files, so it is tried apart from the single
    // container a row of kKinds can name. Without them the load goes on below with the ordinary
    // pair.
    if (kind == OriginalKind::Anim)
        if (auto loaded = LoadAnimFrames(anim, folder, beforeDiscard)) return *loaded;
    const OriginalKindInfo &info = KindInfo(kind);
    // An empty index name marks a kind kept in a single file. Its index path stays empty, and
    // LoadOne ignores it.
    const auto index = *info.index ? InFolder(folder, info.index) : std::filesystem::path();
    const auto data = InFolder(folder, info.data);
    // Half a pair is not enough: Art.mul without ArtIdx.mul sends the load to the container.
    if (info.container && !(Exists(index) && Exists(data))) {
        const auto container = InFolder(folder, info.container->fileName);
        if (Exists(container)) return info.loadContainer(*this, container);
        // The message names the index when that is missing, even if the data file is missing too,
        // and the data file otherwise.
        return Fail(Format("%s was not found, nor %s.", (Exists(index) ? data : index).string().c_str(),
                           info.container->fileName));
    }
    // Kinds without a container come here even when their files are missing, and the load itself
    // reports that.
    return info.load(*this, data, index);
}

std::filesystem::path COriginalFiles::SourceOf(OriginalKind kind) const
{
    // The cast gives null both for a kind that is not loaded and for one that is not indexed, such
    // as Hue. Either way the path returned is empty.
    const auto *indexed = dynamic_cast<const COriginalIndexed *>(Loaded(kind));
    return indexed ? indexed->SourcePath() : std::filesystem::path();
}

// Counts the pictures already in the subfolders that extracting this kind would write to. The
// names must agree with the folders the extraction uses, such as SubFolder() of the art and gump
// originals, or files about to be overwritten would go uncounted. Kinds that extract nothing give
// 0, and the first folder that cannot be counted ends the count with its error.
Result<std::size_t> COriginalFiles::PicturesInTheWay(OriginalKind kind, const std::filesystem::path &folder)
{
    std::vector<const char *> written;
    switch (kind) {
    case OriginalKind::Art:
        written = {"Art"};
        break;
    case OriginalKind::GumpArt:
        written = {"GumpArt"};
        break;
    case OriginalKind::Anim:
        written = {"Anim"};
        break;
    case OriginalKind::Verdata:
        written = {"Gump", "Art", "Anim"};
        break;
    default:
        break;
    }
    std::size_t count = 0;
    for (const char *sub : written) {
        auto here = CountPictureFiles(folder / sub);
        if (!here) return Fail(here.error());
        count += *here;
    }
    return count;
}

Result<ExtractReport> COriginalFiles::Extract(OriginalKind kind, const std::filesystem::path &folder,
                                              const ExtractProgress &progress, const ExtractOptions &options)
{
    const OriginalKindInfo &info = KindInfo(kind);
    // Tested before whether the kind is loaded, so asking for Hue says that it holds no pictures,
    // loaded or not.
    if (!info.extract) return Fail(std::string(info.data) + " holds no pictures to extract.");
    CFlashObj *original = info.loaded(*this);
    if (!original) return Fail(std::string(info.data) + " is not loaded.");
    return info.extract(*original, folder, progress, options);
}

namespace {

// Turns a member pointer into a plain function, so that members of different types share one
// function signature in kKinds.
template <auto Member> CFlashObj *Get(const COriginalFiles &files) { return (files.*Member).get(); }

template <auto Load>
LoadStatus LoadPair(COriginalFiles &files, const std::filesystem::path &data, const std::filesystem::path &index)
{
    return (files.*Load)(data, index);
}

// Passes on the hook of files, so a load from a container announces the old original just as the
// other loads do.
template <auto Member> Status LoadPacked(COriginalFiles &files, const std::filesystem::path &container)
{
    return LoadFromContainer(files.*Member, container, files.beforeDiscard);
}

// Gives single-file loaders the same signature as LoadPair by leaving the index path unnamed and
// unused.
template <auto Load>
LoadStatus LoadOne(COriginalFiles &files, const std::filesystem::path &data, const std::filesystem::path &)
{
    return (files.*Load)(data);
}

// The cast is not checked at run time. It holds because a row of kKinds pairs this function with
// the Get of a member of the same type, and Extract passes in what that Get returned. A new row
// must keep the two in step.
template <class Original>
Result<ExtractReport> ExtractPictures(CFlashObj &original, const std::filesystem::path &folder,
                                      const ExtractProgress &progress, const ExtractOptions &options)
{
    return static_cast<Original &>(original).Extract(folder, progress, DefaultExtractThreads(), options);
}

Result<ExtractReport> ExtractVerdata(CFlashObj &original, const std::filesystem::path &folder,
                                     const ExtractProgress &progress, const ExtractOptions &options)
{
    return static_cast<COriginalVerdata &>(original).ExtractImages(folder, progress, options);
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

// Swapping two rows, or adding a kind in the wrong place, stops the build here rather than giving
// one kind the loaders of another.
static_assert(RowsInKeyOrder(kKinds, &OriginalKindInfo::kind), "KindInfo looks a kind up by its number");

} // namespace

std::span<const OriginalKindInfo> OriginalKinds() { return kKinds; }

// The kind is used as an index with no range check, so it must be one that has a row in the table.
const OriginalKindInfo &KindInfo(OriginalKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The match is exact, including case: "gump" finds GumpArt, while "Gump" gives null, as does any
// other unknown name. The pointer returned leads into the static table, so the caller must not
// free it.
const OriginalKindInfo *OriginalKindFromName(std::string_view name)
{
    for (const OriginalKindInfo &info : kKinds)
        if (name == info.name) return &info;
    return nullptr;
}

} // namespace quarnel
