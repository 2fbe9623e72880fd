/*
 * Moves colours and images between pasteboards and the objects that stand for them. A colour is
 * written as a dictionary of strings and rebuilt from one, and both directions must agree on the
 * keys and on the number and order of components. An image is taken from the image data on the
 * pasteboard or, when there is none, from the first file named there. Readers answer null for
 * content they cannot use rather than raising.
 */
#include <algorithm>
#include <charconv>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Format.h>
#include <pf/Image.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/String.h>

// A colour on a pasteboard is a property list: its space's name and its components with the alpha
// last, or a named colour's catalogue and name.
namespace pf {

namespace {

constexpr std::string_view SpaceKey = "ColorSpace";
constexpr std::string_view ComponentsKey = "Components";
constexpr std::string_view CatalogKey = "Catalog";
constexpr std::string_view NameKey = "Name";

// Alpha is last in each layout, and colorFromPasteboard indexes the parsed list in this same
// order. A named colour has no components and gives an empty list.
std::vector<float> componentsOf(const Color& color)
{
    switch (color.colorSpace()) {
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        auto [white, alpha] = color.whiteAlpha();
        return {white, alpha};
    }
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        auto [red, green, blue, alpha] = color.rgba();
        return {red, green, blue, alpha};
    }
    case ColorSpace::DeviceCMYK: {
        auto [cyan, magenta, yellow, black, alpha] = color.cmyka();
        return {cyan, magenta, yellow, black, alpha};
    }
    case ColorSpace::Named:
        break;
    }
    return {};
}

// Reads numbers parted by spaces and accepts them only when there are exactly `count`. With a
// count of 2, "0.5 1" gives {0.5, 1}, while "0.5" or "0.5 x" gives nothing. The exact count is
// what lets the caller index the result without further checks.
std::optional<std::vector<float>> parseComponents(std::string_view text, std::size_t count)
{
    std::vector<float> values;
    const char* next = text.data();
    const char* end = text.data() + text.size();
    while (next != end) {
        if (*next == ' ') {
            ++next;
            continue;
        }
        float value = 0;
        auto [stop, error] = std::from_chars(next, end, value);
        if (error != std::errc())
            return std::nullopt;
        values.push_back(value);
        next = stop;
    }
    if (values.size() != count)
        return std::nullopt;
    return values;
}

// A missing key and a value that is not a string both read as empty text, so callers need no null
// check.
std::string stringAt(const Dictionary& dictionary, std::string_view key)
{
    auto* value = dictionary.objectForKeyAs<String>(key);
    return value ? value->str() : std::string();
}

} // namespace

bool writeColorToPasteboard(const Color& color, Pasteboard& pasteboard)
{
    auto record = MutableDictionary::make();
    record->setObject(String::make(std::string(color.colorSpaceName())), std::string(SpaceKey));
    if (color.colorSpace() == ColorSpace::Named) {
        record->setObject(String::make(color.catalogName()), std::string(CatalogKey));
        record->setObject(String::make(color.colorName()), std::string(NameKey));
    } else {
        std::string components;
        for (float value : componentsOf(color)) {
            if (!components.empty())
                components += ' ';
            // Nine significant digits are enough for a float to be read back as the same value.
            components += format("%.9g", static_cast<double>(value));
        }
        record->setObject(String::make(std::move(components)), std::string(ComponentsKey));
    }
    return pasteboard.setPropertyList(*record, ColorPboardType);
}

Ref<Color> colorFromPasteboard(Pasteboard& pasteboard)
{
    Ref<Object> propertyList = pasteboard.propertyListForType(ColorPboardType);
    auto* record = dynamic_cast<Dictionary*>(propertyList.get());
    if (!record)
        return nullptr;
    std::optional<ColorSpace> space = Color::colorSpaceNamed(stringAt(*record, SpaceKey));
    if (!space)
        return nullptr;
    if (*space == ColorSpace::Named)
        return Color::named(stringAt(*record, CatalogKey), stringAt(*record, NameKey));
    // Must match the lengths componentsOf produces: five for CMYK, two for white, four for RGB,
    // alpha included.
    std::size_t count = *space == ColorSpace::DeviceCMYK                               ? 5
        : (*space == ColorSpace::CalibratedWhite || *space == ColorSpace::DeviceWhite) ? 2
                                                                                       : 4;
    std::optional<std::vector<float>> c = parseComponents(stringAt(*record, ComponentsKey), count);
    if (!c)
        return nullptr;
    switch (*space) {
    case ColorSpace::CalibratedWhite:
        return Color::calibratedWhite((*c)[0], (*c)[1]);
    case ColorSpace::DeviceWhite:
        return Color::deviceWhite((*c)[0], (*c)[1]);
    case ColorSpace::CalibratedRGB:
        return Color::calibratedRGB((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
    case ColorSpace::DeviceRGB:
        return Color::deviceRGB((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
    case ColorSpace::DeviceCMYK:
        return Color::deviceCMYK((*c)[0], (*c)[1], (*c)[2], (*c)[3], (*c)[4]);
    case ColorSpace::Named:
        break;
    }
    return nullptr;
}

// The order is the preference: imageFromPasteboard takes the first of these types that has data.
const std::vector<std::string>& imagePasteboardTypes()
{
    static const std::vector<std::string> types{
        std::string(TIFFPboardType), std::string(PostScriptPboardType)};
    return types;
}

namespace {

// The first file named on the pasteboard when it is an image file.
std::optional<std::string> imageFileOn(Pasteboard& pasteboard)
{
    if (!pasteboard.hasType(FilenamesPboardType))
        return std::nullopt;
    std::optional<std::string> names = pasteboard.stringForType(FilenamesPboardType);
    if (!names)
        return std::nullopt;
    // The names are parted by tabs. With a single name find gives npos, and substr then takes the
    // whole text.
    std::string first = names->substr(0, names->find('\t'));
    const auto& imageTypes = Image::imageFileTypes();
    if (std::find(imageTypes.begin(), imageTypes.end(), pathExtension(first)) == imageTypes.end())
        return std::nullopt;
    return first;
}

} // namespace

// Looks at types and the file's extension without decoding anything, so a true answer does not
// promise that imageFromPasteboard returns an image.
bool canInitImageWithPasteboard(Pasteboard& pasteboard)
{
    return pasteboard.availableTypeFromArray(imagePasteboardTypes()) || imageFileOn(pasteboard);
}

Ref<Image> imageFromPasteboard(Pasteboard& pasteboard)
{
    for (const auto& type : imagePasteboardTypes()) {
        // The first type with data settles the result; when that data cannot be decoded, neither
        // the next type nor a named file is tried.
        if (Ref<Data> data = pasteboard.dataForType(type))
            return Image::fromData(*data);
    }
    if (std::optional<std::string> path = imageFileOn(pasteboard))
        return Image::fromFile(*path);
    return nullptr;
}

} // namespace pf
