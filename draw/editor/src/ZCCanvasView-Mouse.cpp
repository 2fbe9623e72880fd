#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasMode.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCToDoList.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMExistenceChange.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/ExceptionReport.h>
#include <pf/Font.h>
#include <pf/Window.h>

// The weights are distinct powers of two, so each combination has its own column from 0 to 7:
// Shift gives 2, Shift with Command gives 6.
int ZCCanvasView::modifierColumn(unsigned flags)
{
    int column = 0;
    if (flags & pf::modifier::Shift)
        column += 2;
    if (flags & pf::modifier::Alternate)
        column += 1;
    if (flags & pf::modifier::Command)
        column += 4;
    return column;
}

// A palette that is not being edited has its own table; an editable palette, or a view without a
// canvas, uses the document's.
ZCToDoList& ZCCanvasView::toDoList() const
{
    ZCCanvas* c = canvas();
    return c && c->isPalette() && !m_paletteEditable ? ZCToDoList::palette() : ZCToDoList::document();
}

// The first graphic in list order that reports a hit wins, so the order of the list decides
// between overlapping ones. A miss returns null with row Nothing and specific -1, and leaves
// m_specificMarker as it was.
ZCGraphic* ZCCanvasView::itemAtPoint(
    int& row, int& specific, pf::Point p, const std::vector<pf::Ref<ZCGraphic>>& list)
{
    row = ZCHitRow::Nothing;
    specific = -1;
    for (const pf::Ref<ZCGraphic>& g : list) {
        // Nothing of a graphic (knobs and markers included, a group's members too) lies outside its
        // extended bounds, so most graphics are passed over without asking them.
        const pf::Rect& e = g->extendedBounds();
        if (p.x < e.origin.x || p.y < e.origin.y || p.x > e.origin.x + e.size.width
            || p.y > e.origin.y + e.size.height)
            continue;
        ZCGraphic::Hit hit = g->itemAtPoint(p, isGraphicSelected(*g));
        if (hit.row != ZCHitRow::Nothing) {
            row = hit.row;
            specific = hit.knob;
            m_specificMarker = pf::Ref<ZCMarker>(hit.marker);
            return g.get();
        }
    }
    return nullptr;
}

void ZCCanvasView::mouseDown(pf::Event& event)
{
    // A view left on screen after its canvas went (its document closed) has nothing to act on.
    if (!canvas())
        return;
    // Every gesture closes its brackets as the exception leaves it; the application then hears of it.
    try {
        int column = modifierColumn(event.modifierFlags());
        if (event.clickCount() == 2) {
            // The loop runs over a copy, since a double click may change the selection.
            for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
                g->doubleClick(&event);
            updateCursor();
            return;
        }
        if (event.clickCount() > 2) {
            // Third and later clicks go to the window's first responder, unless that is this view,
            // which would call itself without end.
            pf::Window* w = window();
            if (w && w->firstResponder() != this)
                w->firstResponder()->mouseDown(event);
            return;
        }
        pf::Point p = convertPoint(event.locationInWindow(), nullptr);
        m_underFoot = nullptr;
        m_specificMarker = nullptr;
        int row = ZCHitRow::Nothing;
        // Knobs of the selection are tried first, then markers, then bodies, so a knob can be
        // grabbed even where another graphic covers it. Only a knob number above 0 counts as a
        // hit, and a vertex hit this way is treated as a body to connect to.
        for (auto g = m_slist.rbegin(); g != m_slist.rend() && !m_underFoot; ++g) {
            m_specific = (*g)->knobHit(p, true);
            if (m_specific > 0) {
                row = dynamic_cast<ZCVertex*>(g->get()) ? ZCHitRow::SelectedConnectableBody : ZCHitRow::Knob;
                m_underFoot = g->get();
            }
        }
        if (!m_underFoot)
            for (const pf::Ref<ZCGraphic>& g : graphicsList()) {
                if (!g->markerCollection())
                    continue;
                if (ZCMarker* marker = g->markerUnderPoint(p, isGraphicSelected(*g))) {
                    m_specificMarker = pf::Ref<ZCMarker>(marker);
                    row = ZCHitRow::Marker;
                    m_underFoot = g.get();
                    break;
                }
            }
        if (!m_underFoot)
            m_underFoot = itemAtPoint(row, m_specific, p, graphicsList().array());
        // A combination without an entry performs nothing, yet the inspector update and the return
        // to Arrow mode below still take place.
        if (std::optional<pf::Selector> action = toDoList().toDo(canvasMode(), row, column))
            perform(*action, &event);
        sendInspectorUpdate();
        if (!m_stickyMode)
            setGraphicsMode(ZCMode::Arrow);
    } catch (...) {
        pf::reportCurrentException();
    }
}

void ZCCanvasView::toDo_EditText(pf::Object* event)
{
    if (ZCGraphic* g = underFoot()) {
        g->editText(event);
        addGraphicToSelection(*g);
    }
}

void ZCCanvasView::toDo_SubSelect(pf::Object*)
{
    if (ZCGraphic* g = underFoot())
        removeGraphicFromSelection(*g);
    drawInvalid();
}

void ZCCanvasView::toDo_HitMarker(pf::Object* event)
{
    // The temporary reference holds the marker until trackEvent returns, even if m_specificMarker
    // is reset meanwhile.
    if (m_specificMarker)
        pf::Ref<ZCMarker>(m_specificMarker)->trackEvent(static_cast<pf::Event&>(*event));
}

void ZCCanvasView::toDo_vertexMode(pf::Object* event)
{
    ZCVertexMode::instanceWithView(*this).processEvent(static_cast<pf::Event&>(*event));
}

void ZCCanvasView::toDo_CreateNewSymbol(pf::Object*)
{
    ZCCanvas* c = canvas();
    pf::Window* w = window();
    auto* model = dynamic_cast<ZCSymbolGraphic*>(&canvasViewData().defaultTextSymbol());
    if (!c || !w || !model)
        return;
    // The symbol is placed where the button is let go, not where it was pressed.
    pf::Ref<pf::Event> release = w->nextEvent(pf::LeftMouseUpMask);
    pf::Point p = convertPoint(release->locationInWindow(), nullptr);

    pf::Ref<ZCSymbolGraphic> symbol = newSymbolLike(*c, *model, ZCRole::TextSymbol);
    if (auto* flex = dynamic_cast<ZCFlexTextGraphic*>(symbol.get()))
        flex->setFlexText(true);

    pf::Point origin = grid(p);
    pf::Font* font = c->defaultFont();
    float height = (font ? font->lineHeight() : 0) + 2 * symbol->adjustedLineWidth();
    float width = font ? font->widthOfString("Sample Text For Width") : 0;
    // The grid may round the height below what one line of text needs, and one more spacing makes
    // up for it: if 17 becomes 16 with a spacing of 8, the result is 24.
    pf::Point size = grid(pf::Point{width, height});
    if (size.y < height)
        size.y += gridSpacing();
    symbol->setBounds({origin, {size.x, size.y}});
    clearSelection();
    addAndSelectNewGraphic(*symbol);
    // Not the press: its release is taken, and the field editor would follow the press until another.
    symbol->editText(nullptr);
}
