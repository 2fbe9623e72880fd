/*
 * Helpers over the platform's collections, strings and classes that keep no state between calls.
 * The shallow copies share their elements with the source, and an immutable container stands as
 * its own copy. Messaging and moving hold their own references to the elements, so that a release
 * by the array can't end one midway.
 */
#include <ZeltBase/Additions.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Set.h>
#include <pf/String.h>
#include <vector>

void makeObjectsPerformIfPossible(
    const pf::Array& array, pf::Selector selector, pf::Object* argument1, pf::Object* argument2)
{
    // A snapshot: a message may change the array or release its elements.
    std::vector<pf::Ref<pf::Object>> elements = array.objects();
    for (auto& element : elements) {
        if (element->respondsTo(selector))
            element->perform(selector, argument1, argument2);
    }
}

pf::Ref<pf::Array> shallowCopy(const pf::Array& array)
{
    if (!dynamic_cast<const pf::MutableArray*>(&array))
        return pf::Ref<pf::Array>(const_cast<pf::Array*>(&array));
    return pf::Array::make(array.objects());
}

pf::Ref<pf::Set> shallowCopy(const pf::Set& set)
{
    if (!dynamic_cast<const pf::MutableSet*>(&set))
        return pf::Ref<pf::Set>(const_cast<pf::Set*>(&set));
    return pf::Set::withSet(set);
}

void moveObject(pf::MutableArray& array, pf::Object& object, std::size_t index)
{
    std::size_t from = array.indexOfObject(object);
    std::size_t count = array.count();
    if (from == pf::NotFound)
        pf::raise(pf::RangeException, "%@ is not an element of the array", object);
    // Checked before the removal, so that a bad index loses nothing.
    if (index > count)
        pf::raise(
            pf::RangeException, "Index %zu is beyond the end of an array of %zu elements", index, count);
    if (from == index)
        return;
    pf::Ref protect{object};
    array.removeObjectAtIndex(from);
    // The index is the final position: moving A to 2 in [A, B, C] gives [B, C, A]. An index of 3,
    // the count, is taken as 2, since the removal left two elements.
    array.insertObject(protect, index == count ? count - 1 : index);
}

void replaceAllSubstrings(pf::MutableString& string, std::string_view target, std::string_view replacement)
{
    // An empty target matches everywhere, and with an empty replacement the position would never
    // advance.
    if (target.empty())
        return;
    std::size_t position = 0;
    while ((position = string.find(target, position)) != std::string::npos) {
        string.replaceCharacters(position, target.size(), replacement);
        // Skips the inserted text, so that replacing "a" by "aa" ends.
        position += replacement.size();
    }
}

bool isClassKindOf(const pf::Class& receiver, const pf::Class& other)
{
    return receiver.isSubclassOf(other);
}
