/*
 * Plays press, drag, release and key sequences into a canvas view in connect mode and checks the
 * line that comes out. The fixture's constructor chooses the mode, gesture() delivers the events,
 * and selectedLine() picks up the result, since a finished line is left as the sole selection. The
 * canvas, the view and the undo ledger come from EditorTest. Tests of abandoned or failed gestures
 * first note the highest identifier and the number of graphics, then check both once the gesture
 * is over.
 */
#include "EditorFixture.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>

namespace {

// A line that fails to draw as often as it is asked to.
class FailingLine : public ZCLineGraphic {
public:
    PF_CLASS();
    void drawGraphic() override
    {
        // The counter is lowered only while it is positive, so it stops at 0. With failures at 1,
        // the first draw raises and leaves 0, and the next one falls through to the base class.
        if (failures > 0 && failures--)
            pf::raise("Boom", "drawing failed");
        ZCLineGraphic::drawGraphic();
    }
    // Static because the gesture creates the line itself, which leaves a test no instance to set
    // up beforehand. The count is shared by all lines of this class and outlives a test that does
    // not use it up.
    static inline int failures{0};
};

PF_DEFINE_NAMED_CLASS(FailingLine, "ConnectFailingLine", ZCLineGraphic);

class ConnectTest : public EditorTest {
protected:
    ConnectTest() { view->setGraphicsMode(ZCMode::Connect); }

    void gesture(const Gesture& g) { Hand(*view, Hand::ToView).play(g); }
    // Null both when the selection is not exactly one graphic and when that graphic is not a line,
    // so asserting on the result checks the two conditions together.
    ZCLineGraphic* selectedLine() const
    {
        return view->selectedGraphics().size() == 1
            ? dynamic_cast<ZCLineGraphic*>(view->selectedGraphics()[0].get())
            : nullptr;
    }
    // Nothing the abandoned gesture made is still registered.
    void expectNothingRegisteredAfter(std::int32_t highest)
    {
        // The maximum may stay raised after an abandoned gesture, so what counts is whether the
        // numbers above the old one still lead to an object. If the maximum has not moved, the
        // loop visits nothing and the check passes.
        ZGObjectIdentifier& ids = canvas->objectIdentifier();
        for (std::int32_t id = highest + 1; id <= ids.maximumIdentifier(); ++id)
            EXPECT_EQ(ids.objectForIdentifier(id), nullptr) << id;
    }
    // Builds a line with both ends unattached. The first corner added is the tail, so
    // freeLine({36, 36}, {36, 150}) has its tail at (36, 36) and its head at (36, 150). Three
    // graphics go onto the canvas: the two vertices, then the line.
    pf::Ref<ZCLineGraphic> freeLine(pf::Point from, pf::Point to)
    {
        pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
        for (pf::Point p : {from, to}) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            v->setPoint(p);
            line->addCorner(*v);
            canvas->addGraphic(*v);
        }
        canvas->addGraphic(*line);
        line->update();
        return line;
    }
};

TEST_F(ConnectTest, ADragFromOneGraphicToAnotherConnectsThemInOneStep)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 18}, {36, 36}});
    std::size_t before = canvas->graphicsList().count();
    // From the centre of a, at 18 + 18 = 36, to the centre of b, at 180 + 18 = 198, with one stop
    // over empty canvas.
    gesture(Gesture({{36, 36}, {120, 36}, {198, 36}}));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->cornerCount(), 2u);
    EXPECT_EQ(line->tailGraphic(), &a);
    EXPECT_EQ(line->headGraphic(), &b);
    // The line and its two end vertices are separate graphics, hence three more. One undo has to
    // take out all three and the connection to a as well.
    EXPECT_EQ(canvas->graphicsList().count(), before + 3);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo New Line");
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), before);
    EXPECT_TRUE(a.connections().empty());
}

TEST_F(ConnectTest, ClicksPlaceCornersAndADoubleClickEndsFree)
{
    // The press on empty canvas starts the line with a free tail. The press at (90, 36) fixes the
    // middle corner, the one at (90, 90) another, and the second click there ends the line, which
    // leaves (36, 36), (90, 36) and (90, 90).
    gesture(Gesture::pressAt({36, 36})
                .release({36, 36})
                .drag({90, 36})
                .press({90, 36})
                .release({90, 36})
                .drag({90, 90})
                .press({90, 90})
                .release({90, 90})
                .press({90, 90}, 2));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    // The corner the double click's first press placed is gone.
    ASSERT_EQ(line->cornerCount(), 3u);
    EXPECT_EQ(line->cornerAtIndex(1).point(), (pf::Point{90, 36}));
    EXPECT_EQ(line->headVertex()->point(), (pf::Point{90, 90}));
    EXPECT_EQ(line->headGraphic(), nullptr);
}

TEST_F(ConnectTest, EscapeTakesBackACornerAndDeleteAbandonsEverything)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    // Read once the symbol exists, so that the symbol's own identifier is not above the mark and
    // only those given out during the gesture are checked.
    std::int32_t highest = canvas->objectIdentifier().maximumIdentifier();
    std::size_t before = canvas->graphicsList().count();
    // The press at (90, 36) fixes a corner and escape (0x1b) takes it back with the gesture still
    // running. Delete (0x7f) then gives up the rest of the line.
    gesture(Gesture::pressAt({36, 36})
                .drag({90, 36})
                .release({90, 36})
                .press({90, 36})
                .release({90, 36})
                .type("\x1b")
                .type("\x7f"));
    EXPECT_EQ(canvas->graphicsList().count(), before);
    EXPECT_TRUE(a.connections().empty());
    // There must be no undo step either, or the menu would offer to undo a line that is not there.
    EXPECT_FALSE(ledger->canUndo());
    expectNothingRegisteredAfter(highest);
}

TEST_F(ConnectTest, AnAbandonedLineFromAFreeEndLeavesThatLineAsItWas)
{
    pf::Ref<ZCLineGraphic> other = freeLine({36, 36}, {36, 150});
    ZCVertex& end = *other->tailVertex();
    std::int32_t highest = canvas->objectIdentifier().maximumIdentifier();
    std::size_t before = canvas->graphicsList().count();
    // The press lands on the free end of the other line, where a finished line would have made a
    // junction. Delete arrives before any release, so the end has to come out unattached and
    // unmoved.
    gesture(Gesture::pressAt({36, 36}).drag({120, 36}).type("\x7f"));
    EXPECT_EQ(end.graphic(), nullptr);
    EXPECT_EQ(end.point(), (pf::Point{36, 36}));
    EXPECT_EQ(canvas->graphicsList().count(), before);
    expectNothingRegisteredAfter(highest);
}

TEST_F(ConnectTest, EndingOnAnotherLinesFreeEndMakesAJunctionInFront)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    pf::Ref<ZCLineGraphic> other = freeLine({180, 36}, {180, 150});
    gesture(Gesture({{36, 36}, {180, 36}}));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tailGraphic(), &a);
    // The new line is attached to a vertex and not to the other line itself. The other line's tail
    // is attached to the same vertex, which is how the two lines meet.
    auto* junction = dynamic_cast<ZCVertex*>(line->headGraphic());
    ASSERT_TRUE(junction);
    EXPECT_EQ(other->tailVertex()->graphic(), junction);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(0), junction);
}

TEST_F(ConnectTest, EndingOnAJunctionAttachesToItAndUndoPutsItBackInItsPlace)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    pf::Ref<ZCVertex> junction = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    junction->setPoint({180, 36});
    // Added before the other line, so the junction does not start in front. The assertion on
    // before[0] makes sure that finding it at index 0 later means it was moved there.
    canvas->addGraphic(*junction);
    pf::Ref<ZCLineGraphic> other = freeLine({180, 36}, {180, 150});
    other->tailVertex()->attachToGraphic(*junction);
    std::vector<pf::Ref<ZCGraphic>> before = canvas->graphicsList().array();
    ASSERT_NE(before[0].get(), junction.get());
    gesture(Gesture({{36, 36}, {180, 36}}));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tailGraphic(), &a);
    // No second junction on top of the first.
    EXPECT_EQ(line->headGraphic(), junction.get());
    EXPECT_EQ(junction->graphic(), nullptr);
    // Two end vertices and the line. A new junction would have made it four.
    EXPECT_EQ(canvas->graphicsList().count(), before.size() + 3);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(0), junction.get());
    ledger->undo(nullptr);
    // Comparing the arrays checks order as well as membership, so the junction has to return to
    // its old position and not merely remain on the canvas. The one connection left is the other
    // line's tail.
    EXPECT_EQ(canvas->graphicsList().array(), before);
    EXPECT_EQ(junction->connectionCount(), 1u);
}

TEST_F(ConnectTest, EndingOnAGroupedJunctionLeavesItInItsGroup)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 90}, {36, 36}});
    pf::Ref<ZCVertex> junction = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    junction->setPoint({180, 36});
    canvas->addGraphic(*junction);
    // Grouping works on the selection, so b and the junction are selected in the arrow mode, and
    // the connect mode is chosen again before the gesture.
    view->setGraphicsMode(ZCMode::Arrow);
    view->addGraphicToSelection(b);
    view->addGraphicToSelection(*junction);
    view->group(nullptr);
    ZCGraphic* group = junction->ownerGroup();
    ASSERT_TRUE(group);
    view->setGraphicsMode(ZCMode::Connect);
    std::vector<pf::Ref<ZCGraphic>> before = canvas->graphicsList().array();
    gesture(Gesture({{36, 36}, {180, 36}}));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tailGraphic(), &a);
    EXPECT_EQ(line->headGraphic(), junction.get());
    EXPECT_EQ(junction->ownerGroup(), group);
    // A grouped junction is not in the canvas's own list. Moving it to the front, as happens to an
    // ungrouped one, would put it there and pull it out of its group.
    EXPECT_FALSE(canvas->graphicsList().containsObject(*junction));
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().array(), before);
    EXPECT_EQ(junction->ownerGroup(), group);
}

TEST_F(ConnectTest, ALineFromAGroupedLinesFreeEndUndoesToTheCanvasBeforeAfterAnUngroupIsUndone)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 90}, {36, 36}});
    pf::Ref<ZCLineGraphic> other = freeLine({180, 36}, {300, 36});
    view->setGraphicsMode(ZCMode::Arrow);
    view->addGraphicToSelection(b);
    view->addGraphicToSelection(*other);
    view->group(nullptr);
    ZCGraphic* group = other->ownerGroup();
    ASSERT_TRUE(group);
    // Taken with the group in place, because the two undos at the end lead back to this state and
    // not to the one before the grouping.
    std::string before = archive();
    view->setGraphicsMode(ZCMode::Connect);
    // The new line starts on the grouped line's free tail at (180, 36), so this time the junction
    // is at its tail and a is at its head.
    gesture(Gesture({{180, 36}, {36, 36}}));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->headGraphic(), &a);
    auto* junction = dynamic_cast<ZCVertex*>(line->tailGraphic());
    ASSERT_TRUE(junction);
    EXPECT_EQ(other->tailVertex()->graphic(), junction);
    view->setGraphicsMode(ZCMode::Arrow);
    view->addGraphicToSelection(*group);
    view->ungroup(nullptr);
    // The first undo brings back the group, the second takes away the new line and its junction.
    // The second therefore has to work on a group that was dissolved and restored in the meantime.
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_EQ(other->tailVertex()->graphic(), nullptr);
    EXPECT_EQ(archive(), before);
}

TEST_F(ConnectTest, ANewLineTakesTheDefaultLinesLabelSettings)
{
    ZCCanvasViewData& data = view->canvasViewData();
    // Decides which class new lines are made from, and the cast of the selected line below depends
    // on it. The model then supplies the values they start with.
    data.defaultsTable().setDefaultValue(ZCLabeledLineGraphic::classObject(), std::string(ZCRole::Line));
    pf::Ref<ZCLabeledLineGraphic> model = ZCGraphic::graphicWithCanvas<ZCLabeledLineGraphic>(canvas.get());
    model->setLabeled(true);
    model->setLabelPosition(0.25f);
    model->setLabelOffset(-6);
    model->setHeadType(ZCLineEndType::TwoArrows);
    data.setDefaultLine(*model);
    symbol({{18, 18}, {36, 36}});
    symbol({{180, 18}, {36, 36}});
    gesture(Gesture({{36, 36}, {198, 36}}));
    auto* line = dynamic_cast<ZCLabeledLineGraphic*>(selectedLine());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->labeled());
    EXPECT_FLOAT_EQ(line->labelPosition(), 0.25f);
    EXPECT_FLOAT_EQ(line->labelOffset(), -6);
    EXPECT_EQ(line->headType(), ZCLineEndType::TwoArrows);
}

TEST_F(ConnectTest, AFailureWhileTheLineGrowsLeavesTheCanvasAsItWasAndTheNextGestureWorks)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 18}, {36, 36}});
    view->canvasViewData().defaultsTable().setDefaultValue(
        FailingLine::classObject(), std::string(ZCRole::Line));
    std::int32_t highest = canvas->objectIdentifier().maximumIdentifier();
    std::size_t before = canvas->graphicsList().count();
    pf::LogCapture log;
    // Enough for one failed draw. The second gesture makes a line of the same class, which then
    // draws normally.
    FailingLine::failures = 1;
    gesture(Gesture::pressAt({36, 36}).drag({120, 36}));
    // The exception does not reach the test: it is caught during the gesture and reported in a
    // single log line.
    EXPECT_EQ(log.lines().size(), 1u);
    // Whatever tracking the mouse may have taken hold of must be let go even when an exception
    // ends it: periodic events, the drawing focus and the window's cached image.
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    EXPECT_EQ(pf::View::focusView(), nullptr);
    EXPECT_FALSE(window->hasCachedImage());
    EXPECT_TRUE(a.connections().empty());
    EXPECT_EQ(canvas->graphicsList().count(), before);
    EXPECT_FALSE(ledger->canUndo());
    expectNothingRegisteredAfter(highest);

    gesture(Gesture({{36, 36}, {198, 36}}));
    ZCLineGraphic* line = selectedLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tailGraphic(), &a);
    EXPECT_EQ(line->headGraphic(), &b);
}

} // namespace
