/*
 * Pins down the text form of property lists in both directions. The early tests compare the
 * writer's output for sample() and for single strings byte by byte, then read it back and compare
 * trees with isEqual. Later ones give the reader loose, repeated, malformed and too deeply nested
 * input and check the exceptions. The last two cover the strings-file form, which has no outer
 * braces, and reading and writing on disk, where a damaged file is logged and gives a null result
 * instead of raising.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <unistd.h>

namespace {

// Takes a C string, so the text ends at the first zero byte. A value with a zero byte inside has
// to go to pf::String::make as a std::string with its length.
pf::Ref<pf::Object> str(const char* text)
{
    return pf::String::make(text);
}

// Keys are given out of order so that sorting on output shows, and the values cover each quoting
// case: plain, empty, escaped, control bytes and UTF-8, besides nested containers and data.
pf::Ref<pf::Dictionary> sample()
{
    auto bounds = pf::MutableDictionary::make({{"x", str("10")}, {"y", str("-2.5")}, {"w", str("72")}});
    return pf::Dictionary::make({
        {"type", str("symbol")},
        {"bounds", bounds},
        {"text", str("a \"quoted\" line\nand a tab\t\\ end")},
        {"name", str("")},
        {"corners", pf::Array::make({str("1"), pf::Array::make(), pf::Dictionary::make()})},
        {"icon", pf::Data::make(std::vector<std::uint8_t>{0, 1, 0xfe, 0xff, 0x10})},
        {"controls", str(std::string("\x01\x1f\x7f", 3).c_str())},
        {"unicode", str("caf\xc3\xa9")},
    });
}

TEST(PropertyList, WritesSortedKeysWithTheQuotingRules)
{
    // Control bytes come out as three octal digits, so 0x1f becomes \037, while the UTF-8 bytes of
    // the last value pass unchanged. Data is written in groups of four bytes, which leaves the
    // fifth byte, 10, on its own. Empty containers stay on one line.
    EXPECT_EQ(pf::propertyListText(*sample()),
        "{\n"
        "    bounds = {\n"
        "        w = 72;\n"
        "        x = 10;\n"
        "        y = -2.5;\n"
        "    };\n"
        "    controls = \"\\001\\037\\177\";\n"
        "    corners = (\n"
        "        1,\n"
        "        (),\n"
        "        {}\n"
        "    );\n"
        "    icon = <0001feff 10>;\n"
        "    name = \"\";\n"
        "    text = \"a \\\"quoted\\\" line\\nand a tab\\t\\\\ end\";\n"
        "    type = symbol;\n"
        "    unicode = \"caf\xc3\xa9\";\n"
        "}");
}

TEST(PropertyList, BareAndQuotedStrings)
{
    struct Case {
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"Helvetica", "Helvetica"},
        {"/tmp/a.draw", "/tmp/a.draw"},
        {"$x_y:z-1", "$x_y:z-1"},
        {"two words", "\"two words\""},
        {"1e+10", "\"1e+10\""},
        {"//server", "\"//server\""},
        {"/*", "\"/*\""},
        {"a;b", "\"a;b\""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(pf::propertyListText(*str(c.value)), c.text);
        EXPECT_TRUE(pf::propertyListFromText(c.text)->isEqual(*str(c.value))) << c.text;
    }
}

TEST(PropertyList, RoundTripIsExact)
{
    auto text = pf::propertyListText(*sample());
    auto read = pf::propertyListFromText(text);
    EXPECT_TRUE(read->isEqual(*sample()));
    EXPECT_EQ(pf::propertyListText(*read), text);
    // The reader hands back a mutable dictionary although sample() makes a plain one; isEqual
    // above does not mind the difference.
    EXPECT_NE(pf::dynamicCast<pf::MutableDictionary>(read), nullptr);
}

TEST(PropertyList, NumbersAndOtherObjectsWriteTheirRepresentation)
{
    auto dictionary = pf::Dictionary::make({{"uniqueID", pf::Number::withInt(12)},
        {"scale", pf::Number::withDouble(0.5)}, {"neg", pf::Number::withInt(-3)}});
    EXPECT_EQ(dictionary->description(), "{\n    neg = -3;\n    scale = 0.5;\n    uniqueID = 12;\n}");
    // Number objects do not survive as numbers: 12 is written bare and comes back as a String,
    // whose intValue is 12 again.
    auto read = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(dictionary->description()));
    EXPECT_EQ(read->objectForKeyAs<pf::String>("uniqueID")->intValue(), 12);
}

TEST(PropertyList, ReadsCommentsWhitespaceAndLooseForms)
{
    // The loose forms are a comma after the last array element, hex digits in both cases, missing
    // blanks around = and comments between tokens.
    auto read = pf::propertyListFromText(
        "// header\n{ a = /* inline */ (x, \"y\", <0A 0b>,); b=c;d = {};\n}\n// end");
    auto dictionary = pf::dynamicCast<pf::Dictionary>(read);
    ASSERT_NE(dictionary, nullptr);
    auto* array = dictionary->objectForKeyAs<pf::Array>("a");
    ASSERT_NE(array, nullptr);
    // The trailing comma adds no fourth element.
    EXPECT_EQ(array->count(), 3u);
    EXPECT_TRUE(array->objectAtIndex(2)->isEqual(*pf::Data::make(std::vector<std::uint8_t>{10, 11})));
    EXPECT_EQ(dictionary->objectForKey("b")->description(), "c");
    // Octal 101 is 65, the letter A; \0 with no more digits is a zero byte; an unknown escape such
    // as \x yields the letter itself. The expected string gives its length because of that zero
    // byte.
    EXPECT_TRUE(
        pf::propertyListFromText("\"\\101\\0\\x\"")->isEqual(*pf::String::make(std::string("A\0x", 3))));
    // The reader is looser than the writer here: it accepts 1e+10 without the quotes the writer
    // would add.
    EXPECT_TRUE(pf::propertyListFromText("1e+10")->isEqual(*str("1e+10")));
}

TEST(PropertyList, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue)
{
    // Small dictionaries are searched in order, large ones through an index: both sizes.
    for (int count : {3, 20}) {
        std::string text = "{ k = first; ";
        for (int i = 0; i < count; ++i)
            text += "key" + std::to_string(i) + " = v" + std::to_string(i) + "; ";
        text += "k = last; }";
        SCOPED_TRACE(text);
        auto read = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
        ASSERT_NE(read, nullptr);
        // The two entries for k count once, so 3 numbered keys give 4 entries and 20 give 21.
        EXPECT_EQ(read->count(), static_cast<std::size_t>(count) + 1);
        EXPECT_EQ(read->entries().front().key, "k");
        EXPECT_EQ(read->objectForKey("k")->description(), "last");
        EXPECT_EQ(read->objectForKey("key" + std::to_string(count - 1))->description(),
            "v" + std::to_string(count - 1));
        // Cutting off the outer braces turns the same text into the strings-file form, which must
        // treat the repeated key alike.
        auto strings = pf::dictionaryFromStringsFileText(text.substr(1, text.size() - 2));
        EXPECT_TRUE(strings->isEqual(*read));
    }
}

TEST(PropertyList, MalformedTextRaisesNamingTheLine)
{
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"", 1},
        {"{ a = b }", 1},
        {"{\n a = b;\n c = ;\n}", 3},
        {"(a,\n b\n c)", 3},
        {"{ a = b;", 1},
        {"\"open", 1},
        {"\"escape at end\\", 1},
        {"<0a1>", 1},
        {"<0g>", 1},
        {"{\n (a) = b; }", 2},
        {"a b", 1},
        {"/* never closed", 1},
        {"\n\n\"\\777\"", 3},
        {"{ a = b; } }", 1},
        {"#", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            pf::propertyListFromText(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), pf::ParseErrorException);
            EXPECT_TRUE(
                e.reason().starts_with("Property list parse error on line " + std::to_string(c.line) + ":"))
                << e.reason();
        }
    }
}

// Arrays nested `depth` levels deep, alternating with dictionaries, around one string.
pf::Ref<pf::Object> nested(unsigned depth)
{
    pf::Ref<pf::Object> inner = str("leaf");
    // Level 0 is an array, so nested(2) is a dictionary whose k holds an array with the leaf. The
    // cast gives both branches of the conditional one common type.
    for (unsigned level = 0; level < depth; ++level)
        inner = level % 2 ? pf::Ref<pf::Object>(pf::Dictionary::make({{"k", inner}}))
                          : pf::Array::make({inner});
    return inner;
}

TEST(PropertyList, DeepNestingIsRefusedNotOverflowed)
{
    std::string deep(100000, '(');
    EXPECT_THROW(pf::propertyListFromText(deep), pf::Exception);
    auto array = pf::MutableArray::make();
    // An array that contains itself has no end, so only the depth limit can stop the writer.
    array->addObject(array);
    EXPECT_THROW(pf::propertyListText(*array), pf::Exception);
    // Emptying the array breaks its cycle, which references alone would never release.
    array->removeAllObjects();
}

// Whatever the writer writes, the reader reads: both stop at the same depth.
TEST(PropertyList, WriterAndReaderShareOneDepthLimit)
{
    auto deepest = nested(pf::PropertyListMaximumDepth);
    EXPECT_TRUE(pf::propertyListFromText(pf::propertyListText(*deepest))->isEqual(*deepest));

    auto deeper = nested(pf::PropertyListMaximumDepth + 1);
    try {
        pf::propertyListText(*deeper);
        ADD_FAILURE() << "written";
    } catch (const pf::Exception& error) {
        EXPECT_EQ(error.name(), pf::InvalidArgumentException);
        // The message spells out the limit, so a change of PropertyListMaximumDepth needs a change
        // here too.
        EXPECT_NE(error.reason().find("512 levels"), std::string::npos) << error.reason();
    }
    // The brackets balance, so depth is the only reason left to refuse this text.
    std::string text = std::string(pf::PropertyListMaximumDepth + 1, '(')
        + std::string(pf::PropertyListMaximumDepth + 1, ')');
    EXPECT_THROW(pf::propertyListFromText(text), pf::Exception);
}

TEST(PropertyList, StringsFileForm)
{
    auto dictionary
        = pf::Dictionary::make({{"selectionArray", pf::Array::make({str("a b")})}, {"k", str("v")}});
    auto text = pf::stringsFileText(*dictionary);
    // Top-level entries are sorted and stand without indentation, each ending in a semicolon and a
    // newline.
    EXPECT_EQ(text, "k = v;\nselectionArray = (\n    \"a b\"\n);\n");
    EXPECT_TRUE(pf::dictionaryFromStringsFileText(text)->isEqual(*dictionary));
    EXPECT_EQ(pf::dictionaryFromStringsFileText("  // nothing\n")->count(), 0u);
    // The last entry needs its semicolon as well.
    EXPECT_THROW(pf::dictionaryFromStringsFileText("principalClass = X"), pf::Exception);
}

TEST(PropertyList, Files)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that overlap out of each other's directory.
    fs::path directory = fs::temp_directory_path() / ("pf-plist-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    std::string path = (directory / "Document.dictionary").string();
    // The second pass writes over the file left by the first, so atomic writing is tested as a
    // replacement.
    for (bool atomically : {false, true}) {
        ASSERT_TRUE(pf::writeTextFile(path, sample()->description(), atomically));
        auto read = pf::dictionaryWithContentsOfFile(path);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isEqual(*sample()));
    }
    // One entry in the directory means the atomic write left no temporary file beside the
    // document.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
    struct {
        const char* contents;
        const char* logged;
    } unreadable[] = {{"(not, a, dictionary)", "holds no dictionary"},
        {"{ broken", "is damaged: Property list parse error on line 1"}};
    for (const auto& each : unreadable) {
        ASSERT_TRUE(pf::writeTextFile(path, each.contents, true));
        // The capture starts after the write, so the single line expected below can only come from
        // reading.
        pf::LogCapture log;
        EXPECT_FALSE(pf::dictionaryWithContentsOfFile(path));
        ASSERT_EQ(log.lines().size(), 1u) << each.contents;
        EXPECT_NE(log.lines()[0].find(each.logged), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
    }
    {
        pf::LogCapture log;
        EXPECT_FALSE(pf::dictionaryWithContentsOfFile((directory / "missing").string()));
        EXPECT_TRUE(log.lines().empty()) << "a missing file is no damage";
    }
    EXPECT_FALSE(pf::readTextFile(directory.string()));
    // Writing does not create missing parent directories; it reports failure through its result.
    EXPECT_FALSE(pf::writeTextFile((directory / "no/such/dir").string(), "x", true));
    fs::remove_all(directory);
}

} // namespace
