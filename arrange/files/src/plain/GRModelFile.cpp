#include "gr/files/plain/GRModelFile.h"

#include "gr/files/GRModelFile.h"

extern "C" {

GRModelFile* GRModelFileCastDown(void* pointer)
{
    return static_cast<GRModelFile*>(pointer);
}
}
