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

// A large layout makes and frees millions of small objects, whole working
// digraphs at a time. On 2 MB pages where the system has them, a first touch
// faults once per 2 MB instead of once per 4 KB; and pages emptied when one
// digraph goes are wanted again for the next within the second, so they go
// back only after a second, sparing a system call, a flush of every
// processor's page tables and a fault each. Settings in the environment win.
bool tuneAllocator()
{
    mi_option_set_default(mi_option_large_os_pages, 1);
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
    [[maybe_unused]] static const bool tuned = tuneAllocator();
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
