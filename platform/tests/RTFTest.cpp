/*
 * Checks the RTF writer and reader against each other and against fixed RTF text. everything()
 * builds a text with many attributes and rulers, which is written, read back and written again,
 * and must come out the same. Other tests compare exact output words, read RTF in another
 * program's style, and give broken input, from which the reader keeps what it can instead of
 * failing. The last test follows a cell embedded in the text. helvetica12() supplies the
 * attributes that hold where the RTF sets none.
 */
#include <gtest/gtest.h>
#include <pf/Cell.h>
#include <pf/RTF.h>

namespace {

using pf::Color;
using pf::Font;
using pf::RichText;
using pf::Ruler;
using pf::TextAlignment;
using pf::TextAttributes;
using pf::TextScript;

TextAttributes helvetica12()
{
    return {Font::named("Helvetica", 12), &Color::black()};
}

// A text with every attribute and ruler setting the text object can hold.
RichText everything()
{
    // Positions count code points, so the escaped backslash and the emoji are one each: position
    // 47 with length 4 covers the last two letters of the accented word, the space and the emoji.
    RichText text(
        U"Plain bold {brace} \\ tab\there\nsuper sub under \u00E9t\u00E9 \U0001F600\n\nlast", helvetica12());
    auto set
        = [&](std::size_t at, std::size_t length, auto change) { text.updateAttributes(at, length, change); };
    set(6, 4, [](TextAttributes& a) { a.font = Font::named("Times-BoldItalic", 14); });
    set(11, 7, [](TextAttributes& a) { a.font = Font::named("Courier-Oblique", 10.3f); });
    set(19, 5, [](TextAttributes& a) { a.color = Color::calibratedRGB(1, 0, 0, 1); });
    set(25, 5, [](TextAttributes& a) { a.color = Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f); });
    set(31, 5, [](TextAttributes& a) { a.script = TextScript::Superscript; });
    set(37, 3, [](TextAttributes& a) { a.script = TextScript::Subscript; });
    set(41, 5, [](TextAttributes& a) { a.underline = true; });
    set(47, 4, [](TextAttributes& a) { a.color = Color::calibratedWhite(0.333f, 1); });

    // A range of length 0 reaches the whole paragraph around its position, so this sets the first
    // paragraph, 31 the second and text.length() the last. The empty third one keeps its default
    // ruler.
    text.updateRulers(0, 0, [](Ruler& r) {
        r.alignment = TextAlignment::Justified;
        r.firstIndent = 20;
        r.indent = 10;
        r.tabStops = {28, 56.5f, 100.33f};
    });
    text.updateRulers(31, 0, [](Ruler& r) {
        r.alignment = TextAlignment::Center;
        r.leftMargin = 7.25f;
        r.rightMargin = 3.1f;
    });
    text.updateRulers(text.length(), 0, [](Ruler& r) { r.alignment = TextAlignment::Right; });
    return text;
}

TEST(RTF, RoundTripKeepsCharactersRunsAndRulers)
{
    RichText text = everything();
    std::string rtf = pf::writeRTF(text);
    pf::RTFContent back = pf::readRTF(rtf, helvetica12());
    EXPECT_EQ(back.text.utf8(), text.utf8());
    EXPECT_TRUE(back.text.attributes() == text.attributes()) << rtf;
    EXPECT_TRUE(back.text.rulers() == text.rulers()) << rtf;
    // Writing again gives the same bytes.
    EXPECT_EQ(pf::writeRTF(back.text), rtf);
}

TEST(RTF, RoundTripOfAnEmptyLastParagraphAndOfARange)
{
    RichText text(U"one\n", helvetica12());
    // Position 4 is the empty paragraph after the newline. It has no character to carry its ruler,
    // so the writer must store it separately.
    text.updateRulers(4, 0, [](Ruler& r) { r.alignment = TextAlignment::Center; });
    RichText back = pf::readRTF(pf::writeRTF(text), helvetica12()).text;
    EXPECT_TRUE(back == text);

    RichText all = everything();
    // The range 8 to 37 begins inside "bold" and ends inside "sub", so it cuts through attribute
    // runs and two paragraphs.
    RichText part = all.subtext(8, 30);
    EXPECT_TRUE(pf::readRTF(pf::writeRTF(all, 8, 30), helvetica12()).text == part);
}

TEST(RTF, WritesStandardWords)
{
    RichText text(U"Hi\n", helvetica12());
    text.updateAttributes(0, 1, [](TextAttributes& a) {
        a.font = Font::named("Helvetica-Bold", 12);
        a.underline = true;
    });
    text.updateRulers(0, 0, [](Ruler& r) {
        r.alignment = TextAlignment::Center;
        r.indent = 36;
        r.tabStops = {72};
    });
    // Distances are twips, 20 to the point: the tab at 72 becomes 1440 and the indent of 36
    // becomes 720. \fi is relative to \li, so a first indent of 0 gives -720. Size 12 is \fs24 and
    // is not repeated for the second run, which names only what changes. Fonts are numbered in
    // order of first use.
    EXPECT_EQ(pf::writeRTF(text),
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl\\f0\\fnil Helvetica-Bold;\\f1\\fnil Helvetica;}\n"
        "{\\colortbl;\\red0\\green0\\blue0{\\*\\pfcolor NSCalibratedWhiteColorSpace\\tab 0\\tab 1};}\n"
        "\\pard\\qc\\tx1440\\fi-720\\li720\\f0\\fs24\\b\\cf1\\ul H\\f1\\b0\\ulnone i\\par\n"
        "\\pard}");
}

TEST(RTF, ReadsForeignRTF)
{
    std::string rtf
        = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}{\\f1\\froman Times;}}"
          "{\\colortbl;\\red0\\green0\\blue255;}"
          "{\\*\\generator Someone;}{\\info{\\title Ignored}}"
          "\\pard\\qr\\li720\\fi360\\f1\\fs28\\b bold\\b0  \\cf1 blue\\'e9\\u8364?\\par "
          "\\pard\\f0\\i\\fs20 x\\line y\\unknownword42 z}";
    pf::RTFContent read = pf::readRTF(rtf, helvetica12());
    const RichText& text = read.text;
    EXPECT_EQ(text.utf8(), "bold blue\u00E9\u20AC\nx\nyz");
    EXPECT_EQ(text.attributes().at(0).font->name(), "Times-Bold");
    EXPECT_EQ(text.attributes().at(0).font->pointSize(), 14);
    EXPECT_EQ(text.attributes().at(5).font->name(), "Times-Roman");
    EXPECT_TRUE(text.attributes().at(5).color->isEqual(*Color::calibratedRGB(0, 0, 1, 1)));
    // Position 12 is the x that opens the second paragraph, after the ten characters of the first
    // line's words, the euro sign and the newline.
    EXPECT_EQ(text.attributes().at(12).font->name(), "Helvetica-Oblique");
    EXPECT_EQ(text.rulerAt(0).alignment, TextAlignment::Right);
    EXPECT_EQ(text.rulerAt(0).indent, 36);
    // \fi360 adds 18 points to the 36 of \li720, which makes 54.
    EXPECT_EQ(text.rulerAt(0).firstIndent, 54);
    EXPECT_EQ(text.rulerAt(12).alignment, TextAlignment::Left);
    // The attributes in force at the end of the input are returned too, apart from those of the
    // characters.
    EXPECT_EQ(read.finalAttributes.font->name(), "Helvetica-Oblique");
}

TEST(RTF, MalformedInputInsertsWhatCouldBeRead)
{
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"", ""},
        {"{\\rtf1 abc", "abc"},
        {"{\\rtf1 abc}}} def", "abc def"},
        {"{\\rtf1 a\\", "a"},
        {"{\\rtf1 a\\'4", "a"},
        {"{\\rtf1 a\\'zz b}", "a b"},
        {"{\\rtf1 \\u-1? \\u55357?}", "\uFFFF \uFFFD"},
        {"{\\rtf1 \\fs99999999999999999 big}", "big"},
        {"{\\rtf1 {\\colortbl;\\red999;}\\cf7 x\\f12 y}", "xy"},
        {"{\\rtf1 {\\*\\pfcolor garbage}{\\*\\pffs -3}{\\*\\pfruler 1\\tab x}z}", "z"},
        {"plain text, no group", "plain text, no group"},
        {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop q}", "q"},
    };
    for (const auto& [rtf, expected] : cases) {
        SCOPED_TRACE(rtf);
        EXPECT_EQ(pf::readRTF(rtf, helvetica12()).text.utf8(), expected);
    }
    // The depth is far beyond what a reader that recursed for each group could count on having
    // stack for.
    std::string deep(100000, '{');
    deep += "deep";
    EXPECT_EQ(pf::readRTF(deep, helvetica12()).text.utf8(), "deep");
}

TEST(RTF, ExactNumbersThatAreNotFiniteAreIgnoredSoWhatIsReadWritesBackTheSame)
{
    // 1e39 is a finite double but lies beyond the largest float, about 3.4e38, so it counts as
    // infinite here.
    for (const char* bad : {"nan", "-nan", "inf", "-inf", "1e39"}) {
        std::string rtf
            = std::string("{\\rtf1 {\\colortbl;\\red255\\green0\\blue0{\\*\\pfcolor NSCalibratedRGBColorSpace"
                          "\\tab 1\\tab 0\\tab 0\\tab ")
            + bad + "};}{\\*\\pffs " + bad + "}{\\*\\pfruler " + bad + "\\tab 0\\tab 0\\tab 0}\\cf1 x}";
        RichText read = pf::readRTF(rtf, helvetica12()).text;
        ASSERT_EQ(read.utf8(), "x") << bad;
        // The bad exact colour is dropped, but the plain \red255 entry before it still holds.
        EXPECT_TRUE(read.attributes().at(0).color->isEqual(*Color::calibratedRGB(1, 0, 0, 1))) << bad;
        EXPECT_EQ(read.attributes().at(0).font->pointSize(), 12) << bad;
        EXPECT_EQ(read.rulerAt(0).firstIndent, 0) << bad;
        std::string written = pf::writeRTF(read);
        EXPECT_EQ(pf::writeRTF(pf::readRTF(written, helvetica12()).text), written) << bad;
    }
}

TEST(RTF, AnEmbeddedCellIsWrittenAsItsArchiveAndReadBackOnItsCharacter)
{
    pf::Cell::classObject();
    pf::Ref<pf::Cell> cell = pf::Cell::makeTextCell("tag");
    RichText text(U"a\uFFFCb", helvetica12());
    text.updateAttributes(1, 1, [&](TextAttributes& a) { a.cell = cell; });
    RichText read = pf::readRTF(pf::writeRTF(text), helvetica12()).text;
    ASSERT_EQ(read.characters(), text.characters());
    auto* back = dynamic_cast<pf::Cell*>(read.attributes().at(1).cell.get());
    ASSERT_TRUE(back);
    // Reading builds a new cell from the archive, so only its contents can match.
    EXPECT_NE(back, cell.get());
    EXPECT_EQ(back->stringValue(), "tag");
    EXPECT_EQ(read.attributes().at(0).cell, nullptr);
    EXPECT_EQ(read.attributes().at(2).cell, nullptr);

    // A payload that names no class, or that is followed by another character, makes no cell.
    for (const char* rtf : {"{\\rtf1 a{\\*\\pfcell 7b7d}\\u-4?b}", "{\\rtf1 a{\\*\\pfcell 7g}\\u-4?b}"}) {
        RichText plain = pf::readRTF(rtf, helvetica12()).text;
        EXPECT_EQ(plain.characters(), U"a\uFFFCb") << rtf;
        EXPECT_EQ(plain.attributes().at(1).cell, nullptr) << rtf;
    }
    std::string written = pf::writeRTF(text);
    std::string moved = written;
    // Puts a plain c where the cell's character stood, right behind the payload, which must then
    // be ignored.
    moved.replace(moved.find("\\u-4?"), 5, "c");
    EXPECT_EQ(pf::readRTF(moved, helvetica12()).text.attributes().at(1).cell, nullptr);
}

} // namespace
