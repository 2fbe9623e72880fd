/*
 * Registers the library's bundle, then the base library's classes, then this library's own by
 * asking each for its class object. A program calls the one function here to have them all set up.
 */
#include <ZeltBase/Registration.h>
#include <ZeltFolio/Registration.h>
#include <ZeltFolio/ZDAttachmentDocument.h>
#include <ZeltFolio/ZDBundleLoader.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <ZeltFolio/ZDPageLayout.h>
#include <ZeltFolio/ZDPreferences.h>
#include <pf/Bundle.h>

namespace {
// The library's bundle is found by this function's address: no program can hold a copy of it.
void bundleAnchor()
{
}
} // namespace

void registerZeltFolioClasses()
{
    // The address must be that of a function inside this library, since it is what ties the bundle
    // to it.
    pf::Bundle::registerLibrary(&bundleAnchor);
    registerZeltBaseClasses();
    // The results are dropped: the calls are made for their effect alone, so a class added to this
    // library needs its own line here.
    ZDArchivist::classObject();
    ZDDirectoryArchivist::classObject();
    ZDObjectArchivist::classObject();
    ZDFileArchivist::classObject();
    ZDWrapperArchivist::classObject();
    ZDDocument::classObject();
    ZDController::classObject();
    ZDAttachment::classObject();
    ZDAttachmentManager::classObject();
    ZDFileLink::classObject();
    ZDFileResident::classObject();
    ZDCheapFileRef::classObject();
    ZDAttachmentDocument::classObject();
    ZDBundleLoader::classObject();
    ZDPageLayout::classObject();
    ZDPreferencePanel::classObject();
    ZDPApplication::classObject();
    ZDPTemplate::classObject();
}
