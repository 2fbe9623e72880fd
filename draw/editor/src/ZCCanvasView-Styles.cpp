/*
 * Copies the style of a symbol or a line to a pasteboard and pastes it onto graphics of the same
 * kind. The actions differ in the board they name and the kind they pass; the work is done in the
 * two overloads that take a board and a line flag. That flag picks both the graphic class to look
 * for and the pasteboard type, so a paste finds data when it asks with the flag the copy used.
 * Pasting goes through inspectableObjects(), so in Create, Connect and Text mode the default
 * graphics take the style instead of the selection.
 */
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <pf/Archiver.h>
#include <pf/Assertion.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>

namespace {

// The symbol kind or the line kind.
bool isOfKind(const ZCGraphic& g, bool line)
{
    return line ? dynamic_cast<const ZCLineGraphic*>(&g) != nullptr
                : dynamic_cast<const ZCSymbolGraphic*>(&g) != nullptr;
}

std::string_view kindType(bool line)
{
    return line ? ZCanvasLineStylePboardType : ZCanvasSymbolStylePboardType;
}

// Null for a graphic that is neither a line nor a symbol; copyStyle() tests for that, while
// pasteStyle() has already filtered its targets by kind.
ZCGraphicStyle* styleOf(ZCGraphic& g)
{
    if (auto* line = dynamic_cast<ZCLineGraphic*>(&g))
        return &line->graphicStyle();
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&g))
        return &symbol->graphicStyle();
    return nullptr;
}

} // namespace

void ZCCanvasView::copySymbolStyle(pf::Object*)
{
    copyStyle(ZCSymbolStylePboard, false);
}

void ZCCanvasView::pasteSymbolStyle(pf::Object*)
{
    pasteStyle(ZCSymbolStylePboard, false);
}

void ZCCanvasView::copyLineStyle(pf::Object*)
{
    copyStyle(ZCLineStylePboard, true);
}

void ZCCanvasView::pasteLineStyle(pf::Object*)
{
    pasteStyle(ZCLineStylePboard, true);
}

// One board serves both kinds here, and the pasteboard type tells them apart. With no inspectable
// graphic, or with several, neither test holds and the board is left alone.
void ZCCanvasView::copyStyle(pf::Object*)
{
    if (canCopyForLine(false))
        copyStyle(ZCSymbolStylePboard, false);
    else if (canCopyForLine(true))
        copyStyle(ZCSymbolStylePboard, true);
}

void ZCCanvasView::pasteStyle(pf::Object*)
{
    if (canPaste(ZCSymbolStylePboard, false))
        pasteStyle(ZCSymbolStylePboard, false);
    else if (canPaste(ZCSymbolStylePboard, true))
        pasteStyle(ZCSymbolStylePboard, true);
}

bool ZCCanvasView::canPasteSymbolStyle() const
{
    return canPaste(ZCSymbolStylePboard, false);
}

bool ZCCanvasView::canPasteLineStyle() const
{
    return canPaste(ZCLineStylePboard, true);
}

bool ZCCanvasView::canPasteStyle() const
{
    return canPaste(ZCSymbolStylePboard, true) || canPaste(ZCSymbolStylePboard, false);
}

bool ZCCanvasView::canCopyForLine(bool line) const
{
    std::vector<pf::Ref<ZCGraphic>> objects = inspectableObjects();
    return objects.size() == 1 && isOfKind(*objects.front(), line);
}

// Needs both data of the right type and at least one unlocked graphic of that kind: a style on the
// board with just locked symbols selected answers false.
bool ZCCanvasView::canPaste(std::string_view board, bool line) const
{
    if (!pf::Pasteboard::named(board)->hasType(kindType(line)))
        return false;
    for (const pf::Ref<ZCGraphic>& g : inspectableObjects())
        if (!g->isLocked() && isOfKind(*g, line))
            return true;
    return false;
}

void ZCCanvasView::copyStyle(std::string_view board, bool line)
{
    ZCCanvasViewData& data = canvasViewData();
    ZCGraphic* source = nullptr;
    // In Create, Connect and Text mode the style comes from the default graphic, whatever is
    // selected. Arrow mode wants exactly one selected graphic of the asked kind. Other modes leave
    // the source null, and the board keeps what it held.
    switch (m_mode) {
    case ZCMode::Create:
        source = &data.defaultSymbol();
        break;
    case ZCMode::Connect:
        source = &data.defaultLine();
        break;
    case ZCMode::Text:
        source = &data.defaultTextSymbol();
        break;
    case ZCMode::Arrow:
        if (m_slist.size() == 1 && isOfKind(*m_slist.front(), line))
            source = m_slist.front().get();
        break;
    default:
        break;
    }
    ZCGraphicStyle* style = source ? styleOf(*source) : nullptr;
    if (!style)
        return;
    pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::named(board);
    // The type has to be declared before its data is set.
    pasteboard->declareTypes({std::string(kindType(line))}, nullptr);
    // The style object itself, of its class, so that a graded style keeps its end colour and fill.
    bool written = pasteboard->setData(*pf::archivedDataWithRootObject(*style), kindType(line));
    pf::assertion(written, "Failed to write data to pasteboard");
}

// The board's data is unarchived; what is not an archived style (whoever put it there) pastes
// nothing and records nothing.
void ZCCanvasView::pasteStyle(std::string_view board, bool line)
{
    // While a text being edited has the focus, the view is not first responder and the paste does
    // nothing.
    pf::Window* w = window();
    if (!w || w->firstResponder() != this)
        return;
    pf::Ref<pf::Data> data = pf::Pasteboard::named(board)->dataForType(kindType(line));
    if (!data) {
        pf::assertion(false, "Failed to read data from pasteboard");
        return;
    }
    pf::Ref<ZCGraphicStyle> pasted;
    try {
        pasted = pf::dynamicCast<ZCGraphicStyle>(pf::unarchiveObjectWithData(*data));
    } catch (const pf::Exception&) {
        return;
    }
    if (!pasted)
        return;
    // Targets are gathered before the edit opens, so a selection with nothing to change starts no
    // edit. With a line, a locked symbol and a free symbol selected and line false, the free
    // symbol alone is changed.
    std::vector<pf::Ref<ZCGraphic>> targets;
    for (const pf::Ref<ZCGraphic>& g : inspectableObjects())
        if (!g->isLocked() && isOfKind(*g, line))
            targets.push_back(g);
    if (targets.empty())
        return;
    ZCGraphicEdit edit(this, targets);
    for (const pf::Ref<ZCGraphic>& g : targets) {
        ZCGraphicStyle* style = styleOf(*g);
        edit.record(*style, [&] { style->copyValuesFrom(*pasted); });
    }
    edit.end();
}
