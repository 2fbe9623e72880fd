#pragma once

#include <new>
#include <stdexcept>

// The shapes most plain functions share, written once. Each macro defines
// an `extern "C"` function, so it stands inside an `extern "C"` block. A null
// object changes nothing and answers the default the function documents.

// `setName` and `getName` over one overloaded member, `member(value)` and
// `member()`; both answer `fallback` for a null object.
#define GR_PLAIN_SETTING(Type, Class, Name, member, fallback)                                                \
    Type set##Name(Class* object, Type value)                                                                \
    {                                                                                                        \
        return object ? object->member(value) : (fallback);                                                  \
    }                                                                                                        \
    Type get##Name(Class* object)                                                                            \
    {                                                                                                        \
        return object ? object->member() : (fallback);                                                       \
    }

// `function`, answering `member()`, or `fallback` for a null object.
#define GR_PLAIN_GETTER(Type, Class, function, member, fallback)                                             \
    Type function(Class* object)                                                                             \
    {                                                                                                        \
        return object ? object->member() : (fallback);                                                       \
    }

// `function`, calling `member()`; nothing for a null object.
#define GR_PLAIN_ACTION(Class, function, member)                                                             \
    void function(Class* object)                                                                             \
    {                                                                                                        \
        if (object)                                                                                          \
            object->member();                                                                                \
    }

// `function`, calling `member(a, b)` with two coordinates and answering the
// object itself, so calls chain; nothing for a null object.
#define GR_PLAIN_CHAINED_XY(Class, function, member, a, b)                                                   \
    Class* function(Class* object, long a, long b)                                                           \
    {                                                                                                        \
        if (object)                                                                                          \
            object->member(a, b);                                                                            \
        return object;                                                                                       \
    }

// `newName`, making a `Class` with its default constructor, and
// `deleteName`, deleting one (a null object is nothing to delete).
#define GR_PLAIN_NEW_DELETE(Class, Name)                                                                     \
    Class* new##Name(void)                                                                                   \
    {                                                                                                        \
        return new Class;                                                                                    \
    }                                                                                                        \
    void delete##Name(Class* object)                                                                         \
    {                                                                                                        \
        delete object;                                                                                       \
    }

// `ClassVCopy`, copying `source` into the object; nothing for a null object.
#define GR_PLAIN_VCOPY(Class)                                                                                \
    void Class##VCopy(Class* object, Class* source)                                                          \
    {                                                                                                        \
        if (object)                                                                                          \
            object->vCopy(source);                                                                           \
    }

// `function`, the factory of a style view the style registry calls.
#define GR_PLAIN_NEW_VIEW(Class, function)                                                                   \
    Class* function(GRSharedView* shared)                                                                    \
    {                                                                                                        \
        return new Class(shared);                                                                            \
    }

// `ClassCastDown`: a pointer C callers keep untyped, given back its class
// unchecked.
#define GR_PLAIN_CAST_DOWN(Class)                                                                            \
    Class* Class##CastDown(void* pointer)                                                                    \
    {                                                                                                        \
        return static_cast<Class*>(pointer);                                                                 \
    }

// `operation()`, or `noMemory` when memory runs out part way: the plain
// functions must not unwind into a C caller, which cannot catch.
template <class Operation> int answeringNoMemory(int noMemory, Operation&& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return noMemory;
    } catch (const std::length_error&) {
        return noMemory;
    }
}
