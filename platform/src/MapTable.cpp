/*
 * Maps 32-bit integer keys to objects the table keeps references to; insert refuses null, so a
 * null from get means an absent key.
 */
#include <pf/Exception.h>
#include <pf/MapTable.h>

namespace pf {

Object* MapTable::get(std::int32_t key) const
{
    auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : found->second.get();
}

void MapTable::insert(std::int32_t key, Ref<Object> value)
{
    if (!value)
        raise(InvalidArgumentException, "Attempt to insert a null value into a map table");
    m_entries.insert_or_assign(key, std::move(value));
}

bool MapTable::remove(std::int32_t key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return false;
    // Holds the value until the entry is gone, so a destructor that reaches back into this table
    // finds it consistent.
    Ref<Object> removed = std::move(found->second);
    m_entries.erase(found);
    return true;
}

void MapTable::walk(const std::function<void(std::int32_t, Object&)>& visit) const
{
    for (auto& [key, value] : m_entries)
        visit(key, *value);
}

} // namespace pf
