/*
 * Replaces an object's content in place by way of its stored bytes, and can put the old content
 * back. StoreObject and LoadObject convert between object and bytes, RestoreObject copies loaded
 * content into an existing object, and Move adds a check that the result is exact. ReplaceContent
 * stores the new bytes when it is made and the old ones at its first Do; after that, Do and Undo
 * are the same Move with the two swapped.
 */
#include "edit/replace_content.h"

#include "base/text.h"
#include "items/complete.h"
#include "model/archive.h"
#include "model/flash_obj.h"
#include "project/classes.h"
#include "project/project_tree.h"

#include <new>

namespace quarnel {

Result<Bytes> StoreObject(CFlashObj &object)
{
    RegisterAllClasses();
    try {
        Archive ar;
        ar.WriteObject(&object);
        // ArchiveReadError is caught ahead of ArchiveError so that its own reason reaches the
        // caller; the other errors give only a general message.
        return ar.TakeBuffer();
    } catch (const ArchiveReadError &error) {
        return Fail(error.what());
    } catch (const ArchiveError &) {
        return Fail(Format("%s could not be stored.", object.GetWindowTitle().c_str()));
    } catch (const std::bad_alloc &) {
        return Fail(Format("%s could not be stored.", object.GetWindowTitle().c_str()));
    }
}

Result<std::unique_ptr<CFlashObj>> LoadObject(const Bytes &bytes, const CFlashObj &like)
{
    RegisterAllClasses();
    std::unique_ptr<CFlashObj> stored;
    try {
        Archive ar{std::span<const std::uint8_t>(bytes)};
        stored = ar.ReadObject(like.GetRuntimeClass());
        // Bytes left over mean that this was not exactly one object, so the result is dropped and
        // reported like a failed read.
        if (ar.Remaining() != 0) stored.reset();
    } catch (const ArchiveError &) {
        stored.reset();
    } catch (const std::bad_alloc &) {
        stored.reset();
    }
    // The classes must be the same, not just related: an object of a derived class is refused as
    // well.
    if (!stored || stored->GetRuntimeClass() != like.GetRuntimeClass())
        return Fail(Format("The content kept for %s is damaged.", like.GetWindowTitle().c_str()));
    return stored;
}

Status RestoreObject(CFlashObj &object, const Bytes &bytes)
{
    auto loaded = LoadObject(bytes, object);
    if (!loaded) return Fail(loaded.error());
    std::unique_ptr<CFlashObj> stored = std::move(*loaded);
    // A working form decoded from the old raw data would be encoded over
    // the new one at the next commit.
    object.UnlockContent();
    object.CopyFrom(*stored);
    // Not every CopyFrom takes the version; the stored bytes hold it.
    object.version = stored->version;
    return {};
}

namespace {

// The labels of the tree nodes an object makes, in order.
class LabelTree : public InsertOnlyTree {
public:
    TreeItem InsertItem(TreeItem, std::string_view label, int, int, CFlashObj *) override
    {
        // The item returned is the number of labels so far (1, 2, 3 and so on), so each node gets
        // its own. The parent is ignored, as only the labels and their order are compared.
        labels.emplace_back(label);
        return static_cast<TreeItem>(labels.size());
    }
    void DeleteAllItems() override { labels.clear(); }

    std::vector<std::string> labels;
};

std::vector<std::string> NodeLabels(CFlashObj &object)
{
    LabelTree tree;
    object.InsertTreeItem(tree, kTreeRoot);
    // Returning a member of a local would copy it without std::move.
    return std::move(tree.labels);
}

// Gives object the content of to and checks that it holds exactly that now;
// otherwise back goes in again and the step fails.
Status Move(CFlashObj &object, const Bytes &to, const Bytes &back)
{
    if (Status status = RestoreObject(object, to); !status) return status;
    // A CopyFrom that leaves something out would go unnoticed, so the object is stored again and
    // compared byte for byte with what it was meant to take.
    auto now = StoreObject(object);
    if (now && *now == to) return {};
    (void)RestoreObject(object, back);
    if (!now) return Fail(now.error());
    return Fail(Format("The content of %s cannot be replaced exactly.", object.GetWindowTitle().c_str()));
}

} // namespace

std::unique_ptr<ReplaceContent> ReplaceContent::Of(CFlashObj &object, CFlashObj &workingCopy, std::string name)
{
    std::unique_ptr<ReplaceContent> edit(new ReplaceContent(object, std::move(name)));
    if (workingCopy.GetRuntimeClass() != object.GetRuntimeClass()) {
        edit->prepared_ =
            Fail(Format("%s cannot take the content of another kind of object.", object.GetWindowTitle().c_str()));
        return edit;
    }
    auto after = StoreObject(workingCopy);
    if (!after) {
        edit->prepared_ = Fail(after.error());
        return edit;
    }
    edit->after_ = std::move(*after);
    // The version can be compared here; the labels are compared in the first Do, against what the
    // object holds then.
    if (workingCopy.version != object.version) edit->parts_ |= EditPart::Version;
    edit->labelsAfter_ = NodeLabels(workingCopy);
    return edit;
}

Status ReplaceContent::Do(CLibraryDoc &)
{
    if (!prepared_) return prepared_;
    // The old content is taken when the edit is first applied, not when it is made, and kept for
    // later calls.
    if (!haveBefore_) {
        auto before = StoreObject(object_);
        if (!before) return Fail(before.error());
        before_ = std::move(*before);
        haveBefore_ = true;
        if (before_ == after_) return {};
        // This has to come before Move, which gives object_ the new content and with it the new
        // labels.
        if (NodeLabels(object_) != labelsAfter_) parts_ |= EditPart::Label;
    }
    return Move(object_, after_, before_);
}

Status ReplaceContent::Undo(CLibraryDoc &) { return Move(object_, before_, after_); }

Status TakeContent(CFlashObj &object, CFlashObj &workingCopy)
{
    // The edit serves only to check the class and store the working copy. It is never applied, so
    // its empty name is not shown.
    auto edit = ReplaceContent::Of(object, workingCopy, {});
    if (!edit->prepared_) return edit->prepared_;
    auto before = StoreObject(object);
    if (!before) return Fail(before.error());
    return Move(object, edit->after_, *before);
}

std::string SaveEditName(const CFlashObj &workingCopy)
{
    // An item's title is its bare name; its tree label adds the number the
    // user knows it by.
    if (const auto *item = dynamic_cast<const CComplete *>(&workingCopy)) return "Save " + item->TreeLabel();
    return "Save " + workingCopy.GetWindowTitle();
}

std::vector<EditChange> ReplaceContent::Changes() const
{
    if (before_ == after_) return {};
    // parts_ begins as Content; Of may add Version and the first Do may add Label, so it is
    // complete only after that Do.
    return {EditChange::Changed(&object_, parts_)};
}

} // namespace quarnel
