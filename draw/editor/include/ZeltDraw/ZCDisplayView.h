#pragma once

#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <pf/View.h>

class ZCCanvas;
class ZCDisplayData;
namespace pf {
class Notification;
}

// A view that shows a canvas: it owns its display data, draws the canvas's graphics back to front,
// and collects damage into one rectangle that a flush turns into one display request. Damage and
// flushes come through the canvas, which passes them to every view whose display data it holds;
// whoever makes the view registers that display data with the canvas (addDisplayData), and the
// view takes it out again when it goes away. Flipped: the origin is at the top left.
//
// Made in two phases: pf::make, then initFrame (or make() below, which does both).
class ZCDisplayView : public pf::View, public ZCCanvasDisplayer {
public:
    template <class T = ZCDisplayView> static pf::Ref<T> make(const pf::Rect& frame, ZCCanvas* canvas)
    {
        pf::Ref<T> view = pf::make<T>();
        view->initFrame(frame, canvas);
        return view;
    }
    ~ZCDisplayView() override;

    PF_CLASS();

    // The designated initialiser: the frame, then the display data made for the canvas.
    virtual void initFrame(const pf::Rect& frame, ZCCanvas* canvas);
    // Subclasses choose their display data here.
    virtual pf::Ref<ZCDisplayData> createDisplayDataWithCanvas(ZCCanvas*);
    // Sets the data's view to this one, which sizes the view to the canvas.
    void setViewData(ZCDisplayData*);
    ZCDisplayData* viewData() const { return m_viewData.get(); }
    ZCCanvas* canvas() const;

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    bool becomeFirstResponder() override;
    void viewWillMoveToWindow(pf::Window*) override;
    void windowDidBecomeKeyNotification(pf::Notification&);
    void drawRect(const pf::Rect&) override;

    // ZCCanvasDisplayer.
    pf::Object& displayerObject() override { return *this; }
    ZCCanvas* displayedCanvas() const override { return canvas(); }
    void doInvalidateRect(const pf::Rect&) override;
    void doDrawInvalid() override;
    void doDisableDrawInvalid() override { ++m_disableDrawInvalid; }
    // Below zero the pairs do not match: says so in the "Display Error" alert, then fails the
    // assertion. The count is left as it is.
    void doReenableDrawInvalid() override;
    pf::Rect viewBounds() const override { return bounds(); }
    pf::Rect visibleRect() const override { return pf::View::visibleRect(); }
    void setFrameSize(pf::Size size) override { pf::View::setFrameSize(size); }
    pf::Point convertFromWindow(pf::Point p) const override { return convertPoint(p, nullptr); }
    void setSuperviewNeedsDisplay() override;
    void takeFirstResponder() override;

    // The damage collected since the last flush; empty when there is none.
    const pf::Rect& invalidRect() const { return m_invalidRect; }
    int drawInvalidDisableCount() const { return m_disableDrawInvalid; }

protected:
    ZCDisplayView() = default;
    // Whether drawing goes to the screen, and whether it goes into EPS output.
    static bool drawingToScreen();
    static bool drawingToEPS();

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZCDisplayData> m_viewData;
    int m_disableDrawInvalid{0};
    pf::Rect m_invalidRect;
};

// A plain flipped view, for graphics that draw into an image offscreen.
class ZCFlippedView : public pf::View {
public:
    PF_CLASS();
    bool isFlipped() const override { return true; }

protected:
    ZCFlippedView() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
