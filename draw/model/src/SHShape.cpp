/*
 * Turns the outline of a shape into drawing calls and keeps the register that finds shapes by
 * name. Drawing goes from draw to buildOutline, which fills one shared path, and on to perform,
 * which sends that path out in the wanted mode, so a path must be performed before the next
 * outline is built. The hit test, edge crossing and text rectangle here take a shape as its
 * bounding rectangle, and subclasses refine them.
 */
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <algorithm>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/PS.h>

PF_DEFINE_CLASS_WITHOUT_FACTORY(SHShape, ZGObject);

SHShape::SHShape(std::string name)
    : m_shapeName(std::move(name))
{
}

std::string_view SHShape::shapeAuthor() const
{
    return "Zelt Diagram Libraries";
}

void SHShape::registerShape()
{
    SHShapeManager::instance().registerShape(*this, m_shapeName);
}

SHShape::Path& SHShape::sharedPath()
{
    static Path path;
    return path;
}

void SHShape::draw(const pf::Rect& r, const ZCGraphic* graphic, int mode)
{
    Path& path = sharedPath();
    path.clear();
    pf::Rect box = buildOutline(r, graphic, path);
    // An empty box from buildOutline means there is nothing to draw; in Clip mode the clip then
    // stays as it was.
    if (pf::isEmptyRect(box))
        return;
    path.perform(box, mode, shapeClassName(), __LINE__);
}

bool SHShape::hit(pf::Point p, const pf::Rect& bounds, const ZCGraphic*) const
{
    return pf::mouseInRect(p, bounds, false);
}

// Follows a line of the given slope from the centre to the rectangle's edge; direction only picks
// which of the two ends is meant. For a 100 by 60 rectangle at the origin, slope 0.5 rises 25 over
// half the width, under 30, and leaves at (100, 55); slope 1 leaves at (80, 60).
pf::Point SHShape::rectangleCrossing(pf::Point direction, float slope, const pf::Rect& b)
{
    double x = b.minX(), y = b.minY(), w = b.width(), h = b.height();
    double cx = x + w / 2, cy = y + h / 2, m = slope;
    if (std::abs(m * w / 2) < h / 2) {
        if (direction.x >= 0)
            return {static_cast<float>(x + w), static_cast<float>(cy + m * w / 2)};
        return {static_cast<float>(x), static_cast<float>(cy - m * w / 2)};
    }
    double t = m == 0 ? 0 : (h / 2) / m;
    if (direction.y >= 0)
        return {static_cast<float>(cx + t), static_cast<float>(y + h)};
    return {static_cast<float>(cx - t), static_cast<float>(y)};
}

pf::Point SHShape::findCrossing(pf::Point direction, float slope, const pf::Rect& bounds) const
{
    return rectangleCrossing(direction, slope, bounds);
}

// Maps p from 0 to 1 onto one turn round the centre: 0 is maximum x, 0.25 minimum y, 0.5 minimum
// x, 0.75 maximum y, and 1 is back at the start. For p = 0.125 the direction is (0.125, -0.125)
// and the slope -1.
pf::Point SHShape::pointForPosition(float p, const pf::Rect& bounds) const
{
    float dx = p < 0.5f ? 0.25f - p : p - 0.75f;
    float dy = p < 0.25f ? -p : p < 0.75f ? p - 0.5f : 1 - p;
    // A large finite slope stands for a vertical line, so that crossings can divide by it.
    float slope = dx != 0 ? dy / dx : dy >= 0 ? 1000000.0f : -1000000.0f;
    return findCrossing({dx, dy}, slope, bounds);
}

pf::Rect SHShape::inscribedRect(const pf::Rect& bounds, float lineWidth) const
{
    return insetBy(bounds, lineWidth);
}

pf::Rect SHShape::inscribedRectForSymbol(const ZCSymbolGraphic& symbol) const
{
    return inscribedRect(symbol.bounds(), symbol.adjustedLineWidth());
}

void SHShape::drawIcon(pf::Image& image)
{
    pf::Size size = image.size();
    pf::Rect r = pf::insetRect({{0, 0}, size}, 2, 2);
    image.lockFocus();
    pf::ps::setgray(pf::gray::LightGray);
    pf::ps::rectfill(r);
    pf::ps::setgray(pf::gray::White);
    // Filled before it is stroked, so the outline stays on top; the graphic is null here, which
    // buildOutline must accept.
    draw(r, nullptr, SHMode::Fill);
    pf::ps::setgray(pf::gray::Black);
    draw(r, nullptr, SHMode::Stroke);
    image.unlockFocus();
}

// Coordinates and operators are two separate streams matched only by order, so both are cleared
// together and each operator must append exactly the numbers it consumes: two for a point, six for
// a curve, five for an arc, none for closepath.
void SHShape::Path::clear()
{
    m_coordinates.clear();
    m_operators.clear();
}

void SHShape::Path::moveto(float x, float y)
{
    m_coordinates.insert(m_coordinates.end(), {x, y});
    m_operators.push_back(static_cast<std::uint8_t>(pf::UserPathOp::MoveTo));
}

void SHShape::Path::lineto(float x, float y)
{
    m_coordinates.insert(m_coordinates.end(), {x, y});
    m_operators.push_back(static_cast<std::uint8_t>(pf::UserPathOp::LineTo));
}

void SHShape::Path::rlineto(float dx, float dy)
{
    m_coordinates.insert(m_coordinates.end(), {dx, dy});
    m_operators.push_back(static_cast<std::uint8_t>(pf::UserPathOp::RLineTo));
}

void SHShape::Path::curveto(float x1, float y1, float x2, float y2, float x3, float y3)
{
    m_coordinates.insert(m_coordinates.end(), {x1, y1, x2, y2, x3, y3});
    m_operators.push_back(static_cast<std::uint8_t>(pf::UserPathOp::CurveTo));
}

void SHShape::Path::arc(float x, float y, float radius, float angle1, float angle2)
{
    m_coordinates.insert(m_coordinates.end(), {x, y, radius, angle1, angle2});
    m_operators.push_back(static_cast<std::uint8_t>(pf::UserPathOp::Arc));
}

void SHShape::Path::closepath()
{
    m_operators.push_back(static_cast<std::uint8_t>(pf::UserPathOp::ClosePath));
}

void SHShape::Path::perform(const pf::Rect& b, int mode, const char* shapeClass, int line) const
{
    const float box[4] = {b.minX(), b.minY(), b.maxX(), b.maxY()};
    // Reading the stored bytes as operators relies on UserPathOp being one byte wide.
    std::span<const pf::UserPathOp> operators(
        reinterpret_cast<const pf::UserPathOp*>(m_operators.data()), m_operators.size());
    switch (mode) {
    case SHMode::Fill:
        pf::ps::douserpath(m_coordinates, operators, box, pf::UserPathAction::Fill);
        return;
    case SHMode::Stroke:
        pf::ps::douserpath(m_coordinates, operators, box, pf::UserPathAction::Stroke);
        return;
    case SHMode::Clip:
        // The current path is emptied on both sides, so that nothing left over joins the clip
        // outline and none of the outline runs into later drawing.
        pf::ps::newpath();
        pf::ps::douserpath(m_coordinates, operators, box, pf::UserPathAction::Clip);
        pf::ps::newpath();
        return;
    case SHMode::StrokeOutline:
        pf::ps::douserpath(m_coordinates, operators, box, pf::UserPathAction::StrokePath);
        return;
    default:
        pf::handleAssertionFailure(
            {"draw", shapeClass, line, "Drawing mode " + std::to_string(mode) + " is not one of 1 to 4"});
    }
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(SHShapeManager, ZGObject);

SHShapeManager& SHShapeManager::instance()
{
    static const pf::Ref<SHShapeManager> manager = pf::make<SHShapeManager>();
    return *manager;
}

// A name already known gets the new shape in its place, while m_shapeList grows with each call.
// Only pointers are kept, so the shape must outlive its entries.
void SHShapeManager::registerShape(SHShape& shape, const std::string& name)
{
    auto known = std::ranges::find(m_allShapes, name, &std::pair<std::string, SHShape*>::first);
    if (known != m_allShapes.end())
        known->second = &shape;
    else
        m_allShapes.emplace_back(name, &shape);
    m_shapeList.push_back(&shape);
}

// The first call of each instance() registers that shape; later calls add nothing.
void SHShapeManager::instantiateAllKnownShapes()
{
    SHRectangle::instance();
    SHRoundedRectangle::instance();
    SHCircle::instance();
    SHSemicircle::instance();
    SHHexagon::instance();
    SHHorizontalTriangle::instance();
    SHVerticalTriangle::instance();
    SHHorizontalArrow::instance();
    SHVerticalArrow::instance();
    SHDiamond::instance();
    SHParallelogram::instance();
    SHParallelLines::instance();
    SHCylinder::instance();
}

SHShape& SHShapeManager::findShapeNamed(std::string_view name) const
{
    for (const auto& [known, shape] : m_allShapes)
        if (known == name)
            return *shape;
    // An unknown name gives the rectangle. This comes after the loop because a first instance()
    // call may append to the list being searched.
    return SHRectangle::instance();
}
