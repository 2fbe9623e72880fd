#pragma once

#include <pf/Font.h>
#include <span>
#include <string_view>

namespace pf {

// One face of the standard PostScript fonts and the URW font that gives it.
struct Font::Face {
    const char* postscriptName;
    const char* family;
    const char* urwPostscriptName;
    FontTraitMask traits;
    int weight;
};

namespace detail {

std::span<const Font::Face> fontFaces();
// Null for a name no face has.
const Font::Face* fontFace(std::string_view postscriptName);

} // namespace detail

} // namespace pf
