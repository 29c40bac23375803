/*
 * Checks that work run with a progress window leaves the window thread responsive, can be
 * cancelled and reports its end. The work function runs on a worker thread and speaks through its
 * control object, while the end callback arrives on the window thread with a flag for
 * cancellation. The tests must keep the event loop turning until no job is active, because steps,
 * clicks and the end callback all need it. The progress bar is also tested alone, without a job.
 */
#include "job_steps.h"
#include "ui/shell/job.h"
#include "ui/shell/progress_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace quarnel {
namespace {

// Waits, with the event loop running, until no job is left.
void WaitForJobs()
{
    // The limit of five minutes lets a stuck job fail the checks instead of hanging the run. The
    // last processEvents() delivers what is still queued when the count reaches zero.
    QElapsedTimer waited;
    waited.start();
    while (Job::ActiveCount() > 0 && waited.elapsed() < 300'000) QTest::qWait(5);
    QApplication::processEvents();
}

TEST(Job, EventLoopKeepsRunningAndTheEndArrivesOnTheWindowThread)
{
    // The worker waits at every step until the window thread's timer fired
    // again: only a running event loop lets all of them through.
    std::atomic<int> ticks{0};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);

    test::StepRecorder recorder;
    const std::vector<int> &steps = recorder.steps;
    std::atomic<int> stepsSeenTicking{0};
    bool endedOnGuiThread = false;
    auto *job = RunWithProgress(
        nullptr, QStringLiteral("Creating files...."), false,
        [&](JobControl &control) {
            for (int step : {0, 1, 2, 3, 5, 22}) {
                control.Step(step);
                // The tick count is read after the step, so only a timer event that comes later
                // releases the worker. After 60 seconds it goes on without counting the step, and
                // the total stays below 6.
                const int before = ticks;
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (ticks == before && std::chrono::steady_clock::now() < limit)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (ticks != before) ++stepsSeenTicking;
            }
        },
        [&](bool cancelled) {
            EXPECT_FALSE(cancelled);
            // A plain bool is enough here, as it is written and read on the window thread; the
            // counters shared with the worker are atomic.
            endedOnGuiThread = QThread::currentThread() == qApp->thread();
        });
    // The job is a child of its progress window, which is how the test reaches the window.
    auto *window = qobject_cast<CThreadProgressDlg *>(job->parent());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(Job::ActiveCount(), 1);
    WaitForJobs();
    EXPECT_TRUE(endedOnGuiThread);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 5, 22}));
    EXPECT_EQ(stepsSeenTicking, 6);
}

TEST(Job, CancelButtonStopsTheWork)
{
    std::atomic<int> done{0};
    bool wasCancelled = false;
    auto *job = RunWithProgress(
        nullptr, QStringLiteral("Extracting"), true,
        [&](JobControl &control) {
            // At 200 microseconds or more a round, the loop needs at least 20 seconds, so the
            // click after about 50 milliseconds comes long before its natural end.
            for (int i = 0; i < 100000; ++i) {
                // Cancelling does not break off the worker; Report() returns false and the work
                // has to return by itself.
                if (!control.Report(i, 100000)) return;
                done = i;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        },
        [&](bool cancelled) { wasCancelled = cancelled; });
    auto *window = qobject_cast<CThreadProgressDlg *>(job->parent());
    QTest::qWait(50);
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancel"));
    ASSERT_TRUE(cancel && cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitForJobs();
    EXPECT_TRUE(wasCancelled);
    // A full run would leave 99999 here, so a smaller value proves that the loop ended early.
    EXPECT_LT(done.load(), 99999);
}

TEST(ProgressWindow, StepsSetRangeAndPosition)
{
    CThreadProgressDlg window;
    // A single call sets both the range, 0 to 22, and the position.
    window.SetStep(8);
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("1123"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 22);
    EXPECT_EQ(bar->value(), 8);
}

} // namespace
} // namespace quarnel
