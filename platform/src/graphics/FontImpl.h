#pragma once

#include "FontCatalog.h"

#include <pango/pango.h>
#include <string>
#include <unordered_map>

namespace pf {

struct Font::Impl {
    const Face* face;
    std::string name;
    std::string family;
    PangoFontDescription* description;
    PangoFont* font;
    float ascender;
    float descender;
    float lineHeight;
    Rect boundingRect;
    // Advances of single characters in Pango units, for measuring plain text without a layout.
    mutable std::unordered_map<char32_t, int> advances;

    Impl(const Face*, PangoFontDescription*, PangoFont*);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

namespace detail {

// The defaults that name the platform's standard fonts, with built-in values when unset.
std::string fontNameDefault(std::string_view key, std::string_view fallback);
float fontSizeDefault(std::string_view key);
void setFontDefaults(std::string_view nameKey, std::string_view sizeKey, const Font&);

} // namespace detail

} // namespace pf
