/*
 * Interns selector names: a static set keeps one string for a name, and a selector holds a pointer
 * to it, so selectors made from equal names share one pointer.
 */
#include <algorithm>
#include <cctype>
#include <pf/Selector.h>
#include <unordered_set>

namespace pf {

namespace {
// Lets the set be searched with a string view, so a string is built only for a new name.
struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>()(text);
    }
};
} // namespace

Selector::Selector(std::string_view name)
{
    // Nodes of an unordered set stay put, so the interned strings never move.
    static std::unordered_set<std::string, TransparentHash, std::equal_to<>> names;
    auto found = names.find(name);
    if (found == names.end())
        found = names.emplace(name).first;
    m_name = &*found;
}

// "title" gives "setTitle:". The key must not be empty, since its first character is read
// unchecked.
Selector Selector::setterFor(std::string_view key)
{
    std::string name = "set";
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(key.front())));
    name.append(key.substr(1));
    name += ':';
    return Selector(name);
}

int Selector::argumentCount() const
{
    return static_cast<int>(std::ranges::count(*m_name, ':'));
}

} // namespace pf
