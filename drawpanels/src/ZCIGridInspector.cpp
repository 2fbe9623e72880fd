/*
 * Shows the grid settings of the canvas view that answers the "grid" action and writes changes
 * back to it. canInspect finds that view and keeps it in m_graphicView; inspect and the actions
 * read it from there and do nothing while it is null, so canInspect has to run first. The check
 * boxes flip switches on the view, while a new spacing is set on the grid within a recorded change
 * and followed by a redraw.
 */
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawPanels/ZCIGridInspector.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriTextField.h>
#include <algorithm>
#include <editledger/CMChangeScope.h>
#include <editledger/CMObjectChange.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/InterfaceLoader.h>
#include <pf/Slider.h>

pf::Class& ZCIGridInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIGridInspector", &ZIViewOwner::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIGridInspector>()); });
        c.addOutlet("spacingField", &ZCIGridInspector::m_spacingField);
        c.addOutlet("spacingSlider", &ZCIGridInspector::m_spacingSlider);
        c.addOutlet("onCheckBox", &ZCIGridInspector::m_onCheckBox);
        c.addOutlet("showCheckBox", &ZCIGridInspector::m_showCheckBox);
        c.addMethod("awakeFromNib", &ZCIGridInspector::awakeFromNib);
        c.addMethod("show:", &ZCIGridInspector::show);
        c.addMethod("off:", &ZCIGridInspector::off);
        c.addMethod("changeSpacing:", &ZCIGridInspector::changeSpacing);
        return c;
    }();
    return defined;
}

void ZCIGridInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_spacingField.get());
    addTriControl(m_onCheckBox.get());
    addTriControl(m_showCheckBox.get());
}

bool ZCIGridInspector::canInspect()
{
    m_graphicView = dynamic_cast<ZCCanvasView*>(pf::Application::shared().targetForAction("grid"));
    return m_graphicView.get() != nullptr;
}

void ZCIGridInspector::inspect()
{
    ZCCanvasView* view = m_graphicView.get();
    if (!view)
        return;
    if (m_onCheckBox)
        m_onCheckBox->setEnabled(true, view->grid().isGridEnabled() ? 1 : 0);
    if (m_showCheckBox)
        m_showCheckBox->setEnabled(true, view->viewData()->isGridVisible() ? 1 : 0);
    float spacing = view->grid().gridSpacing();
    // A spacing under the minimum is shown as 9. This alters only what the controls display; the
    // grid keeps its own value until changeSpacing sets one.
    if (spacing < MinimumSpacing)
        spacing = 9;
    if (m_spacingField) {
        m_spacingField->setEnabled(true);
        m_spacingField->setFloatValue(spacing);
    }
    if (m_spacingSlider) {
        m_spacingSlider->setEnabled(true);
        // The slider is set to a whole number while the field keeps the fraction: a spacing of
        // 12.7 reads 12.7 in the field and puts the slider at 12.
        if (m_spacingSlider->floatValue() != spacing)
            m_spacingSlider->setIntValue(static_cast<int>(spacing));
    }
}

void ZCIGridInspector::show(pf::Object* sender)
{
    if (ZCCanvasView* view = m_graphicView.get())
        view->toggleShowGrid(sender);
}

// Flips snapping on each call instead of forcing it off. The state of the sender is not read here,
// so the check box agrees with the view only if it did before the click.
void ZCIGridInspector::off(pf::Object* sender)
{
    if (ZCCanvasView* view = m_graphicView.get())
        view->toggleSnapToGrid(sender);
}

void ZCIGridInspector::changeSpacing(pf::Object* sender)
{
    ZCCanvasView* view = m_graphicView.get();
    auto* control = dynamic_cast<pf::Control*>(sender);
    if (!view || !control)
        return;
    float spacing = std::clamp(control->floatValue(), MinimumSpacing, MaximumSpacing);
    // The change has to open before the spacing is set, so that it can capture the old value for
    // undo.
    CMChangeScope change(*CMObjectChange::objectChangeWithObject(view->grid()));
    view->grid().setGridSpacing(spacing);
    change.end();
    view->invalidateRect(view->visibleRect());
    view->drawInvalid();
    view->sendGridInspectorUpdate();
}
