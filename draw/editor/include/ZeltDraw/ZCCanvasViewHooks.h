#pragma once

#include <pf/Geometry.h>

class ZCCanvasView;
namespace pf {
class Cursor;
class Object;
} // namespace pf

// What a canvas view's delegate may answer besides the inspector hooks of ZCCanvasViewDelegate.
// Each hook is an interface of its own: a delegate answers a hook when it adopts the interface,
// and otherwise the view answers it itself (see ZCCanvasView's own defaults).

class ZCModeHooks {
public:
    // False vetoes the change.
    virtual bool cvModeWillChangeTo(ZCCanvasView&, int /*mode*/) { return true; }
    virtual void cvModeDidChangeTo(ZCCanvasView&, int /*mode*/, bool /*sticky*/) { }

protected:
    ~ZCModeHooks() = default;
};

class ZCZoomHooks {
public:
    // The factor to zoom to instead of the one asked for.
    virtual float cvWillZoomTo(ZCCanvasView&, float requested) { return requested; }
    virtual void cvDidZoom(ZCCanvasView&) { }

protected:
    ~ZCZoomHooks() = default;
};

class ZCPaletteHooks {
public:
    virtual bool cvPaletteWillBeginEditMode(ZCCanvasView&) { return true; }
    virtual void cvPaletteDidBeginEditMode(ZCCanvasView&) { }
    virtual bool cvPaletteWillEndEditMode(ZCCanvasView&) { return true; }
    virtual void cvPaletteDidEndEditMode(ZCCanvasView&) { }

protected:
    ~ZCPaletteHooks() = default;
};

// A delegate that takes over the view's cursor.
class ZCCursorHooks {
public:
    virtual void cvUpdateCursorTo(ZCCanvasView&, pf::Cursor&) = 0;

protected:
    ~ZCCursorHooks() = default;
};

class ZCDiagramHooks {
public:
    virtual bool cvUseOldDiagramBehavior(ZCCanvasView&) { return false; }
    virtual void cvDirty(ZCCanvasView&) { }

protected:
    ~ZCDiagramHooks() = default;
};

// Where the rulers should show what is being dragged, and the text gaining or losing the keyboard.
class ZCRulerHooks {
public:
    virtual void cvRulerHighlightPoint(ZCCanvasView&, pf::Point) { }
    virtual void cvRulerStartHighlightRect(ZCCanvasView&, const pf::Rect&) { }
    virtual void cvRulerTextDidBecomeFirstResponder(ZCCanvasView&, pf::Object& /*text*/) { }
    virtual void cvRulerTextDidResignFirstResponder(ZCCanvasView&, pf::Object& /*text*/) { }

protected:
    ~ZCRulerHooks() = default;
};

// The end of a highlight; a delegate without it is told to highlight the zero rectangle instead.
class ZCRulerEndHooks {
public:
    virtual void cvRulerEndHighlightRect(ZCCanvasView&) = 0;

protected:
    ~ZCRulerEndHooks() = default;
};

class ZCRulerRectHooks {
public:
    virtual void cvRulerHighlightRect(ZCCanvasView&, const pf::Rect&) = 0;

protected:
    ~ZCRulerRectHooks() = default;
};
