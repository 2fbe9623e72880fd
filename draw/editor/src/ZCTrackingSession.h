#pragma once

#include <ZeltDraw/ZCLoopHandler.h>
#include <optional>
#include <pf/Ref.h>
#include <pf/View.h>

// What a tracking loop holds while it runs: periodic events, so that it hears of a mouse standing
// still, and, for a loop that shows its feedback by instance drawing, that drawing over one view
// with the view's focus locked. Each is let go when the session ends, however the loop is left,
// an exception from inside it included.
class ZCTrackingSession {
public:
    // A drag in the window: the drag loop tells it from a click and runs the periodic events.
    explicit ZCTrackingSession(pf::Window&);
    // A loop that reads its own events (presses and keys as well as drags), with periodic events of
    // its own after the delay, then every period.
    ZCTrackingSession(double delay, double period);
    ~ZCTrackingSession() { end(); }
    ZCTrackingSession(const ZCTrackingSession&) = delete;
    ZCTrackingSession& operator=(const ZCTrackingSession&) = delete;

    // False when the press that began a drag was a click: there is nothing to track.
    bool isDrag() const { return !m_drag || m_drag->isDrag(); }
    // The drag's latest location, in window coordinates, while the mouse is down; false at the release.
    bool nextEventLocation(pf::Point& location)
    {
        return ZCLoopHandler::instance().nextEventLocation(location);
    }

    // Instance drawing over the view, its focus locked; a view drawn over before is let go first.
    void drawOver(pf::View&);
    // Wipes what was drawn over the view, to draw it anew.
    void erase();
    // Instance drawing off and on again around a scroll, the focus kept.
    void pauseDrawing();
    void resumeDrawing();
    // What was drawn wiped, instance drawing off, the focus unlocked.
    void stopDrawing();
    // Periodic events stop (the drag loop ends), then the drawing; the destructor does the same.
    void end();

private:
    std::optional<ZCDragLoop> m_drag;
    bool m_periodic{false};
    pf::Ref<pf::View> m_view;
    bool m_focused{false};
    bool m_drawing{false};
};
