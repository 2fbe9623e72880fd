/*
 * Keeps distinct objects in a vector, which owns them in order of insertion, beside a hash index
 * of plain pointers that finds them quickly. The two must hold the same members, so add, remove
 * and clear change both. Membership rests on hash and isEqual together. The mutable set builds its
 * public operations on these three.
 */
#include <algorithm>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/Set.h>
#include <unordered_map>

namespace pf {

// Members by hash, for membership tests in constant time.
struct Set::Index {
    // The pointers are kept valid by the references in m_objects. It is a multimap because unequal
    // objects may share a hash.
    std::unordered_multimap<std::size_t, Object*> members;
};

Set::Set()
    : m_index(std::make_unique<Index>())
{
}

Set::~Set() = default;

Ref<Set> Set::make(const std::vector<Ref<Object>>& objects)
{
    auto set = pf::make<Set>();
    for (auto& object : objects)
        set->add(object);
    return set;
}

Ref<Set> Set::withSet(const Set& other)
{
    return make(other.m_objects);
}

Class& Set::classObject()
{
    static Class& defined = Class::define("Set", &Object::classObject(), [] { return Set::make(); });
    return defined;
}

// Gives the stored member, which may be a different object from the equal one passed in. A member
// whose hash changes while it is in the set can no longer be found here.
Object* Set::member(const Object& object) const
{
    auto [first, last] = m_index->members.equal_range(object.hash());
    for (auto i = first; i != last; ++i) {
        if (i->second == &object || i->second->isEqual(object))
            return i->second;
    }
    return nullptr;
}

Ref<Array> Set::allObjects() const
{
    return Array::make(m_objects);
}

void Set::makeObjectsPerform(Selector selector, Object* argument1, Object* argument2) const
{
    // The copy keeps the receivers alive and the loop valid when the selector changes this set.
    auto receivers = m_objects;
    for (auto& object : receivers)
        object->perform(selector, argument1, argument2);
}

bool Set::isEqual(const Object& other) const
{
    if (this == &other)
        return true;
    auto* set = dynamic_cast<const Set*>(&other);
    if (!set || set->count() != count())
        return false;
    // Neither set holds duplicates, so with equal counts a one-way check is enough, and order does
    // not matter.
    return std::ranges::all_of(m_objects, [&](const Ref<Object>& object) { return set->member(*object); });
}

std::string Set::description() const
{
    return propertyListText(*allObjects());
}

void Set::add(Ref<Object> object)
{
    if (!object)
        raise(InvalidArgumentException, "Attempt to insert a null object into a set");
    // The member already there stays; an equal newcomer is dropped.
    if (member(*object))
        return;
    // The index takes the pointer before the next line moves the reference away.
    m_index->members.emplace(object->hash(), object.get());
    m_objects.push_back(std::move(object));
}

void Set::remove(const Object& object)
{
    auto [first, last] = m_index->members.equal_range(object.hash());
    for (auto i = first; i != last; ++i) {
        if (i->second != &object && !i->second->isEqual(object))
            continue;
        // Erasing the index entry invalidates the iterator, so the pointer is taken first. The
        // vector is then searched by identity, as the equal object passed in may not be the one
        // stored.
        Object* found = i->second;
        m_index->members.erase(i);
        auto position = std::ranges::find(m_objects, found, &Ref<Object>::get);
        // The member may hold the caller's last reference to the object; release it last.
        Ref<Object> removed = std::move(*position);
        m_objects.erase(position);
        return;
    }
}

void Set::clear()
{
    // The members are released when this local goes, after both containers are empty, so a
    // destructor that comes back to the set finds it consistent.
    auto removed = std::move(m_objects);
    m_objects.clear();
    m_index->members.clear();
}

Ref<MutableSet> MutableSet::make(const std::vector<Ref<Object>>& objects)
{
    auto set = pf::make<MutableSet>();
    for (auto& object : objects)
        set->add(object);
    return set;
}

Ref<MutableSet> MutableSet::withSet(const Set& other)
{
    return make(other.objects());
}

Class& MutableSet::classObject()
{
    static Class& defined
        = Class::define("MutableSet", &Set::classObject(), [] { return MutableSet::make(); });
    return defined;
}

void MutableSet::addObject(Ref<Object> object)
{
    add(std::move(object));
}

void MutableSet::unionSet(const Set& other)
{
    // Works from a copy, since the other set may be this one and adding could move the vector
    // being read.
    auto added = other.objects();
    for (auto& object : added)
        add(object);
}

void MutableSet::minusSet(const Set& other)
{
    auto removed = other.objects();
    for (auto& object : removed)
        remove(*object);
}

void MutableSet::setSet(const Set& other)
{
    // Copied before clearing, or setting a set to itself would empty it.
    auto members = other.objects();
    clear();
    for (auto& object : members)
        add(object);
}

Ref<Set> Set::copy() const
{
    // A plain set can share itself as its own copy; the cast serves only to take a counted
    // reference. MutableSet overrides this with a real copy, which later changes cannot reach.
    return Ref<Set>(const_cast<Set*>(this));
}

Ref<MutableSet> Set::mutableCopy() const
{
    return MutableSet::make(m_objects);
}

Ref<Set> MutableSet::copy() const
{
    return Set::make(m_objects);
}

} // namespace pf
