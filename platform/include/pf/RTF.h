#pragma once

#include <cstddef>
#include <pf/RichText.h>
#include <string>
#include <string_view>

namespace pf {

// Rich text as RTF. The writer uses the standard control words (font and colour tables, bold and
// italic from the font's traits, size, colour, super- and subscript, underline, alignment, indents
// and tab stops) and adds, in groups that other readers skip, what those words cannot say exactly:
// a colour space other than 8-bit RGB, a size or ruler length between their units, the left
// margin. Reading what the writer wrote gives back the same text, runs and rulers.

// The RTF of [position, position + length).
std::string writeRTF(const RichText&, std::size_t position, std::size_t length);
inline std::string writeRTF(const RichText& text)
{
    return writeRTF(text, 0, text.length());
}

struct RTFContent {
    RichText text;
    // The attributes in force at the end, for text typed after it.
    TextAttributes finalAttributes;
};

// Reads RTF. Text starts in the defaults (a missing font or size, an unknown font name and the
// automatic colour fall back to them). Unknown control words and destinations are skipped; malformed
// input never fails: what could be read is answered.
RTFContent readRTF(std::string_view rtf, const TextAttributes& defaults, const Ruler& defaultRuler = {});

} // namespace pf
