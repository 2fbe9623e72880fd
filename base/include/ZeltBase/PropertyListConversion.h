#pragma once

#include <pf/Forward.h>
#include <pf/Ref.h>

// Turns a tree of collections that may hold persistent objects, numbers, strings and data into a
// pure property list of strings, data, arrays and dictionaries, so that it can be stored as text.
// Strings and data answer themselves; a number answers its string; a persistent object (any object
// with a property-list representation) answers its archive dictionary, itself converted. A
// collection whose elements all convert to themselves (or to equal objects) answers itself,
// uncopied; otherwise a new immutable array, or a new dictionary of the receiver's class, with the
// converted elements in the same order. An object that cannot be converted, and a tree that nests
// deeper than the property-list writer takes (or holds itself), raise the invalid-argument exception.
pf::Ref<pf::Object> asPropertyList(const pf::Object&);
pf::Ref<pf::Array> asPropertyList(const pf::Array&);
pf::Ref<pf::Dictionary> asPropertyList(const pf::Dictionary&);
