// ls: the entries of one kind of client file, one line each, tab-separated.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block_tiledata.h"
#include "cli/command.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/verdata_file.h"

#include <charconv>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quarnel::cli {

namespace {

// Writes the rows an original adds to a list view as they are made, one
// line each, tab-separated: a row is complete when the next one starts or
// the list ends, so a table of any length costs the memory of one row and
// one piece of output. Cells go to the row last added; those of a row
// already written are dropped (the originals fill their rows one by one).
class RowPrinter : public ReportList {
public:
    explicit RowPrinter(std::ostream &out) : out_(out) {}

    void SetFullRowSelect(bool) override {}
    void SetGridLines(bool) override {}
    int InsertColumn(std::string_view, int, ColumnAlign) override { return columns_++; }
    int ColumnCount() const override { return columns_; }
    int InsertRow(std::string_view text, int, CFlashObj *) override
    {
        EndRow();
        cells_.assign(1, std::string(text));
        return rows_++;
    }
    int InsertValueRow(std::string_view text, int image, std::int64_t) override
    {
        return InsertRow(text, image, nullptr);
    }
    void SetCellText(int row, int column, std::string_view text) override
    {
        if (row != rows_ - 1 || cells_.empty() || column < 0) return;
        const auto at = static_cast<std::size_t>(column);
        if (cells_.size() <= at) cells_.resize(at + 1);
        cells_[at] = std::string(text);
    }
    int RowCount() const override { return rows_; }

    // Writes the last row and what is still held.
    void Finish()
    {
        EndRow();
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
    }

private:
    // Lines are written in pieces of this size: a stream write per line
    // costs more than making it.
    static constexpr std::size_t kPiece = std::size_t{64} << 10;

    void EndRow()
    {
        if (cells_.empty()) return;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (i) pending_.push_back('\t');
            pending_ += TerminalText(cells_[i]);
        }
        pending_.push_back('\n');
        cells_.clear();
        if (pending_.size() >= kPiece) {
            out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
            pending_.clear();
        }
    }

    std::ostream &out_;
    std::vector<std::string> cells_; // of the row being made; empty between rows
    std::string pending_;
    int columns_ = 0;
    int rows_ = 0;
};

void PrintIndexes(const COriginalIndexed &original, std::ostream &out)
{
    for (const auto &entry : original.entries) out << entry->index << "\n";
}

void PrintTiles(COriginalTileData &tileData, std::ostream &out)
{
    for (const auto &section : tileData.sections) {
        if (!section->EnsureLocked()) continue;
        for (int k = 0; k < TileDataLayout::kEntriesPerGroup; ++k) {
            const CBlockTileData *tile = section->Tile(k);
            if (!tile) continue;
            out << section->firstId + k << "\t" << TerminalText(tile->name) << "\t"
                << Format("%08X", static_cast<unsigned>(tile->flags)) << "\n";
        }
    }
}

int ListVerdata(const std::filesystem::path &folder, std::ostream &out, std::ostream &err)
{
    // Straight from the header table, so that the lines keep the file's
    // order and no entry is read. The lines are put together here and
    // written in pieces: a stream's own number formatting costs more than
    // reading the table.
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    std::string lines;
    lines.reserve(kPiece + 64);
    auto put = [&lines](std::int32_t value, char after) {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        lines.append(digits, end);
        lines.push_back(after);
    };
    auto status =
        ForEachVerdataHeader(FindFileNoCase(folder, KindInfo(OriginalKind::Verdata).data), [&](const VerdataHeader &h) {
            put(h.fileId, '\t');
            put(h.blockId, '\t');
            put(h.position, '\t');
            put(h.size, '\t');
            put(h.extra, '\n');
            if (lines.size() >= kPiece) {
                out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
                lines.clear();
            }
        });
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (!status) return Failure(err, status.error());
    return 0;
}

int RunLs(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {"--originals"}, {});
    if (!parsed) return UsageFailure(err, "ls", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "ls", "one kind of file is needed");
    if (!parsed->Has("--originals")) return UsageFailure(err, "ls", "--originals DIR is needed");
    const std::string &kindName = parsed->positional[0];
    const auto kind = OriginalKindFromName(kindName);
    if (!kind) return UsageFailure(err, "ls", "unknown kind \"" + kindName + "\"");
    const std::filesystem::path folder = parsed->Option("--originals");

    if (kind->kind == OriginalKind::Verdata) return ListVerdata(folder, out, err);

    COriginalFiles files;
    const LoadStatus loaded = files.LoadFromFolder(kind->kind, folder);
    if (!loaded) return Failure(err, loaded.error());
    PrintWarnings(err, loaded.warnings);
    CFlashObj *original = files.Loaded(kind->kind);
    RowPrinter rows(out);
    if (const auto *indexed = dynamic_cast<const COriginalIndexed *>(original))
        PrintIndexes(*indexed, out);
    else if (kind->kind == OriginalKind::TileData)
        PrintTiles(*files.tileData, out);
    else if (kind->kind == OriginalKind::AnimData)
        files.animData->FillInfoList(rows);
    else if (original)
        original->FillListView(rows);
    rows.Finish();
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"ls", "ls art|gump|anim|sound|multi|verdata|hues|animdata|tiledata|radarcol --originals DIR",
                     "list the entries of one client file, one tab-separated line each", RunLs});

} // namespace quarnel::cli
