/*
 * Makes the library's classes known to the pf runtime, together with those of the libraries it
 * builds on. It also adds methods to the canvas view's class that the inspectors reach by
 * selector, without a compiled call to the view. The alignment inspector, for example, looks for a
 * target that answers "setAlignmentPoint:". Everything happens on the first call of one function.
 */
#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawExtras/Registration.h>
#include <ZeltDrawPanels/Registration.h>
#include <ZeltDrawPanels/ZCIAlignmentInspector.h>
#include <ZeltDrawPanels/ZCIAttachmentInspector.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltDrawPanels/ZCIFillInspector.h>
#include <ZeltDrawPanels/ZCIGridInspector.h>
#include <ZeltDrawPanels/ZCILineInspector.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>
#include <ZeltDrawPanels/ZCIRotationInspector.h>
#include <ZeltDrawPanels/ZCIShadowInspector.h>
#include <ZeltDrawPanels/ZCIShapeInspector.h>
#include <ZeltDrawPanels/ZCIStrokeInspector.h>
#include <ZeltDrawPanels/ZCITextPlacementInspector.h>
#include <ZeltPanels/Registration.h>
#include <pf/Array.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Number.h>

namespace {
// The library's bundle is found by this function's address: no program can hold a copy of it.
void bundleAnchor()
{
}
} // namespace

void registerZeltDrawPanelsClasses()
{
    // The initialiser of a function static runs once, so repeated calls cost nothing and add no
    // method twice. Nothing called inside may call this function again, because re-entering the
    // initialiser is undefined behaviour.
    static const bool registered = [] {
        pf::Bundle::registerLibrary(&bundleAnchor);
        registerZeltPanelsClasses();
        registerZeltDrawEditorClasses();
        registerZeltDrawExtrasClasses();
        // What the inspectors find the canvas view by along the responder chain.
        pf::Class& view = ZCCanvasView::classObject();
        // The static casts in these methods rely on the receiver being a ZCCanvasView, which holds
        // because they are added to that class. Copy them to another class only with a different
        // cast.
        view.addMethod("inspectableObjects:", [](pf::Object& receiver, pf::Object*, pf::Object*) {
            std::vector<pf::Ref<pf::Object>> objects;
            // The graphics are rewrapped as plain objects, since the result travels as a
            // pf::Array.
            for (const pf::Ref<ZCGraphic>& g : static_cast<ZCCanvasView&>(receiver).inspectableObjects())
                objects.emplace_back(g.get());
            return pf::Ref<pf::Object>(pf::Array::make(std::move(objects)));
        });
        view.addMethod("setAlignmentPoint:", [](pf::Object& receiver, pf::Object* point, pf::Object*) {
            // An argument that is null or not a number is ignored and the alignment point stays as
            // it was.
            if (auto* number = dynamic_cast<pf::Number*>(point))
                static_cast<ZCCanvasView&>(receiver).setAlignmentPoint(number->intValue());
            return pf::Ref<pf::Object>();
        });
        view.addMethod("grid", [](pf::Object& receiver, pf::Object*, pf::Object*) {
            // Hands out a reference to the view's own grid, so changes made through it affect that
            // view.
            return pf::Ref<pf::Object>(&static_cast<ZCCanvasView&>(receiver).grid());
        });
        // The calls to classObject are the point of this list, not the pointers: as
        // ZCIAlignmentInspector shows, the first call defines the class under its name. A new
        // inspector class belongs here too, or it stays undefined until other code asks for its
        // class object.
        for (const pf::Class* c : {&ZCICanvasInspector::classObject(), &ZCIInspectorPanelOwner::classObject(),
                 &ZCIViewChooser::classObject(), &ZCIPlaceViewOwner::classObject(),
                 &ZCIShapeViewOwner::classObject(), &ZCIStyleViewOwner::classObject(),
                 &ZCICanvasSizeView::classObject(), &ZCICanvasSizeInspector::classObject(),
                 &ZCIAlignmentInspector::classObject(), &ZCIGridInspector::classObject(),
                 &ZCIStrokeInspector::classObject(), &ZCIShadowInspector::classObject(),
                 &ZCILineInspector::classObject(), &ZCIPositionInspector::classObject(),
                 &ZCIShapeInspector::classObject(), &ZCITextPlacementInspector::classObject(),
                 &ZCIFillInspector::classObject(), &ZCIRotationView::classObject(),
                 &ZCIRotationInspector::classObject(), &ZCIAttachmentInspector::classObject()})
            (void)c;
        // The value carries no information; it only gives the static something to hold.
        return true;
    }();
    (void)registered;
}
