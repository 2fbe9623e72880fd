/*
 * Brings pasted and dropped graphics, text and colours into a canvas view. Each importer names the
 * pasteboard types it takes; while a drag moves, draggingUpdated answers with the operation on
 * offer, and concludeDragOperation tests the conditions afresh before changing anything. Graphics
 * travel as archives in text and are rebuilt by the view, text becomes a new graphic of the class
 * set in the view's defaults table, and a colour goes to graphics already there. Dropped graphics
 * and colours are applied inside a ZCGraphicEdit that is opened before the change and ended after
 * it.
 */
#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCImporters.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <cmath>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/Text.h>
#include <pf/TextPasteboard.h>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

// With the grid off, the origin still lands on whole units. Floor rounds down for negatives too:
// {10.7, -0.2} becomes {10, -1}.
pf::Point snapped(const ZCCanvasView& view, pf::Point origin)
{
    if (view.grid().isGridEnabled())
        return view.gridAll(origin);
    return {std::floor(origin.x), std::floor(origin.y)};
}

// The source's mask may hold several operations, so only the copy bit is tested.
bool offersCopy(pf::DraggingInfo& info)
{
    return info.draggingSourceOperationMask() & pf::dragop::Copy;
}

} // namespace

PF_DEFINE_CLASS(ZCCanvasImporter, ZGDataImporter);

// False without a view, without a canvas, or when the canvas is locked, so callers need no
// separate null test of the canvas for this check.
bool ZCCanvasImporter::canvasIsOpen() const
{
    ZCCanvas* c = m_canvasView ? m_canvasView->canvas() : nullptr;
    return c && !c->isLocked();
}

// The native importer.

PF_DEFINE_CLASS(ZCNativeImporter, ZCCanvasImporter);

std::vector<std::string> ZCNativeImporter::pasteImportTypes() const
{
    return {std::string(ZCanvasPboardType)};
}

std::vector<std::string> ZCNativeImporter::dragImportTypes() const
{
    return {std::string(ZCanvasDragPboardType)};
}

// Whatever another application put there is checked before anything is made of it: text of the
// expected shape, archives as dictionaries; on any mismatch nothing is pasted or recorded.
void ZCNativeImporter::paste(pf::Object*, std::string_view type)
{
    ZCCanvasView* view = canvasView();
    // Paste takes only the paste type; the drag type is separate and is handled by the drop
    // methods below.
    if (!view || !canvasIsOpen() || type != ZCanvasPboardType)
        return;
    std::optional<std::string> text = pf::Pasteboard::general().stringForType(type);
    if (!text)
        return;
    std::optional<std::vector<pf::Ref<pf::Dictionary>>> archives = ZCReadNativeArchives(*text);
    if (!archives)
        return;
    pf::Ref<pf::MutableArray> array = pf::MutableArray::make();
    for (const pf::Ref<pf::Dictionary>& a : *archives)
        array->addObject(a);
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::make();
    // graphicsArrayFromDictionary is given the archives under this key, here and in the drop
    // below, so the two places must stay in step.
    d->setObject(array, "selectionArray");
    ZCCanvas* canvas = view->canvasViewData().canvas();
    if (!canvas)
        return;
    view->pasteGraphicsArray(view->graphicsArrayFromDictionary(*d, *canvas));
}

// Only drags of this process's canvas views are taken, and never a view's own.
bool ZCNativeImporter::acceptsDrag(pf::DraggingInfo& info) const
{
    ZCCanvasView* view = canvasView();
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    // The cast gives null for a missing source or one that is not a canvas view, and the test
    // below then refuses the drag.
    auto* source = dynamic_cast<ZCCanvasView*>(info.draggingSource());
    return view && pasteboard && pasteboard->hasType(ZCanvasDragPboardType) && offersCopy(info) && source
        && source != view;
}

pf::DragOperation ZCNativeImporter::draggingUpdated(pf::DraggingInfo& info)
{
    return canvasIsOpen() && acceptsDrag(info) ? pf::dragop::Copy : pf::dragop::None;
}

void ZCNativeImporter::reassignIdsForDroppedGraphic(ZCGraphic& g)
{
    // The canvas is set before the new id is asked for, so the graphic already belongs to its
    // destination when reassignUniqueID runs.
    g.setCanvas(canvasView()->canvasViewData().canvas());
    g.reassignUniqueID();
}

void ZCNativeImporter::concludeDragOperation(pf::DraggingInfo& info)
{
    if (!canvasIsOpen() || !acceptsDrag(info))
        return;
    ZCCanvasView& view = *canvasView();
    // The static cast relies on acceptsDrag, which has just proved by dynamic cast that the source
    // is a canvas view.
    auto& source = static_cast<ZCCanvasView&>(*info.draggingSource());
    ZCGraphic* dragged = source.underFoot();
    ZCCanvas* canvas = view.canvas();
    if (!dragged || !canvas)
        return;
    // The graphic and, for a line, its corners, copied through the text and read back by the paste
    // reader, so that the copy's references resolve among the new graphics.
    Graphics originals;
    dragged->startCopyWithArray(originals);
    pf::Ref<pf::MutableArray> array = pf::MutableArray::make();
    for (const pf::Ref<ZCGraphic>& g : originals)
        array->addObject(g->archiveDictionary());
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::make();
    d->setObject(array, "selectionArray");
    std::optional<std::vector<pf::Ref<pf::Dictionary>>> archives
        = ZCReadNativeArchives(pf::stringsFileText(*d));
    if (!archives)
        return;
    pf::Ref<pf::MutableArray> copies = pf::MutableArray::make();
    for (const pf::Ref<pf::Dictionary>& a : *archives)
        copies->addObject(a);
    // Replaces the original archives under the same key with those read back from the text, so the
    // view builds the copies from the latter.
    d->setObject(copies, "selectionArray");
    Graphics read = view.graphicsArrayFromDictionary(*d, *canvas);
    // A differing count means that some graphic was not rebuilt. The drop is given up whole,
    // before the view or canvas has been touched, so a line can't arrive without its corners.
    if (read.size() != originals.size())
        return;
    // The reader answers them last first: the graphic, then its corners in order.
    Graphics added(read.rbegin(), read.rend());
    pf::Ref<ZCGraphic> graphic = added.front();
    reassignIdsForDroppedGraphic(*graphic);

    pf::Point p = view.convertPoint(info.draggedImageLocation(), nullptr);
    pf::Rect e = graphic->extendedBounds();
    pf::Rect b = graphic->bounds();
    // Shifts the bounds so that the extended bounds meet the image location with their left edge
    // and their largest y. With p {100,200}, extended bounds {10,10,50,40} and bounds origin
    // {15,15}, x is 100-10+15 = 105 and y is 15+200-(10+40) = 165. The extended box then starts at
    // 100 and ends at 200, before snapping.
    b.origin
        = snapped(view, {p.x - e.origin.x + b.origin.x, b.origin.y + p.y - (e.origin.y + e.size.height)});
    graphic->startResize();
    graphic->setBounds(b);
    graphic->finishResize();
    for (const pf::Ref<ZCGraphic>& g : added)
        g->setCanvas(canvas);

    pf::Window* w = view.window();
    {
        // Lives until the closing brace, so the steps up to the end of the edit happen with
        // flushing disabled. The flush after the block has to stay outside it.
        ZCFlushDisabled flushing(w);
        if (w)
            w->makeFirstResponder(&view);
        // The old selection goes first, so that afterwards just the dropped graphics are selected.
        view.clearSelection();
        ZCGraphicEdit edit(&view, added);
        for (const pf::Ref<ZCGraphic>& g : added) {
            edit.add(*g);
            view.addGraphicToSelection(*g);
        }
        // Runs once the vertex is in the canvas and before the edit ends, so whatever the test
        // changes falls within the same edit.
        if (auto* vertex = dynamic_cast<ZCVertex*>(graphic.get()))
            vertex->testForSplit();
        edit.end();
    }
    if (w)
        w->flushWindowIfNeeded();
}

// The text importer.

PF_DEFINE_CLASS(ZCTextImporter, ZCCanvasImporter);

std::vector<std::string> ZCTextImporter::pasteImportTypes() const
{
    // Order is preference: a pasteboard holding both types yields rich text on a drop, because
    // availableTypeFromArray picks the first match in this list.
    return {std::string(pf::RTFPboardType), std::string(pf::StringPboardType)};
}

void ZCTextImporter::paste(pf::Object*, std::string_view type)
{
    ZCCanvasView* view = canvasView();
    if (!view || !canvasIsOpen() || (type != pf::RTFPboardType && type != pf::StringPboardType))
        return;
    std::optional<std::string> text = pf::Pasteboard::general().stringForType(type);
    if (!text) {
        pf::assertion(false, "Bad Pasteboard data found");
        return;
    }
    pf::Ref<ZCGraphic> g = createGraphicForText(*text, type);
    if (!g)
        return;
    // Gives the new graphic a starting size of 100 by 30, the same as for dropped text. The origin
    // is a plain zero because a paste has no drop point.
    g->setBounds({{0, 0}, {100, 30}});
    view->importGraphic(g.get());
}

pf::DragOperation ZCTextImporter::draggingUpdated(pf::DraggingInfo& info)
{
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    // Only the presence of a type is tested here, as this is called repeatedly during a drag; the
    // text itself is read at the drop.
    if (!canvasIsOpen() || !offersCopy(info) || !pasteboard
        || !pasteboard->availableTypeFromArray(pasteImportTypes()))
        return pf::dragop::None;
    return pf::dragop::Copy;
}

void ZCTextImporter::concludeDragOperation(pf::DraggingInfo& info)
{
    ZCCanvasView* view = canvasView();
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    if (!view || !canvasIsOpen() || !offersCopy(info) || !pasteboard)
        return;
    std::optional<std::string> type = pasteboard->availableTypeFromArray(pasteImportTypes());
    if (!type)
        return;
    std::optional<std::string> text = pasteboard->stringForType(*type);
    if (!text) {
        pf::assertion(false, "Bad Pasteboard data found");
        return;
    }
    pf::Ref<ZCGraphic> g = createGraphicForText(*text, *type);
    if (!g)
        return;
    pf::Point origin = snapped(*view, view->convertPoint(info.draggedImageLocation(), nullptr));
    // The bounds change is bracketed by startResize and finishResize, as in the native drop, and
    // is complete before the view imports the graphic.
    g->startResize();
    g->setBounds({origin, {100, 30}});
    g->finishResize();
    view->importGraphicsArray({g});
}

// Creates a graphic of the defaults table's text class and fills it in one of two ways: directly
// when ZCGraphicText finds a text object, otherwise by sending messages the graphic says it
// responds to. Null comes back for an unknown type or when the table names no class. The caller
// must have made sure that there is a canvas view.
pf::Ref<ZCGraphic> ZCTextImporter::createGraphicForText(const std::string& text, std::string_view type)
{
    bool rtf = type == pf::RTFPboardType;
    if (!rtf && type != pf::StringPboardType) {
        pf::assertion(false, "Unknown text type");
        return nullptr;
    }
    ZCCanvasView& view = *canvasView();
    const pf::Class* cls = view.canvasViewData().defaultsTable().getDefaultValueForKey(ZCRole::TextSymbol);
    if (!cls)
        return nullptr;
    pf::Ref<ZCGraphic> g = ZCGraphic::graphicOfClass(*cls, view.canvas(), true, nilDictionary());
    if (auto* flex = dynamic_cast<ZCFlexTextGraphic*>(g.get()))
        flex->setFlexText(true);
    if (ZCTextThing* t = ZCGraphicText(*g)) {
        if (rtf)
            t->setRichTextString(text);
        else
            t->setString(text);
        return g;
    }
    static const pf::Selector setFlexText("setFlexText:");
    static const pf::Selector textMessage("text");
    // Each message is sent only after respondsTo agrees, so a class that lacks one is still usable
    // and the graphic is returned regardless.
    if (g->respondsTo(setFlexText))
        g->perform(setFlexText, pf::Number::withBool(true).get());
    if (g->respondsTo(textMessage)) {
        pf::Ref<pf::Object> t = g->perform(textMessage);
        pf::Selector setter(rtf ? "setRichTextString:" : "setString:");
        // The setter is chosen by type, and the pf::Text fallback takes plain strings only, so RTF
        // source is never shown as if it were ordinary text.
        if (t && t->respondsTo(setter))
            t->perform(setter, pf::String::make(text).get());
        else if (auto* plain = dynamic_cast<pf::Text*>(t.get()); plain && !rtf)
            plain->setString(text);
    }
    return g;
}

// The colour importer.

PF_DEFINE_CLASS(ZCColorImporter, ZCCanvasImporter);

std::vector<std::string> ZCColorImporter::dragImportTypes() const
{
    return {std::string(pf::ColorPboardType)};
}

// Finds the graphic under the pointer; itemAtPoint also fills in the row. Unless anyRow is set,
// only rows 2 to 6 count: a hit in row 1 or 7 gives null while hovering, yet still finds its
// graphic at the drop. Callers check the view first.
ZCGraphic* ZCColorImporter::itemUnder(pf::DraggingInfo& info, bool anyRow) const
{
    ZCCanvasView& view = *canvasView();
    int row = 0;
    int specific = 0;
    pf::Point p = view.convertPoint(info.draggingLocation(), nullptr);
    ZCGraphic* item = view.itemAtPoint(row, specific, p, view.graphicsList().array());
    if (!anyRow && (row < 2 || row > 6))
        return nullptr;
    return item;
}

pf::DragOperation ZCColorImporter::draggingUpdated(pf::DraggingInfo& info)
{
    ZCCanvasView* view = canvasView();
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    if (!view || !view->canvas() || !pasteboard || !pasteboard->hasType(pf::ColorPboardType))
        return pf::dragop::None;
    // Clearing before the new hit test leaves one frame at most as the pointer moves from graphic
    // to graphic, and none over empty space.
    view->clearDropHighlight();
    ZCGraphic* item = itemUnder(info, false);
    ZCCanvas* c = view->canvas();
    // In a palette, colours are accepted only while the palette is editable; on other canvases the
    // graphic alone decides.
    if (item && item->willAcceptColorDrop() && (!c->isPalette() || view->isPaletteEditable())) {
        view->drawDropHighlight(item);
        return pf::dragop::Generic;
    }
    return pf::dragop::None;
}

// A colour carried out of the view takes its drop frame along.
void ZCColorImporter::draggingExited(pf::DraggingInfo&)
{
    if (ZCCanvasView* view = canvasView())
        view->clearDropHighlight();
}

void ZCColorImporter::concludeDragOperation(pf::DraggingInfo& info)
{
    ZCCanvasView* view = canvasView();
    if (!view || !view->canvas())
        return;
    // Comes before the remaining checks, so the frame is gone whichever way the drop ends.
    view->clearDropHighlight();
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    if (!pasteboard || !pasteboard->hasType(pf::ColorPboardType))
        return;
    ZCGraphic* item = itemUnder(info, true);
    ZCCanvas* c = view->canvas();
    if ((c->isPalette() && !view->isPaletteEditable()) || !item || !item->willAcceptColorDrop()) {
        view->drawInvalid();
        return;
    }
    pf::Ref<pf::Color> color = pf::colorFromPasteboard(*pasteboard);
    // Leaving here, before the edit is opened, means an unreadable colour records no change.
    if (!color)
        return;
    // A drop on a selected graphic colours the whole selection; a drop on an unselected one
    // colours that graphic alone and leaves the selection as it is.
    Graphics targets
        = view->isGraphicSelected(*item) ? view->selectedGraphics() : Graphics{pf::Ref<ZCGraphic>(item)};
    ZCGraphicEdit edit(view, targets);
    for (const pf::Ref<ZCGraphic>& g : targets)
        if (g->willAcceptColorDrop())
            g->dropColor(*color);
    edit.end();
}
