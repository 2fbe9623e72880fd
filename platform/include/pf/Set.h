#pragma once

#include <cstddef>
#include <memory>
#include <pf/Object.h>
#include <vector>

namespace pf {

// An immutable collection of distinct objects (by isEqual and hash). It enumerates its members in the
// order they were added, so that runs are repeatable.
class Set : public Object {
public:
    static Ref<Set> make(const std::vector<Ref<Object>>& objects = {});
    static Ref<Set> withSet(const Set&);

    PF_CLASS();

    std::size_t count() const { return m_objects.size(); }
    bool isEmpty() const { return m_objects.empty(); }
    bool containsObject(const Object& object) const { return member(object) != nullptr; }
    // The member equal to the object, or nullptr.
    Object* member(const Object&) const;
    Object* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front().get(); }
    Ref<Array> allObjects() const;
    // An immutable set with the same members: the receiver itself unless it is mutable.
    virtual Ref<Set> copy() const;
    Ref<MutableSet> mutableCopy() const;

    const std::vector<Ref<Object>>& objects() const { return m_objects; }
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

    void makeObjectsPerform(Selector, Object* argument1 = nullptr, Object* argument2 = nullptr) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return m_objects.size(); }
    std::string description() const override;
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Set();
    ~Set() override;

protected:
    void add(Ref<Object>);
    void remove(const Object&);
    void clear();

    std::vector<Ref<Object>> m_objects;

private:
    struct Index;
    std::unique_ptr<Index> m_index;
};

class MutableSet final : public Set {
public:
    static Ref<MutableSet> make(const std::vector<Ref<Object>>& objects = {});
    static Ref<MutableSet> withSet(const Set&);

    PF_CLASS();
    Ref<Set> copy() const override;

    // Adding a member that is already there (by equality) keeps the old one. Null raises.
    void addObject(Ref<Object>);
    void removeObject(const Object& object) { remove(object); }
    void removeAllObjects() { clear(); }
    void unionSet(const Set&);
    void minusSet(const Set&);
    void setSet(const Set&);
};

} // namespace pf
