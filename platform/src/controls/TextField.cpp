/*
 * Implements an editable text field as a cell that holds the colours and draws the text, and a
 * control that forwards to it. While the field is being edited, a separate Text object shows the
 * content: setUpFieldEditor gives it the cell's look, and some of the control's setters also
 * update the editor in use. Interface files reach the setters through the named methods registered
 * in TextField::classObject().
 */
#include "ControlSupport.h"

#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/PS.h>
#include <pf/TextField.h>

namespace pf {

// TextFieldCell

Class& TextFieldCell::classObject()
{
    // The factory goes through make(), so cells created by class name get the same editable,
    // bezeled setup as those created in code.
    static Class& defined = Class::define(
        "TextFieldCell", &Cell::classObject(), [] { return Ref<Object>(TextFieldCell::make()); });
    return defined;
}

Ref<TextFieldCell> TextFieldCell::make(std::string text)
{
    // The constructor sets only the colours; initTextCell supplies the text and the field's
    // defaults.
    Ref<TextFieldCell> cell = pf::make<TextFieldCell>();
    cell->initTextCell(std::move(text));
    return cell;
}

TextFieldCell::TextFieldCell()
    : m_textColor(Color::black())
    , m_backgroundColor(Color::white())
{
}

TextFieldCell::TextFieldCell(const TextFieldCell& other)
    : Cell(other)
    , m_textColor(other.m_textColor)
    , m_backgroundColor(other.m_backgroundColor)
    , m_drawsBackground(other.m_drawsBackground)
{
}

Ref<Cell> TextFieldCell::copy() const
{
    // The copy constructor carries over the colours and the background flag, so the copy draws as
    // this cell does.
    return pf::make<TextFieldCell>(*this);
}

void TextFieldCell::initTextCell(std::string text)
{
    Cell::initTextCell(std::move(text));
    // These follow the base initialiser so that the field's own defaults have the last word.
    setEditable(true);
    setBezeled(true);
}

void TextFieldCell::setTextColor(Color& color)
{
    m_textColor = color;
    updateControlView();
}

void TextFieldCell::setBackgroundColor(Color& color)
{
    m_backgroundColor = color;
    updateControlView();
}

void TextFieldCell::setDrawsBackground(bool flag)
{
    m_drawsBackground = flag;
    updateControlView();
}

void TextFieldCell::drawInterior(const Rect& frame, View& view)
{
    // The background goes first, since the fill would otherwise cover the text. It spans
    // drawingRect, while the text is placed in titleRect.
    if (m_drawsBackground) {
        m_backgroundColor->set();
        ps::rectfill(drawingRect(frame));
    }
    drawText(
        stringValue(), titleRect(frame), view.isFlipped(), isEnabled() ? *m_textColor : textColorForState());
}

void TextFieldCell::setUpFieldEditor(Text& editor) const
{
    Cell::setUpFieldEditor(editor);
    // The same colour choice as in drawInterior, so that the text keeps its colour when editing
    // starts. A disabled cell uses its state colour instead of m_textColor.
    editor.setTextColor(isEnabled() ? *m_textColor : textColorForState());
    editor.setBackgroundColor(*m_backgroundColor);
    editor.setDrawsBackground(m_drawsBackground);
}

// TextField

Class& TextField::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "TextField", &Control::classObject(), [] { return Ref<Object>(pf::make<TextField>()); });
        // Attaching the cell class belongs to defining the class, which is why make() calls
        // classObject() before constructing a field.
        Control::setCellClass(c, TextFieldCell::classObject());
        // The named setters receive their argument as an object, so each converts it to a boolean
        // before calling the typed setter.
        detail::addNamedMethod<TextField>(c, "setEditable:", [](TextField& field, Object* value) {
            field.setEditable(interface::boolValue(value));
        });
        detail::addNamedMethod<TextField>(c, "setSelectable:", [](TextField& field, Object* value) {
            field.setSelectable(interface::boolValue(value));
        });
        detail::addNamedMethod<TextField>(c, "setBezeled:", [](TextField& field, Object* value) {
            field.setBezeled(interface::boolValue(value));
        });
        detail::addNamedMethod<TextField>(c, "setBordered:", [](TextField& field, Object* value) {
            field.setBordered(interface::boolValue(value));
        });
        detail::addNamedMethod<TextField>(c, "setDrawsBackground:", [](TextField& field, Object* value) {
            field.setDrawsBackground(interface::boolValue(value));
        });
        return c;
    }();
    return defined;
}

Ref<TextField> TextField::make(const Rect& frame)
{
    classObject();
    return pf::make<TextField>(frame);
}

TextField::TextField(const Rect& frame)
    : Control(frame)
{
}

TextFieldCell* TextField::fieldCell() const
{
    // Null when the cell is missing or is not a TextFieldCell. Text and background settings need
    // this type; editing and border settings work with any Cell.
    return dynamic_cast<TextFieldCell*>(cell());
}

bool TextField::isEditable() const
{
    return cell() && cell()->isEditable();
}

void TextField::setEditable(bool flag)
{
    if (Cell* cell = this->cell())
        cell->setEditable(flag);
    // The editor is a separate object, so an edit in progress would not notice a change made to
    // the cell alone.
    if (Text* editor = currentEditor())
        editor->setEditable(flag);
}

bool TextField::isSelectable() const
{
    return cell() && cell()->isSelectable();
}

void TextField::setSelectable(bool flag)
{
    if (Cell* cell = this->cell())
        cell->setSelectable(flag);
}

bool TextField::needsPanelToBecomeKey() const
{
    // Selectable text can take keyboard focus even if it cannot be edited, so selectability
    // decides, not editability.
    return isSelectable();
}

bool TextField::isBezeled() const
{
    return cell() && cell()->isBezeled();
}

void TextField::setBezeled(bool flag)
{
    if (Cell* cell = this->cell())
        cell->setBezeled(flag);
    // The redraw is requested even when there is no cell to change.
    setNeedsDisplay(true);
}

bool TextField::isBordered() const
{
    return cell() && cell()->isBordered();
}

void TextField::setBordered(bool flag)
{
    if (Cell* cell = this->cell())
        cell->setBordered(flag);
    setNeedsDisplay(true);
}

Color& TextField::textColor() const
{
    TextFieldCell* cell = fieldCell();
    // The fallbacks here and in backgroundColor() match the colours a new TextFieldCell starts
    // with, so callers get a valid reference without a cell.
    return cell ? cell->textColor() : Color::black();
}

void TextField::setTextColor(Color& color)
{
    if (TextFieldCell* cell = fieldCell())
        cell->setTextColor(color);
    // setUpFieldEditor copied the earlier colour into the editor, so an editor in use must be told
    // of the new one.
    if (Text* editor = currentEditor())
        editor->setTextColor(color);
}

Color& TextField::backgroundColor() const
{
    TextFieldCell* cell = fieldCell();
    return cell ? cell->backgroundColor() : Color::white();
}

void TextField::setBackgroundColor(Color& color)
{
    if (TextFieldCell* cell = fieldCell())
        cell->setBackgroundColor(color);
}

bool TextField::drawsBackground() const
{
    TextFieldCell* cell = fieldCell();
    return cell && cell->drawsBackground();
}

void TextField::setDrawsBackground(bool flag)
{
    if (TextFieldCell* cell = fieldCell())
        cell->setDrawsBackground(flag);
}

} // namespace pf
