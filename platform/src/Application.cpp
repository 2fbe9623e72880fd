/*
 * Runs the application: an event queue, the loop that empties it, the routing of events and
 * actions, and the key, main, hidden and active states. run() takes an event, sends it and then
 * displays the windows. While no queued event matches, waitForEvent displays what changed and lets
 * the run loop work until postEvent or a timer has queued one; modal loops share that wait through
 * nextEvent. Windows are registered weakly by number, and held strongly by the lists of those on
 * screen, hidden or put away on deactivation. Delegates, observers and actions may release
 * objects, so strong references are taken around many of these calls.
 */
#include "NamedMethods.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/ExceptionReport.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <pf/Timer.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <typeinfo>

namespace pf {

namespace {

// Never destroyed at exit: windows that outlive it would call back into a dead object.
Application* installed = nullptr;

// A delayed or periodic event has to arrive whichever loop is waiting, so its timer is registered
// in the mode of run() and in those of modal panels and mouse tracking.
constexpr RunLoopMode allModes[]
    = {RunLoopMode::Default, RunLoopMode::ModalPanel, RunLoopMode::EventTracking};

void addInAllModes(Timer& timer)
{
    for (RunLoopMode mode : allModes)
        RunLoop::current().addTimer(timer, mode);
}
} // namespace

// Makes the application on first use. The bare pointer owns the one reference that leakRef gives
// up, so nothing else has to keep the object alive.
Application& Application::shared()
{
    if (!installed)
        installed = make<Application>().leakRef();
    return *installed;
}

// Ownership moves both ways without a change of count: the new application's reference goes into
// the bare pointer, and adopt takes back the one the pointer held. With null, nothing is installed
// and the next shared() makes a new application.
Ref<Application> Application::setShared(Ref<Application> application)
{
    Ref<Application> previous = adopt(std::exchange(installed, application.leakRef()));
    return previous;
}

// The class is defined once, when first asked for. Each named method ties a selector name from an
// interface file to a member function.
Class& Application::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define("Application", &Responder::classObject());
        // Outlets of the application's own interface file.
        detail::addNamedMethod<Application>(c,
            "setDelegate:", [](Application& application, Object* value) { application.setDelegate(value); });
        // The cast gives null both for no value and for a value of another type, so the value is
        // tested as well: null clears the menu, any other non-menu raises.
        detail::addNamedMethod<Application>(c, "setMainMenu:", [](Application& application, Object* value) {
            auto* menu = dynamic_cast<Menu*>(value);
            if (value && !menu)
                raise(InvalidArgumentException, "The main menu must be a menu, not %s", value->className());
            application.setMainMenu(menu);
        });
        // Actions of the standard menu commands.
        detail::addNamedMethod<Application>(
            c, "terminate:", [](Application& application, Object* sender) { application.terminate(sender); });
        detail::addNamedMethod<Application>(
            c, "stop:", [](Application& application, Object* sender) { application.stop(sender); });
        detail::addNamedMethod<Application>(
            c, "hide:", [](Application& application, Object* sender) { application.hide(sender); });
        detail::addNamedMethod<Application>(
            c, "unhide:", [](Application& application, Object* sender) { application.unhide(sender); });
        return c;
    }();
    return defined;
}

Application::Application() = default;

// The timers' blocks hold a bare pointer to this object, so they are invalidated before it goes; a
// later firing would use a dead application.
Application::~Application()
{
    for (auto& timer : m_arrivals)
        timer->invalidate();
    if (m_periodicTimer)
        m_periodicTimer->invalidate();
}

void Application::setDelegate(Object* delegate)
{
    m_delegate = delegate;
}

// Null when there is no delegate, when it has been released, or when it does not derive from
// ApplicationDelegate. Callers test for this and hold a strong reference during the call.
ApplicationDelegate* Application::delegateInterface() const
{
    return dynamic_cast<ApplicationDelegate*>(m_delegate.get());
}

// Observers of the default centre hear the notification before the delegate does. The delegate is
// looked up after they ran, so one they install gets the call. A null method means that the centre
// alone is told.
void Application::post(std::string_view name, void (ApplicationDelegate::*method)(Notification&))
{
    Ref<Application> protect{*this};
    Ref<Notification> notification = Notification::make(std::string(name), this);
    NotificationCenter::defaultCenter().postNotification(*notification);
    Ref<Object> keep = m_delegate.strong();
    if (ApplicationDelegate* delegate = delegateInterface(); delegate && method)
        (delegate->*method)(*notification);
}

// Windows

Window* Application::keyWindow() const
{
    // Hiding masks the key window without forgetting it: m_keyWindow stays set, and the same
    // window is answered again once m_hidden is false.
    return m_hidden ? nullptr : m_keyWindow.get();
}

Window* Application::mainWindow() const
{
    return m_hidden ? nullptr : m_mainWindow.get();
}

Window* Application::mainWindowEvenIfHidden() const
{
    return m_mainWindow.get();
}

// In order of registration. Entries whose window has been released are skipped. The pointers are
// bare, so a caller that calls out takes its own reference.
std::vector<Window*> Application::windows() const
{
    std::vector<Window*> live;
    for (auto& [number, window] : m_windows) {
        if (Window* w = window.get())
            live.push_back(w);
    }
    return live;
}

Window* Application::windowWithNumber(int number) const
{
    for (auto& [n, window] : m_windows) {
        if (n == number)
            return window.get();
    }
    return nullptr;
}

int Application::registerWindow(Window& window)
{
    // Window numbers are unique in the process, also across applications installed by tests.
    static int next = 1;
    // Counts 1, 2, 3 and so on; unregistering a window does not free its number for another.
    int number = next++;
    m_windows.emplace_back(number, Weak<Window>(&window));
    return number;
}

void Application::unregisterWindow(int number)
{
    std::erase_if(m_windows, [&](const auto& entry) { return entry.first == number; });
}

// Moves key status, with null to take it away. The field is null while the old window resigns, so
// its callbacks see no key window, and it is set before the new one is told, so that one finds
// itself key. Asking again for the current window does nothing.
void Application::windowBecameKey(Window* window)
{
    Ref<Window> old = m_keyWindow.strong();
    if (old.get() == window)
        return;
    // The resigning window's callbacks may drop the last other reference to the new one.
    Ref<Window> added{window};
    m_keyWindow = nullptr;
    if (old)
        old->resignKeyWindow();
    m_keyWindow = window;
    if (added) {
        WindowServer::shared().windowBecameKey(*added);
        added->becomeKeyWindow();
    }
}

// The same steps as for key status, except that the window server is not told.
void Application::windowBecameMain(Window* window)
{
    Ref<Window> old = m_mainWindow.strong();
    if (old.get() == window)
        return;
    Ref<Window> added{window};
    m_mainWindow = nullptr;
    if (old)
        old->resignMainWindow();
    m_mainWindow = window;
    if (added)
        added->becomeMainWindow();
}

// A window ordered in while the application is hidden joins the hidden list, so that unhide()
// brings it up with the others. The search keeps a window from being listed twice.
void Application::windowOrderedIn(Window& window)
{
    auto& list = m_hidden ? m_hiddenWindows : m_onScreen;
    if (std::find(list.begin(), list.end(), Ref<Window>(window)) == list.end())
        list.emplace_back(window);
}

// Dropped from all three lists, so that neither unhide() nor a later activation brings back a
// window that was ordered out.
void Application::windowOrderedOut(Window& window)
{
    auto drop = [&](std::vector<Ref<Window>>& list) { std::erase(list, Ref<Window>(window)); };
    drop(m_onScreen);
    drop(m_hiddenWindows);
    drop(m_deactivatedWindows);
}

void Application::setMainMenu(Menu* menu)
{
    m_mainMenu = menu;
}

// Actions

Object* Application::targetInChain(Selector action, Window& window) const
{
    // The responder chain may end before it reaches the window. This remembers whether the window
    // was asked, so that it is asked exactly once, after its views and before its delegate.
    bool passedWindow = false;
    for (Responder* responder = window.firstResponder(); responder; responder = responder->nextResponder()) {
        if (responder->respondsTo(action))
            return responder;
        passedWindow = passedWindow || responder == &window;
    }
    if (!passedWindow && window.respondsTo(action))
        return &window;
    if (Object* delegate = window.delegate(); delegate && delegate->respondsTo(action))
        return delegate;
    return nullptr;
}

// Looks in the key window's chain, then the main window's, then at the application and last at its
// delegate. A command chosen while a panel is key thus reaches the document in the main window if
// nothing in the panel responds.
Object* Application::targetForAction(Selector action) const
{
    Window* key = keyWindow();
    if (key) {
        if (Object* target = targetInChain(action, *key))
            return target;
    }
    if (Window* main = mainWindow(); main && main != key) {
        if (Object* target = targetInChain(action, *main))
            return target;
    }
    if (respondsTo(action))
        return const_cast<Application*>(this);
    if (Object* delegate = m_delegate.get(); delegate && delegate->respondsTo(action))
        return delegate;
    return nullptr;
}

// A given target is final: if it does not respond the answer is null, and no other object is
// searched for.
Object* Application::targetForAction(Selector action, Object* to, Object*) const
{
    if (to)
        return to->respondsTo(action) ? to : nullptr;
    return targetForAction(action);
}

// True means that a target was found, not that the action succeeded, since an exception in the
// action is reported here instead of reaching the caller. Target and sender are both held, because
// an action may release either.
bool Application::sendAction(Selector action, Object* to, Object* from)
{
    Ref<Object> target{targetForAction(action, to, from)};
    if (!target)
        return false;
    Ref<Object> keep{from};
    performReportingExceptions([&] { target->perform(action, from); });
    return true;
}

// The application's own responder handling comes first, then its delegate. Unlike sendAction, this
// lets an exception from the delegate's action pass to the caller.
bool Application::tryToPerform(Selector action, Object* argument)
{
    if (Responder::tryToPerform(action, argument))
        return true;
    Ref<Object> delegate = m_delegate.strong();
    if (!delegate || !delegate->respondsTo(action))
        return false;
    delegate->perform(action, argument);
    return true;
}

namespace {
std::vector<std::function<void()>>& exceptionReportActions()
{
    // A static inside the function exists from its first use, so static initialisers elsewhere can
    // register actions whatever their order.
    static std::vector<std::function<void()>> actions;
    return actions;
}
} // namespace

void addExceptionReportAction(std::function<void()> action)
{
    exceptionReportActions().push_back(std::move(action));
}

void Application::reportException(const Exception& exception)
{
    // Runs over a copy, as an action may register another while it runs; the new one takes part
    // from the next report on.
    for (const auto& action : std::vector(exceptionReportActions()))
        action();
    pf::log("%s: %s", exception.name(), exception.reason());
}

namespace {

// The type of the exception being handled, as its source spells it.
std::string currentExceptionTypeName()
{
    // Null when no exception is being handled or when it is not a C++ one; the generic name serves
    // then.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return std::string(GenericException);
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. It turns
    // "St12out_of_range" into "std::out_of_range"; when it fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type->name());
}

} // namespace

// Must be called from within a catch handler: the bare throw raises the exception being handled
// again to sort it by type, and with none in flight the program would terminate.
void reportCurrentException() noexcept
{
    // The outer try catches what reporting itself throws, which the handlers of the inner one do
    // not. Letting it out of a noexcept function would terminate the program.
    try {
        try {
            throw;
        } catch (const Exception& exception) {
            Application::shared().reportException(exception);
        } catch (const std::exception& exception) {
            Application::shared().reportException(Exception(currentExceptionTypeName(), exception.what()));
        } catch (...) {
            Application::shared().reportException(
                Exception(currentExceptionTypeName(), "thrown as no kind of exception"));
        }
    } catch (...) {
        std::fputs("An exception could not be reported.\n", stderr);
    }
}

// Launching, running and terminating

void Application::finishLaunching()
{
    // The second flag covers re-entry: a delegate that calls run() while launching must not start
    // the launch over.
    if (m_launched || m_launching)
        return;
    Ref<Application> protect{*this};
    m_launching = true;
    post(ApplicationWillFinishLaunchingNotification, &ApplicationDelegate::applicationWillFinishLaunching);
    // Files open between the two notifications, so the delegate can prepare in the first and find
    // them open in the second.
    openLaunchFiles();
    // The delegate may have hidden the application by now; it then stays inactive until unhide().
    if (!m_hidden)
        activateIgnoringOtherApps(false);
    post(ApplicationDidFinishLaunchingNotification, &ApplicationDelegate::applicationDidFinishLaunching);
    m_launching = false;
    m_launched = true;
    if (m_mainMenu && !m_hidden)
        Ref<Menu>(m_mainMenu)->display();
}

void Application::run()
{
    Ref<Application> protect{*this};
    finishLaunching();
    // A delegate may terminate during launching. Without this test the next line would set
    // m_running again and undo it.
    if (m_terminated)
        return;
    m_running = true;
    while (m_running) {
        // Null comes back when the run was stopped or when nothing scheduled can bring another
        // event. Both end the loop quietly, where a modal loop would raise.
        Ref<Event> event = waitForEvent(AnyEventMask, DistantFuture, RunLoopMode::Default, true, false, true);
        if (!event)
            break;
        // Exceptions are reported per event, so a failing handler does not end the run.
        performReportingExceptions([&] { sendEvent(*event); });
        updateWindows();
    }
    m_running = false;
}

// Clears the flag and no more. run() notices it after the current event is handled and the windows
// are updated, or within its wait if a timer called this.
void Application::stop(Object*)
{
    m_running = false;
}

// The delegate may refuse, and then nothing changes. Otherwise run() returns to its caller, as the
// process is not ended here; a later run() returns before entering its loop.
void Application::terminate(Object*)
{
    Ref<Application> protect{*this};
    Ref<Object> keep = m_delegate.strong();
    if (ApplicationDelegate* delegate = delegateInterface();
        delegate && !delegate->applicationShouldTerminate(*this))
        return;
    post(ApplicationWillTerminateNotification, nullptr);
    m_terminated = true;
    m_running = false;
}

namespace {

// The paths a launch default names, one or a list, each made absolute against the current directory.
std::vector<std::string> launchPaths(std::string_view key)
{
    std::vector<std::string> paths;
    // The default may be one string or an array; elements of an array that are not strings are
    // skipped.
    Ref<Object> named = UserDefaults::standard().objectForKey(key);
    if (auto* path = dynamic_cast<String*>(named.get()))
        paths.push_back(path->str());
    else if (auto* list = dynamic_cast<Array*>(named.get()))
        for (std::size_t index = 0; index < list->count(); ++index)
            if (auto* each = dynamic_cast<String*>(list->objectAtIndex(index)))
                paths.push_back(each->str());
    // Started in /work, "notes.txt" becomes "/work/notes.txt". Empty paths stay empty, and "/"
    // stands in when the current directory cannot be told.
    const std::string here = FileManager::currentDirectoryPath().value_or("/");
    for (std::string& path : paths)
        if (!path.empty() && !isAbsolutePath(path))
            path = standardizingPath(appendingPathComponent(here, path));
    return paths;
}

} // namespace

void Application::openLaunchFiles()
{
    // A file that fails is logged and the rest are still tried. Without a delegate each of these
    // counts as not opened, while the temporary files below are passed over.
    for (const std::string& path : launchPaths(DefaultsKey::Open))
        if (!openFile(path))
            pf::log("Did not open %s", path);
    Ref<Object> keep = m_delegate.strong();
    if (ApplicationDelegate* delegate = delegateInterface())
        for (const std::string& path : launchPaths(DefaultsKey::OpenTemp))
            delegate->applicationOpenTempFile(*this, path);
}

bool Application::openFile(const std::string& path)
{
    Ref<Object> keep = m_delegate.strong();
    ApplicationDelegate* delegate = delegateInterface();
    // An empty answer means that the delegate does not handle files, and counts as not opened.
    return delegate && delegate->applicationOpenFile(*this, path).value_or(false);
}

void Application::hide(Object*)
{
    if (m_hidden)
        return;
    Ref<Application> protect{*this};
    post(ApplicationWillHideNotification, nullptr);
    // Front to back, as the screen lists them.
    for (int number : std::vector<int>(WindowServer::shared().windowList())) {
        // The screen's list may hold windows that are not registered here; those are left alone.
        Window* window = windowWithNumber(number);
        if (!window)
            continue;
        // The strong reference is taken before the window leaves the screen. Ordering goes
        // straight to the server, because Window::orderOut would hand main status to another
        // window and unhide() could not restore it.
        m_hiddenWindows.emplace_back(*window);
        WindowServer::shared().orderWindow(*window, WindowOrderingMode::Out, 0);
    }
    m_onScreen.clear();
    // Set before deactivating. The windows are off the screen by now, so deactivate() finds none
    // of them to move to its own list, and they all return with unhide().
    m_hidden = true;
    deactivate();
    post(ApplicationDidHideNotification, &ApplicationDelegate::applicationDidHide);
}

void Application::unhide(Object*)
{
    if (!m_hidden)
        return;
    Ref<Application> protect{*this};
    post(ApplicationWillUnhideNotification, nullptr);
    // Cleared first, so that windows ordered in below are recorded as on screen and not as hidden
    // again.
    m_hidden = false;
    // The list is moved out because ordering windows changes the lists while this loop runs; the
    // clear gives the moved-from vector a known state.
    auto windows = std::move(m_hiddenWindows);
    m_hiddenWindows.clear();
    // The list runs front to back and each window goes in front of the previous one, so it is
    // walked in reverse: 3, 1, 2 is ordered in as 2, 1, 3, which leaves 3 in front.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->orderWindow(WindowOrderingMode::Above, 0);
    activateIgnoringOtherApps(false);
    post(ApplicationDidUnhideNotification, &ApplicationDelegate::applicationDidUnhide);
    if (m_mainMenu)
        Ref<Menu>(m_mainMenu)->display();
}

// The argument makes no difference. Windows put away by deactivate() come back in their old order
// before the notification is posted.
void Application::activateIgnoringOtherApps(bool)
{
    if (m_active)
        return;
    Ref<Application> protect{*this};
    m_active = true;
    auto windows = std::move(m_deactivatedWindows);
    m_deactivatedWindows.clear();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->orderWindow(WindowOrderingMode::Above, 0);
    post(ApplicationDidBecomeActiveNotification, &ApplicationDelegate::applicationDidBecomeActive);
}

void Application::deactivate()
{
    if (!m_active)
        return;
    Ref<Application> protect{*this};
    m_active = false;
    // A copy, since ordering a window out changes the server's list.
    for (int number : std::vector<int>(WindowServer::shared().windowList())) {
        Window* window = windowWithNumber(number);
        if (!window || !window->hidesOnDeactivate())
            continue;
        // The list of windows on screen may hold the last reference, which the erase below gives
        // up.
        Ref<Window> keep{*window};
        WindowServer::shared().orderWindow(*window, WindowOrderingMode::Out, 0);
        std::erase(m_onScreen, keep);
        m_deactivatedWindows.push_back(keep);
    }
    post(ApplicationDidResignActiveNotification, &ApplicationDelegate::applicationDidResignActive);
}

void Application::updateWindows()
{
    for (Window* window : windows()) {
        Ref<Window> keep{*window};
        // A view that fails to draw leaves the other windows drawn.
        performReportingExceptions([&] {
            // Autodisplay governs drawing alone; a flush that was held back goes out for other
            // windows too.
            if (window->isAutodisplay() && window->viewsNeedDisplay())
                window->displayIfNeeded();
            window->flushWindowIfNeeded();
        });
    }
}

// The event queue

Ref<Event> Application::nextEvent(EventMask mask, double until, RunLoopMode mode, bool dequeue)
{
    // For modal loops: one that waits for an event that cannot come raises instead of hanging, and
    // stop() does not cut the wait short.
    return waitForEvent(mask, until, mode, dequeue, true, false);
}

// Returns the first queued event of the mask, or null at the deadline. Each round looks at the
// queue, then at the time, then checks that something can still arrive, and only after that waits.
Ref<Event> Application::waitForEvent(
    EventMask mask, double until, RunLoopMode mode, bool dequeue, bool raiseWhenStarved, bool untilStopped)
{
    RunLoop& runLoop = RunLoop::current();
    for (;;) {
        if (Ref<Event> event = takeEvent(mask, dequeue))
            return event;
        // The queue was looked at first, so a time already past makes this a poll: a waiting event
        // is returned, and otherwise null comes back without the run loop running.
        if (runLoop.now() >= until)
            return nullptr;
        // Only what the run loop fires in the mode, or input, can still bring an event.
        if (std::isinf(until) && !runLoop.nextFireTime(mode) && !runLoop.inputSource()) {
            if (raiseWhenStarved)
                raise(InternalInconsistencyException,
                    "Waiting for an event of mask 0x%x that cannot arrive: the queue holds none and nothing "
                    "is scheduled",
                    mask);
            return nullptr;
        }
        // Nothing to take yet: what the last event changed reaches the screen before the wait, also
        // in a modal loop that tracks the mouse, so that each step of a drag shows as it happens.
        updateWindows();
        // May return without a matching event having arrived; the loop then starts over with the
        // same deadline.
        runLoop.runOnce(mode, until);
        if (untilStopped) {
            // Stopped by a timer, a delayed perform or what the display handled: the run ends now,
            // not after the next event.
            if (!m_running)
                return nullptr;
            // What they changed shows now too.
            updateWindows();
        }
    }
}

// Takes the oldest match and leaves events of other types in their order. Without dequeue it is a
// peek: the event stays queued and the current event does not change.
Ref<Event> Application::takeEvent(EventMask mask, bool dequeue)
{
    auto found = std::find_if(
        m_queue.begin(), m_queue.end(), [&](const Ref<Event>& event) { return event->matches(mask); });
    if (found == m_queue.end())
        return nullptr;
    Ref<Event> event = *found;
    if (dequeue) {
        m_queue.erase(found);
        m_currentEvent = event;
    }
    return event;
}

// An event with a future timestamp is held back by a one-shot timer: at time 10.0, one stamped
// 10.5 arrives after 0.5 seconds. Posting at the start ignores the timestamp.
void Application::postEvent(Event& event, bool atStart)
{
    RunLoop& runLoop = RunLoop::current();
    double now = runLoop.now();
    // Written as a negation so that a timestamp that is not a number also arrives at once.
    if (atStart || !(event.timestamp() > now)) {
        arrive(event, atStart);
        return;
    }
    Ref<Event> later{event};
    // The block owns the event until it arrives, but holds the application by a bare pointer;
    // m_arrivals lets the destructor cancel it.
    Ref<Timer> timer = Timer::make(event.timestamp() - now, false, [this, later](Timer& fired) {
        std::erase_if(m_arrivals, [&](const Ref<Timer>& t) { return t.get() == &fired; });
        arrive(*later, false);
    });
    m_arrivals.push_back(timer);
    addInAllModes(*timer);
}

void Application::arrive(Event& event, bool atStart)
{
    // The pointer's location follows arrival, not handling, so it may be ahead of the current
    // event. A click at (10, 20) in a window whose frame starts at (100, 50) gives (110, 70);
    // without a window the location is taken as a screen point.
    if (event.isMouseEvent()) {
        Window* window = event.window();
        m_mouseLocation
            = window ? window->convertBaseToScreen(event.locationInWindow()) : event.locationInWindow();
    }
    if (atStart)
        m_queue.emplace_front(event);
    else
        m_queue.emplace_back(event);
}

void Application::discardEvents(EventMask mask)
{
    // Events still held back by a timer are not in the queue yet and arrive later all the same.
    std::erase_if(m_queue, [&](const Ref<Event>& event) { return event->matches(mask); });
}

void Application::sendEvent(Event& event)
{
    Ref<Application> protect{*this};
    Ref<Event> keep{event};
    // Set here as well as on taking, for events sent without passing through the queue.
    m_currentEvent = keep;
    switch (event.type()) {
    case EventType::KeyDown:
        // The display gives a key to the window in front, which it may not have reported as such yet
        // when the person types at once: that window is key before the key goes anywhere.
        if (Ref<Window> typedInto{event.window()}; typedInto && typedInto.get() != keyWindow()
            && typedInto->isVisible() && typedInto->canBecomeKeyWindow())
            typedInto->makeKeyWindow();
        // A Command key that nothing answers goes on to the key window like any other key.
        if (event.modifierFlags() & modifier::Command) {
            if (performKeyEquivalent(event))
                return;
        } else if (Ref<Event> command = commandKeyStandingIn(event);
                   command && performKeyEquivalent(*command)) {
            return;
        } else if (Ref<Window> key{keyWindow()}; key && dynamic_cast<Panel*>(key.get())
                   && Button::pressesDefaultButton(event) && key->performKeyEquivalent(event)) {
            // A panel's default button answers Return before a field of the panel takes it.
            return;
        }
        // Key events go to the key window whatever window they name, and are dropped when there is
        // none, as while hidden.
        [[fallthrough]];
    case EventType::KeyUp:
    case EventType::FlagsChanged:
        if (Ref<Window> key{keyWindow()})
            key->sendEvent(event);
        return;
    // Mouse events go to the window they happened in, key or not. Other types, such as periodic
    // events, are sent nowhere; they serve loops that take them with nextEvent.
    default:
        if (event.isMouseEvent()) {
            if (Ref<Window> window{event.window()})
                window->sendEvent(event);
        }
        return;
    }
}

// The key window comes before the main menu, so a button there can take a key that a menu item
// also names.
bool Application::performKeyEquivalent(Event& event)
{
    if (Ref<Window> key{keyWindow()}; key && key->performKeyEquivalent(event))
        return true;
    Ref<Menu> menu = m_mainMenu;
    return menu && menu->performKeyEquivalent(event);
}

// The Command key a key typed with Control stands for; none where Control stands in for nothing or
// the first responder owns the key.
Ref<Event> Application::commandKeyStandingIn(Event& event)
{
    unsigned flags = event.modifierFlags();
    if (!m_controlStandsForCommand || !(flags & modifier::Control))
        return nullptr;
    // Asked first, so that a view that uses Control keys itself keeps them.
    if (Ref<Window> key{keyWindow()}) {
        if (Responder* first = key->firstResponder(); first && first->ownsControlKey(event))
            return nullptr;
    }
    // Control turned the letter into a control character; the key equivalent is the letter, upper
    // case with Shift as a menu item names it.
    std::string key = event.charactersIgnoringModifiers();
    // Control-Shift-S becomes "S" with Command and Shift, Control-S becomes "s". Keys that are not
    // a single letter keep their characters.
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        key[0] = static_cast<char>((flags & modifier::Shift) ? std::toupper(key[0]) : std::tolower(key[0]));
    Event::KeyFields fields;
    fields.location = event.locationInWindow();
    fields.modifierFlags = (flags & ~modifier::Control) | modifier::Command;
    fields.timestamp = event.timestamp();
    fields.windowNumber = event.windowNumber();
    fields.characters = key;
    fields.charactersIgnoringModifiers = key;
    fields.isARepeat = event.isARepeat();
    fields.keyCode = event.keyCode();
    // A new event, with the original unchanged: if no key equivalent answers, the key window still
    // gets the Control key as typed.
    return Event::keyEvent(fields);
}

// Periodic events

void Application::startPeriodicEvents(double delay, double period)
{
    if (m_periodicTimer)
        raise(InternalInconsistencyException, "Periodic events are already being generated");
    // The negated test refuses a period that is not a number as well as zero and negative ones.
    if (!(period > 0))
        raise(InvalidArgumentException, "The period of periodic events must be positive, not %g", period);
    // Two timers in turn: a one-shot for the delay, then a repeating one. A delay of 0.5 and a
    // period of 0.1 give events at 0.5, 0.6, 0.7 seconds; a negative delay counts as zero.
    m_periodicTimer = Timer::make(std::max(delay, 0.0), false, [this, period](Timer&) {
        postPeriodicEvent();
        m_periodicTimer = Timer::make(period, true, [this](Timer&) { postPeriodicEvent(); });
        addInAllModes(*m_periodicTimer);
    });
    addInAllModes(*m_periodicTimer);
}

void Application::stopPeriodicEvents()
{
    if (Ref<Timer> timer = std::move(m_periodicTimer))
        timer->invalidate();
    m_periodicTimer = nullptr;
    // An event generated before the stop may still wait in the queue, and the next tracking loop
    // would take it for its own.
    discardEvents(PeriodicMask);
}

void Application::postPeriodicEvent()
{
    // One periodic event waits at a time.
    bool queued = std::any_of(
        m_queue.begin(), m_queue.end(), [](const Ref<Event>& e) { return e->type() == EventType::Periodic; });
    // Ticks that find one waiting are dropped, so a loop that needs 0.35 seconds a step at a
    // period of 0.1 finds one event afterwards, not three.
    if (queued)
        return;
    Event::OtherFields fields;
    fields.type = EventType::Periodic;
    fields.timestamp = RunLoop::current().now();
    arrive(*Event::otherEvent(fields), false);
}

} // namespace pf
