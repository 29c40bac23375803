#pragma once
// What the filter field of a list window or viewer asks for: one number
// ("7939", "0x1F03"), a range of numbers ("0x100-0x1FF", "256-511"), or text
// found in an entry's name regardless of case. Empty text keeps every entry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class EntryFilter {
public:
    enum class Kind { All, Number, Range, Text, Invalid };

    // The highest number the field takes: entry numbers are 32-bit.
    static constexpr std::int64_t kLargestNumber = 0xFFFFFFFF;

    // The filter for what the user typed (UTF-8; names are matched as
    // Windows-1252).
    static EntryFilter Parse(std::string_view typed);
    // A number alone, in decimal or "0x" hexadecimal (blanks around it
    // allowed): what "Go to number" takes too. None for anything else.
    static std::optional<std::int64_t> ParseNumber(std::string_view typed);

    Kind GetKind() const { return kind_; }
    bool IsValid() const { return kind_ != Kind::Invalid; }
    // Whether every entry matches (an empty field).
    bool KeepsAll() const { return kind_ == Kind::All; }
    // Why the text is not a filter ("the range ends before it starts").
    const std::string &Problem() const { return problem_; }
    std::int64_t First() const { return first_; }
    std::int64_t Last() const { return last_; }

    // Whether an entry of this number matches; a text filter matches no
    // number.
    bool MatchesNumber(std::int64_t number) const;
    // Whether an entry with this name (Windows-1252) matches; a number
    // filter matches no name.
    bool MatchesName(std::string_view name) const;
    // An entry matches by its number or by its name.
    bool Matches(std::optional<std::int64_t> number, std::string_view name) const;

    // The indexes 0..count-1 whose number (number(i)) matches, in order.
    template <class NumberOf> std::vector<int> MatchingNumbers(int count, NumberOf &&number) const
    {
        std::vector<int> kept;
        if (kind_ == Kind::Invalid || kind_ == Kind::Text || count <= 0) return kept;
        for (int i = 0; i < count; ++i)
            if (MatchesNumber(number(i))) kept.push_back(i);
        return kept;
    }

private:
    Kind kind_ = Kind::All;
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
    std::string needle_; // lower case, Windows-1252
    std::string problem_;
};

} // namespace quarnel
