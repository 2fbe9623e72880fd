/*
 * Drives the shared font panel and font manager against a text in a window, and reads back the
 * fonts that the text's runs end up with. A choice made in the panel waits there until it is set;
 * it then goes out as changeFont: along the responder chain, and the text applies it to its
 * selection. News of the selected font travels the other way, from the manager to the panel. Both
 * objects outlive a single test, so the fixture puts the manager back to a known state, and tests
 * undo what they disable or show.
 */
#include <pf/Button.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>
#include <pf/PopUp.h>
#include <pf/Text.h>
#include <pf/TextField.h>
#include <testsupport/ControlFixture.h>

namespace {

using pf::FontManager;
using pf::FontPanel;

// The name and size must be ones Font::named can serve, since its result is dereferenced. Equal
// names and sizes give the same object, so tests may compare addresses.
pf::Font& font(std::string_view name, float size)
{
    return *pf::Font::named(name, size);
}

// A text in the window as its first responder, holding "one two" in Helvetica 12.
class FontPanelTest : public ControlTest {
protected:
    FontPanelTest()
    {
        FontManager& manager = FontManager::shared();
        // A pending change, a disabled state or a selection left by an earlier test would
        // otherwise show here. Selecting Helvetica 12 also makes the panel drop a choice still
        // waiting in it.
        manager.setPendingChange({});
        manager.setEnabled(true);
        manager.setSelectedFont(&font("Helvetica", 12), false);
        text = pf::Text::make({{0, 0}, {200, 100}});
        text->setFont(font("Helvetica", 12));
        text->setString("one two");
        add(text);
        // changeFont: starts at the first responder, so the text has to be that for the panel to
        // reach it.
        window->makeFirstResponder(text.get());
    }

    std::string fontOf(std::size_t position) const
    {
        const pf::Font& f = *text->contents().attributes().runs().at(runIndex(position)).value.font;
        return f.description();
    }
    // Adds up run lengths until the position falls inside a run. With runs of 4 and 3 characters,
    // position 4 is not below 4, so the start moves to 4 and run 1 is the answer. A position past
    // the end gives the last run; there must be at least one run.
    std::size_t runIndex(std::size_t position) const
    {
        std::size_t start = 0;
        const auto& runs = text->contents().attributes().runs();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (position < start + runs[i].length)
                return i;
            start += runs[i].length;
        }
        return runs.size() - 1;
    }

    pf::Ref<pf::Text> text;
};

TEST_F(FontPanelTest, ConversionsFollowTheFamiliesFaces)
{
    FontManager& manager = FontManager::shared();
    struct Case {
        pf::FontTraitMask trait;
        const char* from;
        const char* to;
    } cases[] = {
        {pf::ItalicFontMask, "Helvetica", "Helvetica-Oblique"},
        {pf::BoldFontMask, "Times-Roman", "Times-Bold"},
        {pf::ItalicFontMask, "Times-Bold", "Times-BoldItalic"},
        {pf::UnboldFontMask, "Courier-Bold", "Courier"},
    };
    // The traits a font already has are kept: Times-Bold made italic becomes Times-BoldItalic. The
    // slanted face goes by the family's own name for it, Oblique in Helvetica and Italic in Times.
    for (const auto& c : cases)
        EXPECT_EQ(manager.convertFont(font(c.from, 12), c.trait)->name(), c.to) << c.from;
    EXPECT_EQ(manager.convertFontToFamily(font("Helvetica-Bold", 12), "Times")->name(), "Times-Bold");
    EXPECT_EQ(manager.convertFontToSize(font("Helvetica", 12), 18)->pointSize(), 18);
}

TEST_F(FontPanelTest, ThePanelsChoiceReachesTheFirstResponderAsChangeFont)
{
    FontPanel& panel = FontPanel::shared();
    EXPECT_EQ(&panel, FontManager::shared().fontPanel(false));
    EXPECT_EQ(panel.panelFont(), &font("Helvetica", 12)) << "the panel shows the selected font";
    EXPECT_FALSE(panel.setButton().isEnabled()) << "nothing chosen yet";
    EXPECT_EQ(window->contentView()->viewWithTag(pf::FontPanelSetButtonTag), nullptr);
    EXPECT_EQ(panel.contentView()->viewWithTag(pf::FontPanelSetButtonTag), &panel.setButton());

    // Only "two" is selected, so the run at 0 must stay Helvetica 12 while the one at 4 changes.
    // The two choices add up: the size of 18 is laid over the Times-Roman chosen before it.
    text->setSelection(4, 7);
    panel.chooseFont(font("Times-Roman", 12));
    panel.chooseSize(18);
    EXPECT_TRUE(panel.setButton().isEnabled());
    panel.setButton().performClick(nullptr);
    EXPECT_EQ(fontOf(0), "Helvetica 12 pt.");
    EXPECT_EQ(fontOf(4), "Times-Roman 18 pt.");

    FontManager::shared().setSelectedFont(&font("Times-Roman", 18), false);
    EXPECT_FALSE(panel.hasChoice()) << "a new selection forgets the choice";
    text->setSelection(0, 3);
    // The panel now shows Times-Roman while "one" is in Helvetica. Helvetica 9 as the result
    // proves that only the size was sent, not the panel's whole font.
    panel.chooseSize(9);
    panel.set(nullptr);
    EXPECT_EQ(fontOf(0), "Helvetica 9 pt.") << "a size alone keeps each font's face";
}

TEST_F(FontPanelTest, APersonChoosesFamilyTypefaceAndSizeWithThePanelsControls)
{
    FontPanel& panel = FontPanel::shared();
    FontManager::shared().setSelectedFont(&font("Helvetica", 12), false);
    EXPECT_EQ(panel.familyPopUp().titleOfSelectedItem(), "Helvetica");
    EXPECT_EQ(panel.facePopUp().titleOfSelectedItem(), "Regular");
    EXPECT_EQ(panel.sizeField().stringValue(), "12");
    EXPECT_EQ(panel.sample().stringValue(), "Helvetica 12");

    text->setSelection(4, 7);
    pf::PopUpButton& family = panel.familyPopUp();
    // Each control changes one part of the choice and keeps the others: the regular face of
    // Helvetica leads to Times-Roman, then Bold leads to Times-Bold, still in Times.
    family.chooseItemAtIndex(family.indexOfItemWithTitle("Times"));
    EXPECT_EQ(panel.chosenFont()->name(), "Times-Roman");
    panel.facePopUp().chooseItemAtIndex(panel.facePopUp().indexOfItemWithTitle("Bold"));
    EXPECT_EQ(panel.chosenFont()->name(), "Times-Bold");
    panel.sizeField().setStringValue("18");
    panel.sizeField().sendAction();
    // The refused entry must also leave the field, which goes back to the last size taken, 18.
    panel.sizeField().setStringValue("big");
    panel.sizeField().sendAction();
    EXPECT_EQ(panel.sizeField().stringValue(), "18") << "a size that is no number is not taken";
    EXPECT_EQ(panel.sample().stringValue(), "Times Bold 18");
    EXPECT_EQ(panel.sample().font()->name(), "Times-Bold");
    panel.setButton().performClick(nullptr);
    EXPECT_EQ(fontOf(4), "Times-Bold 18 pt.");

    // A size being typed survives a new look at the selection.
    panel.makeKeyAndOrderFront(nullptr);
    // Selecting the field's text starts an edit with "18" selected, so the "3" replaces it whole.
    // The selection set next is of size 18, and would overwrite the "3" if the panel refreshed a
    // field being edited.
    panel.sizeField().selectText(nullptr);
    ASSERT_TRUE(panel.sizeField().currentEditor());
    panel.sizeField().currentEditor()->replaceSelection("3");
    FontManager::shared().setSelectedFont(&font("Times-Bold", 18), false);
    ASSERT_TRUE(panel.sizeField().currentEditor()) << "the typing goes on";
    EXPECT_EQ(panel.sizeField().currentEditor()->string(), "3");
    // Gives the key status back to the test's window and hides the panel, which later tests share.
    window->makeKeyAndOrderFront(nullptr);
    panel.orderOut(nullptr);

    FontManager::shared().setSelectedFont(&font("Times-Roman", 18), true);
    EXPECT_EQ(panel.sample().stringValue(), "Several fonts");
    panel.setEnabled(false);
    EXPECT_FALSE(family.isEnabled());
    // Enabled again because the panel lives on after this test.
    panel.setEnabled(true);
}

TEST_F(FontPanelTest, ATypefaceChosenForSeveralFontsKeepsTheFirstOnesFamily)
{
    FontPanel& panel = FontPanel::shared();
    // Times-Roman is selected first so that the panel has another family to move away from.
    // Helvetica, reported with the flag for several fonts, must then supply the family for the
    // Bold chosen below.
    FontManager::shared().setSelectedFont(&font("Times-Roman", 18), false);
    FontManager::shared().setSelectedFont(&font("Helvetica", 12), true);
    EXPECT_EQ(panel.sample().stringValue(), "Several fonts");
    EXPECT_EQ(panel.familyPopUp().titleOfSelectedItem(), "Helvetica");
    panel.facePopUp().chooseItemAtIndex(panel.facePopUp().indexOfItemWithTitle("Bold"));
    ASSERT_TRUE(panel.chosenFont());
    EXPECT_EQ(panel.chosenFont()->name(), "Helvetica-Bold");
}

TEST_F(FontPanelTest, ChangeFontGoesAlongTheResponderChain)
{
    FontPanel::shared();
    // With the window as first responder, its delegate is the first that answers.
    window->makeFirstResponder(window.get());
    window->setDelegate(target.get());
    FontManager::shared().modifyFontViaPanel(nullptr);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].action, "changeFont:");
    EXPECT_EQ(target->received[0].sender, &FontManager::shared());
    // The change is still pending after the action was sent, so a receiver can read it from the
    // manager; the fixture clears it for the next test.
    const pf::FontChange& change = FontManager::shared().pendingChange();
    EXPECT_EQ(change.kind, pf::FontChange::Kind::Replace) << "without a choice, the panel's font";
}

TEST_F(FontPanelTest, EnabledStateRevertAndAccessory)
{
    FontManager& manager = FontManager::shared();
    FontPanel& panel = FontPanel::shared();
    // The choice of 30 is made before disabling, so the test can tell that a disabled panel holds
    // it back without losing it: the Set button comes alive again with the manager, and only the
    // revert drops the choice.
    panel.chooseSize(30);
    manager.setEnabled(false);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(panel.setButton().isEnabled());
    panel.set(nullptr);
    EXPECT_EQ(fontOf(0), "Helvetica 12 pt.") << "a disabled panel sets nothing";
    manager.setEnabled(true);
    EXPECT_TRUE(panel.setButton().isEnabled());
    panel.revertButton().performClick(nullptr);
    EXPECT_FALSE(panel.hasChoice());

    pf::Ref<pf::View> accessory = pf::make<pf::View>();
    accessory->setFrameSize({400, 60});
    panel.setAccessoryView(accessory.get());
    EXPECT_EQ(accessory->superview(), panel.contentView());
    // The accessory is 400 wide, so the panel has to be at least 20 points wider than it, and the
    // content view must contain it whole.
    EXPECT_GE(panel.frame().size.width, 420);
    EXPECT_TRUE(pf::containsRect(panel.contentView()->bounds(), accessory->frame()));

    EXPECT_THROW(FontManager::setFontPanelFactory({}), pf::Exception) << "the panel exists";
    manager.orderFrontFontPanel(nullptr);
    EXPECT_TRUE(panel.isVisible());
    panel.orderOut(nullptr);
}

} // namespace
