#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <pf/Object.h>
#include <vector>

namespace pf {

// The index the searches answer when they find nothing; it sorts after every real index.
inline constexpr std::size_t NotFound = 0x7FFFFFFF;

// An ordered, immutable list of objects; it holds no nulls. Iterating yields Ref<Object>.
class Array : public Object {
public:
    static Ref<Array> make(std::vector<Ref<Object>> objects = {});
    static Ref<Array> make(std::initializer_list<Ref<Object>> objects);

    PF_CLASS();

    std::size_t count() const { return m_objects.size(); }
    bool isEmpty() const { return m_objects.empty(); }
    // Raises the range exception for an index at or past the count.
    Object* objectAtIndex(std::size_t index) const;
    template <class T> T* objectAtIndexAs(std::size_t index) const
    {
        return dynamic_cast<T*>(objectAtIndex(index));
    }
    Object* firstObject() const { return m_objects.empty() ? nullptr : m_objects.front().get(); }
    Object* lastObject() const { return m_objects.empty() ? nullptr : m_objects.back().get(); }
    // An immutable array with the same elements: the receiver itself unless it is mutable.
    virtual Ref<Array> copy() const;
    Ref<MutableArray> mutableCopy() const;

    // By equality (isEqual); NotFound when absent.
    std::size_t indexOfObject(const Object&) const;
    // By identity; NotFound when absent.
    std::size_t indexOfObjectIdenticalTo(const Object*) const;
    bool containsObject(const Object& object) const { return indexOfObject(object) != NotFound; }
    bool containsObjectIdenticalTo(const Object* object) const
    {
        return indexOfObjectIdenticalTo(object) != NotFound;
    }

    const std::vector<Ref<Object>>& objects() const { return m_objects; }
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

    Ref<Array> arrayByAddingObjectsFromArray(const Array& other) const;
    // Sends the named message, with the arguments, to every element in order.
    void makeObjectsPerform(Selector, Object* argument1 = nullptr, Object* argument2 = nullptr) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return m_objects.size(); }
    // The property-list text.
    std::string description() const override;
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Array(std::vector<Ref<Object>> objects);

protected:
    std::vector<Ref<Object>> m_objects;
};

class MutableArray final : public Array {
public:
    static Ref<MutableArray> make(std::vector<Ref<Object>> objects = {});
    static Ref<MutableArray> withCapacity(std::size_t capacity);

    PF_CLASS();
    Ref<Array> copy() const override;

    // A null object raises the invalid-argument exception; an index past the count the range exception.
    void addObject(Ref<Object>);
    void insertObject(Ref<Object>, std::size_t index);
    void replaceObjectAtIndex(std::size_t index, Ref<Object>);
    void removeObjectAtIndex(std::size_t index);
    // Removes every element equal to the object.
    void removeObject(const Object&);
    // Removes every occurrence of the very object.
    void removeObjectIdenticalTo(const Object*);
    void removeLastObject();
    void removeAllObjects() { m_objects.clear(); }
    void addObjectsFromArray(const Array&);
    void setArray(const Array&);
    void exchangeObjects(std::size_t index1, std::size_t index2);
    // A stable sort by the ordering: answers whether the first comes before the second.
    void sort(const std::function<bool(const Object&, const Object&)>& before);

    using Array::Array;
};

} // namespace pf
