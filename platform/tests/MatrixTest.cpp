/*
 * Drives a grid control of cells through presses, selection in code, edits of the grid and sizing,
 * then a form through typed keys. Most tests start with radio(), which builds the fixture's matrix
 * and places it with add(); the others build their own with different modes or sizes. A press goes
 * through press() at points that middle() reads from the cell frames, and the outcome is read back
 * from the cell states, the selection and the actions that the recorders received. The matrix must
 * therefore exist before states() or middle() is called.
 */
#include <pf/Button.h>
#include <pf/Exception.h>
#include <pf/Form.h>
#include <pf/Image.h>
#include <pf/Matrix.h>
#include <testsupport/ControlFixture.h>

namespace {

using pf::MatrixMode;

class MatrixTest : public ControlTest {
protected:
    // A column of three radio buttons tagged 10, 11 and 12, acting on the target.
    pf::Matrix& radio()
    {
        // The matrix builds its cells from this prototype, so the button type has to be set before
        // the matrix is made.
        pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("Radio");
        prototype->setButtonType(pf::ButtonType::Radio);
        matrix = pf::Matrix::make({{10, 10}, {0, 0}}, MatrixMode::Radio, *prototype, 3, 1);
        matrix->setIntercellSpacing({2, 2});
        matrix->setCellSize({80, 20});
        // Works from the cell size and the spacing, so it comes after both. The frame starts at
        // zero size and becomes 80 wide and 3 * 20 + 2 * 2 = 64 high.
        matrix->sizeToCells();
        for (int row = 0; row < 3; ++row)
            matrix->cellAtRow(row, 0)->setTag(10 + row);
        matrix->setTarget(target.get());
        matrix->setAction(pf::Selector("act:"));
        return add(matrix);
    }

    // Walks the cells in the matrix's own order, which for a single column is top row first, so
    // the first number belongs to row 0.
    std::vector<int> states() const
    {
        std::vector<int> out;
        for (auto& cell : matrix->cells())
            out.push_back(cell->state());
        return out;
    }

    // The middle of the cell, in the matrix's coordinates.
    pf::Point middle(int row) const
    {
        // With the layout of radio(), row 1 starts at y = 20 + 2 = 22, so its middle is (40, 32).
        pf::Rect frame = matrix->cellFrameAt(row, 0);
        return {frame.midX(), frame.midY()};
    }

    // Null until radio() or the test itself makes it; states() and middle() dereference it without
    // a check.
    pf::Ref<pf::Matrix> matrix;
};

TEST_F(MatrixTest, RadioMatrixKeepsOneSelectedCellAndSendsItsAction)
{
    radio();
    EXPECT_EQ(matrix->frame().size, (pf::Size{80, 64}));
    EXPECT_EQ(matrix->selectedCell(), nullptr);

    press(*matrix, {middle(1)});
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(matrix->selectedTag(), 11);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, matrix.get());

    // Goes down on row 0 while row 1 is selected and is let go on row 2. The count rises from 1 to
    // 2, so passing over row 0 sent nothing of its own.
    press(*matrix, {middle(0), middle(2)});
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1})) << "the selection follows a drag";
    EXPECT_EQ(target->received.size(), 2u) << "one action a gesture";

    EXPECT_TRUE(matrix->selectCellWithTag(10));
    EXPECT_EQ(states(), (std::vector<int>{1, 0, 0}));
    // A tag that no cell has is reported by the result and leaves row 0 selected, instead of
    // clearing the selection.
    EXPECT_FALSE(matrix->selectCellWithTag(99));
    EXPECT_EQ(states(), (std::vector<int>{1, 0, 0}));
    matrix->selectCell(matrix->cellAtRow(1, 0));
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(target->received.size(), 2u) << "selecting in code sends nothing";
}

TEST_F(MatrixTest, EmptySelectionOnlyWhenAllowedOrCleared)
{
    radio();
    matrix->selectCellAtRow(2, 0);
    // Does nothing here, since a radio matrix starts out not allowing an empty selection.
    matrix->deselectAllCells();
    EXPECT_EQ(matrix->selectedRow(), 2) << "a radio matrix keeps its selection";
    matrix->setAllowsEmptySelection(true);
    matrix->deselectAllCells();
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));

    matrix->setAllowsEmptySelection(false);
    matrix->selectCellAtRow(0, 0);
    // Row and column -1 clear the selection even while an empty one is not allowed, unlike
    // deselectAllCells() above. With no cell selected the tag reads -1.
    matrix->selectCellAtRow(-1, -1);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->selectedTag(), -1);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));
}

TEST_F(MatrixTest, DisabledCellsAndCellActions)
{
    radio();
    matrix->cellAtRow(0, 0)->setEnabled(false);
    // Nothing was selected before, so a press on the disabled cell must leave both the selection
    // and the recorder empty.
    press(*matrix, {middle(0)});
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_TRUE(target->received.empty());

    pf::Ref<ActionRecorder> own = pf::make<ActionRecorder>();
    matrix->cellAtRow(2, 0)->setTarget(own.get());
    matrix->cellAtRow(2, 0)->setAction(pf::Selector("other:"));
    press(*matrix, {middle(2)});
    ASSERT_EQ(own->received.size(), 1u);
    EXPECT_EQ(own->received[0].action, "other:");
    EXPECT_TRUE(target->received.empty()) << "a cell's own action goes in place of the matrix's";

    // Disabling the whole matrix stops presses on cells that are themselves enabled: row 2 stays
    // selected from the press before and no second action arrives.
    matrix->setEnabled(false);
    press(*matrix, {middle(1)});
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_EQ(own->received.size(), 1u);
}

TEST_F(MatrixTest, GridFindsCellsAndKeepsTheSelectionThroughEdits)
{
    radio();
    matrix->addColumn();
    EXPECT_EQ(matrix->numberOfColumns(), 2);
    EXPECT_EQ(matrix->cellAtRow(1, 1)->stringValue(), "Radio") << "new cells copy the prototype";
    EXPECT_NE(matrix->cellAtRow(1, 1), matrix->cellAtRow(1, 0));
    // Rows run from 0 to 2, and asking for a cell past them gives null, while removeRow() below
    // throws for a row that is not there.
    EXPECT_EQ(matrix->cellAtRow(3, 0), nullptr);
    EXPECT_EQ(matrix->cellWithTag(12), matrix->cellAtRow(2, 0));
    auto place = matrix->rowAndColumnOfCell(*matrix->cellAtRow(2, 1));
    ASSERT_TRUE(place);
    EXPECT_EQ(*place, (std::pair<int, int>(2, 1)));
    // Column 0 covers x from 0 to 80 and column 1 starts at 82, so 81 is in the gap. Row 1 starts
    // at y = 22, which puts (83, 23) just inside cell (1, 1).
    EXPECT_EQ(matrix->rowAndColumnForPoint({81, 5}), std::nullopt) << "between the columns";
    EXPECT_EQ(matrix->rowAndColumnForPoint({83, 23}), (std::pair<int, int>(1, 1)));

    matrix->selectCellAtRow(2, 0);
    // The selection belongs to the cell and not to its place: a row put in above moves the cell
    // tagged 12 from row 2 to row 3.
    matrix->insertRow(0);
    EXPECT_EQ(matrix->selectedTag(), 12);
    EXPECT_EQ(matrix->selectedRow(), 3);
    // Takes the selected cell away, and the selection with it. Rows 0 to 2 remain, so removing row
    // 3 again is out of range.
    matrix->removeRow(3);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_THROW(matrix->removeRow(3), pf::Exception);
}

TEST_F(MatrixTest, SizeToFitTakesTheLargestCell)
{
    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("Radio");
    prototype->setButtonType(pf::ButtonType::Radio);
    matrix = pf::Matrix::make({{0, 0}, {10, 10}}, MatrixMode::Radio, *prototype, 2, 1);
    // Changes one cell and not the prototype, so the width found by sizeToFit() has to come from
    // looking at the cells.
    matrix->cellAtRow(1, 0)->setStringValue("A longer title");
    matrix->setIntercellSpacing({2, 2});
    matrix->sizeToFit();
    pf::Size wide = matrix->cellAtRow(1, 0)->cellSize();
    EXPECT_EQ(matrix->cellSize(), wide);
    // Two rows of the largest height with one gap of 2 between them.
    EXPECT_EQ(matrix->frame().size, (pf::Size{wide.width, 2 * wide.height + 2}));
    EXPECT_GT(wide.width, prototype->cellSize().width);
    EXPECT_EQ(prototype->cellSize().height, 15) << "the radio image sets the height";
}

TEST_F(MatrixTest, HighlightModeTogglesTheClickedSwitch)
{
    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("Switch");
    prototype->setButtonType(pf::ButtonType::Switch);
    matrix = pf::Matrix::make({{10, 10}, {0, 0}}, MatrixMode::Highlight, *prototype, 2, 1);
    matrix->setCellSize({80, 20});
    matrix->sizeToCells();
    matrix->setTarget(target.get());
    matrix->setAction(pf::Selector("act:"));
    add(matrix);
    press(*matrix, {middle(1)});
    press(*matrix, {middle(0)});
    EXPECT_EQ(states(), (std::vector<int>{1, 1})) << "switches keep their own states";
    press(*matrix, {middle(0)});
    EXPECT_EQ(states(), (std::vector<int>{0, 1}));
    // Starts on row 1 and ends well outside the 80-point-wide matrix. The three actions counted
    // are those of the three presses before, and row 0 stays selected from the last of them.
    press(*matrix, {middle(1), {200, 200}});
    EXPECT_EQ(states(), (std::vector<int>{0, 1})) << "let go outside, nothing happens";
    EXPECT_EQ(target->received.size(), 3u);
    EXPECT_EQ(matrix->selectedRow(), 0);
}

TEST_F(MatrixTest, FormSendsTheEditedCellsActionOnReturn)
{
    pf::Ref<pf::Form> form = pf::Form::make({{10, 10}, {200, 0}});
    form->addEntry("Name:");
    pf::FormCell& city = form->addEntry("City:");
    form->setTarget(target.get());
    form->setAction(pf::Selector("act:"));
    // Comes after the entries are added, because the form was made with a height of 0.
    form->sizeToCells();
    add(form);
    EXPECT_EQ(form->cellAtIndex(0)->titleWidth(), city.titleWidth()) << "titles line up";

    form->selectTextAtIndex(1);
    ASSERT_NE(form->currentEditor(), nullptr);
    EXPECT_EQ(form->indexOfSelectedItem(), 1);
    // Return ends the edit, stores the text and sends the action once, then selects the five
    // letters of the entry again.
    typeKeys("Paris\r");
    EXPECT_EQ(city.stringValue(), "Paris");
    ASSERT_EQ(target->received.size(), 1u);
    ASSERT_NE(form->currentEditor(), nullptr) << "the entry keeps the keys, its text selected";
    EXPECT_EQ(form->indexOfSelectedItem(), 1);
    EXPECT_EQ(form->currentEditor()->selection(), (std::pair<long, long>(0, 5)));

    pf::Ref<ActionRecorder> own = pf::make<ActionRecorder>();
    // An entry with its own target and action uses those, so the form's target stays at the one
    // action it had.
    form->cellAtIndex(0)->setTarget(own.get());
    form->cellAtIndex(0)->setAction(pf::Selector("other:"));
    form->selectTextAtIndex(0);
    typeKeys("Ann\r");
    EXPECT_EQ(own->received.size(), 1u);
    EXPECT_EQ(target->received.size(), 1u);
    EXPECT_EQ(form->cellAtIndex(0)->stringValue(), "Ann");
}

} // namespace
