/*
 * Carries out moves, resizes, creation and grid alignment of graphics as recorded edits. A gesture
 * fills the action lists, tells the graphics it starts, follows the mouse through a
 * ZCTrackingSession, tells them it is finished and then closes its ZCGraphicEdit. That order
 * matters: starting can add graphics and dependents which the edit must cover, and finishing can
 * change graphics once more, which has to happen before the edit ends. Scope guards keep the start
 * and finish calls paired when a gesture is left early.
 */
#include "EditorSupport.h"
#include "ZCTrackingSession.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <cmath>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/Window.h>

namespace {

// Has the canvas's dependents, such as lines attached to a moving graphic, follow what has just
// changed.
void updateDependents(const ZCCanvas& canvas)
{
    for (const pf::Ref<ZCGraphic>& g : canvas.dependents())
        g->update();
}

// A move made up of lines and vertices alone snaps to the half grid; one other graphic in the set
// brings the full grid back.
bool isLineOrVertex(const ZCGraphic& g)
{
    return dynamic_cast<const ZCLineGraphic*>(&g) || dynamic_cast<const ZCVertex*>(&g);
}

// Change recording is off (disableChanges: along the responder chain) for the scope.
class ChangesDisabled {
public:
    explicit ChangesDisabled(pf::Object& sender)
        : m_sender(&sender)
    {
        pf::Application::shared().sendAction("disableChanges:", nullptr, m_sender.get());
    }
    // Sent from the destructor, so recording comes back on when the gesture throws as well.
    ~ChangesDisabled() { pf::Application::shared().sendAction("enableChanges:", nullptr, m_sender.get()); }
    // A copy would send enableChanges: a second time for a single disableChanges:.
    ChangesDisabled(const ChangesDisabled&) = delete;
    ChangesDisabled& operator=(const ChangesDisabled&) = delete;

private:
    pf::Ref<pf::Object> m_sender;
};

} // namespace

// Moving.

void ZCCanvasView::toDo_MoveSelection(pf::Object* object)
{
    auto& event = static_cast<pf::Event&>(*object);
    // move returns false when the press did not become a drag, so a Shift-click takes the graphic
    // out of the selection while a Shift-drag moves the selection.
    if (!move(event) && (event.modifierFlags() & pf::modifier::Shift))
        toDo_SubSelect(object);
}

void ZCCanvasView::toDo_NewSelectMove(pf::Object* event)
{
    toDoSupport_SelectMove(static_cast<pf::Event&>(*event), false);
}

void ZCCanvasView::toDo_AddSelectMove(pf::Object* event)
{
    toDoSupport_SelectMove(static_cast<pf::Event&>(*event), true);
}

void ZCCanvasView::toDoSupport_SelectMove(pf::Event& event, bool add)
{
    if (!add) {
        clearSelection();
        drawInvalid();
    }
    if (ZCGraphic* g = underFoot())
        addGraphicToSelection(*g);
    // The selection has changed already, so a plain click still needs a redraw; a drag draws as it
    // goes.
    if (!move(event))
        drawInvalid();
}

bool ZCCanvasView::move(pf::Event& event)
{
    // The lists are emptied first, or graphics left from an earlier gesture would move along.
    emptyActionLists();
    generateMoveLists();
    return processMoveEvents(event);
}

void ZCCanvasView::generateMoveLists()
{
    // A copy is walked, so that the loop does not depend on m_slist staying unchanged during the
    // calls.
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
        if (g->willGraphicMove())
            activateGraphic(g.get());
    // What starting activates (a line's corners) starts moving too, so that the lines attached to
    // those become dependents and follow them.
    for (std::size_t i = 0; i < m_activeSet.size(); ++i)
        pf::Ref<ZCGraphic>(m_activeSet[i])->startMove();
}

// Each graphic is invalidated before and after it moves, so that both the place it leaves and the
// place it reaches are redrawn. Dependents are updated after all have moved, when the positions
// they follow are final for this step.
void ZCCanvasView::moveGraphics(const std::vector<pf::Ref<ZCGraphic>>& graphics, pf::Point offset)
{
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        g->invalidateExtendedBounds();
        g->moveBy(offset);
        g->invalidateExtendedBounds();
    }
    updateDependents(*canvas());
    drawInvalid();
}

// Returns true only if the press became a drag. Offsets are measured from anchor and snapped as a
// whole, and just the difference from what was already applied is moved, so rounding does not add
// up: if totals of 7 and 13 snap to 8 and 16, the steps are 8 and 8.
bool ZCCanvasView::processMoveEvents(pf::Event& event)
{
    pf::Window* w = window();
    ZCCanvas* c = canvas();
    pf::Point anchor = convertPoint(event.locationInWindow(), nullptr);
    pf::Point applied{0, 0};
    pf::Rect visible = visibleRect();
    bool canScroll = !pf::equalRects(visible, bounds());
    bool shiftState = event.modifierFlags() & pf::modifier::Shift;
    bool horizontalOnly = false;
    bool verticalOnly = false;
    bool linesOnly
        = std::ranges::all_of(m_activeSet, [](const pf::Ref<ZCGraphic>& g) { return isLineOrVertex(*g); });
    if (m_activeSet.empty() || !w || !c)
        return false;
    // A copy of the set, so that the graphics that get finishMove are the ones that were moved,
    // whatever happens to m_activeSet during the drag.
    std::vector<pf::Ref<ZCGraphic>> active = m_activeSet;
    // The graphics hear of the end of the move however it ends.
    ZCScopeExit finish([&] {
        for (const pf::Ref<ZCGraphic>& g : active)
            g->finishMove();
    });
    ZCCursorPushed hand(handCursor());
    ZCTrackingSession tracking(*w);
    // A click returns here, and the guard above still sends finishMove to match the startMove
    // calls of generateMoveLists.
    if (!tracking.isDrag())
        return false;

    ZCGraphicEdit edit(
        this, ZCGraphicEdit::withDependents(active, *c), localized("Undo Move"), localized("Redo Move"));
    for (const pf::Ref<ZCGraphic>& g : active)
        edit.hold(*g);
    // A move cut short by a failure ends inside its change too, so that what ending does (a vertex
    // dropped on a line becomes its corner) is part of the step.
    ZCScopeExit finishInside([&] { finish.run(); });

    pf::Point location = event.locationInWindow();
    while (tracking.nextEventLocation(location)) {
        pf::Point q = convertPoint(location, nullptr);
        pf::Point p = constrainPoint(q, bounds());
        pf::Event* current = pf::Application::shared().currentEvent();
        // A periodic event does not touch the Shift state, so the last known one stays in force.
        if (current && current->type() != pf::EventType::Periodic) {
            bool shift = current->modifierFlags() & pf::modifier::Shift;
            if (shift != shiftState) {
                shiftState = shift;
                // Pressing Shift in mid-drag makes the current point the new anchor, so the
                // straight line starts there and the distance already moved is kept. Releasing it
                // frees both axes but keeps the anchor.
                if (shift) {
                    anchor = p;
                    applied = {0, 0};
                } else {
                    horizontalOnly = verticalOnly = false;
                }
            }
        }
        // The axis with the larger distance wins and can change during the drag; the event that
        // changes it moves nothing itself. With {16, 0} applied, a turn to vertical that next
        // snaps to {0, 24} gives a step of {-16, 24}, which takes back the sideways part.
        if (shiftState) {
            pf::Point d{p.x - anchor.x, p.y - anchor.y};
            if (std::abs(d.x) > std::abs(d.y) && !horizontalOnly) {
                horizontalOnly = true;
                verticalOnly = false;
                continue;
            }
            if (std::abs(d.y) > std::abs(d.x) && !verticalOnly) {
                verticalOnly = true;
                horizontalOnly = false;
                continue;
            }
        }
        if (verticalOnly)
            p.x = anchor.x;
        else if (horizontalOnly)
            p.y = anchor.y;
        pf::Point offset{p.x - anchor.x, p.y - anchor.y};
        pf::Point s = linesOnly ? halfGrid(offset) : grid(offset);
        pf::Point step{s.x - applied.x, s.y - applied.y};
        if (step.x == 0 && step.y == 0)
            continue;
        applied = s;
        pf::Rect frame;
        {
            // Flushing is held back while the graphics move and the view scrolls, so that both
            // reach the screen together.
            ZCFlushDisabled flushing(w);
            moveGraphics(active, step);
            if (ZCGraphic* g = underFoot())
                frame = g->frameBounds();
            // The test uses q, the pointer before it was confined to the bounds. The visible
            // rectangle is read again because scrolling changes it.
            if (canScroll && !pf::pointInRect(q, visible)) {
                scrollPointToVisible(q);
                visible = visibleRect();
            }
        }
        w->flushWindowIfNeeded();
        if (dynamic_cast<ZCVertex*>(underFoot()))
            cvRulerHighlightPoint(*this, frame.origin);
        else
            cvRulerStartHighlightRect(*this, frame);
        w->flushWindow();
    }
    tracking.end();
    // The graphics finish before the edit ends, so that what finishing changes belongs to the same
    // undo step.
    finish.run();
    edit.end();
    if (dynamic_cast<ZCVertex*>(underFoot()))
        cvRulerEndHighlightRect();
    return true;
}

// Expects m_activeSet to be filled by generateMoveLists and the offset to be scaled already, as
// arrowEvent does; nothing is snapped here. An empty set returns before an edit is begun.
void ZCCanvasView::arrowMove(pf::Point offset)
{
    ZCCanvas* c = canvas();
    if (m_activeSet.empty() || !c)
        return;
    std::vector<pf::Ref<ZCGraphic>> active = m_activeSet;
    ZCScopeExit finish([&] {
        for (const pf::Ref<ZCGraphic>& g : active)
            g->finishMove();
    });
    ZCGraphicEdit edit(this, ZCGraphicEdit::withDependents(active, *c));
    // Held until the move has ended, as a drag's are: what ending does (a vertex dropped on a line
    // becomes its corner) reaches their after states.
    for (const pf::Ref<ZCGraphic>& g : active)
        edit.hold(*g);
    ZCScopeExit finishInside([&] { finish.run(); });
    for (const pf::Ref<ZCGraphic>& g : active) {
        g->invalidateExtendedBounds();
        g->moveBy(offset);
    }
    finish.run();
    edit.end();
}

// Resizing.

void ZCCanvasView::toDo_NewResize(pf::Object* event)
{
    // The knob is the one mouseDown left in m_specific when it looked for the hit.
    resize(static_cast<pf::Event&>(*event), m_specific, false);
}

void ZCCanvasView::toDo_NewResizeConstrained(pf::Object* event)
{
    resize(static_cast<pf::Event&>(*event), m_specific, true);
}

// Drags one knob of the graphic under the pointer. Nothing is started or recorded if the graphic
// refuses or the press is no drag, which createGraphic relies on to tell a click from a drawn
// symbol.
void ZCCanvasView::resize(pf::Event& event, int knob, bool aspect)
{
    pf::Ref<ZCGraphic> g(underFoot());
    pf::Window* w = window();
    ZCCanvas* c = canvas();
    if (!g || !g->willGraphicResize() || !w || !c)
        return;
    pf::Rect visible = visibleRect();
    bool canScroll = !pf::equalRects(visible, bounds());
    // Confines the corner to half a grid spacing inside the view: with a spacing of 8, a width
    // from 0 to 800 leaves 4 to 796.
    float inset = 0.5f * gridSpacing();
    pf::Rect limit = pf::insetRect(bounds(), inset, inset);
    pf::Point lastPoint = convertPoint(event.locationInWindow(), nullptr);

    ZCTrackingSession tracking(*w);
    if (!tracking.isDrag())
        return;
    emptyActionLists();
    g->startResize();
    ZCScopeExit finish([&] { g->finishResize(); });
    // The dependents are read after startResize, so that any it registers are covered by the edit.
    std::vector<pf::Ref<ZCGraphic>> graphics = c->dependents();
    graphics.push_back(g);
    // Titled here: a knob pressed and let go where the grid keeps it changes nothing its parts could
    // be named after.
    ZCGraphicEdit edit(this, std::move(graphics), localized("Undo Resize"), localized("Redo Resize"));
    edit.hold(*g);
    ZCScopeExit endHighlight([&] { cvRulerEndHighlightRect(); });

    // A graphic without width or height has no proportions to keep, so the ratio is left out.
    bool useRatio = aspect && g->bounds().size.width != 0 && g->bounds().size.height != 0;
    float ratio = useRatio ? g->constrainAspectRatio() : 1;
    // A symbol being created has no size yet; dragging its far corner makes it grow from the point
    // of the press.
    if (knob == ZCKnob::Creating)
        knob = ZCKnob::MaxXMaxY;
    pf::Point location = event.locationInWindow();
    while (tracking.nextEventLocation(location)) {
        pf::Point p = grid(constrainPoint(convertPoint(location, nullptr), limit));
        // Points are compared after snapping, so pointer movement that stays on the same grid
        // point costs no redraw.
        if (p.x == lastPoint.x && p.y == lastPoint.y)
            continue;
        lastPoint = p;
        g->invalidateExtendedBounds();
        // moveCorner hands back the knob to go on with, and the next event has to use that one
        // rather than the knob first pressed.
        knob = g->moveCorner(knob, p, aspect);
        if (useRatio)
            g->constrainCorner(knob, ratio);
        g->invalidateExtendedBounds();
        updateDependents(*c);
        {
            ZCFlushDisabled flushing(w);
            drawInvalid();
            if (canScroll && !pf::pointInRect(p, visible)) {
                scrollPointToVisible(p);
                visible = visibleRect();
            }
        }
        w->flushWindowIfNeeded();
        cvRulerStartHighlightRect(*this, g->frameBounds());
        w->flushWindow();
    }
    // The resize finishes while the edit is still open, so that its last changes are recorded.
    finish.run();
    g->invalidateExtendedBounds();
    tracking.end();
    edit.end();
    endHighlight.run();
    drawInvalid();
}

// Creating.

void ZCCanvasView::toDo_Create(pf::Object* event)
{
    createGraphic(static_cast<pf::Event&>(*event));
}

// A new symbol of the class the defaults name under the key (a plain symbol where they name
// none), in the model's shape and a copy of its style.
pf::Ref<ZCSymbolGraphic> ZCCanvasView::newSymbolLike(
    ZCCanvas& c, ZCSymbolGraphic& model, std::string_view defaultsKey)
{
    const pf::Class* symbolClass = canvasViewData().defaultsTable().getDefaultValueForKey(defaultsKey);
    pf::Ref<pf::Object> made = symbolClass ? symbolClass->instantiate() : nullptr;
    pf::Ref<ZCSymbolGraphic> symbol(dynamic_cast<ZCSymbolGraphic*>(made.get()));
    // Catches both a key without a class and a class whose instance is not a ZCSymbolGraphic.
    if (!symbol)
        symbol = pf::make<ZCSymbolGraphic>();
    // The style is a new object of the same class as the model's, so later changes to the symbol's
    // style leave the model's alone.
    pf::Ref<ZCSymbolStyle> style(
        static_cast<ZCSymbolStyle*>(model.graphicStyle().objectClass().instantiate().get()));
    style->copyValuesFrom(model.graphicStyle());
    symbol->initWithCanvas(&c, &model.shape(), style.get(), true, nilDictionary());
    return symbol;
}

// One multiple change records the new graphic's coming and selects it.
void ZCCanvasView::addAndSelectNewGraphic(ZCGraphic& graphic)
{
    ZCGraphicEdit edit(this, {pf::Ref<ZCGraphic>(&graphic)});
    edit.add(graphic);
    addGraphicToSelection(graphic);
    edit.end();
}

// Draws out a new symbol in two stages. It is first put on the canvas at zero size and resized
// with recording off, so that it can be seen while dragging; then it is taken out and added again
// as a recorded edit. Undo therefore meets one step, the arrival of the finished symbol, and not
// the resize that shaped it.
void ZCCanvasView::createGraphic(pf::Event& event)
{
    ZCCanvas* c = canvas();
    auto* model = dynamic_cast<ZCSymbolGraphic*>(&canvasViewData().defaultSymbol());
    if (!c || !model)
        return;
    pf::Point start = grid(convertPoint(event.locationInWindow(), nullptr));
    pf::Ref<ZCSymbolGraphic> symbol = newSymbolLike(*c, *model, ZCRole::Symbol);
    // The new symbol's text sits where the model's does, and is free text when the model's is.
    auto* modelText = dynamic_cast<ZCTextGraphic*>(model);
    if (auto* text = dynamic_cast<ZCTextGraphic*>(symbol.get()); text && modelText)
        text->text().setTextPlacement(modelText->text().textPlacement());
    auto* modelFlex = dynamic_cast<ZCFlexTextGraphic*>(model);
    if (auto* flex = dynamic_cast<ZCFlexTextGraphic*>(symbol.get()); flex && modelFlex)
        flex->setFlexText(modelFlex->isFlexText());
    symbol->setBounds({start, {0, 0}});

    clearSelection();
    c->insertGraphic(*symbol, 0);
    m_underFoot = symbol.get();
    // Until it is recorded, the graphic leaves the canvas again if the gesture fails.
    ZCScopeExit takeOut([&] {
        if (c->graphicsList().containsObject(*symbol))
            c->removeGraphic(*symbol);
    });
    {
        ChangesDisabled off(*this);
        resize(event, ZCKnob::Creating, false);
    }
    // The size is noted before the symbol is taken out, because it decides whether anything was
    // drawn and is set again at the end.
    pf::Rect b = symbol->bounds();
    takeOut.run();
    // Both sides must be zero for the symbol to be dropped, as after a mere click; a drag that
    // leaves 0 by 24 still makes one.
    if (b.size.width == 0 && b.size.height == 0) {
        // Nothing was made: the identifier map lets the graphic go too.
        c->objectIdentifier().removeObject(*symbol);
        m_underFoot = nullptr;
        return;
    }
    addAndSelectNewGraphic(*symbol);
    symbol->setBounds(b);
}

void ZCCanvasView::sizeToGrid(pf::Object*)
{
    ZCCanvas* c = canvas();
    if (!c)
        return;
    // Open text editing is ended first, before the graphics are started and the edit begins.
    if (pf::Window* w = window())
        w->endEditingFor(this);
    emptyActionLists();
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
        if (g->willGraphicResize())
            activateGraphic(g.get());
    std::vector<pf::Ref<ZCGraphic>> changing;
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_activeSet)) {
        g->startResize();
        // A locked graphic has been started already, so it is finished at once to keep the calls
        // paired, and stays out of the edit.
        if (g->isLocked())
            g->finishResize();
        else
            changing.push_back(g);
    }
    ZCGraphicEdit edit(
        this, ZCGraphicEdit::withDependents(changing, *c), localized("Undo Align"), localized("Redo Align"));
    // Snapping and finishing happen inside the recorded call, so what finishing changes is part of
    // the step too.
    edit.recordEach(changing, [](ZCGraphic& g) {
        g.invalidateExtendedBounds();
        g.sizeToGrid();
        g.finishResize();
    });
    // The dependents belong to the edit, so they have to follow before it ends.
    updateDependents(*c);
    edit.end();
}
