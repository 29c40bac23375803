/*
 * Builds the wording for numeric limits and checks runs of consecutive numbers against them. Check
 * passes its failing number and the text from Describe to Fail, and Written gives both the same
 * decimal or hexadecimal form.
 */
#include "base/number_range.h"

#include "base/text.h"

namespace quarnel {

namespace {

std::string Written(std::int64_t n, bool hexadecimal)
{
    // Zero stays a plain "0" even in hexadecimal mode.
    if (!hexadecimal || n == 0) return Format("%lld", static_cast<long long>(n));
    return Format("%s0x%llX", n < 0 ? "-" : "", static_cast<unsigned long long>(n < 0 ? -n : n));
}

} // namespace

std::string NumberRange::Describe() const
{
    const char *article = std::string_view(what).find_first_of("aeiou") == 0 ? "an" : "a";
    return Format("%s %s from %s to %s", article, what, Written(first, hexadecimal).c_str(),
                  Written(last, hexadecimal).c_str());
}

Status NumberRange::Check(std::int64_t start, std::int64_t count) const
{
    if (count <= 0) return {};
    // The last number is start + count - 1; both ends decide.
    const std::int64_t outside = !Contains(start) ? start : start + (count - 1);
    // With a range of 0 to 0xFFFF and start 0xFFFE, a count of 2 passes (1 <= 1), while 3 fails
    // and names 0x10000.
    if (Contains(start) && count - 1 <= last - start) return {};
    return Fail(Format("%s is not %s", Written(outside, hexadecimal).c_str(), Describe().c_str()));
}

} // namespace quarnel
