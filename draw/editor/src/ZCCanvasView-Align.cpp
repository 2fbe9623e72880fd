/*
 * Lines up the selected graphics in a row or column, optionally with even gaps, or puts them on
 * the grid, in one undoable edit. The four row and column commands reduce to two flags, and both
 * directions end in arrange(), which places each graphic by the one before it. startAlign()
 * collects the unlocked, willing graphics in the active set on which the rest works; finishAlign()
 * has to follow on every way out, which a scope guard sees to.
 */
#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <algorithm>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

// The alignment point's row (0 top, 1 centre, 2 bottom) and column (0 left, 1 centre, 2 right);
// anything outside 0 to 8 aligns like the top left.
int pointRow(int point)
{
    return point >= 0 && point <= 8 ? point / 3 : 0;
}

int pointColumn(int point)
{
    // Point 5, for example, is row 5 / 3 = 1 and column 5 % 3 = 2: centre height, right edge.
    return point >= 0 && point <= 8 ? point % 3 : 0;
}

void moveFrameTo(ZCGraphic& g, pf::Point target)
{
    // moveBy() takes a distance, so the target is turned into one: from a frame origin of (10, 20)
    // to a target of (30, 20) the graphic moves by (20, 0).
    pf::Point origin = g.frameBounds().origin;
    g.moveBy({target.x - origin.x, target.y - origin.y});
}

} // namespace

void ZCCanvasView::startAlign()
{
    emptyActionLists();
    // Walks a copy, so that the loop stays valid if activating a graphic touches the selection.
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
        if (!g->isLocked() && g->willAlign())
            activateGraphic(g.get());
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_activeSet))
        g->startAlign();
}

void ZCCanvasView::finishAlign()
{
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_activeSet))
        g->finishAlign();
    drawInvalid();
}

void ZCCanvasView::alignRow(pf::Object*)
{
    alignVertical(false, true);
}

void ZCCanvasView::alignHorizontal(pf::Object*)
{
    alignVertical(false, false);
}

void ZCCanvasView::alignVertical(pf::Object*)
{
    alignVertical(true, false);
}

void ZCCanvasView::alignColumn(pf::Object*)
{
    alignVertical(true, true);
}

// `vertical` stacks the graphics along y and aligns them in x; false does the reverse. `spacing`
// also evens out the gaps between them.
void ZCCanvasView::alignVertical(bool vertical, bool spacing)
{
    ZCCanvas* c = canvas();
    if (!c)
        return;
    startAlign();
    // Set up before the early return, so finishAlign() also runs when there are too few graphics
    // to align. Being declared before the edit, it runs after the edit has been destroyed.
    ZCScopeExit finish([&] { finishAlign(); });
    if (m_activeSet.size() <= 1)
        return;
    Graphics active = m_activeSet;
    ZCGraphicEdit edit(
        this, ZCGraphicEdit::withDependents(active, *c), localized("Undo Align"), localized("Redo Align"));
    // The areas are invalidated twice, here at the old places and after the arrangement at the new
    // ones, so both get redrawn.
    for (const pf::Ref<ZCGraphic>& g : active) {
        edit.hold(*g);
        g->invalidateExtendedBounds();
    }
    if (vertical)
        alignVerticalAndSetSpacing(spacing);
    else
        alignHorizontalAndSetSpacing(spacing);
    for (const pf::Ref<ZCGraphic>& g : active)
        g->invalidateExtendedBounds();
    edit.end();
}

// Both arrangements are one algorithm with the axes exchanged: `along` is the axis the graphics are
// lined up on, `across` the one they share an edge or centre in.
namespace {

struct Axis {
    static float pos(pf::Point p, bool x) { return x ? p.x : p.y; }
    static float len(pf::Size s, bool x) { return x ? s.width : s.height; }
};

// Takes the list by value, so sorting leaves the active set in its order. The list must not be
// empty, because the front graphic is the reference; alignVertical() passes on two or more.
void arrange(ZCCanvasView& view, Graphics graphics, bool vertical, bool spacing, int reference)
{
    bool alongX = !vertical;
    bool acrossX = vertical;
    std::stable_sort(graphics.begin(), graphics.end(),
        [vertical](const pf::Ref<ZCGraphic>& a, const pf::Ref<ZCGraphic>& b) {
            return (vertical ? a->compareOriginY(*b) : a->compareOriginX(*b)) < 0;
        });
    std::size_t n = graphics.size();
    float gap = 0;
    if (spacing) {
        if (n < 2)
            return;
        float total = 0;
        for (const pf::Ref<ZCGraphic>& g : graphics)
            total += Axis::len(g->frameBounds().size, alongX);
        pf::Rect f = graphics.front()->frameBounds();
        pf::Rect l = graphics.back()->frameBounds();
        pf::Rect v = view.bounds();
        float start = Axis::pos(f.origin, alongX);
        float toLast
            = (Axis::pos(l.origin, alongX) + Axis::len(l.size, alongX) - (total + start)) / float(n - 1);
        // The gap is the smaller of what keeps the last graphic's end in place and what fits the
        // view, never below 0. With widths 20, 30 and 10, the first at 10 and the last ending at
        // 130, toLast is (130 - 70) / 2 = 30; in a view 110 wide toView is (110 - 70) / 2 = 20, so
        // the gap is 20.
        float toView = (Axis::len(v.size, alongX) - (total + start)) / float(n - 1);
        gap = std::max(0.0f, std::min(toLast, toView));
    }
    float largest = 0;
    for (const pf::Ref<ZCGraphic>& g : graphics)
        largest = std::max(largest, Axis::len(g->frameBounds().size, acrossX));

    auto point = [&](float along, float across) {
        return alongX ? pf::Point{along, across} : pf::Point{across, along};
    };
    pf::Rect f = graphics.front()->frameBounds();
    float fAcross = Axis::pos(f.origin, acrossX);
    float fLen = Axis::len(f.size, acrossX);
    // Where the largest graphic would begin if aligned with the first. If that is negative, the
    // first is shifted by as much: aligned at the bottom, a first graphic at 10 with height 20 and
    // a largest height of 50 give t = -20, so the first goes to 30 and the largest begins at 0.
    float t = reference == 0 ? 0
        : reference == 1     ? fAcross + (fLen - largest) * 0.5f
                             : fAcross + fLen - largest;
    float firstAcross = t < 0 ? fAcross - t : fAcross;
    moveFrameTo(*graphics.front(), view.grid(point(Axis::pos(f.origin, alongX), firstAcross)));
    for (std::size_t i = 1; i < n; ++i) {
        // Reads the frame of the previous graphic after it was moved, so the placing must run in
        // sorted order. For centres, a previous one at 10 with length 40 and this one with length
        // 20 give 10 + (40 - 20) * 0.5 = 20.
        pf::Rect p = graphics[i - 1]->frameBounds();
        pf::Rect g = graphics[i]->frameBounds();
        float along = spacing ? Axis::pos(p.origin, alongX) + Axis::len(p.size, alongX) + gap
                              : Axis::pos(g.origin, alongX);
        float pAcross = Axis::pos(p.origin, acrossX);
        float pLen = Axis::len(p.size, acrossX);
        float gLen = Axis::len(g.size, acrossX);
        float across = reference == 0 ? pAcross
            : reference == 1          ? pAcross + (pLen - gLen) * 0.5f
                                      : pAcross + pLen - gLen;
        moveFrameTo(*graphics[i], view.grid(point(along, across)));
    }
}

} // namespace

void ZCCanvasView::alignHorizontalAndSetSpacing(bool spacing)
{
    arrange(*this, m_activeSet, false, spacing, pointRow(m_alignmentPoint));
}

void ZCCanvasView::alignVerticalAndSetSpacing(bool spacing)
{
    arrange(*this, m_activeSet, true, spacing, pointColumn(m_alignmentPoint));
}

void ZCCanvasView::alignToGrid(pf::Object*)
{
    ZCCanvas* c = canvas();
    if (!c)
        return;
    // Text still being edited is finished first, before the graphics are collected and recorded.
    if (pf::Window* w = window())
        w->endEditingFor(this);
    startAlign();
    ZCScopeExit finish([&] { finishAlign(); });
    // One graphic is enough here, as each is put on the grid on its own.
    if (m_activeSet.empty())
        return;
    Graphics active = m_activeSet;
    ZCGraphicEdit edit(
        this, ZCGraphicEdit::withDependents(active, *c), localized("Undo Align"), localized("Redo Align"));
    edit.recordEach(active, [](ZCGraphic& g) {
        g.invalidateExtendedBounds();
        g.alignToGrid();
    });
    edit.end();
}
