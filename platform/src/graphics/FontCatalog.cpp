/*
 * Maps the standard PostScript font names to the URW fonts that stand in for them, with family,
 * traits and weight. The table is constant and has static storage, so pointers and spans into it
 * stay valid for the life of the program, and Font.cpp relies on this when it keys shared fonts by
 * face address. fontFace() finds one entry by name, while fontFaces() exposes them all.
 */
#include "FontCatalog.h"

#include <algorithm>

namespace pf::detail {

namespace {

// Short forms that keep the table rows narrow. They are bit masks and combine with |, so a bold
// oblique Courier is F | B | I; a row with 0 has none of these traits.
constexpr FontTraitMask B = BoldFontMask;
constexpr FontTraitMask I = ItalicFontMask;
constexpr FontTraitMask N = NarrowFontMask;
constexpr FontTraitMask F = FixedPitchFontMask;

// The 35 standard fonts, by family. Weights follow the platform's scale: 3 light, 5 regular,
// 6 book, 8 demi, 9 bold.
constexpr Font::Face faces[] = {
    {"AvantGarde-Book", "AvantGarde", "URWGothic-Book", 0, 6},
    {"AvantGarde-BookOblique", "AvantGarde", "URWGothic-BookOblique", I, 6},
    {"AvantGarde-Demi", "AvantGarde", "URWGothic-Demi", B, 8},
    {"AvantGarde-DemiOblique", "AvantGarde", "URWGothic-DemiOblique", B | I, 8},
    {"Bookman-Light", "Bookman", "URWBookman-Light", 0, 3},
    {"Bookman-LightItalic", "Bookman", "URWBookman-LightItalic", I, 3},
    {"Bookman-Demi", "Bookman", "URWBookman-Demi", B, 8},
    {"Bookman-DemiItalic", "Bookman", "URWBookman-DemiItalic", B | I, 8},
    {"Courier", "Courier", "NimbusMonoPS-Regular", F, 5},
    {"Courier-Oblique", "Courier", "NimbusMonoPS-Italic", F | I, 5},
    {"Courier-Bold", "Courier", "NimbusMonoPS-Bold", F | B, 9},
    {"Courier-BoldOblique", "Courier", "NimbusMonoPS-BoldItalic", F | B | I, 9},
    {"Helvetica", "Helvetica", "NimbusSans-Regular", 0, 5},
    {"Helvetica-Oblique", "Helvetica", "NimbusSans-Italic", I, 5},
    {"Helvetica-Bold", "Helvetica", "NimbusSans-Bold", B, 9},
    {"Helvetica-BoldOblique", "Helvetica", "NimbusSans-BoldItalic", B | I, 9},
    {"Helvetica-Narrow", "Helvetica-Narrow", "NimbusSansNarrow-Regular", N, 5},
    {"Helvetica-Narrow-Oblique", "Helvetica-Narrow", "NimbusSansNarrow-Oblique", N | I, 5},
    {"Helvetica-Narrow-Bold", "Helvetica-Narrow", "NimbusSansNarrow-Bold", N | B, 9},
    {"Helvetica-Narrow-BoldOblique", "Helvetica-Narrow", "NimbusSansNarrow-BoldOblique", N | B | I, 9},
    {"NewCenturySchlbk-Roman", "NewCenturySchlbk", "C059-Roman", 0, 5},
    {"NewCenturySchlbk-Italic", "NewCenturySchlbk", "C059-Italic", I, 5},
    {"NewCenturySchlbk-Bold", "NewCenturySchlbk", "C059-Bold", B, 9},
    {"NewCenturySchlbk-BoldItalic", "NewCenturySchlbk", "C059-BdIta", B | I, 9},
    {"Palatino-Roman", "Palatino", "P052-Roman", 0, 5},
    {"Palatino-Italic", "Palatino", "P052-Italic", I, 5},
    {"Palatino-Bold", "Palatino", "P052-Bold", B, 9},
    {"Palatino-BoldItalic", "Palatino", "P052-BoldItalic", B | I, 9},
    {"Symbol", "Symbol", "StandardSymbolsPS", 0, 5},
    {"Times-Roman", "Times", "NimbusRoman-Regular", 0, 5},
    {"Times-Italic", "Times", "NimbusRoman-Italic", I, 5},
    {"Times-Bold", "Times", "NimbusRoman-Bold", B, 9},
    {"Times-BoldItalic", "Times", "NimbusRoman-BoldItalic", B | I, 9},
    {"ZapfChancery-MediumItalic", "ZapfChancery", "Z003-MediumItalic", I, 6},
    {"ZapfDingbats", "ZapfDingbats", "D050000L", 0, 5},
};

} // namespace

// A view of the table in its own order, grouped by family; Font::availableFonts() sorts the names
// itself.
std::span<const Font::Face> fontFaces()
{
    return faces;
}

// Compares the whole name, case included: "Helvetica-Bold" finds the row with NimbusSans-Bold and
// weight 9, while "helvetica-bold" or the URW name gives null. The search is linear, which is
// cheap for a table this small. The caller must not free the result.
const Font::Face* fontFace(std::string_view postscriptName)
{
    auto found = std::find_if(std::begin(faces), std::end(faces),
        [&](const Font::Face& face) { return postscriptName == face.postscriptName; });
    return found == std::end(faces) ? nullptr : found;
}

} // namespace pf::detail
