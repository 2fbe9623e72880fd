#include "GtkSupport.h"

#include <gtk/gtk.h>
#include <limits>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <string>
#include <utility>

// After pf's headers: Xlib's macros (None, Status, ...) must not reach them.
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#undef None
#endif

namespace pf::gtk::detail {

namespace {

constexpr EventMask KeyEvents = KeyDownMask | KeyUpMask | FlagsChangedMask;

// Command, Control and Alternate make a key a command rather than typing.
bool givesACommand(const Event& key)
{
    return key.modifierFlags() & (modifier::Command | modifier::Control | modifier::Alternate);
}

// The widget the dialog's keys go to; none while they go to a pop-up of it (a list's items, a
// completion), which are GTK's alone.
GtkWidget* focusOf(GtkWidget* dialog, bool& inAPopUp)
{
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(dialog));
    inAPopUp = focus && gtk_widget_get_native(focus) != GTK_NATIVE(dialog);
    return inAPopUp ? nullptr : focus;
}

bool press(GtkWidget* button)
{
    if (!button || !GTK_IS_BUTTON(button) || !gtk_widget_is_sensitive(button))
        return false;
    g_signal_emit_by_name(button, "clicked");
    return true;
}

// Whether a key GTK gives the dialog presses one of its buttons.
bool pressesAButton(GtkWidget* dialog, const Event& key)
{
    bool inAPopUp = false;
    GtkWidget* focus = focusOf(dialog, inAPopUp);
    if (key.type() != EventType::KeyDown || givesACommand(key) || inAPopUp)
        return false;
    char32_t c = key.firstCharacter();
    return c == key::Return || c == key::Enter || (c == U' ' && focus && GTK_IS_BUTTON(focus));
}

// The window the dialog interrupts, held: the one that holds the keys, else (GTK may not have heard
// yet that one does) the one the dialog belongs to; null when neither shows.
GtkWindow* interruptedBy(GtkWidget* dialog)
{
    if (GtkWindow* active = activeWindow(dialog))
        return active;
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    return parent && gtk_widget_get_visible(GTK_WIDGET(parent)) ? GTK_WINDOW(g_object_ref(parent)) : nullptr;
}

// Gives the display's keys to the window at once, ahead of the window manager: what is typed from
// then on reaches it, and what was typed before still reaches the window that had the keys.
void focusAtOnce(GtkWindow* window)
{
#ifdef GDK_WINDOWING_X11
    if (!window || !gtk_widget_get_mapped(GTK_WIDGET(window)))
        return;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return;
    GdkDisplay* display = gdk_surface_get_display(surface);
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(
        gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
#else
    (void)window;
#endif
}

// Handles what the display has sent until now, which a round trip brings.
void handleWhatTheDisplaySent()
{
    gdk_display_sync(gdk_display_get_default());
    for (int round = 0; round < 64 && g_main_context_iteration(nullptr, false); ++round) { }
}

} // namespace

bool typesText(const Event& key)
{
    char32_t c = key.firstCharacter();
    return !(key.modifierFlags()
               & (modifier::FunctionKey | modifier::Command | modifier::Control | modifier::Alternate))
        && c >= U' ' && c != key::Delete && !(c >= 0xF700 && c <= 0xF8FF);
}

GtkWindow* activeWindow(GtkWidget* besides)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* active = nullptr;
    for (GList* each = windows; each && !active; each = each->next)
        if (each->data != besides && gtk_window_is_active(GTK_WINDOW(each->data)))
            active = GTK_WINDOW(g_object_ref(each->data));
    g_list_free(windows);
    return active;
}

bool holdsTheKeys(GtkWindow* window)
{
    if (!window || !gtk_widget_get_mapped(GTK_WIDGET(window)))
        return false;
    if (gtk_window_is_active(window))
        return true;
#ifdef GDK_WINDOWING_X11
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)), &focus, &revert);
    return focus == gdk_x11_surface_get_xid(surface);
#else
    return false;
#endif
}

void handOverKeys(GtkWindow* next)
{
    handleWhatTheDisplaySent();
    focusAtOnce(next);
    // What was typed before the keys moved on still reaches the leaving window.
    handleWhatTheDisplaySent();
}

bool typeInto(GtkWidget* dialog, const Event& key)
{
    bool inAPopUp = false;
    GtkWidget* focus = focusOf(dialog, inAPopUp);
    if (key.type() != EventType::KeyDown || inAPopUp)
        return false;
    GtkEditable* field = focus && GTK_IS_EDITABLE(focus) ? GTK_EDITABLE(focus) : nullptr;
    char32_t c = key.firstCharacter();
    if (givesACommand(key)) {
        // Control-A selects the whole field.
        if (field && (key.modifierFlags() & modifier::Control) && key.charactersIgnoringModifiers() == "a") {
            gtk_editable_select_region(field, 0, -1);
            return true;
        }
        return false;
    }
    switch (c) {
    case key::Return:
    case key::Enter:
        if (!focus || !GTK_IS_BUTTON(focus) || !press(focus))
            press(gtk_window_get_default_widget(GTK_WINDOW(dialog)));
        return true;
    case U' ':
        if (!focus || !GTK_IS_BUTTON(focus))
            break;
        press(focus);
        return true;
    case key::Tab:
    case key::BackTab:
        gtk_widget_child_focus(dialog, c == key::Tab ? GTK_DIR_TAB_FORWARD : GTK_DIR_TAB_BACKWARD);
        return true;
    case key::Escape:
        gtk_window_close(GTK_WINDOW(dialog));
        return true;
    case key::Delete:
        if (!field)
            return false;
        if (int start = 0, end = 0; !gtk_editable_get_selection_bounds(field, &start, &end)) {
            int at = gtk_editable_get_position(field);
            if (at > 0)
                gtk_editable_delete_text(field, at - 1, at);
        } else {
            gtk_editable_delete_selection(field);
        }
        return true;
    default:
        break;
    }
    if (!field || !typesText(key))
        return false;
    gtk_editable_delete_selection(field);
    int at = gtk_editable_get_position(field);
    gtk_editable_insert_text(field, key.characters().c_str(), -1, &at);
    gtk_editable_set_position(field, at);
    return true;
}

struct KeysTypedAhead::Taker {
    GtkWidget* dialog;
    GtkEventController* keys;
    std::function<bool(Event&)> take;
    std::function<bool()> answered;
    std::function<bool()> ready;
    // What took the keys before: the dialog this one runs over, or nothing.
    std::function<void(Event&)> before;
    // The window that held the keys when the dialog came, held.
    GtkWindow* interrupted;

    void typed(Event& key)
    {
        if (answered() || !ready())
            Application::shared().postEvent(key);
        else
            offer(key);
    }

    // Answers whether the key was the dialog's: taken, or kept at the front of the queue for when it
    // is ready.
    bool offer(Event& key)
    {
        if (take(key))
            return true;
        if (ready())
            return false;
        Application::shared().postEvent(key, true);
        return true;
    }

    static gboolean onKey(GtkEventControllerLegacy*, GdkEvent* event, gpointer data)
    {
        auto& taker = *static_cast<Taker*>(data);
        Ref<Event> key = keyEventOf(event);
        if (!key)
            return false;
        // Once it is answered, what is typed into the dialog is for what comes next: posted as the
        // application's windows' keys are, so that a dialog over this one takes them.
        if (taker.answered() || !taker.ready()) {
            postKey(*key);
            return true;
        }
        // GTK drops the keys a window has before it has heard that the window holds them: those are
        // typed ahead of it too.
        if (!gtk_window_is_active(GTK_WINDOW(taker.dialog))) {
            taker.offer(*key);
            return true;
        }
        return pressesAButton(taker.dialog, *key) && taker.offer(*key);
    }
};

KeysTypedAhead::KeysTypedAhead(GtkWidget* dialog, std::function<bool(Event&)> take,
    std::function<bool()> answered, std::function<bool()> ready)
    : m_taker(new Taker{dialog, gtk_event_controller_legacy_new(), std::move(take), std::move(answered),
        ready ? std::move(ready) : [] { return true; }, {}, interruptedBy(dialog)})
{
    gtk_event_controller_set_propagation_phase(m_taker->keys, GTK_PHASE_CAPTURE);
    g_signal_connect(m_taker->keys, "event", G_CALLBACK(Taker::onKey), m_taker.get());
    g_object_ref(m_taker->keys);
    gtk_widget_add_controller(dialog, m_taker->keys);
    m_taker->before = takeKeysWhileModal([taker = m_taker.get()](Event& key) { taker->typed(key); });
    // A dialog over the window that holds the keys takes them as it shows: without a window manager
    // nothing else would give them, and the person's next key would reach the window it interrupts.
    if (m_taker->interrupted && holdsTheKeys(m_taker->interrupted))
        focusAtOnce(GTK_WINDOW(dialog));
}

KeysTypedAhead::~KeysTypedAhead()
{
    takeKeysWhileModal(std::move(m_taker->before));
    g_signal_handlers_disconnect_by_data(m_taker->keys, m_taker.get());
    g_object_unref(m_taker->keys);
    if (m_taker->interrupted)
        g_object_unref(m_taker->interrupted);
}

void KeysTypedAhead::takeQueued()
{
    Application& application = Application::shared();
    while (!m_taker->answered() && m_taker->ready()) {
        Ref<Event> key = application.nextEvent(
            KeyEvents, -std::numeric_limits<double>::infinity(), RunLoopMode::ModalPanel, true);
        if (!key)
            break;
        m_taker->offer(*key);
    }
}

void KeysTypedAhead::hide()
{
    // Closing it may have destroyed it already.
    bool shown = gtk_widget_get_visible(m_taker->dialog);
    // What the display sent so far is handled first: the keys typed into the dialog go to the queue,
    // and a request of the window manager's that the dialog take the keys, still waiting, is done
    // with rather than taking them back later.
    handleWhatTheDisplaySent();
    if (!shown)
        return;
    // The window the dialog interrupted has the keys again before the dialog goes: were the window
    // manager to give them back once it has gone, the keys typed meanwhile would reach no window.
    focusAtOnce(m_taker->interrupted);
    // The keys typed into the dialog until then are taken while it still shows, since GTK drops a
    // key pressed in a window that no longer does.
    handleWhatTheDisplaySent();
    if (gtk_widget_get_visible(m_taker->dialog))
        gtk_widget_set_visible(m_taker->dialog, false);
}

} // namespace pf::gtk::detail
