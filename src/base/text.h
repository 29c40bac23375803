#pragma once
// Text helpers. Client and project text is single-byte Windows-1252, kept as
// bytes in std::string; conversion to UTF-8 happens only at the edges.

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// printf-style formatting; labels of the system are printf formats.
#ifdef __MINGW32__
// The C99 printf of MinGW (__USE_MINGW_ANSI_STDIO), not the older runtime's.
std::string Format(const char *format, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
#endif

// Numbers typed into fields: leading blanks, an optional sign, then decimal
// digits; anything else ends the number, and text without digits reads as 0.
std::int32_t ParseLeadingInt(std::string_view text);
// Leading hexadecimal digits (an optional "0x" prefix); 0 when there are none.
std::uint32_t ParseLeadingHex(std::string_view text);

std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);
// One UTF-16 code unit to Windows-1252 ('?' where the code page has none).
char Utf16UnitToCp1252(std::uint16_t unit);

std::string ToLowerAscii(std::string_view text);

// A count with its thousands grouped by commas: "58,800".
std::string GroupedNumber(std::int64_t n);
// A count and what it counts: "1 entry", "58,800 entries".
std::string CountText(std::int64_t n, const char *one, const char *many);
// A class name as a person reads it: "COriginalArt" gives "Original art".
std::string PlainClassName(std::string_view className);

// Script texts end their lines with CR LF, as the server scripts written from
// them do: a lone line feed or carriage return becomes a CR LF pair.
std::string ToCrLf(std::string_view text);
// A script as the user typed it (UTF-8) as the project keeps it:
// Windows-1252 with CR LF line ends.
std::string ProjectScriptText(std::string_view utf8);
// UTF-8 text with every control character written as an escape ("\t",
// "\n", "\r", "\x1B", "\u0085"), every byte that is not part of a
// well-formed UTF-8 character as "\xNN" (a raw 0x9B is CSI to a terminal
// reading 8-bit controls) and every backslash doubled, so that printing it
// cannot move a terminal's cursor, change its colours or retitle its window.
// keepLineBreaks leaves "\n" as it is (for messages of several lines).
std::string EscapeControls(std::string_view utf8, bool keepLineBreaks = false);
// Text read from a file (names, labels, scripts: Windows-1252) as it may be
// printed: converted to UTF-8 and escaped as above.
std::string TerminalText(std::string_view cp1252);

} // namespace quarnel
