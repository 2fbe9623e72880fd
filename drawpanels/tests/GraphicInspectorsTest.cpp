/*
 * Drives the graphic inspectors the way a user does: graphics are put on the canvas, an inspector
 * shows the selection, a control is set and its action sent, and the graphics are read back. The
 * fixture's view, canvas and ledger are shared by all of this; the ledger tells whether a command
 * was recorded, and undoing shows how much one step covers. A control is normally worked after
 * show, which loads the inspector from the selection and returns false when there is nothing to
 * inspect. Locked graphics stand beside unlocked ones to pin down who is skipped: fill, stroke,
 * position and label commands pass them by, while shape and text placement commands change them.
 */
#include "PanelsFixture.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCTextThing.h>
#include <ZeltDrawPanels/ZCIAlignmentInspector.h>
#include <ZeltDrawPanels/ZCIFillInspector.h>
#include <ZeltDrawPanels/ZCILineInspector.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>
#include <ZeltDrawPanels/ZCIShadowInspector.h>
#include <ZeltDrawPanels/ZCIShapeInspector.h>
#include <ZeltDrawPanels/ZCIStrokeInspector.h>
#include <ZeltDrawPanels/ZCITextPlacementInspector.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pf/Button.h>
#include <pf/Cell.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Image.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <testsupport/DrawingFixture.h>
#include <vector>

// Fill.

TEST_F(PanelsTest, AModelFillIsShownByTheFirstMatchingTypeAndVariation)
{
    // The expected pair is the popup's type tag and the variation's tag in that type's matrix;
    // nullopt means the model fill has no entry in the table.
    struct Case {
        int fillType, center;
        std::optional<std::pair<int, int>> shown;
    };
    // A concentric fill needs a matching center: Middle gives variation 4, while center 2 gives
    // nothing. With the centers used here, codes 2 and 8 lead to linear variations 1 and 3, code
    // 16 to radial variation 8, and 42 to no pair.
    for (const Case& c : std::initializer_list<Case>{
             {ZCFillType::Concentric, ZCFillCenter::Middle, std::pair{ZCIFillInspector::ConcentricFill, 4}},
             {2, 0, std::pair{ZCIFillInspector::LinearFill, 1}},
             {8, 3, std::pair{ZCIFillInspector::LinearFill, 3}},
             {16, 9, std::pair{ZCIFillInspector::RadialFill, 8}}, {ZCFillType::Concentric, 2, std::nullopt},
             {42, 0, std::nullopt}})
        EXPECT_EQ(ZCIFillInspector::typeAndVariationFor(c.fillType, c.center), c.shown)
            << c.fillType << "/" << c.center;
}

TEST_F(PanelsTest, NoFillAndColourFillChangeLinesAndSymbolsButNotTheLockedOnes)
{
    ZCSymbolGraphic& s = symbol({{10, 10}, {30, 30}});
    ZCLineGraphic& l = line({{0, 0}, {50, 50}});
    // This symbol starts out filled like the others, so finding it still filled after the command
    // proves that the command skipped it.
    ZCSymbolGraphic& locked = symbol({{60, 10}, {30, 30}});
    s.graphicStyle().setFilled(true);
    l.graphicStyle().setFilled(true);
    locked.graphicStyle().setFilled(true);
    locked.lock();
    auto fill = inspector<ZCIFillInspector>();
    ASSERT_TRUE(show(*fill));
    // Selecting by tag only moves the popup; sendAction is what delivers the command to the
    // inspector.
    fill->fillTypePopup()->selectItemWithTag(ZCIFillInspector::NoFill);
    fill->fillTypePopup()->sendAction();
    EXPECT_FALSE(s.graphicStyle().isFilled());
    EXPECT_FALSE(l.graphicStyle().isFilled());
    EXPECT_TRUE(locked.graphicStyle().isFilled());
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Style Change");
    // The symbol and the line come back with a single undo, so the command is one step however
    // many graphics it changes.
    EXPECT_TRUE(undoOnce());
    EXPECT_TRUE(s.graphicStyle().isFilled() && l.graphicStyle().isFilled());
}

TEST_F(PanelsTest, TheMultipleItemAndTypesOutsideTheTableChangeNothing)
{
    // One symbol is left unfilled and the other is filled, so there is no common type and tag -2,
    // the item for several types, is the fitting one.
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    symbol({{50, 10}, {30, 30}}).graphicStyle().setFilled(true);
    auto fill = inspector<ZCIFillInspector>();
    ASSERT_TRUE(show(*fill));
    fill->fillTypePopup()->selectItemWithTag(-2);
    // The method is called directly with the popup as sender, so the guard against the multiple
    // item is reached in the inspector itself.
    fill->setFillType(fill->fillTypePopup());
    // These pairs are the multiple item, a type outside the table, and type 1 with a variation
    // below and one above its range. Each has to be turned away before anything is recorded, hence
    // the empty ledger afterwards.
    for (auto [type, variation] : {std::pair{-2, 0}, {5, 0}, {1, -1}, {1, 9}})
        fill->postChangeForFill(type, variation);
    EXPECT_FALSE(ledger->canUndo());
    EXPECT_FALSE(a.graphicStyle().isFilled());
}

TEST_F(PanelsTest, OnlyLinesInspectedDisableTheGradedTypes)
{
    // Lines take a plain colour or no fill but no graded one. With a line as the only graphic, an
    // item must be enabled exactly when its tag is one of those two.
    line({{0, 0}, {50, 50}});
    auto fill = inspector<ZCIFillInspector>();
    ASSERT_TRUE(show(*fill));
    for (const pf::Ref<pf::MenuItem>& item : fill->fillTypePopup()->itemArray())
        EXPECT_EQ(item->isEnabled(),
            item->tag() == ZCIFillInspector::ColorFill || item->tag() == ZCIFillInspector::NoFill)
            << item->tag();
}

// Stroke.

TEST_F(PanelsTest, AWidthIsShownAsHairOrCappedAndReadsBackInPoints)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {30, 30}});
    auto stroke = inspector<ZCIStrokeInspector>();
    // Each row holds the model width, the text to compare and the number read back. Width 0
    // appears as Hair and still reads as 0, 250 is cut to 100, and 3 passes through unchanged.
    for (auto [width, shown, readBack] :
        {std::tuple{0.0f, "Hair", 0.0f}, {250.0f, "", 100.0f}, {3.0f, "", 3.0f}}) {
        // The style is changed behind the inspector's back, so show has to run again in each round
        // to reload the field.
        g.graphicStyle().setLineWidth(width);
        ASSERT_TRUE(show(*stroke));
        if (*shown) {
            EXPECT_EQ(stroke->thicknessCell()->stringValue(), shown);
        }
        // The tolerance allows for a field that holds its number as rounded text.
        EXPECT_NEAR(stroke->widthFromField(), readBack, 0.05) << width;
    }
    // The reading is bounded below as well as above: -4 becomes 0, so a typed negative number does
    // not turn into a negative width.
    stroke->thicknessCell()->setStringValue("-4");
    EXPECT_EQ(stroke->widthFromField(), 0);
}

TEST_F(PanelsTest, TheFrameSwitchShowsSymbolsFramingAndLinesAloneAsOnAndDisabled)
{
    // The first three flags say what is selected. State 0 is off, 1 is on, and 2 is neither, the
    // value a mixed selection gives in the shadow switch too.
    struct Case {
        bool symbol, line, locked;
        int state;
        bool enabled;
    };
    // An unframed symbol decides the state, 0 and enabled, whether or not a line is selected with
    // it. A line alone reads as on and cannot be switched. A locked symbol alone leaves nothing to
    // change, which gives 2 and a disabled switch.
    for (const Case& c : std::initializer_list<Case>{{true, false, false, 0, true},
             {true, true, false, 0, true}, {false, true, false, 1, false}, {true, false, true, 2, false}}) {
        // Graphics of earlier rounds stay on the canvas; clearing the selection keeps them out of
        // this round's inspection.
        view->clearSelection();
        if (c.symbol) {
            ZCSymbolGraphic& s = symbol({{10, 10}, {30, 30}});
            s.graphicStyle().setFramed(false);
            if (c.locked)
                s.lock();
        }
        if (c.line)
            line({{0, 0}, {50, 50}});
        // A new inspector for every round keeps a switch state from the round before out of the
        // result.
        auto stroke = inspector<ZCIStrokeInspector>();
        ASSERT_TRUE(show(*stroke));
        EXPECT_EQ(stroke->frameSwitch()->state(), c.state) << c.symbol << c.line << c.locked;
        EXPECT_EQ(stroke->frameSwitch()->isEnabled(), c.enabled) << c.symbol << c.line << c.locked;
    }
}

TEST_F(PanelsTest, TheLiveWidthSliderIsOneUndoStepAndKeepsWidthsAtLeastZero)
{
    // The two widths differ on purpose: the slider must add the same change to each instead of
    // giving both one width.
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{50, 10}, {30, 30}});
    a.graphicStyle().setLineWidth(1);
    b.graphicStyle().setLineWidth(2);
    auto stroke = inspector<ZCIStrokeInspector>();
    ASSERT_TRUE(show(*stroke));
    ZIChattySlider& slider = *stroke->thicknessSlider();
    // The calls have to come in this order: start, changes, end. Each slider value counts from the
    // widths at the start and is not added to the one before, so 1, 2, 3 ends at 1+3=4 and 2+3=5;
    // adding up every step would give 7 and 8.
    stroke->slidingWillStart(&slider);
    for (float value : {1.0f, 2.0f, 3.0f}) {
        slider.setFloatValue(value);
        stroke->changeThicknessDelta(&slider);
    }
    EXPECT_EQ(stroke->thicknessCell()->stringValue().front(), '+') << "mixed widths show the change";
    EXPECT_NEAR(stroke->thicknessCell()->floatValue(), 3, 0.05);
    stroke->slidingDidEnd(&slider);
    EXPECT_FLOAT_EQ(a.graphicStyle().lineWidth(), 4);
    EXPECT_FLOAT_EQ(b.graphicStyle().lineWidth(), 5);
    // The slider holds a change and not a width, so it goes back to 0 at the end, ready for the
    // next drag.
    EXPECT_EQ(slider.floatValue(), 0);
    // Three slider moves were made, yet one undo returns to the widths from before the drag.
    EXPECT_TRUE(undoOnce());
    EXPECT_FLOAT_EQ(a.graphicStyle().lineWidth(), 1);
    EXPECT_FLOAT_EQ(b.graphicStyle().lineWidth(), 2);

    // The undo changed the widths, so the inspector is shown again before the next drag. From
    // width 1 a change of -9 would give -8; the result is held at 0.
    ASSERT_TRUE(show(*stroke));
    stroke->slidingWillStart(&slider);
    slider.setFloatValue(-9);
    stroke->changeThicknessDelta(&slider);
    stroke->slidingDidEnd(&slider);
    EXPECT_EQ(a.graphicStyle().lineWidth(), 0);
}

TEST_F(PanelsTest, TheLiveWidthSliderWithNothingSelectedDoesNothing)
{
    auto stroke = inspector<ZCIStrokeInspector>();
    // With nothing selected show returns false. The whole slider sequence is run all the same,
    // because its three calls must cope with having no graphic and must leave the ledger empty.
    EXPECT_FALSE(show(*stroke));
    ZIChattySlider& slider = *stroke->thicknessSlider();
    stroke->slidingWillStart(&slider);
    slider.setFloatValue(2);
    stroke->changeThicknessDelta(&slider);
    stroke->slidingDidEnd(&slider);
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(PanelsTest, StrokeCommandsChangeTheUnlockedGraphicsStyles)
{
    ZCSymbolGraphic& s = symbol({{10, 10}, {30, 30}});
    ZCLineGraphic& l = line({{0, 0}, {50, 50}});
    // Locked before the inspector is shown; it is part of the selection, but the stroke commands
    // must leave its line type alone.
    ZCSymbolGraphic& locked = symbol({{60, 10}, {30, 30}});
    locked.lock();
    auto stroke = inspector<ZCIStrokeInspector>();
    ASSERT_TRUE(show(*stroke));
    // The last of the four line types, dash and dot.
    stroke->strokeMatrix()->selectCellWithTag(3);
    stroke->strokeMatrix()->sendAction();
    EXPECT_EQ(s.graphicStyle().lineType(), 3);
    EXPECT_EQ(l.graphicStyle().lineType(), 3);
    EXPECT_NE(locked.graphicStyle().lineType(), 3);
    // Setting the cell's value changes only the field; its action then applies 6 points to the
    // styles.
    stroke->thicknessCell()->setFloatValue(6);
    stroke->thicknessCell()->sendAction();
    EXPECT_FLOAT_EQ(s.graphicStyle().lineWidth(), 6);
    stroke->frameSwitch()->setState(1);
    stroke->changeFramed(stroke->frameSwitch());
    EXPECT_TRUE(s.graphicStyle().isFramed());
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Style Change");
    // Three commands were recorded, line type, width and framing, each as its own step. Two undos
    // take back the framing and the width, leaving the line type for the last one.
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_TRUE(undoOnce());
    EXPECT_NE(s.graphicStyle().lineType(), 2);
}

TEST_F(PanelsTest, TheFrameSwitchLeavesTheMembersOfAGroupInsideALockedGroup)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{50, 10}, {30, 30}});
    // The first two symbols become a group that stays selected, so the second call puts this group
    // and the third symbol into an outer one. The lock is then applied to the outer group, with a
    // and b two levels below it.
    view->group(nullptr);
    symbol({{90, 10}, {30, 30}});
    view->group(nullptr);
    view->lock(nullptr);
    auto stroke = inspector<ZCIStrokeInspector>();
    ASSERT_TRUE(show(*stroke));
    stroke->frameSwitch()->setState(1);
    stroke->changeFramed(stroke->frameSwitch());
    // The command must respect a lock placed further up: walking down through the inner group must
    // not reach its members.
    EXPECT_FALSE(a.graphicStyle().isFramed());
    EXPECT_FALSE(b.graphicStyle().isFramed());
}

// Shadow and line.

TEST_F(PanelsTest, ShadowOnChangesOnlyTheStylesThatDifferAndTheOffsetComesFromBothFields)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{50, 10}, {30, 30}});
    // With one shadowed style and one without, the switch has no single answer and shows the mixed
    // state 2.
    b.graphicStyle().setShadowed(true);
    auto shadow = inspector<ZCIShadowInspector>();
    ASSERT_TRUE(show(*shadow));
    EXPECT_EQ(shadow->shadowSwitch()->state(), 2);
    shadow->shadowSwitch()->setState(1);
    shadow->shadowSwitch()->sendAction();
    EXPECT_TRUE(a.graphicStyle().isShadowed() && b.graphicStyle().isShadowed());
    // No action is sent for this field. The vertical field's action alone must read both fields,
    // giving the vector (4, -3).
    shadow->shadowHTextField()->setFloatValue(4);
    shadow->shadowVTextField()->setFloatValue(-3);
    shadow->shadowVTextField()->sendAction();
    EXPECT_EQ(b.graphicStyle().shadowVector(), (pf::Point{4, -3}));
    // The first undo takes back the offset and the second the switch. The second symbol keeps its
    // shadow, because it had one before the command and its style was not part of that change.
    ledger->undo(nullptr);
    EXPECT_TRUE(undoOnce());
    EXPECT_FALSE(a.graphicStyle().isShadowed());
    EXPECT_TRUE(b.graphicStyle().isShadowed());
}

TEST_F(PanelsTest, AnEndTypeEveryLineAlreadyHasRecordsNothing)
{
    ZCLineGraphic& a = line({{0, 0}, {50, 50}});
    ZCLineGraphic& b = line({{0, 60}, {50, 90}});
    // The line inspector must leave this symbol out, so it counts two inspected objects although
    // three graphics are selected.
    symbol({{100, 10}, {30, 30}});
    a.setHeadType(ZCLineEndType::Arrow);
    auto lines = inspector<ZCILineInspector>();
    ASSERT_TRUE(show(*lines));
    EXPECT_EQ(lines->inspectedObjects().size(), 2u);
    // The first line has the arrow already, so only the second one changes. Undo therefore returns
    // the second to None and leaves the first with its arrow.
    lines->headMatrix()->selectCellWithTag(ZCLineEndType::Arrow);
    lines->headMatrix()->sendAction();
    EXPECT_EQ(b.headType(), ZCLineEndType::Arrow);
    EXPECT_TRUE(undoOnce());
    EXPECT_EQ(b.headType(), ZCLineEndType::None);
    EXPECT_EQ(a.headType(), ZCLineEndType::Arrow);
    // These direct calls are not recorded, so an empty ledger after the action shows that the
    // command itself found nothing to change.
    a.setTailType(ZCLineEndType::TwoArrows);
    b.setTailType(ZCLineEndType::TwoArrows);
    lines->tailMatrix()->selectCellWithTag(ZCLineEndType::TwoArrows);
    lines->tailMatrix()->sendAction();
    EXPECT_FALSE(ledger->canUndo());
}

// Position and size.

class PositionTest : public PanelsTest {
protected:
    // Edits the field's text as the user does and ends the editing.
    void type(ZITriTextField& field, const char* text)
    {
        // The text goes in before the notifications, since the inspector reads the field when
        // editing ends. The begin notification is needed too: it marks the field as edited, and
        // without an edit nothing is applied.
        field.setStringValue(text);
        position->controlTextDidBeginEditing(
            *pf::Notification::make("NSControlTextDidBeginEditingNotification", &field));
        position->controlTextDidEndEditing(
            *pf::Notification::make("NSControlTextDidEndEditingNotification", &field));
    }

    // This member is initialized after the PanelsTest base is constructed but before SetUp runs,
    // so inspector() must not depend on anything that SetUp prepares. Each test gets a new one,
    // and shows it after placing its graphics.
    pf::Ref<ZCIPositionInspector> position = inspector<ZCIPositionInspector>();
};

TEST_F(PositionTest, ATypedValueIsAppliedOnceAndOnlyWhenEdited)
{
    ZCSymbolGraphic& s = symbol({{10, 10}, {30, 30}});
    // The selection mixes a line, which has no editable size, with symbols, which do; one symbol
    // is enough to enable the size fields.
    line({{0, 0}, {50, 50}});
    ZCSymbolGraphic& locked = symbol({{60, 10}, {30, 30}});
    locked.lock();
    ASSERT_TRUE(show(*position));
    EXPECT_TRUE(position->widthField()->isEnabled()) << "the symbol enables the size";
    // The minus sign is not kept: typing -40 puts the symbol at x = 40. The locked symbol stays at
    // 60.
    type(*position->xField(), "-40");
    EXPECT_FLOAT_EQ(s.bounds().origin.x, 40);
    EXPECT_FLOAT_EQ(locked.bounds().origin.x, 60);
    EXPECT_TRUE(undoOnce()) << "one change for the edit";
    position->xField()->sendAction();
    EXPECT_FALSE(ledger->canUndo()) << "Return without an edit applies nothing";
    // Too large a size is cut to 100000 in the field as well as in the symbol, so the two agree
    // after the edit.
    type(*position->widthField(), "250000");
    EXPECT_EQ(position->widthField()->floatValue(), 100000);
    EXPECT_FLOAT_EQ(s.bounds().size.width, 100000);
}

// A typed size or position carries the lines attached to the graphic along, also on undo and redo.
TEST_F(PositionTest, TheAttachedLinesFollowATypedSizeOrPosition)
{
    ZCSymbolGraphic& left = symbol({{10, 10}, {30, 30}});
    // The false argument keeps this symbol out of the selection, so the typed values move only the
    // left one and the line's far end has a fixed place.
    ZCSymbolGraphic& right = symbol({{200, 10}, {30, 30}}, false);
    ZCLineGraphic& join = addLine(*canvas, {left, right});
    // The first frame is kept for all rounds, since the line's right end must never move from it.
    // The left symbol spans x 10 to 40, so the line begins near 40, give or take its own
    // thickness.
    pf::Rect start = join.bounds();
    ASSERT_NEAR(start.origin.x, 40, 1.5);
    struct Case {
        ZITriTextField* field;
        const char* text;
        float tailX; // where the line leaves the left symbol afterwards
    };
    ASSERT_TRUE(show(*position));
    // The rounds build on each other. Width 60 moves the left symbol's right edge to 10+60=70; the
    // redo leaves that width in place, so x = 100 then gives 100+60=160.
    for (const Case& c : {Case{position->widthField(), "60", 70}, Case{position->xField(), "100", 160}}) {
        SCOPED_TRACE(c.text);
        // Undo has to return to the line as it was in this round, not to the very first frame.
        pf::Rect before = join.bounds();
        type(*c.field, c.text);
        EXPECT_NEAR(join.bounds().origin.x, c.tailX, 1.5) << "the line leaves the graphic where it now is";
        EXPECT_NEAR(join.bounds().maxX(), start.maxX(), 0.01) << "its other end stays";
        // Undo and redo must carry the line along with the symbol. The closing redo also leaves
        // the new width in force for the next round.
        ledger->undo(nullptr);
        EXPECT_TRUE(pf::equalRects(join.bounds(), before));
        ledger->redo(nullptr);
        EXPECT_NEAR(join.bounds().origin.x, c.tailX, 1.5);
    }
}

// The components of a group are inspected one by one; the group's frame stays their union, and
// undo and redo give both back.
TEST_F(PositionTest, AGroupsFrameFollowsItsComponentsTypedSizes)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{60, 10}, {30, 30}});
    view->group(nullptr);
    // Grouping leaves the new group as the selected graphic, which is how it is reached here.
    ZCGraphic& group = *view->selectedGraphics().front();
    // The components span x 10 to 40 and 60 to 90, so their union starts at 10 and is 80 wide.
    ASSERT_TRUE(pf::equalRects(group.bounds(), {{10, 10}, {80, 30}}));
    ASSERT_TRUE(show(*position));
    // The width goes to both components and not to the group: they now span 10 to 110 and 60 to
    // 160, which makes the union 150 wide.
    type(*position->widthField(), "100");
    ASSERT_FLOAT_EQ(b.bounds().size.width, 100);
    EXPECT_TRUE(pf::equalRects(group.bounds(), {{10, 10}, {150, 30}}));
    // A single undo must restore the components and the group's frame together; otherwise the
    // group would keep a frame that no longer encloses its parts.
    ledger->undo(nullptr);
    EXPECT_TRUE(pf::equalRects(group.bounds(), {{10, 10}, {80, 30}}));
    EXPECT_TRUE(pf::equalRects(a.bounds(), {{10, 10}, {30, 30}}));
    ledger->redo(nullptr);
    EXPECT_TRUE(pf::equalRects(group.bounds(), {{10, 10}, {150, 30}}));
    EXPECT_TRUE(pf::equalRects(a.bounds(), {{10, 10}, {100, 30}}));
}

TEST_F(PositionTest, OnlyLinesShowTheSizeDisabled)
{
    // A line can be moved through these fields but has no size of its own to type, so the size
    // field and the original size button are off while the position field stays on.
    line({{0, 0}, {50, 50}});
    ASSERT_TRUE(show(*position));
    EXPECT_FALSE(position->widthField()->isEnabled());
    EXPECT_TRUE(position->xField()->isEnabled());
    EXPECT_FALSE(position->originalButton()->isEnabled());
}

TEST_F(PanelsTest, EachFillTypeShowsItsColourGroupAndVariations)
{
    symbol({{10, 10}, {30, 30}}).graphicStyle().setFilled(true);
    auto fill = inspector<ZCIFillInspector>();
    ASSERT_TRUE(show(*fill));
    EXPECT_EQ(fill->currentFillSwapView(), fill->oneFillSwapView());
    // Called directly, this switches only what the panel displays. A graded type needs two
    // colours, so the group with one colour gives way to the one with two.
    fill->updateGradiantMatrix(ZCIFillInspector::LinearFill);
    EXPECT_EQ(fill->currentFillSwapView(), fill->twoFillSwapView());
    EXPECT_EQ(
        fill->currentGradiantSwapView(), fill->matrixForType(ZCIFillInspector::LinearFill)->superview());
    // Besides the pointer to the current group, the superview is checked: the group must really
    // hang in the inspector's view, not just be remembered as current.
    EXPECT_EQ(fill->twoFillSwapView()->superview(), fill->view());
    // No fill uses the group with one colour as well, so switching back must put that view into
    // the panel again.
    fill->updateGradiantMatrix(ZCIFillInspector::NoFill);
    EXPECT_EQ(fill->currentFillSwapView(), fill->oneFillSwapView());
    EXPECT_EQ(fill->oneFillSwapView()->superview(), fill->view());
}

// The cells a person picks from show pictures, not numbers: the line types, the alignment points and
// the shapes.
TEST_F(PanelsTest, ChoiceCellsShowPictures)
{
    symbol({{10, 10}, {30, 30}});
    auto stroke = inspector<ZCIStrokeInspector>();
    auto alignment = inspector<ZCIAlignmentInspector>();
    auto shapes = inspector<ZCIShapeInspector>();
    // The counts keep the loop below from passing on a matrix that is empty or too short.
    const struct {
        const char* name;
        pf::Matrix* cells;
        std::size_t count;
    } cases[] = {
        {"line types", stroke->strokeMatrix(), 4},
        {"alignment points", alignment->pointOfAlignmentMatrix(), 9},
        {"shapes", shapes->shapeMatrix(), 12},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.cells) << c.name;
        EXPECT_EQ(c.cells->cells().size(), c.count) << c.name;
        for (const pf::Ref<pf::Cell>& cell : c.cells->cells()) {
            // A cell of another class makes the cast null and stops the test here, before the
            // picture is looked at.
            auto* button = dynamic_cast<pf::ButtonCell*>(cell.get());
            ASSERT_TRUE(button && button->image()) << c.name << " " << cell->tag();
            EXPECT_EQ(button->imagePosition(), pf::ImagePosition::ImageOnly) << c.name << " " << cell->tag();
            EXPECT_EQ(button->title(), "") << c.name << " " << cell->tag();
        }
    }
}

// Shape.

TEST_F(PanelsTest, ASymbolsShapeSelectsItsCellAndACellChangesEveryInspectedSymbol)
{
    ZCGradedSymbolGraphic& a = textSymbol({{10, 10}, {30, 30}});
    // Both symbols are made by textSymbol, because the shape inspector does not accept plain ones.
    ZCGradedSymbolGraphic& locked = textSymbol({{50, 10}, {30, 30}});
    locked.lock();
    auto shapes = inspector<ZCIShapeInspector>();
    ASSERT_TRUE(show(*shapes));
    pf::Cell* selected = shapes->shapeMatrix()->selectedCell();
    ASSERT_TRUE(selected);
    // A cell has no shape field to compare; its shape is known by the name derived from its
    // picture.
    EXPECT_EQ(ZCIShapeInspector::shapeNameForCell(selected), a.shape().shapeName());

    pf::Cell* rounded = nullptr;
    for (const pf::Ref<pf::Cell>& cell : shapes->shapeMatrix()->cells())
        if (ZCIShapeInspector::shapeNameForCell(cell.get()) == "Rounded Rectangle")
            rounded = cell.get();
    ASSERT_TRUE(rounded) << "an underscore in the image name reads as a blank";
    EXPECT_EQ(rounded->image()->name(), "Rounded_Rectangle");
    shapes->shapeMatrix()->selectCell(rounded);
    shapes->shapeMatrix()->sendAction();
    EXPECT_EQ(a.shape().shapeName(), "Rounded Rectangle");
    EXPECT_EQ(locked.shape().shapeName(), "Rounded Rectangle") << "the shape command changes locked symbols";
    // One undo must take the shape back, although the command changed two symbols.
    EXPECT_TRUE(undoOnce());
    EXPECT_NE(a.shape().shapeName(), "Rounded Rectangle");
}

// Each cell's picture stands as the canvas draws its shape (flipped, the minimum y at the top): the
// triangle points up, the arrow down, the semicircle's flat side is at the top.
TEST_F(PanelsTest, EveryShapeCellShowsItsShapeAsTheCanvasDrawsIt)
{
    auto shapes = inspector<ZCIShapeInspector>();
    // Copies the pixels out row by row, so that they can still be compared after their scene is
    // gone.
    auto rows = [](BitmapScene& scene) {
        std::vector<pf::BitmapImageRep::Pixel> pixels;
        for (int y = 0; y < scene.bitmap->pixelsHigh(); ++y)
            for (int x = 0; x < scene.bitmap->pixelsWide(); ++x)
                pixels.push_back(scene.bitmap->pixelAt(x, y));
        return pixels;
    };
    for (const pf::Ref<pf::Cell>& cell : shapes->shapeMatrix()->cells()) {
        std::string name = ZCIShapeInspector::shapeNameForCell(cell.get());
        SCOPED_TRACE(name);
        // The lookup returns a reference, so a miss cannot show as null. The name is compared to
        // be sure that the shape drawn below is the one asked for.
        SHShape& shape = SHShapeManager::instance().findShapeNamed(name);
        ASSERT_EQ(shape.shapeName(), name);
        pf::Size size = cell->image()->size();
        int width = static_cast<int>(size.width);
        int height = static_cast<int>(size.height);
        std::vector<pf::BitmapImageRep::Pixel> shown;
        {
            // This scene ends with the block, before the one standing for the canvas is made, so
            // the two drawings do not overlap in time.
            BitmapScene scene(width, height);
            cell->image()->compositeToPoint({0, 0}, pf::CompositingOperation::SourceOver);
            shown = rows(scene);
        }
        BitmapScene canvas(width, height, true);
        // These steps mirror how the cell pictures are drawn: a margin of 2, a light gray ground,
        // a white fill and then a black outline. The outline must come last or the fill would
        // cover part of it. A change to the pictures' margin or grays has to be repeated here.
        pf::Rect r = pf::insetRect({{0, 0}, size}, 2, 2);
        pf::ps::setgray(pf::gray::LightGray);
        pf::ps::rectfill(r);
        pf::ps::setgray(pf::gray::White);
        shape.draw(r, nullptr, SHMode::Fill);
        pf::ps::setgray(pf::gray::Black);
        shape.draw(r, nullptr, SHMode::Stroke);
        std::vector<pf::BitmapImageRep::Pixel> drawn = rows(canvas);
        int differing = 0;
        // The canvas is drawn in grays alone, so the red channel is enough. A pixel counts as
        // different when it is off by more than 8; both scenes have the same size, so one index
        // fits both lists.
        for (std::size_t i = 0; i < shown.size(); ++i)
            differing += std::abs(shown[i].red - drawn[i].red) > 8;
        EXPECT_EQ(differing, 0) << "the picture is not the shape the canvas draws";
    }
}

// A page's cells of which one is the current choice show which: the shapes, the placements, the
// line types, the alignment points and the graded fills' variations.
TEST_F(PanelsTest, ChoiceCellsShowTheCurrentChoice)
{
    // A text symbol suits the shape and the placement inspector alike, so one graphic serves all
    // the pages shown here.
    textSymbol({{10, 10}, {60, 30}});
    auto shapes = inspector<ZCIShapeInspector>();
    auto placement = inspector<ZCITextPlacementInspector>();
    auto stroke = inspector<ZCIStrokeInspector>();
    auto alignment = inspector<ZCIAlignmentInspector>();
    auto fill = inspector<ZCIFillInspector>();
    // Where an inspector is given, it is shown and its matrix must have a selected cell. A null
    // entry skips that part and checks only how the cells mark their state.
    const struct {
        const char* name;
        pf::Matrix* cells;
        ZCICanvasInspector* shows;
    } cases[] = {
        {"shapes", shapes->shapeMatrix(), shapes.get()},
        {"placements", placement->textPlacementMatrix(), placement.get()},
        {"line types", stroke->strokeMatrix(), stroke.get()},
        {"alignment points", alignment->pointOfAlignmentMatrix(), nullptr},
        {"radial variations", fill->matrixForType(ZCIFillInspector::RadialFill), nullptr},
        {"concentric variations", fill->matrixForType(ZCIFillInspector::ConcentricFill), nullptr},
        {"linear variations", fill->matrixForType(ZCIFillInspector::LinearFill), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.cells);
        if (c.shows) {
            ASSERT_TRUE(show(*c.shows));
            EXPECT_TRUE(c.cells->selectedCell());
        }
        for (const pf::Ref<pf::Cell>& cell : c.cells->cells()) {
            // A matrix's slots past its last choice hold plain cells.
            auto* button = dynamic_cast<pf::ButtonCell*>(cell.get());
            if (!button)
                continue;
            // Either flag is enough. A button cell with neither would look the same chosen or not,
            // even with the right cell selected.
            EXPECT_TRUE(button->showsStateBy() & (pf::cellmask::ChangeBackground | pf::cellmask::ChangeGray))
                << "the chosen cell " << cell->tag() << " looks as the others do";
        }
    }
}

TEST_F(PanelsTest, ACellNamingNoShapeChangesNothing)
{
    ZCGradedSymbolGraphic& a = textSymbol({{10, 10}, {30, 30}});
    std::string before = a.shape().shapeName();
    auto shapes = inspector<ZCIShapeInspector>();
    ASSERT_TRUE(show(*shapes));
    // A cell's shape comes from its image's name, so giving one cell a picture with an unknown
    // name is enough to make it name no shape.
    auto unknown = pf::make<pf::Image>(pf::Size{4, 4});
    unknown->setName("No_Such_Shape");
    pf::Cell* cell = shapes->shapeMatrix()->cellAtRow(2, 3);
    cell->setImage(unknown.get());
    // The last part of this name is dropped and the underscore becomes a blank. Rounded_Rectangle,
    // in contrast, keeps both its parts.
    EXPECT_EQ(ZCIShapeInspector::shapeNameForCell(cell), "No Such");
    shapes->shapeMatrix()->selectCell(cell);
    shapes->shapeMatrix()->sendAction();
    // An unknown name must not fall back to some other shape: the symbol keeps its own, and no
    // empty step is recorded.
    EXPECT_EQ(a.shape().shapeName(), before);
    EXPECT_FALSE(ledger->canUndo());
}

namespace {
// Counts the calls that report a changed default shape, so a test can tell whether a command, and
// later its undo, informed the delegate.
class ShapeWatcher : public pf::Object, public ZCCanvasViewDelegate {
public:
    void cvDefaultShapeDidChange(pf::Object&, pf::Object*) override { ++told; }
    int told{0};
};
} // namespace

TEST_F(PanelsTest, InTheCreationModeTheShapeCellChangesTheDefaultSymbolAndUndoTellsTheDelegate)
{
    auto watcher = pf::make<ShapeWatcher>();
    view->setDelegate(watcher.get());
    // In this mode the inspector works on the symbol that new graphics are made from. No graphic
    // is placed, so show can succeed only through that default symbol.
    view->setGraphicsMode(ZCMode::Create);
    auto shapes = inspector<ZCIShapeInspector>();
    ASSERT_TRUE(show(*shapes));
    // The cast to a reference throws if the default is not a symbol, which fails the test here
    // instead of passing on a null.
    auto& defaultSymbol = dynamic_cast<ZCSymbolGraphic&>(view->canvasViewData().defaultSymbol());
    ASSERT_EQ(shapes->inspectedObjects().at(0).get(), &defaultSymbol);
    pf::Cell* circle = nullptr;
    for (const pf::Ref<pf::Cell>& cell : shapes->shapeMatrix()->cells())
        if (ZCIShapeInspector::shapeNameForCell(cell.get()) == "Circle")
            circle = cell.get();
    ASSERT_TRUE(circle);
    shapes->shapeMatrix()->selectCell(circle);
    shapes->shapeMatrix()->sendAction();
    EXPECT_EQ(defaultSymbol.shape().shapeName(), "Circle");
    // The count is taken before the undo, so the later comparison sees only the calls the undo
    // caused. The exact number is left open; at least one call is required.
    int told = watcher->told;
    EXPECT_GE(told, 1);
    ledger->undo(nullptr);
    EXPECT_NE(defaultSymbol.shape().shapeName(), "Circle");
    EXPECT_GT(watcher->told, told);
    // The view belongs to the fixture and outlives the local watcher, so it must let go of the
    // delegate before the function ends.
    view->setDelegate(nullptr);
}

TEST_F(PanelsTest, PlainSymbolsTakeNoShapeFromTheShapeInspector)
{
    // This symbol comes from symbol() and not textSymbol(), and that alone makes the inspector
    // refuse the selection.
    symbol({{10, 10}, {30, 30}});
    EXPECT_FALSE(inspector<ZCIShapeInspector>()->canInspect());
}

// Graded fills.

TEST_F(PanelsTest, AGradedFillShowsItsTypeAndVariation)
{
    ZCGradedSymbolGraphic& g = textSymbol({{10, 10}, {30, 30}});
    ZCGradedSymbolStyle& style = gradedStyle(g);
    style.setFilled(true);
    auto fill = inspector<ZCIFillInspector>();
    // A center of -1 means that the style keeps the one it has, as the codes 2 and 16 find their
    // variation by themselves. The expected pairs match those of the table lookup tested at the
    // top.
    for (auto [code, center, type, variation] :
        {std::tuple{ZCFillType::Concentric, ZCFillCenter::Middle, ZCIFillInspector::ConcentricFill, 4},
            {2, -1, ZCIFillInspector::LinearFill, 1}, {16, -1, ZCIFillInspector::RadialFill, 8}}) {
        // The type is set before the center, so a center given in the row is the last word on the
        // fill that show then reads.
        style.setNewFillType(code);
        if (center >= 0)
            style.setFillCenter(center);
        ASSERT_TRUE(show(*fill));
        EXPECT_EQ(fill->fillTypePopup()->selectedItem()->tag(), type) << code;
        EXPECT_EQ(fill->matrixForType(type)->selectedTag(), variation) << code;
        EXPECT_EQ(fill->currentFillSwapView(), fill->twoFillSwapView());
    }
}

TEST_F(PanelsTest, SwitchingToLinearKeepsTheVariationOnlyWhereTheLinearMatrixHasIt)
{
    ZCGradedSymbolGraphic& g = textSymbol({{10, 10}, {30, 30}});
    ZCLineGraphic& l = line({{0, 0}, {50, 50}});
    ZCGradedSymbolStyle& style = gradedStyle(g);
    style.setFilled(true);
    auto fill = inspector<ZCIFillInspector>();
    struct Case {
        // The fill code before the switch and the one expected after it. Code 8 is linear
        // variation 3 in the table, so 11 keeps its variation while 16 falls back.
        int radialCode, linearCode;
    };
    // Radial variation 8 (code 16) has no linear twin: the linear matrix's first cell (code 4).
    for (const Case& c : std::initializer_list<Case>{{16, 4}, {11, 8}}) {
        style.setNewFillType(c.radialCode);
        // The symbol is selected alone first, so that show loads its radial variation into the
        // panel; a line in the selection would blur that.
        view->clearSelection();
        view->addGraphicToSelection(g);
        ASSERT_TRUE(show(*fill));
        view->addGraphicToSelection(l);
        // The result is dropped on purpose. The call lets the inspector take up the selection that
        // now includes the line, without another show.
        fill->canInspect();
        fill->fillTypePopup()->selectItemWithTag(ZCIFillInspector::LinearFill);
        fill->fillTypePopup()->sendAction();
        // The fill is a pointer, so it is checked before its type is read on the next line.
        ASSERT_TRUE(style.fill());
        EXPECT_EQ(style.fill()->fillType(), c.linearCode) << c.radialCode;
        EXPECT_FALSE(l.graphicStyle().isFilled()) << "lines take no graded fill";
    }
}

TEST_F(PanelsTest, TheEndColourAndTheSwapChangeGradedStyles)
{
    ZCGradedSymbolGraphic& g = textSymbol({{10, 10}, {30, 30}});
    ZCGradedSymbolStyle& style = gradedStyle(g);
    style.setFilled(true);
    // An end colour has a use only in a graded fill, so the style is made concentric before the
    // inspector is shown.
    style.setNewFillType(ZCFillType::Concentric);
    auto fill = inspector<ZCIFillInspector>();
    ASSERT_TRUE(show(*fill));
    fill->fillToColorWell()->setColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    fill->fillToColorWell()->sendAction();
    EXPECT_TRUE(style.endFillColor().isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1)));
    // Red was put into the end colour, so finding it as the start colour proves that the swap
    // moved it across.
    fill->swapFillColors(nullptr);
    EXPECT_TRUE(style.fillColor().isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1)));
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Style Change");
}

// Labels.

TEST_F(PanelsTest, TheLabelPositionGoesToEveryUnlockedLabelledLine)
{
    auto& a = line<ZCLabeledLineGraphic>({{0, 0}, {50, 50}});
    auto& b = line<ZCLabeledLineGraphic>({{0, 60}, {50, 90}});
    auto& locked = line<ZCLabeledLineGraphic>({{0, 100}, {50, 150}});
    // The labels are turned on before the lock, so all three lines count as labelled and the
    // switch reads 1 instead of mixed.
    for (ZCLabeledLineGraphic* l : {&a, &b, &locked})
        l->setLabeled(true);
    locked.lock();
    auto lines = inspector<ZCILineInspector>();
    ASSERT_TRUE(show(*lines));
    EXPECT_EQ(lines->labelSwitch()->state(), 1);
    lines->linePositionSlider()->setFloatValue(0.5f);
    lines->linePositionSlider()->sendAction();
    EXPECT_FLOAT_EQ(a.labelPosition(), 0.5f) << "also a line already at that position";
    // The second value tells changed lines from untouched ones: the locked line still reads 0.5,
    // the position it started with, so 0.5 alone would prove nothing about it.
    lines->linePositionSlider()->setFloatValue(0.25f);
    lines->linePositionSlider()->sendAction();
    EXPECT_FLOAT_EQ(b.labelPosition(), 0.25f);
    EXPECT_FLOAT_EQ(locked.labelPosition(), 0.5f);
    lines->labelSwitch()->setState(0);
    lines->labelSwitch()->sendAction();
    EXPECT_FALSE(a.labeled());
    EXPECT_TRUE(locked.labeled());
    // One undo turns the label back on, the last command being the label switch and not a slider.
    ledger->undo(nullptr);
    EXPECT_TRUE(a.labeled());
}

TEST_F(PanelsTest, TheLabelSlidersAlsoReachLinesWhoseLabelIsOff)
{
    auto& off = line<ZCLabeledLineGraphic>({{0, 0}, {50, 50}});
    // The test depends on new lines starting without a label, so this is made sure of first.
    ASSERT_FALSE(off.labeled());
    auto lines = inspector<ZCILineInspector>();
    ASSERT_TRUE(show(*lines));
    lines->linePositionSlider()->setFloatValue(0.75f);
    lines->linePositionSlider()->sendAction();
    lines->lineOffsetSlider()->setFloatValue(8);
    lines->lineOffsetSlider()->sendAction();
    EXPECT_FLOAT_EQ(off.labelPosition(), 0.75f);
    EXPECT_FLOAT_EQ(off.labelOffset(), 8);
    // Turned on, the label stands where the sliders put it.
    off.setLabeled(true);
    EXPECT_FLOAT_EQ(off.labelPosition(), 0.75f);
    // Turning the label on directly was not recorded, so this undo meets the offset command and
    // brings the offset from 8 back to 0.
    ledger->undo(nullptr);
    EXPECT_FLOAT_EQ(off.labelOffset(), 0);
}

// Text placement.

TEST_F(PanelsTest, APlacementTurnsFreeTextOffFirstAndTheCurrentPlacementChangesNothing)
{
    ZCGradedSymbolGraphic& free = textSymbol({{10, 10}, {60, 30}});
    ZCGradedSymbolGraphic& placed = textSymbol({{80, 10}, {60, 30}});
    // One graphic has free text and the other is placed at the bottom, so the matrix has no common
    // choice and must select no cell.
    free.setFlexText(true);
    placed.text().setTextPlacement(ZCTextThing::Bottom);
    auto placement = inspector<ZCITextPlacementInspector>();
    ASSERT_TRUE(show(*placement));
    ZITriRadio& matrix = *placement->textPlacementMatrix();
    EXPECT_FALSE(matrix.selectedCell()) << "free text and bottom differ";

    matrix.selectCellWithTag(ZCITextPlacementInspector::FreeText);
    matrix.sendAction();
    EXPECT_TRUE(free.isFlexText());
    EXPECT_TRUE(placed.isFlexText());
    // Making the text free must not lose the earlier placement, since undo has to lead back to
    // Bottom.
    ledger->undo(nullptr);
    EXPECT_EQ(placed.text().textPlacement(), ZCTextThing::Bottom) << "undo gives the placement back";

    // Only the first graphic differs from this choice. Its free text is turned off and its
    // placement set, and both belong to one step, so a single undo makes the text free again.
    matrix.selectCellWithTag(ZCTextThing::Bottom);
    matrix.sendAction();
    EXPECT_FALSE(free.isFlexText());
    EXPECT_EQ(free.text().textPlacement(), ZCTextThing::Bottom);
    EXPECT_TRUE(undoOnce()) << "one step";
    EXPECT_TRUE(free.isFlexText());

    view->clearSelection();
    view->addGraphicToSelection(placed);
    ASSERT_TRUE(show(*placement));
    EXPECT_EQ(matrix.selectedTag(), ZCTextThing::Bottom);
    // The action is sent with the cell that is already selected. A choice equal to the current
    // placement must not leave an empty step in the ledger.
    matrix.sendAction();
    EXPECT_FALSE(ledger->canUndo()) << "the placement it has already";
}

TEST_F(PanelsTest, LockedTextGraphicsShowThePlacementDisabledYetChange)
{
    ZCGradedSymbolGraphic& g = textSymbol({{10, 10}, {60, 30}});
    g.lock();
    auto placement = inspector<ZCITextPlacementInspector>();
    ASSERT_TRUE(show(*placement));
    EXPECT_FALSE(placement->textPlacementMatrix()->isEnabled());
    placement->textPlacementMatrix()->selectCellWithTag(ZCTextThing::Bottom);
    // The method is called directly because the matrix is disabled. The lock shows only in the
    // control: the command itself still changes the placement, and records it under its own undo
    // name.
    placement->changeTextPlacement(placement->textPlacementMatrix());
    EXPECT_EQ(g.text().textPlacement(), ZCTextThing::Bottom);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Text Placement Change");
}
