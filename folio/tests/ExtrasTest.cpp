/*
 * Exercises the free helper functions for text views and arrays. The text tests drive the
 * fixture's shared text object through edits, a rich text round trip and the switch between
 * editable and uneditable. The array test checks neighbour lookup, then sends a message through an
 * array of mixed objects, using a small class registered at run time to record what arrives.
 */
#include <ZeltFolio/ZDExtras.h>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <testsupport/TextFixture.h>

namespace {

class ExtrasTextTest : public TextTest { };

TEST_F(ExtrasTextTest, SelectionEditsLeaveTheExpectedTextAndSelection)
{
    struct Case {
        const char* what;
        std::function<void(pf::Text&)> edit;
        std::string text;
        std::pair<long, long> selection;
    };
    // Each edit starts from "abcde" with "bc" selected, and selections are start and end offsets.
    // The range passed to replaceSelAndSelectRange counts from the inserted text: 1 to 2 within
    // "XYZ", inserted at 1, becomes {2, 3}.
    const std::vector<Case> cases{
        {"add after", [](pf::Text& t) { addAfterSel(t, "XY"); }, "abcXYde", {5, 5}},
        {"replace, select range", [](pf::Text& t) { replaceSelAndSelectRange(t, "XYZ", 1, 2); }, "aXYZde",
            {2, 3}},
        {"replace, select inserted", [](pf::Text& t) { replaceSelAndSelect(t, "XYZ"); }, "aXYZde", {1, 4}},
        {"append", [](pf::Text& t) { appendText(t, "!"); }, "abcde!", {6, 6}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        text->setString("abcde");
        text->setSelection(1, 3);
        EXPECT_EQ(selectionLength(*text), 2);
        each.edit(*text);
        EXPECT_EQ(text->string(), each.text);
        EXPECT_EQ(text->selection(), each.selection);
    }
}

TEST_F(ExtrasTextTest, AppendingToAnEmptyTextStartsAtZeroAndRichTextRoundTrips)
{
    appendText(*text, "first");
    EXPECT_EQ(text->string(), "first");
    std::string rtf = writeRichString(*text);
    // Emptying the text first means the final check can only pass if rtf itself carries "first".
    readRichBuffer(*text, "");
    EXPECT_EQ(text->string(), "");
    readRichBuffer(*text, rtf);
    EXPECT_EQ(text->string(), "first");

    // Making the text uneditable also clears it, so the "first" read back above is gone.
    makeUneditable(*text);
    EXPECT_EQ(text->string(), "");
    EXPECT_FALSE(text->isEditable());
    EXPECT_TRUE(text->backgroundColor().isEqual(pf::Color::lightGray()));
    makeEditable(*text);
    EXPECT_TRUE(text->isEditable());
}

// Records the calls it answers.
class Listener : public pf::Object {
public:
    PF_CLASS();
    // The cast is unchecked, so senders must pass a pf::String. The characters are copied, so the
    // word may die after the call.
    void hear(pf::Object* word) { heard.push_back(static_cast<pf::String*>(word)->str()); }
    std::vector<std::string> heard;
};

pf::Class& Listener::classObject()
{
    // The static runs the lambda once, so the class is defined and given its method on the first
    // call only.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<Listener>("ExtrasListener", pf::Object::classObject());
        c.addMethod("hear:", &Listener::hear);
        return c;
    }();
    return defined;
}

TEST(ExtrasArrayTest, NeighboursAndMessagesFollowTheArrayOrder)
{
    pf::Ref<pf::String> a = pf::String::make("a"), b = pf::String::make("b"), c = pf::String::make("c");
    pf::Ref<pf::Array> letters = pf::Array::make({a, b, c});
    EXPECT_EQ(firstObject(*letters), a.get());
    EXPECT_EQ(firstObject(*pf::Array::make()), nullptr);
    // A separately made "a" must find the element.
    EXPECT_EQ(objectAfter(*letters, *pf::String::make("a")), b.get());
    EXPECT_EQ(objectAfter(*letters, *c), nullptr);
    EXPECT_EQ(objectBefore(*letters, *b), a.get());
    EXPECT_EQ(objectBefore(*letters, *a), nullptr);
    // Null means either no neighbour or not in the array.
    EXPECT_EQ(objectBefore(*letters, *pf::String::make("z")), nullptr);

    pf::Ref<Listener> first = pf::make<Listener>(), second = pf::make<Listener>();
    pf::Ref<pf::Array> mixed = pf::Array::make({first, a, second});
    // The string between the listeners has to be skipped without stopping delivery to the second.
    makeObjectsPerformIfPossible(*mixed, pf::Selector("hear:"), pf::String::make("hi").get());
    EXPECT_EQ(first->heard, std::vector<std::string>{"hi"});
    EXPECT_EQ(second->heard, std::vector<std::string>{"hi"});

    EXPECT_TRUE(containsSameClasses(*letters, *pf::Array::make({c, b, a})));
    // Same class throughout, but two elements against three.
    EXPECT_FALSE(containsSameClasses(*letters, *pf::Array::make({c, b})));
    EXPECT_FALSE(containsSameClasses(*mixed, *letters));
}

} // namespace
