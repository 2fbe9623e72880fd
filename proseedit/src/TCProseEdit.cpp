/*
 * Records edits of a text view as pairs of snapshots, one taken before the edit and one after.
 * Undo erases the range of the after snapshot and puts the before snapshot in its place; redo does
 * the reverse. A plain selection change snapshots just the selected range, so the after snapshot
 * must cover the edited text, and the paste and colour changes work that range out themselves.
 * Whole-text changes snapshot everything and keep the visible selection apart from the captured
 * range.
 */
#include "Titles.h"

#include <pf/Class.h>
#include <pf/Text.h>
#include <pf/Window.h>
#include <proseedit/TCProseEdit.h>

namespace {

// Flushes the view's window once, after the text has been changed.
class FlushOnce {
public:
    // The window is null for a view outside any window, and then nothing is disabled or flushed.
    // The reference keeps the window alive until the destructor has balanced the disable.
    explicit FlushOnce(pf::View& view)
        : m_window(view.window())
    {
        if (m_window)
            m_window->disableFlushWindow();
    }
    ~FlushOnce()
    {
        if (!m_window)
            return;
        // Enabled first, so that the flush that follows is not held back by this object's own
        // disable.
        m_window->enableFlushWindow();
        m_window->flushWindow();
    }
    FlushOnce(const FlushOnce&) = delete;
    FlushOnce& operator=(const FlushOnce&) = delete;

private:
    pf::Ref<pf::Window> m_window;
};

} // namespace

// The delegate is noted when the change is made, because by the time of an undo the view may be
// editing for another one; undo and redo hand it to resumeEditingFor.
TCProseEdit::TCProseEdit(TCUndoText& view)
    : m_view(&view)
    , m_editedFor(view.delegate())
{
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCProseEdit, CMChange);

// Selection changes

TCSelChange::TCSelChange(TCUndoText& view, std::string undoName, std::string redoName)
    : TCProseEdit(view)
    , m_undoName(std::move(undoName))
    , m_redoName(std::move(redoName))
{
}

TCSelChange::~TCSelChange() = default;

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCSelChange, TCProseEdit);

void TCSelChange::saveBeforeChange()
{
    TCUndoText* text = view();
    if (!text)
        return;
    std::tie(m_selStart, m_selEnd) = text->selection();
    m_oldSel = std::make_unique<TCTextSelection>(*text, m_selStart, m_selEnd);
    m_oldSel->capture();
    // Redo calls remove() on this snapshot, which sets the view's click count from it, so the view
    // gets 0 and not the count of the original click.
    m_oldSel->setClickCount(0);
}

void TCSelChange::saveAfterChange()
{
    // Takes whatever is selected when the change ends. An edit whose new text must be removable
    // has to leave it selected until then, as replaceSel does.
    if (TCUndoText* text = view()) {
        m_newSel = std::make_unique<TCTextSelection>(*text);
        m_newSel->capture();
    }
}

void TCSelChange::undoChange()
{
    TCUndoText* text = view();
    if (!text || !m_oldSel || !m_newSel)
        return;
    // Keeps the view alive through the client and delegate calls below, which could release it.
    pf::Ref protect{*text};
    text->resumeEditingFor(editedFor());
    {
        FlushOnce flush(*text);
        // The new range goes first: its offsets fit the text as the edit left it, and the old
        // contents then land at a caret where it stood.
        m_newSel->remove();
        m_oldSel->install();
    }
    TCProseEdit::undoChange();
}

void TCSelChange::redoChange()
{
    TCUndoText* text = view();
    if (!text || !m_oldSel || !m_newSel)
        return;
    pf::Ref protect{*text};
    text->resumeEditingFor(editedFor());
    {
        FlushOnce flush(*text);
        // Taken before the snapshots are swapped, since installing one also sets the view's frame.
        // Only redo reports the resize to the delegate.
        pf::Rect oldBounds = text->bounds();
        m_oldSel->remove();
        m_newSel->install();
        if (auto* delegate = dynamic_cast<pf::TextDelegate*>(text->delegate()))
            delegate->textDidResize(*text, oldBounds);
    }
    TCProseEdit::redoChange();
}

// Deleting and pasting

TCDeleteChange::TCDeleteChange(TCUndoText& view)
    : TCSelChange(view, localizedTitle("Undo Delete"), localizedTitle("Redo Delete"))
{
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCDeleteChange, TCSelChange);

TCPasteChange::TCPasteChange(TCUndoText& view)
    : TCSelChange(view, localizedTitle("Undo Paste"), localizedTitle("Redo Paste"))
{
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCPasteChange, TCSelChange);

void TCPasteChange::saveBeforeChange()
{
    TCSelChange::saveBeforeChange();
    if (TCUndoText* text = view()) {
        m_textLength = static_cast<long>(text->textLength());
        // A negative start or end counts as 0, so the range stays valid when the view reports no
        // selection.
        m_selectionStart = std::max(selectionStart(), 0L);
        m_selectionLength = std::max(selectionEnd(), 0L) - m_selectionStart;
    }
}

void TCPasteChange::saveAfterChange()
{
    TCUndoText* text = view();
    if (!text)
        return;
    // What was not selected is still there, so the rest of the text is the paste. With 19
    // characters, 2 of them selected at 4, and 20 afterwards, 20 - (19 - 2) gives 3, and the after
    // range is 4 to 7.
    long inserted = static_cast<long>(text->textLength()) - (m_textLength - m_selectionLength);
    auto after = std::make_unique<TCTextSelection>(*text, m_selectionStart, m_selectionStart + inserted);
    after->capture();
    setAfter(std::move(after));
}

// Colour

TCSelColorChange::TCSelColorChange(TCUndoText& view, std::string undoName, std::string redoName)
    : TCSelChange(view, std::move(undoName), std::move(redoName))
{
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCSelColorChange, TCSelChange);

// The newer change is asked before its colour is applied, so the latest colour can only be taken
// when the run of colour changes is over.
bool TCSelColorChange::subsumeChange(CMChange& newerChange)
{
    TCUndoText* text = view();
    auto* newer = dynamic_cast<TCSelColorChange*>(&newerChange);
    // Compares the class exactly, so a subclass of the colour change is not merged.
    if (!text || !newer || &newer->objectClass() != &classObject() || newer->view() != text)
        return false;
    if (text->selection() != std::pair{selectionStart(), selectionEnd()})
        return false;
    m_merged = true;
    return true;
}

void TCSelColorChange::finishChange()
{
    TCUndoText* text = view();
    if (!m_merged || !text)
        return;
    // Uses the recorded range, because the user may have selected something else before the run
    // ended. Without a merge, the snapshot taken at the end of the change still holds and is kept.
    auto after = std::make_unique<TCTextSelection>(*text, selectionStart(), selectionEnd());
    after->capture();
    setAfter(std::move(after));
}

// The whole text

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCWholeProseEdit, TCSelChange);

std::unique_ptr<TCCutSelection> TCWholeProseEdit::wholeText() const
{
    TCUndoText* text = view();
    if (!text)
        return nullptr;
    auto [start, end] = text->selection();
    auto snapshot = std::make_unique<TCCutSelection>(*text, 0, static_cast<long>(text->textLength()));
    snapshot->capture();
    // Reinstalling the whole text would otherwise leave all of it selected.
    snapshot->setVisible(start, end);
    return snapshot;
}

void TCWholeProseEdit::saveBeforeChange()
{
    setBefore(wholeText());
}

void TCWholeProseEdit::saveAfterChange()
{
    setAfter(wholeText());
}

void TCWholeProseEdit::setStart(long start, long end)
{
    // Does nothing until the after snapshot exists, so callers take that first.
    if (auto* after = dynamic_cast<TCCutSelection*>(mutableAfter()))
        after->setVisible(start, end);
}
