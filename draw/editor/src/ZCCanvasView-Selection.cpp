/*
 * Keeps a canvas view's selection and runs the rubber band that changes it. In arrow mode the
 * selection is a list in canvas order paired with a set for quick lookup, and both must change
 * together; other modes collect into an alternate list. The band compares its old and new
 * rectangle at each mouse step and changes only graphics whose membership differs. Additions find
 * their place through insertByLayer, which uses a temporary index map when many are added at once.
 */
#include "EditorSupport.h"
#include "ZCTrackingSession.h"

#include <ZeltBase/ViewAdditions.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/PS.h>
#include <pf/Window.h>
#include <unordered_map>

namespace {

bool holds(const std::vector<pf::Ref<ZCGraphic>>& list, const ZCGraphic& g)
{
    return std::ranges::any_of(list, [&](const pf::Ref<ZCGraphic>& e) { return e.get() == &g; });
}

void erase(std::vector<pf::Ref<ZCGraphic>>& list, const ZCGraphic& g)
{
    std::erase_if(list, [&](const pf::Ref<ZCGraphic>& e) { return e.get() == &g; });
}

} // namespace

// Binary search in a list already sorted by canvas index, counted from 1 so that hi can reach 0
// without wrapping. For indexes 2, 5, 9 and a new 6, mid 2 sets position to 3, then mid 3 sets it
// to 2, giving 2, 5, 6, 9. An empty list skips the loop and inserts at 0.
void ZCCanvasView::insertByLayer(ZCGraphic& g, std::vector<pf::Ref<ZCGraphic>>& a)
{
    const ZCGraphicsList& list = graphicsList();
    auto layer = [&](const ZCGraphic& graphic) {
        if (m_layers) {
            auto found = m_layers->find(&graphic);
            return found == m_layers->end() ? pf::NotFound : found->second;
        }
        return list.indexOfObject(graphic);
    };
    std::size_t index = layer(g);
    std::size_t lo = 1;
    std::size_t hi = a.size();
    std::size_t position = 0;
    while (lo <= hi) {
        std::size_t mid = (lo + hi) / 2;
        if (index < layer(*a[mid - 1])) {
            position = mid - 1;
            hi = mid - 1;
        } else {
            position = hi;
            lo = mid + 1;
        }
    }
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(position), pf::Ref<ZCGraphic>(&g));
}

void ZCCanvasView::addGraphicToSelection(ZCGraphic& graphic)
{
    ZCCanvas* c = canvas();
    if (!c || (c->isPalette() && !m_paletteEditable))
        return;
    // A component is never selected by itself here: its outermost group takes its place.
    ZCGraphic* g = &graphic;
    while (g->ownerGroup())
        g = g->ownerGroup();
    if (m_mode == ZCMode::Arrow) {
        if (m_selected.contains(g))
            return;
        // Redrawing is requested only on a real change; a graphic already selected has returned
        // above.
        g->invalidateExtendedBounds();
        insertByLayer(*g, m_slist);
        m_selected.insert(g);
        return;
    }
    // The default graphics of the view data are kept out of the alternate selection, as are
    // repeats.
    ZCCanvasViewData& data = canvasViewData();
    if (g == &data.defaultSymbol() || g == &data.defaultLine() || g == &data.defaultTextSymbol()
        || holds(m_alternateSelection, *g))
        return;
    m_alternateSelection.push_back(pf::Ref<ZCGraphic>(g));
}

void ZCCanvasView::removeGraphicFromSelection(ZCGraphic& g)
{
    // Unlike adding, removal does not climb to the owner group, so callers pass the group itself.
    if (m_mode != ZCMode::Arrow) {
        erase(m_alternateSelection, g);
        return;
    }
    // The set tells at once whether the graphic is selected, which spares a walk through the list
    // when it is not.
    if (!m_selected.erase(&g))
        return;
    g.invalidateExtendedBounds();
    erase(m_slist, g);
}

void ZCCanvasView::toggleInSelection(ZCGraphic& g)
{
    if (isGraphicSelected(g))
        removeGraphicFromSelection(g);
    else
        addGraphicToSelection(g);
}

void ZCCanvasView::clearSelection()
{
    // Outside arrow mode this does nothing: the alternate selection is left as it is.
    if (m_mode != ZCMode::Arrow)
        return;
    for (const pf::Ref<ZCGraphic>& g : m_slist)
        g->invalidateExtendedBounds();
    m_slist.clear();
    m_selected.clear();
}

void ZCCanvasView::selectOnly(ZCGraphic& g)
{
    // Already the sole selection, so clearing and adding again would only cause a needless redraw.
    if (m_slist.size() == 1 && m_slist.front().get() == &g)
        return;
    clearSelection();
    addGraphicToSelection(g);
}

bool ZCCanvasView::isGraphicSelected(const ZCGraphic& g) const
{
    // In vertex mode a vertex counts as selected when it is going to move, whatever the selection
    // set says.
    if (m_mode == ZCMode::Vertex && dynamic_cast<const ZCVertex*>(&g))
        return g.willGraphicMove();
    return m_selected.contains(&g);
}

ZCGraphic* ZCCanvasView::selectedGraphic() const
{
    // Gives a graphic only when exactly one is selected and it is not a group; callers must expect
    // null otherwise.
    if (m_slist.size() != 1 || m_slist.front()->groupComponents())
        return nullptr;
    return m_slist.front().get();
}

void ZCCanvasView::doRemoveGraphic(ZCGraphic& g)
{
    removeGraphicFromSelection(g);
    if (m_active.erase(&g))
        erase(m_activeSet, g);
    erase(m_backupSelection, g);
    erase(m_alternateSelection, g);
    // The removed graphic may be one that paste offsets are measured from, so the next paste
    // starts a new series without an offset.
    m_consecutivePastes = 0;
}

void ZCCanvasView::activateGraphic(ZCGraphic* g)
{
    // The set filters repeats while the list keeps the order of activation. Null is ignored.
    if (g && m_active.insert(g).second)
        m_activeSet.push_back(pf::Ref<ZCGraphic>(g));
}

void ZCCanvasView::emptyActionLists()
{
    m_activeSet.clear();
    m_active.clear();
    if (ZCCanvas* c = canvas())
        c->emptyDependents();
}

// The rubber band.

void ZCCanvasView::toDo_NewSelect(pf::Object* event)
{
    // The object must be a pf::Event, since the cast is not checked; this goes for all the band
    // commands.
    toDoSupport_DragSelect(static_cast<pf::Event&>(*event), false, false);
}

void ZCCanvasView::toDo_NewSelectEnclosed(pf::Object* event)
{
    toDoSupport_DragSelect(static_cast<pf::Event&>(*event), false, true);
}

void ZCCanvasView::toDo_AddSelect(pf::Object* event)
{
    toDoSupport_DragSelect(static_cast<pf::Event&>(*event), true, false);
}

// Without shift (command and alternate on empty canvas) the band still starts from an empty
// selection.
void ZCCanvasView::toDo_AddSelectEnclosed(pf::Object* event)
{
    toDoSupport_DragSelect(static_cast<pf::Event&>(*event), true, true);
}

void ZCCanvasView::toDo_Deselect(pf::Object*)
{
    clearSelection();
    drawInvalid();
}

void ZCCanvasView::toDoSupport_DragSelect(pf::Event& event, bool add, bool enclosed)
{
    // Clearing is drawn before the mouse is tracked, so the old selection disappears on the press.
    if (!add) {
        clearSelection();
        drawInvalid();
    }
    dragSelect(event, enclosed);
}

bool ZCCanvasView::selectionStateChange(
    ZCGraphic& g, const pf::Rect& oldRegion, const pf::Rect& newRegion, bool enclosed)
{
    pf::Rect frame = g.frameBounds();
    // A horizontal or vertical line can have a frame without area, whose intersection is always
    // empty. A side of 1 lets the band catch it: a frame at x 50 then spans 50 to 51.
    if (frame.size.width == 0)
        frame.size.width = 1;
    if (frame.size.height == 0)
        frame.size.height = 1;
    auto member = [&](const pf::Rect& region) {
        return enclosed ? pf::containsRect(region, frame)
                        : !pf::isEmptyRect(pf::intersectionRect(frame, region));
    };
    // A graphic inside both rectangles or outside both is unchanged. Only a crossing counts, so a
    // shrinking band undoes what a growing one did.
    return member(oldRegion) != member(newRegion);
}

void ZCCanvasView::testSelection(int& state, const pf::Rect& oldRegion, const pf::Rect& newRegion,
    const std::unordered_set<const ZCGraphic*>* original, bool enclosed)
{
    // The state lasts for the whole drag: -1 is undecided, -2 deselects, and 0 or more selects.
    // When deselecting, only graphics selected before the drag are toggled, so those the band
    // leaves again are selected again.
    auto inOriginal = [&](const ZCGraphic& g) { return original && original->contains(&g); };
    if (state == -2) {
        for (const pf::Ref<ZCGraphic>& g : graphicsList().array())
            if (inOriginal(*g) && selectionStateChange(*g, oldRegion, newRegion, enclosed))
                toggleInSelection(*g);
        return;
    }
    // A copy is walked, so the loop does not depend on the canvas list staying untouched while the
    // selection changes.
    std::vector<pf::Ref<ZCGraphic>> all = graphicsList().array();
    // One step may select thousands: their places in the list are looked up once.
    std::unordered_map<const ZCGraphic*, std::size_t> layers;
    layers.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        layers.emplace(all[i].get(), i);
    m_layers = &layers;
    ZCScopeExit forget([&] { m_layers = nullptr; });
    for (const pf::Ref<ZCGraphic>& g : all) {
        if (!selectionStateChange(*g, oldRegion, newRegion, enclosed))
            continue;
        // The first graphic that crosses the band decides for the rest of the drag. If it is
        // selected the band deselects, otherwise the list size, never negative, makes it select.
        if (state == -1)
            state = isGraphicSelected(*g) ? -2 : static_cast<int>(m_slist.size());
        if (state == -2) {
            if (inOriginal(*g))
                toggleInSelection(*g);
        } else if (isGraphicSelected(*g)) {
            // The band has left this graphic, or it was selected all along; in the latter case it
            // must stay selected.
            if (!inOriginal(*g))
                removeGraphicFromSelection(*g);
        } else {
            addGraphicToSelection(*g);
        }
    }
}

void ZCCanvasView::selectLockedGraphic(int state)
{
    ZCGraphic* g = underFoot();
    // Acts only on a locked graphic under the pointer. A nonzero state toggles it and keeps the
    // rest of the selection.
    if (!g || !g->isLocked())
        return;
    if (state != 0) {
        toggleInSelection(*g);
    } else {
        clearSelection();
        addGraphicToSelection(*g);
    }
    g->invalidateExtendedBounds();
    drawInvalid();
}

void ZCCanvasView::dragSelect(pf::Event& event, bool enclosed)
{
    pf::Window* w = window();
    if (!w)
        return;
    // Shift starts undecided and keeps the selection; without it the drag selects from an empty
    // one.
    int state = event.modifierFlags() & pf::modifier::Shift ? -1 : 0;
    pf::Rect visible = visibleRect();
    bool canScroll = !pf::equalRects(visible, bounds());
    // The anchor is in view coordinates, so it stays on the same canvas spot while the view
    // scrolls.
    pf::Point anchor = convertPoint(event.locationInWindow(), nullptr);
    pf::Point lastPoint = anchor;
    pf::Rect oldRegion{anchor, {0, 0}};
    pf::Rect newRegion = oldRegion;

    ZCTrackingSession tracking(*w);
    // A press without a drag is handled as a click.
    if (!tracking.isDrag()) {
        selectLockedGraphic(state);
        return;
    }
    // Taken before the band changes anything; without shift it stays empty, and testSelection then
    // treats no graphic as selected beforehand.
    std::optional<std::unordered_set<const ZCGraphic*>> original;
    if (state == 0)
        clearSelection();
    else
        original.emplace(m_selected);
    tracking.drawOver(*this);
    pf::Point location = event.locationInWindow();
    while (tracking.nextEventLocation(location)) {
        // Kept within the view's bounds, so the band cannot grow past the canvas; a step that ends
        // on the same point is skipped.
        pf::Point p = constrainPoint(convertPoint(location, nullptr), bounds());
        if (p.x == lastPoint.x && p.y == lastPoint.y)
            continue;
        newRegion = regionDefinedByPoints(p, anchor);
        testSelection(state, oldRegion, newRegion, original ? &*original : nullptr, enclosed);
        bool outside = canScroll && !pf::pointInRect(p, visible);
        if (!pf::isEmptyRect(invalidRect()) || outside) {
            // What changed is drawn, and the view scrolled, with the view's focus let go.
            tracking.stopDrawing();
            {
                // Redraw and scroll reach the screen together, which avoids showing the half-done
                // state.
                ZCFlushDisabled flushing(w);
                drawInvalid();
                if (outside) {
                    scrollPointToVisible(p);
                    visible = visibleRect();
                }
            }
            w->flushWindow();
            tracking.drawOver(*this);
        } else {
            // Nothing else changed, so removing the old band is enough before the new one is
            // drawn.
            tracking.erase();
        }
        cvRulerStartHighlightRect(*this, newRegion);
        pf::ps::setgray(pf::gray::LightGray);
        pf::frameRect(newRegion, 0);
        w->flushWindow();
        oldRegion = newRegion;
        lastPoint = p;
    }
    tracking.end();
    // A drag that ends with an empty band counts as a click as well.
    if (pf::isEmptyRect(newRegion))
        selectLockedGraphic(state);
    cvRulerEndHighlightRect();
    w->flushWindow();
    drawInvalid();
}

// Commands.

void ZCCanvasView::selectAll(pf::Object* sender)
{
    std::vector<ZCGraphic*> adding;
    for (const pf::Ref<ZCGraphic>& g : graphicsList())
        if (!g->ignoresSelectAll())
            adding.push_back(g.get());
    // The bulk path applies only where addGraphicToSelection would add to the arrow selection: in
    // arrow mode and not on a palette closed to editing.
    if (m_mode == ZCMode::Arrow && !(canvas()->isPalette() && !m_paletteEditable)) {
        // One pass in list order keeps the selection ordered without a search per graphic.
        std::vector<pf::Ref<ZCGraphic>> merged;
        merged.reserve(graphicsList().count());
        // Graphics that ignore select all are not added, but one already selected stays.
        for (const pf::Ref<ZCGraphic>& g : graphicsList())
            if (m_selected.contains(g.get()) || !g->ignoresSelectAll()) {
                if (!m_selected.contains(g.get()))
                    g->invalidateExtendedBounds();
                merged.push_back(g);
            }
        m_slist = std::move(merged);
        // The set is rebuilt from the new list so that both hold the same graphics.
        m_selected.clear();
        for (const pf::Ref<ZCGraphic>& g : m_slist)
            m_selected.insert(g.get());
    } else {
        for (ZCGraphic* g : adding)
            addGraphicToSelection(*g);
    }
    if (pf::Window* w = window()) {
        {
            ZCFlushDisabled flushing(w);
            drawInvalid();
        }
        // When the view itself is the sender, the flush is left to it.
        if (sender != this)
            w->flushWindowIfNeeded();
    } else {
        drawInvalid();
    }
    setGraphicsMode(ZCMode::Arrow);
    sendInspectorUpdate();
}

void ZCCanvasView::deselectAll(pf::Object*)
{
    clearSelection();
    drawInvalid();
}

void ZCCanvasView::jumpToSelection(pf::Object*)
{
    if (m_slist.empty())
        return;
    pf::Rect r = computeExtendedBoundOfList(m_slist);
    pf::Rect v = visibleRect();
    // Widens a small selection evenly to one less than the visible width, so that scrolling
    // centres it. At x 200, 50 wide in a view of 400, it grows by 349 to start at 25.5, and the
    // middle stays at 225. A larger selection is left as it is.
    if (r.size.width < v.size.width) {
        float grow = v.size.width - 1 - r.size.width;
        r.origin.x -= grow / 2;
        r.size.width += grow;
    }
    if (r.size.height < v.size.height) {
        float grow = v.size.height - 1 - r.size.height;
        r.origin.y -= grow / 2;
        r.size.height += grow;
    }
    scrollRectToVisible(r);
}
