#pragma once

#include <string>

namespace grfiles {

// A PostScript string literal, parentheses included, of any text: backslash
// and parentheses escaped, bytes outside printable ASCII as octal escapes,
// and long strings continued on further lines, so no line grows too long.
std::string psString(const char* text);

// A font name as the operand of findfont: a literal name when the text is a
// plain name, otherwise a string converted with cvn.
std::string psFontName(const char* text);

// Text for a comment line: printable characters only, and not too long.
std::string psCommentText(const char* text);

// A setting in points or world units, truncated and held to 32 bits (0 for
// a value that is not a number), so any setting converts safely.
long psTrunc(double value);

} // namespace grfiles
