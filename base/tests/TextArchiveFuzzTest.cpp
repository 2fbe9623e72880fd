/*
 * Feeds damaged archive texts through the property list parser and the typed getters. Both tests
 * start from the same three seed texts, one cutting them at each length and the other applying
 * random edits, and hand each result to check(). That parses the text, walks the dictionary with
 * readEverything(), then compacts it and compares the reparsed tree. The getters' answers are
 * ignored; what counts is which exceptions escape and that the walk finishes.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/PropertyList.h>
#include <random>
#include <string>

// Truncated and mutated archives must read as values and defaults or raise a platform exception;
// never crash, read past their end or overflow. The inputs are copied into buffers of their exact
// size so that the address sanitizer sees any read past them.
namespace {

constexpr std::array<std::string_view, 3> Names{"none", "some", "all"};

const std::array<std::string, 3>& corpus()
{
    static const std::array<std::string, 3> seeds = {
        "{bounds={h=36;w=72;x=-2.5;y=1.00000001490116119384765625;};color={a=1;b=0.5;colorSpace="
        "NSCalibratedRGBColorSpace;g=0;r=1;};flags=Y;highestID=2147483647;kind=some;name=\"a \\\"b\\\"\\\\\";"
        "font={fontName=Helvetica;fontSize=12;};point={x=1e38;y=-1e-45;};scale=\"1.5E+300\";size={h=nan;w="
        "inf;};}",
        "{\n    corners = (\n        1,\n        2\n    );\n    highestID = 12;\n    origin = {\n        x = "
        "3;\n"
        "    };\n    text = \"{\\\\rtf1 x}\";\n}",
        "{a={b={c={d=(1,{e=f;},<00ff>);};};};highestID=-5;kind=all;}",
    };
    return seeds;
}

// Every typed getter on every key, at every level.
void readEverything(const pf::Dictionary& dictionary, unsigned depth = 0)
{
    // Bounds the recursion: the top level is depth 0, so nine levels are read and a tenth is left
    // alone.
    if (depth > 8)
        return;
    for (const auto& entry : dictionary) {
        std::string_view key = entry.key;
        objectForKey(dictionary, key, nullptr);
        intForKey(dictionary, key, 1);
        floatForKey(dictionary, key, 1);
        doubleForKey(dictionary, key, 1);
        boolForKey(dictionary, key, true);
        // With a default, an unknown name must answer the default, so this call stands outside the
        // try; the form without one below may raise.
        enumForKey(dictionary, key, Names, 1);
        try {
            enumForKey(dictionary, key, Names);
        } catch (const pf::Exception& e) {
            // A failed assertion returns from this call only, so outer levels of the recursion
            // carry on; the tests notice it through HasFatalFailure().
            ASSERT_EQ(e.name(), pf::InvalidArgumentException);
        }
        pointForKey(dictionary, key, {1, 2});
        sizeForKey(dictionary, key, {1, 2});
        rectForKey(dictionary, key, pf::makeRect(1, 2, 3, 4));
        colorForKey(dictionary, key);
        colorForKey(dictionary, key, nullptr);
        fontForKey(dictionary, key, nullptr);
        // Only dictionaries held directly as values are walked; one inside an array, such as
        // {e=f;} in the third seed, is not.
        if (auto* sub = dynamic_cast<const pf::Dictionary*>(entry.value.get()))
            readEverything(*sub, depth + 1);
    }
    descriptionWithoutWhitespace(dictionary);
    auto identifier = ZGObjectIdentifier::objectIdentifierWithDictionary(dictionary);
    auto object = pf::make<ZGObject>();
    try {
        identifier->tagObject(*object);
    } catch (const pf::Exception& e) {
        ASSERT_EQ(e.name(), pf::RangeException);
    }
}

void check(std::string_view input)
{
    auto buffer = std::make_unique<char[]>(input.size());
    std::copy(input.begin(), input.end(), buffer.get());
    pf::Ref<pf::Object> read;
    try {
        read = pf::propertyListFromText(std::string_view(buffer.get(), input.size()));
    } catch (const pf::Exception& e) {
        // A refused text is a good outcome as long as the exception is a parse error.
        ASSERT_EQ(e.name(), pf::ParseErrorException) << e.reason();
        return;
    }
    auto* dictionary = dynamic_cast<pf::Dictionary*>(read.get());
    if (!dictionary)
        return;
    readEverything(*dictionary);
    // Whatever was read compacts to text that reads back as the same tree.
    auto again = pf::propertyListFromText(descriptionWithoutWhitespace(*dictionary));
    ASSERT_TRUE(again->isEqual(*dictionary));
}

TEST(TextArchiveFuzz, EveryTruncationOfTheCorpus)
{
    for (const auto& seed : corpus()) {
        // The bound is inclusive, so both the empty text and the whole seed are tried.
        for (std::size_t length = 0; length <= seed.size(); ++length) {
            SCOPED_TRACE(seed.substr(0, length));
            check(std::string_view(seed).substr(0, length));
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(TextArchiveFuzz, RandomMutationsOfTheCorpus)
{
    static constexpr std::string_view Alphabet = "{}()<>;=,\"\\ \n/*YN0123456789.-+eExyzwh";
    // The fixed seed repeats the same inputs on each run; as one generator serves all seeds,
    // changing an earlier seed alters the later mutations.
    std::mt19937 random(20240613);
    for (const auto& seed : corpus()) {
        for (int round = 0; round < 1500; ++round) {
            std::string text = seed;
            int edits = 1 + static_cast<int>(random() % 4);
            // Erasing can empty the text, and the modulo below would then divide by zero.
            for (int i = 0; i < edits && !text.empty(); ++i) {
                std::size_t at = random() % text.size();
                char c = Alphabet[random() % Alphabet.size()];
                switch (random() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(at, 1, c);
                    break;
                default:
                    // The count may run past the end; erase() stops there, so at the last
                    // character a count of 8 removes one.
                    text.erase(at, 1 + random() % 8);
                }
            }
            SCOPED_TRACE(text);
            check(text);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
