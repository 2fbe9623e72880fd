/*
 * Defines the built-in shapes, each a single shared object that registers itself on first use. A
 * shape's outline is drawn within the given rectangle reduced by inset(), while hit tests,
 * crossings and text rectangles work from the full bounds. Crossings follow a line from the centre
 * of the bounds with slope dy/dx and use the direction to choose between its two ends. Proportions
 * such as a corner radius or an arrow head's length are written out again in each of these
 * methods, so a change to one must be made in all of them.
 */
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <algorithm>
#include <cmath>
#include <pf/Class.h>
#include <pf/PS.h>

namespace {

// The control-point factor of a quarter ellipse drawn as one cubic curve.
constexpr float k = 0.552f;

// Registration happens inside the initializer of the static, so it runs once per class, after
// construction has finished. The static reference keeps the shape alive for the plain pointer held
// by the manager.
template <class T> T& sharedShape()
{
    static const pf::Ref<T> shape = [] {
        pf::Ref<T> made = pf::make<T>();
        made->registerShape();
        return made;
    }();
    return *shape;
}

pf::Rect plainInset(const pf::Rect& r, float d)
{
    return pf::insetRect(r, d, d);
}

// Takes d off both ends of the width and scales the height to match, centred, so sloping sides
// keep their slope. With 100 by 50 and d = 10 the result is 80 by 40, moved by 10 in x and 5 in y.
pf::Rect insetKeepingAspectByWidth(const pf::Rect& r, float d)
{
    float W = r.width() - 2 * d;
    float H = W * r.height() / r.width();
    return {{r.minX() + d, r.minY() + r.height() / 2 - H / 2}, {W, H}};
}

// The same with the roles exchanged: d comes off the height exactly, and the width follows from
// the proportions.
pf::Rect insetKeepingAspectByHeight(const pf::Rect& r, float d)
{
    float H = r.height() - 2 * d;
    float W = H * r.width() / r.height();
    return {{r.minX() + r.width() / 2 - W / 2, r.minY() + d}, {W, H}};
}

// The given rectangle in the notation of the outlines: x, y, w, h and the centre.
struct Frame {
    explicit Frame(const pf::Rect& b)
        : x(b.minX())
        , y(b.minY())
        , w(b.width())
        , h(b.height())
        , cx(x + w / 2)
        , cy(y + h / 2)
    {
    }
    // The order matters: cx and cy are initialized from the members declared before them.
    double x, y, w, h, cx, cy;
    // Crossings that divide by the width or the height test this first and fall back to the plain
    // rectangle.
    bool degenerate() const { return w == 0 || h == 0; }
    // Takes an offset from the centre, the coordinates in which the crossings are solved.
    pf::Point at(double U, double V) const
    {
        return {static_cast<float>(cx + U), static_cast<float>(cy + V)};
    }
};

// Whether (u, v), taken from an ellipse's centre, lies in the ellipse of width w and height h.
bool inEllipse(double u, double v, double w, double h)
{
    // Scales both axes so that the ellipse becomes a circle as wide as the shorter side, then
    // compares the point with the circle's point at the same angle. For 100 by 50 and (40, 10) the
    // scaled point is (20, 10); the circle of radius 25 has (22.4, 11.2) there, so the point is
    // inside.
    double s = std::min(w, h);
    u = std::abs(u) / (w / s);
    v = std::abs(v) / (h / s);
    double rho = s / 2;
    double theta = std::atan2(v, u);
    return !(rho * std::cos(theta) < u || rho * std::sin(theta) < v);
}

pf::Point ellipseCrossing(pf::Point direction, float slope, const pf::Rect& b)
{
    Frame f(b);
    // A vertical line is settled before the slope is used, since its slope has no finite value; a
    // zero direction also ends here, on the maximum-y side.
    if (direction.x == 0)
        return {static_cast<float>(f.cx), static_cast<float>(direction.y >= 0 ? f.y + f.h : f.y)};
    if (f.degenerate())
        return SHShape::rectangleCrossing(direction, slope, b);
    double m = slope;
    // Solves the ellipse equation with y = m * x. For 100 by 50 and slope 0.5, U is 2500 /
    // sqrt(5000) = 35.4 and the height 17.7.
    double U = (f.w * f.h / 2) / std::sqrt(f.h * f.h + f.w * f.w * m * m);
    if (direction.x < 0)
        U = -U;
    return f.at(U, m * U);
}

// Dividing by 1.41, about the square root of 2, puts the corners roughly on the ellipse while
// keeping the proportions of the bounds: 100 by 100 gives about 70.9 by 70.9, starting 14.5 in.
pf::Rect circleText(const pf::Rect& b)
{
    float x = b.minX(), y = b.minY(), w = b.width(), h = b.height();
    return {{x + w / 2 - w / 2.82f, y + h / 2 - h / 2.82f}, {w / 1.41f, h / 1.41f}};
}

} // namespace

// Gives a shape its shared instance, its runtime class below SHShape and its constructor. The
// class is defined once, on the first call of classObject.
#define SH_SHAPE_CLASS(Name, shapeName)                                                                      \
    Name& Name::instance()                                                                                   \
    {                                                                                                        \
        return sharedShape<Name>();                                                                          \
    }                                                                                                        \
    pf::Class& Name::classObject()                                                                           \
    {                                                                                                        \
        static pf::Class& defined = pf::Class::define(#Name, &SHShape::classObject());                       \
        return defined;                                                                                      \
    }                                                                                                        \
    Name::Name()                                                                                             \
        : SHShape(shapeName)                                                                                 \
    {                                                                                                        \
    }

// These strings are the keys findShapeNamed compares exactly; after a change, a lookup by the old
// name would return the rectangle.
SH_SHAPE_CLASS(SHRectangle, "Rectangle")
SH_SHAPE_CLASS(SHRoundedRectangle, "Rounded Rectangle")
SH_SHAPE_CLASS(SHCircle, "Circle")
SH_SHAPE_CLASS(SHSemicircle, "Semicircle")
SH_SHAPE_CLASS(SHHexagon, "Hexagon")
SH_SHAPE_CLASS(SHHorizontalTriangle, "Horizontal Triangle")
SH_SHAPE_CLASS(SHVerticalTriangle, "Vertical Triangle")
SH_SHAPE_CLASS(SHHorizontalArrow, "Horizontal Arrow")
SH_SHAPE_CLASS(SHVerticalArrow, "Vertical Arrow")
SH_SHAPE_CLASS(SHDiamond, "Diamond")
SH_SHAPE_CLASS(SHParallelogram, "Parallelogram")
SH_SHAPE_CLASS(SHParallelLines, "Parallel Lines")
SH_SHAPE_CLASS(SHCylinder, "Cylinder")

// Rectangle ---------------------------------------------------------------------------------------

pf::Rect SHRectangle::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

// The box returned becomes the bounding box of the path, so the relative steps must stay within
// it.
pf::Rect SHRectangle::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    path.moveto(r.minX(), r.minY());
    path.rlineto(r.width(), 0);
    path.rlineto(0, r.height());
    path.rlineto(-r.width(), 0);
    path.closepath();
    return r;
}

void SHRectangle::draw(const pf::Rect& given, const ZCGraphic* graphic, int mode)
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return;
    switch (mode) {
    case SHMode::Fill:
        pf::ps::rectfill(r);
        return;
    case SHMode::Stroke:
        pf::ps::rectstroke(r);
        return;
    case SHMode::Clip:
        pf::ps::rectclip(r);
        return;
    default:
        // Passes on the given rectangle, not r: buildOutline applies the inset itself, and r would
        // be reduced twice.
        SHShape::draw(given, graphic, mode);
    }
}

pf::Rect SHRectangle::inscribedRect(const pf::Rect& b, float l) const
{
    return insetBy(b, l);
}

// Walks the edge itself instead of casting a line from the centre, so each side takes a quarter of
// the range and p = 0.125 falls exactly on a corner. For 100 by 60 at the origin, p = 0 is (100,
// 30), 0.0625 is (100, 15), 0.125 is (100, 0) and 0.25 is (50, 0).
pf::Point SHRectangle::pointForPosition(float p, const pf::Rect& b) const
{
    float x = b.minX(), y = b.minY(), w = b.width(), h = b.height();
    if (p < 0.125f)
        return {x + w, y + h / 2 - 4 * p * h};
    if (p < 0.375f)
        return {x + w - 4 * (p - 0.125f) * w, y};
    if (p < 0.625f)
        return {x, y + 4 * (p - 0.375f) * h};
    if (p < 0.875f)
        return {x + 4 * (p - 0.625f) * w, y + h};
    return {x + w, y + h - 4 * (p - 0.875f) * h};
}

// Rounded rectangle -------------------------------------------------------------------------------

pf::Rect SHRoundedRectangle::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHRoundedRectangle::buildOutline(const pf::Rect& given, const ZCGraphic* graphic, Path& path) const
{
    if (pf::isEmptyRect(insetBy(given, inset())))
        return {};
    float rho = 0.2f * std::min(given.width(), given.height());
    // A framed symbol drawn inside its bounds gets a radius smaller by half the line width, unless
    // that would make it negative: 100 by 50 has radius 10, and a line of 4 leaves 8. With a null
    // graphic or one that is no symbol the cast gives null and the radius stays.
    if (isInside())
        if (auto* symbol = dynamic_cast<const ZCSymbolGraphic*>(graphic);
            symbol && symbol->graphicStyle().isFramed()) {
            float l = symbol->graphicStyle().lineWidth();
            if (0.5f * l <= rho)
                rho -= 0.5f * l;
        }
    // This rectangle joins the centres of the four corner arcs, hence the radius on top of the
    // inset.
    pf::Rect r = plainInset(given, rho + inset());
    float X = r.minX(), Y = r.minY(), W = r.width(), H = r.height();
    path.moveto(X, Y - rho);
    // No straight sides are added by hand: arc first draws a line from the current point to where
    // the arc begins.
    path.arc(X + W, Y, rho, -90, 0);
    path.arc(X + W, Y + H, rho, 0, 90);
    path.arc(X, Y + H, rho, 90, 180);
    path.arc(X, Y, rho, 180, 270);
    path.closepath();
    // Not r, because the outline reaches a full radius beyond the arc centres.
    return given;
}

bool SHRoundedRectangle::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    double rho = 0.2 * std::min(f.w, f.h);
    double u = p.x - f.cx, v = p.y - f.cy;
    double a = f.w / 2 - rho, c = f.h / 2 - rho;
    // Two crossing bands cover everything but the corners; what is left is measured from the
    // nearest arc centre. For 100 by 50 the centres lie at (40, 15) from the middle: (45, 20)
    // gives 50, within 10 squared, while (48, 23) gives 128 and misses.
    if (-f.h / 2 <= v && v <= f.h / 2 && -a <= u && u <= a)
        return true;
    if (-c <= v && v <= c && -f.w / 2 <= u && u <= f.w / 2)
        return true;
    double ca = u < 0 ? -a : a;
    double cc = v < 0 ? -c : c;
    return (u - ca) * (u - ca) + (v - cc) * (v - cc) <= rho * rho;
}

pf::Point SHRoundedRectangle::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return SHRectangle::instance().findCrossing(direction, slope, b);
    double m = slope;
    double rho = 0.2 * std::min(f.w, f.h);
    double a = f.w - 2 * rho, bb = f.h - 2 * rho;
    // T is the slope at which the line meets the end of the straight part of a y side, Q the same
    // for an x side; slopes between the two end on a corner arc. For 100 by 50, T = 50 / 80 =
    // 0.625 and Q = 30 / 100 = 0.3.
    double T = f.h / a, Q = bb / f.w;
    if (m >= T || m <= -T) {
        double V = direction.y < 0 ? -f.h / 2 : f.h / 2;
        return f.at(V / m, V);
    }
    if (m > Q || m < -Q) {
        double P = direction.x < 0 ? -a / 2 : a / 2;
        double R = direction.y < 0 ? -bb / 2 : bb / 2;
        // Intersects y = m * x with the circle round the arc centre (P, R). The root further out
        // is wanted, hence the sign by direction. For 100 by 50 and slope 0.5 towards positive x
        // and y: A = 1.25, B = -95, C = 1725, D = 20, so U = 115 / 2.5 = 46 and the height is 23.
        double A = m * m + 1, B = -2 * (P + m * R), C = P * P + R * R - rho * rho;
        double D = std::sqrt(B * B - 4 * A * C);
        double U = direction.x >= 0 ? (-B + D) / (2 * A) : (-B - D) / (2 * A);
        return f.at(U, m * U);
    }
    double U = direction.x < 0 ? -f.w / 2 : f.w / 2;
    return f.at(U, m * U);
}

pf::Rect SHRoundedRectangle::inscribedRect(const pf::Rect& b, float l) const
{
    double rho = 0.2 * std::min(b.width(), b.height());
    // The factor is 1 - 1 / sqrt(2): moved in by that share of the radius, the corners of the text
    // rectangle touch the arcs at 45 degrees. A radius of 10 gives 2.93.
    auto j = static_cast<float>(0.29288641171680185 * rho);
    return insetBy({{b.minX() + j, b.minY() + j}, {b.width() - 2 * j, b.height() - 2 * j}}, l);
}

// Circle ------------------------------------------------------------------------------------------

pf::Rect SHCircle::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHCircle::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    float X = r.minX(), Y = r.minY(), W = r.width(), H = r.height();
    float a = W / 2, b = H / 2, ex = X + a, ey = Y + b;
    // Four quarter curves starting at the middle of the minimum-y side, each with control points k
    // times the half axis from its ends: for 100 by 50 that is 27.6 along x and 13.8 along y.
    path.moveto(ex, Y);
    path.curveto(ex + k * a, Y, X + W, ey - k * b, X + W, ey);
    path.curveto(X + W, ey + k * b, ex + k * a, Y + H, ex, Y + H);
    path.curveto(ex - k * a, Y + H, X, ey + k * b, X, ey);
    path.curveto(X, ey - k * b, ex - k * a, Y, ex, Y);
    path.closepath();
    return r;
}

bool SHCircle::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    // The offset runs from the point to the centre; inEllipse drops the signs, so this makes no
    // difference.
    return inEllipse(f.cx - p.x, f.cy - p.y, f.w, f.h);
}

pf::Point SHCircle::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    return ellipseCrossing(direction, slope, b);
}

// The line width is left out of account here.
pf::Rect SHCircle::inscribedRect(const pf::Rect& b, float) const
{
    return circleText(b);
}

// Semicircle --------------------------------------------------------------------------------------

pf::Rect SHSemicircle::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHSemicircle::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    float X = r.minX(), Y = r.minY(), W = r.width(), H = r.height();
    // The flat side lies at minimum y, and closepath draws it. Each curve is a quarter ellipse
    // half as wide as the box and as high as all of it.
    path.moveto(X, Y);
    path.curveto(X, Y + k * H, X + W / 2 - k * W / 2, Y + H, X + W / 2, Y + H);
    path.curveto(X + W / 2 + k * W / 2, Y + H, X + W, Y + k * H, X + W, Y);
    path.closepath();
    return r;
}

bool SHSemicircle::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    // Stretches y so that the full height equals half the width, which turns the half ellipse into
    // a half circle; its edge itself does not count. For 100 by 40, a point 30 off the middle and
    // 20 up becomes (30, 25), and 1525 is below 2500.
    double u = p.x - f.cx, v = (p.y - f.y) * f.w / (2 * f.h);
    return (f.w / 2) * (f.w / 2) > u * u + v * v;
}

pf::Point SHSemicircle::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    return ellipseCrossing(direction, slope, b);
}

pf::Rect SHSemicircle::inscribedRect(const pf::Rect& b, float) const
{
    return circleText(b);
}

// Hexagon -----------------------------------------------------------------------------------------

pf::Rect SHHexagon::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHHexagon::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    float X = r.minX(), Y = r.minY(), W = r.width(), H = r.height();
    // The slanted ends each take a quarter of the width, with their points at half height.
    float q = 0.25f * W;
    path.moveto(X + q, Y);
    path.rlineto(W - 2 * q, 0);
    path.rlineto(q, H / 2);
    path.rlineto(-q, H / 2);
    path.rlineto(2 * q - W, 0);
    path.rlineto(-q, -H / 2);
    path.closepath();
    return r;
}

bool SHHexagon::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    double u = p.x - f.cx, v = p.y - f.cy;
    // n is the steepness of the slanted sides, and each pair of parallel sides bounds a band of u.
    // For 100 by 40, n = 20 / 25 = 0.8, so at v = 10 the limit is 50 - 12.5 = 37.5.
    double n = (f.h / 2) / (f.w / 4);
    return !(v < -f.h / 2 || v > f.h / 2 || u < v / n - f.w / 2 || u > v / n + f.w / 2 || u < -v / n - f.w / 2
        || u > -v / n + f.w / 2);
}

pf::Point SHHexagon::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    double m = slope;
    double q = f.w / 4;
    // T is the slope towards a corner; lines at least that steep leave through a flat side.
    double T = f.w - 2 * q == 0 ? 0 : f.h / (f.w - 2 * q);
    double S = q == 0 ? 0 : f.h / (2 * q);
    if (m >= T || m <= -T) {
        double V = direction.y < 0 ? -f.h / 2 : f.h / 2;
        return f.at(V / m, V);
    }
    // The slanted side that is met leans against the line, so sigma has the opposite sign of m and
    // sigma - m cannot be zero. For 100 by 40 and slope 0.4, U = -80 / -2.4 = 33.3 and the height
    // is 13.3.
    double sigma = m > 0 ? -S : S;
    double U = f.w * sigma / (2 * (sigma - m));
    if (direction.x < 0)
        U = -U;
    return f.at(U, m * U);
}

pf::Rect SHHexagon::inscribedRect(const pf::Rect& b, float l) const
{
    // The middle half of the width lies between the slanted ends at every height.
    return insetBy({{b.minX() + b.width() / 4, b.minY()}, {b.width() / 2, b.height()}}, l);
}

// Horizontal triangle: the apex in the middle of the minimum-x side --------------------------------

pf::Rect SHHorizontalTriangle::insetBy(const pf::Rect& r, float d) const
{
    // Keeping the proportions leaves the sloping sides parallel to those of the full bounds.
    return insetKeepingAspectByWidth(r, d);
}

pf::Rect SHHorizontalTriangle::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    path.moveto(r.maxX(), r.minY());
    path.rlineto(0, r.height());
    path.rlineto(-r.width(), -r.height() / 2);
    path.closepath();
    return r;
}

bool SHHorizontalTriangle::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    // The triangle widens evenly from its apex: 50 along a 100 by 60 one, it reaches 15 to each
    // side of the middle.
    return 2 * std::abs(p.y - f.cy) * f.w / f.h <= p.x - f.x;
}

pf::Point SHHorizontalTriangle::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    double m = slope;
    // Only a line towards positive x that is no steeper than the corner leaves through the
    // maximum-x side; the others meet a sloping side.
    if (direction.x <= 0 || std::abs(f.h / f.w) < std::abs(m)) {
        // A line from a graphic centred on this one has no direction: taken as straight along y.
        double j = direction.y != 0 || direction.x != 0 ? static_cast<double>(direction.x) / direction.y : 0;
        // G is the run in x per unit of y along a sloping side, and T the distance in y from the
        // middle where line and side meet. For 100 by 60 and direction (0, 1), G = 3.33 and T =
        // 15, giving x + 50. For a direction straight towards minimum x, j is infinite and T
        // becomes zero, which is the apex.
        double G = 2 * f.w / f.h;
        if (direction.y >= 0) {
            double T = (f.w / 2) / (G - j);
            return {static_cast<float>(f.x + G * T), static_cast<float>(f.cy + T)};
        }
        double T = (f.w / 2) / (G + j);
        return {static_cast<float>(f.x + G * T), static_cast<float>(f.cy - T)};
    }
    return {static_cast<float>(f.x + f.w), static_cast<float>(f.cy + m * f.w / 2)};
}

pf::Rect SHHorizontalTriangle::inscribedRect(const pf::Rect& b, float l) const
{
    float x = b.minX(), y = b.minY(), w = b.width(), h = b.height();
    // At half the width the sloping sides are h / 4 from the middle, so the two nearer corners
    // touch them before the line width is taken off.
    return insetBy({{x + w / 2, y + h / 4}, {w / 2, h / 2}}, l);
}

// Vertical triangle: the apex in the middle of the minimum-y side ----------------------------------

pf::Rect SHVerticalTriangle::insetBy(const pf::Rect& r, float d) const
{
    // The apex lies along y here, so the height takes the exact inset and the width follows.
    return insetKeepingAspectByHeight(r, d);
}

pf::Rect SHVerticalTriangle::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    path.moveto(r.minX(), r.maxY());
    path.rlineto(r.width(), 0);
    path.rlineto(-r.width() / 2, -r.height());
    path.closepath();
    return r;
}

bool SHVerticalTriangle::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    return 2 * std::abs(p.x - f.cx) * f.h / f.w <= p.y - f.y;
}

pf::Point SHVerticalTriangle::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    double m = slope;
    // The maximum-y side is met only by a line towards positive y that is at least as steep as the
    // corner.
    if (direction.y <= 0 || std::abs(f.h / f.w) > std::abs(m)) {
        // Here G is the rise in y per unit of x along a sloping side, and T the distance in x from
        // the middle. For 60 by 100 and a level line to the right, G = 3.33 and T = 15. A
        // near-vertical slope towards minimum y brings T close to zero, at the apex.
        double G = 2 * f.h / f.w;
        if (direction.x >= 0) {
            double T = (f.h / 2) / (G - m);
            return {static_cast<float>(f.cx + T), static_cast<float>(f.y + G * T)};
        }
        double T = (f.h / 2) / (G + m);
        return {static_cast<float>(f.cx - T), static_cast<float>(f.y + G * T)};
    }
    return {static_cast<float>(f.cx + (f.h / 2) / m), static_cast<float>(f.y + f.h)};
}

pf::Rect SHVerticalTriangle::inscribedRect(const pf::Rect& b, float l) const
{
    float x = b.minX(), y = b.minY(), w = b.width(), h = b.height();
    return insetBy({{x + w / 4, y + h / 2}, {w / 2, h / 2}}, l);
}

// Horizontal arrow, pointing to maximum x ----------------------------------------------------------

pf::Rect SHHorizontalArrow::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHHorizontalArrow::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    float d = inset();
    if (pf::isEmptyRect(insetBy(given, d)))
        return {};
    float x = given.minX(), y = given.minY(), w = given.width(), h = given.height(), cy = y + h / 2;
    float L = 0.4f * w;
    // The inset along the head stops at half its length, so tip and back can meet but not pass
    // each other. s is the half height left at the back with the edges still at their old slope:
    // for 100 by 50 and d = 2, L = 40 and s = 36 * 25 / 40 = 22.5.
    float e = std::min(d, L / 2);
    float s = (L - 2 * e) * (h / 2) / L;
    path.moveto(x + w - e, cy);
    path.lineto(x + w - L + e, cy - s);
    path.lineto(x + w - L + e, y + h / 4 + d);
    path.lineto(x + d, y + h / 4 + d);
    path.lineto(x + d, y + 3 * h / 4 - d);
    path.lineto(x + w - L + e, y + 3 * h / 4 - d);
    path.lineto(x + w - L + e, cy + s);
    path.closepath();
    return given;
}

bool SHHorizontalArrow::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    double along = p.x - f.x, across = std::abs(p.y - f.cy);
    // Up to 0.6 of the width only the shaft counts, half as high as the bounds; beyond that the
    // head narrows to its tip. For 100 by 50, a point 12.5 off the axis is inside up to 80 along.
    if (along < 0.6 * f.w)
        return across <= 0.25 * f.h;
    return along <= f.w - 0.4 * f.w * 2 * across / f.h;
}

pf::Point SHHorizontalArrow::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    // The head's proportions divide by the width and the height; any point of the rectangle will do.
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    double m = slope, am = std::abs(m);
    // The sides of the shaft lie a quarter of the height from the axis.
    auto shaftSide = [&] {
        double V = direction.y < 0 ? -f.h / 4 : f.h / 4;
        return f.at(V / m, V);
    };
    if (direction.x > 0 || (direction.x == 0 && am > 0.5 * f.h / f.w)) {
        // Steeper than the line to the head's outer corner, which lies 0.1 of the width past the
        // centre, the line passes behind the head and meets the shaft.
        if (am > f.h / (0.2 * f.w))
            return shaftSide();
        // G is the steepness of the head's edge. For 100 by 50 and slope 0.5, G = 0.625 and U = 50
        // * 0.625 / 1.125 = 27.8, at a height of 13.9.
        double G = f.h / (0.8 * f.w);
        double U = (f.w / 2) * G / (G + am);
        return f.at(U, m * U);
    }
    // Towards the tail the dividing slope is that of the shaft's end corner, h / 4 over w / 2.
    if (am > 0.5 * f.h / f.w)
        return shaftSide();
    double U = -f.w / 2;
    return f.at(U, m * U);
}

pf::Rect SHHorizontalArrow::inscribedRect(const pf::Rect& b, float l) const
{
    // The shaft's band can run on into the head until the edges close in to the same height, at
    // 0.8 of the width.
    return insetBy({{b.minX(), b.minY() + b.height() / 4}, {0.8f * b.width(), b.height() / 2}}, l);
}

// Vertical arrow, pointing to maximum y ------------------------------------------------------------

pf::Rect SHVerticalArrow::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHVerticalArrow::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    float d = inset();
    if (pf::isEmptyRect(insetBy(given, d)))
        return {};
    float x = given.minX(), y = given.minY(), w = given.width(), h = given.height(), cx = x + w / 2;
    float L = 0.4f * h;
    // Limited as in the horizontal arrow, with the head now measured along y and s across x.
    float e = std::min(d, L / 2);
    float s = (L - 2 * e) * (w / 2) / L;
    path.moveto(cx, y + h - e);
    path.lineto(cx + s, y + h - L + e);
    path.lineto(x + 3 * w / 4 - d, y + h - L + e);
    path.lineto(x + 3 * w / 4 - d, y + d);
    path.lineto(x + w / 4 + d, y + d);
    path.lineto(x + w / 4 + d, y + h - L + e);
    path.lineto(cx - s, y + h - L + e);
    path.closepath();
    return given;
}

bool SHVerticalArrow::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    // The same test as for the horizontal arrow with the axes exchanged.
    double along = p.y - f.y, across = std::abs(p.x - f.cx);
    if (along < 0.6 * f.h)
        return across <= 0.25 * f.w;
    return along <= f.h - 0.4 * f.h * 2 * across / f.w;
}

pf::Point SHVerticalArrow::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    double m = slope, am = std::abs(m);
    auto shaftSide = [&] {
        double U = direction.x < 0 ? -f.w / 4 : f.w / 4;
        return f.at(U, m * U);
    };
    auto tail = [&] {
        double V = -f.h / 2;
        return f.at(V / m, V);
    };
    // Meets the shaft when the line is flatter than the one to the head's outer corner, else the
    // head's edge. U takes the sign of m so that m * U points to positive y. For 50 by 100 and
    // slope 1, U = 50 / 2.6 = 19.2, and so is the height.
    auto ahead = [&] {
        if (am < 0.2 * f.h / f.w)
            return shaftSide();
        double U = (f.h / 2) / (0.8 * f.h / f.w + am);
        if (m < 0)
            U = -U;
        return f.at(U, m * U);
    };
    if (direction.y > 0)
        return ahead();
    // The slope 2 * h / w leads to the corner of the tail; flatter lines leave through the shaft's
    // side.
    if (direction.y < 0)
        return am < 2 * f.h / f.w ? shaftSide() : tail();
    // With no y component in the direction, the slope alone decides.
    return am >= 2 * f.h / f.w ? tail() : ahead();
}

pf::Rect SHVerticalArrow::inscribedRect(const pf::Rect& b, float l) const
{
    return insetBy({{b.minX() + b.width() / 4, b.minY()}, {b.width() / 2, 0.8f * b.height()}}, l);
}

// Diamond -----------------------------------------------------------------------------------------

pf::Rect SHDiamond::insetBy(const pf::Rect& r, float d) const
{
    // The proportions are kept so that the four edges stay parallel to those of the full bounds.
    return insetKeepingAspectByWidth(r, d);
}

pf::Rect SHDiamond::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    float W = r.width(), H = r.height();
    path.moveto(r.minX() + W / 2, r.minY());
    path.rlineto(W / 2, H / 2);
    path.rlineto(-W / 2, H / 2);
    path.rlineto(-W / 2, -H / 2);
    path.closepath();
    return r;
}

bool SHDiamond::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    // The half height shrinks evenly from the middle to the side corners: for 100 by 60, 25 from
    // the middle it is 15.
    return (1 - std::abs(p.x - f.cx) / (f.w / 2)) * f.h / 2 >= std::abs(p.y - f.cy);
}

pf::Point SHDiamond::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    // Solved in one quadrant with the absolute slope; the direction then sets the signs. For 100
    // by 60 and slope 0.6, U = 30 / 1.2 = 25 and V = 15.
    double am = std::abs(slope);
    double U = (f.h / 2) / ((f.h / 2) / (f.w / 2) + am);
    double V = am * U;
    return f.at(direction.x < 0 ? -U : U, direction.y < 0 ? -V : V);
}

pf::Rect SHDiamond::inscribedRect(const pf::Rect& b, float l) const
{
    float x = b.minX(), y = b.minY(), w = b.width(), h = b.height();
    // The corners of the middle half lie on the middles of the four edges.
    return insetBy({{x + w / 4, y + h / 4}, {w / 2, h / 2}}, l);
}

// Parallelogram -----------------------------------------------------------------------------------

pf::Rect SHParallelogram::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHParallelogram::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    float W = r.width(), H = r.height();
    // The maximum-y side is shifted by a fifth of the width towards maximum x: at a width of 100
    // the sides run from 0 to 80 and from 20 to 100.
    float s = 0.2f * W;
    path.moveto(r.minX(), r.minY());
    path.rlineto(W - std::abs(s), 0);
    path.rlineto(s, H);
    path.rlineto(std::abs(s) - W, 0);
    path.closepath();
    return r;
}

bool SHParallelogram::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    double s = 0.2 * f.w, v = p.y - f.y, along = p.x - f.x;
    // Both ends of a row move with its height. For 100 by 50, the row 25 up runs from 10 to 90.
    return !(v < 0 || v > f.h || v * s / f.h > along || along > f.w - std::abs(s) + v * s / f.h);
}

pf::Point SHParallelogram::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return SHRectangle::instance().findCrossing(direction, slope, b);
    double m = slope;
    double s = 0.2 * f.w, flat = f.w - std::abs(s);
    // The slopes towards the two corners on the maximum-x side, o at maximum y and n at minimum y.
    // With s a fifth of the width, o is positive and n negative, so a line outside the range from
    // n to o leaves through a flat side.
    double o = f.h / (s + flat), n = -f.h / (flat - s);
    if (((m >= o || m < n) && o * n < 0) || (m >= o && m < n)) {
        double V = direction.y < 0 ? -f.h / 2 : f.h / 2;
        return f.at(V / m, V);
    }
    // G is the steepness of the slanted sides, which cross the middle row at half of flat. For 100
    // by 50 and slope 0.25, G = 2.5 and U = 200 / 4.5 = 44.4, at a height of 11.1.
    double G = f.h / s;
    double U = flat * G / (2 * (G - m));
    // Compares the direction with the slanted axis through the centre, not with the vertical, to
    // choose the side.
    if (direction.y / G > direction.x)
        U = -U;
    return f.at(U, m * U);
}

pf::Rect SHParallelogram::inscribedRect(const pf::Rect& b, float l) const
{
    // Taking the shift off both ends leaves the columns that every row covers.
    float s = std::abs(0.2f * b.width());
    return insetBy({{b.minX() + s, b.minY()}, {b.width() - 2 * s, b.height()}}, l);
}

// Parallel lines: two lines along the minimum-y and maximum-y sides ---------------------------------

pf::Rect SHParallelLines::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHParallelLines::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    // Two open lines that enclose no area, which is why draw fills and clips by the rectangle
    // instead.
    path.moveto(r.minX(), r.minY());
    path.rlineto(r.width(), 0);
    path.moveto(r.minX(), r.maxY());
    path.rlineto(r.width(), 0);
    return r;
}

void SHParallelLines::draw(const pf::Rect& given, const ZCGraphic* graphic, int mode)
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return;
    if (mode == SHMode::Fill)
        pf::ps::rectfill(r);
    else if (mode == SHMode::Clip)
        pf::ps::rectclip(r);
    else
        SHShape::draw(given, graphic, mode);
}

// Cylinder ----------------------------------------------------------------------------------------

pf::Rect SHCylinder::insetBy(const pf::Rect& r, float d) const
{
    return plainInset(r, d);
}

pf::Rect SHCylinder::buildOutline(const pf::Rect& given, const ZCGraphic*, Path& path) const
{
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return {};
    float X = r.minX(), Y = r.minY(), W = r.width(), H = r.height();
    // e is the full height of a cap ellipse, so the straight sides end e / 2 from either end. At a
    // height of 50 the caps are 10 high and the sides 40 long.
    float e = 0.2f * H;
    path.moveto(X + W, Y + H - e / 2);
    path.rlineto(0, e - H);
    path.curveto(X + W, Y + e / 2 - k * e / 2, X + W / 2 + k * W / 2, Y, X + W / 2, Y);
    path.curveto(X + W / 2 - k * W / 2, Y, X, Y + e / 2 - k * e / 2, X, Y + e / 2);
    path.rlineto(0, H - e);
    path.curveto(X, Y + H - e / 2 + k * e / 2, X + W / 2 - k * W / 2, Y + H, X + W / 2, Y + H);
    path.curveto(X + W / 2 + k * W / 2, Y + H, X + W, Y + H - e / 2 + k * e / 2, X + W, Y + H - e / 2);
    path.closepath();
    return r;
}

void SHCylinder::draw(const pf::Rect& given, const ZCGraphic* graphic, int mode)
{
    // Must come first: the shared path is cleared and used again below. Other modes need only the
    // silhouette drawn here.
    SHShape::draw(given, graphic, mode);
    if (mode != SHMode::Stroke)
        return;
    pf::Rect r = insetBy(given, inset());
    if (pf::isEmptyRect(r))
        return;
    // The near half of the minimum-y cap, so that the cap shows as a whole ellipse.
    float X = r.minX(), Y = r.minY(), W = r.width();
    float e = 0.2f * r.height();
    Path& path = sharedPath();
    path.clear();
    path.moveto(X + W, Y + e / 2);
    path.curveto(X + W, Y + e / 2 + k * e / 2, X + W / 2 + k * W / 2, Y + e, X + W / 2, Y + e);
    path.curveto(X + W / 2 - k * W / 2, Y + e, X, Y + e / 2 + k * e / 2, X, Y + e / 2);
    path.perform(r, mode, shapeClassName(), __LINE__);
}

bool SHCylinder::hit(pf::Point p, const pf::Rect& b, const ZCGraphic* g) const
{
    if (!SHShape::hit(p, b, g))
        return false;
    Frame f(b);
    double e = 0.2 * f.h;
    // Inside a cap ellipse, its boundary excluded; its middle row and column are inside.
    auto inCap = [&](double capY) {
        double u = (f.cx - p.x) / (f.w / 2), v = (capY - p.y) / (e / 2);
        return u * u + v * v < 1;
    };
    // Only the outer half of each cap needs the ellipse; between the caps the rectangle test has
    // already decided. For 100 by 50, a point 40 off the middle and 4 beyond the cap's middle row
    // gives 0.64 + 0.64 and misses.
    if (p.y <= f.y + e / 2)
        return inCap(f.y + e / 2);
    if (p.y >= f.y + f.h - e / 2)
        return inCap(f.y + f.h - e / 2);
    return true;
}

pf::Point SHCylinder::findCrossing(pf::Point direction, float slope, const pf::Rect& b) const
{
    Frame f(b);
    if (f.degenerate())
        return rectangleCrossing(direction, slope, b);
    double m = slope;
    double e = 0.2 * f.h, g = (f.h - e) / 2;
    // The straight sides end at this slope; a steeper line meets a cap. A vertical one is answered
    // at once, without using its slope.
    if (std::abs(m) > (f.h - e) / f.w) {
        if (direction.x == 0)
            return {static_cast<float>(f.cx), static_cast<float>(direction.y >= 0 ? f.y + f.h : f.y)};
        double c = direction.y >= 0 ? g : -g;
        double w2 = f.w * f.w;
        // Intersects y = m * x with the cap ellipse centred c above or below the middle. For 100
        // by 50 and slope 0.5 towards positive x and y, c = 20, A = 2600, B = -200000, C =
        // 3750000, so U = 44.5 and the height is 22.3.
        double A = e * e + w2 * m * m, B = -2 * w2 * m * c, C = w2 * (c * c - e * e / 4);
        double D = std::sqrt(B * B - 4 * A * C);
        double U = direction.x >= 0 ? (-B + D) / (2 * A) : (-B - D) / (2 * A);
        return f.at(U, m * U);
    }
    double U = direction.x < 0 ? -f.w / 2 : f.w / 2;
    return f.at(U, m * U);
}

pf::Rect SHCylinder::inscribedRect(const pf::Rect& b, float l) const
{
    // Leaves out the full height of a cap at both ends, so the text stays clear of the curve
    // stroked across the minimum-y end.
    return insetBy(
        {{b.minX(), b.minY() + 0.2f * b.height()}, {b.width(), b.height() - 0.4f * b.height()}}, l);
}
