/*
 * Keeps a process-wide registry of classes by name and, in each class, a table of methods by
 * selector. The registry owns the classes and has no way to remove one, so pointers to them hold
 * until it is destroyed at exit. Superclass links carry both kinship tests and method lookup
 * upwards. Making an object by name goes through the class's factory, whose result is checked.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Number.h>

namespace pf {

namespace {
using Registry = std::map<std::string, std::unique_ptr<Class>, std::less<>>;

Registry& registry()
{
    static Registry classes;
    return classes;
}
} // namespace

namespace detail {
void wrongReceiver(const Object& receiver, Selector selector)
{
    raise(InvalidArgumentException, "%s cannot perform %s", receiver.className(), selector.name());
}

void wrongArgument(const Object* argument, Selector selector)
{
    raise(InvalidArgumentException, "%s is the wrong kind of argument for %s", argument->className(),
        selector.name());
}

Ref<Object> boxBool(bool value)
{
    return Number::withBool(value);
}
} // namespace detail

Class::Class(std::string name, const Class* superclass, Factory factory)
    : m_name(std::move(name))
    , m_superclass(superclass)
    , m_factory(std::move(factory))
{
}

Class::~Class() = default;

Class& Class::define(std::string name, const Class* superclass, Factory factory)
{
    auto& classes = registry();
    // Tested before anything is allocated, so a duplicate name leaves the registry and the first
    // definition untouched.
    if (classes.contains(name))
        raise(InvalidArgumentException, "A class named %s is already defined", name);
    // The name is copied here because the next statement moves it into the registry's key.
    auto* defined = new Class(name, superclass, std::move(factory));
    classes.emplace(std::move(name), std::unique_ptr<Class>(defined));
    return *defined;
}

Class* Class::named(std::string_view name)
{
    auto& classes = registry();
    auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second.get();
}

std::vector<const Class*> Class::allClasses()
{
    // The registry is an ordered map, so the classes come out sorted by name, not in order of
    // definition.
    std::vector<const Class*> all;
    for (auto& [name, defined] : registry())
        all.push_back(defined.get());
    return all;
}

bool Class::isSubclassOf(const Class& other) const
{
    // The walk starts at this class, so a class counts as a subclass of itself.
    for (const Class* c = this; c; c = c->m_superclass) {
        if (c == &other)
            return true;
    }
    return false;
}

Ref<Object> Class::instantiate() const
{
    if (!m_factory)
        raise(InvalidArgumentException, "Class %s cannot be made by name", m_name);
    Ref<Object> made = m_factory();
    // A class that leaves out PF_CLASS() answers its superclass's class, and would be archived and
    // sent messages as that.
    if (made && &made->objectClass() != this)
        raise(
            InternalInconsistencyException, "Class %s made an object of class %s", m_name, made->className());
    return made;
}

void Class::addMethod(Selector selector, Method method)
{
    // An existing entry is replaced in place, so a selector appears at most once per class and the
    // latest method wins.
    auto found = std::ranges::find(m_methods, selector, &std::pair<Selector, Method>::first);
    if (found != m_methods.end())
        found->second = std::move(method);
    else
        m_methods.emplace_back(selector, std::move(method));
}

const Method* Class::methodFor(Selector selector) const
{
    // The nearest class is searched first, so a method defined here hides an inherited one. Null
    // means that no class up to the root has it.
    for (const Class* c = this; c; c = c->m_superclass) {
        auto found = std::ranges::find(c->m_methods, selector, &std::pair<Selector, Method>::first);
        if (found != c->m_methods.end())
            return &found->second;
    }
    return nullptr;
}

std::vector<Selector> Class::selectors() const
{
    // Lists only what was added to this class; inherited selectors have to be gathered from the
    // superclasses.
    std::vector<Selector> names;
    for (auto& [selector, method] : m_methods)
        names.push_back(selector);
    return names;
}

} // namespace pf
