/*
 * Draws the decorations at the two ends of a line and works out the room they take. Each kind is a
 * shared object: setEndPoint turns a point and a line width into coordinates, and the fill, stroke
 * and clip calls send those with a fixed list of path operations to PostScript. The coordinates
 * live in static storage that each new setEndPoint overwrites, so it has to be called just before
 * painting. Arrows and diamonds are built pointing along positive x, and drawArrow turns the
 * drawing space about the corner first. The line's own methods pull the path back under a
 * decoration and grow the bounds around it.
 */
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLinePath.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <cmath>
#include <pf/AffineTransform.h>
#include <pf/Assertion.h>
#include <pf/Color.h>
#include <pf/PS.h>

namespace {

using Op = pf::UserPathOp;

// One absolute start and three relative steps use all eight numbers of the arrow's data; the
// diamond below takes absolute points instead.
constexpr Op ArrowOps[] = {Op::MoveTo, Op::RLineTo, Op::RLineTo, Op::RLineTo, Op::ClosePath};
constexpr Op DiamondOps[] = {Op::MoveTo, Op::LineTo, Op::LineTo, Op::LineTo, Op::ClosePath};
// An arc takes five numbers: centre x and y, radius, start angle and end angle.
constexpr Op DotOps[] = {Op::Arc, Op::ClosePath};

// Each decoration's shape, overwritten by every setEndPoint.
struct Shape {
    std::array<float, 8> data{};
    std::array<float, 8> clip{};
    // Smallest x and y, then largest x and y.
    std::array<float, 4> box{};
};

Shape& arrowShape()
{
    static Shape shape;
    return shape;
}

Shape& diamondShape()
{
    static Shape shape;
    return shape;
}

Shape& dotShape()
{
    static Shape shape;
    return shape;
}

// The operations and the box come from the same object as the coordinates, so the three have to
// describe one shape: the operations consume the numbers in order.
void paint(const ZCLineEnd& end, std::span<const float> coordinates, pf::UserPathAction action)
{
    pf::ps::douserpath(coordinates, end.operations(), end.boundingBox(), action);
}

} // namespace

void ZCLineEnd::fillForLine(const ZCLineGraphic&)
{
    paint(*this, data(), pf::UserPathAction::Fill);
}

void ZCLineEnd::strokeForLine(const ZCLineGraphic&)
{
    paint(*this, data(), pf::UserPathAction::Stroke);
}

void ZCLineEnd::clipForLine(const ZCLineGraphic&)
{
    paint(*this, clipData(), pf::UserPathAction::Append);
    // Clipping leaves the current path in place, so newpath follows to keep the shape out of
    // whatever is drawn next.
    pf::ps::clip();
    pf::ps::newpath();
}

ZCLEArrow& ZCLEArrow::instance()
{
    static ZCLEArrow shared;
    return shared;
}

// Puts the tip at p with the barbs behind it and a notch between them. For width 2 the length l is
// 10.4, the half height h is 5 and the notch depth k is 2, so the notch lies 8.4 behind the tip.
// Widths below 1 count as 1, which keeps a hairline's arrow visible in size.
void ZCLEArrow::setEndPoint(pf::Point p, float lineWidth)
{
    float w = std::max(lineWidth, 1.0f);
    float l = 1.2f * w + 8;
    float h = w / 2 + 4;
    float k = w / 2 + 1;
    Shape& s = arrowShape();
    s.data = {p.x, p.y, -l, h, k, -h, -k, -h};
    s.box = {p.x - l, p.y - h, p.x, p.y + h};
}

std::span<const pf::UserPathOp> ZCLEArrow::operations() const
{
    return ArrowOps;
}

std::span<const float> ZCLEArrow::data() const
{
    return arrowShape().data;
}

const std::array<float, 4>& ZCLEArrow::boundingBox() const
{
    return arrowShape().box;
}

void ZCLEArrow::strokeForLine(const ZCLineGraphic& line)
{
    // The outline is one unit wide, whatever the width of the line it ends.
    pf::ps::setlinewidth(1);
    ZCLineEnd::strokeForLine(line);
}

ZCLEDiamond& ZCLEDiamond::instance()
{
    static ZCLEDiamond shared;
    return shared;
}

// For width 2 the diamond reaches from 18 to 2 units behind p and 4 units to either side. The box
// is larger than the shape, from 20 units behind p up to p and 6 to either side.
void ZCLEDiamond::setEndPoint(pf::Point p, float w)
{
    Shape& s = diamondShape();
    s.data = {p.x - (w + 16), p.y, p.x - (w + 8), p.y + 4, p.x - w, p.y, p.x - (w + 8), p.y - 4};
    s.clip = s.data;
    s.box = {p.x - 2 * (w + 8), p.y - (w + 4), p.x, p.y + (w + 4)};
}

std::span<const pf::UserPathOp> ZCLEDiamond::operations() const
{
    return DiamondOps;
}

std::span<const float> ZCLEDiamond::data() const
{
    return diamondShape().data;
}

std::span<const float> ZCLEDiamond::clipData() const
{
    return diamondShape().clip;
}

const std::array<float, 4>& ZCLEDiamond::boundingBox() const
{
    return diamondShape().box;
}

ZCLESolidDot& ZCLESolidDot::instance()
{
    static ZCLESolidDot shared;
    return shared;
}

// Here p is the centre, not a tip. For width 2 the radius is 5.
void ZCLESolidDot::setEndPoint(pf::Point p, float w)
{
    float r = w + 3;
    Shape& s = dotShape();
    s.data = {p.x, p.y, r, 0, 360};
    s.clip = {p.x, p.y, r, 0, -360};
    s.box = {p.x - r, p.y - r, p.x + r, p.y + r};
}

std::span<const pf::UserPathOp> ZCLESolidDot::operations() const
{
    return DotOps;
}

std::span<const float> ZCLESolidDot::data() const
{
    // The storage has eight places and the arc uses five; a span over the whole array would hand
    // on three surplus numbers.
    return std::span<const float>(dotShape().data.data(), 5);
}

std::span<const float> ZCLESolidDot::clipData() const
{
    return std::span<const float>(dotShape().clip.data(), 5);
}

const std::array<float, 4>& ZCLESolidDot::boundingBox() const
{
    return dotShape().box;
}

ZCLEDot& ZCLEDot::instance()
{
    static ZCLEDot shared;
    return shared;
}

// Fills white to cover the line beneath, then strokes a thin ring in the style's frame colour.
// That colour and a line width of 1 stay in force afterwards.
void ZCLEDot::fillForLine(const ZCLineGraphic& line)
{
    pf::Color::white().set();
    ZCLineEnd::fillForLine(line);
    line.graphicStyle().frameColor().set();
    pf::ps::setlinewidth(1);
    strokeForLine(line);
}

// The line graphic's decorations

float ZCLineGraphic::arrowOffset(int type) const
{
    // Answers how far a decoration may reach from the end point, for growing the bounds. With
    // width 2 an arrow needs 10.4, a double arrow 20.8 and a dot 10. Widths below 1 count as 1,
    // and an unknown type needs nothing.
    float w = std::max(graphicStyle().lineWidth(), 1.0f);
    switch (type) {
    case ZCLineEndType::None:
        return w;
    case ZCLineEndType::Arrow:
    case ZCLineEndType::HollowArrow:
    case ZCLineEndType::SolidDiamond:
    case ZCLineEndType::HollowDiamond:
        return 1.2f * w + 8;
    case ZCLineEndType::TwoArrows:
        return 2 * (1.2f * w + 8);
    case ZCLineEndType::Dot:
    case ZCLineEndType::SolidDot:
        return 2 * (w + 3);
    case ZCLineEndType::HollowDiamondHollowDot:
    case ZCLineEndType::HollowDiamondSolidDot:
        return 1.2f * w + 11;
    default:
        return 0;
    }
}

void ZCLineGraphic::fudgeRectByArrowType(pf::Rect& r) const
{
    auto grow = [&](int type, const ZCVertex* end) {
        if (type == ZCLineEndType::None || !end)
            return;
        // The square reaches equally far on all sides of the end, so it holds whichever way the
        // line points there.
        float m = arrowOffset(type);
        pf::Rect square = pf::insetRect({end->centerPoint(), {0, 0}}, -m, -m);
        r = pf::unionRect(r, square);
    };
    grow(headType(), headVertex());
    grow(tailType(), tailVertex());
}

// Answers a vector at the corner "to", pointing back towards "from", as long as the path is to be
// shortened for the decoration. A plain arrow at width 10 gives 14, so from (100, 0) to (0, 0) the
// result is (14, 0). Type none, an unknown type, an index out of range and coinciding corners give
// the zero vector, which leaves the end where it is.
pf::Point ZCLineGraphic::getArrowOffsetVector(std::size_t from, std::size_t to, int type) const
{
    float w = graphicStyle().lineWidth();
    float d;
    switch (type) {
    case ZCLineEndType::Arrow:
    case ZCLineEndType::HollowArrow:
        d = 0.7f * w + 7;
        break;
    case ZCLineEndType::TwoArrows:
        d = 2 * (0.7f * w + 7);
        break;
    case ZCLineEndType::Dot:
    case ZCLineEndType::SolidDot:
        d = w + 3;
        break;
    case ZCLineEndType::SolidDiamond:
    case ZCLineEndType::HollowDiamond:
        d = 0.7f * w + 10;
        break;
    case ZCLineEndType::HollowDiamondHollowDot:
    case ZCLineEndType::HollowDiamondSolidDot:
        d = 0.7f * w + 13;
        break;
    default:
        return {};
    }
    if (from >= cornerCount() || to >= cornerCount())
        return {};
    pf::Point a = cornerAtIndex(from).centerPoint();
    pf::Point b = cornerAtIndex(to).centerPoint();
    pf::Point e{a.x - b.x, a.y - b.y};
    float length = std::hypot(e.x, e.y);
    if (length == 0)
        return {};
    return {e.x * d / length, e.y * d / length};
}

void ZCLineGraphic::drawArrows(pf::Color& arrowColor)
{
    if (tailType() == ZCLineEndType::None && headType() == ZCLineEndType::None)
        return;
    // A line with fewer than two corners has no path and no ends to decorate;
    // a handler that lets the caller go on leaves it undrawn.
    const bool hasPath = line() && cornerCount() >= 2;
    pf::assertion(hasPath, "Must have a line in -[ZCLineGraphic drawArrows:]");
    if (!hasPath)
        return;
    std::size_t n = cornerCount();
    // The path and the line graphic use opposite names for the ends: the path's head angle and
    // vector belong to corner 0, the graphic's tail, and its tail ones to the last corner.
    if (tailType() != ZCLineEndType::None)
        drawArrow(tailType(), line()->headAngle(), 0, line()->headArrowVector(), arrowColor);
    if (headType() != ZCLineEndType::None)
        drawArrow(headType(), line()->tailAngle(), n - 1, line()->tailArrowVector(), arrowColor);
}

// Turns the drawing space with p as the fixed point, and does not save the state, so callers
// bracket it with gsave and grestore. A quarter turn about (10, 0) has the translation (10, -10),
// which brings (10, 0) back to itself.
void ZCLineGraphic::rotateAbout(pf::Point p, float degrees)
{
    double radians = degrees * 0.017453292519943295;
    auto c = static_cast<float>(std::cos(radians));
    auto s = static_cast<float>(std::sin(radians));
    // The cosine of 90 degrees comes out as a tiny number rather than 0; snapping it keeps quarter
    // turns exact.
    if (std::fabs(c) < 0.001f)
        c = 0;
    if (std::fabs(s) < 0.001f)
        s = 0;
    pf::ps::concat(pf::AffineTransform{c, s, -s, c, (1 - c) * p.x + s * p.y, (1 - c) * p.y - s * p.x});
}

// Only the direction of v counts. A zero vector has none, so nothing is drawn for it, nor for a
// type or a corner index out of range.
void ZCLineGraphic::drawArrow(int type, float angle, std::size_t index, pf::Point v, pf::Color& arrowColor)
{
    float length = std::hypot(v.x, v.y);
    if (length == 0 || type <= ZCLineEndType::None || type > ZCLineEndType::HollowDiamondSolidDot
        || index >= cornerCount())
        return;
    pf::Point u{v.x / length, v.y / length};
    pf::Point p = cornerAtIndex(index).centerPoint();
    float w = graphicStyle().lineWidth();
    // The dot's centre lies this far from the corner along v. For width 10 it is 12, so v = (3, 4)
    // moves the centre by (7.2, 9.6).
    float inset = 0.9f * w + 3;
    pf::Point dotCentre{p.x + u.x * inset, p.y + u.y * inset};
    ZCLEArrow& arrow = ZCLEArrow::instance();
    ZCLEDiamond& diamond = ZCLEDiamond::instance();
    switch (type) {
    case ZCLineEndType::Arrow:
        pf::ps::gsave();
        rotateAbout(p, angle);
        arrow.setEndPoint(p, w);
        // Sets no colour: the solid kinds take the one in force, while the hollow ones set white
        // for the fill and arrowColor for the outline.
        arrow.fillForLine(*this);
        pf::ps::grestore();
        break;
    case ZCLineEndType::TwoArrows: {
        pf::ps::gsave();
        rotateAbout(p, angle);
        arrow.setEndPoint(p, w);
        arrow.fillForLine(*this);
        float l = 1.2f * w + 8;
        // The second tip goes into the notch of the first arrow: for width 2 that is 10.4 - 2 =
        // 8.4 further back.
        arrow.setEndPoint({p.x - (l - (w / 2 + 1)), p.y}, w);
        arrow.fillForLine(*this);
        pf::ps::grestore();
        break;
    }
    case ZCLineEndType::HollowArrow:
        pf::ps::gsave();
        rotateAbout(p, angle);
        pf::Color::white().set();
        arrow.setEndPoint(p, w);
        arrow.fillForLine(*this);
        arrowColor.set();
        arrow.setEndPoint(p, w);
        arrow.strokeForLine(*this);
        pf::ps::grestore();
        break;
    case ZCLineEndType::Dot:
        ZCLEDot::instance().setEndPoint(dotCentre, w);
        ZCLEDot::instance().fillForLine(*this);
        break;
    case ZCLineEndType::SolidDot:
        ZCLESolidDot::instance().setEndPoint(dotCentre, w);
        ZCLESolidDot::instance().fillForLine(*this);
        break;
    case ZCLineEndType::SolidDiamond:
        pf::ps::gsave();
        rotateAbout(p, angle);
        diamond.setEndPoint(p, w);
        diamond.fillForLine(*this);
        pf::ps::grestore();
        break;
    case ZCLineEndType::HollowDiamond:
        pf::ps::gsave();
        rotateAbout(p, angle);
        pf::Color::white().set();
        diamond.setEndPoint(p, w);
        diamond.fillForLine(*this);
        arrowColor.set();
        diamond.setEndPoint(p, w);
        diamond.strokeForLine(*this);
        pf::ps::grestore();
        break;
    case ZCLineEndType::HollowDiamondHollowDot:
    case ZCLineEndType::HollowDiamondSolidDot: {
        pf::ps::gsave();
        ZCLESolidDot& dot
            = type == ZCLineEndType::HollowDiamondHollowDot ? ZCLEDot::instance() : ZCLESolidDot::instance();
        // The dot is drawn before the turn because dotCentre is already worked out along the
        // line's direction. The diamond is laid out along x behind the corner and needs the turn.
        dot.setEndPoint(dotCentre, w);
        dot.fillForLine(*this);
        rotateAbout(p, angle);
        pf::Color::white().set();
        pf::Point behind{p.x - 2 * inset, p.y};
        diamond.setEndPoint(behind, w);
        diamond.fillForLine(*this);
        arrowColor.set();
        diamond.setEndPoint(behind, w);
        diamond.strokeForLine(*this);
        pf::ps::grestore();
        break;
    }
    default:
        break;
    }
}
