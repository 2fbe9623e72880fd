/*
 * Implements windows and panels: their frame, content view, first responder, ordering, event
 * dispatch, backing store, field editor and cursor rectangles. The application keeps track of the
 * key and main windows and the event queue, while the window server keeps the order on screen; a
 * window asks both by its number or by reference. Events come in through sendEvent, which
 * refreshes stale cursor rectangles and then passes mouse events to the view under the pointer and
 * key events to the first responder. Changes of state are announced through post, to observers and
 * then to the delegate. Such callbacks can release the window, so the methods that make them often
 * hold a reference to it.
 */
#include "NamedMethods.h"

#include <algorithm>
#include <cmath>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Cursor.h>
#include <pf/Dictionary.h>
#include <pf/DocumentEdited.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/InterfaceLoader.h>
#include <pf/NotificationCenter.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <set>
#include <utility>

namespace pf {

namespace {

// The numbers of the windows whose documents are edited; numbers are never used again.
std::set<int>& editedWindows()
{
    static std::set<int> numbers;
    return numbers;
}

std::function<Ref<View>()>& fieldEditorFactory()
{
    static std::function<Ref<View>()> factory;
    return factory;
}

int pixels(float length)
{
    // Rounds up and gives at least one pixel: 10.2 becomes 11, and 0 becomes 1, so an empty window
    // still gets a backing store of valid size.
    return std::max(1, static_cast<int>(std::ceil(length)));
}
} // namespace

Class& Window::classObject()
{
    // The lambda runs on the first call alone, so the class and its named methods are defined once
    // and later calls return the same object.
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "Window", &Responder::classObject(), [] { return Ref<Object>(pf::make<Window>()); });
        // Attributes and outlets of interface files.
        detail::addNamedMethod<Window>(c,
            "setFrame:", [](Window& window, Object* value) { window.setFrame(interface::rectValue(value)); });
        detail::addNamedMethod<Window>(c, "setTitle:", [](Window& window, Object* value) {
            window.setTitle(interface::stringValue(value));
        });
        detail::addNamedMethod<Window>(c, "setHidesOnDeactivate:", [](Window& window, Object* value) {
            window.setHidesOnDeactivate(interface::boolValue(value));
        });
        detail::addNamedMethod<Window>(c, "setExcludedFromWindowsMenu:", [](Window& window, Object* value) {
            window.setExcludedFromWindowsMenu(interface::boolValue(value));
        });
        detail::addNamedMethod<Window>(
            c, "setDelegate:", [](Window& window, Object* value) { window.setDelegate(value); });
        detail::addNamedMethod<Window>(c, "setContentView:", [](Window& window, Object* value) {
            auto* view = dynamic_cast<View*>(value);
            // A null value passes this test and clears the content view; an object of the wrong
            // type raises instead of being taken for null.
            if (value && !view)
                raise(InvalidArgumentException, "A content view must be a view, not %s", value->className());
            window.setContentView(view);
        });
        detail::addNamedMethod<Window>(c, "setInitialFirstResponder:", [](Window& window, Object* value) {
            auto* responder = dynamic_cast<Responder*>(value);
            if (value && !responder)
                raise(InvalidArgumentException, "A first responder must be a responder, not %s",
                    value->className());
            window.makeFirstResponder(responder);
        });
        // Actions that menus send to windows.
        detail::addNamedMethod<Window>(
            c, "orderFront:", [](Window& window, Object* sender) { window.orderFront(sender); });
        detail::addNamedMethod<Window>(
            c, "orderOut:", [](Window& window, Object* sender) { window.orderOut(sender); });
        detail::addNamedMethod<Window>(c, "makeKeyAndOrderFront:", [](Window& window, Object* sender) {
            window.makeKeyAndOrderFront(sender);
        });
        detail::addNamedMethod<Window>(
            c, "performClose:", [](Window& window, Object* sender) { window.performClose(sender); });
        return c;
    }();
    return defined;
}

Window::Window()
{
    // Registration comes first because it gives the window the number by which the server and the
    // application look it up.
    m_windowNumber = Application::shared().registerWindow(*this);
    m_contentView = pf::make<View>();
    m_contentView->setWindow(this);
    // Ends the responder chain of the content view at the window.
    m_contentView->setNextResponder(this);
}

Window::~Window()
{
    // The content view may be held elsewhere and outlive the window, so its pointer back must be
    // cleared.
    if (m_contentView)
        m_contentView->setWindow(nullptr);
    // The window leaves the screen while its number is still registered; unregistering first would
    // leave the server's list with a number that leads to no window.
    WindowServer::shared().orderWindow(*this, WindowOrderingMode::Out, 0);
    WindowServer::shared().windowDestroyed(*this);
    Application::shared().unregisterWindow(m_windowNumber);
    editedWindows().erase(m_windowNumber);
}

Ref<Window> Window::make(const Rect& contentRect, unsigned styleMask, BackingStoreType backing, bool defer)
{
    Ref<Window> window = pf::make<Window>();
    window->initialize(contentRect, styleMask, backing, defer);
    return window;
}

// The content rectangle is used as the frame unchanged, so a window's frame and its content area
// are the same size here.
void Window::initialize(const Rect& contentRect, unsigned styleMask, BackingStoreType backing, bool)
{
    m_styleMask = styleMask;
    m_backingType = backing;
    // The backing store is made on first use whether or not creation is deferred.
    setFrame(contentRect);
}

void Window::setTitle(std::string title)
{
    m_title = std::move(title);
    WindowServer::shared().windowTitleChanged(*this);
}

bool isDocumentEdited(const Window& window)
{
    return editedWindows().contains(window.windowNumber());
}

void setDocumentEdited(Window& window, bool flag)
{
    // Setting the flag to the value it has does nothing, which spares the server a needless title
    // update.
    if (flag == isDocumentEdited(window))
        return;
    if (flag)
        editedWindows().insert(window.windowNumber());
    else
        editedWindows().erase(window.windowNumber());
    WindowServer::shared().windowTitleChanged(window);
}

void Window::setDelegate(Object* delegate)
{
    m_delegate = delegate;
}

WindowDelegate* Window::delegateInterface() const
{
    // A delegate that does not implement WindowDelegate gives null here, and callers then go on as
    // if there were no delegate.
    return dynamic_cast<WindowDelegate*>(m_delegate.get());
}

// Observers hear of the event before the delegate does. The delegate is read after they have run,
// so if one of them replaces it, the new one is called. The strong reference keeps it alive even
// if its own method drops the last other reference. A name that matches none of the cases reaches
// the observers alone.
void Window::post(std::string_view name)
{
    Ref<Notification> notification = Notification::make(std::string(name), this);
    NotificationCenter::defaultCenter().postNotification(*notification);
    Ref<Object> keep = m_delegate.strong();
    WindowDelegate* delegate = delegateInterface();
    if (!delegate)
        return;
    if (name == WindowDidBecomeKeyNotification)
        delegate->windowDidBecomeKey(*notification);
    else if (name == WindowDidResignKeyNotification)
        delegate->windowDidResignKey(*notification);
    else if (name == WindowDidBecomeMainNotification)
        delegate->windowDidBecomeMain(*notification);
    else if (name == WindowDidResignMainNotification)
        delegate->windowDidResignMain(*notification);
    else if (name == WindowWillCloseNotification)
        delegate->windowWillClose(*notification);
    else if (name == WindowDidResizeNotification)
        delegate->windowDidResize(*notification);
    else if (name == WindowDidMoveNotification)
        delegate->windowDidMove(*notification);
}

// Frame

void Window::setFrame(const Rect& frame, bool display)
{
    Rect old = m_frame;
    // The new frame is stored before frameDidChange runs, because that method compares the old
    // frame with m_frame and its callbacks read the current one.
    m_frame = frame;
    if (old != frame)
        frameDidChange(old);
    if (display)
        this->display();
}

void Window::setFrameOrigin(Point origin)
{
    setFrame({origin, m_frame.size});
}

void Window::setContentSize(Size size)
{
    setFrame({m_frame.origin, size});
}

void Window::frameDidChange(const Rect& old)
{
    // The notifications below can lead to the last outside reference being dropped; without this
    // one the rest of the method could run on a destroyed window.
    Ref<Window> protect{*this};
    if (old.size != m_frame.size) {
        // The store has the pixel size of the old frame, so it is dropped here and graphicsContext
        // makes a new one on demand. The cached image goes too, as it shows content from before
        // the resize. A plain move keeps both.
        m_backingStore = nullptr;
        m_cachedImage = nullptr;
        if (m_contentView) {
            m_contentView->setFrameSize(m_frame.size);
            m_contentView->setNeedsDisplay(true);
        }
    }
    WindowServer::shared().windowFrameChanged(*this);
    // The frame is saved before the notifications go out, so observers find the saved frame up to
    // date.
    if (!m_frameAutosaveName.empty())
        saveFrameUsingName(m_frameAutosaveName);
    if (old.size != m_frame.size)
        post(WindowDidResizeNotification);
    if (old.origin != m_frame.origin)
        post(WindowDidMoveNotification);
}

void Window::center()
{
    Rect screen = WindowServer::shared().screenFrame();
    // Rounding down keeps the origin on whole coordinates: a window 301 wide on a screen 1024 wide
    // at x 0 gives 512 - 150.5 = 361.5, so 361.
    setFrameOrigin({std::floor(screen.midX() - m_frame.size.width / 2),
        std::floor(screen.midY() - m_frame.size.height / 2)});
}

void Window::setContentView(View* view)
{
    if (m_contentView.get() == view)
        return;
    Ref<Window> protect{*this};
    // The local reference keeps the old view alive while its links to the window are cut, after
    // m_contentView has let go of it.
    if (Ref<View> old = m_contentView) {
        m_contentView = nullptr;
        old->setWindow(nullptr);
        old->setNextResponder(nullptr);
    }
    if (view) {
        // Taking the view out of its superview may drop the last other reference to it, so this
        // one is taken first.
        Ref<View> added{*view};
        added->removeFromSuperview();
        // The content view fills the window: its origin is zero in base coordinates, and its size
        // is kept equal to the frame's by frameDidChange.
        added->setFrame({ZeroPoint, m_frame.size});
        added->setWindow(this);
        added->setNextResponder(this);
        m_contentView = added;
        added->setNeedsDisplay(true);
    }
}

// First responder

Responder* Window::firstResponder() const
{
    // An empty m_firstResponder means that the window itself is first responder, so the result is
    // not null and callers may dereference it.
    Responder* responder = m_firstResponder.get();
    return responder ? responder : const_cast<Window*>(this);
}

// Moves the keys from the current responder to another in three steps: the current one must agree
// to resign, the window takes over, and then the candidate must accept. Null or the window itself
// ends after the second step with success. The local references keep both responders alive through
// their own callbacks.
bool Window::makeFirstResponder(Responder* responder)
{
    Ref<Responder> current{*firstResponder()};
    if (responder == current.get())
        return true;
    // Only what is in the window takes its keys: a field editor taken off its field never does.
    if (auto* view = dynamic_cast<View*>(responder); view && view->window() != this)
        return false;
    Ref<Window> protect{*this};
    // The window is not asked to resign when it is itself first responder. A refusal by another
    // responder leaves everything as it was.
    if (current.get() != this && !current->resignFirstResponder())
        return false;
    // Cleared before the candidate is asked, so if it refuses, the window is left as first
    // responder, not the one that has already resigned.
    m_firstResponder = nullptr;
    if (!responder || responder == this)
        return true;
    Ref<Responder> candidate{*responder};
    if (!candidate->becomeFirstResponder())
        return false;
    m_firstResponder = candidate.get();
    return true;
}

// Key and main

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow() == this;
}

bool Window::isMainWindow() const
{
    return Application::shared().mainWindow() == this;
}

void Window::makeKeyWindow()
{
    if (canBecomeKeyWindow())
        Application::shared().windowBecameKey(this);
}

void Window::makeMainWindow()
{
    if (canBecomeMainWindow())
        Application::shared().windowBecameMain(this);
}

void Window::makeKeyAndOrderFront(Object* sender)
{
    // Ordering comes before the key and main changes, so the window is normally on screen by the
    // time the application hears that it became key.
    orderFront(sender);
    makeKeyWindow();
    makeMainWindow();
}

void Window::becomeKeyWindow()
{
    post(WindowDidBecomeKeyNotification);
}

void Window::resignKeyWindow()
{
    post(WindowDidResignKeyNotification);
}

void Window::becomeMainWindow()
{
    post(WindowDidBecomeMainNotification);
}

void Window::resignMainWindow()
{
    post(WindowDidResignMainNotification);
}

// Ordering

void Window::orderFront(Object*)
{
    orderWindow(WindowOrderingMode::Above, 0);
}

void Window::orderBack(Object*)
{
    orderWindow(WindowOrderingMode::Below, 0);
}

void Window::orderOut(Object*)
{
    orderWindow(WindowOrderingMode::Out, 0);
}

Window* Window::nextMainWindow() const
{
    for (int number : WindowServer::shared().windowList()) {
        Window* window = Application::shared().windowWithNumber(number);
        // Takes the first window in the server's list that is visible, has a title bar and can
        // become main; this window is left out even if it is still listed.
        if (window && window != this && window->isVisible() && (window->styleMask() & windowstyle::Titled)
            && window->canBecomeMainWindow())
            return window;
    }
    return nullptr;
}

// Both ways of ordering tell the application as well as the server. Ordering out also gives up the
// key and main roles: key passes to no window, while main passes to the next one that can take it,
// or to none.
void Window::orderWindow(WindowOrderingMode mode, int relativeTo)
{
    Ref<Window> protect{*this};
    Application& application = Application::shared();
    if (mode == WindowOrderingMode::Out) {
        // The window is off the screen before the roles are passed on, so whatever reacts to those
        // changes already sees it as not visible.
        WindowServer::shared().orderWindow(*this, mode, 0);
        application.windowOrderedOut(*this);
        if (isKeyWindow())
            application.windowBecameKey(nullptr);
        if (isMainWindow())
            application.windowBecameMain(nextMainWindow());
        return;
    }
    // The application is told even while it is hidden; the server is then not asked, so the window
    // stays off the screen.
    application.windowOrderedIn(*this);
    if (application.isHidden())
        return;
    // Read before the server acts, since afterwards the window would count as visible in either
    // case. A redraw is asked for when the window comes on screen, not when it merely changes
    // place.
    bool wasVisible = isVisible();
    WindowServer::shared().orderWindow(*this, mode, relativeTo);
    if (!wasVisible && m_contentView)
        m_contentView->setNeedsDisplay(true);
}

bool Window::isVisible() const
{
    return WindowServer::shared().isOnScreen(m_windowNumber);
}

void Window::setLevel(int level)
{
    m_level = level;
    // A window on screen moves to the front of its new level at once; one that is off screen takes
    // its place by the new level when next ordered in.
    if (isVisible())
        WindowServer::shared().orderWindow(*this, WindowOrderingMode::Above, 0);
}

// Asks the delegate first and stops if it says no. A direct call to close skips that question.
void Window::performClose(Object*)
{
    Ref<Window> protect{*this};
    Ref<Object> keep = m_delegate.strong();
    if (WindowDelegate* delegate = delegateInterface(); delegate && !delegate->windowShouldClose(*this))
        return;
    close();
}

void Window::close()
{
    Ref<Window> protect{*this};
    // Posted while the window is still in its place, so observers and the delegate can read its
    // state before it leaves the screen.
    post(WindowWillCloseNotification);
    orderOut(nullptr);
}

// Events

void Window::sendEvent(Event& event)
{
    Ref<Window> protect{*this};
    // Done before dispatch, so whatever handles this event works with current cursor rectangles.
    resetCursorRects();
    switch (event.type()) {
    case EventType::LeftMouseDown: {
        Application& application = Application::shared();
        // The result is dropped on purpose: taking it here clears a request left from earlier, so
        // the test after mouseDown reflects this click alone.
        application.takeWindowOrderingPrevented();
        // Holds the view through the calls below, any of which may take it out of the window.
        Ref<View> view = m_contentView ? m_contentView->hitTest(event.locationInWindow()) : nullptr;
        // A click in a window that is not key first brings the window forward and makes it key and
        // main; the view gets the click as well if it accepts a first mouse. In a window that is
        // already key, the click goes straight to the view.
        if (!isKeyWindow()) {
            // A view that may start a drag can ask to delay the ordering. The window then comes
            // forward after mouseDown, unless the view prevented ordering meanwhile.
            bool delay = view && view->shouldDelayWindowOrderingForEvent(event);
            if (!delay)
                orderFront(nullptr);
            auto* panel = dynamic_cast<Panel*>(this);
            // An ordinary window needs no reason to become key. A panel set to become key only if
            // needed does so when the view under the pointer asks for it.
            bool needed
                = !panel || !panel->becomesKeyOnlyIfNeeded() || (view && view->needsPanelToBecomeKey());
            if (needed) {
                makeKeyWindow();
                makeMainWindow();
            }
            bool deliver = view && view->acceptsFirstMouse(&event);
            if (deliver) {
                // The answer of makeFirstResponder is ignored: the view gets the mouse down even
                // if the current responder will not resign.
                if (view.get() != firstResponder() && view->acceptsFirstResponder())
                    makeFirstResponder(view.get());
                // Set before mouseDown runs, so that viewWillLeaveWindow can clear it if the
                // handler removes the view; set afterwards, it would bring back a view that has
                // left.
                m_mouseDownView = view.get();
                view->mouseDown(event);
            }
            if (delay && !application.takeWindowOrderingPrevented())
                orderFront(nullptr);
            return;
        }
        if (!view)
            return;
        if (view.get() != firstResponder() && view->acceptsFirstResponder())
            makeFirstResponder(view.get());
        m_mouseDownView = view.get();
        view->mouseDown(event);
        return;
    }
    case EventType::LeftMouseUp:
    case EventType::LeftMouseDragged: {
        // Drags and the mouse up follow the view that took the mouse down, even when the pointer
        // has left its area. If there is none, the view under the pointer gets them.
        Ref<View> view = m_mouseDownView.strong();
        if (!view && m_contentView)
            view = m_contentView->hitTest(event.locationInWindow());
        if (!view)
            return;
        if (event.type() == EventType::LeftMouseUp) {
            // Cleared before the call, so a mouse down handled inside mouseUp can set a new view
            // without its being wiped out on return.
            m_mouseDownView = nullptr;
            view->mouseUp(event);
        } else {
            view->mouseDragged(event);
        }
        return;
    }
    case EventType::RightMouseDown:
    case EventType::RightMouseUp: {
        // Right clicks go by the pointer alone: they change neither the first responder nor the
        // key window, and the up event need not reach the view that got the down.
        Ref<View> view = m_contentView ? m_contentView->hitTest(event.locationInWindow()) : nullptr;
        if (view && event.type() == EventType::RightMouseDown)
            view->rightMouseDown(event);
        else if (view)
            view->rightMouseUp(event);
        return;
    }
    case EventType::MouseMoved:
        // The temporary reference lasts until the end of the statement, so the responder survives
        // its own handler; the key events below do the same.
        if (m_acceptsMouseMovedEvents)
            Ref<Responder>(*firstResponder())->mouseMoved(event);
        return;
    case EventType::KeyDown:
        Ref<Responder>(*firstResponder())->keyDown(event);
        return;
    case EventType::KeyUp:
        Ref<Responder>(*firstResponder())->keyUp(event);
        return;
    case EventType::FlagsChanged:
        Ref<Responder>(*firstResponder())->flagsChanged(event);
        return;
    default:
        return;
    }
}

bool Window::performKeyEquivalent(Event& event)
{
    Ref<View> content = m_contentView;
    return content && content->performKeyEquivalent(event);
}

Ref<Event> Window::nextEvent(EventMask mask)
{
    // Waits without a time limit, in event tracking mode, and takes the event off the queue.
    return Application::shared().nextEvent(
        mask, Application::DistantFuture, RunLoopMode::EventTracking, true);
}

Ref<Event> Window::nextEvent(EventMask mask, double until, RunLoopMode mode, bool dequeue)
{
    return Application::shared().nextEvent(mask, until, mode, dequeue);
}

Event* Window::currentEvent() const
{
    return Application::shared().currentEvent();
}

void Window::postEvent(Event& event, bool atStart)
{
    Application::shared().postEvent(event, atStart);
}

Point Window::mouseLocationOutsideOfEventStream() const
{
    return convertScreenToBase(Application::shared().mouseLocation());
}

// Display and flushing

void Window::display()
{
    Ref<Window> protect{*this};
    // Cleared before drawing, so a request for display made while the views draw is not wiped out.
    m_viewsNeedDisplay = false;
    if (m_contentView)
        m_contentView->display();
}

void Window::displayIfNeeded()
{
    Ref<Window> protect{*this};
    m_viewsNeedDisplay = false;
    if (m_contentView)
        m_contentView->displayIfNeeded();
}

void Window::enableFlushWindow()
{
    // An enable without a matching disable is ignored, so the count cannot go below zero. Reaching
    // zero does not flush by itself; flushWindowIfNeeded does what was put off.
    if (m_flushDisabled > 0)
        --m_flushDisabled;
}

void Window::flushWindow()
{
    // While flushing is disabled, requests are merged into one flag, so ten calls lead to a single
    // flush later.
    if (m_flushDisabled > 0) {
        m_needsFlush = true;
        return;
    }
    m_needsFlush = false;
    ++m_flushCount;
    // The store finishes its drawing before the server is told to show it. A window that has not
    // drawn yet has no store.
    if (m_backingStore)
        m_backingStore->flush();
    WindowServer::shared().flush(*this);
}

void Window::flushWindowIfNeeded()
{
    if (m_needsFlush && m_flushDisabled == 0)
        flushWindow();
}

// Makes the backing store on first use and again after a resize has dropped it. A size of 200.5 by
// 0 gives 201 by 1 pixels. Do not keep the returned reference across a change of size, since
// frameDidChange lets go of the store.
GraphicsContext& Window::graphicsContext()
{
    if (!m_backingStore)
        m_backingStore = WindowServer::shared().makeBackingStore(
            *this, pixels(m_frame.size.width), pixels(m_frame.size.height));
    return *m_backingStore;
}

void Window::cacheImageInRect(const Rect& rect)
{
    // Whole coordinates make the copied area line up with the pixels of the backing store.
    Rect area = integralRect(rect);
    if (isEmptyRect(area)) {
        discardCachedImage();
        return;
    }
    GraphicsContext& backing = graphicsContext();
    // There is one cached image per window, so a new one replaces the last.
    m_cachedImage
        = WindowServer::shared().makeBackingStore(*this, pixels(area.size.width), pixels(area.size.height));
    // The rounded area is kept, not the one passed in, so that restoring puts the image back
    // exactly where it came from.
    m_cachedRect = area;
    // Base coordinates, whatever view has the focus.
    backing.gsave();
    backing.initmatrix();
    m_cachedImage->composite(area, backing, ZeroPoint, CompositingOperation::Copy);
    backing.grestore();
}

void Window::restoreCachedImage()
{
    if (!m_cachedImage)
        return;
    GraphicsContext& backing = graphicsContext();
    backing.gsave();
    backing.initmatrix();
    // Drawing can be in progress with a view's clip set; without this reset, parts of the image
    // outside that clip would not be restored.
    backing.initclip();
    backing.composite(
        {ZeroPoint, m_cachedRect.size}, *m_cachedImage, m_cachedRect.origin, CompositingOperation::Copy);
    backing.grestore();
    // The pixels change in the store alone; they reach the screen at the next flush. The image is
    // kept, so it can be restored again.
    m_needsFlush = true;
}

void Window::discardCachedImage()
{
    m_cachedImage = nullptr;
    m_cachedRect = ZeroRect;
}

// Field editor

std::function<Ref<View>()> Window::setFieldEditorFactory(std::function<Ref<View>()> factory)
{
    // Returns the factory that was set before, so a caller can put it back later.
    return std::exchange(fieldEditorFactory(), std::move(factory));
}

View* Window::fieldEditor(bool createFlag, Object* client)
{
    // The delegate's editor comes first, even when createFlag is false. The window's own is made
    // at most once, on the first request with createFlag set, and is shared by later clients;
    // without a factory the result is null.
    Ref<Object> keep = m_delegate.strong();
    if (WindowDelegate* delegate = delegateInterface()) {
        if (View* editor = delegate->windowWillReturnFieldEditor(*this, client))
            return editor;
    }
    if (!m_fieldEditor && createFlag && fieldEditorFactory())
        m_fieldEditor = fieldEditorFactory()();
    return m_fieldEditor.get();
}

void Window::endEditingFor(Object* client)
{
    // The editor in use may be the window's own or the one its delegate hands out.
    Ref<View> editors[2] = {m_fieldEditor, nullptr};
    Ref<Object> keep = m_delegate.strong();
    if (WindowDelegate* delegate = delegateInterface())
        editors[1] = delegate->windowWillReturnFieldEditor(*this, client);
    for (const Ref<View>& editor : editors) {
        // Comparing addresses tells whether this is the second slot: if the delegate handed out
        // the window's own editor, it is not ended twice.
        if (!editor || (&editor == &editors[1] && editor == editors[0]))
            continue;
        if (firstResponder() == editor.get()) {
            // The answer is ignored, so editing ends even if the editor refuses to resign.
            editor->resignFirstResponder();
            // What the ending chose to answer next stays first responder.
            if (firstResponder() == editor.get())
                m_firstResponder = nullptr;
        }
        // The editor may have been removed or moved to another window by the callbacks above, in
        // which case it is left where it is.
        if (editor->window() == this)
            editor->removeFromSuperview();
    }
}

// Cursor rectangles

void Window::invalidateCursorRectsForView(View& view)
{
    // Counts each request, even one for a view already listed; the list itself holds a view once,
    // so its rectangles are rebuilt once.
    ++m_cursorInvalidations;
    for (auto& invalid : m_invalidCursorViews) {
        if (invalid.get() == &view)
            return;
    }
    m_invalidCursorViews.emplace_back(&view);
}

void Window::resetCursorRects()
{
    // The list is moved out first, so a view that is invalidated while the loop runs goes into a
    // fresh list for the next pass and does not disturb this one. The clear is needed because a
    // moved-from vector may hold anything.
    auto invalid = std::move(m_invalidCursorViews);
    m_invalidCursorViews.clear();
    for (auto& weak : invalid) {
        Ref<View> view = weak.strong();
        if (!view || view->window() != this)
            continue;
        // Old rectangles go before the view adds its new ones; otherwise they would pile up with
        // each reset.
        removeCursorRects(*view);
        view->resetCursorRects();
    }
}

void Window::addCursorRect(View& view, const Rect& inBase, Cursor& cursor)
{
    m_cursorRects.push_back({Weak<View>(&view), inBase, Ref<Cursor>(cursor)});
}

void Window::removeCursorRects(View& view)
{
    // Rectangles whose view no longer exists are swept out at the same time.
    std::erase_if(m_cursorRects, [&](const CursorRect& r) { return !r.view || r.view.get() == &view; });
}

Cursor* Window::cursorAt(Point point) const
{
    // Searched from the last added to the first, so where rectangles overlap, the one added later
    // wins.
    for (auto it = m_cursorRects.rbegin(); it != m_cursorRects.rend(); ++it) {
        if (it->view && pointInRect(point, it->rect))
            return it->cursor.get();
    }
    return nullptr;
}

// Drops what the window holds for a view and those inside it before they leave. The first
// responder falls back to the window without being asked to resign, and the mouse view is
// forgotten, so later drags do not reach a view that is gone.
void Window::viewWillLeaveWindow(View& view)
{
    if (auto* responder = dynamic_cast<View*>(m_firstResponder.get());
        responder && responder->isDescendantOf(view))
        m_firstResponder = nullptr;
    if (View* down = m_mouseDownView.get(); down && down->isDescendantOf(view))
        m_mouseDownView = nullptr;
    std::erase_if(
        m_cursorRects, [&](const CursorRect& r) { return !r.view || r.view->isDescendantOf(view); });
}

// Panel

Class& Panel::classObject()
{
    static Class& defined = []() -> Class& {
        // Window's class is the superclass, so the names defined there need no second definition
        // here.
        Class& c
            = Class::define("Panel", &Window::classObject(), [] { return Ref<Object>(pf::make<Panel>()); });
        detail::addNamedMethod<Panel>(c, "setBecomesKeyOnlyIfNeeded:", [](Panel& panel, Object* value) {
            panel.setBecomesKeyOnlyIfNeeded(interface::boolValue(value));
        });
        detail::addNamedMethod<Panel>(c, "setFloatingPanel:", [](Panel& panel, Object* value) {
            panel.setFloatingPanel(interface::boolValue(value));
        });
        return c;
    }();
    return defined;
}

Panel::Panel()
{
    // Panels hide when the application is not active unless told otherwise; plain windows do not
    // get this setting here.
    setHidesOnDeactivate(true);
}

Ref<Panel> Panel::make(const Rect& contentRect, unsigned styleMask, BackingStoreType backing, bool defer)
{
    // Creates a Panel and then runs the set-up shared with Window::make, so the panel's own
    // defaults are in place before its frame is set.
    Ref<Panel> panel = pf::make<Panel>();
    panel->initialize(contentRect, styleMask, backing, defer);
    return panel;
}

} // namespace pf
