#pragma once
// Long work (compiling, extracting thousands of pictures) runs on a worker
// thread while the event loop goes on; its progress and its end come back to
// the window's thread as signals.

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class QWidget;

namespace quarnel {

class Job;

// What the work sees of its job, on the worker thread.
class JobControl {
public:
    explicit JobControl(Job &job) : job_(job) {}
    // Entries done out of total; posted at most every few milliseconds (the
    // last one always). Returns false once a cancel has been asked for.
    bool Report(int done, int total);
    // One step of a stepped run (the compile); every step is posted.
    void Step(int step);
    bool Cancelled() const;

private:
    Job &job_;
    std::chrono::steady_clock::time_point lastReport_{};
};

class Job : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(JobControl &)>;

    explicit Job(Work work, QObject *parent = nullptr);
    // Asks a running job to stop and waits for it.
    ~Job() override;

    void Start();
    void Cancel() { cancel_ = true; }
    bool Running() const { return thread_.joinable(); }
    bool CancelRequested() const { return cancel_; }
    // Keeps the event loop running until the job has ended.
    void WaitProcessingEvents();

    // Jobs running in the program; commands that would touch what a job
    // works on stay disabled meanwhile.
    static int ActiveCount();
    // Called on the window's thread as each job starts, before its worker
    // runs, so that a watcher (a test) sees every signal; {} removes it.
    static void SetStartObserver(std::function<void(Job &)> observer);

signals:
    void progress(int done, int total);
    void step(int step);
    void finished();

private:
    void WorkerEnded();

    Work work_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
};

// No job is running: the commands that change the project or the originals
// may run.
inline bool NoJobRunning() { return Job::ActiveCount() == 0; }

// Runs work behind a modal progress window over parent (text above the bar;
// a "Cancel" button when cancellable) and calls ended on the window's thread
// once the work is over and the window closed. The window shows after
// showDelayMs, so that short work does not flash it. The command returns at
// once; the job and its window are deleted after ended.
Job *RunWithProgress(QWidget *parent, const QString &text, bool cancellable, Job::Work work,
                     std::function<void(bool cancelled)> ended, int showDelayMs = 0);

} // namespace quarnel
