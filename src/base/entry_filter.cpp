/*
 * Parses what is typed in a filter field into one of five kinds, then tests entries against it.
 * Parse trims the text, tries a number or a range when it starts with a digit, and otherwise keeps
 * a lower-case needle for name searches. The match methods only read the stored kind, bounds and
 * needle, so one parsed filter can serve a whole list. An invalid filter matches nothing and
 * carries the reason.
 */
#include "base/entry_filter.h"

#include "base/text.h"

#include <algorithm>

namespace quarnel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HasHexPrefix(std::string_view text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// A whole token as a number; the reason when it looks like one but is not.
struct Number {
    std::optional<std::int64_t> value;
    const char *problem = nullptr;
    // Tells digits beyond the limit from text such as "2handed", which may still be a name.
    bool tooLarge = false;
};

// The whole token must be digits: "0x1F" gives 31, while "1F" fails at the F because it has no
// prefix.
Number ReadNumber(std::string_view token)
{
    const bool hex = HasHexPrefix(token);
    std::string_view digits = hex ? token.substr(2) : token;
    if (digits.empty()) return {std::nullopt, hex ? "\"0x\" needs hexadecimal digits after it" : "a number is missing"};
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = hex ? HexValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) return {std::nullopt, hex ? "not a hexadecimal number" : "not a number"};
        // Checked before it grows: no overflow whatever the length.
        value = value * (hex ? 16 : 10) + digit;
        // The value is at most 4294967295 before each step, so even times 16 plus 15 it stays far
        // inside 64 bits.
        if (value > EntryFilter::kLargestNumber) return {std::nullopt, "the number is too large", true};
    }
    return {value, nullptr};
}

// Windows-1252 lower case: ASCII and the accented capitals.
char LowerCp1252(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 0x20);
    return c;
}

} // namespace

// Ranges give none, since the dash is not a digit; the reason for a failure is dropped.
std::optional<std::int64_t> EntryFilter::ParseNumber(std::string_view typed)
{
    const std::string_view token = Trimmed(typed);
    if (token.empty()) return std::nullopt;
    return ReadNumber(token).value;
}

EntryFilter EntryFilter::Parse(std::string_view typed)
{
    EntryFilter filter;
    const std::string_view text = Trimmed(typed);
    if (text.empty()) return filter;
    auto invalid = [&filter](const char *problem) {
        filter.kind_ = Kind::Invalid;
        filter.problem_ = problem;
        return filter;
    };

    // Text that starts as a number is a number or a range, and "0x", "12-"
    // or "0x10-0x" are unfinished ones; a name may still start with digits
    // ("2handed", "1st-class").
    if (IsDigit(text.front())) {
        const std::size_t dash = text.find('-');
        // Without a dash, substr takes the whole text. "0x10-0x1F" splits into 16 and 31, and
        // blanks around the dash are allowed.
        const Number first = ReadNumber(Trimmed(text.substr(0, dash)));
        // A "0x" start or a number over the limit is reported as a mistake; other failures fall
        // through to a name search.
        if (!first.value && (HasHexPrefix(text) || first.tooLarge)) return invalid(first.problem);
        if (first.value && dash == std::string_view::npos) {
            filter.kind_ = Kind::Number;
            filter.first_ = filter.last_ = *first.value;
            return filter;
        }
        const std::string_view rest =
            dash == std::string_view::npos ? std::string_view() : Trimmed(text.substr(dash + 1));
        if (first.value && rest.empty()) return invalid("the range needs a last number");
        // "12-20" goes on as a range, but "12-gauge" has no digit after the dash and becomes text.
        if (first.value && IsDigit(rest.front())) {
            const Number last = ReadNumber(rest);
            if (!last.value) return invalid(last.problem);
            if (*last.value < *first.value) return invalid("the range ends before it starts");
            filter.kind_ = Kind::Range;
            filter.first_ = *first.value;
            filter.last_ = *last.value;
            return filter;
        }
    }
    filter.kind_ = Kind::Text;
    filter.needle_ = Utf8ToCp1252(text);
    // Lowered once here, so MatchesName has to lower only the name's side.
    std::transform(filter.needle_.begin(), filter.needle_.end(), filter.needle_.begin(), LowerCp1252);
    return filter;
}

bool EntryFilter::MatchesNumber(std::int64_t number) const
{
    switch (kind_) {
    case Kind::All:
        return true;
    case Kind::Number:
    // A single number is stored with first_ equal to last_, so one test serves both kinds.
    case Kind::Range:
        return number >= first_ && number <= last_;
    case Kind::Text:
    case Kind::Invalid:
        break;
    }
    return false;
}

bool EntryFilter::MatchesName(std::string_view name) const
{
    if (kind_ == Kind::All) return true;
    if (kind_ != Kind::Text || name.size() < needle_.size()) return false;
    // A search without copying the name: names are matched on every key
    // press over whole lists.
    const auto found = std::search(name.begin(), name.end(), needle_.begin(), needle_.end(),
                                   [](char a, char b) { return LowerCp1252(a) == b; });
    // An empty needle in an empty name makes search return end(), which would otherwise read as no
    // match.
    return found != name.end() || needle_.empty();
}

bool EntryFilter::Matches(std::optional<std::int64_t> number, std::string_view name) const
{
    if (kind_ == Kind::All) return true;
    if (kind_ == Kind::Text) return MatchesName(name);
    // An entry without a number fails a number or range filter, even if its name contains those
    // digits.
    return number && MatchesNumber(*number);
}

} // namespace quarnel
