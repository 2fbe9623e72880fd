#pragma once

#include <cstddef>
#include <pf/Geometry.h>
#include <string_view>
#include <vector>

namespace pf {

class Font;

// Text in one font broken into lines no wider than a width, the way the platform's text sets it.
// Positions count characters (code points), never bytes.
class TextLayout {
public:
    struct Line {
        std::size_t start;
        std::size_t length;
        float width;
        // The baseline, measured down from the top of the text.
        float baseline;
        // The line ends its paragraph (at a newline or at the end of the text).
        bool endsParagraph;
    };

    // A width of 0 or less sets each paragraph on one line.
    TextLayout(std::string_view text, const Font&, float width);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    const std::vector<Line>& lines() const { return m_lines; }
    // The widest line's width and the height of all lines.
    Size size() const { return m_size; }

private:
    std::vector<Line> m_lines;
    Size m_size;
};

} // namespace pf
