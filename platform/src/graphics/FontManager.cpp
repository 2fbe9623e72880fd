/*
 * Converts fonts by slant, weight, family and size within the face catalog, and tells the font
 * panel of the selection. A conversion picks a face from detail::fontFaces() and makes the font
 * through Font::named; when either step gives nothing, the convert methods hand back the font they
 * were given. The one-argument convertFont carries out the change kept in m_pendingChange by
 * passing it to the other converters. The shared manager is made on first use, so a factory has to
 * be installed before that.
 */
#include "FontCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>

namespace pf {

namespace {

FontManager::Factory& factory()
{
    static FontManager::Factory installed;
    return installed;
}

// The Ref sits on the heap and is never deleted, so no static destructor releases the manager at
// exit. A null pointer means that no manager exists yet, which both shared() and setFactory()
// test.
Ref<FontManager>*& sharedManager()
{
    static Ref<FontManager>* manager = nullptr;
    return manager;
}

bool isBold(FontTraitMask traits)
{
    return traits & BoldFontMask;
}
bool isItalic(FontTraitMask traits)
{
    return traits & ItalicFontMask;
}

// The face of the family nearest to the slant and weight asked for: the slant counts first.
const Font::Face* nearestFace(std::string_view family, bool italic, int weight)
{
    // A wrong slant costs 100, more than the weight gaps of ordinary faces. Asked for italic at
    // weight 9, an italic face of weight 5 scores 4 and an upright one of weight 9 scores 100, so
    // the italic wins. On a tie the face listed first stays. Null only when the family has no
    // face.
    const Font::Face* best = nullptr;
    int bestDistance = 0;
    for (auto& face : detail::fontFaces()) {
        if (family != face.family)
            continue;
        int distance = (isItalic(face.traits) != italic ? 100 : 0) + std::abs(face.weight - weight);
        if (!best || distance < bestDistance) {
            best = &face;
            bestDistance = distance;
        }
    }
    return best;
}

Ref<Font> fontOf(const Font::Face* face, Font& original, float size)
{
    if (!face)
        return Ref<Font>(original);
    auto font = Font::named(face->postscriptName, size);
    return font ? font : Ref<Font>(original);
}

} // namespace

FontManager& FontManager::shared()
{
    auto*& manager = sharedManager();
    if (!manager)
        manager = new Ref<FontManager>(factory() ? factory()() : make<FontManager>());
    return **manager;
}

void FontManager::setFactory(Factory newFactory)
{
    // A factory set after the manager exists would never be called, so this raises instead of
    // ignoring it.
    if (sharedManager())
        raise(GenericException, "the shared font manager exists already");
    factory() = std::move(newFactory);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(FontManager, Object);

void FontManager::setSelectedFont(Font* font, bool isMultiple)
{
    // The selection is kept even when there is no panel to pass it on to.
    m_selectedFont = font;
    m_isMultiple = isMultiple;
    if (FontPanel* panel = fontPanel(false))
        panel->setPanelFont(font, isMultiple);
}

void FontManager::setEnabled(bool flag)
{
    m_isEnabled = flag;
    if (FontPanel* panel = fontPanel(false))
        panel->setEnabled(flag);
}

Ref<Font> FontManager::convertFont(Font& font) const
{
    auto& change = m_pendingChange;
    switch (change.kind) {
    case FontChange::Kind::None:
        break;
    case FontChange::Kind::AddTraits:
        return convertFont(font, change.traits);
    case FontChange::Kind::RemoveTraits:
        return convertFontToNotHaveTrait(font, change.traits);
    case FontChange::Kind::Family:
        return convertFontToFamily(font, change.family);
    case FontChange::Kind::Size:
        return convertFontToSize(font, change.size);
    case FontChange::Kind::SizeUp:
        return convertFontToSize(font, font.pointSize() + 1);
    case FontChange::Kind::SizeDown:
        // At 1 point or less the font stays as it is, since a step down from 1 would reach 0.
        return font.pointSize() > 1 ? convertFontToSize(font, font.pointSize() - 1) : Ref<Font>(font);
    case FontChange::Kind::Heavier:
        return convertWeight(true, font);
    case FontChange::Kind::Lighter:
        return convertWeight(false, font);
    case FontChange::Kind::Replace:
        // A replacement without a font falls through to the end and keeps the given one.
        if (change.font)
            return change.font;
        break;
    }
    return Ref<Font>(font);
}

Ref<Font> FontManager::convertFont(Font& font, FontTraitMask trait) const
{
    // Starting from the font's own slant and weight keeps whatever the mask doesn't mention. Bold
    // lifts a weight of 5 to 9 but leaves 11 alone. If a mask holds both opposites, the removing
    // one wins because it is applied last.
    bool italic = isItalic(font.traits());
    int weight = font.weight();
    if (trait & ItalicFontMask)
        italic = true;
    if (trait & UnitalicFontMask)
        italic = false;
    if (trait & BoldFontMask)
        weight = std::max(weight, 9);
    if (trait & UnboldFontMask)
        weight = std::min(weight, 5);
    auto* face = nearestFace(font.familyName(), italic, weight);
    // A family without the face asked for keeps the font.
    bool boldnessAsked = trait & (BoldFontMask | UnboldFontMask);
    // nearestFace settles for a wrong slant or weight if the family has nothing better, so its
    // answer is checked here. Italic asked of a family with upright faces only keeps the font.
    // Boldness is compared only when the mask asked for it.
    bool fits = face && isItalic(face->traits) == italic
        && (!boldnessAsked || isBold(face->traits) == (weight >= 9));
    return fits ? fontOf(face, font, font.pointSize()) : Ref<Font>(font);
}

Ref<Font> FontManager::convertFontToNotHaveTrait(Font& font, FontTraitMask trait) const
{
    FontTraitMask opposite = 0;
    if (trait & ItalicFontMask)
        opposite |= UnitalicFontMask;
    if (trait & BoldFontMask)
        opposite |= UnboldFontMask;
    return opposite ? convertFont(font, opposite) : Ref<Font>(font);
}

Ref<Font> FontManager::convertFontToFamily(Font& font, std::string_view family) const
{
    // Unlike a trait change, a family change takes the nearest face without a check: an italic
    // font becomes upright in a family that has no italic.
    return fontOf(nearestFace(family, isItalic(font.traits()), font.weight()), font, font.pointSize());
}

Ref<Font> FontManager::convertFontToSize(Font& font, float size) const
{
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(size > 0))
        return Ref<Font>(font);
    auto converted = Font::named(font.name(), size);
    return converted ? converted : Ref<Font>(font);
}

Ref<Font> FontManager::convertWeight(bool heavier, Font& font) const
{
    // Finds the next weight in the font's own family and slant. With faces of 5, 9 and 11, making
    // a font of 5 heavier gives 9 whatever the catalog's order; a font of 11 has nothing beyond it
    // and comes back unchanged.
    const Font::Face* next = nullptr;
    for (auto& face : detail::fontFaces()) {
        if (font.familyName() != face.family || isItalic(face.traits) != isItalic(font.traits()))
            continue;
        bool beyond = heavier ? face.weight > font.weight() : face.weight < font.weight();
        bool nearer = !next || (heavier ? face.weight < next->weight : face.weight > next->weight);
        if (beyond && nearer)
            next = &face;
    }
    return fontOf(next, font, font.pointSize());
}

Ref<Font> FontManager::fontWithFamily(
    std::string_view family, FontTraitMask traits, int weight, float size) const
{
    if (isBold(traits))
        weight = std::max(weight, 9);
    // A weight of zero or less stands for 5. An unknown family gives null here, as there is no
    // original font to fall back on.
    auto* face = nearestFace(family, isItalic(traits), weight > 0 ? weight : 5);
    return face ? Font::named(face->postscriptName, size) : nullptr;
}

std::vector<std::string> FontManager::availableFontFamilies() const
{
    std::vector<std::string> families;
    for (auto& name : Font::availableFonts()) {
        // Names without a catalog face are skipped, and a family with several faces is listed
        // once.
        auto* face = detail::fontFace(name);
        if (face && std::find(families.begin(), families.end(), face->family) == families.end())
            families.emplace_back(face->family);
    }
    std::sort(families.begin(), families.end());
    return families;
}

} // namespace pf
