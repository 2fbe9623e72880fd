#include "LineTable.h"

#include <cmath>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace pf {

namespace {

bool isArrow(char32_t c)
{
    return c >= key::UpArrow && c <= key::RightArrow;
}

// The keys that move the caret without typing.
bool movesCaret(char32_t c)
{
    return isArrow(c) || c == key::Home || c == key::End;
}

// Letters and digits of any script, and the apostrophe and underscore, make words.
bool isWordCharacter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'\''
        || c == U'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x2BFF) && c != 0x3000);
}

// What the field and editor filters share: keys typed with Command (commands no menu took) and
// control characters other than the editing ones are dropped, delete is a backspace, back-tab moves
// to the previous field.
char32_t filterCommon(char32_t c, unsigned flags)
{
    if ((flags & modifier::Command) && !movesCaret(c))
        return 0;
    switch (c) {
    case key::BackTab:
        return textmovement::Backtab;
    case key::Delete:
    case key::Backspace:
        return key::Backspace;
    default:
        break;
    }
    if (c < 0x20)
        return 0;
    // The function keys' private characters (F1, Page Up, ...) type nothing; the arrows, Home and End
    // move the caret.
    if (c >= 0xF704 && c <= 0xF8FF && !movesCaret(c))
        return 0;
    return c;
}

} // namespace

char32_t fieldFilter(char32_t c, unsigned flags, unsigned)
{
    if (flags & modifier::Command)
        return filterCommon(c, flags);
    if (c == key::Return || c == key::Enter)
        return textmovement::Return;
    if (c == key::Tab)
        return textmovement::Tab;
    return filterCommon(c, flags);
}

char32_t editorFilter(char32_t c, unsigned flags, unsigned)
{
    if (flags & modifier::Command)
        return filterCommon(c, flags);
    if (c == key::Return || c == key::Enter || c == U'\n')
        return U'\n';
    if (c == key::Tab)
        return U'\t';
    return filterCommon(c, flags);
}

void Text::setTextFilter(TextFilter filter)
{
    m_textFilter = std::move(filter);
}

// Keys

void Text::keyDown(Event& event)
{
    if (!m_selectable) {
        View::keyDown(event);
        return;
    }
    if (InputManager* manager = Application::shared().inputManager();
        manager && manager->processEvent(event, *this))
        return;
    std::u32string typed;
    auto flush = [&] {
        if (!typed.empty())
            typeCharacters(std::exchange(typed, {}));
    };
    for (char32_t c : decodeUTF8(event.characters())) {
        char32_t filtered = m_characterFilter ? m_characterFilter(c, event.modifierFlags(), 0) : c;
        if (!filtered)
            continue;
        if (textmovement::isMovement(filtered)) {
            flush();
            endEditing(filtered);
            return;
        }
        if (movesCaret(filtered)) {
            flush();
            moveCaret(filtered, (event.modifierFlags() & modifier::Shift) != 0);
        } else if (m_editable) {
            typed += filtered;
        }
    }
    flush();
}

void Text::typeCharacters(std::u32string characters)
{
    if (!hasSelection())
        setSelection(static_cast<long>(m_text.length()), static_cast<long>(m_text.length()));
    if (!beginEditing())
        return;
    if (m_textFilter)
        characters = m_textFilter(*this, std::move(characters), static_cast<std::size_t>(m_selectionStart));
    // Each run of characters replaces the selection; a backspace takes out the selection or the
    // character before the caret.
    std::size_t from = 0;
    while (from <= characters.size()) {
        std::size_t backspace = characters.find(key::Backspace, from);
        std::size_t end = backspace == std::u32string::npos ? characters.size() : backspace;
        auto start = static_cast<std::size_t>(m_selectionStart);
        auto selectionEnd = static_cast<std::size_t>(m_selectionEnd);
        if (end > from)
            replaceRange(start, selectionEnd, std::u32string_view(characters).substr(from, end - from),
                m_typingAttributes);
        if (backspace == std::u32string::npos)
            break;
        start = static_cast<std::size_t>(m_selectionStart);
        selectionEnd = static_cast<std::size_t>(m_selectionEnd);
        if (start != selectionEnd)
            deleteRange(start, selectionEnd);
        else if (start > 0)
            deleteRange(start - 1, start);
        from = backspace + 1;
    }
    didChange();
    scrollSelToVisible();
}

void Text::moveCaret(char32_t arrow, bool extend)
{
    auto length = static_cast<long>(m_text.length());
    long start = hasSelection() ? m_selectionStart : length;
    long end = hasSelection() ? m_selectionEnd : length;
    bool back = arrow == key::LeftArrow || arrow == key::UpArrow || arrow == key::Home;
    // Shift moves the selection's free end and keeps the other where the first Shift-arrow
    // found it; the free end is the one in the arrow's direction unless an anchor is held.
    long anchor = back ? end : start;
    if (extend && start != end && (m_selectionAnchor == start || m_selectionAnchor == end))
        anchor = m_selectionAnchor;
    long from = !extend ? (back ? start : end) : anchor == start ? end : start;
    long caret = from;
    switch (arrow) {
    case key::LeftArrow:
        caret = start == end || extend ? std::max(from - 1, 0L) : start;
        break;
    case key::RightArrow:
        caret = start == end || extend ? std::min(from + 1, length) : end;
        break;
    case key::Home:
    case key::End: {
        // The ends of the line as shown: the caret never goes past a newline or a wrapped line's break.
        auto line = static_cast<std::size_t>(pointForPosition(from).line);
        caret = arrow == key::Home ? static_cast<long>(lines()[line].start)
                                   : static_cast<long>(m_lines->positionAt(m_text, line, HUGE_VALF));
        break;
    }
    case key::UpArrow:
    case key::DownArrow: {
        SelectionPoint point = pointForPosition(from);
        auto line = static_cast<std::size_t>(point.line);
        if (back)
            caret = line == 0 ? 0 : static_cast<long>(m_lines->positionAt(m_text, line - 1, point.x));
        else
            caret = line + 1 >= lines().size()
                ? length
                : static_cast<long>(m_lines->positionAt(m_text, line + 1, point.x));
        break;
    }
    default:
        break;
    }
    if (extend) {
        setSelection(anchor, caret);
        m_selectionAnchor = anchor;
    } else {
        setSelection(caret, caret);
    }
    scrollSelToVisible();
}

void Text::imInputString(std::u16string_view committed)
{
    if (!m_editable)
        return;
    std::u32string characters;
    for (std::size_t i = 0; i < committed.size(); ++i) {
        char32_t unit = committed[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < committed.size() && committed[i + 1] >= 0xDC00
            && committed[i + 1] < 0xE000)
            unit = 0x10000 + ((unit - 0xD800) << 10) + (committed[++i] - 0xDC00);
        characters += unit;
    }
    typeCharacters(std::move(characters));
}

void Text::imReplaceString(std::u16string_view string, std::size_t from, std::size_t to, Color* color)
{
    if (!m_editable || !beginEditing())
        return;
    std::u32string characters(string.begin(), string.end());
    TextAttributes attributes = m_typingAttributes;
    if (color)
        attributes.color = color;
    replaceRange(from, to, characters, attributes);
    didChange();
}

// The mouse

void Text::mouseDown(Event& event)
{
    if (!m_selectable) {
        View::mouseDown(event);
        return;
    }
    Window* window = this->window();
    if (window && window->firstResponder() != this)
        window->makeFirstResponder(this);
    m_clickCount = static_cast<std::int8_t>(std::clamp(event.clickCount(), 1, 3));
    std::size_t point = positionForPoint(convertPoint(event.locationInWindow(), nullptr));
    std::size_t anchor = point;
    // Shift extends the selection: its end farther from the click stays where it is.
    if ((event.modifierFlags() & modifier::Shift) && hasSelection()) {
        auto start = static_cast<std::size_t>(m_selectionStart);
        auto end = static_cast<std::size_t>(m_selectionEnd);
        if (start != end && (m_selectionAnchor == m_selectionStart || m_selectionAnchor == m_selectionEnd))
            anchor = static_cast<std::size_t>(m_selectionAnchor);
        else
            anchor = point < start ? end : point > end ? start : point - start < end - point ? end : start;
    }
    selectByClicks(anchor, point);
    if (!window)
        return;
    // Follow the mouse until the button goes up.
    while (Ref<Event> next = window->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask)) {
        selectByClicks(anchor, positionForPoint(convertPoint(next->locationInWindow(), nullptr)));
        if (next->type() == EventType::LeftMouseUp)
            break;
    }
    // A later Shift-click or Shift-arrow moves the end the mouse left.
    if (m_selectionStart != m_selectionEnd)
        m_selectionAnchor = static_cast<long>(anchor);
    scrollSelToVisible();
}

void Text::selectByClicks(std::size_t anchor, std::size_t position)
{
    const std::u32string& characters = m_text.characters();
    std::size_t start = std::min(anchor, position);
    std::size_t end = std::max(anchor, position);
    if (m_clickCount == 2 && !characters.empty()) {
        // The words under both ends; a click on something else takes that one character.
        auto word = [&](std::size_t at) {
            at = std::min(at, characters.size() - 1);
            std::size_t first = at;
            std::size_t last = at + 1;
            if (isWordCharacter(characters[at])) {
                while (first > 0 && isWordCharacter(characters[first - 1]))
                    --first;
                while (last < characters.size() && isWordCharacter(characters[last]))
                    ++last;
            }
            return std::pair(first, last);
        };
        start = word(start).first;
        end = std::max(word(end).second, word(std::min(anchor, position)).second);
    } else if (m_clickCount >= 3) {
        start = lines()[lineIndex(start)].start;
        const TextLine& last = lines()[lineIndex(end)];
        end = last.start + last.length;
    }
    setSelection(static_cast<long>(start), static_cast<long>(end));
}

void Text::scrollSelToVisible()
{
    if (!hasSelection())
        return;
    SelectionPoint start = selectionStart();
    SelectionPoint end = selectionEnd();
    Rect visible{{start.x, start.y}, {std::max(end.x - start.x, 1.0f), end.y + end.height - start.y}};
    if (start.line != end.line)
        visible = {{0, start.y}, {bounds().size.width, end.y + end.height - start.y}};
    scrollRectToVisible(visible);
}

} // namespace pf
