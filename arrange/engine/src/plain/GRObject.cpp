/*
 * Gives C callers an object's subject view and text output; fileOutput supplies "a" itself and
 * answers 4 for a null object.
 */
#include "gr/plain/GRObject.h"

#include "gr/GRObject.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_GETTER(GRSubjectView*, GRObject, pSubjectView, pSubjectView, nullptr)

int fileOutput(GRObject* object, const char* fileName, const char* text)
{
    return object ? object->fileOutput(fileName, text, "a") : 4;
}

int staticFileOutput(const char*, const char*, const char*)
{
    return 0;
}

GR_PLAIN_CAST_DOWN(GRASCIIFile)
}
