#pragma once

#include <memory>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// The platform's font traits, as bits.
using FontTraitMask = unsigned;
inline constexpr FontTraitMask ItalicFontMask = 0x1;
inline constexpr FontTraitMask BoldFontMask = 0x2;
inline constexpr FontTraitMask UnboldFontMask = 0x4;
inline constexpr FontTraitMask NarrowFontMask = 0x10;
inline constexpr FontTraitMask FixedPitchFontMask = 0x400;
inline constexpr FontTraitMask UnitalicFontMask = 0x01000000;

// The old text system's view of a font: the ascender and the descender as distances above and below
// the baseline (both positive) and the height of a line.
struct TextFontInfo {
    float ascender;
    float descender;
    float lineHeight;
};

// A font found by its PostScript name and a size in points. The 35 standard PostScript fonts
// (Helvetica, Times-Roman, Courier, Symbol and the rest, with their faces) come from the URW base-35
// fonts, and only from them, so measurements are the same wherever those font files are installed.
// Fonts are shared: the same name and size answer the same object, which lives as long as the process.
class Font final : public Object {
public:
    // Null for a name no installed font has, or a negative size; a size of 0 is the user font's size.
    static Ref<Font> named(std::string_view name, float size);

    // The fonts the platform's defaults name: "NSFont" and "NSFontSize" for the user font,
    // "NSFixedPitchFont" and "NSFixedPitchFontSize", "NSSystemFont", "NSBoldSystemFont" and
    // "NSSystemFontSize". A size of 0 takes the default size.
    static Ref<Font> userFont(float size);
    static Ref<Font> userFixedPitchFont(float size);
    static Ref<Font> systemFont(float size);
    static Ref<Font> boldSystemFont(float size);
    // Store the font's name (and, for a size above 0, its size) in the user's defaults.
    static void setUserFont(const Font*);
    static void setUserFixedPitchFont(const Font*);

    // The PostScript names of every font that named() can answer, sorted.
    static std::vector<std::string> availableFonts();

    PF_CLASS();

    const std::string& name() const;
    float pointSize() const { return m_size; }
    // "Helvetica Bold" for Helvetica-Bold.
    std::string displayName() const;
    const std::string& familyName() const;
    FontTraitMask traits() const;
    // 0 to 15; 5 is a regular face, 9 a bold one.
    int weight() const;
    bool isFixedPitch() const;

    // Metrics in points: the ascender above the baseline, the descender below it (negative), the
    // distance between the baselines of two lines, and the bounding box of all glyphs.
    float ascender() const;
    float descender() const;
    float lineHeight() const;
    Rect boundingRect() const;
    TextFontInfo textFontInfo() const;
    // The advance of UTF-8 text set in one line: the glyphs' own widths, with neither kerning nor
    // ligatures, as PostScript's show moves the current point.
    float widthOfString(std::string_view text) const;

    // "Helvetica 12 pt."
    std::string description() const override;

    struct Face;
    struct Impl;
    const Impl& impl() const { return *m_impl; }

    Font(const Face&, float size);
    ~Font() override;

private:
    float m_size;
    std::unique_ptr<Impl> m_impl;
};

} // namespace pf
