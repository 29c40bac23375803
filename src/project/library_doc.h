#pragma once
// CLibraryDoc: the root of a project. It owns the six lists of composite
// items, the seven lists of patch entries, the four generators and the
// project's highest content version.

#include "model/flash_obj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace quarnel {

enum class ItemKind;
class CArrayComplete;
class CArrayCompleteLandTile;
class CArrayCompleteMulti;
class CArrayCompleteGear;
class CArrayCompleteGearAnim;
class CArrayCompleteCritterHigh;
class CArrayCompleteCritterLow;
class CArrayVerdataArt;
class CArrayVerdataGumpArt;
class CArrayVerdataTileData;
class CArrayVerdataAnim;
class CArrayVerdataMulti;
class CArrayVerdataSound;
class CArrayVerdata;
class CGeneratorStatic;
class CGeneratorHue;
class CGeneratorMulti;
class CGeneratorArtAnim;

// The number of elements of each list an outline dropped, by list.
using ProjectListCounts = std::unordered_map<const CFlashObj *, std::int32_t>;

class CLibraryDoc : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CLibraryDoc)
public:
    CLibraryDoc();
    ~CLibraryDoc() override;

    void Serialize(Archive &ar) override;

    // Builds the whole project tree; fullTree comes from the "DocFullTree"
    // setting.
    virtual void FillTree(TreeControl &tree, bool fullTree);
    // The compact tree of a project read as an outline (ReadProjectOutline),
    // with the counts of the lists whose elements it dropped.
    void FillCompactTree(TreeControl &tree, const ProjectListCounts &counts);

    // Creates the seventeen members, each empty (a new project).
    void CreateMembers();
    void AssignVersionToAll(std::int32_t v);
    void ChangeVersionInAll(std::int32_t from, std::int32_t to);

    // The thirteen lists, in the order the version commands use.
    std::vector<CArrayFlashObj *> Lists() const;
    // The list a new item of kind goes to (AddNewItem).
    CArrayComplete &ItemList(ItemKind kind) const;

    std::unique_ptr<CArrayCompleteLandTile> landTiles;
    std::unique_ptr<CArrayCompleteMulti> multis;
    std::unique_ptr<CArrayCompleteGear> gears;
    std::unique_ptr<CArrayCompleteGearAnim> gearAnims;
    std::unique_ptr<CArrayCompleteCritterHigh> critterHighs;
    std::unique_ptr<CArrayCompleteCritterLow> critterLows;
    std::unique_ptr<CArrayVerdataArt> artEntries;
    std::unique_ptr<CArrayVerdataGumpArt> gumpEntries;
    std::unique_ptr<CArrayVerdataTileData> tileDataEntries;
    std::unique_ptr<CArrayVerdataAnim> animEntries;
    std::unique_ptr<CArrayVerdataMulti> multiEntries;
    std::unique_ptr<CArrayVerdataSound> soundEntries;
    std::unique_ptr<CArrayVerdata> otherEntries;
    std::unique_ptr<CGeneratorStatic> staticGenerator;
    std::unique_ptr<CGeneratorHue> hueGenerator;
    std::unique_ptr<CGeneratorMulti> multiGenerator;
    std::unique_ptr<CGeneratorArtAnim> artAnimGenerator;
    std::int32_t maxVersion = 0;

private:
    void FillTree(TreeControl &tree, bool fullTree, const std::function<int(const CArrayFlashObj &)> &countOf);
    void DestroyMembers();
};

} // namespace quarnel
