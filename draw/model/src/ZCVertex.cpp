/*
 * Models a single point on the drawing canvas that is an end or a corner of a line or stands free,
 * and that may hang on another graphic. Its place is kept twice, as m_point and as the origin of
 * the base class's frame, and the setters change both together. Two links drive the rest: the
 * owner line, which decides most questions of role and layout, and the attached graphic, which
 * lists the vertex among its connections. When the attached graphic changes, the vertex asks its
 * line to lay itself out again, or, having no line, asks the graphic to place it. Loading takes
 * two steps, first the stored values and then the lookup of the graphic by identifier. Undo relies
 * on both links surviving a removal, so that the vertex can be put back where it was.
 */
#include "FiniteNumbers.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMExistenceChange.h>
#include <pf/Archiver.h>
#include <pf/Bundle.h>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/ImageRep.h>
#include <pf/Number.h>
#include <pf/PS.h>
#include <pf/Set.h>

namespace {

// Shared by removeInChange, which stores the corner's index under it, and addInChange, which reads
// the index back.
constexpr std::string_view VertexPositionKey = "vertexPosition";

// The four knob pictures, KnobSize pixels square, drawn once per process: a square for ends and
// free vertices, a diamond for the corners between; the highlighted ones filled.
struct VertexImages {
    pf::Ref<pf::CairoContext> square, squareH, diamond, diamondH;
};

pf::Ref<pf::CairoContext> picture(bool diamond, bool highlighted)
{
    constexpr float s = ZCVertex::KnobSize;
    pf::Ref<pf::BitmapImageRep> bitmap
        = pf::BitmapImageRep::make(static_cast<int>(s), static_cast<int>(s), true);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
    // The drawing calls below name no target, so the bitmap's context has to be in focus before
    // the first of them.
    pf::GraphicsContext::Focus focus(*context);
    // The square sits half a pixel in so its edges land on pixel centres; the diamond is filled
    // out to the bitmap's edges and stroked half a pixel in.
    auto outline = [diamond](float inset) {
        if (diamond) {
            pf::ps::moveto(s / 2, inset);
            pf::ps::lineto(s - inset, s / 2);
            pf::ps::lineto(s / 2, s - inset);
            pf::ps::lineto(inset, s / 2);
        } else {
            pf::ps::moveto(inset, inset);
            pf::ps::lineto(s - inset, inset);
            pf::ps::lineto(s - inset, s - inset);
            pf::ps::lineto(inset, s - inset);
        }
        pf::ps::closepath();
    };
    outline(diamond ? 0.0f : 0.5f);
    pf::ps::setgray(highlighted ? pf::gray::Black : pf::gray::White);
    pf::ps::fill();
    // A highlighted knob is black throughout and needs no edge. For the white one the path is laid
    // anew, since painting in PostScript uses up the current path and the diamond's inset changes
    // from 0 to 0.5.
    if (!highlighted) {
        pf::ps::setgray(pf::gray::Black);
        pf::ps::setlinewidth(1);
        outline(0.5f);
        pf::ps::stroke();
    }
    return context;
}

const VertexImages& images()
{
    // The pictures are listed in the order of the struct's fields: square, filled square, diamond,
    // filled diamond. They are made on the first call, not at program start.
    static const VertexImages made{
        picture(false, false), picture(false, true), picture(true, false), picture(true, true)};
    return made;
}

const ZCVertex& asVertex(const pf::Object& object)
{
    // Casting to a reference throws std::bad_cast for an object of another class, so callers need
    // no null test.
    return dynamic_cast<const ZCVertex&>(object);
}

} // namespace

pf::Class& ZCVertex::classObject()
{
    // Registration runs once, on the first call, and asks for the superclass first, so that one is
    // defined before this one. The strings are the message names a graphic can send.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCVertex>("ZCVertex", ZCGraphic::classObject());
        c.addMethod("graphicWillMove", &ZCVertex::graphicWillMove);
        c.addMethod("graphicEndedMove", &ZCVertex::graphicEndedMove);
        c.addMethod("graphicWillResize", &ZCVertex::graphicWillResize);
        c.addMethod("graphicEndedResize", &ZCVertex::graphicEndedResize);
        c.addMethod("graphicWillAlign", &ZCVertex::graphicWillAlign);
        c.addMethod("graphicEndedAlign", &ZCVertex::graphicEndedAlign);
        // Symbols send it when their outline changes (shape, flips, a text's size), so the vertex follows it.
        c.addMethod("update", &ZCVertex::followGraphic);
        return c;
    }();
    return defined;
}

// Archive

void ZCVertex::initWithCanvas(ZCCanvas* canvas, bool assign, const pf::Dictionary& d)
{
    ZCGraphic::initWithCanvas(canvas, assign, d);
    // Both links start empty: the graphic is known only by its identifier until
    // awakeWithIdentifier looks it up.
    m_ownerLine = nullptr;
    m_graphic = nullptr;
    // Its place is its location; a damaged archive with a frame and no location puts it at the
    // frame's centre. The point and the frame are set together: the base took the archived frame's
    // origin already, and the point may differ from it however equal it looks to setBounds.
    pf::Point place{};
    if (d.objectForKey("location")) {
        place = zc::finitePointForKey(d, "location");
    } else if (d.objectForKey("bounds")) {
        pf::Rect frame = zc::finiteRectForKey(d, "bounds");
        // A frame at (10, 20) of size 8 by 8 gives the place (14, 24).
        place = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }
    m_point = place;
    ZCGraphic::setBounds({place, ZCGraphic::bounds().size});
    // -1 stands for no graphic, which is also what a missing key yields.
    m_graphicID = intForKey(d, "graphicID", -1);
    m_position = zc::finiteFloatForKey(d, "position", -1.0f);
}

pf::Ref<pf::MutableDictionary> ZCVertex::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZCGraphic::archiveDictionary();
    ::setPoint(*d, ZCGraphic::bounds().origin, "location");
    // Written only while attached, so an unattached vertex reads back as -1.
    if (ZCGraphic* g = m_graphic.get())
        setInt(*d, g->uniqueID(), "graphicID");
    setFloat(*d, m_position, "position", -1.0f);
    return d;
}

// Answers false while the attached graphic is not awake yet. A later call can carry on from there:
// m_graphic is already found and the identifier is back at -1, so the lookup is not repeated.
bool ZCVertex::awakeWithIdentifier(ZGObjectIdentifier& map)
{
    if (m_graphicID != -1) {
        m_graphic = dynamic_cast<ZCGraphic*>(map.objectForIdentifier(m_graphicID));
        m_graphicID = -1;
    }
    // A graphic that holds no line ends (a line, in a damaged archive) would move it wherever it
    // answers: the vertex stays unattached where it was saved.
    if (m_graphic && (isPartOf(*m_graphic.get()) || !m_graphic->isConnectable()))
        m_graphic = nullptr;
    if (ZCGraphic* g = m_graphic.get()) {
        if (!g->isAwake())
            return false;
        // Cleared first because attachTo returns at once when handed the graphic it already has;
        // the vertex would then never be added to the graphic's connections.
        m_graphic = nullptr;
        // Its line is awake only now, so only now is it known whether the graphic holds the vertex.
        if (!isPartOf(*g))
            attachTo(g);
    }
    return ZCGraphic::awakeWithIdentifier(map);
}

void ZCVertex::encodeWithCoder(pf::Coder& coder) const
{
    ZCGraphic::encodeWithCoder(coder);
    coder.encodePoint(m_point);
    coder.encodeConditionalObject(m_ownerLine.get());
}

// Reads in the order encodeWithCoder writes: base class, point, line. A decoded object that is not
// a line leaves the owner null.
void ZCVertex::initWithCoder(pf::Coder& coder)
{
    ZCGraphic::initWithCoder(coder);
    m_point = coder.decodePoint();
    pf::Ref<pf::Object> line = coder.decodeObject();
    m_ownerLine = dynamic_cast<ZCLineGraphic*>(line.get());
}

// Attachment interface

ZCGraphic* ZCVertex::ownerLine() const
{
    return m_ownerLine.get();
}

ZCGraphic* ZCVertex::graphicForSlope() const
{
    ZCLineGraphic* line = m_ownerLine.get();
    return line ? line->graphicForSlopeToVertex(*this) : nullptr;
}

void ZCVertex::setPoint(pf::Point p)
{
    if (p == m_point)
        return;
    // From here the base class's setBounds must be called, not the override: the override would
    // find the origin equal to m_point and the size unchanged, and return without moving the
    // frame.
    m_point = p;
    // The frame's origin follows the point; its size stays.
    ZCGraphic::setBounds({p, ZCGraphic::bounds().size});
}

// Takes the rectangle's origin as the new point and keeps the present size. Asked for origin (5,
// 6) and size 100 by 50, the vertex goes to (5, 6) and stays as large as it was.
void ZCVertex::setBounds(const pf::Rect& r)
{
    if (r.origin == m_point && r.size == ZCGraphic::bounds().size)
        return;
    m_point = r.origin;
    ZCGraphic::setBounds({r.origin, ZCGraphic::bounds().size});
}

// Sets this side of the link only. The graphic's list of connections is not touched, neither for
// the old graphic nor for the new; attachTo keeps both sides in step.
void ZCVertex::setGraphic(ZCGraphic* g)
{
    m_graphic = g;
}

void ZCVertex::attachToGraphic(ZCGraphic& g)
{
    attachTo(&g);
}

void ZCVertex::setOwnerLine(ZCLineGraphic* line)
{
    if (line == m_ownerLine.get())
        return;
    // Only a free vertex draws itself, so its area is invalidated on the free side of the change:
    // before gaining a line, or after losing one. Passing from one line to another invalidates
    // nothing here.
    if (!m_ownerLine)
        invalidateExtendedBounds();
    m_ownerLine = line;
    if (!line)
        invalidateExtendedBounds();
    setCalcExtendedBound(true);
}

// Moves the link from one graphic to another, keeping both sides in step: the old graphic drops
// the vertex before the new one adds it. Null just detaches. The same graphic is ignored, so the
// vertex is not added twice. The line, if there is one, is laid out again in each of the other
// cases.
void ZCVertex::attachTo(ZCGraphic* g)
{
    if (g == m_graphic.get())
        return;
    if (m_graphic)
        detach();
    m_graphic = g;
    if (g)
        g->addConnection(*this);
    if (ZCLineGraphic* line = m_ownerLine.get())
        line->update();
    else if (g)
        g->updateConnection(*this);
}

// Climbs two chains of groups, from the vertex and from its line, each including its starting
// point. For a corner of a line inside a group, the corner, the line and the group all answer
// true. awakeWithIdentifier uses it to refuse attaching a vertex to something that contains it.
bool ZCVertex::isPartOf(const ZCGraphic& g) const
{
    for (const ZCGraphic* part = this; part; part = part->ownerGroup())
        if (part == &g)
            return true;
    for (const ZCGraphic* part = m_ownerLine.get(); part; part = part->ownerGroup())
        if (part == &g)
            return true;
    return false;
}

// Does not lay out the line again; attachTo does that once the new graphic is in place.
void ZCVertex::detach()
{
    if (ZCGraphic* g = m_graphic.get())
        g->removeConnection(*this);
    m_graphic = nullptr;
}

void ZCVertex::updateConnectionToGraphic()
{
    if (ZCGraphic* g = m_graphic.get())
        g->updateConnection(*this);
}

// A line places both its ends again: the far end aims at this end's graphic, whose centre may have moved.
void ZCVertex::followGraphic()
{
    if (ZCLineGraphic* line = m_ownerLine.get())
        line->update();
    else
        updateConnectionToGraphic();
}

// An unattached vertex has nobody to ask and may move.
bool ZCVertex::willGraphicMove() const
{
    ZCGraphic* g = m_graphic.get();
    return g ? g->connectionWillMove(const_cast<ZCVertex&>(*this)) : true;
}

// Unlike graphicWillAlign, which runs the vertex's whole startAlign, this only registers the line
// as dependent and starts no resize of the vertex itself.
void ZCVertex::graphicWillResize()
{
    if (ZCCanvas* c = canvas(); c && m_ownerLine)
        c->addDependentGraphic(m_ownerLine.get());
}

void ZCVertex::graphicWillAlign()
{
    startAlign();
}

// Line membership

bool ZCVertex::isEndVertex() const
{
    ZCLineGraphic* line = m_ownerLine.get();
    return !line || line->headVertex() == this || line->tailVertex() == this;
}

int ZCVertex::endType() const
{
    ZCLineGraphic* line = m_ownerLine.get();
    return line ? line->endTypeForVertex(*this) : 0;
}

void ZCVertex::setEndType(int type)
{
    if (ZCLineGraphic* line = m_ownerLine.get())
        line->setEndType(type, *this);
}

bool ZCVertex::isConnectable() const
{
    ZCLineGraphic* line = m_ownerLine.get();
    return line ? line->vertexIsConnectable(*this) : ZCGraphic::isConnectable();
}

// A free vertex is valid by itself. An owned one needs its line to be valid and still to list it
// as a corner, as the link outlasts removal from the line.
bool ZCVertex::isValid() const
{
    ZCLineGraphic* line = m_ownerLine.get();
    return !line || (line->containsCorner(*this) && line->isValid());
}

void ZCVertex::editText(pf::Object*)
{
    if (ZCLineGraphic* line = m_ownerLine.get())
        line->editTextForVertex(*this);
}

void ZCVertex::doubleClick(pf::Object* event)
{
    if (!isLocked() && eventHits(event))
        editText(event);
}

// Gestures and deletion

void ZCVertex::startMove()
{
    if (ZCCanvas* c = canvas(); c && m_ownerLine)
        c->addDependentGraphic(m_ownerLine.get());
    ZCGraphic::startMove();
}

void ZCVertex::startResize()
{
    if (ZCCanvas* c = canvas(); c && m_ownerLine)
        c->addDependentGraphic(m_ownerLine.get());
    ZCGraphic::startResize();
}

// A corner aligned with its group (in a clean-up too) moves: its line follows, as in a move.
void ZCVertex::startAlign()
{
    if (ZCCanvas* c = canvas(); c && m_ownerLine)
        c->addDependentGraphic(m_ownerLine.get());
    ZCGraphic::startAlign();
}

// Only a free vertex can split a line it is dropped on, and the test comes before the base class
// ends the move.
void ZCVertex::finishMove()
{
    if (!m_ownerLine)
        testForSplit();
    ZCGraphic::finishMove();
}

// Skips a vertex in a group and one that already has line ends attached. The remaining ones are
// offered to the canvas's lines from the last in the list to the first, and the first line that
// splits ends the search.
void ZCVertex::testForSplit()
{
    ZCCanvas* c = canvas();
    if (!c || ownerGroup() || connectionCount() > 0)
        return;
    // A copy holding references, so a split that changes the canvas's list cannot upset the loop.
    std::vector<pf::Ref<ZCGraphic>> graphics = c->graphicsList().array();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
        if (auto* line = dynamic_cast<ZCLineGraphic*>(g->get()))
            if (line->testAndSplit(*this))
                return;
}

bool ZCVertex::willDelete() const
{
    if (!ZCGraphic::willDelete())
        return false;
    ZCGraphic* g = m_graphic.get();
    return !g || g->willDeleteConnection(const_cast<ZCVertex&>(*this));
}

bool ZCVertex::startDeleteWithSet(pf::MutableSet& set)
{
    if (!ZCGraphic::startDeleteWithSet(set))
        return false;
    if (ZCLineGraphic* line = m_ownerLine.get()) {
        // A line cannot do without an end, so it is asked to go too. A corner leaves the line in
        // place, and the line is only registered as dependent.
        if (isEndVertex())
            line->startDeleteWithSet(set);
        else if (ZCCanvas* c = canvas())
            c->addDependentGraphic(line);
    }
    // Tells the graphic that this connection is leaving. If the graphic is itself a free vertex,
    // the overload below decides whether that junction goes as well.
    if (ZCGraphic* g = m_graphic.get())
        g->startDeleteWithSet(set, *this);
    return true;
}

// Called on a junction when one of its attached ends is being deleted. It adds itself to the set
// once at most one end would remain, and answers false in every case.
bool ZCVertex::startDeleteWithSet(pf::MutableSet& set, ZCGraphic&)
{
    // A junction in a group stays one of its members: the group owns it, not the lines.
    if (m_ownerLine || m_graphic || ownerGroup() || set.containsObject(*this))
        return false;
    // Linear in the attached ends: each is looked up in the set once.
    std::size_t leaving = 0;
    for (const pf::Ref<ZCGraphic>& end : connections())
        if (set.containsObject(*end))
            ++leaving;
    // With three ends, one of them in the set, 3 - 1 = 2 and the junction stays; with two in the
    // set, 3 - 2 = 1 and it goes.
    if (connectionCount() - leaving <= 1)
        set.addObject(pf::Ref<pf::Object>(this));
    return false;
}

// Geometry, drawing, hit testing

pf::Point ZCVertex::renderPoint() const
{
    ZCLineGraphic* line = m_ownerLine.get();
    if (line && dynamic_cast<ZCVertex*>(m_graphic.get())) {
        pf::Point v = line->vectorAwayFromVertex(*this);
        float z = zoom();
        return {m_point.x + v.x * KnobSize / z, m_point.y + v.y * KnobSize / z};
    }
    return m_point;
}

pf::Rect ZCVertex::renderRect() const
{
    // In canvas units, so the knob keeps its size on the screen: at zoom 2 the side is half of
    // KnobSize.
    float side = KnobSize / zoom();
    pf::Point r = renderPoint();
    return {{r.x - side / 2, r.y - side / 2}, {side, side}};
}

bool ZCVertex::hit(pf::Point p) const
{
    return pf::mouseInRect(p, const_cast<ZCVertex*>(this)->extendedBounds(), false);
}

// A miss returns the answer as constructed. Being locked takes precedence over being selected.
ZCGraphic::Hit ZCVertex::itemAtPoint(pf::Point p, bool selected)
{
    Hit answer;
    if (hit(p))
        answer.row = isLocked() ? ZCHitRow::LockedBody
            : selected          ? ZCHitRow::SelectedConnectableBody
                                : ZCHitRow::UnselectedConnectableBody;
    return answer;
}

pf::GraphicsContext& ZCVertex::unselectedImage() const
{
    return isEndVertex() ? *images().square : *images().diamond;
}

pf::GraphicsContext& ZCVertex::selectedImage() const
{
    return isEndVertex() ? *images().squareH : *images().diamondH;
}

void ZCVertex::drawSelected(bool selected) const
{
    pf::Rect r = renderRect();
    pf::ps::composite({{0, 0}, {KnobSize, KnobSize}}, selected ? selectedImage() : unselectedImage(),
        {r.origin.x, r.origin.y + r.size.height}, pf::CompositingOperation::SourceOver);
}

void ZCVertex::drawKnobs(const pf::Rect& damaged)
{
    // No knobs are drawn while a gesture is under way.
    if (isResizing() || isMoving() || isRotating())
        return;
    if (pf::pointInRect(renderPoint(), damaged))
        drawSelected(true);
}

void ZCVertex::draw(const pf::Rect& damaged)
{
    if (!pf::isEmptyRect(pf::intersectionRect(damaged, extendedBounds())))
        drawGraphic();
}

void ZCVertex::drawGraphic()
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    // Free vertices show on the screen only, and only while no line end is attached to them.
    if (context && context->isDrawingToScreen() && !m_ownerLine && connectionCount() == 0)
        drawSelected(false);
}

// Undo support

void ZCVertex::copyValuesFrom(const pf::Object& source)
{
    // The cast comes first, so a source of the wrong class throws before any value has changed.
    // The attached graphic is not among the values copied.
    const ZCVertex& o = asVertex(source);
    ZCGraphic::copyValuesFrom(source);
    m_ownerLine = o.m_ownerLine.get();
    setPoint(o.centerPoint());
    setPosition(o.m_position);
}

std::string ZCVertex::undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    // A vertex that changed its owner line is reported as moved, whatever else differs; other
    // changes get the base class's name.
    if (asVertex(before).m_ownerLine.get() != asVertex(after).m_ownerLine.get())
        return pf::localized("Undo Move");
    return ZCGraphic::undoChangeNameForChangeFrom(before, after);
}

std::string ZCVertex::redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    if (asVertex(before).m_ownerLine.get() != asVertex(after).m_ownerLine.get())
        return pf::localized("Redo Move");
    return ZCGraphic::redoChangeNameForChangeFrom(before, after);
}

void ZCVertex::removeInChange(CMExistenceChange& change)
{
    // Keeps the vertex alive to the end of the method, while the graphic and the line let go of
    // it.
    pf::Ref protect{*this};
    // The graphic drops the vertex, but m_graphic and m_ownerLine keep their values: addInChange
    // needs them to restore both links.
    if (ZCGraphic* g = m_graphic.get())
        g->removeConnection(*this);
    if (ZCLineGraphic* line = m_ownerLine.get(); line && line->containsCorner(*this)) {
        // The index has to be read before removeCorner, after which the line no longer knows it.
        change.setObject(pf::Number::withUnsignedInt(static_cast<unsigned>(line->indexOfCorner(*this))),
            std::string(VertexPositionKey));
        line->removeCorner(*this);
        line->update();
    }
    ZCGraphic::removeInChange(change);
}

void ZCVertex::addInChange(CMExistenceChange& change)
{
    ZCGraphic::addInChange(change);
    // A line that already lists the corner is left alone, so it is not inserted twice.
    if (ZCLineGraphic* line = m_ownerLine.get(); line && !line->containsCorner(*this)) {
        auto* stored = dynamic_cast<pf::Number*>(change.objectForKey(VertexPositionKey));
        if (!stored)
            pf::raise(pf::InvalidArgumentException, "No corner position recorded for vertex %d", uniqueID());
        // Limits the index to the corners the line has now: a stored 4 with only 2 corners left
        // becomes 2, which puts the vertex at the end.
        std::size_t index = std::min<std::size_t>(stored->unsignedIntValue(), line->cornerCount());
        line->insertCorner(*this, index);
        line->update();
    }
    // Calls addConnection directly, since m_graphic still holds this graphic and attachTo would
    // therefore return without doing anything.
    if (ZCGraphic* g = m_graphic.get())
        g->addConnection(*this);
}
