/*
 * Turns numbers into the text kept in archive dictionaries and reads them back. On reading,
 * numberLeaf filters what lies under a key, so that intValue and doubleValue can be handed a
 * string or a number, and narrowToFloat brings a double down to a float. A leaf of another kind
 * counts as absent, not as an error.
 */
#include "ArchiveLeaves.h"

#include <cstdio>
#include <limits>
#include <pf/Dictionary.h>
#include <pf/Number.h>
#include <pf/String.h>

namespace zg::archive {

namespace {
// "%.100g" gives every digit of the exact binary value, so the text reads back to the same number;
// 128 bytes hold the longest such text of a double with its exponent.
template <class T> std::string print(const char* format, T value)
{
    char buffer[128];
    int length = std::snprintf(buffer, sizeof buffer, format, value);
    return std::string(buffer, static_cast<std::size_t>(length));
}
} // namespace

std::string encodeInt(int value)
{
    return print("%d", value);
}

std::string encodeFloat(float value)
{
    return print("%.100g", static_cast<double>(value));
}

std::string encodeDouble(double value)
{
    // The capital G writes the exponent as "E" and an infinity as "INF", where encodeFloat writes
    // "e" and "inf".
    return print("%.100G", value);
}

const pf::Object* numberLeaf(const pf::Dictionary& dictionary, std::string_view key)
{
    const pf::Object* leaf = dictionary.objectForKey(key);
    if (dynamic_cast<const pf::String*>(leaf) || dynamic_cast<const pf::Number*>(leaf))
        return leaf;
    return nullptr;
}

int intValue(const pf::Object& leaf)
{
    if (auto* string = dynamic_cast<const pf::String*>(&leaf))
        return string->intValue();
    if (auto* number = dynamic_cast<const pf::Number*>(&leaf))
        return number->intValue();
    return 0;
}

double doubleValue(const pf::Object& leaf)
{
    if (auto* string = dynamic_cast<const pf::String*>(&leaf))
        return string->doubleValue();
    if (auto* number = dynamic_cast<const pf::Number*>(&leaf))
        return number->doubleValue();
    return 0;
}

float narrowToFloat(double value)
{
    // Tested before the cast, since converting a double outside the float range is undefined: 1e39
    // becomes infinity here. NaN fails both tests and stays NaN through the cast.
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

const pf::Dictionary* subDictionary(const pf::Dictionary& dictionary, std::string_view key)
{
    return dynamic_cast<const pf::Dictionary*>(dictionary.objectForKey(key));
}

} // namespace zg::archive
