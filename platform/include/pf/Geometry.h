#pragma once

namespace pf {

struct Point {
    float x{0};
    float y{0};
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    float width{0};
    float height{0};
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// A rectangle as its origin (the minimum corner) and its size. Equality compares the floats exactly.
struct Rect {
    Point origin;
    Size size;

    constexpr float minX() const { return origin.x; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float width() const { return size.width; }
    constexpr float height() const { return size.height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Point ZeroPoint{};
inline constexpr Size ZeroSize{};
inline constexpr Rect ZeroRect{};

constexpr Rect makeRect(float x, float y, float width, float height)
{
    return {{x, y}, {width, height}};
}

constexpr bool equalPoints(Point a, Point b)
{
    return a == b;
}
constexpr bool equalSizes(Size a, Size b)
{
    return a == b;
}
constexpr bool equalRects(const Rect& a, const Rect& b)
{
    return a == b;
}

// Empty when the width or the height is not positive.
constexpr bool isEmptyRect(const Rect& r)
{
    return !(r.size.width > 0) || !(r.size.height > 0);
}

// Negative amounts grow the rectangle.
[[nodiscard]] constexpr Rect insetRect(const Rect& r, float dx, float dy)
{
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}
[[nodiscard]] constexpr Rect offsetRect(const Rect& r, float dx, float dy)
{
    return {{r.origin.x + dx, r.origin.y + dy}, r.size};
}

// The smallest rectangle holding both; an empty operand is ignored, and two empty ones give the zero
// rectangle.
[[nodiscard]] Rect unionRect(const Rect& a, const Rect& b);
// The common part, or the zero rectangle when they do not overlap (touching edges do not overlap).
[[nodiscard]] Rect intersectionRect(const Rect& a, const Rect& b);
// Whether the common part is not empty.
bool intersectsRect(const Rect& a, const Rect& b);
// Whether b is not empty and lies wholly inside a.
bool containsRect(const Rect& a, const Rect& b);
// The smallest rectangle with whole-number edges holding r; the zero rectangle for an empty r.
[[nodiscard]] Rect integralRect(const Rect& r);

// The edge rule of hit testing: x in [minX, maxX); y in [minY, maxY) when flipped, (minY, maxY]
// when not (y grows upward, so the top edge belongs to the rectangle and the bottom one does not).
bool mouseInRect(Point p, const Rect& r, bool flipped);
// Half-open on both axes: x in [minX, maxX), y in [minY, maxY).
bool pointInRect(Point p, const Rect& r);

} // namespace pf
