/*
 * Tests the inspectors that deal with the canvas instead of its graphics: page counts, alignment
 * and grid. For the page counts, a fixture places the inspector's miniature of the pages inside
 * the canvas view at a fixed size, so that given points fall on known cells. The tests show an
 * inspector to give it its target, then press, type or send a control's action, and compare the
 * canvas, the controls and the ledger.
 */
#include "PanelsFixture.h"

#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawPanels/ZCIAlignmentInspector.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltDrawPanels/ZCIGridInspector.h>
#include <cmath>
#include <gtest/gtest.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/RecordingContext.h>

class CanvasSizeTest : public PanelsTest {
protected:
    CanvasSizeTest()
    {
        pages = size->canvasSizeView();
        view->addSubview(*pages);
        // The counts expected from the test points depend on this size, at which the miniature
        // holds 6 pages across and 4 down.
        pages->setFrame({{0, 0}, {100, 60}});
    }
    // The points are written in the miniature's own coordinates, while computePages takes them in
    // the window's; converting to a null view gives those.
    void pressAt(pf::Point p) { pages->computePages(pages->convertPointToView(p, nullptr)); }

    pf::Ref<ZCICanvasSizeInspector> size = inspector<ZCICanvasSizeInspector>();
    // A plain pointer to a view taken from the inspector, which is why size is kept as a member
    // beside it.
    ZCICanvasSizeView* pages;
};

TEST_F(CanvasSizeTest, APressSetsThePagesUpToThePointAndAtLeastOneEachWay)
{
    ASSERT_TRUE(show(*size)) << "the canvas view is the target";
    struct Case {
        pf::Point p;
        int across, down;
    };
    // A point outside the view, such as (-30, -5), still gives one page each way. The presses
    // follow one another on the same canvas, so each starts from the counts the previous one left.
    for (const Case& c :
        std::initializer_list<Case>{{{2, 2}, 1, 1}, {{40, 20}, 3, 2}, {{-30, -5}, 1, 1}, {{89, 44}, 6, 3}}) {
        pressAt(c.p);
        EXPECT_EQ(canvas->horizontalPages(), c.across) << c.p.x << "," << c.p.y;
        EXPECT_EQ(canvas->verticalPages(), c.down) << c.p.x << "," << c.p.y;
        EXPECT_EQ(size->horizontalPagesField()->intValue(), c.across);
    }
    // The last press went from 1 by 1 to 6 by 3 in one change, so a single undo returns to the
    // counts of the case before it.
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->horizontalPages(), 1);
    EXPECT_EQ(canvas->verticalPages(), 1);
}

TEST_F(CanvasSizeTest, StayingInOneCellSendsNothing)
{
    ASSERT_TRUE(show(*size));
    pressAt({40, 20});
    ASSERT_TRUE(ledger->canUndo());
    ledger->undo(nullptr);
    // The undo took the canvas back, so the miniature is set by hand to 3 by 2. The next point
    // lies in that same cell, and nothing is sent because the press is compared with the
    // miniature's own counts.
    pages->setHorizontalPages(3);
    pages->setVerticalPages(2);
    pressAt({44, 28});
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(CanvasSizeTest, TheArrowsShowPagesBeyondTheMiniature)
{
    EXPECT_EQ(pages->maxHorizontalPages(), 6);
    EXPECT_EQ(pages->maxVerticalPages(), 4);
    canvas->setHorizontalPages(8);
    ASSERT_TRUE(show(*size));
    // Eight pages run past the six that fit across, which the right arrow marks with state 0;
    // downwards the pages fit and the state is 1.
    EXPECT_EQ(size->rightArrowButton()->state(), 0);
    EXPECT_EQ(size->bottomArrowButton()->state(), 1);
    EXPECT_TRUE(pages->isEnabled());
}

TEST_F(CanvasSizeTest, TypedCountsChangeTheCanvasAndTheFieldsTakePositiveIntegersOnly)
{
    ASSERT_TRUE(show(*size));
    EXPECT_EQ(size->horizontalPagesField()->cell()->entryType(), pf::EntryType::PositiveInt);
    size->horizontalPagesField()->setIntValue(4);
    size->verticalPagesField()->setIntValue(2);
    // One field sends its action, yet both counts reach the canvas: the action reads the two
    // fields together.
    size->horizontalPagesField()->sendAction();
    EXPECT_EQ(canvas->horizontalPages(), 4);
    EXPECT_EQ(canvas->verticalPages(), 2);
    EXPECT_EQ(pages->horizontalPages(), 4);
}

TEST_F(CanvasSizeTest, APageSizeOfZeroNeverDivides)
{
    symbol({{10, 10}, {30, 30}});
    canvas->setPageSize({0, 0});
    pages->updateForCanvasView(view.get());
    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
    {
        pf::GraphicsContext::Focus focus(*context);
        pages->drawRect(pages->bounds());
    }
    // Dividing by a zero page size would give infinity or NaN in floating point without stopping
    // the program, so every recorded drawing operand is checked.
    for (const pf::RecordedOperation& op : context->operations())
        for (double operand : op.operands)
            EXPECT_TRUE(std::isfinite(operand)) << op.name;
}

// Alignment and grid.

TEST_F(PanelsTest, TheAlignmentInspectorShowsAndSetsThePointAndSendsTheFourCommands)
{
    auto alignment = inspector<ZCIAlignmentInspector>();
    view->setAlignmentPoint(4);
    ASSERT_TRUE(alignment->canInspect());
    alignment->beginInspection();
    alignment->inspect();
    alignment->endInspection();
    EXPECT_EQ(alignment->pointOfAlignmentMatrix()->selectedTag(), 4);
    alignment->pointOfAlignmentMatrix()->selectCellWithTag(7);
    alignment->pointOfAlignmentMatrix()->sendAction();
    EXPECT_EQ(view->alignmentPoint(), 7);

    symbol({{10, 10}, {30, 30}});
    symbol({{50, 40}, {30, 30}});
    alignment->alignHButton()->setTag(4);
    alignment->alignHButton()->sendAction();
    EXPECT_FALSE(ledger->canUndo()) << "tag 4 names no command";
    alignment->alignHButton()->setTag(0);
    alignment->alignHButton()->sendAction();
    EXPECT_TRUE(ledger->canUndo());
    // The highest tag accepted here is 8, which maps to itself; 9 is refused with an exception.
    EXPECT_EQ(ZCIAlignmentInspector::tagFromAlignment(8), 8);
    EXPECT_THROW(ZCIAlignmentInspector::alignmentFromTag(9), pf::Exception);
}

TEST_F(PanelsTest, WithoutACanvasViewNeitherCanvasPageInspects)
{
    // Both ways to a canvas view are closed, the first responder and the window's content.
    window->makeFirstResponder(nullptr);
    window->setContentView(nullptr);
    auto alignment = inspector<ZCIAlignmentInspector>();
    auto grid = inspector<ZCIGridInspector>();
    EXPECT_FALSE(alignment->canInspect());
    EXPECT_FALSE(grid->canInspect());
    // Enabled by hand so that the check below proves that inspect turned it off.
    alignment->alignHButton()->setEnabled(true);
    alignment->inspect();
    EXPECT_FALSE(alignment->alignHButton()->isEnabled());
    EXPECT_FALSE(alignment->pointOfAlignmentMatrix()->isEnabled());
}

TEST_F(PanelsTest, TheGridSpacingIsShownAndSetWithinItsLimits)
{
    auto grid = inspector<ZCIGridInspector>();
    view->grid().setGridSpacing(20);
    ASSERT_TRUE(grid->canInspect());
    grid->beginInspection();
    grid->inspect();
    grid->endInspection();
    EXPECT_EQ(grid->spacingField()->floatValue(), 20);
    // Spacing is held between 4 and 100, so 2 becomes 4 and 150 becomes 100. A fraction such as
    // 12.5 is kept in the grid, while the slider's whole number reads 12.
    for (auto [typed, spacing, slider] :
        {std::tuple{"2", 4.0f, 4}, {"150", 100.0f, 100}, {"12.5", 12.5f, 12}}) {
        grid->spacingField()->setStringValue(typed);
        grid->spacingField()->sendAction();
        EXPECT_FLOAT_EQ(view->grid().gridSpacing(), spacing) << typed;
        grid->inspect();
        EXPECT_EQ(grid->spacingSlider()->intValue(), slider) << typed;
    }
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Grid Change");
    // Read beforehand because the check box toggles the grid, whichever way it was set.
    bool shown = view->viewData()->isGridVisible();
    grid->showCheckBox()->sendAction();
    EXPECT_NE(view->viewData()->isGridVisible(), shown);
}

TEST_F(CanvasSizeTest, DraggingRecordsOneChangePerNewCount)
{
    ASSERT_TRUE(show(*size));
    // The points (5, 5) and (8, 9) both mean 1 by 1, the count the canvas already has; (20, 9)
    // reaches the second column and makes the one change.
    press(*pages, {{5, 5}, {8, 9}, {20, 9}}, {.interval = 0.05});
    EXPECT_EQ(canvas->horizontalPages(), 2);
    EXPECT_EQ(canvas->verticalPages(), 1);
    EXPECT_TRUE(undoOnce()) << "the press and the move within the first cell sent nothing";
}
