#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace pf {

struct AdoptTag { };

// The owning pointer: it retains what it holds and releases it when it lets go. It may be null.
// A raw pointer or a reference retains; only adopt() takes over the count a new object starts with.
template <class T> class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) { }
    Ref(T* object)
        : m_ptr(object)
    {
        if (m_ptr)
            m_ptr->retain();
    }
    Ref(T& object)
        : m_ptr(&object)
    {
        m_ptr->retain();
    }
    Ref(T* object, AdoptTag)
        : m_ptr(object)
    {
    }
    Ref(const Ref& other)
        : Ref(other.m_ptr)
    {
    }
    Ref(Ref&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr))
    {
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.get())
    {
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept
        : m_ptr(other.leakRef())
    {
    }
    ~Ref()
    {
        if (m_ptr)
            m_ptr->release();
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    // Hands the count to the caller, who must release it.
    [[nodiscard]] T* leakRef() { return std::exchange(m_ptr, nullptr); }

    template <class U> friend bool operator==(const Ref& a, const Ref<U>& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.m_ptr; }

private:
    T* m_ptr{nullptr};
};

template <class T> Ref<T> adopt(T* object)
{
    return Ref<T>(object, AdoptTag{});
}

// Makes an object and adopts its first count. The second phase, didInit(), runs after construction,
// so that it can call virtual methods that subclasses override.
template <class T, class... Args> Ref<T> make(Args&&... args)
{
    Ref<T> object = adopt(new T(std::forward<Args>(args)...));
    object->didInit();
    return object;
}

} // namespace pf

template <class T> struct std::hash<pf::Ref<T>> {
    std::size_t operator()(const pf::Ref<T>& ref) const noexcept { return std::hash<T*>()(ref.get()); }
};
