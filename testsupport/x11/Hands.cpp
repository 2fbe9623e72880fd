#include "testsupport/Hands.h"

#include <atomic>
#include <deque>
#include <regex.h>
#include <sstream>
#include <thread>

// Last: Xlib's macros must not reach the headers above. libxdo's header declares C functions without
// saying so.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
extern "C" {
#include <xdo.h>
}

namespace xscreen {

namespace {

constexpr useconds_t microseconds(std::chrono::milliseconds length)
{
    return static_cast<useconds_t>(std::chrono::microseconds(length).count());
}

// How often and how long a change asked of the window manager is looked for, as libxdo's own waits.
constexpr auto Poll = std::chrono::milliseconds(30);
constexpr int Polls = 500;

// A window may go while the hands look at it or through the windows, as a person's glance finds it
// gone: the error that follows is the hands' answer, no fault of the program, and must not end it.
// Errors of other connections go where they went. Xlib's handler is the process's: it is set only
// for the hands' own looks at windows, never for keys and the pointer, which a thread of their own
// may play while the program takes events.
// Whether the window's title (its WM_NAME, as a window manager's older one, in any of its parts)
// matches; a window without one has an empty one.
bool matchesTitle(Display* display, ::Window window, const regex_t& wanted)
{
    XTextProperty title{};
    if (!XGetWMName(display, window, &title) || title.nitems == 0) {
        if (title.value)
            XFree(title.value);
        return regexec(&wanted, "", 0, nullptr, 0) == 0;
    }
    char** parts = nullptr;
    int count = 0;
    bool matches = false;
    if (Xutf8TextPropertyToTextList(display, &title, &parts, &count) >= Success && parts) {
        for (int i = 0; i < count && !matches; ++i)
            matches = regexec(&wanted, parts[i], 0, nullptr, 0) == 0;
        XFreeStringList(parts);
    }
    XFree(title.value);
    return matches;
}

// The windows a property of the root window names (the window manager's), at most `most` of them.
std::vector<XID> windowsOfRoot(Display* display, const char* property, long most)
{
    std::vector<XID> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0,
            most, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto* named = reinterpret_cast<const unsigned long*>(data);
        windows.assign(named, named + count);
    }
    if (data)
        XFree(data);
    return windows;
}

class Trap {
public:
    explicit Trap(Display* display)
        : m_display(display)
        , m_outer(display_)
        , m_previous(XSetErrorHandler(ignore))
    {
        display_ = display;
        if (m_previous != ignore)
            previous_ = m_previous;
    }
    ~Trap()
    {
        XSync(m_display, False);
        display_ = m_outer;
        // A trap of another thread set before this one's restores the handler when it ends.
        if (m_previous != ignore)
            XSetErrorHandler(m_previous);
    }
    Trap(const Trap&) = delete;
    Trap& operator=(const Trap&) = delete;

private:
    static int ignore(Display* display, XErrorEvent* error)
    {
        XErrorHandler previous = previous_;
        return display == display_ || !previous ? 0 : previous(display, error);
    }

    static inline thread_local Display* display_ = nullptr;
    // Whoever set the handler before the hands, for the errors of other connections from any thread.
    static inline std::atomic<XErrorHandler> previous_ = nullptr;
    Display* m_display;
    Display* m_outer;
    XErrorHandler m_previous;
};

} // namespace

Hands::Hands(const std::string& display)
    : m_xdo(xdo_new(display.empty() ? nullptr : display.c_str()))
{
    if (m_xdo)
        m_xdo->quiet = 1;
}

Hands::~Hands()
{
    if (m_xdo)
        xdo_free(m_xdo);
}

bool Hands::flushed(int status)
{
    // Processed by the server before the caller goes on, as when a program sending them ends.
    XSync(m_xdo->xdpy, False);
    return status == XDO_SUCCESS;
}

bool Hands::keys(const std::vector<std::string>& sequences, std::chrono::milliseconds apart)
{
    if (!m_xdo)
        return false;
    for (const std::string& sequence : sequences)
        if (!flushed(
                xdo_send_keysequence_window(m_xdo, CURRENTWINDOW, sequence.c_str(), microseconds(apart))))
            return false;
    return true;
}

bool Hands::keys(const std::string& sequences, std::chrono::milliseconds apart)
{
    std::vector<std::string> each;
    std::istringstream words(sequences);
    for (std::string word; words >> word;)
        each.push_back(word);
    return keys(each, apart);
}

bool Hands::keyUp(const std::string& sequence)
{
    if (!m_xdo)
        return false;
    return flushed(xdo_send_keysequence_window_up(m_xdo, CURRENTWINDOW, sequence.c_str(), 0));
}

bool Hands::type(const std::string& text, std::chrono::milliseconds apart)
{
    if (!m_xdo)
        return false;
    return flushed(xdo_enter_text_window(m_xdo, CURRENTWINDOW, text.c_str(), microseconds(apart)));
}

bool Hands::play(const std::vector<Step>& gesture)
{
    if (!m_xdo)
        return false;
    for (const Step& step : gesture) {
        int status = XDO_SUCCESS;
        if (const auto* move = std::get_if<Move>(&step))
            status = xdo_move_mouse(m_xdo, move->x, move->y, 0);
        else if (const auto* press = std::get_if<Press>(&step))
            status = xdo_mouse_down(m_xdo, CURRENTWINDOW, press->button);
        else if (const auto* release = std::get_if<Release>(&step))
            status = xdo_mouse_up(m_xdo, CURRENTWINDOW, release->button);
        else if (const auto* click = std::get_if<Click>(&step))
            status = xdo_click_window_multiple(
                m_xdo, CURRENTWINDOW, click->button, click->times, microseconds(click->apart));
        else if (const auto* keys = std::get_if<Keys>(&step))
            status = this->keys(keys->sequences, keys->apart) ? XDO_SUCCESS : XDO_ERROR;
        else if (const auto* text = std::get_if<Type>(&step))
            status = type(text->text, text->apart) ? XDO_SUCCESS : XDO_ERROR;
        else
            std::this_thread::sleep_for(std::get<Pause>(step).length);
        if (!flushed(status))
            return false;
    }
    return true;
}

std::vector<XID> Hands::titled(const std::string& pattern, bool visibleOnly) const
{
    std::vector<XID> found;
    regex_t wanted;
    // As a person reads titles: case aside.
    if (!m_xdo || regcomp(&wanted, pattern.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0)
        return found;
    Trap trap(m_xdo->xdpy);
    Display* display = m_xdo->xdpy;
    // Level by level from each screen's root, without recursion; a window gone meanwhile has no
    // children and shows nothing.
    std::deque<::Window> below;
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        below.push_back(RootWindow(display, screen));
    while (!below.empty()) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        bool listed = XQueryTree(display, below.front(), &root, &parent, &children, &count);
        below.pop_front();
        if (!listed)
            continue;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if ((!visibleOnly
                    || (XGetWindowAttributes(display, children[i], &attributes)
                        && attributes.map_state == IsViewable))
                && matchesTitle(display, children[i], wanted))
                found.push_back(children[i]);
            below.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    regfree(&wanted);
    return found;
}

std::optional<Hands::Frame> Hands::frame(XID window) const
{
    if (!m_xdo)
        return std::nullopt;
    // libxdo's own location frees what it never got when the window is gone meanwhile: the same
    // numbers from Xlib, the place on the root's coordinates.
    Display* display = m_xdo->xdpy;
    Trap trap(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    Frame frame{attributes.x, attributes.y, attributes.width, attributes.height};
    if (parent(window) != 0) {
        ::Window child = 0;
        if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &frame.x, &frame.y, &child))
            return std::nullopt;
    }
    return frame;
}

std::string Hands::name(XID window) const
{
    if (!m_xdo)
        return {};
    Display* display = m_xdo->xdpy;
    Trap trap(display);
    // The name the window manager shows, else the older one.
    const Atom modern = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string text;
    for (auto [property, type] :
        {std::pair{modern, utf8}, std::pair{Atom(XA_WM_NAME), Atom(AnyPropertyType)}}) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(
                display, window, property, 0, 1024, False, type, &actual, &format, &count, &after, &data)
                == Success
            && data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        if (!text.empty())
            break;
    }
    return text;
}

XID Hands::active() const
{
    if (!m_xdo)
        return 0;
    Trap trap(m_xdo->xdpy);
    std::vector<XID> active = windowsOfRoot(m_xdo->xdpy, "_NET_ACTIVE_WINDOW", 1);
    return active.empty() ? 0 : active.front();
}

bool Hands::activate(XID window, bool wait)
{
    if (!m_xdo)
        return false;
    Display* display = m_xdo->xdpy;
    {
        Trap trap(display);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            return false;
        // Asked of the window manager as a pager asks it.
        XEvent ask{};
        ask.xclient.type = ClientMessage;
        ask.xclient.display = display;
        ask.xclient.window = window;
        ask.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        ask.xclient.format = 32;
        ask.xclient.data.l[0] = 2;
        ask.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, attributes.root, False, SubstructureNotifyMask | SubstructureRedirectMask, &ask);
    }
    for (int round = 0; wait && round < Polls; ++round) {
        if (active() == window)
            return true;
        std::this_thread::sleep_for(Poll);
    }
    return !wait;
}

bool Hands::resize(XID window, int width, int height, bool wait)
{
    std::optional<Frame> before = frame(window);
    if (!before)
        return false;
    Trap trap(m_xdo->xdpy);
    if (!flushed(xdo_set_window_size(m_xdo, window, width, height, 0)))
        return false;
    return !wait || (before->width == width && before->height == height)
        || xdo_wait_for_window_size(
               m_xdo, window, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, SIZE_TO)
        == XDO_SUCCESS;
}

bool Hands::moveTo(XID window, int x, int y, bool wait)
{
    std::optional<Frame> before = frame(window);
    if (!before)
        return false;
    Trap trap(m_xdo->xdpy);
    if (!flushed(xdo_move_window(m_xdo, window, x, y)))
        return false;
    if (!wait || (before->x == x && before->y == y))
        return true;
    // The window manager places the frame: the window has moved once its place is another.
    for (int round = 0; round < Polls; ++round) {
        std::optional<Frame> now = frame(window);
        if (now && (now->x != before->x || now->y != before->y))
            return true;
        std::this_thread::sleep_for(Poll);
    }
    return false;
}

std::optional<Hands::Move> Hands::at(XID window, int x, int y) const
{
    if (!m_xdo)
        return std::nullopt;
    Display* display = m_xdo->xdpy;
    Trap trap(display);
    Move point;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &point.x, &point.y, &child))
        return std::nullopt;
    return point;
}

bool Hands::focus(XID window, bool wait)
{
    if (!m_xdo)
        return false;
    {
        Trap trap(m_xdo->xdpy);
        XSetInputFocus(m_xdo->xdpy, window, RevertToParent, CurrentTime);
    }
    for (int round = 0; wait && round < Polls; ++round) {
        if (focused() == window)
            return true;
        std::this_thread::sleep_for(Poll);
    }
    return !wait;
}

XID Hands::parent(XID window) const
{
    if (!m_xdo)
        return 0;
    Trap trap(m_xdo->xdpy);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_xdo->xdpy, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent == root ? 0 : parent;
}

std::vector<XID> Hands::stacking() const
{
    if (!m_xdo)
        return {};
    Trap trap(m_xdo->xdpy);
    return windowsOfRoot(m_xdo->xdpy, "_NET_CLIENT_LIST_STACKING", 4096);
}

XID Hands::focused() const
{
    if (!m_xdo)
        return 0;
    ::Window window = 0;
    int revert = 0;
    XGetInputFocus(m_xdo->xdpy, &window, &revert);
    return window == PointerRoot ? 0 : window;
}

bool Hands::managed() const
{
    if (!m_xdo)
        return false;
    Trap trap(m_xdo->xdpy);
    std::vector<XID> manager = windowsOfRoot(m_xdo->xdpy, "_NET_SUPPORTING_WM_CHECK", 1);
    XWindowAttributes attributes;
    return !manager.empty() && manager.front() != 0
        && XGetWindowAttributes(m_xdo->xdpy, manager.front(), &attributes);
}

} // namespace xscreen
