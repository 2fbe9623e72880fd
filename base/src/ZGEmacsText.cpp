/*
 * Adds Emacs-style key bindings to the platform text. A key goes first to the delegate, then to
 * the special keys, then, if the user default is on, to the binding tables, and what is left goes
 * to the platform's own key handling. A binding names an action and often a position, which is
 * computed from the selection and may lie just outside the text. Such a result tells the movement
 * code to hand over to the delegate, while the deletion code clamps it.
 */
#include <ZeltBase/ZGEmacsText.h>
#include <algorithm>
#include <cstdio>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Event.h>
#include <pf/Menu.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <span>

namespace {

constexpr std::string_view UDKeyUseEmacsKeys = "UseEmacsKeyBindings";

enum class Action {
    MoveToPosition,
    DeleteToPosition,
    DeleteToPositionNoCut,
    DeleteToLineEnd,
    Yank,
    UpArrow,
    DownArrow,
    GoBeginning,
    GoEnd,
};

// Only ASCII letters, digits, the apostrophe and the underscore count: "it's" is one word, while
// an accented letter ends a word.
bool isWordCharacter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'\''
        || c == U'_';
}

// Restores the text's character filter however the key handling ends.
class FilterSwap {
public:
    FilterSwap(pf::Text& text, pf::CharacterFilter filter)
        : m_text(text)
        , m_old(text.characterFilter())
    {
        // The old filter was already read in the initialiser list, so it is saved before this
        // replaces it.
        text.setCharacterFilter(filter);
    }
    ~FilterSwap() { m_text.setCharacterFilter(m_old); }
    // A copy would restore the old filter a second time from its own destructor.
    FilterSwap(const FilterSwap&) = delete;
    FilterSwap& operator=(const FilterSwap&) = delete;

private:
    pf::Text& m_text;
    pf::CharacterFilter m_old;
};

using P = ZGEmacsText::Position;

// One key binding: the key, the action and, for the actions that take them, the position and the
// direction.
struct Binding {
    char32_t key;
    Action action;
    // Read only by MoveToPosition and the two DeleteToPosition actions; in other rows it is a
    // filler.
    P position;
    // Tells moveToPosition which end of the text to check for an overrun. The delete methods
    // ignore it.
    bool forward;
};
using B = Binding;

// Used while Control is down. Keys are compared with the event's first character, so they are
// control characters and not letters.
constexpr B controlTable[] = {
    {0x01, Action::MoveToPosition, P::LineBeginVisual, false},
    {0x05, Action::MoveToPosition, P::LineEndVisual, true},
    {0x0B, Action::DeleteToLineEnd, P::NextChar, true},
    {0x04, Action::DeleteToPositionNoCut, P::NextPositionIfEmpty, true},
    {0x19, Action::Yank, P::NextChar, false},
    {0x02, Action::MoveToPosition, P::PreviousChar, false},
    {0x06, Action::MoveToPosition, P::NextChar, true},
    {0x10, Action::UpArrow, P::NextChar, false},
    {0x0E, Action::DownArrow, P::NextChar, true},
};

// Used while Alternate is down without Control. The keys are the characters the event delivers in
// that state, so a match depends on what the keyboard layout produces.
constexpr B alternateTable[] = {
    {0x2211, Action::MoveToPosition, P::WordBegin, false},
    {0x0192, Action::MoveToPosition, P::WordEnd, true},
    {0x2264, Action::GoBeginning, P::NextChar, false},
    {0x2265, Action::GoEnd, P::NextChar, false},
    {0x0394, Action::DeleteToPosition, P::WordEnd, true},
    {0x00AA, Action::DeleteToPosition, P::WordBegin, false},
};

// Used when neither Control nor Shift is down, and also for Alternate with an arrow, which has no
// row in the alternate table.
constexpr B arrowTable[] = {
    {pf::key::LeftArrow, Action::MoveToPosition, P::PreviousChar, false},
    {pf::key::RightArrow, Action::MoveToPosition, P::NextChar, true},
    {pf::key::UpArrow, Action::UpArrow, P::NextChar, false},
    {pf::key::DownArrow, Action::DownArrow, P::NextChar, true},
};

// These move the caret by a word and collapse the selection instead of extending it. Up and down
// have no row, so with Shift they go on to the platform text.
constexpr B shiftArrowTable[] = {
    {pf::key::LeftArrow, Action::MoveToPosition, P::WordBegin, false},
    {pf::key::RightArrow, Action::MoveToPosition, P::WordEnd, true},
};

constexpr B controlArrowTable[] = {
    {pf::key::LeftArrow, Action::MoveToPosition, P::LineBeginVisual, false},
    {pf::key::RightArrow, Action::MoveToPosition, P::LineEndVisual, true},
};

// Returns a pointer into the static table, or null when no row has the key.
const B* lookUp(std::span<const B> table, char32_t key)
{
    auto found = std::find_if(table.begin(), table.end(), [key](const B& b) { return b.key == key; });
    return found == table.end() ? nullptr : &*found;
}

// Sends the binding's action; actions that answer nothing consume the key.
bool performBinding(ZGEmacsText& text, const Binding& binding)
{
    switch (binding.action) {
    case Action::MoveToPosition:
        return text.moveToPosition(binding.position, binding.forward);
    case Action::DeleteToPosition:
        return text.deleteToPosition(binding.position, binding.forward);
    case Action::DeleteToPositionNoCut:
        return text.deleteToPositionNoCut(binding.position, binding.forward);
    case Action::DeleteToLineEnd:
        text.deleteToLineEnd();
        return true;
    case Action::Yank:
        text.yank();
        return true;
    // The arrows may answer false, which leaves an ordinary line movement to the platform text;
    // the other actions here consume the key.
    case Action::UpArrow:
        return text.upArrow();
    case Action::DownArrow:
        return text.downArrow();
    case Action::GoBeginning:
        return text.goBeginning();
    case Action::GoEnd:
        return text.goEnd();
    }
    return false;
}

// Control characters that the platform text handles itself once the Emacs filter has turned them
// into arrows, a backspace or a field movement.
bool isFilteredControlKey(char32_t c)
{
    // Keep this in step with the cases of emacsFilter. A character listed here but not mapped
    // there would reach ZTFieldFilter and come back as 0.
    return c == 0x02 || c == 0x06 || c == 0x08 || c == 0x09 || c == 0x0E || c == 0x10;
}

} // namespace

// Filters

char32_t ZTFieldFilter(char32_t c, unsigned flags, unsigned encoding)
{
    // A control character becomes 0 only while Control is down: 0x03 with Control gives 0, and
    // without it goes to the platform's field filter.
    if (c <= 0x1F && (flags & pf::modifier::Control))
        return 0;
    return pf::fieldFilter(c, flags, encoding);
}

char32_t emacsFilter(char32_t c, unsigned flags, unsigned encoding)
{
    if (flags & pf::modifier::Control) {
        switch (c) {
        case 0x02:
            return pf::key::LeftArrow;
        case 0x06:
            return pf::key::RightArrow;
        case 0x0E:
            return pf::key::DownArrow;
        case 0x10:
            return pf::key::UpArrow;
        // Returned unchanged on purpose: falling through to ZTFieldFilter would turn it into 0.
        case 0x08:
            return 0x08;
        case 0x09:
            return pf::textmovement::Tab;
        default:
            break;
        }
    }
    return ZTFieldFilter(c, flags, encoding);
}

// The class

pf::Ref<ZGEmacsText> ZGEmacsText::make(const pf::Rect& frame)
{
    // Makes sure the class is defined before its first instance exists.
    classObject();
    return pf::make<ZGEmacsText>(frame);
}

ZGEmacsText::ZGEmacsText(const pf::Rect& frame)
    : Text(frame)
{
}

pf::Class& ZGEmacsText::classObject()
{
    // The static runs the definition once, on the first call. The factory passed to define calls
    // make, which comes back here, so it must not run until this initialisation has finished.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define(
            "ZGEmacsText", &Text::classObject(), [] { return pf::Ref<pf::Object>(make(pf::Rect{})); });
        c.addMethod("validateMenuItem:", &ZGEmacsText::validateMenuItem);
        return c;
    }();
    return defined;
}

bool ZGEmacsText::emacsEnabled()
{
    // Read from the defaults at each call, so a changed setting applies from the next key on.
    return pf::UserDefaults::standard().boolForKey(UDKeyUseEmacsKeys);
}

void ZGEmacsText::setEmacsEnabled(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, UDKeyUseEmacsKeys);
}

// Registers a fallback value, whereas setEmacsEnabled stores a setting.
void ZGEmacsText::setEmacsEnabledByDefault(bool flag)
{
    pf::Ref<pf::Dictionary> defaults
        = pf::Dictionary::make({{std::string(UDKeyUseEmacsKeys), pf::String::make(flag ? "YES" : "NO")}});
    pf::UserDefaults::standard().registerDefaults(*defaults);
}

bool ZGEmacsText::validEmacsKey(const pf::Event& event)
{
    char32_t c = event.firstCharacter();
    unsigned flags = event.modifierFlags();
    // Control takes precedence: with Control and Alternate both down only the control table
    // counts, as in emacsEvent.
    if (flags & pf::modifier::Control)
        return lookUp(controlTable, c);
    return (flags & pf::modifier::Alternate) && lookUp(alternateTable, c);
}

// Null when there is no delegate or when it does not implement the Emacs interface, so callers
// must test the result.
ZGEmacsTextDelegate* ZGEmacsText::emacsDelegate() const
{
    return dynamic_cast<ZGEmacsTextDelegate*>(delegate());
}

// Keys and menus

void ZGEmacsText::keyDown(pf::Event& event)
{
    // The delegate or an action may drop the last outside reference to this text; this one keeps
    // it alive until the method returns.
    pf::Ref<ZGEmacsText> protect{*this};
    if (pf::TextDelegate* d = delegateInterface())
        d->textWillReceiveKeyEvent(*this, event);
    if (specialKeyDown(event))
        return;
    if (emacsEnabled() && emacsEvent(event))
        return;
    Text::keyDown(event);
}

bool ZGEmacsText::ownsControlKey(pf::Event& event)
{
    // The second test is needed because 0x08 and 0x09 have no row in the control table and are
    // handled through the filter alone.
    return emacsEnabled() && (event.modifierFlags() & pf::modifier::Control)
        && (validEmacsKey(event) || isFilteredControlKey(event.firstCharacter()));
}

bool ZGEmacsText::validateMenuItem(pf::MenuItem* item)
{
    pf::TextDelegate* d = delegateInterface();
    // A delegate that returns no value has no opinion, and the item stays enabled.
    if (d && item)
        return d->textWillValidateCommand(*this, *item).value_or(true);
    return true;
}

// Returns true when the key is used up. The order is the table for the modifier, then the filtered
// control keys, then the arrow tables, each tried only if the step before did not handle the key.
bool ZGEmacsText::emacsEvent(pf::Event& event)
{
    char32_t c = event.firstCharacter();
    unsigned flags = event.modifierFlags();
    bool control = flags & pf::modifier::Control;
    bool handled = false;
    if (control) {
        if (const Binding* b = lookUp(controlTable, c))
            handled = performBinding(*this, *b);
        // Reached by 0x10 when upArrow answers false, for example: the caret is not on the first
        // line, so the filter turns the key into an up arrow and the platform text moves the
        // caret. The swap lasts for this one call.
        if (!handled && isFilteredControlKey(c)) {
            FilterSwap swap(*this, emacsFilter);
            Text::keyDown(event);
            return true;
        }
    } else if (flags & pf::modifier::Alternate) {
        if (const Binding* b = lookUp(alternateTable, c))
            handled = performBinding(*this, *b);
    }
    if (!handled) {
        // Control is checked before Shift, so with both down the control arrows apply.
        std::span<const Binding> arrows = control ? std::span<const Binding>(controlArrowTable)
            : (flags & pf::modifier::Shift)       ? std::span<const Binding>(shiftArrowTable)
                                                  : std::span<const Binding>(arrowTable);
        if (const Binding* b = lookUp(arrows, c))
            handled = performBinding(*this, *b);
    }
    return handled;
}

// Positions

pf::Selector ZGEmacsText::selector(Position position)
{
    switch (position) {
    case Position::NextChar:
        return "nextChar";
    case Position::PreviousChar:
        return "previousChar";
    case Position::NextPosition:
        return "nextPosition";
    case Position::NextPositionIfEmpty:
        return "nextPositionIfEmpty";
    case Position::LineBeginVisual:
        return "positionForLineBeginVisual";
    case Position::LineEndVisual:
        return "positionForLineEndVisual";
    case Position::WordBegin:
        return "positionForWordBegin";
    case Position::WordEnd:
        return "positionForWordEnd";
    case Position::DocumentBegin:
        return "positionForDocumentBegin";
    case Position::DocumentEnd:
        return "positionForDocumentEnd";
    }
    return "nextChar";
}

pf::Selector ZGEmacsText::selector(PointPosition position)
{
    switch (position) {
    case PointPosition::NextLine:
        return "nextLine:";
    case PointPosition::PreviousLine:
        return "previousLine:";
    case PointPosition::ConvertPoint:
        return "convertPoint:";
    }
    return "convertPoint:";
}

long ZGEmacsText::position(Position position) const
{
    switch (position) {
    case Position::NextChar:
        return nextChar();
    case Position::PreviousChar:
        return previousChar();
    case Position::NextPosition:
        return nextPosition();
    case Position::NextPositionIfEmpty:
        return nextPositionIfEmpty();
    case Position::LineBeginVisual:
        return positionForLineBeginVisual();
    case Position::LineEndVisual:
        return positionForLineEndVisual();
    case Position::WordBegin:
        return positionForWordBegin();
    case Position::WordEnd:
        return positionForWordEnd();
    case Position::DocumentBegin:
        return positionForDocumentBegin();
    case Position::DocumentEnd:
        return positionForDocumentEnd();
    }
    return 0;
}

// The point is both input and output: without a selection, the line movements set its height, and
// convertPoint rewrites it in window coordinates.
long ZGEmacsText::position(PointPosition position, pf::Point& point)
{
    switch (position) {
    case PointPosition::NextLine:
        return nextLine(point);
    case PointPosition::PreviousLine:
        return previousLine(point);
    case PointPosition::ConvertPoint:
        return convertPoint(point);
    }
    return -1;
}

long ZGEmacsText::nextChar() const
{
    // Can exceed the text on purpose. With length 10 and the caret at 10 the result is 11, which
    // moveToPosition takes as leaving the text forward.
    return noSelection() ? 0 : selection().second + 1;
}

long ZGEmacsText::previousChar() const
{
    // With the caret at 0 this gives -1, the sign for leaving the text backward.
    return noSelection() ? static_cast<long>(textLength()) : selection().first - 1;
}

long ZGEmacsText::nextPosition() const
{
    return selection().second + 1;
}

long ZGEmacsText::nextPositionIfEmpty() const
{
    auto [start, end] = selection();
    // Lets a forward delete remove either the selection or one character: a selection of 2 to 5
    // gives 5, a caret at 3 gives 4.
    return start != end ? end : end + 1;
}

// Without a selection, backward moves start from the text's end and forward moves from its start.
long ZGEmacsText::positionForLineBeginVisual() const
{
    long start = noSelection() ? static_cast<long>(textLength()) : selection().first;
    return static_cast<long>(lines()[lineIndex(static_cast<std::size_t>(start))].start);
}

long ZGEmacsText::positionForLineEndVisual() const
{
    long end = noSelection() ? 0 : selection().second;
    return lineEnd(lineIndex(static_cast<std::size_t>(end)));
}

// Line lengths include the newline. In "ab\ncd" the first line starts at 0 with length 3, so its
// end is 2, just before the newline; the second starts at 3 with length 2 and ends at 5, the end
// of the text.
long ZGEmacsText::lineEnd(std::size_t index) const
{
    const pf::TextLine& line = lines()[index];
    std::size_t end = line.start + line.length;
    // The last line has no newline to stand on: its end is the text's end.
    if (end == textLength() && (line.length == 0 || characters()[end - 1] != U'\n'))
        return static_cast<long>(end);
    // One less than the line's limit, because the limit itself is already the start of the next
    // line.
    return static_cast<long>(end) - 1;
}

long ZGEmacsText::positionForWordBegin() const
{
    const std::u32string& text = characters();
    long p = noSelection() ? static_cast<long>(text.size()) : selection().first;
    // At the start of the text -1 is returned instead of 0, so that a word movement from there
    // goes to the delegate.
    if (p == 0)
        return -1;
    auto at = [&](long i) { return text[static_cast<std::size_t>(i)]; };
    // Skips separators first and then the word. In "foo, bar" with the caret at 5, this loop goes
    // back to 3 and the next one to 0. A zero character stops both.
    while (p > 0 && at(p - 1) != 0 && !isWordCharacter(at(p - 1)))
        --p;
    while (p > 0 && isWordCharacter(at(p - 1)))
        --p;
    return p;
}

long ZGEmacsText::positionForWordEnd() const
{
    const std::u32string& text = characters();
    auto length = static_cast<long>(text.size());
    long p = noSelection() ? 0 : selection().second;
    // One past the length marks a move out of the text; this also covers an empty text.
    if (p == length)
        return length + 1;
    auto at = [&](long i) { return text[static_cast<std::size_t>(i)]; };
    // The mirror of the backward search: in "foo, bar" from 3, this loop reaches 5 and the next
    // one 8.
    while (p < length && at(p) != 0 && !isWordCharacter(at(p)))
        ++p;
    while (p < length && isWordCharacter(at(p)))
        ++p;
    return p;
}

long ZGEmacsText::nextLine(pf::Point& point)
{
    if (noSelection()) {
        const pf::TextLine& first = lines().front();
        // Without a selection there is no line to leave, so the point is set to the middle of the
        // first line and a faked click there finds the position, keeping the caller's x.
        point.y = first.y + first.height / 2;
        return convertPoint(point);
    }
    long end = selection().second;
    // On the last line the result lies past the text. On others, end + 1 stays within it, which is
    // all downArrow checks.
    if (lineIndex(static_cast<std::size_t>(end)) + 1 >= lines().size())
        return static_cast<long>(textLength()) + 1;
    return end + 1;
}

long ZGEmacsText::previousLine(pf::Point& point)
{
    if (noSelection()) {
        const pf::TextLine& last = lines().back();
        point.y = last.y + last.height / 2;
        return convertPoint(point);
    }
    long start = selection().first;
    // On the first line -1 tells upArrow that no line is left above.
    if (lineIndex(static_cast<std::size_t>(start)) == 0)
        return -1;
    return start - 1;
}

// Finds the text position at a point by faking a click there, so it changes the selection as a
// side effect. The point is first moved inside the bounds and then converted to window
// coordinates.
long ZGEmacsText::convertPoint(pf::Point& point)
{
    pf::Rect b = bounds();
    // Keeps the click off the edges: with limits 0 and 100, 0 becomes 1, 120 becomes 99 and 40
    // stays.
    auto inside = [](float v, float low, float high) {
        if (v <= low)
            return low + 1;
        if (v >= high)
            return high - 1;
        return v;
    };
    point.x = inside(point.x, b.origin.x, b.origin.x + b.size.width);
    point.y = inside(point.y, b.origin.y, b.origin.y + b.size.height);
    point = convertPointToView(point, nullptr);

    pf::Window* window = this->window();
    pf::Event* current = pf::Application::shared().currentEvent();
    pf::Event::MouseFields fields;
    fields.location = point;
    fields.timestamp = current ? current->timestamp() : 0;
    fields.windowNumber = window ? window->windowNumber() : 0;
    fields.eventNumber = 1;
    fields.clickCount = 1;
    fields.pressure = 0;
    if (window) {
        fields.type = pf::EventType::LeftMouseUp;
        // The button release is queued before mouseDown is called, so that mouse tracking started
        // there finds it waiting. Without a window there is no queue to post to.
        window->postEvent(*pf::Event::mouseEvent(fields), true);
    }
    fields.type = pf::EventType::LeftMouseDown;
    mouseDown(*pf::Event::mouseEvent(fields));
    long start = selection().first;
    // A start of -1 means the click set no selection.
    if (start == -1)
        std::fputs("faked mouse event failed\n", stdout);
    return start;
}

// Actions

bool ZGEmacsText::moveToPosition(Position where, bool forward)
{
    auto length = static_cast<long>(textLength());
    long p = position(where);
    // Only the end in the direction of travel is checked. The delegate may then move elsewhere,
    // but the key is used up even when there is none.
    if ((forward && p > length) || (!forward && p < 0)) {
        if (ZGEmacsTextDelegate* d = emacsDelegate())
            d->moveTo(selector(where), *this, forward);
        return true;
    }
    setSelection(p, p);
    scrollSelToVisible();
    return true;
}

bool ZGEmacsText::moveToPosition(PointPosition where, pf::Point inWindow, bool)
{
    // The point arrives in window coordinates and has to be in this view's own before the position
    // functions use it.
    pf::Point point = convertPoint(inWindow, nullptr);
    long p = position(where, point);
    setSelection(p, p);
    scrollSelToVisible();
    return true;
}

bool ZGEmacsText::upArrow()
{
    pf::Point point{selectionStart().x, 0};
    // While there is a line above, false sends the key on to the platform text. Only from the
    // first line is the delegate asked, and it gets the caret's x so that it can keep the column.
    if (previousLine(point) >= 0)
        return false;
    ZGEmacsTextDelegate* d = emacsDelegate();
    return d
        && d->moveTo(selector(PointPosition::PreviousLine), *this, convertPointToView(point, nullptr), false);
}

bool ZGEmacsText::downArrow()
{
    pf::Point point{selectionEnd().x, 0};
    // Any result within the text means the platform can move the caret itself; only one past the
    // length goes to the delegate.
    if (nextLine(point) <= static_cast<long>(textLength()))
        return false;
    ZGEmacsTextDelegate* d = emacsDelegate();
    return d && d->moveTo(selector(PointPosition::NextLine), *this, convertPointToView(point, nullptr), true);
}

// Leaves the caret alone and only informs the delegate; the key is consumed either way.
bool ZGEmacsText::goBeginning()
{
    if (ZGEmacsTextDelegate* d = emacsDelegate())
        d->goBeginning();
    return true;
}

bool ZGEmacsText::goEnd()
{
    if (ZGEmacsTextDelegate* d = emacsDelegate())
        d->goEnd();
    return true;
}

void ZGEmacsText::deleteToLineEnd()
{
    if (noSelection())
        return;
    long start = selection().first;
    long end = lineEnd(lineIndex(static_cast<std::size_t>(selection().second)));
    // At the end of a line the kill takes its newline; the range never runs backward.
    if (end <= start)
        end = start + 1;
    deleteBetween(start, end, true);
}

std::pair<long, long> ZGEmacsText::rangeTo(Position where) const
{
    long p = position(where);
    auto [start, end] = selection();
    // The range includes the selection. For a selection of 2 to 5, a target of 0 gives 0 to 5 and
    // a target of 8 gives 2 to 8.
    return end > p ? std::pair(p, end) : std::pair(start, p);
}

bool ZGEmacsText::deleteToPosition(Position where, bool)
{
    auto [start, end] = rangeTo(where);
    deleteBetween(start, end, true);
    return true;
}

bool ZGEmacsText::deleteToPositionNoCut(Position where, bool)
{
    auto [start, end] = rangeTo(where);
    deleteBetween(start, end, false);
    return true;
}

void ZGEmacsText::yank()
{
    // Kills go through cut, so an ordinary paste brings back the last one; there is no separate
    // kill buffer here.
    paste(this);
}

void ZGEmacsText::deleteBetween(long start, long end, bool cutting)
{
    auto length = static_cast<long>(textLength());
    // Positions may be -1 or one past the length. Deleting a word backward from 0 gives -1 to 0,
    // which becomes 0 to 0 and returns before the selection or the cut is touched.
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, 0L, length);
    if (start == end)
        return;
    // Both cut and deleteSelection work on the selection, so the range has to be selected first.
    setSelection(start, end);
    if (cutting)
        cut(this);
    else
        deleteSelection(this);
}
