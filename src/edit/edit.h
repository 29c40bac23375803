#pragma once
// Edit: one change to a project that can be done and undone, with the name the
// user sees for it and a notice of what it changed, so that a front end
// refreshes only that.

#include "base/result.h"
#include "model/update_hint.h"

#include <string>
#include <vector>

namespace quarnel {

class CFlashObj;
class CLibraryDoc;

// What part of a changed object changed (a mask).
namespace EditPart {
inline constexpr unsigned Content = 1; // its stored content
inline constexpr unsigned Version = 2; // its content version
inline constexpr unsigned Label = 4;   // the labels of its tree nodes (its own and those under it)
} // namespace EditPart

// One thing an edit changed. A tree finds the node by object (or, for an
// added element, its list's node by list).
struct EditChange {
    enum class Kind { Added, Removed, Changed, Rebuilt };
    Kind kind = Kind::Changed;
    // The element added or removed, the object changed, the list rebuilt.
    CFlashObj *object = nullptr;
    // Added and Removed: the list and the element's position in it.
    CFlashObj *list = nullptr;
    int index = -1;
    // Changed: EditPart bits.
    unsigned parts = 0;

    static EditChange Added(CFlashObj *list, CFlashObj *element, int index)
    {
        return {Kind::Added, element, list, index, 0};
    }
    static EditChange Removed(CFlashObj *list, CFlashObj *element, int index)
    {
        return {Kind::Removed, element, list, index, 0};
    }
    static EditChange Changed(CFlashObj *object, unsigned parts) { return {Kind::Changed, object, nullptr, -1, parts}; }
    static EditChange Rebuilt(CFlashObj *list) { return {Kind::Rebuilt, list, nullptr, -1, 0}; }

    // The change that undoing this one makes.
    EditChange Inverse() const;
    // Whether a tree of the project shows it: anything but a change of
    // content or version that leaves every label as it was.
    bool ChangesTree() const { return kind != Kind::Changed || (parts & EditPart::Label) != 0; }
    // The same notice in the form the windows read. A removed element is not
    // destroyed (its edit keeps it), but it is gone from the project.
    UpdateHint Hint() const;

    friend bool operator==(const EditChange &, const EditChange &) = default;
};

class Edit {
public:
    explicit Edit(std::string name) : name_(std::move(name)) {}
    virtual ~Edit() = default;
    Edit(const Edit &) = delete;
    Edit &operator=(const Edit &) = delete;

    // Both leave the project as it was when they fail. Undo runs only after
    // Do (or Redo's Do) worked, on the project as Do left it.
    virtual Status Do(CLibraryDoc &project) = 0;
    virtual Status Undo(CLibraryDoc &project) = 0;
    // What Do changed, in order; undoing changes the inverses in reverse.
    virtual std::vector<EditChange> Changes() const = 0;
    // Whether the last Do changed nothing (a save of unchanged content): the
    // history does not record it.
    virtual bool ChangedNothing() const { return Changes().empty(); }

    const std::string &Name() const { return name_; }

private:
    std::string name_;
};

// The changes undoing changes makes: each inverted, in reverse order.
std::vector<EditChange> InverseChanges(const std::vector<EditChange> &changes);

} // namespace quarnel
