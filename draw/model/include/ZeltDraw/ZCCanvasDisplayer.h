#pragma once

#include <cmath>
#include <pf/Geometry.h>
#include <pf/Object.h>

class ZCCanvas;
class ZCGraphic;

// Hooks a canvas view's delegate may adopt; a view whose delegate does not adopt them answers them
// itself, doing nothing.
class ZCCanvasViewDelegate {
public:
    virtual void cvInspectorUpdate(pf::Object& /*view*/) { }
    virtual void cvGridInspectorUpdate(pf::Object& /*view*/) { }
    virtual void cvDefaultShapeDidChange(pf::Object& /*view*/, pf::Object* /*shape*/) { }

protected:
    ~ZCCanvasViewDelegate() = default;
};

// What the model expects of the views that show a canvas. The editor's display views adopt it; the
// canvas passes screen damage to each registered view, graphics ask the current one for its zoom
// and its grid, and the change bracket asks it to refresh the inspectors.
//
// Damage is batched: doInvalidateRect only collects, doDrawInvalid flushes what was collected unless
// drawing is disabled. The forwarding messages go to the canvas, which passes them to every view.
class ZCCanvasDisplayer {
public:
    // The view as a platform object: what weak links and delegate messages name.
    virtual pf::Object& displayerObject() = 0;
    virtual ZCCanvas* displayedCanvas() const = 0;

    virtual void doInvalidateRect(const pf::Rect&) = 0;
    virtual void doDrawInvalid() = 0;
    virtual void doDisableDrawInvalid() = 0;
    virtual void doReenableDrawInvalid() = 0;
    // The canvas took the graphic out: the view forgets it in its selection and working sets.
    virtual void doRemoveGraphic(ZCGraphic&) { }
    virtual float zoom() const { return 1.0f; }
    // The view's area and the part of it on the screen, in canvas coordinates; both the canvas's
    // bounds unless the view says otherwise.
    virtual pf::Rect viewBounds() const;
    virtual pf::Rect visibleRect() const { return viewBounds(); }
    // Sizing and zoom, of the editor's views.
    virtual void setFrameSize(pf::Size) { }
    virtual void setSuperviewNeedsDisplay() { }
    virtual void zoomTo(float) { }
    // Whether the view shows the factor as it is: a zoom saved with the view's settings that it
    // does not is read as actual size. Any positive factor, unless the view says otherwise.
    virtual bool takesZoom(float factor) { return std::isfinite(factor) && factor > 0; }
    // A point of the view's window in the view's (canvas) coordinates.
    virtual pf::Point convertFromWindow(pf::Point p) const { return p; }

    void invalidateRect(const pf::Rect&);
    void drawInvalid();
    void disableDrawInvalid();
    void reenableDrawInvalid();

    // Of the canvas view; a plain display view answers these with the defaults.
    virtual pf::Object* delegate() const { return nullptr; }
    // Sends the hook to the delegate when it adopts the hooks, else to the view itself.
    void sendInspectorUpdate();
    void sendGridInspectorUpdate();
    // The view's own answers, for a delegate without the hooks: nothing.
    virtual void cvInspectorUpdate(pf::Object& /*view*/) { }
    virtual void cvGridInspectorUpdate(pf::Object& /*view*/) { }
    virtual void notifyDelegateDefaultShapeDidChange() { }
    // Snapped to the canvas grid always (gridAll), or while snapping is on (grid).
    virtual pf::Point gridAll(pf::Point) const;
    virtual pf::Point grid(pf::Point) const;
    virtual float gridSpacing() const;
    // The graphic joins the active set of the current gesture; null is ignored.
    virtual void activateGraphic(ZCGraphic*) { }
    virtual void clearSelection() { }
    virtual void addGraphicToSelection(ZCGraphic&) { }
    // The view takes the keyboard again (after in-place editing closed).
    virtual void takeFirstResponder() { }
    // A text of the canvas took the keyboard for editing in place, or gave it up.
    virtual void textDidBecomeFirstResponder(pf::Object& /*text*/) { }
    virtual void textDidResignFirstResponder(pf::Object& /*text*/) { }

protected:
    ~ZCCanvasDisplayer() = default;
};
