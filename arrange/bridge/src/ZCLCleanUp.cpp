/*
 * Carries out the clean-up commands as single recorded changes. Each command comes down to a style
 * number and ends in cleanUpWithStyle, which builds a temporary ZCLManager, makes the view's
 * active set the graphics to lay out, opens an edit over them and the canvas's dependents, runs
 * one layout and closes the edit. The manager must sort the graphics before its layout runs, and
 * the edit must hold them before they move. Registration links the commands to the view class by
 * name.
 */
#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltArrange/ZCLManager.h>
#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <memory>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <unordered_set>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

// Sends the messages of the alignment's start now and those of its end however the scope is left.
class AlignScope {
public:
    explicit AlignScope(const Graphics& graphics)
        : m_graphics(graphics)
    {
        for (const pf::Ref<ZCGraphic>& g : m_graphics)
            g->startAlign();
    }
    ~AlignScope()
    {
        for (const pf::Ref<ZCGraphic>& g : m_graphics)
            g->finishAlign();
    }
    // A copy would send finishAlign a second time for one start.
    AlignScope(const AlignScope&) = delete;
    AlignScope& operator=(const AlignScope&) = delete;

private:
    // An own copy, so the end messages reach the same graphics as the start messages even if the
    // view's active set changes in between.
    Graphics m_graphics;
};

} // namespace

namespace ZCLCleanUp {

int defaultStyle()
{
    pf::Ref<pf::Object> value = pf::UserDefaults::standard().objectForKey("ZWDefaultCleanUpStyle");
    if (!value)
        return Hierarchical;
    // The position of a name is its style number, so the order must match the Style enum.
    static const char* const names[] = {"ZCLHierarchical", "ZCLCircular", "ZCLOrthogonal", "ZCLSymmetrical"};
    for (int style = 0; style < 4; ++style)
        if (value->isEqual(*pf::String::make(names[style])))
            return style;
    // Text that is none of the names is read as a number, with no range check: "3" gives 3, and
    // "7" gives 7, which cleanUpWithStyle lays out as nothing.
    if (const auto* text = dynamic_cast<const pf::String*>(value.get()))
        return text->intValue();
    if (const auto* number = dynamic_cast<const pf::Number*>(value.get()))
        return number->intValue();
    return Hierarchical;
}

void cleanUp(ZCCanvasView& view, pf::Object*)
{
    cleanUpWithStyle(view, defaultStyle());
}

void cleanUpHierarchical(ZCCanvasView& view, pf::Object*)
{
    cleanUpWithStyle(view, Hierarchical);
}

void cleanUpCircular(ZCCanvasView& view, pf::Object*)
{
    cleanUpWithStyle(view, Circular);
}

void cleanUpOrthogonal(ZCCanvasView& view, pf::Object*)
{
    cleanUpWithStyle(view, Orthogonal);
}

void cleanUpSymmetrical(ZCCanvasView& view, pf::Object*)
{
    cleanUpWithStyle(view, Symmetrical);
}

void createActiveSetEnhancedBy(ZCCanvasView& view, ZCLManager& manager)
{
    Graphics kept;
    // Lines are let through even when they do not align, because the manager needs them as edges.
    for (const pf::Ref<ZCGraphic>& g : view.selectedGraphics())
        if (!g->isLocked() && (g->willAlign() || dynamic_cast<ZCLineGraphic*>(g.get())))
            kept.push_back(g);
    // Besides answering the list, this fills the manager's sets, from which the later layout
    // works.
    Graphics expanded = manager.expandedNodelistForGraphics(kept);
    view.emptyActionLists();
    for (const pf::Ref<ZCGraphic>& g : expanded)
        view.activateGraphic(g.get());
}

void cleanUpWithStyle(ZCCanvasView& view, int style)
{
    ZCCanvas* canvas = view.canvas();
    if (!canvas)
        return;
    auto manager = std::make_unique<ZCLManager>(canvas, view.bounds(), true);
    createActiveSetEnhancedBy(view, *manager);
    const Graphics active = view.activeSet();
    // Declared before the edit and so destroyed after it: finishAlign is sent once the change has
    // ended.
    AlignScope align(active);

    // The dependents follow; a line already laid out needs no second change.
    Graphics all = active;
    std::unordered_set<const ZCGraphic*> inAll;
    for (const pf::Ref<ZCGraphic>& g : active)
        inAll.insert(g.get());
    // The insertion fails for a graphic already listed, so each one is held once.
    for (pf::Ref<ZCGraphic>& dependent : canvas->dependents())
        if (inAll.insert(dependent.get()).second)
            all.push_back(std::move(dependent));
    ZCGraphicEdit edit(&view, all, pf::localized("Undo Layout"), pf::localized("Redo Layout"));
    for (const pf::Ref<ZCGraphic>& g : all) {
        edit.hold(*g);
        g->invalidateExtendedBounds();
    }
    // So that undo gives the canvas back its page size and counts.
    edit.holdCanvasSnapshot(*canvas);

    // The numbers cannot be passed straight on: Orthogonal is 2 here and 3 in the manager,
    // Symmetrical the reverse.
    switch (style) {
    case Hierarchical:
        manager->layoutHierarchical(active, false);
        break;
    case Circular:
        manager->layoutCircular(active);
        break;
    case Orthogonal:
        manager->layoutOrthoganal(active);
        break;
    case Symmetrical:
        manager->layoutSymmetric(active);
        break;
    default:
        break;
    }
    manager.reset();
    edit.end();
}

} // namespace ZCLCleanUp

void registerZeltArrangeClasses()
{
    // The static's initializer runs once, so repeated calls add the methods a single time.
    static const bool registered = [] {
        registerZeltDrawEditorClasses();
        pf::Class& view = ZCCanvasView::classObject();
        auto command = [](void (*function)(ZCCanvasView&, pf::Object*)) {
            // The cast is unchecked and relies on these methods being added to the canvas view's
            // class.
            return [function](pf::Object& receiver, pf::Object* sender, pf::Object*) -> pf::Ref<pf::Object> {
                function(static_cast<ZCCanvasView&>(receiver), sender);
                return nullptr;
            };
        };
        view.addMethod("cleanUp:", command(&ZCLCleanUp::cleanUp));
        view.addMethod("cleanUpHierarchical:", command(&ZCLCleanUp::cleanUpHierarchical));
        view.addMethod("cleanUpCircular:", command(&ZCLCleanUp::cleanUpCircular));
        view.addMethod("cleanUpOrthogonal:", command(&ZCLCleanUp::cleanUpOrthogonal));
        view.addMethod("cleanUpSymmetrical:", command(&ZCLCleanUp::cleanUpSymmetrical));
        return true;
    }();
    (void)registered;
}
