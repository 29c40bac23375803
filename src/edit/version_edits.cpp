/*
 * Builds edits that change version numbers: those of list elements, or the project's maximum. The
 * rule for elements is evaluated once, when the edit is made, and its outcome is kept as steps
 * with the old and new number of each object. Do and Undo only write these numbers back and forth,
 * so repeating them gives the same result whatever the rule would say by then.
 */
#include "edit/version_edits.h"

#include "base/text.h"
#include "model/flash_obj.h"
#include "project/library_doc.h"

#include <functional>
#include <optional>
#include <vector>

namespace quarnel {

namespace {

class SetVersions : public Edit {
public:
    // The object is held by a bare pointer, so it must still exist whenever Do, Undo or Changes
    // runs. For the maximum version it is the project itself.
    struct Step {
        CFlashObj *object;
        std::int32_t before;
        std::int32_t after;
    };

    SetVersions(std::string name, std::vector<Step> steps, std::optional<Step> maxVersion)
        : Edit(std::move(name)), steps_(std::move(steps)), max_(maxVersion)
    {}

    Status Do(CLibraryDoc &project) override
    {
        for (const Step &step : steps_) step.object->version = step.after;
        if (max_) project.maxVersion = max_->after;
        return {};
    }
    Status Undo(CLibraryDoc &project) override
    {
        for (const Step &step : steps_) step.object->version = step.before;
        if (max_) project.maxVersion = max_->before;
        return {};
    }
    std::vector<EditChange> Changes() const override
    {
        std::vector<EditChange> changes;
        for (const Step &step : steps_) changes.push_back(EditChange::Changed(step.object, EditPart::Version));
        if (max_) changes.push_back(EditChange::Changed(max_->object, EditPart::Version));
        return changes;
    }

private:
    std::vector<Step> steps_;
    std::optional<Step> max_;
};

// Every element of the project's lists whose version rule changes.
std::unique_ptr<Edit> ListVersions(CLibraryDoc &project, std::string name,
                                   const std::function<std::optional<std::int32_t>(std::int32_t)> &rule)
{
    std::vector<SetVersions::Step> steps;
    for (CArrayFlashObj *list : project.Lists()) {
        if (!list) continue;
        for (CFlashObj *element : *list) {
            if (!element) continue;
            // A rule answers nullopt for a version it leaves alone. A number equal to the present
            // one makes no step either, so changing 3 to 3 records nothing.
            if (std::optional<std::int32_t> to = rule(element->version); to && *to != element->version)
                steps.push_back({element, element->version, *to});
        }
    }
    // When no element matches, the result is still an edit, not null, with no steps and no changes
    // to report.
    return std::make_unique<SetVersions>(std::move(name), std::move(steps), std::nullopt);
}

} // namespace

std::unique_ptr<Edit> AddVersionToUnassignedEdit(CLibraryDoc &project, std::string_view version)
{
    const std::int32_t v = ParseLeadingInt(version);
    // Here -1 marks an element without a version. With "12", elements at -1 get 12 and those at 0
    // or 5 stay as they are.
    return ListVersions(project, Format("Give version %d to the unassigned", v),
                        [v](std::int32_t now) { return now == -1 ? std::optional<std::int32_t>(v) : std::nullopt; });
}

std::unique_ptr<Edit> ChangeVersionEdit(CLibraryDoc &project, std::string_view from, std::string_view to)
{
    const std::int32_t f = ParseLeadingInt(from);
    // A field without digits reads as 0, so from "5" to "x" moves the elements of version 5 to
    // version 0.
    const std::int32_t t = ParseLeadingInt(to);
    return ListVersions(project, Format("Change version %d to %d", f, t),
                        [f, t](std::int32_t now) { return now == f ? std::optional<std::int32_t>(t) : std::nullopt; });
}

std::unique_ptr<Edit> SetMaxVersionEdit(CLibraryDoc &project, std::string_view version)
{
    const std::int32_t v = ParseLeadingInt(version);
    std::optional<SetVersions::Step> max;
    // When the maximum already has this value, max stays empty and the edit neither writes nor
    // reports anything.
    if (v != project.maxVersion) max = SetVersions::Step{&project, project.maxVersion, v};
    return std::make_unique<SetVersions>(Format("Set the maximum version to %d", v), std::vector<SetVersions::Step>{},
                                         max);
}

} // namespace quarnel
