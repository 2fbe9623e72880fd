/*
 * Checks the run-length storage under rich text, the paragraph rulers kept in it, and conversion
 * from and to UTF-8. A text has one ruler slot more than it has characters, so an empty last
 * paragraph has a ruler too. The slots of a paragraph share the ruler of its first character, and
 * the edits that join, split or insert paragraphs are judged by that rule.
 */
#include <gtest/gtest.h>
#include <pf/RichText.h>

namespace {

using pf::RichText;
using pf::Ruler;
using pf::TextAlignment;
using pf::TextAttributes;

TextAttributes plain()
{
    return {pf::Font::named("Helvetica", 12), &pf::Color::black()};
}

Ruler aligned(TextAlignment alignment)
{
    Ruler ruler;
    ruler.alignment = alignment;
    return ruler;
}

// The alignment of each ruler slot, one letter a slot: l, r, c, j.
std::string alignments(const RichText& text)
{
    std::string out;
    // The index is the alignment's numeric value, so the letters must stay in the order of the
    // enumeration.
    for (const auto& run : text.rulers().runs())
        out.append(run.length, "lrcj"[static_cast<int>(run.value.alignment)]);
    return out;
}

TEST(RunArray, InsertingNextToAnEqualRunLengthensIt)
{
    pf::RunArray<int> runs(3, 1);
    runs.replace(3, 0, 2, 1);
    // Five 1s stand here after the first insertion. Putting a 2 in front makes six values, and the
    // next call trades two of the 1s for one, which leaves runs of 1 and 4.
    runs.replace(0, 0, 1, 2);
    runs.replace(2, 2, 1, 1);
    ASSERT_EQ(runs.runs().size(), 2u);
    EXPECT_EQ(runs.runs()[0].length, 1u);
    EXPECT_EQ(runs.runs()[1].length, 4u);
    EXPECT_EQ(runs.length(), 5u);
    EXPECT_EQ(runs.at(0), 2);
    EXPECT_EQ(runs.at(4), 1);
}

TEST(RunArray, UpdateMergesNeighboursThatBecomeEqual)
{
    pf::RunArray<int> runs(2, 1);
    runs.append(2, 2);
    runs.append(2, 1);
    runs.update(2, 2, [](int& value) { value = 1; });
    ASSERT_EQ(runs.runs().size(), 1u);
    EXPECT_EQ(runs.runs()[0].length, 6u);
}

TEST(RichText, ParagraphsTakeTheRulerOfTheirFirstCharacter)
{
    RichText text(U"one\ntwo", plain());
    text.updateRulers(4, 0, [](Ruler& ruler) { ruler.alignment = TextAlignment::Center; });
    EXPECT_EQ(alignments(text), "llllcccc");

    // Joining the paragraphs gives the joined one the first paragraph's ruler.
    text.replace(3, 1, U"", plain());
    EXPECT_EQ(text.utf8(), "onetwo");
    EXPECT_EQ(alignments(text), "lllllll");

    // A newline typed in a paragraph splits it; both halves keep its ruler.
    text.updateRulers(0, 0, [](Ruler& ruler) { ruler.alignment = TextAlignment::Right; });
    text.replace(3, 0, U"\n", plain());
    EXPECT_EQ(alignments(text), "rrrrrrrr");
}

TEST(RichText, InsertedParagraphsKeepTheirRulersWhereTheyStartAParagraph)
{
    RichText text(U"ab\ncd", plain());
    RichText inserted(U"x\ny", plain(), aligned(TextAlignment::Justified));

    RichText atStart = text;
    // Position 3 starts the paragraph "cd", so the joined "ycd" begins with an inserted character
    // and is justified up to the end slot. In the insertion at 1 below, "ax" still begins with the
    // old "a" and stays left.
    atStart.replace(3, 0, inserted);
    EXPECT_EQ(atStart.utf8(), "ab\nx\nycd");
    EXPECT_EQ(alignments(atStart), "llljjjjjj");

    RichText inside = text;
    inside.replace(1, 0, inserted);
    EXPECT_EQ(inside.utf8(), "ax\nyb\ncd");
    EXPECT_EQ(alignments(inside), "llljjjlll");

    // Replacing everything brings the inserted text's end ruler as well.
    RichText whole = text;
    whole.replace(0, whole.length(), RichText(U"z\n", plain(), aligned(TextAlignment::Center)));
    EXPECT_EQ(alignments(whole), "ccc");
}

TEST(RichText, SubtextCarriesRunsAndTheRulerAfterIt)
{
    RichText text(U"abc\ndef", plain());
    TextAttributes underlined = plain();
    underlined.underline = true;
    text.updateAttributes(1, 4, [](TextAttributes& a) { a.underline = true; });
    text.updateRulers(5, 0, [](Ruler& r) { r.alignment = TextAlignment::Center; });

    // Characters 2 and 3 are taken along with slot 4, where the centred "def" begins, hence the
    // last letter of "llc".
    RichText part = text.subtext(2, 2);
    EXPECT_EQ(part.utf8(), "c\n");
    EXPECT_TRUE(part.attributes().at(0) == underlined);
    EXPECT_EQ(alignments(part), "llc");
}

TEST(UTF8, MalformedBytesDecodeAsReplacementCharacters)
{
    EXPECT_EQ(pf::decodeUTF8("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(pf::decodeUTF8("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(pf::decodeUTF8("a\xC3"), U"a\uFFFD");
    // An overlong form gives one replacement for each of its bytes, as does the encoded surrogate
    // below.
    EXPECT_EQ(pf::decodeUTF8("\xC0\xAF"), U"\uFFFD\uFFFD");
    EXPECT_EQ(pf::decodeUTF8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(pf::encodeUTF8(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

} // namespace
