/*
 * Finds literal text or a POSIX extended regular expression in UTF-8 text, forward or backward.
 * The find functions take and return character offsets while the scanning works on bytes, so a
 * Cursor converts the range on the way in and the match on the way out. Literal searches share
 * findText and differ only in the scanner handed to it; regex searches compile the pattern for
 * each call under a UTF-8 locale. Both outputs are -1 when a search fails.
 */
#include <ZeltShell/TextSearch.h>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <regex.h>
#include <strings.h>

namespace {

// Continuation bytes look like 10xxxxxx, so counting the other bytes counts characters: in "é",
// the bytes C3 A9, only C3 passes.
bool isLeadByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Walks a text forward, keeping a byte offset and the character offset it stands at.
class Cursor {
public:
    explicit Cursor(const char* text)
        : m_text(text)
    {
    }
    // Moves to the character offset, or to the text's end when it is shorter.
    void toCharacter(int character)
    {
        while (m_character < character && m_text[m_byte] != '\0')
            step();
    }
    // Moves to the byte offset, which must not lie behind the cursor.
    void toByte(std::size_t byte)
    {
        while (m_byte < byte)
            step();
    }
    // Must not be called at the end of the text: the first increment would pass the terminator and
    // the loop would read beyond it.
    void step()
    {
        ++m_byte;
        while (m_text[m_byte] != '\0' && !isLeadByte(m_text[m_byte]))
            ++m_byte;
        ++m_character;
    }
    bool atEnd() const { return m_text[m_byte] == '\0'; }
    std::size_t byte() const { return m_byte; }
    int character() const { return m_character; }

private:
    const char* m_text;
    std::size_t m_byte{0};
    int m_character{0};
};

int characterCount(const char* text)
{
    return static_cast<int>(std::count_if(text, text + std::strlen(text), isLeadByte));
}

bool equalAt(const char* pattern, const char* p, std::size_t length, bool fold)
{
    return (fold ? strncasecmp(pattern, p, length) : std::strncmp(pattern, p, length)) == 0;
}

// The byte range of the character range [start, end), limited to the text; false when it is empty
// after that because start lies past end.
struct ByteRange {
    std::size_t start;
    std::size_t end;
    int startCharacter;
    int endCharacter;
};
// Negative offsets become 0 and offsets past the end stop at the terminator, so the range stays
// within the text. For "añb", characters 1 to 2 give bytes 1 to 3, as ñ takes two bytes.
bool byteRange(const char* text, int start, int end, ByteRange& range)
{
    start = std::max(start, 0);
    end = std::max(end, 0);
    if (start > end)
        return false;
    Cursor cursor(text);
    cursor.toCharacter(start);
    range.start = cursor.byte();
    range.startCharacter = cursor.character();
    cursor.toCharacter(end);
    range.end = cursor.byte();
    range.endCharacter = cursor.character();
    return true;
}

using Scanner = const char* (*)(const char*, const char*, int, bool);

// Runs the scanner over the byte range and turns its hit back into character offsets. Searching
// for "b" in all of "añb" hits byte 3; the cursor counts two characters before it, so the match is
// 2 to 3.
bool findText(Scanner scan, const char* pattern, const char* text, int start, int end, bool fold,
    int* outStart, int* outEnd)
{
    *outStart = *outEnd = -1;
    ByteRange range{};
    if (!text || !pattern || !byteRange(text, start, end, range))
        return false;
    std::size_t length = std::strlen(pattern);
    if (range.end - range.start < length)
        return false;
    const char* found = scan(pattern, text + range.start, static_cast<int>(range.end - range.start), fold);
    if (!found)
        return false;
    Cursor cursor(text + range.start);
    cursor.toByte(static_cast<std::size_t>(found - (text + range.start)));
    *outStart = range.startCharacter + cursor.character();
    *outEnd = *outStart + characterCount(pattern);
    return true;
}

// Characters are the text's UTF-8 characters whatever the process's locale, so that a match never
// ends inside one and case folding covers every script.
locale_t utf8Locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Holds the compiled pattern and keeps the calling thread in the UTF-8 locale for its lifetime, so
// compiling and matching read characters the same way. The destructor restores the previous
// locale; when the UTF-8 locale cannot be created, the thread's locale is left alone.
class CompiledExpression {
public:
    CompiledExpression(const char* pattern, bool fold)
        : m_previous(utf8Locale() ? uselocale(utf8Locale()) : static_cast<locale_t>(nullptr))
        , m_valid(regcomp(&m_expression, pattern, REG_EXTENDED | (fold ? REG_ICASE : 0)) == 0)
    {
    }
    ~CompiledExpression()
    {
        // regfree is only valid after a successful regcomp.
        if (m_valid)
            regfree(&m_expression);
        if (m_previous)
            uselocale(m_previous);
    }
    CompiledExpression(const CompiledExpression&) = delete;
    CompiledExpression& operator=(const CompiledExpression&) = delete;

    bool isValid() const { return m_valid; }
    // The byte range of the first match in the string, relative to it.
    bool search(const char* string, regmatch_t& found) const
    {
        return regexec(&m_expression, string, 1, &found, 0) == 0 && found.rm_so >= 0;
    }

private:
    // Declaration order matters: the locale is switched first, then the expression is zeroed, and
    // the compile that sets m_valid fills it last.
    locale_t m_previous;
    regex_t m_expression{};
    bool m_valid;
};

} // namespace

const char* match(const char* pattern, const char* text, int length, bool fold)
{
    auto patternLength = static_cast<long>(std::strlen(pattern));
    // 5 bytes of text and a 2-byte pattern leave 4 positions, 0 to 3. A pattern longer than the
    // text leaves zero or less, so the loop does not run.
    long positions = length - patternLength + 1;
    for (long i = 0; i < positions; ++i) {
        if (equalAt(pattern, text + i, static_cast<std::size_t>(patternLength), fold))
            return text + i;
    }
    return nullptr;
}

const char* reverse_match(const char* pattern, const char* text, int length, bool fold)
{
    auto patternLength = static_cast<long>(std::strlen(pattern));
    long positions = length - patternLength + 1;
    // Going down from the last position makes the first hit the last match; an empty pattern
    // matches at the very end.
    for (long i = positions - 1; i >= 0; --i) {
        if (equalAt(pattern, text + i, static_cast<std::size_t>(patternLength), fold))
            return text + i;
    }
    return nullptr;
}

bool findForwardText(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd)
{
    return findText(match, pattern, text, start, end, fold, outStart, outEnd);
}

bool findBackwardText(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd)
{
    return findText(reverse_match, pattern, text, start, end, fold, outStart, outEnd);
}

// Takes the first match from start onwards. The expression sees the text up to its terminator, so
// end limits only where the match may start.
bool findForwardRegex(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd)
{
    *outStart = *outEnd = -1;
    ByteRange range{};
    if (!text || !pattern || !byteRange(text, start, end, range))
        return false;
    CompiledExpression expression(pattern, fold);
    regmatch_t found{};
    if (!expression.isValid() || !expression.search(text + range.start, found))
        return false;
    Cursor cursor(text + range.start);
    cursor.toByte(static_cast<std::size_t>(found.rm_so));
    int matchStart = range.startCharacter + cursor.character();
    if (matchStart >= range.endCharacter)
        return false;
    cursor.toByte(static_cast<std::size_t>(found.rm_eo));
    *outStart = matchStart;
    *outEnd = range.startCharacter + cursor.character();
    return true;
}

// The regex library searches forward only, so the matches are visited in turn and the last one
// starting before end is kept. For "aa" in "aaaa" with end 4, the matches start at 0, 1 and 2, and
// the answer is 2 to 4.
bool findBackwardRegex(
    const char* pattern, const char* text, int, int end, bool fold, int* outStart, int* outEnd)
{
    *outStart = *outEnd = -1;
    if (!text || !pattern)
        return false;
    CompiledExpression expression(pattern, fold);
    if (!expression.isValid())
        return false;
    end = std::min(end, characterCount(text));
    bool found = false;
    // Each further match is sought from one character after the previous match's start.
    Cursor from(text);
    regmatch_t range{};
    while (expression.search(text + from.byte(), range)) {
        Cursor at = from;
        at.toByte(from.byte() + static_cast<std::size_t>(range.rm_so));
        if (at.character() >= end)
            break;
        found = true;
        *outStart = at.character();
        Cursor past = at;
        past.toByte(from.byte() + static_cast<std::size_t>(range.rm_eo));
        *outEnd = past.character();
        if (at.atEnd())
            break;
        from = at;
        from.step();
    }
    return found;
}
