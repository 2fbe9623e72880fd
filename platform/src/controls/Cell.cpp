/*
 * Keeps a control's value as text together with its look, and supplies sizing, drawing, mouse
 * tracking and in-place editing for it. Numbers are formatted into the text when set and parsed
 * from it when read. Setters that change what is seen call updateControlView, which passes the
 * change to the owning Control if there is one. Drawing and editing share the same title
 * rectangle, so an editor appears where the text was drawn. Editing starts with editWithFrame or
 * selectWithFrame and finishes with endEditing.
 */
#include "ControlSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <pf/Application.h>
#include <pf/Cell.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Event.h>
#include <pf/Format.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/String.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace pf {

namespace {

// Accepts an optional sign and digits with spaces around them, and nothing else. For " -12 " the
// sign is at index 1, the digits run to index 4, and "-12" is converted. "+", "12a" and "1 2" fail
// and leave the value untouched.
bool isWholeNumber(std::string_view text, long long& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    std::size_t end = i;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return false;
    value = longLongValue(text.substr(start, end - start));
    return true;
}

bool isNumber(std::string_view text, double& value)
{
    // strtod needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return false;
    while (*end == ' ')
        ++end;
    // Trailing spaces are allowed, other leftovers are not. strtod also reads "inf" and "nan" and
    // turns 1e999 into infinity; the finite test refuses all three.
    return *end == '\0' && std::isfinite(value);
}

} // namespace

Class& Cell::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define("Cell", &Object::classObject(), [] { return Ref<Object>(Cell::make()); });
        detail::addCellAttributes<Cell>(c);
        return c;
    }();
    return defined;
}

Ref<Cell> Cell::make()
{
    return pf::make<Cell>();
}

Ref<Cell> Cell::makeTextCell(std::string text)
{
    Ref<Cell> cell = make();
    cell->initTextCell(std::move(text));
    return cell;
}

Ref<Cell> Cell::makeImageCell(Image* image)
{
    Ref<Cell> cell = make();
    cell->initImageCell(image);
    return cell;
}

Cell::Cell() = default;

// Lists the members by hand, so a new one must be added here or copies will start with its
// default. The copy keeps the control view and highlight of the original, and its changes are
// reported to that same view until setControlView gives it another.
Cell::Cell(const Cell& other)
    : Object()
    , m_type(other.m_type)
    , m_text(other.m_text)
    , m_font(other.m_font)
    , m_image(other.m_image)
    , m_alignment(other.m_alignment)
    , m_entryType(other.m_entryType)
    , m_target(other.m_target)
    , m_action(other.m_action)
    , m_controlView(other.m_controlView)
    , m_tag(other.m_tag)
    , m_state(other.m_state)
    , m_wraps(other.m_wraps)
    , m_editable(other.m_editable)
    , m_selectable(other.m_selectable)
    , m_bordered(other.m_bordered)
    , m_bezeled(other.m_bezeled)
    , m_enabled(other.m_enabled)
    , m_highlighted(other.m_highlighted)
    , m_continuous(other.m_continuous)
{
}

Cell::~Cell() = default;

Ref<Cell> Cell::copy() const
{
    return pf::make<Cell>(*this);
}

void Cell::initTextCell(std::string text)
{
    m_type = CellType::Text;
    m_text = std::move(text);
}

void Cell::initImageCell(Image* image)
{
    m_type = CellType::Image;
    m_image = image;
}

View* Cell::controlView() const
{
    return m_controlView.get();
}

void Cell::setControlView(View* view)
{
    m_controlView = view;
}

void Cell::updateControlView()
{
    // The cast gives null for a missing view and for a view that is not a Control; in both cases
    // the change goes unreported.
    if (auto* control = dynamic_cast<Control*>(m_controlView.get()))
        control->updateCell(*this);
}

// Values

void Cell::setStringValue(std::string text)
{
    // Only an empty cell becomes a text cell; an image cell keeps its type and goes on drawing its
    // image.
    if (m_type == CellType::Null)
        m_type = CellType::Text;
    m_text = std::move(text);
    updateControlView();
}

int Cell::intValue() const
{
    return pf::intValue(stringValue());
}

void Cell::setIntValue(int value)
{
    setStringValue(format("%d", value));
}

float Cell::floatValue() const
{
    return static_cast<float>(pf::doubleValue(stringValue()));
}

void Cell::setFloatValue(float value)
{
    setStringValue(format("%g", static_cast<double>(value)));
}

double Cell::doubleValue() const
{
    return pf::doubleValue(stringValue());
}

void Cell::setDoubleValue(double value)
{
    // The text is the only copy of the number, and %g keeps six significant digits: 3.14159265 is
    // stored, and later read back, as 3.14159.
    setStringValue(format("%g", value));
}

Font* Cell::font() const
{
    // Chosen on first use and then kept, so sizing and drawing can rely on a font being there.
    if (!m_font)
        m_font = Font::userFont(0);
    return m_font.get();
}

void Cell::setFont(Font* font)
{
    m_font = font;
    updateControlView();
}

void Cell::setImage(Image* image)
{
    m_image = image;
    updateControlView();
}

void Cell::setEditable(bool flag)
{
    m_editable = flag;
}

void Cell::setEnabled(bool flag)
{
    m_enabled = flag;
    updateControlView();
}

void Cell::setState(int state)
{
    // Any nonzero value counts as on, so 2 and -1 are both stored as OnState.
    m_state = state ? OnState : OffState;
    updateControlView();
}

void Cell::setNextState()
{
    setState(state() ? OffState : OnState);
}

void Cell::highlight(bool flag, const Rect& cellFrame, View& view)
{
    // An unchanged highlight draws nothing, which lets callers repeat the call freely. A change is
    // drawn at once and not merely marked for later.
    if (m_highlighted == flag)
        return;
    m_highlighted = flag;
    if (view.canDraw())
        view.displayRect(cellFrame);
}

// Tells whether text typed by the user suits the entry type. An empty or all-blank entry passes
// for every type, so a field can be cleared.
bool Cell::isEntryAcceptable(std::string_view text) const
{
    if (m_entryType == EntryType::Any || text.find_first_not_of(' ') == std::string_view::npos)
        return true;
    long long whole = 0;
    double number = 0;
    switch (m_entryType) {
    case EntryType::Any:
        return true;
    case EntryType::Int:
        // The number is read into a wider type so that the limits can be tested: 2147483648 is
        // refused, 2147483647 passes.
        return isWholeNumber(text, whole) && whole >= INT32_MIN && whole <= INT32_MAX;
    case EntryType::PositiveInt:
        // Zero does not count as positive, here or in the floating-point types below.
        return isWholeNumber(text, whole) && whole > 0 && whole <= INT32_MAX;
    case EntryType::Float:
    case EntryType::Double:
        return isNumber(text, number);
    case EntryType::PositiveFloat:
    case EntryType::PositiveDouble:
        return isNumber(text, number) && number > 0;
    }
    return false;
}

// Geometry

namespace {
float borderInset(const Cell& cell)
{
    // A bezel wins over a border when both are set, as it does in drawWithFrame.
    return cell.isBezeled() ? 2 : cell.isBordered() ? 1 : 0;
}
} // namespace

Size Cell::cellSize() const
{
    float inset = 2 * borderInset(*this);
    Size contents;
    if (m_type == CellType::Text) {
        // The 4 extra units match the 2 that titleRect takes off at each side. Text 30 wide with
        // line height 14 in a bezel gives 38 by 18; taking off the bezel and the margins leaves
        // exactly 30 by 14 for the title.
        contents = {font()->widthOfString(stringValue()) + 4, font()->lineHeight()};
    } else if (m_type == CellType::Image && m_image) {
        contents = m_image->size();
    }
    return {contents.width + inset, contents.height + inset};
}

Rect Cell::drawingRect(const Rect& cellFrame) const
{
    float inset = borderInset(*this);
    return insetRect(cellFrame, inset, inset);
}

Rect Cell::titleRect(const Rect& cellFrame) const
{
    return insetRect(drawingRect(cellFrame), 2, 0);
}

// Drawing

void Cell::drawWithFrame(const Rect& cellFrame, View& view)
{
    if (m_bezeled)
        detail::drawBezel(cellFrame, view.isFlipped(), false, 1);
    else if (m_bordered)
        detail::drawBorder(cellFrame);
    drawInterior(cellFrame, view);
}

void Cell::drawInterior(const Rect& cellFrame, View& view)
{
    Rect inside = drawingRect(cellFrame);
    if (m_highlighted) {
        ps::setgray(1);
        ps::rectfill(inside);
    }
    if (m_type == CellType::Text)
        drawText(stringValue(), titleRect(cellFrame), view.isFlipped(), textColorForState());
    else if (m_type == CellType::Image && m_image)
        detail::drawImageCentred(*m_image, inside, view.isFlipped());
}

Color& Cell::textColorForState() const
{
    return m_enabled ? Color::black() : Color::darkGray();
}

void Cell::drawText(std::string_view text, const Rect& rect, bool flipped, const Color& color) const
{
    if (text.empty())
        return;
    Font& f = *font();
    float width = f.widthOfString(text);
    float x = rect.minX();
    // Text wider than the rectangle starts to the left of it and is cut equally at both ends by
    // the clip.
    if (m_alignment == TextAlignment::Center)
        x = rect.midX() - width / 2;
    else if (m_alignment == TextAlignment::Right)
        x = rect.maxX() - width;
    // Centres the line by its ascender and descender, the descender being negative below the
    // baseline. In a rectangle from 0 to 20 with ascender 10 and descender -3, the height is 13
    // and the offset 3.5, so the baseline is at 13.5 when flipped and at 6.5 when not.
    float ascender = f.ascender();
    float height = ascender - f.descender();
    float offset = (rect.height() - height) / 2;
    float baseline = flipped ? rect.minY() + offset + ascender : rect.maxY() - offset - ascender;
    // Saved and restored so that the clip, colour and font do not affect what is drawn next.
    ps::gsave();
    ps::rectclip(rect);
    color.set();
    ps::setfont(f);
    ps::moveto(x, baseline);
    ps::show(text);
    ps::grestore();
}

// Tracking

bool Cell::continueTracking(Point, Point, View&)
{
    return m_continuous;
}

// Follows the mouse until it is released or, unless untilMouseUp is set, until it leaves the cell.
// True means that the release counts as a click: inside the cell, or anywhere with untilMouseUp.
// After false from leaving, the button is still down and the caller may go on tracking.
bool Cell::trackMouse(Event& mouseDown, const Rect& cellFrame, View& view, bool untilMouseUp)
{
    Window* window = view.window();
    auto* control = dynamic_cast<Control*>(&view);
    Point point = view.convertPoint(mouseDown.locationInWindow(), nullptr);
    Point last = point;
    // A continuous action's outcome shows while the mouse is still down, in whichever window it is.
    auto sendContinuously = [control] {
        control->sendAction();
        Application::shared().updateWindows();
    };
    bool periodic = startTracking(point, view);
    if (periodic && m_continuous && control)
        sendContinuously();
    if (!window)
        return false;
    // An action sent during the loop may drop the last other reference to the view or the cell, so
    // both are held until it ends.
    Ref<View> keep{view};
    Ref<Cell> protect{*this};
    while (true) {
        Ref<Event> event = window->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask);
        point = view.convertPoint(event->locationInWindow(), nullptr);
        bool inside = view.mouseInRect(point, cellFrame);
        if (event->type() == EventType::LeftMouseUp) {
            stopTracking(last, point, view, true);
            return untilMouseUp || inside;
        }
        if (!untilMouseUp && !inside) {
            stopTracking(last, point, view, false);
            return false;
        }
        // An event without movement is skipped, so a continuous action is not repeated for the
        // same point.
        if (point == last)
            continue;
        periodic = continueTracking(last, point, view);
        last = point;
        if (periodic && m_continuous && control)
            sendContinuously();
    }
}

// Editing

void Cell::setUpFieldEditor(Text& editor) const
{
    editor.setFont(*font());
    editor.setAlignment(m_alignment);
    editor.setString(stringValue());
    editor.setEditable(m_editable);
    editor.setSelectable(isSelectable());
    editor.setTextColor(textColorForState());
    editor.setBackgroundColor(Color::white());
    editor.setDrawsBackground(true);
    // What a field holds is its own plain text: the font panel keeps showing the selection's font.
    editor.setUsesFontPanel(false);
}

void Cell::placeEditor(const Rect& cellFrame, View& view, Text& editor, Object* delegate)
{
    Rect frame = titleRect(cellFrame);
    // No delegate is attached while the text, font and frame are set, so it is not told of this as
    // though the user had typed. It is attached before the editor becomes first responder.
    editor.setDelegate(nullptr);
    editor.setHorizontallyResizable(!m_wraps);
    editor.setVerticallyResizable(m_wraps);
    editor.setMinSize(frame.size);
    // Wrapping text keeps the width and grows downward; other text keeps the height and grows
    // sideways. For a title of 100 by 17 without wrapping, the limit is 1e7 by 17.
    editor.setMaxSize({m_wraps ? frame.size.width : 1e7f, m_wraps ? 1e7f : frame.size.height});
    setUpFieldEditor(editor);
    editor.setFrame(frame);
    view.addSubview(editor);
    editor.setDelegate(delegate);
    if (Window* window = view.window())
        window->makeFirstResponder(&editor);
}

void Cell::editWithFrame(const Rect& cellFrame, View& view, Text& editor, Object* delegate, Event* event)
{
    if (!isSelectable())
        return;
    placeEditor(cellFrame, view, editor, delegate);
    // The click that opened the editor is passed on, so the same press can place the insertion
    // point or drag out a selection.
    if (event)
        editor.mouseDown(*event);
}

void Cell::selectWithFrame(
    const Rect& cellFrame, View& view, Text& editor, Object* delegate, std::size_t start, std::size_t length)
{
    if (!isSelectable())
        return;
    placeEditor(cellFrame, view, editor, delegate);
    // The editor takes a start and an end, not a length: start 2 and length 3 become 2 and 5.
    editor.setSelection(static_cast<long>(start), static_cast<long>(start + length));
}

// Detaches the editor without reading its text; a caller that wants the typed value has to take it
// itself.
void Cell::endEditing(Text& editor)
{
    // Removal from the superview may release the last reference, so the editor is held until the
    // call is done.
    Ref<Text> keep{editor};
    editor.setDelegate(nullptr);
    editor.removeFromSuperview();
}

std::string Cell::description() const
{
    return format("<%s: \"%s\">", className(), stringValue());
}

} // namespace pf
