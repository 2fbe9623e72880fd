/*
 * Shows where the text of a text graphic sits and lets the user change it, through one matrix
 * whose cell tags are the text placement values plus a separate FreeText choice. Inspection
 * filters the object and then selects the matching cell. A click comes back as an action that
 * reads the tag and writes it to the inspected graphics inside a single edit. FreeText is not a
 * placement of the text but a flag of the flexible text graphic, so reading and writing both
 * handle it apart.
 */
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCTextThing.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCITextPlacementInspector.h>
#include <pf/Class.h>
#include <pf/InterfaceLoader.h>
#include <pf/Matrix.h>

pf::Class& ZCITextPlacementInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCITextPlacementInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCITextPlacementInspector>()); });
        c.addOutlet("textPlacementMatrix", &ZCITextPlacementInspector::m_matrix);
        c.addMethod("awakeFromNib", &ZCITextPlacementInspector::awakeFromNib);
        c.addMethod("changeTextPlacement:", &ZCITextPlacementInspector::changeTextPlacement);
        return c;
    }();
    return defined;
}

void ZCITextPlacementInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_matrix.get());
}

pf::Object* ZCITextPlacementInspector::inspectableObject(pf::Object& object)
{
    // Lines and vertices are ruled out even when they pass the first cast; null tells the caller
    // not to inspect the object.
    return dynamic_cast<ZCTextGraphic*>(&object) && !dynamic_cast<ZCLineGraphic*>(&object)
            && !dynamic_cast<ZCVertex*>(&object)
        ? &object
        : nullptr;
}

namespace {
bool isFlexText(const ZCTextGraphic& g)
{
    auto* flex = dynamic_cast<const ZCFlexTextGraphic*>(&g);
    return flex && flex->isFlexText();
}
} // namespace

void ZCITextPlacementInspector::inspectObject(pf::Object& object)
{
    auto* g = dynamic_cast<ZCTextGraphic*>(&object);
    if (!g || !m_matrix)
        return;
    // A locked graphic leaves the enabled state as it finds it instead of disabling the matrix, so
    // it cannot cancel what an unlocked one enabled.
    if (!g->isLocked())
        m_matrix->setEnabled(true);
    m_matrix->selectCellWithTag(isFlexText(*g) ? FreeText : static_cast<int>(g->text().textPlacement()));
}

void ZCITextPlacementInspector::changeTextPlacement(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    if (!matrix || !matrix->selectedCell() || !canChange())
        return;
    int placement = matrix->selectedTag();
    focusCanvasView();
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(false);
    ZCGraphicEdit edit = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& graphic : graphics) {
        auto* g = dynamic_cast<ZCTextGraphic*>(graphic.get());
        if (!g)
            continue;
        auto* flex = dynamic_cast<ZCFlexTextGraphic*>(g);
        // A text graphic that is not flexible has no free mode, so this choice leaves its
        // placement alone.
        if (placement == FreeText) {
            if (flex && !flex->isFlexText()) {
                // Free text takes the text's placement over; the text's own change keeps it for undo.
                edit.record(*flex, [&] { edit.record(flex->text(), [&] { flex->setFlexText(true); }); });
            }
        } else {
            // The flag has to go as well as the placement being set: while it is on, inspectObject
            // shows FreeText whatever the placement is.
            if (flex && flex->isFlexText()) {
                edit.record(*flex, [&] { flex->setFlexText(false); });
            }
            // An equal placement is skipped so that no change without effect is recorded.
            if (static_cast<int>(g->text().textPlacement()) != placement) {
                edit.record(g->text(), [&] { g->text().setTextPlacement(placement); });
            }
        }
        g->invalidateExtendedBounds();
    }
    edit.end();
}
