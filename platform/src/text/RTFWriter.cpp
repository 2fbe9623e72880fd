/*
 * Serializes a range of a RichText as RTF. The constructor gathers the fonts and colours used in
 * the range, because the tables stand before the text and later words refer to their entries by
 * number. write() then walks the characters, writing a ruler where a paragraph starts with a new
 * one and attribute words only where they differ from the last ones written. Where the standard
 * words would round a value, a private destination carries the exact one. A Writer serves for one
 * write(), as the last ruler and attributes stay remembered.
 */
#include "RTFSupport.h"

#include <optional>
#include <pf/RTF.h>

namespace pf {

namespace {

using namespace rtf;

class Writer {
public:
    // The range has to lie within the text, since write() indexes the characters unchecked. The
    // text is held by reference and must outlive the writer.
    Writer(const RichText& text, std::size_t position, std::size_t length)
        : m_text(text)
        , m_position(position)
        , m_end(position + length)
    {
        collectTables();
    }

    std::string write()
    {
        m_out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0";
        writeFontTable();
        writeColorTable();
        m_out += '\n';
        const std::u32string& characters = m_text.characters();
        // Starts out true even when the range begins inside a paragraph, so an extract still
        // carries the ruler of its first paragraph.
        bool paragraphStart = true;
        for (std::size_t i = m_position; i < m_end; ++i) {
            if (paragraphStart)
                writeRuler(m_text.rulerAt(i));
            paragraphStart = false;
            writeAttributes(m_text.attributes().at(i));
            char32_t c = characters[i];
            // The line feed after \par ends the control word and is ignored by readers. A space
            // still owed would show up as text at the start of the next paragraph.
            if (c == U'\n') {
                m_out += "\\par\n";
                m_pendingSpace = false;
                paragraphStart = true;
            } else {
                // The payload stands directly before the character it belongs to. A cell on a
                // character other than CellCharacter is ignored, and a cell that cannot be
                // archived leaves just the character.
                if (const Object* cell = m_text.attributes().at(i).cell.get(); cell && c == CellCharacter)
                    if (std::string payload = cellPayload(*cell); !payload.empty())
                        writePrivate(EmbeddedCell, payload);
                writeCharacter(c);
            }
        }
        // The last paragraph's ruler, also when it is empty.
        if (paragraphStart)
            writeRuler(m_text.rulerAt(m_end));
        m_out += '}';
        return std::move(m_out);
    }

    // Text inside a group or a table entry, escaped.
    void writeText(std::u32string_view text)
    {
        for (char32_t c : text)
            writeCharacter(c);
    }

private:
    void collectTables()
    {
        const auto& attributes = m_text.attributes().runs();
        std::size_t start = 0;
        for (const auto& run : attributes) {
            std::size_t end = start + run.length;
            // Runs that only touch the range stay out: with a range starting at 5, a run covering
            // 0 to 5 has end 5, which is not past m_position.
            if (end > m_position && start < m_end) {
                const std::string& name = run.value.font ? run.value.font->name() : std::string();
                if (run.value.font && std::find(m_fonts.begin(), m_fonts.end(), name) == m_fonts.end())
                    m_fonts.push_back(name);
                // Zero means the colour is not listed yet, so equal colours share one entry.
                if (run.value.color && indexOf(*run.value.color) == 0)
                    m_colors.push_back(run.value.color);
            }
            start = end;
        }
    }

    int indexOf(const Color& color) const
    {
        // Listed colours count from 1 because entry 0 is the empty one that opens the table, which
        // leaves 0 free to mean "not listed".
        for (std::size_t i = 0; i < m_colors.size(); ++i)
            if (m_colors[i]->isEqual(color))
                return static_cast<int>(i) + 1;
        return 0;
    }
    int indexOf(const Font& font) const
    {
        // Fonts count from 0, unlike colours. An unknown name would give m_fonts.size(), but
        // collectTables has listed the font of each run in the range.
        auto found = std::find(m_fonts.begin(), m_fonts.end(), font.name());
        return static_cast<int>(found - m_fonts.begin());
    }

    void writeFontTable()
    {
        m_out += "{\\fonttbl";
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            word("f", static_cast<int>(i));
            control("fnil");
            writeText(decodeUTF8(m_fonts[i]));
            m_out += ';';
            m_pendingSpace = false;
        }
        m_out += '}';
    }

    void writeColorTable()
    {
        if (m_colors.empty())
            return;
        // The semicolon right after \colortbl closes the empty entry 0, the reader's default
        // colour.
        m_out += "\n{\\colortbl;";
        for (const Ref<Color>& color : m_colors) {
            // A colour that has no RGB form leaves this empty and gets black as its table entry.
            std::optional<Color::RGBA> rgba;
            if (Ref<Color> rgb = color->usingColorSpace(ColorSpace::CalibratedRGB))
                rgba = rgb->rgba();
            auto component = [](float value) {
                return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
            };
            int red = rgba ? component(rgba->red) : 0;
            int green = rgba ? component(rgba->green) : 0;
            int blue = rgba ? component(rgba->blue) : 0;
            word("red", red);
            word("green", green);
            word("blue", blue);
            // Reads the entry back and compares. A component of 0.5 becomes 127.5, rounds to 128
            // and reads back as about 0.502, so such a colour also needs its exact payload. The
            // payload stands inside the entry, before the semicolon.
            if (!colorFromTableEntry(red, green, blue)->isEqual(*color))
                writePrivate(ExactColor, exactColorPayload(*color));
            m_out += ';';
            m_pendingSpace = false;
        }
        m_out += '}';
    }

    void writePrivate(std::string_view name, const std::string& payload)
    {
        // The \* lets readers that do not know the word skip the whole group. Tabs between payload
        // fields come out as \tab, and the closing brace ends any control word, so no space is
        // owed afterwards.
        m_out += "{\\*";
        control(name);
        writeText(decodeUTF8(payload));
        m_out += '}';
        m_pendingSpace = false;
    }

    void writeRuler(const Ruler& ruler)
    {
        // Paragraph settings last until the next \pard, so following paragraphs with an equal
        // ruler need no words.
        if (m_lastRuler && *m_lastRuler == ruler)
            return;
        m_lastRuler = ruler;
        // \pard brings back the defaults, which is why left alignment and zero indents can be left
        // out below.
        control("pard");
        switch (ruler.alignment) {
        case TextAlignment::Left:
            break;
        case TextAlignment::Right:
            control("qr");
            break;
        case TextAlignment::Center:
            control("qc");
            break;
        case TextAlignment::Justified:
            control("qj");
            break;
        }
        StandardRuler words = standardWords(ruler);
        for (int stop : words.tabStops)
            word("tx", stop);
        if (words.firstLineIndent)
            word("fi", words.firstLineIndent);
        if (words.leftIndent)
            word("li", words.leftIndent);
        if (words.rightIndent)
            word("ri", words.rightIndent);
        // Checks what the standard words alone would give. A left margin of 10 with an indent of
        // 20 becomes \li600, which reads back as an indent of 30 without a margin, so the exact
        // ruler has to follow. Its fields are first indent, indent, left margin, right margin and
        // then the tab stops.
        if (!(rulerFromStandardWords(ruler.alignment, words) == ruler)) {
            std::string payload = formatFloat(ruler.firstIndent) + '\t' + formatFloat(ruler.indent) + '\t'
                + formatFloat(ruler.leftMargin) + '\t' + formatFloat(ruler.rightMargin);
            for (float stop : ruler.tabStops)
                payload += '\t' + formatFloat(stop);
            writePrivate(ExactRuler, payload);
        }
    }

    void writeAttributes(const TextAttributes& attributes)
    {
        const TextAttributes* last = m_lastAttributes ? &*m_lastAttributes : nullptr;
        if (last && *last == attributes)
            return;
        if (attributes.font && (!last || last->font != attributes.font)) {
            const Font& font = *attributes.font;
            if (!last || !last->font || last->font->name() != font.name())
                word("f", indexOf(font));
            // \fs counts half points. A size of 12.3 gives 24.6, is written as \fs25 and reads
            // back as 12.5, so the exact size follows in its own group.
            if (!last || !last->font || last->font->pointSize() != font.pointSize()) {
                int half = halfPoints(font.pointSize());
                word("fs", half);
                if (fromHalfPoints(half) != font.pointSize())
                    writePrivate(ExactSize, formatFloat(font.pointSize()));
            }
            // At the start both traits count as off, which is also RTF's initial state, so a plain
            // first run writes neither word.
            bool bold = font.traits() & BoldFontMask;
            bool italic = font.traits() & ItalicFontMask;
            bool wasBold = last && last->font && (last->font->traits() & BoldFontMask);
            bool wasItalic = last && last->font && (last->font->traits() & ItalicFontMask);
            if (bold != wasBold)
                control(bold ? "b" : "b0");
            if (italic != wasItalic)
                control(italic ? "i" : "i0");
        }
        // \cf0 selects the empty entry, for a run without a colour.
        if (!last || !isEqual(last->color.get(), attributes.color.get()))
            word("cf", attributes.color ? indexOf(*attributes.color) : 0);
        // Underline and script are off to begin with, so the first run writes them only when they
        // are set.
        if (last ? last->underline != attributes.underline : attributes.underline)
            control(attributes.underline ? "ul" : "ulnone");
        if (last ? last->script != attributes.script : attributes.script != TextScript::None) {
            switch (attributes.script) {
            case TextScript::Superscript:
                control("super");
                break;
            case TextScript::Subscript:
                control("sub");
                break;
            case TextScript::None:
                control("nosupersub");
                break;
            }
        }
        m_lastAttributes = attributes;
    }

    // A control word; text after it needs a space to end it.
    void control(std::string_view name)
    {
        m_out += '\\';
        m_out += name;
        m_pendingSpace = true;
    }
    void word(std::string_view name, int parameter)
    {
        // control() only marks the space as owed, so the number can still be attached to the word:
        // \fs24 and not \fs 24.
        control(name);
        m_out += std::to_string(parameter);
    }

    void writeCharacter(char32_t c)
    {
        // The space is written only when text follows. Between two control words the next
        // backslash is separator enough, and an extra space after it would be text.
        if (m_pendingSpace) {
            m_out += ' ';
            m_pendingSpace = false;
        }
        if (c == U'\\' || c == U'{' || c == U'}') {
            m_out += '\\';
            m_out += static_cast<char>(c);
        } else if (c == U'\t') {
            m_out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            m_out += static_cast<char>(c);
        } else if (c < 0x10000) {
            writeUnicode(c);
        } else {
            char32_t v = c - 0x10000;
            writeUnicode(0xD800 + (v >> 10));
            writeUnicode(0xDC00 + (v & 0x3FF));
        }
    }

    void writeUnicode(char32_t unit)
    {
        // \u takes a signed 16-bit number; the ? stands for readers without Unicode.
        word("u", static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))));
        m_out += '?';
        // The ? already ends the number; a space still owed would appear in the text before the
        // next character.
        m_pendingSpace = false;
    }

    const RichText& m_text;
    std::size_t m_position;
    std::size_t m_end;
    std::vector<std::string> m_fonts;
    std::vector<Ref<Color>> m_colors;
    std::optional<Ruler> m_lastRuler;
    std::optional<TextAttributes> m_lastAttributes;
    // True while the output ends in a control word that following text would run into.
    bool m_pendingSpace{false};
    std::string m_out;
};

} // namespace

std::string writeRTF(const RichText& text, std::size_t position, std::size_t length)
{
    return Writer(text, position, length).write();
}

} // namespace pf
