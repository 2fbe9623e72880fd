#pragma once

#include <type_traits>

class GRObject;

// The common body of `vCopy`: every member of `other`, an object of the same
// class, assigned over this one's. Classes that own lists or views copy by hand.
template <class T> void assignFrom(T& self, GRObject* other)
{
    if (other)
        self = *static_cast<T*>(other);
}

// The copy protocol of engine class X, declared in its body: the copy
// constructor, the assignment, vCopy and the member copy XmemberCopy, which
// assigns the base part and then X's own members and is written by hand.
#define GR_COPY_PROTOCOL(X) GR_COPY_PROTOCOL_FROM(X, const X&)
// The same for a class whose copy adjusts its source as well (views, digraphs).
#define GR_COPY_PROTOCOL_FROM(X, Source)                                                                     \
    X(Source other);                                                                                         \
    X& operator=(Source other);                                                                              \
    void vCopy(GRObject* other) override;                                                                    \
    void X##memberCopy(Source other)

// Defines X's copy constructor, assignment and vCopy. `plain` is the base
// initialiser of X's plain constructor: a copy is built as that constructor
// builds it (not by copying the base), then member-copied.
#define GR_COPY_DEFINE(X, plain) GR_COPY_DEFINE_FROM(X, const X&, plain)
#define GR_COPY_DEFINE_FROM(X, Source, plain)                                                                \
    X::X(Source other)                                                                                       \
        : plain                                                                                              \
    {                                                                                                        \
        X##memberCopy(other);                                                                                \
    }                                                                                                        \
    GR_ASSIGN_DEFINE_FROM(X, Source)

// Defines X's copy protocol for a class with no state of its own to copy:
// its copy constructor and assignment are the defaults, its member copy
// has nothing to do.
#define GR_COPY_DEFINE_DEFAULT(X)                                                                            \
    X::X(const X&) = default;                                                                                \
    X& X::operator=(const X&) = default;                                                                     \
    void X::vCopy(GRObject* other)                                                                           \
    {                                                                                                        \
        assignFrom(*this, other);                                                                            \
    }                                                                                                        \
    void X::X##memberCopy(const X&)                                                                          \
    {                                                                                                        \
    }                                                                                                        \
    static_assert(std::is_base_of_v<GRObject, X>, #X " is an engine class")

// Defines X's assignment and vCopy, for a class whose copy constructor does
// more than the plain construction and is written out by hand.
#define GR_ASSIGN_DEFINE(X) GR_ASSIGN_DEFINE_FROM(X, const X&)
#define GR_ASSIGN_DEFINE_FROM(X, Source)                                                                     \
    X& X::operator=(Source other)                                                                            \
    {                                                                                                        \
        X##memberCopy(other);                                                                                \
        return *this;                                                                                        \
    }                                                                                                        \
    void X::vCopy(GRObject* other)                                                                           \
    {                                                                                                        \
        assignFrom(*this, other);                                                                            \
    }                                                                                                        \
    static_assert(std::is_base_of_v<GRObject, X>, #X " is an engine class")
