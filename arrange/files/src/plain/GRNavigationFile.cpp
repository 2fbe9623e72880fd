#include "gr/files/plain/GRNavigationFile.h"

#include "gr/files/GRNavigationFile.h"

extern "C" {

GRNavigationFile* GRNavigationFileCastDown(void* pointer)
{
    return static_cast<GRNavigationFile*>(pointer);
}
}
