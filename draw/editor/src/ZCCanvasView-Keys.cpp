/*
 * Turns key presses on the canvas into deletions, mode changes, text selection or moves of the
 * selection. An arrow press goes to arrowEvent, which reads ahead in the window's queue, fills
 * m_activeSet through generateMoveLists and hands the scaled offset to arrowMove. The set has to
 * be filled before the step is scaled, because the graphics in it decide between the full and the
 * half grid.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCTextThing.h>
#include <ZeltDraw/ZCVertex.h>
#include <optional>
#include <pf/Event.h>
#include <pf/Number.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace {

// The offset of one arrow key; nothing for any other key.
std::optional<pf::Point> arrowStep(char32_t c)
{
    switch (c) {
    case pf::key::UpArrow:
        return pf::Point{0, -1};
    case pf::key::DownArrow:
        return pf::Point{0, 1};
    case pf::key::LeftArrow:
        return pf::Point{-1, 0};
    case pf::key::RightArrow:
        return pf::Point{1, 0};
    default:
        return std::nullopt;
    }
}

} // namespace

// Unlisted keys are swallowed: nothing goes on to the next responder.
void ZCCanvasView::keyDown(pf::Event& event)
{
    if (!canvas())
        return;
    const std::string& characters = event.characters();
    char32_t first = event.firstCharacter();
    if (first == pf::key::Backspace || first == pf::key::Delete) {
        deleteSelection(this);
        return;
    }
    static constexpr int digitModes[]
        = {ZCMode::Arrow, ZCMode::Text, ZCMode::Connect, ZCMode::Create, ZCMode::Zoom};
    // Testing the size as well as the range keeps the index inside the table: '1' gives 0 and '5'
    // gives 4, so '3' picks Connect.
    if (characters.size() == 1 && characters[0] >= '1' && characters[0] <= '5') {
        setGraphicsMode(digitModes[characters[0] - '1']);
        return;
    }
    if (first == pf::key::Tab)
        editNextTextGraphic(true);
    else if (first == pf::key::BackTab)
        editNextTextGraphic(false);
    else if (arrowStep(first))
        arrowEvent(event);
}

// Sums the arrow presses already queued into one move, so that a slow redraw does not lag behind
// the key repeat and the history gets one step per batch.
void ZCCanvasView::arrowEvent(pf::Event& event)
{
    pf::Window* w = window();
    pf::Point offset{0, 0};
    pf::Ref<pf::Event> current(&event);
    bool first = true;
    while (current) {
        std::optional<pf::Point> step = arrowStep(current->firstCharacter());
        if (!step)
            break;
        // From the second pass on, current has only been peeked at and is still queued, so it is
        // taken out once it is known to be an arrow. Any other key ends the loop and stays queued
        // for its own keyDown.
        if (!first && w)
            w->nextEvent(pf::KeyDownMask);
        first = false;
        offset.x += step->x;
        offset.y += step->y;
        current = w ? w->nextEvent(pf::KeyDownMask, 0, pf::RunLoopMode::EventTracking, false) : nullptr;
    }
    // A Left and a Right in one batch cancel out, and then no edit is begun.
    if (offset.x == 0 && offset.y == 0)
        return;
    ZCGrid& g = grid();
    emptyActionLists();
    generateMoveLists();
    bool linesOnly = true;
    for (const pf::Ref<ZCGraphic>& a : m_activeSet)
        if (!dynamic_cast<ZCLineGraphic*>(a.get()) && !dynamic_cast<ZCVertex*>(a.get()))
            linesOnly = false;
    // Up to here offset counts presses: two Rights and an Up give {2, -1}, which a spacing of 8
    // turns into {16, -8}. With the grid off a press stays one unit.
    if (g.isGridEnabled()) {
        float step = linesOnly ? g.halfGridSpacing() : g.gridSpacing();
        offset.x *= step;
        offset.y *= step;
    }
    arrowMove(offset);
}

void ZCCanvasView::editNextTextGraphic(bool forward)
{
    ZCCanvas* c = canvas();
    if (!c || (c->isPalette() && !isPaletteEditable()))
        return;
    ZCGraphic* current = editedTextGraphic();
    // The search starts from the text being edited, else the first selected graphic, else the
    // first in the list, and from null when the canvas is empty.
    if (!current && !m_slist.empty())
        current = m_slist.front().get();
    if (!current && c->graphicsList().count() > 0)
        current = &c->graphicsList().objectAtIndex(0);
    ZCGraphicsList& list = c->graphicsList();
    ZCGraphic* next = forward ? list.nextGraphicWithText(current) : list.previousGraphicWithText(current);
    if (!next)
        return;
    if (auto* owner = dynamic_cast<ZCTextOwner*>(next)) {
        owner->selectText(0, 0x7FFFFFFF);
        return;
    }
    // A graphic that is no ZCTextOwner but answers this message is reached by selector, which
    // passes objects, hence the boxed numbers.
    static const pf::Selector selectText("selectText::");
    if (next->respondsTo(selectText)) {
        pf::Ref<pf::Number> start = pf::Number::withInt(0);
        pf::Ref<pf::Number> length = pf::Number::withInt(0x7FFFFFFF);
        next->perform(selectText, start.get(), length.get());
    }
}
