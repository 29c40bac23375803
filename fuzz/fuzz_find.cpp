// The filter field and "Go to number": any typed text reads as a filter or as
// a reason why not, a number filter keeps exactly its range and its numbers
// stay within the field's limit, and a number "Go to number" takes reads
// back as the same one-number filter.
#include "base/entry_filter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    using Kind = EntryFilter::Kind;
    const auto Check = [](bool holds) {
        if (!holds) std::abort();
    };
    const std::string_view typed(reinterpret_cast<const char *>(data), size);
    const EntryFilter filter = EntryFilter::Parse(typed);
    Check(filter.IsValid() == filter.Problem().empty());
    if (filter.GetKind() == Kind::Number || filter.GetKind() == Kind::Range) {
        Check(filter.First() >= 0 && filter.First() <= filter.Last() && filter.Last() <= EntryFilter::kLargestNumber);
        Check(filter.MatchesNumber(filter.First()) && filter.MatchesNumber(filter.Last()));
        Check(!filter.MatchesNumber(filter.First() - 1) && !filter.MatchesNumber(filter.Last() + 1));
        Check(!filter.MatchesName(typed));
    }
    if (filter.GetKind() == Kind::Text) Check(!filter.MatchesNumber(0));
    // The name is any bytes: no read past it.
    (void)filter.MatchesName(typed.substr(size / 2));

    if (const auto number = EntryFilter::ParseNumber(typed)) {
        Check(*number >= 0 && *number <= EntryFilter::kLargestNumber);
        const EntryFilter same = EntryFilter::Parse(typed);
        Check(same.GetKind() == Kind::Number && same.First() == *number);
    }
    return 0;
}
