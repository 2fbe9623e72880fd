/*
 * Turns values that plain RTF words would round or lose into text payloads and back: archived
 * cells as hexadecimal digits, colours and floats as tab-separated fields. Encoders and decoders
 * work as pairs, so field order and number format have to change on both sides together. The
 * decoders check digits, field counts and number syntax, and they report malformed input with null
 * or false.
 */
#include "RTFSupport.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <pf/Archiver.h>
#include <pf/Data.h>
#include <pf/Exception.h>

namespace pf::rtf {

std::string cellPayload(const Object& cell)
{
    Ref<Data> archive;
    try {
        archive = archivedDataWithRootObject(cell);
    } catch (const Exception&) {
        return {};
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(archive->length() * 2);
    // The high half of each byte goes first, so 0x3A becomes "3a"; cellFromPayload relies on two
    // digits per byte in this order.
    for (std::uint8_t byte : archive->bytes()) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

Ref<Object> cellFromPayload(std::string_view hex)
{
    // Whole bytes need an even number of digits, and an empty string is what cellPayload returns
    // for a failure, so neither reaches the unarchiver.
    if (hex.empty() || hex.size() % 2)
        return nullptr;
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // from_chars stops without an error once it has read one valid digit: "3g" yields 3 with
        // end one short. Comparing end with the full pair is what rejects it.
        auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
        if (error != std::errc() || end != hex.data() + 2 * i + 2)
            return nullptr;
    }
    try {
        return unarchiveObjectWithData(*Data::make(std::move(bytes)));
    } catch (const Exception&) {
        return nullptr;
    }
}

Ref<Color> colorFromTableEntry(int red, int green, int blue)
{
    // Values outside 0 to 255 are clamped, so 300 gives 1.0. The writer compares this result with
    // the original colour to decide whether an exact payload is needed.
    auto component = [](int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; };
    return Color::calibratedRGB(component(red), component(green), component(blue), 1);
}

std::string formatFloat(float value)
{
    // The longest result, such as -1.23456789e-38, takes 15 characters and a terminator, so 32 are
    // enough.
    std::array<char, 32> buffer{};
    // Nine significant digits bring every float back exactly.
    std::snprintf(buffer.data(), buffer.size(), "%.9g", static_cast<double>(value));
    return buffer.data();
}

bool parseFloat(std::string_view text, float& value)
{
    // The whole field has to be a number: "1.5x" stops before the x and an empty field is an
    // error. The value may already be overwritten when the answer is false.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Nothing the writer makes is infinite or undefined: such a value would not read back the same.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::vector<std::string_view> splitFields(std::string_view payload)
{
    // The result has at least one field: an empty payload gives one empty field, and "a" followed
    // by a tab gives two. The views point into the payload's storage, which has to outlive them.
    std::vector<std::string_view> fields;
    while (true) {
        std::size_t tab = payload.find('\t');
        fields.push_back(payload.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        payload.remove_prefix(tab + 1);
    }
}

std::string exactColorPayload(const Color& color)
{
    // The space's name comes first, then its components in the order in which
    // colorFromExactPayload hands them to the matching factory, with alpha last.
    std::string payload(color.colorSpaceName());
    auto add = [&](float value) { payload += '\t' + formatFloat(value); };
    switch (color.colorSpace()) {
    case ColorSpace::Named:
        payload += '\t' + color.catalogName() + '\t' + color.colorName();
        break;
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite: {
        auto [white, alpha] = color.whiteAlpha();
        add(white);
        add(alpha);
        break;
    }
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        auto [red, green, blue, alpha] = color.rgba();
        add(red);
        add(green);
        add(blue);
        add(alpha);
        break;
    }
    case ColorSpace::DeviceCMYK: {
        auto [cyan, magenta, yellow, black, alpha] = color.cmyka();
        add(cyan);
        add(magenta);
        add(yellow);
        add(black);
        add(alpha);
        break;
    }
    }
    return payload;
}

Ref<Color> colorFromExactPayload(std::string_view payload)
{
    std::vector<std::string_view> fields = splitFields(payload);
    // splitFields returns at least one field, so fields[0] exists even for an empty payload.
    std::optional<ColorSpace> space = Color::colorSpaceNamed(fields[0]);
    if (!space)
        return nullptr;
    if (*space == ColorSpace::Named)
        return fields.size() == 3 ? Color::named(fields[1], fields[2]) : nullptr;
    std::vector<float> values;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        float value = 0;
        if (!parseFloat(fields[i], value))
            return nullptr;
        values.push_back(value);
    }
    // Counts the numbers after the name. Too many are refused like too few, so a DeviceCMYK
    // payload needs exactly four inks and an alpha.
    auto expect = [&](std::size_t count) { return values.size() == count; };
    switch (*space) {
    case ColorSpace::CalibratedWhite:
        return expect(2) ? Color::calibratedWhite(values[0], values[1]) : nullptr;
    case ColorSpace::DeviceWhite:
        return expect(2) ? Color::deviceWhite(values[0], values[1]) : nullptr;
    case ColorSpace::CalibratedRGB:
        return expect(4) ? Color::calibratedRGB(values[0], values[1], values[2], values[3]) : nullptr;
    case ColorSpace::DeviceRGB:
        return expect(4) ? Color::deviceRGB(values[0], values[1], values[2], values[3]) : nullptr;
    case ColorSpace::DeviceCMYK:
        return expect(5) ? Color::deviceCMYK(values[0], values[1], values[2], values[3], values[4]) : nullptr;
    case ColorSpace::Named:
        break;
    }
    return nullptr;
}

} // namespace pf::rtf
