/*
 * Runs modal event loops for a canvas view. The base loop fetches the next event that matches a
 * mask and performs a named action with it, until the action clears the view through stop(). The
 * vertex gesture builds on this: a press on a line inserts a corner that follows the mouse until
 * the release, while a press on an existing movable corner goes to the view's ordinary move
 * handling. Each mode is one shared object, so its view, event and action belong to the gesture in
 * progress, and stop() has to reset them before the next one.
 */
#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasMode.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMExistenceChange.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Cursor.h>
#include <pf/Event.h>
#include <pf/ExceptionReport.h>
#include <pf/Number.h>
#include <pf/Window.h>

ZCCanvasMode& ZCCanvasMode::instanceWithView(ZCCanvasView& view)
{
    static pf::Ref<ZCCanvasMode> shared = pf::make<ZCCanvasMode>();
    shared->setView(&view);
    return *shared;
}

PF_DEFINE_CLASS(ZCCanvasMode, pf::Object);

ZCCanvasMode::ZCCanvasMode() = default;
ZCCanvasMode::~ZCCanvasMode() = default;

// A new event only marks the cached graphic as stale; graphicAtEvent() does the hit test when
// somebody asks, and at most once per event.
void ZCCanvasMode::setEvent(pf::Event* event)
{
    m_event = pf::Ref<pf::Event>(event);
    m_graphicInvalid = true;
}

pf::Point ZCCanvasMode::location() const
{
    ZCCanvasView* v = view();
    if (!v || !m_event)
        return {};
    // A periodic event is made by a timer, not by the mouse, so the position is asked of the
    // window at that moment. Other events carry the location at which they happened.
    pf::Point inWindow = m_event->type() == pf::EventType::Periodic && v->window()
        ? v->window()->mouseLocationOutsideOfEventStream()
        : m_event->locationInWindow();
    return v->convertPoint(inWindow, nullptr);
}

std::vector<pf::Ref<ZCGraphic>> ZCCanvasMode::hitDetectObjects() const
{
    ZCCanvasView* v = view();
    return v ? v->graphicsList().array() : std::vector<pf::Ref<ZCGraphic>>{};
}

// The first hit in list order wins. Index 0 is the front of the canvas, so for the canvas list
// that is the topmost graphic under the point.
ZCGraphic* ZCCanvasMode::graphicInEnumerator(const std::vector<pf::Ref<ZCGraphic>>& list, pf::Point p)
{
    for (const pf::Ref<ZCGraphic>& g : list)
        if (g->itemAtPoint(p, false).row != ZCHitRow::Nothing)
            return g.get();
    return nullptr;
}

ZCGraphic* ZCCanvasMode::graphicAtEvent()
{
    if (!m_graphicInvalid)
        return m_graphic.get();
    m_graphicInvalid = false;
    pf::Point p = location();
    ZCGraphic* g = graphicInEnumerator(hitDetectObjects(), p);
    // Goes down through nested groups to the innermost graphic. If the point hits a group but none
    // of its components, the inner search gives null and the result is no graphic at all. The lock
    // test below looks at the graphic finally reached.
    while (g && g->groupComponents())
        g = graphicInEnumerator(*g->groupComponents(), p);
    if (g && g->isLocked())
        g = nullptr;
    m_graphic = pf::Ref<ZCGraphic>(g);
    return g;
}

void ZCCanvasMode::processEvent(pf::Event&)
{
    pf::setWaitCursorEnabled(false);
    // The reference keeps this mode alive while its actions run. The loop ends when an action has
    // cleared the view, when no event came, or when no action is set; the event passed in is not
    // used, as the loop starts with the one after it.
    pf::Ref<ZCCanvasMode> keep(this);
    try {
        while (view()) {
            processNextEvent();
            if (!m_event || !m_action)
                break;
            perform(*m_action, m_event.get());
        }
    } catch (...) {
        stop();
        pf::reportCurrentException();
    }
    // A view that is still set means the loop was left by the break, without a stop() from the
    // action or the handler above.
    if (view())
        stop();
}

void ZCCanvasMode::processNextEvent()
{
    ZCCanvasView* v = view();
    pf::Window* w = v ? v->window() : nullptr;
    setEvent(w ? w->nextEvent(m_mask).get() : nullptr);
}

void ZCCanvasMode::stop()
{
    // The timer goes first. Clearing the view is also the signal on which the loop in
    // processEvent() ends, so an action finishes a gesture simply by calling stop().
    stopPeriodicEvents();
    m_view = nullptr;
    m_event = nullptr;
    m_action.reset();
    m_graphic = nullptr;
    m_mask = 15;
    m_graphicInvalid = true;
    pf::setWaitCursorEnabled(true);
}

void ZCCanvasMode::startPeriodicEvents(double delay, double period)
{
    stopPeriodicEvents();
    pf::Application::shared().startPeriodicEvents(delay, period);
    m_timerRunning = true;
}

void ZCCanvasMode::stopPeriodicEvents()
{
    // Only periodic events that this mode started are stopped here; a stop() without a running
    // timer leaves the application's timer alone.
    if (!m_timerRunning)
        return;
    pf::Application::shared().stopPeriodicEvents();
    m_timerRunning = false;
}

ZCVertexMode& ZCVertexMode::instanceWithView(ZCCanvasView& view)
{
    static pf::Ref<ZCVertexMode> shared = pf::make<ZCVertexMode>();
    shared->setView(&view);
    return *shared;
}

pf::Class& ZCVertexMode::classObject()
{
    static pf::Class& defined = [&]() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCVertexMode>("ZCVertexMode", ZCCanvasMode::classObject());
        // The loop finds its action by name, so the name given to setMask() in processEvent() must
        // be the one registered here.
        c.addMethod("vertexEvent", &ZCVertexMode::vertexEvent);
        return c;
    }();
    return defined;
}

void ZCVertexMode::processEvent(pf::Event& press)
{
    // Held by reference because stop() clears the mode's view, while the branches below still work
    // with it.
    pf::Ref<ZCCanvasView> v(view());
    if (!v)
        return;
    pf::Ref<ZCVertexMode> keep(this);
    setEvent(&press);
    ZCGraphic* g = graphicAtEvent();
    auto* vertex = dynamic_cast<ZCVertex*>(g);
    auto* line = dynamic_cast<ZCLineGraphic*>(g);
    if (vertex && vertex->willGraphicMove()) {
        m_vertex = nullptr;
        stop();
        v->emptyActionLists();
        v->activateGraphic(vertex);
        vertex->startMove();
        v->processMoveEvents(press);
        return;
    }
    if (!line) {
        stop();
        return;
    }
    pf::Ref<ZCVertex> inserted = ZCGraphic::graphicWithCanvas<ZCVertex>(v->canvas());
    if (!line->willAcceptVertex(*inserted)) {
        stop();
        return;
    }
    try {
        // The new corner goes behind the start of the nearest segment: a press nearest to segment
        // 0 gives vertexPosition 1.
        auto corner = static_cast<unsigned>(line->segmentNearestPoint(location()) + 1);
        m_vertex = inserted;
        m_vertex->setOwnerLine(line);
        m_edit = std::make_unique<ZCGraphicEdit>(
            v.get(), ZCGraphicEdit::Graphics{pf::Ref<ZCGraphic>(line), pf::Ref<ZCGraphic>(m_vertex)});
        pf::Ref<CMExistenceChange> add = CMExistenceChange::existenceChangeToAddObject(*m_vertex);
        // The position is attached to the change before recordPart() receives it, so that the
        // insertion knows its place in the line.
        add->setObject(pf::Number::withUnsignedInt(corner), "vertexPosition");
        m_edit->recordPart(*add);
        // Puts the corner under the press at once instead of waiting for the first tick.
        moveVertex();
        v->clearSelection();
        v->doDrawInvalid();
        startPeriodicEvents(0.1, 0.1);
        // Drag events are not in the mask. The corner follows the mouse on the ticks, ten times a
        // second, which also keeps scrolling going while the mouse rests.
        setMask(pf::PeriodicMask | pf::LeftMouseUpMask, "vertexEvent");
    } catch (...) {
        endEvents();
        pf::reportCurrentException();
        return;
    }
    ZCCanvasMode::processEvent(press);
}

void ZCVertexMode::vertexEvent(pf::Object* object)
{
    auto* e = static_cast<pf::Event*>(object);
    if (e->type() == pf::EventType::LeftMouseUp)
        endEvents();
    else if (e->type() == pf::EventType::Periodic)
        moveVertex();
}

void ZCVertexMode::moveVertex()
{
    ZCCanvasView* v = view();
    if (!v || !m_vertex)
        return;
    pf::Point old = m_vertex->bounds().origin;
    // The mouse is first confined to the view's bounds, then put on the half grid. If the result
    // is the corner's present origin, nothing is moved or redrawn.
    pf::Point p = v->halfGrid(ZCCanvasView::constrainPoint(location(), v->bounds()));
    if (p.x == old.x && p.y == old.y)
        return;
    ZCLineGraphic* line = m_vertex->line();
    // The line's old extent has to be marked before the corner moves, since afterwards it can no
    // longer be asked for.
    if (line)
        line->invalidateExtendedBounds();
    m_vertex->moveTo(p);
    v->scrollPointToVisible(p);
    if (line)
        line->update();
    v->doDrawInvalid();
}

// Whatever ended the loop, the insertion is closed as one change.
void ZCVertexMode::endEvents()
{
    // The edit is taken out of the member before it is ended, so the stop() calls below find none
    // and cannot end it a second time. A failed end is abandoned, the mode is reset, and the
    // exception goes on to the caller.
    if (std::unique_ptr<ZCGraphicEdit> edit = std::move(m_edit)) {
        try {
            edit->end();
        } catch (...) {
            edit->abandon();
            stop();
            throw;
        }
    }
    stop();
}

void ZCVertexMode::stop()
{
    // Closes an edit that is still open when the gesture is cut short. A failure here is swallowed
    // after abandoning the edit, so that the mode is reset in every case.
    if (std::unique_ptr<ZCGraphicEdit> edit = std::move(m_edit)) {
        try {
            edit->end();
        } catch (...) {
            edit->abandon();
        }
    }
    ZCCanvasMode::stop();
    m_vertex = nullptr;
    m_edit = nullptr;
}
