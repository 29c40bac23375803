/*
 * Converts the components of a multi between raw records, a list in memory and an imported text.
 * Lock fills the list from the raw data, Commit rebuilds the raw data from the list, and Unlock
 * empties the list, so changes must be committed before unlocking. An import replaces the list and
 * commits it at once. Two readers share the line and number helpers: ParseMultiComponentText skips
 * lines it cannot use, while CheckMultiComponentText stops at the first problem and explains it.
 * The import does not run the check itself.
 */
#include "blocks/block_multi.h"

#include "base/text.h"

#include <algorithm>
#include <system_error>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockMulti, CBlock, 0);

namespace {

// Lines longer than this are read only this far; a component line needs far
// fewer characters.
constexpr std::size_t kMaxLineLength = 1024;
// Component texts are small; anything larger is not one.
constexpr std::uintmax_t kMaxTextFileSize = 64u * 1024 * 1024;
// Given to each component read from text; the fifth number of its line is not used for it.
constexpr std::uint32_t kImportedFlags = 1;

// Splits text into lines ending in "\r\n", "\n" or "\r".
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The line is a view into the text, which must outlive it. An empty line counts as a line, but
    // a line end at the very end of the text adds none: "a\n\nb\n" gives "a", "" and "b".
    bool Next(std::string_view &line)
    {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, std::min(end - pos_, kMaxLineLength));
        // Moves to the real end of the line even when the view was cut, so the rest of a long line
        // is not taken for a new one.
        pos_ = end;
        // Testing "\r" before "\n" takes the pair "\r\n" as one line end.
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to max decimal numbers separated by blanks; stops at the first
// thing that is not a number. Values wrap modulo 2^32, so any number keeps
// its true low 16 bits however long it is.
std::size_t ReadNumbers(std::string_view line, std::uint32_t *out, std::size_t max)
{
    // No blank is needed before a sign: "12-3" gives 12 and -3, while "5x7" gives only 5. Entries
    // of out past the returned count are left unset.
    std::size_t i = 0;
    std::size_t count = 0;
    while (count < max) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        bool negative = false;
        if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
        if (i >= line.size() || !IsDigit(line[i])) break;
        std::uint32_t value = 0;
        while (i < line.size() && IsDigit(line[i])) value = value * 10u + static_cast<std::uint32_t>(line[i++] - '0');
        // -5 becomes 0xFFFFFFFB, whose low 16 bits, 0xFFFB, read as -5 again in a signed 16-bit
        // field.
        out[count++] = negative ? 0u - value : value;
    }
    return count;
}

} // namespace

std::vector<MultiComponent> DecodeMultiComponents(std::span<const std::uint8_t> raw, std::size_t recordSize)
{
    std::vector<MultiComponent> out;
    // Also keeps a record size of 0 from reaching the division below and from looping forever.
    if (recordSize < MultiComponent::kSize) return out;
    // Bounded by the bytes at hand, never by a count from the file.
    out.reserve(raw.size() / recordSize);
    ByteReader reader(raw);
    // A partial record at the end is dropped: 30 bytes in records of 12 give two components.
    while (reader.Remaining() >= recordSize) {
        std::size_t start = reader.Offset();
        MultiComponent c;
        c.id = reader.U16();
        c.x = reader.I16();
        c.y = reader.I16();
        c.z = reader.I16();
        c.flags = reader.U32();
        // Steps by the full record size, passing over any bytes a longer record has after the
        // flags.
        reader.Seek(start + recordSize);
        out.push_back(c);
    }
    return out;
}

Bytes EncodeMultiComponents(const std::vector<MultiComponent> &components, std::size_t recordSize)
{
    // The size only chooses between two layouts; other sizes are not padded to. The extra word of
    // a wide record is not kept by decoding, so it is written as 0.
    const bool wide = recordSize >= MultiComponent::kWideSize;
    Bytes out;
    out.reserve(components.size() * (wide ? MultiComponent::kWideSize : MultiComponent::kSize));
    ByteWriter writer(out);
    for (const auto &c : components) {
        writer.U16(c.id);
        writer.I16(c.x);
        writer.I16(c.y);
        writer.I16(c.z);
        writer.U32(c.flags);
        if (wide) writer.U32(0); // cliloc
    }
    return out;
}

std::vector<MultiComponent> ParseMultiComponentText(std::string_view text)
{
    std::vector<MultiComponent> out;
    LineReader lines(text);
    std::string_view line;
    for (int skipped = 0; skipped < 3; ++skipped)
        if (!lines.Next(line)) return out;
    if (!lines.Next(line)) return out;
    const std::int32_t count = ParseLeadingInt(line);
    // The count is only an upper limit. A line that is skipped still uses up one of it, so a count
    // of 3 with one bad line among the three gives two components.
    for (std::int32_t i = 0; i < count && lines.Next(line); ++i) {
        std::uint32_t numbers[5];
        if (ReadNumbers(line, numbers, 5) < 4) continue;
        MultiComponent c;
        c.id = static_cast<std::uint16_t>(numbers[0]);
        // Going through 16 unsigned bits makes 65535 and -1 the same value, -1.
        c.x = static_cast<std::int16_t>(static_cast<std::uint16_t>(numbers[1]));
        c.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(numbers[2]));
        c.z = static_cast<std::int16_t>(static_cast<std::uint16_t>(numbers[3]));
        c.flags = kImportedFlags;
        out.push_back(c);
    }
    return out;
}

namespace {

// A line as a message quotes it: at most 40 characters, controls escaped.
std::string Quoted(std::string_view line)
{
    constexpr std::size_t kShown = 40;
    // The line is cut before it is escaped, so no escape is split, though the result can be longer
    // than 40 characters.
    std::string shown = EscapeControls(line.substr(0, kShown), false);
    if (line.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

bool IsWholeNumber(std::string_view line)
{
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    // A sign is refused, so "-3" is no count. The test for empty is needed because all_of is true
    // for an empty line.
    return !line.empty() && std::all_of(line.begin(), line.end(), IsDigit);
}

} // namespace

Status CheckMultiComponentText(std::string_view text)
{
    const std::string expected = std::string("a component text holds ") + kComponentTextFormat;
    if (text.find('\0') != std::string_view::npos)
        return Fail("this is not a text file (it holds zero bytes); " + expected);
    LineReader lines(text);
    std::string_view line;
    int lineNumber = 0;
    // lineNumber counts the lines read so far, so it serves as the number in the message; after
    // the loop it is 4 and line holds the fourth line.
    for (; lineNumber < 4; ++lineNumber)
        if (!lines.Next(line))
            return Fail(Format("it has only %d line%s; ", lineNumber, lineNumber == 1 ? "" : "s") + expected);
    if (!IsWholeNumber(line))
        return Fail("line 4 should hold the number of components, not " + Quoted(line) + "; " + expected);
    const std::int32_t count = ParseLeadingInt(line);
    if (count <= 0) return Fail("line 4 gives 0 components; " + expected);
    for (std::int32_t i = 0; i < count; ++i) {
        ++lineNumber;
        // i lines were found before this one, which is the number the message reports.
        if (!lines.Next(line))
            return Fail(Format("line 4 announces %d components, but only %d line%s follow%s it", count, i,
                               i == 1 ? "" : "s", i == 1 ? "s" : ""));
        std::uint32_t numbers[5];
        if (ReadNumbers(line, numbers, 5) < 4)
            return Fail(Format("line %d should hold the numbers \"number x y z n\" of a component, not ", lineNumber) +
                        Quoted(line));
    }
    return {};
}

Status CBlockMulti::Lock()
{
    if (auto status = CBlock::Lock(); !status) return status;
    if (!HasData()) return {};
    const Bytes &raw = Data();
    // Only the part that both the raw data and size cover is decoded; a negative size counts as 0
    // and gives no components.
    std::size_t n = std::min(raw.size(), static_cast<std::size_t>(std::max(size, 0)));
    components = DecodeMultiComponents({raw.data(), n});
    return {};
}

Status CBlockMulti::Commit()
{
    // Writes whatever the list holds, so an empty list replaces the raw data with none.
    SetData(EncodeMultiComponents(components));
    return {};
}

void CBlockMulti::Unlock()
{
    CBlock::Unlock();
    components.clear();
}

Result<std::string> ReadComponentText(const std::filesystem::path &path)
{
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    // If the size cannot be found out, the read below goes ahead and reports its own error.
    if (!ec && fileSize > kMaxTextFileSize)
        return Fail(Format("%s is too large for a component list.", path.string().c_str()));
    auto text = ReadWholeFile(path);
    if (!text) return Fail(text.error());
    // The length is passed along so that zero bytes stay in the string, where
    // CheckMultiComponentText can find them.
    return std::string(reinterpret_cast<const char *>(text->data()), text->size());
}

Status CBlockMulti::ImportText(const std::filesystem::path &path)
{
    auto text = ReadComponentText(path);
    // A file that cannot be read leaves the components and the raw data as they were.
    if (!text) return Fail(text.error());
    ImportTextFromString(*text);
    return {};
}

void CBlockMulti::ImportTextFromString(std::string_view text)
{
    // Text without a usable component gives an empty list, which is committed too. A caller that
    // wants to refuse such text must call CheckMultiComponentText first.
    components = ParseMultiComponentText(text);
    // The records always encode; were they not to, the raw data stands.
    if (!Commit()) Unlock();
}

} // namespace quarnel
