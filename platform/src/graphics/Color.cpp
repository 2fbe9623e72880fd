/*
 * Holds colour values and the named lists they can come from. A colour carries a space and up to
 * five numbers, or a catalogue name and colour name with the colour they resolved to. The
 * factories build through makeColor(), and conversion, drawing and alpha pass from a named colour
 * to its resolved one. Lists sit in one process-wide map that ColorList::make() fills and
 * Color::named() searches, so a list must be registered before its names can be used. Archiving
 * writes the space name first, and decodeColor() reads back in that same order.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <pf/Archiver.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>

namespace pf {

namespace {

// The index of each name is the numeric value of its ColorSpace: colorSpaceName() indexes by the
// enum and colorSpaceNamed() casts an index back. Reordering one without the other would mislabel
// colours and archives.
constexpr std::string_view spaceNames[] = {
    "NSNamedColorSpace",
    "NSCalibratedWhiteColorSpace",
    "NSDeviceWhiteColorSpace",
    "NSCalibratedRGBColorSpace",
    "NSDeviceRGBColorSpace",
    "NSDeviceCMYKColorSpace",
};

// Counts the components without alpha. As alpha is stored right after them, the result is also its
// index in m_components: 1 for white, 3 for RGB, 4 for CMYK. A named colour has no components of
// its own, hence 0.
int componentCount(ColorSpace space)
{
    switch (space) {
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite:
        return 1;
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB:
        return 3;
    case ColorSpace::DeviceCMYK:
        return 4;
    case ColorSpace::Named:
        break;
    }
    return 0;
}

bool isWhite(ColorSpace space)
{
    return space == ColorSpace::CalibratedWhite || space == ColorSpace::DeviceWhite;
}
bool isRGB(ColorSpace space)
{
    return space == ColorSpace::CalibratedRGB || space == ColorSpace::DeviceRGB;
}

// Callers pass only the values their space uses, and the rest of the array becomes zero. isEqual()
// and hash() go over all five slots, so the unused ones must not hold leftovers.
Ref<Color> makeColor(ColorSpace space, std::array<float, 5> components)
{
    return make<Color>(space, components);
}

// The space name is a string_view, which need not end in a null, so it is copied into a string for
// %s. The temporary lives until the raise expression ends.
[[noreturn]] void wrongSpace(const Color& color, const char* asked)
{
    raise(InvalidArgumentException, "%s asked of a colour in %s", asked,
        std::string(color.colorSpaceName()).c_str());
}

// The map is built on first use, so lists can be registered during static initialisation
// elsewhere. The transparent std::less<> lets a string_view be looked up without making a string.
std::map<std::string, Ref<ColorList>, std::less<>>& colorLists()
{
    static std::map<std::string, Ref<ColorList>, std::less<>> lists;
    return lists;
}

} // namespace

Color::Color(ColorSpace space, std::array<float, 5> components)
    : m_space(space)
    , m_components(components)
{
}

Color::Color(std::string catalogName, std::string colorName, Ref<Color> resolved)
    : m_space(ColorSpace::Named)
    , m_catalogName(std::move(catalogName))
    , m_colorName(std::move(colorName))
    , m_resolved(std::move(resolved))
{
}

Ref<Color> Color::calibratedWhite(float white, float alpha)
{
    return makeColor(ColorSpace::CalibratedWhite, {white, alpha});
}

Ref<Color> Color::deviceWhite(float white, float alpha)
{
    return makeColor(ColorSpace::DeviceWhite, {white, alpha});
}

Ref<Color> Color::calibratedRGB(float red, float green, float blue, float alpha)
{
    return makeColor(ColorSpace::CalibratedRGB, {red, green, blue, alpha});
}

Ref<Color> Color::deviceRGB(float red, float green, float blue, float alpha)
{
    return makeColor(ColorSpace::DeviceRGB, {red, green, blue, alpha});
}

Ref<Color> Color::deviceCMYK(float cyan, float magenta, float yellow, float black, float alpha)
{
    return makeColor(ColorSpace::DeviceCMYK, {cyan, magenta, yellow, black, alpha});
}

// Gives null when either the catalogue or the colour in it is unknown. A list entry may itself be
// a named colour; its resolved colour is taken instead, so colours made here do not build chains
// of names.
Ref<Color> Color::named(std::string_view catalogName, std::string_view colorName)
{
    auto* list = ColorList::named(catalogName);
    auto* color = list ? list->colorWithKey(colorName) : nullptr;
    if (!color)
        return nullptr;
    // The catalogue may change later; the colour keeps what the name meant when it was made.
    Ref<Color> resolved = color->colorSpace() == ColorSpace::Named ? color->resolved() : Ref<Color>(color);
    return make<Color>(std::string(catalogName), std::string(colorName), std::move(resolved));
}

Color& Color::black()
{
    // leakRef() gives up a reference that is never released, so the returned reference stays valid
    // until the process ends, even during static destruction. The other shared colours below do
    // the same.
    static Color& color = *calibratedWhite(0, 1).leakRef();
    return color;
}

Color& Color::darkGray()
{
    static Color& color = *calibratedWhite(1.0f / 3.0f, 1).leakRef();
    return color;
}

Color& Color::gray()
{
    static Color& color = *calibratedWhite(0.5f, 1).leakRef();
    return color;
}

Color& Color::lightGray()
{
    static Color& color = *calibratedWhite(2.0f / 3.0f, 1).leakRef();
    return color;
}

Color& Color::white()
{
    static Color& color = *calibratedWhite(1, 1).leakRef();
    return color;
}

Color& Color::clear()
{
    static Color& color = *calibratedWhite(0, 0).leakRef();
    return color;
}

std::string_view Color::colorSpaceName(ColorSpace space)
{
    return spaceNames[static_cast<int>(space)];
}

// Turns the position of the match into the enum value; for example a match at index 3 becomes the
// fourth space. An unknown name gives nullopt, which decodeColor() turns into an exception and
// usingColorSpaceName() into null.
std::optional<ColorSpace> Color::colorSpaceNamed(std::string_view name)
{
    auto found = std::find(std::begin(spaceNames), std::end(spaceNames), name);
    if (found == std::end(spaceNames))
        return std::nullopt;
    return static_cast<ColorSpace>(found - std::begin(spaceNames));
}

Class& Color::classObject()
{
    // Colours are immutable; only the unarchiver makes a blank one and fills it in initWithCoder().
    static Class& defined = Class::define("Color", &Object::classObject(), [] {
        return Ref<Object>(make<Color>(ColorSpace::CalibratedWhite, std::array<float, 5>{0, 1}));
    });
    return defined;
}

void Color::encodeWithCoder(Coder& coder) const
{
    encodeColor(coder, *this);
}

// The object being unarchived already exists, so a second colour is decoded and its fields are
// copied over. A field added to Color has to be copied here too, or unarchived colours would lose
// it.
void Color::initWithCoder(Coder& coder)
{
    Ref<Color> read = decodeColor(coder);
    m_space = read->m_space;
    m_components = read->m_components;
    m_catalogName = read->m_catalogName;
    m_colorName = read->m_colorName;
    m_resolved = read->m_resolved;
}

// Writes the space name, then either the two names or the components followed by alpha. The
// resolved colour of a named one is not written; decoding looks the name up again in the lists
// registered at that time.
void encodeColor(Coder& coder, const Color& color)
{
    coder.encodeString(color.colorSpaceName());
    switch (color.colorSpace()) {
    case ColorSpace::Named:
        coder.encodeString(color.catalogName());
        coder.encodeString(color.colorName());
        return;
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        auto [white, alpha] = color.whiteAlpha();
        for (float value : {white, alpha})
            coder.encodeFloat(value);
        return;
    }
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        auto [red, green, blue, alpha] = color.rgba();
        for (float value : {red, green, blue, alpha})
            coder.encodeFloat(value);
        return;
    }
    case ColorSpace::DeviceCMYK: {
        auto [cyan, magenta, yellow, black, alpha] = color.cmyka();
        for (float value : {cyan, magenta, yellow, black, alpha})
            coder.encodeFloat(value);
        return;
    }
    }
}

Ref<Color> decodeColor(Coder& coder)
{
    std::optional<ColorSpace> space = Color::colorSpaceNamed(coder.decodeString());
    if (!space)
        raise(InvalidArgumentException, "The archive holds a colour of an unknown space");
    // Each value is read into its own variable before the factory call, because C++ leaves the
    // evaluation order of function arguments open and the archive must be read in sequence.
    auto next = [&] { return coder.decodeFloat(); };
    switch (*space) {
    case ColorSpace::Named: {
        std::string catalog = coder.decodeString();
        std::string name = coder.decodeString();
        // A name that no registered list knows decodes as black instead of failing, so the rest of
        // the archive can still be read. The name itself is then lost.
        Ref<Color> color = Color::named(catalog, name);
        return color ? color : Ref<Color>(Color::black());
    }
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        float white = next();
        float alpha = next();
        return *space == ColorSpace::CalibratedWhite ? Color::calibratedWhite(white, alpha)
                                                     : Color::deviceWhite(white, alpha);
    }
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        float red = next();
        float green = next();
        float blue = next();
        float alpha = next();
        return *space == ColorSpace::CalibratedRGB ? Color::calibratedRGB(red, green, blue, alpha)
                                                   : Color::deviceRGB(red, green, blue, alpha);
    }
    case ColorSpace::DeviceCMYK: {
        float cyan = next();
        float magenta = next();
        float yellow = next();
        float black = next();
        float alpha = next();
        return Color::deviceCMYK(cyan, magenta, yellow, black, alpha);
    }
    }
    return Ref<Color>(Color::black());
}

Ref<Color> Color::resolved() const
{
    return m_resolved;
}

// The component accessors answer only for their own space and raise otherwise; calibrated and
// device forms both qualify. Convert with usingColorSpace() first when the space is not known.
Color::RGBA Color::rgba() const
{
    if (!isRGB(m_space))
        wrongSpace(*this, "rgba");
    return {m_components[0], m_components[1], m_components[2], m_components[3]};
}

Color::WhiteAlpha Color::whiteAlpha() const
{
    if (!isWhite(m_space))
        wrongSpace(*this, "whiteAlpha");
    return {m_components[0], m_components[1]};
}

Color::CMYKA Color::cmyka() const
{
    if (m_space != ColorSpace::DeviceCMYK)
        wrongSpace(*this, "cmyka");
    return {m_components[0], m_components[1], m_components[2], m_components[3], m_components[4]};
}

const std::string& Color::catalogName() const
{
    if (m_space != ColorSpace::Named)
        wrongSpace(*this, "catalogName");
    return m_catalogName;
}

const std::string& Color::colorName() const
{
    if (m_space != ColorSpace::Named)
        wrongSpace(*this, "colorName");
    return m_colorName;
}

float Color::alpha() const
{
    if (m_space == ColorSpace::Named)
        return m_resolved->alpha();
    return m_components[componentCount(m_space)];
}

// Returns this same object when the space already matches, and null when a colour without a name
// is asked to become a named one. Alpha passes through unchanged. Calibrated and device forms of a
// space exchange their numbers as they are.
Ref<Color> Color::usingColorSpace(ColorSpace target) const
{
    if (target == m_space)
        return Ref<Color>(const_cast<Color*>(this));
    if (target == ColorSpace::Named)
        return nullptr;
    if (m_space == ColorSpace::Named)
        return m_resolved->usingColorSpace(target);

    // Through RGB, with PostScript's conversions; white is the luminance of RGB.
    float a = alpha();
    float r, g, b;
    if (isWhite(m_space)) {
        r = g = b = m_components[0];
    } else if (isRGB(m_space)) {
        r = m_components[0], g = m_components[1], b = m_components[2];
    } else {
        // Black is added to each ink and the sum is capped at 1 so that no channel goes negative.
        // Cyan 0.2 with black 0.5 gives red 1 - 0.7 = 0.3; cyan 0.8 with black 0.5 gives red 0.
        float k = m_components[3];
        r = 1 - std::min(1.0f, m_components[0] + k);
        g = 1 - std::min(1.0f, m_components[1] + k);
        b = 1 - std::min(1.0f, m_components[2] + k);
    }
    if (isWhite(target)) {
        // White to white copies the number directly, which avoids rounding from the weighted sum.
        // Pure green (0, 1, 0) becomes white 0.59.
        float white = isWhite(m_space) ? m_components[0] : 0.3f * r + 0.59f * g + 0.11f * b;
        return makeColor(target, {white, a});
    }
    if (isRGB(target))
        return makeColor(target, {r, g, b, a});
    // The ink common to all three channels moves into black. RGB (0.8, 0.5, 0.2) gives inks 0.2,
    // 0.5, 0.8, so black is 0.2 and the result is (0, 0.3, 0.6, 0.2).
    float c = 1 - r, m = 1 - g, y = 1 - b;
    float k = std::min({c, m, y});
    return makeColor(ColorSpace::DeviceCMYK, {c - k, m - k, y - k, k, a});
}

Ref<Color> Color::usingColorSpaceName(std::string_view name) const
{
    auto space = colorSpaceNamed(name);
    return space ? usingColorSpace(*space) : nullptr;
}

void Color::set() const
{
    // The context is handed the resolved colour, so it need not look up names. With no current
    // context this raises.
    GraphicsContext::currentOrRaise().setcolor(m_space == ColorSpace::Named ? *m_resolved : *this);
}

// Two named colours are equal when both names match, even if they resolved to different values
// because the list changed in between. Colours in different spaces are unequal even when they look
// the same.
bool Color::isEqual(const Object& other) const
{
    auto* color = dynamic_cast<const Color*>(&other);
    if (!color || color->m_space != m_space)
        return false;
    if (m_space == ColorSpace::Named)
        return color->m_catalogName == m_catalogName && color->m_colorName == m_colorName;
    return color->m_components == m_components;
}

std::size_t Color::hash() const
{
    std::size_t h = static_cast<std::size_t>(m_space);
    // The second hash is shifted by one bit so that a catalogue and a colour of the same name do
    // not cancel out in the exclusive or.
    if (m_space == ColorSpace::Named)
        return h ^ std::hash<std::string>()(m_catalogName) ^ (std::hash<std::string>()(m_colorName) << 1);
    for (float component : m_components) {
        std::uint32_t bits;
        std::memcpy(&bits, &component, sizeof bits);
        h = h * 31 + bits;
    }
    return h;
}

std::string Color::description() const
{
    std::string text(colorSpaceName());
    if (m_space == ColorSpace::Named)
        return text + " " + m_catalogName + " " + m_colorName;
    // The bound is inclusive so that alpha, stored after the last component, is printed as well:
    // opaque device red ends in "1 0 0 1".
    for (int i = 0; i <= componentCount(m_space); ++i)
        text += pf::format(" %g", static_cast<double>(m_components[i]));
    return text;
}

// Registers the list under its name and replaces the registry's reference to an earlier list of
// that name. The call is written pf::make because this member hides the free function.
Ref<ColorList> ColorList::make(std::string name)
{
    auto list = pf::make<ColorList>(name);
    colorLists()[std::move(name)] = list;
    return list;
}

// The pointer is borrowed from the registry. Unless the caller takes a Ref, it can dangle once the
// list is unregistered or replaced.
ColorList* ColorList::named(std::string_view name)
{
    auto& lists = colorLists();
    auto found = lists.find(name);
    return found == lists.end() ? nullptr : found->second.get();
}

void ColorList::unregister(std::string_view name)
{
    auto& lists = colorLists();
    if (auto found = lists.find(name); found != lists.end())
        lists.erase(found);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(ColorList, Object);

Color* ColorList::colorWithKey(std::string_view key) const
{
    for (auto& [name, color] : m_colors) {
        if (name == key)
            return color.get();
    }
    return nullptr;
}

// A known key keeps its position and only its colour changes; a new key goes to the end. allKeys()
// therefore lists keys in the order they were first added.
void ColorList::setColor(std::string_view key, Color& color)
{
    for (auto& [name, held] : m_colors) {
        if (name == key) {
            held = Ref<Color>(color);
            return;
        }
    }
    m_colors.emplace_back(std::string(key), Ref<Color>(color));
}

void ColorList::removeColor(std::string_view key)
{
    std::erase_if(m_colors, [&](auto& entry) { return entry.first == key; });
}

std::vector<std::string> ColorList::allKeys() const
{
    std::vector<std::string> keys;
    for (auto& entry : m_colors)
        keys.push_back(entry.first);
    return keys;
}

} // namespace pf
