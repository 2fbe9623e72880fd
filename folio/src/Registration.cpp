#include <ZeltBase/Registration.h>
#include <ZeltFolio/Registration.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltFolio/ZDFileArchivist.h>

void registerZeltFolioClasses()
{
    registerZeltBaseClasses();
    ZDArchivist::classObject();
    ZDDirectoryArchivist::classObject();
    ZDObjectArchivist::classObject();
    ZDFileArchivist::classObject();
    ZDWrapperArchivist::classObject();
    ZDDocument::classObject();
    ZDController::classObject();
}
