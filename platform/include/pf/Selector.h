#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pf {

// A message name, interned, spelled as the message is written ("cut:", "cleanUp:"). Comparing and
// hashing compare the interned pointer.
class Selector {
public:
    Selector(std::string_view name);
    Selector(const char* name)
        : Selector(std::string_view(name))
    {
    }

    // The setter of a key or outlet that an interface file names: "frame" → "setFrame:".
    static Selector setterFor(std::string_view key);

    const std::string& name() const { return *m_name; }
    // The number of arguments the name takes: its colons.
    int argumentCount() const;

    friend bool operator==(Selector a, Selector b) { return a.m_name == b.m_name; }

private:
    friend struct std::hash<Selector>;
    const std::string* m_name;
};

} // namespace pf

template <> struct std::hash<pf::Selector> {
    std::size_t operator()(pf::Selector selector) const noexcept
    {
        return std::hash<const void*>()(selector.m_name);
    }
};
