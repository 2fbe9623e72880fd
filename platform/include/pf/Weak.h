#pragma once

#include <pf/Object.h>
#include <utility>

namespace pf {

namespace detail {
// Shared by an object and its weak pointers; the object clears the target before it is destroyed.
struct WeakLink {
    Object* target{nullptr};
    unsigned refs{1};
};
void releaseWeakLink(WeakLink*);
} // namespace detail

// A non-owning pointer that reads null once its target has been released for the last time.
template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) { }
    Weak(T* object) { reset(object); }
    Weak(const Ref<T>& object) { reset(object.get()); }
    Weak(const Weak& other)
        : m_link(other.m_link)
    {
        if (m_link)
            ++m_link->refs;
    }
    Weak(Weak&& other) noexcept
        : m_link(std::exchange(other.m_link, nullptr))
    {
    }
    ~Weak() { detail::releaseWeakLink(m_link); }

    Weak& operator=(Weak other) noexcept
    {
        std::swap(m_link, other.m_link);
        return *this;
    }
    Weak& operator=(T* object)
    {
        reset(object);
        return *this;
    }

    T* get() const { return m_link && m_link->target ? static_cast<T*>(m_link->target) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Ref<T> strong() const { return Ref<T>(get()); }

private:
    void reset(T* object)
    {
        detail::WeakLink* link = nullptr;
        if (object) {
            link = static_cast<const Object*>(object)->weakLink();
            ++link->refs;
        }
        detail::releaseWeakLink(m_link);
        m_link = link;
    }

    detail::WeakLink* m_link{nullptr};
};

} // namespace pf
