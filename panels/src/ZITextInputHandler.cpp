/*
 * Keeps track of the text control being edited in one watched window and sends its action once the
 * edit is over. The first change records the control as pending and swaps the change notification
 * for the end-of-editing one. The commit clears the pending control, performs its action and goes
 * back to watching for changes. A change in another control, the window losing key status,
 * forgetting the window and endEditingFor commit a pending edit too. Text objects are the
 * exception: they stop being pending without an action.
 */
#include <ZeltBase/Additions.h>
#include <ZeltPanels/ZITextInputHandler.h>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Dictionary.h>
#include <pf/Matrix.h>
#include <pf/NotificationCenter.h>
#include <pf/Responder.h>

namespace {

pf::NotificationCenter& center()
{
    return pf::NotificationCenter::defaultCenter();
}

pf::Window* windowOf(pf::Object* object)
{
    // An object that is not a view has no window here, so isOurs refuses it.
    auto* view = dynamic_cast<pf::View*>(object);
    return view ? view->window() : nullptr;
}

} // namespace

pf::Class& ZITextInputHandler::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZITextInputHandler", &pf::Object::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZITextInputHandler>()); });
        c.addMethod("endEditingFor:", &ZITextInputHandler::endEditingFor);
        c.addMethod("watchWindow:", &ZITextInputHandler::watchWindow);
        c.addMethod("forgetWindow:", &ZITextInputHandler::forgetWindow);
        return c;
    }();
    return defined;
}

ZITextInputHandler::~ZITextInputHandler()
{
    // Removes the registrations whatever the watch state; a pending edit is not committed here.
    center().removeObserver(*this);
}

// At most one of the two text notifications is registered at a time. The old one is removed before
// the new one is added, and asking for the current state changes nothing, so no callback is
// registered twice.
void ZITextInputHandler::watch(Watching watching)
{
    if (watching == m_watching)
        return;
    if (m_watching == Watching::Changes)
        center().removeObserver(*this, pf::ControlTextDidChangeNotification);
    else if (m_watching == Watching::EndOfEditing)
        center().removeObserver(*this, pf::ControlTextDidEndEditingNotification);
    m_watching = watching;
    if (watching == Watching::Changes)
        center().addObserver(
            *this, &ZITextInputHandler::textWillChangeContents, pf::ControlTextDidChangeNotification);
    else if (watching == Watching::EndOfEditing)
        center().addObserver(
            *this, &ZITextInputHandler::textDidChangeContents, pf::ControlTextDidEndEditingNotification);
}

void ZITextInputHandler::watchWindow(pf::Window* window)
{
    // While handling is disabled, or with no window given, the window watched so far stays as it
    // is.
    if (m_handlingDisabled || !window)
        return;
    // Forgetting the old window commits its pending edit. This has to happen while
    // m_watchingWindow still names that window, because forgetWindow tests for it.
    if (m_watchingWindow && m_watchingWindow.get() != window)
        forgetWindow(m_watchingWindow.get());
    // Once each, however often the window is watched.
    center().removeObserver(*this, pf::WindowDidBecomeKeyNotification, window);
    center().removeObserver(*this, pf::WindowDidResignKeyNotification, window);
    center().addObserver(
        *this, &ZITextInputHandler::windowDidBecomeKey, pf::WindowDidBecomeKeyNotification, window);
    center().addObserver(
        *this, &ZITextInputHandler::windowDidResignKey, pf::WindowDidResignKeyNotification, window);
    // Fields are watched at once and not from the next key notification on, so a window that is
    // key already is covered.
    startWatchingFields();
    m_watchingWindow = window;
}

void ZITextInputHandler::forgetWindow(pf::Window* window)
{
    if (!window)
        return;
    center().removeObserver(*this, pf::WindowDidBecomeKeyNotification, window);
    center().removeObserver(*this, pf::WindowDidResignKeyNotification, window);
    // Field watching ends only with the window in force; for another window just the two key
    // registrations go.
    if (window == m_watchingWindow.get()) {
        stopWatchingFields();
        m_watchingWindow = nullptr;
    }
}

pf::Ref<pf::MutableArray> ZITextInputHandler::fields()
{
    // A new empty array, so startWatchingFields finds no targets to reset here.
    return pf::MutableArray::make();
}

void ZITextInputHandler::setTextNotificationHandlingEnabled(bool flag)
{
    // Just the flag changes. Registrations and a pending edit stay, so that edit can still be
    // committed, but no new control is recorded while handling is off.
    m_handlingDisabled = !flag;
}

bool ZITextInputHandler::handleTextControl(pf::Object*)
{
    return true;
}

void ZITextInputHandler::startWatchingFields()
{
    if (m_handlingDisabled)
        return;
    if (!m_resetFieldTargets) {
        makeObjectsPerformIfPossible(*fields(), "setTarget:", &pf::NullTarget::shared());
        m_resetFieldTargets = true;
    }
    // An edit still pending is picked up where it was: its end is awaited, not another change.
    if (m_watching == Watching::Nothing)
        watch(changingControl() ? Watching::EndOfEditing : Watching::Changes);
}

void ZITextInputHandler::stopWatchingFields()
{
    // The watch must be off before the commit. If takeChangingControlFromNotification found
    // EndOfEditing, it would go back to watching changes and leave a registration behind.
    watch(Watching::Nothing);
    if (changingControl())
        takeChangingControlFromNotification(nullptr);
}

bool ZITextInputHandler::isOurs(pf::Object* control)
{
    // A control outside any window and a missing watched window are both null and would compare
    // equal, hence the separate test of m_watchingWindow.
    return control && windowOf(control) == m_watchingWindow.get() && m_watchingWindow
        && handleTextControl(control);
}

void ZITextInputHandler::takeChangingControlFromNotification(pf::Notification* notification)
{
    // Null asks for a commit with no successor: control stays null, so a pending control differs
    // from it and is committed. With a notification, a control that is not ours leaves the pending
    // edit alone.
    pf::Ref<pf::Object> control(notification ? notification->object() : nullptr);
    if (notification && !isOurs(control.get()))
        return;
    pf::Ref<pf::Object> pending(changingControl());
    // Further changes in the pending control are no reason to commit. If A is pending and B
    // changes, A is committed first and B is recorded after it.
    if (pending && pending != control) {
        pf::Ref<pf::Notification> ended
            = pf::Notification::make(std::string(pf::TextDidEndEditingNotification), pending.get(),
                pf::Ref<pf::Dictionary>(notification ? notification->userInfo() : nullptr));
        if (dynamic_cast<pf::Text*>(pending.get()))
            textDidEndEditing(*ended);
        else
            controlTextDidChangeContents(*pending, ended.get());
    }
    // handleTextControl is asked about a null control too, so it has to accept one.
    if (!m_handlingDisabled && handleTextControl(control.get()))
        m_changingControl = control.get();
    // After a commit the next edit is recorded at its first change again.
    if (m_watching == Watching::EndOfEditing && !changingControl())
        watch(Watching::Changes);
}

void ZITextInputHandler::controlTextDidChangeContents(pf::Object& control, pf::Notification*)
{
    // The action may release the control, so it is held until this method returns.
    pf::Ref<pf::Object> keep(&control);
    std::optional<pf::Selector> action;
    if (auto* asControl = dynamic_cast<pf::Control*>(&control))
        action = asControl->action();
    // In a matrix the selected cell's own action goes before that of the matrix.
    if (auto* matrix = dynamic_cast<pf::Matrix*>(&control)) {
        if (pf::Cell* cell = matrix->selectedCell(); cell && cell->action())
            action = cell->action();
    }
    // No longer pending before the action runs, so that nothing the action does commits it again.
    if (changingControl() == &control)
        m_changingControl = nullptr;
    if (!action)
        return;
    // The handler takes the action itself if it responds to it; otherwise the application finds a
    // target. The control's own target is not asked.
    pf::Object* target = respondsTo(*action) ? this : pf::Application::shared().targetForAction(*action);
    if (target && handleTextControl(&control))
        target->perform(*action, &control);
}

void ZITextInputHandler::textWillChangeContents(pf::Notification& notification)
{
    if (!isOurs(notification.object()))
        return;
    takeChangingControlFromNotification(&notification);
    // While an edit is pending, further keystrokes are not looked at.
    if (changingControl())
        watch(Watching::EndOfEditing);
}

void ZITextInputHandler::textDidChangeContents(pf::Notification& notification)
{
    pf::Object* control = notification.object();
    // The end of editing in a control with no recorded change sends no action.
    if (!control || control != changingControl())
        return;
    // Changes are watched again before the action runs, so an edit that the action sets off can be
    // recorded.
    watch(Watching::Changes);
    controlTextDidChangeContents(*control, &notification);
}

void ZITextInputHandler::textDidChange(pf::Notification& notification)
{
    takeChangingControlFromNotification(&notification);
}

void ZITextInputHandler::textDidEndEditing(pf::Notification& notification)
{
    // Clears the pending control and sends nothing, which is how
    // takeChangingControlFromNotification finishes a text object.
    if (notification.object() && notification.object() == changingControl())
        m_changingControl = nullptr;
}

void ZITextInputHandler::windowDidBecomeKey(pf::Notification& notification)
{
    if (notification.object() && notification.object() == m_watchingWindow.get())
        startWatchingFields();
}

void ZITextInputHandler::windowDidResignKey(pf::Notification& notification)
{
    if (!notification.object() || notification.object() != m_watchingWindow.get())
        return;
    // The commit may turn the change notification on again, so the watching is stopped after it.
    // windowDidBecomeKey starts it anew.
    takeChangingControlFromNotification(nullptr);
    stopWatchingFields();
}

void ZITextInputHandler::endEditingFor(pf::Object*)
{
    takeChangingControlFromNotification(nullptr);
}
