/*
 * Makes the editor's classes known to the class system by asking each for its class object, after
 * the model classes have been registered. The canvas view's class object is also handed to
 * registerZCCanvasViewCommands, which attaches the view's command methods to it by name.
 */
#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/ZCCanvasMode.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCCanvasViewWithTools.h>
#include <ZeltDraw/ZCDisplayView.h>
#include <ZeltDraw/ZCImporters.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLoopHandler.h>
#include <ZeltDraw/ZCPaletteDrag.h>
#include <ZeltDraw/ZCPrintView.h>
#include <ZeltDraw/ZCToDoList.h>

void registerZeltDrawEditorClasses()
{
    // The initializer of a local static runs once, even when first calls come from several
    // threads. A repeated call therefore registers nothing again, and the commands are added to
    // the canvas view's class a single time.
    static const bool registered = [] {
        registerZeltDrawModelClasses();
        ZCDisplayView::classObject();
        ZCFlippedView::classObject();
        registerZCCanvasViewCommands(ZCCanvasView::classObject());
        ZCCanvasViewWithTools::classObject();
        ZCCanvasToolsMatrix::classObject();
        ZCPaletteDrag::classObject();
        ZCPBManager::classObject();
        ZCCopyView::classObject();
        ZCPrintView::classObject();
        ZCPrintSubview::classObject();
        ZCNativeImporter::classObject();
        ZCTextImporter::classObject();
        ZCColorImporter::classObject();
        ZCToDoList::classObject();
        ZCCanvasToDo::classObject();
        ZCPaletteToDo::classObject();
        ZCLoopHandler::classObject();
        ZCCanvasMode::classObject();
        ZCVertexMode::classObject();
        return true;
    }();
    (void)registered;
}
