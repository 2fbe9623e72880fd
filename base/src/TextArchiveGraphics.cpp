/*
 * Writes fonts, colours and rich text into archive dictionaries and reads fonts and colours back.
 * A font becomes a name and a size; a colour becomes its space name plus either components or a
 * catalog and colour name, without conversion to another space. Readers tolerate incomplete
 * entries by filling gaps from a default. The setters that take a default write nothing when the
 * value equals it, so the reader must be given the same default to get the value back.
 */
#include "ArchiveLeaves.h"

#include <ZeltBase/TextArchive.h>
#include <cmath>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Font.h>
#include <pf/RTF.h>
#include <pf/String.h>

using namespace zg::archive;

namespace {
const pf::String* stringForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    return dictionary.objectForKeyAs<pf::String>(key);
}

// The space a colour sub-dictionary names, or the one its keys tell when it names none.
std::optional<pf::ColorSpace> colorSpaceOf(const pf::Dictionary& color)
{
    if (const pf::Object* name = color.objectForKey("colorSpace")) {
        // A space name that is present but unknown, or not a string, gives nothing; the keys are
        // consulted only when there is no name at all.
        auto* string = dynamic_cast<const pf::String*>(name);
        return string ? pf::Color::colorSpaceNamed(string->view()) : std::nullopt;
    }
    // The first key found decides, so an entry with both "r" and "w" reads as RGB.
    if (color.containsKey("r"))
        return pf::ColorSpace::CalibratedRGB;
    if (color.containsKey("w"))
        return pf::ColorSpace::CalibratedWhite;
    if (color.containsKey("c"))
        return pf::ColorSpace::DeviceCMYK;
    if (color.containsKey("colorListName"))
        return pf::ColorSpace::Named;
    return std::nullopt;
}

pf::Ref<pf::Color> namedColor(const pf::Dictionary& color)
{
    const pf::String* catalog = stringForKey(color, "colorListName");
    const pf::String* name = stringForKey(color, "colorName");
    // Both parts are needed for a lookup; with either one missing the answer is null.
    return catalog && name ? pf::Color::named(catalog->view(), name->view()) : nullptr;
}

// A colour component; one that is not a finite number reads as the default's, so that what is read
// writes back as the same colour.
float componentForKey(const pf::Dictionary& color, std::string_view key, float dflt)
{
    float value = floatForKey(color, key, dflt);
    // A stored NaN or infinity is replaced just like a missing component.
    return std::isfinite(value) ? value : dflt;
}

pf::Ref<pf::Color> componentColor(const pf::Dictionary& color, pf::ColorSpace space, const pf::Color& base)
{
    using pf::ColorSpace;
    switch (space) {
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        // The base must already be in the requested space, because its components stand in
        // directly for missing ones. A base with alpha 1 and an entry holding r, g and b gives an
        // opaque colour.
        auto d = base.rgba();
        float a = componentForKey(color, "a", d.alpha);
        float b = componentForKey(color, "b", d.blue);
        float g = componentForKey(color, "g", d.green);
        float r = componentForKey(color, "r", d.red);
        return space == ColorSpace::CalibratedRGB ? pf::Color::calibratedRGB(r, g, b, a)
                                                  : pf::Color::deviceRGB(r, g, b, a);
    }
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        auto d = base.whiteAlpha();
        float a = componentForKey(color, "a", d.alpha);
        float w = componentForKey(color, "w", d.white);
        return space == ColorSpace::CalibratedWhite ? pf::Color::calibratedWhite(w, a)
                                                    : pf::Color::deviceWhite(w, a);
    }
    case ColorSpace::DeviceCMYK: {
        auto d = base.cmyka();
        float a = componentForKey(color, "a", d.alpha);
        float k = componentForKey(color, "k", d.black);
        float y = componentForKey(color, "y", d.yellow);
        float m = componentForKey(color, "m", d.magenta);
        float c = componentForKey(color, "c", d.cyan);
        return pf::Color::deviceCMYK(c, m, y, k, a);
    }
    case ColorSpace::Named:
        break;
    }
    // Named colours carry no components, and colorForKey resolves them before calling this.
    return nullptr;
}
} // namespace

pf::Ref<pf::Font> fontForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    const pf::Dictionary* font = subDictionary(dictionary, key);
    if (!font)
        return nullptr;
    const pf::String* name = stringForKey(*font, "fontName");
    float size = floatForKey(*font, "fontSize", 0);
    // Without a default there is nothing to fill gaps from: a missing name or a size that is not
    // finite gives null, and a missing size is passed on as 0.
    return name && std::isfinite(size) ? pf::Font::named(name->view(), size) : nullptr;
}

pf::Ref<pf::Font> fontForKey(const pf::Dictionary& dictionary, std::string_view key, pf::Font* dflt)
{
    const pf::Dictionary* font = subDictionary(dictionary, key);
    if (!font)
        return dflt;
    const pf::String* storedName = stringForKey(*font, "fontName");
    std::optional<std::string> name;
    if (storedName)
        name = storedName->str();
    else if (dflt)
        name = dflt->name();
    float size = floatForKey(*font, "fontSize", dflt ? dflt->pointSize() : 0);
    // A size of 0 is what remains when neither the entry nor a default supplies one, so it is
    // treated as absent, as is a stored 0.
    if (!name || size == 0 || !std::isfinite(size))
        return dflt;
    pf::Ref<pf::Font> found = pf::Font::named(*name, size);
    // A name that finds no font also falls back to the default, which may be null.
    return found ? found : pf::Ref<pf::Font>(dflt);
}

pf::Ref<pf::Color> colorForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    // White stands in for an absent entry and also supplies missing components: an RGB entry with
    // only r = 0 reads as cyan.
    return colorForKey(dictionary, key, &pf::Color::white());
}

pf::Ref<pf::Color> colorForKey(const pf::Dictionary& dictionary, std::string_view key, pf::Color* dflt)
{
    const pf::Dictionary* color = subDictionary(dictionary, key);
    if (!color)
        return dflt;
    std::optional<pf::ColorSpace> space = colorSpaceOf(*color);
    // An entry whose space cannot be told gives black, whatever the default is; the default serves
    // only for an absent entry, a failed named lookup or missing components.
    if (!space)
        return &pf::Color::black();
    if (*space == pf::ColorSpace::Named) {
        pf::Ref<pf::Color> named = namedColor(*color);
        return named ? named : pf::Ref<pf::Color>(dflt);
    }
    // Missing components come from the default; without one, from black.
    pf::Ref<pf::Color> base = (dflt ? *dflt : pf::Color::black()).usingColorSpace(*space);
    // A default that cannot be expressed in the entry's space cannot fill its gaps, so it is
    // returned whole and the stored components are ignored.
    if (!base)
        return dflt;
    return componentColor(*color, *space, *base);
}

void setFont(pf::MutableDictionary& dictionary, const pf::Font& value, std::string_view key)
{
    auto font = pf::MutableDictionary::withCapacity(2);
    font->setObject(pf::String::make(value.name()), "fontName");
    setFloat(*font, value.pointSize(), "fontSize");
    // The finished sub-dictionary is moved in under the key, so it must not be used after this.
    dictionary.setObject(std::move(font), std::string(key));
}

void setFont(pf::MutableDictionary& dictionary, pf::Font* value, std::string_view key, const pf::Font* dflt)
{
    // Skipping the write leaves whatever the dictionary already holds under the key; nothing is
    // removed.
    if (value && !pf::isEqual(value, dflt))
        setFont(dictionary, *value, key);
}

void setColor(pf::MutableDictionary& dictionary, const pf::Color& value, std::string_view key)
{
    using pf::ColorSpace;
    // Six entries is the largest case: the space name and the five CMYK values.
    auto color = pf::MutableDictionary::withCapacity(6);
    // The space name is written for every colour, so on reading the space need not be told from
    // the component keys. It also keeps calibrated and device colours apart, which use the same
    // keys.
    color->setObject(pf::String::make(std::string(value.colorSpaceName())), "colorSpace");
    switch (value.colorSpace()) {
    case ColorSpace::Named:
        color->setObject(pf::String::make(value.catalogName()), "colorListName");
        color->setObject(pf::String::make(value.colorName()), "colorName");
        break;
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        auto c = value.rgba();
        setFloat(*color, c.red, "r");
        setFloat(*color, c.green, "g");
        setFloat(*color, c.blue, "b");
        setFloat(*color, c.alpha, "a");
        break;
    }
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        auto c = value.whiteAlpha();
        setFloat(*color, c.white, "w");
        setFloat(*color, c.alpha, "a");
        break;
    }
    case ColorSpace::DeviceCMYK: {
        auto c = value.cmyka();
        setFloat(*color, c.cyan, "c");
        setFloat(*color, c.magenta, "m");
        setFloat(*color, c.yellow, "y");
        // Black goes under "k" because "b" already means blue in the RGB entries.
        setFloat(*color, c.black, "k");
        setFloat(*color, c.alpha, "a");
        break;
    }
    }
    dictionary.setObject(std::move(color), std::string(key));
}

void setColor(
    pf::MutableDictionary& dictionary, pf::Color* value, std::string_view key, const pf::Color* dflt)
{
    // A null value writes nothing, so it reads back as the reader's default, just as an equal
    // value does.
    if (value && !pf::isEqual(value, dflt))
        setColor(dictionary, *value, key);
}

void setRTF(pf::MutableDictionary& dictionary, const pf::RichText& value, std::string_view key)
{
    // The text is stored as one string of RTF source, not as a sub-dictionary.
    dictionary.setObject(pf::String::make(pf::writeRTF(value)), std::string(key));
}

void setRTF(pf::MutableDictionary& dictionary, const pf::RichText* value, std::string_view key,
    const pf::RichText* dflt)
{
    // Rich text is compared by content. Without a default, any value that is not null is written.
    if (value && !(dflt && *value == *dflt))
        setRTF(dictionary, *value, key);
}
