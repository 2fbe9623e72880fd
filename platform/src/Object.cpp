#include <cstdio>
#include <cstdlib>
#include <mimalloc.h>
#include <new>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Format.h>
#include <pf/Object.h>
#include <pf/Weak.h>
#include <utility>

namespace pf {

namespace detail {
void referenceCountFault(const char* what)
{
    std::fprintf(stderr, "pf::Object %s\n", what);
    std::abort();
}

void releaseWeakLink(WeakLink* link)
{
    if (link && !--link->refs)
        delete link;
}
} // namespace detail

#if defined(__SANITIZE_ADDRESS__)
#define PF_OBJECTS_ON_GLOBAL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PF_OBJECTS_ON_GLOBAL_HEAP 1
#endif
#endif

#ifndef PF_OBJECTS_ON_GLOBAL_HEAP
namespace {
// A document read after another wants the pages the first one freed: they go back to the system a
// second after they empty, not at once. Settings in the environment win.
bool tuneAllocator()
{
    mi_option_set_default(mi_option_decommit_delay, 1000);
    return true;
}
} // namespace
#endif

// Under the address sanitizer every object is a block of the global heap, so that it still sees
// each use after free.
void* Object::operator new(std::size_t size)
{
#ifdef PF_OBJECTS_ON_GLOBAL_HEAP
    return ::operator new(size);
#else
    [[maybe_unused]] static const bool tuned = tuneAllocator();
    return mi_new(size);
#endif
}

void Object::operator delete(void* object, std::size_t size) noexcept
{
#ifdef PF_OBJECTS_ON_GLOBAL_HEAP
    static_cast<void>(size);
    ::operator delete(object);
#else
    mi_free_size(object, size);
#endif
}

Object::~Object()
{
    // Objects that were not released to their end (members, the stack) still clear their weak links.
    if (m_weakLink) {
        m_weakLink->target = nullptr;
        detail::releaseWeakLink(std::exchange(m_weakLink, nullptr));
    }
}

void Object::destroy() const
{
    if (m_weakLink) {
        // Weak pointers read null before any destructor runs.
        m_weakLink->target = nullptr;
        detail::releaseWeakLink(std::exchange(m_weakLink, nullptr));
    }
    delete this;
}

detail::WeakLink* Object::weakLink() const
{
    if (!m_weakLink)
        m_weakLink = new detail::WeakLink{const_cast<Object*>(this), 1};
    return m_weakLink;
}

Class& Object::classObject()
{
    static Class& defined = Class::define("Object", nullptr);
    return defined;
}

const Class& Object::objectClass() const
{
    return classObject();
}

const std::string& Object::className() const
{
    return objectClass().name();
}

bool Object::isKindOf(const Class& other) const
{
    return objectClass().isSubclassOf(other);
}

bool Object::isMemberOf(const Class& other) const
{
    return &objectClass() == &other;
}

bool Object::isEqual(const Object& other) const
{
    return this == &other;
}

std::size_t Object::hash() const
{
    return std::hash<const void*>()(this);
}

std::string Object::description() const
{
    return pf::format("<%s: %p>", className(), static_cast<const void*>(this));
}

Ref<Object> Object::propertyListRepresentation() const
{
    return nullptr;
}

void Object::encodeWithCoder(Coder&) const
{
    raise(InvalidArgumentException, "Objects of class %s cannot be archived", className());
}

void Object::initWithCoder(Coder&)
{
    raise(InvalidArgumentException, "Objects of class %s cannot be unarchived", className());
}

bool Object::respondsTo(Selector selector) const
{
    return objectClass().methodFor(selector);
}

Ref<Object> Object::perform(Selector selector, Object* argument1, Object* argument2)
{
    const Method* method = objectClass().methodFor(selector);
    if (!method)
        raise(InvalidArgumentException, "%s does not respond to %s", className(), selector.name());
    // The method may release the last other reference to the receiver.
    Ref protect{*this};
    return (*method)(*this, argument1, argument2);
}

bool isEqual(const Object* a, const Object* b)
{
    if (a == b)
        return true;
    return a && b && a->isEqual(*b);
}

} // namespace pf
