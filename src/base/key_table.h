#pragma once
// Tables of rows looked up by an enum key counted from 0.

#include <cstddef>

namespace quarnel {

// Whether every row stands at the index its key gives, so that a lookup by
// key can index the table.
template <class Row, std::size_t N, class Key> constexpr bool RowsInKeyOrder(const Row (&rows)[N], Key Row::*key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*key) != i) return false;
    return true;
}

} // namespace quarnel
