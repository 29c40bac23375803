#pragma once
// The edits of a list of the project (a CArrayFlashObj): adding an element
// and removing elements. An element out of the list belongs to its edit, so
// that undo and redo move the same object back and never need a copy.

#include "edit/edit.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarnel {

class CArrayFlashObj;

class AddElement : public Edit {
public:
    // Adds element at position (0 to the list's size; -1 for the end). The
    // list owns it while the edit is done, the edit while it is undone.
    AddElement(CArrayFlashObj &list, std::unique_ptr<CFlashObj> element, std::string name, int position = -1);
    ~AddElement() override;

    Status Do(CLibraryDoc &project) override;
    Status Undo(CLibraryDoc &project) override;
    std::vector<EditChange> Changes() const override;

    CFlashObj *Element() const { return element_; }

private:
    CArrayFlashObj &list_;
    CFlashObj *element_;
    std::unique_ptr<CFlashObj> owned_;
    int position_;
    int at_ = -1;
};

class RemoveElements : public Edit {
public:
    // Removes elements (each once, whatever the order given) from list.
    RemoveElements(CArrayFlashObj &list, std::vector<CFlashObj *> elements, std::string name);
    ~RemoveElements() override;

    Status Do(CLibraryDoc &project) override;
    Status Undo(CLibraryDoc &project) override;
    std::vector<EditChange> Changes() const override;

private:
    CArrayFlashObj &list_;
    std::vector<CFlashObj *> elements_;
    // Each element with the position it had, in rising order (kept after
    // undo for the notice), and while done the elements themselves.
    std::vector<std::pair<int, CFlashObj *>> places_;
    std::vector<std::unique_ptr<CFlashObj>> removed_;
};

// The edit of a list window's "New": an element as the list makes one, put
// at its end; null when the list makes none.
std::unique_ptr<AddElement> AddNewElement(CArrayFlashObj &list);
// The edit of a list window's "Delete" (or of verb, "Cut") for the elements
// chosen (null ones and repeats ignored); null when none is left.
std::unique_ptr<RemoveElements> RemoveChosenElements(CArrayFlashObj &list, std::vector<CFlashObj *> elements,
                                                     const std::string &verb = "Delete");

// The position of element in list, or -1.
int IndexIn(const CArrayFlashObj &list, const CFlashObj *element);

} // namespace quarnel
