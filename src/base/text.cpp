/*
 * Converts text between Windows-1252 and UTF-8, reads numbers leniently and builds wording for
 * people and terminals. Both directions rest on the one table kCp1252High: reading a byte indexes
 * it, writing a character searches it. TerminalText and ProjectScriptText are chains of the other
 * functions, and the order within TerminalText matters. Nothing here reports an error: input that
 * cannot be read becomes a substitute character, an escape or 0. No state is kept between calls.
 */
#include "base/text.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace quarnel {

namespace {

// Unicode code points of bytes 0x80 to 0x9F in Windows-1252 (0 = unassigned).
constexpr std::array<std::uint16_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F the code page agrees with Unicode up to 0xFF, so only that range needs the
// table: U+20AC is found at index 0 and gives byte 0x80. U+0085 is in neither part and gives '?'.
char CodePointToCp1252(std::uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// Writes at most three bytes, which is enough because its caller passes only table entries, 0xFFFD
// and values up to 0xFF. U+20AC becomes E2 82 AC. A code point above U+FFFF would need a fourth
// form.
void AppendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Formats twice, first to measure and then to write, so the length has no fixed limit. Empty
// output and a formatting error both return an empty string.
std::string Format(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // Each vsnprintf call uses up its argument list, so the measuring pass takes a copy and leaves
    // args for the writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One byte more than the text, for the terminating zero that vsnprintf writes; the second
        // resize drops it again.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}

// Out-of-range numbers are held at the nearest limit instead of wrapping: "99999999999" gives
// 2147483647.
std::int32_t ParseLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        // Stops growing once the value has passed the 32-bit range, so any number of digits fits
        // in 64 bits; the remaining digits are still consumed. The largest value reached is below
        // 2^31 * 10.
        if (value < 0x80000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    // The sign goes on before the limits are applied, because the negative side reaches one
    // further: -2147483648 is kept as it is.
    if (negative) value = -value;
    if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
    if (value < -0x80000000LL) value = -0x80000000LL;
    return static_cast<std::int32_t>(value);
}

std::uint32_t ParseLeadingHex(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A prefix with no digits after it, as in "0x", still reads as 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Four bits per digit; beyond eight digits the earliest ones are shifted out, so
        // "123456789" gives 0x23456789.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII, most of any text, are the same in both.
        std::size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        out.append(text.substr(i, end - i));
        if (end == text.size()) break;
        const auto c = static_cast<unsigned char>(text[end]);
        std::uint32_t cp = c;
        // From 0xA0 up the byte is its own code point. Below that the table decides, and an
        // unassigned byte such as 0x81 becomes U+FFFD, the replacement character.
        if (c < 0xA0) cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : 0xFFFD;
        AppendUtf8(out, cp);
        i = end + 1;
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at text[i], 0 when the byte there does
// not start a well-formed one (a stray continuation byte, an overlong form,
// a surrogate, a code point beyond U+10FFFF or a sequence cut short).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i)
{
    // Goes through unsigned char, since a plain char may be negative from 0x80 up and the range
    // comparisons would then fail.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    // 0xC0 and 0xC1 are left out: they could only encode code points below 0x80, which one byte
    // already holds.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte under 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would be a surrogate (ED A0 80 is U+D800).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte under 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF (F4 90 80 80 is U+110000).
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // Must come before the checks below, which read the following bytes without testing the end of
    // the text.
    if (length == 0 || i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

} // namespace

// Alternates between copying a run of plain characters and handling the single character that
// ended it.
std::string EscapeControls(std::string_view utf8, bool keepLineBreaks)
{
#ifdef _WIN32
    // The folder separator there: paths read as the user types them.
    constexpr bool kDoubleBackslash = false;
#else
    constexpr bool kDoubleBackslash = true;
#endif
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Printable ASCII, most of any text, is copied in runs.
        std::size_t end = i;
        while (end < utf8.size()) {
            const auto c = static_cast<unsigned char>(utf8[end]);
            if (c < 0x20 || c >= 0x7F || (c == '\\' && kDoubleBackslash)) break;
            ++end;
        }
        out.append(utf8.substr(i, end - i));
        if (end == utf8.size()) break;
        i = end;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\\' && kDoubleBackslash)
            out += "\\\\";
        else if (c == '\n')
            out += keepLineBreaks ? "\n" : "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F)
            out += Format("\\x%02X", c);
        else if (const std::size_t length = Utf8SequenceAt(utf8, i); length == 0) {
            // A byte of no character (a file name need not be UTF-8): a lone
            // 0x9B is CSI to a terminal that reads 8-bit controls.
            out += Format("\\x%02X", c);
        } else if (c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: the C1 controls, CSI among them.
            out += Format("\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
            // Together with the loop's own step this passes both bytes of the control; otherwise
            // its second byte would be escaped again as a stray one.
            ++i;
        } else {
            out.append(utf8.substr(i, length));
            i += length - 1;
        }
    }
    return out;
}

// Conversion has to come first: EscapeControls expects UTF-8 and would write a lone Windows-1252
// letter such as 0xE9 as "\xE9". Line breaks are escaped too.
std::string TerminalText(std::string_view cp1252) { return EscapeControls(Cp1252ToUtf8(cp1252)); }

// The lead byte gives the length and the top bits, and each later byte adds six more: E2 82 AC
// builds 0x20AC, which becomes byte 0x80. A character the code page lacks gives one '?', however
// many bytes it took.
std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives a single '?' for all that is left of it.
        if (i + len > text.size()) {
            out += '?';
            break;
        }
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += CodePointToCp1252(cp);
        i += len;
    }
    return out;
}

// Works on one unit alone, so the two halves of a surrogate pair give two '?'.
char Utf16UnitToCp1252(std::uint16_t unit) { return CodePointToCp1252(unit); }

// Bytes from 0x80 up are left alone, so UTF-8 sequences stay whole and accented letters keep their
// case.
std::string ToLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string GroupedNumber(std::int64_t n)
{
    const bool negative = n < 0;
    // Through the unsigned magnitude, so that the smallest number has one.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in "58800"
        // that is at i = 2, with three left. The sign is added last so that it does not count as a
        // digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Only exactly 1 takes the singular; 0 and -1 take the plural.
std::string CountText(std::int64_t n, const char *one, const char *many)
{
    return GroupedNumber(n) + " " + (n == 1 ? one : many);
}

std::string PlainClassName(std::string_view className)
{
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The leading C goes only when a capital follows, so "Client" keeps its own.
    if (className.size() > 1 && className[0] == 'C' && upper(className[1])) className.remove_prefix(1);
    // Words start at a capital after a small letter, or at the last capital
    // of a run that a small letter follows ("UOPFile": "UOP", "File").
    std::string out;
    std::size_t wordStart = 0;
    auto addWord = [&](std::size_t end) {
        std::string word(className.substr(wordStart, end - wordStart));
        if (word.empty()) return;
        // A second capital marks an acronym, which keeps its case; other words after the first are
        // lowered. "UOPFile" therefore reads "UOP file".
        const bool acronym = word.size() > 1 && upper(word[1]);
        if (!out.empty()) {
            out += ' ';
            if (!acronym) word = ToLowerAscii(word);
        }
        out += word;
        wordStart = end;
    };
    for (std::size_t i = 1; i < className.size(); ++i) {
        const bool afterSmall = upper(className[i]) && !upper(className[i - 1]);
        const bool endsRun =
            upper(className[i]) && upper(className[i - 1]) && i + 1 < className.size() && !upper(className[i + 1]);
        if (afterSmall || endsRun) addWord(i);
    }
    // The loop adds a word only where the next one starts, so the last is still open here.
    addWord(className.size());
    return out;
}

std::string ToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the line feed of an existing pair, so text already in CR LF comes out
            // unchanged.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string ProjectScriptText(std::string_view utf8) { return ToCrLf(Utf8ToCp1252(utf8)); }

} // namespace quarnel
