#include <ZeltBase/Registration.h>
#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltBase/ZGDataImporter.h>
#include <ZeltBase/ZGDistributedLock.h>
#include <ZeltBase/ZGFileReference.h>
#include <ZeltBase/ZGObject.h>
#include <ZeltBase/ZGObjectIdentifier.h>

void registerZeltBaseClasses()
{
    ZGObject::classObject();
    ZGObjectIdentifier::classObject();
    ZGFileReference::classObject();
    ZGDistributedLock::classObject();
    ZGDataImporter::classObject();
    ZGDataImportManager::classObject();
}
