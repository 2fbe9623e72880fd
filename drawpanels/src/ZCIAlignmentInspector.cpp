/*
 * Connects a matrix of alignment points and four command buttons to whichever object in the
 * application currently answers the matching action. The target is looked up anew on each call and
 * not stored, so the inspector follows a change of active canvas. On inspection the view's
 * alignment point selects a matrix cell; in return, a click in the matrix sets the point on the
 * view, and a button sends a command chosen by its tag.
 */
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDrawPanels/ZCIAlignmentInspector.h>
#include <ZeltPanels/ZITriRadio.h>
#include <pf/Application.h>
#include <pf/Assertion.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/InterfaceLoader.h>

pf::Class& ZCIAlignmentInspector::classObject()
{
    // Defined on the first call and shared afterwards. The outlet and method strings are
    // independent of the C++ names: "pointOfAlignmentMatrix" fills m_matrix, so renaming the
    // member must leave the string alone.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIAlignmentInspector", &ZIViewOwner::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIAlignmentInspector>()); });
        c.addOutlet("pointOfAlignmentMatrix", &ZCIAlignmentInspector::m_matrix);
        c.addOutlet("alignHButton", &ZCIAlignmentInspector::m_alignH);
        c.addOutlet("alignVButton", &ZCIAlignmentInspector::m_alignV);
        c.addOutlet("makeRowButton", &ZCIAlignmentInspector::m_makeRow);
        c.addOutlet("makeColButton", &ZCIAlignmentInspector::m_makeCol);
        c.addMethod("awakeFromNib", &ZCIAlignmentInspector::awakeFromNib);
        c.addMethod("takeAlignmentPointFromTagOf:", &ZCIAlignmentInspector::takeAlignmentPointFromTagOf);
        c.addMethod("alignThingsFromTagOf:", &ZCIAlignmentInspector::alignThingsFromTagOf);
        return c;
    }();
    return defined;
}

// Points and tags use the same numbers, 0 to 8, so point 4 selects the cell tagged 4. If the
// numbering of either changes, this and alignmentFromTag must change together to stay inverse.
int ZCIAlignmentInspector::tagFromAlignment(int alignment)
{
    pf::assertion(alignment >= 0 && alignment <= 8, "ZCIAlignmentInspector: alignment point out of range");
    return alignment;
}

int ZCIAlignmentInspector::alignmentFromTag(int tag)
{
    pf::assertion(tag >= 0 && tag <= 8, "ZCIAlignmentInspector: alignment tag out of range");
    return tag;
}

void ZCIAlignmentInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_matrix.get());
}

bool ZCIAlignmentInspector::canInspect()
{
    // Any object answering the selector is enough here, whereas inspect also requires it to be a
    // ZCCanvasView.
    return pf::Application::shared().targetForAction("setAlignmentPoint:") != nullptr;
}

void ZCIAlignmentInspector::inspect()
{
    auto* target
        = dynamic_cast<ZCCanvasView*>(pf::Application::shared().targetForAction("setAlignmentPoint:"));
    if (target && m_matrix) {
        m_matrix->setEnabled(true);
        m_matrix->selectCellWithTag(tagFromAlignment(target->alignmentPoint()));
    }
    bool has = target != nullptr;
    // The first button stands for all the controls: the rest are updated only when its state
    // differs from the wanted one. If the canvas goes away while it is enabled, all four buttons
    // and the matrix go off, and the next pass skips the work. Enabling or disabling another
    // button separately would break this.
    if (m_alignH && m_alignH->isEnabled() != has) {
        for (pf::Button* button : {m_alignH.get(), m_alignV.get(), m_makeRow.get(), m_makeCol.get()})
            if (button)
                button->setEnabled(has);
        if (m_matrix)
            m_matrix->setEnabled(has);
    }
}

void ZCIAlignmentInspector::takeAlignmentPointFromTagOf(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    auto* target
        = dynamic_cast<ZCCanvasView*>(pf::Application::shared().targetForAction("setAlignmentPoint:"));
    if (matrix && target)
        target->setAlignmentPoint(alignmentFromTag(matrix->selectedTag()));
}

void ZCIAlignmentInspector::alignThingsFromTagOf(pf::Object* sender)
{
    auto* control = dynamic_cast<pf::Control*>(sender);
    if (!control)
        return;
    // The order is the tag numbering: tag 2 sends "alignRow:". Reordering the list changes what
    // existing buttons do.
    static const char* const commands[] = {"alignHorizontal:", "alignVertical:", "alignRow:", "alignColumn:"};
    int tag = control->tag();
    // Keeps the index inside the four commands; other tags do nothing.
    if (tag < 0 || tag > 3)
        return;
    pf::Selector action(commands[tag]);
    // The target needs no particular type, since the command goes by selector, and without a
    // target the click has no effect.
    if (pf::Object* target = pf::Application::shared().targetForAction(action))
        target->perform(action, sender);
}
