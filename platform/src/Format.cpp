/*
 * Expands printf-style format strings against a list of typed arguments. Formatter copies literal
 * text through and hands each percent sign to conversion, which rebuilds the specification, takes
 * its arguments in order and leaves the rendering to snprintf. The accessors of FormatArgument
 * turn the stored kind into the type the conversion letter calls for, so letter and argument need
 * not match. One Formatter serves one string, since its argument index and output only move
 * forward.
 */
#include <cinttypes>
#include <cstdio>
#include <pf/Exception.h>
#include <pf/Format.h>
#include <pf/Object.h>

namespace pf {

// Text, pointers and objects count as 0 here. A floating value loses its fraction: 2.9 gives 2 and
// -2.9 gives -2.
std::int64_t FormatArgument::asSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return static_cast<std::int64_t>(m_unsigned);
    case Kind::Floating:
        return static_cast<std::int64_t>(m_floating);
    default:
        return 0;
    }
}

// Unlike asSigned, this also yields addresses, so %x can print a pointer or an object. A negative
// signed value wraps modulo 2^64: -1 becomes 18446744073709551615.
std::uint64_t FormatArgument::asUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<std::uint64_t>(m_signed);
    case Kind::Unsigned:
        return m_unsigned;
    case Kind::Floating:
        return static_cast<std::uint64_t>(m_floating);
    case Kind::Pointer:
        return reinterpret_cast<std::uintptr_t>(m_pointer);
    case Kind::Object:
        return reinterpret_cast<std::uintptr_t>(m_object);
    default:
        return 0;
    }
}

double FormatArgument::asFloating() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Floating:
        return m_floating;
    default:
        return 0;
    }
}

// A null object or pointer reads "(null)"; other pointers give their address in decimal, not in
// hexadecimal.
std::string FormatArgument::asText() const
{
    switch (m_kind) {
    case Kind::Text:
        return std::string(m_text);
    case Kind::Object:
        return m_object ? m_object->description() : "(null)";
    case Kind::Signed:
        return std::to_string(m_signed);
    case Kind::Unsigned:
        return std::to_string(m_unsigned);
    case Kind::Floating:
        return std::to_string(m_floating);
    case Kind::Pointer:
        return m_pointer ? std::to_string(reinterpret_cast<std::uintptr_t>(m_pointer)) : "(null)";
    }
    return {};
}

// Numbers are taken as addresses through asUnsigned. For text the result leads to the characters
// themselves and is good only while they live.
const void* FormatArgument::asPointer() const
{
    switch (m_kind) {
    case Kind::Pointer:
        return m_pointer;
    case Kind::Object:
        return m_object;
    case Kind::Text:
        return m_text.data();
    default:
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(asUnsigned()));
    }
}

namespace {
class Formatter {
public:
    Formatter(std::string_view format, std::span<const FormatArgument> arguments)
        : m_format(format)
        , m_arguments(arguments)
    {
    }

    std::string run()
    {
        std::size_t i = 0;
        while (i < m_format.size()) {
            auto percent = m_format.find('%', i);
            if (percent == std::string_view::npos) {
                m_out.append(m_format.substr(i));
                break;
            }
            m_out.append(m_format.substr(i, percent - i));
            // The index passed in is just past the percent sign, and the one returned is where
            // literal text resumes: for "a%5db" that is 2 and then 4.
            i = conversion(percent + 1);
        }
        return std::move(m_out);
    }

private:
    // Star widths, star precisions and values share one index, so "%*d" uses two arguments, the
    // width first. Too few arguments raise; surplus ones are ignored.
    const FormatArgument& next()
    {
        if (m_next >= m_arguments.size())
            raise(InvalidArgumentException, "The format \"%s\" needs more arguments than it was given",
                std::string(m_format));
        return m_arguments[m_next++];
    }

    // Reads one conversion after its '%' and answers where the text goes on.
    std::size_t conversion(std::size_t i)
    {
        std::string spec = "%";
        auto take = [&](std::string_view set) {
            while (i < m_format.size() && set.find(m_format[i]) != std::string_view::npos)
                spec += m_format[i++];
        };
        auto number = [&] {
            if (i < m_format.size() && m_format[i] == '*') {
                ++i;
                // Writing the star's value as digits leaves emit a single value to pass. A width
                // of -5 gives "%-5", which printf reads as left-justified in 5 columns.
                spec += std::to_string(static_cast<int>(next().asSigned()));
            } else {
                take("0123456789");
            }
        };
        // Flags, width and precision must be read in printf's order. In "%08.3f" the 0 is taken
        // here as a flag, leaving 8 as the width and 3 as the precision.
        take("-+ #0'");
        number();
        if (i < m_format.size() && m_format[i] == '.') {
            spec += m_format[i++];
            number();
        }
        // Length modifiers are implied by the arguments, which arrive widened.
        while (i < m_format.size() && std::string_view("hlLqjzt").find(m_format[i]) != std::string_view::npos)
            ++i;
        // The format ended inside a conversion, so the tail is copied as it stands and "50%"
        // prints as "50%". No character passed since was a percent sign, so rfind finds the one
        // that began this conversion.
        if (i >= m_format.size()) {
            m_out.append(m_format.substr(m_format.rfind('%')));
            return i;
        }
        char c = m_format[i++];
        switch (c) {
        case '%':
            m_out += '%';
            break;
        case 'd':
        case 'i':
            // The macro brings the length modifier that fits a 64-bit value on this platform,
            // along with the letter.
            emit(spec + PRId64, next().asSigned());
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            emit(spec
                    + (c == 'u'        ? PRIu64
                            : c == 'o' ? PRIo64
                            : c == 'x' ? PRIx64
                                       : PRIX64),
                next().asUnsigned());
            break;
        case 'c':
            emit(spec + 'c', static_cast<int>(next().asSigned()));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            emit(spec + c, next().asFloating());
            break;
        case 's':
        case '@': {
            // The string needs a name so that its characters outlive the call to emit. Precision
            // still applies: "%.3s" with "window" gives "win".
            std::string text = next().asText();
            emit(spec + 's', text.c_str());
            break;
        }
        case 'p':
            emit(spec + 'p', next().asPointer());
            break;
        // Letters not listed above, %n among them, raise and never reach snprintf.
        default:
            raise(InvalidArgumentException, "The format \"%s\" holds an unsupported conversion %%%c",
                std::string(m_format), c);
        }
        return i;
    }

    // T has to be the type that the letter ending spec expects, because snprintf reads the value
    // on the strength of spec alone.
    template <class T> void emit(const std::string& spec, T value)
    {
        char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        int length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        if (length < 0)
            return;
        // snprintf reports the length without the terminator, so 127 characters fit in the buffer
        // and 128 do not.
        if (static_cast<std::size_t>(length) < sizeof buffer) {
            m_out.append(buffer, static_cast<std::size_t>(length));
            return;
        }
        // The extra byte takes the terminator of the second pass and is popped afterwards, so no
        // null character ends up in the output.
        std::string large(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(large.data(), large.size(), spec.c_str(), value);
#pragma GCC diagnostic pop
        large.pop_back();
        m_out += large;
    }

    // Format and arguments are borrowed, so both must outlive run.
    std::string_view m_format;
    std::span<const FormatArgument> m_arguments;
    std::size_t m_next{0};
    std::string m_out;
};
} // namespace

std::string formatArguments(std::string_view format, std::span<const FormatArgument> arguments)
{
    return Formatter(format, arguments).run();
}

} // namespace pf
