#pragma once
// ReplaceContent: an object of the project takes the content of a working
// copy (what an edit page's "Save" does). Before and after are kept as the
// object's stored bytes, so every kind of object gets undo alike; the object
// keeps its address (windows keep their pointers to it and its blocks).

#include "base/byte_io.h"
#include "edit/edit.h"

#include <memory>
#include <string>

namespace quarnel {

class ReplaceContent : public Edit {
public:
    // object takes workingCopy's content (its version included). A working
    // copy of another class, or one that cannot be stored, gives an edit
    // whose Do fails with the reason.
    static std::unique_ptr<ReplaceContent> Of(CFlashObj &object, CFlashObj &workingCopy, std::string name);

    Status Do(CLibraryDoc &project) override;
    Status Undo(CLibraryDoc &project) override;
    std::vector<EditChange> Changes() const override;
    bool ChangedNothing() const override { return before_ == after_; }

private:
    friend Status TakeContent(CFlashObj &object, CFlashObj &workingCopy);
    ReplaceContent(CFlashObj &object, std::string name) : Edit(std::move(name)), object_(object) {}

    CFlashObj &object_;
    Status prepared_;
    bool haveBefore_ = false;
    Bytes before_;
    Bytes after_;
    unsigned parts_ = EditPart::Content;
    std::vector<std::string> labelsAfter_;
};

// The object as its stored bytes (a class record and its fields), or the
// reason it cannot be stored (its data cannot be read).
Result<Bytes> StoreObject(CFlashObj &object);
// A new object of like's class read from bytes (stored by StoreObject from
// an object of that class); malformed bytes or another class are the failure.
Result<std::unique_ptr<CFlashObj>> LoadObject(const Bytes &bytes, const CFlashObj &like);
// Gives object the content of bytes (stored by StoreObject from an object of
// its class), keeping its address and those of the blocks it owns. Fails,
// with object as it was, on bytes of another class or malformed bytes.
Status RestoreObject(CFlashObj &object, const Bytes &bytes);

// Gives an object that belongs to no project (a dialog's own) the content of
// workingCopy as ReplaceContent's Do does, with no history: exactly, or not
// at all.
Status TakeContent(CFlashObj &object, CFlashObj &workingCopy);

// The name the user sees for saving workingCopy into its object ("Save
// 00600, Desert Sand"), named after what the copy is.
std::string SaveEditName(const CFlashObj &workingCopy);

} // namespace quarnel
