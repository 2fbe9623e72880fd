/*
 * Keeps a grid of cells in one vector, row after row, and draws, edits and tracks them as a single
 * control. New cells are copies of the prototype or instances of the cell class, and are tied to
 * the view as they enter the grid; the index arithmetic relies on the vector holding rows times
 * columns cells. The selected row and column name one cell and are adjusted as the grid changes,
 * while the cells' own states tell which of them are on. A mouse press goes first to text editing,
 * then to a tracking loop picked by the mode, which sends the action through the selected cell.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <cmath>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/Matrix.h>
#include <pf/PS.h>
#include <pf/Window.h>

namespace pf {

Class& Matrix::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "Matrix", &Control::classObject(), [] { return Ref<Object>(pf::make<Matrix>()); });
        detail::addNamedMethod<Matrix>(c, "setMode:", [](Matrix& matrix, Object* value) {
            matrix.setMode(static_cast<MatrixMode>(interface::intValue(value)));
        });
        detail::addNamedMethod<Matrix>(c, "setCellSize:", [](Matrix& matrix, Object* value) {
            matrix.setCellSize(interface::sizeValue(value));
        });
        detail::addNamedMethod<Matrix>(c, "setIntercellSpacing:", [](Matrix& matrix, Object* value) {
            matrix.setIntercellSpacing(interface::sizeValue(value));
        });
        detail::addNamedMethod<Matrix>(c, "setAllowsEmptySelection:", [](Matrix& matrix, Object* value) {
            matrix.setAllowsEmptySelection(interface::boolValue(value));
        });
        detail::addNamedMethod<Matrix>(c, "setColumns:", [](Matrix& matrix, Object* value) {
            matrix.setColumnsForAddedCells(interface::intValue(value));
        });
        detail::addNamedMethod<Matrix>(c, "setPrototype:", [](Matrix& matrix, Object* value) {
            auto* cell = dynamic_cast<Cell*>(value);
            // Null passes and takes the prototype away, so that later cells come from the cell
            // class; an object of another kind raises.
            if (value && !cell)
                raise(InvalidArgumentException, "The prototype of a matrix must be a cell, not %s",
                    value->className());
            matrix.setPrototype(cell);
        });
        detail::addNamedMethod<Matrix>(c, "addCell:", [](Matrix& matrix, Object* value) {
            auto* cell = dynamic_cast<Cell*>(value);
            if (!cell)
                raise(InvalidArgumentException, "A matrix holds cells, not %s",
                    value ? value->className() : std::string("nothing"));
            matrix.addCell(*cell);
        });
        return c;
    }();
    return defined;
}

Ref<Matrix> Matrix::make(const Rect& frame)
{
    classObject();
    return pf::make<Matrix>(frame);
}

Ref<Matrix> Matrix::make(const Rect& frame, MatrixMode mode, Cell& prototype, int rows, int columns)
{
    Ref<Matrix> matrix = make(frame);
    matrix->initialize(mode, prototype, rows, columns);
    return matrix;
}

Ref<Matrix> Matrix::make(const Rect& frame, MatrixMode mode, const Class& cellClass, int rows, int columns)
{
    Ref<Matrix> matrix = make(frame);
    matrix->initialize(mode, cellClass, rows, columns);
    return matrix;
}

void Matrix::initialize(MatrixMode mode, Cell& prototype, int rows, int columns)
{
    m_mode = mode;
    // Set before renewRows, which fills the grid with copies of it.
    m_prototype = prototype;
    m_cellSize = prototype.cellSize();
    renewRows(rows, columns);
}

void Matrix::initialize(MatrixMode mode, const Class& cellClass, int rows, int columns)
{
    m_mode = mode;
    // Has an effect only while there is no prototype, since makeCell prefers that. The cell size
    // is left as it was, unlike in the prototype version.
    m_cellClass = &cellClass;
    renewRows(rows, columns);
}

Matrix::Matrix(const Rect& frame)
    : Control(frame)
{
}

Matrix::~Matrix()
{
    for (auto& cell : m_cells) {
        // Another reference may keep a cell alive after the matrix, so its pointer back is
        // cleared. A cell that has since moved to another view points there and is left alone.
        if (cell->controlView() == this)
            cell->setControlView(nullptr);
    }
}

void Matrix::setMode(MatrixMode mode)
{
    m_mode = mode;
}

void Matrix::setPrototype(Cell* prototype)
{
    m_prototype = prototype;
}

const Class* Matrix::cellClass() const
{
    return m_cellClass ? m_cellClass : Control::cellClass();
}

void Matrix::setCellClass(const Class& cellClass)
{
    m_cellClass = &cellClass;
}

Ref<Cell> Matrix::makeCell(int, int)
{
    // A copy, so that the cells of the grid do not share state with the prototype or with one
    // another.
    if (m_prototype)
        return m_prototype->copy();
    const Class* type = cellClass();
    Ref<Cell> cell = dynamicCast<Cell>(type->instantiate());
    if (!cell)
        raise(InvalidArgumentException, "The cell class %s of %s does not make cells", type->name(),
            className());
    cell->initTextCell({});
    return cell;
}

void Matrix::adopt(Cell& cell)
{
    cell.setControlView(this);
}

// The grid

Cell* Matrix::cellAtRow(int row, int column) const
{
    // Callers count on null for a place outside the grid: selectedCell, for one, passes -1, -1
    // when nothing is selected.
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return m_cells[indexOf(row, column)].get();
}

Cell* Matrix::cellWithTag(int tag) const
{
    for (auto& cell : m_cells) {
        if (cell->tag() == tag)
            return cell.get();
    }
    return nullptr;
}

std::optional<std::pair<int, int>> Matrix::rowAndColumnOfCell(const Cell& cell) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // Compares identity, not content. The index counts row by row: with 3 columns, index 7 is
        // row 7 / 3 = 2 and column 7 % 3 = 1.
        if (m_cells[i].get() == &cell)
            return std::pair{static_cast<int>(i) / m_columns, static_cast<int>(i) % m_columns};
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> Matrix::rowAndColumnForPoint(Point p) const
{
    float stepX = m_cellSize.width + m_intercellSpacing.width;
    float stepY = m_cellSize.height + m_intercellSpacing.height;
    // Rules out division by zero, and points left of or before the first cell, ahead of the
    // arithmetic below.
    if (p.x < 0 || p.y < 0 || stepX <= 0 || stepY <= 0)
        return std::nullopt;
    int column = static_cast<int>(std::floor(p.x / stepX));
    int row = static_cast<int>(std::floor(p.y / stepY));
    if (row >= m_rows || column >= m_columns)
        return std::nullopt;
    // The spacing after a cell belongs to no cell. With cells 50 wide and a spacing of 4, x = 52
    // falls in column 0 but 52 is past its 50, so there is no hit; x = 54 is the start of column
    // 1.
    if (p.x - column * stepX >= m_cellSize.width || p.y - row * stepY >= m_cellSize.height)
        return std::nullopt;
    return std::pair{row, column};
}

Rect Matrix::cellFrameAt(int row, int column) const
{
    // Does not check the range; callers look the cell up first or loop inside the grid. With cells
    // 50 wide and a spacing of 4, column 2 starts at 2 * 54 = 108.
    return makeRect(column * (m_cellSize.width + m_intercellSpacing.width),
        row * (m_cellSize.height + m_intercellSpacing.height), m_cellSize.width, m_cellSize.height);
}

void Matrix::checkRow(int row) const
{
    if (row < 0 || row >= m_rows)
        raise(RangeException, "Row %d is out of range (%d rows)", row, m_rows);
}

void Matrix::checkColumn(int column) const
{
    if (column < 0 || column >= m_columns)
        raise(RangeException, "Column %d is out of range (%d columns)", column, m_columns);
}

void Matrix::addRow()
{
    insertRow(m_rows);
}

void Matrix::addColumn()
{
    insertColumn(m_columns);
}

void Matrix::insertRow(int row)
{
    // checkRow would not do here, because a row equal to the row count is allowed and appends.
    if (row < 0 || row > m_rows)
        raise(RangeException, "Row %d is out of range (%d rows)", row, m_rows);
    if (m_columns == 0)
        m_columns = 1;
    // The whole row is made before the grid is touched, so if makeCell raises, the cells and the
    // row count are still as they were.
    std::vector<Ref<Cell>> added;
    for (int column = 0; column < m_columns; ++column) {
        added.push_back(makeCell(row, column));
        adopt(*added.back());
    }
    m_cells.insert(
        m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns), added.begin(), added.end());
    ++m_rows;
    // The selection stays with its cell: with row 2 selected, an insertion at row 1 makes it row
    // 3. A selection of -1 is below any valid row and does not move.
    if (m_selectedRow >= row)
        ++m_selectedRow;
    setNeedsDisplay(true);
}

void Matrix::insertColumn(int column)
{
    if (column < 0 || column > m_columns)
        raise(RangeException, "Column %d is out of range (%d columns)", column, m_columns);
    if (m_rows == 0)
        m_rows = 1;
    // A new column puts one cell into every row, so the vector is rebuilt rather than shifted in
    // place.
    std::vector<Ref<Cell>> cells;
    for (int row = 0; row < m_rows; ++row) {
        for (int c = 0; c <= m_columns; ++c) {
            if (c == column) {
                cells.push_back(makeCell(row, c));
                adopt(*cells.back());
            } else {
                // Columns after the new one come from one place to the left in the old grid.
                // Inserting at 1 into columns 0, 1, 2 takes new column 0 from old 0, and new 2 and
                // 3 from old 1 and 2.
                cells.push_back(m_cells[indexOf(row, c < column ? c : c - 1)]);
            }
        }
    }
    m_cells = std::move(cells);
    // Raised only after the copy, because indexOf above has to work with the old column count.
    ++m_columns;
    if (m_selectedColumn >= column)
        ++m_selectedColumn;
    setNeedsDisplay(true);
}

void Matrix::removeRow(int row)
{
    checkRow(row);
    auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns);
    // The cells are detached before they are erased, as someone else may still hold them; a cell
    // that belongs to another view by now keeps that view.
    for (auto it = first; it != first + m_columns; ++it) {
        if ((*it)->controlView() == this)
            (*it)->setControlView(nullptr);
    }
    m_cells.erase(first, first + m_columns);
    --m_rows;
    // Removing the selected row clears the column too, so that the pair is never half set. A
    // selected row further on moves back by one to stay with its cell.
    if (m_selectedRow == row)
        m_selectedRow = m_selectedColumn = -1;
    else if (m_selectedRow > row)
        --m_selectedRow;
    setNeedsDisplay(true);
}

void Matrix::removeColumn(int column)
{
    checkColumn(column);
    std::vector<Ref<Cell>> cells;
    for (int row = 0; row < m_rows; ++row) {
        for (int c = 0; c < m_columns; ++c) {
            // Lowering the column count has to wait until this loop is done, since the index is
            // that of the old grid.
            Ref<Cell>& cell = m_cells[indexOf(row, c)];
            if (c != column)
                cells.push_back(cell);
            else if (cell->controlView() == this)
                cell->setControlView(nullptr);
        }
    }
    m_cells = std::move(cells);
    --m_columns;
    if (m_selectedColumn == column)
        m_selectedRow = m_selectedColumn = -1;
    else if (m_selectedColumn > column)
        --m_selectedColumn;
    setNeedsDisplay(true);
}

void Matrix::renewRows(int rows, int columns)
{
    // Negative counts are taken as zero, which gives an empty grid.
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    std::vector<Ref<Cell>> cells;
    cells.reserve(static_cast<std::size_t>(rows * columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Cells are kept by row and column, not by index: going from 2 by 2 to 2 by 3, the
            // cell at row 1, column 0 moves from index 2 to index 3.
            if (row < m_rows && column < m_columns) {
                cells.push_back(m_cells[indexOf(row, column)]);
            } else {
                cells.push_back(makeCell(row, column));
                adopt(*cells.back());
            }
        }
    }
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    // A selection that no longer lies inside the new grid is cleared as a whole.
    if (m_selectedRow >= rows || m_selectedColumn >= columns)
        m_selectedRow = m_selectedColumn = -1;
    setNeedsDisplay(true);
}

void Matrix::putCell(Cell& cell, int row, int column)
{
    checkRow(row);
    checkColumn(column);
    Ref<Cell>& slot = m_cells[indexOf(row, column)];
    // Detaching comes before adopting. When the cell put is the one already there, the other order
    // would leave it without a view.
    if (slot->controlView() == this)
        slot->setControlView(nullptr);
    slot = cell;
    adopt(cell);
    // Looks the cell up in the grid to find its frame, so it has to follow the assignment to the
    // slot.
    updateCell(cell);
}

void Matrix::setColumnsForAddedCells(int columns)
{
    // At least 1, because addCell divides by it. The value is read when the first cell is added,
    // so a change after that does not rearrange the grid.
    m_addedColumns = std::max(columns, 1);
}

void Matrix::addCell(Cell& cell)
{
    // The first added cell replaces whatever grid there was; later ones carry on from the count.
    if (m_addedCells == 0) {
        m_cells.clear();
        m_rows = 0;
        m_columns = m_addedColumns;
    }
    // Cells fill the grid row by row: with 2 columns, the cell added after four others has row 4 /
    // 2 = 2 and column 0.
    int row = m_addedCells / m_columns;
    // insertRow fills the new row with cells from makeCell. putCell replaces them one at a time,
    // and those past the last added cell stay.
    if (row == m_rows)
        insertRow(m_rows);
    putCell(cell, row, m_addedCells % m_columns);
    ++m_addedCells;
}

// Sizes

void Matrix::setCellSize(Size size)
{
    m_cellSize = size;
    setNeedsDisplay(true);
}

void Matrix::setIntercellSpacing(Size spacing)
{
    m_intercellSpacing = spacing;
    setNeedsDisplay(true);
}

void Matrix::sizeToCells()
{
    // There is one gap fewer than there are columns: 3 columns of 50 with a spacing of 4 take 150
    // + 8 = 158. The maximum keeps an empty grid from counting -1 gaps.
    float width = m_columns * m_cellSize.width + std::max(m_columns - 1, 0) * m_intercellSpacing.width;
    float height = m_rows * m_cellSize.height + std::max(m_rows - 1, 0) * m_intercellSpacing.height;
    setFrameSize({width, height});
}

void Matrix::sizeToFit()
{
    // The cells share one size, so the widest and the tallest decide it, even when they are
    // different cells. An empty grid keeps the size it had.
    Size largest;
    for (auto& cell : m_cells) {
        Size size = cell->cellSize();
        largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
    }
    if (!m_cells.empty())
        m_cellSize = largest;
    sizeToCells();
}

void Matrix::setFrame(const Rect& frame)
{
    Control::setFrame(frame);
    // The reverse of sizeToCells: a frame 158 wide with 3 columns and a spacing of 4 gives (158 -
    // 8) / 3 = 50. The counts are checked first because they are divisors.
    if (m_autosizesCells && m_rows > 0 && m_columns > 0) {
        m_cellSize = {(frame.size.width - (m_columns - 1) * m_intercellSpacing.width) / m_columns,
            (frame.size.height - (m_rows - 1) * m_intercellSpacing.height) / m_rows};
    }
}

void Matrix::setBackgroundColor(Color* color)
{
    m_backgroundColor = color;
    setNeedsDisplay(true);
}

void Matrix::setDrawsBackground(bool flag)
{
    m_drawsBackground = flag;
    setNeedsDisplay(true);
}

void Matrix::setCellBackgroundColor(Color* color)
{
    m_cellBackgroundColor = color;
    setNeedsDisplay(true);
}

void Matrix::setDrawsCellBackground(bool flag)
{
    m_drawsCellBackground = flag;
    setNeedsDisplay(true);
}

// Selection

Cell* Matrix::selectedCell() const
{
    return cellAtRow(m_selectedRow, m_selectedColumn);
}

int Matrix::selectedTag() const
{
    Cell* cell = selectedCell();
    // A selected cell whose tag is -1 looks the same as no selection; selectedCell tells them
    // apart.
    return cell ? cell->tag() : -1;
}

std::vector<Cell*> Matrix::selectedCells() const
{
    std::vector<Cell*> selected;
    for (auto& cell : m_cells) {
        // Goes by state, not by the selected row and column, so it can return several cells in
        // list mode, or cells switched on one by one in track mode.
        if (cell->state())
            selected.push_back(cell.get());
    }
    return selected;
}

void Matrix::setSelection(int row, int column)
{
    // One negative index is enough to clear everything. The mode and m_allowsEmptySelection are
    // not consulted here; the deselect methods do that before they act.
    if (row < 0 || column < 0) {
        for (auto& cell : m_cells) {
            cell->setState(OffState);
            cell->setHighlighted(false);
        }
        m_selectedRow = m_selectedColumn = -1;
        setNeedsDisplay(true);
        return;
    }
    Cell* chosen = cellAtRow(row, column);
    // A place past the end of the grid leaves the present selection alone.
    if (!chosen)
        return;
    // Only radio mode switches the others off. In the other modes a selection made here adds to
    // the cells that are already on.
    if (m_mode == MatrixMode::Radio) {
        for (auto& cell : m_cells) {
            if (cell.get() != chosen && cell->state())
                cell->setState(OffState);
        }
    }
    chosen->setState(OnState);
    if (m_mode == MatrixMode::List)
        chosen->setHighlighted(true);
    m_selectedRow = row;
    m_selectedColumn = column;
    setNeedsDisplay(true);
}

void Matrix::selectCell(Cell* cell)
{
    if (!cell)
        return;
    if (auto place = rowAndColumnOfCell(*cell))
        setSelection(place->first, place->second);
}

void Matrix::selectCellAtRow(int row, int column)
{
    if (row == -1 && column == -1) {
        setSelection(-1, -1);
        return;
    }
    setSelection(row, column);
}

bool Matrix::selectCellWithTag(int tag)
{
    Cell* cell = cellWithTag(tag);
    if (!cell)
        return false;
    // The cell was just found in this grid, so its place exists and needs no check.
    auto place = rowAndColumnOfCell(*cell);
    setSelection(place->first, place->second);
    return true;
}

void Matrix::deselectAllCells()
{
    // A radio matrix that does not allow an empty selection keeps its chosen cell.
    if (m_mode == MatrixMode::Radio && !m_allowsEmptySelection)
        return;
    setSelection(-1, -1);
}

void Matrix::deselectSelectedCell()
{
    if (m_mode == MatrixMode::Radio && !m_allowsEmptySelection)
        return;
    // Only the selected cell is switched off; others that are on stay so, unlike in
    // deselectAllCells.
    if (Cell* cell = selectedCell()) {
        cell->setState(OffState);
        cell->setHighlighted(false);
    }
    m_selectedRow = m_selectedColumn = -1;
    setNeedsDisplay(true);
}

void Matrix::scrollCellToVisibleAtRow(int row, int column)
{
    if (cellAtRow(row, column))
        scrollRectToVisible(cellFrameAt(row, column));
}

// Actions

bool Matrix::sendAction()
{
    Cell* cell = selectedCell();
    // A disabled selected cell stops the action altogether. With no selected cell, or one without
    // an action, the matrix's own action goes out.
    if (cell && !cell->isEnabled())
        return false;
    // A cell without a target of its own sends its action to the matrix's target.
    if (cell && cell->action())
        return Control::sendAction(cell->action(), cell->target() ? cell->target() : m_target.get());
    return Control::sendAction(m_action, m_target.get());
}

bool Matrix::sendDoubleAction()
{
    // Goes to the matrix's target even if the selected cell has one of its own.
    if (m_doubleAction)
        return Control::sendAction(m_doubleAction, m_target.get());
    return sendAction();
}

void Matrix::setEnabled(bool flag)
{
    // Editing ends before the cells change, so no text is left being edited in a disabled matrix.
    if (!flag)
        abortEditing();
    m_enabled = flag;
    // Overwrites what was set cell by cell: enabling the matrix also enables cells that had been
    // disabled one at a time.
    for (auto& cell : m_cells)
        cell->setEnabled(flag);
    setNeedsDisplay(true);
}

bool Matrix::acceptsFirstResponder() const
{
    if (refusesFirstResponder())
        return false;
    return std::any_of(
        m_cells.begin(), m_cells.end(), [](const Ref<Cell>& c) { return c->acceptsFirstResponder(); });
}

// Editing

void Matrix::selectText(Object*)
{
    // The selected cell is preferred if it takes text; otherwise the first that does, counted row
    // by row, gets the editor.
    if (Cell* cell = selectedCell(); cell && cell->acceptsFirstResponder()) {
        selectTextAtRow(m_selectedRow, m_selectedColumn);
        return;
    }
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i]->acceptsFirstResponder()) {
            selectTextAtRow(static_cast<int>(i) / m_columns, static_cast<int>(i) % m_columns);
            return;
        }
    }
}

void Matrix::selectTextAtRow(int row, int column)
{
    Cell* cell = cellAtRow(row, column);
    if (!m_enabled || !cell || !cell->acceptsFirstResponder())
        return;
    // Moves the selected place without touching the cells' states, since editing a text is not
    // switching a cell on as setSelection would.
    m_selectedRow = row;
    m_selectedColumn = column;
    editCell(*cell, cellFrameAt(row, column), nullptr);
}

// Drawing

void Matrix::updateCell(Cell& cell)
{
    // A cell that is not in the grid is quietly ignored.
    if (auto place = rowAndColumnOfCell(cell))
        setNeedsDisplayInRect(cellFrameAt(place->first, place->second));
}

void Matrix::drawCell(Cell& cell)
{
    if (auto place = rowAndColumnOfCell(cell))
        drawCellAtRow(place->first, place->second);
}

void Matrix::drawCellAtRow(int row, int column)
{
    if (cellAtRow(row, column) && canDraw())
        displayRect(cellFrameAt(row, column));
}

bool Matrix::needsPanelToBecomeKey() const
{
    return std::any_of(
        m_cells.begin(), m_cells.end(), [](const Ref<Cell>& cell) { return cell->isSelectable(); });
}

void Matrix::drawRect(const Rect& rect)
{
    if (m_drawsBackground && m_backgroundColor) {
        m_backgroundColor->set();
        ps::rectfill(rect);
    }
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            Rect frame = cellFrameAt(row, column);
            // Skips the cells outside the area to be drawn.
            if (!intersectsRect(frame, rect))
                continue;
            // Painted before the cell, which draws over it, and only inside its frame, so the gaps
            // show the matrix's background.
            if (m_drawsCellBackground && m_cellBackgroundColor) {
                m_cellBackgroundColor->set();
                ps::rectfill(frame);
            }
            m_cells[indexOf(row, column)]->drawWithFrame(frame, *this);
        }
    }
}

// The mouse

Ref<Event> Matrix::nextMouseEvent()
{
    return window()->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask);
}

void Matrix::mouseDown(Event& event)
{
    if (!m_enabled || m_cells.empty())
        return;
    // Holds the matrix until the method returns: an action sent during the press may drop the last
    // other reference to it.
    Ref<Matrix> keep{*this};
    auto place = rowAndColumnForPoint(convertPoint(event.locationInWindow(), nullptr));
    if (place) {
        Cell* cell = cellAtRow(place->first, place->second);
        // An enabled selectable cell goes to editing whatever the mode is; no tracking takes place
        // and no action is sent from here.
        if (cell->isEnabled() && cell->isSelectable()) {
            m_selectedRow = place->first;
            m_selectedColumn = place->second;
            editCell(*cell, cellFrameAt(place->first, place->second), &event);
            return;
        }
    }
    switch (m_mode) {
    case MatrixMode::Radio:
        radioTrack(event);
        break;
    case MatrixMode::List:
        listTrack(event);
        break;
    case MatrixMode::Highlight:
    case MatrixMode::Track:
        cellTrack(event);
        break;
    }
}

// Radio mode selects the enabled cell under the mouse as it moves; the action goes when the button
// goes up, if the mouse was over an enabled cell.
void Matrix::radioTrack(Event& down)
{
    Ref<Event> event{down};
    bool chose = false;
    while (true) {
        if (auto place = rowAndColumnForPoint(convertPoint(event->locationInWindow(), nullptr))) {
            Cell* cell = cellAtRow(place->first, place->second);
            if (cell->isEnabled()) {
                // Stays set for the rest of the press, so a release outside the cells still sends
                // the action for the last cell chosen.
                chose = true;
                // Avoids selecting and redrawing on every drag within one cell. The state is
                // checked too, because the selected cell may have been switched off.
                if (cell != selectedCell() || !cell->state()) {
                    setSelection(place->first, place->second);
                    displayIfNeeded();
                }
            }
        }
        // Checked after the event has been handled, so the place of the release counts as well.
        // Without a window there is nowhere to fetch the next event from.
        if (event->type() == EventType::LeftMouseUp || !window())
            break;
        event = nextMouseEvent();
    }
    if (!chose)
        return;
    if (down.clickCount() > 1 && m_doubleAction)
        sendDoubleAction();
    else
        sendAction();
}

// List mode selects the cells from the one pressed to the one under the mouse: the rectangle between
// them, or every cell between them row by row.
void Matrix::listTrack(Event& down)
{
    auto anchor = rowAndColumnForPoint(convertPoint(down.locationInWindow(), nullptr));
    if (!anchor || !cellAtRow(anchor->first, anchor->second)->isEnabled())
        return;
    Ref<Event> event{down};
    // No real place equals -1, -1, so the first pass always handles the cell pressed.
    std::pair<int, int> last{-1, -1};
    while (true) {
        auto place = rowAndColumnForPoint(convertPoint(event->locationInWindow(), nullptr));
        if (place && *place != last) {
            last = *place;
            int first = static_cast<int>(indexOf(anchor->first, anchor->second));
            int current = static_cast<int>(indexOf(place->first, place->second));
            for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) {
                int row = i / m_columns;
                int column = i % m_columns;
                // With 4 columns, an anchor at row 0, column 2 and the mouse at row 2, column 1,
                // the rectangle takes columns 1 to 2 of rows 0 to 2, six cells. Row by row it
                // takes indices 2 to 9, eight cells.
                bool inside = m_selectionByRect
                    ? row >= std::min(anchor->first, place->first)
                        && row <= std::max(anchor->first, place->first)
                        && column >= std::min(anchor->second, place->second)
                        && column <= std::max(anchor->second, place->second)
                    : i >= std::min(first, current) && i <= std::max(first, current);
                Cell& cell = *m_cells[static_cast<std::size_t>(i)];
                inside = inside && cell.isEnabled();
                // Cells outside the range are switched off, so a drag back shrinks the selection
                // and a new press replaces the old one.
                cell.setState(inside ? OnState : OffState);
                cell.setHighlighted(inside);
            }
            // The selected cell is the one under the mouse, not the anchor, and it is the one
            // whose action is sent. If it is disabled, sendAction sends nothing.
            m_selectedRow = place->first;
            m_selectedColumn = place->second;
            setNeedsDisplay(true);
            displayIfNeeded();
        }
        if (event->type() == EventType::LeftMouseUp || !window())
            break;
        event = nextMouseEvent();
    }
    if (down.clickCount() > 1 && m_doubleAction)
        sendDoubleAction();
    else
        sendAction();
}

// Highlight and track modes: the cell pressed follows the mouse as a control's cell does; when the
// button goes up inside it, it becomes the selected cell, takes its next state and acts.
void Matrix::cellTrack(Event& down)
{
    auto place = rowAndColumnForPoint(convertPoint(down.locationInWindow(), nullptr));
    if (!place)
        return;
    // Holds the cell while trackCell runs, as the grid may change before the button goes up.
    Ref<Cell> cell{cellAtRow(place->first, place->second)};
    if (!cell->isEnabled())
        return;
    if (!trackCell(*cell, cellFrameAt(place->first, place->second), down))
        return;
    // The place is set before the action goes out, because sendAction takes its action and target
    // from the selected cell.
    m_selectedRow = place->first;
    m_selectedColumn = place->second;
    cell->setNextState();
    if (down.clickCount() > 1 && m_doubleAction)
        sendDoubleAction();
    else
        sendAction();
}

} // namespace pf
