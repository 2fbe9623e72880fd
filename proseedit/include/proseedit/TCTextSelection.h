#pragma once

#include <optional>
#include <pf/Geometry.h>
#include <pf/RichText.h>
#include <pf/Weak.h>
#include <proseedit/TCUndoText.h>

// A snapshot of a character range of a text view: the rich text of the range (characters, runs and
// rulers, as its RTF would carry them), the view's frame and the click count of its selection.
// Putting it back inserts the rich text; taking it out erases the range. Neither records a change.
class TCTextSelection {
public:
    TCTextSelection(TCUndoText& view, long start, long end);
    // Over the view's current selection.
    explicit TCTextSelection(TCUndoText& view);
    virtual ~TCTextSelection() = default;
    TCTextSelection(const TCTextSelection&) = delete;
    TCTextSelection& operator=(const TCTextSelection&) = delete;

    // Takes the click count and the rich text: of the whole text when the range covered all of it, of
    // the range when it is not empty, else none.
    void capture();
    // Places the caret at the start, gives the view back its frame, inserts the rich text and selects
    // the range. Nothing when the view is gone.
    virtual void install();
    // Selects the range and erases it with the snapshot's click count.
    void remove();

    long start() const { return m_start; }
    long end() const { return m_end; }
    bool coversAllText() const { return m_allText; }
    const std::optional<pf::RichText>& contents() const { return m_contents; }
    int clickCount() const { return m_clickCount; }
    void setClickCount(int count) { m_clickCount = count; }

protected:
    TCUndoText* view() const { return m_view.get(); }

private:
    pf::Rect m_frame;
    long m_start;
    long m_end;
    std::optional<pf::RichText> m_contents;
    pf::Weak<TCUndoText> m_view;
    int m_clickCount{0};
    bool m_allText;
};

// A snapshot with the range to select after it is put back; for snapshots of the whole text.
class TCCutSelection : public TCTextSelection {
public:
    TCCutSelection(TCUndoText& view, long start, long end);

    void setVisible(long start, long end);
    long visibleStart() const { return m_visibleStart; }
    long visibleEnd() const { return m_visibleEnd; }
    long visibleLength() const { return m_visibleEnd - m_visibleStart; }
    void install() override;

private:
    long m_visibleStart;
    long m_visibleEnd;
};
