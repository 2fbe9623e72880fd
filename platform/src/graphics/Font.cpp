/*
 * Finds fonts by PostScript name, loads them through Pango and measures text with them. The
 * userFont() family of methods reads a name and size from the defaults and passes them to named(),
 * which checks the face and shares one Font for each face and size. The Pango objects and metrics
 * live in Impl, which the accessors read without a check, so a Font is handed out by named() only
 * once its Impl exists. Widths of simple characters are cached there as they are first measured.
 */
#include "FontImpl.h"
#include "FontSystem.h"
#include "TextSupport.h"

#include <algorithm>
#include <cmath>
#include <hb.h>
#include <map>
#include <pf/Class.h>
#include <pf/Font.h>
#include <pf/Log.h>

namespace pf {

namespace {

// Keyed by the address of the face, so the faces must stay at fixed addresses. Entries are not
// removed here, which keeps each shared font alive.
std::map<std::pair<const Font::Face*, float>, Ref<Font>>& sharedFonts()
{
    static std::map<std::pair<const Font::Face*, float>, Ref<Font>> fonts;
    return fonts;
}

// The glyph bounding box from the font's 'head' table, in em units.
Rect headBoundingBox(PangoFont* font)
{
    hb_font_t* hbFont = pango_font_get_hb_font(font);
    if (!hbFont)
        return {};
    // The call returns a blob that must be released, and an empty one when the table is missing.
    // The length test then fails and the box stays empty.
    hb_blob_t* head = hb_face_reference_table(hb_font_get_face(hbFont), HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(head, &length);
    Rect box;
    if (bytes && length >= 54) {
        // Font tables store numbers with the high byte first. The box corners are signed, hence
        // s16: bytes FF 5A give -166, which is -0.166 em at 1000 units per em.
        auto u16 = [&](unsigned at) {
            return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8
                | static_cast<unsigned char>(bytes[at + 1]);
        };
        auto s16 = [&](unsigned at) { return static_cast<float>(static_cast<std::int16_t>(u16(at))); };
        float unitsPerEm = static_cast<float>(u16(18));
        if (unitsPerEm > 0) {
            float xMin = s16(36) / unitsPerEm, yMin = s16(38) / unitsPerEm;
            float xMax = s16(40) / unitsPerEm, yMax = s16(42) / unitsPerEm;
            box = makeRect(xMin, yMin, xMax - xMin, yMax - yMin);
        }
    }
    hb_blob_destroy(head);
    return box;
}

// The next character of plain text that single advances measure exactly: one- and two-byte UTF-8
// below the combining marks, without control characters. Zero when the text needs a layout.
char32_t nextPlainCharacter(std::string_view text, std::size_t& at)
{
    auto lead = static_cast<unsigned char>(text[at]);
    char32_t c;
    if (lead < 0x80) {
        c = lead;
        at += 1;
    } else if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size()) {
        auto trail = static_cast<unsigned char>(text[at + 1]);
        if ((trail & 0xC0) != 0x80)
            return 0;
        c = static_cast<char32_t>((lead & 0x1F) << 6 | (trail & 0x3F));
        at += 2;
    } else {
        return 0;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c >= 0x300)
        return 0;
    return c;
}

int layoutWidth(const Font& font, std::string_view text)
{
    PangoLayout* layout = detail::makeLayout(font, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.width;
}

} // namespace

// Takes over the description and the font; the destructor releases both. Pango counts in units of
// 1/PANGO_SCALE, and its descent is positive downwards, so the sign is turned to make the
// descender negative.
Font::Impl::Impl(const Face* face, PangoFontDescription* description, PangoFont* font)
    : face(face)
    , name(face->postscriptName)
    , family(face->family)
    , description(description)
    , font(font)
{
    PangoFontMetrics* metrics = pango_font_get_metrics(font, pango_language_from_string("en"));
    ascender = static_cast<float>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    descender = -static_cast<float>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    lineHeight = static_cast<float>(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
}

Font::Impl::~Impl()
{
    g_object_unref(font);
    pango_font_description_free(description);
}

Font::Font(const Face& face, float size)
    : m_size(size)
{
    PangoFontDescription* description = detail::describeFace(face, size);
    PangoFont* font = description ? pango_context_load_font(detail::pangoContext(), description) : nullptr;
    // Leaves m_impl null on failure, which named() tests before it shares the font. The
    // description has no owner yet at this point and is freed by hand.
    if (!font) {
        if (description)
            pango_font_description_free(description);
        return;
    }
    m_impl = std::make_unique<Impl>(&face, description, font);
    Rect box = headBoundingBox(font);
    // The table's box is in em units, so multiplying by the size gives the box of this font: a
    // width of 1.166 em at 12 points becomes about 14.
    m_impl->boundingRect
        = makeRect(box.minX() * size, box.minY() * size, box.width() * size, box.height() * size);
}

Font::~Font() = default;

Ref<Font> Font::named(std::string_view name, float size)
{
    // Rejecting NaN also protects the map below, whose ordering breaks with a key that compares
    // false to everything.
    if (size < 0 || !std::isfinite(size))
        return nullptr;
    if (size == 0)
        size = detail::fontSizeDefault("NSFontSize");
    const Face* face = detail::fontFace(name);
    if (!face || !detail::pangoContext())
        return nullptr;
    auto& fonts = sharedFonts();
    auto key = std::make_pair(face, size);
    if (auto found = fonts.find(key); found != fonts.end())
        return found->second;
    auto font = make<Font>(*face, size);
    // Pango substitutes another font when the one described is missing, so a successful load
    // proves little. Comparing the PostScript name of what was loaded catches this. Failures are
    // not cached, and a later call tries again.
    if (!font->m_impl || detail::postscriptNameOf(font->m_impl->font) != face->urwPostscriptName) {
        log("Font %s is not installed (no %s among the URW fonts).", face->postscriptName,
            face->urwPostscriptName);
        return nullptr;
    }
    fonts.emplace(key, font);
    return font;
}

// Zero or a negative size means the size from the defaults, unlike named(), where a negative size
// gives null. The result can still be null if the named font is unknown or not installed.
Ref<Font> Font::userFont(float size)
{
    if (size <= 0)
        size = detail::fontSizeDefault("NSFontSize");
    return named(detail::fontNameDefault("NSFont", "Helvetica"), size);
}

Ref<Font> Font::userFixedPitchFont(float size)
{
    if (size <= 0)
        size = detail::fontSizeDefault("NSFixedPitchFontSize");
    return named(detail::fontNameDefault("NSFixedPitchFont", "Courier"), size);
}

Ref<Font> Font::systemFont(float size)
{
    if (size <= 0)
        size = detail::fontSizeDefault("NSSystemFontSize");
    return named(detail::fontNameDefault("NSSystemFont", "Helvetica"), size);
}

Ref<Font> Font::boldSystemFont(float size)
{
    if (size <= 0)
        size = detail::fontSizeDefault("NSSystemFontSize");
    return named(detail::fontNameDefault("NSBoldSystemFont", "Helvetica-Bold"), size);
}

void Font::setUserFont(const Font* font)
{
    if (font)
        detail::setFontDefaults("NSFont", "NSFontSize", *font);
}

void Font::setUserFixedPitchFont(const Font* font)
{
    if (font)
        detail::setFontDefaults("NSFixedPitchFont", "NSFixedPitchFontSize", *font);
}

std::vector<std::string> Font::availableFonts()
{
    std::vector<std::string> names;
    for (auto& face : detail::fontFaces()) {
        // The description is made only to see whether the face can be described, and is freed at
        // once; the 12 does not affect the result.
        if (PangoFontDescription* description = detail::describeFace(face, 12)) {
            pango_font_description_free(description);
            names.emplace_back(face.postscriptName);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(Font, Object);

const std::string& Font::name() const
{
    return m_impl->name;
}
const std::string& Font::familyName() const
{
    return m_impl->family;
}

std::string Font::displayName() const
{
    std::string text = name();
    std::replace(text.begin(), text.end(), '-', ' ');
    return text;
}

float Font::ascender() const
{
    return m_impl->ascender;
}
float Font::descender() const
{
    return m_impl->descender;
}
float Font::lineHeight() const
{
    return m_impl->lineHeight;
}
Rect Font::boundingRect() const
{
    return m_impl->boundingRect;
}
// The descender is negated back, so that text layout receives it as a positive distance below the
// baseline.
TextFontInfo Font::textFontInfo() const
{
    return {m_impl->ascender, -m_impl->descender, m_impl->lineHeight};
}
FontTraitMask Font::traits() const
{
    return m_impl->face->traits;
}
int Font::weight() const
{
    return m_impl->face->weight;
}
bool Font::isFixedPitch() const
{
    return m_impl->face->traits & FixedPitchFontMask;
}

// Adds up cached advances while the characters are plain. At the first one that is not, the
// partial sum is dropped and the whole string goes through a layout, since neighbouring characters
// may then affect each other. The sum stays in whole Pango units and is divided once at the end,
// which avoids accumulating rounding errors.
float Font::widthOfString(std::string_view text) const
{
    long total = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = nextPlainCharacter(text, at);
        if (!c)
            return static_cast<float>(layoutWidth(*this, text)) / PANGO_SCALE;
        auto& advances = m_impl->advances;
        auto found = advances.find(c);
        if (found == advances.end()) {
            char bytes[4];
            int length = g_unichar_to_utf8(c, bytes);
            found = advances.emplace(c, layoutWidth(*this, std::string_view(bytes, length))).first;
        }
        total += found->second;
    }
    return static_cast<float>(total) / PANGO_SCALE;
}

std::string Font::description() const
{
    return pf::format("%s %g pt.", name().c_str(), static_cast<double>(m_size));
}

} // namespace pf
