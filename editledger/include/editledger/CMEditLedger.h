#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <pf/Responder.h>
#include <pf/Selector.h>
#include <string>
#include <vector>

class CMChange;
namespace pf {
class MenuItem;
}

// What menu validation shows for one of the manager's commands.
struct CMMenuItemState {
    bool enabled{false};
    std::string title;

    friend bool operator==(const CMMenuItemState&, const CMMenuItemState&) = default;
};

// The undo manager that documents derive from. It keeps the history of recorded steps, undoes and
// redoes them, and tracks whether the document was edited. Its commands "undo:", "redo:",
// "disableChanges:" and "enableChanges:" are named methods of its class, reached along the responder
// chain.
class CMEditLedger : public pf::Responder {
public:
    CMEditLedger();
    ~CMEditLedger() override;

    PF_CLASS();

    // Commands; each takes the sender. Undo and redo act on one step: a real change together with
    // the changes that are not real next to it. They do nothing when there is nothing to undo or
    // redo, or while a change is open. A step is undone or redone whole or not at all: when a change
    // raises, the ones already undone are redone (or the reverse), and the exception goes on.
    void undo(pf::Object* sender);
    void redo(pf::Object* sender);
    // Suspend and resume recording; they nest. A change started in between records nothing.
    void disableChanges(pf::Object* sender);
    void enableChanges(pf::Object* sender);
    bool areChangesDisabled() const { return m_disabled > 0; }
    // True while a change this manager records is open (started and not yet ended or abandoned).
    bool isChangeOpen() const;

    // The edited state. clean: and reset: make the document unedited and mark the current place in
    // the history as the saved state (reset: empties the history first); both finish the latest
    // step, so no later edit merges into the saved state. Recording a step makes the document
    // edited; undoing or redoing one leaves it edited unless it lands on the saved place. dirty:
    // makes it edited with no place saved, as do an edit after an undo past the saved place and the
    // history depth dropping what lies between: then only clean: or reset: make it unedited again.
    // Overrides call the inherited method first.
    bool isDirty() const { return m_dirty; }
    virtual void dirty(pf::Object* sender);
    virtual void clean(pf::Object* sender);
    virtual void reset(pf::Object* sender);

    // Sent after a step was recorded (also when a newer change was merged into the latest step),
    // undone or redone. Overrides call the inherited method first.
    virtual void changeWasDone();
    virtual void changeWasUndone();
    virtual void changeWasRedone();

    // Whether there is a step to undo or redo (also while a change is open, when undo: refuses).
    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    // The change recorded last of those still done, which undo: takes back first; null when there is
    // none.
    CMChange* latestDoneChange() const { return m_done.empty() ? nullptr : m_done.back().get(); }
    // The titles of the step to undo and of the step to redo ("Undo Move", "Redo Move"), or "Undo"
    // and "Redo" (looked up in the main bundle) when the step names nothing or there is none.
    std::string undoMenuTitle() const;
    std::string redoMenuTitle() const;
    // The enabled state and the title of the menu item of "undo:" or "redo:" (disabled while a
    // change is open); nothing for other actions.
    std::optional<CMMenuItemState> validateMenuAction(pf::Selector action) const;
    // "validateMenuItem:": gives the item of "undo:" or "redo:" its current title and answers whether
    // it is enabled; other items are enabled.
    virtual bool validateMenuItem(pf::MenuItem* item);

    // How many changes the history keeps; the oldest go first. 0, the default, keeps every change.
    std::size_t historyDepth() const { return m_depth; }
    void setHistoryDepth(std::size_t depth);

private:
    friend class CMChange;

    // Offers a newer outermost change to the latest step; true when it was merged.
    bool offerToLatest(CMChange& newer);
    // The latest step takes no newer changes from now on; it is finished.
    void stopAbsorbing();
    void record(CMChange& change);
    void finish(CMChange& change);
    void trimHistory();
    // The real change that undo: would take back first; null when none is done.
    const CMChange* latestRealChange() const;
    // The document is as saved here: unedited, and undo and redo that come back here leave it so.
    void markSavedPlace();
    bool isAtSavedPlace() const;

    std::deque<pf::Ref<CMChange>> m_done;
    // The undone changes; the back is redone next.
    std::vector<pf::Ref<CMChange>> m_undone;
    std::size_t m_depth{0};
    int m_disabled{0};
    bool m_dirty{false};
    // The saved place: the latest real change done when the document was last clean (null: none),
    // while undo and redo can still reach it. It is always one of the history's changes.
    const CMChange* m_savedChange{nullptr};
    bool m_savedPlaceReachable{true};
    // The latest step still takes newer changes (it has not been finished).
    bool m_latestAbsorbs{false};
};
