/*
 * Draws a text: the background, then the lines that meet the rectangle from top to bottom, and
 * last the caret. The line table supplies the lines and the horizontal positions of their
 * characters. On a selected line the highlight is filled first and LinePainter then draws the
 * characters over it. Coordinates grow downwards.
 */
#include "LineTable.h"

#include <pf/Cell.h>
#include <pf/GraphicsContext.h>
#include <pf/PS.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace pf {

namespace {

// Draws the characters of one line in pieces of one look, cut at tabs, the newline and, on a
// justified line, at spaces.
class LinePainter {
public:
    // Keeps references only, so the line and its positions must outlive the painter. Positions are
    // indexed from the line's start and have one more entry than the characters used, for the
    // right edge of the last.
    LinePainter(Text& view, const RichText& text, const TextLine& line, const std::vector<float>& xs)
        : m_view(view)
        , m_text(text)
        , m_line(line)
        , m_xs(xs)
    {
    }

    void paint()
    {
        const std::u32string& characters = m_text.characters();
        std::size_t end = m_line.start + m_line.length;
        std::size_t from = m_line.start;
        while (from < end) {
            auto [run, offset] = m_text.attributes().find(from);
            // The run's start is the position less the offset into it. At 12 with offset 2 and a
            // run of 6, the run covers 10 to 16, and the line's end may cut it shorter.
            std::size_t runEnd = std::min(end, from - offset + m_text.attributes().runs()[run].length);
            const TextAttributes& attributes = m_text.attributes().runs()[run].value;
            auto* cell = dynamic_cast<Cell*>(attributes.cell.get());
            if (cell && characters[from] == CellCharacter) {
                float x = m_xs[from - m_line.start];
                cell->drawWithFrame(
                    {{x, m_line.y}, {m_xs[from + 1 - m_line.start] - x, m_line.height}}, m_view);
                ++from;
                continue;
            }
            std::size_t to = from;
            while (to < runEnd && !breaksPiece(characters[to]))
                ++to;
            if (to > from)
                piece(from, to, attributes);
            // A breaking character draws nothing and must be stepped over here, or the loop would
            // stay on it.
            from = to == from ? to + 1 : to;
        }
    }

private:
    bool breaksPiece(char32_t c) const
    {
        // A stretched space is wider than the font makes it, so the text after it has to be placed
        // anew.
        return c == U'\t' || c == U'\n' || (c == U' ' && m_line.spaceExtra > 0);
    }

    void piece(std::size_t from, std::size_t to, const TextAttributes& attributes)
    {
        float x = m_xs[from - m_line.start];
        float width = m_xs[to - m_line.start] - x;
        // Subtracting the rise lifts the piece: with y 20 and ascent 12 the baseline is 32, and a
        // rise of 4 makes it 28.
        float baseline = m_line.y + m_line.ascent - detail::scriptRise(attributes);
        attributes.color->set();
        ps::setfont(*attributes.font);
        ps::moveto(x, baseline);
        ps::show(m_text.utf8(from, to - from));
        if (attributes.underline) {
            float size = attributes.font->pointSize();
            // At 12 points the underline sits 1.2 below the baseline and is 0.75 thick. Below 8
            // points the thickness stays at 0.5.
            ps::rectfill(x, baseline + size / 10, width, std::max(size / 16, 0.5f));
        }
    }

    Text& m_view;
    const RichText& m_text;
    const TextLine& m_line;
    const std::vector<float>& m_xs;
};

} // namespace

void Text::drawRect(const Rect& rect)
{
    if (m_drawsBackground) {
        m_backgroundColor->set();
        ps::rectfill(rect);
    }
    const std::vector<TextLine>& lines = m_lines->lines();
    float bottom = rect.origin.y + rect.size.height;
    bool showsSelection = m_selectable && hasSelection() && m_selectionStart != m_selectionEnd;
    // These casts mean something only when a selection exists, so their results are used only
    // behind showsSelection.
    auto selectionStart = static_cast<std::size_t>(m_selectionStart);
    auto selectionEnd = static_cast<std::size_t>(m_selectionEnd);
    for (std::size_t i = m_lines->lineAt(rect.origin.y); i < lines.size() && lines[i].y < bottom; ++i) {
        const TextLine& line = lines[i];
        std::vector<float> xs = m_lines->positions(m_text, i);
        std::size_t lineEnd = line.start + line.length;
        // An empty line counts as one character long here. One starting at 10 would otherwise fail
        // the first test for a selection from 10 to 15.
        if (showsSelection && selectionStart < lineEnd + (line.length == 0) && selectionEnd > line.start) {
            std::size_t from = std::max(selectionStart, line.start);
            float left = xs[from - line.start];
            // A selection that goes on past the line reaches the text's right edge.
            float right = selectionEnd >= lineEnd && i + 1 < lines.size()
                ? std::max(bounds().size.width, xs.back())
                : xs[std::min(selectionEnd, lineEnd) - line.start];
            Color::lightGray().set();
            ps::rectfill(left, line.y, right - left, line.height);
        }
        LinePainter(*this, m_text, line, xs).paint();
    }
    // A text outside a window has no first responder to compare with and counts as focused.
    bool focused = !window() || window()->firstResponder() == this;
    if (m_editable && focused && hasSelection() && m_selectionStart == m_selectionEnd) {
        SelectionPoint caret = pointForPosition(m_selectionStart);
        ps::setgray(0);
        ps::rectfill(caret.x, caret.y, 1, caret.height);
    }
}

} // namespace pf
