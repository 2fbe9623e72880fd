/*
 * Turns property-list text into objects by recursive descent over a pair of pointers, without a
 * separate token stage. The two functions at the end each make a Reader for one text: document()
 * takes a single value of any kind, stringsFile() takes bare entries without braces around them.
 * value() picks the kind by the first character and calls itself again through dictionary() and
 * array(), which collect their contents on stacks shared by all levels. Errors leave through
 * fail(), which raises a parse error with the line number, so no partial result reaches the
 * caller.
 */
#include "PropertyListCharacters.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>

namespace pf {

namespace {
// Reading also accepts "+" in unquoted strings; writing quotes it.
constexpr std::array<bool, 256> bareCharacters = detail::bareCharacterTable("_$/:.-+");

constexpr bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The characters that may begin whitespace or a comment: the only ones skip() has to look at.
constexpr std::array<bool, 256> skipStarts = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = isSpace(static_cast<unsigned char>(c)) || c == '/';
    return table;
}();

// Hex digit values, -1 for any other character.
constexpr std::array<signed char, 256> hexValues = [] {
    std::array<signed char, 256> table{};
    for (auto& value : table)
        value = -1;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] = static_cast<signed char>(c - 'A' + 10);
    return table;
}();

constexpr std::uint64_t everyByte(unsigned char c)
{
    // The product repeats the byte in all eight places: 0x20 becomes 0x2020202020202020.
    return 0x0101010101010101ULL * c;
}

std::uint64_t load8(const char* p)
{
    std::uint64_t word;
    // memcpy allows any alignment of p, but all eight bytes must lie within the text; callers
    // check that first.
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Byte i of the answer has its high bit set where byte i of the word is zero; bits above the first
// zero byte may be set falsely, so only the lowest one counts.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    // For low bytes 0x00, 0x01 the subtraction borrows from the second byte, which is then marked
    // although it is not zero. The first mark is still right.
    return (word - everyByte(1)) & ~word & everyByte(0x80);
}

constexpr bool littleEndian = std::endian::native == std::endian::little;

// How many of the eight bytes at p are spaces before the first other byte. Written text is indented
// with runs of spaces, most of its bytes.
std::size_t leadingSpaces(const char* p)
{
    // XOR turns spaces into zero bytes. With three spaces and an 'a' on a little-endian machine,
    // the lowest set bit is bit 24, and 24 / 8 gives 3.
    std::uint64_t other = load8(p) ^ everyByte(' ');
    if (!other)
        return 8;
    return static_cast<std::size_t>(littleEndian ? std::countr_zero(other) : std::countl_zero(other)) / 8;
}

// The first '"' or '\\' from p on, or end.
const char* quotedRunEnd(const char* p, const char* end)
{
    // The lowest marked byte is the first in memory only on a little-endian machine; others take
    // the byte loop below, which also handles the last few bytes.
    if constexpr (littleEndian) {
        while (end - p >= 8) {
            std::uint64_t word = load8(p);
            // False marks lie above a true one in the same mask, so the lowest mark of both masks
            // together is a real quote or backslash. The mark of byte i is bit 8 * i + 7, which
            // the division by 8 brings back to i.
            std::uint64_t found = zeroBytes(word ^ everyByte('"')) | zeroBytes(word ^ everyByte('\\'));
            if (found)
                return p + std::countr_zero(found) / 8;
            p += 8;
        }
    }
    while (p != end && *p != '"' && *p != '\\')
        ++p;
    return p;
}

// Borrows the text, which must outlive the reader, and moves m_p forward through it. A reader
// serves one text once, since nothing sets m_p back.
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
        // Text with nothing but whitespace and comments gives an empty dictionary here, whereas
        // document() refuses it.
        skip();
        while (m_p != m_end) {
            entry();
            skip();
        }
        return collectEntries(0);
    }

private:
    [[noreturn, gnu::cold, gnu::noinline]] void fail(const char* at, std::string_view what) const
    {
        int line = 1;
        for (const char* c = m_begin; c < at; ++c)
            line += *c == '\n';
        raise(ParseErrorException, "Property list parse error on line %d: %s", line, std::string(what));
    }

    // Whitespace and comments; most calls find neither and return at once.
    void skip()
    {
        if (m_p != m_end && skipStarts[static_cast<unsigned char>(*m_p)])
            skipSome();
    }

    void skipSome()
    {
        while (m_p != m_end) {
            // Eight bytes are loaded only when that many remain; the tail of the text goes through
            // the single-character steps below.
            if (m_end - m_p >= 8) {
                std::size_t spaces = leadingSpaces(m_p);
                m_p += spaces;
                if (spaces == 8)
                    continue;
                // Fewer than eight: m_p is at the first other byte.
                if (!skipStarts[static_cast<unsigned char>(*m_p)])
                    return;
            }
            char c = *m_p;
            if (isSpace(static_cast<unsigned char>(c))) {
                ++m_p;
            } else if (c == '/' && m_end - m_p > 1 && m_p[1] == '/') {
                auto* newline
                    = static_cast<const char*>(std::memchr(m_p, '\n', static_cast<std::size_t>(m_end - m_p)));
                // The newline itself stays and is taken as a space in the next round. A comment on
                // the last line may end with the text.
                m_p = newline ? newline : m_end;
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
                // A '/' that opens no comment is left in place, since it may begin an unquoted
                // string such as /usr/lib.
                return;
            }
        }
    }

    void expect(char c, const char* what)
    {
        skip();
        if (m_p == m_end || *m_p != c) [[unlikely]]
            failExpecting(what);
        ++m_p;
    }

    [[noreturn, gnu::cold, gnu::noinline]] void failExpecting(const char* what) const
    {
        fail(m_p,
            m_p == m_end ? std::string("unexpected end of text, expected ") + what
                         : std::string("expected ") + what);
    }

    Ref<Object> value()
    {
        skip();
        if (m_p == m_end)
            fail(m_p, "unexpected end of text, expected a value");
        // There are no numbers or booleans at this level: an unquoted 42 becomes a String with the
        // text 42. The casts to unsigned char keep bytes above 0x7F from becoming negative table
        // indexes.
        switch (*m_p) {
        case '{':
            return dictionary();
        case '(':
            return array();
        case '<':
            return data();
        case '"':
            return String::make(quoted());
        default:
            if (bareCharacters[static_cast<unsigned char>(*m_p)])
                return String::make(bare());
            fail(m_p, std::string("unexpected character '") + *m_p + "'");
        }
    }

    // A key is read straight into its text; anything but a string is read as a value and refused.
    void key(std::string& text)
    {
        skip();
        const char* start = m_p;
        if (m_p != m_end) {
            if (*m_p == '"') {
                text = quoted();
                return;
            }
            if (bareCharacters[static_cast<unsigned char>(*m_p)]) {
                text.assign(start, bareEnd());
                return;
            }
        }
        // Reading the value first lets an error inside it, or the end of the text, be reported as
        // such; only a well-formed value of another kind gets the message about keys.
        value();
        fail(start, "a dictionary key must be a string");
    }

    // Counts the containers open around the current position. The limit bounds the recursion, as
    // each level of text uses stack space in value() and its callees.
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

    // Entries and elements gather on the reader's stacks while their container is read, so that each
    // container is made once at its final size.
    Ref<Object> dictionary()
    {
        DepthGuard guard(*this);
        ++m_p;
        // Entries below base belong to the enclosing dictionaries. In {a = {b = c;};} the outer
        // base is 0 and a takes slot 0; the inner base is 1, and collecting b brings the stack
        // back to one entry.
        std::size_t base = m_entries.size();
        while (true) {
            skip();
            if (m_p == m_end)
                fail(m_p, "unexpected end of text, expected '}'");
            if (*m_p == '}') {
                ++m_p;
                return collectEntries(base);
            }
            entry();
        }
    }

    void entry()
    {
        // The key goes in place; the value's own entries come and go above it.
        std::size_t at = m_entries.size();
        key(m_entries.emplace_back().key);
        expect('=', "'='");
        Ref<Object> object = value();
        // The value may have pushed entries and moved the vector's storage, so the slot is found
        // again by its index; a reference kept from before could dangle.
        m_entries[at].value = std::move(object);
        expect(';', "';'");
    }

    // A later entry for the same key replaces the earlier one's value, as the dictionary's making does.
    Ref<MutableDictionary> collectEntries(std::size_t base)
    {
        auto first = m_entries.begin() + static_cast<std::ptrdiff_t>(base);
        auto dictionary = MutableDictionary::make(std::vector<Dictionary::Entry>(
            std::make_move_iterator(first), std::make_move_iterator(m_entries.end())));
        // The moved-out shells are dropped, which leaves the enclosing container's entries on top
        // again.
        m_entries.erase(first, m_entries.end());
        return dictionary;
    }

    Ref<Object> array()
    {
        DepthGuard guard(*this);
        ++m_p;
        std::size_t base = m_elements.size();
        while (true) {
            skip();
            if (m_p == m_end)
                fail(m_p, "unexpected end of text, expected ')'");
            if (*m_p == ')') {
                ++m_p;
                auto first = m_elements.begin() + static_cast<std::ptrdiff_t>(base);
                auto array = MutableArray::make(std::vector<Ref<Object>>(
                    std::make_move_iterator(first), std::make_move_iterator(m_elements.end())));
                m_elements.erase(first, m_elements.end());
                return array;
            }
            Ref<Object> element = value();
            // A nested array takes its own elements off before value() returns, so this one lands
            // right after its siblings.
            m_elements.push_back(std::move(element));
            skip();
            // After a comma the loop sees ')' before it asks for a value, so (a, b,) is accepted
            // and has two elements. In (,) the comma is met where a value is due, and is refused.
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
        // Two digits make a byte, so half the distance to '>' is enough room even when there are
        // no spaces. Without a '>' the loop below reports the error.
        if (auto* close
            = static_cast<const char*>(std::memchr(m_p, '>', static_cast<std::size_t>(m_end - m_p))))
            bytes.reserve(static_cast<std::size_t>(close - m_p) / 2);
        int high = -1;
        while (true) {
            if (m_p == m_end)
                fail(start, "unterminated data");
            char c = *m_p++;
            if (c == '>')
                break;
            if (isSpace(static_cast<unsigned char>(c)))
                continue;
            int nibble = hexValues[static_cast<unsigned char>(c)];
            if (nibble < 0)
                fail(m_p - 1, "data holds a character that is not a hex digit");
            // high holds the first digit of a pair, or -1 between pairs. <0f A1> gives the bytes
            // 15 and 161, and spaces may even split a pair.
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

    const char* bareEnd()
    {
        // Once an unquoted string has begun, slashes are plain characters of it, so a//b is one
        // string and not a comment.
        while (m_p != m_end && bareCharacters[static_cast<unsigned char>(*m_p)])
            ++m_p;
        return m_p;
    }

    std::string bare()
    {
        const char* start = m_p;
        return std::string(start, bareEnd());
    }

    std::string quoted()
    {
        // The opening quote's place is kept for the error messages, since an unterminated string
        // is noticed only at the end of the text.
        const char* start = m_p++;
        const char* run = m_p;
        // The common case has no escapes: one copy of the run.
        m_p = quotedRunEnd(m_p, m_end);
        // The postfix increment ends the copy before the closing quote and leaves m_p after it.
        if (m_p != m_end && *m_p == '"')
            return std::string(run, m_p++);
        std::string text(run, m_p);
        while (true) {
            // At the top of each round m_p is at a quote, a backslash or the end, because
            // quotedRunEnd() stops nowhere else.
            if (m_p == m_end)
                fail(start, "unterminated quoted string");
            if (*m_p++ == '"')
                break;
            // A backslash.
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
                    // Up to three octal digits are taken: \101 gives 1 * 64 + 0 * 8 + 1 = 65, the
                    // letter A. Three digits can reach 511, so \400, which is 256, is refused
                    // below.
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
            run = m_p;
            m_p = quotedRunEnd(m_p, m_end);
            text.append(run, m_p);
        }
        return text;
    }

    // Kept only so that fail() can count the newlines before an error.
    const char* m_begin;
    const char* m_p;
    const char* m_end;
    unsigned m_depth{0};
    // These two stacks are shared by all open containers; each container owns the part from its
    // base to the top.
    std::vector<Dictionary::Entry> m_entries;
    std::vector<Ref<Object>> m_elements;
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
