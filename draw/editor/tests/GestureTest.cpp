/*
 * Plays mouse and key gestures on a canvas view and checks the geometry they leave, the undo steps
 * they record and, for a drag held halfway, the pixels in the window. Graphics put straight on the
 * canvas leave no undo step, so what the ledger holds afterwards comes from the gesture. The
 * expected positions are those of a 9 point grid. FailingSymbol raises in the middle of a gesture,
 * and several tests then compare the canvas's archive after undo with the one taken before.
 */
#include "EditorFixture.h"

#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLoopHandler.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <cmath>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/GraphicsContext.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>

using GestureTest = EditorTest;

TEST_F(GestureTest, AMoveSnapsItsOffsetToTheGridAndIsOneUndoableStep)
{
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    struct Case {
        float dx;
        float moved;
    };
    // Offsets round to whole grid steps: 4 gives 0, 5 gives 9 and -14 gives -18. The cases build
    // on one another, taking the origin from 18 to 18, 27 and 9, so the single undo below lands on
    // 27.
    for (Case c : {Case{4, 0}, Case{5, 9}, Case{-14, -18}}) {
        pf::Point start = g.bounds().origin;
        drag({{30, 30}, {30 + c.dx, 30}});
        EXPECT_EQ(g.bounds().origin.x, start.x + c.moved) << c.dx;
        view->addGraphicToSelection(g);
    }
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
    ledger->undo(nullptr);
    EXPECT_EQ(g.bounds().origin.x, 18 + 9);
}

TEST_F(GestureTest, LinesAndVerticesAloneSnapToHalfTheGrid)
{
    pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    v->setPoint({45, 45});
    canvas->addGraphic(*v);
    view->addGraphicToSelection(*v);
    view->activateGraphic(v.get());
    // On the full grid 4 points would round to no move; in steps of 4.5 they round to one, and 45
    // becomes 49.5.
    drag({{45, 45}, {49, 45}});
    EXPECT_EQ(v->point().x, 49.5f);
}

TEST_F(GestureTest, ShiftLocksTheMoveToTheAxisChosenFirst)
{
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    // The first step only chooses the axis.
    drag({{30, 30}, {50, 34}, {80, 40}}, {.flags = pf::modifier::Shift});
    // The first step is 20 across and 4 down, so the axis is horizontal. The last is 50 across,
    // rounded to 54, and its 10 down, which would round to 9, must be dropped.
    EXPECT_EQ(g.bounds().origin, (pf::Point{18 + 54, 18}));
}

TEST_F(GestureTest, AClickWithShiftOnASelectedGraphicDeselectsItAndRecordsNothing)
{
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(g);
    click({30, 30}, {.flags = pf::modifier::Shift});
    EXPECT_TRUE(view->hasEmptySelection());
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(GestureTest, DraggingPastTheVisibleAreaScrolls)
{
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    // The pointer's 290 points across round to 288 and bring the origin to 306 by themselves,
    // hence the bound of 300; scrolling is checked on the visible rectangle.
    drag({{30, 30}, {200, 150}, {320, 150}});
    EXPECT_GT(view->visibleRect().origin.x, 0);
    EXPECT_GT(g.bounds().origin.x, 300);
}

TEST_F(GestureTest, AMovedGraphicTakesItsAttachedLineIntoTheSameStep)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{180, 18}, {36, 36}});
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    for (ZCSymbolGraphic* end : {&a, &b}) {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
        line->addCorner(*v);
        v->attachToGraphic(*end);
    }
    canvas->addGraphic(*line);
    line->update();
    float tailX = line->tailVertex()->point().x;
    drag({{30, 30}, {30, 66}});
    // The centre of a starts at y 36 and goes down by 36, so a tail still at 36 has been left
    // behind. One undo must bring back both the symbol and the line's end.
    EXPECT_NE(line->tailVertex()->point().y, 36);
    ledger->undo(nullptr);
    EXPECT_EQ(line->tailVertex()->point().x, tailX);
    EXPECT_EQ(a.bounds().origin.y, 18);
}

TEST_F(GestureTest, EachKnobResizesItsCornerOrSide)
{
    struct Case {
        pf::Point knob;
        pf::Point to;
        pf::Rect after;
    };
    const Case cases[] = {
        {{90, 90}, {126, 108}, {{36, 36}, {90, 72}}}, // bottom right
        {{36, 36}, {18, 27}, {{18, 27}, {72, 63}}}, // top left
        {{63, 36}, {80, 18}, {{36, 18}, {54, 72}}}, // top middle: height only
        {{90, 63}, {117, 80}, {{36, 36}, {81, 54}}}, // right middle: width only
    };
    // Each case has a fresh symbol, removed at the end so that the next press does not meet it.
    // The side opposite the knob stays put: top left to (18, 27) gives 90 - 18 = 72 by 90 - 27 =
    // 63. The 80 in the two middle knobs' targets has no effect.
    for (const Case& c : cases) {
        ZCSymbolGraphic& g = symbol({{36, 36}, {54, 54}});
        view->clearSelection();
        view->addGraphicToSelection(g);
        drag({c.knob, c.to});
        EXPECT_TRUE(pf::equalRects(g.bounds(), c.after))
            << c.knob.x << "," << c.knob.y << ": " << g.bounds().origin.x << " " << g.bounds().origin.y << " "
            << g.bounds().size.width << " " << g.bounds().size.height;
        canvas->removeGraphic(g);
    }
}

// A knob pressed and let go where the grid keeps it changes nothing, yet is a step with its title.
TEST_F(GestureTest, AResizeIsTitledEvenWhenItChangesNothing)
{
    ZCSymbolGraphic& g = symbol({{36, 36}, {54, 54}});
    view->addGraphicToSelection(g);
    pf::LogCapture log;
    // 91 rounds back to the knob's own 90, so the first drag leaves the knob where the second
    // presses. That one goes to (126, 108), which gives 126 - 36 = 90 by 108 - 36 = 72.
    for (pf::Point to : {pf::Point{91, 91}, pf::Point{126, 108}}) {
        drag({{90, 90}, to});
        EXPECT_EQ(ledger->undoMenuTitle(), "Undo Resize") << to.x;
    }
    EXPECT_TRUE(pf::equalRects(g.bounds(), {{36, 36}, {90, 72}}));
    ledger->undo(nullptr);
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Resize");
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
}

TEST_F(GestureTest, AlternateKeepsTheProportionsOfAResize)
{
    ZCSymbolGraphic& g = symbol({{36, 36}, {72, 36}});
    view->addGraphicToSelection(g);
    drag({{108, 72}, {144, 90}}, {.flags = pf::modifier::Alternate});
    EXPECT_FLOAT_EQ(g.bounds().size.width / g.bounds().size.height, 2);
    ledger->undo(nullptr);
    EXPECT_TRUE(pf::equalRects(g.bounds(), {{36, 36}, {72, 36}}));
}

TEST_F(GestureTest, CreatingRecordsOneAddAndNothingForAClick)
{
    view->setGraphicsMode(ZCMode::Create);
    click({40, 40});
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
    EXPECT_FALSE(ledger->canUndo());

    view->setGraphicsMode(ZCMode::Create);
    // Both corners round to the grid, 40 to 36, 100 to 99 and 80 to 81, so the size is 63 by 45.
    drag({{40, 40}, {70, 60}, {100, 80}});
    ASSERT_EQ(canvas->graphicsList().count(), 1u);
    // Undo takes the graphic off the canvas; this reference keeps it alive so that its bounds can
    // be read after redo.
    pf::Ref<ZCGraphic> made(&canvas->graphicsList().objectAtIndex(0));
    EXPECT_TRUE(pf::equalRects(made->bounds(), {{36, 36}, {63, 45}}));
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
    EXPECT_FALSE(ledger->canUndo());
    ledger->redo(nullptr);
    EXPECT_TRUE(pf::equalRects(made->bounds(), {{36, 36}, {63, 45}}));
}

// A quick drag reaches the view whole: its moves and its release are queued together, and each gesture
// still takes the pointer where it went.
TEST_F(GestureTest, ADragWhoseMovesAndReleaseArriveTogetherStillTakesEffect)
{
    view->setGraphicsMode(ZCMode::Create);
    drag({{40, 40}, {70, 60}, {100, 80}}, {.interval = 0});
    ASSERT_EQ(canvas->graphicsList().count(), 1u) << "the Shape tool made nothing";
    pf::Ref<ZCGraphic> made(&canvas->graphicsList().objectAtIndex(0));
    EXPECT_TRUE(pf::equalRects(made->bounds(), {{36, 36}, {63, 45}}));
    EXPECT_TRUE(ledger->canUndo());

    // No mode is set here: the drag moves the new graphic only if the Create mode ended with its
    // one creation. 45 points are five grid steps, so the origin goes from 36 to 81.
    drag({{60, 60}, {105, 60}}, {.interval = 0});
    EXPECT_EQ(made->bounds().origin, (pf::Point{36 + 45, 36})) << "the move went nowhere";
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
}

TEST_F(GestureTest, ACreatedSymbolsTextTakesTheDefaultSymbolsPlacementAndFreeTextFlag)
{
    // This refers to the view's own default symbol, so what the loop sets on it acts on the next
    // creation.
    auto& model = dynamic_cast<ZCFlexTextGraphic&>(view->canvasViewData().defaultSymbol());
    struct Case {
        ZCTextThing::Placement placement;
        bool flex;
    };
    // Free text always sits at the top.
    for (Case c : {Case{ZCTextThing::Middle, false}, Case{ZCTextThing::Bottom, false},
             Case{ZCTextThing::Middle, true}}) {
        model.text().setTextPlacement(c.placement);
        model.setFlexText(c.flex);
        view->setGraphicsMode(ZCMode::Create);
        drag({{40, 40}, {70, 60}, {100, 80}});
        auto& made = dynamic_cast<ZCFlexTextGraphic&>(canvas->graphicsList().objectAtIndex(0));
        EXPECT_EQ(made.text().textPlacement(), c.flex ? ZCTextThing::Top : c.placement);
        EXPECT_EQ(made.isFlexText(), c.flex);
        // Empties the canvas, so that index 0 is the symbol just made on the next pass too.
        ledger->undo(nullptr);
    }
}

TEST_F(GestureTest, AViewWhoseCanvasIsGoneIgnoresPressesAndKeysAndDrawsNothing)
{
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    view->addGraphicToSelection(g);
    // Takes the view off the canvas's displays and drops the fixture's own reference. The loop
    // then runs until no event has come for 0.1 seconds, and the assertion makes sure the canvas
    // is gone before the gestures start.
    canvas->removeDisplayData(*view->viewData());
    canvas = nullptr;
    // The canvas's scheduled resize of its views lets it go.
    while (app().nextEvent(pf::AnyEventMask, now() + 0.1, pf::RunLoopMode::Default, true)) { }
    ASSERT_EQ(view->canvas(), nullptr);
    for (int mode : {ZCMode::Arrow, ZCMode::Create, ZCMode::Connect}) {
        view->setGraphicsMode(mode);
        drag({{30, 30}, {60, 60}});
        click({30, 30}, {.clicks = 2});
    }
    for (const char* typed : {"\x7f", "1", "a"})
        typeKeys(typed);
    window->display();
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(GestureTest, SizeToGridLeavesLockedGraphicsAlone)
{
    ZCSymbolGraphic& loose = symbol({{10, 10}, {20, 20}});
    ZCSymbolGraphic& locked = symbol({{50, 50}, {20, 20}});
    locked.lock();
    view->addGraphicToSelection(loose);
    view->addGraphicToSelection(locked);
    // 10 rounds to 9 and 20 to 18. The locked symbol is off the grid as well, at 50, which would
    // go to 54, so a resize of it would show.
    view->sizeToGrid(nullptr);
    EXPECT_TRUE(pf::equalRects(loose.bounds(), {{9, 9}, {18, 18}}));
    EXPECT_TRUE(pf::equalRects(locked.bounds(), {{50, 50}, {20, 20}}));
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Align");
}

// A graphic that fails while it is being moved.
class FailingSymbol : public ZCSymbolGraphic {
public:
    PF_CLASS();
    // Raises before the base class is called, so the failing step leaves the bounds as they were.
    // Outside a move or a resize it takes bounds normally, so a test can still place it.
    void setBounds(const pf::Rect& r) override
    {
        // The count goes down only while fail is on and the symbol is moving, as && stops before
        // it otherwise. With 1, the first call sees 1 and goes ahead; the second sees 0 and
        // raises.
        if ((fail && isMoving() && movesBeforeFailing-- <= 0) || (failResizing && isResizing()))
            pf::raise("Boom", "moving failed");
        ZCSymbolGraphic::setBounds(r);
    }
    bool fail{false};
    // Moves that still go ahead once failing is on.
    int movesBeforeFailing{0};
    // Static, because the Create mode makes the symbol itself and a test has no object to set it
    // on. It outlives the test, so it has to be set back.
    static inline bool failResizing{false};
};

PF_DEFINE_CLASS(FailingSymbol, ZCSymbolGraphic);

// A failing symbol at the back of the canvas, so that a move reaches it after the graphics in front.
pf::Ref<FailingSymbol> failingSymbolAtTheBack(ZCCanvas& canvas, pf::Rect frame)
{
    pf::Ref<FailingSymbol> symbol = pf::make<FailingSymbol>();
    symbol->initWithCanvas(&canvas);
    symbol->setBounds(frame);
    canvas.insertGraphic(*symbol, canvas.graphicsList().count());
    return symbol;
}

TEST_F(GestureTest, AfterAFailedGestureTheNextPressWorksAndUndoIsIntact)
{
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    drag({{30, 30}, {48, 30}});
    pf::Ref<FailingSymbol> bad = pf::make<FailingSymbol>();
    bad->initWithCanvas(canvas.get());
    bad->setBounds({{200, 100}, {36, 36}});
    canvas->addGraphic(*bad);
    bad->fail = true;

    pf::LogCapture log;
    drag({{210, 110}, {240, 110}});
    // The exception leaves the gesture halfway, yet nothing of it may stay running or open: a drag
    // loop begun while another runs raises, so the next press would fail too.
    EXPECT_FALSE(ZCLoopHandler::instance().isRunning());
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    EXPECT_FALSE(ledger->isChangeOpen());
    EXPECT_FALSE(bad->isMoving());

    bad->fail = false;
    drag({{40, 30}, {40, 48}});
    EXPECT_EQ(g.bounds().origin, (pf::Point{36, 36}));
    ledger->undo(nullptr);
    // Only the last move, down by 18, is taken back; the x of 36 comes from the first drag and
    // stays.
    EXPECT_EQ(g.bounds().origin, (pf::Point{36, 18}));
}

// A line between two symbols and a free vertex below it, which a drag of 81 points up drops a little
// off the line, inside the reach of its knob.
class SplitTest : public EditorTest {
protected:
    // The members below are initialised before this body runs, in the order they are declared:
    // line needs a and b, and free must exist to be placed here. The line joining the symbols'
    // centres, (36, 36) and (216, 54), passes (126, 45), 3 points from where the drag drops the
    // vertex.
    SplitTest()
    {
        free->setPoint({126, 129});
        canvas->addGraphic(*free);
    }
    // Undo gives back the canvas as it was, the vertex free again; redo gives back what the edit left.
    void expectUndoneAndRedone(const std::string& before)
    {
        // Taken before the undo changes the canvas. The edit under test must be the latest step in
        // the ledger.
        std::string after = archive();
        ledger->undo(nullptr);
        EXPECT_EQ(archive(), before);
        EXPECT_EQ(free->line(), nullptr);
        ledger->redo(nullptr);
        EXPECT_EQ(archive(), after);
    }
    // Each end placed as its graphic places it now.
    bool endsPlaced() const
    {
        // The comparison is exact, so it holds only if the ends were placed again after the line
        // gained its corner.
        return line->tailVertex()->point() == a.pointForConnection(*line->tailVertex())
            && line->headVertex()->point() == b.pointForConnection(*line->headVertex());
    }
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCSymbolGraphic& b = symbol({{198, 36}, {36, 36}});
    pf::Ref<ZCLineGraphic> line = lineBetween(a, b);
    pf::Ref<ZCVertex> free = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
};

TEST_F(SplitTest, AVertexDroppedOnALineTurnsItsEndsTowardsItAndUndoesExactly)
{
    std::string before = archive();
    view->addGraphicToSelection(*free);
    drag({{126, 129}, {126, 48}});
    // The two ends and the dropped vertex. Without the corner, the checks of undo and redo would
    // say nothing about a split.
    ASSERT_EQ(line->cornerCount(), 3u);
    EXPECT_TRUE(endsPlaced());
    expectUndoneAndRedone(before);
}

TEST_F(SplitTest, AVertexNudgedOntoALineIsItsCornerAgainWhenRedone)
{
    // One point below the line between the centres, so a single key press takes it there. It is
    // set before the archive is taken, because undo has to come back to this place and not to
    // (126, 129).
    free->setPoint({126, 46});
    std::string before = archive();
    view->addGraphicToSelection(*free);
    window->makeFirstResponder(view.get());
    typeKeys("\uF700");
    ASSERT_EQ(line->cornerCount(), 3u);
    ASSERT_EQ(free->line(), line.get());
    expectUndoneAndRedone(before);
    // The archive is only text; this checks that redo gave the line the very same vertex object.
    EXPECT_EQ(free->line(), line.get());
}

TEST_F(SplitTest, AMoveThatFailsAfterDroppingAVertexOnALineIsOneStepThatUndoesExactly)
{
    pf::Ref<FailingSymbol> bad = failingSymbolAtTheBack(*canvas, {{400, 300}, {36, 36}});
    std::string before = archive();
    // The vertex, in front, moves first; then the symbol at the back fails.
    view->addGraphicToSelection(*free);
    // Far from the pointer, the failing symbol moves only because it is selected along with the
    // vertex.
    view->addGraphicToSelection(*bad);
    bad->fail = true;
    pf::LogCapture log;
    drag({{126, 129}, {126, 48}});
    bad->fail = false;
    ASSERT_EQ(line->cornerCount(), 3u);
    EXPECT_TRUE(endsPlaced());
    ledger->undo(nullptr);
    EXPECT_EQ(archive(), before);
    EXPECT_EQ(free->line(), nullptr);
    // The vertex's move and the split of the line share one step although the gesture broke off,
    // so a single undo empties the ledger.
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(GestureTest, UndoingAMoveThatFailedPutsBackTheLabelOfALineWhoseEndMoved)
{
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    auto& line = addLine<ZCLabeledLineGraphic>(*canvas, {a, pf::Point{200, 100}});
    // A label made and hidden again: the line keeps its text and box.
    line.setLabel("label");
    line.setLabeled(false);
    pf::Ref<FailingSymbol> bad = failingSymbolAtTheBack(*canvas, {{400, 300}, {36, 36}});
    std::string before = archive();
    // The free end, in front, moves; then the symbol at the back fails on a later step.
    view->addGraphicToSelection(*line.headVertex());
    view->addGraphicToSelection(*bad);
    pf::LogCapture log;
    bad->fail = true;
    // The step to (227, 127) goes through for both; on the one to (245, 145) the line's end moves
    // first and then the symbol raises.
    bad->movesBeforeFailing = 1;
    drag({{200, 100}, {227, 127}, {245, 145}});
    bad->fail = false;
    // If the end had not moved, the comparison of archives after undo would prove nothing.
    ASSERT_NE(line.headVertex()->point(), (pf::Point{200, 100}));
    ledger->undo(nullptr);
    EXPECT_EQ(archive(), before);
}

TEST_F(GestureTest, ALineAttachedToAMovedLinesCornerFollowsItThoughTheMoveFailsAndUndoesExactly)
{
    ZCSymbolGraphic& a = symbol({{18, 18}, {36, 36}});
    ZCLineGraphic& moved = addLine(*canvas, {pf::Point{100, 200}, pf::Point{150, 150}, pf::Point{200, 200}});
    ZCVertex& middle = moved.cornerAtIndex(1);
    // This line's head hangs on a corner of the other line, not on a symbol, so it has to follow a
    // vertex.
    ZCLineGraphic& attached = addLine(*canvas, {a, middle});
    pf::Ref<FailingSymbol> bad = failingSymbolAtTheBack(*canvas, {{400, 300}, {36, 36}});
    std::string before = archive();
    // The line, in front, moves; then the symbol at the back fails on the second step.
    view->addGraphicToSelection(moved);
    view->addGraphicToSelection(*bad);
    pf::LogCapture log;
    bad->fail = true;
    bad->movesBeforeFailing = 1;
    drag({{125, 175}, {152, 157}, {170, 190}});
    bad->fail = false;
    ASSERT_NE(middle.point(), (pf::Point{150, 150}));
    // The attached line must be brought up to date even by the step that raised. Where the corner
    // stopped does not matter, so the two points are compared with each other.
    EXPECT_EQ(attached.headVertex()->point(), middle.point());
    ledger->undo(nullptr);
    EXPECT_EQ(archive(), before);
}

TEST_F(GestureTest, AfterAFailedCreationChangesAreRecordedAgain)
{
    // Makes the Create mode build a FailingSymbol. The entry stays for the second creation, which
    // succeeds because the flag is off by then.
    view->canvasViewData().defaultsTable().setDefaultValue(
        FailingSymbol::classObject(), std::string(ZCRole::Symbol));
    pf::LogCapture log;
    FailingSymbol::failResizing = true;
    view->setGraphicsMode(ZCMode::Create);
    drag({{40, 40}, {70, 60}, {100, 80}});
    FailingSymbol::failResizing = false;
    EXPECT_EQ(log.lines().size(), 1u);
    // Recording that is off during the creation has to come back on when an exception ends it, or
    // later edits could not be undone.
    EXPECT_FALSE(ledger->areChangesDisabled());
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
    EXPECT_FALSE(ledger->canUndo());

    view->setGraphicsMode(ZCMode::Create);
    drag({{40, 40}, {70, 60}, {100, 80}});
    EXPECT_EQ(canvas->graphicsList().count(), 1u);
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
}

TEST_F(GestureTest, ADragLoopInsideAnotherFailsTheAssertion)
{
    // Posted first, so that the loop finds a dragged event waiting and takes the gesture for a
    // drag.
    app().postEvent(*mouse(pf::EventType::LeftMouseDragged, {20, 20}, window->windowNumber(), now() + 0.01));
    ZCDragLoop outer(*window);
    ASSERT_TRUE(outer.isDrag());
    pf::LogCapture log;
    EXPECT_THROW(ZCLoopHandler::instance().beginDragLoopForWindow(*window), pf::Exception);
    outer.end();
    // With the outer loop ended there is none to ask for a position, and that raises too.
    EXPECT_THROW(
        {
            pf::Point p;
            ZCLoopHandler::instance().nextEventLocation(p);
        },
        pf::Exception);
}

TEST_F(GestureTest, ArrowMovesAreOneStepEachAndNothingWithoutAnActiveSet)
{
    view->arrowMove({9, 0});
    EXPECT_FALSE(ledger->canUndo());
    ZCSymbolGraphic& g = symbol({{18, 18}, {36, 36}});
    view->activateGraphic(&g);
    g.startMove();
    // The symbol is already in a move when this comes, and the call must end that state. Its 1 and
    // 2 points are kept as they are, not rounded to the grid.
    view->arrowMove({1, 2});
    EXPECT_EQ(g.bounds().origin, (pf::Point{19, 20}));
    EXPECT_FALSE(g.isMoving());
    ledger->undo(nullptr);
    EXPECT_EQ(g.bounds().origin, (pf::Point{18, 18}));
}

TEST_F(GestureTest, APressOnEmptyCanvasInTheTextModeMakesATextSymbolWhereTheMouseGoesUp)
{
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    view->setGraphicsMode(ZCMode::Text);
    drag({{40, 40}, {100, 61}});
    ASSERT_EQ(canvas->graphicsList().count(), 1u);
    ZCGraphic& made = canvas->graphicsList().objectAtIndex(0);
    // The release point decides: (100, 61) rounds to (99, 63), while the press at (40, 40) would
    // give (36, 36).
    EXPECT_EQ(made.bounds().origin, (pf::Point{99, 63}));
    EXPECT_EQ(std::fmod(made.bounds().size.width, 9.0f), 0);
    EXPECT_GE(made.bounds().size.height, pf::Font::named("Helvetica", 12)->lineHeight());
    EXPECT_EQ(view->canvasMode(), ZCMode::Arrow);
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&made});
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
}

namespace {

// A drag held still in its middle, and what the window shows there: rectangles of the canvas that
// must show ink and others that must be clean.
struct MidDrag {
    enum On { Nothing, Rectangle, Line };
    const char* name;
    int mode; // ZCMode
    On on; // a selected rectangle at (36, 36), 54 by 54, or a line from (18, 90) to (198, 90)
    std::vector<pf::Point> path; // held still after its third point
    // In the Move case the frame has gone to (72, 108), so the strip from y 106 to 109 catches its
    // top edge and the strip from x 70 to 73 its left one.
    std::vector<pf::Rect> inked;
    // In the Move case this is the old frame with 6 points around it, 30 to 96. It ends above the
    // new top at 108, so ink in it is left over from an earlier step.
    std::vector<pf::Rect> clean;
    double interval = 0.05;
};

class MidDragTest : public EditorTest, public ::testing::WithParamInterface<MidDrag> {
protected:
    // How many pixels of the window under the rectangle (canvas coordinates) are not white.
    int ink(const pf::Rect& r) const
    {
        // The rectangle is converted to the window's base coordinates, so the initial matrix has
        // to be in force while the pixels are read. The drag is still running, and gsave and
        // grestore give its drawing state back.
        pf::GraphicsContext& backing = window->graphicsContext();
        backing.gsave();
        backing.initmatrix();
        pf::Ref<pf::BitmapImageRep> shot
            = pf::BitmapImageRep::fromContext(backing, view->convertRectToView(r, nullptr));
        backing.grestore();
        // One channel below 240 is enough: (255, 255, 200) counts as ink, while a near white of
        // (245, 245, 245) does not.
        int count = 0;
        for (int y = 0; y < shot->pixelsHigh(); ++y)
            for (int x = 0; x < shot->pixelsWide(); ++x)
                if (pf::BitmapImageRep::Pixel p = shot->pixelAt(x, y);
                    p.red < 240 || p.green < 240 || p.blue < 240)
                    ++count;
        return count;
    }
};

TEST_P(MidDragTest, EachStepOfTheDragShowsInTheWindow)
{
    const MidDrag& c = GetParam();
    if (c.on == MidDrag::Rectangle)
        view->addGraphicToSelection(symbol({{36, 36}, {54, 54}}));
    if (c.on == MidDrag::Line) {
        ZCLineGraphic& line = addLine(*canvas, {pf::Point{18, 90}, pf::Point{198, 90}}, false);
        line.setLineShape(ZCLineGraphic::Straight);
        line.update();
    }
    view->setGraphicsMode(c.mode);
    view->setGraphicsMode(c.mode);
    window->display();
    Gesture gesture(c.path, {.interval = c.interval});
    // Index 2 is the third point, where the path is held. The checks run inside the drag, and
    // looked catches a run in which they were never reached.
    bool looked = Hand(*view, Hand::ToView).playLookingAfter(gesture, 2, [&] {
        for (const pf::Rect& r : c.inked)
            EXPECT_GT(ink(r), 0) << "nothing drawn at " << r.origin.x << "," << r.origin.y;
        for (const pf::Rect& r : c.clean)
            EXPECT_EQ(ink(r), 0) << "left drawn at " << r.origin.x << "," << r.origin.y;
    });
    EXPECT_TRUE(looked);
}

// The rectangle's frame at the third point of each path: moved by (36, 72), grown by (36, 18), made
// from (36, 36) to (99, 81); the zoom box from (20, 20) to (140, 120); the line bent at (99, 139.5),
// where the bend mode's periodic step took the corner.
INSTANTIATE_TEST_SUITE_P(Drags, MidDragTest,
    ::testing::Values(
        MidDrag{"Move", ZCMode::Arrow, MidDrag::Rectangle, {{60, 60}, {78, 96}, {96, 132}, {114, 150}},
            {{{74, 106}, {50, 3}}, {{70, 120}, {3, 30}}}, {{{30, 30}, {66, 66}}}},
        MidDrag{"Resize", ZCMode::Arrow, MidDrag::Rectangle, {{90, 90}, {108, 99}, {126, 108}, {135, 117}},
            {{{124, 45}, {4, 50}}, {{45, 106}, {70, 4}}}, {{{42, 42}, {76, 56}}}},
        MidDrag{"Create", ZCMode::Create, MidDrag::Nothing, {{40, 40}, {70, 60}, {100, 80}, {130, 100}},
            {{{97, 45}, {4, 30}}, {{45, 79}, {45, 4}}}, {{{105, 40}, {40, 60}}}},
        MidDrag{"ZoomBox", ZCMode::Zoom, MidDrag::Nothing, {{20, 20}, {100, 80}, {140, 120}, {160, 140}},
            {{{139, 30}, {3, 80}}, {{30, 119}, {100, 3}}, {{30, 19}, {60, 3}}, {{19, 30}, {3, 40}}},
            {{{98, 30}, {4, 40}}, {{30, 78}, {60, 4}}}},
        MidDrag{"Bend", ZCMode::Vertex, MidDrag::Line, {{100, 90}, {100, 110}, {100, 140}, {100, 160}},
            {{{55, 111}, {8, 8}}, {{145, 111}, {8, 8}}}, {{{40, 87}, {120, 6}}}, 0.14}),
    [](const ::testing::TestParamInfo<MidDrag>& info) { return info.param.name; });

} // namespace
