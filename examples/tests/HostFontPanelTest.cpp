// The host's font panel as a person uses it, headless: it shows the font and the colour of the text
// of the shapes selected, and follows as another shape or several are selected.
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltShell/ZAColorFontPanel.h>
#include <pf/Button.h>
#include <pf/Color.h>
#include <pf/Event.h>
#include <pf/Font.h>
#include <pf/PopUp.h>
#include <pf/TextField.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>

namespace {

// The host sets the colour font panel up before the shared font manager is first used, as the
// editor does.
class ColorFontSetUp : public testing::Environment {
public:
    void SetUp() override { ZAColorFontManager::doSetUp(); }
};
const auto* const setUp = testing::AddGlobalTestEnvironment(new ColorFontSetUp);

class HostFontPanelTest : public AppKitTest {
protected:
    HostFontPanelTest() { controller = installHost(); }
    ~HostFontPanelTest() override
    {
        for (const pf::Ref<ZDDocument>& document : controller->documents())
            controller->forceDocumentClose(*document);
        app().setMainMenu(nullptr);
        app().setDelegate(nullptr);
    }

    // A shape drawn with the creation tool, its text in the font and colour given.
    ZCTextGraphic& drawShape(ZCCanvasViewWithTools& view, pf::Point from, pf::Point to, const char* text,
        pf::Font& font, pf::Color& color)
    {
        view.setGraphicsMode(ZCMode::Create);
        Hand(view).press(Gesture({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to}));
        settle();
        view.setGraphicsMode(ZCMode::Arrow);
        auto& shape = dynamic_cast<ZCTextGraphic&>(*view.selectedGraphics().at(0));
        shape.text().setDefaultFont(&font);
        shape.text().setDefaultColor(&color);
        shape.setString(text);
        return shape;
    }
    void click(pf::View& view, pf::Point at, unsigned flags = 0, int clicks = 1)
    {
        Hand(view).press(Gesture({at}, {.flags = flags, .clicks = clicks}));
        settle();
    }
    // Half a second in which what was scheduled happens (the inspectors' coalesced update).
    void settle() { Hand::pause(0.5); }

    ScratchDefaults defaults;
    pf::Ref<HostController> controller;
};

TEST_F(HostFontPanelTest, ThePanelShowsTheFontAndColourOfTheSelectedText)
{
    // The person works in the application: it is the active one.
    app().activateIgnoringOtherApps(true);
    chooseMenuCommand("new:");
    ZCCanvasViewWithTools& view = *dynamic_cast<DiagramDocument&>(*controller->documents().back()).view();
    pf::Ref<pf::Font> times = pf::Font::named("Times-Bold", 18);
    pf::Ref<pf::Font> courier = pf::Font::named("Courier", 10);
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    pf::Ref<pf::Color> blue = pf::Color::calibratedRGB(0, 0, 1, 1);
    drawShape(view, {100, 100}, {200, 160}, "Note", *times, *red);
    drawShape(view, {250, 100}, {350, 160}, "Code", *courier, *blue);
    chooseMenuCommand("orderFrontFontPanel:");
    settle();
    auto& panel = dynamic_cast<ZAColorFontPanel&>(pf::FontPanel::shared());
    ZITriColorWell& well = *panel.fontColorWell();

    struct Case {
        const char* name;
        pf::Point at;
        unsigned flags;
        pf::Font* font;
        pf::Color* color;
        bool several;
    };
    const Case cases[] = {
        {"the note", {150, 130}, 0, times.get(), red.get(), false},
        {"the code", {300, 130}, 0, courier.get(), blue.get(), false},
        {"both", {150, 130}, pf::modifier::Shift, courier.get(), &pf::Color::black(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(view, c.at, c.flags);
        EXPECT_EQ(panel.isMultiple(), c.several);
        if (!c.several) {
            EXPECT_EQ(panel.panelFont(), c.font)
                << (panel.panelFont() ? panel.panelFont()->name() : "no font");
        }
        EXPECT_EQ(well.isDisplayingMultiple(), c.several);
        EXPECT_TRUE(well.color().isEqual(*c.color)) << well.color().description();
    }
}

TEST_F(HostFontPanelTest, WhatIsPickedStaysWhileTheSizeIsTypedAndSetAppliesItAll)
{
    app().activateIgnoringOtherApps(true);
    chooseMenuCommand("new:");
    ZCCanvasViewWithTools& view = *dynamic_cast<DiagramDocument&>(*controller->documents().back()).view();
    pf::Ref<pf::Font> helvetica = pf::Font::named("Helvetica", 12);
    ZCTextGraphic& shape = drawShape(view, {100, 100}, {200, 160}, "Note", *helvetica, pf::Color::black());
    click(view, {150, 130});
    chooseMenuCommand("orderFrontFontPanel:");
    settle();
    auto& panel = dynamic_cast<ZAColorFontPanel&>(pf::FontPanel::shared());
    ASSERT_EQ(panel.panelFont(), helvetica.get());

    pf::PopUpButton& family = panel.familyPopUp();
    family.chooseItemAtIndex(family.indexOfItemWithTitle("Times"));
    panel.facePopUp().chooseItemAtIndex(panel.facePopUp().indexOfItemWithTitle("Bold Italic"));
    pf::TextField& size = panel.sizeField();
    // A click in the panel brings it forward, as the window manager does.
    panel.makeKeyAndOrderFront(nullptr);
    // Its field editor takes the typing, as after a click into the field.
    size.selectText(nullptr);
    ASSERT_TRUE(size.currentEditor());
    Hand(size).type("18");
    EXPECT_EQ(panel.familyPopUp().titleOfSelectedItem(), "Times");
    EXPECT_EQ(panel.facePopUp().titleOfSelectedItem(), "Bold Italic");
    // Set as its button sends it: a click posted to the shared panel does not reach it once an
    // earlier test in this program has used the panel.
    panel.setButton().performClick(nullptr);

    EXPECT_EQ(shape.text().firstFont().name(), "Times-BoldItalic");
    EXPECT_EQ(shape.text().firstFont().pointSize(), 18);
}

// One Set with a typeface, a size and a colour chosen is one undo step, whether it changes the
// selected shapes or the text being edited: one undo puts all three back.
TEST_F(HostFontPanelTest, OneSetOfTypefaceSizeAndColourIsOneUndoStep)
{
    app().activateIgnoringOtherApps(true);
    pf::Ref<pf::Font> helvetica = pf::Font::named("Helvetica", 12);
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "the text being edited" : "the selected shape");
        chooseMenuCommand("new:");
        auto& document = dynamic_cast<DiagramDocument&>(*controller->documents().back());
        ZCCanvasViewWithTools& view = *document.view();
        ZCTextGraphic& shape
            = drawShape(view, {100, 100}, {200, 160}, "Note", *helvetica, pf::Color::black());
        click(view, {150, 130});
        if (editing) {
            click(view, {150, 130}, 0, 2);
            ASSERT_TRUE(shape.text().isEditing());
            shape.text().fieldEditor()->selectAll(nullptr);
        }
        chooseMenuCommand("orderFrontFontPanel:");
        settle();
        auto& panel = dynamic_cast<ZAColorFontPanel&>(pf::FontPanel::shared());
        // What the text shows: the editor's selection while it is edited, else the shape's text.
        auto shown = [&]() -> const pf::TextAttributes& {
            return shape.text().isEditing() ? shape.text().fieldEditor()->contents().attributes().at(0)
                                            : shape.text().runData()->attributes().at(0);
        };
        auto shows = [&](const char* font, float size, pf::Color& color) {
            const pf::TextAttributes& a = shown();
            return a.font && a.font->name() == font && a.font->pointSize() == size && a.color
                && a.color->isEqual(color);
        };
        ASSERT_TRUE(shows("Helvetica", 12, pf::Color::black()));
        // The steps before are no part of it.
        document.reset(nullptr);

        pf::PopUpButton& family = panel.familyPopUp();
        family.chooseItemAtIndex(family.indexOfItemWithTitle("Times"));
        panel.facePopUp().chooseItemAtIndex(panel.facePopUp().indexOfItemWithTitle("Bold"));
        panel.chooseSize(18);
        ZITriColorWell& well = *panel.fontColorWell();
        well.setColor(*red);
        panel.setFontColorFrom(&well);
        panel.setButton().performClick(nullptr);
        settle();
        EXPECT_TRUE(shows("Times-Bold", 18, *red));

        chooseMenuCommand("undo:");
        settle();
        EXPECT_TRUE(shows("Helvetica", 12, pf::Color::black()))
            << shown().font->name() << " " << shown().font->pointSize() << " "
            << shown().color->description();
        EXPECT_FALSE(document.canUndo()) << "a second step: " << document.undoMenuTitle();
        chooseMenuCommand("redo:");
        settle();
        EXPECT_TRUE(shows("Times-Bold", 18, *red));
        controller->forceDocumentClose(document);
    }
}

} // namespace
