/*
 * Checks how strings are read as numbers and truth values, compared by value and edited in place.
 * Parsing never fails: it uses the longest valid start and gives zero if there is none. Edits
 * outside the string throw.
 */
#include <gtest/gtest.h>
#include <pf/Exception.h>
#include <pf/String.h>

namespace {

TEST(String, NumberParsersStopAtTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        int integer;
        double floating;
    };
    // Leading white space is skipped, and an exponent without digits is left out, so "1e" is 1.
    // Integers beyond the range stop at its ends, while the floating value keeps its size. The
    // lowest integer is written as a difference because its digits alone do not fit an int.
    const Case cases[] = {
        {"3", 3, 3},
        {"  -42abc", -42, -42},
        {"+7", 7, 7},
        {"\t\n12.75", 12, 12.75},
        {"1.5e3x", 1, 1500},
        {"1e", 1, 1},
        {".5", 0, 0.5},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
        {"0x10", 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto string = pf::String::make(c.text);
        EXPECT_EQ(string->intValue(), c.integer);
        EXPECT_EQ(string->doubleValue(), c.floating);
    }
}

TEST(String, FloatTextFromTheArchiveReadsBackExactly)
{
    for (float value : {0.1f, 1.0f / 3.0f, 72.0f, -1e-7f, 3.4e38f}) {
        // A hundred digits are enough to write these floats out in full, so reading them back
        // cannot round to a neighbour.
        auto text = pf::String::withFormat("%.100g", static_cast<double>(value));
        EXPECT_EQ(text->floatValue(), value) << text->str();
    }
}

TEST(String, BoolValue)
{
    for (const char* yes : {"YES", "yes", "Y", "true", " 1", "-3"})
        EXPECT_TRUE(pf::String::make(yes)->boolValue()) << yes;
    for (const char* no : {"NO", "N", "0", "", "maybe"})
        EXPECT_FALSE(pf::String::make(no)->boolValue()) << no;
}

TEST(String, EqualityIsByValueAcrossMutability)
{
    auto a = pf::String::make("banana");
    auto b = pf::MutableString::make("banana");
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_TRUE(b->isEqual(*a));
    // Equal strings need equal hashes, or a hashed collection would miss one when asked with the
    // other.
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_EQ(a->compare("bananas"), -1);
    EXPECT_EQ(a->compare("banana"), 0);
    EXPECT_EQ(a->description(), "banana");
}

TEST(String, MutableStringEditsRanges)
{
    auto s = pf::MutableString::make("banana");
    s->replaceCharacters(1, 1, "AA");
    EXPECT_EQ(s->str(), "bAAnana");
    s->insert(">", 0);
    s->deleteCharacters(1, 1);
    s->appendFormat("%d", 2);
    EXPECT_EQ(s->str(), ">AAnana2");
    // The text has eight characters here, so 9 lies past its end; the deletion below starts inside
    // but would run to 15.
    EXPECT_THROW(s->replaceCharacters(9, 0, "x"), pf::Exception);
    EXPECT_THROW(s->deleteCharacters(5, 10), pf::Exception);
}

} // namespace
