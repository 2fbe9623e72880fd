#pragma once

// A table row for the plain functions' answers on a null object: the
// function's name, a call of it, and the default it must answer.

#include <functional>
#include <ostream>
#include <string>

struct NullCase {
    std::string name;
    std::function<long()> call;
    long expected;
};

inline void PrintTo(const NullCase& c, std::ostream* out)
{
    *out << c.name;
}

// 1 for a pointer that is set, 0 for null.
inline long isSet(const void* pointer)
{
    return pointer ? 1 : 0;
}
