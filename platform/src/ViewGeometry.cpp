/*
 * Converts points, sizes and rectangles between the coordinate systems of views. Each view gives a
 * transform to its superview, and these are chained up to the base coordinates that hold the root
 * view's frame. A conversion goes from the source view up to base, then down through the inverse
 * of the target's chain; a null view stands for base. Nothing is cached, so a conversion walks the
 * ancestors afresh.
 */
#include <algorithm>
#include <cmath>
#include <pf/AffineTransform.h>
#include <pf/View.h>

namespace pf {

namespace {
Rect boundingRect(Point a, Point b)
{
    float x = std::min(a.x, b.x);
    float y = std::min(a.y, b.y);
    return {{x, y}, {std::max(a.x, b.x) - x, std::max(a.y, b.y) - y}};
}

Rect applyToRect(const AffineTransform& t, const Rect& r)
{
    // Two opposite corners are enough because view transforms scale, mirror and shift but do not
    // rotate; boundingRect puts the corners back in order after a flip.
    return boundingRect(t.apply(r.origin), t.apply({r.maxX(), r.maxY()}));
}

Size magnitude(Size s)
{
    return {std::abs(s.width), std::abs(s.height)};
}
} // namespace

AffineTransform View::transformToSuperview() const
{
    // The base coordinates that hold a root view's frame are not flipped.
    bool flip = isFlipped() != (m_superview && m_superview->isFlipped());
    double sx = m_scale.width;
    double sy = m_scale.height;
    double tx = m_frame.origin.x - m_boundsOrigin.x * sx;
    if (!flip)
        return {sx, 0, 0, sy, tx, m_frame.origin.y - m_boundsOrigin.y * sy};
    // With frame y 20, height 100, scale 1 and bounds origin 0, the view's y 30 lands at 20 + 100
    // - 30 = 90.
    return {sx, 0, 0, -sy, tx, double(m_frame.origin.y) + m_frame.size.height + m_boundsOrigin.y * sy};
}

AffineTransform View::transformToBase() const
{
    AffineTransform transform = transformToSuperview();
    for (const View* v = m_superview; v; v = v->m_superview)
        transform = v->transformToSuperview().after(transform);
    return transform;
}

namespace {
// The transform from one view's coordinates (null: base) to another's.
AffineTransform between(const View* from, const View* to)
{
    AffineTransform toBase = from ? from->transformToBase() : AffineTransform{};
    if (!to)
        return toBase;
    // A view scaled to zero has no inverse; identity then stands in, and the result stays in base
    // coordinates.
    AffineTransform fromBase = to->transformToBase().inverted().value_or(AffineTransform{});
    return fromBase.after(toBase);
}
} // namespace

Point View::convertPoint(Point point, const View* from) const
{
    return between(from, this).apply(point);
}

Point View::convertPointToView(Point point, const View* to) const
{
    return between(this, to).apply(point);
}

Size View::convertSize(Size size, const View* from) const
{
    return magnitude(between(from, this).applyToSize(size));
}

Size View::convertSizeToView(Size size, const View* to) const
{
    return magnitude(between(this, to).applyToSize(size));
}

Rect View::convertRect(const Rect& rect, const View* from) const
{
    return applyToRect(between(from, this), rect);
}

Rect View::convertRectToView(const Rect& rect, const View* to) const
{
    return applyToRect(between(this, to), rect);
}

Rect View::visibleRect() const
{
    if (!m_superview)
        return bounds();
    // The recursion clips by each ancestor's bounds in turn, from the root down to this view.
    return intersectionRect(bounds(), convertRect(m_superview->visibleRect(), m_superview));
}

} // namespace pf
