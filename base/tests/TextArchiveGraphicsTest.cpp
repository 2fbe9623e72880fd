/*
 * Checks how colours, fonts and rich text are stored in archive dictionaries and read back. The
 * colour and font tests run tables of archive texts through parse() and the getters and compare
 * the answers with expected objects. The fixture registers a small colour list around each test,
 * which the named-colour cases look up. Setters that take a default are checked for leaving out
 * values equal to it.
 */
#include <ZeltBase/TextArchive.h>
#include <gtest/gtest.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Font.h>
#include <pf/PropertyList.h>
#include <pf/RTF.h>
#include <pf/String.h>

namespace {

// Callers dereference the result unchecked, so the text must hold a dictionary at its top level.
pf::Ref<pf::Dictionary> parse(std::string_view text)
{
    return pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
}

class TextArchiveGraphics : public testing::Test {
protected:
    void SetUp() override
    {
        // The local reference ends with SetUp, but the tests go on finding the list by its name
        // until TearDown unregisters it.
        auto crayons = pf::ColorList::make("Crayons");
        crayons->setColor("Sky", *pf::Color::calibratedRGB(0.4f, 0.8f, 1, 1));
    }
    void TearDown() override { pf::ColorList::unregister("Crayons"); }
};

TEST_F(TextArchiveGraphics, ColoursKeepTheirSpaceAndComponents)
{
    struct Case {
        pf::Ref<pf::Color> color;
        const char* compact;
    };
    // Keys come out in sorted order. White colours store w, RGB ones r, g and b, CMYK ones c, m, y
    // and k, each with an alpha, while a named colour stores only its two names. 0.1f appears as
    // the exact decimal value of the nearest float.
    const Case cases[] = {
        {pf::Color::calibratedRGB(1, 0.5f, 0, 0.25f),
            "{k={a=0.25;b=0;colorSpace=NSCalibratedRGBColorSpace;g=0.5;r=1;};}"},
        {pf::Color::deviceRGB(0, 0, 1, 1), "{k={a=1;b=1;colorSpace=NSDeviceRGBColorSpace;g=0;r=0;};}"},
        {pf::Color::calibratedWhite(0.5f, 1), "{k={a=1;colorSpace=NSCalibratedWhiteColorSpace;w=0.5;};}"},
        {pf::Color::deviceWhite(0, 0.5f), "{k={a=0.5;colorSpace=NSDeviceWhiteColorSpace;w=0;};}"},
        {pf::Color::deviceCMYK(0.1f, 0, 1, 0.5f, 1),
            "{k={a=1;c=0.100000001490116119384765625;colorSpace=NSDeviceCMYKColorSpace;k=0.5;m=0;y=1;};}"},
        {pf::Color::named("Crayons", "Sky"),
            "{k={colorListName=Crayons;colorName=Sky;colorSpace=NSNamedColorSpace;};}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compact);
        // Stops before the dereference below if a colour could not be made, for instance when the
        // named one is not found.
        ASSERT_TRUE(c.color);
        auto d = pf::MutableDictionary::make();
        setColor(*d, *c.color, "k");
        EXPECT_EQ(descriptionWithoutWhitespace(*d), c.compact);
        // Reads the expected text rather than what the setter produced, so reader and writer are
        // checked separately. No case is black, so falling back to the default would show.
        auto back = colorForKey(*parse(c.compact), "k", &pf::Color::black());
        EXPECT_TRUE(back->isEqual(*c.color)) << back->description();
    }
}

// Two fallbacks are told apart. An unsupported colour space or an empty dictionary answers black,
// while a named colour that cannot be found, a value that is no dictionary or an absent key
// answers the caller's default.
TEST_F(TextArchiveGraphics, ColourSpacesAreInferredAndMissingPartsDefaulted)
{
    auto grey = pf::Color::calibratedWhite(0.25f, 0.75f);
    struct Case {
        const char* text;
        pf::Ref<pf::Color> expected;
    };
    // Without a colorSpace the members decide: r wins over w, and c over the list and colour
    // names. Missing parts come from grey converted to the chosen space. With r=1, green and blue
    // become 0.25 and alpha 0.75; with c=1, black becomes 1 - 0.25 = 0.75.
    const Case cases[] = {
        {"{k={w=0.5;a=1;};}", pf::Color::calibratedWhite(0.5f, 1)},
        {"{k={r=1;w=0.5;};}", pf::Color::calibratedRGB(1, 0.25f, 0.25f, 0.75f)},
        {"{k={c=1;colorListName=Crayons;colorName=Sky;};}", pf::Color::deviceCMYK(1, 0, 0, 0.75f, 0.75f)},
        {"{k={colorListName=Crayons;colorName=Sky;};}", pf::Color::named("Crayons", "Sky")},
        {"{k={colorSpace=NSCalibratedRGBColorSpace;r=1;g=0;b=0;};}",
            pf::Color::calibratedRGB(1, 0, 0, 0.75f)},
        {"{k={colorSpace=NSDeviceWhiteColorSpace;};}", pf::Color::deviceWhite(0.25f, 0.75f)},
        // A component beyond the float range is the default's, as a missing one is; the word "nan" is
        // no number and reads as 0, as any word does, so it writes back as 0.
        {"{k={colorSpace=NSCalibratedRGBColorSpace;r=1e39;g=0;b=0;a=-1e300;};}",
            pf::Color::calibratedRGB(0.25f, 0, 0, 0.75f)},
        {"{k={w=1e39;a=1e400;};}", pf::Color::calibratedWhite(0.25f, 0.75f)},
        {"{k={colorSpace=NSCalibratedRGBColorSpace;r=1;g=nan;b=0;a=nan;};}",
            pf::Color::calibratedRGB(1, 0, 0, 0)},
        {"{k={colorSpace=NSPatternColorSpace;w=1;};}", &pf::Color::black()},
        {"{k={};}", &pf::Color::black()},
        {"{k={colorSpace=NSNamedColorSpace;colorListName=Crayons;colorName=Rain;};}", grey},
        {"{k=notADictionary;}", grey},
        {"{}", grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto color = colorForKey(*parse(c.text), "k", grey.get());
        ASSERT_TRUE(color);
        EXPECT_TRUE(color->isEqual(*c.expected)) << color->description();
    }
    // Leaving the default argument out means white, which is not the same as passing nullptr.
    EXPECT_TRUE(colorForKey(nilDictionary(), "k")->isEqual(pf::Color::white()));
    // Without a default, missing components are black's.
    EXPECT_TRUE(
        colorForKey(*parse("{k={r=1;};}"), "k", nullptr)->isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1)));
}

TEST_F(TextArchiveGraphics, ColourSettersWithDefaults)
{
    auto d = pf::MutableDictionary::make();
    // A separately made colour equal to the default is left out, and so is a null one below.
    setColor(*d, pf::Color::calibratedWhite(1, 1).get(), "same", &pf::Color::white());
    setColor(*d, nullptr, "none", &pf::Color::white());
    EXPECT_TRUE(d->isEmpty());
    setColor(*d, &pf::Color::black(), "black", &pf::Color::white());
    EXPECT_TRUE(d->containsKey("black"));
}

TEST_F(TextArchiveGraphics, Fonts)
{
    auto helvetica = pf::Font::named("Helvetica", 12);
    ASSERT_TRUE(helvetica);
    auto d = pf::MutableDictionary::make();
    setFont(*d, *pf::Font::named("Times-Roman", 10.5f), "font");
    EXPECT_EQ(descriptionWithoutWhitespace(*d), "{font={fontName=Times-Roman;fontSize=10.5;};}");
    EXPECT_EQ(fontForKey(*d, "font"), pf::Font::named("Times-Roman", 10.5f));
    EXPECT_EQ(fontForKey(*d, "font", helvetica.get()), pf::Font::named("Times-Roman", 10.5f));

    struct Case {
        const char* text;
        pf::Ref<pf::Font> expected;
    };
    // A missing name or size is taken from the default font: Courier alone gets size 12, and size
    // 9 alone gets Helvetica. When the two make no usable font, through an unknown name or a size
    // that is zero, negative or beyond the float range, the whole default is answered, so Courier
    // at size 0 gives Helvetica 12 and not Courier 12.
    const Case cases[] = {
        {"{}", helvetica},
        {"{k={fontName=Courier;};}", pf::Font::named("Courier", 12)},
        {"{k={fontSize=9;};}", pf::Font::named("Helvetica", 9)},
        {"{k={fontName=Courier;fontSize=0;};}", helvetica},
        {"{k={fontName=NoSuchFont;fontSize=12;};}", helvetica},
        {"{k={fontName=Courier;fontSize=-3;};}", helvetica},
        {"{k={fontName=Courier;fontSize=-1e400;};}", helvetica},
        {"{k={fontName=Courier;fontSize=1e39;};}", helvetica},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fontForKey(*parse(c.text), "k", helvetica.get()), c.expected);
    }
    // With no default there is nothing to supply a name, so a size alone yields no font.
    EXPECT_FALSE(fontForKey(nilDictionary(), "k"));
    EXPECT_FALSE(fontForKey(*parse("{k={fontSize=9;};}"), "k"));
    EXPECT_FALSE(fontForKey(*parse("{k={fontSize=9;};}"), "k", nullptr));
    EXPECT_FALSE(fontForKey(*parse("{k={fontName=NoSuchFont;fontSize=9;};}"), "k"));

    auto omitted = pf::MutableDictionary::make();
    setFont(*omitted, pf::Font::named("Helvetica", 12).get(), "same", helvetica.get());
    setFont(*omitted, nullptr, "none", helvetica.get());
    EXPECT_TRUE(omitted->isEmpty());
}

TEST_F(TextArchiveGraphics, RichTextIsStoredAsItsRTF)
{
    pf::TextAttributes attributes{pf::Font::named("Helvetica", 12), &pf::Color::black()};
    pf::RichText text(U"caf\u00e9 {braces}\n", attributes);
    auto d = pf::MutableDictionary::make();
    setRTF(*d, text, "text");
    std::string stored = d->objectForKeyAs<pf::String>("text")->str();
    // The archive holds the writer's RTF unchanged as a string; escaping its backslashes is left
    // to the archive text.
    EXPECT_EQ(stored, pf::writeRTF(text));
    EXPECT_TRUE(stored.starts_with("{\\rtf"));
    // Through the archive text and back, the same bytes.
    auto back = parse(d->description());
    EXPECT_EQ(back->objectForKeyAs<pf::String>("text")->str(), stored);
    EXPECT_EQ(pf::readRTF(stored, attributes).text, text);

    auto omitted = pf::MutableDictionary::make();
    // Built separately from equal characters and attributes, so the omission below has to rest on
    // equality, not identity.
    pf::RichText same(U"caf\u00e9 {braces}\n", attributes);
    setRTF(*omitted, &text, "same", &same);
    setRTF(*omitted, nullptr, "none", &same);
    EXPECT_TRUE(omitted->isEmpty());
}

} // namespace
