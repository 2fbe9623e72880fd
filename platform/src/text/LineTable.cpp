/*
 * Breaks rich text into lines, with the height, alignment and position of each, and finds lines
 * and characters by position or point. layout() starts from nothing; update() lays out again from
 * around an edit until a new line end meets the start of an old line, and keeps the rest with
 * shifted starts. Both go through layoutFrom(), which calls layoutLine() for one line at a time.
 * Break positions come from Pango, one paragraph at a time, and are reused by its later lines. The
 * lookups are binary searches, so the lines must stay in order of start and y.
 */
#include "LineTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <pango/pango.h>
#include <pf/Cell.h>
#include <unordered_map>

namespace pf::detail {

namespace {

// Widths of one font's characters: an array for codes below 256, a map for the rest. -1 marks a
// width not measured yet.
struct Advances {
    std::array<float, 256> latin;
    std::unordered_map<char32_t, float> others;
    Advances() { latin.fill(-1); }
};

// Gives the first stop to the right of x, which relies on tabStops being in rising order. The
// 0.001 keeps rounding from stopping a tab at the place where it already is. Past the last stop
// the default interval applies, counted from the margin: from 2.5 intervals the pen goes to 3,
// from exactly 3 to 4.
float nextTabStop(const Ruler& ruler, float x)
{
    float relative = x - ruler.leftMargin;
    for (float stop : ruler.tabStops)
        if (stop > relative + 0.001f)
            return ruler.leftMargin + stop;
    float interval = DefaultTabInterval;
    return ruler.leftMargin + (std::floor(relative / interval + 0.001f) + 1) * interval;
}

bool startsParagraph(const RichText& text, std::size_t position)
{
    return position == 0 || text.characters()[position - 1] == U'\n';
}

// Both indents count from the margin: with margin 10, firstIndent 20 and indent 5, the first line
// starts at 30 and the others at 15.
float lineLeft(const Ruler& ruler, bool first)
{
    return ruler.leftMargin + (first ? ruler.firstIndent : ruler.indent);
}

// Walks the characters of [start, end) from x, filling the pen position before each character and
// after the last; a space adds `spaceExtra`.
void walk(const RichText& text, std::size_t start, std::size_t end, const Ruler& ruler, float x,
    float spaceExtra, std::vector<float>& xs)
{
    xs.clear();
    xs.reserve(end - start + 1);
    const std::u32string& characters = text.characters();
    const auto& runs = text.attributes().runs();
    auto [run, offset]
        = start < text.length() ? text.attributes().find(start) : std::pair<std::size_t, std::size_t>{};
    // An empty range reads no run, as there may be none at the end of the text.
    std::size_t left = start < end ? runs[run].length - offset : 0;
    for (std::size_t i = start; i < end; ++i) {
        xs.push_back(x);
        char32_t c = characters[i];
        if (c == U'\t')
            x = nextTabStop(ruler, x);
        else if (c != U'\n')
            x += advance(runs[run].value, c) + (c == U' ' ? spaceExtra : 0);
        // Goes to the next run only if a character follows, which keeps the index within the runs.
        if (--left == 0 && i + 1 < end)
            left = runs[++run].length;
    }
    xs.push_back(x);
}

} // namespace

// A run that holds a cell is as wide as that cell, whatever its character; otherwise the font
// decides.
float cellAdvance(const TextAttributes& attributes, char32_t c)
{
    if (auto* cell = dynamic_cast<const Cell*>(attributes.cell.get()))
        return cell->cellSize().width;
    return advance(*attributes.font, c);
}

float advance(const Font& font, char32_t c)
{
    // Fonts live as long as the process, so they key the cache; runs of one font hit the last entry.
    static std::unordered_map<const Font*, Advances> cache;
    static const Font* lastFont = nullptr;
    static Advances* lastAdvances = nullptr;
    if (&font != lastFont) {
        // The pointer may be kept between calls, because growing an unordered_map does not move
        // its elements.
        lastAdvances = &cache[&font];
        lastFont = &font;
    }
    Advances& advances = *lastAdvances;
    if (c < 256) {
        float& width = advances.latin[c];
        if (width < 0)
            width = font.widthOfString(encodeUTF8(std::u32string(1, c)));
        return width;
    }
    auto found = advances.others.find(c);
    if (found != advances.others.end())
        return found->second;
    float width = font.widthOfString(encodeUTF8(std::u32string(1, c)));
    advances.others.emplace(c, width);
    return width;
}

// With no old lines to fall back on, layoutFrom() runs to the end of the text.
void LineTable::layout(const RichText& text, float width, const Font& emptyLineFont)
{
    m_width = width;
    m_lines.clear();
    layoutFrom(text, 0, {}, 0, text.length(), emptyLineFont);
}

// The text is already edited when this is called, while m_lines still describes it as it was
// before; removed and inserted give the difference. A structural change makes the rest of the
// paragraph dirty as well.
void LineTable::update(const RichText& text, std::size_t position, std::size_t removed, std::size_t inserted,
    bool structural, const Font& emptyLineFont)
{
    if (m_lines.empty())
        return layout(text, m_width, emptyLineFont);
    std::size_t first = lineIndex(position);
    // The line before may take in what the edit freed at the start of its successor.
    if (first > 0 && !m_lines[first - 1].endsParagraph)
        --first;
    std::vector<TextLine> old(m_lines.begin() + static_cast<std::ptrdiff_t>(first), m_lines.end());
    m_lines.resize(first);
    std::size_t dirtyEnd = position + inserted;
    if (structural)
        dirtyEnd = text.paragraphEnd(std::min(dirtyEnd, text.length()));
    // Still valid in the new text, since this line starts at or before the edit.
    std::size_t start = old.front().start;
    layoutFrom(text, start, std::move(old), static_cast<long>(inserted) - static_cast<long>(removed),
        dirtyEnd, emptyLineFont);
}

// Appends lines to m_lines from start on. delta is what the edit added to the length, so a kept
// old line moves by it. Lines that end before dirtyEnd are laid out anew without looking at the
// old ones.
void LineTable::layoutFrom(const RichText& text, std::size_t start, std::vector<TextLine> old, long delta,
    std::size_t dirtyEnd, const Font& emptyLineFont)
{
    // The breaks belong to the text as it was; emptied, they make layoutLine() ask for new ones.
    m_breaks.clear();
    std::size_t firstNew = m_lines.size();
    std::size_t oldIndex = 0;
    while (true) {
        TextLine line = layoutLine(text, start, emptyLineFont);
        m_lines.push_back(line);
        std::size_t end = line.start + line.length;
        // "a\n" gives two lines, one of length 2 and an empty one at 2, where the loop ends. The
        // length is tested first, so back() is not called on an empty text.
        if (end >= text.length()) {
            // A text that ends with a newline ends with an empty line.
            if (line.length == 0 || text.characters().back() != U'\n')
                break;
            start = end;
            continue;
        }
        if (end >= dirtyEnd) {
            // Past the edit, an old line that starts at the same character, first in its paragraph
            // or not alike, is laid out as before: it and the rest are kept.
            auto oldStart = static_cast<std::size_t>(static_cast<long>(end) - delta);
            // Line ends only grow, so oldIndex never has to go back. With delta 5, a new line end
            // at 120 looks for an old line that started at 115.
            while (oldIndex < old.size() && old[oldIndex].start < oldStart)
                ++oldIndex;
            // The predecessors must both end a paragraph, or both not: that decides between the
            // first indent and the other one, and with it the width of the line.
            if (oldIndex > 0 && oldIndex < old.size() && old[oldIndex].start == oldStart
                && old[oldIndex - 1].endsParagraph == line.endsParagraph) {
                for (std::size_t i = oldIndex; i < old.size(); ++i) {
                    old[i].start = static_cast<std::size_t>(static_cast<long>(old[i].start) + delta);
                    m_lines.push_back(old[i]);
                }
                break;
            }
        }
        start = end;
    }
    // Runs over the kept lines too, as a changed height above moves them up or down.
    for (std::size_t i = std::max<std::size_t>(firstNew, 1); i < m_lines.size(); ++i)
        m_lines[i].y = m_lines[i - 1].y + m_lines[i - 1].height;
    if (firstNew == 0)
        m_lines[0].y = 0;
}

// Fills m_breaks from start to the end of its paragraph. Pango wants one entry more than there are
// characters, for the position after the last; entry i tells whether a line may break before
// character start + i.
void LineTable::breaksFrom(const RichText& text, std::size_t start)
{
    std::size_t end = text.paragraphEnd(start);
    std::string utf8 = text.utf8(start, end - start);
    std::size_t count = end - start;
    std::vector<PangoLogAttr> attributes(count + 1);
    static PangoLanguage* language = pango_language_from_string("en");
    pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, language, attributes.data(),
        static_cast<int>(attributes.size()));
    m_breakStart = start;
    m_breaks.assign(count + 1, false);
    for (std::size_t i = 0; i <= count; ++i)
        m_breaks[i] = attributes[i].is_line_break;
}

bool LineTable::canBreakBefore(std::size_t position) const
{
    std::size_t index = position - m_breakStart;
    // For a position before m_breakStart the unsigned index wraps round, so the first test has to
    // reject it.
    return position >= m_breakStart && index < m_breaks.size() && m_breaks[index];
}

// Lays out the line at start and leaves y to layoutFrom(). It first finds the end, then the
// metrics of the runs covered, then the alignment. At the end of the text the result is an empty
// line.
TextLine LineTable::layoutLine(const RichText& text, std::size_t start, const Font& emptyLineFont)
{
    const std::u32string& characters = text.characters();
    const Ruler& ruler = text.rulerAt(start);
    bool first = startsParagraph(text, start);
    float left = lineLeft(ruler, first);
    // A width of 0 or less means no wrapping: lines end only at newlines, and alignment is left
    // out.
    bool wraps = m_width > 0;
    float right = wraps ? m_width - ruler.rightMargin : std::numeric_limits<float>::infinity();

    // The breaks on hand serve as long as start lies within their paragraph. For 10 characters
    // from 0 there are 11 entries: start 9 can use them, start 10 belongs to the next paragraph
    // and needs new ones.
    if (start < text.length() && !(start >= m_breakStart && start - m_breakStart + 1 < m_breaks.size()))
        breaksFrom(text, start);

    // Find the line's end: the newline, or the last break before the first character that does not
    // fit (spaces never overflow), or that character when no break comes before it.
    std::size_t end = start;
    std::size_t lastBreak = start;
    float x = left;
    const auto& runs = text.attributes().runs();
    auto [run, offset]
        = start < text.length() ? text.attributes().find(start) : std::pair<std::size_t, std::size_t>{};
    std::size_t leftInRun = start < text.length() ? runs[run].length - offset : 0;
    bool endsParagraph = true;
    while (end < characters.size()) {
        char32_t c = characters[end];
        if (c == U'\n') {
            ++end;
            break;
        }
        float next = c == U'\t' ? nextTabStop(ruler, x) : x + advance(runs[run].value, c);
        // end > start lets at least one character onto each line, however narrow; otherwise
        // layoutFrom() would never advance. In "hello world" with room for 8 characters the ninth
        // does not fit, and the line ends after the space, at 6.
        if (c != U' ' && next > right && end > start) {
            end = lastBreak > start ? lastBreak : end;
            endsParagraph = false;
            break;
        }
        x = next;
        ++end;
        if (canBreakBefore(end))
            lastBreak = end;
        if (--leftInRun == 0 && end < characters.size())
            leftInRun = runs[++run].length;
    }

    TextLine line;
    line.start = start;
    line.length = end - start;
    line.endsParagraph = endsParagraph;

    // The height of the tallest font on the line, with room for raised and lowered runs; an empty
    // line takes the font before it.
    float below = 0;
    bool scripted = false;
    // Takes one run into the line. A font with ascender 10 and line height 14 reaches 4 below the
    // baseline; lowered by 3 it reaches 7, so beside an unraised run the line grows from 14 to 10
    // + 7 = 17.
    auto takeMetrics = [&](const Font& font, float rise) {
        line.ascent = std::max(line.ascent, font.ascender() + std::max(rise, 0.0f));
        line.height = std::max(line.height, font.lineHeight());
        below = std::max(below, font.lineHeight() - font.ascender() - std::min(rise, 0.0f));
        scripted = scripted || rise != 0;
    };
    if (end > start) {
        auto [index, skip] = text.attributes().find(start);
        // The first run may begin before the line, so only its part from start on counts.
        std::size_t covered = runs[index].length - skip;
        takeMetrics(*runs[index].value.font, scriptRise(runs[index].value));
        while (covered < end - start) {
            ++index;
            takeMetrics(*runs[index].value.font, scriptRise(runs[index].value));
            covered += runs[index].length;
        }
    } else {
        takeMetrics(start > 0 ? *text.attributes().at(start - 1).font : emptyLineFont, 0);
    }
    if (scripted)
        line.height = std::max(line.height, line.ascent + below);

    // Alignment: the width without trailing spaces and the newline.
    std::size_t visibleEnd = end;
    while (visibleEnd > start && (characters[visibleEnd - 1] == U' ' || characters[visibleEnd - 1] == U'\n'))
        --visibleEnd;
    std::vector<float> xs;
    walk(text, start, visibleEnd, ruler, left, 0, xs);
    line.width = xs.back() - left;
    line.x = left;
    // The room left over. With right 200, left 10 and width 150 it is 40: right alignment moves x
    // to 50, centring to 30, and justifying over 4 inner spaces adds 10 to each.
    float slack = right - left - line.width;
    if (wraps && slack > 0) {
        switch (ruler.alignment) {
        case TextAlignment::Left:
            break;
        case TextAlignment::Right:
            line.x += slack;
            break;
        case TextAlignment::Center:
            line.x += slack / 2;
            break;
        case TextAlignment::Justified:
            // The last line of a paragraph stays unstretched. line.width keeps the natural width
            // even when spaceExtra is set.
            if (!endsParagraph) {
                auto spaces = std::count(characters.begin() + static_cast<std::ptrdiff_t>(start),
                    characters.begin() + static_cast<std::ptrdiff_t>(visibleEnd), U' ');
                if (spaces)
                    line.spaceExtra = slack / static_cast<float>(spaces);
            }
            break;
        }
    }
    return line;
}

float LineTable::height() const
{
    return m_lines.empty() ? 0 : m_lines.back().y + m_lines.back().height;
}

float LineTable::usedWidth() const
{
    float widest = 0;
    for (const TextLine& line : m_lines)
        widest = std::max(widest, line.x + line.width);
    return widest;
}

std::size_t LineTable::lineIndex(std::size_t position) const
{
    auto after = std::upper_bound(m_lines.begin(), m_lines.end(), position,
        [](std::size_t p, const TextLine& line) { return p < line.start; });
    return after == m_lines.begin() ? 0 : static_cast<std::size_t>(after - m_lines.begin()) - 1;
}

// The same search by y: points above the first line give 0, points below the text the last line.
std::size_t LineTable::lineAt(float y) const
{
    auto after = std::upper_bound(
        m_lines.begin(), m_lines.end(), y, [](float value, const TextLine& line) { return value < line.y; });
    return after == m_lines.begin() ? 0 : static_cast<std::size_t>(after - m_lines.begin()) - 1;
}

// Gives the x before each character and after the last, so one more than the line's length. The
// walk starts from the unaligned left edge, because tabs were measured from there in layoutLine();
// only then is everything moved by the alignment.
std::vector<float> LineTable::positions(const RichText& text, std::size_t index) const
{
    const TextLine& line = m_lines[index];
    const Ruler& ruler = text.rulerAt(line.start);
    float left = lineLeft(ruler, startsParagraph(text, line.start));
    std::vector<float> xs;
    walk(text, line.start, line.start + line.length, ruler, left, line.spaceExtra, xs);
    for (float& x : xs)
        x += line.x - left;
    return xs;
}

// Picks the gap between characters nearest to x by comparing with each character's middle: with
// edges at 0, 10 and 20, x 4 gives the first gap and x 5 the second.
std::size_t LineTable::positionAt(const RichText& text, std::size_t index, float x) const
{
    const TextLine& line = m_lines[index];
    std::vector<float> xs = positions(text, index);
    std::size_t last = line.length;
    // The caret never goes after a newline, nor, on a wrapped line, after the break.
    if (last > 0 && (!line.endsParagraph || text.characters()[line.start + last - 1] == U'\n'))
        --last;
    std::size_t k = 0;
    while (k < last && x >= (xs[k] + xs[k + 1]) / 2)
        ++k;
    return line.start + k;
}

} // namespace pf::detail
