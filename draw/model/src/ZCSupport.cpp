/*
 * Passes a displayer's drawing and grid requests on to the canvas it displays, and fills snapshot
 * objects with a canvas's values. Without a canvas the drawing calls do nothing and the queries
 * give neutral answers: an empty rectangle, the point unchanged, a spacing of 0. A snapshot can be
 * filled from a canvas or from another snapshot and keeps the graphics in a list of its own.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <pf/Class.h>
#include <pf/Exception.h>

void ZCCanvasDisplayer::invalidateRect(const pf::Rect& rect)
{
    if (ZCCanvas* canvas = displayedCanvas())
        canvas->invalidateRect(rect);
}

void ZCCanvasDisplayer::drawInvalid()
{
    if (ZCCanvas* canvas = displayedCanvas())
        canvas->drawInvalid();
}

void ZCCanvasDisplayer::disableDrawInvalid()
{
    if (ZCCanvas* canvas = displayedCanvas())
        canvas->disableDrawInvalid();
}

void ZCCanvasDisplayer::reenableDrawInvalid()
{
    if (ZCCanvas* canvas = displayedCanvas())
        canvas->reenableDrawInvalid();
}

void ZCCanvasDisplayer::sendInspectorUpdate()
{
    pf::Object& view = displayerObject();
    // A delegate that implements the hooks replaces the displayer's own handling; the two are not
    // both called.
    if (auto* hooks = dynamic_cast<ZCCanvasViewDelegate*>(delegate()))
        hooks->cvInspectorUpdate(view);
    else
        cvInspectorUpdate(view);
}

void ZCCanvasDisplayer::sendGridInspectorUpdate()
{
    pf::Object& view = displayerObject();
    if (auto* hooks = dynamic_cast<ZCCanvasViewDelegate*>(delegate()))
        hooks->cvGridInspectorUpdate(view);
    else
        cvGridInspectorUpdate(view);
}

pf::Rect ZCCanvasDisplayer::viewBounds() const
{
    ZCCanvas* canvas = displayedCanvas();
    return canvas ? canvas->bounds() : pf::Rect{};
}

pf::Point ZCCanvasDisplayer::gridAll(pf::Point p) const
{
    ZCCanvas* canvas = displayedCanvas();
    return canvas ? canvas->gridAll(p) : p;
}

pf::Point ZCCanvasDisplayer::grid(pf::Point p) const
{
    ZCCanvas* canvas = displayedCanvas();
    return canvas ? canvas->grid(p) : p;
}

float ZCCanvasDisplayer::gridSpacing() const
{
    ZCCanvas* canvas = displayedCanvas();
    // Callers that divide by the spacing must expect 0 here.
    return canvas ? canvas->gridSpacing() : 0;
}

PF_DEFINE_CLASS(ZCCanvasSimilarObject, ZGObject);

ZCCanvasSimilarObject::ZCCanvasSimilarObject() = default;
ZCCanvasSimilarObject::~ZCCanvasSimilarObject() = default;

void ZCCanvasSimilarObject::copyValuesFrom(const pf::Object& source)
{
    const ZCGraphicsList* list = nullptr;
    if (auto* canvas = dynamic_cast<const ZCCanvas*>(&source)) {
        m_defaultFont = canvas->defaultFont();
        list = &canvas->graphicsList();
        m_pageSize = canvas->pageSize();
        m_verticalPages = canvas->verticalPages();
        m_horizontalPages = canvas->horizontalPages();
    } else if (auto* snapshot = dynamic_cast<const ZCCanvasSimilarObject*>(&source)) {
        m_defaultFont = snapshot->defaultFont();
        // May be null for a snapshot that was never filled; that counts as having no graphics.
        list = snapshot->graphicsList();
        m_pageSize = snapshot->pageSize();
        m_verticalPages = snapshot->verticalPages();
        m_horizontalPages = snapshot->horizontalPages();
    } else {
        // No member has been written on this path, so a wrong source leaves the snapshot as it
        // was.
        pf::raise(pf::InvalidArgumentException, "A canvas snapshot cannot take its values from %@", &source);
    }
    // Copied out before the list is emptied. If the source is this same snapshot, both lists are
    // one, and clearing first would lose the graphics.
    std::vector<pf::Ref<ZCGraphic>> graphics = list ? list->array() : std::vector<pf::Ref<ZCGraphic>>{};
    if (!m_graphics)
        m_graphics = pf::make<ZCGraphicsList>();
    else
        m_graphics->removeAllObjects();
    for (const pf::Ref<ZCGraphic>& graphic : graphics)
        m_graphics->addObject(*graphic);
}
