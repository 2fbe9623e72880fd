#pragma once

#include <cstddef>
#include <pf/Object.h>
#include <pf/Weak.h>
#include <string>

class CMEditLedger;
class CMMultipleChange;

// One undoable edit. The caller starts it before the edit (the change saves what it needs to undo),
// edits, and ends it (the change saves what it needs to redo, and the undo manager of the document
// records it). Changes nest by view: a change started while a multiple change is open in the same
// view becomes a part of the innermost such one (with no view on either side, by time alone); a
// change started in another view is recorded by its own document. Only
// the outermost change is recorded. Bracket the edit with CMChangeScope, so that an exception never
// leaves the change open.
//
// Subclasses override the hooks below. Overrides of undoChange and redoChange restore their state
// first and then call the inherited method.
class CMChange : public pf::Object {
public:
    CMChange();
    ~CMChange() override;

    PF_CLASS();

    // Opens the change and sends it saveBeforeChange. An outermost change is recorded by the undo
    // manager of the view's document; with no view, of the key window's document, else the main
    // window's. With none, or while that manager has changes disabled, the change still saves its
    // states but records nothing. A change is started once.
    void startChangeInView(pf::Object* view);
    void startChange() { startChangeInView(nullptr); }
    // Sends saveAfterChange and hands the change to its manager, or to the multiple change it is a
    // part of. Ending a multiple change first ends the changes still open inside it. A second end
    // does nothing; ending a change that was never started is an assertion failure.
    void endChange();
    // Closes an open change without saving its after state or recording it; a part leaves its
    // multiple change. For edits that failed half way (see CMChangeScope).
    void abandonChange();
    // Abandons every change still open, in every document, and answers how many there were. The
    // application's exception reporting calls it: an exception that reached the run loop left them.
    static std::size_t abandonOpenChanges();

    bool isOpen() const { return m_state == State::Open; }
    bool hasEnded() const { return m_state == State::Ended; }

    // Fixed titles, replacing the ones the change would find itself. Empty strings remove them.
    void setUndoChangeName(std::string undoName, std::string redoName);

    // Hooks.
    virtual void saveBeforeChange();
    virtual void saveAfterChange();
    virtual void undoChange();
    virtual void redoChange();
    // The menu titles ("Undo Move", "Redo Move"): the fixed titles when set. Empty: nothing to name,
    // the manager shows its own "Undo" and "Redo".
    virtual std::string undoChangeName() const;
    virtual std::string redoChangeName() const;
    // Asked of the latest recorded change when a newer outermost change starts, before the newer
    // edit runs. True merges the newer change into the receiver; it is then not a step of its own.
    virtual bool subsumeChange(CMChange& newerChange);
    // Sent once, when the change stops absorbing newer ones: when it refuses one, when a change
    // starts while recording is disabled, or before it is first undone.
    virtual void finishChange();
    // False: the change stays in the history for its undo and redo effects but is never asked for a
    // title; it is undone and redone together with the real change next to it.
    virtual bool isRealChange() const;

private:
    friend class CMEditLedger;
    friend class CMMultipleChange;

    enum class State { Created, Open, Ended };
    // What ending the change does with it.
    enum class Role { Nothing, Step, Absorbed, Part };

    void close();
    void closeInnerChanges(bool end);
    bool isInside(const CMChange& outer) const;
    static CMMultipleChange* enclosingGroup(const pf::Object* view);
    // Whether a change the manager records (a step, a part of one, or one merged into one) is open.
    static bool isOpenFor(const CMEditLedger& ledger);

    std::string m_undoName;
    std::string m_redoName;
    State m_state{State::Created};
    Role m_role{Role::Nothing};
    bool m_finished{false};
    pf::Weak<CMEditLedger> m_ledger;
    // The multiple change this one is a part of; set while both are open.
    CMMultipleChange* m_group{nullptr};
    // The open multiple change this one was started in, part or not; ending that one ends this one.
    CMChange* m_outer{nullptr};
    // The view the change was started in; multiple changes take the parts started in theirs.
    pf::Weak<pf::Object> m_view;
};
