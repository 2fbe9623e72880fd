/*
 * Offers free helper functions for optional messages, window setup, edits around a text's
 * selection and lookups in arrays. They keep no state between calls. The text functions that
 * change content share two helpers: one holds back flushing so an edit appears at once, the other
 * supplies a range even when nothing is selected.
 */
#include <ZeltFolio/ZDExtras.h>
#include <pf/Array.h>
#include <pf/Color.h>
#include <pf/Text.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

namespace {

// The band kept free at the right and at the bottom of the screen.
constexpr float Band = 78;
// Follows the width and the height of its superview.
constexpr unsigned WidthAndHeightSizable = 18;

} // namespace

// A receiver that does not respond is passed over silently.
void performSelectorIfPossible(
    pf::Object& receiver, pf::Selector selector, pf::Object* argument1, pf::Object* argument2)
{
    if (receiver.respondsTo(selector))
        receiver.perform(selector, argument1, argument2);
}

// Centres in the area left of and above the band. On a 1000 by 878 screen, a 400 by 300 size gets
// x = 500 - 200 - 39 = 261 and y = 400 - 150 + 78 = 328. Whatever the rectangle held before is
// overwritten.
void getCenteredRect(pf::Rect& rect, pf::Size size)
{
    pf::Rect screen = pf::WindowServer::shared().screenFrame();
    rect.size = size;
    rect.origin.x = screen.size.width / 2 - size.width / 2 - Band / 2;
    rect.origin.y = (screen.size.height - Band) / 2 - size.height / 2 + Band;
}

pf::Ref<pf::Window> createWindowFor(pf::View& view, const pf::Rect& contentRect)
{
    view.setAutoresizesSubviews(true);
    view.setAutoresizingMask(WidthAndHeightSizable);
    pf::Ref<pf::Window> window = pf::Window::make(contentRect,
        pf::windowstyle::Closable | pf::windowstyle::Miniaturizable | pf::windowstyle::Resizable,
        pf::BackingStoreType::Buffered, true);
    window->setContentView(&view);
    window->makeFirstResponder(&view);
    // Closing must not release the window, since the returned reference still owns it.
    window->setReleasedWhenClosed(false);
    return window;
}

namespace {

// Holds the window's flushing back while a text changes.
class FlushBracket {
public:
    // A text outside a window has nothing to hold back, and both ends of the bracket then do
    // nothing.
    explicit FlushBracket(pf::Text& text)
        : m_window(text.window())
    {
        if (m_window)
            m_window->disableFlushWindow();
    }
    ~FlushBracket()
    {
        if (!m_window)
            return;
        // Enabling comes first, because a flush has no effect while flushing is disabled.
        m_window->enableFlushWindow();
        m_window->flushWindow();
    }
    FlushBracket(const FlushBracket&) = delete;
    FlushBracket& operator=(const FlushBracket&) = delete;

private:
    pf::Window* m_window;
};

// Without a selection this gives an empty range at the end, {20, 20} for 20 characters, so the
// callers then append.
std::pair<long, long> selectionOf(const pf::Text& text)
{
    if (!text.hasSelection()) {
        long end = static_cast<long>(text.textLength());
        return {end, end};
    }
    return text.selection();
}

} // namespace

void makeEditable(pf::Text& text)
{
    text.setBackgroundColor(pf::Color::white());
    text.setEditable(true);
}

// Also discards the current content.
void makeUneditable(pf::Text& text)
{
    FlushBracket bracket(text);
    text.setString("");
    text.setBackgroundColor(pf::Color::lightGray());
    text.setEditable(false);
}

void addAfterSel(pf::Text& text, std::string_view utf8)
{
    FlushBracket bracket(text);
    long end = selectionOf(text).second;
    // Collapsing the selection to its end keeps the selected text from being replaced.
    text.setSelection(end, end);
    text.replaceSelection(utf8);
}

// The two positions count from the start of the old selection: if 10 to 14 is replaced with six
// characters, 1 and 3 select 11 to 13.
void replaceSelAndSelectRange(pf::Text& text, std::string_view utf8, long first, long second)
{
    FlushBracket bracket(text);
    auto [start, end] = selectionOf(text);
    text.setSelection(start, end);
    text.replaceSelection(utf8);
    text.setSelection(start + first, start + second);
}

void replaceSelAndSelect(pf::Text& text, std::string_view utf8)
{
    FlushBracket bracket(text);
    auto [start, end] = selectionOf(text);
    text.setSelection(start, end);
    text.replaceSelection(utf8);
    // The end is read back from the text, as the string's length counts UTF-8 bytes and not
    // characters. This relies on the selection ending behind the new text after the replacement.
    text.setSelection(start, text.selection().second);
}

long selectionLength(const pf::Text& text)
{
    auto [start, end] = selectionOf(text);
    return end - start;
}

// Ignores the current selection and moves it to the end.
void appendText(pf::Text& text, std::string_view utf8)
{
    FlushBracket bracket(text);
    long end = static_cast<long>(text.textLength());
    text.setSelection(end, end);
    text.replaceSelection(utf8);
}

// Does not ask first whether the sender responds, unlike performSelectorIfPossible.
void querySenderForSelection(pf::Text& text, pf::Object& sender)
{
    sender.perform(pf::Selector("queryForSelection:"), &text);
}

std::string writeRichString(const pf::Text& text)
{
    return text.rtfFromRange(0, text.textLength());
}

void readRichBuffer(pf::Text& text, std::string_view rtf)
{
    FlushBracket bracket(text);
    // An empty buffer stands for an empty text and is not handed on as RTF.
    if (rtf.empty())
        text.setString("");
    else
        text.replaceCharactersInRange(0, text.textLength(), rtf);
}

pf::Object* firstObject(const pf::Array& array)
{
    return array.count() ? array.objectAtIndex(0) : nullptr;
}

// Null for an unknown object and for the last one: in an array of three, index 2 gives 3 >= 3.
// NotFound is tested before anything is added to it.
pf::Object* objectAfter(const pf::Array& array, const pf::Object& object)
{
    std::size_t index = array.indexOfObject(object);
    return index == pf::NotFound || index + 1 >= array.count() ? nullptr : array.objectAtIndex(index + 1);
}

pf::Object* objectBefore(const pf::Array& array, const pf::Object& object)
{
    std::size_t index = array.indexOfObject(object);
    return index == pf::NotFound || index == 0 ? nullptr : array.objectAtIndex(index - 1);
}

void makeObjectsPerformIfPossible(
    const pf::Array& array, pf::Selector selector, pf::Object* argument1, pf::Object* argument2)
{
    // Walks a copy that holds references, so a performed method may change the array or drop
    // elements.
    for (const pf::Ref<pf::Object>& element : std::vector<pf::Ref<pf::Object>>(array.begin(), array.end()))
        performSelectorIfPossible(*element, selector, argument1, argument2);
}

void makeObjectsPerform(
    const pf::Array& array, pf::Selector selector, pf::Object* argument1, pf::Object* argument2)
{
    // The copy serves the same purpose here, but each element gets the message without being
    // asked.
    for (const pf::Ref<pf::Object>& element : std::vector<pf::Ref<pf::Object>>(array.begin(), array.end()))
        element->perform(selector, argument1, argument2);
}

// Compares position by position and is not symmetric: an element of the first array may be of a
// subclass of its counterpart, but not the reverse. Two empty arrays match.
bool containsSameClasses(const pf::Array& array, const pf::Array& other)
{
    if (array.count() != other.count())
        return false;
    for (std::size_t i = 0; i < array.count(); ++i)
        if (!array.objectAtIndex(i)->isKindOf(other.objectAtIndex(i)->objectClass()))
            return false;
    return true;
}
