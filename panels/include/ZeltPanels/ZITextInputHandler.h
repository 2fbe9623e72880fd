#pragma once

#include <pf/Object.h>
#include <pf/Text.h>
#include <pf/Weak.h>
#include <pf/Window.h>

namespace pf {
class MutableArray;
class Notification;
} // namespace pf

// Applies a value typed into a text control once, when its edit is committed: when the editing ends,
// when another control starts changing, when the window resigns key, or when the owner asks
// (endEditingFor). It watches one window: at the first change of one of its controls that control is
// pending; the commit sends the control's action, to the handler when it answers the action,
// otherwise along the responder chain. The controls' own targets become the null target, so that
// they do not also send their actions themselves.
//
// The handler is in one of three states: watching nothing, watching for the first change of a
// control, or waiting for the end of the pending control's editing; every commit returns it to
// watching for the next change while its fields are watched.
class ZITextInputHandler : public pf::Object, public pf::WindowDelegate, public pf::TextDelegate {
public:
    PF_CLASS();

    // Watches the window (forgetting any other) and its fields; nothing when handling is off.
    void watchWindow(pf::Window*);
    void forgetWindow(pf::Window*);
    pf::Window* watchingWindow() const { return m_watchingWindow.get(); }

    // The text controls the handler owns: none here.
    virtual pf::Ref<pf::MutableArray> fields();
    void setTextNotificationHandlingEnabled(bool);
    bool isTextNotificationHandlingEnabled() const { return !m_handlingDisabled; }
    // Whether the control's edits are handled; every control of the watched window here.
    virtual bool handleTextControl(pf::Object* control);

    void startWatchingFields();
    // Stops watching, committing a pending edit.
    void stopWatchingFields();

    // Makes the control of a first change pending, committing any other pending control first; with
    // null only commits.
    void takeChangingControlFromNotification(pf::Notification*);
    // Sends the control's action (for a matrix, its selected cell's when it has one).
    void controlTextDidChangeContents(pf::Object& control, pf::Notification*);
    // The handlers of the control-text change and end-of-editing notifications.
    void textWillChangeContents(pf::Notification&);
    void textDidChangeContents(pf::Notification&);

    // As the delegate of a text object, and of the watched window.
    void textDidChange(pf::Notification&) override;
    void textDidEndEditing(pf::Notification&) override;
    void windowDidBecomeKey(pf::Notification&) override;
    void windowDidResignKey(pf::Notification&) override;

    // Commits a pending edit.
    virtual void endEditingFor(pf::Object* sender);

    pf::Object* changingControl() const { return m_changingControl.get(); }

    ~ZITextInputHandler() override;

protected:
    ZITextInputHandler() = default;
    // Watches the window through its delegate messages instead of its notifications.
    void setWatchingWindow(pf::Window* window) { m_watchingWindow = window; }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    enum class Watching { Nothing, Changes, EndOfEditing };
    void watch(Watching);
    bool isOurs(pf::Object* control);

    bool m_resetFieldTargets{false};
    bool m_handlingDisabled{false};
    Watching m_watching{Watching::Nothing};
    pf::Weak<pf::Object> m_changingControl;
    pf::Weak<pf::Window> m_watchingWindow;
};
