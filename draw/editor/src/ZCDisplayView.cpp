/*
 * Shows a canvas's graphics in a view and gathers the areas that need redrawing. The view reaches
 * its canvas only through its display data, which initFrame creates and setViewData ties back to
 * the view. Taking first responder, or its window becoming key, makes the view the canvas's
 * current display view, and drawRect does so for the length of one drawing pass. Invalid areas
 * pile up in one rectangle until doDrawInvalid hands it on for display.
 */
#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCDisplayView.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <pf/Alert.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/GraphicsContext.h>
#include <pf/NotificationCenter.h>
#include <pf/PS.h>
#include <pf/Window.h>

namespace {

// Makes the view the canvas's current display view for a scope, then puts back the one before.
class CurrentViewScope {
public:
    CurrentViewScope(ZCCanvas* canvas, ZCCanvasDisplayer& view)
        : m_canvas(canvas)
    {
        if (!canvas || canvas->currentDisplayView() == &view)
            return;
        m_previous = canvas->currentDisplayView();
        // The weak reference tells the destructor whether the earlier view still exists. If it
        // died during the scope, the canvas gets null and not a dangling pointer.
        m_previousObject = m_previous ? &m_previous->displayerObject() : nullptr;
        canvas->setCurrentDisplayView(&view);
        m_changed = true;
    }
    ~CurrentViewScope()
    {
        if (m_changed && m_canvas)
            m_canvas->setCurrentDisplayView(m_previousObject ? m_previous : nullptr);
    }
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;

private:
    pf::Weak<ZCCanvas> m_canvas;
    ZCCanvasDisplayer* m_previous{nullptr};
    pf::Weak<pf::Object> m_previousObject;
    bool m_changed{false};
};

} // namespace

PF_DEFINE_CLASS(ZCDisplayView, pf::View);

// The display data is reference counted and may outlive the view, so its pointer back to the view
// is cleared here.
ZCDisplayView::~ZCDisplayView()
{
    pf::NotificationCenter::defaultCenter().removeObserver(*this);
    if (m_viewData) {
        if (ZCCanvas* c = m_viewData->canvas())
            c->removeDisplayData(*m_viewData);
        m_viewData->setDisplayView(nullptr);
    }
}

void ZCDisplayView::initFrame(const pf::Rect& frame, ZCCanvas* canvas)
{
    setFrame(frame);
    pf::Ref<ZCDisplayData> data = createDisplayDataWithCanvas(canvas);
    setViewData(data.get());
}

pf::Ref<ZCDisplayData> ZCDisplayView::createDisplayDataWithCanvas(ZCCanvas* canvas)
{
    pf::Ref<ZCDisplayData> data = pf::make<ZCDisplayData>();
    data->initWithCanvas(canvas);
    return data;
}

void ZCDisplayView::setViewData(ZCDisplayData* data)
{
    m_viewData = pf::Ref<ZCDisplayData>(data);
    if (data)
        data->setDisplayView(this);
}

ZCCanvas* ZCDisplayView::canvas() const
{
    return m_viewData ? m_viewData->canvas() : nullptr;
}

bool ZCDisplayView::becomeFirstResponder()
{
    if (ZCCanvas* c = canvas())
        c->setCurrentDisplayView(this);
    return pf::View::becomeFirstResponder();
}

void ZCDisplayView::takeFirstResponder()
{
    if (pf::Window* w = window())
        w->makeFirstResponder(this);
}

void ZCDisplayView::viewWillMoveToWindow(pf::Window* newWindow)
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // window() is still the old window at this point. Removing before adding keeps the view
    // observing one window at most, and none once it leaves for a null window.
    if (window())
        center.removeObserver(*this, pf::WindowDidBecomeKeyNotification);
    if (newWindow)
        center.addObserver(*this, &ZCDisplayView::windowDidBecomeKeyNotification,
            pf::WindowDidBecomeKeyNotification, newWindow);
}

void ZCDisplayView::windowDidBecomeKeyNotification(pf::Notification&)
{
    ZCCanvas* c = canvas();
    if (c && c->currentDisplayView() != this)
        c->setCurrentDisplayView(this);
}

void ZCDisplayView::setSuperviewNeedsDisplay()
{
    if (pf::View* s = superview())
        s->setNeedsDisplay(true);
}

bool ZCDisplayView::drawingToScreen()
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    return !context || context->isDrawingToScreen();
}

bool ZCDisplayView::drawingToEPS()
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    return context && context->destination() == pf::Destination::EPS;
}

void ZCDisplayView::drawRect(const pf::Rect& r)
{
    CurrentViewScope current(canvas(), *this);
    ZCCanvas* c = canvas();
    if (r.size.width == 0 || r.size.height == 0 || !c)
        return;
    pf::ps::gsave();
    // EPS output gets no white background and no clip from here. The gsave around this block keeps
    // the clip and grey level from leaking into later drawing.
    if (!drawingToEPS()) {
        pf::ps::setgray(pf::gray::White);
        pf::ps::setlinewidth(0);
        pf::ps::rectclip(r);
        pf::ps::rectfill(r);
    }
    const ZCGraphicsList& list = c->graphicsList();
    // Walking the list backwards paints its first graphic last, so that one ends up on top.
    for (auto g = list.rbegin(); g != list.rend(); ++g)
        (*g)->draw(r);
    pf::ps::grestore();
}

void ZCDisplayView::doInvalidateRect(const pf::Rect& r)
{
    if (!window())
        return;
    // An empty rectangle is replaced, not joined. Later ones grow it to the enclosing box:
    // {0,0,10,10} and {20,0,10,10} give {0,0,30,10}, gap included.
    m_invalidRect = pf::isEmptyRect(m_invalidRect) ? r : pf::unionRect(r, m_invalidRect);
}

void ZCDisplayView::doDrawInvalid()
{
    // While the counter is not zero the rectangle is kept and goes on growing, so nothing
    // invalidated in the meantime is lost.
    if (m_disableDrawInvalid != 0 || pf::isEmptyRect(m_invalidRect))
        return;
    m_invalidRect = pf::intersectionRect(m_invalidRect, visibleRect());
    setNeedsDisplayInRect(m_invalidRect);
    m_invalidRect.size = {0, 0};
}

void ZCDisplayView::doReenableDrawInvalid()
{
    // Each call must match one earlier disabling; an extra call takes the counter below zero and
    // raises the alert.
    if (--m_disableDrawInvalid >= 0)
        return;
    pf::runAlertPanel(localized("Display Error"),
        localized("A display error was detected. Please save and revert."), localized("OK"));
    if (m_disableDrawInvalid < 0)
        pf::handleAssertionFailure({"doReenableDrawInvalid", "ZCDisplayView", __LINE__, {}});
}

PF_DEFINE_CLASS(ZCFlippedView, pf::View);
