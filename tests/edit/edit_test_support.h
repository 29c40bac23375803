#pragma once
// A small real project for the edit tests: one item of each kind made as
// the windows make them (the gear with an art picture), a patch entry, and
// its stored bytes.

#include "base/byte_io.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/items_test_support.h"
#include "items/new_item.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnel::test {

inline constexpr ItemKind kAllKinds[] = {ItemKind::LandTile,    ItemKind::Gear,       ItemKind::GearAnim,
                                         ItemKind::CritterHigh, ItemKind::CritterLow, ItemKind::Multi};

inline std::unique_ptr<CLibraryDoc> SmallProject(const TempDir &dir)
{
    auto project = NewProject();
    WriteBmp(dir / "art.bmp", DiagonalPicture(8, 8));
    for (ItemKind kind : kAllKinds) {
        NewItemSettings settings;
        settings.name = "First";
        if (kind == ItemKind::Gear) settings.art = dir / "art.bmp";
        auto item = AddNewItem(project->ItemList(kind), kind, settings);
        EXPECT_TRUE(item.ok()) << item.error();
    }
    NewItemSettings second;
    second.name = "Second";
    second.id = 0x600;
    EXPECT_TRUE(AddNewItem(project->ItemList(ItemKind::Gear), ItemKind::Gear, second).ok());
    project->artEntries->Add(std::make_unique<CVerdata>(VerdataFile::Art));
    return project;
}

// A working copy as an edit page makes one.
inline std::unique_ptr<CFlashObj> CopyOf(const CFlashObj &object)
{
    auto copy = object.GetRuntimeClass()->Create();
    copy->CopyFrom(object);
    copy->version = object.version;
    return copy;
}

inline Bytes Saved(CLibraryDoc &project) { return WriteProjectToBytes(project); }

} // namespace quarnel::test
