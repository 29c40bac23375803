/*
 * Draws thumbnails in the background for the cells on screen. Shown queues the cells that have no
 * picture, pool workers read and draw them into images, and each image is posted back to
 * Delivered, which caches it and emits cellReady. The mutex guards only what is in Shared; the
 * cache, size_ and generation_ belong to the interface thread. Every image carries the generation
 * under which its cell was taken, and Delivered drops it if that number has moved on.
 */
#include "ui/views/entry_thumbnails.h"

#include "gamefiles/index_file.h"
#include "ui/controls/control_drawing.h"

#include <QPainter>

#include <deque>
#include <mutex>
#include <set>

namespace quarnel::ui {

namespace {

constexpr int kWorkers = 2;

} // namespace

// What the interface thread and the workers share, behind one mutex.
struct EntryThumbnails::Shared {
    std::mutex mutex;
    std::deque<int> queue; // cells still to draw, the first on screen first
    std::set<int> working; // cells a worker has taken
    // The workers' copy of generation_; it is read together with size under the lock, so an
    // image's size and number belong together.
    int generation = 0;
    QSize size;
    // Raised by StartWorkers before the task starts and lowered by the worker itself as it leaves.
    int workers = 0;
    bool stop = false;
};

EntryThumbnails::EntryThumbnails(COriginalIndexed &original, QObject *parent)
    : QObject(parent), original_(original), positions_(std::make_shared<EntryPositionList>()),
      shared_(std::make_shared<Shared>())
{
    // Costs are counted in bytes: a 100x100 picture at 4 bytes a pixel costs 40,000, so about
    // 1,258 of them fit in the 48 MiB.
    cache_.setMaxCost(kCacheBytes);
    pool_.setMaxThreadCount(kWorkers);
}

EntryThumbnails::~EntryThumbnails() { Stop(); }

void EntryThumbnails::Stop()
{
    {
        // The lock must be released before waitForDone, because a worker needs the mutex to see
        // stop; waiting with it held would deadlock.
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->queue.clear();
    }
    pool_.waitForDone();
    // From here on Shown returns at once, so no new worker can start after the wait.
    stopped_ = true;
}

void EntryThumbnails::SetPositions(EntryPositionList positions)
{
    // A new list replaces the old one instead of changing it, so a running worker can read the
    // list it holds without a lock.
    positions_ = std::make_shared<const EntryPositionList>(std::move(positions));
    cache_.clear();
    ++generation_;
    std::lock_guard lock(shared_->mutex);
    shared_->generation = generation_;
    shared_->queue.clear();
}

int EntryThumbnails::PositionOf(int cell) const { return cell >= 0 && cell < Count() ? (*positions_)[cell] : -1; }

void EntryThumbnails::PaintThumbnail(QPainter &painter, int index, const QRect &inner)
{
    if (inner.size() != size_) {
        // A new cell size: every picture is drawn again at that size.
        size_ = inner.size();
        cache_.clear();
        ++generation_;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->generation = generation_;
            shared_->size = size_;
            shared_->queue.clear();
        }
        // The cells on screen were asked for at the old size just before
        // this paint: ask again, or they stay empty until the next paint.
        QMetaObject::invokeMethod(
            this, [this] { Shown(shownFirst_, shownLast_); }, Qt::QueuedConnection);
    }
    const int pos = PositionOf(index);
    if (pos < 0 || stopped_) return;
    // A block already in memory is drawn straight to the screen and needs neither a worker nor
    // room in the cache.
    if (CBlock *held = original_.CachedBlock(pos)) {
        PainterSurface surface(painter);
        held->DrawThumbnail(surface, ToRect(inner));
        return;
    }
    // With no picture yet, nothing is painted; cellReady announces the cell once its image is
    // cached.
    if (const QImage *image = cache_.object(index)) painter.drawImage(inner.topLeft(), *image);
}

void EntryThumbnails::Shown(int first, int last)
{
    if (stopped_) return;
    shownFirst_ = first;
    shownLast_ = last;
    std::vector<int> missing;
    for (int cell = first; cell <= last; ++cell) {
        const int pos = PositionOf(cell);
        // Leaves out cells past the end, entries drawn directly from a held block and cells whose
        // picture is cached.
        if (pos < 0 || original_.CachedBlock(pos) || cache_.contains(cell)) continue;
        missing.push_back(cell);
    }
    {
        // Cells that scrolled away are dropped from the queue.
        std::lock_guard lock(shared_->mutex);
        shared_->queue.clear();
        for (int cell : missing)
            if (!shared_->working.count(cell)) shared_->queue.push_back(cell);
    }
    StartWorkers();
}

bool EntryThumbnails::ShownCellsReady() const
{
    // Before the first Shown the range is 0 to -1, so the loop does not run and the answer is
    // true. Cells past the end do not count as missing.
    for (int cell = shownFirst_; cell <= shownLast_; ++cell) {
        const int pos = PositionOf(cell);
        if (pos >= 0 && !original_.CachedBlock(pos) && !cache_.contains(cell)) return false;
    }
    return true;
}

void EntryThumbnails::StartWorkers()
{
    // The loop condition reads shared state, so the lock is held there and given up only while the
    // pool starts a task.
    std::unique_lock lock(shared_->mutex);
    while (shared_->workers < kWorkers && !shared_->queue.empty()) {
        ++shared_->workers;
        lock.unlock();
        EntryThumbnails *receiver = this;
        std::shared_ptr<Shared> shared = shared_;
        // Taken by reference, so the original must outlive the workers; Stop is the way to make
        // sure of that before it goes.
        const COriginalIndexed &original = original_;
        std::shared_ptr<const EntryPositionList> positions = positions_;
        pool_.start([receiver, shared, &original, positions] {
            for (;;) {
                int cell = 0, generation = 0;
                QSize size;
                {
                    std::lock_guard guard(shared->mutex);
                    // Finding the queue empty and lowering the count happen under one lock. Cells
                    // queued later therefore either meet a worker that will still look at the
                    // queue or leave StartWorkers free to start another.
                    if (shared->stop || shared->queue.empty()) {
                        --shared->workers;
                        return;
                    }
                    cell = shared->queue.front();
                    shared->queue.pop_front();
                    shared->working.insert(cell);
                    generation = shared->generation;
                    size = shared->size;
                }
                // Before the first paint the size is QSize(), that is -1 by -1, which would give a
                // null image that no painter can open; this makes it at least 1x1.
                QImage image(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                if (cell < positions->size()) {
                    // If the entry cannot be read, the transparent image is delivered all the
                    // same, so the cell counts as ready instead of being read again at each Shown.
                    if (auto block = original.ReadBlock((*positions)[cell])) {
                        QPainter painter(&image);
                        PainterSurface surface(painter);
                        (*block)->DrawThumbnail(surface, Rect{0, 0, size.width(), size.height()});
                    }
                }
                {
                    std::lock_guard guard(shared->mutex);
                    shared->working.erase(cell);
                }
                // Delivered on the interface thread. The receiver outlives
                // every worker (its destructor waits for them); a delivery
                // still queued when it goes is dropped with it.
                QMetaObject::invokeMethod(
                    receiver, [receiver, generation, cell, image] { receiver->Delivered(generation, cell, image); },
                    Qt::QueuedConnection);
            }
        });
        lock.lock();
    }
}

void EntryThumbnails::Delivered(int generation, int cell, QImage image)
{
    if (generation != generation_) return;
    // Worked out before the move below, which leaves image empty.
    const auto cost = static_cast<qsizetype>(image.sizeInBytes());
    // The cache owns the new image and deletes it when room is needed, so a pointer from
    // cache_.object must not be kept.
    cache_.insert(cell, new QImage(std::move(image)), cost);
    emit cellReady(cell);
}

} // namespace quarnel::ui
