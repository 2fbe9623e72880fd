/*
 * Draws a graphic with its knobs and markers, and finds which of them lies under a point. Drawing
 * turns and mirrors the coordinate system around the frame, while hit testing turns the point back
 * into the unrotated frame and compares it there. Knobs and the filtered markers stay hidden while
 * the graphic is moved, resized or rotated. Both sides use the same marker visibility rule, and
 * knob sizes follow the zoom so that knobs keep their size on screen.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <cmath>
#include <pf/AffineTransform.h>
#include <pf/CairoContext.h>
#include <pf/Event.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>

namespace {

// The two knob pictures, 6 by 6 pixels, drawn once per process.
struct KnobImages {
    pf::Ref<pf::CairoContext> unlocked;
    pf::Ref<pf::CairoContext> locked;
};

pf::Ref<pf::CairoContext> knobWindow()
{
    pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(6, 6, true);
    return pf::CairoContext::forBitmap(*bitmap);
}

const KnobImages& knobImages()
{
    // The static local runs the lambda once, and later calls share the result. Each inner block
    // ends its Focus before the next picture is drawn.
    static const KnobImages images = [] {
        KnobImages made{knobWindow(), knobWindow()};
        {
            pf::GraphicsContext::Focus focus(*made.unlocked);
            pf::ps::setgray(0);
            pf::ps::rectfill(1, 0, 5, 5);
            pf::ps::setgray(1.0f / 3);
            // The grey square covers the black one except for a strip one pixel wide at the right
            // and at low y, which reads as a shadow.
            pf::ps::rectfill(0, 1, 5, 5);
        }
        {
            pf::GraphicsContext::Focus focus(*made.locked);
            pf::ps::setgray(1.0f / 3);
            pf::ps::moveto(0, 0);
            pf::ps::lineto(6, 6);
            pf::ps::moveto(0, 6);
            pf::ps::lineto(6, 0);
            pf::ps::stroke();
        }
        return made;
    }();
    return images;
}

} // namespace

void ZCCompositeKnobs(pf::GraphicsContext& knob, float size, std::span<const pf::Point, 8> points)
{
    for (pf::Point p : points)
        pf::ps::composite({{0, 0}, {size, size}}, knob, p, pf::CompositingOperation::SourceOver);
}

void ZCCompositeTwoKnobs(pf::GraphicsContext& knob, float size, pf::Point first, pf::Point second)
{
    pf::ps::composite({{0, 0}, {size, size}}, knob, first, pf::CompositingOperation::SourceOver);
    pf::ps::composite({{0, 0}, {size, size}}, knob, second, pf::CompositingOperation::SourceOver);
}

pf::GraphicsContext& ZCGraphic::knobGState() const
{
    const KnobImages& images = knobImages();
    return isLocked() ? *images.locked : *images.unlocked;
}

void ZCGraphic::draw(const pf::Rect& damaged)
{
    // The test uses the extended bounds because line widths or markers can reach outside the
    // frame. A frame with a side of 0.0001 or less is not drawn at all.
    if (pf::intersectsRect(extendedBounds(), damaged) && m_bounds.size.width > 0.0001f
        && m_bounds.size.height > 0.0001f)
        drawGraphic();
}

std::array<pf::Point, 8> ZCGraphic::knobOrigins() const
{
    // Half a knob in canvas units: 3 at zoom 1, 1.5 at zoom 2.
    float k = 6 / zoom() / 2;
    float x = m_bounds.origin.x;
    float y = m_bounds.origin.y;
    float w = m_bounds.size.width;
    float h = m_bounds.size.height;
    // Each origin is the knob's centre shifted by -k in x and +k in y. For a frame at (10, 20)
    // sized 100 by 50 at zoom 1, L is 7, M 57, R 107, B 23, Y 48 and T 73.
    float L = std::rint(x - k);
    float R = std::rint(x - k + w);
    float M = std::rint(x - k + w / 2);
    float B = std::rint(y + k);
    float Y = std::rint(y + k + h / 2);
    float T = std::rint(y + k + h);
    std::array<pf::Point, 8> origins{{{L, B}, {L, Y}, {L, T}, {R, B}, {R, Y}, {R, T}, {M, B}, {M, T}}};
    if (isRotated()) {
        pf::Point c = centerPoint();
        for (pf::Point& o : origins) {
            // Undoes the k shift first, so that the knob's centre is turned about the frame's
            // centre and not its corner. The shift goes back on afterwards, which keeps the knob
            // pictures upright.
            pf::Point v{std::rint(o.x + k - c.x), std::rint(o.y - k - c.y)};
            pf::Point turned = convertPointToGraphic(v);
            o = {std::rint(c.x + turned.x - k), std::rint(c.y + turned.y + k)};
        }
    }
    return origins;
}

void ZCGraphic::drawKnobs(const pf::Rect& damaged)
{
    if (isResizing() || isMoving() || isRotating() || !pf::intersectsRect(extendedBounds(), damaged))
        return;
    std::array<pf::Point, 8> origins = knobOrigins();
    ZCCompositeKnobs(knobGState(), 6, origins);
}

namespace {

bool showsMarker(const ZCMarker& marker, bool selected, bool locked)
{
    // Both conditions must hold: a marker on a locked graphic needs visibleWhenLocked even if the
    // graphic is selected.
    return (selected || marker.visibleWhenUnselected()) && (!locked || marker.visibleWhenLocked());
}

} // namespace

void ZCGraphic::drawMarkersInRect(const pf::Rect& damaged, bool selected)
{
    if (!m_markerCollection || isResizing() || isMoving() || isRotating())
        return;
    bool locked = isLocked();
    const auto& markers = m_markerCollection->markers();
    // Runs backwards so that the first marker is painted last and ends on top. markerUnderPoint
    // searches forwards and so picks the one that is seen.
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker)
        if (showsMarker(**marker, selected, locked) && pf::intersectsRect((*marker)->bounds(), damaged))
            (*marker)->draw();
}

void ZCGraphic::drawMarkers()
{
    // Unlike drawMarkersInRect, this applies no test of selection, lock, area or running drag.
    if (m_markerCollection)
        for (const pf::Ref<ZCMarker>& marker : m_markerCollection->markers())
            marker->draw();
}

bool ZCGraphic::applyTransformationsInRect(const pf::Rect& r, const pf::Rect& graphicBounds)
{
    if (!isRotated() && !isFlippedHorizontal() && !isFlippedVertical())
        return false;
    // A true result tells the caller that a graphics state was pushed and is still on the stack;
    // after false there is nothing to restore. As the later concat acts on points first, the
    // picture is mirrored in its own frame and then turned.
    pf::ps::gsave();
    transformRotationInRect(r, false, graphicBounds);
    transformFlipsInRect(r);
    return true;
}

bool ZCGraphic::removeTransformationsInRect(const pf::Rect& r, const pf::Rect& graphicBounds)
{
    if (!isRotated() && !isFlippedHorizontal() && !isFlippedVertical())
        return false;
    pf::ps::gsave();
    // The reverse order of applyTransformationsInRect, since undoing two transformations means
    // undoing the last one first. A mirror is its own inverse, so the flip step needs no `remove`
    // argument.
    transformFlipsInRect(r);
    transformRotationInRect(r, true, graphicBounds);
    return true;
}

void ZCGraphic::transformRotationInRect(const pf::Rect& r, bool remove, const pf::Rect& g)
{
    if (!isRotated())
        return;
    pf::Point pivot{r.midX(), r.midY()};
    // If the centres differ, `g` is taken as relative to the origin of `r`. With r at (100, 100)
    // sized 50 by 50 and g at (10, 10) sized 20 by 20, the pivot is (120, 120).
    if (r.midX() != g.midX() || r.midY() != g.midY())
        pivot = {r.origin.x + g.origin.x + g.size.width / 2, r.origin.y + g.origin.y + g.size.height / 2};
    rotateAbout(pivot, remove);
}

void ZCGraphic::rotateAbout(pf::Point p, bool remove)
{
    double c = m_cos;
    double s = remove ? m_sin : -m_sin;
    // The two translation terms keep `p` in place. Changing the sign of the sine gives the inverse
    // turn, so applying and then removing with one pivot cancels out.
    pf::ps::concat({c, s, -s, c, (1 - c) * p.x + s * p.y, (1 - c) * p.y - s * p.x});
}

void ZCGraphic::transformFlipsInRect(const pf::Rect& r)
{
    if (!isFlippedHorizontal() && !isFlippedVertical())
        return;
    pf::AffineTransform mirror;
    if (isFlippedHorizontal()) {
        mirror.a = -1;
        // Swaps the two edges of `r`: with origin 10 and width 100 the offset is 120, so 10 goes
        // to 110 and 110 to 10.
        mirror.tx = 2 * r.origin.x + r.size.width;
    }
    if (isFlippedVertical()) {
        mirror.d = -1;
        mirror.ty = 2 * r.origin.y + r.size.height;
    }
    pf::ps::concat(mirror);
}

pf::Point ZCGraphic::pointIntoFrame(pf::Point p) const
{
    if (!isRotated())
        return p;
    pf::Point c = centerPoint();
    // The conversion takes vectors from the centre, so the centre is subtracted first and added
    // back after.
    pf::Point v = convertPointFromGraphic({p.x - c.x, p.y - c.y});
    return {c.x + v.x, c.y + v.y};
}

bool ZCGraphic::hit(pf::Point p) const
{
    return pf::mouseInRect(pointIntoFrame(p), m_bounds, false);
}

// Returns -1 outside the knob area, 0 inside it but on no knob, otherwise the knob's code. Zero
// does not prove a hit on the body, because the area reaches past the frame by a margin;
// itemAtPoint therefore asks hit as well.
int ZCGraphic::knobHit(pf::Point point, bool selected) const
{
    pf::Point p = pointIntoFrame(point);
    if (!pf::mouseInRect(p, knobBounds(), false))
        return -1;
    if (!selected || isLocked())
        return 0;
    // The knob squares reach 3 / zoom beyond the frame, less than the margin of knobBounds, so the
    // early test above cuts none of them off.
    float s = 6 / zoom();
    // The order of testing decides between overlapping knobs of a small frame.
    static constexpr int order[] = {ZCKnob::MinXMinY, ZCKnob::MinXMidY, ZCKnob::MinXMaxY, ZCKnob::MidXMaxY,
        ZCKnob::MaxXMaxY, ZCKnob::MaxXMidY, ZCKnob::MaxXMinY, ZCKnob::MidXMinY};
    for (int knob : order) {
        pf::Point c = pointForCorner(knob);
        if (pf::mouseInRect(p, {{c.x - s / 2, c.y - s / 2}, {s, s}}, false))
            return knob;
    }
    return 0;
}

ZCGraphic::Hit ZCGraphic::itemAtPoint(pf::Point p, bool selected)
{
    Hit hit;
    // Knobs win over markers and markers over the body, so a handle stays reachable where they
    // overlap.
    int knob = knobHit(p, selected);
    if (knob >= 1) {
        hit.row = ZCHitRow::Knob;
        hit.knob = knob;
        return hit;
    }
    if (m_markerCollection)
        if (ZCMarker* marker = markerUnderPoint(p, selected)) {
            hit.row = ZCHitRow::Marker;
            hit.marker = marker;
            return hit;
        }
    // The local variable `hit` hides the method, hence `this->`.
    if (!this->hit(p))
        return hit;
    if (isLocked())
        hit.row = ZCHitRow::LockedBody;
    else if (selected)
        hit.row = isConnectable() ? ZCHitRow::SelectedConnectableBody : ZCHitRow::SelectedBody;
    else
        hit.row = isConnectable() ? ZCHitRow::UnselectedConnectableBody : ZCHitRow::UnselectedBody;
    return hit;
}

ZCMarker* ZCGraphic::markerUnderPoint(pf::Point p, bool selected) const
{
    if (!m_markerCollection)
        return nullptr;
    bool locked = isLocked();
    for (const pf::Ref<ZCMarker>& marker : m_markerCollection->markers())
        if (showsMarker(*marker, selected, locked) && marker->hit(p))
            return marker.get();
    return nullptr;
}

bool ZCGraphic::eventHits(pf::Object* event) const
{
    auto* e = dynamic_cast<pf::Event*>(event);
    ZCCanvasDisplayer* v = view();
    // An object that is not an event, or a graphic without a current view to convert the point,
    // counts as a miss.
    if (!e || !v)
        return false;
    return hit(v->convertFromWindow(e->locationInWindow()));
}
