#pragma once

#include <proseedit/TCProseEdit.h>

// One run of typing: "Undo Typing" / "Redo Typing". Each insertion of typed characters is a typing
// change; the latest recorded one absorbs the next typing change in the same view while the caret
// stays where typing left it, and a Delete of a selection that ends there. It counts the range the
// run touched; its whole-text snapshots are taken once before the run (only by a change that was not
// absorbed) and once when the run is finished.
class TCTypingChange : public TCWholeProseEdit {
public:
    explicit TCTypingChange(TCUndoText& view);

    PF_CLASS();

    // Notes the typing position and takes the whole-text before snapshot, unless the running typing
    // change of the same view is about to absorb this one.
    void saveBeforeChange() override;
    // Takes the whole-text before snapshot unless it has one or a running typing change absorbed
    // this one. The view calls it after starting the change, before the edit; so does the first key.
    void takeBeforeSnapshot();
    // The change may absorb the next one from now on.
    void saveAfterChange() override;
    // Takes the whole-text after snapshot and selects the typed range after a redo; once.
    void finishChange() override;
    std::string undoChangeName() const override;
    std::string redoChangeName() const override;

    // Told before the text object inserts the characters, while the selection is still the one they
    // replace.
    void addCharacter(char32_t character);
    void deleteCharacter();
    bool subsumeChange(CMChange& newerChange) override;
    void subsumedBy(TCTypingChange& change) { m_subsumingChange = &change; }
    // The caret stands where the typing left it.
    bool canBeExtended() const;

    long insertionPoint() const { return m_insertionPoint; }
    long insertionMin() const { return m_insertionMin; }
    long insertionMax() const { return m_insertionMax; }
    bool isFinished() const { return m_finished; }

private:
    long m_insertionPoint{-1};
    long m_insertionMin{-1};
    long m_insertionMax{-1};
    pf::Weak<TCTypingChange> m_subsumingChange;
    bool m_firstKeyDown{true};
    bool m_finished{false};
};
