#pragma once

#include <cstddef>
#include <pf/Forward.h>
#include <pf/Ref.h>
#include <pf/Selector.h>
#include <string>

namespace pf {

namespace detail {
struct WeakLink;
[[noreturn]] void referenceCountFault(const char* what);
} // namespace detail

// The root of every platform object and of every system class derived from the platform's root class.
// The reference count is intrusive and single-threaded: a new object starts with one count, which
// make<T>() or adopt() takes over.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() const
    {
        if (!m_refs)
            detail::referenceCountFault("retained while being destroyed");
        ++m_refs;
    }
    void release() const
    {
        if (!m_refs)
            detail::referenceCountFault("released while being destroyed");
        if (--m_refs)
            return;
        destroy();
    }
    unsigned retainCount() const { return m_refs; }

    // Objects come from mimalloc: reading a document makes and frees hundreds of thousands of small
    // ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept { }

    // The second phase of making an object, sent once by make<T>() after the constructor, where
    // virtual calls reach the most derived class.
    virtual void didInit() { }

    static Class& classObject();
    virtual const Class& objectClass() const;
    const std::string& className() const;
    bool isKindOf(const Class&) const;
    bool isMemberOf(const Class&) const;

    // Identity unless a class compares values; equal objects must answer equal hashes.
    virtual bool isEqual(const Object& other) const;
    virtual std::size_t hash() const;
    // "<ClassName: 0x...>" unless a class prints itself.
    virtual std::string description() const;
    // The value that stands for the object in property-list text (a number's string, a persistent
    // object's archive dictionary); null when the object is written as its description.
    virtual Ref<Object> propertyListRepresentation() const;

    // Archiving through the platform's archiver: write the object's values, and read them back into an
    // object the class's factory made. The defaults raise the invalid-argument exception.
    virtual void encodeWithCoder(Coder&) const;
    virtual void initWithCoder(Coder&);

    // Named messages, answered from the class's method table. Classes that answer every message
    // override both.
    virtual bool respondsTo(Selector) const;
    virtual Ref<Object> perform(Selector, Object* argument1 = nullptr, Object* argument2 = nullptr);

protected:
    Object() = default;
    virtual ~Object();

private:
    template <class T> friend class Weak;
    void destroy() const;
    detail::WeakLink* weakLink() const;

    mutable unsigned m_refs{1};
    mutable detail::WeakLink* m_weakLink{nullptr};
};

// Declares a class's class object and answers it as every instance's class, in one line of the class
// body: `PF_CLASS();`. The class's source defines classObject(), in one line where it can
// (PF_DEFINE_CLASS, pf/Class.h). A class that leaves it out answers its superclass's class, and
// Class::instantiate refuses to make it.
#define PF_CLASS()                                                                                           \
    const ::pf::Class& objectClass() const override                                                          \
    {                                                                                                        \
        return classObject();                                                                                \
    }                                                                                                        \
    static ::pf::Class& classObject()

// Equality of possibly null objects: two nulls are equal.
bool isEqual(const Object* a, const Object* b);

template <class T> T* dynamicCast(Object* object)
{
    return dynamic_cast<T*>(object);
}
template <class T> const T* dynamicCast(const Object* object)
{
    return dynamic_cast<const T*>(object);
}
// Keeps the object alive: the answer owns it.
template <class T, class U> Ref<T> dynamicCast(const Ref<U>& object)
{
    return Ref<T>(dynamic_cast<T*>(object.get()));
}

} // namespace pf
