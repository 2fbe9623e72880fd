#pragma once

#include <ZeltPanels/ZIPanelOwner.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <pf/Weak.h>
#include <vector>

class CMChangeScope;
class ZCCanvasView;
class ZCGraphic;
class ZCGraphicEdit;
namespace pf {
class Array;
class Matrix;
class View;
class Window;
} // namespace pf

// The base of the graphic inspectors. Each check (canInspect) asks the application for the target of
// "inspectableObjects:" along the responder chain, keeps it as the canvas view when it is one, and
// screens the objects it offers into the inspected objects; between checks the inspector acts on
// what it last showed. The view is held weakly: once it is gone the commands change nothing.
class ZCICanvasInspector : public ZIViewOwner {
public:
    PF_CLASS();

    bool canInspect() override;
    // Adds the screened objects; answers whether anything is under inspection.
    virtual bool screenFromEnumerator(
        const std::vector<pf::Ref<pf::Object>>& objects, std::vector<pf::Ref<pf::Object>>& into);
    void inspect() override;
    // Groups give way to their components unless a subclass answers false.
    virtual bool inspectsIntoGroups() const { return true; }
    // What to inspect in the object's place, or null to skip it.
    virtual pf::Object* inspectableObject(pf::Object& object) { return &object; }
    virtual void inspectObject(pf::Object& object);

    // The view the inspector's edits are recorded in, null when there is none.
    ZCCanvasView* canvasView() const { return m_canvasView.get(); }
    // The brackets of an inspector's change (their callers include <ZeltDraw/ZCGraphicEdit.h>). One
    // multiple change over the graphics to be changed, started in the canvas view; it has no titles
    // of its own, so the step is named after its parts ("Undo Style Change" when they change styles).
    // Inside it, one object change on each object that holds the value (a graphic, its style, its
    // text), recorded around the setting of the value. Ending the multiple change records the step.
    // The inspectors all go this way (ZCIStyleOf is in <ZeltDrawPanels/ZCIInspectee.h>):
    //
    //     ZCGraphicEdit change = startChangeForObjects(graphics);
    //     for (const pf::Ref<ZCGraphic>& g : graphics)
    //         if (ZCGraphicStyle* style = ZCIStyleOf(*g))
    //             change.record(*style, [&] { style->setLineWidth(width); });
    //     change.end();
    //
    // startChangeFor starts such an object change by itself, for a part not written as a lambda:
    // end the scope it returns once the value is set.
    ZCGraphicEdit startChangeForObjects(std::vector<pf::Ref<ZCGraphic>> graphics) const;
    CMChangeScope startChangeFor(pf::Object& object) const;
    const std::vector<pf::Ref<pf::Object>>& inspectedObjects() const { return m_inspectedObjects; }
    // The inspected graphics, optionally without the locked ones.
    std::vector<pf::Ref<ZCGraphic>> inspectedGraphics(bool unlockedOnly) const;
    // The view was found, or a target that is not a canvas view offered the objects.
    bool hasTarget() const { return m_hasTarget; }
    // False once the canvas view found at the last check is gone: commands then change nothing.
    bool canChange() const { return !m_viewWasCanvas || m_canvasView.get(); }
    // Makes the canvas view its window's first responder, ending text editing on the canvas.
    void focusCanvasView() const;

protected:
    ZCICanvasInspector() = default;
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

private:
    pf::Weak<ZCCanvasView> m_canvasView;
    pf::Weak<pf::Object> m_target;
    bool m_hasTarget{false};
    bool m_viewWasCanvas{false};
    std::vector<pf::Ref<pf::Object>> m_inspectedObjects;
};

// The owner of the inspector panel. Shown for the first time, it swaps in the first inspector that can
// inspect and fills the controls before the panel comes on screen.
class ZCIInspectorPanelOwner : public ZIPanelOwner {
public:
    PF_CLASS();

    ZIViewSwapper* swapper() const { return m_swapper.get(); }

    void showPanel(pf::Object* sender);
    bool isVisible() override;
    pf::View* windowWillReturnFieldEditor(pf::Window&, pf::Object* client) override;

protected:
    ZCIInspectorPanelOwner() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    static void showPictures(pf::Matrix&);
    void placeBeside(const pf::Window&);

    pf::Ref<ZIViewSwapper> m_swapper;
    bool m_isLoadingFirstTime{false};
    bool m_answeringFieldEditor{false};
};

// Shows the view of the one sub-inspector that applies, its multiple view when several do and its
// none view when none does.
class ZCIViewChooser : public ZIViewOwner {
public:
    PF_CLASS();

    pf::View* multipleView() const { return m_multipleView.get(); }
    pf::View* noneView() const { return m_noneView.get(); }

    void beginInspection() override;

protected:
    ZCIViewChooser() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<pf::View> m_multipleView;
    pf::Ref<pf::View> m_noneView;
};

// Pages without behaviour of their own: each loads the interface file named after its class.
class ZCIPlaceViewOwner : public ZIViewOwner {
public:
    PF_CLASS();
};
class ZCIShapeViewOwner : public ZIViewOwner {
public:
    PF_CLASS();
};
class ZCIStyleViewOwner : public ZIViewOwner {
public:
    PF_CLASS();
};
