#pragma once

// What the programs that test on a real X display share: starting the programs they drive, an Xvfb
// of their own and the screen's pixels. Only libc, X11 and cairo, so that pf's tests may link it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's own declarations: its header's macros must not reach the tests.
typedef struct _XDisplay Display;
typedef unsigned long XID;

namespace xscreen {

// How `spawn` starts a program; a descriptor of -1 is inherited.
struct SpawnOptions {
    int input{-1};
    int output{-1};
    // The standard error goes to `output` too.
    bool errorsToOutput{false};
    // The program's descriptor 3.
    int extra{-1};
    // A process group of its own, so that the whole group can be ended at once.
    bool ownGroup{false};
    // Variables set in the program's environment, over the caller's.
    std::map<std::string, std::string> environment{};
    // Where the program runs; empty: where the caller does.
    std::string directory{};
};

// Starts a program found on PATH; answers its process id, or -1. The program ends with the caller,
// also when that one is killed; one that cannot be set up or run exits with 127.
pid_t spawn(const std::vector<std::string>& arguments, const SpawnOptions& options = {});

// The variables under which the tests run a GTK program on their virtual display: X11, drawn by
// GTK's software renderer with GL turned off, so that no GL driver of the machine is ever loaded (a
// driver's own leaks, crashes and versions can fail no test, and every machine draws the same
// pictures); no accessibility bus, and settings kept in memory. A person's `zelt-editor` is left to
// GTK's own choice.
const std::map<std::string, std::string>& gtkTestEnvironment();

// An Xvfb started for the tests.
struct VirtualDisplay {
    // -1 once it cannot be started or has ended.
    pid_t server{-1};
    // ":N", empty when the server named no display.
    std::string name;
    // Why there is no display, for a skip; empty when there is one.
    std::string problem;
};

// Starts Xvfb with one screen of the size at 24 bits, no TCP, and waits up to 10 seconds for the
// display it names (the options' `extra` is its pipe). A server still running is the caller's to end,
// also when it named no display.
VirtualDisplay startXvfb(int width, int height, SpawnOptions options = {});

// The window holding the keyboard's focus, or the nearest of its ancestors below the root, that
// answers `where`; 0 when none does or nothing holds the focus. Keys go where the focus is, and while
// a window manager passes it on, to no window at all.
XID focusedWindow(Display* display, const std::function<bool(XID)>& where);

// The pixels of the root window of the given size, as X holds them when it is made. Copies share
// the pixels, which never change.
class ScreenPixels {
public:
    // Read through `display`, or through a connection kept for the readings that name none, to
    // DISPLAY's server, when that is null. Without a display there are no pixels. A server on this
    // machine gives them through memory shared with it, kept for the connection and the size.
    ScreenPixels(Display* display, int width, int height);

    // Red, green and blue of the pixel, top-left origin; -1s outside the screen or without pixels.
    std::array<int, 3> at(int x, int y) const;
    // How many pixels of the rectangle have red, green and blue adding up to less than `below`.
    int dark(int left, int top, int width, int height, int below) const;
    // How many pixels of the rectangle differ from those of another screen.
    int differences(const ScreenPixels& other, int left, int top, int width, int height) const;
    // For a person reading a failure; nothing without pixels.
    void writePNG(const std::string& path) const;

private:
    int m_width;
    int m_height;
    // Row by row, 0x..RRGGBB (the top byte is the server's); null without a display.
    std::shared_ptr<const std::uint32_t[]> m_pixels;
};

} // namespace xscreen
