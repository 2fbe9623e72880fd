/*
 * Carries a graphic from a palette view to a canvas in another window by tracking the mouse
 * itself. dragImage records the offsets between press, image and graphic, then doTheMoveThing
 * handles events until a drop or a return. Over no canvas, a floating window shows the image; over
 * one, that window is hidden and the picture is drawn in the canvas at its zoom. The destination
 * is told of entering, updating, leaving and dropping.
 */
#include "EditorSupport.h"
#include "ZCTrackingSession.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCPaletteDrag.h>
#include <cmath>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <pf/Text.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

namespace {

pf::Point floorPoint(pf::Point p)
{
    return {std::floor(p.x), std::floor(p.y)};
}

} // namespace

PF_DEFINE_CLASS(ZCPaletteDrag, ZGObject);

ZCPaletteDrag& ZCPaletteDrag::instance()
{
    static pf::Ref<ZCPaletteDrag> shared = pf::make<ZCPaletteDrag>();
    return *shared;
}

pf::Object* ZCPaletteDrag::draggingSource() const
{
    return m_source.get();
}

void ZCPaletteDrag::dragImage(
    pf::Image& image, pf::Point at, pf::Event& event, ZCCanvasView& source, pf::Pasteboard& pasteboard)
{
    pf::Window* window = source.window();
    ZCGraphic* g = source.underFoot();
    if (!window || !g)
        return;
    m_graphicImage = &image;
    m_source = &source;
    m_pasteboard = &pasteboard;
    m_graphic = g;
    m_destination = nullptr;
    m_slidePositions.clear();
    m_gBounds = g->bounds();
    pf::Rect e = g->extendedBounds();
    // Bounds at (10, 10) with extended bounds at (8, 7) give (-2, -3). drawInDestination takes
    // this off so that the bounds, not the extended bounds, snap to the grid, and then puts it
    // back.
    m_boundsOffset = {e.origin.x - m_gBounds.origin.x, e.origin.y - m_gBounds.origin.y};
    pf::Point press = source.convertPoint(event.locationInWindow(), nullptr);
    m_trueOffset = {press.x - m_gBounds.origin.x, press.y - m_gBounds.origin.y};
    pf::Point imageInWindow = source.convertPointToView(at, nullptr);
    // The pointer's distance from the image origin. Taken from any later pointer position it gives
    // the image origin, both on the screen and in a destination window.
    m_windowOffset
        = {event.locationInWindow().x - imageInWindow.x, event.locationInWindow().y - imageInWindow.y};
    m_startScreenPoint = window->convertBaseToScreen(imageInWindow);

    if (!m_imageWindow) {
        m_imageWindow = pf::Window::make({{0, 0}, {100, 100}}, 0);
        m_imageWindow->setLevel(pf::windowlevel::Floating);
    }
    m_imageWindow->setFrame({{0, 0}, image.size()});
    ZCTrackingSession tracking(*window);
    if (!tracking.isDrag())
        return;
    // The pointer may have moved since the press, so the picture starts from where it is now, not
    // from the event's location.
    pf::Point pointer = window->convertBaseToScreen(window->mouseLocationOutsideOfEventStream());
    firstMove(floorPoint({pointer.x - m_windowOffset.x, pointer.y - m_windowOffset.y}));
    doTheMoveThing(tracking);
    tracking.end();
    m_imageWindow->orderOut(nullptr);
    m_graphic = nullptr;
}

void ZCPaletteDrag::firstMove(pf::Point screenPoint)
{
    m_currentPoint = screenPoint;
    m_imageWindow->setFrameOrigin(screenPoint);
    // Ordered front first, because moveImageTo asks the server for what lies below this window.
    m_imageWindow->orderFront(nullptr);
    moveImageTo(screenPoint);
}

// The floating picture: what lies below the window, with the drag image over it.
void ZCPaletteDrag::moveImageTo(pf::Point screenPoint)
{
    m_currentPoint = screenPoint;
    // The window moves before its frame is read, so the background is fetched for the new place
    // and not the old one.
    m_imageWindow->setFrameOrigin(screenPoint);
    pf::Rect frame = m_imageWindow->frame();
    pf::Ref<pf::BitmapImageRep> below
        = pf::WindowServer::shared().imageBelowWindow(m_imageWindow->windowNumber(), frame);
    pf::GraphicsContext::Focus focus(m_imageWindow->graphicsContext());
    below->drawInRect({{0, 0}, frame.size});
    m_graphicImage->compositeToPoint({0, 0}, pf::CompositingOperation::SourceOver);
    m_imageWindow->flushWindow();
}

void ZCPaletteDrag::hideFloatingPicture()
{
    m_imageWindow->orderOut(nullptr);
}

void ZCPaletteDrag::slideDraggedImageTo(pf::Point p)
{
    moveImageTo(p);
}

ZCCanvasView* ZCPaletteDrag::checkIfFound(pf::Point screenPoint, pf::Point& inWindow) const
{
    ZCCanvasView* source = m_source.get();
    pf::WindowServer& server = pf::WindowServer::shared();
    int floating = m_imageWindow->windowNumber();
    // The floating window may lie under the pointer and hide the canvas from the search, so its
    // number is passed along while it is on screen.
    int number = server.windowNumberAt(screenPoint, server.isOnScreen(floating) ? floating : 0);
    pf::Window* window = number ? pf::Application::shared().windowWithNumber(number) : nullptr;
    // The source's own window is no destination, so a plain release over the palette sends the
    // image back.
    if (!window || !source || window == source->window() || !window->contentView())
        return nullptr;
    pf::Point base = window->convertScreenToBase(screenPoint);
    pf::View* content = window->contentView();
    pf::View* hit
        = content->hitTest(content->superview() ? content->superview()->convertPoint(base, nullptr) : base);
    if (dynamic_cast<pf::Text*>(hit))
        hit = hit->superview();
    // The hit may be a subview deep inside a canvas, so its ancestors are searched. inWindow is
    // written only when a canvas is found.
    for (pf::View* v = hit; v; v = v->superview())
        if (auto* canvasView = dynamic_cast<ZCCanvasView*>(v)) {
            inWindow = base;
            return canvasView;
        }
    return nullptr;
}

// The view-scaled picture inside the destination, where the dropped graphic will land on its grid;
// the tracking session draws over the destination.
void ZCPaletteDrag::drawInDestination(ZCTrackingSession& tracking)
{
    ZCCanvasView* view = m_destination.get();
    if (!view || !m_graphic)
        return;
    pf::Ref<pf::Image> picture = ZCGraphicPicture(*m_graphic, view->zoom(), nullptr);
    pf::Point p = view->convertPoint(m_draggedImageLocation, nullptr);
    pf::Size size = picture->size();
    float zoom = view->zoom() > 0 ? view->zoom() : 1;
    // The picture's height is already zoomed, so it is divided by zoom to get view units. With p
    // (103.5, 150), height 40, zoom 2 and m_boundsOffset (-2, -2), origin is (105.5, 132); with
    // the grid off it floors to (105, 132) and the picture goes to (103, 150).
    pf::Point origin{p.x - m_boundsOffset.x, p.y - size.height / zoom - m_boundsOffset.y};
    origin = view->grid().isGridEnabled() ? view->gridAll(origin) : floorPoint(origin);
    origin = {origin.x + m_boundsOffset.x, origin.y + m_boundsOffset.y + size.height / zoom};
    tracking.erase();
    picture->compositeToPoint(origin, pf::CompositingOperation::SourceOver);
    if (pf::Window* w = view->window())
        w->flushWindow();
}

void ZCPaletteDrag::giveItAway()
{
    if (ZCCanvasView* view = m_destination.get())
        view->concludeDragOperation(*this);
}

void ZCPaletteDrag::moveBack()
{
    pf::Point from = m_currentPoint;
    pf::Point to = m_startScreenPoint;
    float d = std::hypot(to.x - from.x, to.y - from.y);
    // One step for each whole 40 units: from (0, 0) to (130, 0) n is 3 and the picture stops at
    // 43, 86 and 130. Under 40 units n is 0, so the division is skipped and the picture just
    // disappears.
    int n = static_cast<int>(d / 40);
    if (n > 0) {
        pf::Point step{(to.x - from.x) / float(n), (to.y - from.y) / float(n)};
        // Counting back from the target makes the last step, k = 0, land on the floored start
        // point with no built-up rounding error.
        for (int k = n - 1; k >= 0; --k) {
            pf::Point p = floorPoint({to.x - float(k) * step.x, to.y - float(k) * step.y});
            m_slidePositions.push_back(p);
            moveImageTo(p);
        }
    }
    hideFloatingPicture();
}

void ZCPaletteDrag::doTheMoveThing(ZCTrackingSession& tracking)
{
    ZCCanvasView* source = m_source.get();
    pf::Window* sourceWindow = source ? source->window() : nullptr;
    if (!sourceWindow)
        return;
    // Set by a release with keys held. From then on releases are ignored and the drag goes on with
    // the button up, until a press ends it.
    bool keysSeenUp = false;
    pf::Point last = sourceWindow->mouseLocationOutsideOfEventStream();
    for (;;) {
        pf::Ref<pf::Event> e = pf::Application::shared().nextEvent(
            pf::LeftMouseDownMask | pf::LeftMouseUpMask | pf::LeftMouseDraggedMask | pf::PeriodicMask, 1e300,
            pf::RunLoopMode::EventTracking, true);
        if (!e)
            continue;
        bool press = e->type() == pf::EventType::LeftMouseDown;
        if (press || e->type() == pf::EventType::LeftMouseUp) {
            bool keys = e->modifierFlags() & pf::modifier::DeviceDependentMask;
            if (press) {
                if (m_destination) {
                    tracking.stopDrawing();
                    giveItAway();
                    // A press with keys held drops and carries on, so one drag can drop several
                    // times. The destination is fetched again after the drop and entered anew, as
                    // if just reached.
                    if (keys) {
                        if (ZCCanvasView* view = m_destination.get()) {
                            view->draggingEntered(*this);
                            tracking.drawOver(*view);
                        }
                        continue;
                    }
                } else {
                    moveBack();
                }
                return;
            }
            if (keysSeenUp || keys) {
                keysSeenUp = true;
                continue;
            }
            if (m_destination) {
                tracking.stopDrawing();
                giveItAway();
            } else {
                moveBack();
            }
            return;
        }
        // A periodic event is no mouse event and has no pointer position to offer, so the window
        // is asked.
        pf::Point pointer = e->type() == pf::EventType::Periodic
            ? sourceWindow->mouseLocationOutsideOfEventStream()
            : e->locationInWindow();
        if (e->window() && e->window() != sourceWindow)
            pointer = sourceWindow->convertScreenToBase(e->window()->convertBaseToScreen(pointer));
        // Periodic events with a resting pointer stop here, which spares a redraw.
        if (pointer.x == last.x && pointer.y == last.y)
            continue;
        last = pointer;
        pf::Point screen = sourceWindow->convertBaseToScreen(pointer);
        pf::Point inWindow;
        ZCCanvasView* found = checkIfFound(screen, inWindow);
        pf::Point imageScreen = floorPoint({screen.x - m_windowOffset.x, screen.y - m_windowOffset.y});
        if (!found) {
            // In screen coordinates while there is no destination, but in the destination window's
            // coordinates once there is one; drawInDestination relies on the latter.
            m_draggedImageLocation = imageScreen;
            if (ZCCanvasView* old = m_destination.get()) {
                old->draggingExited(*this);
                tracking.stopDrawing();
                m_destination = nullptr;
                // firstMove, not moveImageTo, because the floating window was hidden on entering
                // the canvas and must be ordered front again.
                firstMove(imageScreen);
            } else {
                moveImageTo(imageScreen);
            }
            continue;
        }
        m_draggedImageLocation = floorPoint({inWindow.x - m_windowOffset.x, inWindow.y - m_windowOffset.y});
        if (found != m_destination.get()) {
            if (ZCCanvasView* old = m_destination.get()) {
                tracking.stopDrawing();
                old->draggingExited(*this);
            } else {
                hideFloatingPicture();
            }
            m_destination = found;
            found->draggingEntered(*this);
            // The session is pointed at the new view before drawInDestination erases and draws
            // through it.
            tracking.drawOver(*found);
        } else {
            found->draggingUpdated(*this);
        }
        drawInDestination(tracking);
    }
}
