#include "edit/list_edits.h"

#include "base/text.h"
#include "model/flash_obj.h"

#include <algorithm>

namespace quarnel {

int IndexIn(const CArrayFlashObj &list, const CFlashObj *element)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) == element) return i;
    return -1;
}

std::unique_ptr<AddElement> AddNewElement(CArrayFlashObj &list)
{
    // The list makes the element with its own settings (a patch entry's
    // file); it comes out again at once, so that the edit adds it.
    CFlashObj *made = list.AddNew();
    if (!made) return nullptr;
    const int at = IndexIn(list, made);
    if (at < 0) return nullptr;
    std::unique_ptr<CFlashObj> element = list.TakeAt(at);
    return std::make_unique<AddElement>(list, std::move(element), "New in " + list.GetWindowTitle(), at);
}

std::unique_ptr<RemoveElements> RemoveChosenElements(CArrayFlashObj &list, std::vector<CFlashObj *> elements,
                                                     const std::string &verb)
{
    std::erase(elements, nullptr);
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    if (elements.empty()) return nullptr;
    std::string name = elements.size() == 1 ? verb + " " + elements.front()->GetWindowTitle()
                                            : Format("%s %d objects", verb.c_str(), static_cast<int>(elements.size()));
    return std::make_unique<RemoveElements>(list, std::move(elements), std::move(name));
}

AddElement::AddElement(CArrayFlashObj &list, std::unique_ptr<CFlashObj> element, std::string name, int position)
    : Edit(std::move(name)), list_(list), element_(element.get()), owned_(std::move(element)), position_(position)
{}

AddElement::~AddElement() = default;

Status AddElement::Do(CLibraryDoc &)
{
    if (!owned_) return Fail("Nothing to add.");
    // The stored list would not read back with an element of another class.
    if (!element_->IsKindOf(list_.ElementClass())) return Fail("This list cannot hold that kind of object.");
    const int at = position_ < 0 ? list_.size() : position_;
    if (at > list_.size()) return Fail("The list has changed; the object cannot be added there.");
    list_.InsertAt(at, std::move(owned_));
    at_ = at;
    return {};
}

Status AddElement::Undo(CLibraryDoc &)
{
    const int at = IndexIn(list_, element_);
    if (at < 0) return Fail("The object is no longer in its list.");
    owned_ = list_.TakeAt(at);
    at_ = at;
    return {};
}

std::vector<EditChange> AddElement::Changes() const { return {EditChange::Added(&list_, element_, at_)}; }

RemoveElements::RemoveElements(CArrayFlashObj &list, std::vector<CFlashObj *> elements, std::string name)
    : Edit(std::move(name)), list_(list), elements_(std::move(elements))
{
    std::erase(elements_, nullptr);
    std::sort(elements_.begin(), elements_.end());
    elements_.erase(std::unique(elements_.begin(), elements_.end()), elements_.end());
}

RemoveElements::~RemoveElements() = default;

Status RemoveElements::Do(CLibraryDoc &)
{
    std::vector<std::pair<int, CFlashObj *>> places;
    for (CFlashObj *element : elements_) {
        const int at = IndexIn(list_, element);
        // Checked before anything moves, so that a failure changes nothing.
        if (at < 0) return Fail("The object is no longer in its list.");
        places.emplace_back(at, element);
    }
    std::sort(places.begin(), places.end());
    places_ = std::move(places);
    removed_.clear();
    removed_.resize(places_.size());
    // From the back, so that the positions before stay valid.
    for (std::size_t i = places_.size(); i-- > 0;) removed_[i] = list_.TakeAt(places_[i].first);
    return {};
}

Status RemoveElements::Undo(CLibraryDoc &)
{
    if (removed_.size() != places_.size()) return Fail("Nothing to put back.");
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (places_[i].first > list_.size() + static_cast<int>(i))
            return Fail("The list has changed; the objects cannot be put back.");
    // In rising order each goes back where it was.
    for (std::size_t i = 0; i < places_.size(); ++i) list_.InsertAt(places_[i].first, std::move(removed_[i]));
    removed_.clear();
    return {};
}

std::vector<EditChange> RemoveElements::Changes() const
{
    std::vector<EditChange> changes;
    // From the back, as taken out: each position holds when the notices are
    // read in order, and the inverse puts them back front to back.
    for (auto it = places_.rbegin(); it != places_.rend(); ++it)
        changes.push_back(EditChange::Removed(&list_, it->second, it->first));
    return changes;
}

} // namespace quarnel
