/*
 * Makes one graphic out of an ordered list of others, some of which may be groups themselves, and
 * passes moves, resizes, flips, rotations, drawing and deletion on to them. findBounds derives the
 * group's bounds from the components, while setBounds goes the other way and scales the components
 * to fit. The list runs from front to back, for drawing as for hit testing. Code that fills
 * m_components must also set the owner group, since each component points back at its group.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Set.h>

namespace {

pf::Point centre(const pf::Rect& r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

} // namespace

PF_DEFINE_CLASS(ZCGroup, ZCGraphic);

// Builds one graphic for each dictionary under "components". Entries of another type are skipped,
// and an entry whose class is not found becomes a plain ZCGraphic.
void ZCGroup::initWithCanvas(ZCCanvas* canvas, bool assign, const pf::Dictionary& d)
{
    ZCGraphic::initWithCanvas(canvas, assign, d);
    std::vector<pf::Ref<ZCGraphic>> components;
    if (auto* archived = dynamic_cast<pf::Array*>(objectForKey(d, "components", nullptr)))
        for (const pf::Ref<pf::Object>& entry : *archived) {
            auto* sub = dynamic_cast<pf::Dictionary*>(entry.get());
            if (!sub)
                continue;
            const pf::Class* c = ZCGraphic::classForDictionary(*sub);
            components.push_back(
                ZCGraphic::graphicOfClass(c ? *c : ZCGraphic::classObject(), canvas, assign, *sub));
        }
    // Copied before the list is moved away: awakeWithIdentifier empties this second list while
    // m_components stays whole.
    m_asleep = components;
    setList(std::move(components));
}

// Can be called repeatedly: components that report true leave m_asleep, so a later call tries just
// the rest. The base part follows once none are left.
bool ZCGroup::awakeWithIdentifier(ZGObjectIdentifier& map)
{
    std::erase_if(m_asleep, [&](const pf::Ref<ZCGraphic>& c) { return c->awakeWithIdentifier(map); });
    if (!m_asleep.empty())
        return false;
    // Lines of the group know their corners only now.
    findBounds();
    return ZCGraphic::awakeWithIdentifier(map);
}

pf::Ref<pf::MutableDictionary> ZCGroup::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCGraphic::archiveDictionary();
    std::vector<pf::Ref<pf::Object>> components;
    components.reserve(m_components.size());
    for (const pf::Ref<ZCGraphic>& c : m_components)
        components.emplace_back(c->archiveDictionary());
    d->setObject(pf::Array::make(std::move(components)), "components");
    return d;
}

// Writes the base part, a count and then the components. initWithCoder reads in this same order,
// so the two must change together.
void ZCGroup::encodeWithCoder(pf::Coder& coder) const
{
    ZCGraphic::encodeWithCoder(coder);
    coder.encodeInt(static_cast<std::int64_t>(m_components.size()));
    for (const pf::Ref<ZCGraphic>& c : m_components)
        coder.encodeObject(c.get());
}

void ZCGroup::initWithCoder(pf::Coder& coder)
{
    ZCGraphic::initWithCoder(coder);
    std::int64_t count = coder.decodeInt();
    m_components.clear();
    for (std::int64_t i = 0; i < count; ++i)
        if (pf::Ref<ZCGraphic> c = coder.decodeObjectOf<ZCGraphic>())
            m_components.push_back(c);
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->setOwnerGroup(this);
}

void ZCGroup::setList(std::vector<pf::Ref<ZCGraphic>> components)
{
    m_components = std::move(components);
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->setOwnerGroup(this);
    findBounds();
}

void ZCGroup::findBounds()
{
    // The components of a turned group already stand at an angle, so a union of their boxes would
    // not be the bounds that go with it.
    if (isRotated())
        return;
    pf::Rect all;
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        // Its frame is no place: taken in, it would stretch the group to wherever it says.
        if (!c->hasExtent())
            continue;
        pf::Rect box = c->groupComponentBounds();
        // Lines and points have no width or height of their own.
        if (box.size.width == 0)
            box.size.width = 1;
        if (box.size.height == 0)
            box.size.height = 1;
        all = pf::unionRect(all, box);
    }
    storeBounds(all);
}

bool ZCGroup::hasExtent() const
{
    return std::ranges::any_of(m_components, [](const pf::Ref<ZCGraphic>& c) { return c->hasExtent(); });
}

void ZCGroup::setBounds(const pf::Rect& r)
{
    pf::Rect old = bounds();
    ZCGraphic::setBounds(r);
    repositionComponents(old);
}

// Moves the components from the old bounds o to the present ones by scaling their sizes and their
// distances from the centre. Take an unrotated group at the origin going from 100 by 50 to 200 by
// 50: sx is 2 and sy is 1. A component 20 by 10 centred on (30, 25) lies 20 left of the old
// centre, so it goes 40 left of the new one, to (60, 25), and becomes 40 by 10.
void ZCGroup::repositionComponents(const pf::Rect& o)
{
    if (m_components.empty())
        return;
    pf::Rect n = bounds();
    if (n.size.width == 0 && n.size.height == 0 && m_components.size() == 1) {
        m_components[0]->setBounds(n);
        return;
    }
    // Scaling to a zero side would flatten the components, and no later factor could restore their
    // sizes, so the old bounds return instead.
    if (n.size.width == 0 || n.size.height == 0) {
        storeBounds(o);
        return;
    }
    if (pf::equalRects(n, o))
        return;
    float sx = o.size.width == 0 ? 1 : n.size.width / o.size.width;
    float sy = o.size.height == 0 ? 1 : n.size.height / o.size.height;
    pf::Point co = centre(o);
    pf::Point cn = centre(n);
    for (const pf::Ref<ZCGraphic>& c : std::vector(m_components)) {
        pf::Rect b = c->groupComponentBounds();
        pf::Point bc = centre(b);
        // Scaling happens in the group's own axes, between the two conversions, so a rotated group
        // stretches along its own sides and not the canvas's.
        pf::Point d = convertPointFromGraphic({bc.x - co.x, bc.y - co.y});
        pf::Point offset = convertPointToGraphic({sx * d.x, sy * d.y});
        pf::Size size{sx * b.size.width, sy * b.size.height};
        pf::Rect box{{cn.x + offset.x - size.width / 2, cn.y + offset.y - size.height / 2}, size};
        c->setGroupComponentBounds(box, b);
    }
}

// Works in two directions. From a source with components it records their places in m_places; from
// a source without components, which then serves as a holder of recorded places, it puts this
// group's components back. A source that is not a ZCGroup makes the cast throw.
void ZCGroup::copyValuesFrom(const pf::Object& source)
{
    const auto& other = dynamic_cast<const ZCGroup&>(source);
    ZCGraphic::copyValuesFrom(source);
    if (!other.m_components.empty()) {
        m_places.clear();
        other.collectPlaces(m_places);
        return;
    }
    // Collected just for its length: restorePlaces indexes the recorded list without a check, so
    // both must have the same number of entries.
    std::vector<Place> now;
    collectPlaces(now);
    if (now.empty() || now.size() != other.m_places.size())
        return;
    std::size_t next = 0;
    restorePlaces(other.m_places, next);
}

// Lists each group ahead of its members: A, then G holding B and C, then D give A, G, B, C, D.
// restorePlaces relies on this order.
void ZCGroup::collectPlaces(std::vector<Place>& places) const
{
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        Place place{c->bounds(), {}};
        if (auto* line = dynamic_cast<ZCLineGraphic*>(c.get()))
            for (const pf::Ref<ZCVertex>& corner : line->corners())
                place.corners.push_back(corner->point());
        places.push_back(std::move(place));
        if (auto* group = dynamic_cast<ZCGroup*>(c.get()))
            group->collectPlaces(places);
    }
}

// The index is shared through the recursion, so a nested group carries on where its parent
// stopped. A group gets its own frame first, which can rescale its members, and the members then
// get their exact places.
void ZCGroup::restorePlaces(const std::vector<Place>& places, std::size_t& next)
{
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        const Place& place = places[next++];
        auto* line = dynamic_cast<ZCLineGraphic*>(c.get());
        if (line && line->cornerCount() == place.corners.size()) {
            for (std::size_t i = 0; i < place.corners.size(); ++i)
                line->cornerAtIndex(i).setPoint(place.corners[i]);
            line->update();
        } else if (!line && !pf::equalRects(c->bounds(), place.frame)) {
            c->setBounds(place.frame);
        }
        if (auto* group = dynamic_cast<ZCGroup*>(c.get()))
            group->restorePlaces(places, next);
    }
}

void ZCGroup::setCanvas(ZCCanvas* canvas)
{
    ZCGraphic::setCanvas(canvas);
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->setCanvas(canvas);
}

void ZCGroup::reassignUniqueID()
{
    ZCGraphic::reassignUniqueID();
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->reassignUniqueID();
}

// Mirrors the component centres about the group's centre, then flips each component in itself.
// With the centre at x 50, a component at 30 goes to 30 - 2 * (30 - 50) = 70.
void ZCGroup::flipComponents(bool horizontal)
{
    pf::Point c = centerPoint();
    for (const pf::Ref<ZCGraphic>& component : m_components) {
        pf::Point p = component->centerPoint();
        if (isRotated()) {
            pf::Point v = convertPointFromGraphic({p.x - c.x, p.y - c.y});
            p = {c.x + v.x, c.y + v.y};
        }
        if (horizontal)
            p.x -= 2 * (p.x - c.x);
        else
            p.y -= 2 * (p.y - c.y);
        if (isRotated()) {
            pf::Point v = convertPointToGraphic({p.x - c.x, p.y - c.y});
            p = {c.x + v.x, c.y + v.y};
        }
        component->centerAt(p);
        if (horizontal)
            component->relativeHorizontalFlip();
        else
            component->relativeVerticalFlip();
    }
    updateLines();
}

// The early return matters: mirroring the components again for a flag that is already set would
// turn them back while the flag stayed the same.
void ZCGroup::setHorizontalFlip(bool flip)
{
    if (flip == isFlippedHorizontal())
        return;
    flipComponents(true);
    ZCGraphic::setHorizontalFlip(flip);
}

void ZCGroup::setVerticalFlip(bool flip)
{
    if (flip == isFlippedVertical())
        return;
    flipComponents(false);
    ZCGraphic::setVerticalFlip(flip);
}

void ZCGroup::setRotationAngle(int degrees)
{
    int delta = degrees - rotationAngle();
    if (delta == 0)
        return;
    pf::Point c = centerPoint();
    // During the loop the group's angle is just the difference, so that convertPointToGraphic
    // turns by that much: 15 degrees when going from 30 to 45. The final call stores the real
    // angle.
    ZCGraphic::setRotationAngle(delta);
    for (const pf::Ref<ZCGraphic>& component : m_components) {
        pf::Point p = component->centerPoint();
        pf::Point v = convertPointToGraphic({p.x - c.x, p.y - c.y});
        component->centerAt({c.x + v.x, c.y + v.y});
        component->setRotationAngle(component->rotationAngle() + delta);
    }
    updateLines();
    ZCGraphic::setRotationAngle(degrees);
}

void ZCGroup::updateLines()
{
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        if (c->isKindOf(ZCLineGraphic::classObject()))
            c->update();
        else if (auto* group = dynamic_cast<ZCGroup*>(c.get()))
            group->updateLines();
    }
}

// Goes through the list backwards, so the first component ends up on top, in keeping with
// itemAtPoint, which asks the first one first.
void ZCGroup::draw(const pf::Rect& damaged)
{
    if (pf::isEmptyRect(pf::intersectionRect(extendedBounds(), damaged)))
        return;
    for (auto c = m_components.rbegin(); c != m_components.rend(); ++c)
        (*c)->draw(damaged);
}

pf::Rect ZCGroup::computeExtendedBounds() const
{
    pf::Rect r = knobBounds();
    if (isRotated())
        r = convertRectFromGraphic(r);
    for (const pf::Ref<ZCGraphic>& c : m_components)
        r = pf::unionRect(r, c->extendedBounds());
    if (ZCMarkerCollection* markers = markerCollection())
        r = pf::unionRect(r, markers->bounds());
    return r;
}

bool ZCGroup::hit(pf::Point p) const
{
    if (!ZCGraphic::hit(p))
        return false;
    for (const pf::Ref<ZCGraphic>& c : m_components)
        if (c->hit(p))
            return true;
    return false;
}

// The group's own knobs win over its components. A component's row is changed to suit the group's
// selection: its knob becomes SelectedConnectableBody, and then UnselectedConnectableBody if the
// group is not selected.
ZCGraphic::Hit ZCGroup::itemAtPoint(pf::Point p, bool selected)
{
    Hit answer;
    int knob = knobHit(p, selected);
    if (knob >= 1) {
        answer.row = ZCHitRow::Knob;
        answer.knob = knob;
        return answer;
    }
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        Hit inner = c->itemAtPoint(p, selected);
        if (inner.row == ZCHitRow::Nothing)
            continue;
        int row = inner.row == ZCHitRow::Knob ? ZCHitRow::SelectedConnectableBody : inner.row;
        if (!selected) {
            if (row == ZCHitRow::SelectedConnectableBody)
                row = ZCHitRow::UnselectedConnectableBody;
            else if (row == ZCHitRow::SelectedBody)
                row = ZCHitRow::UnselectedBody;
        } else {
            if (row == ZCHitRow::UnselectedConnectableBody)
                row = ZCHitRow::SelectedConnectableBody;
            else if (row == ZCHitRow::UnselectedBody)
                row = ZCHitRow::SelectedBody;
        }
        // Remembered for editText and doubleClick, which go to the component last hit.
        m_hitGraphic = c.get();
        inner.row = row;
        return inner;
    }
    return answer;
}

bool ZCGroup::setResizeBounds(const pf::Rect& r, bool hFlip, bool vFlip)
{
    if (!(r.size.width > 1 && r.size.height > 1))
        return false;
    return ZCGraphic::setResizeBounds(r, hFlip, vFlip);
}

float ZCGroup::naturalAspectRatio() const
{
    pf::Size s = originalSize();
    return s.height == 0 ? 1.0f : s.width / s.height;
}

void ZCGroup::editText(pf::Object* event)
{
    if (ZCGraphic* g = m_hitGraphic.get())
        g->editText(event);
}

void ZCGroup::doubleClick(pf::Object* event)
{
    if (ZCGraphic* g = m_hitGraphic.get())
        g->doubleClick(event);
}

void ZCGroup::sendConnections(pf::Selector selector)
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->sendConnections(selector);
}

// The start methods tell the group first and then its components. The finish methods go the other
// way round, closing in the reverse of the opening order.
void ZCGroup::startMove()
{
    ZCGraphic::startMove();
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->startMove();
}

void ZCGroup::startResize()
{
    ZCGraphic::startResize();
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->startResize();
}

void ZCGroup::startAlign()
{
    ZCGraphic::startAlign();
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->startAlign();
}

void ZCGroup::startRotation()
{
    ZCGraphic::startRotation();
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->startRotation();
}

void ZCGroup::finishMove()
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->finishMove();
    ZCGraphic::finishMove();
}

void ZCGroup::finishResize()
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->finishResize();
    ZCGraphic::finishResize();
}

void ZCGroup::finishAlign()
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->finishAlign();
    ZCGraphic::finishAlign();
}

void ZCGroup::finishRotation()
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->finishRotation();
    ZCGraphic::finishRotation();
}

bool ZCGroup::startDeleteWithSet(pf::MutableSet& set)
{
    if (!ZCGraphic::startDeleteWithSet(set))
        return false;
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->startDeleteWithSet(set);
    collectLinesToDelete(set, *this);
    return true;
}

// The lines from outside attached to the members go with them, as with a graphic deleted on its
// own: left behind, they would be attached to what is no longer on the canvas.
void ZCGroup::collectLinesToDelete(pf::MutableSet& set, const ZCGroup& leaving) const
{
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        // The copy keeps the loop valid if a deletion changes the connections. Ends within
        // leaving, at whatever depth, are passed over because their lines are not from outside.
        for (const pf::Ref<ZCGraphic>& end : std::vector(c->connections()))
            if (auto* vertex = dynamic_cast<ZCVertex*>(end.get()); vertex && !vertex->isPartOf(leaving))
                if (ZCGraphic* line = vertex->ownerLine())
                    line->startDeleteWithSet(set);
        if (auto* inner = dynamic_cast<ZCGroup*>(c.get()))
            inner->collectLinesToDelete(set, leaving);
    }
}

void ZCGroup::deleteGraphic()
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->deleteGraphic();
    ZCGraphic::deleteGraphic();
}

void ZCGroup::undelete()
{
    for (const pf::Ref<ZCGraphic>& c : m_components)
        c->undelete();
    ZCGraphic::undelete();
}

void ZCGroup::adoptComponents()
{
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        c->setOwnerGroup(this);
        if (auto* inner = dynamic_cast<ZCGroup*>(c.get()))
            inner->adoptComponents();
    }
}

void ZCGroup::addInChange(CMExistenceChange& change)
{
    ZCGraphic::addInChange(change);
    // Redoing a grouping takes the inner groups off the canvas before this one comes back.
    adoptComponents();
    attachComponentLines();
}

// The components left the canvas to join the group, which let go of the line ends attached to them,
// of the corners of their lines and of the graphics their own ends are attached to; in the group
// all of these stay as they were.
void ZCGroup::attachComponentLines()
{
    for (const pf::Ref<ZCGraphic>& c : m_components) {
        if (auto* line = dynamic_cast<ZCLineGraphic*>(c.get()))
            for (const pf::Ref<ZCVertex>& corner : line->corners())
                corner->setOwnerLine(line);
        if (auto* vertex = dynamic_cast<ZCVertex*>(c.get()))
            if (ZCGraphic* g = vertex->graphic())
                g->addConnection(*vertex);
        // An end that has a graphic keeps it; the others are attached here. The copy keeps the
        // loop valid if attaching alters the connections.
        for (const pf::Ref<ZCGraphic>& end : std::vector(c->connections()))
            if (auto* vertex = dynamic_cast<ZCVertex*>(end.get()); vertex && !vertex->graphic())
                vertex->attachToGraphic(*c);
        if (auto* inner = dynamic_cast<ZCGroup*>(c.get()))
            inner->attachComponentLines();
    }
}

// Just an outermost group lets go of its components. Within another group they keep their owner;
// for the others addInChange sets it again.
void ZCGroup::removeInChange(CMExistenceChange& change)
{
    if (!ownerGroup())
        for (const pf::Ref<ZCGraphic>& c : m_components)
            c->setOwnerGroup(nullptr);
    ZCGraphic::removeInChange(change);
}
