/*
 * Drives the controls through simulated mouse gestures and key events and checks what they end up
 * holding and which actions they send. A typical test makes a control, gives it the fixture's
 * recorder as target with the action "act:", adds it to the fixture's window and then presses it
 * at points given in the control's own coordinates. The recorder's list keeps growing during a
 * test unless it is cleared, so the expected counts are running totals. A slider cell and a window
 * server defined here stand in for the usual ones where a test needs different geometry. The last
 * test looks at drawn pixels rather than at messages.
 */
#include <memory>
#include <pf/Box.h>
#include <pf/Button.h>
#include <pf/CairoContext.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/Form.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Matrix.h>
#include <pf/Pasteboard.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <pf/Text.h>
#include <pf/TextField.h>
#include <pf/WindowServer.h>
#include <testsupport/ControlFixture.h>

namespace {

using pf::ButtonType;

TEST_F(ControlTest, ButtonClickTakesTheNextStateAndSendsTheAction)
{
    pf::Ref<pf::Button> button = pf::Button::make({{10, 10}, {80, 24}});
    button->setButtonType(ButtonType::Switch);
    button->setTitle("Collapse");
    button->setTarget(target.get());
    button->setAction(pf::Selector("act:"));
    add(button);
    // The test sets no image itself. Both are compared by address, so this also relies on
    // Image::named giving the same object for the same name.
    EXPECT_EQ(button->image(), pf::Image::named("NSSwitch").get());
    EXPECT_EQ(button->alternateImage(), pf::Image::named("NSHighlightedSwitch").get());

    // The points are relative to the button, not the window: {5, 5} lies inside its 80 by 24 area,
    // while {200, 5} below is past the right edge.
    press(*button, {{5, 5}});
    EXPECT_EQ(button->state(), 1);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, button.get());

    press(*button, {{5, 5}, {200, 5}});
    EXPECT_EQ(button->state(), 1) << "let go outside: nothing";
    // Leaving the button does not end the tracking; where the mouse is let go decides. This
    // gesture counts as a click, so the state goes from 1 back to 0 and the total of actions from
    // 1 to 2.
    press(*button, {{5, 5}, {200, 5}, {6, 6}});
    EXPECT_EQ(button->state(), 0) << "back inside before letting go";
    EXPECT_EQ(target->received.size(), 2u);

    // Disabling has to stop both ways in, the mouse and performClick, so neither the state nor the
    // total moves.
    button->setEnabled(false);
    press(*button, {{5, 5}});
    button->performClick(nullptr);
    EXPECT_EQ(button->state(), 0);
    EXPECT_EQ(target->received.size(), 2u);

    button->setState(2);
    EXPECT_EQ(button->state(), 1) << "a plain button has two states; any but 0 is on";
}

// The alternate contents can show for two separate reasons: the state is on and showsStateBy has
// the Contents bit, or the cell is highlighted and highlightsBy has it. The test switches one mask
// at a time to tell the two apart.
TEST_F(ControlTest, ButtonCellMasksPickTheContentsShown)
{
    pf::Ref<pf::ButtonCell> cell = pf::ButtonCell::make("Off");
    cell->setAlternateTitle("On");
    cell->setButtonType(ButtonType::Toggle);
    EXPECT_EQ(cell->showsStateBy(), pf::cellmask::Contents);
    EXPECT_FALSE(cell->showsAlternate());
    cell->setState(1);
    EXPECT_TRUE(cell->showsAlternate());
    // The state is still 1 from above, so the answer changes here because the new type replaces
    // the state mask, not because the cell was switched off.
    cell->setButtonType(ButtonType::MomentaryPush);
    EXPECT_FALSE(cell->showsAlternate()) << "a push button does not show its state";
    // This is the second way to the alternate contents: the state mask no longer brings them up,
    // so the highlight alone must do it.
    cell->setHighlightsBy(pf::cellmask::Contents);
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->showsAlternate());

    // The copy is made and held through the base type, so a copy that kept just the Cell part
    // would show up as a null cast. The title and mask checked afterwards are those set on the
    // original above.
    pf::Ref<pf::Cell> copy = cell->copy();
    auto* same = dynamic_cast<pf::ButtonCell*>(copy.get());
    ASSERT_NE(same, nullptr) << "a copy keeps the class";
    EXPECT_EQ(same->alternateTitle(), "On");
    EXPECT_EQ(same->highlightsBy(), pf::cellmask::Contents);
}

TEST_F(ControlTest, KeyEquivalentPressesTheButton)
{
    pf::Ref<pf::Button> button = pf::Button::make({{10, 10}, {80, 24}});
    button->setKeyEquivalent("s");
    button->setTarget(target.get());
    button->setAction(pf::Selector("act:"));
    add(button);
    // The event is handed to the application and names just the window. No mouse is used and the
    // button is not made first responder, so the press can come from nothing but the match with
    // its key equivalent.
    app().sendEvent(*key("s", window->windowNumber(), now(), pf::modifier::Command));
    EXPECT_EQ(target->received.size(), 1u);
}

// In a panel holding a text of several lines, a field and a default button, Return typed into the
// text is a new line there; Enter, and Return anywhere else, press the button.
TEST_F(ControlTest, ReturnInATextOfSeveralLinesIsANewLineAndPressesTheDefaultButtonElsewhere)
{
    pf::Ref<pf::Panel> panel = pf::Panel::make({{100, 100}, {300, 200}});
    panel->makeKeyAndOrderFront(nullptr);
    pf::Ref<pf::Text> notes = pf::Text::make({{10, 100}, {200, 80}});
    pf::Ref<pf::TextField> field = pf::TextField::make({{10, 60}, {120, 22}});
    pf::Ref<pf::Button> ok = pf::Button::make({{200, 10}, {80, 24}});
    ok->setKeyEquivalent("\r");
    ok->setTarget(target.get());
    ok->setAction(pf::Selector("act:"));
    // The element type is spelled out because the three pointers have different classes and the
    // list could not deduce a common one.
    for (pf::View* view : std::initializer_list<pf::View*>{notes.get(), field.get(), ok.get()})
        panel->contentView()->addSubview(*view);
    // Each row gives the key typed, the responder that has the focus, the text the notes must hold
    // afterwards and the number of actions the button must have sent in that turn.
    struct Case {
        const char* typed;
        pf::Responder* into;
        std::string notes;
        std::size_t presses;
    } cases[] = {
        {"\r", notes.get(), "a\n", 0},
        {"\x03", notes.get(), "a", 1},
        {"\r", field.get(), "a", 1},
        {"\r", panel.get(), "a", 1},
    };
    for (const Case& each : cases) {
        // Comparing with a std::string compares the characters; two plain character pointers would
        // be compared by address.
        SCOPED_TRACE(std::string(each.typed == std::string("\r") ? "Return into " : "Enter into ")
            + each.into->className());
        // Each turn starts from the same "a" with an empty recorder, so the rows do not depend on
        // their order and the press counts are per row, not running totals.
        notes->setString("a");
        // An empty selection after the first character puts the caret at the end. Return then
        // appends and gives "a\n"; with the "a" selected it would be replaced.
        notes->setSelection(1, 1);
        target->received.clear();
        // A text field is typed into through its editor, which selectText starts. The notes and
        // the panel take the focus directly.
        if (each.into == field.get())
            field->selectText(nullptr);
        else
            panel->makeFirstResponder(each.into);
        app().sendEvent(*key(each.typed, panel->windowNumber(), now()));
        EXPECT_EQ(notes->string(), each.notes);
        EXPECT_EQ(target->received.size(), each.presses);
    }
}

TEST_F(ControlTest, SliderFollowsTheMouseAndActsAtEachStepWhenContinuous)
{
    pf::Ref<pf::Slider> slider = pf::Slider::make({{10, 10}, {104, 20}});
    slider->setMinValue(0);
    slider->setMaxValue(10);
    slider->setTarget(target.get());
    slider->setAction(pf::Selector("act:"));
    add(slider);
    pf::SliderCell& cell = *slider->sliderCell();
    // The track is the slider's 104 by 20 area less 2 points on every side, which leaves 100 by 16
    // at (2, 2).
    EXPECT_EQ(cell.trackRect(), pf::makeRect(2, 2, 100, 16));
    EXPECT_EQ(cell.knobRectFlipped(false), pf::makeRect(2, 2, 8, 16)) << "the minimum at the left end";
    // The knob is 8 points wide, so at the maximum its left edge is at 2 + 100 - 8 = 94 and its
    // right edge at 102, where the track ends.
    slider->setDoubleValue(10);
    EXPECT_EQ(cell.knobRectFlipped(false).maxX(), 102) << "the maximum at the right end";
    slider->setDoubleValue(42);
    EXPECT_EQ(slider->doubleValue(), 10) << "kept within the range";

    // The knob's middle travels from 6 to 98: 9.2 points a unit.
    slider->setDoubleValue(0);
    // The three points are the knob's middle at 0, 5 and 10: (52 - 6) / 9.2 = 5 and (98 - 6) / 9.2
    // = 10. The value passes through all of these, yet one action is sent.
    press(*slider, {{6, 10}, {52, 10}, {98, 10}});
    EXPECT_EQ(slider->doubleValue(), 10);
    EXPECT_EQ(target->received.size(), 1u) << "not continuous: the action comes at the end";

    slider->setContinuous(true);
    // The total of 5 below includes the one action of the gesture before, so this one adds four.
    // Its last point, 250, is far right of the track and the value is held at the maximum of 10.
    press(*slider, {{98, 10}, {52, 10}, {52, 10}, {250, 10}});
    EXPECT_EQ(slider->doubleValue(), 10) << "the mouse may leave the slider";
    EXPECT_EQ(target->received.size(), 5u) << "at the press, at each move and at the end";
    // The knob stands at the right end with its middle at 98, so the press misses it. The knob is
    // centred under the mouse instead: (52 - 6) / 9.2 = 5.
    press(*slider, {{52, 10}});
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 5) << "a press on the track moves the knob there";
}

// A cell that draws a knob of its own, 20 points wide.
class WideKnobCell : public pf::SliderCell {
public:
    // The left edge travels over the track's width less the knob's own 20 points, so the knob
    // stays inside the track at both ends. With a track of 100 points from x = 2 and the value 5
    // in 0 to 10, it is 2 + 0.5 * 80 = 42 and the middle is 52. The range must not be empty, as
    // its length is the divisor.
    pf::Rect knobRectFlipped(bool) const override
    {
        const pf::Rect& track = trackRect();
        auto fraction = static_cast<float>((doubleValue() - minValue()) / (maxValue() - minValue()));
        return pf::makeRect(track.minX() + fraction * (track.width() - 20), track.minY(), 20, track.height());
    }
};

// The slider has to turn mouse positions into values with the rectangle the cell overrides, not
// with a fixed knob width. Here the knob's middle travels from 12 to 92, which is 8 points a unit.
TEST_F(ControlTest, SliderTracksWithTheKnobItsCellDraws)
{
    pf::Ref<pf::Slider> slider = pf::Slider::make({{10, 10}, {104, 20}});
    pf::Ref<WideKnobCell> cell = pf::make<WideKnobCell>();
    slider->setCell(cell.get());
    slider->setMaxValue(10);
    add(slider);
    // The middle of the track gives 5 for a knob of any width, so this press checks the centring
    // but not the width.
    press(*slider, {{52, 10}});
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 5);
    // This is the point that tells the widths apart: (92 - 12) / 8 = 10 with the wide knob, while
    // the usual 8 point knob would give (92 - 6) / 9.2, about 9.35.
    press(*slider, {{52, 10}, {92, 10}});
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 10) << "the knob's right edge at the track's";
}

TEST_F(ControlTest, PopUpListChoosesTheItemUnderTheMouseUp)
{
    pf::Ref<pf::PopUpButton> popUp = pf::PopUpButton::make({{10, 80}, {100, 20}});
    popUp->addItemsWithTitles({"Solid", "Dashed", "Dotted"});
    popUp->setTarget(target.get());
    popUp->setAction(pf::Selector("act:"));
    add(popUp);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "the first item added is selected";
    EXPECT_EQ(popUp->title(), "Solid");
    // The list opens with the selected item lying over the button, so item 0 is at y = 0 and each
    // later item is 20 points lower. Item 2 therefore covers -40 to -20, in the button's
    // coordinates.
    EXPECT_EQ(popUp->frameOfItemAtIndex(2), pf::makeRect(0, -40, 100, 20));

    // Letting go at y = -30 is in the middle of item 2.
    press(*popUp, {{50, 10}, {50, -30}});
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Dotted");
    EXPECT_EQ(popUp->cell()->stringValue(), "Dotted");
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, popUp.get());

    pf::Ref<ActionRecorder> own = pf::make<ActionRecorder>();
    popUp->itemAtIndex(0)->setTarget(own.get());
    popUp->itemAtIndex(0)->setAction(pf::Selector("other:"));
    // Dotted now lies over the button, so the earlier items are above it: Dashed from 20 to 40 and
    // Solid from 40 to 60. Letting go at 50 picks Solid.
    press(*popUp, {{50, 10}, {50, 50}});
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "the list opened with Dotted on the button";
    ASSERT_EQ(own->received.size(), 1u);
    EXPECT_EQ(own->received[0].sender, popUp->itemAtIndex(0)) << "an item with an action sends it";

    popUp->itemAtIndex(1)->setEnabled(false);
    // The list must not work out by itself which items are enabled, or the flag set by hand on
    // Dashed might not last until the list opens. With Solid selected, Dashed lies from -20 to 0,
    // and the release at -10 falls on it.
    popUp->setAutoenablesItems(false);
    press(*popUp, {{50, 10}, {50, -10}});
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "a disabled item is not chosen";

    // A title occurs once in the list. Adding "Solid" again takes out the item at the front and
    // puts a new one at the end, so the count stays at three.
    popUp->addItemWithTitle("Solid");
    EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{"Dashed", "Dotted", "Solid"}));
    // No other item is selected in place of the removed one, and -1 stands for no selection.
    popUp->removeItemWithTitle("Solid");
    EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
    popUp->setPullsDown(true);
    // In a pull-down list the title is set on its own: it need not be the title of an item and
    // leaves the selection at -1.
    popUp->setTitle("Line");
    EXPECT_EQ(popUp->title(), "Line");
    press(*popUp, {{50, 10}, {50, -30}});
    EXPECT_EQ(popUp->indexOfSelectedItem(), -1) << "a pull-down list selects nothing";
    EXPECT_EQ(target->received.size(), 2u);
}

// A display that moves a pop-up list's window down by `drop` when it shows, as one keeps the list
// clear of the screen's top edge.
class LoweringServer final : public pf::HeadlessWindowServer {
public:
    explicit LoweringServer(float drop)
        : m_drop(drop)
    {
    }
    void orderWindow(pf::Window& window, pf::WindowOrderingMode mode, int relativeTo) override
    {
        // The list's window is told from an ordinary one by the fact that it cannot become key, so
        // the test's own window stays where it was put. Windows being taken off the screen are
        // left alone too. The move comes before the base class orders the window.
        if (mode != pf::WindowOrderingMode::Out && !window.canBecomeKeyWindow() && m_drop != 0) {
            pf::Rect frame = window.frame();
            frame.origin.y -= m_drop;
            window.setFrame(frame);
        }
        pf::HeadlessWindowServer::orderWindow(window, mode, relativeTo);
    }

private:
    float m_drop;
};

// A list at the top of the screen shows on it, lower than its button would put it; the item it shows
// under the pointer is the one chosen, also where the display moved the list further.
TEST_F(ControlTest, APopUpListAtTheScreensTopChoosesTheItemShownUnderThePointer)
{
    // With 0 the server moves nothing and just the list's own fitting to the screen is tested;
    // with 30 the list ends up lower than it asked for.
    for (float drop : {0.0f, 30.0f}) {
        SCOPED_TRACE(drop);
        // setShared hands back the server it replaces. It is kept so that it can be put back at
        // the end of each turn, after the window made under this server has been closed.
        std::unique_ptr<pf::WindowServer> previous
            = pf::WindowServer::setShared(std::make_unique<LoweringServer>(drop));
        pf::Rect screen = pf::WindowServer::shared().screenFrame();
        // The window's top edge is exactly the screen's top edge, since its origin is its own
        // height of 200 below it.
        pf::Ref<pf::Window> top = pf::Window::make({{100, screen.maxY() - 200}, {300, 200}});
        top->makeKeyAndOrderFront(nullptr);
        pf::Ref<pf::PopUpButton> popUp = pf::PopUpButton::make({{10, 170}, {100, 20}});
        for (const char* title : {"Avant", "Bookman", "Courier", "Helvetica", "Narrow", "Schoolbook",
                 "Palatino", "Symbol", "Times", "Chancery"})
            popUp->addItemWithTitle(title);
        popUp->selectItemAtIndex(6);
        top->contentView()->addSubview(*popUp);
        // Six items above the button would reach past the screen's top: the list's top is at it.
        float shownTop = screen.maxY() - drop;
        // Items are 20 points high, so the middle of the item at index 2 is 2.5 * 20 = 50 points
        // below the list's top. The x of 160 is the window's 100, the button's 10 and half the
        // button's width.
        pf::Point itemTwo = top->convertScreenToBase({160, shownTop - 2.5f * 20});
        // The gesture takes points in the button's coordinates, so the release point is converted
        // from the screen to the window and from there to the button.
        Hand(*popUp).press(Gesture({{50, 10}, popUp->convertPoint(itemTwo, nullptr)}));
        EXPECT_EQ(popUp->titleOfSelectedItem(), "Courier");
        top->close();
        pf::WindowServer::setShared(std::move(previous));
    }
}

TEST_F(ControlTest, ColorWellTakesTheColourPickedWhileActive)
{
    pf::ColorPanel& panel = pf::ColorPanel::shared();
    // The panel is shared by the whole process, so wells left active by something run earlier
    // would also take the colours picked here.
    for (pf::ColorWell* well : panel.activeWells())
        well->deactivate();
    pf::Ref<pf::ColorWell> well = pf::ColorWell::make({{10, 10}, {40, 30}});
    pf::Ref<pf::ColorWell> other = pf::ColorWell::make({{60, 10}, {40, 30}});
    well->setColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    well->setTarget(target.get());
    well->setAction(pf::Selector("act:"));
    add(well);
    add(other);
    EXPECT_TRUE(target->received.empty()) << "setting the colour sends nothing";

    // A second well is made active first, so that the click on the other has something to switch
    // off.
    other->activate(true);
    press(*well, {{20, 15}});
    EXPECT_TRUE(well->isActive());
    EXPECT_FALSE(other->isActive()) << "a click activates the well alone";
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.color().isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1))) << "the panel shows its colour";

    // The panel passes a picked colour to the active well, which takes it and sends its own
    // action. The recorded sender is therefore the well and not the panel.
    panel.pickColor(*pf::Color::calibratedRGB(0, 0, 1, 1));
    EXPECT_TRUE(well->color().isEqual(*pf::Color::calibratedRGB(0, 0, 1, 1)));
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, well.get());
    panel.pickColor(*pf::Color::calibratedRGB(0, 0, 1, 1));
    EXPECT_EQ(target->received.size(), 1u) << "the same colour changes nothing";
    panel.setContinuous(false);
    // The false marks a choice still being made, which a panel that is not continuous keeps to
    // itself.
    panel.pickColor(pf::Color::black(), false);
    EXPECT_EQ(target->received.size(), 1u) << "not continuous: only the final choice";
    // The setting is put back because the shared panel outlives this test, and the pick below
    // relies on it as well.
    panel.setContinuous(true);

    // A click on an active well switches it off, which leaves no active well to take the next
    // colour.
    press(*well, {{20, 15}});
    EXPECT_FALSE(well->isActive());
    // As the window's delegate the recorder can be reached along the responder chain, which is
    // where the panel sends changeColor: when no well takes the colour.
    window->setDelegate(target.get());
    panel.pickColor(pf::Color::white());
    ASSERT_EQ(target->received.size(), 2u);
    EXPECT_EQ(target->received[1].action, "changeColor:") << "with no active well, along the chain";
    EXPECT_EQ(target->received[1].sender, &panel);
}

TEST_F(ControlTest, ColourDraggedFromOneWellDropsOnAnother)
{
    pf::Ref<pf::ColorWell> from = pf::ColorWell::make({{10, 10}, {40, 30}});
    pf::Ref<pf::ColorWell> to = pf::ColorWell::make({{100, 10}, {40, 30}});
    from->setColor(*pf::Color::deviceRGB(0, 1, 0, 1));
    to->setTarget(target.get());
    to->setAction(pf::Selector("act:"));
    add(from);
    add(to);
    // The points are relative to the first well, which starts at x = 10. The middle one is at 70
    // in the window, between the wells, and the last at 120, inside the second well's 100 to 140.
    press(*from, {{20, 15}, {60, 15}, {110, 15}});
    EXPECT_TRUE(to->color().isEqual(*pf::Color::deviceRGB(0, 1, 0, 1)));
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, to.get());
    EXPECT_FALSE(from->isActive()) << "a drag is no click";
    // The drag must have used up the events of the gesture; one left in the queue would be handled
    // later as if it were fresh input.
    EXPECT_EQ(app().queuedEventCount(), 0u);

    to->setEnabled(false);
    press(*from, {{20, 15}, {110, 15}});
    EXPECT_EQ(target->received.size(), 1u) << "a disabled well takes no colour";
}

TEST_F(ControlTest, BoxContentViewFillsTheBoxInsideItsBorderAndTitle)
{
    pf::Ref<pf::Box> box = pf::Box::make({{10, 10}, {200, 100}});
    box->setBorderType(pf::BorderType::Line);
    box->setContentViewMargins({4, 3});
    // The line border takes 1 point on each side and the margins 4 across and 3 up and down. That
    // gives the origin (1 + 4, 1 + 3) and the size 200 - 10 = 190 by 100 - 8 = 92.
    EXPECT_EQ(box->contentView()->frame(), pf::makeRect(5, 4, 190, 92));
    box->setTitle("Options");
    // Without the title the content reached up to 4 + 92 = 96.
    EXPECT_LT(box->contentView()->frame().maxY(), 96.0f) << "the title takes the top";
    box->setFrameSize({100, 50});
    EXPECT_EQ(box->contentView()->frame().size.width, 90);
    pf::Ref<pf::View> replacement = pf::make<pf::View>();
    // This reference keeps the old content view alive once the box has let go of it, so that its
    // superview can still be asked for.
    pf::Ref<pf::View> old{box->contentView()};
    box->setContentView(replacement.get());
    EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(replacement->superview(), box.get());
    // The replacement was made without a frame, so the width of 90 shows that the box sizes a new
    // content view when it is set.
    EXPECT_EQ(replacement->frame().size.width, 90);
}

// A panel that becomes key only when needed (as the inspectors are) takes the keys once a field that
// can be typed into is clicked, and stays out of the way for a button.
TEST_F(ControlTest, APanelBecomesKeyForItsFieldsAndNotForItsButtons)
{
    auto panel = pf::Panel::make(pf::makeRect(420, 100, 200, 100));
    panel->setBecomesKeyOnlyIfNeeded(true);
    // The panel is ordered front without being made key, so the fixture's window is still the key
    // window when the first press comes.
    panel->orderFront(nullptr);
    pf::Ref<pf::Button> button = pf::Button::make({{10, 60}, {80, 24}});
    pf::Ref<pf::TextField> field = pf::TextField::make({{10, 20}, {120, 22}});
    pf::Ref<pf::Form> form = pf::Form::make({{140, 20}, {50, 0}});
    form->addEntry("A:");
    for (pf::View* view : {static_cast<pf::View*>(button.get()), static_cast<pf::View*>(field.get()),
             static_cast<pf::View*>(form.get())})
        panel->contentView()->addSubview(*view);
    EXPECT_FALSE(button->needsPanelToBecomeKey());
    EXPECT_TRUE(form->needsPanelToBecomeKey());
    press(*button, {{5, 5}});
    EXPECT_EQ(app().keyWindow(), window.get()) << "a button leaves the document key";
    press(*field, {{5, 5}});
    EXPECT_EQ(app().keyWindow(), panel.get());
    press(*field, {{5, 5}});
    Hand(*field).type("12");
    EXPECT_NE(field->currentEditor(), nullptr);
    EXPECT_EQ(field->currentEditor()->string(), "12") << "the keys reach the field";
    // With both switched off the field can neither be typed into nor have its text selected, and
    // it stops asking for the keys.
    field->setEditable(false);
    field->setSelectable(false);
    EXPECT_FALSE(field->needsPanelToBecomeKey()) << "a label needs no keys";
}

TEST_F(ControlTest, ControlsDrawIntoTheirWindow)
{
    pf::Ref<pf::ColorWell> well = pf::ColorWell::make({{10, 10}, {40, 30}});
    well->setColor(*pf::Color::deviceRGB(1, 0, 0, 1));
    pf::Ref<pf::Slider> slider = pf::Slider::make({{60, 10}, {104, 20}});
    slider->setDoubleValue(1);
    pf::Ref<pf::Button> button = pf::Button::make({{10, 50}, {80, 24}});
    button->setButtonType(ButtonType::Switch);
    button->setState(1);
    pf::Ref<pf::TextField> field = pf::TextField::make({{100, 50}, {80, 22}});
    field->setStringValue("Text");
    pf::Ref<pf::PopUpButton> popUp = pf::PopUpButton::make({{190, 50}, {100, 20}});
    popUp->addItemWithTitle("Item");
    pf::Ref<pf::Form> form = pf::Form::make({{10, 90}, {150, 0}});
    form->addEntry("Name:");
    form->sizeToCells();
    pf::Ref<pf::Box> box = pf::Box::make({{170, 90}, {120, 100}});
    box->setTitle("Box");
    for (pf::Ref<pf::View> view :
        std::vector<pf::Ref<pf::View>>{well, slider, button, field, popUp, form, box})
        add(view);
    window->display();
    // Casting to a reference throws if the window does not draw through Cairo, so the test fails
    // there rather than reading through a null pointer.
    auto& pixels = *dynamic_cast<pf::CairoContext&>(window->graphicsContext()).bitmap();
    // Window coordinates count up from the bottom, while the bitmap's rows count down from the
    // top. In a window 200 points high, y = 25 is row 199 - 25 = 174.
    auto at
        = [&](float x, float y) { return pixels.pixelAt(static_cast<int>(x), 199 - static_cast<int>(y)); };
    EXPECT_EQ(at(30, 25), (pf::BitmapImageRep::Pixel{255, 0, 0, 255})) << "the well's colour";
    // The rectangle is in the slider's coordinates, so the slider's x of 60 is added to reach the
    // window. The value 1 with the default range puts the knob at the right end, well away from
    // the bar sampled at x = 70.
    pf::Rect knob = slider->sliderCell()->knobRectFlipped(false);
    EXPECT_EQ(at(60 + knob.midX(), 20).red, 170) << "the knob at the right end";
    EXPECT_EQ(at(70, 20).red, 85) << "the bar";
}

} // namespace
