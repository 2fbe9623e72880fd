#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// An immutable map from strings to objects. Entries keep the order they were added in (enumeration,
// allKeys and allValues agree on it); the property-list text lists them sorted by key.
class Dictionary : public Object {
public:
    struct Entry {
        std::string key;
        Ref<Object> value;
    };

    static Ref<Dictionary> make(std::vector<Entry> entries = {});
    // Pairs values and keys by index; raises the invalid-argument exception when the counts differ or a
    // key is not a string.
    static Ref<Dictionary> withObjectsForKeys(const Array& objects, const Array& keys);

    PF_CLASS();

    std::size_t count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.empty(); }
    // nullptr when absent.
    Object* objectForKey(std::string_view key) const;
    template <class T> T* objectForKeyAs(std::string_view key) const
    {
        return dynamic_cast<T*>(objectForKey(key));
    }
    bool containsKey(std::string_view key) const { return find(key) != NotIndexed; }
    // An immutable dictionary with the same entries: the receiver itself unless it is mutable.
    virtual Ref<Dictionary> copy() const;
    Ref<MutableDictionary> mutableCopy() const;

    // Strings, in the dictionary's enumeration order.
    Ref<Array> allKeys() const;
    Ref<Array> allValues() const;
    std::vector<std::string_view> keys() const;
    // The entries sorted by key (byte order), as the property-list text lists them.
    std::vector<const Entry*> sortedEntries() const;

    const std::vector<Entry>& entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return m_entries.size(); }
    // The property-list text.
    std::string description() const override;
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Dictionary(std::vector<Entry> entries);
    ~Dictionary() override;

protected:
    static constexpr std::size_t NotIndexed = static_cast<std::size_t>(-1);
    std::size_t find(std::string_view key) const;
    void set(std::string key, Ref<Object> value);
    void removeAt(std::size_t index);
    void clear();

    std::vector<Entry> m_entries;

private:
    struct Index;
    bool takeDistinct(std::vector<Entry>& entries);
    mutable std::unique_ptr<Index> m_index;
};

class MutableDictionary final : public Dictionary {
public:
    static Ref<MutableDictionary> make(std::vector<Entry> entries = {});
    static Ref<MutableDictionary> withCapacity(std::size_t capacity);

    PF_CLASS();
    Ref<Dictionary> copy() const override;

    // Replaces the value of an existing key in place; a new key goes last. A null value raises the
    // invalid-argument exception.
    void setObject(Ref<Object> value, std::string key);
    void removeObjectForKey(std::string_view key);
    void removeAllObjects() { clear(); }
    void addEntriesFromDictionary(const Dictionary&);
    void setDictionary(const Dictionary&);

    using Dictionary::Dictionary;
};

} // namespace pf
