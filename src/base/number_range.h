#pragma once
// The range of a kind of number the client files can hold (item numbers,
// gump numbers, bodies), with the message that says which number is outside.

#include "base/result.h"

#include <cstdint>
#include <string>

namespace quarnel {

struct NumberRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    const char *what = "number"; // "item number", shown in messages
    bool hexadecimal = false;    // how messages write the numbers

    constexpr bool Contains(std::int64_t n) const { return n >= first && n <= last; }
    // Whether the count numbers start, start + 1, ... all lie in the range;
    // otherwise the message names the first one outside it.
    Status Check(std::int64_t start, std::int64_t count = 1) const;
    // "an item number from 0 to 0xFFFF"
    std::string Describe() const;
};

} // namespace quarnel
