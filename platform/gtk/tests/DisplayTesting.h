#pragma once

// What the display tests share: their own Xvfb, started once for the whole program (GTK keeps its
// connection to the display for the life of the process), the application's event loop, programs
// that play the person (xdotool, xclip) and the screen's pixels.
#include <array>
#include <cairo.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <pf/Application.h>
#include <pf/RunLoop.h>
#include <pf/Window.h>
#include <pfgtk/GtkDisplay.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Last: Xlib's macros must not reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Names of pf's ordering modes.
#undef Above
#undef Below

namespace displaytest {

inline constexpr int ScreenWidth = 800;
inline constexpr int ScreenHeight = 600;

// Starts a program with the given descriptors as its standard input and output (-1: inherited) and
// `extra` as its descriptor 3; answers its process id, or -1. The program ends with the test
// program, also when that one is killed.
inline pid_t spawn(const std::vector<std::string>& arguments, int input = -1, int output = -1, int extra = -1)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    // A group of its own, which ends with it.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(127);
    if ((input >= 0 && dup2(input, 0) < 0) || (output >= 0 && dup2(output, 1) < 0) || (extra >= 0 && dup2(extra, 3) < 0))
        _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Takes events and sends them, as the application's run does, for a while or until `done`.
inline bool runUntil(const std::function<bool()>& done, double seconds = 5)
{
    pf::Application& application = pf::Application::shared();
    double deadline = pf::RunLoop::current().now() + seconds;
    while (!done()) {
        double now = pf::RunLoop::current().now();
        if (now >= deadline)
            return false;
        pf::Ref<pf::Event> event
            = application.nextEvent(pf::AnyEventMask, std::min(deadline, now + 0.05), pf::RunLoopMode::Default, true);
        if (event)
            application.sendEvent(*event);
        application.updateWindows();
    }
    return true;
}

inline void runFor(double seconds)
{
    runUntil([] { return false; }, seconds);
}

// Runs a program to its end while the application keeps taking events (the program may be waiting
// for the application, as a clipboard reader does); answers its exit status and what it wrote.
inline std::pair<int, std::string> run(const std::vector<std::string>& arguments, std::string_view input = {})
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
    bool ended = pid > 0 && runUntil([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
        return waitpid(pid, &status, WNOHANG) == pid;
    }, 20);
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

// Plays the person at a dialog the application waits on: once a window of the title shows, it gets
// the keys and the shell commands run.
class Later {
public:
    Later(const std::string& title, const std::string& commands)
    {
        m_pid = spawn({"sh", "-c",
            "xdotool search --sync --name '^" + title + "$' windowfocus --sync; sleep 0.5; " + commands});
    }
    // The dialog was answered: what the person would still do is not needed.
    ~Later()
    {
        if (m_pid <= 0)
            return;
        kill(-m_pid, SIGTERM);
        // The whole group: the test program reaps the orphans of its children.
        while (waitpid(-m_pid, nullptr, 0) > 0) { }
    }
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;

private:
    pid_t m_pid;
};

inline void xdotool(const std::vector<std::string>& commands)
{
    std::vector<std::string> arguments{"xdotool"};
    arguments.insert(arguments.end(), commands.begin(), commands.end());
    ASSERT_EQ(run(arguments).first, 0) << "xdotool failed";
}

// The screen's pixels, as X holds them.
class Screenshot {
public:
    Screenshot()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, ScreenWidth, ScreenHeight,
            AllPlanes, ZPixmap);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ScreenWidth, ScreenHeight);
        auto* data = cairo_image_surface_get_data(m_surface);
        int stride = cairo_image_surface_get_stride(m_surface);
        for (int y = 0; image && y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < ScreenWidth; ++x)
                row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
        cairo_surface_mark_dirty(m_surface);
        if (image)
            XDestroyImage(image);
        XCloseDisplay(display);
    }
    ~Screenshot()
    {
        if (m_surface)
            cairo_surface_destroy(m_surface);
    }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // Red, green and blue of the pixel, top-left origin.
    std::array<int, 3> at(int x, int y) const
    {
        auto* data = cairo_image_surface_get_data(m_surface);
        std::uint32_t pixel
            = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface))[x];
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
    }
    int darkPixels(int left, int top, int width, int height) const
    {
        int dark = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                auto [r, g, b] = at(x, y);
                dark += r + g + b < 200;
            }
        }
        return dark;
    }
    void writePNG(const char* path) const { cairo_surface_write_to_png(m_surface, path); }

private:
    cairo_surface_t* m_surface{nullptr};
};

// The test program's X display, an Xvfb of the screen's size with GTK installed on it.
class XDisplay {
public:
    // Starts the server and installs the display the first time; answers why the tests must skip,
    // empty when they can run.
    static const std::string& start()
    {
        if (s_started)
            return s_skip;
        s_started = true;
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return s_skip = "no pipe for Xvfb";
        s_server = spawn({"Xvfb", "-displayfd", "3", "-screen", "0",
            std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24", "-nolisten", "tcp"}, -1, -1,
            ready[1]);
        close(ready[1]);
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        while (s_server > 0 && poll(&wait, 1, 10000) > 0) {
            char c;
            if (read(ready[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(ready[0]);
        if (number.empty()) {
            s_skip = s_server > 0 ? "Xvfb started but named no display" : "Xvfb cannot be started";
            stop();
            return s_skip;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("GSK_RENDERER", "cairo", 1);
        setenv("GTK_A11Y", "none", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        s_installed = pf::gtk::installDisplay();
        return s_skip;
    }

    static bool isInstalled() { return s_installed; }

    static void stop()
    {
        if (s_server <= 0)
            return;
        kill(s_server, SIGTERM);
        waitpid(s_server, nullptr, 0);
        s_server = -1;
        // What else the tests started (xclip's server) ends with the display; its orphans are ours.
        for (int round = 0; round < 40 && waitpid(-1, nullptr, WNOHANG) >= 0; ++round)
            usleep(50000);
    }

private:
    static inline bool s_started = false;
    static inline pid_t s_server = -1;
    static inline std::string s_skip;
    static inline bool s_installed = false;
};

// Stops the display once every test has run.
class XDisplayEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { XDisplay::stop(); }
};
inline ::testing::Environment* const xDisplayEnvironment
    = ::testing::AddGlobalTestEnvironment(new XDisplayEnvironment);

// A test on the display: skipped when Xvfb cannot start; the windows each test shows leave the
// screen with it.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XDisplay::start(); }

    void SetUp() override
    {
        if (const std::string& skip = XDisplay::start(); !skip.empty())
            GTEST_SKIP() << skip;
        ASSERT_TRUE(XDisplay::isInstalled()) << "GTK cannot open the display of Xvfb";
    }

    // The application keeps the windows it shows.
    void TearDown() override
    {
        for (pf::Window* window : pf::Application::shared().windows())
            window->orderOut(nullptr);
        runFor(0.1);
    }

    // Screen coordinates (top left origin) of a point of the window.
    static std::vector<std::string> at(const pf::Window& window, float x, float y)
    {
        pf::Point screen = window.convertBaseToScreen({x, y});
        return {std::to_string(static_cast<int>(screen.x)),
            std::to_string(ScreenHeight - static_cast<int>(screen.y))};
    }

    static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

} // namespace displaytest
