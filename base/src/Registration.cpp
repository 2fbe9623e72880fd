/*
 * Asks each listed class for its class object and drops the answer, so the calls matter only for
 * what they do on the way. The list is kept by hand: a new class is covered here only once it has
 * a line of its own.
 */
#include <ZeltBase/Registration.h>
#include <ZeltBase/ZGCollapsableView.h>
#include <ZeltBase/ZGController.h>
#include <ZeltBase/ZGCrossSplitView.h>
#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltBase/ZGDataImporter.h>
#include <ZeltBase/ZGDistributedLock.h>
#include <ZeltBase/ZGEmacsText.h>
#include <ZeltBase/ZGFileReference.h>
#include <ZeltBase/ZGObject.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltBase/ZGProgressView.h>

void registerZeltBaseClasses()
{
    ZGObject::classObject();
    ZGObjectIdentifier::classObject();
    ZGFileReference::classObject();
    ZGDistributedLock::classObject();
    ZGDataImporter::classObject();
    ZGDataImportManager::classObject();
    ZGEmacsText::classObject();
    ZGCrossSplitView::classObject();
    ZGTopBottomSplitView::classObject();
    ZGCollapsableView::classObject();
    ZGProgressView::classObject();
    ZGProgressBarView::classObject();
    ZGController::classObject();
}
