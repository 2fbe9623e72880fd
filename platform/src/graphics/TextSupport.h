#pragma once

#include <string_view>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace pf {
class Font;
}

namespace pf::detail {

// The one Pango context all measuring and drawing shares: the URW fonts only, no hinting, no rounding
// of glyph positions, 72 units to the inch. Null when the URW fonts are not installed.
PangoContext* pangoContext();
// A one-paragraph layout of the text in the font, without kerning or ligatures; the caller unrefs it.
PangoLayout* makeLayout(const Font&, std::string_view text);
// Invalid UTF-8 is set with replacement characters in place of the bad bytes.
void setLayoutText(PangoLayout*, std::string_view text);
// Draws the text with its baseline starting at the current point of a y-down user space and answers
// its advance.
double drawText(cairo_t*, const Font&, std::string_view text);

} // namespace pf::detail
