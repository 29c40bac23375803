// Copies of a client's index/data pair with entries appended: the input's
// first two bytes give the length of an index, the next byte picks the kind
// (animations or multis, whose record size is judged from the index) and two
// record numbers, the index follows and the rest is the data file. A copy
// either fails with a message or starts with the client's data byte for
// byte, keeps every other whole record, and points the new records at bytes
// inside the new data file.
#include "blocks/block.h"
#include "gamefiles/client_pairs.h"
#include "gamefiles/index_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace quarnel;

std::string TempPath(const char *name) { return "/tmp/fuzz_client_copy_" + std::to_string(getpid()) + "_" + name; }

bool WriteFile(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::vector<std::uint8_t> ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    size_t indexSize = static_cast<size_t>(data[0] | (data[1] << 8));
    const std::uint8_t pick = data[2];
    data += 3;
    size -= 3;
    if (indexSize > size) indexSize = size;
    const std::string indexIn = TempPath("in.idx"), dataIn = TempPath("in.mul");
    const std::string indexOut = TempPath("out.idx"), dataOut = TempPath("out.mul");
    if (!WriteFile(indexIn, data, indexSize) || !WriteFile(dataIn, data + indexSize, size - indexSize)) return 0;

    const std::int32_t fileId = (pick & 1) ? 14 : 6;
    CBlock first, second;
    first.SetData(std::vector<std::uint8_t>(24, 0xAB));
    second.SetData(std::vector<std::uint8_t>(36, 0xCD));
    const std::int64_t records = static_cast<std::int64_t>(indexSize / IndexRecord::kSize);
    std::vector<ClientCopyEntry> entries = {
        {(pick >> 1) & 7, {fileId, 0, 5, 0, &first}},
        {records + ((pick >> 4) & 7), {fileId, 0, 9, 0, &second}},
    };
    auto report = WritePatchedClientPair(fileId, indexIn, dataIn, indexOut, dataOut, entries);
    if (!report) {
        if (report.error().empty()) std::abort();
        return 0;
    }
    const auto oldIndex = ReadFile(indexIn), oldData = ReadFile(dataIn);
    const auto newIndex = ReadFile(indexOut), newData = ReadFile(dataOut);
    if (newData.size() < oldData.size() || !std::equal(oldData.begin(), oldData.end(), newData.begin())) std::abort();
    auto before = ReadIndexRecords(oldIndex);
    auto after = ReadIndexRecords(newIndex);
    if (!before || !after || after->size() < before->size()) std::abort();
    for (std::size_t i = 0; i < after->size(); ++i) {
        const bool added =
            static_cast<std::int64_t>(i) == entries[0].record || static_cast<std::int64_t>(i) == entries[1].record;
        const IndexRecord &r = (*after)[i];
        if (added) {
            if (r.offset < static_cast<std::int64_t>(oldData.size()) || r.length <= 0 ||
                static_cast<std::uint64_t>(r.offset) + static_cast<std::uint64_t>(r.length) > newData.size())
                std::abort();
        } else if (i < before->size()) {
            const IndexRecord &o = (*before)[i];
            if (o.offset != r.offset || o.length != r.length || o.extra != r.extra) std::abort();
        } else if (r.Present()) {
            std::abort();
        }
    }
    return 0;
}
