#pragma once

// What the tests of pf's windows on a real X display share: an Xvfb of their own (started once for
// the program, shown through GTK), a person's hands, and the screen's pixels.
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <testsupport/Hands.h>
#include <testsupport/XScreen.h>
#include <thread>
#include <utility>
#include <vector>

namespace pf {
class Timer;
class View;
class Window;
} // namespace pf

namespace pfgtk_test {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// Starts a program in a process group of its own with the given descriptors as its standard input
// and output (-1: inherited) and `extra` as its descriptor 3; answers its process id, or -1.
pid_t spawn(const std::vector<std::string>& arguments, int input = -1, int output = -1, int extra = -1);

// Takes events and sends them, as the application's run does, for a while or until `done`.
// The default wait is long: a loaded machine may take seconds to show a window, and a wait that
// succeeds ends at once.
bool runUntil(const std::function<bool()>& done, double seconds = 20);
void runFor(double seconds);

// Runs a program to its end while the application keeps taking events (the program may be waiting
// for the application, as a clipboard reader does); answers its exit status and what it wrote.
std::pair<int, std::string> run(const std::vector<std::string>& arguments, std::string_view input = {});

using Move = xscreen::Hands::Move;
using Press = xscreen::Hands::Press;
using Release = xscreen::Hands::Release;
using Click = xscreen::Hands::Click;
using Pause = xscreen::Hands::Pause;
using Keys = xscreen::Hands::Keys;
using Type = xscreen::Hands::Type;

// The hands on the test's display, for what the test looks at and for keys played while the
// application takes no events.
xscreen::Hands& hands();

// A person acting on a thread of their own with hands of their own, while the test goes on.
class Acting {
public:
    explicit Acting(std::vector<xscreen::Hands::Step> acts);
    // Waits for the end.
    ~Acting() { finish(); }
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;

    bool done() const { return m_done; }
    // Waits for the end; whether all was played.
    bool finish();

private:
    std::atomic<bool> m_done{false};
    bool m_played{false};
    std::thread m_thread;
};

// What a person does, played while the application takes events, as a person acts while the program
// runs; it returns once all is done.
void play(const std::vector<xscreen::Hands::Step>& acts);

// The window of a pop-up list's items while they show: shown, and never key.
pf::Window* popUpItems();

// Whether the window holding the X input focus has the title: a key typed now reaches it.
bool holdsInputFocus(const std::string& title);

// The whole screen's pixels, read through a connection of its own.
class Screenshot : public xscreen::ScreenPixels {
public:
    Screenshot();
    int darkPixels(int left, int top, int width, int height) const;
};

// The person at a dialog, on a thread of their own with hands of their own, and what they wait to
// see before they act. Each wait lasts at most 30 seconds (a window shows in well under one on an
// idle machine, in a few on a loaded one), and once the dialog has been answered the person neither
// waits nor acts any more.
class Person {
public:
    explicit Person(const std::atomic<bool>& over)
        : m_over(over)
    {
    }

    xscreen::Hands& hands() { return m_hands; }
    // Plays what the person does, unless the dialog has been answered.
    bool play(const std::vector<xscreen::Hands::Step>& acts) { return !m_over && m_hands.play(acts); }
    // The window of the title holds the input focus (or GTK's window inside it does): a key typed
    // now is its.
    bool front(const std::string& title);
    // It shows and is in front, given the focus by the person where no window manager would.
    bool show(const std::string& title);
    // No window of the title shows.
    bool gone(const std::string& title);
    // The screen shows what the person waits for.
    bool sees(const std::function<bool(const Screenshot&)>& shows);

private:
    bool within(const std::function<bool()>& done);
    bool inFront(const std::string& title);

    const std::atomic<bool>& m_over;
    xscreen::Hands m_hands;
};

// Plays the person at a dialog the application waits on: once the window of the title is in front
// (with no window manager the person gives it the focus), `acts` runs. A dialog still there a while
// after them is cancelled with Escape, so that a test whose keys went astray fails rather than hangs.
class Later {
public:
    explicit Later(const std::string& title, std::function<void(Person&)> acts = nullptr);
    // The dialog was answered: what the person would still do is not needed.
    ~Later();
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;

private:
    std::atomic<bool> m_over{false};
    std::thread m_person;
};

// A person holding a mouse button down while the test looks at the screen: in the tracking loop the
// press started, `look` runs every tenth of a second until it answers the rest of the gesture, which
// then plays while the tracking goes on. After 30 seconds without one the button is let go, so that
// the test fails rather than hangs.
class Holding {
public:
    explicit Holding(std::function<std::optional<std::vector<xscreen::Hands::Step>>()> look);
    // Waits for the rest of the gesture to end.
    ~Holding();
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

    // Whether `look` saw what it waited for.
    bool saw() const { return m_saw; }

private:
    pf::Ref<pf::Timer> m_timer;
    std::optional<Acting> m_rest;
    bool m_saw{false};
};

// Whether the screen shows, in the rectangle of the window (base coordinates), what the window last
// drew there: its picture reached the display.
bool showsWhatItDrew(pf::Window& window, const pf::Rect& rectangle);

// Whether no window shows on the screen.
bool screenIsEmpty();

class GtkDisplayTest : public ::testing::Test {
protected:
    // The display is started by the first test and kept to the program's end: GTK cannot leave one.
    static void SetUpTestSuite();

    void SetUp() override;
    // The application keeps the windows it shows: each test's leave the screen with it, and the
    // application its main menu and delegate.
    void TearDown() override;

    // A window of 400 by 300 whose top left corner is at (100, 100) on the screen.
    static pf::Ref<pf::Window> showWindow(pf::View& content);

    // Screen coordinates (top left origin) of a point of the window.
    static Move at(const pf::Window& window, float x, float y);
};

} // namespace pfgtk_test
