#pragma once

#include "FontCatalog.h"

#include <pango/pango.h>
#include <string>

namespace pf::detail {

// The description that makes Pango pick the URW font of a face, at a size in points; null when that
// font is not installed. The caller frees it.
PangoFontDescription* describeFace(const Font::Face&, float size);
// The loaded font's PostScript name, to check that Pango picked the font asked for.
std::string postscriptNameOf(PangoFont*);
// Turns kerning and ligatures off, so widths are the glyphs' own advances.
PangoAttrList* plainTextAttributes();

} // namespace pf::detail
