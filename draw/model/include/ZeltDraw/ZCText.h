#pragma once

#include <ZeltShell/ZAColorFontPanel.h>
#include <proseedit/TCUndoText.h>

// The field editor graphic texts are edited with: an undoable text that hands Tab and back-tab to
// the canvas view it edits in (which moves editing to the next or previous text graphic), and
// passes the spelling command and the save request on. A host's windows hand it out as their field
// editor:
//
//     pf::Window::setFieldEditorFactory([] { return pf::Ref<pf::View>(ZCText::makeFieldEditor()); });
class ZCText : public TCUndoText, public ZAFontPanelTarget {
public:
    static pf::Ref<ZCText> make(const pf::Rect& frame);
    // A field editor of this class.
    static pf::Ref<ZCText> makeFieldEditor();
    PF_CLASS();

    // Tab and back-tab without Control, Alternate or Command go to the superview's keyDown.
    bool specialKeyDown(pf::Event&) override;
    // Brings the selection into view, or the whole text with a margin of 20 when the selection is
    // outside the visible area.
    void scrollSelToVisible() override;
    // "checkSpelling:" to the superview.
    void checkSpelling(pf::Object* sender);
    // "saveEditingChanges" to the delegate.
    void saveEditingChanges();
    // The graphic text a change was made for, undone or redone while the text is not being edited,
    // is opened for editing again so that the change reaches it. (An editing that ends with nothing
    // of its own left done records no end, so its typing may be redone after it ended.)
    void resumeEditingFor(pf::Object* client) override;
    // One Set of the font panel, colour and font, is one undo step.
    void applyFontPanel(const std::function<void()>& apply) override;

protected:
    explicit ZCText(const pf::Rect& frame);

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
