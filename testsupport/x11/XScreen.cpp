#include "testsupport/XScreen.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros must not reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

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
    // Everything allocated before the child starts: until its exec it borrows the caller's memory
    // and may only make system calls.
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

namespace {

// What reads a connection's root window of one size: a segment shared with the server and the image
// over it, kept while the connection lives, so that a reading is one request and one copy.
struct Reader {
    Display* display{nullptr};
    int width{0};
    int height{0};
    XShmSegmentInfo segment{};
    XImage* image{nullptr};
};

std::mutex readersLock;
// Never destroyed: a connection may close after the program's statics are gone.
auto* readers = new std::vector<std::unique_ptr<Reader>>;

void release(Reader& reader)
{
    XShmDetach(reader.display, &reader.segment);
    // The segment is no memory of Xlib's to free.
    reader.image->data = nullptr;
    XDestroyImage(reader.image);
    shmdt(reader.segment.shmaddr);
}

// Called by XCloseDisplay while the connection still works.
int forget(Display* display, XExtCodes*)
{
    std::lock_guard lock(readersLock);
    std::erase_if(*readers, [&](const std::unique_ptr<Reader>& reader) {
        if (reader->display != display)
            return false;
        release(*reader);
        return true;
    });
    return 0;
}

bool refused = false;

// The connection's reader of the size, made on first use; none where the server shares no memory
// with this process. Called with the lock held.
Reader* readerFor(Display* display, int width, int height)
{
    bool known = false;
    for (auto& reader : *readers)
        if (reader->display == display) {
            if (reader->width == width && reader->height == height)
                return reader.get();
            known = true;
        }
    if (!XShmQueryExtension(display))
        return nullptr;
    auto reader = std::make_unique<Reader>(Reader{display, width, height});
    int screen = DefaultScreen(display);
    reader->image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
        ZPixmap, nullptr, &reader->segment, width, height);
    if (!reader->image)
        return nullptr;
    reader->segment.shmid
        = shmget(IPC_PRIVATE, std::size_t(reader->image->bytes_per_line) * height, IPC_CREAT | 0600);
    void* address = reader->segment.shmid < 0 ? nullptr : shmat(reader->segment.shmid, nullptr, 0);
    if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
        if (reader->segment.shmid >= 0)
            shmctl(reader->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(reader->image);
        return nullptr;
    }
    reader->segment.shmaddr = reader->image->data = static_cast<char*>(address);
    reader->segment.readOnly = False;
    // A server elsewhere refuses the segment with an error, which must not end the program.
    refused = false;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
        refused = true;
        return 0;
    });
    Status attached = XShmAttach(display, &reader->segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Both ends hold it now: it goes once both let go.
    shmctl(reader->segment.shmid, IPC_RMID, nullptr);
    if (!attached || refused) {
        reader->image->data = nullptr;
        XDestroyImage(reader->image);
        shmdt(address);
        return nullptr;
    }
    if (!known) {
        XExtCodes* codes = XAddExtension(display);
        XESetCloseDisplay(display, codes->extension, forget);
    }
    readers->push_back(std::move(reader));
    return readers->back().get();
}

// The connection of the readings that name none, to DISPLAY's server: kept, as opening one costs
// more than a reading.
Display* ownDisplay()
{
    static Display* own = nullptr;
    static std::string name;
    const char* wanted = std::getenv("DISPLAY");
    if (own && name == (wanted ? wanted : ""))
        return own;
    if (own)
        XCloseDisplay(own);
    own = XOpenDisplay(nullptr);
    name = wanted ? wanted : "";
    return own;
}

std::mutex poolLock;
// Buffers of readings gone, kept for the next: a fresh one costs a fault for each of its pages.
auto* pool = new std::vector<std::pair<std::uint32_t*, std::size_t>>;
constexpr std::size_t Pooled = 8;

std::shared_ptr<std::uint32_t[]> pixelBuffer(std::size_t count)
{
    std::uint32_t* buffer = nullptr;
    {
        std::lock_guard lock(poolLock);
        auto kept = std::find_if(
            pool->begin(), pool->end(), [&](const auto& each) { return each.second == count; });
        if (kept != pool->end()) {
            buffer = kept->first;
            pool->erase(kept);
        }
    }
    if (!buffer)
        buffer = new std::uint32_t[count];
    return {buffer, [count](std::uint32_t* done) {
                std::lock_guard lock(poolLock);
                if (pool->size() < Pooled)
                    pool->emplace_back(done, count);
                else
                    delete[] done;
            }};
}

// Whether the image's rows are the pixels as they are kept: 0x00RRGGBB in this machine's order.
bool keptAsIs(const XImage& image)
{
    return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00
        && image.blue_mask == 0xFF
        && image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

} // namespace

ScreenPixels::ScreenPixels(Display* display, int width, int height)
    : m_width(width)
    , m_height(height)
{
    static std::mutex ownLock;
    std::unique_lock own(ownLock, std::defer_lock);
    if (!display) {
        own.lock();
        display = ownDisplay();
    }
    if (!display)
        return;
    std::shared_ptr<std::uint32_t[]> pixels = pixelBuffer(std::size_t(width) * height);
    std::lock_guard lock(readersLock);
    Reader* reader = readerFor(display, width, height);
    XImage* image = nullptr;
    if (reader && XShmGetImage(display, DefaultRootWindow(display), reader->image, 0, 0, AllPlanes))
        image = reader->image;
    else
        reader = nullptr;
    if (!image)
        image = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return;
    if (keptAsIs(*image))
        // The byte above blue is the server's: what reads a pixel leaves it out.
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels[std::size_t(y) * width], image->data + std::size_t(y) * image->bytes_per_line,
                std::size_t(width) * sizeof(std::uint32_t));
    else
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * width + x] = std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    if (!reader)
        XDestroyImage(image);
    m_pixels = std::move(pixels);
}

std::array<int, 3> ScreenPixels::at(int x, int y) const
{
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height)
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
    if (!m_pixels)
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
