/*
 * Holds the core of the canvas view: its modes, cursor, drawing, geometry helpers and the hooks
 * through which a delegate takes part. Most notices go through hooks(), which picks the delegate
 * if it adopts the interface and the view's own implementation otherwise, so subclasses change
 * behaviour by overriding those methods. The mode is the main shared state: it decides the cursor,
 * which graphics inspectableObjects() returns and when the selection is put aside and brought
 * back. Drawing runs from background to graphics to markers and knobs, walking the graphics list
 * from its end because index 0 is the frontmost graphic.
 */
#include "EditorSupport.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Cursor.h>
#include <pf/FontManager.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace {

pf::Ref<pf::Cursor> makeCursor(std::string_view image, pf::Point hotSpot)
{
    auto path = pf::Bundle::forType(typeid(ZCCanvasView)).pathForImageResource(image);
    pf::Ref<pf::Image> picture = path ? pf::Image::fromFile(*path) : nullptr;
    return pf::Cursor::make(picture.get(), &pf::Color::black(), &pf::Color::white(), hotSpot);
}

} // namespace

pf::Class& ZCCanvasView::classObject()
{
    // The static runs the registration once, on the first call; later calls return the same class.
    // The superclass is obtained first because define() needs it. Each string is the name by which
    // its method can be looked up and performed, so renaming a method here means finding those who
    // use the name.
    static pf::Class& defined = [&]() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCCanvasView>("ZCCanvasView", ZCDisplayView::classObject());
        c.addMethod("toDo_EditText:", &ZCCanvasView::toDo_EditText);
        c.addMethod("toDo_SubSelect:", &ZCCanvasView::toDo_SubSelect);
        c.addMethod("toDo_HitMarker:", &ZCCanvasView::toDo_HitMarker);
        c.addMethod("toDo_vertexMode:", &ZCCanvasView::toDo_vertexMode);
        c.addMethod("toDo_CreateNewSymbol:", &ZCCanvasView::toDo_CreateNewSymbol);
        c.addMethod("toDo_NewSelect:", &ZCCanvasView::toDo_NewSelect);
        c.addMethod("toDo_NewSelectEnclosed:", &ZCCanvasView::toDo_NewSelectEnclosed);
        c.addMethod("toDo_AddSelect:", &ZCCanvasView::toDo_AddSelect);
        c.addMethod("toDo_AddSelectEnclosed:", &ZCCanvasView::toDo_AddSelectEnclosed);
        c.addMethod("toDo_Deselect:", &ZCCanvasView::toDo_Deselect);
        c.addMethod("toDo_MoveSelection:", &ZCCanvasView::toDo_MoveSelection);
        c.addMethod("toDo_NewSelectMove:", &ZCCanvasView::toDo_NewSelectMove);
        c.addMethod("toDo_AddSelectMove:", &ZCCanvasView::toDo_AddSelectMove);
        c.addMethod("toDo_NewResize:", &ZCCanvasView::toDo_NewResize);
        c.addMethod("toDo_NewResizeConstrained:", &ZCCanvasView::toDo_NewResizeConstrained);
        c.addMethod("toDo_Create:", &ZCCanvasView::toDo_Create);
        c.addMethod("dragZoomBox:", &ZCCanvasView::dragZoomBox);
        c.addMethod("selectAll:", &ZCCanvasView::selectAll);
        c.addMethod("deselectAll:", &ZCCanvasView::deselectAll);
        c.addMethod("jumpToSelection:", &ZCCanvasView::jumpToSelection);
        c.addMethod("sizeToGrid:", &ZCCanvasView::sizeToGrid);
        return c;
    }();
    return defined;
}

ZCCanvasView::~ZCCanvasView() = default;

// The base class sets up the frame and canvas before the view adds its own set-up. The shapes are
// instantiated through a manager that is shared, not owned by this view.
void ZCCanvasView::initFrame(const pf::Rect& frame, ZCCanvas* canvas)
{
    ZCDisplayView::initFrame(frame, canvas);
    allocateGState();
    SHShapeManager::instance().instantiateAllKnownShapes();
    initializeDefaultImportExportSetUp();
    registerForServicesMenu();
}

pf::Ref<ZCDisplayData> ZCCanvasView::createDisplayDataWithCanvas(ZCCanvas* canvas)
{
    pf::Ref<ZCCanvasViewData> data = pf::make<ZCCanvasViewData>();
    data->initWithCanvas(canvas);
    return data;
}

// The cast relies on createDisplayDataWithCanvas() having made the data, and the dereference on
// the data existing. A subclass that overrides that factory must still return a ZCCanvasViewData.
ZCCanvasViewData& ZCCanvasView::canvasViewData() const
{
    return static_cast<ZCCanvasViewData&>(*viewData());
}

// The delegate is looked up at each call, so a new delegate takes effect at once. It replaces the
// view's own answer entirely: a delegate that adopts the zoom hooks, for instance, bypasses the
// limits a subclass sets in cvWillZoomTo(). Hooks must be an interface the view itself implements,
// or the fallback does not compile.
template <class Hooks> Hooks& ZCCanvasView::hooks()
{
    if (auto* adopted = dynamic_cast<Hooks*>(m_delegate.get()))
        return *adopted;
    return *this;
}

// Palette.

void ZCCanvasView::setPaletteEditable(bool flag)
{
    ZCPaletteHooks& palette = hooks<ZCPaletteHooks>();
    // The hook can refuse the change, and then the flag and the selection stay as they were.
    if (!(flag ? palette.cvPaletteWillBeginEditMode(*this) : palette.cvPaletteWillEndEditMode(*this)))
        return;
    m_paletteEditable = flag;
    clearSelection();
    if (flag)
        hooks<ZCPaletteHooks>().cvPaletteDidBeginEditMode(*this);
    else
        hooks<ZCPaletteHooks>().cvPaletteDidEndEditMode(*this);
    m_paletteEditable = flag;
    clearSelection();
}

bool ZCCanvasView::shouldDelayWindowOrderingForEvent(pf::Event&)
{
    ZCCanvas* c = canvas();
    // A palette that is not being edited serves to drag things out of, so pressing the mouse in it
    // should not bring its window to the front at once.
    return c && c->isPalette() && !m_paletteEditable;
}

// Modes.

void ZCCanvasView::eachVertexInvalidate()
{
    for (const pf::Ref<ZCGraphic>& g : graphicsList())
        if (dynamic_cast<ZCVertex*>(g.get()))
            g->invalidateExtendedBounds();
}

// Asks the hook first, and a refusal leaves everything untouched. Choosing the mode already in use
// makes it sticky; any other choice switches and clears stickiness. Choosing Create twice, for
// example, gives Create and then sticky Create. The notice is sent in both cases, after the
// members have their new values.
void ZCCanvasView::setGraphicsMode(int mode)
{
    if (!sendModeWillChange(mode))
        return;
    if (mode == m_mode) {
        m_stickyMode = true;
    } else {
        // Leaving Arrow mode clears the selection but puts it aside, except on the way to Text
        // mode. It survives further switches: with A selected, going from Arrow to Create to
        // Connect and back to Arrow selects A again.
        if (m_mode == ZCMode::Arrow) {
            if (mode != ZCMode::Text)
                m_backupSelection.insert(m_backupSelection.end(), m_slist.begin(), m_slist.end());
            clearSelection();
        }
        // Vertices are redrawn on the way into Vertex mode and on the way out; the invalidated
        // areas are drawn by drawInvalid() below.
        if (m_mode == ZCMode::Vertex || mode == ZCMode::Vertex)
            eachVertexInvalidate();
        m_mode = mode;
        m_stickyMode = false;
        if (mode == ZCMode::Text) {
            ZCCanvas* c = canvas();
            pf::FontManager::shared().setSelectedFont(c ? c->defaultFont() : nullptr, false);
        } else if (mode == ZCMode::Arrow) {
            // The alternate selection, if there is one, takes precedence over the one put aside.
            // Both lists are emptied after use, so an old selection does not return at a later
            // switch. The alternate one is dropped at any change of mode, even one that does not
            // end in Arrow.
            std::vector<pf::Ref<ZCGraphic>> restored
                = m_alternateSelection.empty() ? m_backupSelection : m_alternateSelection;
            for (const pf::Ref<ZCGraphic>& g : restored)
                addGraphicToSelection(*g);
            m_backupSelection.clear();
        }
        m_alternateSelection.clear();
        drawInvalid();
        sendInspectorUpdate();
    }
    sendModeDidChange(mode, m_stickyMode);
    pf::Window* w = window();
    // Becoming first responder updates the cursor by way of becomeFirstResponder(). When the view
    // has the focus already, or the mode does not need it, the cursor has to be updated directly.
    if ((m_mode == ZCMode::Connect || m_mode == ZCMode::Create) && w && w->firstResponder() != this)
        w->makeFirstResponder(this);
    else
        updateCursor();
}

pf::Cursor& ZCCanvasView::lineCursor()
{
    // Made on first use and then shared by all canvas views.
    static const pf::Ref<pf::Cursor> cursor = makeCursor("lineCursor", {7, 7});
    return *cursor;
}

pf::Cursor& ZCCanvasView::zoomCursor()
{
    static const pf::Ref<pf::Cursor> cursor = makeCursor("Zoom", {5, 5});
    return *cursor;
}

pf::Cursor& ZCCanvasView::handCursor()
{
    static const pf::Ref<pf::Cursor> cursor = makeCursor("ClearArrow", {1, 1});
    return *cursor;
}

pf::Cursor& ZCCanvasView::currentCursor() const
{
    switch (m_mode) {
    case ZCMode::Connect:
    case ZCMode::Create:
        return lineCursor();
    case ZCMode::Text:
        return pf::Cursor::IBeamCursor();
    case ZCMode::Zoom:
        return zoomCursor();
    default:
        return pf::Cursor::arrowCursor();
    }
}

// The flag is set before the notice goes out, because resetCursorRects() reads it when the window
// rebuilds its cursor rectangles. With a delegate that handles cursors the view adds no rectangle,
// so the two do not compete.
void ZCCanvasView::updateCursor()
{
    if (auto* adopted = dynamic_cast<ZCCursorHooks*>(m_delegate.get())) {
        m_weHandleCursorRects = false;
        adopted->cvUpdateCursorTo(*this, currentCursor());
    } else {
        m_weHandleCursorRects = true;
        cvUpdateCursorTo(*this, currentCursor());
    }
}

void ZCCanvasView::cvUpdateCursorTo(ZCCanvasView&, pf::Cursor&)
{
    // Nothing is set here directly: the window is asked to rebuild the rectangles, and
    // resetCursorRects() then picks up the cursor of the current mode.
    if (pf::Window* w = window())
        w->invalidateCursorRectsForView(*this);
}

void ZCCanvasView::resetCursorRects()
{
    pf::Rect visible = visibleRect();
    if (m_weHandleCursorRects && !pf::isEmptyRect(visible))
        addCursorRect(visible, currentCursor());
}

bool ZCCanvasView::becomeFirstResponder()
{
    ZCDisplayView::becomeFirstResponder();
    updateCursor();
    return true;
}

void ZCCanvasView::textDidBecomeFirstResponder(pf::Object& text)
{
    cvRulerTextDidBecomeFirstResponder(*this, text);
}

void ZCCanvasView::textDidResignFirstResponder(pf::Object& text)
{
    cvRulerTextDidResignFirstResponder(*this, text);
}

// The graphics that inspectors and style commands act on. In Connect, Text and Create mode that is
// the one default graphic, so a style pasted in Create mode goes to the default symbol and not to
// anything on the canvas. The list is a copy, so callers can change the selection while they walk
// it.
std::vector<pf::Ref<ZCGraphic>> ZCCanvasView::inspectableObjects() const
{
    ZCCanvasViewData& data = canvasViewData();
    switch (m_mode) {
    case ZCMode::Connect:
        return {pf::Ref<ZCGraphic>(&data.defaultLine())};
    case ZCMode::Text:
        return {pf::Ref<ZCGraphic>(&data.defaultTextSymbol())};
    case ZCMode::Create:
        return {pf::Ref<ZCGraphic>(&data.defaultSymbol())};
    default:
        return m_slist;
    }
}

// Accessors and helpers.

float ZCCanvasView::zoom() const
{
    // Scale 1 stands in until the display data exists, which lets zoom() be called early, unlike
    // canvasViewData().
    return viewData() ? canvasViewData().zoom() : 1.0f;
}

ZCGraphicsList& ZCCanvasView::graphicsList() const
{
    // Needs a canvas; code that may run without one, such as drawRect(), tests canvas() first.
    return canvas()->graphicsList();
}

bool ZCCanvasView::isEmpty() const
{
    return graphicsList().count() == 0;
}

ZCGrid& ZCCanvasView::grid() const
{
    return canvasViewData().grid();
}

float ZCCanvasView::gridSpacing() const
{
    return grid().gridSpacing();
}

pf::Point ZCCanvasView::grid(pf::Point p) const
{
    return grid().grid(p);
}

pf::Point ZCCanvasView::halfGrid(pf::Point p) const
{
    return grid().halfGrid(p);
}

pf::Point ZCCanvasView::gridAll(pf::Point p) const
{
    return grid().gridPoint(p);
}

// Moves the point to the nearest place within the rectangle: (120, -5) in a rectangle at (0, 0) of
// 100 by 50 becomes (100, 0). The inner max keeps the upper bound from falling below the lower one
// for a negative size, which std::clamp does not permit.
pf::Point ZCCanvasView::constrainPoint(pf::Point p, const pf::Rect& r)
{
    p.x = std::clamp(p.x, r.origin.x, std::max(r.origin.x, r.origin.x + r.size.width));
    p.y = std::clamp(p.y, r.origin.y, std::max(r.origin.y, r.origin.y + r.size.height));
    return p;
}

bool ZCCanvasView::scrollPointToVisible(pf::Point p)
{
    // A square of four units around the point gives the scroll a non-empty target and leaves a
    // margin of two units beyond the point.
    return scrollRectToVisible({{p.x - 2, p.y - 2}, {4, 4}});
}

// The corners may come in any order. A side of zero becomes 1 so that the region is not empty:
// (10, 5) and (4, 5) give origin (4, 5) and size 6 by 1.
pf::Rect ZCCanvasView::regionDefinedByPoints(pf::Point a, pf::Point b)
{
    pf::Rect r{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(a.x - b.x), std::abs(a.y - b.y)}};
    if (r.size.width == 0)
        r.size.width = 1;
    if (r.size.height == 0)
        r.size.height = 1;
    return r;
}

pf::Rect ZCCanvasView::computeExtendedBoundOfList(const std::vector<pf::Ref<ZCGraphic>>& list)
{
    // The union starts from the first graphic and not from the default rectangle, which could
    // otherwise pull the origin into the result. An empty list gives the default rectangle, so
    // callers should test for one, as zoomTo() does.
    pf::Rect all;
    bool first = true;
    for (const pf::Ref<ZCGraphic>& g : list) {
        all = first ? g->extendedBounds() : pf::unionRect(all, g->extendedBounds());
        first = false;
    }
    return all;
}

// Like computeExtendedBoundOfList(), but over plain bounds.
pf::Rect ZCCanvasView::computeBoundOfList(const std::vector<pf::Ref<ZCGraphic>>& list)
{
    pf::Rect all;
    bool first = true;
    for (auto g = list.rbegin(); g != list.rend(); ++g) {
        all = first ? (*g)->bounds() : pf::unionRect(all, (*g)->bounds());
        first = false;
    }
    return all;
}

void ZCCanvasView::cacheGraphic(ZCGraphic& g)
{
    displayRect(g.extendedBounds());
}

pf::Color& ZCCanvasView::backgroundColor() const
{
    ZCCanvas* c = canvas();
    // Light gray marks a palette that is not being edited, by the same test that delays window
    // ordering; everything else is white.
    return c && c->isPalette() && !m_paletteEditable ? pf::Color::lightGray() : pf::Color::white();
}

void ZCCanvasView::flushWindow()
{
    if (pf::Window* w = window())
        w->flushWindow();
}

// Drawing.

void ZCCanvasView::drawRect(const pf::Rect& r)
{
    ZCCanvas* c = canvas();
    if (!c)
        return;
    // The canvas has one current display view, so this view takes that place while it draws and
    // gives it back on every way out. The reference keeps the previous displayer alive until then:
    // it is declared before the scope guard and is therefore released after the guard has run.
    pf::Ref<pf::Object> previousObject;
    ZCCanvasDisplayer* previous = c->currentDisplayView();
    bool changed = previous != this;
    if (changed) {
        previousObject = previous ? pf::Ref<pf::Object>(&previous->displayerObject()) : nullptr;
        c->setCurrentDisplayView(this);
    }
    ZCScopeExit restore([&] {
        if (changed)
            c->setCurrentDisplayView(previous);
    });
    bool screen = drawingToScreen();
    if (r.size.width != 0 && r.size.height != 0) {
        std::vector<ZCGraphic*> selected;
        pf::ps::gsave();
        // EPS output that does not go to the screen gets no background, grid or page breaks, so
        // that the picture can be placed over other content.
        if (screen || !drawingToEPS()) {
            backgroundColor().set();
            pf::ps::setlinewidth(0);
            pf::ps::rectclip(r);
            pf::ps::rectfill(r);
            drawGrid(r);
            drawPageBreaks(r);
        }
        const ZCGraphicsList& list = c->graphicsList();
        // Back to front, so that graphics nearer the front paint over those behind. The selected
        // ones are collected on the way, in the same order.
        for (auto g = list.rbegin(); g != list.rend(); ++g) {
            (*g)->draw(r);
            if (isGraphicSelected(**g))
                selected.push_back(g->get());
        }
        // Markers and knobs belong to editing and are left out of printed and EPS output. They
        // come in passes of their own after all graphics, so that no graphic covers them, and
        // knobs come last, above the markers.
        if (screen) {
            for (auto g = list.rbegin(); g != list.rend(); ++g)
                if ((*g)->markerCollection())
                    (*g)->drawMarkersInRect(r, std::ranges::find(selected, g->get()) != selected.end());
            for (ZCGraphic* g : selected)
                g->drawKnobs(r);
        }
        pf::ps::grestore();
    }
    pf::Window* w = window();
    if (screen && w)
        if (auto* text = dynamic_cast<pf::Text*>(w->firstResponder())) {
            pf::Color::darkGray().set();
            pf::frameRect(pf::insetRect(text->frame(), -1, -1), 1);
        }
}

void ZCCanvasView::drawGrid(const pf::Rect& r)
{
    if (canvasViewData().isGridVisible())
        grid().drawGrid(r);
}

void ZCCanvasView::drawPageBreaks()
{
    drawPageBreaks(visibleRect());
}

void ZCCanvasView::drawPageBreaks(const pf::Rect& r)
{
    ZCCanvas* c = canvas();
    if (!(drawingToScreen() || drawingToEPS()) || !canvasViewData().pageBreaks() || !c)
        return;
    pf::ps::setgray(pf::gray::DarkGray);
    pf::Size page = c->pageSize();
    pf::Rect b = c->bounds();
    // Only the breaks that cross the rectangle, each as long as the rectangle is: a canvas of many
    // pages costs no more to draw than one of a few.
    float top = std::max(r.origin.y, 0.0f);
    // The canvas bounds limit the lines as well, so that no break is drawn beyond the last page.
    float bottom = std::min(r.maxY(), b.size.height);
    float left = std::max(r.origin.x, 0.0f);
    float right = std::min(r.maxX(), b.size.width);
    // The breaks k with from < length·k < to: break i across covers x from w·i − 1 to w·i, break j
    // down y from h·j to h·j + 1.
    auto crossing = [](float from, float to, float length, int pages) {
        // Limits the value before the conversion, since turning a float outside the range of int
        // into an int is undefined.
        auto index
            = [&](float at) { return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(pages))); };
        // Breaks lie between pages, so 5 pages have breaks 1 to 4. With pages 100 wide and x from
        // 150 to 420, the call passes 150 and 421: floor(1.5) + 1 is 2 and ceil(4.21) - 1 is 4, so
        // breaks 2, 3 and 4 are drawn. When none crosses, first exceeds last and the loop does not
        // run.
        return std::pair{std::max(1, index(std::floor(from / length) + 1)),
            std::min(pages - 1, index(std::ceil(to / length) - 1))};
    };
    if (page.width > 0 && bottom > top) {
        // The extra unit is there because a break across starts one unit before the page edge:
        // with right at 399.5, the break at 399 to 400 still shows and must be found.
        auto [first, last] = crossing(left, right + 1, page.width, c->horizontalPages());
        for (int i = first; i <= last; ++i)
            pf::ps::rectfill(page.width * static_cast<float>(i) - 1, top, 1, bottom - top);
    }
    if (page.height > 0 && right > left) {
        // Here the unit goes to the other end, since a break down reaches one unit past the page
        // edge: with top at 100.5, the break at 100 to 101 is still partly in the rectangle.
        auto [first, last] = crossing(top - 1, bottom, page.height, c->verticalPages());
        for (int j = first; j <= last; ++j)
            pf::ps::rectfill(left, page.height * static_cast<float>(j), right - left, 1);
    }
}

// Hooks.

bool ZCCanvasView::sendModeWillChange(int mode)
{
    // False stops setGraphicsMode() before it has changed anything.
    return hooks<ZCModeHooks>().cvModeWillChangeTo(*this, mode);
}

void ZCCanvasView::sendModeDidChange(int mode, bool sticky)
{
    hooks<ZCModeHooks>().cvModeDidChangeTo(*this, mode, sticky);
}

float ZCCanvasView::sendWillZoomTo(float factor)
{
    // The hook answers with a factor, not with yes or no: returning the requested one accepts it,
    // and another one replaces it. convergeToZoom() ignores an answer that is not positive and
    // finite.
    return hooks<ZCZoomHooks>().cvWillZoomTo(*this, factor);
}

void ZCCanvasView::sendDidZoom()
{
    hooks<ZCZoomHooks>().cvDidZoom(*this);
}

bool ZCCanvasView::useOldDiagramBehavior()
{
    return hooks<ZCDiagramHooks>().cvUseOldDiagramBehavior(*this);
}

// A delegate without the separate end hook is told of the end by a highlight of the zero
// rectangle.
void ZCCanvasView::cvRulerEndHighlightRect()
{
    if (auto* adopted = dynamic_cast<ZCRulerEndHooks*>(m_delegate.get()))
        adopted->cvRulerEndHighlightRect(*this);
    else
        hooks<ZCRulerRectHooks>().cvRulerHighlightRect(*this, pf::ZeroRect);
}

// The shape is null when the default graphic is not a symbol, and the delegate has to allow for
// that.
void ZCCanvasView::notifyDelegateDefaultShapeDidChange()
{
    pf::Object* shape = nullptr;
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&canvasViewData().defaultSymbol()))
        shape = &symbol->shape();
    if (auto* adopted = dynamic_cast<ZCCanvasViewDelegate*>(m_delegate.get()))
        adopted->cvDefaultShapeDidChange(*this, shape);
}

// The view's own versions of the ruler hooks pass the call on to a delegate that adopts
// ZCRulerHooks and otherwise do nothing. They pass this view, not the argument, as the sender.
void ZCCanvasView::cvRulerHighlightPoint(ZCCanvasView&, pf::Point p)
{
    if (auto* adopted = dynamic_cast<ZCRulerHooks*>(m_delegate.get()))
        adopted->cvRulerHighlightPoint(*this, p);
}

void ZCCanvasView::cvRulerStartHighlightRect(ZCCanvasView&, const pf::Rect& r)
{
    if (auto* adopted = dynamic_cast<ZCRulerHooks*>(m_delegate.get()))
        adopted->cvRulerStartHighlightRect(*this, r);
}

void ZCCanvasView::cvRulerTextDidBecomeFirstResponder(ZCCanvasView&, pf::Object& text)
{
    if (auto* adopted = dynamic_cast<ZCRulerHooks*>(m_delegate.get()))
        adopted->cvRulerTextDidBecomeFirstResponder(*this, text);
}

void ZCCanvasView::cvRulerTextDidResignFirstResponder(ZCCanvasView&, pf::Object& text)
{
    if (auto* adopted = dynamic_cast<ZCRulerHooks*>(m_delegate.get()))
        adopted->cvRulerTextDidResignFirstResponder(*this, text);
}
