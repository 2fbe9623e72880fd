/*
 * Writes the value classes to a Coder and reads them back. The calls carry no keys, so a value is
 * known just by its place in the stream: initWithCoder has to make the matching calls in the same
 * order as encodeWithCoder, and a change to one needs a change to the other. Collections write a
 * count and then their elements, and read both through two shared helpers that raise on bad input.
 */
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Date.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Number.h>
#include <pf/Set.h>
#include <pf/String.h>

// How the value classes travel through the archiver.
namespace pf {

namespace {
std::size_t decodeCount(Coder& coder)
{
    std::int64_t count = coder.decodeInt();
    // Checked while still signed: cast first, -1 would become the largest size_t and the reading
    // loops would run on.
    if (count < 0)
        raise(InvalidArgumentException, "Cannot unarchive: a negative count");
    return static_cast<std::size_t>(count);
}

Ref<Object> decodeElement(Coder& coder)
{
    Ref<Object> object = coder.decodeObject();
    if (!object)
        raise(InvalidArgumentException, "Cannot unarchive: a collection holds a null element");
    return object;
}
} // namespace

void String::encodeWithCoder(Coder& coder) const
{
    coder.encodeString(m_text);
}

void String::initWithCoder(Coder& coder)
{
    m_text = coder.decodeString();
}

void Number::encodeWithCoder(Coder& coder) const
{
    coder.encodeInt(static_cast<int>(m_kind));
    // An unsigned value travels as the signed integer with the same bits: 18446744073709551615 is
    // written as -1 and cast back on reading.
    if (m_kind == Kind::Float || m_kind == Kind::Double)
        coder.encodeDouble(m_double);
    else if (m_kind == Kind::Unsigned)
        coder.encodeInt(static_cast<std::int64_t>(m_unsigned));
    else
        coder.encodeInt(m_integer);
}

void Number::initWithCoder(Coder& coder)
{
    std::int64_t kind = coder.decodeInt();
    // Tested before the cast, so m_kind is not set outside Boolean to Double; a kind added beyond
    // those ends needs this test changed.
    if (kind < static_cast<int>(Kind::Boolean) || kind > static_cast<int>(Kind::Double))
        raise(InvalidArgumentException, "Cannot unarchive: number kind %lld", static_cast<long long>(kind));
    m_kind = static_cast<Kind>(kind);
    if (m_kind == Kind::Float || m_kind == Kind::Double)
        m_double = coder.decodeDouble();
    else if (m_kind == Kind::Unsigned)
        m_unsigned = static_cast<std::uint64_t>(coder.decodeInt());
    else
        m_integer = coder.decodeInt();
}

void Data::encodeWithCoder(Coder& coder) const
{
    coder.encodeBytes(m_bytes);
}

void Data::initWithCoder(Coder& coder)
{
    m_bytes = coder.decodeBytes();
}

void Date::encodeWithCoder(Coder& coder) const
{
    coder.encodeDouble(m_seconds);
}

void Date::initWithCoder(Coder& coder)
{
    m_seconds = coder.decodeDouble();
}

void Array::encodeWithCoder(Coder& coder) const
{
    coder.encodeInt(static_cast<std::int64_t>(m_objects.size()));
    for (auto& object : m_objects)
        coder.encodeObject(object.get());
}

void Array::initWithCoder(Coder& coder)
{
    std::size_t count = decodeCount(coder);
    // Cleared once the count is accepted: a negative count leaves the old elements, while a null
    // element raises with the array partly filled.
    m_objects.clear();
    for (std::size_t i = 0; i < count; ++i)
        m_objects.push_back(decodeElement(coder));
}

void Dictionary::encodeWithCoder(Coder& coder) const
{
    coder.encodeInt(static_cast<std::int64_t>(m_entries.size()));
    for (auto& entry : m_entries) {
        coder.encodeString(entry.key);
        coder.encodeObject(entry.value.get());
    }
}

void Dictionary::initWithCoder(Coder& coder)
{
    std::size_t count = decodeCount(coder);
    clear();
    for (std::size_t i = 0; i < count; ++i) {
        // Read in its own statement because the evaluation order of a call's arguments is not
        // fixed, and the key precedes the value in the stream.
        std::string key = coder.decodeString();
        set(std::move(key), decodeElement(coder));
    }
}

void Set::encodeWithCoder(Coder& coder) const
{
    coder.encodeInt(static_cast<std::int64_t>(m_objects.size()));
    for (auto& object : m_objects)
        coder.encodeObject(object.get());
}

void Set::initWithCoder(Coder& coder)
{
    std::size_t count = decodeCount(coder);
    clear();
    for (std::size_t i = 0; i < count; ++i)
        add(decodeElement(coder));
}

} // namespace pf
