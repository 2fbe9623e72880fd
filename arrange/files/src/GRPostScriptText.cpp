/*
 * Turns arbitrary text and numbers into pieces fit for a PostScript file. Each text function walks
 * the bytes and takes a null pointer as empty text; psFontName falls back on psString for whatever
 * cannot be a literal name. The functions keep no state, so they can be called in any order.
 */
#include "GRPostScriptText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace grfiles {

namespace {

// Escaped characters on one line of a string literal before it continues on
// the next; a whole output line stays well inside the line length.
constexpr std::size_t stringPiece = 120;
constexpr std::size_t longestComment = 160;
constexpr std::size_t longestName = 127;

bool isPrintable(unsigned char c)
{
    return c >= 0x20 && c < 0x7f;
}

} // namespace

std::string psString(const char* text)
{
    std::string result = "(";
    std::size_t column = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Tested before a character is added, so an escape is never split; a piece can reach 123
        // columns when a four-byte escape starts at 119.
        if (column >= stringPiece) {
            // A backslash before a newline continues the string.
            result += "\\\n";
            column = 0;
        }
        if (c == '\\' || c == '(' || c == ')') {
            result += '\\';
            result += static_cast<char>(c);
            column += 2;
        } else if (isPrintable(c)) {
            result += static_cast<char>(c);
            ++column;
        } else {
            // Always three digits, so that a digit that follows is not read as part of the escape:
            // byte 0xe9 becomes \351.
            const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7))};
            result.append(octal, sizeof octal);
            column += sizeof octal;
        }
    }
    result += ')';
    return result;
}

std::string psFontName(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    bool plain = length > 0 && length <= longestName;
    for (std::size_t i = 0; plain && i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A space rules out the literal form: Times Roman gives (Times Roman) cvn.
        plain = c > 0x20 && c < 0x7f && !std::strchr("()<>[]{}/%", c);
    }
    std::string name = plain ? "/" : psString(text);
    name.append(plain ? text : " cvn");
    return name;
}

std::string psCommentText(const char* text)
{
    std::string result;
    for (const char* p = text ? text : ""; *p && result.size() < longestComment; ++p)
        result += isPrintable(static_cast<unsigned char>(*p)) ? *p : '?';
    return result;
}

long psTrunc(double value)
{
    constexpr double largest = 2147483647.0;
    // Tested first because clamp would let NaN through, and converting that to long is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<long>(std::trunc(std::clamp(value, -largest, largest)));
}

} // namespace grfiles
