#include "gr/plain/GRObject.h"

#include "gr/GRObject.h"

extern "C" {

GRSubjectView* pSubjectView(GRObject* object)
{
    return object ? object->pSubjectView() : nullptr;
}

int fileOutput(GRObject* object, const char* fileName, const char* text)
{
    return object ? object->fileOutput(fileName, text, "a") : 4;
}

int staticFileOutput(const char*, const char*, const char*)
{
    return 0;
}

GRASCIIFile* GRASCIIFileCastDown(void* pointer)
{
    return static_cast<GRASCIIFile*>(pointer);
}
}
