#pragma once

#include <cstdint>
#include <limits>

// Engine coordinates and sizes are stored in 32 bits; products and sums of them
// are formed in 64 bits and brought back by saturating, never by wrapping.
inline std::int32_t GRSaturate32(long long value)
{
    constexpr long long lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long long highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lowest ? lowest : value > highest ? highest : value);
}
