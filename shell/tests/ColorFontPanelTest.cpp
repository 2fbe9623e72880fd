/*
 * Drives the shared font panel and font manager against a canvas that records what it is sent.
 * Giving the panel a font makes it show the colour of the first responder's selection in its well;
 * a picked colour is then held by the panel until the manager modifies the font through it, which
 * sends the change on to the first responder. Panel and manager are shared objects that outlive a
 * test, so a test that rewires the well has to put it back.
 */
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltShell/Registration.h>
#include <ZeltShell/ZAColorFontPanel.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Font.h>
#include <pf/Text.h>
#include <testsupport/ControlFixture.h>

namespace {

// The host sets the colour font panel up before the shared font manager is first used.
class ColorFontSetUp : public testing::Environment {
public:
    void SetUp() override { ZAColorFontManager::doSetUp(); }
};
// GoogleTest takes ownership of the environment and runs its SetUp before the first test. The
// variable exists so that the registration happens during static initialisation, ahead of main.
const auto* const setUp = testing::AddGlobalTestEnvironment(new ColorFontSetUp);

// A view that receives font changes: the colour of its selection, and what it was sent (when asked,
// also where one Set's edit begins and ends).
class Canvas final : public pf::View, public ZASelectionColor, public ZAFontPanelTarget {
public:
    PF_CLASS();
    bool acceptsFirstResponder() const override { return true; }

    // Wraps one whole Set: the colour and font messages are sent from inside apply, so a target
    // that did not call it would receive neither. The markers are optional so that other tests can
    // compare the bare list of messages.
    void applyFontPanel(const std::function<void()>& apply) override
    {
        if (notesEdits)
            received.push_back("edit begins");
        apply();
        if (notesEdits)
            received.push_back("edit ends");
    }

    // Answers a colour even when the selection is mixed and reports the mixture through the flag.
    // The colour may be null, which the revert test uses to show that the panel does not depend on
    // asking again.
    pf::Ref<pf::Color> selColorIsMultiple(bool& isMultiple) override
    {
        isMultiple = multiple;
        return color;
    }

    pf::Ref<pf::Color> color{pf::Color::calibratedRGB(1, 0, 0, 1)};
    bool multiple{false};
    bool notesEdits{false};
    std::vector<std::string> received;
};

pf::Class& Canvas::classObject()
{
    // The function-local static defines the class once, on the first call, with both handlers in
    // place before a caller can see it.
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("ColorFontTestCanvas", &pf::View::classObject());
        c.addMethod("changeFont:", [](pf::Object& receiver, pf::Object*, pf::Object*) {
            dynamic_cast<Canvas&>(receiver).received.push_back("changeFont:");
            return pf::Ref<pf::Object>();
        });
        c.addMethod("changeFontColor:", [](pf::Object& receiver, pf::Object* sender, pf::Object*) {
            auto& canvas = dynamic_cast<Canvas&>(receiver);
            // The message carries no colour, so the receiver asks the sender for it; the sender
            // must be non-null and answer "color". The description is recorded so that a test can
            // compare plain strings.
            pf::Ref<pf::Object> color = sender->perform("color");
            canvas.received.push_back("changeFontColor: " + color->description());
            return pf::Ref<pf::Object>();
        });
        return c;
    }();
    return defined;
}

class ColorFontPanelTest : public ControlTest {
protected:
    ColorFontPanelTest()
    {
        registerZeltShellClasses();
        // The panel finds its target through the first responder, so the canvas has to be in the
        // window and hold that place before a test sets a font.
        window->makeFirstResponder(&add(canvas));
    }

    // Casting to a reference throws if the shared manager is of another class, so a set-up that
    // came too late fails here at once.
    ZAColorFontManager& manager() { return dynamic_cast<ZAColorFontManager&>(pf::FontManager::shared()); }
    ZAColorFontPanel& panel() { return dynamic_cast<ZAColorFontPanel&>(pf::FontPanel::shared()); }
    ZITriColorWell& well() { return *panel().fontColorWell(); }
    // The user picks a colour in the well.
    void pick(pf::Color& color)
    {
        well().setColor(color);
        // Calls directly what the well's own action, setFontColorFrom:, would call on the panel.
        panel().setFontColorFrom(&well());
    }
    bool setEnabled() { return panel().setButton().isEnabled(); }

    pf::Ref<Canvas> canvas = pf::make<Canvas>();
    pf::Ref<pf::Font> font = pf::Font::named("Times-Roman", 12);
    pf::Ref<pf::Color> blue = pf::Color::calibratedRGB(0, 0, 1, 1);
};

TEST_F(ColorFontPanelTest, AMixedSelectionShowsBlackMarkedAndTakesThePickedColourBeforeTheFont)
{
    canvas->multiple = true;
    panel().setPanelFont(font.get(), false);
    // Stops the test here if there is no well, because well() dereferences this same pointer.
    ASSERT_NE(panel().fontColorWell(), nullptr);
    EXPECT_TRUE(well().isDisplayingMultiple());
    // The canvas answers red, but a mixed selection has no single colour, so the well shows black
    // with the multiple mark. Showing it does not count as a change.
    EXPECT_TRUE(well().color().isEqual(pf::Color::black()));
    EXPECT_FALSE(panel().colorChanged());

    pick(*blue);
    EXPECT_TRUE(panel().colorChanged());
    EXPECT_TRUE(setEnabled());
    manager().modifyFontViaPanel(&panel());
    // The comparison is of the whole list, so it fixes the order, colour before font, as well as
    // the content.
    EXPECT_EQ(canvas->received,
        (std::vector<std::string>{"changeFontColor: " + blue->description(), "changeFont:"}));
}

TEST_F(ColorFontPanelTest, OneSetIsOneEditOfATargetThatMakesOne)
{
    canvas->notesEdits = true;
    panel().setPanelFont(font.get(), false);
    pick(*blue);
    manager().modifyFontViaPanel(&panel());
    EXPECT_EQ(canvas->received,
        (std::vector<std::string>{
            "edit begins", "changeFontColor: " + blue->description(), "changeFont:", "edit ends"}));
}

TEST_F(ColorFontPanelTest, PickingTheSelectionsOwnColourSendsNoColour)
{
    panel().setPanelFont(font.get(), false);
    EXPECT_FALSE(well().isDisplayingMultiple());
    // A separate object with the same components as the canvas's red, so the panel has to compare
    // colours by value and not by identity.
    pick(*pf::Color::calibratedRGB(1, 0, 0, 1));
    EXPECT_FALSE(panel().colorChanged());
    manager().modifyFontViaPanel(&panel());
    EXPECT_EQ(canvas->received, std::vector<std::string>{"changeFont:"});
}

TEST_F(ColorFontPanelTest, RevertPutsBackTheSelectionsColourItKeptItself)
{
    canvas->multiple = true;
    panel().setPanelFont(font.get(), false);
    canvas->color = nullptr; // the panel keeps the colour it showed
    pick(*blue);
    panel().revert(nullptr);
    EXPECT_FALSE(panel().colorChanged());
    EXPECT_TRUE(well().isDisplayingMultiple());
    // The saved colour is the red the selection answered, not the black that stands for a mixed
    // selection in the well.
    EXPECT_TRUE(panel().savedColor()->isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1)));
}

TEST_F(ColorFontPanelTest, ShowingTheSelectionsColourSendsNoAction)
{
    canvas->multiple = true;
    canvas->color = &pf::Color::black();
    panel().setPanelFont(font.get(), false);
    well().setTarget(target.get());
    well().setAction("act:");
    // The colour stays black and just the mixed flag changes, so the well goes from marked black
    // to plain black. An action sent here would look to the panel like a pick by the user.
    canvas->multiple = false;
    panel().setPanelFont(font.get(), false);
    EXPECT_TRUE(target->received.empty());
    // The well belongs to the shared panel, so its usual target and action are restored for the
    // tests that follow.
    well().setTarget(&panel());
    well().setAction("setFontColorFrom:");
}

TEST_F(ColorFontPanelTest, ATargetWithoutColoursShowsPaleGreyAndGetsNone)
{
    pf::Ref plain = pf::make<pf::View>();
    add(plain);
    // Takes the canvas out of the first responder's place, so its red can no longer reach the
    // well.
    window->makeFirstResponder(nullptr);
    panel().setPanelFont(font.get(), false);
    EXPECT_TRUE(well().color().isEqual(pf::Color::lightGray()));
}

TEST_F(ColorFontPanelTest, ATextSelectionTakesThePickedColourAndFont)
{
    pf::Ref text = pf::Text::make({{0, 0}, {200, 100}});
    add(text);
    text->setString("red green blue");
    window->makeFirstResponder(text.get());
    // Characters 4 up to but not including 9 are "green". Index 4 below is therefore inside the
    // change and index 0, the "r" of "red", is outside it.
    text->setSelection(4, 9);
    panel().setPanelFont(font.get(), false);
    pick(*blue);
    panel().chooseFont(*pf::Font::named("Courier", 14));
    manager().modifyFontViaPanel(&panel());
    const pf::TextAttributes& green = text->contents().attributes().at(4);
    EXPECT_TRUE(green.color->isEqual(*blue));
    EXPECT_EQ(green.font->name(), "Courier");
    EXPECT_FALSE(text->contents().attributes().at(0).color->isEqual(*blue));
}

// A text being edited (a graphic's text in the field editor) keeps the panel in step with its
// selection: the well shows the colour of what is selected.
TEST_F(ColorFontPanelTest, ATextBeingEditedShowsTheColourOfItsSelection)
{
    // No font is set on the panel in this test: after this call the well has to follow the text's
    // own selection changes.
    panel();
    pf::Ref text = pf::Text::make({{0, 0}, {200, 100}});
    add(text);
    text->setString("red green blue");
    text->setSelection(4, 9);
    text->setSelColor(*blue);
    window->makeFirstResponder(text.get());
    // 5 to 7 lies inside the blue run from 4 to 9, so the selection has one colour. 0 to 3 is
    // "red", which still has the text's default colour.
    text->setSelection(5, 7);
    EXPECT_TRUE(well().color().isEqual(*blue)) << well().color().description();
    EXPECT_FALSE(well().isDisplayingMultiple());
    text->setSelection(0, 3);
    EXPECT_TRUE(well().color().isEqual(text->textColor())) << well().color().description();
    // A caret at 9 stands between the blue "n" at 8 and the uncoloured space at 9; it takes the
    // colour of the character before it.
    text->setSelection(9, 9);
    EXPECT_TRUE(well().color().isEqual(*blue)) << "a caret shows the colour it types";
}

} // namespace
