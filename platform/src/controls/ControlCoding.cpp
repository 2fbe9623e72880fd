// Archiving of cells and controls through the platform's coder. Each class writes its values after
// its superclass's and reads them back in the same order.

#include "ControlSupport.h"

#include <pf/Archiver.h>
#include <pf/Button.h>
#include <pf/Color.h>
#include <pf/ColorWell.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/Form.h>
#include <pf/Image.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <pf/TextField.h>

namespace pf {

namespace {

// No action is written as an empty name instead of being left out, so the values after it keep
// their places in the archive.
void encodeAction(Coder& coder, const std::optional<Selector>& action)
{
    coder.encodeString(action ? action->name() : std::string());
}

// The counterpart of encodeAction: an empty name becomes no action, not a selector without a name.
std::optional<Selector> decodeAction(Coder& coder)
{
    std::string name = coder.decodeString();
    return name.empty() ? std::nullopt : std::optional<Selector>(Selector(name));
}

// Only the name goes into the archive, not the picture. An image without a name therefore comes
// back as none.
void encodeImageName(Coder& coder, const Image* image)
{
    coder.encodeString(image ? image->name() : std::string());
}

// The image is looked up again by name at reading time, so what the cell shows depends on the
// images that can be found then.
Ref<Image> decodeImageName(Coder& coder)
{
    std::string name = coder.decodeString();
    return name.empty() ? nullptr : Image::named(name);
}

} // namespace

// Cells

void Cell::encodeWithCoder(Coder& coder) const
{
    // The enumerations are stored as their numbers, so renumbering their values would change the
    // meaning of existing archives.
    coder.encodeInt(static_cast<int>(m_type));
    coder.encodeString(m_text);
    // The font is split into name and size, from which the reader looks it up again.
    coder.encodeString(font()->name());
    coder.encodeFloat(font()->pointSize());
    encodeImageName(coder, m_image.get());
    coder.encodeInt(static_cast<int>(m_alignment));
    coder.encodeInt(static_cast<int>(m_entryType));
    coder.encodeConditionalObject(m_target.get());
    encodeAction(coder, m_action);
    coder.encodeInt(m_tag);
    coder.encodeInt(m_state);
    // The flags carry no names in the archive; only their order tells them apart. The list in
    // initWithCoder must name the same seven in the same order.
    for (bool flag : {m_wraps, m_editable, m_selectable, m_bordered, m_bezeled, m_enabled, m_continuous})
        coder.encodeBool(flag);
}

// Fills the members directly instead of going through setters. The cell's control is not part of
// the archive; for a control's own cell, setCell makes that link after reading.
void Cell::initWithCoder(Coder& coder)
{
    m_type = static_cast<CellType>(coder.decodeInt32());
    m_text = coder.decodeString();
    // Name and size are read into variables first because C++ does not fix the order in which
    // arguments are evaluated; two decode calls inside Font::named could run the wrong way round.
    std::string fontName = coder.decodeString();
    float fontSize = coder.decodeFloat();
    m_font = Font::named(fontName, fontSize);
    m_image = decodeImageName(coder);
    m_alignment = static_cast<TextAlignment>(coder.decodeInt32());
    m_entryType = static_cast<EntryType>(coder.decodeInt32());
    m_target = coder.decodeObject().get();
    m_action = decodeAction(coder);
    m_tag = coder.decodeInt32();
    m_state = coder.decodeInt32();
    for (bool* flag :
        {&m_wraps, &m_editable, &m_selectable, &m_bordered, &m_bezeled, &m_enabled, &m_continuous})
        *flag = coder.decodeBool();
}

void ButtonCell::encodeWithCoder(Coder& coder) const
{
    Cell::encodeWithCoder(coder);
    coder.encodeString(m_alternateTitle);
    encodeImageName(coder, m_alternateImage.get());
    coder.encodeInt(static_cast<int>(m_imagePosition));
    coder.encodeInt(m_showsStateBy);
    coder.encodeInt(m_highlightsBy);
    coder.encodeString(m_keyEquivalent);
}

void ButtonCell::initWithCoder(Coder& coder)
{
    Cell::initWithCoder(coder);
    m_alternateTitle = coder.decodeString();
    m_alternateImage = decodeImageName(coder);
    m_imagePosition = static_cast<ImagePosition>(coder.decodeInt32());
    // The two masks are unsigned and are read with decodeInt and a cast, unlike the enumerations,
    // which use decodeInt32.
    m_showsStateBy = static_cast<unsigned>(coder.decodeInt());
    m_highlightsBy = static_cast<unsigned>(coder.decodeInt());
    m_keyEquivalent = coder.decodeString();
}

void TextFieldCell::encodeWithCoder(Coder& coder) const
{
    Cell::encodeWithCoder(coder);
    // Both colours are dereferenced, so the cell must have them when it is archived.
    encodeColor(coder, *m_textColor);
    encodeColor(coder, *m_backgroundColor);
    coder.encodeBool(m_drawsBackground);
}

void TextFieldCell::initWithCoder(Coder& coder)
{
    Cell::initWithCoder(coder);
    m_textColor = decodeColor(coder);
    m_backgroundColor = decodeColor(coder);
    m_drawsBackground = coder.decodeBool();
}

void SliderCell::encodeWithCoder(Coder& coder) const
{
    Cell::encodeWithCoder(coder);
    coder.encodeDouble(m_minValue);
    coder.encodeDouble(m_maxValue);
    // The slider's number is written as a double of its own, besides the text and state that Cell
    // writes.
    coder.encodeDouble(m_value);
    coder.encodeFloat(m_knobThickness);
}

void SliderCell::initWithCoder(Coder& coder)
{
    Cell::initWithCoder(coder);
    m_minValue = coder.decodeDouble();
    // Range and value are assigned as they were stored, without passing through doubleValue's
    // setter.
    m_maxValue = coder.decodeDouble();
    m_value = coder.decodeDouble();
    m_knobThickness = coder.decodeFloat();
}

void FormCell::encodeWithCoder(Coder& coder) const
{
    Cell::encodeWithCoder(coder);
    // The title is separate from the entry's text, which Cell has already written.
    coder.encodeString(m_title);
    coder.encodeFloat(m_titleWidth);
}

void FormCell::initWithCoder(Coder& coder)
{
    Cell::initWithCoder(coder);
    m_title = coder.decodeString();
    m_titleWidth = coder.decodeFloat();
}

// Controls

void Control::encodeWithCoder(Coder& coder) const
{
    // Frame and autoresizing mask are all that is written of the view itself; subviews are not
    // included. The delegate is encoded conditionally, while the cell, which holds the control's
    // value, is encoded as a full object.
    coder.encodeRect(frame());
    coder.encodeInt(autoresizingMask());
    coder.encodeInt(m_tag);
    coder.encodeBool(m_refusesFirstResponder);
    coder.encodeConditionalObject(m_delegate.get());
    coder.encodeObject(m_cell.get());
}

void Control::initWithCoder(Coder& coder)
{
    setFrame(coder.decodeRect());
    setAutoresizingMask(static_cast<unsigned>(coder.decodeInt()));
    m_tag = coder.decodeInt32();
    m_refusesFirstResponder = coder.decodeBool();
    m_delegate = coder.decodeObject().get();
    // Set through setCell so that the cell learns its control and a redraw is asked for. When the
    // archive holds no cell, the control keeps the one it has.
    Ref<Cell> cell = coder.decodeObjectOf<Cell>();
    if (cell)
        setCell(cell.get());
}

void Matrix::encodeWithCoder(Coder& coder) const
{
    Control::encodeWithCoder(coder);
    coder.encodeInt(static_cast<int>(m_mode));
    coder.encodeObject(m_prototype.get());
    coder.encodeString(m_cellClass ? m_cellClass->name() : std::string());
    // The two counts come before the cells because the reader multiplies them to know how many
    // follow. The list must therefore hold exactly rows times columns cells.
    coder.encodeInt(m_rows);
    coder.encodeInt(m_columns);
    for (auto& cell : m_cells)
        coder.encodeObject(cell.get());
    coder.encodeSize(m_cellSize);
    coder.encodeSize(m_intercellSpacing);
    coder.encodeInt(m_selectedRow);
    coder.encodeInt(m_selectedColumn);
    coder.encodeConditionalObject(m_target.get());
    for (auto* action : {&m_action, &m_doubleAction, &m_errorAction})
        encodeAction(coder, *action);
    for (bool flag : {m_enabled, m_allowsEmptySelection, m_selectionByRect, m_autosizesCells,
             m_drawsBackground, m_drawsCellBackground})
        coder.encodeBool(flag);
}

// Control reads its part first, including its own cell; the grid, the selection and the matrix's
// own target and actions follow.
void Matrix::initWithCoder(Coder& coder)
{
    Control::initWithCoder(coder);
    m_mode = static_cast<MatrixMode>(coder.decodeInt32());
    m_prototype = coder.decodeObjectOf<Cell>();
    std::string cellClassName = coder.decodeString();
    // The class is stored by name and looked up again; an empty name stands for no cell class.
    m_cellClass = cellClassName.empty() ? nullptr : Class::named(cellClassName);
    m_rows = coder.decodeInt32();
    m_columns = coder.decodeInt32();
    m_cells.clear();
    // With 2 rows and 3 columns, six cells are read. A missing one raises an exception, since
    // leaving it out would shift every later cell to another place.
    for (int i = 0; i < m_rows * m_columns; ++i) {
        Ref<Cell> cell = coder.decodeObjectOf<Cell>();
        if (!cell)
            raise(InvalidArgumentException, "The archive of a matrix lacks a cell");
        // Each cell is adopted by this matrix before it joins the list.
        adopt(*cell);
        m_cells.push_back(cell);
    }
    m_cellSize = coder.decodeSize();
    m_intercellSpacing = coder.decodeSize();
    m_selectedRow = coder.decodeInt32();
    m_selectedColumn = coder.decodeInt32();
    m_target = coder.decodeObject().get();
    for (auto* action : {&m_action, &m_doubleAction, &m_errorAction})
        *action = decodeAction(coder);
    for (bool* flag : {&m_enabled, &m_allowsEmptySelection, &m_selectionByRect, &m_autosizesCells,
             &m_drawsBackground, &m_drawsCellBackground})
        *flag = coder.decodeBool();
}

void PopUpButton::encodeWithCoder(Coder& coder) const
{
    Control::encodeWithCoder(coder);
    coder.encodeBool(m_pullsDown);
    coder.encodeString(m_pullDownTitle);
    coder.encodeBool(autoenablesItems());
    // The count tells the reader how many items to take before the selected index. Each item is
    // written as plain values, not as an object, so the reader builds new ones.
    coder.encodeInt(numberOfItems());
    for (auto& item : itemArray()) {
        coder.encodeString(item->title());
        coder.encodeInt(item->tag());
        encodeAction(coder, item->action());
        coder.encodeConditionalObject(item->target());
        coder.encodeString(item->keyEquivalent());
        coder.encodeInt(item->keyEquivalentModifierMask());
        coder.encodeBool(item->isEnabled());
    }
    coder.encodeInt(indexOfSelectedItem());
}

void PopUpButton::initWithCoder(Coder& coder)
{
    Control::initWithCoder(coder);
    m_pullsDown = coder.decodeBool();
    m_pullDownTitle = coder.decodeString();
    // The items go into a fresh menu, so those from before reading do not mix with the archived
    // ones.
    m_menu = Menu::make();
    m_menu->setAutoenablesItems(coder.decodeBool());
    int count = coder.decodeInt32();
    for (int i = 0; i < count; ++i) {
        // Added without an action, which is set below: title, tag and action are each read in a
        // statement of their own, which keeps the order of the archive.
        MenuItem& item = m_menu->addItem(coder.decodeString(), std::nullopt);
        item.setTag(coder.decodeInt32());
        item.setAction(decodeAction(coder));
        item.setTarget(coder.decodeObject().get());
        item.setKeyEquivalent(coder.decodeString());
        item.setKeyEquivalentModifierMask(static_cast<unsigned>(coder.decodeInt()));
        item.setEnabled(coder.decodeBool());
    }
    // The earlier selection belongs to the menu just replaced, so it is cleared before the stored
    // index is applied. This comes last because the items must exist by then.
    m_selected = nullptr;
    selectItemAtIndex(coder.decodeInt32());
}

void ColorWell::encodeWithCoder(Coder& coder) const
{
    Control::encodeWithCoder(coder);
    // A colour is required here, as the pointer is dereferenced. The border flag is the well's
    // own, not its cell's.
    encodeColor(coder, *m_color);
    coder.encodeBool(m_bordered);
}

void ColorWell::initWithCoder(Coder& coder)
{
    Control::initWithCoder(coder);
    m_color = decodeColor(coder);
    m_bordered = coder.decodeBool();
}

} // namespace pf
