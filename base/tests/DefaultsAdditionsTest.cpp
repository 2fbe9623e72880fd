/*
 * Writes geometry, fonts and colours to a defaults store and reads them back, then checks what
 * reading gives when an entry is missing, partial or unknown. Some tests put dictionaries into the
 * store by hand to reach entries that the setters would not write. The standard fonts are checked
 * too, including the fact that the first reading is kept.
 */
#include "AppFixture.h"

#include <ZeltBase/DefaultsAdditions.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Font.h>
#include <pf/String.h>

namespace {

class DefaultsAdditions : public testing::Test {
protected:
    ScratchDefaults defaults;
};

TEST_F(DefaultsAdditions, GeometryRoundTripsAndMissingKeysReadZero)
{
    // These fractions, like the others here, are exact in binary, so the values can be compared
    // for equality after the trip.
    setRect(*defaults, pf::makeRect(1.5f, -2, 30, 40.25f), "Frame");
    setSize(*defaults, {7, 8}, "Size");
    setPoint(*defaults, {-3, 4.5f}, "Where");
    EXPECT_EQ(rectForKey(*defaults, "Frame"), pf::makeRect(1.5f, -2, 30, 40.25f));
    EXPECT_EQ(sizeForKey(*defaults, "Size"), (pf::Size{7, 8}));
    EXPECT_EQ(pointForKey(*defaults, "Where"), (pf::Point{-3, 4.5f}));
    EXPECT_EQ(rectForKey(*defaults, "Never"), pf::Rect{});
    EXPECT_EQ(sizeForKey(*defaults, "Never"), pf::Size{});
    EXPECT_EQ(pointForKey(*defaults, "Never"), pf::Point{});

    // Stored as the typed archive stores them.
    pf::Ref<pf::Dictionary> stored = defaults->dictionaryForKey("Size");
    ASSERT_TRUE(stored);
    // Each member is a string under its own short key, and entries written by hand must have the
    // same form to be read.
    EXPECT_EQ(stored->description(),
        pf::Dictionary::make({{"h", pf::String::make("8")}, {"w", pf::String::make("7")}})->description());

    defaults->setObject(pf::Dictionary::make({{"x", pf::String::make("5")}}), "Partial");
    // Each missing member reads as zero on its own. One gap does not discard the members that are
    // there.
    EXPECT_EQ(rectForKey(*defaults, "Partial"), pf::makeRect(5, 0, 0, 0));
}

TEST_F(DefaultsAdditions, FontsRoundTrip)
{
    EXPECT_FALSE(fontForKey(*defaults, "Never"));
    pf::Ref<pf::Font> font = pf::Font::named("Times-Bold", 14);
    setFont(*defaults, *font, "Font");
    EXPECT_EQ(fontForKey(*defaults, "Font"), font);
    defaults->setObject(pf::Dictionary::make({{"fontName", pf::String::make("NoSuchFont")},
                            {"fontSize", pf::String::make("9")}}),
        "Unknown");
    // A name that no font answers to gives null, not some substitute font.
    EXPECT_FALSE(fontForKey(*defaults, "Unknown"));
}

TEST_F(DefaultsAdditions, ColoursComeBackInTheirSpace)
{
    // A named colour is found through its list, so the list must exist before the array below is
    // built and while the colours are read back.
    auto list = pf::ColorList::make("DefaultsTestList");
    list->setColor("Sea", *pf::Color::deviceRGB(0, 0.3f, 0.6f, 1));
    const pf::Ref<pf::Color> colours[] = {
        pf::Color::calibratedRGB(0.1f, 0.2f, 0.3f, 0.4f),
        pf::Color::deviceRGB(0.5f, 0.6f, 0.7f, 1),
        pf::Color::calibratedWhite(0.25f, 0.5f),
        pf::Color::deviceWhite(0.75f, 1),
        pf::Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f),
        pf::Color::named("DefaultsTestList", "Sea"),
    };
    for (const auto& colour : colours) {
        SCOPED_TRACE(colour->description());
        // The same key serves every colour, so each write must fully replace the one before.
        setZgColor(*defaults, *colour, "Colour");
        pf::Ref<pf::Color> read = zgColorForKey(*defaults, "Colour");
        EXPECT_EQ(read->colorSpace(), colour->colorSpace());
        EXPECT_TRUE(read->isEqual(*colour));
    }
    // Taken out by name at the end, so the list does not stay for the tests that follow.
    pf::ColorList::unregister("DefaultsTestList");
}

TEST_F(DefaultsAdditions, MissingColourPartsAreBlacks)
{
    auto entry = [](std::vector<std::pair<std::string, std::string>> members) {
        std::vector<pf::Dictionary::Entry> entries;
        for (auto& [key, value] : members)
            entries.push_back({key, pf::String::make(value)});
        return pf::Dictionary::make(std::move(entries));
    };
    defaults->setObject(entry({{"colorSpace", "NSCalibratedRGBColorSpace"}, {"r", "1"}}), "NoAlpha");
    // Missing green and blue read as 0 but missing alpha as 1, so the colour is opaque.
    EXPECT_TRUE(zgColorForKey(*defaults, "NoAlpha")->isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1)));
    defaults->setObject(entry({{"colorSpace", "NSDeviceCMYKColorSpace"}}), "Cmyk");
    // Reading every missing part as zero would mean no ink, which is white. The expected result is
    // black converted to this space.
    EXPECT_TRUE(zgColorForKey(*defaults, "Cmyk")
                    ->isEqual(*pf::Color::black().usingColorSpace(pf::ColorSpace::DeviceCMYK)));
    defaults->setObject(entry({{"colorSpace", "NSPatternColorSpace"}, {"r", "1"}}), "Odd");
    defaults->setObject(
        entry({{"colorSpace", "NSNamedColorSpace"}, {"colorListName", "Nowhere"}, {"colorName", "X"}}),
        "Lost");
    // An unsupported space, an unknown list and an absent key all give the shared black object
    // itself, hence the comparison of pointers.
    for (const char* key : {"Odd", "Lost", "Never"})
        EXPECT_EQ(zgColorForKey(*defaults, key).get(), &pf::Color::black()) << key;
}

TEST_F(DefaultsAdditions, StandardFontsAreReadOnceWithWholeSizes)
{
    // These must be set before the first call of systemFont in the process, because that call
    // fixes the font.
    defaults->setObject(pf::String::make("Courier"), "NSSystemFont");
    defaults->setObject(pf::String::make("12.5"), "NSSystemFontSize");
    pf::Font* system = systemFont();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->name(), "Courier");
    // The fraction is dropped: 12.5 becomes 12.
    EXPECT_EQ(system->pointSize(), 12);
    defaults->setObject(pf::String::make("Times-Roman"), "NSSystemFont");
    // The name in the defaults has changed, but the same font object comes back.
    EXPECT_EQ(systemFont(), system);
    // This function reads the defaults at each call, so it sees the new name.
    pf::Ref<pf::Font> fresh = fontWithNameKey("NSSystemFont", "NSSystemFontSize");
    EXPECT_EQ(fresh->name(), "Times-Roman");

    for (pf::Font* font : {boldSystemFont(), applicationFont(), fixedPitchFont()})
        EXPECT_TRUE(font);
    EXPECT_TRUE(fixedPitchFont()->isFixedPitch());
}

} // namespace
