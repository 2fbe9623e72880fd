#pragma once

#include <ZeltBase/ZGObject.h>
#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltShell/ZAFindProtocol.h>
#include <any>
#include <cstdint>
#include <editledger/CMObjectChangeProtocol.h>
#include <optional>
#include <pf/Geometry.h>
#include <pf/RichText.h>
#include <pf/Text.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

class ZCCanvasDisplayer;
class ZCDrawCell;
class ZCGraphic;
class ZCTextThing;
namespace pf {
class Color;
class Event;
class Font;
} // namespace pf

// What a text asks of the graphic that holds it, besides the graphic's view and canvas. A graphic
// adopts it for the messages it answers; each default means "does not answer".
class ZCTextOwner {
public:
    // The text's editing ended (or a replace-all changed it).
    virtual void textDidEnd() { }
    // The field editor resized the text while the user typed.
    virtual void textDidResize() { }
    // The text ended its editing empty.
    virtual void textIsEmpty(ZCTextThing&) { }
    virtual std::optional<bool> textShouldEndEditing(pf::Text&) { return std::nullopt; }
    // Whether the field editor takes rich text.
    virtual std::optional<bool> isRichText() const { return std::nullopt; }
    // The find's way in: select the graphic, open its text and select the range.
    virtual void selectText(long start, long end) = 0;
    // What ending an edit refits in the graphic (a free text's frame), and putting it back.
    virtual std::any fittedState() const { return {}; }
    virtual void restoreFittedState(const std::any&) { }

protected:
    ~ZCTextOwner() = default;
};

// The text a graphic carries: characters with their runs (fonts, colours, paragraph rulers) and,
// when asked, RTF; a box in canvas coordinates and the text's vertical placement in it. One shared,
// off-screen text object lays out, measures, reformats and draws every text: an operation loads the
// text into it, works, and takes the characters and runs back when they changed. While the text is
// edited in place, the window's field editor holds the current content instead.
class ZCTextThing : public ZGObject,
                    public ZAFindProtocol,
                    public ZAReplaceAllProtocol,
                    public CMObjectChangeProtocol,
                    public ZCEditedText,
                    public pf::TextDelegate {
public:
    enum Placement : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };
    static constexpr std::string_view placementNames[] = {"Top", "Middle", "Bottom"};

    ZCTextThing();
    ~ZCTextThing() override;
    PF_CLASS();

    // The reading initialiser every other ends in; `defaults` supply what the dictionary omits.
    void initDefaultFont(pf::Font* font, pf::Color* color, pf::TextAlignment alignment,
        const pf::Dictionary& dictionary, const pf::Dictionary& defaults);
    // The text object's default font, black, centred.
    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    pf::Ref<pf::MutableDictionary> archiveDictionaryWithDefaults(const pf::Dictionary& defaults) const;
    // True when the text holds something the defaults would not restore.
    bool isUnique(const pf::Dictionary& defaults) const;
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // The owning graphic, not retained; it may adopt ZCTextOwner.
    ZCGraphic* delegate() const { return m_delegate.get(); }
    void setDelegate(ZCGraphic*);

    const pf::Rect& bounds() const { return m_bounds; }
    // Whole points; a narrower or wider box refits the text's height.
    void setBounds(const pf::Rect&);
    bool isResizable() const { return m_resizable; }
    void setResizable(bool flag) { m_resizable = flag; }
    Placement textPlacement() const { return m_placement; }
    void setTextPlacement(int placement);
    float textHeight() const { return m_textHeight; }

    // The characters, as UTF-8.
    const std::string& stringValue() const { return m_string; }
    // In characters.
    std::size_t length() const;
    bool isEmpty() const { return m_string.empty(); }
    // The characters with their runs; none until the text was laid out, when read without RTF.
    const std::optional<pf::RichText>& runData() const { return m_runs; }
    // The text keeps its own copy; the runs' characters become the text's.
    void setRunData(std::optional<pf::RichText>);
    // Replaces the characters; they take the text's default look.
    void setString(std::string_view utf8);
    void setRichTextString(std::string_view rtf);
    // Each change of the text above, and those of formatting, replace-all, undo and redo, shows at
    // once in the views of its graphic's canvas: what the graphic covered before and after is redrawn.
    // The RTF of the text as it is now; empty for an empty text.
    std::string rtf() const;

    pf::Font& defaultFont() const { return *m_defaultFont; }
    // Null: the canvas's default font, or the text object's.
    void setDefaultFont(pf::Font*);
    pf::Color& defaultColor() const { return *m_defaultColor; }
    // Null: black.
    void setDefaultColor(pf::Color*);
    pf::TextAlignment defaultAlignment() const { return m_defaultAlignment; }

    // The look of the first character: of the field editor while editing, else of the runs.
    pf::Font& firstFont() const;
    pf::Color& firstColor() const;
    pf::TextAlignment firstAlignment() const;
    bool firstUnderline() const;

    // The rectangle in which the laid-out text stands, placed in the box.
    pf::Rect actualBounds();
    // The box takes the laid-out text's height when resizable; the text height is noted either way.
    void sizeToFitVertically();

    // Formatting of the whole text; nothing for an empty text.
    void changeFont(pf::Object* sender);
    void alignLeft(pf::Object* sender);
    void alignCenter(pf::Object* sender);
    void alignRight(pf::Object* sender);
    void superscript(pf::Object* sender);
    void subscript(pf::Object* sender);
    void unscript(pf::Object* sender);
    void underline(pf::Object* sender);
    void changeFontColor(pf::Color&);
    // Runs the text object's action over all of the text, then takes the text back.
    void performTextMethod(void (pf::Text::*method)(pf::Object*), pf::Object* sender);

    // Loading into a text object and taking back.
    void loadTextObject(pf::Text&);
    void getTextFromTextObject(pf::Text&);
    // The shared, off-screen text object.
    static pf::Text& drawText();

    // Drawing into the current context, in canvas coordinates.
    void draw();
    void drawShadow(pf::Color&, pf::Point offset);
    static bool shouldUseDraft();

    // Find.
    bool checkSpelling(
        bool spell, std::string_view pattern, bool ignoreCase, bool regex, std::int32_t flags) override;
    bool replaceAll(std::string_view pattern, std::string_view replacement, bool ignoreCase, bool regex,
        bool onlySearchSelected) override;

    // Undo: whole-text formatting and placement.
    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;

    // Editing in place, in the owning graphic's view. The view must be a pf::View in a window.
    // Begins editing unless the text is edited in its view already; always true.
    bool edit(pf::Event*);
    void prepareFieldEditor() override;
    void resignFieldEditor() override;
    ZCCanvasDisplayer* editingView() const override;
    pf::Object& editedTextObject() override { return *this; }
    std::any editedState() const override;
    void restoreEditedState(const std::any&) override;
    std::any stateWhenOpened() const override { return m_openedWith; }
    void processEditEvent(pf::Event*);
    bool editingInView(const ZCCanvasDisplayer* view) const;
    // Whether the text is edited in its graphic's view.
    bool isEditing() const;
    pf::Text* fieldEditor() const { return m_fieldEditor.get(); }
    void selectText(long start, long end);
    // Takes the field editor's content without ending editing.
    void saveEditingChanges();
    // The same.
    void saveAnyChanges();

    // The field editor's delegate.
    std::optional<bool> textShouldEndEditing(pf::Text&) override;
    void textDidEndEditing(pf::Notification&) override;
    void textDidResize(pf::Text&, const pf::Rect& oldBounds) override;

private:
    // Runs the change and redraws the graphic's old and new area.
    template <class Change> void shown(Change&& change);
    void readRichTextString(std::string_view rtf);
    void loadInto(pf::Text&, bool withRuns);
    // The cells a load takes out of the runs and puts back into the text object.
    static std::vector<pf::Ref<ZCDrawCell>>& tokens();
    void takeOutCells();
    void putBackCells(pf::Text&);
    static void failedToGetRun();
    void takeCharacters(const pf::RichText&);
    pf::Text& loadedDrawText();
    ZCCanvasDisplayer* graphicView() const;
    bool endsWithNothingOfItsOwnDone() const;
    pf::View* graphicPlatformView() const;
    void sendChangeAction(std::string_view action);

    std::optional<pf::RichText> m_runs;
    std::string m_string;
    mutable std::string m_rtf;
    mutable bool m_validRTF{false};
    pf::Rect m_bounds;
    pf::Weak<ZCGraphic> m_delegate;
    pf::Weak<pf::Object> m_editingViewObject;
    ZCCanvasDisplayer* m_editingView{nullptr};
    pf::Ref<pf::Text> m_fieldEditor;
    float m_textHeight{0};
    Placement m_placement{Top};
    pf::Ref<pf::Font> m_defaultFont;
    pf::Ref<pf::Color> m_defaultColor;
    pf::TextAlignment m_defaultAlignment{pf::TextAlignment::Center};
    bool m_resizable{true};
    // Set while the text itself sizes the field editor, whose resizing it then does not follow.
    bool m_fitting{false};
    // The model's state when the field editor last opened.
    std::any m_openedWith;
    // Set while an undo keeps the model as it was before an editing the field editor still shows.
    bool m_held{false};
};

// The field editor's character filter while a graphic's text is edited: Enter ends editing as
// Return does, Alternate-Tab types a tab; the rest as the editor filter.
char32_t ZCEditorFilter(char32_t character, unsigned modifierFlags, unsigned encoding);

// Find and replace-all in a text object: the search runs over the part of the text the flags name,
// the match is selected. Replace-all matches the pattern literally, from the last occurrence back,
// recording each replacement when the text records its edits.
bool ZCTextCheckSpelling(
    pf::Text&, bool spell, std::string_view pattern, bool ignoreCase, bool regex, std::int32_t flags);
bool ZCTextReplaceAll(pf::Text&, std::string_view pattern, std::string_view replacement, bool ignoreCase);
