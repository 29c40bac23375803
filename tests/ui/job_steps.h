#pragma once
// Records the steps of every job started while it lives, from the job's
// start on, delivered on the window's thread.

#include "ui/shell/job.h"

#include <QObject>

#include <vector>

namespace quarnel::test {

class StepRecorder {
public:
    StepRecorder()
    {
        Job::SetStartObserver([this](Job &job) {
            QObject::connect(&job, &Job::step, &receiver_, [this](int step) { steps.push_back(step); });
        });
    }
    ~StepRecorder() { Job::SetStartObserver({}); }
    StepRecorder(const StepRecorder &) = delete;
    StepRecorder &operator=(const StepRecorder &) = delete;

    std::vector<int> steps;

private:
    QObject receiver_;
};

} // namespace quarnel::test
