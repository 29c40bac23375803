// ls: the entries of one kind of client file, one line each, tab-separated,
// or one document with an element per entry.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block_artanim.h"
#include "blocks/block_hue.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/verdata_file.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quarnel::cli {

namespace {

// The rows of a listing, made cell by cell. Plain, a row is a line of its
// cells between tabs (after a line of the column names with --header); as a
// document, an object whose members are named by the columns. Either way a
// row is written as soon as it is complete, and lines go out in pieces.
class Listing {
public:
    struct Options {
        bool json = false;
        bool header = false;
    };

    // head: the document's members before its list of entries.
    Listing(std::ostream &out, const Options &options, std::vector<const char *> columns, const Json &head = {})
        : out_(out), columns_(std::move(columns))
    {
        if (options.json) {
            json_ = std::make_unique<JsonListWriter>(out, head, "entries");
            return;
        }
        if (!options.header) return;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i) pending_.push_back('\t');
            pending_ += columns_[i];
        }
        pending_.push_back('\n');
    }
    // A listing that failed keeps the lines made before (the document of one
    // stays open).
    ~Listing() { Flush(); }
    Listing(const Listing &) = delete;
    Listing &operator=(const Listing &) = delete;

    Listing &Number(std::int64_t value)
    {
        if (json_) return Member(value);
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        return Plain(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    // Plain, in hexadecimal of that many digits; a number in a document.
    Listing &Hex(std::uint64_t value, int digits)
    {
        if (json_) return Member(value);
        return Plain(Format("%0*llX", digits, static_cast<unsigned long long>(value)));
    }
    // Text read from a file (Windows-1252).
    Listing &Text(std::string_view text)
    {
        if (json_) return Member(Cp1252ToUtf8(text));
        return Plain(TerminalText(text));
    }
    // Joined by commas, or a list of texts.
    Listing &Names(const std::vector<std::string> &names)
    {
        if (json_) return Member(names);
        std::string joined;
        for (const std::string &name : names) joined += (joined.empty() ? "" : ",") + name;
        return Plain(joined);
    }
    // A number that may be missing: an empty cell, or null.
    Listing &Maybe(std::optional<std::int64_t> value)
    {
        if (value) return Number(*value);
        if (json_) return Member(nullptr);
        return Plain("");
    }
    Listing &MaybeText(const char *text)
    {
        if (text) return Text(text);
        if (json_) return Member(nullptr);
        return Plain("");
    }
    // A cell whose document form is members of their own, put into the row
    // in place of the column's.
    Listing &Merged(std::string_view plain, const Json &members)
    {
        if (!json_) return Plain(TerminalText(plain));
        for (const auto &member : members.items()) row_[member.key()] = member.value();
        ++cell_;
        return *this;
    }

    void EndRow()
    {
        cell_ = 0;
        if (json_) {
            json_->Add(row_);
            row_ = Json::object();
            return;
        }
        pending_.push_back('\n');
        if (pending_.size() >= kPiece) Flush();
    }

    void Finish()
    {
        if (json_) json_->Finish();
        Flush();
    }

private:
    static constexpr std::size_t kPiece = std::size_t{64} << 10;

    Listing &Plain(std::string_view text)
    {
        if (cell_++) pending_.push_back('\t');
        pending_ += text;
        return *this;
    }
    template <class T> Listing &Member(T &&value)
    {
        const char *key = cell_ < columns_.size() ? columns_[cell_] : "";
        row_[key] = std::forward<T>(value);
        ++cell_;
        return *this;
    }
    void Flush()
    {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
    }

    std::ostream &out_;
    std::vector<const char *> columns_;
    std::unique_ptr<JsonListWriter> json_;
    Json row_ = Json::object();
    std::size_t cell_ = 0;
    std::string pending_;
};

using Options = Listing::Options;

// Art and gumps: number, size in bytes (as the file read holds the entry),
// and the width and height the entry's header (or its record) declares;
// anim and multi: number and size; sound: number.
void ListIndexed(const COriginalIndexed &original, bool sized, const Options &options, const Json &head,
                 std::ostream &out)
{
    const auto *pictures = dynamic_cast<const COriginalPictures *>(&original);
    // Frames from the frame containers have a size only once converted.
    const auto *anim = dynamic_cast<const COriginalAnim *>(&original);
    const bool sizeKnown = !(anim && anim->FromFrameContainers());
    std::vector<const char *> columns{"number"};
    if (sized) columns.push_back("size");
    if (pictures) columns.insert(columns.end(), {"width", "height"});
    Listing list(out, options, columns, head);
    // The pictures' sizes are read in one pass over the file (a container
    // need not hold its entries in the order of their numbers), kept as
    // compactly as the entries' records are.
    std::vector<std::optional<DeclaredSize>> sizes;
    if (pictures) sizes = pictures->EntrySizes(0, original.EntryCount());
    for (int pos = 0; pos < original.EntryCount(); ++pos) {
        list.Number(original.EntryNumber(pos));
        if (sized) list.Maybe(sizeKnown ? std::optional<std::int64_t>(original.EntryRecord(pos).length) : std::nullopt);
        if (pictures) {
            const auto &size = sizes[static_cast<std::size_t>(pos)];
            list.Maybe(size ? std::optional<std::int64_t>(size->width) : std::nullopt);
            list.Maybe(size ? std::optional<std::int64_t>(size->height) : std::nullopt);
        }
        list.EndRow();
    }
    list.Finish();
}

// Every field of every item record (flags as 8 hexadecimal digits in the
// classic layout, 16 in the newer one), or of every land record.
void ListTiles(COriginalTileData &tileData, bool land, const Options &options, Json head, std::ostream &out,
               std::ostream &err)
{
    err << "TileData.mul: " << DescribeTileDataFormat(tileData.format) << ", " << tileData.ItemCount() << " items\n";
    const bool wide = tileData.format == TileDataFormat::Wide;
    const int flagDigits = wide ? 16 : 8;
    head["format"] = wide ? "wide" : "classic";
    if (land) {
        Listing list(out, options, {"number", "name", "flags", "texture", "flag_names"}, head);
        for (int n = 0; n < COriginalTileData::kLandCount; ++n) {
            const auto record = tileData.LandRecord(n);
            if (!record) break;
            list.Number(n).Text(record->name).Hex(record->flags, flagDigits).Number(record->texture);
            list.Names(TileDataFlagNameList(record->flags)).EndRow();
        }
        list.Finish();
        return;
    }
    Listing list(out, options,
                 {"number", "name", "flags", "weight", "quality", "unknown1", "unknown2", "quantity", "animation",
                  "unknown3", "hue", "unknown4", "value", "height", "flag_names", "layer"},
                 head);
    for (const auto &section : tileData.sections) {
        if (!section->EnsureLocked()) continue;
        for (int k = 0; k < TileDataLayout::kEntriesPerGroup; ++k) {
            const CBlockTileData *tile = section->Tile(k);
            if (!tile) continue;
            list.Number(section->firstId + k).Text(tile->name);
            list.Hex(wide ? tile->flags : tile->flags & 0xFFFFFFFFu, flagDigits);
            for (int field : std::initializer_list<int>{tile->weight, tile->quality, tile->unknown1, tile->unknown2,
                                                        tile->quantity, tile->animation, tile->unknown3, tile->hue,
                                                        tile->unknown4, tile->value, tile->height})
                list.Number(field);
            list.Names(TileDataFlagNameList(tile->flags)).MaybeText(TileDataLayerName(tile->quality));
            list.EndRow();
        }
    }
    list.Finish();
}

// A line per multi (number and size); with full, a line per component
// instead: the multi's number, then the item, x, y, z and flags.
int ListMultis(COriginalMulti &multis, bool full, const Options &options, Json head, std::ostream &out,
               std::ostream &err)
{
    // A container's rows are converted on reading; a pair's are as the file holds them.
    if (ToLowerAscii(multis.SourcePath().extension().string()) != ".uop") {
        err << "Multi.mul: component rows of " << multis.recordSize << " bytes\n";
        head["row_size"] = multis.recordSize;
    }
    if (!full) {
        ListIndexed(multis, true, options, head, out);
        return 0;
    }
    Listing list(out, options, {"multi", "item", "x", "y", "z", "flags"}, head);
    for (int pos = 0; pos < multis.EntryCount(); ++pos) {
        const std::int32_t number = multis.EntryNumber(pos);
        CBlock *block = multis.GetBlock(pos);
        if (!block) return Failure(err, multis.LastError());
        auto &multi = static_cast<CBlockMulti &>(*block);
        BlockLock lock(multi);
        if (!lock) return Failure(err, lock.status().error());
        for (const MultiComponent &c : multi.components)
            list.Number(number).Number(c.id).Number(c.x).Number(c.y).Number(c.z).Number(c.flags).EndRow();
    }
    list.Finish();
    return 0;
}

void ListHues(const COriginalHue &hues, const Options &options, const Json &head, std::ostream &out)
{
    Listing list(out, options, {"number", "name", "start", "end"}, head);
    for (std::size_t i = 0; i < hues.hues.size(); ++i) {
        const CBlockHue &hue = *hues.hues[i];
        list.Number(static_cast<std::int64_t>(i)).Text(hue.name).Number(hue.start).Number(hue.end).EndRow();
    }
    list.Finish();
}

void ListRadarColours(const COriginalRadarCol &radar, const Options &options, const Json &head, std::ostream &out)
{
    Listing list(out, options, {"number", "rgb"}, head);
    for (std::size_t n = 0; n < radar.colours.size(); ++n) {
        const Rgb rgb = radar.colours[n].ToRgb();
        list.Number(static_cast<std::int64_t>(n))
            .Merged(Format("%d/%d/%d", rgb.r, rgb.g, rgb.b),
                    Json{{"red", rgb.r}, {"green", rgb.g}, {"blue", rgb.b}, {"word", radar.colours[n].word()}});
        list.EndRow();
    }
    list.Finish();
}

// The info line of every entry that reads; as a document, its fields.
void ListAnimData(COriginalArtAnim &animData, const Options &options, const Json &head, std::ostream &out)
{
    Listing list(out, options, {"info"}, head);
    for (const auto &anim : animData.anims) {
        if (!anim->Lock()) continue;
        const auto count = std::min<std::size_t>(anim->frameCount, anim->frames.size());
        const std::vector<int> frames(anim->frames.begin(), anim->frames.begin() + static_cast<std::ptrdiff_t>(count));
        list.Merged(anim->InfoLine(), Json{{"number", anim->number},
                                           {"frame_count", anim->frameCount},
                                           {"interval", anim->interval},
                                           {"start", anim->start},
                                           {"unknown", anim->unknown},
                                           {"frames", frames}});
        list.EndRow();
    }
    list.Finish();
}

int ListVerdata(const std::filesystem::path &folder, const Options &options, std::ostream &out, std::ostream &err)
{
    const std::filesystem::path path = FindFileNoCase(folder, KindInfo(OriginalKind::Verdata).data);
    if (options.json || options.header) {
        std::optional<Listing> list;
        list.emplace(out, options, std::vector<const char *>{"file", "block", "position", "size", "extra"},
                     Json{{"kind", "verdata"}, {"source", path.string()}});
        auto status = ForEachVerdataHeader(path, [&list](const VerdataHeader &h) {
            list->Number(h.fileId).Number(h.blockId).Number(h.position).Number(h.size).Number(h.extra).EndRow();
        });
        if (!status) return Failure(err, status.error());
        list->Finish();
        return 0;
    }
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
    auto status = ForEachVerdataHeader(path, [&](const VerdataHeader &h) {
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
    auto parsed = ParseArgs(args, {"--originals"}, {"--full", "--land", "--header", "--json"});
    if (!parsed) return UsageFailure(err, "ls", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "ls", "one kind of file is needed");
    if (!parsed->Has("--originals")) return UsageFailure(err, "ls", "--originals DIR is needed");
    if (auto status = ExclusiveOptions(*parsed, {"--header", "--json"}); !status)
        return UsageFailure(err, "ls", status.error());
    const std::string &kindName = parsed->positional[0];
    const auto kind = OriginalKindFromName(kindName);
    if (!kind) return UsageFailure(err, "ls", "unknown kind \"" + kindName + "\"");
    const std::filesystem::path folder = parsed->Option("--originals");
    const Options options{parsed->Has("--json"), parsed->Has("--header")};

    const bool full = parsed->Has("--full");
    if (full && kind->kind != OriginalKind::TileData && kind->kind != OriginalKind::Multi)
        return UsageFailure(err, "ls", "--full is for tiledata and multi");
    const bool land = parsed->Has("--land");
    if (land && kind->kind != OriginalKind::TileData) return UsageFailure(err, "ls", "--land is for tiledata");
    if (kind->kind == OriginalKind::Verdata) return ListVerdata(folder, options, out, err);

    COriginalFiles files;
    const LoadStatus loaded = files.LoadFromFolder(kind->kind, folder);
    if (!loaded) return Failure(err, loaded.error());
    PrintWarnings(err, loaded.warnings);
    // Which file was read goes to err, so that a pair and its container list
    // the same lines (but for a multi's size, which is that of the file's own
    // rows).
    Json head{{"kind", kind->name}};
    if (const auto source = files.SourceOf(kind->kind); !source.empty()) {
        err << "source: " << source.string() << "\n";
        head["source"] = source.string();
    }
    switch (kind->kind) {
    case OriginalKind::Multi:
        return ListMultis(*files.multi, full, options, head, out, err);
    case OriginalKind::TileData:
        ListTiles(*files.tileData, land, options, head, out, err);
        return 0;
    case OriginalKind::Hue:
        ListHues(*files.hue, options, head, out);
        return 0;
    case OriginalKind::RadarCol:
        ListRadarColours(*files.radarCol, options, head, out);
        return 0;
    case OriginalKind::AnimData:
        ListAnimData(*files.animData, options, head, out);
        return 0;
    default:
        break;
    }
    const auto *indexed = dynamic_cast<const COriginalIndexed *>(files.Loaded(kind->kind));
    if (!indexed) return Failure(err, "nothing to list for \"" + kindName + "\"");
    ListIndexed(*indexed, kind->kind != OriginalKind::Sound, options, head, out);
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"ls", "ls KIND --originals DIR [--full] [--land] [--header|--json]",
                     "list the entries of one client file, one tab-separated line each", RunLs,
                     "KIND is art, gump, anim, sound, multi, verdata, hues, animdata, tiledata or\n"
                     "radarcol.\n"
                     "  --header  first prints a line naming the columns\n"
                     "  --json    prints one JSON document instead: the kind, the file read and\n"
                     "            \"entries\", an object per line with the columns as members;\n"
                     "            what a line writes in hexadecimal is a number there\n"
                     "art, gump: number, size in bytes, width and height (from the entry's\n"
                     "header; empty when it cannot be read). anim: number and size (empty for\n"
                     "frames from frame containers). sound: number. hues: number, name, start,\n"
                     "end. radarcol: number and red/green/blue (in a document red, green, blue\n"
                     "and the colour word). animdata: a line per entry (in a document its\n"
                     "number, frame_count, interval, start, unknown and frames).\n"
                     "tiledata: every item record: number, name, flags (8 hexadecimal digits in\n"
                     "the classic layout, 16 in the newer clients' one, which standard error\n"
                     "names), weight, quality, unknown1, unknown2, quantity, animation, unknown3,\n"
                     "hue, unknown4, value, height, the names of the flags set (joined by commas)\n"
                     "and the layer the quality names. --full is accepted and lists the same.\n"
                     "  --land  the land records instead: number, name, flags, texture, flag names\n"
                     "multi: number and size of every multi; with --full a line per component\n"
                     "instead: multi, item, x, y, z and flags. Standard error names the size of\n"
                     "the file's component rows.\n"
                     "verdata: file, block, position, size and extra of every entry.\n"});

} // namespace quarnel::cli
