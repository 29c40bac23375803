/*
 * Converts the raw data of an art block to a picture and back, and draws or replaces that picture.
 * Decoding goes through runs: DecodeArtRuns tells a land tile from item art by the first four
 * bytes, and DecodeArt expands the runs into a full picture. EncodeItemArt goes the other way and
 * writes item art alone. The block's own methods are thin wrappers that join this codec to the
 * picture and raw data the block holds.
 */
#include "blocks/block_art.h"

#include "imaging/image_file.h"

#include <algorithm>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockArt, CBlock, 0);

namespace {

constexpr std::uint8_t kEmptyAlpha = 64;
constexpr std::uint8_t kPixelAlpha = 255;

// Reads little-endian word number index. Nothing is checked here, so the caller must know that
// byte 2 * index + 1 lies inside bytes.
std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t index)
{
    return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

} // namespace

RunPicture DecodeLandTileRuns(std::span<const std::uint8_t> data)
{
    RunPicture picture(LandTile::kSide, LandTile::kSide, Rgb{}, true, kEmptyAlpha);
    // An odd byte at the end is dropped, since WordAt needs both halves of a word.
    const std::size_t words = data.size() / 2;
    std::size_t next = 0;
    constexpr int half = LandTile::kSide / 2;
    for (int row = 0; row < LandTile::kSide && next < words; ++row) {
        // Rows widen by two pixels down to the middle, then narrow again.
        const int width = row < half ? 2 * (row + 1) : 2 * (LandTile::kSide - row);
        // Centres the row. Row 0 is 2 wide and starts at column 21, rows 21 and 22 are 44 wide and
        // start at 0, and row 43 is 2 wide at 21 again.
        const int left = half - width / 2;
        for (int i = 0; i < width && next < words; ++i, ++next)
            picture.AddRun(row, left + i, 1, Color16::FromWord(WordAt(data, next)).ToRgb(), kPixelAlpha);
    }
    return picture;
}

Picture DecodeLandTile(std::span<const std::uint8_t> data) { return DecodeLandTileRuns(data).ToPicture(); }

// The numbers come back as the header gives them: a width or height of 0 or an oversized one is
// not refused here, as it is in DecodeArtRuns.
std::optional<DeclaredSize> DeclaredArtSize(std::span<const std::uint8_t> start)
{
    ByteReader reader(start);
    const std::uint32_t header = reader.U32();
    if (reader.Failed()) return std::nullopt;
    if (header == 0 || header > ItemArt::kMaxHeader) return DeclaredSize{LandTile::kSide, LandTile::kSide};
    const int width = reader.U16();
    const int height = reader.U16();
    if (reader.Failed()) return std::nullopt;
    return DeclaredSize{width, height};
}

Result<RunPicture> DecodeArtRuns(std::span<const std::uint8_t> data)
{
    ByteReader reader(data);
    const std::uint32_t header = reader.U32();
    if (reader.Failed()) return Fail("The art data is too short to hold a picture.");

    // Land tiles have no header: the client's 44 x 44 tile is 2024 bytes of
    // pixel words, and its first word pair is never an item art header. A
    // tile of another size is filled as far as its words go.
    if (header == 0 || header > ItemArt::kMaxHeader) return DecodeLandTileRuns(data);

    const int width = reader.U16();
    const int height = reader.U16();
    if (reader.Failed()) return Fail("The art data is too short to hold a picture.");
    if (width == 0 || height == 0) return Fail("The art has a width or height of 0.");
    // The size comes from the data, so it must pass this check before a picture of that size is
    // made.
    if (std::string error; !CheckImageSize(width, height, error)) return Fail("The art is too large: " + error + ".");
    const auto rows = static_cast<std::size_t>(height);
    auto table = reader.View(2 * rows);
    if (reader.Failed()) return Fail("The art's row table runs past the end of its data.");
    // Row table entries count words from here, not bytes from the start of the data. With 2 rows
    // the run area begins at byte 12, so an entry of 5 points to byte 22.
    const std::size_t runArea = ItemArt::kHeaderSize + 2 * rows;

    RunPicture picture(width, height, Rgb{}, true, kEmptyAlpha);
    std::size_t row = 0;
    std::int64_t x = 0;
    // Entry 0 exists because a height of 0 was refused above.
    reader.Seek(runArea + 2 * std::size_t{WordAt(table, 0)});
    // Damaged data ends the decoding; what was drawn so far stays.
    while (row < rows && !reader.Failed()) {
        const unsigned skip = reader.U16();
        unsigned length = reader.U16();
        if (reader.Failed() || skip + length >= ItemArt::kCorruptRun) break;
        // A pair of zeros ends the row. The next row is found through the table, so rows may lie
        // in any order or share runs. Seeks happen only when row advances, and other steps move
        // the reader forward, so the loop ends even if entries point backwards.
        if (skip == 0 && length == 0) {
            ++row;
            x = 0;
            if (row < rows) reader.Seek(runArea + 2 * std::size_t{WordAt(table, row)});
            continue;
        }
        // x never passes width, which keeps width - x from going negative below. Runs beyond the
        // right edge draw nothing, but their words are still consumed so that the next pair is
        // read from the right place.
        x = std::min<std::int64_t>(x + skip, width);
        const auto y = static_cast<int>(row);
        // A run cut off by the end of the data keeps the pixels that are there; the next header
        // read then fails and ends the loop.
        length = std::min<unsigned>(length, static_cast<unsigned>(reader.Remaining() / 2));
        auto words = reader.View(2 * std::size_t{length});
        // Pixels of one colour side by side go in as one run.
        const auto visible = static_cast<unsigned>(std::min<std::int64_t>(length, width - x));
        for (unsigned i = 0; i < visible;) {
            const std::uint16_t word = WordAt(words, i);
            unsigned same = 1;
            while (i + same < visible && WordAt(words, i + same) == word) ++same;
            picture.AddRun(y, static_cast<int>(x + i), static_cast<int>(same), Color16::FromWord(word).ToRgb(),
                           kPixelAlpha);
            i += same;
        }
        x = std::min<std::int64_t>(x + length, width);
    }
    return picture;
}

Result<Picture> DecodeArt(std::span<const std::uint8_t> data)
{
    auto runs = DecodeArtRuns(data);
    if (!runs) return Fail(runs.error());
    return runs->ToPicture();
}

// Each row becomes groups of skip, length and colour words, closed by two zero words. A row of
// black, A, B, black, C gives 1, 2, A, B, 1, 1, C, 0, 0. Black at the end of a row is not written.
Result<Bytes> EncodeItemArt(const Picture &picture)
{
    if (!picture.isValid()) return Fail("The picture has a width or height of 0.");
    if (std::string error; !CheckImageSize(static_cast<std::uint64_t>(picture.width()),
                                           static_cast<std::uint64_t>(picture.height()), error))
        return Fail("The picture is too large for item art: " + error + ".");
    const int width = picture.width();
    const int height = picture.height();

    std::vector<std::uint16_t> table(static_cast<std::size_t>(height));
    std::vector<std::uint16_t> runs;
    for (int y = 0; y < height; ++y) {
        // Must come before the cast below, or a row's offset would wrap at 16 bits and point into
        // another row. The check after the loop covers the words of the last row.
        if (runs.size() > ItemArt::kMaxRunAreaWords)
            return Fail("The picture is too large for item art: its runs need more than 65535 words.");
        table[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(runs.size());
        unsigned transparent = 0;
        unsigned length = 0;
        std::size_t lengthAt = 0;
        bool open = false;
        for (int x = 0; x < width; ++x) {
            // Black is tested after the reduction to 16 bits, so a colour that only becomes black
            // by it is left out too.
            const Color16 colour = Color16::FromRgb(picture.GetPixel(x, y));
            if (colour.IsBlack()) {
                if (open) {
                    runs[lengthAt] = static_cast<std::uint16_t>(length);
                    open = false;
                    // The pixel that closes a run is itself the first one of the next skip.
                    transparent = 1;
                } else {
                    ++transparent;
                }
                continue;
            }
            if (!open) {
                runs.push_back(static_cast<std::uint16_t>(transparent));
                // The length is known only when the run closes, so a 0 holds its place. An index
                // is kept, not a pointer, because later push_back calls can move the buffer.
                lengthAt = runs.size();
                runs.push_back(0);
                open = true;
                length = 0;
            }
            runs.push_back(colour.word());
            ++length;
            // Such a run would read back as corrupt.
            if (transparent + length >= ItemArt::kCorruptRun)
                return Fail("The picture is too wide for item art: a run would span 2048 pixels or more.");
        }
        // A run that reaches the right edge has met no black pixel to close it, so its length is
        // filled in here.
        if (open) runs[lengthAt] = static_cast<std::uint16_t>(length);
        // Written for an entirely black row as well; the decoder needs this pair to move on to the
        // next row.
        runs.push_back(0);
        runs.push_back(0);
    }
    if (runs.size() > ItemArt::kMaxRunAreaWords)
        return Fail("The picture is too large for item art: its runs need more than 65535 words.");

    Bytes out;
    out.reserve(ItemArt::kHeaderSize + 2 * (table.size() + runs.size()));
    ByteWriter writer(out);
    writer.U32(ItemArt::kHeader);
    writer.U16(static_cast<std::uint16_t>(width));
    writer.U16(static_cast<std::uint16_t>(height));
    for (std::uint16_t entry : table) writer.U16(entry);
    for (std::uint16_t word : runs) writer.U16(word);
    return out;
}

// The extension argument alone picks the format; that of path is not looked at here.
Result<Picture> LoadPictureFile(const std::filesystem::path &path, std::string_view extension)
{
    const auto format = ImageFormatOfExtension(extension);
    if (!format) return Fail("Unsupported Format!");
    return LoadImageFile(path, *format);
}

void DrawPictureThumbnail(const Picture &picture, DrawSurface &surface, const Rect &cell)
{
    if (!picture.isValid()) return;
    const int left = cell.left + cell.width() / 2 - picture.width() / 2;
    const int top = cell.top + cell.height() / 2 - picture.height() / 2;
    // A 100 x 50 picture in a 64 x 128 cell at the origin spans columns -18 to 82 and rows 39 to
    // 89; cutting it to the cell leaves 64 x 50 to draw into.
    const Rect placed = Rect{left, top, left + picture.width(), top + picture.height()}.Intersected(cell);
    if (placed.isEmpty()) return;
    surface.DrawPicture(picture, placed);
}

void CBlockArt::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    // Decodes on first use and does not unlock afterwards, so later draws find the picture ready.
    // A block that cannot be decoded draws nothing.
    if (!picture && !Lock()) return;
    if (picture) DrawPictureThumbnail(*picture, surface, rect);
}

Result<Picture> CBlockArt::DecodePicture() const { return DecodeArt(Data()); }

Status CBlockArt::EncodePicture(const Picture &working)
{
    // Encode before touching the raw data, so a picture that cannot be
    // encoded leaves the block as it was.
    auto encoded = EncodeItemArt(working);
    if (!encoded) return Fail(encoded.error());
    // The new data is item art even if the old data was a land tile.
    SetData(std::move(*encoded));
    return {};
}

Status PictureBlock::LoadPicture(const std::filesystem::path &path, std::string_view extension)
{
    // The block is unlocked before the file is read, so a failed load does not bring the earlier
    // working picture back.
    if (picture) Unlock();
    auto loaded = LoadPictureFile(path, extension);
    if (!loaded) return Fail(loaded.error());
    return GivePicture(*this, std::move(*loaded));
}

} // namespace quarnel
