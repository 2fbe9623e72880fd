#include <ZeltBase/Debug.h>
#include <pf/Format.h>

std::vector<std::string> instanceVariables(const pf::Object&)
{
    return {};
}

MethodImplementations implementationsFor(const pf::Object& object, int kind)
{
    MethodImplementations found;
    // Every method in the registry is its class's own: the base list is the only list.
    if (kind == 2)
        return found;
    for (const pf::Class* c = &object.objectClass(); c; c = c->superclass())
        for (pf::Selector selector : c->selectors())
            found.emplace(pf::format("-[%s %s]", c->name(), selector.name()), c->methodFor(selector));
    return found;
}

MethodImplementations implementationsFor(const pf::Class&, int)
{
    return {};
}

const pf::Method* baseMethodForCategorySelector(const pf::Object& object, pf::Selector selector)
{
    return object.objectClass().methodFor(selector);
}
