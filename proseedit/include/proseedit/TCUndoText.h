#pragma once

#include <ZeltBase/ZGEmacsText.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>
#include <utility>

class TCTypingChange;

// An Emacs-style text whose every edit is an undoable change recorded with the document's undo
// manager: cutting, deleting, pasting, replacing the selection, every font, colour, script and ruler
// change, and typing, also through the input manager. Each edit is bracketed by one change of its
// own class and titles ("Undo Cut", "Redo Cut"); consecutive typing merges into one step.
class TCUndoText : public ZGEmacsText {
public:
    static pf::Ref<TCUndoText> make(const pf::Rect& frame);
    ~TCUndoText() override;

    PF_CLASS();

    // Recorded actions.
    void cut(pf::Object* sender) override;
    // Nothing at all with an empty selection.
    void deleteSelection(pf::Object* sender) override;
    // Sends "delete:" to the receiver.
    void clear(pf::Object* sender) override;
    // Nothing at all when the general pasteboard holds neither a string nor RTF.
    void paste(pf::Object* sender) override;
    // The inserted text is selected while the change takes its after state, then the caret as the
    // inherited action leaves it.
    void replaceSel(std::string_view utf8) override;
    void setSelColor(pf::Color&) override;
    void setSelFont(pf::Font&) override;
    using ZGEmacsText::setSelFont;
    void setSelFontSize(float) override;
    // setSelFontFamily is not recorded.
    void pasteFont(pf::Object* sender) override;
    void pasteRuler(pf::Object* sender) override;
    void subscript(pf::Object* sender) override;
    void superscript(pf::Object* sender) override;
    void underline(pf::Object* sender) override;
    void unscript(pf::Object* sender) override;
    void changeFont(pf::Object* sender) override;
    bool changeTabStopAt(float from, float to) override;
    bool setSelProp(int property, float value) override;
    // The alignment commands are the paragraph properties 0 to 3.
    void alignLeft(pf::Object*) override { setSelProp(0, 0); }
    void alignRight(pf::Object*) override { setSelProp(1, 0); }
    void alignCenter(pf::Object*) override { setSelProp(2, 0); }
    void alignJustified(pf::Object*) override { setSelProp(3, 0); }
    // The title name of a paragraph property code ("Align Left"); "Paragraph Change" for others.
    static std::string_view paragraphPropertyName(int property);

    // A client's filter runs before the recording filter, which stays installed; it may change the
    // characters that are inserted and recorded.
    void setTextFilter(pf::TextFilter) override;
    const pf::TextFilter& clientTextFilter() const { return m_clientFilter; }
    // Installs a filter in the text object itself, in place of the recording one.
    void setUndoTextFilter(pf::TextFilter);

    // Keys and the input manager. A composition the input manager takes is recorded as one typing
    // change, held by the view until it is committed.
    void keyDown(pf::Event&) override;
    void imInputString(std::u16string_view) override;
    void imReplaceString(std::u16string_view, std::size_t from, std::size_t to, pf::Color*) override;
    void createImChange();
    bool imChangeMade() const { return m_imChangeMade; }
    TCTypingChange* imChange() const { return m_imChange.get(); }
    // The selection noted before the latest key that was not part of a composition.
    std::pair<long, long> selectionBeforeKeyDown() const
    {
        return {m_startBeforeKeyDown, m_endBeforeKeyDown};
    }

    // Sent before one of the view's changes is undone or redone, with the delegate the view had when
    // the change was made. A view that edits for one client after another (a field editor) takes
    // that client up again when it no longer edits for it; this one does nothing.
    virtual void resumeEditingFor(pf::Object* client);

    // The inherited edits, recording nothing; the change records use them.
    void eraseSelection();
    void performSuperReplaceSelWithRichText(std::string_view rtf);
    // The same with rich text; a text that is not rich takes its characters only.
    void performSuperReplaceSelWithRichText(const pf::RichText&);
    void performSuperCut(pf::Object* sender) { ZGEmacsText::cut(sender); }
    void performSuperDelete(pf::Object* sender) { ZGEmacsText::deleteSelection(sender); }
    void performSuperPaste(pf::Object* sender) { ZGEmacsText::paste(sender); }
    void performSuperReplaceSel(std::string_view utf8) { ZGEmacsText::replaceSel(utf8); }

protected:
    explicit TCUndoText(const pf::Rect& frame);

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    std::u32string recordTyping(std::u32string characters, std::size_t position);
    void startTypingChange(TCTypingChange&);
    void noteSelectionBeforeKeyDown();

    pf::TextFilter m_clientFilter;
    long m_startBeforeKeyDown{-1};
    long m_endBeforeKeyDown{-1};
    long m_imInsertionPoint{-1};
    bool m_imChangeMade{false};
    pf::Ref<TCTypingChange> m_imChange;
};
