/*
 * Checks when a text passes its selection's font on to the shared font manager: on becoming first
 * responder, and after selection changes, typing and font changes while it stays so. Each test
 * plants a marker font with mark(), acts on the text and reads the manager back through
 * selected(). The manager is shared by the whole process, so the fixture saves its state and
 * restores it on destruction.
 */
#include <pf/FontManager.h>
#include <testsupport/TextFixture.h>

namespace {

using pf::FontManager;

// "one two" with "one" in Times 18, the rest in Helvetica 12; the font manager's selection is put
// back afterwards.
class TextFontManagerTest : public TextTest {
protected:
    TextFontManagerTest()
    {
        text->setString("one two");
        text->setSelection(0, 3);
        text->setSelFont(times18());
    }
    ~TextFontManagerTest() override { FontManager::shared().setSelectedFont(saved.get(), savedMultiple); }

    static pf::Font& times18() { return *pf::Font::named("Times-Roman", 18); }
    static std::string selected()
    {
        FontManager& manager = FontManager::shared();
        return manager.selectedFont()->description() + (manager.isMultiple() ? ", multiple" : "");
    }
    // Courier 10 is used by no run of the text, so reading it back means that nothing was told
    // since.
    static void mark() { FontManager::shared().setSelectedFont(pf::Font::named("Courier", 10).get(), false); }

    pf::Ref<pf::Font> saved{FontManager::shared().selectedFont()};
    bool savedMultiple{FontManager::shared().isMultiple()};
};

TEST_F(TextFontManagerTest, BecomingFirstResponderTellsTheSelectedFont)
{
    mark();
    text->setSelection(0, 2);
    EXPECT_EQ(selected(), "Courier 10 pt.") << "a text that is not first responder keeps quiet";
    inWindow();
    EXPECT_EQ(selected(), "Times-Roman 18 pt.");
}

TEST_F(TextFontManagerTest, TheFirstRespondersSelectionKeepsTheFontManagerInStep)
{
    inWindow();
    struct Case {
        long start;
        long end;
        const char* expected;
    };
    // A mixed range gives the font of its first character: 2 to 5 starts at the "e" of "one", so
    // Times with multiple set.
    for (auto [start, end, expected] : {Case{4, 7, "Helvetica 12 pt."}, Case{0, 3, "Times-Roman 18 pt."},
             Case{2, 5, "Times-Roman 18 pt., multiple"}, Case{5, 5, "Helvetica 12 pt."},
             Case{2, 2, "Times-Roman 18 pt."}}) {
        mark();
        text->setSelection(start, end);
        EXPECT_EQ(selected(), expected) << start << "-" << end;
    }
    mark();
    type("x");
    EXPECT_EQ(selected(), "Times-Roman 18 pt.") << "typing moves the caret";

    window->makeFirstResponder(nullptr);
    mark();
    text->setSelection(4, 7);
    EXPECT_EQ(selected(), "Courier 10 pt.") << "no longer first responder";
}

TEST_F(TextFontManagerTest, AFormatActionTellsTheNewFontWithoutMovingTheSelection)
{
    inWindow();
    text->setSelection(0, 7);
    mark();
    text->setSelFontSize(24);
    // Only the size changed, so Times and Helvetica still differ; one family for all ends the
    // multiple state.
    EXPECT_EQ(selected(), "Times-Roman 24 pt., multiple");
    text->setSelFontFamily("Courier");
    EXPECT_EQ(selected(), "Courier 24 pt.");
}

} // namespace
