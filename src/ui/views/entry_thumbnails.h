#pragma once
// The thumbnails of a client file's entries for the object list: only the
// cells on screen are drawn, each entry read and decoded on worker threads
// through the original (a fresh block, not kept), and the pictures kept in a
// cache of bounded size. An entry whose block the original already holds is
// drawn by that block directly.

#include "gamefiles/index_file.h"
#include "ui/controls/object_list.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <memory>

namespace quarnel::ui {

class EntryThumbnails : public QObject, public CellSource {
    Q_OBJECT
public:
    // Bytes of pictures the cache keeps.
    static constexpr qsizetype kCacheBytes = 48 * 1024 * 1024;

    EntryThumbnails(COriginalIndexed &original, QObject *parent = nullptr);
    // Waits for the workers.
    ~EntryThumbnails() override;
    // Ends reading for good: the queue is dropped and the running workers are
    // waited for (before the original goes away).
    void Stop();

    // Cell i shows the entry at position positions[i] of the original.
    void SetPositions(EntryPositionList positions);
    int PositionOf(int cell) const;

    int Count() const override { return positions_->size(); }
    void PaintThumbnail(QPainter &painter, int index, const QRect &inner) override;
    void Shown(int first, int last) override;

    // Whether every shown cell has its picture (or was drawn directly).
    bool ShownCellsReady() const;
    int CachedCount() const { return static_cast<int>(cache_.count()); }

signals:
    void cellReady(int index);

private:
    struct Shared;
    void Delivered(int generation, int cell, QImage image);
    void StartWorkers();

    COriginalIndexed &original_;
    // Shared with the workers, which keep the list they started with.
    std::shared_ptr<const EntryPositionList> positions_;
    QSize size_;
    int generation_ = 0;
    int shownFirst_ = 0;
    int shownLast_ = -1;
    bool stopped_ = false;
    QCache<int, QImage> cache_;
    std::shared_ptr<Shared> shared_;
    QThreadPool pool_;
};

} // namespace quarnel::ui
