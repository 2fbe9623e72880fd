/*
 * Exercises free functions that send a message by selector name to array elements, copy
 * collections shallowly, move an element within an array, replace substrings, compare classes and
 * log an error. Counter is a runtime class defined here so that the message test has receivers
 * with a known selector. letters and joined turn short text into an array of one-character strings
 * and back, which lets the move cases be written as plain text.
 */
#include <ZeltBase/Additions.h>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Set.h>
#include <pf/String.h>

namespace {

class Counter : public pf::Object {
public:
    PF_CLASS();
    // A null argument adds 1, which is what a send without an argument amounts to.
    void bump(pf::String* by) { count += by ? by->intValue() : 1; }
    int count{0};
};

pf::Class& Counter::classObject()
{
    // The static is initialised once, so the class is defined and given its method a single time,
    // and later calls return the same reference.
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Counter>("AdditionsTestCounter", pf::Object::classObject());
        c.addMethod("bump:", &Counter::bump);
        return c;
    }();
    return defined;
}

std::string joined(const pf::Array& array)
{
    std::string text;
    for (const auto& element : array)
        text += element->description();
    return text;
}

pf::Ref<pf::MutableArray> letters(std::string_view text)
{
    auto array = pf::MutableArray::make();
    for (char c : text)
        array->addObject(pf::String::make(std::string(1, c)));
    return array;
}

TEST(Additions, PerformsOnElementsThatRespond)
{
    auto a = pf::make<Counter>(), b = pf::make<Counter>();
    auto array = pf::Array::make({a, pf::String::make("no"), b});
    // The string between the counters has no such method and must be skipped without ending the
    // walk. Each counter gets 2 here and 1 from the next call, hence 3.
    makeObjectsPerformIfPossible(*array, "bump:", pf::String::make("2").get());
    makeObjectsPerformIfPossible(*array, "bump:");
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(b->count, 3);
}

TEST(Additions, ShallowCopiesShareUnchangedCollections)
{
    auto immutable = pf::Array::make({pf::String::make("a")});
    EXPECT_EQ(shallowCopy(*immutable).get(), immutable.get());
    auto mutableArray = letters("ab");
    auto copy = shallowCopy(*mutableArray);
    EXPECT_NE(copy.get(), mutableArray.get());
    // The copy of a mutable array is immutable but holds the same element objects; the later
    // addObject shows that it has its own storage.
    EXPECT_FALSE(dynamic_cast<pf::MutableArray*>(copy.get()));
    EXPECT_EQ(copy->objectAtIndex(0), mutableArray->objectAtIndex(0));
    mutableArray->addObject(pf::String::make("c"));
    EXPECT_EQ(copy->count(), 2u);

    auto set = pf::Set::make({pf::String::make("x")});
    EXPECT_EQ(shallowCopy(*set).get(), set.get());
    auto mutableSet = pf::MutableSet::make({pf::String::make("x")});
    auto setCopy = shallowCopy(*mutableSet);
    EXPECT_NE(setCopy.get(), mutableSet.get());
    mutableSet->addObject(pf::String::make("y"));
    EXPECT_EQ(setCopy->count(), 1u);
}

TEST(Additions, MovesAnElementWithinAnArray)
{
    struct Case {
        const char* start;
        char moved;
        std::size_t index;
        const char* result;
    };
    // The index is the place the element has afterwards: moving 'a' to 2 in "abc" gives "bca". An
    // index equal to the count is accepted as the end, so 3 gives the same.
    const Case cases[] = {
        {"abc", 'a', 2, "bca"},
        {"abc", 'a', 3, "bca"},
        {"abc", 'c', 0, "cab"},
        {"abc", 'b', 1, "abc"},
        {"abc", 'b', 0, "bac"},
        {"a", 'a', 1, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.moved << " to " << c.index);
        auto array = letters(c.start);
        auto object = pf::String::make(std::string(1, c.moved));
        moveObject(*array, *object, c.index);
        EXPECT_EQ(joined(*array), c.result);
    }
    auto array = letters("abc");
    EXPECT_THROW(moveObject(*array, *pf::String::make("a"), 4), pf::Exception);
    EXPECT_THROW(moveObject(*array, *pf::String::make("z"), 0), pf::Exception);
    // Both refusals, an index past the count and an absent element, must leave the array as it
    // was.
    EXPECT_EQ(joined(*array), "abc");
}

TEST(Additions, ReplacesEverySubstring)
{
    struct Case {
        const char* text;
        const char* target;
        const char* replacement;
        const char* result;
    };
    // Matching runs left to right without overlap, so "aaa" with "aa" replaced by "b" gives "ba".
    // Inserted text is not searched again, and an empty target changes nothing.
    const Case cases[] = {
        {"banana", "a", "aa", "baanaanaa"},
        {"banana", "x", "y", "banana"},
        {"banana", "", "y", "banana"},
        {"banana", "an", "", "ba"},
        {"aaa", "aa", "b", "ba"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto string = pf::MutableString::make(c.text);
        replaceAllSubstrings(*string, c.target, c.replacement);
        EXPECT_EQ(string->str(), c.result);
    }
}

TEST(Additions, ClassKinshipAndLogging)
{
    EXPECT_TRUE(isClassKindOf(Counter::classObject(), Counter::classObject()));
    EXPECT_TRUE(isClassKindOf(Counter::classObject(), pf::Object::classObject()));
    EXPECT_FALSE(isClassKindOf(Counter::classObject(), pf::String::classObject()));

    pf::LogCapture log;
    error("%s went wrong %d times", "it", 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"it went wrong 2 times"}));
}

} // namespace
