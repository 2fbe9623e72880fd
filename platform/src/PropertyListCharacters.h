#pragma once

#include <array>
#include <string_view>

namespace pf::detail {

// The characters of unquoted property-list strings: letters, digits and the punctuation given.
constexpr std::array<bool, 256> bareCharacterTable(std::string_view punctuation)
{
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    for (char c : punctuation)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

} // namespace pf::detail
