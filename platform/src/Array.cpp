/*
 * Implements an ordered list of shared object references and its mutable subclass, which edits the
 * same underlying vector. Elements are never null: the constructor and the adding, inserting and
 * replacing methods check for it, so comparisons can dereference elements without testing.
 * Releasing an element can run other code, so several edits hold on to what they remove until the
 * list is consistent again. Copies are shallow: they share the elements.
 */
#include <algorithm>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>

namespace pf {

namespace {
void checkNotNull(const Ref<Object>& object)
{
    if (!object)
        raise(InvalidArgumentException, "Attempt to insert a null object into an array");
}

// Reports a half-open range, so count itself is outside it.
[[noreturn]] void outOfRange(std::size_t index, std::size_t count)
{
    raise(RangeException, "Index %zu beyond bounds [0 .. %zu)", index, count);
}
} // namespace

Array::Array(std::vector<Ref<Object>> objects)
    : m_objects(std::move(objects))
{
    std::ranges::for_each(m_objects, checkNotNull);
}

Ref<Array> Array::make(std::vector<Ref<Object>> objects)
{
    return pf::make<Array>(std::move(objects));
}

Ref<Array> Array::make(std::initializer_list<Ref<Object>> objects)
{
    return pf::make<Array>(std::vector<Ref<Object>>(objects));
}

// The static makes the definition happen once, on the first call. Asking for the superclass as an
// argument ensures that one is defined first.
Class& Array::classObject()
{
    static Class& defined = Class::define("Array", &Object::classObject(), [] { return Array::make(); });
    return defined;
}

Object* Array::objectAtIndex(std::size_t index) const
{
    if (index >= m_objects.size())
        outOfRange(index, m_objects.size());
    return m_objects[index].get();
}

// Returns the first match. Identity is tested first, which spares the call to isEqual when the
// very same object is found.
std::size_t Array::indexOfObject(const Object& object) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].get() == &object || m_objects[i]->isEqual(object))
            return i;
    }
    return NotFound;
}

std::size_t Array::indexOfObjectIdenticalTo(const Object* object) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].get() == object)
            return i;
    }
    return NotFound;
}

// Joins into a separate vector, so neither source changes and passing the array itself works. The
// result is an immutable Array even when called on a mutable one.
Ref<Array> Array::arrayByAddingObjectsFromArray(const Array& other) const
{
    std::vector<Ref<Object>> joined = m_objects;
    joined.insert(joined.end(), other.m_objects.begin(), other.m_objects.end());
    return make(std::move(joined));
}

// Elements added during the loop are not messaged, and those removed meanwhile still are, kept
// alive by the copied references.
void Array::makeObjectsPerform(Selector selector, Object* argument1, Object* argument2) const
{
    // A copy: a receiver may change the array it was reached through.
    auto receivers = m_objects;
    for (auto& object : receivers)
        object->perform(selector, argument1, argument2);
}

// Equal means the same length and equal elements in the same order. The cast accepts subclasses,
// so an Array can equal a MutableArray.
bool Array::isEqual(const Object& other) const
{
    if (this == &other)
        return true;
    auto* array = dynamic_cast<const Array*>(&other);
    if (!array || array->count() != count())
        return false;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (!pf::isEqual(m_objects[i].get(), array->m_objects[i].get()))
            return false;
    }
    return true;
}

std::string Array::description() const
{
    return propertyListText(*this);
}

Ref<MutableArray> MutableArray::make(std::vector<Ref<Object>> objects)
{
    return pf::make<MutableArray>(std::move(objects));
}

// Reserves room only; the new array still has a count of 0.
Ref<MutableArray> MutableArray::withCapacity(std::size_t capacity)
{
    auto array = make();
    array->m_objects.reserve(capacity);
    return array;
}

Class& MutableArray::classObject()
{
    static Class& defined
        = Class::define("MutableArray", &Array::classObject(), [] { return MutableArray::make(); });
    return defined;
}

void MutableArray::addObject(Ref<Object> object)
{
    checkNotNull(object);
    m_objects.push_back(std::move(object));
}

void MutableArray::insertObject(Ref<Object> object, std::size_t index)
{
    // An index equal to the count is allowed and appends. The reported bound is therefore one
    // higher: with 3 elements, index 5 gives "[0 .. 4)".
    checkNotNull(object);
    if (index > m_objects.size())
        outOfRange(index, m_objects.size() + 1);
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

void MutableArray::replaceObjectAtIndex(std::size_t index, Ref<Object> object)
{
    checkNotNull(object);
    if (index >= m_objects.size())
        outOfRange(index, m_objects.size());
    m_objects[index] = std::move(object);
}

void MutableArray::removeObjectAtIndex(std::size_t index)
{
    if (index >= m_objects.size())
        outOfRange(index, m_objects.size());
    // The element may own the caller's last reference to this array; let it go after the erase.
    Ref<Object> removed = std::move(m_objects[index]);
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
}

// Removes every element that is identical or equal to the object, not just the first.
void MutableArray::removeObject(const Object& object)
{
    // The argument may itself be an element that only this array owns, and it is still needed for
    // the remaining comparisons.
    Ref<Object> keep{const_cast<Object&>(object)};
    std::vector<Ref<Object>> removed;
    std::erase_if(m_objects, [&](Ref<Object>& element) {
        if (element.get() != &object && !element->isEqual(object))
            return false;
        // Copied, not moved, since erase_if must find its elements unchanged by the test. The
        // copies put off destruction until the erase has finished.
        removed.push_back(element);
        return true;
    });
}

void MutableArray::removeObjectIdenticalTo(const Object* object)
{
    // Keeps the object alive until the erase is over, so its destructor cannot run while elements
    // are being shifted.
    Ref<Object> keep{const_cast<Object*>(object)};
    std::erase_if(m_objects, [&](const Ref<Object>& element) { return element.get() == object; });
}

void MutableArray::removeLastObject()
{
    if (m_objects.empty())
        raise(RangeException, "Cannot remove the last object of an empty array");
    // Held until after pop_back, so the element is released when the array no longer contains it.
    Ref<Object> removed = std::move(m_objects.back());
    m_objects.pop_back();
}

void MutableArray::addObjectsFromArray(const Array& other)
{
    // Copied first because other may be this array, and inserting a vector's own range into itself
    // is not allowed. Adding [a, b] to itself gives [a, b, a, b].
    auto added = other.objects();
    m_objects.insert(m_objects.end(), added.begin(), added.end());
}

void MutableArray::setArray(const Array& other)
{
    auto copy = other.objects();
    // After the swap the local holds the old elements, which are released on return, when the new
    // contents are already in place.
    m_objects.swap(copy);
}

// Both indexes are checked before anything moves, so a bad one leaves the order untouched.
void MutableArray::exchangeObjects(std::size_t index1, std::size_t index2)
{
    if (index1 >= m_objects.size())
        outOfRange(index1, m_objects.size());
    if (index2 >= m_objects.size())
        outOfRange(index2, m_objects.size());
    std::swap(m_objects[index1], m_objects[index2]);
}

// Elements that neither come before the other keep their present order. The function must be a
// strict ordering, like < and not <=.
void MutableArray::sort(const std::function<bool(const Object&, const Object&)>& before)
{
    std::ranges::stable_sort(
        m_objects, [&](const Ref<Object>& a, const Ref<Object>& b) { return before(*a, *b); });
}

// An immutable array can stand for its own copy, so this just adds a reference.
Ref<Array> Array::copy() const
{
    return Ref<Array>(const_cast<Array*>(this));
}

Ref<MutableArray> Array::mutableCopy() const
{
    return MutableArray::make(m_objects);
}

// Must build a new array, unlike Array::copy: sharing this one would let later edits show through
// in the copy.
Ref<Array> MutableArray::copy() const
{
    return Array::make(m_objects);
}

} // namespace pf
