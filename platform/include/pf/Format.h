#pragma once

#include <concepts>
#include <cstdint>
#include <pf/Forward.h>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace pf {

// One argument of a printf-style format, as the conversions see it.
class FormatArgument {
public:
    enum class Kind { Signed, Unsigned, Floating, Text, Object, Pointer };

    template <std::integral I> FormatArgument(I value)
    {
        if constexpr (std::is_signed_v<I>) {
            m_kind = Kind::Signed;
            m_signed = value;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = value;
        }
    }
    template <class E>
    requires std::is_enum_v<E> FormatArgument(E value)
        : FormatArgument(static_cast<std::underlying_type_t<E>>(value))
    {
    }
    FormatArgument(double value)
        : m_kind(Kind::Floating)
        , m_floating(value)
    {
    }
    FormatArgument(float value)
        : FormatArgument(static_cast<double>(value))
    {
    }
    FormatArgument(const char* text)
        : m_kind(text ? Kind::Text : Kind::Object)
        , m_text(text ? text : std::string_view())
    {
    }
    FormatArgument(std::string_view text)
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    FormatArgument(const std::string& text)
        : FormatArgument(std::string_view(text))
    {
    }
    FormatArgument(const Object* object)
        : m_kind(Kind::Object)
        , m_object(object)
    {
    }
    FormatArgument(const Object& object)
        : FormatArgument(&object)
    {
    }
    template <class T>
    requires std::is_base_of_v<Object, T> FormatArgument(const Ref<T>& object)
        : FormatArgument(static_cast<const Object*>(object.get()))
    {
    }
    FormatArgument(const void* pointer)
        : m_kind(Kind::Pointer)
        , m_pointer(pointer)
    {
    }
    FormatArgument(std::nullptr_t)
        : m_kind(Kind::Object)
    {
    }

    Kind kind() const { return m_kind; }
    std::int64_t asSigned() const;
    std::uint64_t asUnsigned() const;
    double asFloating() const;
    // The text %s and %@ print: the string itself, an object's description, "(null)" for null.
    std::string asText() const;
    const void* asPointer() const;

private:
    Kind m_kind;
    union {
        std::int64_t m_signed;
        std::uint64_t m_unsigned;
        double m_floating;
        const Object* m_object{nullptr};
        const void* m_pointer;
    };
    std::string_view m_text;
};

// printf-style formatting: the C conversions with their flags, width, precision and length
// modifiers, and %@ for an object's description. Raises the invalid-argument exception when the
// format asks for more arguments than it is given, or for %n.
std::string formatArguments(std::string_view format, std::span<const FormatArgument> arguments);

template <class... Args> std::string format(std::string_view format, const Args&... arguments)
{
    if constexpr (sizeof...(Args) == 0) {
        return formatArguments(format, {});
    } else {
        const FormatArgument converted[] = {FormatArgument(arguments)...};
        return formatArguments(format, converted);
    }
}

} // namespace pf
