/*
 * Answers what a layout asks of graphics and canvases, and lets a class answer for itself. Each
 * question function in namespace ZCL looks for the interface with a run-time cast: an object that
 * adopts it gets the virtual call, while another gets the standard behaviour. The interface's
 * default methods give that same standard behaviour, so adopting it without overriding anything
 * changes no answer. Those defaults must not call the ZCL functions, which would dispatch back to
 * them without end.
 */
#include <ZeltArrange/ZCLayoutProtocol.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <cmath>
#include <limits>

// What each class of the model answers when it does not adopt the interface.
namespace {

pf::Rect standardLayoutBounds(const ZCGraphic& g)
{
    return g.bounds();
}

bool standardIsEdge(const ZCGraphic& g)
{
    return dynamic_cast<const ZCLineGraphic*>(&g) != nullptr;
}

// The bends of a line are nodes and its end vertices are not: their attached graphics stand for them.
bool standardIsNode(const ZCGraphic& g)
{
    if (standardIsEdge(g))
        return false;
    const auto* vertex = dynamic_cast<const ZCVertex*>(&g);
    if (!vertex)
        return true;
    // A vertex without a line is an ordinary node. An end vertex still counts when its line names
    // that very vertex as head or tail graphic, because then no other graphic stands for the end.
    ZCLineGraphic* line = vertex->line();
    return !line || !vertex->isEndVertex() || line->headGraphic() == &g || line->tailGraphic() == &g;
}

ZCGraphic* standardFromGraphic(const ZCGraphic& g)
{
    const auto* line = dynamic_cast<const ZCLineGraphic*>(&g);
    return line ? line->tailGraphic() : nullptr;
}

int standardSegmentCount(const ZCGraphic& g)
{
    const auto* line = dynamic_cast<const ZCLineGraphic*>(&g);
    // Zero corners are caught before the subtraction. Four corners give 3 segments, and a single
    // corner gives 0, which keeps the line out of a layout.
    if (!line || line->cornerCount() == 0)
        return 0;
    return ZCL::saturatingInt(double(line->cornerCount() - 1));
}

// Segment i ends at corner i + 1 while that is a bend, and at the head graphic after the last bend.
ZCGraphic* standardToGraphicForSegment(const ZCGraphic& g, int segment)
{
    const auto* line = dynamic_cast<const ZCLineGraphic*>(&g);
    if (!line)
        return nullptr;
    // With four corners, segment 0 ends at corner 1 and segment 1 at corner 2; for segment 2 the
    // test 2 + 2 < 4 fails and the head graphic answers. Adding to the segment avoids subtracting
    // from a small corner count. A negative segment also gets the head graphic.
    if (segment >= 0 && std::size_t(segment) + 2 < line->cornerCount())
        return &line->cornerAtIndex(std::size_t(segment) + 1);
    return line->headGraphic();
}

// A page size of 0 (or less) leaves that direction's count as it is.
void standardSizeToFitLayout(ZCCanvas& canvas, pf::Size size)
{
    pf::Size page = canvas.pageSize();
    if (page.width > 0) {
        // Part of a page counts as a whole one: a height of 450 on pages of 100 needs 5, and a
        // canvas that already has 6 keeps them.
        int h = ZCL::saturatingInt(std::ceil(double(size.width) / page.width));
        if (h > canvas.horizontalPages())
            canvas.setHorizontalPages(h);
    }
    if (page.height > 0) {
        int v = ZCL::saturatingInt(std::ceil(double(size.height) / page.height));
        if (v > canvas.verticalPages())
            canvas.setVerticalPages(v);
    }
}

} // namespace

const ZCGraphic& ZCLGraphicProtocol::graphic() const
{
    // The interface is not derived from ZCGraphic, so the cast must go through the object's full
    // type. A class that adopts the interface without being a graphic makes it throw
    // std::bad_cast.
    return dynamic_cast<const ZCGraphic&>(*this);
}

pf::Rect ZCLGraphicProtocol::layoutBounds() const
{
    return standardLayoutBounds(graphic());
}

void ZCLGraphicProtocol::setLayoutBounds(const pf::Rect& r)
{
    // The shared accessor is const for the sake of the const questions; this method is not const,
    // so the graphic may be changed.
    const_cast<ZCGraphic&>(graphic()).setBounds(r);
}

void ZCLGraphicProtocol::layoutMoveTo(pf::Point p)
{
    const_cast<ZCGraphic&>(graphic()).moveTo(p);
}

bool ZCLGraphicProtocol::isNode() const
{
    return standardIsNode(graphic());
}

bool ZCLGraphicProtocol::isEdge() const
{
    return standardIsEdge(graphic());
}

ZCGraphic* ZCLGraphicProtocol::fromGraphic() const
{
    return standardFromGraphic(graphic());
}

int ZCLGraphicProtocol::segmentCount() const
{
    return standardSegmentCount(graphic());
}

ZCGraphic* ZCLGraphicProtocol::toGraphicForSegment(int segment) const
{
    return standardToGraphicForSegment(graphic(), segment);
}

bool ZCLGraphicProtocol::isInvertible() const
{
    return false;
}

void ZCVOrovezProtocol::sizeToFitLayout(pf::Size size)
{
    // As with graphics, an adopter that is not a ZCCanvas makes this throw std::bad_cast.
    standardSizeToFitLayout(dynamic_cast<ZCCanvas&>(*this), size);
}

namespace ZCL {

int saturatingInt(double value)
{
    // NaN fails both comparisons below and would reach the conversion, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // Converting a double beyond the int range is undefined, so both limits are handled before the
    // cast.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

pf::Rect layoutBounds(const ZCGraphic& g)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    return adopted ? adopted->layoutBounds() : standardLayoutBounds(g);
}

void setLayoutBounds(ZCGraphic& g, const pf::Rect& r)
{
    if (auto* adopted = dynamic_cast<ZCLGraphicProtocol*>(&g))
        adopted->setLayoutBounds(r);
    else
        g.setBounds(r);
}

void layoutMoveTo(ZCGraphic& g, pf::Point p)
{
    if (auto* adopted = dynamic_cast<ZCLGraphicProtocol*>(&g))
        adopted->layoutMoveTo(p);
    else
        g.moveTo(p);
}

bool isNode(const ZCGraphic& g)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    return adopted ? adopted->isNode() : standardIsNode(g);
}

bool isEdge(const ZCGraphic& g)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    return adopted ? adopted->isEdge() : standardIsEdge(g);
}

ZCGraphic* fromGraphic(const ZCGraphic& g)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    return adopted ? adopted->fromGraphic() : standardFromGraphic(g);
}

int segmentCount(const ZCGraphic& g)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    return adopted ? adopted->segmentCount() : standardSegmentCount(g);
}

ZCGraphic* toGraphicForSegment(const ZCGraphic& g, int segment)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    return adopted ? adopted->toGraphicForSegment(segment) : standardToGraphicForSegment(g, segment);
}

bool isInvertible(const ZCGraphic& g)
{
    const auto* adopted = dynamic_cast<const ZCLGraphicProtocol*>(&g);
    // A graphic that does not adopt the interface is never invertible.
    return adopted && adopted->isInvertible();
}

void sizeToFitLayout(ZCCanvas& canvas, pf::Size size)
{
    // A canvas that adopts the interface decides alone how it grows; the standard page counting is
    // then not run.
    if (auto* adopted = dynamic_cast<ZCVOrovezProtocol*>(&canvas))
        adopted->sizeToFitLayout(size);
    else
        standardSizeToFitLayout(canvas, size);
}

} // namespace ZCL
