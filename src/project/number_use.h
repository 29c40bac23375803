#pragma once
// Which entries of the client's files the objects of a project write when
// compiled, so that an object given a number another one already writes is
// named before the compile lets the later one win.

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel {

class CFlashObj;
class CLibraryDoc;

// A run of entries of one kind: a file number of the patch file (art, gump,
// multi, animation) or VerdataFile::TileData for item records.
struct NumberUse {
    std::int32_t fileId = 0;
    std::int64_t first = 0;
    std::int64_t count = 1;
};

// The entries an item or a patch entry writes: an item's art and tiledata
// record at its number, its gumps when they hold data, a creature's
// animation slots when any holds a block, a multi's components.
std::vector<NumberUse> NumbersWritten(const CFlashObj &object);

// One line for every other object of project, or earlier one of objects,
// that writes an entry one of objects writes: 'item 256 (0x100) (art, tiledata) is also used by land
// tile "Grass"'. Names are project text (Windows-1252).
std::vector<std::string> SharedNumberWarnings(const CLibraryDoc &project,
                                              const std::vector<const CFlashObj *> &objects);

// Every item and patch entry of the project that a compile writes, in the
// order the compile takes them.
std::vector<const CFlashObj *> ProjectObjects(const CLibraryDoc &project);

// How messages name an object: 'gear "Robe"', 'art entry'.
std::string ObjectLabel(const CFlashObj &object);

} // namespace quarnel
