#pragma once

#include <cstddef>
#include <pf/TextRuns.h>
#include <string>
#include <string_view>

namespace pf {

// Characters with their runs: attributes for every character, and a ruler for every paragraph. A
// paragraph ends after a newline or at the end of the text, so a text that ends with a newline ends
// with an empty paragraph. The rulers are kept per character plus one slot for the end of the text,
// which holds the ruler of the last paragraph even when that paragraph is empty; every slot of a
// paragraph holds the same ruler.
class RichText {
public:
    RichText();
    RichText(std::u32string characters, const TextAttributes&, const Ruler& = {});
    // From its parts: attributes for every character, and rulers for every character and the end,
    // one ruler a paragraph.
    RichText(std::u32string characters, RunArray<TextAttributes>, RunArray<Ruler>);

    const std::u32string& characters() const { return m_characters; }
    std::size_t length() const { return m_characters.size(); }
    const RunArray<TextAttributes>& attributes() const { return m_attributes; }
    // length() + 1 slots.
    const RunArray<Ruler>& rulers() const { return m_rulers; }
    const Ruler& rulerAt(std::size_t position) const { return m_rulers.at(position); }

    // The characters of [position, position + length) as UTF-8.
    std::string utf8(std::size_t position, std::size_t length) const;
    std::string utf8() const { return utf8(0, length()); }

    // The first character of the paragraph that holds the position, and the position after its
    // newline (the text's length for the last paragraph).
    std::size_t paragraphStart(std::size_t position) const;
    std::size_t paragraphEnd(std::size_t position) const;

    // The part [position, position + length); its end slot holds the ruler of the position after it.
    RichText subtext(std::size_t position, std::size_t length) const;

    // Replaces [position, position + length) by rich text. Paragraphs take the ruler of their first
    // character, so inserted paragraphs keep their rulers only where they start a paragraph; text
    // that replaces everything up to the end also brings its end ruler.
    void replace(std::size_t position, std::size_t length, const RichText&);
    // Replaces [position, position + length) by characters of one look, in the paragraph's ruler.
    void replace(std::size_t position, std::size_t length, std::u32string_view, const TextAttributes&);

    // Changes the attributes of [position, position + length) with change(TextAttributes&).
    template <class F> void updateAttributes(std::size_t position, std::size_t length, F&& change)
    {
        m_attributes.update(position, length, std::forward<F>(change));
    }
    // Changes the rulers of every paragraph that [position, position + length) touches.
    template <class F> void updateRulers(std::size_t position, std::size_t length, F&& change)
    {
        std::size_t start = paragraphStart(position);
        std::size_t end = paragraphSlotEnd(position + length);
        m_rulers.update(start, end - start, std::forward<F>(change));
    }

    friend bool operator==(const RichText&, const RichText&) = default;

private:
    // The slot after the last slot of the paragraph that holds the position.
    std::size_t paragraphSlotEnd(std::size_t position) const;
    void normalizeRulers(std::size_t from, std::size_t to);

    std::u32string m_characters;
    RunArray<TextAttributes> m_attributes;
    RunArray<Ruler> m_rulers;
};

// UTF-8 and code points. Malformed bytes decode as U+FFFD, one for each byte that starts no character.
std::u32string decodeUTF8(std::string_view);
std::string encodeUTF8(std::u32string_view);
void appendUTF8(std::string&, char32_t);

} // namespace pf
