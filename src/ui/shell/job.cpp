/*
 * Runs a piece of work on its own thread and brings its progress and end back to the thread the
 * Job lives in. Start counts the job and launches the worker; when the work returns, WorkerEnded
 * joins the thread, lowers the count and emits finished. RunWithProgress ties such a job to a
 * modal window that owns it.
 */
#include "ui/shell/job.h"

#include "ui/shell/progress_window.h"

#include <QEventLoop>
#include <QTimer>

namespace quarnel {

namespace {

int gActiveJobs = 0;
std::function<void(Job &)> gStartObserver;

// Often enough for a smooth bar, rarely enough not to flood the event queue
// when tens of thousands of entries go by.
constexpr auto kReportInterval = std::chrono::milliseconds(30);

} // namespace

bool JobControl::Report(int done, int total)
{
    const auto now = std::chrono::steady_clock::now();
    // The last entry passes whatever the time, so the bar reaches its end; a call 10 ms after the
    // previous post is dropped.
    if (done >= total || now - lastReport_ >= kReportInterval) {
        lastReport_ = now;
        emit job_.progress(done, total);
    }
    return !job_.CancelRequested();
}

void JobControl::Step(int step) { emit job_.step(step); }

bool JobControl::Cancelled() const { return job_.CancelRequested(); }

Job::Job(Work work, QObject *parent) : QObject(parent), work_(std::move(work)) {}

Job::~Job()
{
    if (thread_.joinable()) {
        // Cancelling is cooperative: join waits until the work looks at the flag and returns, or
        // finishes by itself.
        cancel_ = true;
        thread_.join();
        --gActiveJobs;
    }
}

void Job::Start()
{
    if (thread_.joinable()) return;
    ++gActiveJobs;
    if (gStartObserver) gStartObserver(*this);
    thread_ = std::thread([this] {
        JobControl control(*this);
        work_(control);
        // Queued, so WorkerEnded runs on the job's thread; a direct call would have the worker
        // join itself.
        QMetaObject::invokeMethod(this, &Job::WorkerEnded, Qt::QueuedConnection);
    });
}

void Job::WorkerEnded()
{
    if (!thread_.joinable()) return;
    thread_.join();
    // Lowered before finished is emitted, so slots already see NoJobRunning() without this job.
    --gActiveJobs;
    emit finished();
}

void Job::WaitProcessingEvents()
{
    if (!Running()) return;
    QEventLoop loop;
    connect(this, &Job::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

int Job::ActiveCount() { return gActiveJobs; }

void Job::SetStartObserver(std::function<void(Job &)> observer) { gStartObserver = std::move(observer); }

Job *RunWithProgress(QWidget *parent, const QString &text, bool cancellable, Job::Work work,
                     std::function<void(bool cancelled)> ended, int showDelayMs)
{
    auto *window = new CThreadProgressDlg(parent);
    window->setWindowModality(Qt::ApplicationModal);
    window->SetText(text);
    // The window is the job's parent, so the deleteLater below removes both.
    auto *job = new Job(std::move(work), window);
    if (cancellable) {
        window->EnableCancel();
        QObject::connect(window, &CThreadProgressDlg::cancelRequested, job, &Job::Cancel);
    }
    QObject::connect(job, &Job::step, window, &CThreadProgressDlg::SetStep);
    QObject::connect(job, &Job::progress, window, &CThreadProgressDlg::SetProgress);
    QObject::connect(job, &Job::finished, window, [window, job, ended = std::move(ended)] {
        const bool cancelled = job->CancelRequested();
        // Closed before ended runs, so a message box shown there does not compete with the modal
        // window.
        window->accept();
        if (ended) ended(cancelled);
        window->deleteLater();
    });
    if (showDelayMs > 0)
        QTimer::singleShot(showDelayMs, window, [window, job] {
            // Work that ended within the delay never shows the window.
            if (job->Running()) window->show();
        });
    else
        window->show();
    job->Start();
    return job;
}

} // namespace quarnel
