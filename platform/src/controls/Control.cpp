/*
 * A control leaves its value, target and action to a cell and adds a place in a window, mouse
 * tracking and text editing. An edit borrows the window's field editor: editCell records the
 * editor and the cell, and the editor reports back through the text delegate methods. When it
 * ends, textDidEndEditing stores the text in the cell, clears the session, posts the notification
 * and then acts on Return or Tab. Reading a value first copies the text being typed into the
 * edited cell, while setting one first aborts the edit. The helpers at the top choose the field
 * that gets the keys next.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <cmath>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Dictionary.h>
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/Matrix.h>
#include <pf/NotificationCenter.h>
#include <pf/Number.h>
#include <pf/Window.h>
#include <vector>

namespace pf {

namespace {

// Pairs of control class and cell class, in that order. As a local static the list is built at the
// first call, so it can also be used while other statics are being initialised.
std::vector<std::pair<const Class*, const Class*>>& cellClasses()
{
    static std::vector<std::pair<const Class*, const Class*>> classes;
    return classes;
}

// Gives null both for no delegate and for one that is not a ControlDelegate, so callers need a
// single test.
ControlDelegate* delegateOf(Object* delegate)
{
    return dynamic_cast<ControlDelegate*>(delegate);
}

// A place a person can type into: a control's own cell, or one cell of a matrix, with where its
// control reads in the window (rows from the top, each from the left).
struct Field {
    Control* control;
    Cell* cell;
    std::pair<long, long> reading;
    // Both stay -1 for a control's own cell.
    int row{-1};
    int column{-1};
};

// The top edge is negated so that a higher control sorts first: a top at 300 and a left at 20 give
// {-300, 20}, which comes before {-260, 5}. Rounding puts controls whose tops differ by a
// fraction, such as 299.8 and 300.2, in one row.
std::pair<long, long> readingPlace(const Control& control)
{
    Rect frame = control.convertRectToView(control.bounds(), nullptr);
    return {-std::lround(frame.origin.y + frame.size.height), std::lround(frame.origin.x)};
}

// Text that can be selected but not edited does not count, so Tab passes over it.
bool isTypable(const Cell* cell)
{
    return cell && cell->isEditable() && cell->isEnabled();
}

// Walks the view tree, each parent before its subviews. The matrix test comes first because a
// matrix is also a control and would otherwise give one field instead of one for each typable
// cell.
void collectFields(View& view, std::vector<Field>& found)
{
    if (auto* matrix = dynamic_cast<Matrix*>(&view)) {
        if (matrix->isEnabled() && !matrix->refusesFirstResponder())
            for (int row = 0; row < matrix->numberOfRows(); ++row)
                for (int column = 0; column < matrix->numberOfColumns(); ++column)
                    if (Cell* cell = matrix->cellAtRow(row, column); isTypable(cell))
                        found.push_back({matrix, cell, readingPlace(*matrix), row, column});
    } else if (auto* control = dynamic_cast<Control*>(&view)) {
        if (isTypable(control->cell()) && control->isEnabled() && !control->refusesFirstResponder())
            found.push_back({control, control->cell(), readingPlace(*control)});
    }
    for (const Ref<View>& subview : view.subviews())
        collectFields(*subview, found);
}

// Starts editing a field, its text selected: a matrix's cell, or the control's own.
void selectField(Control& control, const Cell& cell)
{
    if (auto* matrix = dynamic_cast<Matrix*>(&control)) {
        // A cell that is no longer in the matrix has no place, and then nothing is selected.
        if (auto place = matrix->rowAndColumnOfCell(cell))
            matrix->selectTextAtRow(place->first, place->second);
    } else {
        control.selectText(nullptr);
    }
}

// Tab and back-tab move editing to the next or the previous field of the window, in reading order
// (controls by rows from the top, each row from the left; a matrix's cells in its own order), round
// to the first again.
void selectNeighbourField(Control& from, const Cell* edited, bool forward)
{
    Window* window = from.window();
    if (!window || !window->contentView())
        return;
    std::vector<Field> fields;
    collectFields(*window->contentView(), fields);
    // The sort has to be stable: the cells of one matrix share one reading place, and only the
    // order in which they were collected keeps them row by row.
    std::stable_sort(
        fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.reading < b.reading; });
    // Cell and control must both match, since a matrix gives many fields with the same control. A
    // field that has stopped being typable is not in the list, and editing then moves nowhere.
    auto at = std::find_if(fields.begin(), fields.end(),
        [&](const Field& field) { return field.control == &from && field.cell == edited; });
    if (at == fields.end())
        return;
    std::ptrdiff_t count = std::ssize(fields);
    // Going back adds count - 1 rather than taking 1 away, so the remainder is not negative. With
    // three fields, back from 0 gives (0 + 2) % 3 = 2 and forward from 2 gives 3 % 3 = 0. A lone
    // field comes round to itself.
    const Field& next = fields[std::size_t(((at - fields.begin()) + (forward ? 1 : count - 1)) % count)];
    selectField(*next.control, *next.cell);
}

// After Return the field keeps the keys, its text selected, as a find field does: Return again acts
// again, and a word typed replaces the text. Where the action gave the keys to another responder of
// the window, or the window is no longer shown, they stay there.
void keepKeysAfterReturn(Control& field, const Cell& edited)
{
    // A window that is its own first responder shows that the action gave the keys to no other
    // responder. The reference holds the window while the field is selected again.
    Ref<Window> window{field.window()};
    if (window && window->isVisible() && window->firstResponder() == window.get() && !field.currentEditor())
        selectField(field, edited);
}

} // namespace

// The class is defined once, at the first call, and asking for the View class in the definition
// makes sure the superclass exists first. The methods added here can be called by name with an
// object as argument, which the small lambdas turn into the C++ type.
Class& Control::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define("Control", &View::classObject());
        detail::addCellAttributes<Control>(c);
        detail::addNamedMethod<Control>(c, "setRefusesFirstResponder:", [](Control& control, Object* value) {
            control.setRefusesFirstResponder(interface::boolValue(value));
        });
        detail::addNamedMethod<Control>(c, "setAlignment:", [](Control& control, Object* value) {
            control.setAlignment(static_cast<TextAlignment>(interface::intValue(value)));
        });
        c.addMethod("performClick:", &Control::performClick);
        c.addMethod("selectText:", &Control::selectText);
        return c;
    }();
    return defined;
}

// A second call for the same control class replaces its cell class, so the list holds at most one
// pair for each. Only addresses are stored: both classes must outlive the list's use.
void Control::setCellClass(const Class& controlClass, const Class& cellClass)
{
    for (auto& [control, cell] : cellClasses()) {
        if (control == &controlClass) {
            cell = &cellClass;
            return;
        }
    }
    cellClasses().emplace_back(&controlClass, &cellClass);
}

// The nearest class wins: the class itself is looked up first, then its superclasses one by one. A
// subclass without a pair of its own thus gets its superclass's cell class, and plain Cell is the
// last resort.
const Class* Control::cellClassFor(const Class& controlClass)
{
    for (const Class* c = &controlClass; c; c = c->superclass()) {
        for (auto& [control, cell] : cellClasses()) {
            if (control == c)
                return cell;
        }
    }
    return &Cell::classObject();
}

const Class* Control::cellClass() const
{
    return cellClassFor(objectClass());
}

Control::Control()
{
    registerControlClasses();
}

Control::Control(const Rect& frame)
    : View(frame)
{
    registerControlClasses();
}

// The editor and the cell may both outlive the control, so neither may keep pointing to it. The
// cell is left alone when it already belongs to another control.
Control::~Control()
{
    if (Text* editor = currentEditor())
        editor->setDelegate(nullptr);
    if (m_cell && m_cell->controlView() == this)
        m_cell->setControlView(nullptr);
}

// Makes the default cell unless one has been set already. The class found for this control must
// make cells; anything else raises an exception instead of leaving the control without one.
void Control::didInit()
{
    View::didInit();
    if (m_cell)
        return;
    const Class* type = cellClass();
    Ref<Object> made = type->instantiate();
    auto* cell = dynamic_cast<Cell*>(made.get());
    if (!cell)
        raise(InvalidArgumentException, "The cell class %s of %s does not make cells", type->name(),
            className());
    cell->initTextCell(defaultCellTitle());
    setCell(cell);
}

// The old cell is released only if it still names this control as its view, as it may have been
// given to another one meanwhile. Null is allowed and leaves a control whose getters answer with
// defaults.
void Control::setCell(Cell* cell)
{
    if (m_cell == cell)
        return;
    if (m_cell && m_cell->controlView() == this)
        m_cell->setControlView(nullptr);
    m_cell = cell;
    if (m_cell)
        m_cell->setControlView(this);
    setNeedsDisplay(true);
}

// Target, action and state, kept by the cell

Object* Control::target() const
{
    return m_cell ? m_cell->target() : nullptr;
}

void Control::setTarget(Object* target)
{
    if (m_cell)
        m_cell->setTarget(target);
}

std::optional<Selector> Control::action() const
{
    return m_cell ? m_cell->action() : std::nullopt;
}

void Control::setAction(std::optional<Selector> action)
{
    if (m_cell)
        m_cell->setAction(action);
}

// Without a cell the answer is true, so code that goes on to use the cell, such as mouseDown,
// tests for it separately.
bool Control::isEnabled() const
{
    return m_cell ? m_cell->isEnabled() : true;
}

// Switching off aborts a running edit before the cell changes. A call that changes nothing returns
// early and so leaves an edit undisturbed.
void Control::setEnabled(bool flag)
{
    if (!m_cell || m_cell->isEnabled() == flag)
        return;
    if (!flag)
        abortEditing();
    m_cell->setEnabled(flag);
    setNeedsDisplay(true);
}

bool Control::isContinuous() const
{
    return m_cell && m_cell->isContinuous();
}

void Control::setContinuous(bool flag)
{
    if (m_cell)
        m_cell->setContinuous(flag);
}

// Values

std::string Control::stringValue() const
{
    // Text still in the editor is copied to the edited cell first, so that a caller in the middle
    // of an edit reads what is on the screen. The other value getters do the same.
    validateEditing();
    Cell* cell = selectedCell();
    return cell ? cell->stringValue() : std::string();
}

// The edit is aborted before the value is set; otherwise its end would later write the typed text
// over the new value. The number setters follow the same order.
void Control::setStringValue(std::string value)
{
    abortEditing();
    if (Cell* cell = selectedCell())
        cell->setStringValue(std::move(value));
    setNeedsDisplay(true);
}

int Control::intValue() const
{
    validateEditing();
    Cell* cell = selectedCell();
    return cell ? cell->intValue() : 0;
}

void Control::setIntValue(int value)
{
    abortEditing();
    if (Cell* cell = selectedCell())
        cell->setIntValue(value);
    setNeedsDisplay(true);
}

float Control::floatValue() const
{
    validateEditing();
    Cell* cell = selectedCell();
    return cell ? cell->floatValue() : 0;
}

void Control::setFloatValue(float value)
{
    abortEditing();
    if (Cell* cell = selectedCell())
        cell->setFloatValue(value);
    setNeedsDisplay(true);
}

double Control::doubleValue() const
{
    validateEditing();
    Cell* cell = selectedCell();
    return cell ? cell->doubleValue() : 0;
}

void Control::setDoubleValue(double value)
{
    abortEditing();
    if (Cell* cell = selectedCell())
        cell->setDoubleValue(value);
    setNeedsDisplay(true);
}

Font* Control::font() const
{
    return m_cell ? m_cell->font() : Font::userFont(0).get();
}

// A running editor takes the font at once, so the text being typed changes with the cell. A null
// font reaches only the cell.
void Control::setFont(Font* font)
{
    if (m_cell)
        m_cell->setFont(font);
    if (Text* editor = currentEditor(); editor && font)
        editor->setFont(*font);
}

TextAlignment Control::alignment() const
{
    return m_cell ? m_cell->alignment() : TextAlignment::Left;
}

void Control::setAlignment(TextAlignment alignment)
{
    if (m_cell)
        m_cell->setAlignment(alignment);
    setNeedsDisplay(true);
}

// Actions

bool Control::sendAction(std::optional<Selector> action, Object* target)
{
    if (!action)
        return false;
    // The action may drop the last other reference to this control, which must last until the call
    // returns.
    Ref<Control> keep{*this};
    return Application::shared().sendAction(*action, target, this);
}

bool Control::sendAction()
{
    return sendAction(action(), target());
}

// Goes through a click without an event: highlight, next state, highlight off, action. The state
// changes before the action is sent, so the receiver reads the new one.
void Control::performClick(Object*)
{
    if (!isEnabled() || !m_cell)
        return;
    Ref<Control> keep{*this};
    Ref<Cell> cell = m_cell;
    Rect frame = bounds();
    cell->highlight(true, frame, *this);
    cell->setNextState();
    cell->highlight(false, frame, *this);
    sendAction();
}

void Control::setDelegate(Object* delegate)
{
    m_delegate = delegate;
}

bool Control::acceptsFirstResponder() const
{
    return !m_refusesFirstResponder && m_cell && m_cell->acceptsFirstResponder();
}

void Control::sizeToFit()
{
    if (m_cell)
        setFrameSize(m_cell->cellSize());
}

// Marks the whole control for a later redraw, whichever cell asks, while drawCell draws at once
// and only for the control's own cell.
void Control::updateCell(Cell&)
{
    setNeedsDisplay(true);
}

void Control::drawCell(Cell& cell)
{
    if (canDraw() && &cell == m_cell.get())
        display();
}

void Control::drawRect(const Rect&)
{
    if (m_cell)
        m_cell->drawWithFrame(bounds(), *this);
}

// Returns true only when the cell's own tracking reports the release. A press that is dragged out
// turns the highlight off and waits; coming back starts tracking again, and a release outside
// gives false. A cell that tracks until mouse up is followed even outside its frame. The frame is
// in the control's coordinates.
bool Control::trackCell(Cell& cell, const Rect& cellFrame, Event& mouseDown)
{
    Window* window = this->window();
    Ref<Control> keep{*this};
    Ref<Cell> protect{cell};
    Ref<Event> event{mouseDown};
    bool untilMouseUp = cell.prefersTrackingUntilMouseUp();
    while (true) {
        Point point = convertPoint(event->locationInWindow(), nullptr);
        if (untilMouseUp || mouseInRect(point, cellFrame)) {
            cell.highlight(true, cellFrame, *this);
            bool up = cell.trackMouse(*event, cellFrame, *this, untilMouseUp);
            cell.highlight(false, cellFrame, *this);
            if (up)
                return true;
        }
        if (event->type() == EventType::LeftMouseUp || !window)
            return false;
        // The mouse left the cell: wait until it comes back or the button goes up.
        event = window->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask);
        if (event->type() == EventType::LeftMouseUp)
            return false;
    }
}

void Control::mouseDown(Event& event)
{
    if (!isEnabled() || !m_cell)
        return;
    Ref<Control> keep{*this};
    // Selectable text goes to the editor together with the click; other cells are tracked, and
    // change state and send the action only when tracking succeeds.
    if (m_cell->isSelectable()) {
        editCell(*m_cell, bounds(), &event);
        return;
    }
    if (trackCell(*m_cell, bounds(), event)) {
        m_cell->setNextState();
        // The highlight went off in the old state: the control shows the new one, also where the
        // cell's own setting of its state leaves the drawing alone.
        setNeedsDisplay(true);
        sendAction();
    }
}

// The first key typed starts the edit with all text selected and is then passed to the editor, so
// it is not lost. If no edit starts, for instance without a window, the key takes the view's usual
// way.
void Control::keyDown(Event& event)
{
    if (isEnabled() && m_cell && m_cell->isEditable() && !currentEditor()) {
        selectText(this);
        if (Text* editor = currentEditor()) {
            editor->keyDown(event);
            return;
        }
    }
    View::keyDown(event);
}

// Field editing

Text* Control::currentEditor() const
{
    // The window's editor is shared, so remembering it is not enough: once another field has taken
    // it over, its delegate is no longer this control and the edit here is over.
    Text* editor = m_editor.get();
    return editor && m_editedCell && editor->delegate() == this ? editor : nullptr;
}

void Control::selectText(Object*)
{
    if (!isEnabled() || !m_cell || !m_cell->isSelectable())
        return;
    editCell(*m_cell, bounds(), nullptr);
}

void Control::editCell(Cell& cell, const Rect& cellFrame, Event* mouseDown)
{
    Window* window = this->window();
    if (!window)
        return;
    Ref<Control> keep{*this};
    Ref<Cell> protect{cell};
    Ref<Text> editor{dynamic_cast<Text*>(window->fieldEditor(true, this))};
    if (!editor)
        return;
    // This very cell is being edited already. Going on would end the session and start a new one,
    // so the click or the selection goes straight to the running editor.
    if (currentEditor() == editor.get() && m_editedCell == &cell
        && window->firstResponder() == editor.get()) {
        if (mouseDown)
            editor->mouseDown(*mouseDown);
        else
            editor->selectAllText();
        return;
    }
    // Whoever is first responder (the editor working for another field among them) lets go first;
    // when it refuses, this field does not start editing.
    if (window->firstResponder() != window && !window->makeFirstResponder(window))
        return;
    // Recorded only after the earlier session has ended: when that was this control's own, as
    // between two cells of a matrix, textDidEndEditing has just cleared both members. They are set
    // before the cell starts the editor because the delegate methods rely on them.
    m_editor = editor.get();
    m_editedCell = &cell;
    if (mouseDown) {
        cell.editWithFrame(cellFrame, *this, *editor, this, mouseDown);
    } else {
        cell.selectWithFrame(cellFrame, *this, *editor, this, 0, 0);
        editor->selectAllText();
    }
}

// Copies the editor's text into the edited cell without ending the session, and does nothing when
// no edit is running.
void Control::validateEditing() const
{
    if (Text* editor = currentEditor())
        m_editedCell->setStringValue(editor->string());
}

// Both members are cleared before the cell is called, so a call back into the control from there
// finds no running edit. The local references keep editor and cell alive meanwhile.
void Control::finishEditing()
{
    Ref<Text> editor = m_editor.strong();
    Ref<Cell> cell = std::move(m_editedCell);
    m_editor = nullptr;
    if (editor && cell)
        cell->endEditing(*editor);
}

// Returns whether an edit was running. With its delegate removed, the editor cannot reach
// textDidEndEditing, so the control neither stores the text nor posts a notification or sends its
// action.
bool Control::abortEditing()
{
    Text* editor = currentEditor();
    if (!editor)
        return false;
    Ref<Text> keep{*editor};
    Window* window = this->window();
    // The editor ends its own session quietly, so that its next one begins afresh.
    editor->setDelegate(nullptr);
    editor->endEditing(textmovement::Other);
    // Noted before finishEditing, whose call to the cell could change it. The window takes the
    // keys back only if the editor held them.
    bool wasFirstResponder = window && window->firstResponder() == editor;
    finishEditing();
    if (wasFirstResponder)
        window->makeFirstResponder(window);
    return true;
}

std::optional<bool> Control::textShouldBeginEditing(Text& editor)
{
    if (ControlDelegate* delegate = delegateOf(m_delegate.get()))
        return delegate->controlTextShouldBeginEditing(*this, editor);
    return std::nullopt;
}

// The cell judges the entry first: text it refuses gives a beep and false, and the delegate is not
// asked. An empty answer means that neither has decided.
std::optional<bool> Control::textShouldEndEditing(Text& editor)
{
    if (m_editedCell && !m_editedCell->isEntryAcceptable(editor.string())) {
        Application::shared().beep();
        return false;
    }
    if (ControlDelegate* delegate = delegateOf(m_delegate.get()))
        return delegate->controlTextShouldEndEditing(*this, editor);
    return std::nullopt;
}

void Control::textDidBeginEditing(Notification& notification)
{
    if (auto* editor = dynamic_cast<Text*>(notification.object()))
        postNotification(ControlTextDidBeginEditingNotification, *editor, nullptr);
}

void Control::textDidChange(Notification& notification)
{
    if (auto* editor = dynamic_cast<Text*>(notification.object()))
        postNotification(ControlTextDidChangeNotification, *editor, nullptr);
}

void Control::textDidEndEditing(Notification& notification)
{
    Ref<Text> editor{dynamic_cast<Text*>(notification.object())};
    // The end of a session that is not this control's is ignored.
    if (!editor || editor != m_editor.get())
        return;
    Ref<Control> keep{*this};
    // finishEditing clears the member, but the steps after Return and Tab still need the cell.
    Ref<Cell> edited = m_editedCell;
    Ref<Object> movement;
    if (Dictionary* info = notification.userInfo())
        movement = info->objectForKey(TextMovementKey);
    // The text must be copied while the session is still current, as finishEditing forgets the
    // editor. Both come before the notification, so its observers read the new value.
    validateEditing();
    finishEditing();
    setNeedsDisplay(true);
    postNotification(ControlTextDidEndEditingNotification, *editor, movement);
    auto* code = dynamic_cast<Number*>(movement.get());
    char32_t ended = code ? static_cast<char32_t>(code->intValue()) : 0;
    // Return sends the action and then tries to keep the keys here; Tab and back-tab move on
    // without sending it. An end without a movement code counts as 0.
    if (ended == textmovement::Return) {
        sendAction();
        if (edited)
            keepKeysAfterReturn(*this, *edited);
    } else if (ended == textmovement::Tab || ended == textmovement::Backtab)
        selectNeighbourField(*this, edited.get(), ended == textmovement::Tab);
}

void Control::postNotification(std::string_view name, Text& editor, Ref<Object> movement)
{
    std::vector<Dictionary::Entry> entries{{std::string(FieldEditorKey), Ref<Object>(editor)}};
    if (movement)
        entries.push_back({std::string(TextMovementKey), movement});
    Ref<Notification> notification
        = Notification::make(std::string(name), this, Dictionary::make(std::move(entries)));
    // The delegate is called directly, before the observers of the notification center. A name
    // that is neither the begin nor the end one is taken as a change.
    if (ControlDelegate* delegate = delegateOf(m_delegate.get())) {
        if (name == ControlTextDidBeginEditingNotification)
            delegate->controlTextDidBeginEditing(*notification);
        else if (name == ControlTextDidEndEditingNotification)
            delegate->controlTextDidEndEditing(*notification);
        else
            delegate->controlTextDidChange(*notification);
    }
    NotificationCenter::defaultCenter().postNotification(*notification);
}

} // namespace pf
