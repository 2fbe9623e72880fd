#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDrawExtras/Registration.h>
#include <ZeltDrawExtras/ZCPAttachmentDocument.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphicChange.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltFolio/Registration.h>

void registerZeltDrawExtrasClasses()
{
    static const bool registered = [] {
        registerZeltDrawEditorClasses();
        registerZeltFolioClasses();
        ZCPAttachmentGraphic::classObject();
        ZCPCanvas::classObject();
        ZCPAttachmentDocument::classObject();
        ZCPAttachmentGraphicChange::classObject();
        return true;
    }();
    (void)registered;
}
