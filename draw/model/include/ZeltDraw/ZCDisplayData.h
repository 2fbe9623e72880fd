#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Weak.h>

class ZCCanvasDisplayer;
class ZCGrid;

// The per-view state of a view that shows a canvas; the canvas keeps one for each registered view
// and reaches the view through it. The view data classes refine sizing and grid handling.
class ZCDisplayData : public ZGObject {
public:
    static pf::Class& classObject();
    const pf::Class& objectClass() const override;

    // Null once the view is gone.
    ZCCanvasDisplayer* displayView() const;
    void setDisplayView(ZCCanvasDisplayer*);

    // Sizes the view to the canvas bounds times its zoom.
    virtual void updateViewSize() { }
    // Redraws the view and refreshes the grid inspector.
    virtual void gridDidChange(ZCGrid&) { }

private:
    pf::Weak<pf::Object> m_viewObject;
    ZCCanvasDisplayer* m_view{nullptr};
};
