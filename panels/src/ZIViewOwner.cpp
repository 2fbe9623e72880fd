/*
 * Loads inspector pages from interface files on first need and lets a swapper show them in turn.
 * Asking a page for its view, its children or whether it can inspect loads its file, which also
 * moves the view out of the window it came in and into the spot of the place holder. A page's
 * swapIn: hands it to its superinspector, the swapper, which exchanges the views, makes the page
 * current, matches the selection matrix and inspects the page at once. The matrix leads back to
 * the pages through the targets of its cells.
 */
#include <ZeltBase/ViewAdditions.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Format.h>
#include <pf/Matrix.h>
#include <pf/View.h>
#include <pf/Window.h>

// ZIViewOwner

pf::Class& ZIViewOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZIViewOwner", &ZIInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZIViewOwner>()); });
        c.addMethod("setView:", &ZIViewOwner::setView);
        c.addMethod("setPlaceHolder:", &ZIViewOwner::setPlaceHolder);
        c.addMethod("awakeFromNib", &ZIViewOwner::awakeFromNib);
        c.addMethod("swapIn:", &ZIViewOwner::swapIn);
        return c;
    }();
    return defined;
}

ZIViewOwner::ZIViewOwner()
{
    // handleTextControl() searches fields(), which stays empty unless text controls are cached.
    setCacheTextControls(true);
}

void ZIViewOwner::loadIfNeeded()
{
    // A missing view is the sign that nothing is loaded, so a file that yielded no view is tried
    // again on the next call.
    if (!m_view)
        loadInterfaceFile();
}

pf::View* ZIViewOwner::view()
{
    loadIfNeeded();
    return m_view.get();
}

void ZIViewOwner::setView(pf::Object* view)
{
    m_view = dynamic_cast<pf::View*>(view);
    // A view that has no window yet gives no title here; awakeFromNib() tries again.
    takeNameFromWindow();
}

void ZIViewOwner::setPlaceHolder(pf::Object* view)
{
    m_placeHolder = dynamic_cast<pf::View*>(view);
}

std::string ZIViewOwner::name() const
{
    return m_name ? *m_name : className();
}

void ZIViewOwner::setName(std::string name)
{
    m_name = std::move(name);
}

void ZIViewOwner::takeNameFromWindow()
{
    // The title replaces the class name but no other name, so one given through setName() wins. It
    // has to be read before loadInterfaceFileFrom() takes the view out of its window.
    if (name() == className() && m_view && m_view->window())
        m_name = m_view->window()->title();
}

void ZIViewOwner::loadInterfaceFileFrom(pf::Bundle* bundle)
{
    ZGNibOwner::loadInterfaceFileFrom(bundle);
    if (!m_view) {
        pf::handleAssertionFailure({"loadInterfaceFileFrom:", "ZIViewOwner", 40,
            pf::format("Warning: ViewOwner subclass %s loaded interface from %@ and can't find a view",
                className(), bundle)});
        return;
    }
    // The window is fetched first, because a view removed from its superview can no longer tell
    // which window it was in.
    pf::Ref<pf::Window> window(m_view->window());
    m_view->removeFromSuperview();
    if (window)
        window->close();
    // Once the page stands in its place the place holder is dropped, and isVisible() then judges
    // by the page's own window.
    if (pf::Ref<pf::View> placeHolder = m_placeHolder.get()) {
        swapInView(*placeHolder, *m_view);
        m_placeHolder = nullptr;
    }
}

void ZIViewOwner::awakeFromNib()
{
    takeNameFromWindow();
}

std::vector<pf::Ref<ZIInspector>> ZIViewOwner::subinspectorEnumerator()
{
    // The file may connect children, so it is loaded before the base class lists them.
    // canInspect() loads first for the same reason, as its answer depends on the children.
    loadIfNeeded();
    return ZIInspector::subinspectorEnumerator();
}

bool ZIViewOwner::canInspect()
{
    loadIfNeeded();
    return ZIInspector::canInspect();
}

void ZIViewOwner::beginInspection()
{
    loadIfNeeded();
    ZIInspector::beginInspection();
}

// An unloaded page whose place holder is not on screen answers false before view() is reached, so
// asking about a hidden page does not load its file.
bool ZIViewOwner::isVisible()
{
    pf::View* placeHolder = m_placeHolder.get();
    bool placeHolderShown = placeHolder && placeHolder->window() && placeHolder->window()->isVisible();
    if (!m_view && !placeHolderShown)
        return false;
    // This may load the page and put it where the place holder was, so visibility is judged again
    // from the page itself.
    pf::View* page = view();
    return page && page->window() && page->window()->isVisible();
}

void ZIViewOwner::endInspection()
{
    ZIInspector::endInspection();
    // When isVisible() is true the page has both a view and a window, which is why neither is
    // checked here.
    if (!watchingWindow() && isVisible())
        watchWindow(m_view->window());
}

bool ZIViewOwner::handleTextControl(pf::Object* control)
{
    if (!control)
        return false;
    pf::Ref<pf::MutableArray> list = fields();
    if (list->containsObjectIdenticalTo(control))
        return true;
    // A matrix that is not listed itself still counts if its selected cell is; its other cells are
    // not looked at.
    auto* matrix = dynamic_cast<pf::Matrix*>(control);
    return matrix && matrix->selectedCell() && list->containsObjectIdenticalTo(matrix->selectedCell());
}

void ZIViewOwner::swapIn(pf::Object*)
{
    // The cast also gives null when there is no superinspector, so a page outside a swapper ends
    // in the assertion.
    auto* swapper = dynamic_cast<ZIViewSwapper*>(superinspector());
    if (!swapper) {
        pf::handleAssertionFailure({"swapIn:", "ZIViewOwner", 180, "superinspector is of the wrong class"});
        return;
    }
    swapper->swapInViewOwner(*this);
}

// ZIViewSwapper

pf::Class& ZIViewSwapper::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZIViewSwapper", &ZIInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZIViewSwapper>()); });
        c.addMethod("setSelectionMatrix:", &ZIViewSwapper::setSelectionMatrix);
        c.addMethod("setProxyView:", &ZIViewSwapper::setProxyView);
        c.addMethod("awakeFromNib", &ZIViewSwapper::awakeFromNib);
        return c;
    }();
    return defined;
}

void ZIViewSwapper::setSelectionMatrix(pf::Object* matrix)
{
    m_selectionMatrix = dynamic_cast<pf::Matrix*>(matrix);
}

void ZIViewSwapper::setProxyView(pf::Object* view)
{
    m_proxyView = dynamic_cast<pf::View*>(view);
}

void ZIViewSwapper::awakeFromNib()
{
    if (!m_selectionMatrix)
        return;
    // A radio matrix holds one selected button; one whose file selected none starts at its first.
    if (!m_selectionMatrix->selectedCell() && m_selectionMatrix->mode() == pf::MatrixMode::Radio
        && !m_selectionMatrix->cells().empty())
        m_selectionMatrix->selectCellAtRow(0, 0);
    // The action is sent by hand because selecting a cell in code does not send it. If the cell
    // targets a page with swapIn:, that page comes up as though its button had been clicked.
    if (pf::Cell* cell = m_selectionMatrix->selectedCell())
        m_selectionMatrix->sendAction(cell->action(), cell->target());
}

// Gives the proxy view until a page has been swapped in, and also when the current page has no
// view. It can load the current page's file.
pf::View* ZIViewSwapper::currentView()
{
    if (ZIViewOwner* owner = currentOwner()) {
        if (pf::View* page = owner->view())
            return page;
    }
    return m_proxyView.get();
}

void ZIViewSwapper::swapInViewOwner(ZIViewOwner& owner)
{
    // The references hold both pages, the outgoing view and its window through the exchange. The
    // window is read from the outgoing view now, while that view is still in it.
    pf::Ref<ZIViewOwner> keep(&owner);
    pf::Ref<ZIViewOwner> old(currentOwner());
    pf::Ref<pf::View> shown(currentView());
    pf::Ref<pf::Window> window(shown ? shown->window() : nullptr);
    pf::Ref<pf::View> page(owner.view());
    endEditingFor(this);
    // Swapping in the page that is already current leaves its window alone.
    if (old && old.get() != &owner && page != shown)
        old->forgetWindow(window.get());
    if (shown && page)
        swapInView(*shown, *page);
    m_currentOwner = &owner;
    if (m_setsWindowTitle && window)
        window->setTitle(owner.name());
    updateSelectionFor(owner);
    // This follows the exchange because an update stops at an inspector that is not visible, and a
    // page's visibility comes from the window its view is in.
    owner.updateNow(this);
    if (page)
        page->setNeedsDisplay(true);
}

void ZIViewSwapper::inspect()
{
    if (m_selectionMatrix) {
        const auto& cells = m_selectionMatrix->cells();
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
            // A cell whose target is not an inspector counts as usable and is enabled. Asking a
            // ZIViewOwner loads its file, so the first inspection can load pages that were never
            // shown.
            auto* page = dynamic_cast<ZIInspector*>((*cell)->target());
            bool can = !page || page->canInspect();
            if ((*cell)->isEnabled() != can)
                (*cell)->setEnabled(can);
        }
    }
    ZIInspector::inspect();
}

void ZIViewSwapper::updateSelectionFor(ZIViewOwner& owner)
{
    if (!m_selectionMatrix)
        return;
    pf::Cell* selected = m_selectionMatrix->selectedCell();
    // After a click the right cell is already selected, and it stays so even if another cell has
    // the same target.
    if (selected && selected->target() == &owner)
        return;
    const auto& cells = m_selectionMatrix->cells();
    // The search runs from the end: if cells 0 and 2 both target the page, cell 2 is selected.
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        if ((*cell)->target() == &owner) {
            m_selectionMatrix->selectCell(cell->get());
            return;
        }
    }
    // No cell leads to this page, so the selection is cleared rather than left on a different
    // page's button.
    m_selectionMatrix->selectCellAtRow(-1, -1);
}
