/*
 * Manages the lifetime of the project root's members, their stored form, the project tree and the
 * version changes over whole lists. Storing writes the members in one fixed order; loading reads
 * them back in that order, guided by the schema number at the front, then fills in what an older
 * schema lacked. CreateMembers or a load has to run before FillTree or ItemList, which dereference
 * members without a null check, while the destructor and the version commands accept null lists.
 */
#include "project/library_doc.h"

#include "base/text.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "items/new_item.h"
#include "model/archive.h"

#include <span>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CLibraryDoc, CFlashObj, 0);

namespace {

// Stored ahead of the members. A new member needs a higher number here, a write after all present
// ones and a read in Serialize behind a check for that number; inserting it earlier would shift
// everything that follows in existing files.
constexpr std::int32_t kCurrentSchema = 8;

template <class T> void ReadMember(Archive &ar, std::unique_ptr<T> &member)
{
    // A null read is reported under the class's own name, so the error tells which member was
    // absent.
    member = ar.ReadObjectOf<T>();
    if (!member) ar.Fail(std::string("the project has no ") + T::kClass.name);
}

template <class T> void StoreOrLoad(Archive &ar, std::unique_ptr<T> &member)
{
    if (ar.IsStoring())
        ar.WriteObject(member.get());
    else
        ReadMember(ar, member);
}

// A list of the project: in an outline, its elements are counted and dropped;
// the land tiles, the list that grows largest, may be left in the file.
template <class T> void ReadList(Archive &ar, std::unique_ptr<T> &member, bool large = false)
{
    // The flags belong to the archive, not to the list, so they are raised for this one read and
    // lowered after it. The generators, which go through ReadMember directly, are therefore read
    // with both flags down.
    ar.dropListElements = ar.outlineOnly;
    ar.deferListElements = large && ar.deferLargeLists;
    ReadMember(ar, member);
    ar.dropListElements = false;
    ar.deferListElements = false;
}

template <class T> void CreateIfMissing(std::unique_ptr<T> &member)
{
    if (!member) member = std::make_unique<T>();
}

// format must hold a single %d, which takes count. The list itself is handed over with the node,
// where the plain folder nodes pass null.
TreeItem CountNode(TreeControl &tree, TreeItem parent, const char *format, CArrayFlashObj &list, int count)
{
    return tree.InsertItem(parent, Format(format, count), Icon::CyanFolder, Icon::CyanFolder, &list);
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the member
// classes, and unique_ptr needs the complete type to delete one. The members start out null.
CLibraryDoc::CLibraryDoc() = default;

// Left to the language, the members would go in reverse order of declaration; the explicit call
// replaces that with the order in DestroyMembers.
CLibraryDoc::~CLibraryDoc() { DestroyMembers(); }

void CLibraryDoc::DestroyMembers()
{
    // Lists first, in this order, then the members themselves.
    CArrayFlashObj *lists[] = {artEntries.get(),   gumpEntries.get(),  tileDataEntries.get(), animEntries.get(),
                               multiEntries.get(), soundEntries.get(), otherEntries.get(),    landTiles.get(),
                               multis.get(),       gears.get(),        gearAnims.get(),       critterHighs.get(),
                               critterLows.get()};
    // Elements are deleted while all the list objects still exist. A list is null when the project
    // was never filled or its load stopped partway.
    for (CArrayFlashObj *list : lists)
        if (list) list->DeleteAll();
    landTiles.reset();
    multis.reset();
    gears.reset();
    gearAnims.reset();
    critterHighs.reset();
    critterLows.reset();
    artEntries.reset();
    gumpEntries.reset();
    tileDataEntries.reset();
    animEntries.reset();
    multiEntries.reset();
    soundEntries.reset();
    otherEntries.reset();
    staticGenerator.reset();
    hueGenerator.reset();
    multiGenerator.reset();
    artAnimGenerator.reset();
}

// maxVersion is not touched, so a freshly constructed project keeps its 0.
void CLibraryDoc::CreateMembers()
{
    landTiles = std::make_unique<CArrayCompleteLandTile>();
    multis = std::make_unique<CArrayCompleteMulti>();
    gears = std::make_unique<CArrayCompleteGear>();
    gearAnims = std::make_unique<CArrayCompleteGearAnim>();
    critterHighs = std::make_unique<CArrayCompleteCritterHigh>();
    critterLows = std::make_unique<CArrayCompleteCritterLow>();
    artEntries = std::make_unique<CArrayVerdataArt>();
    gumpEntries = std::make_unique<CArrayVerdataGumpArt>();
    tileDataEntries = std::make_unique<CArrayVerdataTileData>();
    animEntries = std::make_unique<CArrayVerdataAnim>();
    multiEntries = std::make_unique<CArrayVerdataMulti>();
    soundEntries = std::make_unique<CArrayVerdataSound>();
    otherEntries = std::make_unique<CArrayVerdata>();
    staticGenerator = std::make_unique<CGeneratorStatic>();
    hueGenerator = std::make_unique<CGeneratorHue>();
    multiGenerator = std::make_unique<CGeneratorMulti>();
    artAnimGenerator = std::make_unique<CGeneratorArtAnim>();
}

void CLibraryDoc::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kCurrentSchema);
        StoreOrLoad(ar, artEntries);
        StoreOrLoad(ar, gumpEntries);
        StoreOrLoad(ar, tileDataEntries);
        StoreOrLoad(ar, animEntries);
        StoreOrLoad(ar, otherEntries);
        StoreOrLoad(ar, landTiles);
        StoreOrLoad(ar, gears);
        StoreOrLoad(ar, gearAnims);
        StoreOrLoad(ar, critterHighs);
        StoreOrLoad(ar, critterLows);
        StoreOrLoad(ar, staticGenerator);
        StoreOrLoad(ar, hueGenerator);
        StoreOrLoad(ar, multiGenerator);
        StoreOrLoad(ar, multiEntries);
        StoreOrLoad(ar, multis);
        StoreOrLoad(ar, soundEntries);
        StoreOrLoad(ar, artAnimGenerator);
        ar.WriteInt(maxVersion);
        CFlashObj::Serialize(ar);
        return;
    }

    // Older schemas lack the later members; those are created empty.
    const std::int32_t schema = ar.ReadInt();
    // These eight lists are in every schema, the later members only from their own number on. A
    // schema 3 file, for example, supplies both critter lists and the static and hue generators,
    // while the multi generator, both multi lists, the sounds and the art animation generator are
    // created at the end. Schema 5 has no step of its own and reads as 4 does.
    ReadList(ar, artEntries);
    ReadList(ar, gumpEntries);
    ReadList(ar, tileDataEntries);
    ReadList(ar, animEntries);
    ReadList(ar, otherEntries);
    ReadList(ar, landTiles, true);
    ReadList(ar, gears);
    ReadList(ar, gearAnims);
    if (schema >= 1) ReadList(ar, critterHighs);
    if (schema >= 2) ReadList(ar, critterLows);
    if (schema >= 3) {
        ReadMember(ar, staticGenerator);
        ReadMember(ar, hueGenerator);
    }
    if (schema >= 4) {
        ReadMember(ar, multiGenerator);
        ReadList(ar, multiEntries);
        ReadList(ar, multis);
    }
    if (schema >= 6) ReadList(ar, soundEntries);
    if (schema >= 7) ReadMember(ar, artAnimGenerator);
    if (schema >= 8) {
        // Files before schema 8 hold neither this number nor the base class's data, so maxVersion
        // stays as it was, 0 in a fresh project.
        maxVersion = ar.ReadInt();
        CFlashObj::Serialize(ar);
    }
    // The nine members that a schema can lack. One that was read above is kept; the rest must
    // exist as well, since FillTree and later storing work on all members.
    CreateIfMissing(critterHighs);
    CreateIfMissing(critterLows);
    CreateIfMissing(staticGenerator);
    CreateIfMissing(hueGenerator);
    CreateIfMissing(multiGenerator);
    CreateIfMissing(multiEntries);
    CreateIfMissing(multis);
    CreateIfMissing(soundEntries);
    CreateIfMissing(artAnimGenerator);
}

void CLibraryDoc::FillTree(TreeControl &tree, bool fullTree)
{
    FillTree(tree, fullTree, [](const CArrayFlashObj &list) { return list.size(); });
}

void CLibraryDoc::FillCompactTree(TreeControl &tree, const ProjectListCounts &counts)
{
    // Counts are looked up by the address of the list, so they must come from this very project
    // object. A list without an entry shows the number of elements it holds.
    FillTree(tree, false, [&counts](const CArrayFlashObj &list) {
        const auto it = counts.find(&list);
        return it == counts.end() ? list.size() : it->second;
    });
}

void CLibraryDoc::FillTree(TreeControl &tree, bool fullTree, const std::function<int(const CArrayFlashObj &)> &countOf)
{
    // The full tree shows every list with its elements, the short one a
    // count per list.
    struct Shown {
        CArrayFlashObj *list;
        const char *countLabel;
    };
    const Shown completeLists[] = {{landTiles.get(), "Land Tile (%d)"},
                                   {multis.get(), "Multi (%d)"},
                                   {gears.get(), "Gear (%d)"},
                                   {gearAnims.get(), "Gear Anim (%d)"},
                                   {critterLows.get(), "Critter Low (%d)"},
                                   {critterHighs.get(), "Critter High (%d)"}};
    const Shown normalLists[] = {{gumpEntries.get(), "Gump (%d)"},         {artEntries.get(), "Art (%d)"},
                                 {tileDataEntries.get(), "TileData (%d)"}, {animEntries.get(), "Anim (%d)"},
                                 {multiEntries.get(), "Multi (%d)"},       {soundEntries.get(), "Sounds (%d)"},
                                 {otherEntries.get(), "Unknown (%d)"}};
    const int folderIcon = fullTree ? Icon::CyanFolder : Icon::Folder;
    const int openIcon = fullTree ? Icon::CyanFolder : Icon::FolderOpen;
    TreeItem library = tree.InsertItem(kTreeRoot, "Library", folderIcon, openIcon, nullptr);
    auto insertFolder = [&](const char *label, std::span<const Shown> lists) {
        TreeItem folder = tree.InsertItem(library, label, folderIcon, openIcon, nullptr);
        for (const Shown &shown : lists) {
            // The full tree lets each list insert its own nodes and never asks countOf; only the
            // short tree uses the counts.
            if (fullTree)
                shown.list->InsertTreeItem(tree, folder);
            else
                CountNode(tree, folder, shown.countLabel, *shown.list, countOf(*shown.list));
        }
        tree.Expand(folder);
    };
    insertFolder("Complete", completeLists);
    insertFolder("Normal", normalLists);
    TreeItem generator = tree.InsertItem(library, "Generator", folderIcon, openIcon, nullptr);
    staticGenerator->InsertTreeItem(tree, generator);
    hueGenerator->InsertTreeItem(tree, generator);
    artAnimGenerator->InsertTreeItem(tree, generator);
    tree.Expand(generator);
    tree.Expand(library);
    tree.InsertItem(kTreeRoot, Format("Version %d", maxVersion), Icon::CyanFolder, Icon::CyanFolder, nullptr);
}

CArrayComplete &CLibraryDoc::ItemList(ItemKind kind) const
{
    switch (kind) {
    case ItemKind::LandTile:
        return *landTiles;
    case ItemKind::Gear:
        return *gears;
    case ItemKind::GearAnim:
        return *gearAnims;
    case ItemKind::CritterHigh:
        return *critterHighs;
    case ItemKind::CritterLow:
        return *critterLows;
    // Multi leaves the switch for the return below, which also serves a value outside the enum, so
    // every path returns a list. Without a default label the compiler can warn when a new kind is
    // not handled.
    case ItemKind::Multi:
        break;
    }
    return *multis;
}

// The same order in which Serialize stores the lists. Entries are null in a project not yet
// filled, so callers check each one. The generators are not lists and are thus passed over by the
// version commands.
std::vector<CArrayFlashObj *> CLibraryDoc::Lists() const
{
    return {artEntries.get(),   gumpEntries.get(), tileDataEntries.get(), animEntries.get(),  otherEntries.get(),
            landTiles.get(),    gears.get(),       gearAnims.get(),       critterHighs.get(), critterLows.get(),
            multiEntries.get(), multis.get(),      soundEntries.get()};
}

// maxVersion is not adjusted here or in ChangeVersionInAll; a caller that raises versions has to
// update it separately.
void CLibraryDoc::AssignVersionToAll(std::int32_t v)
{
    for (CArrayFlashObj *list : Lists())
        if (list) list->AssignVersion(v);
}

void CLibraryDoc::ChangeVersionInAll(std::int32_t from, std::int32_t to)
{
    for (CArrayFlashObj *list : Lists())
        if (list) list->ChangeVersion(from, to);
}

} // namespace quarnel
