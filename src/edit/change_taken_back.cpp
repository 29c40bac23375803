/*
 * Turns a change already made in place into an edit by recording the state first and rewinding to
 * it when TakeBack is called. ContentBefore compares stored bytes, while ListsBefore compares
 * element pointers and moves the appended elements into AddElement parts. Both must be constructed
 * before the change, and the edit they return has to be run for the change to come back.
 */
#include "edit/change_taken_back.h"

#include "edit/batch.h"
#include "edit/list_edits.h"
#include "edit/replace_content.h"
#include "model/flash_obj.h"

namespace quarnel {

// A failure to store the object is kept in before_ and reported by TakeBack, since a constructor
// returns no status.
ContentBefore::ContentBefore(CFlashObj &object) : object_(object), before_(StoreObject(object)) {}

Result<std::unique_ptr<Edit>> ContentBefore::TakeBack(std::string name)
{
    if (!before_) return Fail(before_.error());
    auto after = StoreObject(object_);
    if (!after) return Fail(after.error());
    if (*after == *before_) return std::unique_ptr<Edit>();
    // The changed content moves to a working copy read from its bytes (not
    // copied: a copy may leave out what the object keeps, such as a slot
    // list's layout), from which the edit takes it again.
    auto copy = LoadObject(*after, object_);
    if (!copy) return Fail(copy.error());
    if (Status status = RestoreObject(object_, *before_); !status) return Fail(status.error());
    auto back = StoreObject(object_);
    // A restore can report success and still leave different bytes, so the object is stored again
    // and compared before the edit is built.
    if (!back || *back != *before_) {
        (void)RestoreObject(object_, *after);
        return Fail("The change to " + object_.GetWindowTitle() + " cannot be undone.");
    }
    std::unique_ptr<Edit> edit = ReplaceContent::Of(object_, **copy, std::move(name));
    return edit;
}

ListsBefore::ListsBefore(std::vector<CArrayFlashObj *> lists)
{
    for (CArrayFlashObj *list : lists) {
        if (!list) continue;
        Kept kept{list, {}};
        for (CFlashObj *element : *list) kept.elements.push_back(element);
        lists_.push_back(std::move(kept));
    }
}

Result<std::unique_ptr<Edit>> ListsBefore::TakeBack(std::string name)
{
    // Checked for every list before any element moves.
    for (const Kept &kept : lists_) {
        const int before = static_cast<int>(kept.elements.size());
        bool same = kept.list->size() >= before;
        for (int i = 0; same && i < before; ++i) same = kept.list->at(i) == kept.elements[static_cast<std::size_t>(i)];
        // With 3 elements before and 5 now, indices 0 to 2 must hold the same pointers and 3 and 4
        // must not be null.
        for (int i = before; same && i < kept.list->size(); ++i) same = kept.list->at(i) != nullptr;
        if (!same) return Fail("The list " + kept.list->GetWindowTitle() + " changed in a way that cannot be undone.");
    }
    auto batch = std::make_unique<Batch>(std::move(name));
    for (const Kept &kept : lists_) {
        const int before = static_cast<int>(kept.elements.size());
        std::vector<std::unique_ptr<CFlashObj>> added;
        while (kept.list->size() > before) added.push_back(kept.list->TakeAt(kept.list->size() - 1));
        // added was filled from the back: a list grown from a, b to a, b, c, d leaves d, c here,
        // and walking it in reverse appends c, then d.
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            batch->Add(std::make_unique<AddElement>(*kept.list, std::move(*it), batch->Name()));
    }
    if (batch->empty()) return std::unique_ptr<Edit>();
    std::unique_ptr<Edit> edit = std::move(batch);
    return edit;
}

} // namespace quarnel
