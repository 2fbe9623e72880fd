#include "gr/GRObject.h"

#include "gr/plain/GRObject.h"

#include <mimalloc.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GR_OWN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GR_OWN_BLOCKS 1
#endif
#endif

GRObject::~GRObject() = default;

#ifndef GR_OWN_BLOCKS
namespace {

// A large layout frees whole working digraphs and builds the next at once:
// pages emptied then are wanted again within the second, and giving each back
// after mimalloc's few milliseconds costs a system call, a flush of every
// processor's page tables and a fault when it is touched again. A setting in
// the environment still wins.
bool keepEmptiedPagesForASecond()
{
    mi_option_set_default(mi_option_decommit_delay, 1000);
    return true;
}

} // namespace
#endif

// Under the address sanitizer every object is a block of the global heap, so
// that it still sees each use after free.
void* GRObject::operator new(std::size_t size)
{
#ifdef GR_OWN_BLOCKS
    return ::operator new(size);
#else
    [[maybe_unused]] static const bool kept = keepEmptiedPagesForASecond();
    return mi_new(size); // throws std::bad_alloc, which the plain functions answer
#endif
}

void GRObject::operator delete(void* object, std::size_t size) noexcept
{
#ifdef GR_OWN_BLOCKS
    static_cast<void>(size);
    ::operator delete(object);
#else
    mi_free_size(object, size);
#endif
}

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
