/*
 * Implements an editable text view around a RichText, the line table laid out from it, a selection
 * and the attributes that typing will use. An edit changes m_text first, then calls laidOut for
 * the affected lines, and sets the selection last, because that is clamped to the new length and
 * refreshes the typing attributes. A new font, alignment or contents lays everything out again
 * through calcLine. While the view is first responder, selection changes reach the font manager;
 * editing sessions are announced to the delegate and then to the notification centre.
 */
#include "LineTable.h"

#include <algorithm>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/FontManager.h>
#include <pf/NotificationCenter.h>
#include <pf/Number.h>
#include <pf/RTF.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace pf {

namespace {

Ref<Font>& defaultFontSetting()
{
    static Ref<Font> font;
    return font;
}

bool holdsNewline(std::u32string_view characters)
{
    return characters.find(U'\n') != std::u32string_view::npos;
}

} // namespace

Ref<Text> Text::make(const Rect& frame)
{
    classObject();
    return pf::make<Text>(frame);
}

Ref<Text> Text::makeFieldEditor()
{
    // Being horizontally resizable, a field editor lays its lines out without wrapping and takes
    // its width from them.
    Ref<Text> editor = make({{0, 0}, {0, 0}});
    editor->setFieldEditor(true);
    editor->setHorizontallyResizable(true);
    return editor;
}

void Text::installFieldEditorFactory()
{
    Window::setFieldEditorFactory([] { return Ref<View>(makeFieldEditor()); });
}

Font& Text::defaultFont()
{
    // Fetched on first use and then kept. After setDefaultFont(nullptr) the next call fetches the
    // user font again.
    Ref<Font>& font = defaultFontSetting();
    if (!font)
        font = Font::userFont(0);
    return *font;
}

void Text::setDefaultFont(Font* font)
{
    defaultFontSetting() = font;
}

Text::Text(const Rect& frame)
    : View(frame)
    , m_lines(std::make_unique<detail::LineTable>())
    , m_font(defaultFont())
    , m_textColor(Color::black())
    , m_backgroundColor(Color::white())
{
    // The order counts: m_text is built from the typing attributes, and the layout reads m_text.
    // Calling layout directly instead of calcLine leaves the frame as the caller gave it.
    m_typingAttributes = {m_font, m_textColor};
    m_text = RichText(U"", m_typingAttributes, m_defaultRuler);
    m_lines->layout(m_text, bounds().size.width, *m_font);
}

Text::~Text() = default;

// Contents

void Text::setString(std::string_view utf8)
{
    setContents(RichText(decodeUTF8(utf8), {m_font, m_textColor}, m_defaultRuler));
}

// Runs without a font or a colour take the text's.
RichText Text::completed(const RichText& text) const
{
    const auto& runs = text.attributes().runs();
    if (std::all_of(
            runs.begin(), runs.end(), [](const auto& run) { return run.value.font && run.value.color; }))
        return text;
    RichText complete = text;
    complete.updateAttributes(0, complete.length(), [&](TextAttributes& a) {
        if (!a.font)
            a.font = m_font;
        if (!a.color)
            a.color = m_textColor;
    });
    return complete;
}

void Text::setContents(const RichText& text)
{
    m_text = completed(text);
    // Cleared before updateTypingAttributes reads it: with both ends at -1, the typing attributes
    // come from the first character. calcLine follows because it hands the typing font to the
    // layout.
    m_selectionStart = m_selectionEnd = -1;
    updateTypingAttributes();
    calcLine();
    selectionChanged();
}

void Text::setFont(Font& font)
{
    m_font = font;
    // An empty text has no run to carry the font, so the typing attributes have to hold it.
    m_typingAttributes.font = font;
    m_text.updateAttributes(0, m_text.length(), [&](TextAttributes& a) { a.font = font; });
    calcLine();
}

void Text::setTextColor(Color& color)
{
    m_textColor = color;
    m_typingAttributes.color = color;
    // A colour does not change any measurements, so a redraw is enough and the lines stay.
    m_text.updateAttributes(0, m_text.length(), [&](TextAttributes& a) { a.color = color; });
    setNeedsDisplay(true);
}

void Text::setAlignment(TextAlignment alignment)
{
    // The default ruler is kept in step because setString gives it to new contents.
    m_defaultRuler.alignment = alignment;
    m_text.updateRulers(0, m_text.length(), [&](Ruler& r) { r.alignment = alignment; });
    calcLine();
}

void Text::setDelegate(Object* delegate)
{
    m_delegate = delegate;
}

TextDelegate* Text::delegateInterface() const
{
    // Null both without a delegate and for one that does not implement TextDelegate, so callers
    // have to test the result.
    return dynamic_cast<TextDelegate*>(m_delegate.get());
}

void Text::setEditable(bool flag)
{
    // Editable text has to be selectable. Turning editing on therefore turns selection on, and
    // setSelectable(false) turns editing off; the opposite calls leave the other flag alone.
    m_editable = flag;
    if (flag)
        m_selectable = true;
}

void Text::setSelectable(bool flag)
{
    m_selectable = flag;
    if (!flag)
        m_editable = false;
}

void Text::setFieldEditor(bool flag)
{
    m_fieldEditor = flag;
    m_characterFilter = flag ? fieldFilter : editorFilter;
}

void Text::setDrawsBackground(bool flag)
{
    m_drawsBackground = flag;
    setNeedsDisplay(true);
}

void Text::setBackgroundColor(Color& color)
{
    m_backgroundColor = color;
    setNeedsDisplay(true);
}

// Size and layout

void Text::setHorizontallyResizable(bool flag)
{
    if (flag == m_horizontallyResizable)
        return;
    m_horizontallyResizable = flag;
    calcLine();
}

void Text::calcLine()
{
    // A width of 0 asks for lines that do not wrap.
    m_lines->layout(m_text, m_horizontallyResizable ? 0 : bounds().size.width, *m_typingAttributes.font);
    fitFrame();
    setNeedsDisplay(true);
}

void Text::sizeToFit()
{
    fitFrame();
}

void Text::fitFrame()
{
    if (!m_verticallyResizable && !m_horizontallyResizable)
        return;
    Size size = frame().size;
    // The upper bound is raised to the minimum because std::clamp is undefined when its bounds
    // cross. With a minimum of 50 and a maximum of 0 the width becomes 50.
    if (m_horizontallyResizable)
        size.width
            = std::clamp(m_lines->usedWidth(), m_minSize.width, std::max(m_minSize.width, m_maxSize.width));
    if (m_verticallyResizable)
        size.height
            = std::clamp(m_lines->height(), m_minSize.height, std::max(m_minSize.height, m_maxSize.height));
    // Without this the delegate would hear of a resize after each layout, even when the size
    // stayed the same.
    if (size == frame().size)
        return;
    // Taken before the frame changes, as the delegate is told the old bounds.
    Rect oldBounds = bounds();
    // The width only changes when lines do not wrap, so the lines stay as they are.
    View::setFrame({frame().origin, size});
    setNeedsDisplay(true);
    if (TextDelegate* delegate = delegateInterface())
        delegate->textDidResize(*this, oldBounds);
}

void Text::setFrame(const Rect& frame)
{
    // Read before View::setFrame replaces it. Only wrapped lines depend on the width, so a new
    // origin or height needs no layout.
    float oldWidth = this->frame().size.width;
    View::setFrame(frame);
    if (!m_horizontallyResizable && frame.size.width != oldWidth)
        calcLine();
}

void Text::laidOut(std::size_t position, std::size_t removed, std::size_t inserted, bool structural)
{
    // m_text must already contain the edit; removed counts characters of the old text and inserted
    // those of the new. Callers pass structural as true when newlines or rulers may have changed.
    m_lines->update(m_text, position, removed, inserted, structural, *m_typingAttributes.font);
    fitFrame();
    setNeedsDisplay(true);
}

const std::vector<TextLine>& Text::lines() const
{
    return m_lines->lines();
}

std::size_t Text::lineIndex(std::size_t position) const
{
    return m_lines->lineIndex(std::min(position, m_text.length()));
}

std::size_t Text::positionForPoint(Point point) const
{
    return m_lines->positionAt(m_text, m_lines->lineAt(point.y), point.x);
}

SelectionPoint Text::pointForPosition(long position) const
{
    // A negative position means no selection and gives a default point.
    if (position < 0)
        return {};
    auto at = std::min(static_cast<std::size_t>(position), m_text.length());
    std::size_t index = m_lines->lineIndex(at);
    const TextLine& line = m_lines->lines()[index];
    std::vector<float> xs = m_lines->positions(m_text, index);
    SelectionPoint point;
    point.position = static_cast<long>(at);
    point.line = static_cast<long>(index);
    // xs is indexed from the start of the line. The index is capped, so a position beyond the last
    // measured one lands at the line's last x; xs must not be empty, or size() - 1 would wrap
    // around.
    point.x = xs[std::min(at - line.start, xs.size() - 1)];
    point.y = line.y;
    point.height = line.height;
    point.lineStart = static_cast<long>(line.start);
    return point;
}

// Selection

std::pair<std::size_t, std::size_t> Text::selectedRange() const
{
    // NotFound tells a missing selection from a caret, which has a real position and length 0.
    if (!hasSelection())
        return {NotFound, 0};
    return {static_cast<std::size_t>(m_selectionStart),
        static_cast<std::size_t>(m_selectionEnd - m_selectionStart)};
}

void Text::setSelection(long start, long end)
{
    auto length = static_cast<long>(m_text.length());
    // Both ends are clamped before they are ordered. In a text of length 5, setSelection(9, 2)
    // becomes 5 and 2 and then selects 2 to 5.
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, 0L, length);
    if (start > end)
        std::swap(start, end);
    m_selectionStart = start;
    m_selectionEnd = end;
    m_selectionAnchor = -1;
    // Has to come before selectionChanged, which may pass the typing font on to the font manager.
    updateTypingAttributes();
    setNeedsDisplay(true);
    selectionChanged();
}

void Text::selectNull()
{
    // The typing attributes are left as they are, unlike in setSelection.
    m_selectionStart = m_selectionEnd = -1;
    setNeedsDisplay(true);
    selectionChanged();
}

void Text::selectAllText()
{
    setSelection(0, static_cast<long>(m_text.length()));
}

void Text::updateTypingAttributes()
{
    // With no character to copy from, the attributes set earlier stay, so a font chosen in an
    // empty text is used for typing.
    if (m_text.length() == 0)
        return;
    // No selection (-1) counts as position 0. A caret at 3 takes character 2, a caret at 0 takes
    // character 0, and a selection from 3 to 6 takes character 3.
    auto start = static_cast<std::size_t>(std::max(m_selectionStart, 0L));
    bool empty = m_selectionStart == m_selectionEnd;
    // A caret types like the character before it; a selection like its first character.
    std::size_t from = empty && start > 0 ? start - 1 : std::min(start, m_text.length() - 1);
    m_typingAttributes = m_text.attributes().at(from);
    // A cell is shown once; what is typed next to it is text.
    m_typingAttributes.cell = nullptr;
}

// The font panel follows the first responder's selection.
void Text::selectionChanged()
{
    if (Window* w = window(); w && w->firstResponder() == this)
        tellFontManager();
}

bool Text::respondsTo(Selector action) const
{
    // Denying the action while the font panel is off hides it from callers that ask first.
    if (!m_usesFontPanel && action == Selector("changeFont:"))
        return false;
    return View::respondsTo(action);
}

void Text::tellFontManager() const
{
    if (!m_usesFontPanel)
        return;
    // A caret or no selection shows the font the next character is typed in.
    Font* font = m_typingAttributes.font.get();
    bool multiple = false;
    if (hasSelection() && m_selectionStart < m_selectionEnd) {
        auto start = static_cast<std::size_t>(m_selectionStart);
        auto runs
            = m_text.attributes().subrange(start, static_cast<std::size_t>(m_selectionEnd) - start).runs();
        // The selection is not empty here, so there is a first run. Fonts are compared by
        // identity, each against that run's.
        font = runs.front().value.font.get();
        multiple = std::any_of(
            runs.begin(), runs.end(), [&](const auto& run) { return run.value.font.get() != font; });
    }
    FontManager::shared().setSelectedFont(font, multiple);
}

// Editing primitives

void Text::replaceRange(
    std::size_t start, std::size_t end, std::u32string_view characters, const TextAttributes& attributes)
{
    // end is limited first and start then against it, so in a text of length 5 the range 9 to 12
    // becomes an insertion at 5. A start past end collapses to end.
    end = std::min(end, m_text.length());
    start = std::min(start, end);
    // Has to look at the old characters before they are replaced: removing a newline joins
    // paragraphs just as inserting one splits them.
    bool structural = holdsNewline(characters)
        || holdsNewline(std::u32string_view(m_text.characters()).substr(start, end - start));
    TextAttributes look = attributes;
    if (!look.font)
        look.font = m_font;
    if (!look.color)
        look.color = m_textColor;
    m_text.replace(start, end - start, characters, look);
    laidOut(start, end - start, characters.size(), structural);
    auto caret = static_cast<long>(start + characters.size());
    setSelection(caret, caret);
}

void Text::replaceRange(std::size_t start, std::size_t end, const RichText& text)
{
    end = std::min(end, m_text.length());
    start = std::min(start, end);
    m_text.replace(start, end - start, completed(text));
    // Structural even without a newline, as rich text can bring a different ruler with it.
    laidOut(start, end - start, text.length(), true);
    auto caret = static_cast<long>(start + text.length());
    setSelection(caret, caret);
}

void Text::replaceSelection(std::string_view utf8)
{
    // Without a selection the text goes in at the start.
    auto [start, end] = hasSelection() ? selection() : std::pair<long, long>(0, 0);
    replaceRange(
        static_cast<std::size_t>(start), static_cast<std::size_t>(end), decodeUTF8(utf8), m_typingAttributes);
}

void Text::replaceSelection(const RichText& text)
{
    auto [start, end] = hasSelection() ? selection() : std::pair<long, long>(0, 0);
    replaceRange(static_cast<std::size_t>(start), static_cast<std::size_t>(end), text);
}

void Text::deleteRange(std::size_t start, std::size_t end)
{
    replaceRange(start, end, std::u32string_view(), m_typingAttributes);
}

bool Text::replaceSelWithCell(Object& cell)
{
    // Only rich text can hold a cell; otherwise nothing changes and the caller gets false.
    if (!m_rich)
        return false;
    auto [start, end] = hasSelection() ? selection() : std::pair<long, long>(0, 0);
    // The cell is set on a copy, so only the inserted character carries it and later typing does
    // not.
    TextAttributes look = m_typingAttributes;
    look.cell = cell;
    replaceRange(static_cast<std::size_t>(start), static_cast<std::size_t>(end),
        std::u32string_view(&CellCharacter, 1), look);
    return true;
}

std::optional<std::size_t> Text::offsetOfCell(const Object& cell) const
{
    std::size_t at = 0;
    for (const auto& run : m_text.attributes().runs()) {
        // Compares addresses, not contents; at is the sum of the run lengths before this one. A
        // cell that occurs twice gives its first place.
        if (run.value.cell.get() == &cell)
            return at;
        at += run.length;
    }
    return std::nullopt;
}

std::string Text::rtfFromRange(std::size_t start, std::size_t end) const
{
    end = std::min(end, m_text.length());
    start = std::min(start, end);
    return writeRTF(m_text, start, end - start);
}

void Text::replaceCharactersInRange(std::size_t start, std::size_t end, std::string_view rtf)
{
    // Parsed before the text changes, so the typing attributes and the ruler of the paragraph at
    // start come from the old state.
    RTFContent content = readRTF(
        rtf, m_typingAttributes, m_text.rulerAt(m_text.paragraphStart(std::min(start, m_text.length()))));
    end = std::min(end, m_text.length());
    start = std::min(start, end);
    // A plain text takes only the characters and gives them the typing attributes.
    if (m_rich)
        replaceRange(start, end, content.text);
    else
        replaceRange(start, end, content.text.characters(), m_typingAttributes);
    // replaceRange leaves a caret behind the new text; this selects the text instead.
    setSelection(static_cast<long>(start), static_cast<long>(start + content.text.length()));
}

void Text::changeAttributes(
    std::size_t start, std::size_t end, const std::function<void(TextAttributes&)>& change)
{
    end = std::min(end, m_text.length());
    start = std::min(start, end);
    // An empty range leaves the text alone and changes only how the next typed character will
    // look.
    if (start == end) {
        change(m_typingAttributes);
        return;
    }
    m_text.updateAttributes(start, end - start, change);
    // Equal counts mean that no character moved, though widths and heights may differ. Newlines
    // are untouched, so the change is not structural.
    laidOut(start, end - start, end - start, false);
    updateTypingAttributes();
}

void Text::changeRulers(std::size_t start, std::size_t end, const std::function<void(Ruler&)>& change)
{
    end = std::min(end, m_text.length());
    start = std::min(start, end);
    m_text.updateRulers(start, end - start, change);
    // Widened to whole paragraphs, since a ruler shapes all the lines of its paragraph.
    std::size_t first = m_text.paragraphStart(start);
    std::size_t last = m_text.paragraphEnd(end);
    laidOut(first, last - first, last - first, true);
}

// Editing sessions

bool Text::beginEditing()
{
    // A session is announced once; later calls just confirm it.
    if (m_editing)
        return true;
    if (TextDelegate* delegate = delegateInterface()) {
        // The answer is optional, and only an explicit false refuses. endEditing treats its own
        // question the same way.
        std::optional<bool> answer = delegate->textShouldBeginEditing(*this);
        if (answer && !*answer)
            return false;
    }
    // Set before posting, so a handler that calls beginEditing again does not cause a second
    // notification.
    m_editing = true;
    post(TextDidBeginEditingNotification);
    return true;
}

void Text::didChange()
{
    post(TextDidChangeNotification);
}

bool Text::endEditing(char32_t movement)
{
    // A handler of the end notification may itself make the view resign. The flag lets that nested
    // call succeed without asking or posting again.
    if (m_endingEditing)
        return true;
    if (TextDelegate* delegate = delegateInterface()) {
        std::optional<bool> answer = delegate->textShouldEndEditing(*this);
        if (answer && !*answer)
            return false;
    }
    m_endingEditing = true;
    // Cleared before posting, so a handler can start a new session that remains open afterwards.
    m_editing = false;
    post(TextDidEndEditingNotification, movement);
    m_endingEditing = false;
    return true;
}

bool Text::becomeFirstResponder()
{
    // Calls tellFontManager directly because selectionChanged tests for the window's first
    // responder, which may not be this view yet.
    tellFontManager();
    return true;
}

bool Text::resignFirstResponder()
{
    // A field editor ends its session even when nothing was edited, while other texts leave
    // quietly. If the delegate refuses, false keeps the focus here.
    if (m_endingEditing || (!m_editing && !m_fieldEditor))
        return true;
    return endEditing(textmovement::Other);
}

void Text::post(std::string_view name, char32_t movement)
{
    Ref<Dictionary> info;
    // Only the end notification carries user info: the movement character, as an integer.
    if (name == TextDidEndEditingNotification)
        info = Dictionary::make({{std::string(TextMovementKey), Number::withInt(movement)}});
    Ref<Notification> notification = Notification::make(std::string(name), this, info);
    // A handler may release the last reference to this text; this one keeps it alive until posting
    // is done.
    Ref<Text> protect(*this);
    if (TextDelegate* delegate = delegateInterface()) {
        // Names other than begin and end go to textDidChange, so a new notification needs its own
        // branch.
        if (name == TextDidBeginEditingNotification)
            delegate->textDidBeginEditing(*notification);
        else if (name == TextDidEndEditingNotification)
            delegate->textDidEndEditing(*notification);
        else
            delegate->textDidChange(*notification);
    }
    NotificationCenter::defaultCenter().postNotification(*notification);
}

} // namespace pf
