/*
 * Holds the resources of a tracking loop and gives them back in a fixed order. A flag is set only
 * after the call it stands for has returned, and is cleared before the matching release. So end()
 * can be called by hand and again by the destructor without stopping the periodic events or
 * unlocking the focus twice.
 */
#include "ZCTrackingSession.h"

#include <ZeltBase/ViewAdditions.h>
#include <pf/Application.h>
#include <utility>

ZCTrackingSession::ZCTrackingSession(pf::Window& window)
    : m_drag(std::in_place, window)
{
}

ZCTrackingSession::ZCTrackingSession(double delay, double period)
{
    pf::Application::shared().startPeriodicEvents(delay, period);
    m_periodic = true;
}

void ZCTrackingSession::drawOver(pf::View& view)
{
    stopDrawing();
    m_view = &view;
    view.lockFocus();
    m_focused = true;
    setInstanceDrawing(view, true);
    m_drawing = true;
}

void ZCTrackingSession::erase()
{
    if (m_drawing)
        newInstanceDrawing(*m_view);
}

void ZCTrackingSession::pauseDrawing()
{
    if (std::exchange(m_drawing, false))
        setInstanceDrawing(*m_view, false);
}

void ZCTrackingSession::resumeDrawing()
{
    if (m_view && !m_drawing) {
        setInstanceDrawing(*m_view, true);
        m_drawing = true;
    }
}

void ZCTrackingSession::stopDrawing()
{
    // The local reference keeps the view until its focus is unlocked. Wiping comes before instance
    // drawing goes off, and is skipped while paused.
    pf::Ref<pf::View> view = std::move(m_view);
    if (!view)
        return;
    if (std::exchange(m_drawing, false)) {
        newInstanceDrawing(*view);
        setInstanceDrawing(*view, false);
    }
    if (std::exchange(m_focused, false))
        view->unlockFocus();
}

void ZCTrackingSession::end()
{
    if (m_drag)
        m_drag->end();
    if (std::exchange(m_periodic, false))
        pf::Application::shared().stopPeriodicEvents();
    stopDrawing();
}
