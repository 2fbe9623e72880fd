#pragma once

#include <optional>
#include <pf/Geometry.h>

namespace pf {

// A PostScript matrix [a b c d tx ty], mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    double a{1};
    double b{0};
    double c{0};
    double d{1};
    double tx{0};
    double ty{0};

    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counterclockwise in a coordinate system whose y grows upward.
    static AffineTransform rotation(double degrees);

    constexpr Point apply(Point p) const
    {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
    }
    // A distance: the translation does not apply.
    constexpr Size applyToSize(Size s) const
    {
        return {
            static_cast<float>(a * s.width + c * s.height), static_cast<float>(b * s.width + d * s.height)};
    }

    // The transform that applies `first`, then this one; PostScript's concat puts its operand first.
    [[nodiscard]] constexpr AffineTransform after(const AffineTransform& first) const
    {
        return {first.a * a + first.b * c, first.a * b + first.b * d, first.c * a + first.d * c,
            first.c * b + first.d * d, first.tx * a + first.ty * c + tx, first.tx * b + first.ty * d + ty};
    }
    [[nodiscard]] std::optional<AffineTransform> inverted() const;

    constexpr double determinant() const { return a * d - b * c; }
};

} // namespace pf
