#pragma once

#include <array>
#include <optional>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class ColorSpace { Named, CalibratedWhite, DeviceWhite, CalibratedRGB, DeviceRGB, DeviceCMYK };

// A colour in its own colour space with its exact components. Colours are values: equal when they
// are in the same space with the same components (a named colour: the same catalogue and name).
class Color final : public Object {
public:
    static Ref<Color> calibratedWhite(float white, float alpha);
    static Ref<Color> deviceWhite(float white, float alpha);
    static Ref<Color> calibratedRGB(float red, float green, float blue, float alpha);
    static Ref<Color> deviceRGB(float red, float green, float blue, float alpha);
    static Ref<Color> deviceCMYK(float cyan, float magenta, float yellow, float black, float alpha);
    // The colour of that name in a registered catalogue (ColorList); null when either is unknown.
    static Ref<Color> named(std::string_view catalogName, std::string_view colorName);

    // Shared calibrated greys: black 0, dark gray 1/3, gray 1/2, light gray 2/3, white 1; clear is
    // black with alpha 0.
    static Color& black();
    static Color& darkGray();
    static Color& gray();
    static Color& lightGray();
    static Color& white();
    static Color& clear();

    // The names the archives store: "NSNamedColorSpace", "NSCalibratedWhiteColorSpace",
    // "NSDeviceWhiteColorSpace", "NSCalibratedRGBColorSpace", "NSDeviceRGBColorSpace",
    // "NSDeviceCMYKColorSpace".
    static std::string_view colorSpaceName(ColorSpace);
    static std::optional<ColorSpace> colorSpaceNamed(std::string_view);

    PF_CLASS();

    ColorSpace colorSpace() const { return m_space; }
    std::string_view colorSpaceName() const { return colorSpaceName(m_space); }

    struct RGBA {
        float red, green, blue, alpha;
    };
    struct WhiteAlpha {
        float white, alpha;
    };
    struct CMYKA {
        float cyan, magenta, yellow, black, alpha;
    };
    // Components as the colour holds them, without conversion; each raises the invalid-argument
    // exception for a colour of another space.
    RGBA rgba() const;
    WhiteAlpha whiteAlpha() const;
    CMYKA cmyka() const;
    const std::string& catalogName() const;
    const std::string& colorName() const;
    // Any space; a named colour answers its catalogue colour's.
    float alpha() const;

    // The same colour in another space; null when there is no conversion (into the named space from
    // any other, or from an unknown space name).
    Ref<Color> usingColorSpace(ColorSpace) const;
    Ref<Color> usingColorSpaceName(std::string_view) const;

    // Sets the colour and its alpha in the current graphics context.
    void set() const;

    bool isEqual(const Object&) const override;
    std::size_t hash() const override;
    // The space's name, then the components and the alpha: "NSCalibratedWhiteColorSpace 0.5 1".
    std::string description() const override;
    // Archived as its space's name and components (a named colour as its catalogue and name), so
    // model objects can encode colours as objects.
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Color(ColorSpace, std::array<float, 5> components);
    Color(std::string catalogName, std::string colorName, Ref<Color> resolved);

private:
    Ref<Color> resolved() const;

    ColorSpace m_space;
    std::array<float, 5> m_components{};
    std::string m_catalogName;
    std::string m_colorName;
    Ref<Color> m_resolved;
};

// The colour's values written into a coder stream, and read back; a named colour whose catalogue is
// gone reads as black. Reading raises the invalid-argument exception for an unknown space.
void encodeColor(Coder&, const Color&);
Ref<Color> decodeColor(Coder&);

// A named catalogue of colours; catalogues are found by name once registered.
class ColorList final : public Object {
public:
    // A new list, registered under its name in place of any list of that name.
    static Ref<ColorList> make(std::string name);
    // Null when no list of that name is registered.
    static ColorList* named(std::string_view);
    static void unregister(std::string_view name);

    PF_CLASS();

    const std::string& name() const { return m_name; }
    // Null when the list holds no colour of that key.
    Color* colorWithKey(std::string_view) const;
    void setColor(std::string_view key, Color&);
    void removeColor(std::string_view key);
    // In the order they were added.
    std::vector<std::string> allKeys() const;

    explicit ColorList(std::string name)
        : m_name(std::move(name))
    {
    }

private:
    std::string m_name;
    std::vector<std::pair<std::string, Ref<Color>>> m_colors;
};

} // namespace pf
