/*
 * Holds text and reads numbers from it leniently. The conversions skip leading white space, take
 * the longest prefix that forms a number and ignore the rest; no number at all gives zero, and
 * integers out of range stop at the nearest limit. The String methods of the same names pass their
 * text to these functions. Mutable strings add editing in place, so they copy their text where
 * plain strings share themselves.
 */
#include <charconv>
#include <climits>
#include <cmath>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/String.h>

namespace pf {

namespace {
// A fixed list, so that the result does not depend on the locale as std::isspace does.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view skipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return text.substr(i);
}

// The longest prefix that reads as a decimal number: sign, digits, fraction and exponent.
std::string_view numberPrefix(std::string_view text, bool allowFraction)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    // Whole numbers end at the first character that is no digit: "12.5" gives "12", and a sign
    // alone gives nothing.
    if (!allowFraction)
        return digits ? text.substr(0, i) : std::string_view();
    // Digits on either side of the point count together, so "5." and ".5" are numbers but "." is
    // not.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (!digits)
        return {};
    // The exponent belongs to the number only if it has a digit: "2e-3" is taken whole, while
    // "3em" and "3e+" give "3".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return text.substr(0, i);
}
} // namespace

long long longLongValue(std::string_view text)
{
    auto number = numberPrefix(skipSpace(text), false);
    if (number.empty())
        return 0;
    // from_chars takes no sign for an unsigned type, so the sign is noted and removed first.
    bool negative = number[0] == '-';
    if (number[0] == '+' || negative)
        number.remove_prefix(1);
    unsigned long long magnitude = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    (void)end;
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so "-9223372036854775808" also takes
    // this branch and comes out right. Past this test the negation below cannot overflow.
    if (error == std::errc::result_out_of_range || magnitude > static_cast<unsigned long long>(LLONG_MAX))
        return negative ? LLONG_MIN : LLONG_MAX;
    return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
}

int intValue(std::string_view text)
{
    long long value = longLongValue(text);
    // "3000000000" gives INT_MAX rather than a wrapped value.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double doubleValue(std::string_view text)
{
    auto number = numberPrefix(skipSpace(text), true);
    if (number.empty())
        return 0;
    // from_chars accepts a leading minus but not a plus.
    if (number[0] == '+')
        number.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small zero, as strtod does.
        bool negative = number[0] == '-';
        // from_chars leaves the value untouched when it is out of range, so the text itself
        // decides: "1e999" gives infinity and "-1e-999" negative zero.
        auto e = number.find_first_of("eE");
        bool hugeExponent
            = e != std::string_view::npos && number.substr(e + 1).find('-') == std::string_view::npos;
        if (hugeExponent || e == std::string_view::npos)
            return negative ? -HUGE_VAL : HUGE_VAL;
        return negative ? -0.0 : 0.0;
    }
    return value;
}

Ref<String> String::make(std::string text)
{
    return pf::make<String>(std::move(text));
}

Class& String::classObject()
{
    static Class& defined = Class::define("String", &Object::classObject(), [] { return String::make(); });
    return defined;
}

int String::intValue() const
{
    return pf::intValue(m_text);
}

long long String::longLongValue() const
{
    return pf::longLongValue(m_text);
}

float String::floatValue() const
{
    return static_cast<float>(pf::doubleValue(m_text));
}

double String::doubleValue() const
{
    return pf::doubleValue(m_text);
}

bool String::boolValue() const
{
    auto text = skipSpace(m_text);
    if (text.empty())
        return false;
    // The first letter settles it, so "yes" and "True" are both true. Anything else counts as a
    // whole number: "NO" and "0.5" are false, "2" is true.
    char c = text[0];
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't')
        return true;
    return pf::longLongValue(text) != 0;
}

int String::compare(std::string_view other) const
{
    int order = std::string_view(m_text).compare(other);
    // Reduces the difference to -1, 0 or 1, since the size of the library's result means nothing.
    return (order > 0) - (order < 0);
}

bool String::isEqual(const Object& other) const
{
    if (this == &other)
        return true;
    // The cast also accepts mutable strings, so a mutable and a plain string with the same text
    // are equal. The hash depends on the text alone and agrees with this, but changes when a
    // mutable string is edited.
    auto* string = dynamic_cast<const String*>(&other);
    return string && string->m_text == m_text;
}

std::size_t String::hash() const
{
    return std::hash<std::string>()(m_text);
}

Ref<MutableString> MutableString::make(std::string text)
{
    return pf::make<MutableString>(std::move(text));
}

Class& MutableString::classObject()
{
    static Class& defined
        = Class::define("MutableString", &String::classObject(), [] { return MutableString::make(); });
    return defined;
}

void MutableString::replaceCharacters(std::size_t location, std::size_t length, std::string_view replacement)
{
    // Subtracting instead of adding keeps a huge length from overflowing past the check, and the
    // first test keeps the subtraction from wrapping. A location at the very end with length 0 is
    // valid and appends.
    if (location > m_text.size() || length > m_text.size() - location)
        raise(RangeException, "Range {%zu, %zu} out of bounds; string length %zu", location, length,
            m_text.size());
    m_text.replace(location, length, replacement);
}

Ref<String> String::copy() const
{
    return Ref<String>(const_cast<String*>(this));
}

Ref<MutableString> String::mutableCopy() const
{
    return MutableString::make(m_text);
}

Ref<String> MutableString::copy() const
{
    return String::make(m_text);
}

} // namespace pf
