#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pf/RichText.h>
#include <pf/TextLines.h>
#include <pf/TextPasteboard.h>
#include <pf/View.h>
#include <string>
#include <string_view>
#include <utility>

namespace pf {

class Event;
class MenuItem;
class Notification;
class Text;

namespace detail {
class LineTable;
}

// Posted on the default centre with the text as object. The end-of-editing notification carries the
// movement that ended it under TextMovementKey, as a number.
inline constexpr std::string_view TextDidBeginEditingNotification = "NSTextDidBeginEditingNotification";
inline constexpr std::string_view TextDidEndEditingNotification = "NSTextDidEndEditingNotification";
inline constexpr std::string_view TextDidChangeNotification = "NSTextDidChangeNotification";
inline constexpr std::string_view TextMovementKey = "NSTextMovement";

// How editing ended. A character filter answers these codes for the keys that end editing.
namespace textmovement {
inline constexpr char32_t Other = 0;
inline constexpr char32_t Return = 0x10;
inline constexpr char32_t Tab = 0x11;
inline constexpr char32_t Backtab = 0x12;
inline constexpr char32_t Left = 0x13;
inline constexpr char32_t Right = 0x14;
inline constexpr char32_t Up = 0x15;
inline constexpr char32_t Down = 0x16;
constexpr bool isMovement(char32_t c)
{
    return c >= Return && c <= Down;
}
} // namespace textmovement

// A character filter sees each typed character with the event's modifier flags and the text's
// encoding, and answers the character to type: 0 drops it, a movement code ends editing, the arrow
// function keys move the caret, 8 is a backspace.
using CharacterFilter = char32_t (*)(char32_t character, unsigned modifierFlags, unsigned encoding);
// For fields: Return and Enter end editing, Tab and back-tab move to the next or previous field,
// other control characters and keys typed with Command are dropped.
char32_t fieldFilter(char32_t character, unsigned modifierFlags, unsigned encoding);
// For texts of many lines: as the field filter, but Return and Enter start a new paragraph and Tab
// types a tab.
char32_t editorFilter(char32_t character, unsigned modifierFlags, unsigned encoding);

// A text filter sees every insertion of typed characters (a backspace among them is U+0008) with the
// position they go to, and answers the characters to insert instead.
using TextFilter = std::function<std::u32string(Text&, std::u32string characters, std::size_t position)>;

// What a text's delegate may answer. The delegate is any object; when it also derives from this
// interface the text calls these. Each default means "does not respond": an empty answer lets the
// text go ahead.
class TextDelegate {
public:
    virtual ~TextDelegate() = default;
    virtual std::optional<bool> textShouldBeginEditing(Text&) { return std::nullopt; }
    virtual std::optional<bool> textShouldEndEditing(Text&) { return std::nullopt; }
    virtual void textDidBeginEditing(Notification&) { }
    virtual void textDidEndEditing(Notification&) { }
    virtual void textDidChange(Notification&) { }
    // The text grew or shrank with its contents; `oldBounds` are its bounds before.
    virtual void textDidResize(Text&, const Rect& /*oldBounds*/) { }
    // Sent by texts that give their delegate the first look at keys and menu commands.
    virtual void textWillReceiveKeyEvent(Text&, Event&) { }
    virtual std::optional<bool> textWillValidateCommand(Text&, MenuItem&) { return std::nullopt; }
};

// The platform's text object: rich text with a selection, laid out in lines broken to its width,
// edited by keys, the mouse and actions, drawn into the current context. Positions count characters
// (code points). The text is flipped: y grows downward from its top.
//
// The editing primitives (replaceRange, replaceSelection, setSelection...) never go through the
// actions (cut, paste, deleteSelection...), so subclasses can override the actions and call the
// primitives or the inherited actions without recursion.
class Text : public View {
public:
    static Ref<Text> make(const Rect& frame);
    // A field editor: the field filter, one line that grows to the right.
    static Ref<Text> makeFieldEditor();
    // Makes every window hand out a field editor from makeFieldEditor. The text class does this the
    // first time it is used, unless a factory is set already.
    static void installFieldEditorFactory();

    PF_CLASS();

    // The font of new texts: the user font at its default size unless set.
    static Font& defaultFont();
    static void setDefaultFont(Font*);

    // Contents.
    std::string string() const { return m_text.utf8(); }
    const std::u32string& characters() const { return m_text.characters(); }
    std::size_t textLength() const { return m_text.length(); }
    const RichText& contents() const { return m_text; }
    // Replaces everything with plain text in the text's font and colour; the selection goes.
    void setString(std::string_view utf8);
    // Replaces everything with rich text (characters and runs); the selection goes.
    void setContents(const RichText&);

    // The whole text's font, colour and alignment, also for text typed into an empty text.
    Font& font() const { return *m_font; }
    void setFont(Font&);
    Color& textColor() const { return *m_textColor; }
    void setTextColor(Color&);
    TextAlignment alignment() const { return m_defaultRuler.alignment; }
    void setAlignment(TextAlignment);
    // The ruler of new paragraphs.
    const Ruler& defaultRuler() const { return m_defaultRuler; }
    // The attributes of the next typed character.
    const TextAttributes& typingAttributes() const { return m_typingAttributes; }

    Object* delegate() const { return m_delegate.get(); }
    void setDelegate(Object*);

    bool isEditable() const { return m_editable; }
    void setEditable(bool);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool);
    // A text that is not rich has one look: format actions change all of it, paste takes plain text.
    bool isRichText() const { return m_rich; }
    void setRichText(bool flag) { m_rich = flag; }
    bool isFieldEditor() const { return m_fieldEditor; }
    void setFieldEditor(bool);
    // Whether the font panel follows the text while it is first responder; a cell's editing turns it off.
    bool usesFontPanel() const { return m_usesFontPanel; }
    void setUsesFontPanel(bool flag) { m_usesFontPanel = flag; }
    // Without the font panel, the panel's changes pass the text by for the next responder.
    bool respondsTo(Selector) const override;
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool flag);
    Color& backgroundColor() const { return *m_backgroundColor; }
    void setBackgroundColor(Color&);

    // Size. A resizable text follows its contents between the minimum and maximum sizes and tells
    // its delegate; a text that is not horizontally resizable breaks lines at its width.
    Size minSize() const { return m_minSize; }
    void setMinSize(Size size) { m_minSize = size; }
    Size maxSize() const { return m_maxSize; }
    void setMaxSize(Size size) { m_maxSize = size; }
    bool isVerticallyResizable() const { return m_verticallyResizable; }
    void setVerticallyResizable(bool flag) { m_verticallyResizable = flag; }
    bool isHorizontallyResizable() const { return m_horizontallyResizable; }
    void setHorizontallyResizable(bool);
    // Sizes the frame to the contents in the directions the text is resizable.
    void sizeToFit();
    // Lays out every line again.
    void calcLine();

    // Layout.
    const std::vector<TextLine>& lines() const;
    std::size_t lineIndex(std::size_t position) const;
    // The position a click at the point (the text's coordinates) puts the caret at.
    std::size_t positionForPoint(Point) const;
    // Where the position stands; the record of -1 for -1.
    SelectionPoint pointForPosition(long position) const;

    // Selection: -1, -1 when there is none.
    std::pair<long, long> selection() const { return {m_selectionStart, m_selectionEnd}; }
    bool hasSelection() const { return m_selectionStart >= 0; }
    SelectionPoint selectionStart() const { return pointForPosition(m_selectionStart); }
    SelectionPoint selectionEnd() const { return pointForPosition(m_selectionEnd); }
    // The platform's range: location and length; (NotFound, 0) with no selection.
    std::pair<std::size_t, std::size_t> selectedRange() const;
    // Positions are put in order and limited to the text; a position past the end means the end.
    void setSelection(long start, long end);
    void selectNull();
    void selectAllText();
    // The clicks that made the selection: 2 for a word, 3 for a line.
    std::int8_t clickCount() const { return m_clickCount; }
    void setClickCount(int count) { m_clickCount = static_cast<std::int8_t>(count); }

    // Editing primitives. They record nothing, send no action and notify no delegate.
    void replaceRange(std::size_t start, std::size_t end, std::u32string_view, const TextAttributes&);
    void replaceRange(std::size_t start, std::size_t end, const RichText&);
    // The selection becomes the text; the caret goes after it.
    void replaceSelection(std::string_view utf8);
    void replaceSelection(const RichText&);
    void deleteRange(std::size_t start, std::size_t end);
    // The selection becomes one character that shows the cell, in the look of the selection's first
    // character. False, changing nothing, in a text that is not rich: it holds no cells.
    bool replaceSelWithCell(Object& cell);
    // The position of the character that shows the cell; none when the text does not hold it.
    std::optional<std::size_t> offsetOfCell(const Object& cell) const;
    // RTF of a range, and a range replaced by RTF (selected afterwards).
    std::string rtfFromRange(std::size_t start, std::size_t end) const;
    void replaceCharactersInRange(std::size_t start, std::size_t end, std::string_view rtf);
    // Changes the attributes of a range (the typing attributes when it is empty) or the rulers of
    // the paragraphs it touches, laying out what changed.
    void changeAttributes(std::size_t start, std::size_t end, const std::function<void(TextAttributes&)>&);
    void changeRulers(std::size_t start, std::size_t end, const std::function<void(Ruler&)>&);

    // Actions, each named as the responder chain sends it ("cut:"...). Cut, paste, delete and clear
    // need an editable text; replacing the selection and the format actions do not. All but
    // selectAll need a selection, except in a text that is not rich, where formats change all of it.
    virtual void cut(Object* sender);
    virtual void copy(Object* sender);
    virtual void paste(Object* sender);
    // "delete:"
    virtual void deleteSelection(Object* sender);
    virtual void clear(Object* sender);
    virtual void selectAll(Object* sender);
    virtual void replaceSel(std::string_view utf8);
    virtual void copyFont(Object* sender);
    virtual void pasteFont(Object* sender);
    virtual void copyRuler(Object* sender);
    virtual void pasteRuler(Object* sender);
    virtual void setSelColor(Color&);
    virtual void setSelFont(Font&);
    virtual void setSelFont(Font&, const Ruler&);
    virtual void setSelFontSize(float);
    virtual void setSelFontFamily(std::string_view);
    virtual void subscript(Object* sender);
    virtual void superscript(Object* sender);
    virtual void unscript(Object* sender);
    // Underlines the selection, or takes the underline off when its first character has one.
    virtual void underline(Object* sender);
    // Converts the selection's fonts with the font manager.
    virtual void changeFont(Object* sender);
    virtual void alignLeft(Object* sender);
    virtual void alignCenter(Object* sender);
    virtual void alignRight(Object* sender);
    virtual void alignJustified(Object* sender);
    // Moves the tab stop at `from` to `to` in the selected paragraphs; false when none has one there.
    virtual bool changeTabStopAt(float from, float to);
    // Paragraph property codes: 0 to 3 align left, right, centre, justified; 4 first indent; 5 indent;
    // 6 adds a tab stop; 7 removes one; 8 left margin; 9 right margin. False for other codes.
    virtual bool setSelProp(int property, float value);

    // Keys and the mouse.
    CharacterFilter characterFilter() const { return m_characterFilter; }
    void setCharacterFilter(CharacterFilter filter) { m_characterFilter = filter; }
    const TextFilter& textFilter() const { return m_textFilter; }
    virtual void setTextFilter(TextFilter);
    void keyDown(Event&) override;
    // Places the caret, or selects a word (two clicks) or a line (three), and follows the mouse
    // through the window's events until the button goes up.
    void mouseDown(Event&) override;
    // Committed text from the input manager; it is typed, through the text filter.
    virtual void imInputString(std::u16string_view);
    // The input manager's marked text replaces [from, to), in its colour when given.
    virtual void imReplaceString(std::u16string_view, std::size_t from, std::size_t to, Color*);
    virtual void scrollSelToVisible();

    // Ends editing as a key with the movement code would: asks the delegate, then posts the
    // end-of-editing notification. False when the delegate refuses.
    bool endEditing(char32_t movement);

    bool acceptsFirstResponder() const override { return m_selectable; }
    // The text that is first responder tells the shared font manager the font of its selection, and
    // whether the selection holds several fonts, when it becomes first responder and whenever its
    // selection changes.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return m_drawsBackground; }
    void setFrame(const Rect&) override;
    void drawRect(const Rect&) override;

    ~Text() override;

protected:
    explicit Text(const Rect& frame);

    // The delegate's interface, when it has it.
    TextDelegate* delegateInterface() const;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    RichText completed(const RichText&) const;
    bool beginEditing();
    void didChange();
    void typeCharacters(std::u32string);
    void moveCaret(char32_t arrow, bool extend);
    void selectByClicks(std::size_t anchor, std::size_t position);
    void laidOut(std::size_t position, std::size_t removed, std::size_t inserted, bool structural);
    void fitFrame();
    void updateTypingAttributes();
    void selectionChanged();
    void tellFontManager() const;
    void post(std::string_view name, char32_t movement = 0);
    std::pair<std::size_t, std::size_t> formatRange() const;
    bool canEdit() const;
    bool canFormat() const;
    void format(const std::function<void(TextAttributes&)>&);

    RichText m_text;
    std::unique_ptr<detail::LineTable> m_lines;
    Ref<Font> m_font;
    Ref<Color> m_textColor;
    Ref<Color> m_backgroundColor;
    Ruler m_defaultRuler;
    TextAttributes m_typingAttributes;
    Weak<Object> m_delegate;
    long m_selectionStart{-1};
    long m_selectionEnd{-1};
    long m_selectionAnchor{-1};
    std::int8_t m_clickCount{0};
    bool m_editable{true};
    bool m_selectable{true};
    bool m_rich{true};
    bool m_fieldEditor{false};
    bool m_usesFontPanel{true};
    bool m_drawsBackground{true};
    bool m_verticallyResizable{false};
    bool m_horizontallyResizable{false};
    bool m_editing{false};
    bool m_endingEditing{false};
    Size m_minSize;
    Size m_maxSize{1e7f, 1e7f};
    CharacterFilter m_characterFilter{editorFilter};
    TextFilter m_textFilter;
};

} // namespace pf
