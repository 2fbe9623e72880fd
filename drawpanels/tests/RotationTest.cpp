/*
 * Tests how the rotation inspector turns the selection through its field, its angle buttons, its
 * Auto button and its dial, and how those turns are undone. The fixture loads one inspector and
 * puts its dial into the canvas view, so that mouse presses and window coordinates work on it. The
 * tests that turn something select graphics, call show to let the inspector read them, act on a
 * control and then check the angles and the ledger. When angles or the selection change by another
 * way, show has to run again before the controls are relied on.
 */
#include "PanelsFixture.h"

#include <ZeltDrawPanels/ZCIRotationInspector.h>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

class RotationTest : public PanelsTest {
protected:
    RotationTest()
    {
        // The member initializer has already made the inspector and loaded its view, so the dial
        // can be fetched here.
        dial = rotation->rotationControl();
        view->addSubview(*dial);
        dial->setFrameOrigin({100, 100});
    }

    // A point of the dial at an angle and a distance from its centre.
    pf::Point at(double degrees, double radius = 20)
    {
        // Angle 0 points along x and 90 along growing y: at(90) is the centre plus (0, 20).
        pf::Point c = dial->centerPoint();
        double theta = degrees * std::numbers::pi / 180;
        return {static_cast<float>(c.x + radius * std::cos(theta)),
            static_cast<float>(c.y + radius * std::sin(theta))};
    }

    pf::Ref<ZCIRotationInspector> rotation = inspector<ZCIRotationInspector>();
    ZCIRotationView* dial;
};

TEST_F(RotationTest, AnglesAreBroughtIntoAWholeTurnByARemainder)
{
    // INT_MIN leaves a remainder of -128, and 360 - 128 is 232; LLONG_MIN leaves -8, which gives
    // 352. LLONG_MIN has no positive counterpart, so negating it before taking the remainder would
    // overflow.
    for (auto [typed, angle] : {std::pair{-90LL, 270}, {725LL, 5}, {360LL, 0}, {-360LL, 0}, {LLONG_MIN, 352},
             {static_cast<long long>(INT_MIN), 232}})
        EXPECT_EQ(ZCIRotationInspector::normalizedAngle(typed), angle) << typed;
}

TEST_F(RotationTest, TheDialHasItsImagesAndTheSizeOfItsFace)
{
    ASSERT_TRUE(dial->currentDialImage());
    EXPECT_EQ(dial->frame().size, dial->currentDialImage()->size());
    EXPECT_EQ(rotation->angleButtons().size(), 8u);
}

TEST_F(RotationTest, TheDialsAngleTable)
{
    pf::Point c = dial->centerPoint();
    auto window = [&](double dx, double dy) {
        return dial->convertPointToView(
            {static_cast<float>(c.x + dx), static_cast<float>(c.y + dy)}, nullptr);
    };
    struct Case {
        double dx, dy;
        int angle;
    };
    // A point just under the x axis lies at about 359.4 degrees and has to give 359, not a small
    // negative angle. The centre has no direction, and its answer is -90.
    for (const Case& k : std::initializer_list<Case>{{10, 0, 0}, {10, 10, 45}, {0, 10, 90}, {-10, 10, 135},
             {-10, 0, 180}, {-10, -10, 225}, {0, -10, 270}, {10, -10, 315}, {10, -0.1, 359}, {0, 0, -90}})
        EXPECT_EQ(dial->rotationAngleForPoint(window(k.dx, k.dy)), k.angle) << k.dx << "," << k.dy;
    float w = dial->bounds().size.width;
    // The disk's edge lies beyond 0.37 of the width, and a point at 0.375 is already outside.
    EXPECT_TRUE(dial->hitTheDisk(window(0.37 * w, 0)));
    EXPECT_FALSE(dial->hitTheDisk(window(0.375 * w, 0)));
}

TEST_F(RotationTest, TypedAnglesAndTheAngleButtonsTurnEveryObjectInOneStep)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{50, 10}, {30, 30}});
    ASSERT_TRUE(show(*rotation));
    rotation->rotationField()->setStringValue("-90");
    rotation->changeRotationAngle(rotation->rotationField());
    EXPECT_EQ(a.rotationAngle(), 270);
    EXPECT_EQ(rotation->rotationField()->intValue(), 270);
    // Whole turns taken off, this leaves -200, so the angle expected here and after the undo below
    // is 160.
    rotation->rotationField()->setStringValue("-2147483000");
    rotation->changeRotationAngle(rotation->rotationField());
    EXPECT_EQ(a.rotationAngle(), ZCIRotationInspector::normalizedAngle(-2147483000LL));
    // The buttons go in steps of 45 degrees, so index 3 is 135.
    pf::Button& button135 = *rotation->angleButtons()[3];
    ASSERT_EQ(button135.tag(), 135);
    button135.sendAction();
    EXPECT_EQ(a.rotationAngle(), 135);
    EXPECT_EQ(b.rotationAngle(), 135);
    // The second object is back at 160 after a single undo, so the button turned both in one step.
    ledger->undo(nullptr);
    EXPECT_EQ(b.rotationAngle(), ZCIRotationInspector::normalizedAngle(-2147483000LL));
}

TEST_F(RotationTest, DifferentAnglesShowTheDialAtZeroAndTheFieldMixed)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{50, 10}, {30, 30}});
    a.setRotationAngle(30);
    b.setRotationAngle(60);
    ASSERT_TRUE(show(*rotation));
    EXPECT_EQ(dial->rotationAngle(), 0);
    EXPECT_EQ(rotation->rotationField()->stringValue(), "");
    b.setRotationAngle(30);
    show(*rotation);
    EXPECT_EQ(dial->rotationAngle(), 30);
    for (const pf::Ref<pf::Button>& button : rotation->angleButtons())
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(RotationTest, ALockedGraphicIsNotInspectedAndACentredLineEndOffersNoAuto)
{
    symbol({{10, 10}, {30, 30}}).lock();
    // The helper runs the whole inspection even when canInspect answers false, so the inspector
    // also has to get through it with a locked graphic.
    EXPECT_FALSE(show(*rotation));
    view->clearSelection();
    ZCLineGraphic& l = line({{0, 0}, {100, 0}}, false);
    l.headVertex()->attachToGraphic(symbol({{100, -20}, {40, 40}}, false));
    l.headVertex()->setConnectionToCenter();
    // The line's end is selected, not the line. The square's centre is at (120, 0), straight along
    // the line, hence the angle 0.
    view->addGraphicToSelection(*l.headVertex());
    ASSERT_TRUE(show(*rotation));
    EXPECT_EQ(rotation->rotationField()->intValue(), 0);
    EXPECT_FALSE(rotation->autoButton()->isEnabled());
}

TEST_F(RotationTest, ADragAcrossZeroTurnsTheDialOnAndTheObjectsWithinATurnAsOneStep)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    a.setRotationAngle(100);
    ASSERT_TRUE(show(*rotation));
    ASSERT_EQ(dial->rotationAngle(), 100);
    press(*dial, {at(10.5), at(5.5), at(350.5)});
    // The dial adds up differences without wrapping: from 10 to 350 counts as 340, not -20, and it
    // ends at 440. The object gets 440 - 360 = 80.
    EXPECT_EQ(dial->rotationAngle(), 100 + 340);
    EXPECT_EQ(a.rotationAngle(), 80);
    EXPECT_FALSE(dial->isRotating());
    EXPECT_TRUE(undoOnce());
    EXPECT_EQ(a.rotationAngle(), 100);
}

TEST_F(RotationTest, APressOutsideTheDiskDoesNothing)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ASSERT_TRUE(show(*rotation));
    float w = dial->bounds().size.width;
    // At 0.4 of the width both points lie outside the disk, whose edge is at 0.375 or less.
    press(*dial, {at(0, 0.4 * w), at(90, 0.4 * w)});
    EXPECT_EQ(a.rotationAngle(), 0);
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(RotationTest, AutoAimsTheLineEndsAtTheirGraphicsCentresInOneStep)
{
    ZCLineGraphic& l = line({{0, 0}, {100, 0}}, false);
    ZCVertex& end = *l.headVertex();
    end.attachToGraphic(symbol({{100, -20}, {40, 40}}, false));
    end.setPosition(0.25f);
    view->addGraphicToSelection(end);
    ASSERT_TRUE(show(*rotation));
    // A position of 0.25 is shown as a quarter turn.
    EXPECT_EQ(rotation->rotationField()->intValue(), 90);
    EXPECT_TRUE(rotation->autoButton()->isEnabled());
    rotation->autoButton()->sendAction();
    EXPECT_TRUE(end.isConnectionToCenter());
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Rotate");
    EXPECT_TRUE(undoOnce());
    // The undo has to bring back the old position as well as end the connection to the centre.
    EXPECT_FLOAT_EQ(end.position(), 0.25f);
}

// A turned graphic's attached lines leave its turned outline, by the buttons and by the dial,
// and again where they were after undo.
TEST_F(RotationTest, TheAttachedLinesFollowATurnAlsoOnUndoAndRedo)
{
    ZCSymbolGraphic& turned = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& other = symbol({{200, 10}, {30, 30}}, false);
    ZCLineGraphic& join = addLine(*canvas, {turned, other});
    pf::Rect start = join.bounds();
    // The square spans x from 10 to 40, so the line starts at its right side. The turned corner is
    // at about 46.2, far enough from 40 for a tolerance of 1.5 to tell them apart.
    ASSERT_NEAR(start.origin.x, 40, 1.5);
    // Turned by 45 degrees the square's corner points at the other graphic, 15√2 from the centre.
    const float corner = 25 + 15 * std::numbers::sqrt2_v<float>;
    ASSERT_TRUE(show(*rotation));
    rotation->angleButtons()[1]->sendAction();
    ASSERT_EQ(turned.rotationAngle(), 45);
    EXPECT_NEAR(join.bounds().origin.x, corner, 1.5);
    ledger->undo(nullptr);
    EXPECT_TRUE(pf::equalRects(join.bounds(), start));
    ledger->redo(nullptr);
    EXPECT_NEAR(join.bounds().origin.x, corner, 1.5);
    ledger->undo(nullptr);
    // A drag adds to the angle the dial holds, so the inspector first has to read the 0 that the
    // undo restored.
    ASSERT_TRUE(show(*rotation));
    press(*dial, {at(0.5), at(20.5), at(45.5)});
    ASSERT_EQ(turned.rotationAngle(), 45);
    EXPECT_NEAR(join.bounds().origin.x, corner, 1.5) << "the dial's drag";
    ledger->undo(nullptr);
    EXPECT_TRUE(pf::equalRects(join.bounds(), start));
}
