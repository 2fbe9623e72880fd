/*
 * Enters the attachment classes in the class registry and gives the canvas view's class three
 * commands that can be called by name. The libraries underneath are registered before the classes
 * that build on them, and the view's class is extended last. All of this runs inside the
 * initialiser of one static variable, which is what makes a repeated call harmless.
 */
#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDrawExtras/Registration.h>
#include <ZeltDrawExtras/ZCPAttachmentDocument.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphicChange.h>
#include <ZeltDrawExtras/ZCPAttachmentImport.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltFolio/Registration.h>
#include <pf/Bundle.h>
#include <pf/Class.h>

namespace {

// The attachment commands of the canvas view, as named methods of its class.
void addCanvasViewMethods()
{
    pf::Class& view = ZCCanvasView::classObject();
    // Wraps a plain function as a method: the receiver becomes the view, the sender is passed on
    // and null is returned. The cast is unchecked and holds only because the methods are added to
    // the view's own class.
    auto command = [](void (*function)(ZCCanvasView&, pf::Object*)) {
        return [function](pf::Object& receiver, pf::Object* sender, pf::Object*) -> pf::Ref<pf::Object> {
            function(static_cast<ZCCanvasView&>(receiver), sender);
            return nullptr;
        };
    };
    view.addMethod("promptUserForAttachmentGraphicCopy:",
        command(&ZCPAttachmentMethods::promptUserForAttachmentGraphicCopy));
    view.addMethod("promptUserForAttachmentGraphicLink:",
        command(&ZCPAttachmentMethods::promptUserForAttachmentGraphicLink));
    view.addMethod("initializeAttachmentImport",
        [](pf::Object& receiver, pf::Object*, pf::Object*) -> pf::Ref<pf::Object> {
            ZCPAttachmentMethods::initializeAttachmentImport(static_cast<ZCCanvasView&>(receiver));
            return nullptr;
        });
}

} // namespace

namespace {
// The library's bundle is found by this function's address: no program can hold a copy of it.
void bundleAnchor()
{
}
} // namespace

void registerZeltDrawExtrasClasses()
{
    // The language runs this initialiser once, even with several threads calling; if it throws,
    // the next call tries again.
    static const bool registered = [] {
        pf::Bundle::registerLibrary(&bundleAnchor);
        registerZeltDrawEditorClasses();
        registerZeltFolioClasses();
        ZCPAttachmentGraphic::classObject();
        ZCPCanvas::classObject();
        ZCPAttachmentDocument::classObject();
        ZCPAttachmentGraphicChange::classObject();
        ZCPFilePathImporter::classObject();
        ZCPImagableImporter::classObject();
        addCanvasViewMethods();
        return true;
    }();
    (void)registered;
}
