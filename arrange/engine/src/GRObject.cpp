#include "gr/GRObject.h"

#include "gr/plain/GRObject.h"

GRObject::~GRObject() = default;

void GRObject::vCopyConstructor(GRObject* other)
{
    vCopy(other);
}

void GRObject::vCopy(GRObject*)
{
}

GRSubjectView* GRObject::pSubjectView()
{
    return nullptr;
}

void GRObject::discardDependentObject()
{
    delete this;
}

GRNavigator* GRObject::pNavigator()
{
    return nullptr;
}

int GRObject::isCopyDependent()
{
    return 0;
}

int GRObject::fileOutput(const char* fileName, const char* text, const char* mode)
{
    return staticFileOutput(fileName, text, mode);
}

int GRObject::fastFileOutput(std::FILE* stream, const char* text)
{
    if (!stream || !text)
        return 4;
    std::fputs(text, stream);
    return 0;
}
