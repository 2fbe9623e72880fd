/*
 * Stores a width and height limited by GRSaturate32() in the constructor and setters, and works
 * out the length of their diagonal.
 */
#include "gr/GRArithmetic.h"
#include "gr/GRCopy.h"
#include "gr/GRGeometry.h"

#include <cmath>
#include <cstdint>

GRSize::GRSize(long width, long height)
    : width_(GRSaturate32(width))
    , height_(GRSaturate32(height))
{
}

GR_COPY_DEFINE(GRSize, GRObject());

void GRSize::GRSizememberCopy(const GRSize& other)
{
    width_ = other.width_;
    height_ = other.height_;
}

long GRSize::width(long value)
{
    return width_ = GRSaturate32(value);
}

long GRSize::height(long value)
{
    return height_ = GRSaturate32(value);
}

long GRSize::Magnitude() const
{
    // The sum of two squares of 32-bit values fits in 64 unsigned bits.
    const auto square = [](std::int64_t v) { return static_cast<std::uint64_t>(v * v); };
    const std::uint64_t sum = square(width_) + square(height_);
    // The floating-point root is only a first guess; the loops move it to the largest integer
    // whose square is at most sum, so 2 by 2 gives 8 and returns 2.
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(sum)));
    while (root * root > sum)
        --root;
    while ((root + 1) * (root + 1) <= sum)
        ++root;
    return static_cast<long>(root);
}
