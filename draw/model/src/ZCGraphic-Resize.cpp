/*
 * Resizes graphics by a dragged knob, to an aspect ratio, to the grid or along with their group,
 * and brings lost ones back into view. Knob codes are bit fields, and a drag across the opposite
 * edge changes both the code and the flips. Rotated frames are worked on in unrotated coordinates
 * and then recentred, so that the fixed side stays in place on the canvas. A group member is
 * described by the upright box around it in the group's frame, from which its angle and size are
 * solved again.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <cmath>

namespace {

constexpr double RadiansPerDegree = 0.017453292519943295;

pf::Point centre(const pf::Rect& r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// One axis of a corner drag. Without `highBit` in the knob the low edge follows the point;
// with both `edgeBits` the high edge does. Dragged past the other edge, the span flips and the
// knob's bits for this axis with it; returns whether it flipped.
bool dragEdge(float& origin, float& size, float to, int knob, int& k, int highBit, int edgeBits)
{
    // Only `highBit` set means a knob in the middle of this axis: neither branch applies and the
    // span stays. Tests read `knob`, while changes go to `k`.
    if (!(knob & highBit)) {
        // Keeps the high edge where it was. With origin 10, size 20 and a point at 35 the span is
        // -5, so the edges cross and the result is origin 30, size 5. A span of exactly 0 also
        // counts as a flip.
        float span = (origin - to) + size;
        origin = to;
        size = span;
        if (span <= 0) {
            k |= edgeBits;
            origin = to + span;
            size = -span;
            return true;
        }
    } else if ((knob & edgeBits) == edgeBits) {
        size = to - origin;
        if (size <= 0) {
            k &= ~edgeBits;
            // The point is now below the low edge, so it becomes the origin and the old low edge
            // becomes the high one.
            origin = to;
            size = -size;
            return true;
        }
    }
    return false;
}

} // namespace

int ZCGraphic::moveCorner(int knob, pf::Point p, bool)
{
    pf::Rect r = bounds();
    pf::Point c = centerPoint();
    int k = knob;
    if (isRotated()) {
        // Turns the point into the unrotated frame, where each axis can be dragged by itself.
        pf::Point v = convertPointFromGraphic({p.x - c.x, p.y - c.y});
        p = {c.x + v.x, c.y + v.y};
    }
    bool hf = dragEdge(r.origin.x, r.size.width, p.x, knob, k, 4, 12);
    bool vf = dragEdge(r.origin.y, r.size.height, p.y, knob, k, 1, 3);
    if (isRotated()) {
        // The resized frame has a new centre, and the graphic turns about that. Turning the shift
        // of the centre from the old one back to the canvas keeps the undragged side from
        // drifting.
        pf::Point v = convertPointToGraphic({centre(r).x - c.x, centre(r).y - c.y});
        r.origin = {c.x + v.x - r.size.width / 2, c.y + v.y - r.size.height / 2};
    }
    // On refusal the old code is returned, so the drag goes on with the same knob.
    if (!setResizeBounds(r, hf, vf))
        return knob;
    // Code 16 is the corner with no edge bits, as 0 already means "no knob" in knobHit. Dragging
    // 16 past the right edge gives 16 | 12 = 28, masked to 12; dragging 3 past the low y edge
    // gives 0, which becomes 16.
    if (k != 16)
        k &= 15;
    if (k == 0)
        k = 16;
    setCalcExtendedBound(true);
    return k;
}

void ZCGraphic::constrainCorner(int knob, float ratio)
{
    pf::Rect r = bounds();
    float w = r.size.width;
    float h = r.size.height;
    // A zero side or ratio has no usable quotient, and a frame that already fits needs no
    // notification.
    if (h == 0 || w == 0 || ratio == 0 || w / h == ratio)
        return;
    pf::Point oldCentre = centerPoint();
    bool wide = w / h > ratio;
    float maxX = r.maxX();
    float maxY = r.maxY();
    // At a corner knob the side that is too long shrinks and the opposite corner stays. With ratio
    // 2, a frame of 100 by 40 at x 10 and knob 3, the width becomes 80 and x becomes 30, leaving
    // the right edge at 110. A knob in the middle of an edge keeps the side it drags and adapts
    // the other, which may grow.
    switch (knob) {
    case 1:
    case 13:
        r.size.height = w / ratio;
        break;
    case 4:
    case 7:
        r.size.width = ratio * h;
        break;
    case 3:
        if (wide) {
            r.size.width = ratio * h;
            r.origin.x = maxX - r.size.width;
        } else
            r.size.height = w / ratio;
        break;
    case 12:
        if (wide)
            r.size.width = ratio * h;
        else {
            r.size.height = w / ratio;
            r.origin.y = maxY - r.size.height;
        }
        break;
    case 15:
        if (wide)
            r.size.width = ratio * h;
        else
            r.size.height = w / ratio;
        break;
    case 16:
        if (wide) {
            r.size.width = ratio * h;
            r.origin.x = maxX - r.size.width;
        } else {
            r.size.height = w / ratio;
            r.origin.y = maxY - r.size.height;
        }
        break;
    default:
        break;
    }
    if (isRotated()) {
        pf::Point v = convertPointToGraphic({centre(r).x - oldCentre.x, centre(r).y - oldCentre.y});
        r.origin = {oldCentre.x + v.x - r.size.width / 2, oldCentre.y + v.y - r.size.height / 2};
    }
    setBounds(r);
}

bool ZCGraphic::setResizeBounds(const pf::Rect& r, bool hFlip, bool vFlip)
{
    setBounds(r);
    // Toggles the plain flag and not doHorizontalFlip, which would also negate the angle in the
    // middle of a drag.
    if (hFlip)
        setHorizontalFlip(!isFlippedHorizontal());
    if (vFlip)
        setVerticalFlip(!isFlippedVertical());
    return true;
}

pf::Rect ZCGraphic::groupComponentBounds() const
{
    ZCGraphic* group = ownerGroup();
    if (!group || group->rotationAngle() == rotationAngle())
        return bounds();
    // The angle relative to the group is what matters. A member of 100 by 40 at 90 degrees to its
    // group yields a box of 40 by 100 around the same centre.
    auto d = static_cast<float>((rotationAngle() - group->rotationAngle()) * RadiansPerDegree);
    float c = std::fabs(std::cos(d));
    float s = std::fabs(std::sin(d));
    float w = bounds().size.width;
    float h = bounds().size.height;
    pf::Size size{s * h + c * w, c * h + s * w};
    pf::Point p = centerPoint();
    return {{p.x - size.width / 2, p.y - size.height / 2}, size};
}

// Picks a new angle relative to the group for a box reshaped to `n`. The angle is folded to its
// distance from the nearest axis, scaled by the box's short-to-long ratio and unfolded into the
// range it came from. With d 120 and a box of 100 by 80, m is 30 and the stored value 37.5; a new
// box of 100 by 42 gives 15.75, floored to 15, and the result is 105.
int ZCGraphic::computeRotationAngle(const pf::Rect& n)
{
    ZCGraphic* group = ownerGroup();
    int relative = rotationAngle() - (group ? group->rotationAngle() : 0);
    // Normalised first: the ranges below are those of 0 to 359.
    int d = ((relative % 360) + 360) % 360;
    auto ratio = [](pf::Size s) {
        if (s.width == 0 || s.height == 0)
            return 0.0f;
        float q = s.height / s.width;
        return q > 1 ? 1 / q : q;
    };
    // Zero means not measured yet. The value is kept across calls so that successive resizes scale
    // from one reference and do not add up rounding; setOwnerGroup clears it.
    if (maxGroupRotationAngle() == 0) {
        if (d == 0)
            return 0;
        int m = d % 90;
        if (m > 45)
            m = 90 - m;
        float q = ratio(groupComponentBounds().size);
        if (m != 0 && q > 0)
            setMaxGroupRotationAngle(static_cast<float>(m) / q);
    }
    float q2 = ratio(n.size);
    float a = q2 * maxGroupRotationAngle();
    if (a < 45) {
        auto t = static_cast<float>(std::atan(q2) * 180 / 3.141592653589793);
        // A box can enclose a turned frame with positive sides only if the folded angle is below
        // atan of its ratio. Half that limit leaves room for both sides.
        if (t <= a)
            a = t / 2;
    }
    a = std::floor(a);
    float result;
    if (d <= 45)
        result = a;
    else if (d < 90)
        result = 90 - a;
    else if (d < 135)
        result = 90 + a;
    else if (d < 180)
        result = 180 - a;
    else if (d < 225)
        result = 180 + a;
    else if (d < 270)
        result = 270 - a;
    else if (d < 315)
        result = 270 + a;
    else
        result = 360 - a;
    return std::isfinite(result) ? static_cast<int>(result) : 0;
}

void ZCGraphic::setGroupComponentBounds(const pf::Rect& n, const pf::Rect& o)
{
    // An unchanged size is a plain move, which avoids solving angle and size again with rounding.
    if (n.size == o.size) {
        setBounds(pf::offsetRect(bounds(), n.origin.x - o.origin.x, n.origin.y - o.origin.y));
        return;
    }
    // Has to run before the angle and bounds change, because it may still measure the old box.
    int a = computeRotationAngle(n);
    double theta = a * RadiansPerDegree;
    double s = std::fabs(std::sin(theta));
    double c = std::fabs(std::cos(theta));
    // Solves W = w*c + h*s and H = w*s + h*c, the sums groupComponentBounds makes, for w and h. At
    // 45 degrees both equations become the same, so the branch below settles on a square.
    double d = s * s - c * c;
    double w, h;
    // At 45 degrees d is only nearly 0 in floating point.
    if (std::fabs(d) < 1e-6) {
        w = h = std::sqrt(0.5) * n.size.width;
    } else {
        w = (n.size.height * s - n.size.width * c) / d;
        h = (n.size.width * s - n.size.height * c) / d;
    }
    ZCGraphic* group = ownerGroup();
    setRotationAngle(a + (group ? group->rotationAngle() : 0));
    pf::Size size = bounds().size;
    // A size that cannot be a frame keeps the graphic's own.
    if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && w < 1e30 && h < 1e30)
        size = {static_cast<float>(w), static_cast<float>(h)};
    pf::Point p = centre(n);
    setBounds({{p.x - size.width / 2, p.y - size.height / 2}, size});
}

void ZCGraphic::sizeToGrid()
{
    ZCCanvasDisplayer* v = view();
    if (!v)
        return;
    pf::Rect f = frameBounds();
    pf::Point o = v->gridAll(f.origin);
    // Measured from the snapped origin, so the size is not stretched by the shift of the origin.
    // One grid step is the least size, since both corners may snap to the same line.
    pf::Point e = v->gridAll({o.x + f.size.width, o.y + f.size.height});
    float spacing = v->gridSpacing();
    float width = std::max(e.x - o.x, spacing);
    float height = std::max(e.y - o.y, spacing);
    setGroupComponentBounds({o, {width, height}}, f);
}

void ZCGraphic::alignToGrid()
{
    ZCCanvasDisplayer* v = view();
    if (!v)
        return;
    pf::Point origin = frameBounds().origin;
    pf::Point snapped = v->gridAll(origin);
    // Moves by the difference: a rotated graphic's outline starts elsewhere than its own bounds,
    // so moveTo with the snapped point would misplace it.
    moveBy({snapped.x - origin.x, snapped.y - origin.y});
}

void ZCGraphic::fitInView()
{
    ZCCanvasDisplayer* v = view();
    if (!v)
        return;
    pf::Rect b = v->viewBounds();
    pf::Rect visible = v->visibleRect();
    // Being partly visible is enough; the graphic is then left alone.
    if (!pf::isEmptyRect(pf::intersectionRect(extendedBounds(), visible)))
        return;
    pf::Rect frame = bounds();
    float x = frame.origin.x;
    float y = frame.origin.y;
    if (x <= visible.minX() || x >= visible.maxX())
        x = std::floor(visible.size.width * 0.5f) + visible.origin.x;
    if (y <= visible.minY() || y >= visible.maxY())
        y = std::floor(visible.size.height * 0.5f) + visible.origin.y;
    if (x > b.maxX())
        x = b.maxX() - frame.size.width;
    if (y > b.maxY())
        y = b.maxY() - frame.size.height;
    // The distance moved is put on the grid, not the new position, so a graphic that stood off the
    // grid keeps its offset from it.
    pf::Point snapped = v->grid({frame.origin.x - x, frame.origin.y - y});
    x = frame.origin.x - snapped.x;
    y = frame.origin.y - snapped.y;
    if (x + frame.size.width < b.origin.x)
        x = b.origin.x;
    if (y + frame.size.height < b.origin.y)
        y = b.origin.y;
    moveTo({x, y});
}
