/*
 * Keeps a line as an ordered list of vertex objects, running from the tail, first, to the head,
 * last. A separate path object for the chosen shape is computed from the corners and serves
 * drawing, hit testing and bounds. update refreshes the attached ends and then the path, while
 * refreshPath catches corners that moved since. Keyed archives name the corners by identifier and
 * resolve them in awakeWithIdentifier, once the other objects can be looked up; coder archives
 * hold the vertices themselves. Vertices point back to the line that owns them, and the methods
 * that add, load or restore corners set that pointer.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCConnection.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLinePath.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <editledger/CMChangeScope.h>
#include <editledger/CMObjectChange.h>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/PS.h>
#include <pf/Set.h>
#include <pf/String.h>
#include <string>

namespace {

// A name's place in the table is its value, so the order has to follow the shape constants; the
// same holds for the end types below.
constexpr std::string_view LineShapeNames[] = {"Curved", "Straight", "Orthogonal"};
constexpr std::string_view EndTypeNames[] = {"None", "Arrow", "Two Arrow", "Dot", "Hollow Arrow", "Solid Dot",
    "Solid Diamond", "Hollow Diamond", "Hollow Diamond Hollow Dot", "Hollow Diamond Solid Dot"};

pf::Point minus(pf::Point a, pf::Point b)
{
    return {a.x - b.x, a.y - b.y};
}

float length(pf::Point v)
{
    return std::hypot(v.x, v.y);
}

// An identifier of a list: a number, or its text when the list came from a property list file.
std::int32_t identifierValue(const pf::Object* entry)
{
    if (auto* number = dynamic_cast<const pf::Number*>(entry))
        return number->intValue();
    // Text that does not start with a number gives 0, as does any other kind of entry.
    if (auto* text = dynamic_cast<const pf::String*>(entry))
        return static_cast<std::int32_t>(std::strtol(std::string(text->view()).c_str(), nullptr, 10));
    return 0;
}

// A cast to a reference throws when the object is not a line, so callers need no null test.
const ZCLineGraphic& asLine(const pf::Object& object)
{
    return dynamic_cast<const ZCLineGraphic&>(object);
}

} // namespace

// ZCLineStyle

PF_DEFINE_CLASS(ZCLineStyle, ZCGraphicStyle);

pf::Color& ZCLineStyle::lineColor() const
{
    return shouldUseDraft() ? pf::Color::black() : frameColor();
}

// ZCLineGraphic: class, archive

ZCLineGraphic::ZCLineGraphic()
    : m_lineStyle(pf::make<ZCLineStyle>())
{
}

ZCLineGraphic::~ZCLineGraphic() = default;

PF_DEFINE_CLASS(ZCLineGraphic, ZCGraphic);

std::span<const std::string_view> ZCLineGraphic::lineShapeStringTable()
{
    return LineShapeNames;
}

std::span<const std::string_view> ZCLineGraphic::endTypeStringTable()
{
    return EndTypeNames;
}

void ZCLineGraphic::initWithCanvas(ZCCanvas* canvas, bool assign, const pf::Dictionary& d)
{
    ZCGraphic::initWithCanvas(canvas, assign, d);
    // The style's keys lie in the line's own dictionary.
    m_lineStyle = ZCGraphicStyle::graphicStyleWithDictionary<ZCLineStyle>(d);
    m_lineShape = enumForKey(d, "lineShape", LineShapeNames, Straight);
    m_headType = enumForKey(d, "headType", EndTypeNames, 0);
    m_tailType = enumForKey(d, "tailType", EndTypeNames, 0);
    m_corners.clear();
    m_line = nullptr;
    // Only the identifiers are kept for now. The vertices they name are looked up later, in
    // awakeWithIdentifier.
    m_cornerIDs.clear();
    if (auto* ids = dynamic_cast<pf::Array*>(objectForKey(d, "corners", nullptr)))
        for (const pf::Ref<pf::Object>& entry : *ids)
            m_cornerIDs.push_back(identifierValue(entry.get()));
    m_preconnection = nullptr;
    m_postconnection = nullptr;
    // Compared by address: this is the shared empty dictionary of a line that is not read from an
    // archive, so there are no connection records to look for.
    if (&d == &nilDictionary())
        return;
    if (auto* pre = dynamic_cast<pf::Dictionary*>(objectForKey(d, "preconnection", nullptr)))
        m_preconnection = ZCConnection::connectionWithLineGraphic(*this, *pre);
    if (auto* post = dynamic_cast<pf::Dictionary*>(objectForKey(d, "postconnection", nullptr)))
        m_postconnection = ZCConnection::connectionWithLineGraphic(*this, *post);
}

bool ZCLineGraphic::awakeWithIdentifier(ZGObjectIdentifier& map)
{
    // The list is emptied before use, so that waking a second time adds no corners.
    std::vector<std::int32_t> ids = std::move(m_cornerIDs);
    m_cornerIDs.clear();
    for (std::int32_t id : ids) {
        auto* vertex = dynamic_cast<ZCVertex*>(map.objectForIdentifier(id));
        // An identifier that names nothing, or something other than a vertex, fails the load
        // instead of leaving a line with a corner short.
        if (!vertex)
            pf::raise(pf::InvalidArgumentException, "Corner %d of line %d is not a vertex", id, uniqueID());
        // A corner belongs to one line, once: the first line read that names it keeps it, so that
        // every read of the same archive gives it the same owner, and a corner named twice is taken
        // at its first place.
        if (ZCLineGraphic* holder = vertex->line(); holder && holder->containsCorner(*vertex))
            continue;
        addCorner(*vertex);
    }
    update();
    ZCGraphic::awakeWithIdentifier(map);
    // The old form described each end by a connection record; it becomes the end vertex's
    // attachment.
    auto convert = [&](pf::Ref<ZCConnection>& connection, ZCVertex* end, bool head) {
        if (!connection)
            return;
        // The record is taken out of the member first, so the line no longer holds it once the
        // attachment is made.
        pf::Ref<ZCConnection> taken = std::move(connection);
        connection = nullptr;
        ZCGraphic* target = taken->graphic();
        pf::Ref<ZCVertex> junction;
        if (taken->isConnectionToVertex()) {
            // A connection to a vertex has no graphic that can serve as target, so a new junction
            // vertex is made for it and put on the canvas, if there is one, at index 0.
            junction = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas());
            if (ZCCanvas* c = canvas())
                c->insertGraphic(*junction, 0);
            target = junction.get();
        }
        if (head)
            setHeadType(taken->endType());
        else
            setTailType(taken->endType());
        if (!end)
            return;
        end->setPosition(taken->position());
        // An end that is itself part of the target is not attached to it, which would tie the
        // graphic to itself.
        if (target && end->isPartOf(*target))
            target = nullptr;
        if (head) {
            end->attachTo(target);
        } else {
            end->setGraphic(target);
            // A tail that woke before the line would never attach itself.
            if (ZCCanvas* c = canvas(); !c || c->graphicIsAwake(*end)) {
                // The pointer is cleared again so that attachTo starts from an unattached vertex.
                end->setGraphic(nullptr);
                end->attachTo(target);
            }
        }
    };
    // The first record belongs to the head, the last corner, and the second to the tail.
    convert(m_preconnection, headVertex(), true);
    convert(m_postconnection, tailVertex(), false);
    return true;
}

// Writes the style's keys into the line's own dictionary, where initWithCanvas looks for them, and
// the corners as identifiers. No connection records are written: the attachments belong to the end
// vertices.
pf::Ref<pf::MutableDictionary> ZCLineGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCGraphic::archiveDictionary();
    setEnum(*d, m_lineShape, "lineShape", LineShapeNames, Straight);
    setEnum(*d, m_headType, "headType", EndTypeNames, 0);
    setEnum(*d, m_tailType, "tailType", EndTypeNames, 0);
    d->addEntriesFromDictionary(*m_lineStyle->archiveDictionary());
    pf::Ref<pf::MutableArray> ids = pf::MutableArray::make();
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        ids->addObject(pf::Number::withInt(corner->uniqueID()));
    d->setObject(ids, "corners");
    return d;
}

// The number of corners goes first because initWithCoder needs it to know how many objects to
// read. The order of the calls has to match there.
void ZCLineGraphic::encodeWithCoder(pf::Coder& coder) const
{
    ZCGraphic::encodeWithCoder(coder);
    coder.encodeInt(static_cast<std::int64_t>(m_corners.size()));
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        coder.encodeObject(corner.get());
    coder.encodeObject(m_lineStyle.get());
    coder.encodeInt(m_headType);
    coder.encodeInt(m_tailType);
}

void ZCLineGraphic::initWithCoder(pf::Coder& coder)
{
    ZCGraphic::initWithCoder(coder);
    std::int64_t count = coder.decodeInt();
    m_corners.clear();
    // A corner that does not decode to a vertex is left out, so the line can end up with fewer
    // corners than the count says.
    for (std::int64_t i = 0; i < count; ++i)
        if (pf::Ref<ZCVertex> corner = coder.decodeObjectOf<ZCVertex>())
            m_corners.push_back(corner);
    // Without a usable style in the archive the one made by the constructor stays.
    if (pf::Ref<ZCLineStyle> style = coder.decodeObjectOf<ZCLineStyle>())
        m_lineStyle = style;
    m_headType = coder.decodeInt32();
    m_tailType = coder.decodeInt32();
    // Owners are set before update, which already works with the end vertices.
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        corner->setOwnerLine(this);
    update();
}

// Corners

void ZCLineGraphic::addCorner(ZCVertex& vertex)
{
    // Appends at the head end. The path is not recomputed here, so a caller that adds several
    // corners calls update once at the end.
    m_corners.emplace_back(&vertex);
    vertex.setOwnerLine(this);
}

// An index equal to the number of corners appends; a larger one raises. The path is left as it is,
// and refreshPath notices the changed count.
void ZCLineGraphic::insertCorner(ZCVertex& vertex, std::size_t index)
{
    if (index > m_corners.size())
        pf::raise(pf::RangeException, "Corner index %zu beyond %zu", index, m_corners.size());
    m_corners.insert(m_corners.begin() + static_cast<std::ptrdiff_t>(index), pf::Ref<ZCVertex>(&vertex));
    vertex.setOwnerLine(this);
}

// A vertex that is not on this line is ignored, unlike a bad index in removeCornerAtIndex, which
// raises.
void ZCLineGraphic::removeCorner(ZCVertex& vertex)
{
    std::size_t index = indexOfCorner(vertex);
    if (index != NotFound)
        removeCornerAtIndex(index);
}

void ZCLineGraphic::removeCornerAtIndex(std::size_t index)
{
    if (index >= m_corners.size())
        pf::raise(pf::RangeException, "Corner index %zu beyond %zu", index, m_corners.size());
    // Only the list changes: the vertex still names this line as its owner. That is why
    // awakeWithIdentifier also asks the owner whether it contains the vertex.
    m_corners.erase(m_corners.begin() + static_cast<std::ptrdiff_t>(index));
}

ZCVertex& ZCLineGraphic::cornerAtIndex(std::size_t index) const
{
    if (index >= m_corners.size())
        pf::raise(pf::RangeException, "Corner index %zu beyond %zu", index, m_corners.size());
    return *m_corners[index];
}

// Looks for the very same object, not for a vertex at the same place, and answers NotFound when it
// is absent.
std::size_t ZCLineGraphic::indexOfCorner(const ZCVertex& vertex) const
{
    auto found
        = std::ranges::find_if(m_corners, [&](const pf::Ref<ZCVertex>& c) { return c.get() == &vertex; });
    return found == m_corners.end() ? NotFound : static_cast<std::size_t>(found - m_corners.begin());
}

// The tail is the first corner and the head the last. On a line with one corner both are the same
// vertex, and on an empty line both are null.
ZCVertex* ZCLineGraphic::tailVertex() const
{
    return m_corners.empty() ? nullptr : m_corners.front().get();
}

ZCVertex* ZCLineGraphic::headVertex() const
{
    return m_corners.empty() ? nullptr : m_corners.back().get();
}

ZCVertex& ZCLineGraphic::firstCorner() const
{
    pf::log("firstCorner method is obsolete.  Use tailVertex instead.");
    return cornerAtIndex(0);
}

ZCVertex& ZCLineGraphic::lastCorner() const
{
    pf::log("lastCorner method is obsolete.  Use headVertex instead.");
    // On an empty line, index 0 makes cornerAtIndex raise; size() - 1 would wrap around to a huge
    // index.
    return cornerAtIndex(m_corners.empty() ? 0 : m_corners.size() - 1);
}

// Distance is the sum of the x and y differences, so a corner 3 across and 4 up counts as 7, not
// 5. The first of equally near corners wins, and null comes back when none is nearer than 10000.
ZCVertex* ZCLineGraphic::nearestVertex(pf::Point p) const
{
    ZCVertex* nearest = nullptr;
    float best = 10000;
    for (const pf::Ref<ZCVertex>& corner : m_corners) {
        pf::Point c = corner->centerPoint();
        float distance = std::fabs(c.x - p.x) + std::fabs(c.y - p.y);
        if (distance < best) {
            best = distance;
            nearest = corner.get();
        }
    }
    return nearest;
}

// Steps along the line away from x. On corners A, B, C, from B with x = A the answer is C, and
// with x = C or null it is A. An end has a single neighbour, which is answered whatever x is.
ZCVertex* ZCLineGraphic::vertexNextToVertex(const ZCVertex& v, const ZCVertex* x) const
{
    std::size_t i = indexOfCorner(v);
    std::size_t n = m_corners.size();
    if (i == NotFound || n < 2)
        return nullptr;
    if (i == 0)
        return m_corners[1].get();
    if (i == n - 1)
        return m_corners[n - 2].get();
    return m_corners[i - 1].get() == x ? m_corners[i + 1].get() : m_corners[i - 1].get();
}

// Ends

void ZCLineGraphic::setEndType(int type, const ZCVertex& vertex)
{
    // The head is tested first, so on a line with one corner it is the head type that changes. An
    // inner corner or a foreign vertex changes nothing.
    if (&vertex == headVertex())
        setHeadType(type);
    else if (&vertex == tailVertex())
        setTailType(type);
}

int ZCLineGraphic::endTypeForVertex(const ZCVertex& vertex) const
{
    if (&vertex == headVertex())
        return m_headType;
    return &vertex == tailVertex() ? m_tailType : 0;
}

ZCGraphic* ZCLineGraphic::headGraphic() const
{
    ZCVertex* head = headVertex();
    return head ? head->graphic() : nullptr;
}

ZCGraphic* ZCLineGraphic::tailGraphic() const
{
    ZCVertex* tail = tailVertex();
    return tail ? tail->graphic() : nullptr;
}

// When both ends hang on the same graphic the answer is that graphic. A null argument matches an
// unattached tail and then gives the head's graphic.
ZCGraphic* ZCLineGraphic::graphicOppositeGraphic(const ZCGraphic* g) const
{
    if (g == tailGraphic())
        return headGraphic();
    return g == headGraphic() ? tailGraphic() : nullptr;
}

ZCGraphic* ZCLineGraphic::graphicOppositeVertex(const ZCVertex& vertex) const
{
    return graphicOppositeGraphic(vertex.graphic());
}

// Answers what the line at v points towards. With more than two corners it is the corner before v,
// or the second one for the tail. With two it is the other end, or the graphic that end is
// attached to when it is connected to the centre.
ZCGraphic* ZCLineGraphic::graphicForSlopeToVertex(const ZCVertex& v) const
{
    std::size_t i = indexOfCorner(v);
    std::size_t n = m_corners.size();
    if (i == NotFound || n == 0)
        return nullptr;
    if (n > 2)
        return i == 0 ? m_corners[1].get() : m_corners[i - 1].get();
    ZCVertex* other = i != 0 ? m_corners[0].get() : m_corners[n - 1].get();
    if (other->isConnectionToCenter())
        if (ZCGraphic* g = other->graphic())
            return g;
    return other;
}

// The vector is scaled so that its larger component is 1, not to unit length: a difference of (30,
// -60) gives (0.5, -1). Inner corners and coinciding points give the zero vector.
pf::Point ZCLineGraphic::vectorAwayFromVertex(const ZCVertex& v) const
{
    std::size_t n = m_corners.size();
    if (n < 2)
        return {};
    const ZCVertex* next;
    if (&v == headVertex())
        next = m_corners[n - 2].get();
    else if (&v == tailVertex())
        next = m_corners[1].get();
    else
        return {};
    pf::Point d = minus(next->centerPoint(), v.centerPoint());
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return m == 0 ? d : pf::Point{d.x / m, d.y / m};
}

// Shape, style and update

void ZCLineGraphic::setLineShape(int shape)
{
    if (shape == m_lineShape)
        return;
    m_lineShape = shape;
    // Through allocLine this exchanges the path object for one of the new shape's class.
    update();
}

// A style of another class raises before anything is changed. The style object is held by
// reference, not copied.
void ZCLineGraphic::setGraphicStyle(ZCGraphicStyle& style)
{
    auto* lineStyle = dynamic_cast<ZCLineStyle*>(&style);
    if (!lineStyle)
        pf::raise(
            pf::InvalidArgumentException, "A line takes a line style, not %s", style.className().c_str());
    m_lineStyle = pf::Ref<ZCLineStyle>(lineStyle);
}

// Makes a path object of the class the shape asks for and keeps the present one if it already
// fits. A new path has yet to be computed, so update and refreshPath follow this call with
// resetBounds.
void ZCLineGraphic::allocLine()
{
    const pf::Class& wanted = m_lineShape == Curved ? ZCCurvedLine::classObject()
        : m_lineShape == Straight                   ? ZCStraightLine::classObject()
                                                    : ZCOrthogonalLine::classObject();
    if (m_line && &m_line->objectClass() == &wanted)
        return;
    if (m_lineShape == Curved)
        m_line = pf::make<ZCCurvedLine>();
    else if (m_lineShape == Straight)
        m_line = pf::make<ZCStraightLine>();
    else
        m_line = pf::make<ZCOrthogonalLine>();
    m_line->initWithLineGraphic(*this);
}

// Brings the whole line up to date after a change. Without a canvas or with fewer than two corners
// it does nothing, so it can be called while a line is still being built.
void ZCLineGraphic::update()
{
    if (!canvas() || m_corners.size() < 2)
        return;
    allocLine();
    // A reference held for the length of the call keeps the line alive if refreshing an attachment
    // drops another one.
    pf::Ref protect{*this};
    // The ends are refreshed before the bounds because this can move them, and the path is
    // computed from their places.
    if (ZCVertex* head = headVertex())
        head->updateConnectionToGraphic();
    if (ZCVertex* tail = tailVertex())
        tail->updateConnectionToGraphic();
    // Invalidated on both sides of resetBounds, so that the old course and the new one are
    // redrawn.
    invalidateExtendedBounds();
    resetBounds();
    invalidateExtendedBounds();
}

void ZCLineGraphic::resetBounds()
{
    if (!m_line)
        return;
    // Computing the bounds also brings the path up to the corners' present places; refreshPath
    // relies on this.
    pf::Rect r = m_line->computeBounds();
    if (!pf::equalRects(r, bounds())) {
        // The base frame setter would count this as the graphic's first size; a line has none.
        ZCGraphic::setBounds(r);
    }
    setCalcExtendedBound(true);
    // An end at a junction shows its knob along the line: its knob area follows the line.
    for (ZCVertex* end : {tailVertex(), headVertex()})
        if (end && dynamic_cast<ZCVertex*>(end->graphic()))
            end->setCalcExtendedBound(true);
}

void ZCLineGraphic::refreshPath()
{
    if (m_corners.size() < 2)
        return;
    if (!m_line) {
        allocLine();
        resetBounds();
        return;
    }
    // The corners changed since the path was computed (undo, or a corner taken out).
    bool stale = m_line->computedCornerCount() != m_corners.size();
    // Compares exactly with the points the path was computed from, so the smallest move counts.
    // The loop is skipped when the counts differ, and cornerPoint is then not asked for a corner
    // the path does not have.
    for (std::size_t i = 0; !stale && i < m_corners.size(); ++i)
        stale = m_line->cornerPoint(i) != m_corners[i]->centerPoint();
    if (stale)
        resetBounds();
}

pf::Rect ZCLineGraphic::drawBounds() const
{
    pf::Rect r = ZCGraphic::drawBounds();
    // The order matters: the decorations are added first so that the shadow's shifted copy
    // contains them, and half the line width goes round the whole at the end.
    fudgeRectByArrowType(r);
    if (m_lineStyle->isShadowed()) {
        pf::Point v = m_lineStyle->shadowVector();
        r = pf::unionRect(r, pf::offsetRect(r, v.x, v.y));
    }
    float half = m_lineStyle->lineWidth() / 2;
    return pf::insetRect(r, -half, -half);
}

pf::Rect ZCLineGraphic::computeExtendedBounds() const
{
    pf::Rect r = drawBounds();
    float width = m_lineStyle->lineWidth();
    // Thin lines get a margin as if they were 8 wide. A width of 2 adds 3 on each side to the 1
    // that drawBounds already has, which makes 4.
    if (width < 8)
        r = pf::insetRect(r, -(8 - width) / 2, -(8 - width) / 2);
    // The corners' knobs keep their size on the screen: below full size they reach past the margin.
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        r = pf::unionRect(r, corner->renderRect());
    return r;
}

// Geometry

float ZCLineGraphic::lengthOfSegment(int i) const
{
    // Segments count from 0 here and in the methods below, while anySegmentHit and the label's
    // positions count from 1. An index without a segment has length 0.
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= m_corners.size())
        return 0;
    pf::Point a = m_corners[static_cast<std::size_t>(i)]->centerPoint();
    pf::Point b = m_corners[static_cast<std::size_t>(i) + 1]->centerPoint();
    return length(minus(b, a));
}

// Adds up the straight distances between corners whatever the shape, so for a curved line it
// measures the polygon through its corners.
float ZCLineGraphic::lengthOfLine() const
{
    float total = 0;
    for (std::size_t i = 0; i + 1 < m_corners.size(); ++i)
        total += lengthOfSegment(static_cast<int>(i));
    return total;
}

// The fraction f is not clamped, so values outside 0 to 1 extend the segment. A bad index answers
// the last corner, and a line without corners the origin of its bounds.
pf::Point ZCLineGraphic::pointForPosition(float f, int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= m_corners.size())
        return m_corners.empty() ? bounds().origin : m_corners.back()->centerPoint();
    pf::Point a = m_corners[static_cast<std::size_t>(i)]->centerPoint();
    pf::Point b = m_corners[static_cast<std::size_t>(i) + 1]->centerPoint();
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

// Goes by length along the line. With corners (0, 0), (30, 0) and (30, 10) the length is 40, so
// 0.5 means 20 along, which is (20, 0), and 0.9 means 36 along, which is (30, 6).
pf::Point ZCLineGraphic::pointForPosition(float t) const
{
    if (m_corners.empty())
        return bounds().origin;
    // Written as a negation so that a position that is not a number also answers the first corner.
    if (!(t > 0))
        return m_corners.front()->centerPoint();
    if (t >= 1)
        return m_corners.back()->centerPoint();
    float target = t * lengthOfLine();
    float before = 0;
    for (std::size_t i = 0; i + 1 < m_corners.size(); ++i) {
        float segment = lengthOfSegment(static_cast<int>(i));
        float d = target - before;
        // A segment without length would divide 0 by 0, so its start is taken instead.
        if (d <= segment)
            return pointForPosition(segment == 0 ? 0 : d / segment, static_cast<int>(i));
        before += segment;
    }
    // Rounding left the target past the last segment.
    return m_corners.back()->centerPoint();
}

int ZCLineGraphic::segmentContainingPosition(float t) const
{
    if (!(t > 0) || t >= 1)
        return 0;
    float target = t * lengthOfLine();
    float before = 0;
    for (std::size_t i = 0; i + 1 < m_corners.size(); ++i) {
        float segment = lengthOfSegment(static_cast<int>(i));
        // A position exactly on a corner belongs to the earlier segment: on segments of 30 and 10,
        // position 0.75 is 30 along and answers segment 0.
        if (target - before <= segment)
            return static_cast<int>(i);
        before += segment;
    }
    return 0;
}

// Measures to the nearest point of the segment, not of the endless line through it. From (0, 0) to
// (10, 0), the point (13, 4) projects to u = 1.3, which is clamped to 1, and the distance is 5.
float ZCLineGraphic::distanceFromPoint(pf::Point p, int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= m_corners.size())
        return 1000000;
    pf::Point a = m_corners[static_cast<std::size_t>(i)]->centerPoint();
    pf::Point b = m_corners[static_cast<std::size_t>(i) + 1]->centerPoint();
    pf::Point d = minus(b, a);
    float l2 = d.x * d.x + d.y * d.y;
    float u = l2 == 0 ? 0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0f, 1.0f);
    return length(minus(p, {a.x + u * d.x, a.y + u * d.y}));
}

// Answers -1 when there are not two corners or when no segment is nearer than 1000000. Of equally
// near segments the first one wins.
int ZCLineGraphic::segmentNearestPoint(pf::Point p) const
{
    if (m_corners.size() < 2)
        return -1;
    int nearest = -1;
    float best = 1000000;
    for (std::size_t i = 0; i + 1 < m_corners.size(); ++i) {
        float d = distanceFromPoint(p, static_cast<int>(i));
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

pf::Point ZCLineGraphic::slopeOfSegment(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= m_corners.size())
        return {};
    pf::Point d = minus(m_corners[static_cast<std::size_t>(i) + 1]->centerPoint(),
        m_corners[static_cast<std::size_t>(i)]->centerPoint());
    // Dividing by the larger component gives (1, 0.5) for a difference of (40, 20), and leaves the
    // zero vector for coinciding corners.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return m == 0 ? d : pf::Point{d.x / m, d.y / m};
}

// A quarter turn of the slope with the same scaling: (1, 0.5) becomes (0.5, -1).
pf::Point ZCLineGraphic::perpendicularSlopeOfSegment(int i) const
{
    pf::Point s = slopeOfSegment(i);
    return {s.y, -s.x};
}

// Hit testing

bool ZCLineGraphic::hit(pf::Point p) const
{
    // The test is const for its callers, but it may have to recompute the extended bounds and the
    // path that the line keeps.
    auto* self = const_cast<ZCLineGraphic*>(this);
    const pf::Rect& extended = self->extendedBounds();
    // Most points of a canvas lie far from a given line: rule them out first, by what lies at the
    // start of the graphic, before the path and the corners are read.
    if (p.x < extended.minX() || p.x > extended.maxX() || p.y < extended.minY() || p.y > extended.maxY())
        return false;
    if (!m_line || m_corners.size() < 2)
        return false;
    // A point on a corner is not a hit on the line, which leaves the click to the vertex.
    if (!pf::mouseInRect(p, extended, false) || hitVertex(p))
        return false;
    self->refreshPath();
    // At least 3 points on the screen to either side: a line of width 2 at zoom 2 is hit within
    // 1.5 canvas units.
    float tolerance = std::max(m_lineStyle->lineWidth() / 2, 3.0f) / zoom();
    return m_line->anySegmentHit(p, tolerance) != 0;
}

bool ZCLineGraphic::hitVertex(pf::Point p) const
{
    std::size_t n = m_corners.size();
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (m_corners[i]->hit(p))
            return true;
    if (n > 0 && m_corners.front()->hit(p))
        return true;
    return n > 0 && m_corners.back()->hit(p);
}

// A plain line has no resize knobs, so the answer is 0 inside the bounds and -1 outside.
int ZCLineGraphic::knobHit(pf::Point p, bool) const
{
    return pf::mouseInRect(p, bounds(), false) ? 0 : -1;
}

// Puts the vertex into the line as a new corner if it lies on it, and answers whether it did. The
// middle of the vertex's area is tested, with half the line width plus half the vertex's width as
// tolerance.
bool ZCLineGraphic::testAndSplit(ZCVertex& v)
{
    if (!willAcceptVertex(v) || !m_line)
        return false;
    refreshPath();
    pf::Rect r = v.extendedBounds();
    float h = r.size.width / 2;
    pf::Point test{r.origin.x + h, r.origin.y + h};
    if (!pf::pointInRect(test, pf::insetRect(bounds(), -h, -h)))
        return false;
    int k = m_line->anySegmentHit(test, (m_lineStyle->lineWidth() + r.size.width) / 2);
    if (k == 0)
        return false;
    // The change scope opens before the insertion, so that it is recorded as a change of this
    // line.
    CMChangeScope change(*CMObjectChange::objectChangeWithObject(*this));
    // Segments count from 1 here, and segment k runs between corners k - 1 and k, so index k puts
    // the vertex between them.
    insertCorner(v, static_cast<std::size_t>(k));
    change.end();
    return true;
}

bool ZCLineGraphic::isValid() const
{
    if (m_corners.size() < 2)
        return false;
    for (ZCVertex* end : {tailVertex(), headVertex()})
        if (end->line() != this && !end->isValid())
            return false;
    return true;
}

// True only when both ends will move; a line with one end staying put is stretched instead.
bool ZCLineGraphic::willGraphicMove() const
{
    ZCVertex* head = headVertex();
    ZCVertex* tail = tailVertex();
    return head && tail && head->willGraphicMove() && tail->willGraphicMove();
}

// Gestures

void ZCLineGraphic::startMove()
{
    // Corners that belong to a group are not activated one by one.
    if (ZCCanvasDisplayer* displayer = view())
        for (const pf::Ref<ZCVertex>& corner : m_corners)
            if (!corner->ownerGroup())
                displayer->activateGraphic(corner.get());
    ZCGraphic::startMove();
}

bool ZCLineGraphic::startCopyWithArray(std::vector<pf::Ref<ZCGraphic>>& array)
{
    if (!ZCGraphic::startCopyWithArray(array))
        return false;
    // Loops over a copy of the list, so the corners can change m_corners during the call and are
    // kept alive until it ends. startDeleteWithSet does the same.
    for (const pf::Ref<ZCVertex>& corner : std::vector(m_corners))
        corner->startCopyWithArray(array);
    return true;
}

bool ZCLineGraphic::startDeleteWithSet(pf::MutableSet& set)
{
    if (!ZCGraphic::startDeleteWithSet(set))
        return false;
    for (const pf::Ref<ZCVertex>& corner : std::vector(m_corners))
        corner->startDeleteWithSet(set);
    return true;
}

void ZCLineGraphic::doubleClick(pf::Object* event)
{
    if (willSelectText() && ZCGraphic::eventHits(event))
        editText(event);
}

// Drawing

void ZCLineGraphic::draw(const pf::Rect& damaged)
{
    if (!pf::isEmptyRect(pf::intersectionRect(damaged, extendedBounds())))
        drawGraphic();
}

void ZCLineGraphic::drawGraphic()
{
    // The shadow goes first, shifted and in a single colour for line and decorations, so that the
    // line itself covers it. grestore takes the shift back.
    if (m_lineStyle->isShadowed()) {
        pf::ps::gsave();
        pf::Point v = m_lineStyle->shadowVector();
        pf::ps::translate(v.x, v.y);
        drawGraphic(m_lineStyle->shadowColor(), m_lineStyle->shadowColor());
        pf::ps::grestore();
    }
    drawGraphic(m_lineStyle->lineColor(), m_lineStyle->frameColor());
}

// Builds the path corner by corner from 0 to count - 1, paints it, and then draws the decorations
// over its ends. The path has to be fresh and its arrays readied for count corners before the
// first point goes in.
void ZCLineGraphic::drawGraphic(pf::Color& lineColor, pf::Color& arrowColor)
{
    std::size_t n = m_corners.size();
    if (n < 2)
        return;
    refreshPath();
    int count = static_cast<int>(n);
    m_line->updateStaticPSArrays(count);
    // The tail is shortened towards corner 1 and the head towards corner n - 2, so that the stroke
    // ends under its decoration instead of showing past the tip.
    m_line->drawToIndexedVertex(0, m_tailType ? getArrowOffsetVector(1, 0, m_tailType) : pf::Point{});
    for (std::size_t i = 1; i + 1 < n; ++i)
        m_line->drawToIndexedVertex(static_cast<int>(i), {});
    m_line->drawToIndexedVertex(
        count - 1, m_headType ? getArrowOffsetVector(n - 2, n - 1, m_headType) : pf::Point{});
    prepareLines(lineColor);
    m_line->doUserPath(count);
    unPrepareLines();
    drawArrows(arrowColor);
}

void ZCLineGraphic::prepareLines(pf::Color& color) const
{
    color.set();
    pf::ps::setlinewidth(m_lineStyle->lineWidth());
    pf::ps::setlinejoin(pf::LineJoin::Bevel);
    m_lineStyle->prepareLineType();
}

// Puts back the line join and, if one was set, the dash, so that they do not affect the
// decorations. The colour is left in force, and solid decorations drawn next are filled with it.
void ZCLineGraphic::unPrepareLines() const
{
    if (m_lineStyle->lineType() != 0)
        pf::ps::setdash({}, 0);
    pf::ps::setlinejoin(pf::LineJoin::Miter);
}

void ZCLineGraphic::drawKnobs(const pf::Rect&)
{
    if (isResizing() || isMoving() || isRotating())
        return;
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        corner->drawHighlight();
}

void ZCLineGraphic::drawMarkersInRect(const pf::Rect& damaged, bool selected)
{
    if (!markerCollection() || isResizing() || isMoving() || isRotating())
        return;
    // Moving a corner also reshapes the line, so the markers stay away during that gesture too.
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        if (corner->isResizing() || corner->isMoving() || corner->isRotating())
            return;
    ZCGraphic::drawMarkersInRect(damaged, selected);
}

// Undo support

void ZCLineGraphic::copyValuesFrom(const pf::Object& source)
{
    const ZCLineGraphic& o = asLine(source);
    // Copies the list, not the vertices: a snapshot and the line refer to the same vertex objects,
    // and moves of a vertex are not kept here.
    m_corners = o.m_corners;
    int shape = o.m_lineShape;
    setTailType(o.m_tailType);
    setHeadType(o.m_headType);
    ZCGraphic::copyValuesFrom(source);
    // setLineShape returns at once for an equal shape, so in that case update has to be called
    // directly.
    if (shape != m_lineShape)
        setLineShape(shape);
    else
        // The corners may be other ones now: the path follows them.
        update();
}

std::string ZCLineGraphic::undoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    const ZCLineGraphic& b = asLine(before);
    const ZCLineGraphic& a = asLine(after);
    // A change of either end's type names the whole change, even if other values differ too; the
    // redo name follows the same rule.
    if (b.m_headType != a.m_headType || b.m_tailType != a.m_tailType)
        return pf::localized("Undo Endpoint Change");
    return ZCGraphic::undoChangeNameForChangeFrom(before, after);
}

std::string ZCLineGraphic::redoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    const ZCLineGraphic& b = asLine(before);
    const ZCLineGraphic& a = asLine(after);
    if (b.m_headType != a.m_headType || b.m_tailType != a.m_tailType)
        return pf::localized("Redo Endpoint Change");
    return ZCGraphic::redoChangeNameForChangeFrom(before, after);
}

// Takes the corners back as this line's own when it returns to the canvas, undoing what
// removeInChange did.
void ZCLineGraphic::addInChange(CMExistenceChange& change)
{
    ZCGraphic::addInChange(change);
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        corner->setOwnerLine(this);
}

void ZCLineGraphic::removeInChange(CMExistenceChange& change)
{
    // The owners are cleared before the base class takes the line out, so that the vertices no
    // longer point to a line that is gone.
    for (const pf::Ref<ZCVertex>& corner : m_corners)
        corner->setOwnerLine(nullptr);
    ZCGraphic::removeInChange(change);
}
