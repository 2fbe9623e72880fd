/*
 * Checks which action a mouse press is turned into and what that action leaves behind. The first
 * tests look up cells of the document and palette tables directly, by mode, row and column, where
 * the column stands for the modifier keys held. The later ones click and drag in a view from the
 * editor fixture and look at the selection, the mode and the list of graphics. That list runs from
 * front to back, with index 0 in front, and the expected selections follow its order.
 */
#include "EditorFixture.h"

#include <ZeltDraw/ZCToDoList.h>
#include <string>

namespace {

struct Cell {
    int mode;
    int row;
    int column;
    const char* action; // empty: none
};

std::string actionOf(const ZCToDoList& table, const Cell& cell)
{
    // A cell without an action gives an empty optional. Turning it into an empty string lets the
    // tests compare every cell in the same way.
    std::optional<pf::Selector> action = table.toDo(cell.mode, cell.row, cell.column);
    return action ? action->name() : "";
}

} // namespace

TEST(ToDoList, DocumentTableCells)
{
    // A sample of the table. The column is a sum of 1 for Alternate, 2 for Shift and 4 for
    // Command, so column 5 is Command with Alternate. The entries with an empty string, such as
    // mode 6 or row 9, check that a lookup there finds no action and does not fail.
    const Cell cells[] = {
        {0, 0, 0, "toDo_NewSelect:"},
        {0, 0, 2, "toDo_AddSelect:"},
        {0, 0, 5, "toDo_AddSelectEnclosed:"},
        {0, 7, 5, "toDo_NewSelectEnclosed:"},
        {0, 1, 1, "toDo_NewResizeConstrained:"},
        {0, 2, 1, "toDo_EditText:"},
        {0, 5, 0, "toDo_NewSelectMove:"},
        {0, 5, 1, "toDo_Connect:"},
        {0, 5, 5, "toDo_NewSelectMove:"},
        {0, 6, 1, "toDo_Connect:"},
        {0, 8, 0, "toDo_HitMarker:"},
        {0, 8, 4, "toDo_MoveSelection:"},
        {1, 3, 0, "toDo_Connect:"},
        {1, 8, 0, ""},
        {2, 0, 0, "toDo_CreateNewSymbol:"},
        {2, 7, 3, "toDo_CreateNewSymbol:"},
        {2, 4, 0, "toDo_EditText:"},
        {3, 6, 7, "toDo_Create:"},
        {4, 0, 0, "dragZoomBox:"},
        {5, 5, 0, "toDo_vertexMode:"},
        {6, 0, 0, ""},
        {0, 9, 0, ""},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(actionOf(ZCToDoList::document(), cell), cell.action)
            << "mode " << cell.mode << " row " << cell.row << " column " << cell.column;
}

TEST(ToDoList, PaletteTableIgnoresModeAndColumn)
{
    // Mode and column vary from cell to cell, yet only the row decides: rows 0 and 7 do not move,
    // rows 1 and 4 do.
    const Cell cells[] = {
        {0, 0, 0, "toDo_paletteNoMove:"},
        {3, 7, 5, "toDo_paletteNoMove:"},
        {1, 4, 2, "toDo_PaletteMove:"},
        {5, 1, 0, "toDo_PaletteMove:"},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(actionOf(ZCToDoList::palette(), cell), cell.action);
}

TEST(ToDoList, OldDiagramModeDrawsLinesFromAPlainPress)
{
    // The table is shared, so the flag has to be turned off again at the end, or the cell for a
    // plain press would stay changed for other tests.
    auto& table = static_cast<ZCCanvasToDo&>(ZCToDoList::document());
    table.setOldDiagramMode(true);
    // actionOf() does not read the action in the cell it is given, so that field is left empty.
    EXPECT_EQ(actionOf(table, {0, 5, 0, ""}), "toDo_Connect:");
    table.setOldDiagramMode(false);
    EXPECT_EQ(actionOf(table, {0, 5, 0, ""}), "toDo_NewSelectMove:");
}

TEST(ToDoList, ModifierColumns)
{
    using namespace pf::modifier;
    EXPECT_EQ(ZCCanvasView::modifierColumn(0), 0);
    EXPECT_EQ(ZCCanvasView::modifierColumn(Alternate), 1);
    // Control does not count: Shift with Control gives the same column as Shift alone would.
    // Command, Shift and Alternate together give 4 + 2 + 1 = 7.
    EXPECT_EQ(ZCCanvasView::modifierColumn(Shift | Control), 2);
    EXPECT_EQ(ZCCanvasView::modifierColumn(Command | Alternate), 5);
    EXPECT_EQ(ZCCanvasView::modifierColumn(Command | Shift | Alternate), 7);
}

using DispatchTest = EditorTest;

TEST_F(DispatchTest, ClickSelectsTheFrontmostAndShiftClickTogglesInLayerOrder)
{
    ZCSymbolGraphic& back = symbol({{10, 10}, {60, 40}});
    ZCSymbolGraphic& front = symbol({{40, 30}, {60, 40}});
    ZCSymbolGraphic& apart = symbol({{150, 100}, {40, 40}});

    // This point lies in both graphics: back reaches from (10, 10) to (70, 50), front from (40,
    // 30) to (100, 70).
    click({50, 40});
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&front});
    EXPECT_EQ(view->underFoot(), &front);

    click({15, 15}, {.flags = pf::modifier::Shift});
    click({160, 110}, {.flags = pf::modifier::Shift});
    // In the list's order, whatever the order of the clicks.
    EXPECT_EQ(selection(), (std::vector<ZCGraphic*>{&apart, &front, &back}));

    // The same point hits front again. It is selected by now, so the shift click takes it out and
    // leaves the others alone.
    click({50, 40}, {.flags = pf::modifier::Shift});
    EXPECT_EQ(selection(), (std::vector<ZCGraphic*>{&apart, &back}));

    click({250, 180});
    EXPECT_TRUE(view->hasEmptySelection());
    // Changing the selection, however often, is not a step that can be undone.
    EXPECT_FALSE(ledger->canUndo());
}

TEST_F(DispatchTest, AKnobOfTheRearmostSelectedGraphicWins)
{
    // The frames are identical, so the corner knobs coincide at 10 + 50 = 60 both ways. Among
    // knobs the rearmost selected graphic is chosen, the opposite of a click on a graphic's body.
    ZCSymbolGraphic& back = symbol({{10, 10}, {50, 50}});
    ZCSymbolGraphic& front = symbol({{10, 10}, {50, 50}});
    view->addGraphicToSelection(back);
    view->addGraphicToSelection(front);
    // A click on the shared corner knob, without a drag, resizes nothing.
    click({60, 60});
    EXPECT_EQ(view->underFoot(), &back);
    EXPECT_GT(view->specific(), 0);
}

TEST_F(DispatchTest, ADoubleClickGoesToTheSelectionOnly)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {50, 50}});
    view->addGraphicToSelection(g);
    view->setGraphicsMode(ZCMode::Create);
    // In Create mode a drag would make a graphic and use up the mode. A double click on the
    // selected graphic does neither, so the count stays at 1 and the mode at Create.
    click({30, 30}, {.clicks = 2});
    EXPECT_EQ(view->canvasMode(), ZCMode::Create);
    EXPECT_EQ(canvas->graphicsList().count(), 1u);
}

TEST_F(DispatchTest, ChoosingAModeOnceLastsOnePressAndTwiceSticks)
{
    // Chosen once, the mode is used up by the first drag. The view then falls back to the arrow
    // mode with the new graphic selected.
    view->setGraphicsMode(ZCMode::Create);
    drag({{20, 20}, {60, 50}});
    ASSERT_EQ(canvas->graphicsList().count(), 1u);
    EXPECT_EQ(view->canvasMode(), ZCMode::Arrow);
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&canvas->graphicsList().objectAtIndex(0)});

    view->setGraphicsMode(ZCMode::Create);
    view->setGraphicsMode(ZCMode::Create);
    EXPECT_TRUE(view->isStickyMode());
    // Neither drag uses up the sticky mode, so both create a graphic and the count goes from 1 to
    // 3.
    drag({{100, 20}, {140, 50}});
    drag({{100, 100}, {140, 150}});
    EXPECT_EQ(view->canvasMode(), ZCMode::Create);
    EXPECT_EQ(canvas->graphicsList().count(), 3u);
}

TEST_F(DispatchTest, LeavingTheArrowModeKeepsTheSelectionExceptForText)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {50, 50}});
    view->addGraphicToSelection(g);
    // The selection is set aside and not lost: it is empty in the connect mode and back on the
    // return to Arrow. A trip through the text mode drops it.
    view->setGraphicsMode(ZCMode::Connect);
    EXPECT_TRUE(view->hasEmptySelection());
    view->setGraphicsMode(ZCMode::Arrow);
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&g});

    view->setGraphicsMode(ZCMode::Text);
    view->setGraphicsMode(ZCMode::Arrow);
    EXPECT_TRUE(view->hasEmptySelection());
}

TEST_F(DispatchTest, InspectableObjectsFollowTheMode)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {50, 50}});
    view->addGraphicToSelection(g);
    EXPECT_EQ(view->inspectableObjects().front().get(), &g);
    view->setGraphicsMode(ZCMode::Text);
    // Selected again in the text mode to show that the selection has no say there: the answer is
    // the default text symbol alone.
    view->addGraphicToSelection(g);
    ASSERT_EQ(view->inspectableObjects().size(), 1u);
    EXPECT_EQ(view->inspectableObjects().front().get(), &view->canvasViewData().defaultTextSymbol());
}

TEST_F(DispatchTest, GeometryHelpers)
{
    EXPECT_EQ(ZCCanvasView::constrainPoint({5, 5}, {{0, 0}, {10, 10}}), (pf::Point{5, 5}));
    // Each coordinate is clamped on its own, -3 up to 0 and 14 down to 10.
    EXPECT_EQ(ZCCanvasView::constrainPoint({-3, 14}, {{0, 0}, {10, 10}}), (pf::Point{0, 10}));
    // Equal points still give a region of 1 by 1, so it is not empty. The points may come in any
    // order: (9, 2) and (3, 6) give the origin (3, 2) and the size 6 by 4.
    EXPECT_TRUE(pf::equalRects(ZCCanvasView::regionDefinedByPoints({4, 4}, {4, 4}), {{4, 4}, {1, 1}}));
    EXPECT_TRUE(pf::equalRects(ZCCanvasView::regionDefinedByPoints({9, 2}, {3, 6}), {{3, 2}, {6, 4}}));
}
