/*
 * Holds a graphic's geometry, flags and relations to canvas, group, connected lines, delegates and
 * markers. Changes of frame or angle update the stored values first, mark the extended bounds as
 * stale and only then tell others or repaint. Connected vertices are asked to follow through
 * selectors or through points computed on the frame's edge. Lists that listeners may change are
 * copied before they are walked. Identifier registration goes through the canvas and is skipped
 * without one.
 */
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCMarker.h>
#include <algorithm>
#include <cmath>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Set.h>

int compareFloats(float a, float b)
{
    float difference = a - b;
    if (difference == 0)
        return 0;
    return difference > 0 ? 1 : -1;
}

PF_DEFINE_CLASS(ZCGraphic, ZGObject);

ZCGraphic::ZCGraphic() = default;
ZCGraphic::~ZCGraphic() = default;

ZCCanvas* ZCGraphic::canvas() const
{
    return m_canvas.get();
}

void ZCGraphic::setCanvas(ZCCanvas* canvas)
{
    m_canvas = canvas;
}

void ZCGraphic::setOwnerGroup(ZCGraphic* group)
{
    // The stored maximum angle was measured against the former group, and 0 makes
    // computeRotationAngle measure again.
    m_ownerGroup = group;
    m_maxGroupRotationAngle = 0;
}

ZCCanvasDisplayer* ZCGraphic::view() const
{
    ZCCanvas* canvas = m_canvas.get();
    return canvas ? canvas->currentDisplayView() : nullptr;
}

float ZCGraphic::zoom() const
{
    // Without a canvas or a current view, sizes are computed as at zoom 1.
    ZCCanvasDisplayer* displayer = view();
    if (!displayer)
        return 1.0f;
    float factor = displayer->zoom();
    // A zoom of 0 (or one that is not a number) would divide knob sizes by nothing.
    return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

void ZCGraphic::reassignUniqueID()
{
    ZCCanvas* canvas = m_canvas.get();
    if (!canvas)
        return;
    // The old number is saved first because the list needs it to find its entry after the new tag
    // has replaced it.
    std::int32_t old = m_uniqueID;
    canvas->objectIdentifier().removeObject(*this);
    m_uniqueID = canvas->objectIdentifier().tagObject(*this);
    // The list's table follows the graphic to its new identifier.
    canvas->graphicsList().reidentify(*this, old);
}

void ZCGraphic::deleteGraphic()
{
    // The graphic's own identifier is not reset here, so undelete can register it under the same
    // number.
    setFlag(Deleted, true);
    if (ZCCanvas* canvas = m_canvas.get())
        canvas->objectIdentifier().removeObject(*this);
}

void ZCGraphic::undelete()
{
    setFlag(Deleted, false);
    // A graphic without an identifier (-1, or 0) is registered under none.
    if (ZCCanvas* canvas = m_canvas.get(); canvas && m_uniqueID > 0)
        canvas->objectIdentifier().tagObject(*this, m_uniqueID);
}

bool ZCGraphic::isAwake() const
{
    ZCCanvas* canvas = m_canvas.get();
    return canvas && canvas->graphicIsAwake(*this);
}

bool ZCGraphic::isValid() const
{
    // Both sides must exceed 0.001, a stricter limit than the 0.0001 used by draw.
    return m_bounds.size.width > 0.001f && m_bounds.size.height > 0.001f;
}

float ZCGraphic::constrainAspectRatio() const
{
    // A frame without height, or with a quotient that is not finite, counts as square, so callers
    // get a ratio they can divide by.
    if (m_bounds.size.height == 0)
        return 1.0f;
    float ratio = m_bounds.size.width / m_bounds.size.height;
    return std::isfinite(ratio) ? ratio : 1.0f;
}

void ZCGraphic::setLocked(bool locked)
{
    // Leaves early so that setting the same state again causes no repaint.
    if (locked == isGraphicLocked())
        return;
    setFlag(Locked, locked);
    invalidateExtendedBounds();
}

bool ZCGraphic::isLockedCheckGroup(bool checkGroup) const
{
    // A locked canvas locks everything. Otherwise, if the group is asked, its state replaces the
    // graphic's own: a locked member of an unlocked group then reports unlocked.
    if (ZCCanvas* canvas = m_canvas.get(); canvas && canvas->isLocked())
        return true;
    if (checkGroup)
        if (ZCGraphic* group = m_ownerGroup.get())
            return group->isLocked();
    return isGraphicLocked();
}

void ZCGraphic::setBounds(const pf::Rect& bounds)
{
    // One positive side is enough, so a horizontal line with no height also fixes its original
    // size. Empty frames leave the flag for a later call.
    if ((m_flags & FirstSetBounds) && (bounds.size.width > 0 || bounds.size.height > 0)) {
        m_originalSize = bounds.size;
        setFlag(FirstSetBounds, false);
    }
    // Bounds and stale flag are stored before the notification, because markers and delegates read
    // the new frame from this object.
    m_bounds = bounds;
    setFlag(CalcExtendedBound, true);
    postBoundsDidChange();
}

void ZCGraphic::moveBy(pf::Point vector)
{
    setBounds(pf::offsetRect(m_bounds, vector.x, vector.y));
}

void ZCGraphic::moveTo(pf::Point origin)
{
    setBounds({origin, m_bounds.size});
}

void ZCGraphic::centerAt(pf::Point center)
{
    setBounds({{center.x - m_bounds.size.width / 2, center.y - m_bounds.size.height / 2}, m_bounds.size});
}

void ZCGraphic::sizeTo(pf::Size size)
{
    setBounds({m_bounds.origin, size});
}

pf::Point ZCGraphic::centerPoint() const
{
    return {m_bounds.origin.x + m_bounds.size.width / 2, m_bounds.origin.y + m_bounds.size.height / 2};
}

pf::Point ZCGraphic::pointForCorner(int knob) const
{
    pf::Point p = m_bounds.origin;
    // Bits 2 and 1 select the far edge or middle in y, bits 8 and 4 the same in x. The far codes
    // contain the middle bit too, so the larger bit is tested first. For a frame at (10, 20) sized
    // 100 by 50, knob 7 gives (60, 70), and knob 16, with none of these bits, the origin.
    if (knob & 2)
        p.y += m_bounds.size.height;
    else if (knob & 1)
        p.y += m_bounds.size.height / 2;
    if (knob & 8)
        p.x += m_bounds.size.width;
    else if (knob & 4)
        p.x += m_bounds.size.width / 2;
    return p;
}

pf::Point ZCGraphic::pointForPosition(float) const
{
    // The position is ignored here; every value yields the frame's origin.
    return m_bounds.origin;
}

pf::Rect ZCGraphic::frameBounds() const
{
    return isRotated() ? convertRectFromGraphic(m_bounds) : m_bounds;
}

pf::Rect ZCGraphic::rotatedDrawBounds() const
{
    return convertRectFromGraphic(drawBounds());
}

pf::Rect ZCGraphic::knobBounds() const
{
    float margin = 4;
    if (m_canvas) {
        float factor = zoom();
        // Zoomed out, the margin grows to stay 4 pixels on screen: at zoom 0.5 it is 8 units.
        // Zoomed in, it stays at 4 units.
        if (factor < 1)
            margin = 4 / factor;
    }
    return pf::insetRect(m_bounds, -margin, -margin);
}

pf::Rect ZCGraphic::computeExtendedBounds() const
{
    pf::Rect knobs = knobBounds();
    if (isRotated())
        knobs = convertRectFromGraphic(knobs);
    // Drawing and knob area turn with the graphic, but marker bounds are joined as they are,
    // without a turn.
    pf::Rect extended = pf::unionRect(rotatedDrawBounds(), knobs);
    if (m_markerCollection)
        extended = pf::unionRect(extended, m_markerCollection->bounds());
    return extended;
}

void ZCGraphic::setCalcExtendedBound(bool flag)
{
    setFlag(CalcExtendedBound, flag);
}

void ZCGraphic::invalidateExtendedBounds()
{
    if (ZCCanvas* canvas = m_canvas.get())
        canvas->invalidateRect(extendedBounds());
}

void ZCGraphic::takeRotationAngle(int degrees)
{
    m_rotationAngle = degrees;
    // Quarter turns get exact values, because computed ones leave tiny remainders such as a sine
    // of 180 degrees that is not quite 0. An angle outside 0 to 359 is kept and goes through the
    // default branch.
    switch (degrees) {
    case 0:
        m_sin = 0, m_cos = 1;
        break;
    case 90:
        m_sin = 1, m_cos = 0;
        break;
    case 180:
        m_sin = 0, m_cos = -1;
        break;
    case 270:
        m_sin = -1, m_cos = 0;
        break;
    default: {
        double radians = degrees * M_PI / 180;
        m_sin = static_cast<float>(std::sin(radians));
        m_cos = static_cast<float>(std::cos(radians));
    }
    }
}

void ZCGraphic::setRotationAngle(int degrees)
{
    // Reduce in a wide type: adding 360 to INT_MIN one step at a time would take forever.
    int angle = static_cast<int>(((static_cast<long long>(degrees) % 360) + 360) % 360);
    if (angle == m_rotationAngle)
        return;
    // Called on both sides of the change, as the old and the new outline cover different areas and
    // both need repainting.
    invalidateExtendedBounds();
    takeRotationAngle(angle);
    setFlag(CalcExtendedBound, true);
    invalidateExtendedBounds();
}

pf::Point ZCGraphic::convertPointToGraphic(pf::Point v) const
{
    if (!isRotated())
        return v;
    // Takes a vector from the centre, not a position, and turns it from the unrotated frame to the
    // canvas. At 90 degrees (10, 0) becomes (0, -10).
    return {v.x * m_cos + v.y * m_sin, v.y * m_cos - v.x * m_sin};
}

pf::Point ZCGraphic::convertPointFromGraphic(pf::Point v) const
{
    if (!isRotated())
        return v;
    // The exact inverse of convertPointToGraphic; at 90 degrees (0, -10) becomes (10, 0).
    return {v.x * m_cos - v.y * m_sin, v.y * m_cos + v.x * m_sin};
}

pf::Rect ZCGraphic::convertRectFromGraphic(const pf::Rect& r) const
{
    if (!isRotated())
        return r;
    pf::Point c = centerPoint();
    pf::Point offset = convertPointFromGraphic({r.midX() - c.x, r.midY() - c.y});
    float w = r.size.width;
    float h = r.size.height;
    // Size of the upright box around the turned rectangle: 100 by 40 at 90 degrees gives 40 by
    // 100. Absolute values are needed because sine and cosine turn negative in other quadrants.
    float width = std::fabs(h * m_sin) + std::fabs(w * m_cos);
    float height = std::fabs(h * m_cos) + std::fabs(w * m_sin);
    return {{c.x + offset.x - width / 2, c.y + offset.y - height / 2}, {width, height}};
}

void ZCGraphic::setHorizontalFlip(bool flip)
{
    // Changes the flag alone. Callers that want the angle mirrored as well use doHorizontalFlip.
    setFlag(HorizontalFlip, flip);
}

void ZCGraphic::setVerticalFlip(bool flip)
{
    setFlag(VerticalFlip, flip);
}

void ZCGraphic::doHorizontalFlip(bool flip)
{
    if (flip == isFlippedHorizontal())
        return;
    if (isRotated())
        setRotationAngle(-(m_rotationAngle % 360));
    setHorizontalFlip(flip);
}

void ZCGraphic::doVerticalFlip(bool flip)
{
    if (flip == isFlippedVertical())
        return;
    if (isRotated())
        setRotationAngle(-(m_rotationAngle % 360));
    setVerticalFlip(flip);
}

void ZCGraphic::relativeHorizontalFlip()
{
    if (ZCGraphic* group = m_ownerGroup.get())
        setRotationAngle(static_cast<int>((2LL * group->rotationAngle() - m_rotationAngle) % 360));
    setHorizontalFlip(!isFlippedHorizontal());
}

void ZCGraphic::relativeVerticalFlip()
{
    if (ZCGraphic* group = m_ownerGroup.get())
        setRotationAngle(static_cast<int>((2LL * group->rotationAngle() - m_rotationAngle) % 360));
    setVerticalFlip(!isFlippedVertical());
}

template <class F> void ZCGraphic::tellDelegates(F message)
{
    // A delegate may remove itself while told.
    std::vector<pf::Ref<pf::Object>> delegates = m_delegates;
    for (const pf::Ref<pf::Object>& object : delegates)
        if (auto* delegate = dynamic_cast<ZCGraphicDelegate*>(object.get()))
            message(*delegate);
}

void ZCGraphic::startMove()
{
    // The flag is set before anyone is told, so whatever listeners draw already omits knobs and
    // markers.
    setFlag(Moving, true);
    sendConnections("graphicWillMove");
    tellDelegates([](ZCGraphicDelegate& d) { d.startMove(); });
}

void ZCGraphic::finishMove()
{
    // Cleared before the messages go out, so a redraw they cause shows knobs and markers again.
    setFlag(Moving, false);
    sendConnections("graphicEndedMove");
    tellDelegates([](ZCGraphicDelegate& d) { d.finishMove(); });
}

void ZCGraphic::startResize()
{
    setFlag(Resizing, true);
    sendConnections("graphicWillResize");
    tellDelegates([](ZCGraphicDelegate& d) { d.startResize(); });
}

void ZCGraphic::finishResize()
{
    setFlag(Resizing, false);
    sendConnections("graphicEndedResize");
    tellDelegates([](ZCGraphicDelegate& d) { d.finishResize(); });
}

void ZCGraphic::startAlign()
{
    // Aligning sets no flag, so unlike a move or resize it does not hide the knobs.
    sendConnections("graphicWillAlign");
    tellDelegates([](ZCGraphicDelegate& d) { d.startAlign(); });
}

void ZCGraphic::finishAlign()
{
    sendConnections("graphicEndedAlign");
    tellDelegates([](ZCGraphicDelegate& d) { d.finishAlign(); });
}

void ZCGraphic::startRotation()
{
    setFlag(Rotating, true);
    tellDelegates([](ZCGraphicDelegate& d) { d.startRotation(); });
}

void ZCGraphic::finishRotation()
{
    setFlag(Rotating, false);
    // Knobs and markers were left out during the rotation and have to be painted again now that
    // the flag is clear.
    invalidateExtendedBounds();
    tellDelegates([](ZCGraphicDelegate& d) { d.finishRotation(); });
}

bool ZCGraphic::startCopyWithArray(std::vector<pf::Ref<ZCGraphic>>& array)
{
    // Compares by identity. False tells the caller that this graphic had already been collected.
    if (std::ranges::any_of(array, [this](const pf::Ref<ZCGraphic>& g) { return g.get() == this; }))
        return false;
    array.emplace_back(this);
    return true;
}

bool ZCGraphic::startDeleteWithSet(pf::MutableSet& set)
{
    // A member of a group is not collected on its own. The set doubles as the record of visited
    // graphics.
    if (m_ownerGroup || set.containsObject(*this))
        return false;
    // Added before following the connections, so lines attached to one another in a circle end at
    // the test above and not in endless recursion.
    set.addObject(pf::Ref<pf::Object>(this));
    std::vector<pf::Ref<ZCGraphic>> connections = m_connections;
    // A line attached here is collected for deletion too, and through it the lines attached to
    // that line.
    for (const pf::Ref<ZCGraphic>& vertex : connections)
        if (auto* attached = dynamic_cast<ZCAttachedVertex*>(vertex.get()))
            if (ZCGraphic* line = attached->ownerLine())
                line->startDeleteWithSet(set);
    return true;
}

void ZCGraphic::addConnection(ZCGraphic& vertex)
{
    if (!dynamic_cast<ZCAttachedVertex*>(&vertex))
        pf::raise(pf::InvalidArgumentException, "%@ is not a vertex", &vertex);
    // A vertex is held once however often it is added, so one removeConnection undoes it.
    if (std::ranges::none_of(m_connections, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &vertex; }))
        m_connections.emplace_back(&vertex);
}

void ZCGraphic::removeConnection(ZCGraphic& vertex)
{
    std::erase_if(m_connections, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &vertex; });
}

void ZCGraphic::sendConnections(pf::Selector selector)
{
    // A vertex may attach or detach itself in response, which would disturb a loop over the member
    // itself.
    std::vector<pf::Ref<ZCGraphic>> connections = m_connections;
    for (const pf::Ref<ZCGraphic>& vertex : connections)
        vertex->perform(selector);
}

pf::Point ZCGraphic::pointForConnection(ZCGraphic& vertex) const
{
    auto* attached = dynamic_cast<ZCAttachedVertex*>(&vertex);
    float position = attached ? attached->position() : 0;
    ZCGraphic* line = attached ? attached->ownerLine() : nullptr;
    // A position of exactly -1 asks for the place where the ray towards the other end's graphic
    // leaves the frame. Other positions go to pointForPosition.
    if (line && position == -1.0f) {
        pf::Point c = centerPoint();
        ZCGraphic* other = attached->graphicForSlope();
        pf::Point o = other ? other->centerPoint() : c;
        pf::Point d{o.x - c.x, o.y - c.y};
        float slope;
        // A vertical ray has no finite slope, so a very steep one stands in, with its sign
        // following the direction.
        if (d.x == 0)
            slope = d.y < 0 ? -1000000.0f : 1000000.0f;
        else
            slope = d.y / d.x;
        return findCrossing(slope, d);
    }
    return pointForPosition(position);
}

pf::Point ZCGraphic::findCrossing(float slope, pf::Point d) const
{
    float hw = m_bounds.size.width / 2;
    float hh = m_bounds.size.height / 2;
    pf::Point c = centerPoint();
    // `t` is how far the ray rises on its way to a side edge. For a frame at (0, 0) sized 100 by
    // 50, slope 0.2 towards the right gives 10, below the half height 25, so it leaves at (100,
    // 35). Slope 2 with a positive d.y gives 100, so it leaves through the maxY edge at (62.5,
    // 50).
    float t = hw * slope;
    if (std::fabs(t) < hh)
        return d.x >= 0 ? pf::Point{m_bounds.maxX(), c.y + t} : pf::Point{m_bounds.minX(), c.y - t};
    // A flat ray through a frame without height: hh / slope would be 0 / 0.
    if (slope == 0)
        return {d.x >= 0 ? m_bounds.maxX() : m_bounds.minX(), c.y};
    float u = hh / slope;
    if (!std::isfinite(u))
        u = 0;
    return d.y >= 0 ? pf::Point{c.x + u, m_bounds.maxY()} : pf::Point{c.x - u, m_bounds.minY()};
}

void ZCGraphic::updateConnection(ZCGraphic& vertex)
{
    pf::Point point = pointForConnection(vertex);
    auto* attached = dynamic_cast<ZCAttachedVertex*>(&vertex);
    // A point that has not moved stops here, so an update does not run on through lines that are
    // already right.
    if (point == vertex.centerPoint() || !attached)
        return;
    attached->setPoint(point);
    // A line end that others are attached to is a junction: their lines follow it, or they would
    // keep a place that only a later update of theirs gives up. Junctions of junctions end somewhere.
    static int depth = 0;
    // The counter is shared by all graphics and so measures the whole nested chain. The vertex
    // itself has been moved by now; only the passing on stops.
    if (depth > 32)
        return;
    ++depth;
    // Counts down in a destructor, so an exception from a line's update leaves the counter
    // correct.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    for (const pf::Ref<ZCGraphic>& end : std::vector(vertex.connections()))
        if (auto* other = dynamic_cast<ZCAttachedVertex*>(end.get()))
            if (ZCGraphic* line = other->ownerLine())
                line->update();
}

void ZCGraphic::addDelegate(pf::Object& delegate)
{
    if (!dynamic_cast<ZCGraphicDelegate*>(&delegate))
        pf::raise(pf::InvalidArgumentException, "%@ is not a graphic delegate", &delegate);
    // Adding a delegate twice has no effect, so it is told once per event. It is held by reference
    // until removeDelegate.
    if (std::ranges::none_of(m_delegates, [&](const pf::Ref<pf::Object>& d) { return d.get() == &delegate; }))
        m_delegates.emplace_back(&delegate);
}

void ZCGraphic::removeDelegate(pf::Object& delegate)
{
    std::erase_if(m_delegates, [&](const pf::Ref<pf::Object>& d) { return d.get() == &delegate; });
}

void ZCGraphic::postBoundsDidChange()
{
    // Markers are moved first, so delegates find them at their new places.
    positionMarkerCollection();
    if (!m_delegates.empty())
        tellDelegates([this](ZCGraphicDelegate& d) { d.graphicBoundsDidChange(*this); });
}

void ZCGraphic::setMarkerCollection(ZCMarkerCollection* collection)
{
    // Does not position the new markers; that happens at the next change of bounds or on a call to
    // positionMarkerCollection.
    m_markerCollection = collection;
}

void ZCGraphic::createMarkerCollection()
{
    // An existing collection is kept, so repeated calls do not lose its markers.
    if (!m_markerCollection)
        m_markerCollection = ZCMarkerCollection::collectionWithCanvas(canvas());
}

void ZCGraphic::positionMarkerCollection()
{
    if (m_markerCollection)
        m_markerCollection->positionFor(*this);
}

int ZCGraphic::compareOriginX(const ZCGraphic& other) const
{
    pf::Rect mine = frameBounds();
    pf::Rect theirs = other.frameBounds();
    // Compares the upright outlines, so rotated graphics sort by what is seen. Equal x values are
    // decided by y.
    int order = compareFloats(mine.origin.x, theirs.origin.x);
    return order ? order : compareFloats(mine.origin.y, theirs.origin.y);
}

int ZCGraphic::compareOriginY(const ZCGraphic& other) const
{
    pf::Rect mine = frameBounds();
    pf::Rect theirs = other.frameBounds();
    int order = compareFloats(mine.origin.y, theirs.origin.y);
    return order ? order : compareFloats(mine.origin.x, theirs.origin.x);
}

int ZCGraphic::compareUniqueID(const ZCGraphic& other) const
{
    // Compares directly and does not subtract, which could overflow for identifiers of opposite
    // sign.
    if (other.m_uniqueID > m_uniqueID)
        return -1;
    return other.m_uniqueID < m_uniqueID ? 1 : 0;
}

void ZCGraphic::storeBounds(const pf::Rect& bounds)
{
    // Stores the frame like setBounds but moves no markers and tells no delegates. Here even an
    // empty size uses up FirstSetBounds and becomes the original size.
    m_bounds = bounds;
    setFlag(CalcExtendedBound, true);
    if (m_flags & FirstSetBounds) {
        m_originalSize = bounds.size;
        setFlag(FirstSetBounds, false);
    }
}
