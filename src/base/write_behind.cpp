/*
 * Runs a bounded queue between the calling thread and one writer thread. Give adds pieces and Run
 * takes them from the front, with one mutex guarding the shared state and one condition variable
 * signalling every change in it. The first failure is kept and returned by later calls that reach
 * the queue.
 */
#include "base/write_behind.h"

#include <utility>

namespace quarnel {

namespace {

// Enough to keep the thread busy while the caller makes the next piece.
constexpr std::size_t kMaxWaiting = 4;

} // namespace

// The thread starts here and uses the other members at once, so thread_ has to remain the last one
// declared.
WriteBehind::WriteBehind(AtomicFileWriter &writer) : writer_(writer), thread_([this] { Run(); }) {}

WriteBehind::~WriteBehind()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

Status WriteBehind::Write(std::span<const std::uint8_t> data)
{
    if (data.empty()) return {};
    return Give(Piece{Bytes(data.begin(), data.end())});
}

Status WriteBehind::Append(const RandomAccessFile &source, std::uint64_t offset, std::uint64_t count)
{
    if (count == 0) return {};
    return Give(Piece{{}, &source, offset, count});
}

Status WriteBehind::Give(Piece piece)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !failure_.ok() || waiting_.size() < kMaxWaiting; });
    if (!failure_.ok()) return failure_;
    waiting_.push_back(std::move(piece));
    lock.unlock();
    changed_.notify_all();
    return {};
}

Status WriteBehind::Finish()
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because Run removes a piece before writing it; busy_ covers
    // that gap.
    changed_.wait(lock, [this] { return !failure_.ok() || (waiting_.empty() && !busy_); });
    return failure_;
}

void WriteBehind::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
        // Closing before Finish means the file is abandoned: what waits is
        // dropped.
        if (closing_) return;
        Piece piece = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        // The lock is released during the write so that the caller can queue more pieces
        // meanwhile.
        lock.unlock();
        changed_.notify_all();
        Status status =
            piece.source ? writer_.Append(*piece.source, piece.offset, piece.count) : writer_.Write(piece.bytes);
        // Frees the copied bytes before the lock is taken again.
        piece = {};
        lock.lock();
        busy_ = false;
        if (!status.ok()) {
            // Nothing more is taken after a failure.
            failure_ = std::move(status);
            waiting_.clear();
        }
        changed_.notify_all();
    }
}

} // namespace quarnel
