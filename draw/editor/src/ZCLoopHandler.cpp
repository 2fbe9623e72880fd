/*
 * Runs a modal mouse-drag loop on the application's event queue. A caller begins the loop for a
 * window, asks for the pointer location until the answer is false, then ends the loop; ZCDragLoop
 * pairs the begin with the end. The state sits in one shared handler, so a second begin is refused
 * while a loop runs.
 */
#include <ZeltDraw/ZCLoopHandler.h>
#include <pf/Application.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Cursor.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <pf/Window.h>

namespace {

constexpr pf::EventMask ReleaseOrDrag = pf::LeftMouseUpMask | pf::LeftMouseDraggedMask;
constexpr pf::EventMask LoopEvents = ReleaseOrDrag | pf::PeriodicMask;

double now()
{
    return pf::RunLoop::current().now();
}

} // namespace

ZCLoopHandler& ZCLoopHandler::instance()
{
    static pf::Ref<ZCLoopHandler> shared = pf::make<ZCLoopHandler>();
    return *shared;
}

PF_DEFINE_CLASS(ZCLoopHandler, ZGObject);

bool ZCLoopHandler::beginDragLoopForWindow(pf::Window& window)
{
    if (m_running) {
        pf::handleAssertionFailure(
            {"beginDragLoopForWindow", "ZCLoopHandler", __LINE__, "Two modal drag loops detected"});
        return false;
    }
    m_window = &window;
    m_running = true;
    m_released = false;
    pf::Application& app = pf::Application::shared();
    // Only peeked at, so the event stays queued. A release within 0.25 seconds is a click and
    // starts no loop; a drag, or a timeout that leaves first null, goes on as a drag.
    pf::Ref<pf::Event> first
        = app.nextEvent(ReleaseOrDrag, now() + 0.25, pf::RunLoopMode::EventTracking, false);
    if (first && first->type() == pf::EventType::LeftMouseUp) {
        m_window = nullptr;
        m_running = false;
        return false;
    }
    pf::setWaitCursorEnabled(false);
    app.startPeriodicEvents(0.1, 0.1);
    return true;
}

bool ZCLoopHandler::nextEventLocation(pf::Point& location)
{
    if (!m_running) {
        pf::handleAssertionFailure(
            {"nextEventLocation", "ZCLoopHandler", __LINE__, "Invalid drag state detected"});
        return false;
    }
    if (m_released) {
        m_released = false;
        return false;
    }
    pf::Application& app = pf::Application::shared();
    // Periodic events count too, so a resting pointer still gives the caller a step, with location
    // unchanged.
    while (!app.nextEvent(LoopEvents, now() + 3.0, pf::RunLoopMode::EventTracking, false)) { }
    // Everything queued at once: a slow step does not leave a backlog behind.
    bool moved = false;
    while (
        pf::Ref<pf::Event> event = app.nextEvent(LoopEvents, now(), pf::RunLoopMode::EventTracking, true)) {
        if (event->type() == pf::EventType::LeftMouseUp) {
            // A quick drag may reach here whole, its moves and release together: where the pointer
            // went is one more step, and the release ends the next call.
            pf::Point at = event->locationInWindow();
            // location still holds the caller's last point unless a drag above overwrote it, hence
            // the test of moved. With (10, 10) passed in and a drag to (20, 10) and a release
            // there queued, this call returns true with (20, 10) and the next returns false.
            if (!moved && at.x == location.x && at.y == location.y)
                return false;
            location = at;
            m_released = true;
            return true;
        }
        if (event->type() == pf::EventType::LeftMouseDragged) {
            location = event->locationInWindow();
            moved = true;
        }
    }
    return true;
}

void ZCLoopHandler::endDragLoop()
{
    pf::Application& app = pf::Application::shared();
    if (app.arePeriodicEventsRunning())
        app.stopPeriodicEvents();
    pf::setWaitCursorEnabled(true);
    m_window = nullptr;
    m_running = false;
    m_released = false;
}

ZCDragLoop::ZCDragLoop(pf::Window& window)
    : m_drag(ZCLoopHandler::instance().beginDragLoopForWindow(window))
{
}

void ZCDragLoop::end()
{
    // m_drag is true only if this object's own begin succeeded, so a refused loop does not end the
    // running one, and a second call does nothing.
    if (m_drag) {
        m_drag = false;
        ZCLoopHandler::instance().endDragLoop();
    }
}
