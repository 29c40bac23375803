#pragma once
// Edits made from a change that code did to the project in place (a batch
// dialog filling a list, an import, a generator reading a file): the change
// is taken back at once and handed over as an edit that makes it again, so
// that it is recorded, undone and redone like any other.

#include "base/byte_io.h"
#include "base/result.h"
#include "edit/edit.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnel {

class CArrayFlashObj;
class CFlashObj;

// An object's content before such a change.
class ContentBefore {
public:
    explicit ContentBefore(CFlashObj &object);

    // Gives the object its content from before again and returns the edit
    // (a ReplaceContent) that makes the change once more; null when nothing
    // changed. Fails, with the object left as changed, when it cannot take
    // its old content back exactly (a kind that does not copy itself).
    Result<std::unique_ptr<Edit>> TakeBack(std::string name);

private:
    CFlashObj &object_;
    Result<Bytes> before_;
};

// Lists before elements are appended to them.
class ListsBefore {
public:
    explicit ListsBefore(std::vector<CArrayFlashObj *> lists);

    // Takes the elements appended since out of their lists again and returns
    // one Batch that adds them back, list by list; null when none was added.
    // Fails, changing nothing, when a list changed otherwise (an element
    // gone, moved or replaced).
    Result<std::unique_ptr<Edit>> TakeBack(std::string name);

private:
    struct Kept {
        CArrayFlashObj *list;
        std::vector<CFlashObj *> elements;
    };
    std::vector<Kept> lists_;
};

} // namespace quarnel
