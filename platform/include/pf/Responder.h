#pragma once

#include <pf/Object.h>
#include <pf/Weak.h>

namespace pf {

class Event;

// An object in a responder chain. Events a responder does not handle go to its next responder; named
// actions travel the chain through tryToPerform. A view's next responder is its superview, a content
// view's is its window; others set theirs. The link is not owned.
class Responder : public Object {
public:
    PF_CLASS();

    Responder* nextResponder() const { return m_nextResponder.get(); }
    // Raises the invalid-argument exception when the link would close a loop.
    void setNextResponder(Responder*);

    // Performs the action when this responder answers it, else asks the next responder; answers
    // whether some responder performed it.
    virtual bool tryToPerform(Selector action, Object* argument);

    virtual bool acceptsFirstResponder() const { return false; }
    // Asked when the window makes this responder its first responder; false refuses.
    virtual bool becomeFirstResponder() { return true; }
    // Asked when the window takes first-responder status away; false keeps it.
    virtual bool resignFirstResponder() { return true; }

    // Events. Each passes the event to the next responder; at the end of the chain a key-down beeps.
    virtual void mouseDown(Event&);
    virtual void mouseUp(Event&);
    virtual void mouseDragged(Event&);
    virtual void mouseMoved(Event&);
    virtual void rightMouseDown(Event&);
    virtual void rightMouseUp(Event&);
    virtual void keyDown(Event&);
    virtual void keyUp(Event&);
    virtual void flagsChanged(Event&);
    // Answers whether a key equivalent was handled; the default handles none.
    virtual bool performKeyEquivalent(Event&) { return false; }
    // Whether the key, typed with Control, has a meaning of its own here; where Control stands in
    // for Command (Application::setControlStandsForCommand), such a key is left to the responder.
    virtual bool ownsControlKey(Event&) { return false; }
    // What happens to an event nobody handled: a key-down beeps, other events are dropped.
    virtual void noResponderFor(Event&);

    ~Responder() override;

protected:
    Responder() = default;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    Weak<Responder> m_nextResponder;
};

// The target that answers every action and does nothing: a control whose target it is sends its
// action into the void, and no exception is raised.
class NullTarget : public Object {
public:
    static NullTarget& shared();

    PF_CLASS();

    bool respondsTo(Selector) const override { return true; }
    Ref<Object> perform(Selector, Object*, Object*) override { return nullptr; }

protected:
    NullTarget() = default;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
};

} // namespace pf
