/*
 * Stores numbers, booleans, enumeration names and simple geometry in a mutable dictionary under
 * the caller's key. Scalars are encoded as strings and all go through setText(), while points,
 * sizes and rectangles become small nested dictionaries built with setFloat(). The overloads that
 * take a default write nothing when the value equals it, then hand over to the plain overload
 * otherwise. A missing key therefore stands for the default, and a reader has to supply the same
 * one.
 */
#include "ArchiveLeaves.h"

#include <ZeltBase/TextArchive.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/String.h>

using namespace zg::archive;

namespace {
// The text is taken by value and moved into the string object, so the temporaries from the
// encoders are not copied again.
void setText(pf::MutableDictionary& dictionary, std::string text, std::string_view key)
{
    dictionary.setObject(pf::String::make(std::move(text)), std::string(key));
}
} // namespace

void setObject(
    pf::MutableDictionary& dictionary, pf::Object* value, std::string_view key, const pf::Object* dflt)
{
    // A null value is left out like one that equals the default, so the two cannot be told apart
    // in the dictionary afterwards. A key that is already there keeps its old object.
    if (!value || pf::isEqual(value, dflt))
        return;
    dictionary.setObject(value, std::string(key));
}

void setInt(pf::MutableDictionary& dictionary, int value, std::string_view key)
{
    setText(dictionary, encodeInt(value), key);
}

void setInt(pf::MutableDictionary& dictionary, int value, std::string_view key, int dflt)
{
    if (value != dflt)
        setInt(dictionary, value, key);
}

void setFloat(pf::MutableDictionary& dictionary, float value, std::string_view key)
{
    setText(dictionary, encodeFloat(value), key);
}

// Exact comparison: a value that merely rounds to the default is still written, and so is a NaN.
void setFloat(pf::MutableDictionary& dictionary, float value, std::string_view key, float dflt)
{
    if (!(value == dflt))
        setFloat(dictionary, value, key);
}

void setDouble(pf::MutableDictionary& dictionary, double value, std::string_view key)
{
    setText(dictionary, encodeDouble(value), key);
}

void setDouble(pf::MutableDictionary& dictionary, double value, std::string_view key, double dflt)
{
    // A NaN equals nothing, itself included, so it is written even when the default is a NaN too.
    if (!(value == dflt))
        setDouble(dictionary, value, key);
}

void setBool(pf::MutableDictionary& dictionary, bool value, std::string_view key)
{
    setText(dictionary, value ? "Y" : "N", key);
}

void setBool(pf::MutableDictionary& dictionary, bool value, std::string_view key, bool dflt)
{
    if (value != dflt)
        setBool(dictionary, value, key);
}

void setEnum(pf::MutableDictionary& dictionary, int value, std::string_view key,
    std::span<const std::string_view> names)
{
    // The sign is tested before the cast, because -1 cast to std::size_t would become a huge
    // number. With three names, 0 to 2 pass and 3 raises before anything is stored.
    if (value < 0 || static_cast<std::size_t>(value) >= names.size())
        pf::raise(
            pf::RangeException, "Enumeration value %d is out of range (%zu names)", value, names.size());
    setText(dictionary, std::string(names[static_cast<std::size_t>(value)]), key);
}

void setEnum(pf::MutableDictionary& dictionary, int value, std::string_view key,
    std::span<const std::string_view> names, int dflt)
{
    // The default is compared before the range check, so a default outside the names, such as -1,
    // is skipped without raising.
    if (value != dflt)
        setEnum(dictionary, value, key, names);
}

void setPoint(pf::MutableDictionary& dictionary, pf::Point value, std::string_view key)
{
    // Both coordinates are written without a default, so a stored point has its "x" and "y" even
    // when they are zero.
    auto point = pf::MutableDictionary::withCapacity(2);
    setFloat(*point, value.x, "x");
    setFloat(*point, value.y, "y");
    dictionary.setObject(std::move(point), std::string(key));
}

void setPoint(pf::MutableDictionary& dictionary, pf::Point value, std::string_view key, pf::Point dflt)
{
    if (!pf::equalPoints(value, dflt))
        setPoint(dictionary, value, key);
}

void setSize(pf::MutableDictionary& dictionary, pf::Size value, std::string_view key)
{
    auto size = pf::MutableDictionary::withCapacity(2);
    setFloat(*size, value.width, "w");
    setFloat(*size, value.height, "h");
    dictionary.setObject(std::move(size), std::string(key));
}

void setSize(pf::MutableDictionary& dictionary, pf::Size value, std::string_view key, pf::Size dflt)
{
    if (!pf::equalSizes(value, dflt))
        setSize(dictionary, value, key);
}

void setRect(pf::MutableDictionary& dictionary, const pf::Rect& value, std::string_view key)
{
    // The rectangle is flattened into one dictionary of four keys, not a point and a size nested
    // inside it.
    auto rect = pf::MutableDictionary::withCapacity(4);
    setFloat(*rect, value.origin.x, "x");
    setFloat(*rect, value.origin.y, "y");
    setFloat(*rect, value.size.width, "w");
    setFloat(*rect, value.size.height, "h");
    dictionary.setObject(std::move(rect), std::string(key));
}

void setRect(
    pf::MutableDictionary& dictionary, const pf::Rect& value, std::string_view key, const pf::Rect& dflt)
{
    if (!pf::equalRects(value, dflt))
        setRect(dictionary, value, key);
}
