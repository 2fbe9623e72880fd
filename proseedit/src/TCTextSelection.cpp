/*
 * Holds the contents, frame and click count of one range of a text view so that the range can be
 * erased and put back later. A snapshot is filled by capture(); install() then inserts it at its
 * start, and remove() erases the range while the text still matches its offsets. The edits go
 * through the view's unrecorded methods, so replaying a change records no new one.
 */
#include <proseedit/TCTextSelection.h>

// A range over the whole text is marked here, by the length at construction. An empty text with
// the range 0 to 0 counts as whole too.
TCTextSelection::TCTextSelection(TCUndoText& view, long start, long end)
    : m_frame(view.frame())
    , m_start(start)
    , m_end(end)
    , m_view(&view)
    , m_allText(start == 0 && end == static_cast<long>(view.textLength()))
{
}

TCTextSelection::TCTextSelection(TCUndoText& view)
    : TCTextSelection(view, view.selection().first, view.selection().second)
{
}

void TCTextSelection::capture()
{
    TCUndoText* text = view();
    if (!text)
        return;
    m_clickCount = text->clickCount();
    // A copy of the runs, not their RTF: the same text back, and no writing or reading of a whole
    // text for the first key of a run of typing.
    if (m_allText)
        m_contents = text->contents();
    else if (m_end > m_start)
        m_contents = text->contents().subtext(
            static_cast<std::size_t>(m_start), static_cast<std::size_t>(m_end - m_start));
}

void TCTextSelection::install()
{
    TCUndoText* text = view();
    if (!text)
        return;
    text->setSelection(m_start, m_start);
    text->setFrame(m_frame);
    // An empty range captured nothing, so only the caret and frame are restored.
    if (!m_contents)
        return;
    if (m_allText) {
        text->selectAllText();
        text->performSuperReplaceSelWithRichText(*m_contents);
        text->display();
    } else {
        text->performSuperReplaceSelWithRichText(*m_contents);
    }
    text->setSelection(m_start, m_end);
}

void TCTextSelection::remove()
{
    TCUndoText* text = view();
    if (!text)
        return;
    text->setSelection(m_start, m_end);
    text->setClickCount(m_clickCount);
    text->eraseSelection();
}

TCCutSelection::TCCutSelection(TCUndoText& view, long start, long end)
    : TCTextSelection(view, start, end)
    , m_visibleStart(start)
    , m_visibleEnd(end)
{
}

void TCCutSelection::setVisible(long start, long end)
{
    m_visibleStart = start;
    m_visibleEnd = end;
}

void TCCutSelection::install()
{
    // The base selects the captured range last, so the visible selection has to follow it.
    TCTextSelection::install();
    if (TCUndoText* text = view())
        text->setSelection(m_visibleStart, m_visibleEnd);
}
