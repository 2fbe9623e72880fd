/*
 * Builds the one shared colour panel and keeps its sample, hex field, sliders and value labels in
 * step with the current colour, m_color. A choice made on a swatch, a slider or in the hex field
 * becomes a calibrated RGB colour and goes through pickColor(), which refreshes the controls and
 * then tells the active colour wells or, when there are none, sends changeColor:. setColor() and
 * wellActivated() refresh the controls without that second step. Hue, saturation and brightness
 * are not stored: they are worked out from RGB for display and read back from the sliders.
 */
#include "../controls/ControlSupport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/Control.h>
#include <pf/Event.h>
#include <pf/Font.h>
#include <pf/PS.h>
#include <pf/Slider.h>
#include <pf/TextField.h>
#include <string>

namespace pf {

namespace {

// Returns the pointer itself by reference, so that shared() can fill it while sharedExists() tests
// it without making a panel.
Ref<ColorPanel>*& sharedPanel()
{
    // Kept for the life of the process, past the application's end.
    static Ref<ColorPanel>* panel = nullptr;
    return panel;
}

using Components = std::array<float, 3>;

// Drops the alpha: callers that need it take it from the colour itself.
Components rgbOf(const Color& color)
{
    // A colour already in one of the two RGB spaces is used as it is, unconverted. The const_cast
    // is there to make a Ref; the colour is only read.
    Ref<Color> rgb
        = color.colorSpace() == ColorSpace::CalibratedRGB || color.colorSpace() == ColorSpace::DeviceRGB
        ? Ref<Color>(const_cast<Color&>(color))
        : color.usingColorSpace(ColorSpace::CalibratedRGB);
    // A colour that cannot be converted to RGB shows as black.
    if (!rgb)
        return {0, 0, 0};
    Color::RGBA c = rgb->rgba();
    return {c.red, c.green, c.blue};
}

// Hue, saturation and brightness, each from 0 to 1.
Components hsbOf(const Components& rgb)
{
    auto [r, g, b] = rgb;
    float max = std::max({r, g, b});
    float spread = max - std::min({r, g, b});
    float hue = 0;
    // With no spread the colour is a grey, which has no hue: it stays 0, and the division by
    // spread is avoided.
    if (spread > 0) {
        // The largest component picks the third of the colour circle, in sixths. Adding 6 before
        // the fmod keeps the hue from going negative: for (1, 0, 0.5) it is -0.5 + 6 = 5.5, and
        // 5.5 / 6 is about 0.917, or 330 degrees.
        if (max == r)
            hue = std::fmod((g - b) / spread + 6, 6.0f);
        else if (max == g)
            hue = (b - r) / spread + 2;
        else
            hue = (r - g) / spread + 4;
        hue /= 6;
    }
    return {hue, max > 0 ? spread / max : 0, max};
}

// The inverse of hsbOf(). For hue 0.25 with full saturation and brightness the sector is 1.5, so
// whole is 1 and part 0.5; q is 0.5 and p is 0, which gives (0.5, 1, 0).
Components rgbOfHSB(const Components& hsb)
{
    auto [hue, saturation, brightness] = hsb;
    // A hue of 1, the slider at its far right, wraps to sector 0 and is red again.
    float sector = std::fmod(hue * 6, 6.0f);
    int whole = static_cast<int>(std::floor(sector));
    float part = sector - static_cast<float>(whole);
    float p = brightness * (1 - saturation);
    float q = brightness * (1 - part * saturation);
    float t = brightness * (1 - (1 - part) * saturation);
    switch (whole) {
    case 0:
        return {brightness, t, p};
    case 1:
        return {q, brightness, p};
    case 2:
        return {p, brightness, t};
    case 3:
        return {p, q, brightness};
    case 4:
        return {t, p, brightness};
    default:
        return {brightness, p, q};
    }
}

// Clamps each component first, so that each one takes exactly two digits and the text fits its 8
// bytes with the final null. 0.5 gives 127.5, which rounds to 128 and prints as 80.
std::string hexOf(const Components& rgb)
{
    auto byte
        = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
    return text;
}

// "#RRGGBB", "RRGGBB" or the short "#RGB".
std::optional<Components> rgbOfHex(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    if (!text.empty() && text.front() == '#')
        text.erase(0, 1);
    // Each digit is doubled: "f80" becomes "ff8800".
    if (text.size() == 3)
        text = {text[0], text[0], text[1], text[1], text[2], text[2]};
    // Checking for six hex digits here is what keeps std::stoi below from throwing or from
    // accepting a sign. The cast to unsigned char is needed because std::isxdigit is undefined for
    // negative values.
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    Components rgb;
    for (int i = 0; i < 3; ++i)
        rgb[static_cast<std::size_t>(i)]
            = static_cast<float>(std::stoi(text.substr(2 * static_cast<std::size_t>(i), 2), nullptr, 16))
            / 255;
    return rgb;
}

// The colours a click picks: the greys, then the hues of the rainbow and a few browns.
constexpr int SwatchColumns = 8;
// The count must stay a multiple of SwatchColumns: swatchFrame() rounds the number of rows down,
// and a part-filled last row would fall below the view.
constexpr std::array<Components, 16> swatchColors{{
    {0, 0, 0},
    {1.0f / 3, 1.0f / 3, 1.0f / 3},
    {0.5f, 0.5f, 0.5f},
    {2.0f / 3, 2.0f / 3, 2.0f / 3},
    {1, 1, 1},
    {0.6f, 0.4f, 0.2f},
    {0.5f, 0, 0},
    {0, 0, 0.5f},
    {1, 0, 0},
    {1, 0.5f, 0},
    {1, 1, 0},
    {0, 1, 0},
    {0, 1, 1},
    {0, 0, 1},
    {1, 0, 1},
    {0.5f, 0, 1},
}};

// Draws the colour as a flat fill inside a sunken frame.
void drawSample(const Rect& frame, const Components& rgb)
{
    detail::drawBezel(frame, false, true, 1);
    ps::setrgbcolor(rgb[0], rgb[1], rgb[2]);
    ps::rectfill(insetRect(frame, 2, 2));
}

// The swatches, in rows from the top; a click picks the one under the pointer.
class ColorSwatches final : public View {
public:
    explicit ColorSwatches(const Rect& frame)
        : View(frame)
    {
    }

    bool acceptsFirstMouse(Event*) override { return true; }

    void drawRect(const Rect&) override
    {
        for (std::size_t i = 0; i < swatchColors.size(); ++i)
            drawSample(swatchFrame(static_cast<int>(i)), swatchColors[i]);
    }

    void mouseDown(Event& event) override
    {
        // The event's point is in window coordinates, while swatchFrame() works in those of this
        // view.
        Point point = convertPoint(event.locationInWindow(), nullptr);
        for (std::size_t i = 0; i < swatchColors.size(); ++i) {
            if (mouseInRect(point, swatchFrame(static_cast<int>(i)))) {
                auto [r, g, b] = swatchColors[i];
                ColorPanel::shared().pickColor(*Color::calibratedRGB(r, g, b, 1));
                return;
            }
        }
    }

private:
    // Drawing and hit testing both use this frame, so a click matches what is seen. The y axis
    // points up, so row 0 is placed under the top edge. In a view of 220 by 50 a cell is 27.5 by
    // 25, and index 9 is row 1, column 1, at (27.5, 0).
    Rect swatchFrame(int index) const
    {
        int rows = static_cast<int>(swatchColors.size()) / SwatchColumns;
        float width = bounds().width() / SwatchColumns;
        float height = bounds().height() / static_cast<float>(rows);
        int row = index / SwatchColumns;
        int column = index % SwatchColumns;
        return makeRect(static_cast<float>(column) * width,
            bounds().height() - static_cast<float>(row + 1) * height, width, height);
    }
};

// The panel's colour.
class ColorSample final : public View {
public:
    explicit ColorSample(const Rect& frame)
        : View(frame)
    {
    }

    bool isOpaque() const override { return true; }
    void drawRect(const Rect&) override { drawSample(bounds(), rgbOf(ColorPanel::shared().color())); }
};

// The label of a slider and the top of its range. Controls hold components from 0 to 1 multiplied
// by maximum, so showColor() multiplies and takeComponentFrom() divides by it.
struct SliderSpec {
    const char* label;
    double maximum;
};
// Hue in degrees, saturation and brightness in per cent, red, green and blue in bytes.
constexpr std::array<SliderSpec, 6> sliderSpecs{{
    {"H", 360},
    {"S", 100},
    {"B", 100},
    {"R", 255},
    {"G", 255},
    {"B", 255},
}};

} // namespace

// The controls that change after they are made. Both arrays follow the order of sliderSpecs: 0 to
// 2 are hue, saturation and brightness, 3 to 5 red, green and blue.
struct ColorPanel::Controls {
    Ref<ColorSample> sample;
    Ref<TextField> hex;
    std::array<Ref<Slider>, 6> sliders;
    std::array<Ref<TextField>, 6> values;
};

ColorPanel& ColorPanel::shared()
{
    auto*& panel = sharedPanel();
    if (!panel) {
        registerControlClasses();
        Ref<ColorPanel> made = pf::make<ColorPanel>();
        made->initialize(makeRect(0, 0, 240, 300), windowstyle::Titled | windowstyle::Closable,
            BackingStoreType::Buffered, true);
        made->setTitle("Colors");
        made->makeControls();
        // Stored only when complete. Until then the pointer is null, so nothing run by
        // makeControls() may call shared(), or it would start on a second panel.
        panel = new Ref<ColorPanel>(std::move(made));
    }
    return **panel;
}

bool ColorPanel::sharedExists()
{
    return sharedPanel() != nullptr;
}

Class& ColorPanel::classObject()
{
    // Runs once, at the first call. The two take... names must match the selectors that
    // makeControls() gives to the sliders and the hex field.
    static Class& defined = []() -> Class& {
        Class& c = Class::define("ColorPanel", &Panel::classObject());
        c.addMethod("orderFrontColorPanel:", &ColorPanel::orderFrontColorPanel);
        c.addMethod("takeComponentFrom:", &ColorPanel::takeComponentFrom);
        c.addMethod("takeHexFrom:", &ColorPanel::takeHexFrom);
        return c;
    }();
    return defined;
}

ColorPanel::ColorPanel()
    : m_color(Color::white())
{
}

// Defined here, where Controls is a complete type, as deleting it through its smart pointer needs.
ColorPanel::~ColorPanel() = default;

void ColorPanel::makeControls()
{
    // Without a content view m_controls stays null, which is why the methods that use it test it
    // first.
    View* content = contentView();
    if (!content)
        return;
    m_controls = std::make_unique<Controls>();
    Controls& controls = *m_controls;
    controls.sample = pf::make<ColorSample>(makeRect(10, 250, 60, 40));
    content->addSubview(*controls.sample);
    content->addSubview(*detail::label(makeRect(80, 272, 150, 18), "Hex", TextAlignment::Left));
    controls.hex = TextField::make(makeRect(80, 250, 150, 22));
    controls.hex->setTarget(this);
    controls.hex->setAction(Selector("takeHexFrom:"));
    content->addSubview(*controls.hex);
    content->addSubview(*pf::make<ColorSwatches>(makeRect(10, 190, 220, 50)));
    // Rows go down by 26, with 6 more before the RGB group: y is 160 for the first slider, 76 for
    // the fourth and 24 for the last.
    for (std::size_t i = 0; i < sliderSpecs.size(); ++i) {
        // The two groups a little apart.
        float y = 160 - 26 * static_cast<float>(i) - (i >= 3 ? 6 : 0);
        content->addSubview(
            *detail::label(makeRect(10, y, 18, 18), sliderSpecs[i].label, TextAlignment::Left));
        Ref<Slider> slider = Slider::make(makeRect(30, y, 160, 18));
        slider->setMinValue(0);
        slider->setMaxValue(sliderSpecs[i].maximum);
        slider->setContinuous(true);
        // The tag is the index into sliderSpecs; takeComponentFrom() tells the group from it.
        slider->setTag(static_cast<int>(i));
        slider->setTarget(this);
        slider->setAction(Selector("takeComponentFrom:"));
        content->addSubview(*slider);
        controls.sliders[i] = slider;
        controls.values[i] = detail::label(makeRect(194, y, 36, 18), "0", TextAlignment::Right);
        content->addSubview(*controls.values[i]);
    }
    // Comes last, since showColor() uses each slider, each value label, the hex field and the
    // sample.
    showColor();
}

// Moves the sliders to m_color, except those of keptGroup: 0 for HSB, 1 for RGB, while -1 keeps
// neither. The group being dragged has to be left alone because RGB cannot carry all of HSB: with
// saturation dragged to 0 the colour is a grey, hsbOf() gives hue 0, and the hue slider would jump
// there.
void ColorPanel::showColor(int keptGroup)
{
    if (!m_controls)
        return;
    Controls& controls = *m_controls;
    Components rgb = rgbOf(*m_color);
    Components hsb = hsbOf(rgb);
    for (std::size_t i = 0; i < sliderSpecs.size(); ++i) {
        int group = i < 3 ? 0 : 1;
        if (group == keptGroup)
            continue;
        float unit = group == 0 ? hsb[i] : rgb[i - 3];
        controls.sliders[i]->setDoubleValue(unit * sliderSpecs[i].maximum);
    }
    // Read back from the sliders and not from the colour, so that the labels of the kept group
    // agree with its sliders too.
    for (std::size_t i = 0; i < sliderSpecs.size(); ++i)
        controls.values[i]->setIntValue(static_cast<int>(std::lround(controls.sliders[i]->doubleValue())));
    controls.hex->setStringValue(hexOf(rgb));
    controls.sample->setNeedsDisplay(true);
}

void ColorPanel::setColor(Color& color)
{
    m_color = color;
    showColor();
}

void ColorPanel::pickColor(Color& color, bool final)
{
    pickColor(color, final, -1);
}

// Sets the colour, shows it and passes it on. A choice that is not final, as during a drag, is
// passed on only if the panel is continuous, but the panel itself shows it either way.
void ColorPanel::pickColor(Color& color, bool final, int keptGroup)
{
    // The action can run code that lets go of the panel; this reference keeps it alive until the
    // method returns.
    Ref<ColorPanel> keep{*this};
    m_color = color;
    showColor(keptGroup);
    if (!final && !m_continuous)
        return;
    std::vector<ColorWell*> wells = activeWells();
    if (wells.empty()) {
        Application::shared().sendAction("changeColor:", nullptr, this);
        return;
    }
    // Holds each well while the list is walked, since taking a colour may run code that releases
    // or deactivates wells.
    std::vector<Ref<ColorWell>> kept(wells.begin(), wells.end());
    for (auto& well : kept)
        well->takeColorFrom(this);
}

// Reads all three sliders of the sender's group, since one component alone makes no colour. H 120,
// S 100, B 50 gives (1/3, 1, 0.5) and so the RGB colour (0, 0.5, 0).
void ColorPanel::takeComponentFrom(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!m_controls || !slider)
        return;
    Controls& controls = *m_controls;
    int group = slider->tag() < 3 ? 0 : 1;
    Components set;
    for (std::size_t i = 0; i < 3; ++i) {
        std::size_t index = static_cast<std::size_t>(group) * 3 + i;
        set[i] = static_cast<float>(controls.sliders[index]->doubleValue() / sliderSpecs[index].maximum);
    }
    Components rgb = group == 0 ? rgbOfHSB(set) : set;
    // The pointer still down on the slider: the user is still choosing.
    Event* event = Application::shared().currentEvent();
    // With no current event the change counts as final.
    bool final = !event
        || (event->type() != EventType::LeftMouseDown && event->type() != EventType::LeftMouseDragged);
    // The sliders do not cover alpha, so it is carried over from the old colour. The group is
    // passed on so that its own sliders stay where the user put them.
    pickColor(*Color::calibratedRGB(rgb[0], rgb[1], rgb[2], m_color->alpha()), final, group);
    // The slider's tracking takes the events: the sample and the values show the colour now.
    if (!final) {
        displayIfNeeded();
        flushWindowIfNeeded();
    }
}

// A valid entry makes an opaque colour and is rewritten in the long form, "#f80" as "#FF8800". An
// invalid one is replaced by the current colour's text.
void ColorPanel::takeHexFrom(Object*)
{
    if (!m_controls)
        return;
    if (std::optional<Components> rgb = rgbOfHex(m_controls->hex->stringValue()))
        pickColor(*Color::calibratedRGB((*rgb)[0], (*rgb)[1], (*rgb)[2], 1));
    else
        showColor();
}

// Skips wells that no longer exist but leaves their entries, which wellActivated() and
// wellDeactivated() clear out.
std::vector<ColorWell*> ColorPanel::activeWells() const
{
    std::vector<ColorWell*> wells;
    for (auto& well : m_activeWells) {
        if (ColorWell* live = well.get())
            wells.push_back(live);
    }
    return wells;
}

void ColorPanel::orderFrontColorPanel(Object*)
{
    orderFront(nullptr);
}

void ColorPanel::wellActivated(ColorWell& well, bool exclusive)
{
    if (exclusive) {
        // Walks a copy of the list, so m_activeWells itself may change while the others are
        // deactivated.
        for (ColorWell* other : activeWells()) {
            if (other != &well)
                other->deactivate();
        }
    }
    // Dropping an earlier entry for this well first keeps it in the list once, so it is told of a
    // new colour once.
    std::erase_if(m_activeWells, [&](const Weak<ColorWell>& w) { return !w || w.get() == &well; });
    m_activeWells.emplace_back(&well);
    m_color = well.color();
    showColor();
}

void ColorPanel::wellDeactivated(ColorWell& well)
{
    std::erase_if(m_activeWells, [&](const Weak<ColorWell>& w) { return !w || w.get() == &well; });
}

} // namespace pf
