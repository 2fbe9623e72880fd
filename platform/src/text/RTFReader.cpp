/*
 * Turns RTF into rich text in one forward pass. Braces push and pop a stack of group states,
 * control words change the state on top, and characters go wherever that group's destination sends
 * them: the document, a font name, a private payload or nowhere. Font and colour tables belong to
 * the reader, not to a group, so they outlast the braces that define them. Attributes are resolved
 * as each character is added, rulers only when a paragraph ends, so a table has to be read before
 * the text that uses it.
 */
#include "RTFSupport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <pf/FontManager.h>
#include <pf/RTF.h>
#include <tuple>

namespace pf {

namespace {

using namespace rtf;

// Where a group's characters go and which control words it heeds. A nested group inherits it, so
// everything inside a skipped group is skipped unless a word there starts another destination.
enum class Destination { Text, Skip, FontTable, ColorTable, ExactColor, ExactSize, ExactRuler, EmbeddedCell };

// Character formatting as the words set it, resolved only in attributes(). A font of -1 means none
// chosen, an empty size means the defaults' size, and color is an index into the colour table.
struct CharacterState {
    int font{-1};
    std::optional<float> size;
    bool bold{false};
    bool italic{false};
    int color{0};
    bool underline{false};
    TextScript script{TextScript::None};
};

// When exact is set it wins over words, so \li or \tx changes nothing until \pard clears it.
// Alignment is kept apart because it applies to both.
struct ParagraphState {
    TextAlignment alignment{TextAlignment::Left};
    StandardRuler words;
    std::optional<Ruler> exact;
};

struct GroupState {
    Destination destination{Destination::Text};
    CharacterState character;
    ParagraphState paragraph;
    int unicodeSkip{1};
    bool ignorable{false};
};

// Destinations whose text is not part of the document.
constexpr std::array skippedDestinations = {"author", "buptim", "comment", "creatim", "doccomm", "footer",
    "footerf", "footerl", "footerr", "footnote", "header", "headerf", "headerl", "headerr", "info",
    "keywords", "nonshppict", "object", "operator", "pict", "printim", "revtim", "stylesheet", "subject",
    "title", "listtable", "listoverridetable", "revtbl", "rsidtbl", "fldinst", "themedata", "xmlnstbl"};

// Windows code page 1252 from 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> cp1252 = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only 0x80 to 0x9F need the table: 0x80 takes entry 0 and gives 0x20AC, while 0xE9 lies outside
// the range and stays 0xE9.
char32_t fromCodePage(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? cp1252[byte - 0x80] : byte;
}

// Nesting deeper than this shares the deepest group's state, so hostile input cannot grow the
// stack without bound.
constexpr std::size_t maximumDepth = 512;
// Sizes past this are taken for this.
constexpr float maximumSize = 2000;

// Good for a single read(), which moves the collected text out. It keeps a view of the input and a
// reference to the defaults, so both must outlive it.
class Reader {
public:
    Reader(std::string_view input, const TextAttributes& defaults, const Ruler& defaultRuler)
        : m_input(input)
        , m_defaults(defaults)
    {
        // The bottom state carries the caller's ruler as an exact one, so paragraphs use it until
        // \pard replaces it with the standard words. This state is never popped, so state() has
        // something to return.
        GroupState top;
        top.paragraph.alignment = defaultRuler.alignment;
        top.paragraph.exact = defaultRuler;
        m_stack.push_back(std::move(top));
    }

    RTFContent read()
    {
        while (m_at < m_input.size()) {
            char c = m_input[m_at++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            // Raw line ends in the source only wrap the file; breaks in the text come from control
            // words.
            case '\r':
            case '\n':
                break;
            default:
                character(fromCodePage(static_cast<unsigned char>(c)));
                break;
            }
        }
        // A high surrogate still waiting becomes U+FFFD here, before the last ruler run is
        // measured, so that the run covers it.
        flushSurrogate();
        endParagraph(true);
        RTFContent content;
        content.finalAttributes = attributes();
        content.text = RichText(std::move(m_characters), std::move(m_attributes), std::move(m_rulers));
        return content;
    }

private:
    GroupState& state() { return m_stack.back(); }

    void openGroup()
    {
        // The bottom state counts too, so 511 nested groups get a state of their own. Deeper ones
        // are only counted, so that their closing braces can be matched.
        if (m_stack.size() >= maximumDepth) {
            ++m_overflow;
            return;
        }
        GroupState inner = state();
        // \* speaks for the group it stands in, not for groups nested inside it.
        inner.ignorable = false;
        m_stack.push_back(std::move(inner));
    }

    void closeGroup()
    {
        // The groups without a state are the innermost, so their braces close first and must not
        // pop anything.
        if (m_overflow) {
            --m_overflow;
            return;
        }
        if (m_stack.size() == 1)
            return; // an unmatched brace
        GroupState closed = std::move(m_stack.back());
        m_stack.pop_back();
        // The document's group hands its state out, for the last paragraph and the text after it.
        if (m_stack.size() == 1 && closed.destination == Destination::Text) {
            // Without this, text ending inside the document's group would take its last ruler and
            // final attributes from the untouched bottom state.
            state().character = closed.character;
            state().paragraph = closed.paragraph;
        }
        // Nested groups share the destination and the payload, so a payload is applied only when
        // the group outside has another destination. By now state() is that outer group, and the
        // result outlives the private one.
        switch (closed.destination) {
        case Destination::ExactColor:
            // The colour waits for the semicolon that ends the current table entry, so its group
            // must come before that semicolon.
            if (closed.destination != state().destination)
                if (Ref<Color> color = colorFromExactPayload(encodeUTF8(m_payload)))
                    m_pendingColor = color;
            break;
        case Destination::ExactSize:
            if (closed.destination != state().destination) {
                float size = 0;
                // Works like \fs in the outer group: whichever of the two comes later wins. A size
                // that does not parse or is out of range leaves the earlier one in place.
                if (parseFloat(encodeUTF8(m_payload), size) && size > 0 && size <= maximumSize)
                    state().character.size = size;
            }
            break;
        case Destination::ExactRuler:
            if (closed.destination != state().destination)
                applyExactRuler(state().paragraph);
            break;
        case Destination::EmbeddedCell:
            if (closed.destination != state().destination)
                m_pendingCell = cellFromPayload(encodeUTF8(m_payload));
            break;
        default:
            break;
        }
    }

    // Starts just after the backslash. A word is letters, an optional signed number and one
    // optional space; a letterless sequence is a single symbol.
    void controlSequence()
    {
        if (m_at >= m_input.size())
            return;
        char c = m_input[m_at];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_at;
            controlSymbol(c);
            return;
        }
        std::size_t start = m_at;
        while (m_at < m_input.size() && std::isalpha(static_cast<unsigned char>(m_input[m_at])))
            ++m_at;
        // Only the first 32 letters are kept for comparison, but the position has passed all of
        // them, so the rest do not leak into the text.
        std::string_view word = m_input.substr(start, std::min<std::size_t>(m_at - start, 32));
        std::optional<int> parameter;
        std::size_t digits = m_at;
        // The position itself stays on the minus sign, so a minus without digits after it is read
        // as text.
        if (m_at < m_input.size() && m_input[m_at] == '-')
            ++digits;
        std::size_t end = digits;
        while (end < m_input.size() && std::isdigit(static_cast<unsigned char>(m_input[end])))
            ++end;
        if (end > digits) {
            long long value = 0;
            // Ten digits at most fit easily in a long long; 9999999999 is then clamped to
            // 2147483647, which can also be negated within an int.
            std::from_chars(m_input.data() + digits, m_input.data() + std::min(end, digits + 10), value);
            value = std::clamp(value, -2147483647LL, 2147483647LL);
            // Reads the sign at the old position, so it has to come before the position moves past
            // the digits.
            parameter = static_cast<int>(m_input[m_at] == '-' ? -value : value);
            m_at = end;
        }
        // One space ends the word and is not text; with two spaces after \b, the second is kept.
        if (m_at < m_input.size() && m_input[m_at] == ' ')
            ++m_at;
        controlWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(static_cast<unsigned char>(c));
            break;
        case '\'': {
            unsigned value = 0;
            std::size_t end = std::min(m_at + 2, m_input.size());
            // Both hex digits must be valid and present: \'e9 gives byte 0xE9. Otherwise up to two
            // characters are passed over and nothing is added.
            auto [ptr, error] = std::from_chars(m_input.data() + m_at, m_input.data() + end, value, 16);
            if (error == std::errc() && ptr == m_input.data() + end && end - m_at == 2)
                character(fromCodePage(static_cast<unsigned char>(value)));
            m_at = end;
            break;
        }
        case '~':
            character(0xA0);
            break;
        case '_':
            character(0x2011);
            break;
        // Only sets a mark; the next control word decides whether the group is a known private one
        // or is skipped.
        case '*':
            state().ignorable = true;
            break;
        // A backslash before a line end counts as \par. With a CR LF pair the CR makes the break
        // and read() drops the LF.
        case '\n':
        case '\r':
            paragraphBreak();
            break;
        default:
            break; // \- optional hyphens and unknown symbols
        }
    }

    // The order of the tests matters: a pending \* is settled first, then words that open a
    // destination, and only then does the current destination decide what the word means.
    void controlWord(std::string_view word, std::optional<int> parameter)
    {
        GroupState& group = state();
        // A word without a number counts as 1, so \b turns bold on and \b0 turns it off.
        int value = parameter.value_or(1);
        if (group.ignorable) {
            group.ignorable = false;
            if (word == ExactColor)
                return beginPrivate(Destination::ExactColor);
            if (word == ExactSize)
                return beginPrivate(Destination::ExactSize);
            if (word == ExactRuler)
                return beginPrivate(Destination::ExactRuler);
            if (word == EmbeddedCell)
                return beginPrivate(Destination::EmbeddedCell);
            // An unknown word after \* hides its whole group, so its contents do not show up as
            // text.
            group.destination = Destination::Skip;
            return;
        }
        if (std::find(skippedDestinations.begin(), skippedDestinations.end(), word)
            != skippedDestinations.end()) {
            group.destination = Destination::Skip;
            return;
        }
        if (word == "fonttbl")
            return void(group.destination = Destination::FontTable);
        if (word == "colortbl") {
            group.destination = Destination::ColorTable;
            // A new table starts its indices again at 0.
            m_colors.clear();
            return;
        }
        if (group.destination == Destination::Skip)
            return;
        if (group.destination == Destination::FontTable) {
            // The number is kept until the semicolon after the name, where emit() stores the name
            // under it.
            if (word == "f" && parameter)
                m_fontNumber = *parameter;
            return;
        }
        if (group.destination == Destination::ColorTable) {
            if (word == "red" || word == "green" || word == "blue") {
                auto& component = word == "red" ? m_red : word == "green" ? m_green : m_blue;
                component = std::clamp(value, 0, 255);
                // Tells an entry of explicit zeros, which is black, from an empty entry, which has
                // no colour.
                m_colorHasComponents = true;
            }
            return;
        }
        if (group.destination != Destination::Text) {
            privateWord(word);
            return;
        }
        textWord(word, parameter, value);
    }

    void textWord(std::string_view word, std::optional<int> parameter, int value)
    {
        // This local hides the method of the same name, hence the this-> in the calls below.
        CharacterState& character = state().character;
        ParagraphState& paragraph = state().paragraph;
        // \line ends a paragraph just as \par does. \plain and \pard put back whole default
        // states, so \plain also drops the font, colour and script, and \pard also drops an exact
        // ruler.
        if (word == "par" || word == "line")
            paragraphBreak();
        else if (word == "tab")
            this->character(U'\t');
        else if (word == "u" && parameter)
            unicode(*parameter);
        else if (word == "uc")
            state().unicodeSkip = std::clamp(value, 0, 16);
        else if (word == "plain")
            character = CharacterState{};
        else if (word == "f" && parameter)
            character.font = *parameter;
        else if (word == "deff" && parameter)
            m_defaultFont = *parameter;
        else if (word == "fs" && parameter && *parameter > 0)
            character.size = std::min(fromHalfPoints(*parameter), maximumSize);
        else if (word == "b")
            character.bold = value != 0;
        else if (word == "i")
            character.italic = value != 0;
        else if (word == "cf")
            character.color = value;
        else if (word == "ul")
            character.underline = value != 0;
        else if (word == "ulnone")
            character.underline = false;
        else if (word == "super")
            character.script = TextScript::Superscript;
        else if (word == "sub")
            character.script = TextScript::Subscript;
        else if (word == "nosupersub")
            character.script = TextScript::None;
        else if (word == "up")
            character.script = value > 0 ? TextScript::Superscript : TextScript::None;
        else if (word == "dn")
            character.script = value > 0 ? TextScript::Subscript : TextScript::None;
        else if (word == "pard")
            paragraph = ParagraphState{};
        else if (word == "ql")
            paragraph.alignment = TextAlignment::Left;
        else if (word == "qr")
            paragraph.alignment = TextAlignment::Right;
        else if (word == "qc")
            paragraph.alignment = TextAlignment::Center;
        else if (word == "qj")
            paragraph.alignment = TextAlignment::Justified;
        else if (word == "li")
            paragraph.words.leftIndent = value;
        else if (word == "fi")
            paragraph.words.firstLineIndent = value;
        else if (word == "ri")
            paragraph.words.rightIndent = value;
        else if ((word == "tx" || word == "tb") && parameter) {
            // Keeps the stops sorted and free of duplicates: 1440, 720, 1440 leaves 720, 1440.
            auto& stops = paragraph.words.tabStops;
            auto at = std::lower_bound(stops.begin(), stops.end(), *parameter);
            if (at == stops.end() || *at != *parameter)
                stops.insert(at, *parameter);
        } else if (word == "emdash")
            this->character(0x2014);
        else if (word == "endash")
            this->character(0x2013);
        else if (word == "bullet")
            this->character(0x2022);
        else if (word == "lquote")
            this->character(0x2018);
        else if (word == "rquote")
            this->character(0x2019);
        else if (word == "ldblquote")
            this->character(0x201C);
        else if (word == "rdblquote")
            this->character(0x201D);
    }

    // Inside a private destination only the words that stand for characters count.
    void privateWord(std::string_view word)
    {
        if (word == "tab")
            m_payload += U'\t';
    }

    // Clears the payload at the start because closeGroup() still needs it at the end; the one
    // buffer serves every private destination.
    void beginPrivate(Destination destination)
    {
        state().destination = destination;
        m_payload.clear();
    }

    void unicode(int parameter)
    {
        // RTF writes code units above 32767 as negative numbers, so the value wraps to 16 bits
        // before widening: -10179 becomes 0xD83D.
        auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(parameter));
        if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate) {
            // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            char32_t c = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
            m_highSurrogate = 0;
            emit(c);
        } else {
            // This unit does not complete a pair, so a waiting high half is replaced first, which
            // keeps the characters in order. A low half on its own becomes U+FFFD too.
            flushSurrogate();
            if (unit >= 0xD800 && unit < 0xDC00)
                m_highSurrogate = unit;
            else
                emit(unit >= 0xDC00 && unit < 0xE000 ? U'\uFFFD' : unit);
        }
        // Also runs after a high half. A fallback character between the two halves would otherwise
        // reach character() and break the pair.
        skipFallback(state().unicodeSkip);
    }

    // Skips the characters that stand in for a \u character in readers without Unicode.
    void skipFallback(int count)
    {
        while (count > 0 && m_at < m_input.size()) {
            char c = m_input[m_at];
            // Stops at a brace even if the count is not used up, since swallowing one would
            // unbalance the group stack.
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                // A \'hh escape is four bytes but counts as one character; any other control
                // sequence ends the skipping.
                if (m_at + 1 < m_input.size() && m_input[m_at + 1] == '\'')
                    m_at = std::min(m_at + 4, m_input.size());
                else
                    return;
            } else if (c != '\r' && c != '\n') {
                ++m_at;
            } else {
                // Line ends are passed over without being counted.
                ++m_at;
                continue;
            }
            --count;
        }
    }

    void flushSurrogate()
    {
        if (m_highSurrogate) {
            m_highSurrogate = 0;
            emit(U'\uFFFD');
        }
    }

    void character(char32_t c)
    {
        flushSurrogate();
        emit(c);
    }

    void emit(char32_t c)
    {
        GroupState& group = state();
        switch (group.destination) {
        case Destination::Text:
            break;
        case Destination::FontTable:
            // A semicolon ends the name and files it under the latest \f number; a repeated number
            // replaces the earlier name.
            if (c == U';') {
                m_fontNames[m_fontNumber] = trimmed(encodeUTF8(m_fontName));
                m_fontName.clear();
            } else {
                m_fontName += c;
            }
            return;
        case Destination::ColorTable:
            if (c == U';')
                endColorEntry();
            return;
        case Destination::ExactColor:
        case Destination::ExactSize:
        case Destination::ExactRuler:
        case Destination::EmbeddedCell:
            m_payload += c;
            return;
        case Destination::Skip:
            return;
        }
        if (c == U'\n') {
            paragraphBreak();
            return;
        }
        addCharacter(c);
    }

    void addCharacter(char32_t c)
    {
        // A cell read just before goes to the cell character that follows it, and to nothing else.
        Ref<Object> cell = std::move(m_pendingCell);
        TextAttributes look = attributes();
        if (c == CellCharacter)
            look.cell = std::move(cell);
        // One attribute entry goes in with each character, which keeps both the same length.
        m_attributes.append(1, std::move(look));
        m_characters += c;
    }

    void paragraphBreak()
    {
        // Called for an escaped line end in any destination, so a break inside a font table or
        // payload is dropped here.
        if (state().destination != Destination::Text)
            return;
        flushSurrogate();
        // The newline belongs to the paragraph it ends, so it is added before the ruler run is
        // closed.
        addCharacter(U'\n');
        endParagraph(false);
    }

    // Gives the ruler in force at the paragraph's end to everything since the last run. The final
    // call covers one position more than the text: for "ab", newline, "c" the runs are 3 and 2
    // long, 5 over 4 characters. An empty last paragraph thus still has a ruler.
    void endParagraph(bool last)
    {
        std::size_t end = m_characters.size() + (last ? 1 : 0);
        m_rulers.append(end - m_rulers.length(), ruler(state().paragraph));
    }

    Ruler ruler(const ParagraphState& paragraph) const
    {
        if (paragraph.exact) {
            Ruler exact = *paragraph.exact;
            exact.alignment = paragraph.alignment;
            return exact;
        }
        return rulerFromStandardWords(paragraph.alignment, paragraph.words);
    }

    void applyExactRuler(ParagraphState& paragraph)
    {
        // Held in a local because the fields are views and need the text to stay alive.
        std::string payload = encodeUTF8(m_payload);
        std::vector<std::string_view> fields = splitFields(payload);
        // All or nothing: fewer than four fields, or one that is not a number, leaves the
        // paragraph's ruler as it was.
        if (fields.size() < 4)
            return;
        std::vector<float> values;
        for (std::string_view field : fields) {
            float value = 0;
            if (!parseFloat(field, value))
                return;
            values.push_back(value);
        }
        Ruler exact;
        exact.firstIndent = values[0];
        exact.indent = values[1];
        exact.leftMargin = values[2];
        exact.rightMargin = values[3];
        // Fields after the fourth are tab stops in any order: 0, 18, 0, 0, 72, 36 gives an indent
        // of 18 and stops at 36 and 72.
        exact.tabStops.assign(values.begin() + 4, values.end());
        std::sort(exact.tabStops.begin(), exact.tabStops.end());
        paragraph.exact = std::move(exact);
    }

    void endColorEntry()
    {
        // An exact colour wins over the red, green and blue of the same entry.
        Ref<Color> color = m_pendingColor;
        if (!color && m_colorHasComponents)
            color = colorFromTableEntry(m_red, m_green, m_blue);
        // An empty entry is stored as null to keep the numbering: after an empty first entry, the
        // second is still \cf1.
        m_colors.push_back(color);
        m_pendingColor = nullptr;
        m_colorHasComponents = false;
        // Reset so that an entry naming only some components does not inherit the others.
        m_red = m_green = m_blue = 0;
    }

    TextAttributes attributes()
    {
        const CharacterState& character = state().character;
        TextAttributes result = m_defaults;
        // Cells are attached one by one in addCharacter(); one in the defaults must not spread to
        // all the text.
        result.cell = nullptr;
        result.font = font(character);
        // The table's first entry is normally empty: the automatic colour, the defaults'.
        auto index = static_cast<std::size_t>(character.color);
        // A negative, unknown or empty entry leaves the defaults' colour.
        if (character.color >= 0 && index < m_colors.size() && m_colors[index])
            result.color = m_colors[index];
        result.underline = character.underline;
        result.script = character.script;
        return result;
    }

    Ref<Font> font(const CharacterState& character)
    {
        // The group's own font comes first, then \deff; if neither number has a name, the
        // defaults' font is used further down.
        int number = character.font >= 0 ? character.font : m_defaultFont;
        auto name = m_fontNames.find(number);
        float size = character.size.value_or(m_defaults.font ? m_defaults.font->pointSize() : 12.0f);
        // Numbers without a name share the key -1, as they all lead to the same fallback font.
        auto key = std::make_tuple(
            name == m_fontNames.end() ? -1 : number, size, character.bold, character.italic);
        auto cached = m_fonts.find(key);
        if (cached != m_fonts.end())
            return cached->second;

        FontTraitMask traits = (character.bold ? BoldFontMask : 0) | (character.italic ? ItalicFontMask : 0);
        FontManager& manager = FontManager::shared();
        Ref<Font> font;
        // Tries the name as an exact font, then as a family with the wanted traits, then the
        // defaults' font at this size, then the user font.
        if (name != m_fontNames.end()) {
            font = Font::named(name->second, size);
            if (!font)
                font = manager.fontWithFamily(name->second, traits, character.bold ? 9 : 5, size);
        }
        if (!font && m_defaults.font)
            font = manager.convertFontToSize(*m_defaults.font, size);
        if (!font)
            font = Font::userFont(size);
        // A font found by name or fallback may lack the wanted traits, so they are added only
        // where missing.
        if (font && character.bold && !(font->traits() & BoldFontMask))
            font = manager.convertFont(*font, BoldFontMask);
        if (font && character.italic && !(font->traits() & ItalicFontMask))
            font = manager.convertFont(*font, ItalicFontMask);
        // Stored after the conversions under what was asked for, so later characters with the same
        // look need only a map lookup.
        m_fonts.emplace(key, font);
        return font;
    }

    // Strips spaces and tabs at both ends; a name of nothing else becomes empty.
    static std::string trimmed(std::string name)
    {
        auto space = [](char c) { return c == ' ' || c == '\t'; };
        while (!name.empty() && space(name.back()))
            name.pop_back();
        std::size_t first = 0;
        while (first < name.size() && space(name[first]))
            ++first;
        return name.substr(first);
    }

    std::string_view m_input;
    // The next unread byte; lookahead moves it only over what has been consumed.
    std::size_t m_at{0};
    const TextAttributes& m_defaults;
    std::vector<GroupState> m_stack;
    // Open groups beyond the depth limit, which have no state on the stack.
    std::size_t m_overflow{0};

    std::u32string m_characters;
    RunArray<TextAttributes> m_attributes;
    RunArray<Ruler> m_rulers;
    // The first half of a surrogate pair waiting for its second; 0 when there is none.
    char32_t m_highSurrogate{0};

    std::map<int, std::string> m_fontNames;
    int m_fontNumber{0};
    int m_defaultFont{-1};
    std::u32string m_fontName;
    std::map<std::tuple<int, float, bool, bool>, Ref<Font>> m_fonts;

    std::vector<Ref<Color>> m_colors;
    Ref<Color> m_pendingColor;
    bool m_colorHasComponents{false};
    int m_red{0}, m_green{0}, m_blue{0};

    std::u32string m_payload;
    // Taken by the next character added to the text, whether or not that is a cell character.
    Ref<Object> m_pendingCell;
};

} // namespace

// Malformed input is not reported: unknown words and unmatched braces are passed over. Empty input
// gives empty text with a single ruler, the default one.
RTFContent readRTF(std::string_view rtf, const TextAttributes& defaults, const Ruler& defaultRuler)
{
    return Reader(rtf, defaults, defaultRuler).read();
}

} // namespace pf
