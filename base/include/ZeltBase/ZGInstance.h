#pragma once

#include <functional>
#include <memory>
#include <memory_resource>
#include <pf/Class.h>
#include <pf/Forward.h>
#include <string_view>

// One shared instance per class, kept for the life of the process in a table keyed by class. Each
// class has its own: a subclass's instance is another object than its superclass's.

// Makes the object the shared instance of the class, replacing (and releasing) any earlier one.
void setInstance(const pf::Class&, pf::Object& instance);
// Whether the class has a shared instance yet. A class with an instance rule never has one here.
bool instanceExists(const pf::Class&);
// The class's shared instance: the answer of its instance rule when it or a superclass has one,
// else the table's entry, made by the class's factory on first request. A class that cannot be
// made by name raises the invalid-argument exception.
pf::Object& instance(const pf::Class&);
template <class T> T& instance()
{
    return dynamic_cast<T&>(instance(T::classObject()));
}
// The shared instance of the class of that name; null for a null or unknown name, or a class that
// neither has an instance rule nor can be made by name.
pf::Object* instanceForClassName(const char* name);

// Classes that answer their shared instance by a rule of their own (the application delegate base
// answers the application's delegate) install it here; the rule holds for their subclasses too.
using InstanceRule = std::function<pf::Object*()>;
void setInstanceRule(const pf::Class&, InstanceRule);

// Memory zones for long-lived objects. The static zone is shared by every class and lives for the
// whole process; a new zone belongs to its caller. Both pool blocks of up to a page and reuse what is
// freed.
std::pmr::memory_resource& staticZone();
std::unique_ptr<std::pmr::memory_resource> newZone();

// A tag any object can be asked for: a view's or a menu item's own, -1 for everything else.
int tag(const pf::Object&);
