/*
 * Handles dragging a graphic out of a palette. The graphic under the pointer is drawn into one
 * image shared by the palette views, the drag pasteboard is declared, and one of two drag methods
 * takes over, chosen by m_paletteDragMethod. Because the image is shared, a new drag overwrites
 * the picture of the one before.
 */
#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCPaletteDrag.h>
#include <cmath>
#include <pf/Application.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>

namespace {

// The one drag image of every palette view.
pf::Image& sharedDragImage()
{
    static pf::Ref<pf::Image> image = [] {
        pf::Ref<pf::Image> made = pf::Image::make({1, 1});
        made->setFlipped(true);
        return made;
    }();
    return *image;
}

} // namespace

// Draws the graphic itself, moved for a moment so that its extended bounds start at the origin,
// and then puts its bounds back. A given image is resized, drawn over and returned in place of a
// new one.
pf::Ref<pf::Image> ZCGraphicPicture(ZCGraphic& g, float scale, pf::Image* reuse)
{
    pf::Rect b = g.bounds();
    pf::Rect e = g.extendedBounds();
    pf::Size size{
        std::max(1.0f, std::floor(e.size.width * scale)), std::max(1.0f, std::floor(e.size.height * scale))};
    pf::Ref<pf::Image> image = reuse ? pf::Ref<pf::Image>(reuse) : pf::Image::make(size);
    image->setFlipped(true);
    image->setSize(size);
    g.startResize();
    // The terms reduce to minus the extended origin: with bounds at 20 and extended bounds at 17
    // the move is -17, which leaves the bounds at 3.
    g.moveBy({b.origin.x - e.origin.x - b.origin.x, b.origin.y - e.origin.y - b.origin.y});
    image->lockFocus();
    // The factor comes from the rounded size, not from scale: a width of 33 at 0.5 gives 16 pixels
    // and a factor of 16/33, so the drawing fills the image exactly.
    pf::ps::scale(size.width / e.size.width, size.height / e.size.height);
    pf::ps::setgray(0);
    // Filling with zero alpha clears what a reused image still shows.
    pf::ps::setalpha(0);
    pf::ps::rectfill({{0, 0}, e.size});
    pf::ps::setalpha(1);
    g.draw({{0, 0}, e.size});
    image->unlockFocus();
    g.setBounds(b);
    g.finishResize();
    return image;
}

// The palette side of the view.

void ZCCanvasView::toDo_PaletteMove(pf::Object* event)
{
    ZCGraphic* g = underFoot();
    if (!g || !g->willGraphicMove())
        return;
    pf::Application::shared().preventWindowOrdering();
    pf::Pasteboard& pasteboard = prepareDragPasteboard();
    pf::Image& image = createDragImage();
    pf::Rect e = g->extendedBounds();
    // y grows downward in this view, so adding the height gives the lower left corner.
    pf::Point at{e.origin.x, e.origin.y + e.size.height};
    auto& press = static_cast<pf::Event&>(*event);
    if (m_paletteDragMethod == 1) {
        ZCPaletteDrag::instance().dragImage(image, at, press, *this, pasteboard);
    } else if (m_paletteDragMethod == 2) {
        pf::dragImage(*this, &image, at, {0, 0}, press, pasteboard, this, true);
    } else {
        pf::assertion(false, "ZCCanvasView-Palette: the palette drag method is neither 1 nor 2");
    }
}

void ZCCanvasView::toDo_paletteNoMove(pf::Object*)
{
    pf::Application::shared().preventWindowOrdering();
}

pf::Image& ZCCanvasView::createDragImage()
{
    pf::Image& image = sharedDragImage();
    if (ZCGraphic* g = underFoot())
        ZCGraphicPicture(*g, zoom(), &image);
    return image;
}

pf::Pasteboard& ZCCanvasView::prepareDragPasteboard()
{
    // The pasteboard is looked up once, but its type is declared anew for each drag.
    static pf::Ref<pf::Pasteboard> drag = pf::Pasteboard::named(pf::DragPboard);
    drag->declareTypes({std::string(ZCanvasDragPboardType)}, nullptr);
    return *drag;
}

pf::DragOperation ZCCanvasView::draggingSourceOperationMaskForLocal(bool isLocal)
{
    return isLocal ? pf::dragop::Copy : pf::dragop::None;
}
