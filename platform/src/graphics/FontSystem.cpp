/*
 * Sets Pango up to lay out text with the URW fonts alone, and draws single lines with it. The
 * first use of fontSystem() finds the fonts' folder, makes a Fontconfig configuration of just that
 * folder, and feeds it to both the face table and Pango's font map. describeFace looks a catalog
 * face up in that table, while makeLayout and drawText work with the shared context and
 * attributes. Without the fonts the table stays empty and the context null, which drawText tests
 * before it lays anything out.
 */
#include "FontSystem.h"

#include "FontImpl.h"
#include "TextSupport.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <map>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>
#include <pf/Font.h>
#include <pf/Log.h>

namespace pf::detail {

namespace {

// What Fontconfig reports of one face, already turned into the terms a Pango description takes.
struct FaceMatch {
    std::string family;
    int weight;
    PangoStyle style;
    PangoStretch stretch;
};

// Built once and kept for the life of the process. The three pointers stay null when the fonts are
// not found.
struct FontSystem {
    PangoFontMap* fontMap{nullptr};
    PangoContext* context{nullptr};
    PangoAttrList* attributes{nullptr};
    std::map<std::string, FaceMatch, std::less<>> faces;
};

// The folder of the URW fonts in OpenType form, found through the system's configuration.
std::string urwFontFolder()
{
    // One face stands for the whole set: the folder of its file is taken as the folder of the
    // others. The null configuration passed to FcFontList is the system's current one.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>("NimbusSans-Regular"));
    // FcFontList fills in only the properties named here, so both the file and its format have to
    // be asked for.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    std::string folder;
    for (int i = 0; found && i < found->nfont && folder.empty(); ++i) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetString(found->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        // Pango shapes with HarfBuzz, which reads OpenType but not Type 1.
        if (std::string_view(reinterpret_cast<char*>(format)) != "CFF")
            continue;
        // The string behind file belongs to the font set destroyed below, so it is copied first. A
        // path /a/b/N.otf gives the folder /a/b.
        std::string path(reinterpret_cast<char*>(file));
        folder = path.substr(0, path.rfind('/'));
    }
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return folder;
}

// A configuration of that one folder, reading the caches the system keeps of it.
FcConfig* privateConfig(const std::string& folder)
{
    // The folder's name becomes XML text, where a bare ampersand or less-than sign, as in
    // /fonts/R&D, would make the document malformed.
    std::string escaped;
    for (char c : folder) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else
            escaped += c;
    }
    std::string xml = "<?xml version=\"1.0\"?><fontconfig><dir>" + escaped
        + "</dir><cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
          "</fontconfig>";
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
    // Parsing only records the folder; this call scans it for fonts. The caller owns the
    // configuration returned.
    FcConfigBuildFonts(config);
    return config;
}

// Picks the nearest step of Pango's scale: 80 is 5 away from 75 and 7 from 87, so it counts as
// condensed. On a tie the narrower one stays, as with 69 between 63 and 75, because the comparison
// is strict.
PangoStretch stretchFor(int width)
{
    static constexpr std::pair<int, PangoStretch> widths[]
        = {{50, PANGO_STRETCH_ULTRA_CONDENSED}, {63, PANGO_STRETCH_EXTRA_CONDENSED},
            {75, PANGO_STRETCH_CONDENSED}, {87, PANGO_STRETCH_SEMI_CONDENSED}, {100, PANGO_STRETCH_NORMAL},
            {113, PANGO_STRETCH_SEMI_EXPANDED}, {125, PANGO_STRETCH_EXPANDED},
            {150, PANGO_STRETCH_EXTRA_EXPANDED}, {200, PANGO_STRETCH_ULTRA_EXPANDED}};
    PangoStretch best = PANGO_STRETCH_NORMAL;
    int distance = 1000;
    for (auto [w, stretch] : widths) {
        if (std::abs(w - width) < distance) {
            distance = std::abs(w - width);
            best = stretch;
        }
    }
    return best;
}

// Only the URW fonts, so that no other installed font can change a measurement.
void loadFaces(FontSystem& system, FcConfig* config)
{
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects
        = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* found = FcFontList(config, all, objects);
    for (int i = 0; found && i < found->nfont; ++i) {
        FcPattern* font = found->fonts[i];
        FcChar8* name = nullptr;
        FcChar8* family = nullptr;
        // These values hold for a font that doesn't state the property, since a failed
        // FcPatternGetInteger leaves its variable untouched. A missing name or family, in
        // contrast, drops the font.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        if (FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch
            || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        PangoStyle style = slant == FC_SLANT_ITALIC ? PANGO_STYLE_ITALIC
            : slant == FC_SLANT_OBLIQUE             ? PANGO_STYLE_OBLIQUE
                                                    : PANGO_STYLE_NORMAL;
        // Both strings are copied because they belong to the font set destroyed below.
        // FcWeightToOpenType moves the weight from Fontconfig's scale to the OpenType one that
        // Pango uses: bold goes from 200 to 700.
        system.faces[reinterpret_cast<char*>(name)]
            = {reinterpret_cast<char*>(family), FcWeightToOpenType(weight), style, stretchFor(width)};
    }
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
}

FontSystem* makeFontSystem()
{
    auto* system = new FontSystem;
    std::string folder = urwFontFolder();
    if (folder.empty()) {
        pf::log("The URW base-35 fonts are not installed; no font can be found.");
        return system;
    }
    FcConfig* config = privateConfig(folder);
    loadFaces(*system, config);

    // The FreeType kind of map is built on Fontconfig, which the cast on the next line depends on.
    system->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(system->fontMap), config);
    // The font map holds its own reference to the configuration, so this one can go.
    FcConfigDestroy(config);

    system->context = pango_font_map_create_context(system->fontMap);
    // At 72 dots per inch a point is exactly one device unit.
    pango_cairo_context_set_resolution(system->context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting would fit the glyphs and their advances to the pixel grid, and widths would no
    // longer grow in proportion to the size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(system->context, options);
    cairo_font_options_destroy(options);
    // Pango otherwise rounds glyph positions to whole units, which would add an error at each
    // glyph of a line.
    pango_context_set_round_glyph_positions(system->context, false);
    // A fixed language and direction keep the layout from depending on the user's locale.
    pango_context_set_language(system->context, pango_language_from_string("en"));
    pango_context_set_base_dir(system->context, PANGO_DIRECTION_LTR);

    system->attributes = pango_attr_list_new();
    // The attribute covers the whole text because no start or end is set, and the list takes
    // ownership of it.
    pango_attr_list_insert(system->attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
    return system;
}

FontSystem& fontSystem()
{
    // The initializer runs once, even if several threads arrive together. An empty result is kept
    // too, so fonts installed later are not noticed until the process starts again.
    static FontSystem* system = makeFontSystem();
    return *system;
}

} // namespace

PangoContext* pangoContext()
{
    return fontSystem().context;
}

PangoAttrList* plainTextAttributes()
{
    return fontSystem().attributes;
}

PangoFontDescription* describeFace(const Font::Face& face, float size)
{
    auto& system = fontSystem();
    auto found = system.faces.find(face.urwPostscriptName);
    // This also covers the case without any URW fonts, where the table is empty.
    if (found == system.faces.end())
        return nullptr;
    auto& match = found->second;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, match.family.c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(match.weight));
    pango_font_description_set_style(description, match.style);
    pango_font_description_set_stretch(description, match.stretch);
    // An absolute size is in device units times PANGO_SCALE and ignores the resolution: 12 points
    // become 12 * 1024 = 12288.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

std::string postscriptNameOf(PangoFont* font)
{
    // Only a font backed by Fontconfig has a pattern to read the name from; for others the result
    // is empty.
    if (!PANGO_IS_FC_FONT(font))
        return {};
    FcChar8* name = nullptr;
    if (FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_POSTSCRIPT_NAME, 0, &name)
        != FcResultMatch)
        return {};
    return reinterpret_cast<char*>(name);
}

void setLayoutText(PangoLayout* layout, std::string_view text)
{
    auto length = static_cast<gssize>(text.size());
    if (g_utf8_validate(text.data(), length, nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(length));
        return;
    }
    // Pango expects valid UTF-8, so bytes that don't decode are replaced by U+FFFD first. The
    // repaired copy ends in a null byte, hence the length of -1, and is freed once the layout has
    // taken its text.
    gchar* valid = g_utf8_make_valid(text.data(), length);
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
}

PangoLayout* makeLayout(const Font& font, std::string_view text)
{
    PangoLayout* layout = pango_layout_new(pangoContext());
    pango_layout_set_font_description(layout, font.impl().description);
    pango_layout_set_attributes(layout, plainTextAttributes());
    pango_layout_set_single_paragraph_mode(layout, true);
    setLayoutText(layout, text);
    return layout;
}

// Draws the text with its baseline starting at cairo's current point and returns the advance
// width, so that a caller can place what follows. A logical width of 10240 Pango units is returned
// as 10.
double drawText(cairo_t* cr, const Font& font, std::string_view text)
{
    if (!pangoContext())
        return 0;
    PangoLayout* layout = makeLayout(font, text);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    pango_cairo_show_layout_line(cr, line);
    // The line belongs to the layout, so the layout is released only after drawing.
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

} // namespace pf::detail
