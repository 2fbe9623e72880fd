#pragma once

#include <deque>
#include <limits>
#include <optional>
#include <pf/Event.h>
#include <pf/Responder.h>
#include <pf/RunLoop.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Application;
class Exception;
class Menu;
class Notification;
class Timer;
class View;
class Window;

// The application's notifications, posted on the default centre with the application as object.
inline constexpr std::string_view ApplicationWillFinishLaunchingNotification
    = "NSApplicationWillFinishLaunchingNotification";
inline constexpr std::string_view ApplicationDidFinishLaunchingNotification
    = "NSApplicationDidFinishLaunchingNotification";
inline constexpr std::string_view ApplicationWillHideNotification = "NSApplicationWillHideNotification";
inline constexpr std::string_view ApplicationDidHideNotification = "NSApplicationDidHideNotification";
inline constexpr std::string_view ApplicationWillUnhideNotification = "NSApplicationWillUnhideNotification";
inline constexpr std::string_view ApplicationDidUnhideNotification = "NSApplicationDidUnhideNotification";
inline constexpr std::string_view ApplicationDidBecomeActiveNotification
    = "NSApplicationDidBecomeActiveNotification";
inline constexpr std::string_view ApplicationDidResignActiveNotification
    = "NSApplicationDidResignActiveNotification";
inline constexpr std::string_view ApplicationWillTerminateNotification
    = "NSApplicationWillTerminateNotification";

// What an application delegate may answer. The delegate is any object; when it also derives from
// this interface, the application calls these. Each default means "does not respond".
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching(Notification&) { }
    virtual void applicationDidFinishLaunching(Notification&) { }
    virtual void applicationDidHide(Notification&) { }
    virtual void applicationDidUnhide(Notification&) { }
    virtual void applicationDidBecomeActive(Notification&) { }
    virtual void applicationDidResignActive(Notification&) { }
    // false keeps the application running.
    virtual bool applicationShouldTerminate(Application&) { return true; }
    // Requests to open files; an empty answer means the delegate does not open files.
    virtual std::optional<bool> applicationOpenFile(Application&, const std::string&) { return std::nullopt; }
    virtual std::optional<bool> applicationOpenTempFile(Application&, const std::string&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> applicationOpenFileWithoutUI(Application&, const std::string&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> applicationOpenUntitledFile(Application&) { return std::nullopt; }
};

// An input manager that may take key events before a text view handles them.
class InputManager {
public:
    virtual ~InputManager() = default;
    // Non-zero when the manager took the event.
    virtual int processEvent(Event&, View& from) = 0;
};

// The one application: its event queue, its windows, the key and main window, the main menu, the
// delegate and the end of the responder chain. Headless and deterministic: events come from
// postEvent (tests post whole gestures before the code that tracks them runs), and waiting for an
// event lets the run loop's clock move on, so a test's manual clock makes every wait instant.
class Application : public Responder {
public:
    static constexpr double DistantFuture = std::numeric_limits<double>::infinity();

    // The shared application, made on first use.
    static Application& shared();
    // Installs an application (a subclass, or a fresh one for a test) and answers the one it replaces.
    static Ref<Application> setShared(Ref<Application>);

    PF_CLASS();

    Object* delegate() const { return m_delegate.get(); }
    void setDelegate(Object*);

    // Windows. While the application is hidden it has neither key nor main window; the main window it
    // had is kept and answered by mainWindowEvenIfHidden.
    Window* keyWindow() const;
    Window* mainWindow() const;
    Window* mainWindowEvenIfHidden() const;
    // Every window that lives, by window number.
    std::vector<Window*> windows() const;
    Window* windowWithNumber(int) const;

    Menu* mainMenu() const { return m_mainMenu.get(); }
    void setMainMenu(Menu*);

    // Actions. The target of an action with no given target is the first object that answers it of:
    // the key window's first responder and its next responders, the key window, the key window's
    // delegate, then the same for the main window when it is another window, the application and the
    // application's delegate. A given target is the target only when it answers the action.
    Object* targetForAction(Selector action) const;
    Object* targetForAction(Selector action, Object* to, Object* from) const;
    // Sends the action to its target with `from` as the argument; answers whether there was a target.
    // An exception of any kind the action throws is reported (pf/ExceptionReport.h) and goes no
    // further: the control or menu that sent it finishes as after any action.
    bool sendAction(Selector action, Object* to, Object* from);
    // The application, then its delegate.
    bool tryToPerform(Selector action, Object* argument) override;
    // Runs the exception report actions (pf/ExceptionReport.h), then logs the exception's name and
    // reason. Overrides call the inherited method. Every exception that reaches the event loop comes
    // here, whatever its kind (reportCurrentException).
    virtual void reportException(const Exception&);

    // Launching and terminating. Launching opens the files the defaults' "NSOpen" and "NSOpenTemp"
    // name, through the delegate, between the will- and did-finish-launching notifications.
    // isLaunched answers true once all that is done, not while the launch still opens files.
    void finishLaunching();
    bool isLaunched() const { return m_launched; }
    // Launches if needed, then takes events and sends them until stop or terminate, or until no event
    // can arrive any more. Stop and terminate end the run also when called outside event handling
    // (from a timer, a delayed perform or the display's own handlers): the wait for the next event
    // ends with them. An exception of any kind that an event's handler or a view's drawing throws is
    // reported (pf/ExceptionReport.h) and the run goes on with the next event.
    void run();
    bool isRunning() const { return m_running; }
    void stop(Object* sender);
    // Asks the delegate; when it agrees, posts the will-terminate notification and stops the run.
    // The process is left to the host to end.
    void terminate(Object* sender);
    bool isTerminated() const { return m_terminated; }
    // Asks the delegate to open a file; false when the delegate does not open files.
    bool openFile(const std::string& path);

    void hide(Object* sender);
    void unhide(Object* sender);
    bool isHidden() const { return m_hidden; }
    void activateIgnoringOtherApps(bool flag);
    void deactivate();
    bool isActive() const { return m_active; }

    // The event queue. nextEvent answers the first queued event that matches the mask, waiting in the
    // run-loop mode (timers of that mode fire meanwhile) until `until`; null when the time passes. An
    // infinite wait with nothing that could ever arrive raises the internal-inconsistency exception
    // rather than hang. Without dequeuing, the event stays queued. Before it waits, the windows that
    // need it are displayed and flushed (updateWindows), so a modal loop's every step shows.
    Ref<Event> nextEvent(EventMask, double until, RunLoopMode, bool dequeue);
    // Queues an event: at the front, or at the back. An event whose timestamp lies ahead of the clock
    // arrives (joins the back) at that time, whichever mode the run loop runs in.
    void postEvent(Event&, bool atStart = false);
    // Removes the queued events of the mask.
    void discardEvents(EventMask);
    std::size_t queuedEventCount() const { return m_queue.size(); }
    // The event last taken from the queue or last sent.
    Event* currentEvent() const { return m_currentEvent.get(); }
    // Dispatches an event: keys to the key window (key equivalents first), mouse events to their
    // window; periodic and other events are dropped.
    virtual void sendEvent(Event&);

    // Periodic events arrive first after the delay, then every period, one queued at a time. Only
    // one series runs: starting a second raises the internal-inconsistency exception. Stopping
    // discards the queued periodic events.
    void startPeriodicEvents(double delay, double period);
    void stopPeriodicEvents();
    bool arePeriodicEventsRunning() const { return static_cast<bool>(m_periodicTimer); }

    // The pointer in screen coordinates: where the last mouse event that arrived happened, or where
    // the window server last saw it move when it made no event of the move.
    Point mouseLocation() const { return m_mouseLocation; }
    // The window server's note of a move that no window takes as an event.
    void pointerMovedTo(Point screen) { m_mouseLocation = screen; }
    // Keeps the window of the mouse-down being handled from coming forward.
    void preventWindowOrdering() { m_windowOrderingPrevented = true; }

    // Displays and flushes every window that needs it and displays automatically.
    void updateWindows();

    // Where the display's Command key is one few people press for commands (the logo key), Control
    // stands in for it: a key typed with Control that a menu item or the key window takes as its
    // Command key performs that command, unless the key window's first responder owns the Control
    // key. Other Control keys go on as typed. Off until the display turns it on.
    bool controlStandsForCommand() const { return m_controlStandsForCommand; }
    void setControlStandsForCommand(bool flag) { m_controlStandsForCommand = flag; }

    InputManager* inputManager() const { return m_inputManager; }
    void setInputManager(InputManager* manager) { m_inputManager = manager; }

    // Headless beeps are counted.
    void beep() { ++m_beepCount; }
    int beepCount() const { return m_beepCount; }

    ~Application() override;

protected:
    Application();

private:
    void openLaunchFiles();
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class Window;

    ApplicationDelegate* delegateInterface() const;
    void post(std::string_view name, void (ApplicationDelegate::*)(Notification&));
    Object* targetInChain(Selector action, Window&) const;
    // `untilStopped`: answers null as soon as the run is stopped, whatever stopped it.
    Ref<Event> waitForEvent(
        EventMask, double until, RunLoopMode, bool dequeue, bool raiseWhenStarved, bool untilStopped);
    void arrive(Event&, bool atStart);
    Ref<Event> takeEvent(EventMask, bool dequeue);
    void postPeriodicEvent();
    bool performKeyEquivalent(Event&) override;
    Ref<Event> commandKeyStandingIn(Event&);
    // Window bookkeeping, called by windows.
    int registerWindow(Window&);
    void unregisterWindow(int number);
    void windowBecameKey(Window*);
    void windowBecameMain(Window*);
    void windowOrderedIn(Window&);
    void windowOrderedOut(Window&);
    bool takeWindowOrderingPrevented() { return std::exchange(m_windowOrderingPrevented, false); }

    Weak<Object> m_delegate;
    Weak<Window> m_keyWindow;
    Weak<Window> m_mainWindow;
    Ref<Menu> m_mainMenu;
    std::vector<std::pair<int, Weak<Window>>> m_windows;

    std::deque<Ref<Event>> m_queue;
    std::vector<Ref<Timer>> m_arrivals;
    Ref<Event> m_currentEvent;
    Ref<Timer> m_periodicTimer;
    Point m_mouseLocation;
    bool m_windowOrderingPrevented{false};

    // Windows on the screen are held here while they are shown.
    std::vector<Ref<Window>> m_onScreen;
    std::vector<Ref<Window>> m_hiddenWindows;
    std::vector<Ref<Window>> m_deactivatedWindows;
    InputManager* m_inputManager{nullptr};
    int m_beepCount{0};
    bool m_launched{false};
    bool m_launching{false};
    bool m_running{false};
    bool m_terminated{false};
    bool m_hidden{false};
    bool m_active{false};
    bool m_controlStandsForCommand{false};
};

} // namespace pf
