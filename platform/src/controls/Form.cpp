/*
 * Lays out a one-column matrix of titled text entries. Each cell keeps a title apart from the
 * value held by its base class, and splits its frame into a title part on the left and an entry
 * part on the right. The form measures the entries' titles, takes the widest and gives that width
 * to them all, so the entry boxes start at the same x. Adding or removing an entry through the
 * form, or loading it from an interface file, ends in that alignment; a title set directly on a
 * cell does not.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Exception.h>
#include <pf/Form.h>
#include <pf/PS.h>

namespace pf {

namespace {
constexpr float TitleGap = 4;
}

// FormCell

Class& FormCell::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c
            = Class::define("FormCell", &Cell::classObject(), [] { return Ref<Object>(FormCell::make()); });
        detail::addNamedMethod<FormCell>(c,
            "setTitle:", [](FormCell& cell, Object* value) { cell.setTitle(interface::stringValue(value)); });
        return c;
    }();
    return defined;
}

Ref<FormCell> FormCell::make(std::string title)
{
    Ref<FormCell> cell = pf::make<FormCell>();
    cell->initTextCell(std::move(title));
    return cell;
}

FormCell::FormCell() = default;

FormCell::FormCell(const FormCell& other)
    : Cell(other)
    , m_title(other.m_title)
    , m_titleWidth(other.m_titleWidth)
{
}

Ref<Cell> FormCell::copy() const
{
    return pf::make<FormCell>(*this);
}

// The text given names the entry; its value starts empty.
void FormCell::initTextCell(std::string title)
{
    Cell::initTextCell({});
    m_title = std::move(title);
    setEditable(true);
    setBezeled(true);
}

void FormCell::setTitle(std::string title)
{
    m_title = std::move(title);
    updateControlView();
}

float FormCell::titleWidth() const
{
    // A negative width means that none has been set, so the title is measured in the cell's font.
    return m_titleWidth >= 0 ? m_titleWidth : font()->widthOfString(m_title);
}

Rect FormCell::entryRect(const Rect& cellFrame) const
{
    // Capped at the frame so that the entry's width cannot go negative: a title of 60 in a frame
    // of 50 gives min(64, 50) = 50 and an entry 0 wide.
    float left = std::min(titleWidth() + TitleGap, cellFrame.width());
    return makeRect(cellFrame.minX() + left, cellFrame.minY(), cellFrame.width() - left, cellFrame.height());
}

Size FormCell::cellSize() const
{
    Size entry = Cell::cellSize();
    return {titleWidth() + TitleGap + std::max(entry.width, 40.0f), entry.height};
}

Rect FormCell::titleRect(const Rect& cellFrame) const
{
    // What the base class calls the title is the entry's value here, so its rectangle is worked
    // out inside the entry part.
    return Cell::titleRect(entryRect(cellFrame));
}

void FormCell::drawWithFrame(const Rect& frame, View& view)
{
    Rect titleArea = makeRect(frame.minX(), frame.minY(), titleWidth(), frame.height());
    drawText(m_title, titleArea, view.isFlipped(), textColorForState());
    Cell::drawWithFrame(entryRect(frame), view);
}

void FormCell::drawInterior(const Rect& entry, View& view)
{
    ps::setgray(1);
    ps::rectfill(drawingRect(entry));
    // The rectangle is already the entry part; this class's own titleRect would take the title's
    // width off a second time.
    drawText(stringValue(), Cell::titleRect(entry), view.isFlipped(), textColorForState());
}

// Form

Class& Form::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c
            = Class::define("Form", &Matrix::classObject(), [] { return Ref<Object>(pf::make<Form>()); });
        // Entries read from an interface file line their titles up as addEntry's do, once every
        // title is set.
        c.addMethod("awakeFromNib", [](Object& form, Object*, Object*) -> Ref<Object> {
            static_cast<Form&>(form).alignTitles();
            return nullptr;
        });
        return c;
    }();
    return defined;
}

Ref<Form> Form::make(const Rect& frame)
{
    classObject();
    return pf::make<Form>(frame);
}

Form::Form(const Rect& frame)
    : Matrix(frame)
{
}

void Form::didInit()
{
    Matrix::didInit();
    setMode(MatrixMode::Track);
    Ref<FormCell> prototype = FormCell::make();
    // Needed before the first entry is added, because insertRow fills new rows with copies of the
    // prototype.
    setPrototype(prototype.get());
    setCellSize({frame().size.width, prototype->cellSize().height});
    setIntercellSpacing({0, 4});
}

FormCell& Form::addEntry(std::string title)
{
    return insertEntry(std::move(title), numberOfRows());
}

FormCell& Form::insertEntry(std::string title, int index)
{
    insertRow(index);
    auto* cell = dynamic_cast<FormCell*>(cellAtRow(index, 0));
    // A prototype of another class yields a cell that cannot carry a title, so a form cell takes
    // its place.
    if (!cell) {
        Ref<FormCell> made = FormCell::make();
        putCell(*made, index, 0);
        cell = made.get();
    }
    cell->setTitle(std::move(title));
    alignTitles();
    return *cell;
}

void Form::removeEntryAtIndex(int index)
{
    removeRow(index);
    alignTitles();
}

FormCell* Form::cellAtIndex(int index) const
{
    return dynamic_cast<FormCell*>(cellAtRow(index, 0));
}

int Form::indexOfCellWithTag(int tag) const
{
    for (int row = 0; row < numberOfRows(); ++row) {
        if (cellAtRow(row, 0)->tag() == tag)
            return row;
    }
    return -1;
}

void Form::selectTextAtIndex(int index)
{
    selectTextAtRow(index, 0);
}

void Form::setEntryWidth(float width)
{
    setCellSize({width, cellSize().height});
}

void Form::setFrame(const Rect& frame)
{
    Matrix::setFrame(frame);
    // Runs after the base class, which may have worked out a cell size from the frame; the width
    // is replaced and the height kept.
    setEntryWidth(frame.size.width);
}

void Form::setInterlineSpacing(float spacing)
{
    setIntercellSpacing({0, spacing});
}

void Form::alignTitles()
{
    float widest = 0;
    for (auto& cell : cells()) {
        if (auto* entry = dynamic_cast<FormCell*>(cell.get())) {
            // Without the reset titleWidth would return the last aligned width, and the column
            // could grow but not shrink. With titles of 30 and 50 both cells hold 50; once the
            // longer is removed, the other goes back to 30.
            entry->setTitleWidth(-1);
            widest = std::max(widest, entry->titleWidth());
        }
    }
    for (auto& cell : cells()) {
        if (auto* entry = dynamic_cast<FormCell*>(cell.get()))
            entry->setTitleWidth(widest);
    }
    setNeedsDisplay(true);
}

} // namespace pf
