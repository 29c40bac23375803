/*
 * Copies objects between projects by way of a flat list of rows. ImportRows flattens a source's
 * lists into rows that carry a type name and a borrowed pointer; ImportSelected turns that name
 * back into a list of the target and adds a fresh copy there. ImportSession keeps the source
 * documents alive while its rows point into them. The version commands only parse their text and
 * hand the numbers to the document.
 */
#include "project/import_project.h"

#include "base/text.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete.h"
#include "items/complete_lists.h"
#include "project/project_file.h"

#include <algorithm>

namespace quarnel {

namespace {

CArrayFlashObj *TargetList(CLibraryDoc &target, const std::string &type)
{
    const std::pair<const char *, CArrayFlashObj *> lists[] = {
        {"LandTile", target.landTiles.get()},
        {"Multi", target.multis.get()},
        {"Gear", target.gears.get()},
        {"Gear Anim", target.gearAnims.get()},
        {"Critter High", target.critterHighs.get()},
        {"Critter Low", target.critterLows.get()},
        {"Block Gump", target.gumpEntries.get()},
        {"Block Art", target.artEntries.get()},
        {"Block TileData", target.tileDataEntries.get()},
        {"Block Anim", target.animEntries.get()},
        {"Block Multi", target.multiEntries.get()},
    };
    // The names must match those ImportRows writes, letter for letter: an unknown one gives null,
    // and ImportSelected then skips the row without an error.
    for (const auto &[name, list] : lists)
        if (type == name) return list;
    return nullptr;
}

} // namespace

std::vector<ImportRow> ImportRows(const CLibraryDoc &source)
{
    std::vector<ImportRow> rows;
    const std::pair<const CArrayFlashObj *, const char *> items[] = {
        {source.landTiles.get(), "LandTile"},
        {source.multis.get(), "Multi"},
        {source.gears.get(), "Gear"},
        {source.gearAnims.get(), "Gear Anim"},
        {source.critterHighs.get(), "Critter High"},
        {source.critterLows.get(), "Critter Low"},
    };
    // The cast is unchecked, so a list added to items must hold only CComplete objects.
    for (const auto &[list, type] : items)
        for (CFlashObj *element : *list) rows.push_back({static_cast<CComplete *>(element)->name, type, element});
    const std::pair<const CArrayFlashObj *, const char *> entries[] = {
        {source.gumpEntries.get(), "Block Gump"},         {source.artEntries.get(), "Block Art"},
        {source.tileDataEntries.get(), "Block TileData"}, {source.animEntries.get(), "Block Anim"},
        {source.multiEntries.get(), "Block Multi"},
    };
    for (const auto &[list, type] : entries)
        for (CFlashObj *element : *list) rows.push_back({element->GetWindowTitle(), type, element});
    return rows;
}

int ImportSelected(CLibraryDoc &target, const std::vector<ImportRow> &rows, std::vector<int> selected)
{
    // Sorting brings duplicates together for unique: {3, 1, 3} becomes {1, 3}, so row 3 is copied
    // once.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    int added = 0;
    for (int index : selected) {
        // A bad index is passed over and left out of the count; with 5 rows, 0 to 4 are accepted.
        if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) continue;
        const ImportRow &row = rows[static_cast<std::size_t>(index)];
        CArrayFlashObj *list = TargetList(target, row.type);
        if (!list || !row.source) continue;
        // Items copy into a new object of their own class; entries into a new
        // patch entry. Each class's CopyFrom decides whether version follows.
        std::unique_ptr<CFlashObj> copy =
            row.type.rfind("Block ", 0) == 0 ? std::make_unique<CVerdata>() : row.source->GetRuntimeClass()->Create();
        if (!copy) continue;
        copy->CopyFrom(*row.source);
        list->Add(std::move(copy));
        ++added;
    }
    return added;
}

Status ImportSession::Load(const std::filesystem::path &path)
{
    auto source = ReadProject(path);
    if (!source) return Fail(source.error());
    auto rows = ImportRows(**source);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    // The rows point at elements the document owns on the heap. Moving its unique_ptr leaves the
    // document where it is, so those pointers stay valid.
    sources_.push_back(std::move(*source));
    return {};
}

int ImportSession::ImportAll(CLibraryDoc &target)
{
    std::vector<int> all(rows_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    return ImportSelected(target, rows_, all);
}

void VersionAddToUnassigned(CLibraryDoc &project, std::string_view text)
{
    project.AssignVersionToAll(ParseLeadingInt(text));
}

void VersionChange(CLibraryDoc &project, std::string_view from, std::string_view to)
{
    // A field without digits reads as 0, so an empty one means version 0 and not the unassigned
    // -1.
    project.ChangeVersionInAll(ParseLeadingInt(from), ParseLeadingInt(to));
}

void VersionSetMax(CLibraryDoc &project, std::string_view text) { project.maxVersion = ParseLeadingInt(text); }

} // namespace quarnel
