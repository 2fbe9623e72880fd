#include "testsupport/XScreen.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros must not reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace xscreen {

const std::map<std::string, std::string>& gtkTestEnvironment()
{
    // GDK_DISABLE is the name GTK reads from 4.16 on; earlier ones read GDK_DEBUG.
    static const std::map<std::string, std::string> variables{{"GDK_BACKEND", "x11"},
        {"GSK_RENDERER", "cairo"}, {"GDK_DEBUG", "gl-disable"}, {"GDK_DISABLE", "gl"}, {"GTK_A11Y", "none"},
        {"NO_AT_BRIDGE", "1"}, {"GSETTINGS_BACKEND", "memory"}};
    return variables;
}

pid_t spawn(const std::vector<std::string>& arguments, const SpawnOptions& options)
{
    // Everything allocated before the child starts: until its exec it may only make system calls.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> texts;
    std::vector<char*> envp;
    if (!options.environment.empty()) {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            std::string text(*entry);
            if (auto equals = text.find('='); equals != std::string::npos)
                variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        for (const auto& [name, value] : options.environment)
            variables[name] = value;
        for (const auto& [name, value] : variables)
            texts.push_back(name + "=" + value);
        for (std::string& text : texts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
    }
    // vfork: a copy of a sanitized test program's address space would cost more than all it runs.
    // Until its exec the child borrows the caller's memory, so it only makes system calls.
    pid_t parent = getpid();
    pid_t pid = vfork();
    if (pid != 0)
        return pid;
    if (options.ownGroup)
        setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The caller ended before the line above took effect.
    if (getppid() != parent)
        _exit(127);
    if ((!options.directory.empty() && chdir(options.directory.c_str()) != 0)
        || (options.input >= 0 && dup2(options.input, 0) < 0)
        || (options.output >= 0 && dup2(options.output, 1) < 0)
        || (options.output >= 0 && options.errorsToOutput && dup2(options.output, 2) < 0)
        || (options.extra >= 0 && dup2(options.extra, 3) < 0))
        _exit(127);
    if (envp.empty())
        execvp(argv[0], argv.data());
    else
        execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

XID focusedWindow(Display* display, const std::function<bool(XID)>& where)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (::Window at = focus; at != None && at != PointerRoot;) {
        if (where(at))
            return at;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        at = parent == root ? None : parent;
    }
    return 0;
}

VirtualDisplay startXvfb(int width, int height, SpawnOptions options)
{
    VirtualDisplay display;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        display.problem = "Xvfb cannot be started";
        return display;
    }
    options.extra = ready[1];
    display.server
        = spawn({"Xvfb", "-displayfd", "3", "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
            options);
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    while (display.server > 0 && poll(&wait, 1, 10000) > 0) {
        char c;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (!number.empty()) {
        display.name = ":" + number;
        return display;
    }
    // A server that could not run has ended by now.
    for (int round = 0; display.server > 0 && round < 5; ++round) {
        if (waitpid(display.server, nullptr, WNOHANG) == display.server)
            display.server = -1;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    display.problem = display.server > 0 ? "Xvfb started but named no display" : "Xvfb cannot be started";
    return display;
}

ScreenPixels::ScreenPixels(Display* display, int width, int height)
    : m_width(width)
    , m_height(height)
{
    Display* own = display ? nullptr : XOpenDisplay(nullptr);
    Display* from = display ? display : own;
    if (!from)
        return;
    XImage* image = XGetImage(from, DefaultRootWindow(from), 0, 0, width, height, AllPlanes, ZPixmap);
    m_pixels.resize(std::size_t(width) * height);
    for (int y = 0; image && y < height; ++y)
        for (int x = 0; x < width; ++x)
            m_pixels[std::size_t(y) * width + x] = std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    if (image)
        XDestroyImage(image);
    if (own)
        XCloseDisplay(own);
}

std::array<int, 3> ScreenPixels::at(int x, int y) const
{
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {-1, -1, -1};
    std::uint32_t p = m_pixels[std::size_t(y) * m_width + x];
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

int ScreenPixels::dark(int left, int top, int width, int height, int below) const
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            auto [r, g, b] = at(x, y);
            count += r >= 0 && r + g + b < below;
        }
    return count;
}

int ScreenPixels::differences(const ScreenPixels& other, int left, int top, int width, int height) const
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            count += at(x, y) != other.at(x, y);
    return count;
}

void ScreenPixels::writePNG(const std::string& path) const
{
    if (m_pixels.empty())
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < m_height; ++y)
        std::copy_n(&m_pixels[std::size_t(y) * m_width], m_width,
            reinterpret_cast<std::uint32_t*>(data + y * stride));
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

} // namespace xscreen
