#include "GtkDisplayFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pf/Application.h>
#include <pf/CairoContext.h>
#include <pf/Event.h>
#include <pf/ImageRep.h>
#include <pf/RunLoop.h>
#include <pf/Timer.h>
#include <pf/Window.h>
#include <pfgtk/GtkDisplay.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros must not reach the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace pfgtk_test {

pid_t spawn(const std::vector<std::string>& arguments, int input, int output, int extra)
{
    return xscreen::spawn(arguments, {.input = input, .output = output, .extra = extra, .ownGroup = true});
}

bool runUntil(const std::function<bool()>& done, double seconds)
{
    pf::Application& application = pf::Application::shared();
    double deadline = pf::RunLoop::current().now() + seconds;
    while (!done()) {
        double now = pf::RunLoop::current().now();
        if (now >= deadline)
            return false;
        pf::Ref<pf::Event> event = application.nextEvent(
            pf::AnyEventMask, std::min(deadline, now + 0.05), pf::RunLoopMode::Default, true);
        if (event)
            application.sendEvent(*event);
        application.updateWindows();
    }
    return true;
}

void runFor(double seconds)
{
    runUntil([] { return false; }, seconds);
}

std::pair<int, std::string> run(const std::vector<std::string>& arguments, std::string_view input)
{
    int in[2];
    int out[2];
    // Closed on exec: the program must hold no copy of the other ends, or its input never ends.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return {-1, {}};
    pid_t pid = spawn(arguments, in[0], out[1]);
    close(in[0]);
    close(out[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
        ADD_FAILURE() << "cannot write to " << arguments[0];
    close(in[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::string output;
    int status = -1;
    bool ended = pid > 0
        && runUntil(
            [&] {
                char buffer[4096];
                for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
                    output.append(buffer, static_cast<std::size_t>(n));
                return waitpid(pid, &status, WNOHANG) == pid;
            },
            20);
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    return {ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

xscreen::Hands& hands()
{
    // Opened on the display the first test started; kept to the program's end.
    static auto* kept = new xscreen::Hands;
    return *kept;
}

Acting::Acting(std::vector<xscreen::Hands::Step> acts)
    : m_thread([this, acts = std::move(acts)] {
        m_played = xscreen::Hands().play(acts);
        m_done = true;
    })
{
}

bool Acting::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_played;
}

void play(const std::vector<xscreen::Hands::Step>& acts)
{
    Acting person(acts);
    runUntil([&] { return person.done(); });
    ASSERT_TRUE(person.finish()) << "the hands could not play";
}

pf::Window* popUpItems()
{
    for (pf::Window* window : pf::Application::shared().windows())
        if (window->isVisible() && !window->canBecomeKeyWindow())
            return window;
    return nullptr;
}

bool holdsInputFocus(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // GTK gives the focus to a window of its own inside the titled one: the first named is the one.
    std::string named;
    xscreen::focusedWindow(display, [&](XID window) {
        char* name = nullptr;
        if (!XFetchName(display, window, &name) || !name)
            return false;
        named = name;
        XFree(name);
        return true;
    });
    XCloseDisplay(display);
    return named == title;
}

bool Person::within(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_over && !done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !m_over;
}

bool Person::inFront(const std::string& title)
{
    XID focus = m_hands.focused();
    return focus && (m_hands.name(focus) == title || m_hands.name(m_hands.parent(focus)) == title);
}

bool Person::front(const std::string& title)
{
    return within([&] { return inFront(title); });
}

bool Person::show(const std::string& title)
{
    if (!within([&] { return !m_hands.visible("^" + title + "$").empty(); }))
        return false;
    // Without a window manager the person gives it the focus, again until it holds it: given while
    // GTK still maps it, the focus stays where it was.
    return within([&] {
        if (!m_hands.managed())
            for (XID each : m_hands.visible("^" + title + "$"))
                m_hands.focus(each, false);
        return inFront(title);
    });
}

bool Person::gone(const std::string& title)
{
    return within([&] { return m_hands.visible("^" + title + "$").empty(); });
}

bool Person::sees(const std::function<bool(const Screenshot&)>& shows)
{
    return within([&] { return shows(Screenshot()); });
}

Later::Later(const std::string& title, std::function<void(Person&)> acts)
    : m_person([this, title, acts = std::move(acts)] {
        Person person(m_over);
        if (person.show(title) && acts)
            acts(person);
        // A dialog still there a while after the person, answered or not, is brought in front and
        // cancelled, as often as it takes: an alert over it (which has the keys) is cancelled first.
        for (int attempt = 0; attempt < 3 && !m_over && !person.gone(title); ++attempt) {
            std::vector<XID> shown = person.hands().visible("^" + title + "$");
            if (!shown.empty() && !m_over && person.hands().focus(shown.front()))
                person.play({Keys{{"Escape"}}});
        }
    })
{
}

namespace {

// What a person sent away in the middle of a key press or a click still held is let go, so that
// no key or button stays down for the tests after.
void letGo()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (int code = 8; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8)))
            if (const char* name
                = XKeysymToString(XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0)))
                hands().keyUp(name);
    ::Window root = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &buttons);
    const unsigned masks[] = {Button1Mask, Button2Mask, Button3Mask};
    for (int button = 1; button <= 3; ++button)
        if (buttons & masks[button - 1])
            hands().play({Release{button}});
    XCloseDisplay(display);
}

} // namespace

Later::~Later()
{
    m_over = true;
    m_person.join();
    letGo();
}

Holding::Holding(std::function<std::optional<std::vector<xscreen::Hands::Step>>()> look)
{
    double deadline = pf::RunLoop::current().now() + 30;
    m_timer = pf::Timer::make(0.1, true, [this, look = std::move(look), deadline](pf::Timer& timer) {
        std::optional<std::vector<xscreen::Hands::Step>> rest = look();
        m_saw = rest.has_value();
        if (!rest && pf::RunLoop::current().now() < deadline)
            return;
        // Played while the tracking goes on.
        m_rest.emplace(rest.value_or(std::vector<xscreen::Hands::Step>{Release{}}));
        timer.invalidate();
    });
    pf::RunLoop::current().addTimer(*m_timer, pf::RunLoopMode::EventTracking);
}

Holding::~Holding()
{
    m_timer->invalidate();
    if (m_rest)
        m_rest->finish();
    else
        letGo();
}

bool showsWhatItDrew(pf::Window& window, const pf::Rect& rectangle)
{
    auto* context = dynamic_cast<pf::CairoContext*>(&window.graphicsContext());
    pf::BitmapImageRep* drawn = context ? context->bitmap() : nullptr;
    if (!drawn)
        return false;
    Screenshot screen;
    pf::Rect frame = window.frame();
    int height = static_cast<int>(frame.height());
    for (int y = static_cast<int>(rectangle.minY()); y < static_cast<int>(rectangle.maxY()); ++y)
        for (int x = static_cast<int>(rectangle.minX()); x < static_cast<int>(rectangle.maxX()); ++x) {
            pf::BitmapImageRep::Pixel pixel = drawn->pixelAt(x, height - 1 - y);
            // See-through pixels show the window's background through them.
            if (pixel.alpha == 255
                && screen.at(static_cast<int>(frame.minX()) + x,
                       ScreenHeight - static_cast<int>(frame.minY()) - 1 - y)
                    != std::array<int, 3>{pixel.red, pixel.green, pixel.blue})
                return false;
        }
    return true;
}

bool screenIsEmpty()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return true;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    bool empty = true;
    // A window may go between the query and the look at it: the error that follows is no fault.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && empty; ++i) {
            XWindowAttributes attributes;
            // A window gone meanwhile shows nothing, nor one off the screen (the window manager's own).
            empty = !XGetWindowAttributes(display, children[i], &attributes)
                || attributes.map_state != IsViewable || attributes.x + attributes.width <= 0
                || attributes.y + attributes.height <= 0 || attributes.x >= ScreenWidth
                || attributes.y >= ScreenHeight;
        }
        XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return empty;
}

Screenshot::Screenshot()
    : xscreen::ScreenPixels(nullptr, ScreenWidth, ScreenHeight)
{
}

int Screenshot::darkPixels(int left, int top, int width, int height) const
{
    return dark(left, top, width, height, 200);
}

namespace {

pid_t server = -1;
std::string skipReason;
bool installed = false;
bool started = false;

void stopServer()
{
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
    // What else the tests started (xclip's server) ends with the display; its orphans are ours.
    for (int round = 0; round < 40 && waitpid(-1, nullptr, WNOHANG) >= 0; ++round)
        usleep(50000);
}

// Ends the display after the last test of the program.
class DisplayEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { stopServer(); }
};

[[maybe_unused]] ::testing::Environment* const environment
    = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

void startDisplay()
{
    if (started)
        return;
    started = true;
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    xscreen::VirtualDisplay display = xscreen::startXvfb(ScreenWidth, ScreenHeight, {.ownGroup = true});
    server = display.server;
    if (!display.problem.empty()) {
        skipReason = display.problem;
        stopServer();
        return;
    }
    setenv("DISPLAY", display.name.c_str(), 1);
    for (const auto& [name, value] : xscreen::gtkTestEnvironment())
        setenv(name.c_str(), value.c_str(), 1);
    // GTK's recent files of the tests stay out of the person's own.
    setenv("XDG_DATA_HOME", (std::filesystem::path(::testing::TempDir()) / "pfgtk-data").c_str(), 1);
    installed = pf::gtk::installDisplay();
}

} // namespace

void GtkDisplayTest::SetUpTestSuite()
{
    startDisplay();
}

void GtkDisplayTest::SetUp()
{
    if (!skipReason.empty())
        GTEST_SKIP() << skipReason;
    ASSERT_TRUE(installed) << "GTK cannot open the display of Xvfb";
}

void GtkDisplayTest::TearDown()
{
    // The application lives as long as the display: what a test gave it goes with the test.
    pf::Application& application = pf::Application::shared();
    application.setMainMenu(nullptr);
    application.setDelegate(nullptr);
    for (pf::Window* window : application.windows())
        window->orderOut(nullptr);
    EXPECT_TRUE(runUntil(screenIsEmpty)) << "a window stays on the screen";
}

pf::Ref<pf::Window> GtkDisplayTest::showWindow(pf::View& content)
{
    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(100, 200, 400, 300));
    window->setTitle("Sketch");
    window->setContentView(&content);
    window->makeKeyAndOrderFront(nullptr);
    EXPECT_TRUE(runUntil([&] {
        Screenshot screen;
        auto [r, g, b] = screen.at(300, 350);
        return r == 255 && g == 255 && b == 255;
    })) << "the window never showed";
    return window;
}

Move GtkDisplayTest::at(const pf::Window& window, float x, float y)
{
    pf::Point screen = window.convertBaseToScreen({x, y});
    return {static_cast<int>(screen.x), ScreenHeight - static_cast<int>(screen.y)};
}

} // namespace pfgtk_test
