/*
 * Passes events and action messages along a chain of linked responders. An event handler here
 * hands the event to the same handler of the next responder, and at the end of the chain
 * noResponderFor has the last word. tryToPerform walks the same links, looking for a receiver that
 * responds to an action. Both walks are recursive and end only at a null link, so setNextResponder
 * refuses a link that would close a loop.
 */
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/Responder.h>

namespace pf {

Class& Responder::classObject()
{
    static Class& defined
        = Class::define("Responder", &Object::classObject(), [] { return Ref<Object>(make<Responder>()); });
    return defined;
}

Responder::~Responder() = default;

void Responder::setNextResponder(Responder* next)
{
    // The walk starts at the proposed successor: with A before B before C, giving C the successor
    // A meets C again and raises. The old link is still in place then, and a null successor simply
    // ends the chain.
    for (Responder* r = next; r; r = r->nextResponder()) {
        if (r == this)
            raise(InvalidArgumentException, "%s cannot follow itself in a responder chain", className());
    }
    m_nextResponder = next;
}

bool Responder::tryToPerform(Selector action, Object* argument)
{
    // The chain may change while the action runs; keep the link taken before.
    Ref<Responder> protect{*this};
    if (respondsTo(action)) {
        perform(action, argument);
        return true;
    }
    // The counted reference keeps the next responder alive through its own attempt, whatever the
    // action does to the chain.
    Ref<Responder> next = m_nextResponder.strong();
    return next && next->tryToPerform(action, argument);
}

void Responder::mouseDown(Event& event)
{
    if (Responder* next = nextResponder())
        next->mouseDown(event);
    else
        noResponderFor(event);
}

void Responder::mouseUp(Event& event)
{
    if (Responder* next = nextResponder())
        next->mouseUp(event);
    else
        noResponderFor(event);
}

void Responder::mouseDragged(Event& event)
{
    if (Responder* next = nextResponder())
        next->mouseDragged(event);
    else
        noResponderFor(event);
}

void Responder::mouseMoved(Event& event)
{
    if (Responder* next = nextResponder())
        next->mouseMoved(event);
    else
        noResponderFor(event);
}

void Responder::rightMouseDown(Event& event)
{
    if (Responder* next = nextResponder())
        next->rightMouseDown(event);
    else
        noResponderFor(event);
}

void Responder::rightMouseUp(Event& event)
{
    if (Responder* next = nextResponder())
        next->rightMouseUp(event);
    else
        noResponderFor(event);
}

void Responder::keyDown(Event& event)
{
    if (Responder* next = nextResponder())
        next->keyDown(event);
    else
        noResponderFor(event);
}

void Responder::keyUp(Event& event)
{
    if (Responder* next = nextResponder())
        next->keyUp(event);
    else
        noResponderFor(event);
}

void Responder::flagsChanged(Event& event)
{
    if (Responder* next = nextResponder())
        next->flagsChanged(event);
    else
        noResponderFor(event);
}

void Responder::noResponderFor(Event& event)
{
    // Only an unhandled key press is heard; other events that reach the end of the chain are
    // dropped silently.
    if (event.type() == EventType::KeyDown)
        Application::shared().beep();
}

NullTarget& NullTarget::shared()
{
    // leakRef gives up the reference without releasing it, so the shared target outlives static
    // destruction.
    static NullTarget* target = make<NullTarget>().leakRef();
    return *target;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(NullTarget, Object);

} // namespace pf
