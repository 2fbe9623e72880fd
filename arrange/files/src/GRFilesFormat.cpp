/*
 * Formats text as printf does, with a shorter path for simple formats. GRFormat gathers its
 * arguments and hands them to GRFormatList, which tries GRFormatPlain on a stack buffer and turns
 * to vsnprintf when that answers -1. Reals inside GRFormatPlain go first to formatFixed, which
 * works on the exact binary value in integers, and then to std::to_chars. The locale's decimal
 * point is checked before either, because both write a plain point.
 */
#include "GRFilesFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

namespace {

__extension__ typedef unsigned __int128 Wide;

// Reals go through printf unless its decimal point is the plain one.
bool hasPlainDecimalPoint()
{
    const char* point = nl_langinfo(RADIXCHAR);
    return point && point[0] == '.' && point[1] == '\0';
}

// Writes a value of modest size with the given number of decimals the way
// printf does, from its exact binary value: halves go to the even neighbour.
// Answers null for values it leaves to the general conversion.
char* formatFixed(char* out, char* end, double value, int precision)
{
    static constexpr std::uint64_t powers[]
        = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // The comparison is negated so that a NaN is turned away too. Forty characters are ample: a
    // sign, 13 digits, the point and nine decimals make 24.
    if (precision > 9 || !(std::fabs(value) < 1e12) || end - out < 40)
        return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t mantissa = field ? fraction | (std::uint64_t(1) << 52) : fraction;
    // value = ±mantissa × 2^exponent
    const int exponent = field ? field - 1075 : -1074;
    const std::uint64_t scale = powers[precision];
    Wide scaled = 0;
    if (exponent >= 0) {
        scaled = (static_cast<Wide>(mantissa) << exponent) * scale;
    } else {
        const Wide exact = static_cast<Wide>(mantissa) * scale;
        const int shift = -exponent;
        // Below 2^-1 in units of the last decimal: it rounds to zero.
        if (shift < 120) {
            scaled = exact >> shift;
            // rest is what the shift cuts off, compared with half a unit of the last decimal. With
            // two decimals, 0.125 gives 12 and exactly half, and 12 is even, so it prints 0.12;
            // 0.375 gives 37 and half, and becomes 0.38.
            const Wide rest = exact & ((static_cast<Wide>(1) << shift) - 1);
            const Wide half = static_cast<Wide>(1) << (shift - 1);
            if (rest > half || (rest == half && (scaled & 1)))
                ++scaled;
        }
    }
    // The sign bit is read instead of comparing with zero, so -0.0 and small negatives keep their
    // minus as in printf.
    if (std::signbit(value))
        *out++ = '-';
    // Wide division only where the digits need it.
    const bool narrow = (scaled >> 64) == 0;
    const auto units = static_cast<std::uint64_t>(scaled);
    out = std::to_chars(out, end, narrow ? units / scale : static_cast<std::uint64_t>(scaled / scale)).ptr;
    if (precision > 0) {
        *out++ = '.';
        auto decimals = narrow ? units % scale : static_cast<std::uint64_t>(scaled % scale);
        // Filled from the right so that leading zeros are kept: 0.05 with two decimals has 5 left
        // over, written as 05.
        for (int i = precision - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        out += precision;
    }
    return out;
}

} // namespace

// The buffer must hold 24 characters; no NUL is written.
char* GRFormatLong(char* buffer, long value)
{
    return std::to_chars(buffer, buffer + 24, value).ptr;
}

char* GRFormatUnsignedLong(char* buffer, unsigned long value)
{
    return std::to_chars(buffer, buffer + 24, value).ptr;
}

// May use up part of the argument list before answering -1, so a caller that wants to format again
// needs a copy made beforehand.
int GRFormatPlain(char* buffer, std::size_t capacity, const char* format, std::va_list arguments)
{
    char* out = buffer;
    char* const end = buffer + capacity;
    // -1 means not asked yet; the locale is queried at the first real and the answer serves the
    // rest of the call.
    int plainPoint = -1;
    for (const char* at = format; *at;) {
        const char* percent = std::strchr(at, '%');
        const std::size_t literal = percent ? static_cast<std::size_t>(percent - at) : std::strlen(at);
        if (literal > static_cast<std::size_t>(end - out))
            return -1;
        std::memcpy(out, at, literal);
        out += literal;
        if (!percent)
            break;
        at = percent + 1;
        if (*at == '%') {
            if (out == end)
                return -1;
            *out++ = '%';
            ++at;
            continue;
        }
        int precision = 6;
        if (*at == '.') {
            ++at;
            if (*at < '0' || *at > '9')
                return -1;
            // One digit of precision, and only before f: %.2f goes on, while %.10f and %.3s are
            // left to vsnprintf.
            precision = *at++ - '0';
            if (*at >= '0' && *at <= '9')
                return -1;
            if (*at != 'f')
                return -1;
        }
        const bool isLong = *at == 'l';
        if (isLong)
            ++at;
        // A format that ends right after its percent sign yields the NUL here and is refused
        // below, so the walk does not pass the end.
        const char conversion = *at++;
        // Room for any whole number; reals and texts check their own.
        if (conversion != 's' && conversion != 'f' && end - out < 24)
            return -1;
        switch (conversion) {
        case 'd':
            out = isLong ? std::to_chars(out, end, va_arg(arguments, long)).ptr
                         : std::to_chars(out, end, va_arg(arguments, int)).ptr;
            break;
        case 'u':
            out = isLong ? std::to_chars(out, end, va_arg(arguments, unsigned long)).ptr
                         : std::to_chars(out, end, va_arg(arguments, unsigned)).ptr;
            break;
        case 's': {
            const char* text = isLong ? nullptr : va_arg(arguments, const char*);
            if (!text)
                return -1;
            const std::size_t length = std::strlen(text);
            if (length > static_cast<std::size_t>(end - out))
                return -1;
            std::memcpy(out, text, length);
            out += length;
            break;
        }
        case 'f': {
            if (isLong)
                return -1;
            const double value = va_arg(arguments, double);
            if (plainPoint < 0)
                plainPoint = hasPlainDecimalPoint() ? 1 : 0;
            if (!plainPoint || !std::isfinite(value))
                return -1;
            if (char* fixed = formatFixed(out, end, value, precision)) {
                out = fixed;
                break;
            }
            const auto written = std::to_chars(out, end, value, std::chars_format::fixed, precision);
            if (written.ec != std::errc())
                return -1;
            out = written.ptr;
            break;
        }
        default:
            return -1;
        }
    }
    return static_cast<int>(out - buffer);
}

std::string GRFormatList(const char* format, std::va_list arguments)
{
    char small[256];
    std::va_list again;
    // A list that has been walked cannot be walked again, so each of the three possible passes
    // gets its own: arguments for the plain attempt, again for the first vsnprintf, third for the
    // second.
    va_copy(again, arguments);
    int length = GRFormatPlain(small, sizeof small, format, arguments);
    if (length >= 0) {
        va_end(again);
        return std::string(small, static_cast<std::size_t>(length));
    }
    std::va_list third;
    va_copy(third, again);
    length = std::vsnprintf(small, sizeof small, format, again);
    std::string result;
    if (length < 0) {
        va_end(again);
        va_end(third);
        return result;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        result.assign(small, static_cast<std::size_t>(length));
    } else {
        // A text of 300 characters comes here: the first call reported 300, the string is sized to
        // it, and the extra byte takes the NUL on the string's own terminator.
        result.resize(static_cast<std::size_t>(length));
        std::vsnprintf(result.data(), result.size() + 1, format, third);
    }
    va_end(again);
    va_end(third);
    return result;
}

std::string GRFormat(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string result = GRFormatList(format, arguments);
    va_end(arguments);
    return result;
}

std::string GRFormatDouble(const char* format, double value)
{
    return GRFormat(format, value);
}
