#pragma once

#include <cstddef>

namespace pf {

// One line of laid-out text, in the text's own coordinates: y grows downward from the top of the
// text. A text that is empty, or ends with a newline, ends with an empty line.
struct TextLine {
    std::size_t start{0};
    // Characters, the newline included.
    std::size_t length{0};
    // The line ends its paragraph: at a newline or at the end of the text.
    bool endsParagraph{false};
    float y{0};
    float height{0};
    // From the top of the line down to its baseline.
    float ascent{0};
    // Where the first character starts, after indents and alignment.
    float x{0};
    // The characters' width without trailing spaces, before justification.
    float width{0};
    // What a justified line adds to each of its spaces.
    float spaceExtra{0};
};

// One end of the selection: the character position (-1 when the text has no selection), the index
// of its line, where it stands on that line, and the first character of the line.
struct SelectionPoint {
    long position{-1};
    long line{-1};
    float x{0};
    float y{0};
    float height{0};
    long lineStart{-1};
};

} // namespace pf
