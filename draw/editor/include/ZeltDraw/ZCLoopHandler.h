#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Geometry.h>
#include <pf/Weak.h>
#include <pf/Window.h>

// The modal drag loop of the canvas gestures, one for the whole process. It tells a click from a
// drag, runs periodic events while the drag goes on (so that scrolling goes on while the mouse
// stands still), and hands out one mouse location per batch of queued events.
class ZCLoopHandler : public ZGObject {
public:
    static ZCLoopHandler& instance();
    PF_CLASS();

    // True for a drag, false for a click (the mouse went up within 0.25 s without dragging). A loop
    // already running fails the assertion "Two modal drag loops detected".
    bool beginDragLoopForWindow(pf::Window&);
    // True with the latest location (window coordinates) while the mouse is down; false at the release.
    // A release that comes with moves not yet handed out, or away from the last location, first
    // hands out its own location.
    bool nextEventLocation(pf::Point& location);
    void endDragLoop();
    bool isRunning() const { return m_running; }
    pf::Window* dragLoopWindow() const { return m_window.get(); }

private:
    pf::Weak<pf::Window> m_window;
    bool m_running{false};
    // The release was heard with the last location handed out: the next call answers false.
    bool m_released{false};
};

// One drag loop for a scope: begun on construction, ended when the scope is left however it is left.
class ZCDragLoop {
public:
    explicit ZCDragLoop(pf::Window&);
    ~ZCDragLoop() { end(); }
    ZCDragLoop(const ZCDragLoop&) = delete;
    ZCDragLoop& operator=(const ZCDragLoop&) = delete;

    bool isDrag() const { return m_drag; }
    bool nextEventLocation(pf::Point& location)
    {
        return ZCLoopHandler::instance().nextEventLocation(location);
    }
    void end();

private:
    bool m_drag;
};
