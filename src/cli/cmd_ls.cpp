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

namespace quarnel::cli {

namespace {

// Keeps the cell texts of the rows an original adds to a list view.
class RowCollector : public ReportList {
public:
    void SetFullRowSelect(bool) override {}
    void SetGridLines(bool) override {}
    int InsertColumn(std::string_view, int, ColumnAlign) override { return columns_++; }
    int ColumnCount() const override { return columns_; }
    int InsertRow(std::string_view text, int, CFlashObj *) override
    {
        rows.push_back({std::string(text)});
        return static_cast<int>(rows.size()) - 1;
    }
    int InsertValueRow(std::string_view text, int image, std::int64_t) override
    {
        return InsertRow(text, image, nullptr);
    }
    void SetCellText(int row, int column, std::string_view text) override
    {
        auto &cells = rows.at(static_cast<std::size_t>(row));
        if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
        cells[static_cast<std::size_t>(column)] = std::string(text);
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }

    void Print(std::ostream &out) const
    {
        for (const auto &cells : rows) {
            for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "\t" : "") << TerminalText(cells[i]);
            out << "\n";
        }
    }

    std::vector<std::vector<std::string>> rows;

private:
    int columns_ = 0;
};

void PrintIndexes(const COriginalIndexed &original, std::ostream &out)
{
    for (int pos = 0; pos < original.EntryCount(); ++pos) out << original.EntryNumber(pos) << "\n";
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
    if (auto status = files.LoadFromFolder(kind->kind, folder); !status) return Failure(err, status.error());
    // Which file was read goes to err, so that a pair and its container list
    // the same lines.
    if (const auto source = files.SourceOf(kind->kind); !source.empty()) err << "source: " << source.string() << "\n";
    CFlashObj *original = files.Loaded(kind->kind);
    RowCollector rows;
    if (const auto *indexed = dynamic_cast<const COriginalIndexed *>(original))
        PrintIndexes(*indexed, out);
    else if (kind->kind == OriginalKind::TileData)
        PrintTiles(*files.tileData, out);
    else if (kind->kind == OriginalKind::AnimData)
        files.animData->FillInfoList(rows);
    else if (original)
        original->FillListView(rows);
    rows.Print(out);
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"ls", "ls art|gump|anim|sound|multi|verdata|hues|animdata|tiledata|radarcol --originals DIR",
                     "list the entries of one client file, one tab-separated line each", RunLs});

} // namespace quarnel::cli
