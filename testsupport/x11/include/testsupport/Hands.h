#pragma once

// A person's hands on an X display, played in the test's own process: keys pressed and text typed
// as a keyboard sends them, pointer gestures, and the windows a person would look for. Each action
// reaches the server before the call returns, so that what the test does next comes after it.
#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

typedef unsigned long XID;
// libxdo's handle.
struct xdo;

namespace xscreen {

class Hands {
public:
    // The steps of what a person does with the mouse and the keyboard. A pause is part of it (a
    // drag's pacing), not a wait for the program.
    struct Move {
        int x{0};
        int y{0};
    };
    struct Press {
        int button{1};
    };
    struct Release {
        int button{1};
    };
    // `times` clicks, `apart` from one another, as a double click is two clicks 80 ms apart.
    struct Click {
        int button{1};
        int times{1};
        std::chrono::milliseconds apart{100};
    };
    struct Pause {
        std::chrono::milliseconds length{0};
    };
    // Key sequences, as `keys` presses them.
    struct Keys {
        std::vector<std::string> sequences;
        std::chrono::milliseconds apart{12};
    };
    // Text, as `type` types it.
    struct Type {
        std::string text;
        std::chrono::milliseconds apart{12};
    };
    using Step = std::variant<Move, Press, Release, Click, Pause, Keys, Type>;

    // Where a window is on the screen and its size, as the window manager reports its place.
    struct Frame {
        int x{0};
        int y{0};
        int width{0};
        int height{0};
    };

    // On the named display, or DISPLAY's when the name is empty.
    explicit Hands(const std::string& display = {});
    ~Hands();
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;

    // Whether the display could be opened; every action fails without it.
    bool ready() const { return m_xdo != nullptr; }

    // Key sequences pressed and released in order, `apart` from one another: each a key or keys held
    // together, named as X names them ("ctrl+s", "Return", "shift+Tab"); a string of several is
    // separated by spaces.
    bool keys(const std::vector<std::string>& sequences, std::chrono::milliseconds apart = Apart);
    bool keys(const std::string& sequences, std::chrono::milliseconds apart = Apart);
    // The key sequence's keys let go, as after a press sent away in its middle.
    bool keyUp(const std::string& sequence);
    // Text typed character by character, `apart` from one another.
    bool type(const std::string& text, std::chrono::milliseconds apart);

    bool play(const std::vector<Step>& gesture);
    // The pointer moved to the point and the button clicked there.
    bool clickAt(int x, int y) { return play({Move{x, y}, Click{}}); }

    // The visible windows whose title matches the extended regular expression, case aside.
    std::vector<XID> visible(const std::string& pattern) const { return titled(pattern, true); }
    // Those shown or not.
    std::vector<XID> titled(const std::string& pattern, bool visibleOnly = false) const;
    // The point of the window, on the screen.
    std::optional<Move> at(XID window, int x, int y) const;
    std::optional<Frame> frame(XID window) const;
    std::string name(XID window) const;
    // The window the window manager calls active; 0 when none is.
    XID active() const;
    // The window made active, and, when `wait`, once it is: false when it never becomes.
    bool activate(XID window, bool wait = true);
    // The window resized or moved, and, when `wait`, once it has.
    bool resize(XID window, int width, int height, bool wait = true);
    bool moveTo(XID window, int x, int y, bool wait = true);
    // The window given the keyboard's focus, and, when `wait`, once it has it.
    bool focus(XID window, bool wait = true);
    // The window's parent; 0 for the root or a window gone.
    XID parent(XID window) const;
    // The windows the window manager stacks, from the bottom up.
    std::vector<XID> stacking() const;
    // The window holding the keyboard's focus, as X says; 0 when none does.
    XID focused() const;
    // Whether a window manager runs: it names a window of its own on the root window.
    bool managed() const;

    // Between keys pressed one after another, as a person's quickest.
    static constexpr std::chrono::milliseconds Apart{12};

private:
    bool flushed(int status);

    xdo* m_xdo{nullptr};
};

} // namespace xscreen
