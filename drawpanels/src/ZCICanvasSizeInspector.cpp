/*
 * Lets the user set how many pages a canvas has, by typing two numbers or by dragging over a small
 * grid with one cell per page. The view keeps its own page counts plus a copy of the graphics'
 * bounds and the page size, and sends its action only when the mouse changes a count. The
 * inspector fills the controls from the canvas in inspect. The fields and the view both send
 * pickedCanvasSize:, which brings the other side into line and then changes the canvas inside one
 * change scope.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLoopHandler.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltPanels/ZITriTextField.h>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMObjectChange.h>
#include <pf/Application.h>
#include <pf/Button.h>
#include <pf/Cell.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Event.h>
#include <pf/ExceptionReport.h>
#include <pf/Image.h>
#include <pf/InterfaceLoader.h>
#include <pf/PS.h>
#include <pf/Window.h>

namespace {
// Shared by the grid lines and the arrow buttons, so the two match.
constexpr float PaleGray = 2.0f / 3.0f;

// Floors a quotient of a length by a page length, 0 when the page has no length.
float pageScale(float pageLength)
{
    // The quotient is returned unrounded. Multiplied by a length on the canvas it gives a length
    // in the view, where one page fills one cell. The 0 avoids a division by zero while no page
    // size is known.
    return pageLength > 0 ? ZCICanvasSizeView::CellSize / pageLength : 0;
}
} // namespace

// ZCICanvasSizeView

ZCICanvasSizeView::ZCICanvasSizeView()
    : m_grid(pf::make<ZCGrid>())
{
    m_grid->setGridColor(*pf::Color::calibratedWhite(PaleGray, 1));
    // The spacing has to equal CellSize, by which computePages and drawRect turn positions into
    // pages and back.
    m_grid->setGridSpacing(CellSize);
}

pf::Class& ZCICanvasSizeView::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCICanvasSizeView", &pf::View::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCICanvasSizeView>()); });
        return c;
    }();
    return defined;
}

// Redraws on a change but sends no action, unlike computePages. The inspector can therefore set
// the counts while it updates its controls without starting an edit.
void ZCICanvasSizeView::setHorizontalPages(int pages)
{
    if (pages != m_horizontalPages) {
        m_horizontalPages = pages;
        setNeedsDisplay(true);
    }
}

void ZCICanvasSizeView::setVerticalPages(int pages)
{
    if (pages != m_verticalPages) {
        m_verticalPages = pages;
        setNeedsDisplay(true);
    }
}

// Counts only whole cells: a view 3.5 cells wide gives 3. This is how many pages can be seen, not
// a limit on the canvas.
int ZCICanvasSizeView::maxHorizontalPages() const
{
    return static_cast<int>(std::floor(bounds().size.width / CellSize));
}

int ZCICanvasSizeView::maxVerticalPages() const
{
    return static_cast<int>(std::floor(bounds().size.height / CellSize));
}

// Copies the values, so they go stale when the graphics or the page size change and this must be
// called again. Without a view or canvas the old values stay.
void ZCICanvasSizeView::updateForCanvasView(ZCCanvasView* view)
{
    if (!view || !view->canvas())
        return;
    m_graphicsBounds = ZCCanvasView::computeBoundOfList(view->graphicsList().array());
    m_pageSize = view->canvas()->pageSize();
    setNeedsDisplay(true);
}

void ZCICanvasSizeView::computePages(pf::Point windowPoint)
{
    pf::Point p = convertPoint(windowPoint, nullptr);
    // A point 2.5 cells along gives floor(2.5) + 1 = 3, so the cell under the mouse is included.
    // Half a cell before the origin gives -1 + 1 = 0, which max raises to 1: a canvas keeps at
    // least one page each way. There is no upper bound, so a drag past the far edge can ask for
    // more pages than the view shows.
    int vertical = std::max(1, static_cast<int>(std::floor(p.y / CellSize)) + 1);
    int horizontal = std::max(1, static_cast<int>(std::floor(p.x / CellSize)) + 1);
    // Mouse movement inside one cell ends here, so it neither redraws nor sends the action, which
    // would change the canvas again.
    if (vertical == m_verticalPages && horizontal == m_horizontalPages)
        return;
    m_verticalPages = vertical;
    m_horizontalPages = horizontal;
    setNeedsDisplay(true);
    // Sent after both counts are stored, because pickedCanvasSize reads them back from this view.
    if (m_action)
        pf::Application::shared().sendAction(*m_action, m_target.get(), this);
}

void ZCICanvasSizeView::mouseDown(pf::Event& event)
{
    if (!m_enabled)
        return;
    // A plain click counts too: the first point is handled before the drag loop starts, and it
    // stands even if the loop cannot begin.
    computePages(event.locationInWindow());
    ZCLoopHandler& loop = ZCLoopHandler::instance();
    pf::Window* window = this->window();
    if (!window || !loop.beginDragLoopForWindow(*window))
        return;
    // An exception is reported here instead of passed on, so that endDragLoop runs for each loop
    // that was begun.
    try {
        pf::Point location;
        while (loop.nextEventLocation(location))
            computePages(location);
    } catch (...) {
        pf::reportCurrentException();
    }
    loop.endDragLoop();
}

void ZCICanvasSizeView::drawRect(const pf::Rect& rect)
{
    pf::Rect b = bounds();
    // Trims the clip to whole cells, so a view 3.5 cells wide draws 3 and no cut-off cell appears
    // at the edge.
    b.size.width -= std::fmod(b.size.width, CellSize);
    b.size.height -= std::fmod(b.size.height, CellSize);
    pf::ps::gsave();
    pf::ps::rectclip(b);
    // The order matters, as each step paints over the last: dark gray for the whole area, white
    // for the chosen pages, then the grid, then the outline of the graphics on top.
    pf::ps::setgray(1.0f / 3.0f);
    pf::ps::rectfill(rect);
    pf::ps::setgray(1);
    pf::ps::rectfill(0, 0, CellSize * m_horizontalPages + 1, CellSize * m_verticalPages);
    m_grid->drawGrid(bounds());
    pf::ps::setgray(0);
    // In PostScript a line width of 0 means the thinnest line the device can draw, so the outline
    // stays fine at any scale.
    pf::ps::setlinewidth(0);
    // The axes are scaled separately because a page is rarely square while a cell is. On a page
    // 600 wide, graphics 900 wide come out 1.5 cells wide.
    float sx = pageScale(m_pageSize.width);
    float sy = pageScale(m_pageSize.height);
    pf::ps::rectstroke(m_graphicsBounds.origin.x * sx, m_graphicsBounds.origin.y * sy,
        m_graphicsBounds.size.width * sx, m_graphicsBounds.size.height * sy);
    pf::ps::grestore();
}

// ZCICanvasSizeInspector

pf::Class& ZCICanvasSizeInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCICanvasSizeInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCICanvasSizeInspector>()); });
        c.addOutlet("canvasSizeView", &ZCICanvasSizeInspector::m_canvasSizeView);
        c.addOutlet("horizontalPagesField", &ZCICanvasSizeInspector::m_horizontalPagesField);
        c.addOutlet("verticalPagesField", &ZCICanvasSizeInspector::m_verticalPagesField);
        c.addOutlet("rightArrowButton", &ZCICanvasSizeInspector::m_rightArrowButton);
        c.addOutlet("bottomArrowButton", &ZCICanvasSizeInspector::m_bottomArrowButton);
        c.addMethod("awakeFromNib", &ZCICanvasSizeInspector::awakeFromNib);
        c.addMethod("pickedCanvasSize:", &ZCICanvasSizeInspector::pickedCanvasSize);
        return c;
    }();
    return defined;
}

namespace {
// The arrow (a white triangle on pale gray) and the plain pale gray face of an arrow button.
void makeArrowImages(pf::Button& button, bool right)
{
    // An empty frame has no area to draw an image in, so such a button keeps the images it has.
    pf::Size size = button.frame().size;
    if (size.width <= 0 || size.height <= 0)
        return;
    auto arrow = pf::make<pf::Image>(size);
    arrow->lockFocus();
    pf::ps::setgray(PaleGray);
    pf::ps::rectfill(0, 0, size.width, size.height);
    pf::ps::setgray(1);
    pf::ps::newpath();
    if (right) {
        pf::ps::moveto(0, 0);
        pf::ps::lineto(size.width, size.height / 2);
        pf::ps::lineto(0, size.height);
    } else {
        // The tip lies at y = 0, the lower edge in PostScript's coordinates, so this triangle
        // points down.
        pf::ps::moveto(0, size.height);
        pf::ps::lineto(size.width / 2, 0);
        pf::ps::lineto(size.width, size.height);
    }
    pf::ps::closepath();
    pf::ps::fill();
    arrow->unlockFocus();
    auto plain = pf::make<pf::Image>(size);
    plain->lockFocus();
    pf::ps::setgray(PaleGray);
    pf::ps::rectfill(0, 0, size.width, size.height);
    plain->unlockFocus();
    // The arrow is the normal image and the plain face the alternate one; inspect chooses between
    // them through the button's state.
    button.setImage(arrow.get());
    button.setAlternateImage(plain.get());
}
} // namespace

void ZCICanvasSizeInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    for (ZITriTextField* field : {m_horizontalPagesField.get(), m_verticalPagesField.get()}) {
        if (!field)
            continue;
        // Both fields and the size view send the same action to this object, and pickedCanvasSize
        // tells them apart by the sender.
        field->setTarget(this);
        field->setAction(pf::Selector("pickedCanvasSize:"));
        field->cell()->setEntryType(pf::EntryType::PositiveInt);
        addTriControl(field);
    }
    if (m_rightArrowButton)
        makeArrowImages(*m_rightArrowButton, true);
    if (m_bottomArrowButton)
        makeArrowImages(*m_bottomArrowButton, false);
    if (m_canvasSizeView) {
        m_canvasSizeView->setTarget(this);
        m_canvasSizeView->setAction(pf::Selector("pickedCanvasSize:"));
    }
}

// The page count belongs to the canvas, so the selection is ignored and a canvas view is enough,
// even with nothing selected. canInspect has stored that view before it calls this. Nothing is
// added to the object list, which is why inspect is overridden as well.
bool ZCICanvasSizeInspector::screenFromEnumerator(
    const std::vector<pf::Ref<pf::Object>>&, std::vector<pf::Ref<pf::Object>>&)
{
    return canvasView() != nullptr;
}

void ZCICanvasSizeInspector::inspect()
{
    ZCCanvasView* view = canvasView();
    ZCCanvas* canvas = view ? view->canvas() : nullptr;
    if (!canvas)
        return;
    int across = canvas->horizontalPages(), down = canvas->verticalPages();
    if (m_horizontalPagesField) {
        m_horizontalPagesField->setEnabled(true);
        m_horizontalPagesField->setIntValue(across);
    }
    if (m_verticalPagesField) {
        m_verticalPagesField->setEnabled(true);
        m_verticalPagesField->setIntValue(down);
    }
    if (m_canvasSizeView) {
        m_canvasSizeView->setHorizontalPages(across);
        m_canvasSizeView->setVerticalPages(down);
        m_canvasSizeView->updateForCanvasView(view);
        // State 1 while the pages fit: in a view with room for 8, a count of 8 gives 1 and a count
        // of 9 gives 0, which means that the canvas goes on beyond the view.
        if (m_rightArrowButton)
            m_rightArrowButton->setState(across <= m_canvasSizeView->maxHorizontalPages() ? 1 : 0);
        if (m_bottomArrowButton)
            m_bottomArrowButton->setState(down <= m_canvasSizeView->maxVerticalPages() ? 1 : 0);
    }
}

void ZCICanvasSizeInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    // The base class runs first, and the view then follows whatever enabled state the field has
    // ended up with.
    if (m_canvasSizeView && m_horizontalPagesField)
        m_canvasSizeView->setEnabled(m_horizontalPagesField->isEnabled());
}

void ZCICanvasSizeInspector::pickedCanvasSize(pf::Object* sender)
{
    if (!m_horizontalPagesField || !m_verticalPagesField)
        return;
    // The sender holds the new numbers and the other side is overwritten with them. Reversing a
    // copy would put the old count back over the user's choice.
    if (sender && sender == m_canvasSizeView.get()) {
        m_horizontalPagesField->setIntValue(m_canvasSizeView->horizontalPages());
        m_verticalPagesField->setIntValue(m_canvasSizeView->verticalPages());
    } else if (m_canvasSizeView) {
        m_canvasSizeView->setHorizontalPages(m_horizontalPagesField->intValue());
        m_canvasSizeView->setVerticalPages(m_verticalPagesField->intValue());
        m_canvasSizeView->display();
    }
    ZCCanvasView* view = canvasView();
    ZCCanvas* canvas = view ? view->canvas() : nullptr;
    if (!canvas)
        return;
    // Two separate objects stand for the canvas before and after the change. The scope has to be
    // open before the setters run and is ended after both, so width and height form one change.
    pf::Ref<ZCCanvasSimilarObject> before = ZCCanvasSimilarObject::canvasSimilarObject();
    pf::Ref<ZCCanvasSimilarObject> after = ZCCanvasSimilarObject::canvasSimilarObject();
    CMChangeScope change(*CMObjectChange::objectChangeWithObject(*canvas, *before, *after), view);
    canvas->setHorizontalPages(m_horizontalPagesField->intValue());
    canvas->setVerticalPages(m_verticalPagesField->intValue());
    change.end();
}
