/*
 * Changes the scale of the canvas view, from a given factor, a rectangle, the superview's size or
 * a box dragged with the mouse. The entry points work out a factor and hand it to zoomTo(), which
 * picks the point to keep central, has convergeToZoom() do the scaling and then scrolls.
 * convergeToZoom() lets the zoom hook change the factor, stores the scale actually reached and
 * announces it. Screen flushing is held back meanwhile, so that scaling and scrolling appear as
 * one step.
 */
#include "EditorSupport.h"
#include "ZCTrackingSession.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <cmath>
#include <pf/Event.h>
#include <pf/PS.h>
#include <pf/Window.h>

namespace {

// Factors that cannot scale a view (zoom to fit of an empty canvas, a delegate answering 0) are
// ignored rather than applied.
bool isZoomFactor(float factor)
{
    return std::isfinite(factor) && factor > 0;
}

} // namespace

void ZCCanvasView::zoomMode()
{
    if (canZoom())
        setGraphicsMode(ZCMode::Zoom);
}

// True when the hook would leave the factor as it is. With a hook that stops at 4, a factor of 5
// is off by 1 and fails, while 4.0002 is off by 0.0002, within the allowed 0.0004, and passes.
bool ZCCanvasView::takesZoom(float factor)
{
    // The factor a zoom lands at is measured, so it may be a rounding away from the hook's bound.
    return isZoomFactor(factor) && std::fabs(sendWillZoomTo(factor) - factor) <= factor * 1e-4f;
}

void ZCCanvasView::zoomTo(float factor)
{
    zoomTo(factor, false, {});
}

void ZCCanvasView::zoomTo(float factor, bool center, pf::Point point)
{
    if (!isZoomFactor(factor) || factor == zoom())
        return;
    // Taken before the scaling, because visibleRect() gives a different area afterwards. An
    // explicit point wins, then the selection, then what is visible now.
    pf::Rect focus = center ? pf::Rect{point, {1, 1}}
        : !m_slist.empty()  ? computeExtendedBoundOfList(m_slist)
                            : visibleRect();
    pf::Window* w = window();
    {
        ZCFlushDisabled flushing(w);
        convergeToZoom(factor);
        pf::Rect v = visibleRect();
        // Puts the middle of the focus in the middle of the view: a focus centred on (100, 100)
        // with a visible area of 40 by 20 scrolls to origin (80, 90).
        scrollRectToVisible({{focus.origin.x + focus.size.width / 2 - v.size.width / 2,
                                 focus.origin.y + focus.size.height / 2 - v.size.height / 2},
            v.size});
        if (w)
            w->display();
    }
    if (w)
        w->flushWindow();
}

void ZCCanvasView::zoomToFit()
{
    pf::View* s = superview();
    if (!s)
        return;
    pf::Rect b = bounds();
    pf::Size area = s->frame().size;
    zoomTo(std::min(area.height / b.size.height, area.width / b.size.width));
}

void ZCCanvasView::zoomToRect(const pf::Rect& r)
{
    pf::View* s = superview();
    if (r.size.width == 0 || r.size.height == 0 || !s)
        return;
    pf::Size area = s->frame().size;
    // The smaller ratio lets the whole rectangle fit: an area of 400 by 300 and a rectangle of 100
    // by 100 give 3, not 4.
    float factor = std::min(area.width / r.size.width, area.height / r.size.height);
    if (factor == zoom())
        return;
    zoomTo(factor, true, {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
}

void ZCCanvasView::convergeToZoom(float requested)
{
    float current = zoom();
    if (pf::Window* w = window()) {
        w->endEditingFor(this);
        w->makeFirstResponder(this);
    }
    float target = sendWillZoomTo(requested);
    if (!isZoomFactor(target))
        return;
    // scaleUnitSquareToSize() multiplies the present scale, so each pass applies the ratio still
    // missing and measures the result. Going from 1 to 2 takes a step of 2; later passes correct
    // rounding, and the limit of three ends the loop if the target is not met exactly.
    for (int i = 0; i < 3 && target != current; ++i) {
        float step = target / current;
        scaleUnitSquareToSize({step, step});
        current = convertSizeToView({1, 1}, nullptr).width;
    }
    canvasViewData().setZoom(current);
    canvasViewData().updateViewSize();
    sendDidZoom();
}

void ZCCanvasView::dragZoomBox(pf::Object* object)
{
    auto& event = static_cast<pf::Event&>(*object);
    pf::Window* w = window();
    if (!w)
        return;
    // The smallest box that counts, 20 units on screen: at a zoom of 2 that is 10 canvas units.
    float minimum = 20.0f / zoom();
    pf::Rect visible = visibleRect();
    bool canScroll = !pf::equalRects(visible, bounds());
    pf::Point anchor = convertPoint(event.locationInWindow(), nullptr);
    pf::Rect box = regionDefinedByPoints(anchor, anchor);

    ZCTrackingSession tracking(*w);
    // A click without a drag doubles the zoom around the clicked point, or halves it with the
    // Alternate key.
    if (!tracking.isDrag()) {
        float factor = event.modifierFlags() & pf::modifier::Alternate ? zoom() / 2 : zoom() * 2;
        zoomTo(factor, true, anchor);
        return;
    }
    pf::Point last = anchor;
    pf::Point location = event.locationInWindow();
    while (tracking.nextEventLocation(location)) {
        pf::Point p = constrainPoint(convertPoint(location, nullptr), bounds());
        if (p.x == last.x && p.y == last.y)
            continue;
        {
            ZCFlushDisabled flushing(w);
            box = regionDefinedByPoints(p, anchor);
            drawInvalid();
            if (canScroll && !pf::pointInRect(p, visible)) {
                scrollPointToVisible(p);
                visible = visibleRect();
            }
            // The previous box goes now, under the new one: the display before the next wait would
            // take the new box's shared edges with it.
            w->displayIfNeeded();
            lockFocus();
            ZCScopeExit unlock([&] { unlockFocus(); });
            pf::ps::setlinewidth(0);
            pf::ps::setgray(pf::gray::Black);
            // A dashed outline tells the user that the box is too small to zoom to when released.
            if (box.size.width < minimum || box.size.height < minimum)
                pf::ps::setdash({0.0f, 4.0f}, 0);
            else
                pf::ps::setdash({}, 0);
            pf::ps::rectstroke(box);
        }
        w->flushWindow();
        // Marks the box just drawn as stale, one unit wider for its stroke, so that the next pass
        // or the final drawInvalid() erases it.
        invalidateRect(pf::insetRect(box, -1, -1));
        last = p;
    }
    tracking.end();
    if (box.size.width > minimum && box.size.height > minimum)
        zoomToRect(box);
    drawInvalid();
}
