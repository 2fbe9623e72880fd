#pragma once

#include "gr/GRCopy.h"

#include <cstddef>
#include <cstdio>

class GRSubjectView;
class GRNavigator;

// Root of every engine class. It carries no data; it fixes the operations that
// generic code (copying, dependents, navigation) calls through a base pointer.
//
// Copy protocol of every engine class X: a member copy X::XmemberCopy, a copy
// constructor that builds X as its plain constructor does and then member-copies,
// an assignment that member-copies, and vCopy, which assigns from a non-null
// object of the same class. Copying an object onto itself does nothing.
// gr/GRCopy.h declares and defines all but the member copy.
class GRObject {
public:
    GRObject() = default;
    virtual ~GRObject();

    // A large layout makes millions of small objects (nodes, edges, their
    // views, list cells); they come from a size-class allocator that packs
    // them without headers and gives emptied pages back.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept { }

    // Calls vCopy with the same argument.
    virtual void vCopyConstructor(GRObject* other);
    virtual void vCopy(GRObject* other);
    virtual GRSubjectView* pSubjectView();
    // Deletes the object; nodes and digraphs ask their owner instead.
    virtual void discardDependentObject();
    virtual GRNavigator* pNavigator();
    virtual int isCopyDependent();

    // Trace output is switched off: writes nothing and answers 0.
    int fileOutput(const char* fileName, const char* text, const char* mode);
    // Writes the text unchanged; 4 when the stream or the text is missing.
    static int fastFileOutput(std::FILE* stream, const char* text);

protected:
    GRObject(const GRObject&) = default;
    GRObject& operator=(const GRObject&) = default;
};
