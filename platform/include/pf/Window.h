#pragma once

#include <functional>
#include <pf/Event.h>
#include <pf/Geometry.h>
#include <pf/Responder.h>
#include <pf/RunLoop.h>
#include <pf/WindowTypes.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Cursor;
class GraphicsContext;
class Notification;
class View;

// The window's notifications, posted on the default centre with the window as object.
inline constexpr std::string_view WindowDidBecomeKeyNotification = "NSWindowDidBecomeKeyNotification";
inline constexpr std::string_view WindowDidResignKeyNotification = "NSWindowDidResignKeyNotification";
inline constexpr std::string_view WindowDidBecomeMainNotification = "NSWindowDidBecomeMainNotification";
inline constexpr std::string_view WindowDidResignMainNotification = "NSWindowDidResignMainNotification";
inline constexpr std::string_view WindowWillCloseNotification = "NSWindowWillCloseNotification";
inline constexpr std::string_view WindowDidResizeNotification = "NSWindowDidResizeNotification";
inline constexpr std::string_view WindowDidMoveNotification = "NSWindowDidMoveNotification";
inline constexpr std::string_view WindowDidExposeNotification = "NSWindowDidExposeNotification";

// What a window delegate may answer. The delegate is any object; when it also derives from this
// interface the window calls these. Each default means "does not respond".
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual bool windowShouldClose(Window&) { return true; }
    virtual void windowWillClose(Notification&) { }
    virtual void windowDidBecomeKey(Notification&) { }
    virtual void windowDidResignKey(Notification&) { }
    virtual void windowDidBecomeMain(Notification&) { }
    virtual void windowDidResignMain(Notification&) { }
    virtual void windowDidResize(Notification&) { }
    virtual void windowDidMove(Notification&) { }
    // A field editor for the object, or null to let the window use its own.
    virtual View* windowWillReturnFieldEditor(Window&, Object* /*client*/) { return nullptr; }
};

// A window: a frame on the screen, a content view, a first responder, key and main status, and a
// backing store that its views draw into. Headless windows have no decorations, so the content
// rectangle is the frame; the window's base coordinates have their origin at the frame's lower
// left corner and y growing upward, one unit a pixel. A window that is never ordered onto the
// screen is an offscreen window; it draws all the same.
class Window : public Responder {
public:
    static Ref<Window> make(const Rect& contentRect, unsigned styleMask = windowstyle::Titled,
        BackingStoreType = BackingStoreType::Buffered, bool defer = false);

    PF_CLASS();

    int windowNumber() const { return m_windowNumber; }
    unsigned styleMask() const { return m_styleMask; }
    BackingStoreType backingType() const { return m_backingType; }

    const std::string& title() const { return m_title; }
    void setTitle(std::string);

    Object* delegate() const { return m_delegate.get(); }
    void setDelegate(Object*);

    // Frame, in screen coordinates.
    const Rect& frame() const { return m_frame; }
    void setFrame(const Rect&, bool display = false);
    void setFrameOrigin(Point);
    void setContentSize(Size);
    // Places the window in the middle of the screen.
    void center();
    // The frame saved in the user defaults under the name ("NSWindow Frame <name>"). setFrameUsingName
    // answers whether a frame was found; once an autosave name is set, every change of frame is saved.
    bool setFrameUsingName(std::string_view name);
    void saveFrameUsingName(std::string_view name) const;
    void setFrameAutosaveName(std::string name);
    const std::string& frameAutosaveName() const { return m_frameAutosaveName; }
    Point convertBaseToScreen(Point p) const { return {p.x + m_frame.origin.x, p.y + m_frame.origin.y}; }
    Point convertScreenToBase(Point p) const { return {p.x - m_frame.origin.x, p.y - m_frame.origin.y}; }

    View* contentView() const { return m_contentView.get(); }
    // The view fills the window; the previous content view leaves it.
    void setContentView(View*);

    // First responder: the window itself when no view is.
    Responder* firstResponder() const;
    // Asks the current first responder to resign and the new one to become first responder; when
    // the new one refuses, the window becomes first responder and the answer is false. A view that is
    // not in the window is refused, and nothing changes. Null makes the window first responder.
    bool makeFirstResponder(Responder*);

    // Key and main status.
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual bool canBecomeKeyWindow() const { return true; }
    virtual bool canBecomeMainWindow() const { return true; }
    void makeKeyWindow();
    void makeMainWindow();
    void makeKeyAndOrderFront(Object* sender);
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();
    virtual void becomeMainWindow();
    virtual void resignMainWindow();

    // Ordering on the screen.
    void orderFront(Object* sender);
    void orderBack(Object* sender);
    // Ordered out, the main window hands its part to the frontmost other titled window on the screen
    // that can be main.
    void orderOut(Object* sender);
    void orderWindow(WindowOrderingMode, int relativeTo);
    bool isVisible() const;
    int level() const { return m_level; }
    void setLevel(int);
    // Asks the delegate whether to close, then closes.
    void performClose(Object* sender);
    // Posts the will-close notification and orders the window out.
    void close();
    bool isReleasedWhenClosed() const { return m_releasedWhenClosed; }
    void setReleasedWhenClosed(bool flag) { m_releasedWhenClosed = flag; }
    bool hidesOnDeactivate() const { return m_hidesOnDeactivate; }
    void setHidesOnDeactivate(bool flag) { m_hidesOnDeactivate = flag; }
    bool isExcludedFromWindowsMenu() const { return m_excludedFromWindowsMenu; }
    void setExcludedFromWindowsMenu(bool flag) { m_excludedFromWindowsMenu = flag; }

    // Events.
    virtual void sendEvent(Event&);
    // Offers the key equivalent to the content view.
    bool performKeyEquivalent(Event&) override;
    // The window's modal loops: the next event of the mask, in the event-tracking mode.
    Ref<Event> nextEvent(EventMask);
    Ref<Event> nextEvent(EventMask, double until, RunLoopMode, bool dequeue);
    Event* currentEvent() const;
    void postEvent(Event&, bool atStart);
    // The pointer in the window's base coordinates.
    Point mouseLocationOutsideOfEventStream() const;
    bool acceptsMouseMovedEvents() const { return m_acceptsMouseMovedEvents; }
    void setAcceptsMouseMovedEvents(bool flag) { m_acceptsMouseMovedEvents = flag; }

    // Display. With autodisplay the application displays the window after each event.
    void display();
    void displayIfNeeded();
    bool viewsNeedDisplay() const { return m_viewsNeedDisplay; }
    void setViewsNeedDisplay(bool flag) { m_viewsNeedDisplay = flag; }
    bool isAutodisplay() const { return m_autodisplay; }
    void setAutodisplay(bool flag) { m_autodisplay = flag; }
    void useOptimizedDrawing(bool flag) { m_optimizedDrawing = flag; }
    bool usesOptimizedDrawing() const { return m_optimizedDrawing; }
    // The grey the window's background is painted with where no opaque view draws.
    float backgroundGray() const { return m_backgroundGray; }
    void setBackgroundGray(float gray) { m_backgroundGray = gray; }

    // Flushing. Disabling nests; a flush asked for while disabled happens at flushWindowIfNeeded once
    // every disable is matched.
    void disableFlushWindow() { ++m_flushDisabled; }
    void enableFlushWindow();
    bool isFlushWindowDisabled() const { return m_flushDisabled > 0; }
    void flushWindow();
    void flushWindowIfNeeded();
    // How many flushes reached the screen.
    int flushCount() const { return m_flushCount; }

    // The deepest depth windows are made with; headless windows hold 24-bit colour (and alpha).
    static WindowDepth defaultDepthLimit() { return WindowDepth::TwentyFourBitRGB; }

    // The backing store: the context the window's views draw into (its graphics state), made on
    // first use. It is as large as the frame, in whole pixels.
    GraphicsContext& graphicsContext();
    GraphicsContext& gState() { return graphicsContext(); }
    // Writes the backing store as a PNG file; raises when it cannot.
    void writePNG(const std::string& path);

    // A copy of the backing store under a rectangle (base coordinates), for temporary drawing:
    // restoring puts it back, discarding forgets it.
    void cacheImageInRect(const Rect&);
    void restoreCachedImage();
    void discardCachedImage();
    bool hasCachedImage() const { return static_cast<bool>(m_cachedImage); }

    // The field editor: the delegate's for the object, else the window's own, made when asked to.
    View* fieldEditor(bool createFlag, Object* client);
    // Makes the window's field editors; part of the text system installs it. Answers the factory it
    // replaces.
    static std::function<Ref<View>()> setFieldEditorFactory(std::function<Ref<View>()>);
    // Ends the field editor's editing, the window's own or the one its delegate hands out for the
    // client: it resigns first responder even if it refuses, the window becomes first responder
    // (unless the editor's ending made another one) and the editor leaves the view hierarchy.
    void endEditingFor(Object* client);

    // Cursor rectangles, kept per view. Invalidating a view's rectangles makes the window ask it
    // again (resetCursorRects) before it handles the next event.
    void invalidateCursorRectsForView(View&);
    void resetCursorRects();
    int cursorRectInvalidationCount() const { return m_cursorInvalidations; }
    struct CursorRect {
        Weak<View> view;
        Rect rect; // base coordinates
        Ref<Cursor> cursor;
    };
    const std::vector<CursorRect>& cursorRects() const { return m_cursorRects; }
    // The cursor of the frontmost rectangle holding the point (base coordinates), or null.
    Cursor* cursorAt(Point) const;

    ~Window() override;

protected:
    Window();
    void initialize(const Rect& contentRect, unsigned styleMask, BackingStoreType, bool defer);

private:
    Window* nextMainWindow() const;
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class View;
    friend class Application;

    WindowDelegate* delegateInterface() const;
    void post(std::string_view name);
    void frameDidChange(const Rect& old);
    void didOrderOut();
    void addCursorRect(View&, const Rect& inBase, Cursor&);
    void removeCursorRects(View&);
    void viewWillLeaveWindow(View&);

    int m_windowNumber{0};
    unsigned m_styleMask{windowstyle::Titled};
    BackingStoreType m_backingType{BackingStoreType::Buffered};
    std::string m_title;
    Weak<Object> m_delegate;
    Rect m_frame;
    std::string m_frameAutosaveName;
    Ref<View> m_contentView;
    Weak<Responder> m_firstResponder;
    Weak<View> m_mouseDownView;
    int m_level{windowlevel::Normal};
    bool m_releasedWhenClosed{true};
    bool m_hidesOnDeactivate{false};
    bool m_excludedFromWindowsMenu{false};
    bool m_acceptsMouseMovedEvents{false};
    bool m_viewsNeedDisplay{false};
    bool m_autodisplay{true};
    bool m_optimizedDrawing{false};
    float m_backgroundGray{2.0f / 3.0f};
    int m_flushDisabled{0};
    bool m_needsFlush{false};
    int m_flushCount{0};
    Ref<GraphicsContext> m_backingStore;
    Ref<GraphicsContext> m_cachedImage;
    Rect m_cachedRect;
    Ref<View> m_fieldEditor;
    std::vector<CursorRect> m_cursorRects;
    std::vector<Weak<View>> m_invalidCursorViews;
    int m_cursorInvalidations{0};
};

// The depth that best holds pixels of the colour space (by its name, such as
// "NSCalibratedWhiteColorSpace"), bits per sample and bits per pixel; `exactMatch`, when given, tells
// whether the depth holds them without loss. Grey spaces get grey depths, every other space colour.
WindowDepth bestDepth(std::string_view colorSpaceName, int bitsPerSample, int bitsPerPixel, bool planar,
    bool* exactMatch = nullptr);

// A panel: a window that never becomes main, can be made to become key only when a view needs it,
// and can float above normal windows. Panels hide when the application is deactivated.
class Panel : public Window {
public:
    static Ref<Panel> make(const Rect& contentRect, unsigned styleMask = windowstyle::Titled,
        BackingStoreType = BackingStoreType::Buffered, bool defer = false);

    PF_CLASS();

    bool canBecomeMainWindow() const override { return false; }
    bool becomesKeyOnlyIfNeeded() const { return m_becomesKeyOnlyIfNeeded; }
    void setBecomesKeyOnlyIfNeeded(bool flag) { m_becomesKeyOnlyIfNeeded = flag; }
    bool isFloatingPanel() const { return level() == windowlevel::Floating; }
    void setFloatingPanel(bool flag) { setLevel(flag ? windowlevel::Floating : windowlevel::Normal); }

protected:
    Panel();

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    bool m_becomesKeyOnlyIfNeeded{false};
};

} // namespace pf
