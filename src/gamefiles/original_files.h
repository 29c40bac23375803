#pragma once
// COriginalFiles: the holder of the loaded client files, one member per kind,
// each absent until loaded. It builds the originals branch of the tree and
// carries the load operations; choosing the files is the windows' business.

#include "base/result.h"
#include "gamefiles/extraction.h"
#include "model/flash_obj.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class COriginalAnim;
class COriginalArt;
class COriginalArtAnim;
class COriginalGumpArt;
class COriginalHue;
class COriginalMulti;
class COriginalRadarCol;
class COriginalSound;
class COriginalTileData;
class COriginalVerdata;

// The kinds of original, in tree order.
enum class OriginalKind { Verdata, TileData, RadarCol, Hue, Sound, Anim, Art, GumpArt, Multi, AnimData };

class COriginalFiles;
struct ContainerLayout;

// One row of the table of kinds: the name on the command line, the client's
// default file names (the index name is empty for the single-file kinds), the
// tree label, and the operations that differ by kind.
struct OriginalKindInfo {
    OriginalKind kind;
    const char *name;
    const char *data;
    const char *index;
    const char *treeLabel;
    CFlashObj *(*loaded)(const COriginalFiles &files);
    LoadStatus (*load)(COriginalFiles &files, const std::filesystem::path &data, const std::filesystem::path &index);
    // Null for the kinds that hold no pictures to extract.
    Result<ExtractReport> (*extract)(CFlashObj &original, const std::filesystem::path &folder,
                                     const ExtractProgress &progress, const ExtractOptions &options);
    // The package container newer clients ship in place of the pair, and its
    // load; null for the kinds that come in no container.
    const ContainerLayout *container = nullptr;
    Status (*loadContainer)(COriginalFiles &files, const std::filesystem::path &container) = nullptr;
};

// Every kind, in tree order.
std::span<const OriginalKindInfo> OriginalKinds();
const OriginalKindInfo &KindInfo(OriginalKind kind);
// "art", "gump", "anim", "sound", "multi", "verdata", "hues", "animdata",
// "tiledata", "radarcol".
const OriginalKindInfo *OriginalKindFromName(std::string_view name);

class COriginalFiles : public CFlashObj {
public:
    COriginalFiles();
    ~COriginalFiles() override;

    // Each member's own node under root, or a "(not loaded)" node at the top
    // level for a member that is absent.
    void InsertTreeItem(TreeControl &tree, TreeItem root) override;

    // Each load reads into a new original and replaces the previous one only
    // when reading succeeded; on failure the previous original stays. The
    // single-file loads also give the reader's warnings (a table longer than
    // any client's is read to that length).
    Status LoadArt(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath);
    Status LoadGumpArt(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath);
    Status LoadSound(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath);
    Status LoadMulti(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath);
    // A frame container (AnimationFrame1.uop ...) as dataPath loads the
    // frame containers of its folder; indexPath is then not read.
    Status LoadAnim(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath);
    LoadStatus LoadAnimData(const std::filesystem::path &path);
    LoadStatus LoadTileData(const std::filesystem::path &path);
    LoadStatus LoadRadarCol(const std::filesystem::path &path);
    LoadStatus LoadHue(const std::filesystem::path &path);
    LoadStatus LoadVerdata(const std::filesystem::path &path);

    // TileData.mul, RadarCol.mul and Verdata.mul from a client folder (names
    // matched without regard to case; an empty folder is the working
    // folder). Stops at the first failure; what loaded before stays. The
    // warnings are those of every file loaded. Like LoadFromFolder, it first
    // finishes a set of outputs a stopped compile left half in place in the
    // folder (a note in notes).
    LoadStatus ImportAllEssential(const std::filesystem::path &folder);
    // TileData.mul and RadarCol.mul, then an empty patch-file original.
    LoadStatus ImportEssentialEmptyVerdata(const std::filesystem::path &folder);
    // Both essential commands are offered only while none of the three is
    // loaded.
    bool CanImportEssential() const { return !verdata && !tileData && !radarCol; }

    // Loads the original of a kind from the package container newer clients
    // ship in place of its pair; a kind that comes in no container fails.
    Status LoadContainer(OriginalKind kind, const std::filesystem::path &path);

    // Loads one kind from a client folder under its default file names:
    // from its index and data files when both are there, else from its
    // package container, if the kind has one; the error of a folder with
    // neither names both.
    LoadStatus LoadFromFolder(OriginalKind kind, const std::filesystem::path &folder);
    bool IsLoaded(OriginalKind kind) const { return Loaded(kind) != nullptr; }
    // The file a loaded original of the pair kinds was listed from: its index
    // file or its package container; empty for the other kinds.
    std::filesystem::path SourceOf(OriginalKind kind) const;
    // The original of a kind, or null while it is not loaded.
    CFlashObj *Loaded(OriginalKind kind) const { return KindInfo(kind).loaded(*this); }
    // The pictures of a loaded original as image files under folder; a kind
    // without pictures, or one not loaded, is a failure.
    // How many picture files an extraction of the kind into folder could
    // replace: those already in the folders it writes (Art, GumpArt, Anim;
    // Gump, Art and Anim for the patch file).
    static Result<std::size_t> PicturesInTheWay(OriginalKind kind, const std::filesystem::path &folder);
    Result<ExtractReport> Extract(OriginalKind kind, const std::filesystem::path &folder,
                                  const ExtractProgress &progress, const ExtractOptions &options = {});

    // Told of an original just before a load replaces and destroys it, so
    // that windows still showing it let go of it first.
    std::function<void(CFlashObj &discarded)> beforeDiscard;
    // What the loads from a folder found and finished before reading it (a
    // set of compile outputs a stopped run had left half in place there, see
    // base/output_journal.h), for the windows to show; they clear it.
    std::vector<std::string> notes;

    std::unique_ptr<COriginalVerdata> verdata;
    std::unique_ptr<COriginalTileData> tileData;
    std::unique_ptr<COriginalRadarCol> radarCol;
    std::unique_ptr<COriginalHue> hue;
    std::unique_ptr<COriginalSound> sound;
    std::unique_ptr<COriginalAnim> anim;
    std::unique_ptr<COriginalArt> art;
    std::unique_ptr<COriginalGumpArt> gumpArt;
    std::unique_ptr<COriginalMulti> multi;
    std::unique_ptr<COriginalArtAnim> animData;
};

} // namespace quarnel
