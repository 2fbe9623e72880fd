#pragma once

#include <optional>
#include <pf/Control.h>
#include <utility>
#include <vector>

namespace pf {

class Color;

// How a matrix selects its cells, numbered as the platform numbers the modes. Radio: one selected
// cell, whose state is on and every other cell's off. Highlight: a click takes the cell under the
// mouse to its next state. List: a click or a drag selects cells. Track: the cell under the mouse
// tracks it as a control's cell would.
enum class MatrixMode { Radio = 0, Highlight = 1, List = 2, Track = 3 };

// A grid of cells of one size, numbered row by row from the top left (the matrix is flipped). New
// cells are copies of the prototype, or cells of the cell class. The matrix sends the selected cell's
// action to the cell's target when the cell has an action, else its own action to its own target.
class Matrix : public Control {
public:
    static Ref<Matrix> make(const Rect& frame);
    static Ref<Matrix> make(const Rect& frame, MatrixMode, Cell& prototype, int rows, int columns);
    static Ref<Matrix> make(const Rect& frame, MatrixMode, const Class& cellClass, int rows, int columns);

    PF_CLASS();

    MatrixMode mode() const { return m_mode; }
    void setMode(MatrixMode);
    Cell* prototype() const { return m_prototype.get(); }
    void setPrototype(Cell*);
    const Class* cellClass() const override;
    void setCellClass(const Class&);
    // A new cell for the matrix: a copy of the prototype, else a cell of the cell class.
    virtual Ref<Cell> makeCell(int row, int column);

    // The grid.
    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    // Row by row.
    const std::vector<Ref<Cell>>& cells() const { return m_cells; }
    Cell* cellAtRow(int row, int column) const;
    // The first cell, row by row, with the tag; null when none.
    Cell* cellWithTag(int tag) const;
    std::optional<std::pair<int, int>> rowAndColumnOfCell(const Cell&) const;
    // The cell under a point of the matrix's coordinates; none between and outside the cells.
    std::optional<std::pair<int, int>> rowAndColumnForPoint(Point) const;
    Rect cellFrameAt(int row, int column) const;
    // Rows and columns added are filled with new cells; removing raises the range exception past the
    // end. The selection follows its cell.
    void addRow();
    void addColumn();
    void insertRow(int row);
    void insertColumn(int column);
    void removeRow(int row);
    void removeColumn(int column);
    // Keeps the cells that still fit and makes the new ones.
    void renewRows(int rows, int columns);
    // Puts the cell in place of the one at the row and column.
    void putCell(Cell&, int row, int column);
    // Builds the grid from cells given one by one, row by row, as interface files list them: the
    // first call drops the cells made so far, and a row is added whenever the last one is full.
    void addCell(Cell&);
    // How many columns the rows of addCell have (1 unless set).
    void setColumnsForAddedCells(int columns);

    Size cellSize() const { return m_cellSize; }
    void setCellSize(Size);
    Size intercellSpacing() const { return m_intercellSpacing; }
    void setIntercellSpacing(Size);
    // The frame becomes the size of the cells and the spacing between them.
    void sizeToCells();
    // The cell size becomes the largest size the cells need, then the frame fits them.
    void sizeToFit() override;
    bool autosizesCells() const { return m_autosizesCells; }
    void setAutosizesCells(bool flag) { m_autosizesCells = flag; }
    void setFrame(const Rect&) override;

    Color* backgroundColor() const { return m_backgroundColor.get(); }
    void setBackgroundColor(Color*);
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool);
    Color* cellBackgroundColor() const { return m_cellBackgroundColor.get(); }
    void setCellBackgroundColor(Color*);
    bool drawsCellBackground() const { return m_drawsCellBackground; }
    void setDrawsCellBackground(bool);

    // Selection.
    Cell* selectedCell() const override;
    int selectedRow() const { return m_selectedRow; }
    int selectedColumn() const { return m_selectedColumn; }
    // The tag of the selected cell; -1 when no cell is selected.
    int selectedTag() const;
    // The cells that are on, row by row.
    std::vector<Cell*> selectedCells() const;
    // Selecting a cell turns it on; in radio mode every other cell goes off. A cell the matrix does
    // not hold (null among them) selects nothing.
    virtual void selectCell(Cell*);
    virtual void selectCellAtRow(int row, int column);
    // Answers whether a cell had the tag.
    virtual bool selectCellWithTag(int tag);
    // Turns every cell off and leaves no cell selected, unless the matrix is in radio mode and does
    // not allow an empty selection. Selecting the row and column -1, -1 clears the selection always.
    void deselectAllCells();
    void deselectSelectedCell();
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool flag) { m_allowsEmptySelection = flag; }
    bool isSelectionByRect() const { return m_selectionByRect; }
    void setSelectionByRect(bool flag) { m_selectionByRect = flag; }
    void scrollCellToVisibleAtRow(int row, int column);

    // Target and action of the matrix itself.
    Object* target() const override { return m_target.get(); }
    void setTarget(Object* target) override { m_target = target; }
    std::optional<Selector> action() const override { return m_action; }
    void setAction(std::optional<Selector> action) override { m_action = action; }
    const std::optional<Selector>& doubleAction() const { return m_doubleAction; }
    void setDoubleAction(std::optional<Selector> action) { m_doubleAction = action; }
    const std::optional<Selector>& errorAction() const { return m_errorAction; }
    void setErrorAction(std::optional<Selector> action) { m_errorAction = action; }
    using Control::sendAction;
    // The selected cell's action to its target (the matrix's when it has none), else the matrix's action
    // to the matrix's target; nothing for a disabled cell.
    bool sendAction() override;
    // The double action to the matrix's target, else the action as sendAction does.
    bool sendDoubleAction();

    // The matrix and every cell.
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool) override;

    // Editing the text of a cell through the field editor.
    void selectText(Object* sender) override;
    void selectTextAtRow(int row, int column);

    void updateCell(Cell&) override;
    void drawCell(Cell&) override;
    void drawCellAtRow(int row, int column);

    bool isFlipped() const override { return true; }
    void drawRect(const Rect&) override;
    // True when a cell can be edited or selected, as a form's entries are.
    bool needsPanelToBecomeKey() const override;
    void mouseDown(Event&) override;
    bool acceptsFirstResponder() const override;

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    ~Matrix() override;

protected:
    Matrix() = default;
    explicit Matrix(const Rect& frame);
    // A matrix keeps no cell of its own.
    void didInit() override { }
    // Sets a new matrix up (subclasses call these from their second phase): the mode, the prototype
    // (whose size becomes the cell size) or the cell class, and the grid of new cells.
    void initialize(MatrixMode, Cell& prototype, int rows, int columns);
    void initialize(MatrixMode, const Class& cellClass, int rows, int columns);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    std::size_t indexOf(int row, int column) const
    {
        return static_cast<std::size_t>(row * m_columns + column);
    }
    void checkRow(int row) const;
    void checkColumn(int column) const;
    void adopt(Cell&);
    void setSelection(int row, int column);
    void radioTrack(Event&);
    void listTrack(Event&);
    void cellTrack(Event&);
    Ref<Event> nextMouseEvent();

    MatrixMode m_mode{MatrixMode::Radio};
    Ref<Cell> m_prototype;
    const Class* m_cellClass{nullptr};
    std::vector<Ref<Cell>> m_cells;
    int m_rows{0};
    int m_columns{0};
    int m_addedColumns{1};
    int m_addedCells{0};
    Size m_cellSize{100, 17};
    Size m_intercellSpacing{1, 1};
    Ref<Color> m_backgroundColor;
    Ref<Color> m_cellBackgroundColor;
    int m_selectedRow{-1};
    int m_selectedColumn{-1};
    Weak<Object> m_target;
    std::optional<Selector> m_action;
    std::optional<Selector> m_doubleAction;
    std::optional<Selector> m_errorAction;
    bool m_enabled{true};
    bool m_allowsEmptySelection{false};
    bool m_selectionByRect{true};
    bool m_autosizesCells{false};
    bool m_drawsBackground{false};
    bool m_drawsCellBackground{false};
};

} // namespace pf
