/*
 * Finds numbers in the game files that more than one object of a project lays claim to.
 * NumbersWritten turns an object into runs of numbers per file; SharedNumberWarnings indexes those
 * of the project, looks up each given object's runs in the index and words every clash with
 * NumberText and ObjectLabel. The project is only read.
 */
#include "project/number_use.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/library_doc.h"

#include <algorithm>
#include <map>
#include <set>

namespace quarnel {

namespace {

// A missing block and one of size zero count alike as no data, so neither claims a gump number.
bool HasData(const CBlock *block) { return block && block->size != 0; }

// An item number is taken whether or not the item has its picture or its
// record yet: two items of one number are a slip either way.
void AddArtItem(const CCompleteArtItem &item, std::vector<NumberUse> &uses)
{
    uses.push_back({VerdataFile::Art, item.itemId});
    uses.push_back({VerdataFile::TileData, item.itemId});
}

const char *FileLabel(std::int32_t fileId)
{
    switch (fileId) {
    case VerdataFile::Art:
        return "art";
    case VerdataFile::GumpArt:
        return "gump";
    case VerdataFile::Multi:
        return "multi";
    case VerdataFile::Anim:
        return "animation";
    case VerdataFile::Sound:
        return "sound";
    case VerdataFile::TileData:
        return "tiledata";
    default:
        return "patch file";
    }
}

// What the number of a use counts: items for art and tiledata, else the
// file's own numbers.
std::string NumberText(const NumberUse &use)
{
    // The wording doubles as a key: SharedNumberWarnings merges clashes whose text and other
    // object are equal. Item 3834 reads "item 3834 (0xEFA)".
    const char *what = use.fileId == VerdataFile::Art || use.fileId == VerdataFile::TileData ? "item"
                       : use.fileId == VerdataFile::GumpArt                                  ? "gump"
                       : use.fileId == VerdataFile::Multi                                    ? "multi"
                                                                                             : "entry";
    std::string text =
        Format("%s %lld (0x%llX)", what, static_cast<long long>(use.first), static_cast<unsigned long long>(use.first));
    // Both ends are inclusive, hence the minus one: an animation run from 200 with count 110 reads
    // "animation entries 200 to 309".
    if (use.count > 1)
        text = Format("%s entries %lld to %lld", FileLabel(use.fileId), static_cast<long long>(use.first),
                      static_cast<long long>(use.first + use.count - 1));
    return text;
}

bool Overlap(const NumberUse &a, const NumberUse &b)
{
    // Runs are half-open, so neighbours do not clash: 200 with count 110 ends before 310, and a
    // run starting at 310 fails the last test.
    return a.fileId == b.fileId && a.first < b.first + b.count && b.first < a.first + a.count;
}

} // namespace

std::vector<NumberUse> NumbersWritten(const CFlashObj &object)
{
    std::vector<NumberUse> uses;
    // The first matching cast wins. Gears and critters are art items too, so their tests must stay
    // ahead of the plain art item, or their gump and animation numbers would be lost. An object of
    // none of these classes yields an empty list.
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) {
        if (entry->content) uses.push_back({entry->fileId, entry->blockId});
    } else if (const auto *gear = dynamic_cast<const CCompleteGearBase *>(&object)) {
        AddArtItem(*gear, uses);
        if (HasData(gear->maleGump.get())) uses.push_back({VerdataFile::GumpArt, gear->gumpId});
        // The female gump sits 10000 above the male one: gumpId 50400 also claims 60400.
        if (HasData(gear->femaleGump.get())) uses.push_back({VerdataFile::GumpArt, gear->gumpId + 10000});
    } else if (const auto *critter = dynamic_cast<const CCompleteCritter *>(&object)) {
        AddArtItem(*critter, uses);
        // One animation present is enough to claim the whole run of SlotCount numbers from
        // AnimBase; with every slot null, nothing is claimed.
        bool anims = false;
        if (critter->anims)
            for (int k = 0; k < critter->anims->size(); ++k) anims = anims || critter->anims->at(k) != nullptr;
        if (anims) uses.push_back({VerdataFile::Anim, critter->AnimBase(), critter->SlotCount()});
    } else if (const auto *item = dynamic_cast<const CCompleteArtItem *>(&object)) {
        AddArtItem(*item, uses);
    } else if (const auto *multi = dynamic_cast<const CCompleteMulti *>(&object)) {
        if (multi->blocks) uses.push_back({VerdataFile::Multi, multi->multiId});
    }
    return uses;
}

// The pointers are borrowed and hold only while the project keeps its elements. The order of the
// lists carries over to the order in which clashing objects are reported.
std::vector<const CFlashObj *> ProjectObjects(const CLibraryDoc &project)
{
    std::vector<const CFlashObj *> all;
    const CArrayFlashObj *lists[] = {
        project.artEntries.get(),  project.gumpEntries.get(), project.multiEntries.get(),    project.otherEntries.get(),
        project.landTiles.get(),   project.gears.get(),       project.gearAnims.get(),       project.critterHighs.get(),
        project.critterLows.get(), project.multis.get(),      project.tileDataEntries.get(),
    };
    for (const CArrayFlashObj *list : lists)
        if (list)
            for (const CFlashObj *object : *list) all.push_back(object);
    return all;
}

std::string ObjectLabel(const CFlashObj &object)
{
    const char *kind = "patch entry";
    const std::string *name = nullptr;
    if (const auto *entry = dynamic_cast<const CVerdata *>(&object)) {
        kind = entry->fileId == VerdataFile::Art       ? "art entry"
               : entry->fileId == VerdataFile::GumpArt ? "gump entry"
                                                       : "patch entry";
        name = &entry->name;
    } else if (const auto *item = dynamic_cast<const CComplete *>(&object)) {
        // Multi is what remains after the four tests, so a further CComplete class would be
        // labelled "multi" until it gets a test of its own.
        kind = dynamic_cast<const CCompleteLandTile *>(item)   ? "land tile"
               : dynamic_cast<const CCompleteGearAnim *>(item) ? "animated gear"
               : dynamic_cast<const CCompleteGear *>(item)     ? "gear"
               : dynamic_cast<const CCompleteCritter *>(item)  ? "creature"
                                                               : "multi";
        name = &item->name;
    }
    return !name || name->empty() ? std::string(kind) : Format("%s \"%s\"", kind, name->c_str());
}

std::vector<std::string> SharedNumberWarnings(const CLibraryDoc &project, const std::vector<const CFlashObj *> &objects)
{
    // Single numbers by file and number; runs (animations) are few.
    std::map<std::pair<std::int32_t, std::int64_t>, std::vector<const CFlashObj *>> single;
    std::vector<std::pair<NumberUse, const CFlashObj *>> runs;
    auto index = [&](const CFlashObj *other) {
        for (const NumberUse &use : NumbersWritten(*other)) {
            if (use.count == 1)
                single[{use.fileId, use.first}].push_back(other);
            else
                runs.push_back({use, other});
        }
    };
    // The given objects are left out of the first index and enter it after their own turn, so none
    // meets itself. If two of them share a number, only the later one reports it, giving one line
    // instead of two. Each pointer should be given once, as a repeated one would find its own
    // earlier entry.
    const std::set<const CFlashObj *> given(objects.begin(), objects.end());
    for (const CFlashObj *other : ProjectObjects(project))
        if (!given.count(other)) index(other);
    std::vector<std::string> lines;
    for (const CFlashObj *object : objects) {
        // One line per number and other object, naming every kind shared.
        std::vector<std::pair<std::string, const CFlashObj *>> found;
        // kinds[i] belongs to found[i]; the two vectors must grow together.
        std::vector<std::string> kinds;
        auto note = [&](const NumberUse &use, const CFlashObj *other) {
            // A tiledata use is worded as the art use of the same number, so a clash in both files
            // ends up as one line, such as "item 3834 (0xEFA) (art, tiledata) is also used by
            // ...".
            const std::string number =
                NumberText(use.fileId == VerdataFile::TileData ? NumberUse{VerdataFile::Art, use.first} : use);
            for (std::size_t i = 0; i < found.size(); ++i)
                if (found[i].first == number && found[i].second == other) {
                    kinds[i] += std::string(", ") + FileLabel(use.fileId);
                    return;
                }
            found.push_back({number, other});
            kinds.push_back(FileLabel(use.fileId));
        };
        for (const NumberUse &use : NumbersWritten(*object)) {
            // Keys sort by file, then number, so the walk stays within one file and covers just
            // the run: 200 with count 110 visits the keys 200 to 309.
            for (auto it = single.lower_bound({use.fileId, use.first});
                 it != single.end() && it->first < std::pair{use.fileId, use.first + use.count}; ++it)
                for (const CFlashObj *other : it->second) note(use, other);
            // Runs are not in the map and are compared one by one, which also catches a single
            // number inside a run, such as 250 within 200 to 309.
            for (const auto &[run, other] : runs)
                if (Overlap(use, run)) note(use, other);
        }
        for (std::size_t i = 0; i < found.size(); ++i)
            lines.push_back(found[i].first + " (" + kinds[i] + ") is also used by " + ObjectLabel(*found[i].second));
        // The later of the given objects are checked against the earlier.
        index(object);
    }
    return lines;
}

} // namespace quarnel
