#include "GtkMenuBar.h"
#include "GtkSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <pf/Application.h>
#include <pf/CairoContext.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/DocumentEdited.h>
#include <pf/Dragging.h>
#include <pf/Event.h>
#include <pf/ExceptionReport.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Pasteboard.h>
#include <pf/ProcessInfo.h>
#include <pf/RunLoop.h>
#include <pf/Text.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <pfgtk/GtkDisplay.h>
#include <poll.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

// After pf's headers: Xlib's macros (None, Status, ...) must not reach them.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/x11/gdkx.h>
// Names of pf's ordering modes and drag operations.
#undef Above
#undef Below
#undef None
#endif

namespace pf::gtk {

namespace {

bool installed = false;

// Room kept above a window for the window manager's title when it is first placed, and below a
// cascading one for its border.
constexpr float TitleAllowance = 32;
constexpr float BorderAllowance = 8;
// How far each cascading window lies right of and below the one before.
constexpr float CascadeStep = 24;

// Modifier flags of a GDK state. The Super (logo) key is the Command key, Alt the Alternate key.
unsigned modifierFlags(GdkModifierType state)
{
    unsigned flags = 0;
    if (state & GDK_LOCK_MASK)
        flags |= modifier::AlphaShift;
    if (state & GDK_SHIFT_MASK)
        flags |= modifier::Shift;
    if (state & GDK_CONTROL_MASK)
        flags |= modifier::Control;
    if (state & GDK_ALT_MASK)
        flags |= modifier::Alternate;
    if (state & (GDK_SUPER_MASK | GDK_META_MASK))
        flags |= modifier::Command;
    return flags;
}

// The character a key that types none stands for, in the platform's function-key numbers; 0 when
// the key is not one of them.
char32_t functionKeyCharacter(guint keyval)
{
    switch (keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return key::UpArrow;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return key::DownArrow;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return key::LeftArrow;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return key::RightArrow;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return 0xF729;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return 0xF72B;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return 0xF72C;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return 0xF72D;
    default:
        break;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F35)
        return 0xF704 + (keyval - GDK_KEY_F1);
    return 0;
}

// The character of a key that types one without the input method: the editing keys, and letters
// typed with Control, which become control characters.
char32_t keyCharacter(guint keyval, unsigned flags)
{
    switch (keyval) {
    case GDK_KEY_Return:
        return key::Return;
    case GDK_KEY_KP_Enter:
        return key::Enter;
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
        return key::Tab;
    case GDK_KEY_ISO_Left_Tab:
        return key::BackTab;
    // The Delete key deletes as the back space key does.
    case GDK_KEY_BackSpace:
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return key::Delete;
    case GDK_KEY_Escape:
        return key::Escape;
    default:
        break;
    }
    char32_t c = gdk_keyval_to_unicode(keyval);
    if ((flags & modifier::Control) && !(flags & modifier::Command)
        && ((c >= U'@' && c <= U'_') || (c >= U'a' && c <= U'z')))
        return c & 0x1F;
    return c;
}

std::string utf8(char32_t c)
{
    char buffer[8];
    int length = g_unichar_to_utf8(static_cast<gunichar>(c), buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
}

double now()
{
    return RunLoop::current().now();
}

GdkDragAction gdkActions(DragOperation operations)
{
    unsigned actions = 0;
    if (operations & dragop::Copy)
        actions |= GDK_ACTION_COPY;
    if (operations & dragop::Generic)
        actions |= GDK_ACTION_MOVE;
    if (operations & dragop::Link)
        actions |= GDK_ACTION_LINK;
    return static_cast<GdkDragAction>(actions);
}

DragOperation dragOperations(GdkDragAction actions)
{
    DragOperation operations = dragop::None;
    if (actions & GDK_ACTION_COPY)
        operations |= dragop::Copy;
    if (actions & GDK_ACTION_MOVE)
        operations |= dragop::Generic;
    if (actions & GDK_ACTION_LINK)
        operations |= dragop::Link;
    return operations;
}

// The one action that stands for the operations: copying first, then moving, then linking.
GdkDragAction preferredAction(DragOperation operations)
{
    for (DragOperation one : {dragop::Copy, dragop::Generic, dragop::Link}) {
        if (operations & one)
            return gdkActions(one);
    }
    return static_cast<GdkDragAction>(0);
}

// The input method's marked text, shown in the text view that takes the keys, ahead of its commits,
// which are typed as keys. Both travel as key events, so they keep their order with the keys around
// them; the text view hands them to the application's input manager first.
class MarkedTextManager final : public InputManager {
public:
    // A key event that carries marked text (the whole of it, empty when it ends) or, with nothing, a
    // commit ending marked text.
    void posted(Event& event, std::optional<std::u16string> marked)
    {
        // Events that never reach a text view are forgotten after a while.
        if (m_pending.size() >= 64)
            m_pending.erase(m_pending.begin());
        m_pending.emplace_back(Ref<Event>(event), std::move(marked));
    }

    int processEvent(Event& event, View& from) override
    {
        auto found = std::find_if(m_pending.begin(), m_pending.end(),
            [&](const auto& pending) { return pending.first.get() == &event; });
        if (found == m_pending.end())
            return 0;
        std::optional<std::u16string> marked = std::move(found->second);
        m_pending.erase(found);
        auto* text = dynamic_cast<Text*>(&from);
        if (!text)
            return marked ? 1 : 0;
        bool marking = m_view.get() == text;
        if (!marking && !(marked && !marked->empty()))
            return marked ? 1 : 0;
        auto [start, end] = text->selection();
        std::size_t begin = marking ? m_from : static_cast<std::size_t>(start);
        std::size_t until = marking ? m_to : static_cast<std::size_t>(end);
        std::u16string shown = marked.value_or(std::u16string());
        text->imReplaceString(shown, begin, until, shown.empty() ? nullptr : &Color::lightGray());
        m_view = shown.empty() ? nullptr : text;
        m_from = begin;
        m_to = begin + shown.size();
        // A commit goes on to be typed where the marked text was.
        return marked ? 1 : 0;
    }

private:
    std::vector<std::pair<Ref<Event>, std::optional<std::u16string>>> m_pending;
    Weak<View> m_view;
    std::size_t m_from{0};
    std::size_t m_to{0};
};

class GtkWindowServer final : public WindowServer, public InputSource {
public:
    explicit GtkWindowServer(GdkDisplay* display)
        : m_display(display)
    {
#ifdef GDK_WINDOWING_X11
        if (GDK_IS_X11_DISPLAY(display))
            g_signal_connect(display, "xevent", G_CALLBACK(onXEvent), this);
#endif
        m_surfaceEvents = g_signal_lookup("event", GDK_TYPE_SURFACE);
        m_keysOfClosedMenus = g_signal_add_emission_hook(m_surfaceEvents, 0, onSurfaceEvent, this, nullptr);
    }

    ~GtkWindowServer() override
    {
        g_signal_remove_emission_hook(m_surfaceEvents, m_keysOfClosedMenus);
        for (auto& [number, surface] : m_surfaces)
            destroy(*surface);
        if (m_menuWindow) {
            g_signal_handlers_disconnect_by_data(m_menuWindow, this);
            gtk_window_destroy(GTK_WINDOW(m_menuWindow));
            g_object_unref(m_menuWindow);
        }
        g_clear_object(&m_inbound.drop);
    }

    Rect screenFrame() const override
    {
        GListModel* monitors = gdk_display_get_monitors(m_display);
        if (g_list_model_get_n_items(monitors) == 0)
            return makeRect(0, 0, 1280, 1024);
        auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
        GdkRectangle geometry;
        gdk_monitor_get_geometry(monitor, &geometry);
        g_object_unref(monitor);
        return makeRect(0, 0, static_cast<float>(geometry.width), static_cast<float>(geometry.height));
    }

    Ref<GraphicsContext> makeBackingStore(Window&, int width, int height) override
    {
        Ref<BitmapImageRep> pixels = BitmapImageRep::make(width, height, true);
        return CairoContext::forBitmap(*pixels);
    }

    void flush(Window& window) override
    {
        if (Surface* surface = find(window.windowNumber())) {
            gtk_widget_queue_draw(surface->area);
            detail::followScrollViews(surface->layer, window);
        }
    }

    void orderWindow(Window& window, WindowOrderingMode mode, int relativeTo) override
    {
        WindowServer::orderWindow(window, mode, relativeTo);
        if (mode == WindowOrderingMode::Out) {
            if (Surface* surface = find(window.windowNumber())) {
                if (detail::holdsTheKeys(GTK_WINDOW(surface->window)))
                    detail::handOverKeys(takerOfKeysAfter(window));
                gtk_widget_set_visible(surface->window, false);
                letGoOf(*surface);
            }
            return;
        }
        Surface& surface = surfaceFor(window);
        if (!gtk_widget_get_visible(surface.window)) {
            if (!surface.placed) {
                surface.placed = true;
                Rect placed = firstFrame(window, surface);
                if (placed != window.frame()) {
                    Ref<Window> keep{window};
                    window.setFrame(placed);
                }
                surface.landing = placed;
            }
            askPosition(surface, window.frame());
            gtk_widget_set_visible(surface.window, true);
            awaitWindowManager(surface);
            place(surface, window.frame());
        }
        restack(surface, mode, relativeTo);
        gtk_widget_queue_draw(surface.area);
    }

    // The window that takes the keys once the one leaving has gone: the key window, else the main
    // window (a panel's answer gives the keys back to the document it came over), where it shows.
    GtkWindow* takerOfKeysAfter(const Window& leaving)
    {
        Application& application = Application::shared();
        for (Window* next : {application.keyWindow(), application.mainWindow()}) {
            Surface* surface = next && next != &leaving ? find(next->windowNumber()) : nullptr;
            if (surface && gtk_widget_get_visible(surface->window))
                return GTK_WINDOW(surface->window);
        }
        return nullptr;
    }

    void windowTitleChanged(Window& window) override
    {
        if (Surface* surface = find(window.windowNumber()))
            gtk_window_set_title(GTK_WINDOW(surface->window), shownTitle(window).c_str());
    }

    void windowFrameChanged(Window& window) override
    {
        if (Surface* surface = find(window.windowNumber()); surface && !surface->following)
            place(*surface, window.frame());
    }

    void windowBecameKey(Window& window) override
    {
        Surface* surface = find(window.windowNumber());
        if (!surface || !gtk_widget_get_visible(surface->window))
            return;
        if (!gtk_window_is_active(GTK_WINDOW(surface->window)))
            gtk_window_present(GTK_WINDOW(surface->window));
        gtk_widget_grab_focus(surface->area);
        gtk_im_context_focus_in(surface->im);
    }

    void windowDestroyed(Window& window) override
    {
        m_closedByEscape.erase(window.windowNumber());
        auto found = m_surfaces.find(window.windowNumber());
        if (found == m_surfaces.end())
            return;
        std::unique_ptr<Surface> surface = std::move(found->second);
        m_surfaces.erase(found);
        destroy(*surface);
    }

    bool takeOverDrag(DraggingSession& session) override
    {
        Surface* surface = find(m_press.number);
        GdkSurface* native = surface ? gtk_native_get_surface(GTK_NATIVE(surface->window)) : nullptr;
        GdkDragAction actions = gdkActions(session.draggingSourceOperationMask());
        if (!native || !actions || m_outbound.drag)
            return false;
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(m_display));
        GdkContentProvider* content = detail::dragContent(*session.draggingPasteboard());
        GdkDrag* drag = gdk_drag_begin(native, pointer, content, actions, 0, 0);
        g_object_unref(content);
        if (!drag)
            return false;
        setDragIcon(drag, session);
        m_outbound = {Ref<DraggingSession>(session), drag, m_press.number};
        g_signal_connect(drag, "dnd-finished", G_CALLBACK(onDragEnded), this);
        g_signal_connect(drag, "cancel", G_CALLBACK(onDragCancelled), this);
        return true;
    }

    bool waitForInput(double limit) override
    {
        GMainContext* context = g_main_context_default();
        // What the last event changed shows in the menus before the person looks again. Validating
        // them may run the main context (a Paste item reads the clipboard): input handled there, or
        // anywhere since the last wait, is already queued and ends this wait at once.
        refreshMenuBars();
        dispatchReady(context);
        while (!m_handled && now() < limit) {
            bool timedOut = false;
            guint timeout = 0;
            if (!std::isinf(limit)) {
                auto milliseconds = static_cast<guint>(std::ceil(std::max(0.0, limit - now()) * 1000));
                timeout = g_timeout_add(
                    milliseconds,
                    [](gpointer flag) -> gboolean {
                        *static_cast<bool*>(flag) = true;
                        return G_SOURCE_REMOVE;
                    },
                    &timedOut);
            }
            g_main_context_iteration(context, true);
            if (timeout && !timedOut)
                g_source_remove(timeout);
            dispatchReady(context);
        }
        return std::exchange(m_handled, false);
    }

private:
    struct Surface {
        GtkWindowServer* server;
        int number;
        GtkWidget* window;
        GtkWidget* area;
        // The area with the scroll bars over it.
        GtkWidget* layer;
        GtkWidget* column;
        GtkWidget* bar{nullptr};
        // The menu bar's height, above the window's frame on the screen.
        int barHeight{0};
        GtkIMContext* im;
        unsigned flags{0};
        std::set<guint16> keysDown;
        // Whether the input method shows marked text.
        bool marking{false};
        // Click counting: the button, display time (milliseconds) and place of the last press.
        guint lastButton{0};
        std::optional<guint32> lastPress;
        double lastX{0};
        double lastY{0};
        int clicks{0};
        // The press of a button still down in the window.
        std::optional<Event::MouseFields> held;
        // Whether the window was placed on the screen for its first showing.
        bool placed{false};
        // Set while pf takes a frame from the window manager: it is not placed back, since by then
        // the window manager may have changed it again (a maximise undone, a move).
        bool following{false};
        // The size the drawing area is taking, which pf's frame takes next; the window's size on the
        // display, and what it was when the area last took a size.
        std::optional<std::pair<int, int>> resizing;
        std::optional<std::pair<int, int>> displaySize;
        std::optional<std::pair<int, int>> sizedAt;
        // Where the window was first placed, until it is there.
        std::optional<Rect> landing;
        int landingTries{0};
    };

    Surface* find(int number)
    {
        auto found = m_surfaces.find(number);
        return found == m_surfaces.end() ? nullptr : found->second.get();
    }

    // Gives pf a frame the window manager set, without placing the window again.
    static void follow(Surface& surface, const std::function<void()>& change)
    {
        surface.following = true;
        try {
            change();
        } catch (...) {
            surface.following = false;
            throw;
        }
        surface.following = false;
    }

    Surface& surfaceFor(Window& window)
    {
        if (Surface* surface = find(window.windowNumber()))
            return *surface;
        auto made = std::make_unique<Surface>();
        Surface& surface = *made;
        surface.server = this;
        surface.number = window.windowNumber();
        surface.window = gtk_window_new();
        g_object_ref_sink(surface.window);
        gtk_window_set_title(GTK_WINDOW(surface.window), shownTitle(window).c_str());
        gtk_window_set_resizable(
            GTK_WINDOW(surface.window), (window.styleMask() & windowstyle::Resizable) != 0);
        gtk_window_set_decorated(GTK_WINDOW(surface.window), (window.styleMask() & windowstyle::Titled) != 0);
        gtk_window_set_default_size(GTK_WINDOW(surface.window), static_cast<int>(window.frame().size.width),
            static_cast<int>(window.frame().size.height));
        surface.area = gtk_drawing_area_new();
        gtk_widget_set_hexpand(surface.area, true);
        gtk_widget_set_vexpand(surface.area, true);
        gtk_widget_set_focusable(surface.area, true);
        gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(surface.area), draw, &surface, nullptr);
        g_signal_connect(surface.area, "resize", G_CALLBACK(onResize), &surface);
        surface.layer = detail::scrollingLayer(surface.area, surface.number);
        // The menu bar, when the window shows one, goes above the drawing area.
        surface.column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_box_append(GTK_BOX(surface.column), surface.layer);
        gtk_window_set_child(GTK_WINDOW(surface.window), surface.column);
        gtk_widget_insert_action_group(surface.window, "menu", m_menuBar.actions());
        refreshMenuBars();
        showMenuBar(surface, window);

        GtkEventController* events = gtk_event_controller_legacy_new();
        g_signal_connect(events, "event", G_CALLBACK(onEvent), &surface);
        gtk_widget_add_controller(surface.area, events);
        // Keys go to pf wherever GTK's focus is in the window, the menu bar included.
        GtkEventController* keys = gtk_event_controller_legacy_new();
        gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
        g_signal_connect(keys, "event", G_CALLBACK(onKeyEvent), &surface);
        gtk_widget_add_controller(surface.window, keys);

        GdkContentFormats* formats = detail::dropFormats();
        GtkDropTargetAsync* drops = gtk_drop_target_async_new(
            formats, static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
        g_signal_connect(drops, "drag-enter", G_CALLBACK(onDragMotion), &surface);
        g_signal_connect(drops, "drag-motion", G_CALLBACK(onDragMotion), &surface);
        g_signal_connect(drops, "drag-leave", G_CALLBACK(onDragLeave), &surface);
        g_signal_connect(drops, "drop", G_CALLBACK(onDrop), &surface);
        gtk_widget_add_controller(surface.area, GTK_EVENT_CONTROLLER(drops));

        surface.im = gtk_im_multicontext_new();
        gtk_im_context_set_client_widget(surface.im, surface.area);
        g_signal_connect(surface.im, "commit", G_CALLBACK(onCommit), &surface);
        g_signal_connect(surface.im, "preedit-changed", G_CALLBACK(onPreedit), &surface);

        g_signal_connect(surface.window, "realize", G_CALLBACK(onRealize), &surface);
        g_signal_connect(surface.window, "close-request", G_CALLBACK(onCloseRequest), &surface);
        if (m_closedByEscape.contains(surface.number))
            detail::closeOnEscape(surface.window);
        g_signal_connect(surface.window, "notify::is-active", G_CALLBACK(onActive), &surface);
        m_surfaces.emplace(surface.number, std::move(made));
        return surface;
    }

    static void destroy(Surface& surface)
    {
        g_signal_handlers_disconnect_by_data(surface.im, &surface);
        g_signal_handlers_disconnect_by_data(surface.window, &surface);
        g_signal_handlers_disconnect_by_data(surface.area, &surface);
        gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(surface.area), nullptr, nullptr, nullptr);
        gtk_im_context_set_client_widget(surface.im, nullptr);
        g_object_unref(surface.im);
        gtk_window_destroy(GTK_WINDOW(surface.window));
        g_object_unref(surface.window);
    }

    // Ready sources only, a bounded number, so that a busy source cannot hold the run loop.
    void dispatchReady(GMainContext* context)
    {
        for (int round = 0; round < 64 && g_main_context_iteration(context, false); ++round) { }
        if (m_deferred.empty())
            return;
        m_handled = true;
        auto work = std::move(m_deferred);
        m_deferred.clear();
        // A step that fails (a menu command, a close) is reported; the steps after it still run.
        for (auto& step : work)
            performReportingExceptions(step);
        Application::shared().updateWindows();
    }

    // What GTK's handlers learn that needs pf's code runs after the main context returns, never
    // inside its dispatch.
    void defer(std::function<void()> step)
    {
        m_deferred.push_back(std::move(step));
    }

    // The desktop's mark of unsaved changes leads the title.
    static std::string shownTitle(const Window& window)
    {
        return isDocumentEdited(window) ? "*" + window.title() : window.title();
    }

    // The part of the screen windows may take, without the desktop's panels; y upward.
    Rect workArea() const
    {
        Rect screen = screenFrame();
#ifdef GDK_WINDOWING_X11
        GListModel* monitors = gdk_display_get_monitors(m_display);
        if (GDK_IS_X11_DISPLAY(m_display) && g_list_model_get_n_items(monitors) > 0) {
            auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
            GdkRectangle area;
            gdk_x11_monitor_get_workarea(monitor, &area);
            g_object_unref(monitor);
            return makeRect(static_cast<float>(area.x),
                screen.size.height - static_cast<float>(area.y + area.height), static_cast<float>(area.width),
                static_cast<float>(area.height));
        }
#endif
        return screen;
    }

    // Where a window first shows: wholly in the work area, with room above for the menu bar and
    // the window manager's title. A window that can be main and was never placed (its frame still
    // at the screen's origin, where no one puts a document) cascades from the work area's top left;
    // a panel never placed goes to its top right, out of the documents' way.
    Rect firstFrame(const Window& window, const Surface& surface)
    {
        Rect work = workArea();
        Rect frame = window.frame();
        // A borderless window (a pop-up list's items) has no title to leave room for. The title is
        // as high as that of a window the manager framed already, where there is one: a frame taken
        // from a window at the top of the screen comes back there, not that much lower.
        float above = static_cast<float>(surface.barHeight)
            + ((window.styleMask() & windowstyle::Titled) ? titleRoom(surface) : 0.0f);
        frame.size.width = std::min(frame.size.width, work.size.width);
        frame.size.height = std::max(1.0f, std::min(frame.size.height, work.size.height - above));
        float top = frame.maxY();
        if (frame.origin == Point{0, 0} && window.canBecomeMainWindow()) {
            Point corner = m_cascade.value_or(Point{work.origin.x, work.maxY() - above});
            // Past the work area's right or bottom edge (the window manager's border below the
            // window included) the cascade starts again at the top left.
            if (corner.x + frame.size.width > work.maxX()
                || corner.y - frame.size.height - BorderAllowance < work.origin.y)
                corner = {work.origin.x, work.maxY() - above};
            frame.origin.x = corner.x;
            top = corner.y;
            m_cascade = Point{corner.x + CascadeStep, corner.y - CascadeStep};
        } else if (frame.origin == Point{0, 0} && (window.styleMask() & windowstyle::Titled)) {
            Point corner = panelCorner(window, frame.size, work, above);
            frame.origin.x = corner.x;
            top = corner.y;
        }
        frame.origin.x = std::clamp(frame.origin.x, work.origin.x, work.maxX() - frame.size.width);
        top = std::clamp(top, work.origin.y + frame.size.height, work.maxY() - above);
        frame.origin.y = top - frame.size.height;
        return frame;
    }

    // The top left corner (of the frame, below its title) of a panel never placed: the work area's top
    // right, else below the panels shown there, else left of them, so that no panel hides another
    // (the colours under the fonts, not over their buttons).
    Point panelCorner(const Window& panel, Size size, const Rect& work, float above)
    {
        std::vector<Rect> shown;
        for (const auto& [number, surface] : m_surfaces) {
            Window* other = windowOf(*surface);
            if (other && other != &panel && !other->canBecomeMainWindow()
                && gtk_widget_get_visible(surface->window) && (other->styleMask() & windowstyle::Titled)) {
                Rect f = other->frame();
                f.size.height += TitleAllowance;
                shown.push_back(f);
            }
        }
        const Point start{work.maxX() - size.width, work.maxY() - above};
        Point corner = start;
        // Each step moves past one panel in the way, so there are at most as many as panels.
        for (std::size_t step = 0; step <= shown.size(); ++step) {
            Rect mine = makeRect(corner.x, corner.y - size.height, size.width, size.height + above);
            auto inTheWay = std::find_if(
                shown.begin(), shown.end(), [&](const Rect& other) { return intersectsRect(mine, other); });
            if (inTheWay == shown.end())
                return corner;
            if (inTheWay->minY() - above - size.height >= work.origin.y)
                corner.y = inTheWay->minY() - above;
            else
                corner = {inTheWay->minX() - size.width, work.maxY() - above};
            if (corner.x < work.origin.x)
                break;
        }
        return start;
    }

    // Bars go to windows that can be main, while the application has a main menu.
    void refreshMenuBars()
    {
        bool hasMainMenu = m_menuBar.refresh();
        if (hasMainMenu != m_hasMainMenu) {
            m_hasMainMenu = hasMainMenu;
            for (auto& [number, surface] : m_surfaces) {
                if (Window* window = windowOf(*surface))
                    showMenuBar(*surface, *window);
            }
        }
        refreshMenuWindow();
    }

    // While no window on the screen shows the menu bar (nothing opened at launch, or a document that
    // failed to open), the main menu shows in a window of its own, so that a person can still make
    // or open a document, or quit. Closing that window quits.
    void refreshMenuWindow()
    {
        Application& application = Application::shared();
        bool barShown = std::any_of(m_surfaces.begin(), m_surfaces.end(), [](const auto& entry) {
            const Surface& surface = *entry.second;
            return surface.bar && gtk_widget_get_visible(surface.bar)
                && gtk_widget_get_visible(surface.window);
        });
        bool needed = m_hasMainMenu && application.isLaunched() && !application.isHidden()
            && !application.isTerminated() && !barShown;
        if (needed && !m_menuWindow) {
            m_menuWindow = gtk_window_new();
            g_object_ref_sink(m_menuWindow);
            gtk_window_set_title(GTK_WINDOW(m_menuWindow), ProcessInfo::current().processName().c_str());
            gtk_window_set_resizable(GTK_WINDOW(m_menuWindow), false);
            GtkWidget* bar = m_menuBar.makeBar();
            gtk_window_set_child(GTK_WINDOW(m_menuWindow), bar);
            gtk_widget_insert_action_group(m_menuWindow, "menu", m_menuBar.actions());
            GtkEventController* keys = gtk_event_controller_legacy_new();
            gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
            g_signal_connect(keys, "event", G_CALLBACK(onMenuWindowKey), this);
            gtk_widget_add_controller(m_menuWindow, keys);
            g_signal_connect(m_menuWindow, "close-request", G_CALLBACK(onMenuWindowClose), this);
        }
        if (m_menuWindow && needed != gtk_widget_get_visible(m_menuWindow)) {
            if (needed)
                gtk_window_present(GTK_WINDOW(m_menuWindow));
            else
                gtk_widget_set_visible(m_menuWindow, false);
        }
    }

    // The menu window's keys are the menu's key equivalents.
    static gboolean onMenuWindowKey(GtkEventControllerLegacy*, GdkEvent* event, gpointer data)
    {
        auto& server = *static_cast<GtkWindowServer*>(data);
        if (gdk_event_get_event_type(event) != GDK_KEY_PRESS || gdk_key_event_is_modifier(event))
            return false;
        unsigned flags = modifierFlags(gdk_event_get_modifier_state(event));
        bool standIn = (flags & modifier::Control) && Application::shared().controlStandsForCommand();
        if (!(flags & modifier::Command) && !standIn)
            return false;
        std::optional<Event::KeyFields> fields = keyFields(event, true, flags);
        if (!fields)
            return false;
        server.post(*Event::keyEvent(*fields));
        return true;
    }

    static gboolean onMenuWindowClose(GtkWindow*, gpointer data)
    {
        static_cast<GtkWindowServer*>(data)->defer([] { Application::shared().terminate(nullptr); });
        return true;
    }

    void showMenuBar(Surface& surface, const Window& window)
    {
        bool shown
            = m_hasMainMenu && window.canBecomeMainWindow() && (window.styleMask() & windowstyle::Titled);
        if (shown && !surface.bar) {
            surface.bar = m_menuBar.makeBar();
            gtk_box_prepend(GTK_BOX(surface.column), surface.bar);
        }
        if (!surface.bar)
            return;
        gtk_widget_set_visible(surface.bar, shown);
        int height = 0;
        if (shown)
            gtk_widget_measure(surface.bar, GTK_ORIENTATION_VERTICAL, -1, nullptr, &height, nullptr, nullptr);
        if (height == surface.barHeight)
            return;
        surface.barHeight = height;
        place(surface, window.frame());
    }

    // Size and place on the screen; the screen's y grows downward.
    void place(Surface& surface, const Rect& frame)
    {
        int width = static_cast<int>(std::ceil(frame.size.width));
        int height = static_cast<int>(std::ceil(frame.size.height)) + surface.barHeight;
        gtk_window_set_default_size(GTK_WINDOW(surface.window), width, height);
#ifdef GDK_WINDOWING_X11
        GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(surface.window));
        if (native && GDK_IS_X11_SURFACE(native) && gtk_widget_get_mapped(surface.window)) {
            Rect screen = screenFrame();
            Display* display = gdk_x11_display_get_xdisplay(m_display);
            ::Window xid = gdk_x11_surface_get_xid(native);
            // A window manager puts its decoration's corner where a window asks to be. Until it has
            // framed a titled window just shown, the decoration is the likely one, as when it was
            // asked where to show: a request without it would land the window that much right and
            // below if the manager framed the window first. A borderless one has none.
            const Window* window = windowOf(surface);
            bool titled = window && (window->styleMask() & windowstyle::Titled);
            Extents around = frameExtents(display, xid).value_or(titled ? likelyExtents(surface) : Extents{});
            auto top = static_cast<int>(std::lround(screen.size.height - frame.origin.y - frame.size.height))
                - surface.barHeight - around.top;
            XMoveResizeWindow(display, xid, static_cast<int>(std::lround(frame.origin.x)) - around.left, top,
                static_cast<unsigned>(width), static_cast<unsigned>(height));
        }
#endif
    }

    // Before a window is first mapped: asks the window manager to put it where it is to be, so
    // that it shows there at once rather than where the manager would place a new window.
    void askPosition(Surface& surface, const Rect& frame)
    {
#ifdef GDK_WINDOWING_X11
        gtk_widget_realize(surface.window);
        GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(surface.window));
        if (!native || !GDK_IS_X11_SURFACE(native))
            return;
        Display* display = gdk_x11_display_get_xdisplay(m_display);
        ::Window xid = gdk_x11_surface_get_xid(native);
        Extents around = likelyExtents(surface);
        Rect screen = screenFrame();
        int x = static_cast<int>(std::lround(frame.origin.x)) - around.left;
        int y = static_cast<int>(std::lround(screen.size.height - frame.origin.y - frame.size.height))
            - surface.barHeight - around.top;
        XSizeHints hints{};
        long supplied = 0;
        XGetWMNormalHints(display, xid, &hints, &supplied);
        hints.flags |= USPosition | PPosition;
        hints.x = x;
        hints.y = y;
        XSetWMNormalHints(display, xid, &hints);
        XMoveWindow(display, xid, x, y);
#else
        (void)surface;
        (void)frame;
#endif
    }

    // GDK writes a window's size hints anew each time it lays the window out, without the position
    // asked for above; a window manager that reads them only after such a write (a busy one) places
    // the window itself, and it shows there before it moves to its place. So once a window is mapped,
    // the display's loop, where GDK lays it out, waits until the manager has taken it (up to two
    // seconds; not at all without a manager).
    void awaitWindowManager(Surface& surface)
    {
#ifdef GDK_WINDOWING_X11
        const Window* window = windowOf(surface);
        GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(surface.window));
        if (!window || !managedByWindowManager(*window) || !native || !GDK_IS_X11_SURFACE(native))
            return;
        Display* display = gdk_x11_display_get_xdisplay(m_display);
        std::string manager = "WM_S" + std::to_string(DefaultScreen(display));
        if (!XGetSelectionOwner(display, XInternAtom(display, manager.c_str(), False)))
            return;
        ::Window xid = gdk_x11_surface_get_xid(native);
        Atom state = XInternAtom(display, "WM_STATE", False);
        // The manager marks the windows it shows with their state, once it has placed them.
        auto taken = [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            gdk_x11_display_error_trap_push(m_display);
            bool marked = XGetWindowProperty(
                              display, xid, state, 0, 1, False, state, &type, &format, &count, &after, &data)
                    == Success
                && data && format == 32 && count == 1
                && *reinterpret_cast<const long*>(data) != WithdrawnState;
            if (data)
                XFree(data);
            // A window gone meanwhile is waited for no longer.
            return gdk_x11_display_error_trap_pop(m_display) != 0 || marked;
        };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!taken() && std::chrono::steady_clock::now() < deadline) {
            // Woken by the display's next event (the manager's reparenting, its state) or after a
            // while; what arrived is read into Xlib's queue, where GDK finds it.
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 10);
            XEventsQueued(display, QueuedAfterReading);
        }
#else
        (void)surface;
#endif
    }

    // A borderless window that takes no keys (a pop-up list's items) is no window manager's to place
    // or focus.
    static bool managedByWindowManager(const Window& window)
    {
        return (window.styleMask() & windowstyle::Titled) || window.canBecomeKeyWindow();
    }

    // Room for the window manager's title above a window not framed yet.
    float titleRoom(const Surface& surface) const
    {
#ifdef GDK_WINDOWING_X11
        if (int top = likelyExtents(surface).top; top > 0)
            return static_cast<float>(top);
#else
        (void)surface;
#endif
        return TitleAllowance;
    }

#ifdef GDK_WINDOWING_X11
    struct Extents {
        int left{0};
        int top{0};
    };

    // The decoration is not known before the manager frames a window: that of a window it framed
    // already is the likeliest. None while it framed none.
    Extents likelyExtents(const Surface& surface) const
    {
        if (!GDK_IS_X11_DISPLAY(m_display))
            return {};
        Display* display = gdk_x11_display_get_xdisplay(m_display);
        for (const auto& [number, other] : m_surfaces) {
            GdkSurface* shown = gtk_native_get_surface(GTK_NATIVE(other->window));
            if (other.get() == &surface || !shown || !GDK_IS_X11_SURFACE(shown)
                || !gtk_widget_get_mapped(other->window))
                continue;
            if (std::optional<Extents> around = frameExtents(display, gdk_x11_surface_get_xid(shown));
                around && around->top > 0)
                return *around;
        }
        return {};
    }

    // The window manager's decoration left of and above the window; nothing until a manager framed
    // it (and without a manager).
    static std::optional<Extents> frameExtents(Display* display, ::Window window)
    {
        Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
        if (property == 0)
            return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::optional<Extents> extents;
        if (XGetWindowProperty(
                display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && data && format == 32 && count == 4) {
            const auto* values = reinterpret_cast<const long*>(data);
            extents = Extents{static_cast<int>(values[0]), static_cast<int>(values[2])};
        }
        if (data)
            XFree(data);
        return extents;
    }
#endif

    // In front of or behind the other window, or of all windows when there is none on the screen.
    void restack(Surface& surface, WindowOrderingMode mode, int relativeTo)
    {
#ifdef GDK_WINDOWING_X11
        GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(surface.window));
        if (!native || !GDK_IS_X11_SURFACE(native))
            return;
        Display* display = gdk_x11_display_get_xdisplay(m_display);
        ::Window window = gdk_x11_surface_get_xid(native);
        Surface* other = relativeTo ? find(relativeTo) : nullptr;
        GdkSurface* sibling = other && gtk_widget_get_mapped(other->window)
            ? gtk_native_get_surface(GTK_NATIVE(other->window))
            : nullptr;
        if (!sibling) {
            if (mode == WindowOrderingMode::Below)
                XLowerWindow(display, window);
            else
                XRaiseWindow(display, window);
            return;
        }
        XWindowChanges changes{};
        changes.sibling = gdk_x11_surface_get_xid(sibling);
        // Xlib's Above and Below, whose names pf's ordering modes took.
        changes.stack_mode = mode == WindowOrderingMode::Below ? 1 : 0;
        // A window manager that reparents windows makes them no siblings: then nothing changes.
        gdk_x11_display_error_trap_push(m_display);
        XConfigureWindow(display, window, CWSibling | CWStackMode, &changes);
        gdk_x11_display_error_trap_pop_ignored(m_display);
#else
        (void)surface;
        (void)mode;
        (void)relativeTo;
#endif
    }

    static Window* windowOf(const Surface& surface)
    {
        return Application::shared().windowWithNumber(surface.number);
    }

    static void draw(GtkDrawingArea*, cairo_t* cairo, int, int, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        Window* window = windowOf(surface);
        double gray = window ? window->backgroundGray() : 2.0 / 3.0;
        cairo_set_source_rgb(cairo, gray, gray, gray);
        cairo_paint(cairo);
        auto* context = window ? dynamic_cast<CairoContext*>(&window->graphicsContext()) : nullptr;
        BitmapImageRep* pixels = context ? context->bitmap() : nullptr;
        if (!pixels)
            return;
        cairo_set_source_surface(cairo, pixels->surface(), 0, 0);
        cairo_paint(cairo);
    }

    static void onResize(GtkDrawingArea*, int width, int height, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        surface.sizedAt = surface.displaySize;
        takeSize(surface, width, height);
    }

    // pf's frame takes the drawing area's new size once the main context returns, its top left corner
    // staying where it is.
    static void takeSize(Surface& surface, int width, int height)
    {
        surface.resizing = std::pair{width, height};
        surface.server->defer([server = surface.server, number = surface.number, width, height] {
            Window* window = Application::shared().windowWithNumber(number);
            Surface* surface = server->find(number);
            if (!window || !surface)
                return;
            if (surface->resizing == std::pair{width, height})
                surface->resizing.reset();
            Rect frame = window->frame();
            if (frame.size.width == static_cast<float>(width)
                && frame.size.height == static_cast<float>(height))
                return;
            float top = frame.maxY();
            Ref<Window> keep{*window};
            follow(*surface, [&] {
                window->setFrame(makeRect(frame.origin.x, top - static_cast<float>(height),
                    static_cast<float>(width), static_cast<float>(height)));
            });
        });
    }

    // A size the window manager gave the window is known from the display's event before GTK lays the
    // window out: the drawing area grows or shrinks by as much, and pf's frame takes that size before
    // the input that came after the event is handled.
    static void expectSize(Surface& surface)
    {
        if (!surface.displaySize || !surface.sizedAt)
            return;
        int wider = surface.displaySize->first - surface.sizedAt->first;
        int higher = surface.displaySize->second - surface.sizedAt->second;
        std::pair size{
            gtk_widget_get_width(surface.area) + wider, gtk_widget_get_height(surface.area) + higher};
        if ((wider || higher) && surface.resizing != size)
            takeSize(surface, size.first, size.second);
    }

    // A borderless window that takes no keys (a pop-up list's items) is the window manager's to
    // neither focus nor place: the document window it opened over stays active while it shows. A
    // panel belongs to all the application's windows (transient for its group), so that the window
    // manager keeps it above them when a document is clicked.
    static void onRealize(GtkWidget* widget, gpointer data)
    {
#ifdef GDK_WINDOWING_X11
        auto& surface = *static_cast<Surface*>(data);
        Window* window = windowOf(surface);
        GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(widget));
        if (!window || !native || !GDK_IS_X11_SURFACE(native))
            return;
        Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(native));
        ::Window xid = gdk_x11_surface_get_xid(native);
        if (window->styleMask() & windowstyle::Titled) {
            if (!window->canBecomeMainWindow())
                XSetTransientForHint(display, xid, DefaultRootWindow(display));
            return;
        }
        if (managedByWindowManager(*window))
            return;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        XChangeWindowAttributes(display, xid, CWOverrideRedirect, &attributes);
#else
        (void)widget;
        (void)data;
#endif
    }

    static gboolean onCloseRequest(GtkWindow*, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        surface.server->defer([number = surface.number] {
            if (Ref<Window> window{Application::shared().windowWithNumber(number)})
                window->performClose(nullptr);
        });
        return true;
    }

    static void onActive(GObject* object, GParamSpec*, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        if (!gtk_window_is_active(GTK_WINDOW(object)))
            return;
        // The window manager may have moved the focus on meanwhile (back to the window a closed
        // dialog belonged to, before the window made key after it showed): only the window still
        // active is followed.
        surface.server->defer([server = surface.server, number = surface.number] {
            Ref<Window> window{Application::shared().windowWithNumber(number)};
            Surface* shown = server->find(number);
            if (!window || !window->isVisible() || window->isKeyWindow() || !shown
                || !gtk_window_is_active(GTK_WINDOW(shown->window)))
                return;
            window->makeKeyWindow();
            window->makeMainWindow();
        });
    }

#ifdef GDK_WINDOWING_X11
    // Moves made by the user or the window manager: GTK tells of sizes only.
    static gboolean onXEvent(GdkDisplay*, const XEvent* event, gpointer data)
    {
        auto& server = *static_cast<GtkWindowServer*>(data);
        if (event->type != ConfigureNotify)
            return false;
        for (auto& [number, surface] : server.m_surfaces) {
            GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(surface->window));
            if (!native || gdk_x11_surface_get_xid(native) != event->xconfigure.window)
                continue;
            surface->displaySize = std::pair{event->xconfigure.width, event->xconfigure.height};
            Display* display = gdk_x11_display_get_xdisplay(server.m_display);
            int x = 0;
            int y = 0;
            ::Window child;
            // The frame is the drawing area's, below the menu bar.
            XTranslateCoordinates(display, event->xconfigure.window, DefaultRootWindow(display), 0,
                surface->barHeight, &x, &y, &child);
            // Until a new window lands where it was placed (a window manager may put it elsewhere
            // first, or learn its decoration's size late), it is placed again.
            if (surface->landing) {
                Rect wanted = *surface->landing;
                bool landed = x == static_cast<int>(std::lround(wanted.origin.x))
                    && y == static_cast<int>(std::lround(server.screenFrame().size.height - wanted.maxY()));
                if (!landed && ++surface->landingTries <= 3) {
                    server.place(*surface, wanted);
                    continue;
                }
                surface->landing.reset();
            }
            server.defer([&server, number = number, x, y] {
                Window* window = Application::shared().windowWithNumber(number);
                if (!window)
                    return;
                Rect frame = window->frame();
                Point origin{static_cast<float>(x),
                    server.screenFrame().size.height - static_cast<float>(y) - frame.size.height};
                Surface* surface = server.find(number);
                if (origin != frame.origin && surface) {
                    Ref<Window> keep{*window};
                    follow(*surface, [&] { window->setFrameOrigin(origin); });
                }
            });
        }
        return false;
    }
#endif

    // Drags

    // The dragged image follows the pointer as it did in the application's windows.
    static void setDragIcon(GdkDrag* drag, DraggingSession& session)
    {
        Image* image = session.draggedImage();
        Ref<Data> picture = image ? image->TIFFRepresentation() : nullptr;
        if (!picture)
            return;
        GBytes* bytes = g_bytes_new(picture->view().data(), picture->view().size());
        GdkTexture* texture = gdk_texture_new_from_bytes(bytes, nullptr);
        g_bytes_unref(bytes);
        if (!texture)
            return;
        // The pointer's place in the picture, from its top left corner; both are in screen points.
        Point pointer = session.draggingLocation();
        Point corner = session.draggedImageLocation();
        gtk_drag_icon_set_from_paintable(drag, GDK_PAINTABLE(texture), static_cast<int>(pointer.x - corner.x),
            static_cast<int>(image->size().height - (pointer.y - corner.y)));
        g_object_unref(texture);
    }

    // The session a drop over the application's windows belongs to: the application's own drag that
    // the display took over, or a drag from another application, whose data the drag pasteboard
    // reads from the drop.
    DraggingSession* sessionFor(GdkDrop* drop)
    {
        if (DraggingSession* session = existingSessionFor(drop))
            return session;
        Ref<Pasteboard> pasteboard = Pasteboard::named(DragPboard);
        Ref<Object> reader = detail::dropReader(drop);
        pasteboard->declareTypes(detail::pasteboardTypes(gdk_drop_get_formats(drop)), reader.get());
        g_clear_object(&m_inbound.drop);
        m_inbound = {GDK_DROP(g_object_ref(drop)), reader,
            DraggingSession::make(*pasteboard, nullptr, dragOperations(gdk_drop_get_actions(drop)))};
        m_offered = dragop::None;
        return m_inbound.session.get();
    }

    DraggingSession* existingSessionFor(GdkDrop* drop)
    {
        if (m_outbound.drag && gdk_drop_get_drag(drop) == m_outbound.drag)
            return m_outbound.session.get();
        return m_inbound.drop == drop ? m_inbound.session.get() : nullptr;
    }

    void forgetInbound(GdkDrop* drop)
    {
        if (m_inbound.drop != drop)
            return;
        g_clear_object(&m_inbound.drop);
        m_inbound = {};
    }

    static Point screenPoint(const Surface& surface, double x, double y)
    {
        Window* window = windowOf(surface);
        if (!window)
            return {};
        return window->convertBaseToScreen(
            {static_cast<float>(x), window->frame().size.height - static_cast<float>(y)});
    }

    // The destination answers after the main context returns; GTK hears the answer at once through
    // the drop's status and meanwhile the last one.
    static GdkDragAction onDragMotion(GtkDropTargetAsync*, GdkDrop* drop, double x, double y, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        GtkWindowServer& server = *surface.server;
        Ref<DraggingSession> session{server.sessionFor(drop)};
        Point pointer = screenPoint(surface, x, y);
        g_object_ref(drop);
        server.defer([&server, session, drop, pointer, number = surface.number] {
            if (!session->isFinished()) {
                DragOperation offered
                    = session->followPointer(pointer, Application::shared().windowWithNumber(number));
                server.m_offered = offered;
                gdk_drop_status(drop, gdk_drop_get_actions(drop), preferredAction(offered));
            }
            g_object_unref(drop);
        });
        return preferredAction(server.m_offered);
    }

    static void onDragLeave(GtkDropTargetAsync*, GdkDrop* drop, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        GtkWindowServer& server = *surface.server;
        // A drop also leaves, sometimes after it was done with.
        Ref<DraggingSession> session{server.existingSessionFor(drop)};
        if (!session)
            return;
        Point pointer = screenPoint(surface, 0, 0);
        server.defer([session, pointer] {
            if (!session->isFinished())
                session->followPointer(pointer, nullptr);
        });
    }

    static gboolean onDrop(GtkDropTargetAsync*, GdkDrop* drop, double x, double y, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        GtkWindowServer& server = *surface.server;
        Ref<DraggingSession> session{server.sessionFor(drop)};
        Point pointer = screenPoint(surface, x, y);
        g_object_ref(drop);
        server.defer([&server, session, drop, pointer, number = surface.number] {
            session->followPointer(pointer, Application::shared().windowWithNumber(number));
            DragOperation done = session->dropAtPointer();
            gdk_drop_finish(drop, preferredAction(done));
            server.forgetInbound(drop);
            g_object_unref(drop);
        });
        return true;
    }

    static void onDragEnded(GdkDrag* drag, gpointer data)
    {
        static_cast<GtkWindowServer*>(data)->endDrag(
            drag, dragOperations(gdk_drag_get_selected_action(drag)));
    }

    static void onDragCancelled(GdkDrag* drag, GdkDragCancelReason, gpointer data)
    {
        static_cast<GtkWindowServer*>(data)->endDrag(drag, dragop::None);
    }

    // The drag the display took over ended: unless it dropped on the application's own windows, it
    // ended elsewhere; the left-mouse-up ends the application's dragging loop.
    void endDrag(GdkDrag* drag, DragOperation done)
    {
        if (drag != m_outbound.drag)
            return;
        g_signal_handlers_disconnect_by_data(drag, this);
        Outbound outbound = std::move(m_outbound);
        m_outbound = {};
        defer([this, outbound = std::move(outbound), done] {
            if (!outbound.session->isFinished())
                outbound.session->endElsewhere(done);
            g_object_unref(outbound.drag);
            Event::MouseFields fields;
            fields.type = EventType::LeftMouseUp;
            fields.timestamp = now();
            fields.windowNumber = outbound.windowNumber;
            fields.eventNumber = ++m_eventNumber;
            post(*Event::mouseEvent(fields));
        });
    }

    // Input

    void post(Event& event)
    {
        m_handled = true;
        if (m_modalKeys && event.isKeyEvent()) {
            // The taker may hand the keys on to another while it takes this one.
            std::function<void(Event&)> take = m_modalKeys;
            take(event);
            return;
        }
        Application::shared().postEvent(event);
    }

    // The event's place in the window's base coordinates: from the drawing area's top left, y upward.
    static Point location(Surface& surface, GdkEvent* event)
    {
        double x = 0;
        double y = 0;
        gdk_event_get_position(event, &x, &y);
        double offsetX = 0;
        double offsetY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(surface.window), &offsetX, &offsetY);
        double areaX = 0;
        double areaY = 0;
        gtk_widget_translate_coordinates(
            surface.window, surface.area, x - offsetX, y - offsetY, &areaX, &areaY);
        // The content keeps its top left corner: an event that came with a new size is placed in the
        // frame it meets when it is handled, as far below the top as the person clicked.
        expectSize(surface);
        Window* window = windowOf(surface);
        double height = surface.resizing ? surface.resizing->second
            : window                     ? window->frame().size.height
                                         : gtk_widget_get_height(surface.area);
        return {static_cast<float>(areaX), static_cast<float>(height - areaY)};
    }

    static gboolean onEvent(GtkEventControllerLegacy*, GdkEvent* event, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        return surface.server->handle(surface, event);
    }

    bool handle(Surface& surface, GdkEvent* event)
    {
        GdkEventType type = gdk_event_get_event_type(event);
        unsigned flags = modifierFlags(gdk_event_get_modifier_state(event));
        switch (type) {
        case GDK_BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
            return mouseButton(surface, event, type == GDK_BUTTON_PRESS, flags);
        case GDK_MOTION_NOTIFY: {
            GdkModifierType state = gdk_event_get_modifier_state(event);
            EventType kind = (state & GDK_BUTTON1_MASK) ? EventType::LeftMouseDragged
                : (state & GDK_BUTTON3_MASK)            ? EventType::RightMouseDragged
                                                        : EventType::MouseMoved;
            Window* window = windowOf(surface);
            if (kind == EventType::MouseMoved && !(window && window->acceptsMouseMovedEvents())) {
                // Still where the pointer is for a loop that reads it between its events.
                if (window)
                    Application::shared().pointerMovedTo(
                        window->convertBaseToScreen(location(surface, event)));
                return false;
            }
            Event::MouseFields fields;
            fields.type = kind;
            fields.location = location(surface, event);
            fields.modifierFlags = flags;
            fields.timestamp = now();
            fields.windowNumber = surface.number;
            fields.clickCount = kind == EventType::MouseMoved ? 0 : surface.clicks;
            fields.pressure = kind == EventType::MouseMoved ? 0.0f : 1.0f;
            post(*Event::mouseEvent(fields));
            return true;
        }
        default:
            return false;
        }
    }

    static gboolean onKeyEvent(GtkEventControllerLegacy*, GdkEvent* event, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        GdkEventType type = gdk_event_get_event_type(event);
        if (type != GDK_KEY_PRESS && type != GDK_KEY_RELEASE)
            return false;
        if (forMenuBar(surface, event) || closedByEscape(surface, event))
            return false;
        return surface.server->keyEvent(
            surface, event, type == GDK_KEY_PRESS, modifierFlags(gdk_event_get_modifier_state(event)));
    }

    // A key typed right after a menu's item was chosen is the window's, as it is when the application
    // handles the click at once. Handled late, the click closes the menu while the keys after it wait
    // to be handled, and GTK's focus stays on the closed menu's item until the window has it again: GTK
    // drops a key for a widget that no longer shows, and the window takes it here instead.
    static gboolean onSurfaceEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        auto& server = *static_cast<GtkWindowServer*>(data);
        auto* event = count >= 2 ? static_cast<GdkEvent*>(g_value_peek_pointer(&values[1])) : nullptr;
        if (!event)
            return true;
        GdkEventType type = gdk_event_get_event_type(event);
        if (type != GDK_KEY_PRESS && type != GDK_KEY_RELEASE)
            return true;
        GtkNative* native = gtk_native_get_for_surface(GDK_SURFACE(g_value_get_object(&values[0])));
        GtkWidget* focus = native && GTK_IS_ROOT(native) ? gtk_root_get_focus(GTK_ROOT(native)) : nullptr;
        if (!focus || gtk_widget_get_mapped(focus))
            return true;
        for (auto& [number, surface] : server.m_surfaces)
            if (surface->window == GTK_WIDGET(native) && surface->bar
                && gtk_widget_is_ancestor(focus, surface->bar)) {
                server.keyEvent(*surface, event, type == GDK_KEY_PRESS,
                    modifierFlags(gdk_event_get_modifier_state(event)));
                break;
            }
        return true;
    }

    // Keys the window's menu bar takes as in every GTK application: F10 opens it, and while one of its
    // menus is open the other keys move in it, from item to item and from menu to menu (the Command
    // keys stay the key equivalents).
    static bool forMenuBar(const Surface& surface, GdkEvent* event)
    {
        if (!surface.bar || !gtk_widget_get_visible(surface.bar))
            return false;
        unsigned flags = modifierFlags(gdk_event_get_modifier_state(event));
        unsigned commands = modifier::Command | modifier::Control;
        if (gdk_key_event_get_keyval(event) == GDK_KEY_F10)
            return !(flags & (commands | modifier::Alternate | modifier::Shift));
        return !(flags & commands) && hasOpenMenu(surface.bar);
    }

    // Escape, in a window it closes, is GTK's.
    static bool closedByEscape(const Surface& surface, GdkEvent* event)
    {
        return gdk_key_event_get_keyval(event) == GDK_KEY_Escape
            && !(gdk_event_get_modifier_state(event) & gtk_accelerator_get_default_mod_mask())
            && surface.server->m_closedByEscape.contains(surface.number);
    }

    // Whether one of the bar's menus shows (the menus are popovers below the bar's items).
    static bool hasOpenMenu(GtkWidget* widget)
    {
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
             child = gtk_widget_get_next_sibling(child)) {
            if ((GTK_IS_POPOVER(child) && gtk_widget_get_visible(child)) || hasOpenMenu(child))
                return true;
        }
        return false;
    }

    bool mouseButton(Surface& surface, GdkEvent* event, bool press, unsigned flags)
    {
        guint button = gdk_button_event_get_button(event);
        if (button != GDK_BUTTON_PRIMARY && button != GDK_BUTTON_SECONDARY)
            return false;
        Point where = location(surface, event);
        if (press) {
            gtk_widget_grab_focus(surface.area);
            GtkSettings* settings = gtk_widget_get_settings(surface.area);
            int interval = 400;
            int distance = 5;
            g_object_get(settings, "gtk-double-click-time", &interval, "gtk-double-click-distance", &distance,
                nullptr);
            // A press counts by the display's time of it, not by when the application gets to it: two
            // clicks a person spaced out, both taken after a long command, are no double click, and a
            // double click whose second click waited behind one is.
            guint32 time = gdk_event_get_time(event);
            bool again = button == surface.lastButton && surface.lastPress
                && time - *surface.lastPress <= static_cast<guint32>(interval)
                && std::abs(where.x - surface.lastX) <= distance
                && std::abs(where.y - surface.lastY) <= distance;
            surface.clicks = again ? surface.clicks + 1 : 1;
            double x = 0;
            double y = 0;
            gdk_event_get_position(event, &x, &y);
            m_press = {surface.number, x, y};
            surface.lastButton = button;
            surface.lastPress = time;
            surface.lastX = where.x;
            surface.lastY = where.y;
        }
        Event::MouseFields fields;
        bool left = button == GDK_BUTTON_PRIMARY;
        fields.type = press ? (left ? EventType::LeftMouseDown : EventType::RightMouseDown)
                            : (left ? EventType::LeftMouseUp : EventType::RightMouseUp);
        fields.location = where;
        fields.modifierFlags = flags;
        fields.timestamp = now();
        fields.windowNumber = surface.number;
        fields.eventNumber = ++m_eventNumber;
        fields.clickCount = surface.clicks;
        fields.pressure = press ? 1.0f : 0.0f;
        surface.held = press ? std::optional<Event::MouseFields>(fields) : std::nullopt;
        post(*Event::mouseEvent(fields));
        return true;
    }

    // A window that leaves the screen while a button is down in it (closed by a key meanwhile) never
    // hears the button go up: its release is made, so that what tracks the press ends.
    void letGoOf(Surface& surface)
    {
        if (!surface.held)
            return;
        Event::MouseFields fields = *surface.held;
        surface.held.reset();
        fields.type
            = fields.type == EventType::LeftMouseDown ? EventType::LeftMouseUp : EventType::RightMouseUp;
        fields.timestamp = now();
        fields.eventNumber = ++m_eventNumber;
        fields.pressure = 0;
        post(*Event::mouseEvent(fields));
    }

    bool keyEvent(Surface& surface, GdkEvent* event, bool press, unsigned flags)
    {
        guint16 keycode = static_cast<guint16>(gdk_key_event_get_keycode(event));
        bool repeat = press && surface.keysDown.contains(keycode);
        if (press)
            surface.keysDown.insert(keycode);
        else
            surface.keysDown.erase(keycode);
        surface.flags = flags;
        // Typing goes through the input method; what it takes arrives as committed text.
        if (gtk_im_context_filter_keypress(surface.im, event))
            return true;
        if (gdk_key_event_is_modifier(event)) {
            Event::KeyFields fields = flagsChangedFields(event);
            fields.windowNumber = surface.number;
            post(*Event::keyEvent(fields));
            return true;
        }
        std::optional<Event::KeyFields> fields = keyFields(event, press, flags);
        if (!fields)
            return false;
        fields->windowNumber = surface.number;
        fields->isARepeat = repeat;
        post(*Event::keyEvent(*fields));
        return true;
    }

    // The flags-changed event of a modifier key, for no window yet.
    static Event::KeyFields flagsChangedFields(GdkEvent* event)
    {
        Event::KeyFields fields;
        fields.type = EventType::FlagsChanged;
        fields.modifierFlags = modifierFlags(static_cast<GdkModifierType>(
            gdk_event_get_modifier_state(event) ^ modifierMaskOf(gdk_key_event_get_keyval(event))));
        fields.timestamp = now();
        fields.keyCode = static_cast<guint16>(gdk_key_event_get_keycode(event));
        return fields;
    }

    // The pf key event of a key that types a character or is a function key, for no window yet;
    // none for a key that does neither.
    static std::optional<Event::KeyFields> keyFields(GdkEvent* event, bool press, unsigned flags)
    {
        guint keyval = gdk_key_event_get_keyval(event);
        char32_t c = functionKeyCharacter(keyval);
        if (c)
            flags |= modifier::FunctionKey;
        else
            c = keyCharacter(keyval, flags);
        if (!c)
            return std::nullopt;
        if (keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_9)
            flags |= modifier::NumericPad;
        char32_t plain = gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
        Event::KeyFields fields;
        fields.type = press ? EventType::KeyDown : EventType::KeyUp;
        fields.modifierFlags = flags;
        fields.timestamp = now();
        fields.characters = utf8(c);
        fields.charactersIgnoringModifiers
            = (flags & modifier::FunctionKey) || !plain ? fields.characters : utf8(plain);
        fields.keyCode = static_cast<guint16>(gdk_key_event_get_keycode(event));
        return fields;
    }

    // A modifier key's own bit: its press event's state does not hold it yet, its release's still does.
    static GdkModifierType modifierMaskOf(guint keyval)
    {
        switch (keyval) {
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
            return GDK_SHIFT_MASK;
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
            return GDK_CONTROL_MASK;
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R:
            return GDK_ALT_MASK;
        case GDK_KEY_Super_L:
        case GDK_KEY_Super_R:
            return GDK_SUPER_MASK;
        case GDK_KEY_Caps_Lock:
            return GDK_LOCK_MASK;
        default:
            return static_cast<GdkModifierType>(0);
        }
    }

    static void onCommit(GtkIMContext*, const char* text, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        if (!text || !*text)
            return;
        Event::KeyFields fields;
        fields.type = EventType::KeyDown;
        // Shift chose the characters; it is no command.
        fields.modifierFlags = surface.flags & ~(modifier::Shift | modifier::AlphaShift);
        fields.timestamp = now();
        fields.windowNumber = surface.number;
        fields.characters = text;
        Ref<Event> event = Event::keyEvent(fields);
        if (surface.marking) {
            surface.marking = false;
            surface.server->m_inputManager.posted(*event, std::nullopt);
        }
        surface.server->post(*event);
    }

    static void onPreedit(GtkIMContext* im, gpointer data)
    {
        auto& surface = *static_cast<Surface*>(data);
        char* preedit = nullptr;
        gtk_im_context_get_preedit_string(im, &preedit, nullptr, nullptr);
        std::u16string marked;
        if (gunichar2* units = g_utf8_to_utf16(preedit ? preedit : "", -1, nullptr, nullptr, nullptr)) {
            marked = reinterpret_cast<const char16_t*>(units);
            g_free(units);
        }
        g_free(preedit);
        if (marked.empty() && !surface.marking)
            return;
        surface.marking = !marked.empty();
        Event::KeyFields fields;
        fields.type = EventType::KeyDown;
        fields.timestamp = now();
        fields.windowNumber = surface.number;
        Ref<Event> event = Event::keyEvent(fields);
        surface.server->m_inputManager.posted(*event, std::move(marked));
        surface.server->post(*event);
    }

public:
    InputManager& inputManager()
    {
        return m_inputManager;
    }

    // The GTK window showing the pf window, while it shows.
    void closeOnEscape(Window& window)
    {
        if (!m_closedByEscape.insert(window.windowNumber()).second)
            return;
        if (Surface* surface = find(window.windowNumber()))
            detail::closeOnEscape(surface->window);
    }

    std::function<void(Event&)> takeKeysWhileModal(std::function<void(Event&)> take)
    {
        return std::exchange(m_modalKeys, std::move(take));
    }

    // The pf key event of a key GTK gives a window that is not pf's, for no window; none for a key
    // that makes none.
    static Ref<Event> keyEventOf(GdkEvent* event)
    {
        GdkEventType type = gdk_event_get_event_type(event);
        if (type != GDK_KEY_PRESS && type != GDK_KEY_RELEASE)
            return nullptr;
        std::optional<Event::KeyFields> fields = gdk_key_event_is_modifier(event)
            ? flagsChangedFields(event)
            : keyFields(event, type == GDK_KEY_PRESS, modifierFlags(gdk_event_get_modifier_state(event)));
        return fields ? Event::keyEvent(*fields) : nullptr;
    }

    void postKey(Event& key)
    {
        post(key);
    }

    GtkWidget* shownWindow(const Window* window)
    {
        Surface* surface = window ? find(window->windowNumber()) : nullptr;
        return surface && gtk_widget_get_visible(surface->window) ? surface->window : nullptr;
    }

private:
    struct Press {
        int number{0};
        double x{0};
        double y{0};
    };
    struct Outbound {
        Ref<DraggingSession> session;
        GdkDrag* drag{nullptr};
        int windowNumber{0};
    };
    struct Inbound {
        GdkDrop* drop{nullptr};
        Ref<Object> reader;
        Ref<DraggingSession> session;
    };

    GdkDisplay* m_display;
    MarkedTextManager m_inputManager;
    Press m_press;
    Outbound m_outbound;
    Inbound m_inbound;
    DragOperation m_offered{dragop::None};
    std::map<int, std::unique_ptr<Surface>> m_surfaces;
    // The windows whose Escape closes them (closing cancels them).
    std::set<int> m_closedByEscape;
    guint m_surfaceEvents{0};
    gulong m_keysOfClosedMenus{0};
    detail::MenuBarModel m_menuBar{[this](std::function<void()> step) { defer(std::move(step)); }};
    bool m_hasMainMenu{false};
    GtkWidget* m_menuWindow{nullptr};
    // Where the next window that cascades puts its top left corner.
    std::optional<Point> m_cascade;
    std::vector<std::function<void()>> m_deferred;
    // What takes the keys while a dialog of the platform runs.
    std::function<void(Event&)> m_modalKeys;
    // Input was handled since the last wait for it ended.
    bool m_handled{false};
    int m_eventNumber{0};
};

} // namespace

namespace detail {

bool iterateUntil(const std::function<bool()>& done, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    GMainContext* context = g_main_context_default();
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        bool timedOut = false;
        guint timeout = g_timeout_add(
            50,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut);
        g_main_context_iteration(context, true);
        if (!timedOut)
            g_source_remove(timeout);
    }
    return done();
}

} // namespace detail

namespace {

// Without a compositing manager the shadows around menus cannot be see-through and show black: the
// menus are drawn flat, with a border of their own.
void flattenMenusWithoutCompositing(GdkDisplay* display)
{
    if (gdk_display_is_composited(display))
        return;
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style,
        "popover > contents { box-shadow: none; border-radius: 0; border: 1px solid alpha(black, 0.25); }"
        "popover > arrow { box-shadow: none; }",
        -1);
    gtk_style_context_add_provider_for_display(
        display, GTK_STYLE_PROVIDER(style), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);
}

} // namespace

namespace detail {

void closeOnEscape(Window& window)
{
    if (auto* server = installed ? dynamic_cast<GtkWindowServer*>(&WindowServer::shared()) : nullptr)
        server->closeOnEscape(window);
}

std::function<void(Event&)> takeKeysWhileModal(std::function<void(Event&)> take)
{
    auto* server = installed ? dynamic_cast<GtkWindowServer*>(&WindowServer::shared()) : nullptr;
    return server ? server->takeKeysWhileModal(std::move(take)) : nullptr;
}

Ref<Event> keyEventOf(GdkEvent* event)
{
    return GtkWindowServer::keyEventOf(event);
}

void postKey(Event& key)
{
    if (auto* server = installed ? dynamic_cast<GtkWindowServer*>(&WindowServer::shared()) : nullptr)
        server->postKey(key);
    else
        Application::shared().postEvent(key);
}

void belongToApplication(GtkWidget* dialog)
{
    auto* server = installed ? dynamic_cast<GtkWindowServer*>(&WindowServer::shared()) : nullptr;
    if (!server)
        return;
    Application& application = Application::shared();
    GtkWidget* parent = server->shownWindow(application.mainWindow());
    if (!parent)
        parent = server->shownWindow(application.keyWindow());
    for (Window* window : application.windows()) {
        if (!parent)
            parent = server->shownWindow(window);
    }
    // With no window on the screen, a window never shown stands in: GTK wants every dialog to have
    // a parent, and the window manager is told the application's group (below) in any case.
    static GtkWidget* standIn = GTK_WIDGET(g_object_ref_sink(gtk_window_new()));
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(parent ? parent : standIn));
#ifdef GDK_WINDOWING_X11
    // After GTK's own realize, which names the parent alone.
    g_signal_connect_after(dialog, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
        GdkSurface* native = gtk_native_get_surface(GTK_NATIVE(widget));
        if (!native || !GDK_IS_X11_SURFACE(native))
            return;
        Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(native));
        ::Window xid = gdk_x11_surface_get_xid(native);
        XSetTransientForHint(display, xid, DefaultRootWindow(display));
        Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display, xid, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
            PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    }),
        nullptr);
#endif
}

} // namespace detail

bool installDisplay()
{
    if (installed)
        return true;
    // GTK's dialogs name the program (the recent files the file chooser notes keep its name).
    if (!g_get_prgname() && !ProcessInfo::current().processName().empty())
        g_set_prgname(ProcessInfo::current().processName().c_str());
    if (!gtk_init_check())
        return false;
    if (!g_get_application_name() && g_get_prgname())
        g_set_application_name(g_get_prgname());
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return false;
    flattenMenusWithoutCompositing(display);
    auto server = std::make_unique<GtkWindowServer>(display);
    RunLoop::current().setInputSource(server.get());
    Application::shared().setInputManager(&server->inputManager());
    // The logo key is Command here, but the desktop's people give commands with Control.
    Application::shared().setControlStandsForCommand(true);
    WindowServer::setShared(std::move(server));
    detail::installClipboard();
    detail::installPanels();
    detail::installPrinter();
    installed = true;
    return true;
}

bool isDisplayInstalled()
{
    return installed;
}

} // namespace pf::gtk
