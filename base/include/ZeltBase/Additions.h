#pragma once

#include <cstddef>
#include <pf/Forward.h>
#include <pf/Log.h>
#include <pf/Ref.h>
#include <pf/Selector.h>
#include <string_view>

// Sends the named method, with the arguments, to every element that responds to it, in the array's
// order; the others are skipped.
void makeObjectsPerformIfPossible(
    const pf::Array&, pf::Selector, pf::Object* argument1 = nullptr, pf::Object* argument2 = nullptr);

// An immutable collection is its own copy; a mutable one answers a new immutable collection that
// shares its elements.
pf::Ref<pf::Array> shallowCopy(const pf::Array&);
pf::Ref<pf::Set> shallowCopy(const pf::Set&);

// Moves an element (found by equality) to the index, counted in the array without it: 0 moves it
// to the front, the count (or the count less one) to the end. An object that is not an element, or
// an index past the count, raises the range exception and leaves the array as it was.
void moveObject(pf::MutableArray&, pf::Object&, std::size_t index);

// Replaces every occurrence of the target, compared literally, from the front; replacements are
// not searched again. An empty target changes nothing.
void replaceAllSubstrings(pf::MutableString&, std::string_view target, std::string_view replacement);

// Whether the class is the other one or inherits from it.
bool isClassKindOf(const pf::Class&, const pf::Class& other);

// Logs a printf-style message.
template <class... Args> void error(std::string_view format, const Args&... arguments)
{
    pf::log(format, arguments...);
}
