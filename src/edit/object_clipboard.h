#pragma once
// Elements of a project's list on the clipboard: their stored form as the
// project file holds them, behind a small header naming the list they came
// from, so that a paste finds the same list in any project, in this program
// or another one. The edits of Cut and Paste.

#include "base/byte_io.h"
#include "base/result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

class CArrayFlashObj;
class CFlashObj;
class CLibraryDoc;
class Edit;

// The clipboard format of the elements.
inline constexpr const char *kObjectsMimeType = "application/x-quarnel-objects";

// Elements read back from the clipboard, owned until a paste takes them.
struct ClipboardObjects {
    // The class name of the list they were copied from.
    std::string listClass;
    std::vector<std::unique_ptr<CFlashObj>> objects;
};

// The stored form of elements of list (in the order given); a failure when
// the bytes of one cannot be read from its project file.
Result<Bytes> StoreClipboardObjects(const CArrayFlashObj &list, const std::vector<CFlashObj *> &elements);
// The plain-text line that goes beside them: the elements' captions.
std::string DescribeClipboardObjects(const std::vector<CFlashObj *> &elements);
// Reads what StoreClipboardObjects wrote; any other bytes fail with a
// message that says what is wrong and where.
Result<ClipboardObjects> ReadClipboardObjects(std::span<const std::uint8_t> data);

// The list of project whose class is listClass; null when it has none.
CArrayFlashObj *ListOfClass(const CLibraryDoc &project, const std::string &listClass);
// Whether list is one of project's lists (the only ones the clipboard
// serves).
bool IsProjectList(const CLibraryDoc &project, const CFlashObj *list);

// Paste: the objects appended to list, in order, as one step; null when
// there are none. They must be elements of the list's class.
std::unique_ptr<Edit> PasteObjects(CArrayFlashObj &list, std::vector<std::unique_ptr<CFlashObj>> objects);
// Cut: the elements (repeats and null ones ignored) removed from list as one
// step; null when none is left.
std::unique_ptr<Edit> CutObjects(CArrayFlashObj &list, std::vector<CFlashObj *> elements);

} // namespace quarnel
