/*
 * Wraps a boolean, integer or floating value in an object whose kind decides which field is valid:
 * m_integer for booleans and signed integers, m_unsigned for unsigned ones, m_double for float and
 * double. Each conversion switches on the kind, so no accessor reads a field the factory did not
 * set. Comparison, equality and hash work across kinds and have to agree, so that equal numbers
 * also hash alike.
 */
#include <cmath>
#include <pf/Class.h>
#include <pf/Format.h>
#include <pf/Number.h>
#include <pf/String.h>

namespace pf {

Ref<Number> Number::withBool(bool value)
{
    auto number = pf::make<Number>(Kind::Boolean);
    number->m_integer = value;
    return number;
}

Ref<Number> Number::withInt(std::int64_t value)
{
    auto number = pf::make<Number>(Kind::Integer);
    number->m_integer = value;
    return number;
}

Ref<Number> Number::withUnsignedInt(std::uint64_t value)
{
    auto number = pf::make<Number>(Kind::Unsigned);
    number->m_unsigned = value;
    return number;
}

Ref<Number> Number::withFloat(float value)
{
    auto number = pf::make<Number>(Kind::Float);
    number->m_double = value;
    return number;
}

Ref<Number> Number::withDouble(double value)
{
    auto number = pf::make<Number>(Kind::Double);
    number->m_double = value;
    return number;
}

Class& Number::classObject()
{
    static Class& defined
        = Class::define("Number", &Object::classObject(), [] { return Number::withInt(0); });
    return defined;
}

bool Number::boolValue() const
{
    switch (m_kind) {
    case Kind::Boolean:
    case Kind::Integer:
        return m_integer != 0;
    case Kind::Unsigned:
        return m_unsigned != 0;
    // Float and Double share m_double here and in the conversions below; NaN differs from zero and
    // so counts as true.
    default:
        return m_double != 0;
    }
}

long long Number::longLongValue() const
{
    switch (m_kind) {
    case Kind::Boolean:
    case Kind::Integer:
        return m_integer;
    case Kind::Unsigned:
        // Values past the signed range wrap: the largest unsigned value gives -1. Floating values
        // are clamped instead.
        return static_cast<long long>(m_unsigned);
    default:
        if (std::isnan(m_double))
            return 0;
        // Converting a double out of range is undefined, so the limits are tested first. The bound
        // is 2^63 because INT64_MAX itself has no exact double; the largest double below 2^63
        // still fits.
        if (m_double >= 0x1p63)
            return INT64_MAX;
        if (m_double <= -0x1p63)
            return INT64_MIN;
        return static_cast<long long>(m_double);
    }
}

unsigned long long Number::unsignedLongLongValue() const
{
    switch (m_kind) {
    case Kind::Unsigned:
        return m_unsigned;
    case Kind::Boolean:
    case Kind::Integer:
        return static_cast<unsigned long long>(m_integer);
    default:
        // Zero, negative values and NaN take the signed path: -1.5 becomes -1 and then wraps to
        // 18446744073709551615, just as the integer -1 does, and NaN gives 0. The negated test is
        // what catches NaN.
        if (!(m_double > 0))
            return static_cast<unsigned long long>(longLongValue());
        if (m_double >= 0x1p64)
            return UINT64_MAX;
        return static_cast<unsigned long long>(m_double);
    }
}

double Number::doubleValue() const
{
    switch (m_kind) {
    case Kind::Boolean:
    case Kind::Integer:
        return static_cast<double>(m_integer);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    default:
        return m_double;
    }
}

std::string Number::stringValue() const
{
    switch (m_kind) {
    case Kind::Boolean:
    case Kind::Integer:
        return std::to_string(m_integer);
    case Kind::Unsigned:
        return std::to_string(m_unsigned);
    case Kind::Float:
        // Seven digits hide the noise of widening a float: 0.1f is stored as 0.10000000149 and
        // prints as 0.1.
        return pf::format("%0.7g", m_double);
    case Kind::Double:
        return pf::format("%0.16g", m_double);
    }
    return {};
}

// Returns -1, 0 or 1. Two integral numbers compare exactly; once a floating kind is involved, both
// sides are compared as doubles.
int Number::compare(const Number& other) const
{
    bool integral = m_kind != Kind::Float && m_kind != Kind::Double;
    bool otherIntegral = other.m_kind != Kind::Float && other.m_kind != Kind::Double;
    if (integral && otherIntegral) {
        // Compare exactly, minding unsigned values past the signed range.
        bool negative = m_kind != Kind::Unsigned && m_integer < 0;
        bool otherNegative = other.m_kind != Kind::Unsigned && other.m_integer < 0;
        // Different signs settle the order at once, so -1 sorts below an unsigned 5 although its
        // bits would read as a huge unsigned value.
        if (negative != otherNegative)
            return negative ? -1 : 1;
        if (negative)
            return (m_integer > other.m_integer) - (m_integer < other.m_integer);
        // Both are nonnegative by now, so the conversion to unsigned loses nothing.
        auto a = unsignedLongLongValue(), b = other.unsignedLongLongValue();
        return (a > b) - (a < b);
    }
    double a = doubleValue(), b = other.doubleValue();
    // NaN is neither greater nor less and yields 0 here, which is why isEqual tests for it
    // separately.
    return (a > b) - (a < b);
}

bool Number::isEqual(const Object& other) const
{
    auto* number = dynamic_cast<const Number*>(&other);
    return number && compare(*number) == 0
        && !(std::isnan(doubleValue()) || std::isnan(number->doubleValue()));
}

// Hashes the double value whatever the kind, so integer 1, boolean true and 1.0 share a hash as
// isEqual requires. Large integers that round to the same double merely collide.
std::size_t Number::hash() const
{
    double value = doubleValue();
    // Negative zero equals zero, so both are hashed as 0.0.
    return std::hash<double>()(value == 0 ? 0.0 : value);
}

Ref<Object> Number::propertyListRepresentation() const
{
    return String::make(stringValue());
}

} // namespace pf
