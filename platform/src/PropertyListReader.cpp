#include <array>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include "PropertyListCharacters.h"
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>

namespace pf {

namespace {
// Reading also accepts "+" in unquoted strings; writing quotes it.
constexpr std::array<bool, 256> bareCharacters = detail::bareCharacterTable("_$/:.-+");

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    explicit Reader(std::string_view text)
        : m_begin(text.data())
        , m_p(text.data())
        , m_end(text.data() + text.size())
    {
    }

    Ref<Object> document()
    {
        skip();
        if (m_p == m_end)
            fail(m_p, "the text holds no property list");
        Ref<Object> root = value();
        skip();
        if (m_p != m_end)
            fail(m_p, "unexpected text after the property list");
        return root;
    }

    Ref<MutableDictionary> stringsFile()
    {
        auto dictionary = MutableDictionary::make();
        skip();
        while (m_p != m_end) {
            entry(*dictionary);
            skip();
        }
        return dictionary;
    }

private:
    [[noreturn]] void fail(const char* at, std::string_view what) const
    {
        int line = 1;
        for (const char* c = m_begin; c < at; ++c)
            line += *c == '\n';
        raise(ParseErrorException, "Property list parse error on line %d: %s", line, std::string(what));
    }

    // Whitespace and comments.
    void skip()
    {
        while (m_p != m_end) {
            char c = *m_p;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_p;
            } else if (c == '/' && m_end - m_p > 1 && m_p[1] == '/') {
                while (m_p != m_end && *m_p != '\n')
                    ++m_p;
            } else if (c == '/' && m_end - m_p > 1 && m_p[1] == '*') {
                const char* start = m_p;
                m_p += 2;
                while (true) {
                    if (m_end - m_p < 2)
                        fail(start, "unterminated comment");
                    if (m_p[0] == '*' && m_p[1] == '/')
                        break;
                    ++m_p;
                }
                m_p += 2;
            } else {
                return;
            }
        }
    }

    void expect(char c, const char* what)
    {
        skip();
        if (m_p == m_end || *m_p != c)
            fail(m_p,
                m_p == m_end ? std::string("unexpected end of text, expected ") + what
                             : std::string("expected ") + what);
        ++m_p;
    }

    Ref<Object> value()
    {
        skip();
        if (m_p == m_end)
            fail(m_p, "unexpected end of text, expected a value");
        switch (*m_p) {
        case '{':
            return dictionary();
        case '(':
            return array();
        case '<':
            return data();
        case '"':
            return quoted();
        default:
            if (bareCharacters[static_cast<unsigned char>(*m_p)])
                return bare();
            fail(m_p, std::string("unexpected character '") + *m_p + "'");
        }
    }

    class DepthGuard {
    public:
        DepthGuard(Reader& reader)
            : m_reader(reader)
        {
            if (++m_reader.m_depth > PropertyListMaximumDepth)
                m_reader.fail(m_reader.m_p,
                    "the property list nests more than " + std::to_string(PropertyListMaximumDepth)
                        + " levels deep");
        }
        ~DepthGuard() { --m_reader.m_depth; }

    private:
        Reader& m_reader;
    };

    Ref<Object> dictionary()
    {
        DepthGuard guard(*this);
        ++m_p;
        auto dictionary = MutableDictionary::make();
        while (true) {
            skip();
            if (m_p == m_end)
                fail(m_p, "unexpected end of text, expected '}'");
            if (*m_p == '}') {
                ++m_p;
                return dictionary;
            }
            entry(*dictionary);
        }
    }

    void entry(MutableDictionary& dictionary)
    {
        skip();
        const char* start = m_p;
        Ref<Object> key = value();
        auto* keyString = dynamic_cast<String*>(key.get());
        if (!keyString)
            fail(start, "a dictionary key must be a string");
        expect('=', "'='");
        Ref<Object> object = value();
        expect(';', "';'");
        dictionary.setObject(std::move(object), keyString->str());
    }

    Ref<Object> array()
    {
        DepthGuard guard(*this);
        ++m_p;
        auto array = MutableArray::make();
        while (true) {
            skip();
            if (m_p == m_end)
                fail(m_p, "unexpected end of text, expected ')'");
            if (*m_p == ')') {
                ++m_p;
                return array;
            }
            array->addObject(value());
            skip();
            if (m_p != m_end && *m_p == ',')
                ++m_p;
            else if (m_p == m_end || *m_p != ')')
                fail(m_p, m_p == m_end ? "unexpected end of text, expected ')'" : "expected ',' or ')'");
        }
    }

    Ref<Object> data()
    {
        const char* start = m_p++;
        std::vector<std::uint8_t> bytes;
        int high = -1;
        while (true) {
            if (m_p == m_end)
                fail(start, "unterminated data");
            char c = *m_p++;
            if (c == '>')
                break;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
                continue;
            int nibble = hexValue(c);
            if (nibble < 0)
                fail(m_p - 1, "data holds a character that is not a hex digit");
            if (high < 0) {
                high = nibble;
            } else {
                bytes.push_back(static_cast<std::uint8_t>(high << 4 | nibble));
                high = -1;
            }
        }
        if (high >= 0)
            fail(start, "data holds an odd number of hex digits");
        return Data::make(std::move(bytes));
    }

    Ref<Object> bare()
    {
        const char* start = m_p;
        while (m_p != m_end && bareCharacters[static_cast<unsigned char>(*m_p)])
            ++m_p;
        return String::make(std::string(start, m_p));
    }

    Ref<Object> quoted()
    {
        const char* start = m_p++;
        const char* run = m_p;
        // The common case has no escapes: one copy of the run.
        while (m_p != m_end && *m_p != '"' && *m_p != '\\')
            ++m_p;
        if (m_p != m_end && *m_p == '"')
            return String::make(std::string(run, m_p++));
        std::string text(run, m_p);
        while (true) {
            if (m_p == m_end)
                fail(start, "unterminated quoted string");
            char c = *m_p++;
            if (c == '"')
                break;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (m_p == m_end)
                fail(start, "unterminated quoted string");
            char e = *m_p++;
            switch (e) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case 'a':
                text += '\a';
                break;
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'v':
                text += '\v';
                break;
            default:
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int digits = 1; digits < 3 && m_p != m_end && *m_p >= '0' && *m_p <= '7'; ++digits)
                        code = code * 8 + (*m_p++ - '0');
                    if (code > 0xFF)
                        fail(m_p - 1, "octal escape out of range");
                    text += static_cast<char>(code);
                } else {
                    // \\, \" and any other escaped character stand for themselves.
                    text += e;
                }
            }
        }
        return String::make(std::move(text));
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    unsigned m_depth{0};
};
} // namespace

Ref<Object> propertyListFromText(std::string_view text)
{
    return Reader(text).document();
}

Ref<MutableDictionary> dictionaryFromStringsFileText(std::string_view text)
{
    return Reader(text).stringsFile();
}

} // namespace pf
