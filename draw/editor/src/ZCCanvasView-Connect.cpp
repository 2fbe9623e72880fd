#include "EditorSupport.h"
#include "ZCTrackingSession.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <optional>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/Window.h>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

pf::Ref<ZCVertex> newVertex(ZCCanvas* canvas, pf::Point at)
{
    pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas);
    v->setPoint(at);
    return v;
}

// The unattached end of a line: a new line meets it at a junction. A vertex of no line is a
// junction already.
bool isFreeEndVertex(ZCGraphic* g)
{
    auto* v = dynamic_cast<ZCVertex*>(g);
    return v && v->line() && v->isEndVertex() && !v->graphic();
}

// One connect gesture: the line it grows and everything made and attached for it. The line grows in
// a loop of its own and enters the canvas only when it ends on something, as one change. A gesture
// that ends on nothing, or that a failure cuts short, leaves the canvas as it found it: the graphics
// it attached to are detached again and everything made for it is unregistered.
class ConnectGesture {
public:
    ConnectGesture(ZCCanvasView& view, ZCCanvas& canvas, pf::Window& window)
        : m_view(view)
        , m_canvas(canvas)
        , m_window(window)
    {
    }
    ~ConnectGesture();
    ConnectGesture(const ConnectGesture&) = delete;
    ConnectGesture& operator=(const ConnectGesture&) = delete;

    // The line with its tail at the start, attached to the start graphic when there is one, and its
    // head there too. False when the defaults name a line class that makes no line.
    bool makeLine(pf::Point start, ZCGraphic* startGraphic);
    // Follows the mouse and the keys from the press (window coordinates) until the line ends on
    // something (true) or the gesture is given up.
    bool track(pf::Point from);
    // Wires the line to what it ended on and enters it in the canvas as one change, selected.
    void commit();

private:
    // Pressed: the first press is still down. Clicking: released, the line is built click by click.
    enum class State { Pressed, Clicking, Finished, GivenUp };
    struct Attachment {
        ZCVertex* vertex;
        ZCGraphic* previous;
    };

    void released(const pf::Event&);
    void pressed(const pf::Event&);
    void typed(const pf::Event&);
    void moveTo(pf::Point inWindow);
    void redraw();
    bool overTailGraphic() const;
    void removeLastCorner();
    void attach(ZCVertex&, ZCGraphic& target);
    ZCVertex* junctionFor(ZCVertex& end);
    void endOn(ZCGraphic& ending);
    void giveUp() { m_state = State::GivenUp; }
    void abandon();

    ZCCanvasView& m_view;
    ZCCanvas& m_canvas;
    pf::Window& m_window;
    pf::Ref<ZCLineGraphic> m_line;
    pf::Ref<ZCVertex> m_head;
    // In the order they enter the canvas: the line, its tail, a junction made at the start, its
    // head, the corners as they were placed, a junction made at the end.
    Graphics m_created;
    std::vector<Attachment> m_attachments;
    State m_state{State::Pressed};
    // The head's position in view coordinates, on the half grid.
    pf::Point m_current;
    // The mouse's last location in window coordinates.
    pf::Point m_remembered;
    ZCGraphic* m_ending{nullptr};
    std::optional<ZCTrackingSession> m_tracking;
    pf::Rect m_visible;
    bool m_canScroll{false};
};

ConnectGesture::~ConnectGesture()
{
    // Tracking ends first, on the way out of a failure too.
    m_tracking.reset();
    if (m_state != State::Finished)
        abandon();
}

bool ConnectGesture::makeLine(pf::Point start, ZCGraphic* startGraphic)
{
    m_current = start;
    const pf::Class* lineClass = m_view.canvasViewData().defaultsTable().getDefaultValueForKey(ZCRole::Line);
    pf::Ref<ZCGraphic> made = lineClass
        ? ZCGraphic::graphicOfClass(*lineClass, &m_canvas, true, nilDictionary())
        : pf::Ref<ZCGraphic>(ZCGraphic::graphicWithCanvas<ZCLineGraphic>(&m_canvas));
    m_line = pf::Ref<ZCLineGraphic>(dynamic_cast<ZCLineGraphic*>(made.get()));
    if (!m_line) {
        m_canvas.objectIdentifier().removeObject(*made);
        return false;
    }
    m_created.push_back(m_line);
    pf::Ref<ZCVertex> tail = newVertex(&m_canvas, start);
    m_created.push_back(tail);
    m_line->addCorner(*tail);
    tail->setPoint(start);
    if (startGraphic) {
        if (isFreeEndVertex(startGraphic))
            startGraphic = junctionFor(static_cast<ZCVertex&>(*startGraphic));
        attach(*tail, *startGraphic);
    }
    m_head = newVertex(&m_canvas, start);
    m_line->addCorner(*m_head);
    m_head->setPoint(start);
    m_created.push_back(m_head);
    m_view.lookLikeDefault(*m_line);
    m_line->update();
    return true;
}

bool ConnectGesture::track(pf::Point from)
{
    m_tracking.emplace(0.1, 0.1);
    m_tracking->drawOver(m_view);
    m_visible = m_view.visibleRect();
    m_canScroll = !pf::equalRects(m_visible, m_view.bounds());
    m_remembered = from;
    while (m_state == State::Pressed || m_state == State::Clicking) {
        if (m_window.nextEvent(pf::AppKitDefinedMask, 0, pf::RunLoopMode::EventTracking, false)) {
            giveUp();
            break;
        }
        pf::Ref<pf::Event> e = m_window.nextEvent(pf::LeftMouseDownMask | pf::LeftMouseUpMask
            | pf::LeftMouseDraggedMask | pf::KeyDownMask | pf::PeriodicMask);
        if (!e)
            continue;
        switch (e->type()) {
        case pf::EventType::LeftMouseUp:
            released(*e);
            break;
        case pf::EventType::LeftMouseDown:
            pressed(*e);
            break;
        case pf::EventType::KeyDown:
            typed(*e);
            break;
        case pf::EventType::Periodic:
            moveTo(m_window.mouseLocationOutsideOfEventStream());
            break;
        case pf::EventType::LeftMouseDragged:
            // Drags queued ahead of the periodic events move the head at once.
            moveTo(e->locationInWindow());
            break;
        default:
            break;
        }
    }
    m_tracking.reset();
    return m_state == State::Finished;
}

// The first release ends a drag onto something; anywhere else the line goes on click by click,
// except that a drag out of a graphic and back into it is nothing outside the connect mode.
void ConnectGesture::released(const pf::Event& e)
{
    if (m_state == State::Pressed) {
        if (overTailGraphic()) {
            if (m_view.canvasMode() != ZCMode::Connect) {
                giveUp();
                return;
            }
        } else if (ZCGraphic* found = m_view.checkEndingForLine(*m_line);
                   found && found != m_line->tailGraphic()) {
            endOn(*found);
            return;
        }
        m_state = State::Clicking;
    }
    moveTo(e.locationInWindow());
}

// A click outside the visible part gives up; one on something ends the line there, anywhere else it
// places a corner before the head. A double click ends the line free where its first press was.
void ConnectGesture::pressed(const pf::Event& e)
{
    if (!pf::pointInRect(m_view.convertPoint(e.locationInWindow(), nullptr), m_visible)) {
        giveUp();
        return;
    }
    if (e.clickCount() == 1) {
        if (m_line->cornerCount() == 2 && overTailGraphic()) {
            giveUp();
            return;
        }
        if (ZCGraphic* found = m_view.checkEndingForLine(*m_line)) {
            endOn(*found);
            return;
        }
        pf::Ref<ZCVertex> corner = newVertex(&m_canvas, m_current);
        if (m_line->willAcceptVertex(*corner)) {
            m_created.push_back(corner);
            m_line->insertCorner(*corner, m_line->cornerCount() - 1);
            corner->setPoint(m_current);
        } else {
            m_canvas.objectIdentifier().removeObject(*corner);
            moveTo(e.locationInWindow());
        }
        return;
    }
    if (m_line->cornerCount() <= 2) {
        giveUp();
        return;
    }
    removeLastCorner();
    endOn(*m_head);
}

// Delete gives up, escape takes back the last corner placed (never an end), any other key moves.
void ConnectGesture::typed(const pf::Event& e)
{
    const std::string& keys = e.characters();
    if (keys == "\x7f") {
        giveUp();
    } else if (keys == "\x1b") {
        if (m_line->cornerCount() > 2) {
            removeLastCorner();
            m_tracking->erase();
            redraw();
        }
    } else {
        moveTo(m_remembered);
    }
}

// The head follows the mouse on the half grid inside the view, scrolling it where it can.
void ConnectGesture::moveTo(pf::Point inWindow)
{
    m_remembered = inWindow;
    pf::Point p = m_view.halfGrid(
        ZCCanvasView::constrainPoint(m_view.convertPoint(inWindow, nullptr), m_view.bounds()));
    if (p.x == m_current.x && p.y == m_current.y)
        return;
    m_tracking->erase();
    pf::Point delta{p.x - m_current.x, p.y - m_current.y};
    m_current = p;
    if (m_canScroll && !pf::pointInRect(p, m_visible)) {
        m_tracking->pauseDrawing();
        m_view.scrollPointToVisible(p);
        m_visible = m_view.visibleRect();
        m_tracking->resumeDrawing();
    }
    m_head->moveBy(delta);
    redraw();
}

void ConnectGesture::redraw()
{
    m_line->update();
    m_line->drawGraphic();
    m_window.flushWindow();
}

// Whether the head is over the graphic the line starts from.
bool ConnectGesture::overTailGraphic() const
{
    ZCGraphic* tailGraphic = m_line->tailGraphic();
    return tailGraphic && tailGraphic->hit(m_current);
}

// The corner just before the head.
void ConnectGesture::removeLastCorner()
{
    ZCVertex& corner = m_line->cornerAtIndex(m_line->cornerCount() - 2);
    pf::Ref<ZCVertex> keep(&corner);
    std::erase_if(m_created, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &corner; });
    m_canvas.objectIdentifier().removeObject(corner);
    m_line->removeCorner(corner);
}

void ConnectGesture::attach(ZCVertex& v, ZCGraphic& target)
{
    m_attachments.push_back({&v, v.graphic()});
    v.attachToGraphic(target);
}

ZCVertex* ConnectGesture::junctionFor(ZCVertex& end)
{
    pf::Ref<ZCVertex> junction = newVertex(&m_canvas, end.centerPoint());
    m_created.push_back(junction);
    attach(end, *junction);
    return junction.get();
}

void ConnectGesture::endOn(ZCGraphic& ending)
{
    m_ending = &ending;
    m_state = State::Finished;
}

void ConnectGesture::commit()
{
    // The end vertex of another line: the line meets that line's graphic, or a junction at its free end.
    if (auto* v = dynamic_cast<ZCVertex*>(m_ending);
        v && v != m_head.get() && v->line() && v->isEndVertex()) {
        if (v->graphic())
            m_ending = v->graphic();
        else if (v->line() != m_line.get())
            m_ending = junctionFor(*v);
    }
    m_view.connectLine(*m_line, m_ending);

    ZCGraphicEdit edit(&m_view, m_created, localized("Undo New Line"), localized("Redo New Line"));
    for (const pf::Ref<ZCGraphic>& g : m_created)
        edit.add(*g);
    m_view.addGraphicToSelection(*m_line);
    // A junction in a group stays in it: brought to the front of the canvas it would be in both.
    if (dynamic_cast<ZCVertex*>(m_ending) && !m_ending->ownerGroup()) {
        // An existing junction comes to the front too, and goes back in the undo.
        bool existing = std::ranges::none_of(
            m_created, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == m_ending; });
        auto toFront = [&] { m_canvas.moveGraphic(*m_ending, 0); };
        if (existing)
            edit.record(m_canvas, toFront);
        else
            toFront();
    }
    edit.end();
}

// Puts back what the gesture attached and unregisters what it made.
void ConnectGesture::abandon()
{
    for (auto it = m_attachments.rbegin(); it != m_attachments.rend(); ++it)
        it->vertex->attachTo(it->previous);
    for (const pf::Ref<ZCGraphic>& g : m_created)
        m_canvas.objectIdentifier().removeObject(*g);
    if (m_line)
        while (m_line->cornerCount() > 0)
            m_line->removeCornerAtIndex(m_line->cornerCount() - 1);
}

} // namespace

void ZCCanvasView::toDo_Connect(pf::Object* event)
{
    bool old = useOldDiagramBehavior();
    bool made = connect(static_cast<pf::Event&>(*event));
    if (!made && old)
        if (ZCGraphic* g = underFoot())
            addGraphicToSelection(*g);
    drawInvalid();
}

ZCGraphic* ZCCanvasView::getHitGraphic(pf::Event& event)
{
    ZCGraphic* g = underFoot();
    if (!g)
        return nullptr;
    if (g->isLocked()) {
        m_underFoot = nullptr;
        return nullptr;
    }
    while (auto* group = dynamic_cast<ZCGroup*>(g)) {
        if (!group->hitGraphic())
            break;
        g = group->hitGraphic();
    }
    if (auto* line = dynamic_cast<ZCLineGraphic*>(g))
        return line->nearestVertex(convertPoint(event.locationInWindow(), nullptr));
    return g;
}

bool ZCCanvasView::pulledLineFromGraphic(ZCGraphic& graphic)
{
    if (m_mode == ZCMode::Connect)
        return true;
    pf::Window* w = window();
    if (!w)
        return false;
    while (pf::Ref<pf::Event> e = w->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask)) {
        if (e->type() == pf::EventType::LeftMouseUp)
            return false;
        if (!graphic.hit(convertPoint(e->locationInWindow(), nullptr)))
            return true;
    }
    return false;
}

void ZCCanvasView::lookLikeDefault(ZCLineGraphic& line)
{
    auto* model = dynamic_cast<ZCLineGraphic*>(&canvasViewData().defaultLine());
    if (!model)
        return;
    pf::Ref<ZCLineStyle> style = pf::make<ZCLineStyle>();
    style->copyValuesFrom(model->graphicStyle());
    line.setGraphicStyle(*style);
    auto* labeledModel = dynamic_cast<ZCLabeledLineGraphic*>(model);
    if (auto* labeled = dynamic_cast<ZCLabeledLineGraphic*>(&line); labeled && labeledModel) {
        labeled->setLabeled(labeledModel->labeled());
        labeled->setLabelOffset(labeledModel->labelOffset());
        labeled->setLabelPosition(labeledModel->labelPosition());
    }
    line.setHeadType(model->headType());
    line.setTailType(model->tailType());
}

ZCGraphic* ZCCanvasView::checkEndingForLine(ZCLineGraphic& line)
{
    ZCVertex* head = line.headVertex();
    if (!head)
        return nullptr;
    pf::Point probe = head->centerPoint();
    int row = 0;
    int specific = 0;
    ZCGraphic* item = itemAtPoint(row, specific, probe, graphicsList().array());
    while (auto* group = dynamic_cast<ZCGroup*>(item))
        item = itemAtPoint(row, specific, probe, group->list());
    if (!item)
        return nullptr;
    auto* vertex = dynamic_cast<ZCVertex*>(item);
    switch (row) {
    case ZCHitRow::UnselectedConnectableBody:
    case ZCHitRow::SelectedConnectableBody:
        if (item == line.tailGraphic() && line.cornerCount() <= 2)
            return nullptr;
        return vertex && line.containsCorner(*vertex) ? nullptr : item;
    case ZCHitRow::SelectedBody:
    case ZCHitRow::UnselectedBody:
        if (vertex)
            return line.containsCorner(*vertex) ? nullptr : vertex;
        if (auto* other = dynamic_cast<ZCLineGraphic*>(item))
            return other->nearestVertex(probe);
        return nullptr;
    default:
        return nullptr;
    }
}

void ZCCanvasView::connectLine(ZCLineGraphic& line, ZCGraphic* target)
{
    ZCCanvas* c = canvas();
    for (const pf::Ref<ZCVertex>& corner : line.corners())
        if (c && !c->graphicsList().containsObject(*corner) && !corner->ownerGroup())
            corner->setCanvas(c);
    auto* targetVertex = dynamic_cast<ZCVertex*>(target);
    if (target && !(targetVertex && targetVertex->line() == &line))
        if (ZCVertex* head = line.headVertex())
            head->attachToGraphic(*target);
    line.update();
}

bool ZCCanvasView::connect(pf::Event& event)
{
    ZCCanvas* c = canvas();
    pf::Window* w = window();
    if (!c || !w)
        return false;
    ZCGraphic* startGraphic = getHitGraphic(event);
    if (startGraphic && !startGraphic->isConnectable())
        startGraphic = nullptr;
    clearSelection();
    drawInvalid();
    if (startGraphic && !pulledLineFromGraphic(*startGraphic))
        return false;

    // Where the press was, or where the mouse was dragged out of the start graphic.
    pf::Event* current = pf::Application::shared().currentEvent();
    pf::Point start = halfGrid(convertPoint((current ? *current : event).locationInWindow(), nullptr));
    ConnectGesture gesture(*this, *c, *w);
    if (!gesture.makeLine(start, startGraphic) || !gesture.track(event.locationInWindow()))
        return false;
    gesture.commit();
    return true;
}
