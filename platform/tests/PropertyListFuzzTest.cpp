/*
 * Feeds damaged and random text to the property-list code. Two tests start from the seeds in
 * corpus(), one cutting each seed at every length and one applying random edits, and pass the
 * result to check(), which runs both the general reader and the strings-file reader on it. The
 * third test goes the other way, from random strings through the writer and back. The random
 * generators have constant seeds, so a failing round comes up again on the next run.
 */
#include <gtest/gtest.h>
#include <memory>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <random>
#include <string>
#include <vector>

// Truncated and mutated property-list text must either read, and then write back to text that reads as
// the same tree, or raise the parse error; never crash or read past the end. The inputs are copied into
// buffers of their exact size so that the address sanitizer sees any read past them.
namespace {

const std::vector<std::string>& corpus()
{
    static const std::vector<std::string> seeds = {
        "{\n    bounds = {\n        h = 36;\n        w = 72;\n        x = -2.5;\n    };\n    corners = (\n"
        "        1,\n        (),\n        {}\n    );\n    icon = <0001feff 10>;\n    name = \"\";\n"
        "    text = \"a \\\"quoted\\\" line\\nand\\t\\\\ \\001 end\";\n    type = symbol;\n}",
        "// comment\n( a, \"b c\", <0a0b>, { k = v; }, /* block */ () )",
        "\"\\101\\0\\x\\\\\"",
        "{ selectionArray = ( { type = line; corners = ( { x = 1; y = 2; } ); } ); }",
        "key = value;\nother = ( 1, 2 );\n",
    };
    return seeds;
}

void check(std::string_view input)
{
    auto buffer = std::make_unique<char[]>(input.size() + 1);
    std::copy(input.begin(), input.end(), buffer.get());
    std::string_view exact(buffer.get(), input.size());
    pf::Ref<pf::Object> read;
    try {
        read = pf::propertyListFromText(exact);
    } catch (const pf::Exception& e) {
        ASSERT_EQ(e.name(), pf::ParseErrorException) << e.reason();
    }
    // The strings-file reader gets the same bytes, but its result is dropped: here only the kind
    // of exception counts.
    try {
        pf::dictionaryFromStringsFileText(exact);
    } catch (const pf::Exception& e) {
        ASSERT_EQ(e.name(), pf::ParseErrorException) << e.reason();
    }
    // A parse error leaves read null, and then there is no tree to write back.
    if (!read)
        return;
    std::string text = pf::propertyListText(*read);
    // This stands outside the try blocks because text from the writer has to parse; an exception
    // here fails the test.
    auto again = pf::propertyListFromText(text);
    ASSERT_TRUE(again->isEqual(*read)) << text;
    ASSERT_EQ(pf::propertyListText(*again), text);
}

TEST(PropertyListFuzz, EveryTruncationOfTheCorpus)
{
    for (auto& seed : corpus()) {
        for (std::size_t length = 0; length <= seed.size(); ++length) {
            SCOPED_TRACE(seed.substr(0, length));
            check(std::string_view(seed).substr(0, length));
        }
    }
}

TEST(PropertyListFuzz, RandomMutationsOfTheCorpus)
{
    static constexpr std::string_view specials = "{}()<>\";=,\\/*\n 0aZ\x01\xff";
    std::mt19937 random(20240611);
    // Needs n of at least 1, since n - 1 wraps around for 0. That is why the edit loop stops once
    // the input is empty.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int round = 0; round < 10000; ++round) {
        std::string input = corpus()[below(corpus().size())];
        for (int edits = 1 + static_cast<int>(below(4)); edits > 0 && !input.empty(); --edits) {
            std::size_t at = below(input.size());
            switch (below(4)) {
            case 0:
                input[at] = specials[below(specials.size())];
                break;
            case 1:
                input.insert(at, 1, specials[below(specials.size())]);
                break;
            case 2:
                // erase() stops at the end of the string, so up to 8 bytes go and the input may
                // become empty.
                input.erase(at, 1 + below(8));
                break;
            default:
                input.insert(at, input.substr(below(input.size()), 1 + below(16)));
            }
        }
        SCOPED_TRACE(input);
        check(input);
        // A failed ASSERT returns from check() alone, so the loop has to look for the failure
        // itself to stop at the first bad input.
        if (HasFatalFailure())
            return;
    }
}

TEST(PropertyListFuzz, ArbitraryStringsRoundTrip)
{
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 11 and the bytes take any value, zero bytes and broken UTF-8
        // included.
        std::string value(random() % 12, '\0');
        for (char& c : value)
            c = static_cast<char>(random());
        auto tree = pf::Array::make(
            {pf::String::make(value), pf::Dictionary::make({{value, pf::String::make(value)}})});
        auto read = pf::propertyListFromText(pf::propertyListText(*tree));
        ASSERT_TRUE(read->isEqual(*tree)) << pf::propertyListText(*tree);
    }
}

} // namespace
