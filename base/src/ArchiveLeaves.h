#pragma once

#include <pf/Forward.h>
#include <string>
#include <string_view>

// The text of archive leaves, shared by the typed getters and setters.
namespace zg::archive {

std::string encodeInt(int);
std::string encodeFloat(float);
std::string encodeDouble(double);

// The leaf under the key when it is a string or a number; null for anything else or nothing.
const pf::Object* numberLeaf(const pf::Dictionary&, std::string_view key);
int intValue(const pf::Object& leaf);
double doubleValue(const pf::Object& leaf);
// The nearest float; beyond the float range, an infinity of the same sign.
float narrowToFloat(double);

// The sub-dictionary under the key; null when there is none or something else is there.
const pf::Dictionary* subDictionary(const pf::Dictionary&, std::string_view key);

} // namespace zg::archive
