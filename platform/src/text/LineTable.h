#pragma once

#include <functional>
#include <pf/RichText.h>
#include <pf/TextLines.h>
#include <vector>

namespace pf::detail {

// The width a character advances the pen in a font, as show moves the current point; cached per font.
float advance(const Font&, char32_t);
// The width of an embedded cell's character: a pf::Cell's own width, else the character's.
float cellAdvance(const TextAttributes&, char32_t);
// The same for a character of a run.
inline float advance(const TextAttributes& attributes, char32_t c)
{
    return attributes.cell ? cellAdvance(attributes, c) : advance(*attributes.font, c);
}

// How far a run's script moves its baseline up (down when negative), as a part of its size.
inline float scriptRise(const TextAttributes& attributes)
{
    float size = attributes.font->pointSize();
    switch (attributes.script) {
    case TextScript::Superscript:
        return size / 3;
    case TextScript::Subscript:
        return -size / 4;
    case TextScript::None:
        break;
    }
    return 0;
}

// Distance between default tab stops, past the ruler's own.
inline constexpr float DefaultTabInterval = 36;

// The lines of a rich text broken to a width, kept up to date edit by edit: an edit lays out again
// only the lines from just before it until the old lines fall into step again.
class LineTable {
public:
    // A width of 0 or less does not wrap: each paragraph is one line, aligned at its left.
    void layout(const RichText&, float width, const Font& emptyLineFont);
    // After [position, position + removed) of the text laid out last became `inserted` characters.
    // Structural edits (a newline inserted or removed, rulers changed) lay out to the end of the
    // paragraph.
    void update(const RichText&, std::size_t position, std::size_t removed, std::size_t inserted,
        bool structural, const Font& emptyLineFont);

    const std::vector<TextLine>& lines() const { return m_lines; }
    float width() const { return m_width; }
    float height() const;
    // The widest line, from its left edge at 0.
    float usedWidth() const;

    // The line that holds the position; a position at a line's end belongs to the next line.
    std::size_t lineIndex(std::size_t position) const;
    // The line at y: the first for y above the text, the last below it.
    std::size_t lineAt(float y) const;

    // Where each character of a line starts, and after its last one: length + 1 values.
    std::vector<float> positions(const RichText&, std::size_t line) const;
    // The position nearest to x on a line; never after a line's newline.
    std::size_t positionAt(const RichText&, std::size_t line, float x) const;

private:
    TextLine layoutLine(const RichText&, std::size_t start, const Font& emptyLineFont);
    // Lays out lines from the start on; once past dirtyEnd, stops where the old lines (their
    // starts `delta` characters off) fall into step again and keeps the rest of them.
    void layoutFrom(const RichText&, std::size_t start, std::vector<TextLine> old, long delta,
        std::size_t dirtyEnd, const Font& emptyLineFont);
    void breaksFrom(const RichText&, std::size_t start);
    bool canBreakBefore(std::size_t position) const;

    std::vector<TextLine> m_lines;
    float m_width{0};
    // Line-break opportunities of the paragraph being laid out, from m_breakStart on.
    std::vector<bool> m_breaks;
    std::size_t m_breakStart{0};
};

} // namespace pf::detail
