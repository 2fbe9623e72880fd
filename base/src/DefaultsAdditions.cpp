/*
 * Keeps rectangles, sizes, points, fonts and colours in the user defaults as small dictionaries,
 * and reads them back with fallbacks for whatever is absent. Each setter fills a dictionary whose
 * keys the matching getter reads, so the key names on both sides must change together. Colours are
 * written through the text archive's setColor but read by code here, which falls back to black.
 * The four standard fonts come from separate name and size keys and are held in function-local
 * statics once found.
 */
#include <ZeltBase/DefaultsAdditions.h>
#include <ZeltBase/TextArchive.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Font.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>

namespace {

pf::Ref<pf::Dictionary> entry(const pf::UserDefaults& defaults, std::string_view key)
{
    // An absent entry is replaced by the shared empty dictionary, so the geometry getters need no
    // null check and each component falls back to floatForKey's default. The const_cast only
    // satisfies Ref: callers must not modify what they get, since that one object is used
    // everywhere.
    pf::Ref<pf::Dictionary> found = defaults.dictionaryForKey(key);
    return found ? found : pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary&>(nilDictionary()));
}

pf::Ref<pf::Color> componentColor(const pf::Dictionary& d, pf::ColorSpace space)
{
    using pf::ColorSpace;
    // Black, expressed in the requested space, supplies each component the entry leaves out. An
    // RGB entry holding only r = 1 therefore reads as pure red with black's alpha.
    pf::Ref<pf::Color> black = pf::Color::black().usingColorSpace(space);
    switch (space) {
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        auto c = black->rgba();
        float r = floatForKey(d, "r", c.red);
        float g = floatForKey(d, "g", c.green);
        float b = floatForKey(d, "b", c.blue);
        float a = floatForKey(d, "a", c.alpha);
        return space == ColorSpace::CalibratedRGB ? pf::Color::calibratedRGB(r, g, b, a)
                                                  : pf::Color::deviceRGB(r, g, b, a);
    }
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        auto c = black->whiteAlpha();
        float w = floatForKey(d, "w", c.white);
        float a = floatForKey(d, "a", c.alpha);
        return space == ColorSpace::CalibratedWhite ? pf::Color::calibratedWhite(w, a)
                                                    : pf::Color::deviceWhite(w, a);
    }
    case ColorSpace::DeviceCMYK: {
        auto c = black->cmyka();
        return pf::Color::deviceCMYK(floatForKey(d, "c", c.cyan), floatForKey(d, "m", c.magenta),
            floatForKey(d, "y", c.yellow), floatForKey(d, "k", c.black), floatForKey(d, "a", c.alpha));
    }
    case ColorSpace::Named:
        break;
    }
    // Named colours have no components to read; the caller looks them up by catalog and name
    // before it gets here.
    return nullptr;
}

void store(pf::UserDefaults& defaults, pf::Ref<pf::MutableDictionary> value, std::string_view key)
{
    defaults.setObject(std::move(value), key);
}

// Keeps the first font found for the rest of the process.
pf::Font* standardFont(pf::Ref<pf::Font>& kept, std::string_view nameKey, std::string_view sizeKey)
{
    // A failed lookup leaves the reference empty, so the next call tries again. After a success,
    // later changes to the defaults have no effect until the process restarts. The static
    // reference keeps ownership, and callers receive a plain pointer.
    if (!kept)
        kept = fontWithNameKey(nameKey, sizeKey);
    return kept.get();
}

} // namespace

pf::Rect rectForKey(const pf::UserDefaults& defaults, std::string_view key)
{
    pf::Ref<pf::Dictionary> d = entry(defaults, key);
    return {{floatForKey(*d, "x"), floatForKey(*d, "y")}, {floatForKey(*d, "w"), floatForKey(*d, "h")}};
}

pf::Size sizeForKey(const pf::UserDefaults& defaults, std::string_view key)
{
    pf::Ref<pf::Dictionary> d = entry(defaults, key);
    return {floatForKey(*d, "w"), floatForKey(*d, "h")};
}

pf::Point pointForKey(const pf::UserDefaults& defaults, std::string_view key)
{
    pf::Ref<pf::Dictionary> d = entry(defaults, key);
    return {floatForKey(*d, "x"), floatForKey(*d, "y")};
}

pf::Ref<pf::Font> fontForKey(const pf::UserDefaults& defaults, std::string_view key)
{
    // Unlike the geometry getters, this one tells an absent entry apart and answers null for it.
    // An entry without a name still goes to the font lookup, with an empty name.
    pf::Ref<pf::Dictionary> d = defaults.dictionaryForKey(key);
    if (!d)
        return nullptr;
    auto* name = d->objectForKeyAs<pf::String>("fontName");
    return pf::Font::named(name ? name->view() : std::string_view(), floatForKey(*d, "fontSize"));
}

pf::Ref<pf::Color> zgColorForKey(const pf::UserDefaults& defaults, std::string_view key)
{
    pf::Ref<pf::Color> black{pf::Color::black()};
    pf::Ref<pf::Dictionary> d = defaults.dictionaryForKey(key);
    if (!d)
        return black;
    auto* spaceName = d->objectForKeyAs<pf::String>("colorSpace");
    // Both a missing space name and one that colorSpaceNamed does not know end up as nullopt, and
    // so as black.
    std::optional<pf::ColorSpace> space
        = spaceName ? pf::Color::colorSpaceNamed(spaceName->view()) : std::nullopt;
    if (!space)
        return black;
    pf::Ref<pf::Color> color;
    if (*space == pf::ColorSpace::Named) {
        auto* catalog = d->objectForKeyAs<pf::String>("colorListName");
        auto* name = d->objectForKeyAs<pf::String>("colorName");
        // Half a name is not enough: without both the catalog and the colour name the result stays
        // null and turns into black below.
        if (catalog && name)
            color = pf::Color::named(catalog->view(), name->view());
    } else {
        color = componentColor(*d, *space);
    }
    return color ? color : black;
}

void setRect(pf::UserDefaults& defaults, const pf::Rect& rect, std::string_view key)
{
    // An origin of (10, 20) with a size of 300 by 200 goes in as x = 10, y = 20, w = 300, h = 200,
    // the keys rectForKey reads.
    auto d = pf::MutableDictionary::withCapacity(4);
    setFloat(*d, rect.origin.x, "x");
    setFloat(*d, rect.origin.y, "y");
    setFloat(*d, rect.size.width, "w");
    setFloat(*d, rect.size.height, "h");
    store(defaults, std::move(d), key);
}

void setSize(pf::UserDefaults& defaults, pf::Size size, std::string_view key)
{
    auto d = pf::MutableDictionary::withCapacity(2);
    setFloat(*d, size.width, "w");
    setFloat(*d, size.height, "h");
    store(defaults, std::move(d), key);
}

void setPoint(pf::UserDefaults& defaults, pf::Point point, std::string_view key)
{
    auto d = pf::MutableDictionary::withCapacity(2);
    setFloat(*d, point.x, "x");
    setFloat(*d, point.y, "y");
    store(defaults, std::move(d), key);
}

void setFont(pf::UserDefaults& defaults, const pf::Font& font, std::string_view key)
{
    auto d = pf::MutableDictionary::withCapacity(2);
    d->setObject(pf::String::make(font.name()), "fontName");
    setFloat(*d, font.pointSize(), "fontSize");
    store(defaults, std::move(d), key);
}

void setZgColor(pf::UserDefaults& defaults, const pf::Color& color, std::string_view key)
{
    // The archive's colour encoding is this one: space name and unconverted components.
    auto holder = pf::MutableDictionary::withCapacity(1);
    // setColor can only write into a dictionary under a key, so a temporary holder receives the
    // encoded colour, and the inner dictionary alone is then stored in the defaults.
    setColor(*holder, color, "color");
    defaults.setObject(holder->objectForKey("color"), key);
}

pf::Ref<pf::Font> fontWithNameKey(std::string_view nameKey, std::string_view sizeKey)
{
    const pf::UserDefaults& defaults = pf::UserDefaults::standard();
    pf::Ref<pf::String> name = defaults.stringForKey(nameKey);
    // The size is read as an integer, so these fonts come only in whole point sizes.
    return pf::Font::named(
        name ? name->view() : std::string_view(), static_cast<float>(defaults.integerForKey(sizeKey)));
}

pf::Font* systemFont()
{
    static pf::Ref<pf::Font> kept;
    return standardFont(kept, pf::DefaultsKey::SystemFont, pf::DefaultsKey::SystemFontSize);
}

pf::Font* boldSystemFont()
{
    static pf::Ref<pf::Font> kept;
    // The bold font has a name key of its own but shares the size key with the regular system
    // font, so one setting sizes both.
    return standardFont(kept, pf::DefaultsKey::BoldSystemFont, pf::DefaultsKey::SystemFontSize);
}

pf::Font* applicationFont()
{
    static pf::Ref<pf::Font> kept;
    return standardFont(kept, pf::DefaultsKey::Font, pf::DefaultsKey::FontSize);
}

pf::Font* fixedPitchFont()
{
    static pf::Ref<pf::Font> kept;
    return standardFont(kept, pf::DefaultsKey::FixedPitchFont, pf::DefaultsKey::FixedPitchFontSize);
}
