#include "LibraryImage.h"

#include <ZeltBase/ViewAdditions.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <algorithm>
#include <editledger/CMObjectChange.h>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Button.h>
#include <pf/Cell.h>
#include <pf/Class.h>
#include <pf/InterfaceLoader.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

// ZCICanvasInspector

pf::Class& ZCICanvasInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCICanvasInspector", &ZIViewOwner::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCICanvasInspector>()); });
        return c;
    }();
    return defined;
}

// The application is asked which object answers inspectableObjects:. A ZCCanvasView is read
// through its typed method; another target is sent the message by name and its answer is used only
// if it is an array. Without a target the object list stays empty, and the base screening then
// answers false.
bool ZCICanvasInspector::canInspect()
{
    pf::Object* target = pf::Application::shared().targetForAction("inspectableObjects:");
    m_target = target;
    m_canvasView = dynamic_cast<ZCCanvasView*>(target);
    m_hasTarget = target != nullptr;
    m_viewWasCanvas = m_canvasView.get() != nullptr;
    std::vector<pf::Ref<pf::Object>> objects;
    if (auto* view = m_canvasView.get()) {
        for (const pf::Ref<ZCGraphic>& g : view->inspectableObjects())
            objects.emplace_back(g.get());
    } else if (target) {
        // The answer may be the only reference to the array: it is held while it is read.
        pf::Ref<pf::Object> answer = target->perform("inspectableObjects:", this);
        if (auto* array = dynamic_cast<pf::Array*>(answer.get()))
            for (std::size_t i = 0; i < array->count(); ++i)
                objects.emplace_back(array->objectAtIndex(i));
    }
    // screenFromEnumerator only appends, so the objects of the previous selection have to go
    // first.
    m_inspectedObjects.clear();
    return screenFromEnumerator(objects, m_inspectedObjects);
}

// Walks the objects depth first. With inspectsIntoGroups true, a selection of a group holding a
// and a nested group holding b, followed by c, yields a, b, c, and no group is itself offered to
// inspectableObject. With it false, a group is offered like any other object. The result is read
// from m_inspectedObjects, the vector that canInspect passes as into, so the recursive call's own
// result can be ignored.
bool ZCICanvasInspector::screenFromEnumerator(
    const std::vector<pf::Ref<pf::Object>>& objects, std::vector<pf::Ref<pf::Object>>& into)
{
    for (const pf::Ref<pf::Object>& object : objects) {
        auto* group = dynamic_cast<ZCGroup*>(object.get());
        if (group && inspectsIntoGroups()) {
            std::vector<pf::Ref<pf::Object>> components(group->list().begin(), group->list().end());
            screenFromEnumerator(components, into);
        } else if (pf::Object* inspected = inspectableObject(*object)) {
            // What inspectableObject returns is stored, not what it was given, so an override may
            // put another object in place of the selected one.
            into.emplace_back(inspected);
        }
    }
    return !m_inspectedObjects.empty();
}

void ZCICanvasInspector::inspect()
{
    // The loop runs over a copy, so an inspectObject that changes m_inspectedObjects cannot
    // invalidate the iteration, and the copied references keep the objects alive meanwhile.
    for (const pf::Ref<pf::Object>& object : std::vector(m_inspectedObjects))
        inspectObject(*object);
}

// Reached when a subclass leaves inspectObject out but still lets objects through: the log line
// names that class.
void ZCICanvasInspector::inspectObject(pf::Object&)
{
    pf::log("Need to implement inspectObject: in %s.", className().c_str());
}

// Objects that are not ZCGraphics are left out without notice, so the result can be shorter than
// m_inspectedObjects. With unlockedOnly, locked graphics are dropped as well, and callers about to
// change something must expect an empty vector.
std::vector<pf::Ref<ZCGraphic>> ZCICanvasInspector::inspectedGraphics(bool unlockedOnly) const
{
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<pf::Object>& object : m_inspectedObjects)
        if (auto* g = dynamic_cast<ZCGraphic*>(object.get()); g && !(unlockedOnly && g->isLocked()))
            graphics.emplace_back(g);
    return graphics;
}

// The edit is tied to the canvas view that canInspect found last. Callers record their changes on
// the returned object and then call end.
ZCGraphicEdit ZCICanvasInspector::startChangeForObjects(std::vector<pf::Ref<ZCGraphic>> graphics) const
{
    return ZCGraphicEdit(canvasView(), std::move(graphics));
}

CMChangeScope ZCICanvasInspector::startChangeFor(pf::Object& object) const
{
    return CMChangeScope(*CMObjectChange::objectChangeWithObject(object), canvasView());
}

// Does nothing when the canvas view is gone or is not in a window.
void ZCICanvasInspector::focusCanvasView() const
{
    if (ZCCanvasView* view = m_canvasView.get())
        if (pf::Window* window = view->window())
            window->makeFirstResponder(view);
}

// ZCIInspectorPanelOwner

pf::Class& ZCIInspectorPanelOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIInspectorPanelOwner", &ZIPanelOwner::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIInspectorPanelOwner>()); });
        c.addOutlet("swapper", &ZCIInspectorPanelOwner::m_swapper);
        c.addMethod("showPanel:", &ZCIInspectorPanelOwner::showPanel);
        return c;
    }();
    return defined;
}

// The chooser's cells are narrower than their titles: each shows the library's picture named after
// its title ("zciTabFill"), where there is one, and the chosen one is lit.
void ZCIInspectorPanelOwner::showPictures(pf::Matrix& matrix)
{
    for (int row = 0; row < matrix.numberOfRows(); ++row) {
        for (int column = 0; column < matrix.numberOfColumns(); ++column) {
            // Cells of another kind, and those whose title has no picture in the library, are
            // skipped and keep their look.
            auto* cell = dynamic_cast<pf::ButtonCell*>(matrix.cellAtRow(row, column));
            pf::Ref<pf::Image> picture = cell ? libraryImage("zciTab" + cell->title()) : nullptr;
            if (!picture)
                continue;
            cell->setImage(picture.get());
            cell->setImagePosition(pf::ImagePosition::ImageOnly);
            // The page shown is the lit one.
            cell->setShowsStateBy(pf::cellmask::ChangeBackground | pf::cellmask::ChangeGray);
        }
    }
    matrix.setNeedsDisplay(true);
}

// Beside the window, tops level: at its right where the screen has room, else at its left, and
// wholly on the screen whatever the room, so that the panel hides none of the canvas it inspects.
void ZCIInspectorPanelOwner::placeBeside(const pf::Window& window)
{
    // With a screen from 0 to 1000 and a panel 250 wide, a window spanning 100 to 700 puts the
    // panel at 708. One spanning 400 to 900 leaves no room at the right (908 + 250 = 1158), so the
    // panel goes to 400 - 8 - 250 = 142. One spanning 100 to 800 has room on neither side: the
    // panel stays at 808 and the clamp below pulls it back to 750, over the window.
    constexpr float Gap = 8;
    pf::Panel* shown = panel();
    const pf::Rect screen = pf::WindowServer::shared().screenFrame();
    const pf::Rect beside = window.frame();
    pf::Rect frame = shown->frame();
    frame.origin.x = beside.maxX() + Gap;
    if (frame.maxX() > screen.maxX() && beside.minX() - Gap - frame.size.width >= screen.minX())
        frame.origin.x = beside.minX() - Gap - frame.size.width;
    // The y axis points up, so level tops mean equal maxY: the origin is the window's top less the
    // panel's height.
    frame.origin.y = beside.maxY() - frame.size.height;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A panel larger than the screen therefore starts at the screen's minimum edge.
    frame.origin.x = std::clamp(
        frame.origin.x, screen.minX(), std::max(screen.minX(), screen.maxX() - frame.size.width));
    frame.origin.y = std::clamp(
        frame.origin.y, screen.minY(), std::max(screen.minY(), screen.maxY() - frame.size.height));
    shown->setFrame(frame);
}

void ZCIInspectorPanelOwner::showPanel(pf::Object* sender)
{
    if (!isPanelLoaded()) {
        // Set before panel() loads anything, so that isVisible already answers true during the
        // set-up and the first updateNow, before the panel is on the screen.
        m_isLoadingFirstTime = true;
        panel();
        // Never placed before: beside the document's window, not over its canvas.
        pf::Application& app = pf::Application::shared();
        pf::Window* document = app.mainWindow() ? app.mainWindow() : app.keyWindow();
        // A saved frame wins over the computed one. The test of panel() also guards placeBeside,
        // which uses the panel without checking it.
        if (!tookSavedFrame() && document && panel())
            placeBeside(*document);
        if (m_swapper && m_swapper->selectionMatrix())
            showPictures(*m_swapper->selectionMatrix());
        if (m_swapper) {
            // The pages are inspected before the loop below looks for an enabled cell. That loop
            // goes row by row and takes the first one, so a matrix whose first cell is disabled
            // opens on the second.
            m_swapper->inspect();
            if (pf::Matrix* matrix = m_swapper->selectionMatrix()) {
                for (int row = 0; row < matrix->numberOfRows(); ++row)
                    for (int column = 0; column < matrix->numberOfColumns(); ++column) {
                        pf::Cell* cell = matrix->cellAtRow(row, column);
                        if (!cell || !cell->isEnabled())
                            continue;
                        matrix->selectCellAtRow(row, column);
                        // The cell's action is sent by hand with the matrix as sender, in addition
                        // to selecting the cell. A cell without an action is still selected and
                        // still ends the search.
                        if (cell->action())
                            pf::Application::shared().sendAction(*cell->action(), cell->target(), matrix);
                        // Leaves both loops at once; a break would end only the inner one and let
                        // the next row select again.
                        goto chosen;
                    }
            }
        chosen:;
        }
    }
    updateNow(nullptr);
    ZIPanelOwner::showPanel(sender);
    // Cleared only after the base class has shown the panel. From here isVisible depends on the
    // base class alone, and the second updateNow runs under that answer.
    m_isLoadingFirstTime = false;
    updateNow(nullptr);
}

bool ZCIInspectorPanelOwner::isVisible()
{
    return m_isLoadingFirstTime || ZIPanelOwner::isVisible();
}

pf::View* ZCIInspectorPanelOwner::windowWillReturnFieldEditor(pf::Window& window, pf::Object* client)
{
    // The page on show has the first say, so it can supply an editor of its own for its fields. It
    // is asked on the nested call too, since the flag is tested after it.
    if (m_swapper)
        if (auto* current = dynamic_cast<pf::WindowDelegate*>(m_swapper->currentView()))
            if (pf::View* editor = current->windowWillReturnFieldEditor(window, client))
                return editor;
    // The window asks its delegate, this owner, first: asked again from here, the owner answers
    // nothing so that the window hands out its own editor.
    if (m_answeringFieldEditor)
        return nullptr;
    m_answeringFieldEditor = true;
    // The destructor clears the flag on the way out, even if fieldEditor throws; a flag left set
    // would make later requests answer null.
    struct Answered {
        bool& flag;
        ~Answered() { flag = false; }
    } answered{m_answeringFieldEditor};
    return window.fieldEditor(true, this);
}

// ZCIViewChooser

pf::Class& ZCIViewChooser::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIViewChooser", &ZIViewOwner::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIViewChooser>()); });
        c.addOutlet("multipleView", &ZCIViewChooser::m_multipleView);
        c.addOutlet("noneView", &ZCIViewChooser::m_noneView);
        return c;
    }();
    return defined;
}

// Counts the sub-inspectors that can inspect the selection and stops at two, because two already
// means several. Answers of no, yes, no show the view of the second; yes, yes shows
// m_multipleView; none shows m_noneView. For a ZCICanvasInspector, canInspect also refreshes its
// target and objects, so those after the second yes are not refreshed by this loop.
void ZCIViewChooser::beginInspection()
{
    ZIInspector* chosen = nullptr;
    int applicable = 0;
    for (const pf::Ref<ZIInspector>& sub : subinspectorEnumerator()) {
        if (!sub->canInspect())
            continue;
        chosen = sub.get();
        if (++applicable == 2)
            break;
    }
    pf::View* show = applicable == 2 ? m_multipleView.get() : applicable == 0 ? m_noneView.get() : nullptr;
    // If the chosen inspector is not a ZIViewOwner, show stays null and the current view is left
    // in place.
    if (applicable == 1)
        if (auto* owner = dynamic_cast<ZIViewOwner*>(chosen))
            show = owner->view();
    pf::View* current = view();
    if (!show || show == current)
        return;
    // The swap comes before setView, while current is still this owner's view.
    if (current)
        swapInView(*current, *show);
    setView(show);
}

// The plain pages.

#define ZCI_PLAIN_VIEW_OWNER(Name)                                                                           \
    pf::Class& Name::classObject()                                                                           \
    {                                                                                                        \
        static pf::Class& defined = pf::Class::define(#Name, &ZIViewOwner::classObject(), [] {               \
            struct Made : Name { };                                                                          \
            return pf::Ref<pf::Object>(pf::make<Made>());                                                    \
        });                                                                                                  \
        return defined;                                                                                      \
    }

// Each use defines a classObject that registers the class once under its own name, with
// ZIViewOwner as parent and no outlets or methods of its own.
ZCI_PLAIN_VIEW_OWNER(ZCIPlaceViewOwner)
ZCI_PLAIN_VIEW_OWNER(ZCIShapeViewOwner)
ZCI_PLAIN_VIEW_OWNER(ZCIStyleViewOwner)
