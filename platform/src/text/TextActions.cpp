/*
 * Carries out the edit and format commands of a text and registers them by name on its class, so
 * that they can be sent as actions. Edit commands check the selection, ask beginEditing for leave,
 * change the characters, then call didChange and scroll to the selection. Character formatting
 * goes through format, and paragraph formatting through changeRulers, both over the range
 * formatRange gives. Copied text, fonts and rulers travel over the general pasteboard, and the
 * last two are carried as small RTF documents that the matching paste command reads back.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <pf/Class.h>
#include <pf/FontManager.h>
#include <pf/Pasteboard.h>
#include <pf/RTF.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace pf {

namespace {

// The general pasteboard, emptied and offering the types, the richest first.
Pasteboard& declaredPasteboard(std::initializer_list<std::string_view> types)
{
    // The types are declared before the caller sets data for them, so use the returned pasteboard
    // at once to fill in what was declared.
    Pasteboard& pasteboard = Pasteboard::general();
    pasteboard.declareTypes(std::vector<std::string>(types.begin(), types.end()), nullptr);
    return pasteboard;
}

// Tab stops match within a hundredth of a point.
bool sameStop(float a, float b)
{
    // With this tolerance 72.004 is the same stop as 72, while 72.02 is another one. It absorbs
    // small rounding differences that an exact comparison would trip over.
    return std::fabs(a - b) < 0.01f;
}

// Keeps the stops in ascending order and free of near duplicates. Adding 72 to 36 and 108 gives
// 36, 72, 108; adding 72.005 after that changes nothing. The binary search for the place relies on
// the list already being sorted.
void addStop(Ruler& ruler, float stop)
{
    auto& stops = ruler.tabStops;
    if (std::any_of(stops.begin(), stops.end(), [&](float s) { return sameStop(s, stop); }))
        return;
    stops.insert(std::upper_bound(stops.begin(), stops.end(), stop), stop);
}

// Takes out the first matching stop and tells whether there was one, which changeTabStopAt uses to
// leave paragraphs without the stop alone.
bool removeStop(Ruler& ruler, float stop)
{
    auto& stops = ruler.tabStops;
    auto found = std::find_if(stops.begin(), stops.end(), [&](float s) { return sameStop(s, stop); });
    if (found == stops.end())
        return false;
    stops.erase(found);
    return true;
}

} // namespace

Class& Text::classObject()
{
    // The static is initialised on the first call only, so the class is defined and its methods
    // are added once, however often this is called.
    static Class& defined = []() -> Class& {
        // Instances made through the class start with an empty frame at the origin.
        Class& c = Class::define("Text", &View::classObject(), [] {
            return Ref<Object>(make({{0, 0}, {0, 0}}));
        });
        c.addMethod("cut:", &Text::cut);
        c.addMethod("copy:", &Text::copy);
        c.addMethod("paste:", &Text::paste);
        c.addMethod("delete:", &Text::deleteSelection);
        c.addMethod("clear:", &Text::clear);
        c.addMethod("selectAll:", &Text::selectAll);
        c.addMethod("copyFont:", &Text::copyFont);
        c.addMethod("pasteFont:", &Text::pasteFont);
        c.addMethod("copyRuler:", &Text::copyRuler);
        c.addMethod("pasteRuler:", &Text::pasteRuler);
        c.addMethod("subscript:", &Text::subscript);
        c.addMethod("superscript:", &Text::superscript);
        c.addMethod("unscript:", &Text::unscript);
        c.addMethod("underline:", &Text::underline);
        c.addMethod("changeFont:", &Text::changeFont);
        c.addMethod("alignLeft:", &Text::alignLeft);
        c.addMethod("alignCenter:", &Text::alignCenter);
        c.addMethod("alignRight:", &Text::alignRight);
        c.addMethod("alignJustified:", &Text::alignJustified);
        // Does nothing unless the argument really is a Color, since the action may be sent with
        // any object or none.
        c.addMethod("setSelColor:", [](Object& receiver, Object* color, Object*) -> Ref<Object> {
            auto* text = dynamic_cast<Text*>(&receiver);
            auto* value = dynamic_cast<Color*>(color);
            if (text && value)
                text->setSelColor(*value);
            return nullptr;
        });
        // The colour of the selection's first character, or of what the caret types, as the font
        // panel shows it.
        c.addMethod("selColor", [](Object& receiver, Object*, Object*) -> Ref<Object> {
            auto* text = dynamic_cast<Text*>(&receiver);
            if (!text)
                return nullptr;
            Color* color = text->typingAttributes().color.get();
            auto [start, end] = text->selection();
            // The test for a negative start must come before the cast, which would turn it into a
            // huge index. An empty range keeps the typing colour.
            if (start >= 0 && start < end)
                color = text->contents().attributes().at(static_cast<std::size_t>(start)).color.get();
            // Attributes without a colour fall back to the text's own, so a Text receiver never
            // answers null.
            return Ref<Object>(color ? color : &text->textColor());
        });
        // The windows' field editors are texts, unless the host set its own factory first.
        if (auto hostFactory = Window::setFieldEditorFactory(nullptr))
            Window::setFieldEditorFactory(std::move(hostFactory));
        else
            installFieldEditorFactory();
        return c;
    }();
    return defined;
}

// Also guards the casts in the edit actions: the selection's ends are only converted to unsigned
// positions once a selection is known to exist.
bool Text::canEdit() const
{
    return m_editable && hasSelection();
}

// The range format actions change: the selection, or all of a text that is not rich.
std::pair<std::size_t, std::size_t> Text::formatRange() const
{
    if (!m_rich)
        return {0, m_text.length()};
    // Callers check canFormat first, because without a selection these ends are not positions in
    // the text.
    return {static_cast<std::size_t>(m_selectionStart), static_cast<std::size_t>(m_selectionEnd)};
}

// Edit actions

void Text::cut(Object* sender)
{
    if (!canEdit() || m_selectionStart == m_selectionEnd)
        return;
    // Copying must come before the deletion, as it reads the characters from the text. The
    // qualified call runs this class's copy even if a subclass overrides it.
    Text::copy(sender);
    if (!beginEditing())
        return;
    deleteRange(static_cast<std::size_t>(m_selectionStart), static_cast<std::size_t>(m_selectionEnd));
    didChange();
    scrollSelToVisible();
}

void Text::copy(Object*)
{
    // Returning before the pasteboard is declared keeps its present contents when nothing is
    // selected.
    if (!hasSelection() || m_selectionStart == m_selectionEnd)
        return;
    auto start = static_cast<std::size_t>(m_selectionStart);
    auto end = static_cast<std::size_t>(m_selectionEnd);
    Pasteboard& pasteboard = m_rich ? declaredPasteboard({RTFPboardType, StringPboardType})
                                    : declaredPasteboard({StringPboardType});
    if (m_rich)
        pasteboard.setData(rtfFromRange(start, end), RTFPboardType);
    // The second argument is a count, not an end: a selection from 3 to 8 passes 3 and 5.
    pasteboard.setString(m_text.utf8(start, end - start), StringPboardType);
}

void Text::paste(Object*)
{
    if (!canEdit())
        return;
    Pasteboard& pasteboard = Pasteboard::general();
    // Only a rich text asks for RTF, and the plain string is fetched only when no RTF was found,
    // so at most one of the two is set.
    std::optional<std::string> rtf = m_rich ? pasteboard.stringForType(RTFPboardType) : std::nullopt;
    std::optional<std::string> string = rtf ? std::nullopt : pasteboard.stringForType(StringPboardType);
    // beginEditing is asked last, so a pasteboard with nothing usable does not start an edit.
    if ((!rtf && !string) || !beginEditing())
        return;
    auto start = static_cast<std::size_t>(m_selectionStart);
    auto end = static_cast<std::size_t>(m_selectionEnd);
    if (rtf) {
        replaceCharactersInRange(start, end, *rtf);
        // Collapses the selection to its end, which leaves the caret there instead of a selected
        // range.
        setSelection(m_selectionEnd, m_selectionEnd);
    } else {
        // A plain string brings no look of its own and takes the one the caret would type with.
        replaceRange(start, end, decodeUTF8(*string), m_typingAttributes);
    }
    didChange();
    scrollSelToVisible();
}

void Text::deleteSelection(Object*)
{
    // The order matters: an empty selection returns before beginEditing is called. Unlike cut, the
    // pasteboard is not touched.
    if (!canEdit() || m_selectionStart == m_selectionEnd || !beginEditing())
        return;
    deleteRange(static_cast<std::size_t>(m_selectionStart), static_cast<std::size_t>(m_selectionEnd));
    didChange();
    scrollSelToVisible();
}

void Text::clear(Object* sender)
{
    Text::deleteSelection(sender);
}

void Text::selectAll(Object*)
{
    // Selecting changes no characters, so the text need not be editable.
    if (m_selectable)
        selectAllText();
}

void Text::replaceSel(std::string_view utf8)
{
    // An empty selection is let through here, unlike in cut and deleteSelection, because there may
    // still be characters to put in.
    if (!hasSelection() || !beginEditing())
        return;
    replaceSelection(utf8);
    didChange();
    scrollSelToVisible();
}

// Format actions

// Formatting and replacing the selection are the program's as much as the user's: they work in
// texts that are not editable, as the shared texts that lay out and draw need.
bool Text::canFormat() const
{
    // A text that is not rich is formatted as a whole and needs no selection. A rich one does,
    // since formatRange converts its ends.
    return !m_rich || hasSelection();
}

// The common path of the character format actions. The change is a function on attributes, so it
// can set one field and leave the others of a mixed range as they are.
void Text::format(const std::function<void(TextAttributes&)>& change)
{
    if (!canFormat() || !beginEditing())
        return;
    auto [start, end] = formatRange();
    changeAttributes(start, end, change);
    // A text that is not rich has a single look, so its own font and colour follow the typing
    // attributes once the change has run.
    if (!m_rich) {
        m_font = m_typingAttributes.font;
        m_textColor = m_typingAttributes.color;
    }
    didChange();
    // The selection stays put, so the font panel must hear of its new font here.
    selectionChanged();
}

void Text::setSelColor(Color& color)
{
    format([&](TextAttributes& a) { a.color = color; });
}

void Text::setSelFont(Font& font)
{
    format([&](TextAttributes& a) { a.font = font; });
}

void Text::setSelFont(Font& font, const Ruler& ruler)
{
    Text::setSelFont(font);
    if (!canFormat())
        return;
    auto [start, end] = formatRange();
    // Replaces the whole ruler, tab stops and indents included, where setSelProp alters one part
    // of it.
    changeRulers(start, end, [&](Ruler& r) { r = ruler; });
}

void Text::setSelFontSize(float size)
{
    // Converts the font found in the attributes instead of assigning one font, so a range of mixed
    // fonts is not flattened to a single one. setSelFontFamily and changeFont work the same way.
    format([&](TextAttributes& a) { a.font = FontManager::shared().convertFontToSize(*a.font, size); });
}

void Text::setSelFontFamily(std::string_view family)
{
    format([&](TextAttributes& a) { a.font = FontManager::shared().convertFontToFamily(*a.font, family); });
}

void Text::changeFont(Object*)
{
    format([](TextAttributes& a) { a.font = FontManager::shared().convertFont(*a.font); });
}

void Text::subscript(Object*)
{
    // Script is one field, so this replaces a superscript and does not add to it.
    format([](TextAttributes& a) { a.script = TextScript::Subscript; });
}

void Text::superscript(Object*)
{
    format([](TextAttributes& a) { a.script = TextScript::Superscript; });
}

void Text::unscript(Object*)
{
    format([](TextAttributes& a) { a.script = TextScript::None; });
}

void Text::underline(Object*)
{
    if (!canFormat())
        return;
    auto [start, end] = formatRange();
    // The first character decides for the whole range: if it is underlined and the rest is not,
    // the underline goes from all of it. The choice is made once, before the change, so a mixed
    // range ends up uniform. An empty range has no character to look up and uses the typing
    // attributes.
    bool underlined = start < end ? m_text.attributes().at(start).underline : m_typingAttributes.underline;
    format([&](TextAttributes& a) { a.underline = !underlined; });
}

void Text::copyFont(Object*)
{
    if (!hasSelection())
        return;
    auto start = static_cast<std::size_t>(m_selectionStart);
    // With a bare caret the typing attributes stand in for a selected character, and the length
    // test keeps the lookup inside the text.
    TextAttributes attributes = start < m_text.length() && m_selectionStart != m_selectionEnd
        ? m_text.attributes().at(start)
        : m_typingAttributes;
    // The attributes are about to dress a plain space, which must not carry a cell along.
    attributes.cell = nullptr;
    declaredPasteboard({FontPboardType}).setData(writeRTF(RichText(U" ", attributes)), FontPboardType);
}

void Text::pasteFont(Object*)
{
    std::optional<std::string> rtf = Pasteboard::general().stringForType(FontPboardType);
    if (!rtf)
        return;
    // Only the font is taken from what was read; colour, underline and script on the pasteboard
    // are ignored.
    Ref<Font> font = readRTF(*rtf, m_typingAttributes).finalAttributes.font;
    if (font)
        Text::setSelFont(*font);
}

void Text::copyRuler(Object*)
{
    if (!hasSelection())
        return;
    // The paragraph at the selection's start supplies the ruler, so a bare caret is enough. The
    // RTF holds no characters, and pasteRuler reads the ruler back at position 0.
    const Ruler& ruler = m_text.rulerAt(static_cast<std::size_t>(m_selectionStart));
    declaredPasteboard({RulerPboardType})
        .setData(writeRTF(RichText(U"", m_typingAttributes, ruler)), RulerPboardType);
}

void Text::pasteRuler(Object*)
{
    std::optional<std::string> rtf = Pasteboard::general().stringForType(RulerPboardType);
    if (!rtf || !canFormat() || !beginEditing())
        return;
    auto [start, end] = formatRange();
    Ruler ruler = readRTF(*rtf, m_typingAttributes).text.rulerAt(0);
    changeRulers(start, end, [&](Ruler& r) { r = ruler; });
    didChange();
}

void Text::alignLeft(Object*)
{
    // The alignments are properties 0 to 3 of setSelProp, which ignores the value for them. Right
    // is 1 and center is 2.
    Text::setSelProp(0, 0);
}

void Text::alignRight(Object*)
{
    Text::setSelProp(1, 0);
}

void Text::alignCenter(Object*)
{
    Text::setSelProp(2, 0);
}

void Text::alignJustified(Object*)
{
    Text::setSelProp(3, 0);
}

// Searches for the stop before beginEditing, so a miss returns false without starting an edit.
// Moving 72 to 90 turns 36, 72, 108 into 36, 90, 108; if 90 is already there, the two become one.
bool Text::changeTabStopAt(float from, float to)
{
    if (!canFormat())
        return false;
    auto [start, end] = formatRange();
    // Only paragraphs that have the stop change.
    bool found = false;
    for (std::size_t p = m_text.paragraphStart(start); !found;) {
        const auto& stops = m_text.rulerAt(p).tabStops;
        found = std::any_of(stops.begin(), stops.end(), [&](float s) { return sameStop(s, from); });
        std::size_t next = m_text.paragraphEnd(p);
        // An end equal to the start means the walk can get no further, as in an empty last
        // paragraph; without this test the loop would not finish.
        if (next > end || next == p)
            break;
        p = next;
    }
    if (!found || !beginEditing())
        return false;
    changeRulers(start, end, [&](Ruler& r) {
        if (removeStop(r, from))
            addStop(r, to);
    });
    didChange();
    return true;
}

bool Text::setSelProp(int property, float value)
{
    // The range test precedes beginEditing, so an unknown property starts no edit, and the switch
    // below can do without a default.
    if (property < 0 || property > 9 || !canFormat() || !beginEditing())
        return false;
    auto [start, end] = formatRange();
    changeRulers(start, end, [&](Ruler& r) {
        switch (property) {
        case 0:
            r.alignment = TextAlignment::Left;
            break;
        case 1:
            r.alignment = TextAlignment::Right;
            break;
        case 2:
            r.alignment = TextAlignment::Center;
            break;
        case 3:
            r.alignment = TextAlignment::Justified;
            break;
        case 4:
            r.firstIndent = value;
            break;
        case 5:
            r.indent = value;
            break;
        case 6:
            addStop(r, value);
            break;
        case 7:
            // The result is dropped, as a paragraph without the stop needs no change.
            removeStop(r, value);
            break;
        case 8:
            r.leftMargin = value;
            break;
        case 9:
            r.rightMargin = value;
            break;
        }
    });
    didChange();
    return true;
}

} // namespace pf
