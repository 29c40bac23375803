#pragma once
// Writes into an AtomicFileWriter on a thread of its own, in the order the
// pieces are given, so that the caller goes on producing the next ones
// meanwhile. Pieces of bytes are copied; copies of a file's bytes are only
// noted, and cost no memory. At most a few pieces wait at any time.

#include "base/file_io.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

namespace quarnel {

class WriteBehind {
public:
    // writer must stay open, and untouched by anyone else, until Finish.
    explicit WriteBehind(AtomicFileWriter &writer);
    // Waits for the piece being written; what still waits is dropped (the
    // file is abandoned when Finish was not reached).
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // As AtomicFileWriter::Write and Append, done later. A failure shows at
    // the next call after it, and at Finish.
    Status Write(std::span<const std::uint8_t> data);
    // source must stay open until Finish.
    Status Append(const RandomAccessFile &source, std::uint64_t offset, std::uint64_t count);
    // Waits until everything given is written; the first failure, if any.
    Status Finish();

private:
    struct Piece {
        Bytes bytes;
        const RandomAccessFile *source = nullptr;
        std::uint64_t offset = 0;
        std::uint64_t count = 0;
    };
    Status Give(Piece piece);
    void Run();

    AtomicFileWriter &writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> waiting_;
    bool busy_ = false;
    bool closing_ = false;
    Status failure_;
    std::thread thread_;
};

} // namespace quarnel
