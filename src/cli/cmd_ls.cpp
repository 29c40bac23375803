// ls: the entries of one kind of client file, one line each, tab-separated.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "cli/command.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/verdata_file.h"

#include <charconv>
#include <initializer_list>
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
    for (int pos = 0; pos < original.EntryCount(); ++pos) out << original.EntryNumber(pos) << "\n";
}

// A line per item: number, name and flags (8 hexadecimal digits in the
// classic layout, 16 in the newer one); with full, then every other field
// in the order of the entry, and the names of the flags set.
void PrintTiles(COriginalTileData &tileData, bool full, std::ostream &out, std::ostream &err)
{
    err << "TileData.mul: " << DescribeTileDataFormat(tileData.format) << ", " << tileData.ItemCount() << " items\n";
    const bool wide = tileData.format == TileDataFormat::Wide;
    for (const auto &section : tileData.sections) {
        if (!section->EnsureLocked()) continue;
        for (int k = 0; k < TileDataLayout::kEntriesPerGroup; ++k) {
            const CBlockTileData *tile = section->Tile(k);
            if (!tile) continue;
            out << section->firstId + k << "\t" << TerminalText(tile->name) << "\t"
                << (wide ? Format("%016llX", static_cast<unsigned long long>(tile->flags))
                         : Format("%08X", static_cast<unsigned>(tile->flags)));
            if (full) {
                for (int field : std::initializer_list<int>{tile->weight, tile->quality, tile->unknown1, tile->unknown2,
                                                            tile->quantity, tile->animation, tile->unknown3, tile->hue,
                                                            tile->unknown4, tile->value, tile->height})
                    out << "\t" << field;
                out << "\t" << TileDataFlagNames(*tile);
            }
            out << "\n";
        }
    }
}

// A line per multi; with full, a line per component instead: the multi's
// number, then the item, x, y, z and flags.
int PrintMultis(COriginalMulti &multis, bool full, std::ostream &out, std::ostream &err)
{
    // A container's rows are converted on reading; a pair's are as the file holds them.
    if (ToLowerAscii(multis.SourcePath().extension().string()) != ".uop")
        err << "Multi.mul: component rows of " << multis.recordSize << " bytes\n";
    for (int pos = 0; pos < multis.EntryCount(); ++pos) {
        const std::int32_t number = multis.EntryNumber(pos);
        if (!full) {
            out << number << "\n";
            continue;
        }
        CBlock *block = multis.GetBlock(pos);
        if (!block) return Failure(err, multis.LastError());
        auto &multi = static_cast<CBlockMulti &>(*block);
        BlockLock lock(multi);
        if (!lock) return Failure(err, lock.status().error());
        for (const MultiComponent &c : multi.components)
            out << number << "\t" << c.id << "\t" << c.x << "\t" << c.y << "\t" << c.z << "\t" << c.flags << "\n";
    }
    return 0;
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
    auto parsed = ParseArgs(args, {"--originals"}, {"--full"});
    if (!parsed) return UsageFailure(err, "ls", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "ls", "one kind of file is needed");
    if (!parsed->Has("--originals")) return UsageFailure(err, "ls", "--originals DIR is needed");
    const std::string &kindName = parsed->positional[0];
    const auto kind = OriginalKindFromName(kindName);
    if (!kind) return UsageFailure(err, "ls", "unknown kind \"" + kindName + "\"");
    const std::filesystem::path folder = parsed->Option("--originals");

    if (kind->kind == OriginalKind::Verdata) return ListVerdata(folder, out, err);
    const bool full = parsed->Has("--full");
    if (full && kind->kind != OriginalKind::TileData && kind->kind != OriginalKind::Multi)
        return UsageFailure(err, "ls", "--full is for tiledata and multi");

    COriginalFiles files;
    const LoadStatus loaded = files.LoadFromFolder(kind->kind, folder);
    if (!loaded) return Failure(err, loaded.error());
    PrintWarnings(err, loaded.warnings);
    // Which file was read goes to err, so that a pair and its container list
    // the same lines.
    if (const auto source = files.SourceOf(kind->kind); !source.empty()) err << "source: " << source.string() << "\n";
    CFlashObj *original = files.Loaded(kind->kind);
    RowPrinter rows(out);
    if (kind->kind == OriginalKind::Multi) return PrintMultis(*files.multi, full, out, err);
    if (const auto *indexed = dynamic_cast<const COriginalIndexed *>(original))
        PrintIndexes(*indexed, out);
    else if (kind->kind == OriginalKind::TileData)
        PrintTiles(*files.tileData, full, out, err);
    else if (kind->kind == OriginalKind::AnimData)
        files.animData->FillInfoList(rows);
    else if (original)
        original->FillListView(rows);
    rows.Finish();
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"ls",
                     "ls art|gump|anim|sound|multi|verdata|hues|animdata|tiledata|radarcol --originals DIR [--full]",
                     "list the entries of one client file, one tab-separated line each", RunLs,
                     "tiledata: number, name and flags of every item (8 hexadecimal digits in the classic layout,\n"
                     "16 in the newer clients' one, which standard error names); with --full then weight,\n"
                     "quality, unknown1, unknown2, quantity, animation, unknown3, hue, unknown4, value, height\n"
                     "and the names of the flags set, joined by commas.\n"
                     "multi: the number of every multi; with --full a line per component instead: multi, item,\n"
                     "x, y, z and flags. Standard error names the size of the file's component rows.\n"});

} // namespace quarnel::cli
