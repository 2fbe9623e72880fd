#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <pf/Object.h>

namespace pf {

// A table from 32-bit integer keys to objects it retains; freeing the table releases them. It walks
// its entries in key order.
class MapTable {
public:
    MapTable() = default;

    std::size_t count() const { return m_entries.size(); }
    // nullptr when absent.
    Object* get(std::int32_t key) const;
    // Replaces the value of an existing key.
    void insert(std::int32_t key, Ref<Object> value);
    // Answers whether the key was there.
    bool remove(std::int32_t key);
    void reset() { m_entries.clear(); }
    void walk(const std::function<void(std::int32_t key, Object& value)>& visit) const;

private:
    std::map<std::int32_t, Ref<Object>> m_entries;
};

} // namespace pf
