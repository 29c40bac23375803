#pragma once
// Batch: several edits done and undone as one step (a batch import, a
// merge). The parts run in order and are undone in reverse; when one fails,
// those done are undone again and the batch fails as a whole.

#include "edit/edit.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnel {

class Batch : public Edit {
public:
    explicit Batch(std::string name) : Edit(std::move(name)) {}

    void Add(std::unique_ptr<Edit> part)
    {
        if (part) parts_.push_back(std::move(part));
    }
    bool empty() const { return parts_.empty(); }
    int size() const { return static_cast<int>(parts_.size()); }

    Status Do(CLibraryDoc &project) override;
    Status Undo(CLibraryDoc &project) override;
    std::vector<EditChange> Changes() const override;
    bool ChangedNothing() const override;

private:
    std::vector<std::unique_ptr<Edit>> parts_;
};

} // namespace quarnel
