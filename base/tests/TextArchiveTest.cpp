/*
 * Pins down how numbers, booleans, enumerations and geometry are spelled in an archive, when
 * defaults are written or answered, and how the compact text is quoted. Some tests fill a
 * dictionary through the setters, look at the stored strings with leaf() and read them back.
 * Others parse a handwritten text and check the getters, mostly on incomplete or odd values. The
 * last one reads geometry from raw bytes instead.
 */
#include <ZeltBase/TextArchive.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>

namespace {

pf::Ref<pf::MutableDictionary> archive()
{
    return pf::MutableDictionary::make();
}

// Answers a marker when there is no string under the key, so a missing or wrongly typed value
// shows up as a readable mismatch instead of a null dereference.
std::string leaf(const pf::Dictionary& dictionary, std::string_view key)
{
    auto* string = dictionary.objectForKeyAs<pf::String>(key);
    return string ? string->str() : "<absent>";
}

// The result is dereferenced unchecked by the tests, so the text must be a dictionary.
pf::Ref<pf::Dictionary> parse(std::string_view text)
{
    return pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
}

// An enumeration's value is its position here: 2 is stored as "right" and read back as 2.
constexpr std::array<std::string_view, 3> Alignments{"left", "centre", "right"};

TEST(TextArchive, EncodesEachTypeAsItsText)
{
    auto d = archive();
    setInt(*d, 5, "int");
    setInt(*d, -12, "negative");
    setFloat(*d, 72.0f, "whole");
    setFloat(*d, 1.5f, "half");
    setFloat(*d, 0.1f, "tenth");
    setDouble(*d, 0.1, "double");
    setDouble(*d, 1e-7, "small");
    setBool(*d, true, "yes");
    setBool(*d, false, "no");
    setEnum(*d, 2, "enum", Alignments);
    EXPECT_EQ(leaf(*d, "int"), "5");
    EXPECT_EQ(leaf(*d, "negative"), "-12");
    EXPECT_EQ(leaf(*d, "whole"), "72");
    EXPECT_EQ(leaf(*d, "half"), "1.5");
    // Every digit of the float widened to double, so that it reads back exactly.
    EXPECT_EQ(leaf(*d, "tenth"), "0.100000001490116119384765625");
    EXPECT_EQ(leaf(*d, "double"), "0.1000000000000000055511151231257827021181583404541015625");
    // Small values switch to an exponent of at least two digits but still carry the full expansion
    // of the stored double.
    EXPECT_EQ(leaf(*d, "small"), "9.99999999999999954748111825886258685613938723690807819366455078125E-08");
    EXPECT_EQ(leaf(*d, "yes"), "Y");
    EXPECT_EQ(leaf(*d, "no"), "N");
    EXPECT_EQ(leaf(*d, "enum"), "right");

    EXPECT_EQ(intForKey(*d, "int"), 5);
    // Exact comparison is sound: widening a float to double loses nothing, and the text spells out
    // that double in full.
    EXPECT_EQ(floatForKey(*d, "tenth"), 0.1f);
    EXPECT_EQ(doubleForKey(*d, "double"), 0.1);
    EXPECT_EQ(doubleForKey(*d, "small"), 1e-7);
    EXPECT_EQ(enumForKey(*d, "enum", Alignments), 2);
}

TEST(TextArchive, ReadsBooleansOnlyFromTheFourYesSpellings)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Case matters: "YES" and "yes" count but "Yes" does not, nor do "1" and "true".
    const Case cases[] = {{"Y", true}, {"y", true}, {"YES", true}, {"yes", true}, {"N", false}, {"NO", false},
        {"no", false}, {"1", false}, {"true", false}, {"Yes", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Made directly because setBool writes only Y or N and could not produce the other
        // spellings.
        auto d = pf::Dictionary::make({{"flag", pf::String::make(c.text)}});
        EXPECT_EQ(boolForKey(*d, "flag"), c.expected);
        // The default stands in for a missing key only; a present but unrecognised text is false
        // even when the default is true.
        EXPECT_EQ(boolForKey(*d, "flag", true), c.expected);
    }
    EXPECT_FALSE(boolForKey(nilDictionary(), "flag"));
    EXPECT_TRUE(boolForKey(nilDictionary(), "flag", true));
}

TEST(TextArchive, DefaultOmittingSettersLeaveDefaultsOut)
{
    auto d = archive();
    // Equal to the stored string below but a different object, so leaving it out depends on
    // comparing contents.
    auto other = pf::String::make("same");
    setInt(*d, 3, "int", 3);
    setFloat(*d, 1.5f, "float", 1.5f);
    setDouble(*d, 2.0, "double", 2.0);
    setBool(*d, true, "bool", true);
    setEnum(*d, 1, "enum", Alignments, 1);
    setPoint(*d, {1, 2}, "point", {1, 2});
    setSize(*d, {3, 4}, "size", {3, 4});
    setRect(*d, pf::makeRect(1, 2, 3, 4), "rect", pf::makeRect(1, 2, 3, 4));
    setObject(*d, pf::String::make("same").get(), "object", other.get());
    setObject(*d, nullptr, "nothing", nullptr);
    EXPECT_TRUE(d->isEmpty()) << d->description();

    // An omitted value comes back only if the reader passes the default the writer used; passing 4
    // here would answer 4.
    EXPECT_EQ(intForKey(*d, "int", 3), 3);
    EXPECT_EQ(floatForKey(*d, "float", 1.5f), 1.5f);
    EXPECT_EQ(enumForKey(*d, "enum", Alignments, 1), 1);
    EXPECT_EQ(rectForKey(*d, "rect", pf::makeRect(1, 2, 3, 4)), pf::makeRect(1, 2, 3, 4));
    EXPECT_EQ(objectForKey(*d, "object", other.get()), other.get());

    // A NaN never equals its default, so it is always written.
    setFloat(*d, NAN, "nan", NAN);
    EXPECT_TRUE(d->containsKey("nan"));
    // The key was left out while the value equalled its default; 4 differs from 3, so it is
    // written now.
    setInt(*d, 4, "int", 3);
    EXPECT_EQ(leaf(*d, "int"), "4");
}

TEST(TextArchive, GeometryIsWrittenAsSubDictionaries)
{
    auto d = archive();
    setPoint(*d, {1.5f, -2}, "point");
    setSize(*d, {72, 36}, "size");
    setRect(*d, pf::makeRect(1, 2, 3, 4.25f), "rect");
    // Keys are sorted at both levels, so rect precedes size although it was set last, and h
    // precedes w.
    EXPECT_EQ(descriptionWithoutWhitespace(*d),
        "{point={x=1.5;y=-2;};rect={h=4.25;w=3;x=1;y=2;};size={h=36;w=72;};}");
    EXPECT_EQ(pointForKey(*d, "point"), (pf::Point{1.5f, -2}));
    EXPECT_EQ(sizeForKey(*d, "size"), (pf::Size{72, 36}));
    EXPECT_EQ(rectForKey(*d, "rect"), pf::makeRect(1, 2, 3, 4.25f));
}

TEST(TextArchive, MissingMembersKeepTheDefaults)
{
    // Defaults apply member by member: a rect holding only x=5 over the default (1, 2, 3, 4) reads
    // as (5, 2, 3, 4), and an empty size keeps both default members.
    auto d = parse("{ rect = { x = 5; }; point = { y = 7; }; size = { }; }");
    EXPECT_EQ(rectForKey(*d, "rect", pf::makeRect(1, 2, 3, 4)), pf::makeRect(5, 2, 3, 4));
    EXPECT_EQ(rectForKey(*d, "rect"), pf::makeRect(5, 0, 0, 0));
    EXPECT_EQ(pointForKey(*d, "point", {9, 9}), (pf::Point{9, 7}));
    EXPECT_EQ(sizeForKey(*d, "size", {3, 4}), (pf::Size{3, 4}));
    EXPECT_EQ(rectForKey(*d, "absent", pf::makeRect(1, 2, 3, 4)), pf::makeRect(1, 2, 3, 4));
    EXPECT_EQ(pointForKey(*d, "absent"), pf::ZeroPoint);
}

TEST(TextArchive, NumbersParseLikeThePlatformAndMissingKeysAnswerDefaults)
{
    // Leading spaces are skipped and reading stops at the first character that cannot continue the
    // number, so "  -42abc" gives -42. A string with no number in it gives 0 and not the default,
    // since the key is present.
    auto d = parse("{ a = \"  -42abc\"; b = x; c = \"3.5e2\"; sub = { }; huge = \"-1e300\"; }");
    EXPECT_EQ(intForKey(*d, "a"), -42);
    EXPECT_EQ(intForKey(*d, "b", 9), 0);
    EXPECT_EQ(floatForKey(*d, "c"), 350.0f);
    // The value fits a double but not a float, so narrowing yields infinity; colour components
    // beyond the float range take the default instead.
    EXPECT_EQ(floatForKey(*d, "huge"), -INFINITY);
    EXPECT_EQ(intForKey(*d, "absent", 7), 7);
    EXPECT_EQ(doubleForKey(*d, "absent"), 0.0);
    // Something other than a leaf reads as absent.
    EXPECT_EQ(intForKey(*d, "sub", 7), 7);
    // The reverse case: a string where a sub-dictionary is expected also counts as absent.
    EXPECT_EQ(pointForKey(*d, "a", {1, 1}), (pf::Point{1, 1}));
}

TEST(TextArchive, EnumerationsByName)
{
    auto d = parse("{ known = centre; unknown = middle; }");
    EXPECT_EQ(enumForKey(*d, "known", Alignments), 1);
    // An absent key without a default answers 0, the first name, whereas an unknown name without a
    // default raises.
    EXPECT_EQ(enumForKey(*d, "absent", Alignments), 0);
    EXPECT_EQ(enumForKey(*d, "unknown", Alignments, 2), 2);
    EXPECT_EQ(enumForKey(*d, "absent", Alignments, 2), 2);
    try {
        enumForKey(*d, "unknown", Alignments);
        FAIL() << "an unknown name must raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::InvalidArgumentException);
        EXPECT_EQ(e.reason(), "StringArray does not contain enum named:middle");
    }
    auto out = archive();
    // Valid values here are 0 to 2. One on either side raises, and the dictionary must still be
    // empty afterwards.
    EXPECT_THROW(setEnum(*out, 3, "e", Alignments), pf::Exception);
    EXPECT_THROW(setEnum(*out, -1, "e", Alignments), pf::Exception);
    EXPECT_TRUE(out->isEmpty());
}

TEST(TextArchive, TheSharedEmptyDictionaryIsOneObject)
{
    // Compares addresses: each call must answer the same object, not just an equal one.
    EXPECT_EQ(&nilDictionary(), &nilDictionary());
    EXPECT_TRUE(nilDictionary().isEmpty());
    EXPECT_EQ(intForKey(nilDictionary(), "k", 3), 3);
    EXPECT_EQ(rectForKey(nilDictionary(), "k", pf::makeRect(1, 2, 3, 4)), pf::makeRect(1, 2, 3, 4));
}

TEST(TextArchive, CompactTextFollowsTheQuotingRules)
{
    struct Case {
        const char* name;
        const char* value;
        const char* compact;
    };
    const Case cases[] = {
        {"spaces inside quotes stay", "a b", "{k=\"a b\";}"},
        {"bare strings", "plain", "{k=plain;}"},
        {"escaped quote does not end the string", "say \"hi there\" now",
            "{k=\"say \\\"hi there\\\" now\";}"},
        {"escaped backslash ends before the quote", "a\\", "{k=\"a\\\\\";}"},
        {"escaped backslash then more text", "a\\ b", "{k=\"a\\\\ b\";}"},
        {"newline and tab are escaped", "x\ny\tz", "{k=\"x\\ny\\tz\";}"},
        {"empty string", "", "{k=\"\";}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = pf::Dictionary::make({{"k", pf::String::make(c.value)}});
        EXPECT_EQ(descriptionWithoutWhitespace(*d), c.compact);
        auto back = parse(descriptionWithoutWhitespace(*d));
        EXPECT_TRUE(back->isEqual(*d));
    }
}

TEST(TextArchive, CompactTextOfNestedValues)
{
    // "a\\" is followed by a space and a second quoted string: the space must go and the quote must
    // open a new string.
    auto d = pf::Dictionary::make({
        {"list", pf::Array::make({pf::String::make("a\\"), pf::String::make("b c")})},
        {"data", pf::Data::withString("\x01\x02\x03\x04\x05")},
        {"sub", pf::Dictionary::make({{"x y", pf::String::make("1")}})},
    });
    std::string compact = descriptionWithoutWhitespace(*d);
    // Five bytes become ten hex digits without a break, and the key x y is quoted like a value
    // because of its space.
    EXPECT_EQ(compact, "{data=<0102030405>;list=(\"a\\\\\",\"b c\");sub={\"x y\"=1;};}");
    EXPECT_TRUE(parse(compact)->isEqual(*d));
}

TEST(TextArchive, DataAnswersGeometry)
{
    // Four floats make 16 bytes in the machine's own layout. A point or size takes the first two,
    // a rect all four.
    const float values[] = {1.5f, -2, 3, 4};
    auto data = pf::Data::make(std::span(reinterpret_cast<const std::uint8_t*>(values), sizeof values));
    EXPECT_EQ(pointValue(*data), (pf::Point{1.5f, -2}));
    EXPECT_EQ(sizeValue(*data), (pf::Size{1.5f, -2}));
    EXPECT_EQ(rectValue(*data), pf::makeRect(1.5f, -2, 3, 4));
    // Seven bytes fall one short of two floats, so the answer is zero rather than a partial read.
    // Eight are enough for a point but not for a rect.
    auto shortData = pf::Data::withString("1234567");
    EXPECT_EQ(pointValue(*shortData), pf::ZeroPoint);
    EXPECT_EQ(rectValue(*pf::Data::withString("12345678")), pf::ZeroRect);
}

} // namespace
