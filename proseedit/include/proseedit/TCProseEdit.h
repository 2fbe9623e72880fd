#pragma once

#include <editledger/CMChange.h>
#include <memory>
#include <pf/Weak.h>
#include <proseedit/TCTextSelection.h>
#include <proseedit/TCUndoText.h>
#include <string>

// A change of one text view. The view is held weakly: undo and redo of a change whose view is gone
// do nothing.
class TCProseEdit : public CMChange {
public:
    explicit TCProseEdit(TCUndoText& view);

    PF_CLASS();

    TCUndoText* view() const { return m_view.get(); }
    // The view's delegate when the change was made (held weakly): whom the view edited for, so that
    // a field editor can take that client up again to undo or redo the change.
    pf::Object* editedFor() const { return m_editedFor.get(); }

private:
    pf::Weak<TCUndoText> m_view;
    pf::Weak<pf::Object> m_editedFor;
};

// Snapshots the selection when it starts and again when it ends; undo takes the after snapshot out
// and puts the before snapshot back, redo the reverse.
class TCSelChange : public TCProseEdit {
public:
    TCSelChange(TCUndoText& view, std::string undoName, std::string redoName);
    ~TCSelChange() override;

    PF_CLASS();

    void saveBeforeChange() override;
    void saveAfterChange() override;
    void undoChange() override;
    // Tells the view's delegate that the text resized, with its bounds before.
    void redoChange() override;
    std::string undoChangeName() const override { return m_undoName; }
    std::string redoChangeName() const override { return m_redoName; }

    long selectionStart() const { return m_selStart; }
    long selectionEnd() const { return m_selEnd; }
    const TCTextSelection* before() const { return m_oldSel.get(); }
    const TCTextSelection* after() const { return m_newSel.get(); }

protected:
    void setBefore(std::unique_ptr<TCTextSelection> snapshot) { m_oldSel = std::move(snapshot); }
    void setAfter(std::unique_ptr<TCTextSelection> snapshot) { m_newSel = std::move(snapshot); }
    TCTextSelection* mutableAfter() const { return m_newSel.get(); }

private:
    long m_selStart{-1};
    long m_selEnd{-1};
    std::unique_ptr<TCTextSelection> m_oldSel;
    std::unique_ptr<TCTextSelection> m_newSel;
    std::string m_undoName;
    std::string m_redoName;
};

// "Undo Delete" / "Redo Delete".
class TCDeleteChange : public TCSelChange {
public:
    explicit TCDeleteChange(TCUndoText& view);

    PF_CLASS();
};

// "Undo Paste" / "Redo Paste". The after snapshot covers exactly the text that now stands where the
// selection was.
class TCPasteChange : public TCSelChange {
public:
    explicit TCPasteChange(TCUndoText& view);

    PF_CLASS();

    void saveBeforeChange() override;
    void saveAfterChange() override;

private:
    long m_textLength{0};
    long m_selectionStart{0};
    long m_selectionLength{0};
};

// Repeated colour changes of one unchanged selection in one view form one step, whose after state is
// the latest colour.
class TCSelColorChange : public TCSelChange {
public:
    TCSelColorChange(TCUndoText& view, std::string undoName, std::string redoName);

    PF_CLASS();

    bool subsumeChange(CMChange& newerChange) override;
    // After a merge, takes the after state again over the change's range.
    void finishChange() override;

private:
    bool m_merged{false};
};

// Snapshots the whole text, with the selection to restore.
class TCWholeProseEdit : public TCSelChange {
public:
    using TCSelChange::TCSelChange;

    PF_CLASS();

    void saveBeforeChange() override;
    void saveAfterChange() override;
    // The range the after snapshot selects when it is put back.
    void setStart(long start, long end);

protected:
    std::unique_ptr<TCCutSelection> wholeText() const;
};
