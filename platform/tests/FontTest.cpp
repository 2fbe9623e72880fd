/*
 * Checks fonts, the font manager's conversions and the breaking of text into lines against figures
 * worked out by hand from the fonts' own metrics. Fonts are looked up by name and size and shared,
 * so several checks compare the objects themselves. The manager and the user defaults keep their
 * state between tests: a test that changes them has to clear what it set. Layout tests use
 * Courier, whose equal widths turn line breaks into simple division.
 */
#include <gtest/gtest.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/Log.h>
#include <pf/TextLayout.h>
#include <pf/UserDefaults.h>

namespace {

using pf::Font;
using pf::FontManager;

// The URW fonts' own metrics, in thousandths of an em: Nimbus Sans (Helvetica) has an ascender of
// 729, a descender of -271 and a line gap of 200; H is 722 wide, e 556, l 222 and o 556.
TEST(Font, HelveticaTwelveMeasuresAsItsURWFont)
{
    auto helvetica = Font::named("Helvetica", 12);
    ASSERT_TRUE(helvetica);
    // "Hello" is 722 + 556 + 222 + 222 + 556 = 2278 thousandths, or 27.336 points at size 12. The
    // line height is 729 + 271 + 200 = 1200 thousandths, so the line gap counts in it.
    EXPECT_NEAR(helvetica->widthOfString("Hello"), 2.278f * 12, 0.01f);
    EXPECT_NEAR(helvetica->lineHeight(), 1.2f * 12, 0.01f);
    EXPECT_NEAR(helvetica->ascender(), 0.729f * 12, 0.01f);
    EXPECT_NEAR(helvetica->descender(), -0.271f * 12, 0.01f);
    auto info = helvetica->textFontInfo();
    // The sign differs between the two: the font's descender is negative, below the baseline,
    // while the text font info holds it as a positive depth.
    EXPECT_FLOAT_EQ(info.descender, -helvetica->descender());
    EXPECT_FLOAT_EQ(info.lineHeight, helvetica->lineHeight());
    auto box = helvetica->boundingRect();
    EXPECT_NEAR(box.minX(), -0.210f * 12, 0.01f);
    EXPECT_NEAR(box.maxY(), 1.075f * 12, 0.01f);
}

TEST(Font, FacesOfTheStandardFamilies)
{
    struct Case {
        const char* name;
        const char* text;
        float thousandths;
        const char* family;
        pf::FontTraitMask traits;
    } cases[] = {
        {"Helvetica-Bold", "Hello", 722 + 556 + 278 + 278 + 611, "Helvetica", pf::BoldFontMask},
        {"Times-Roman", "Hello", 722 + 444 + 278 + 278 + 500, "Times", 0},
        {"Times-Italic", "Hello", 722 + 444 + 278 + 278 + 500, "Times", pf::ItalicFontMask},
        {"Courier", "Hello", 5 * 600, "Courier", pf::FixedPitchFontMask},
        {"Symbol", "a", 631, "Symbol", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Font::named(c.name, 10);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name(), c.name);
        EXPECT_EQ(font->familyName(), c.family);
        EXPECT_EQ(font->traits(), c.traits);
        // At 10 points, thousandths of an em divided by 100 are points: Helvetica-Bold's 2445 make
        // 24.45.
        EXPECT_NEAR(font->widthOfString(c.text), c.thousandths / 100, 0.01f);
    }
    // An exact count, so a font added to or missing from the available ones fails here.
    EXPECT_EQ(Font::availableFonts().size(), 35u);
}

TEST(Font, SharedByNameAndSize)
{
    auto a = Font::named("Times-Roman", 12);
    // Compares objects, not values: a second request gives the font already made, and half a point
    // more gives another.
    EXPECT_EQ(a, Font::named("Times-Roman", 12));
    EXPECT_NE(a, Font::named("Times-Roman", 12.5f));
    EXPECT_EQ(a->displayName(), "Times Roman");
    EXPECT_EQ(a->description(), "Times-Roman 12 pt.");

    // An unknown name and a negative size both give null, not a substitute font, so callers have
    // to check.
    EXPECT_EQ(Font::named("Chicago", 12), nullptr);
    EXPECT_EQ(Font::named("Helvetica", -1), nullptr);
    EXPECT_EQ(Font::named("Helvetica", 0)->pointSize(), 12) << "size 0 is the standard size";
}

TEST(Font, MeasuresAnyTextTheSameWayAsItsCharacters)
{
    auto font = Font::named("Helvetica", 12);
    EXPECT_EQ(font->widthOfString(""), 0);
    // Plain text is summed character by character; other text goes through a layout.
    float plain = font->widthOfString("Hello, world");
    // The sum holds only if nothing, such as kerning, is added where the two pieces meet.
    EXPECT_FLOAT_EQ(font->widthOfString("Hello,") + font->widthOfString(" world"), plain);
    // The é is two bytes in UTF-8 but one character, as wide as a plain e; measuring by bytes
    // would come out wider.
    EXPECT_FLOAT_EQ(font->widthOfString("caf\xC3\xA9"), font->widthOfString("cafe"));
    EXPECT_GT(font->widthOfString("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"), 0) << "Greek";
    // Bytes that are not UTF-8 must still take up room: dropping them would make the two widths
    // equal.
    EXPECT_GT(font->widthOfString("bad \xFF\xFE bytes"), font->widthOfString("bad  bytes"));
}

TEST(Font, StandardFontsFollowTheDefaults)
{
    EXPECT_EQ(Font::systemFont(0)->name(), "Helvetica");
    EXPECT_EQ(Font::boldSystemFont(0)->name(), "Helvetica-Bold");
    EXPECT_EQ(Font::userFixedPitchFont(9)->name(), "Courier");
    EXPECT_EQ(Font::userFont(0), Font::named("Helvetica", 12));

    auto& defaults = pf::UserDefaults::standard();
    Font::setUserFont(Font::named("Times-Roman", 14).get());
    EXPECT_EQ(Font::userFont(0), Font::named("Times-Roman", 14));
    // The user font is kept as a name and a size under two keys. Both must go, or later tests
    // would get Times-Roman or size 14 from userFont(0).
    defaults.removeObjectForKey("NSFont");
    defaults.removeObjectForKey("NSFontSize");
    EXPECT_EQ(Font::userFont(0), Font::named("Helvetica", 12));
}

// A conversion that finds no match gives back the font it was given, never null: an unknown
// family, an italic Symbol and a lighter Helvetica each leave the name as it was. Changing the
// family carries the traits over, so Helvetica-BoldOblique becomes Courier-BoldOblique.
TEST(FontManager, ConvertsWithinTheStandardFamilies)
{
    auto& manager = FontManager::shared();
    auto helvetica = Font::named("Helvetica", 12);
    struct Case {
        pf::Ref<Font> converted;
        const char* name;
        float size;
    } cases[] = {
        {manager.convertFont(*helvetica, pf::ItalicFontMask), "Helvetica-Oblique", 12},
        {manager.convertFont(*helvetica, pf::BoldFontMask), "Helvetica-Bold", 12},
        {manager.convertFontToNotHaveTrait(*Font::named("Times-BoldItalic", 12), pf::ItalicFontMask),
            "Times-Bold", 12},
        {manager.convertFontToFamily(*Font::named("Helvetica-BoldOblique", 12), "Courier"),
            "Courier-BoldOblique", 12},
        {manager.convertFontToFamily(*helvetica, "Chicago"), "Helvetica", 12},
        {manager.convertFont(*Font::named("Symbol", 12), pf::ItalicFontMask), "Symbol", 12},
        {manager.convertFontToSize(*helvetica, 18), "Helvetica", 18},
        {manager.convertWeight(true, *Font::named("Bookman-Light", 12)), "Bookman-Demi", 12},
        {manager.convertWeight(false, *helvetica), "Helvetica", 12},
        {manager.fontWithFamily("Palatino", pf::BoldFontMask | pf::ItalicFontMask, 5, 10),
            "Palatino-BoldItalic", 10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.converted);
        EXPECT_EQ(c.converted->name(), c.name);
        EXPECT_EQ(c.converted->pointSize(), c.size);
    }
}

TEST(FontManager, KeepsTheSelectionAndAppliesThePendingChange)
{
    // The shared manager lives as long as the program: a change an earlier test left pending goes.
    auto& manager = FontManager::shared();
    manager.setPendingChange({});
    auto times = Font::named("Times-Roman", 12);
    manager.setSelectedFont(times.get(), true);
    EXPECT_EQ(manager.selectedFont(), times.get());
    EXPECT_TRUE(manager.isMultiple());

    // With nothing pending the very same font comes back. Each change set below replaces the one
    // before it and is applied to the font passed in, so SizeUp turns 12 into 13.
    EXPECT_EQ(manager.convertFont(*times), times) << "no change pending";
    manager.setPendingChange({pf::FontChange::Kind::AddTraits, pf::ItalicFontMask});
    EXPECT_EQ(manager.convertFont(*times)->name(), "Times-Italic");
    manager.setPendingChange({pf::FontChange::Kind::SizeUp});
    EXPECT_EQ(manager.convertFont(*times)->pointSize(), 13);
    // Leaves no change pending in the shared manager.
    manager.setPendingChange({});
    // The shared manager is already in use by now, and setting a factory throws.
    EXPECT_THROW(FontManager::setFactory({}), pf::Exception);
}

TEST(TextLayout, BreaksParagraphsIntoLinesCountedInCharacters)
{
    auto font = Font::named("Courier", 10);
    // Courier is 6 points a character: 60 points hold 10 characters.
    pf::TextLayout layout("aaa bbb ccc ddd\n\n\xC3\xA9\xC3\xA9 x", *font, 60);
    // Lengths include the space or newline a line ends with. Ten characters would reach into
    // "ccc", so the first line breaks after "aaa bbb " at 8; "ccc ddd" and its newline are 8 more.
    // The empty paragraph is a line of 1, its newline, and "éé x" counts 4 characters though it
    // has 6 bytes.
    struct Expected {
        std::size_t start, length;
        bool endsParagraph;
    } expected[] = {{0, 8, false}, {8, 8, true}, {16, 1, true}, {17, 4, true}};
    ASSERT_EQ(layout.lines().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.lines()[i].start, expected[i].start);
        EXPECT_EQ(layout.lines()[i].length, expected[i].length);
        EXPECT_EQ(layout.lines()[i].endsParagraph, expected[i].endsParagraph);
        // Baselines are measured downwards from the top of the layout: the first lies one ascender
        // down, and each next one a line height lower.
        EXPECT_FLOAT_EQ(
            layout.lines()[i].baseline, font->ascender() + static_cast<float>(i) * font->lineHeight());
    }
    EXPECT_NEAR(layout.lines()[3].width, 24, 0.01f);
    EXPECT_NEAR(layout.size().height, 4 * font->lineHeight(), 0.001f);
}

TEST(TextLayout, ParagraphsWiderThanPangoCanMeasure)
{
    // 50,000 characters of 100-point Courier are three million points wide in one line.
    auto font = Font::named("Courier", 100);
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "abcd ";
    // At 60 points a character, 600 points hold exactly 10, or "abcd " twice, so 50,000 characters
    // make 5000 lines and line i starts at 10 * i.
    pf::TextLayout wrapped(text, *font, 600);
    ASSERT_EQ(wrapped.lines().size(), 5000u);
    for (std::size_t i = 0; i < wrapped.lines().size(); ++i) {
        ASSERT_EQ(wrapped.lines()[i].start, 10 * i);
        ASSERT_EQ(wrapped.lines()[i].length, 10u);
    }
    // A width of 0 turns wrapping off. Pango measures in whole 1024ths of a point: 3,000,000
    // points would be 3,072,000,000 units, beyond the 2,147,483,647 a 32-bit int can hold.
    pf::TextLayout unwrapped(text, *font, 0);
    ASSERT_EQ(unwrapped.lines().size(), 1u);
    // Floats near three million are 0.25 apart, so the tolerance of 0.01 used elsewhere would be
    // too fine here.
    EXPECT_NEAR(unwrapped.size().width, 50000 * 60, 1);
}

} // namespace
