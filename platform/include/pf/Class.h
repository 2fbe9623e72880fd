#pragma once

#include <functional>
#include <memory>
#include <pf/Object.h>
#include <pf/Selector.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pf {

// A named method: the receiver and up to two object arguments (null for those not given).
using Method = std::function<Ref<Object>(Object& receiver, Object* argument1, Object* argument2)>;

namespace detail {
[[noreturn]] void wrongReceiver(const Object&, Selector);
[[noreturn]] void wrongArgument(const Object*, Selector);
Ref<Object> boxBool(bool);

template <class A> A castArgument(Object* argument, Selector selector)
{
    static_assert(std::is_pointer_v<A>, "named methods take object pointers");
    using Target = std::remove_pointer_t<A>;
    if (!argument)
        return nullptr;
    auto* cast = dynamic_cast<Target*>(argument);
    if (!cast)
        wrongArgument(argument, selector);
    return cast;
}

template <class R> Ref<Object> box(R&& result)
{
    using Plain = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<Plain, bool>)
        return boxBool(result);
    else
        return Ref<Object>(std::forward<R>(result));
}

template <class T, class F, class... A> Method bind(Selector selector, F function)
{
    return [selector, function](Object& receiver, Object* argument1, Object* argument2) -> Ref<Object> {
        auto* self = dynamic_cast<T*>(&receiver);
        if (!self)
            wrongReceiver(receiver, selector);
        Object* given[] = {argument1, argument2};
        auto call = [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            return (self->*function)(castArgument<A>(given[I], selector)...);
        };
        using R = decltype(call(std::index_sequence_for<A...>{}));
        if constexpr (std::is_void_v<R>) {
            call(std::index_sequence_for<A...>{});
            return nullptr;
        } else {
            return box(call(std::index_sequence_for<A...>{}));
        }
    };
}
} // namespace detail

// A class object: name, superclass, a factory where the class can be made by name, a version for
// archives, and the table of named methods. Every class is defined once, in one registry, and is
// found there by name. Classes never go away.
class Class {
public:
    using Factory = std::function<Ref<Object>()>;

    // Raises the invalid-argument exception when the name is taken.
    static Class& define(std::string name, const Class* superclass, Factory factory = {});
    // Gives the class a factory when T can be default-constructed from here.
    template <class T> static Class& define(std::string name, const Class& superclass)
    {
        Factory factory;
        if constexpr (requires { new T(); } && !std::is_abstract_v<T>)
            factory = [] { return Ref<Object>(make<T>()); };
        return define(std::move(name), &superclass, std::move(factory));
    }
    // nullptr when no class of that name is defined.
    static Class* named(std::string_view name);
    // Every defined class, sorted by name.
    static std::vector<const Class*> allClasses();

    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const std::string& name() const { return m_name; }
    const Class* superclass() const { return m_superclass; }
    // The class itself or one of its descendants.
    bool isSubclassOf(const Class& other) const;

    bool canInstantiate() const { return static_cast<bool>(m_factory); }
    void setFactory(Factory factory) { m_factory = std::move(factory); }
    // Raises the invalid-argument exception for a class without a factory.
    Ref<Object> instantiate() const;

    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

    // Adds or replaces a named method; a category adds its methods to another library's class here.
    void addMethod(Selector, Method);
    template <class T, class R, class... A> void addMethod(Selector selector, R (T::*function)(A...))
    {
        static_assert(sizeof...(A) <= 2, "named methods take at most two arguments");
        addMethod(selector, detail::bind<T, decltype(function), A...>(selector, function));
    }
    template <class T, class R, class... A> void addMethod(Selector selector, R (T::*function)(A...) const)
    {
        static_assert(sizeof...(A) <= 2, "named methods take at most two arguments");
        addMethod(selector, detail::bind<T, decltype(function), A...>(selector, function));
    }

    // Adds the setter by which an interface file connects an outlet ("setFillWell:" for "fillWell"):
    // the member keeps the destination when it is a T and is cleared otherwise.
    //
    //     c.addOutlet("fillWell", &ZCIFillInspector::m_fillWell);
    template <class C, class T> void addOutlet(std::string_view name, Ref<T> C::*outlet)
    {
        Selector selector = Selector::setterFor(name);
        addMethod(
            selector, [selector, outlet](Object& receiver, Object* destination, Object*) -> Ref<Object> {
                auto* self = dynamic_cast<C*>(&receiver);
                if (!self)
                    detail::wrongReceiver(receiver, selector);
                self->*outlet = dynamic_cast<T*>(destination);
                return nullptr;
            });
    }

    // The method for the selector, from this class or the nearest superclass that has one.
    const Method* methodFor(Selector) const;
    bool instancesRespondTo(Selector selector) const { return methodFor(selector); }
    // This class's own selectors, in the order they were added.
    std::vector<Selector> selectors() const;

private:
    Class(std::string name, const Class* superclass, Factory factory);
    friend struct std::default_delete<Class>;
    ~Class();

    std::string m_name;
    const Class* m_superclass;
    Factory m_factory;
    int m_version{0};
    std::vector<std::pair<Selector, Method>> m_methods;
};

} // namespace pf

// Defines T::classObject() in T's source in one line, with the factory Class::define<T> gives (make<T>()
// where T's default constructor is public):
//
//     PF_DEFINE_CLASS(ZCGrid, ZGObject);
//     PF_DEFINE_NAMED_CLASS(Box, "BenchBox", ZCGraphic);   // registered under another name
//     PF_DEFINE_CLASS_WITHOUT_FACTORY(Font, Object);       // never made by name
//
// A class that adds named methods or outlets, sets its version, or is made otherwise (a constructor
// only make<T> may call) writes its classObject() out: a function-local static that calls
// Class::define and adds to the class.
#define PF_DEFINE_NAMED_CLASS(T, name, Superclass)                                                           \
    ::pf::Class& T::classObject()                                                                            \
    {                                                                                                        \
        static ::pf::Class& defined = ::pf::Class::define<T>(name, Superclass::classObject());               \
        return defined;                                                                                      \
    }
#define PF_DEFINE_CLASS(T, Superclass) PF_DEFINE_NAMED_CLASS(T, #T, Superclass)
#define PF_DEFINE_CLASS_WITHOUT_FACTORY(T, Superclass)                                                       \
    ::pf::Class& T::classObject()                                                                            \
    {                                                                                                        \
        static ::pf::Class& defined = ::pf::Class::define(#T, &Superclass::classObject());                   \
        return defined;                                                                                      \
    }
