#pragma once

#include <map>
#include <pf/Class.h>
#include <string>
#include <vector>

// Debugging aids that list what the class registry knows of an object's class and its superclasses.
// C++ keeps no list of a class's member variables, and a category's methods join the table of the
// class they extend, so these answer what the registry can truthfully tell: the named methods each
// class answers, each counted as the class's own.

// Instance variables as "class: name, type, offset", the class's own first. C++ keeps no such list,
// so the answer is empty for every object.
std::vector<std::string> instanceVariables(const pf::Object&);

// Method descriptions "-[Class selector]" of the named methods of the object's class and each
// superclass, under the name of the class that defines them, each with its implementation. Kind 0
// answers every method, kind 1 the classes' own methods and kind 2 those that categories added; a
// category's methods are counted as the class's own, so kind 2 answers nothing. The classes
// themselves answer no named methods, so the class-side form is always empty.
using MethodImplementations = std::map<std::string, const pf::Method*>;
MethodImplementations implementationsFor(const pf::Object&, int kind);
MethodImplementations implementationsFor(const pf::Class&, int kind);

// The implementation of the selector in the nearest class, from the object's class up, that has it;
// null when none has.
const pf::Method* baseMethodForCategorySelector(const pf::Object&, pf::Selector);

inline MethodImplementations methodImplementations(const pf::Object& object)
{
    return implementationsFor(object, 0);
}
inline MethodImplementations baseMethodImplementations(const pf::Object& object)
{
    return implementationsFor(object, 1);
}
inline MethodImplementations categoryMethodImplementations(const pf::Object& object)
{
    return implementationsFor(object, 2);
}
