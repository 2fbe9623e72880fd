/*
 * Tests colours, which hold a colour space together with components in that space. Reading
 * components in the terms of another space raises; usingColorSpace() is the way across, and it
 * gives null where no conversion exists. Named colours are looked up through a registry of colour
 * lists, which one test fills and then clears again. Many comparisons are exact, because
 * components have to be kept as they were given.
 */
#include <gtest/gtest.h>
#include <pf/Color.h>
#include <pf/Exception.h>

namespace {

using pf::Color;
using pf::ColorSpace;

TEST(Color, KeepsItsSpaceAndExactComponents)
{
    auto grid = Color::calibratedWhite(0.83333f, 1);
    EXPECT_EQ(grid->colorSpaceName(), "NSCalibratedWhiteColorSpace");
    EXPECT_EQ(grid->whiteAlpha().white, 0.83333f);
    EXPECT_TRUE(grid->isEqual(*Color::calibratedWhite(0.83333f, 1)));
    EXPECT_FALSE(grid->isEqual(*Color::deviceWhite(0.83333f, 1))) << "the space counts";
    // There is no tolerance: 0.8333 and 0.83333 are different colours.
    EXPECT_FALSE(grid->isEqual(*Color::calibratedWhite(0.8333f, 1)));
    EXPECT_EQ(grid->hash(), Color::calibratedWhite(0.83333f, 1)->hash());

    auto cmyk = Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    auto c = cmyk->cmyka();
    EXPECT_EQ(std::vector<float>({c.cyan, c.magenta, c.yellow, c.black, c.alpha}),
        std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(cmyk->description(), "NSDeviceCMYKColorSpace 0.1 0.2 0.3 0.4 0.5");
}

TEST(Color, SpaceNamesAsTheArchivesStoreThem)
{
    struct Case {
        ColorSpace space;
        const char* name;
    } cases[] = {
        {ColorSpace::Named, "NSNamedColorSpace"},
        {ColorSpace::CalibratedWhite, "NSCalibratedWhiteColorSpace"},
        {ColorSpace::DeviceWhite, "NSDeviceWhiteColorSpace"},
        {ColorSpace::CalibratedRGB, "NSCalibratedRGBColorSpace"},
        {ColorSpace::DeviceRGB, "NSDeviceRGBColorSpace"},
        {ColorSpace::DeviceCMYK, "NSDeviceCMYKColorSpace"},
    };
    // Checks each name in both directions, so that a space written by name is read back as the
    // same space. An unknown name gives nullopt and doesn't raise.
    for (auto [space, name] : cases) {
        EXPECT_EQ(Color::colorSpaceName(space), name);
        EXPECT_EQ(Color::colorSpaceNamed(name), space);
    }
    EXPECT_EQ(Color::colorSpaceNamed("NSPatternColorSpace"), std::nullopt);
}

TEST(Color, ComponentsOfAnotherSpaceAreRefused)
{
    // Black is kept as a white value, so asking for its RGB components raises although a
    // conversion to RGB exists.
    EXPECT_THROW(Color::black().rgba(), pf::Exception);
    EXPECT_THROW(Color::calibratedRGB(1, 0, 0, 1)->whiteAlpha(), pf::Exception);
    EXPECT_THROW(Color::black().catalogName(), pf::Exception);
}

TEST(Color, StandardGreys)
{
    struct Case {
        Color& color;
        float white;
        float alpha;
    } cases[] = {{Color::black(), 0, 1}, {Color::darkGray(), 1.0f / 3, 1}, {Color::gray(), 0.5f, 1},
        {Color::lightGray(), 2.0f / 3, 1}, {Color::white(), 1, 1}, {Color::clear(), 0, 0}};
    for (auto& [color, white, alpha] : cases) {
        SCOPED_TRACE(color.description());
        EXPECT_EQ(color.colorSpace(), ColorSpace::CalibratedWhite);
        EXPECT_EQ(color.whiteAlpha().white, white);
        EXPECT_EQ(color.whiteAlpha().alpha, alpha);
    }
    EXPECT_EQ(&Color::black(), &Color::black());
}

TEST(Color, ConvertsBetweenSpaces)
{
    auto red = Color::calibratedRGB(1, 0, 0, 0.5f);
    auto gray = red->usingColorSpace(ColorSpace::CalibratedWhite);
    // Red counts for 0.3 of the grey value, so full red gives 0.3. The weighting is computed in
    // floats, hence the comparison with a small tolerance.
    EXPECT_FLOAT_EQ(gray->whiteAlpha().white, 0.3f);
    EXPECT_EQ(gray->alpha(), 0.5f);

    auto cmyk = red->usingColorSpaceName("NSDeviceCMYKColorSpace");
    auto c = cmyk->cmyka();
    // Pure red has no cyan, full magenta and yellow, and no black. The way back restores 1, 0, 0,
    // and the alpha of 0.5 survives both conversions.
    EXPECT_EQ(std::vector<float>({c.cyan, c.magenta, c.yellow, c.black}), std::vector<float>({0, 1, 1, 0}));
    auto back = cmyk->usingColorSpace(ColorSpace::DeviceRGB)->rgba();
    EXPECT_EQ(std::vector<float>({back.red, back.green, back.blue, back.alpha}),
        std::vector<float>({1, 0, 0, 0.5f}));

    auto white = Color::white().usingColorSpace(ColorSpace::CalibratedRGB)->rgba();
    EXPECT_EQ(std::vector<float>({white.red, white.green, white.blue}), std::vector<float>({1, 1, 1}));
    // A colour already in the wanted space is returned itself, not as a copy.
    EXPECT_EQ(Color::black().usingColorSpace(ColorSpace::CalibratedWhite).get(), &Color::black());
    EXPECT_EQ(red->usingColorSpace(ColorSpace::Named), nullptr);
    EXPECT_EQ(red->usingColorSpaceName("NSPatternColorSpace"), nullptr);
}

TEST(Color, NamedColoursComeFromTheirCatalogue)
{
    // Making the list also registers it under its name, which is how Color::named finds it below.
    auto list = pf::ColorList::make("Crayons");
    list->setColor("Tangerine", *Color::deviceRGB(1, 0.5f, 0, 1));

    auto tangerine = Color::named("Crayons", "Tangerine");
    ASSERT_TRUE(tangerine);
    EXPECT_EQ(tangerine->colorSpaceName(), "NSNamedColorSpace");
    EXPECT_EQ(tangerine->catalogName(), "Crayons");
    EXPECT_EQ(tangerine->colorName(), "Tangerine");
    EXPECT_TRUE(tangerine->isEqual(*Color::named("Crayons", "Tangerine")));
    // Converting a named colour goes through the colour its name stands for, here the RGB colour
    // set in the list.
    EXPECT_EQ(tangerine->usingColorSpace(ColorSpace::DeviceRGB)->rgba().green, 0.5f);

    EXPECT_EQ(Color::named("Crayons", "Mauve"), nullptr);
    EXPECT_EQ(Color::named("Pastels", "Tangerine"), nullptr);
    // Ends lookup by name while the list object is still alive, and keeps Crayons from staying
    // registered for other tests.
    pf::ColorList::unregister("Crayons");
    EXPECT_EQ(Color::named("Crayons", "Tangerine"), nullptr);
    EXPECT_EQ(tangerine->alpha(), 1) << "a named colour keeps what its name meant";
}

} // namespace
