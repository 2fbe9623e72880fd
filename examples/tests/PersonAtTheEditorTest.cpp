// A person's work in the example host on a virtual display: `zelt-editor` runs as its own program
// under a window manager and is played with a person's hands; each step checks what the person would see.
#ifdef ZELT_EDITOR

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cctype>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <testsupport/Hands.h>
#include <testsupport/ScratchDirectory.h>
#include <testsupport/XScreen.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

// Last: Xlib's macros must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using namespace xscreen;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
// How long the editor may take to end once asked: a machine three times slower than a busy one
// still ends it within.
constexpr auto Ending = 30s;

// Waits up to `limit` for the process to end; its exit status, or nothing when it is still running.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

// Polls until `done` answers true, at most `limit`.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Whether a tracer holds every thread of the process.
bool traced(pid_t pid)
{
    std::error_code error;
    bool any = false;
    for (std::filesystem::directory_iterator task("/proc/" + std::to_string(pid) + "/task", error), end;
         !error && task != end; task.increment(error)) {
        std::ifstream status(task->path() / "status");
        std::string line;
        while (std::getline(status, line) && !line.starts_with("TracerPid:")) { }
        if (std::atoi(line.c_str() + std::min<std::size_t>(line.size(), 10)) == 0)
            return false;
        any = true;
    }
    return any;
}

using Screen = ScreenPixels;
using Move = Hands::Move;
using Press = Hands::Press;
using Release = Hands::Release;
using Click = Hands::Click;
using Pause = Hands::Pause;

// Pixels of the rectangle darker than mid-gray.
constexpr int MidGray = 384;

// A window on the screen: where its content is, top-left origin.
struct Placed {
    std::string id;
    int x{0}, y{0}, width{0}, height{0};
};

class PersonAtTheEditorTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VirtualDisplay started = startXvfb(ScreenWidth, ScreenHeight);
        server = started.server;
        if (!started.problem.empty()) {
            skipReason = started.problem;
            return;
        }
        display = started.name;
        x = XOpenDisplay(display.c_str());
        // A window may go between a look at the windows and a look at it, which then finds it not
        // there: no fault of the editor. Any other error ends the program as it would have.
        xErrors = XSetErrorHandler([](Display* from, XErrorEvent* error) {
            return error->error_code == BadWindow ? 0 : xErrors(from, error);
        });
        hands = new Hands(display);
        manager = spawn({"openbox", "--sm-disable"}, {.environment = {{"DISPLAY", display}}});
        // The window manager is there once it names itself.
        if (!eventually([] { return hands->managed(); }))
            managerProblem = "openbox did not start";
    }
    static void TearDownTestSuite()
    {
        delete hands;
        hands = nullptr;
        if (x)
            XCloseDisplay(x);
        for (pid_t pid : {manager, server})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(x && hands->ready()) << "the display of Xvfb cannot be opened";
        ASSERT_EQ(managerProblem, "");
        // The display outlives each test: the pointer where the last test left it would hover over
        // whatever opens under it (a menu's item, a window) and choose in the person's stead.
        play({Move{ScreenWidth - 1, ScreenHeight - 1}});
    }
    void TearDown() override
    {
        for (pid_t running : {editor, second})
            if (running > 0) {
                kill(running, SIGKILL);
                waitpid(running, nullptr, 0);
            }
        for (pid_t pid : others)
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        // What every editor the test started (and strace) said.
        if (HasFailure())
            for (const auto& entry : std::filesystem::directory_iterator(home.path()))
                if (entry.path().extension() == ".log")
                    std::fprintf(stderr, "%s said:\n%s\n", entry.path().filename().c_str(),
                        said(entry.path().filename()).c_str());
    }

    // Runs a shell command on the display; its status and output.
    static std::pair<int, std::string> sh(const std::string& command)
    {
        std::string line = "DISPLAY=" + display + " " + command;
        std::FILE* pipe = popen(line.c_str(), "r");
        if (!pipe)
            return {-1, {}};
        std::string output;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
    static void play(const std::vector<Hands::Step>& gesture) { ASSERT_TRUE(hands->play(gesture)); }
    static void click(Move at) { play({at, Click{}}); }
    // The window made active, and once it is.
    static void activate(const Placed& window) { ASSERT_TRUE(hands->activate(std::stoul(window.id))); }
    // Whether the keyboard's focus is in a window that answers `holds`.
    static bool focusIn(const std::function<bool(::Window)>& holds) { return focusedWindow(x, holds) != 0; }
    static bool holdsTheKeys(const Placed& window)
    {
        return !window.id.empty() && focusIn([&](::Window at) { return at == std::stoul(window.id); });
    }
    // Whether a window of the process holds the keys.
    static bool holdsTheKeys(pid_t pid)
    {
        static const Atom property = XInternAtom(x, "_NET_WM_PID", False);
        return focusIn([&](::Window at) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            bool its = XGetWindowProperty(
                           x, at, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                    == Success
                && data && count == 1 && format == 32
                && *reinterpret_cast<unsigned long*>(data) == unsigned(pid);
            if (data)
                XFree(data);
            return its;
        });
    }
    // Keys pressed in the window once it holds them, as a person looks before typing.
    static void keys(
        const Placed& window, const std::string& keys, std::chrono::milliseconds apart = Hands::Apart)
    {
        ASSERT_TRUE(eventually([&] { return holdsTheKeys(window); }))
            << "\"" << title(window) << "\" never took the keys " << keys;
        ASSERT_TRUE(hands->keys(keys, apart)) << keys;
    }
    // Keys for the editor, such as its Command keys, in whichever of its windows holds them.
    void keys(const std::string& keys) const
    {
        ASSERT_TRUE(eventually([&] { return holdsTheKeys(editor); }))
            << "the editor never took the keys " << keys;
        ASSERT_TRUE(hands->keys(keys)) << keys;
    }
    static void type(const Placed& window, const std::string& text)
    {
        ASSERT_TRUE(eventually([&] { return holdsTheKeys(window); }))
            << "\"" << title(window) << "\" never took the keys to type " << text;
        ASSERT_TRUE(hands->type(text, 40ms)) << text;
    }

    // Runs the editor as `editor`, its output in the log file of the name.
    void launch(const std::vector<std::string>& arguments = {}, const std::string& logName = "editor.log")
    {
        editor = start(arguments, logName);
    }
    // Another editor beside the first, with the same home and folders.
    void launchSecond(const std::vector<std::string>& arguments) { second = start(arguments, "second.log"); }
    pid_t start(const std::vector<std::string>& arguments, const std::string& logName)
    {
        std::string log = home / logName;
        int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // GTK keeps what it makes for the life of the process; the editor's own leaks still count.
        // Untitled diagrams live in a temporary folder of the test's own, which goes with it when a
        // test ends the editor by force.
        std::filesystem::create_directories(home / "tmp");
        std::map<std::string, std::string> environment = gtkTestEnvironment();
        environment.insert({{"DISPLAY", display}, {"HOME", home.path()}, {"TMPDIR", home / "tmp"},
            {"PF_DEFAULTS_DIR", home / "defaults"}, {"LSAN_OPTIONS", "suppressions=" ZELT_GTK_LEAKS},
            // An autosave period of a minute lasts two seconds here.
            {"ZELT_AUTOSAVE_SECONDS", "2"}});
        std::vector<std::string> command{ZELT_EDITOR};
        command.insert(command.end(), arguments.begin(), arguments.end());
        pid_t started = spawn(command,
            {.output = output, .errorsToOutput = true, .environment = environment, .directory = home.path()});
        close(output);
        return started;
    }
    std::string said(const std::string& logName = "editor.log") const
    {
        std::FILE* file = std::fopen((home / logName).c_str(), "r");
        std::string text;
        char buffer[4096];
        for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        if (file)
            std::fclose(file);
        return text;
    }

    // The visible windows whose title matches the pattern, with where they are.
    static std::vector<Placed> windows(const std::string& pattern)
    {
        std::vector<Placed> found;
        for (XID id : hands->visible(pattern)) {
            // A window gone meanwhile is where nothing is, as a person glancing at it saw.
            Hands::Frame frame = hands->frame(id).value_or(Hands::Frame{});
            found.push_back({std::to_string(id), frame.x, frame.y, frame.width, frame.height});
        }
        return found;
    }
    static std::string title(const Placed& window)
    {
        return window.id.empty() ? std::string() : hands->name(std::stoul(window.id));
    }
    // Waits for exactly one visible window of the title.
    static Placed theWindow(const std::string& pattern)
    {
        std::vector<Placed> found;
        eventually([&] { return (found = windows(pattern)).size() == 1 && found[0].width > 0; });
        EXPECT_EQ(found.size(), 1u) << pattern;
        return found.empty() ? Placed{} : found[0];
    }
    // A panel of the title once it shows drawn and still: a person types into a panel they see,
    // not into one still being laid out.
    static Placed thePanel(const std::string& pattern)
    {
        Placed panel = theWindow(pattern);
        EXPECT_TRUE(panel.id.empty() || shows(panel)) << pattern << " never showed still";
        return panel;
    }
    static bool gone(const std::string& pattern)
    {
        return eventually([&] { return windows(pattern).empty(); });
    }

    // Where the window's canvas starts on the screen: right of the tools, under the menu bar (the
    // window is as high as its menu bar and the canvas's scroll view).
    static Placed content(const std::string& id)
    {
        Placed placed{id};
        ::Window window = std::stoul(id);
        XWindowAttributes attributes;
        ::Window child;
        if (XGetWindowAttributes(x, window, &attributes)
            && XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &placed.x, &placed.y, &child)) {
            placed.width = attributes.width;
            placed.height = attributes.height;
        }
        return placed;
    }
    struct Canvas {
        Placed window;
        int left{0}, top{0};
        Move at(int x, int y) const { return {left + x, top + y}; }
        // The tools are a column of cells 36 high at the window's top left: Select, Line, Text, Shape.
        Move tool(int mode) const { return {window.x + 28, top + 4 + 36 * mode + 18}; }
    };
    // The window's canvas once it shows, its page's top left corner white: a window mapped but not
    // drawn yet is black, and what a person does with it waits until it shows.
    static Canvas canvasOf(const Placed& window)
    {
        Canvas canvas;
        eventually([&] {
            Placed placed = content(window.id);
            canvas = {placed, placed.x + 56, placed.y + placed.height - 480};
            return drawn(canvas);
        });
        return canvas;
    }
    static bool drawn(const Canvas& canvas)
    {
        std::array<int, 3> corner = Screen(x, ScreenWidth, ScreenHeight).at(canvas.left + 2, canvas.top + 2);
        return corner[0] + corner[1] + corner[2] > 720;
    }
    static void drawShape(const Canvas& canvas, int left, int top, int right, int bottom)
    {
        click(canvas.tool(3));
        play({canvas.at(left, top), Press{}, canvas.at((left + right) / 2, (top + bottom) / 2), Pause{100ms},
            canvas.at(right, bottom), Pause{100ms}, Release{}});
    }
    // Command-W on the last diagram, which ends the program without asking, then "<name>.zdiagram"
    // opened again at launch: its window, none when either step failed.
    Placed closeAndOpenAgain(const Placed& window, const std::string& name)
    {
        keys(window, "super+w");
        std::optional<int> status = waitFor(editor, Ending);
        EXPECT_TRUE(status) << "Command-W asked, or left the program running";
        if (!status)
            return {};
        editor = -1;
        launch({name + ".zdiagram"});
        return theWindow(name);
    }
    // A new text with the Text tool at (300, y) of the canvas, and the words typed into it.
    static void typeText(const Canvas& canvas, int y, const std::string& words)
    {
        click(canvas.tool(2));
        click(canvas.at(300, y));
        type(canvas.window, words);
    }
    // Whether a menu shows where `here` says: a menu is a window of its own, which no window manager
    // frames.
    static bool menuShows(const std::function<bool(const Placed&)>& here)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes shown;
            found = XGetWindowAttributes(x, children[i], &shown) && shown.override_redirect
                && shown.map_state == IsViewable && here({{}, shown.x, shown.y, shown.width, shown.height});
        }
        if (children)
            XFree(children);
        return found;
    }
    static bool menuAt(int atX, int atY)
    {
        return menuShows([&](const Placed& menu) {
            return atX >= menu.x && atX < menu.x + menu.width && atY >= menu.y && atY < menu.y + menu.height;
        });
    }
    // Whether the menu of the bar's title at `title` points from the window's left shows below it.
    static bool menuOpenAt(const Placed& window, int title, Placed* where = nullptr)
    {
        const Placed bar = content(window.id);
        return menuShows([&](const Placed& menu) {
            bool there = menu.x <= bar.x + title && menu.x > bar.x + title - 40 && menu.y > bar.y;
            if (there && where)
                *where = menu;
            return there;
        });
    }
    // The menu open there and drawn, still: a menu takes keys once it shows, not when it is mapped.
    static bool menuReadyAt(const Placed& window, int title)
    {
        Placed menu;
        return eventually([&] { return menuOpenAt(window, title, &menu); })
            && still(menu.x, menu.y, menu.width, menu.height);
    }
    // The menu of the window's menu bar whose title is at `title` points from the window's left
    // clicked open, and its item at (itemX, itemY) from the window's top left clicked once the menu
    // shows there, drawn, and the item is lit under the pointer: a click sooner would land in the
    // window below, or in a menu not ready for it.
    static void chooseFromMenu(const Placed& window, int title, int itemX, int itemY)
    {
        const Placed bar = content(window.id);
        click({bar.x + title, bar.y + 10});
        const int atX = bar.x + itemX;
        const int atY = bar.y + itemY;
        ASSERT_TRUE(eventually([&] { return menuAt(atX, atY); }) && still(atX - 60, atY - 20, 120, 40))
            << "no menu at " << title << " in the menu bar of \"" << PersonAtTheEditorTest::title(window)
            << "\"";
        const Screen unlit(x, ScreenWidth, ScreenHeight);
        play({Move{atX, atY}});
        ASSERT_TRUE(eventually([&] {
            return Screen(x, ScreenWidth, ScreenHeight).differences(unlit, atX - 20, atY - 3, 40, 6) > 0;
        })) << "the item at "
            << itemX << ", " << itemY << " is not lit under the pointer";
        play({Click{}});
    }
    // Waits until the rectangle of the screen shows drawn and still, as a person looks before acting
    // there: a window mapped but not drawn yet is black, and one being drawn changes from one look to
    // the next.
    static bool still(int left, int top, int width, int height)
    {
        std::optional<Screen> last;
        return eventually([&] {
            Screen now(x, ScreenWidth, ScreenHeight);
            bool settled = last && now.differences(*last, left, top, width, height) == 0
                && now.dark(left, top, width, height, 30) < width * height;
            last = now;
            return settled;
        });
    }
    static bool shows(const Placed& window)
    {
        Placed inside = content(window.id);
        return still(inside.x, inside.y, inside.width, inside.height);
    }
    // The file's path typed into the location field of the open panel, and Return.
    static void choose(const std::string& path)
    {
        Placed panel = thePanel("^Open$");
        ASSERT_FALSE(panel.id.empty()) << "no open panel";
        keys(panel, "ctrl+l");
        keys(panel, "ctrl+a");
        type(panel, path);
        keys(panel, "Return");
        EXPECT_TRUE(gone("^Open$")) << "the open panel stays";
    }
    static void drawLine(const Canvas& canvas, int x1, int y1, int x2, int y2)
    {
        click(canvas.tool(1));
        play({canvas.at(x1, y1), Press{}, Pause{150ms}, canvas.at((x1 + x2) / 2, (y1 + y2) / 2), Pause{150ms},
            canvas.at(x2, y2), Pause{150ms}, Release{}});
    }
    // Dark pixels of a rectangle of the canvas.
    static int ink(const Screen& screen, const Canvas& canvas, int left, int top, int width, int height)
    {
        return screen.dark(canvas.left + left, canvas.top + top, width, height, MidGray);
    }
    // The outline of a shape drawn from (left, top) to (right, bottom) shows.
    static bool outlined(const Screen& screen, const Canvas& canvas, int left, int top, int right, int bottom)
    {
        int frame = ink(screen, canvas, left - 3, top - 3, right - left + 6, bottom - top + 6)
            - ink(screen, canvas, left + 4, top + 4, right - left - 8, bottom - top - 8);
        return frame > (right - left + bottom - top);
    }

    // The screen once it shows what is asked, or after thirty seconds, as the person sees it then.
    // ZELT_SHOTS names a folder for the pictures.
    Screen look(const std::function<bool(const Screen&)>& shows = nullptr) const
    {
        auto deadline = std::chrono::steady_clock::now() + 30s;
        Screen screen(x, ScreenWidth, ScreenHeight);
        while (shows && !shows(screen) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            screen = Screen(x, ScreenWidth, ScreenHeight);
        }
        if (const char* keep = std::getenv("ZELT_SHOTS"))
            screen.writePNG(std::string(keep) + "/"
                + testing::UnitTest::GetInstance()->current_test_info()->name() + "-"
                + std::to_string(++shots) + ".png");
        return screen;
    }

    static inline pid_t server = -1;
    static inline pid_t manager = -1;
    static inline std::string display;
    static inline Display* x = nullptr;
    static inline Hands* hands = nullptr;
    static inline XErrorHandler xErrors = nullptr;
    static inline std::string skipReason;
    static inline std::string managerProblem;

    ScratchDirectory home;
    pid_t editor{-1};
    pid_t second{-1};
    // Further processes the test started, ended with it.
    std::vector<pid_t> others;
    mutable int shots{0};
};

TEST_F(PersonAtTheEditorTest, FromLaunchToQuit)
{
    launch();
    // One diagram at launch.
    Placed first = theWindow("UNTITLED");
    ASSERT_FALSE(first.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(first);
    // A window shown but not drawn yet is black.
    Screen empty = look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    EXPECT_EQ(ink(empty, canvas, 20, 20, 560, 400), 0) << "an empty canvas";
    EXPECT_EQ(windows("UNTITLED").size(), 1u) << "one diagram at launch";

    // Three shapes, joined by two lines with arrowheads.
    struct Box {
        int left, top, right, bottom;
        int cx() const { return (left + right) / 2; }
        int cy() const { return (top + bottom) / 2; }
    };
    // On the grid of 9 points that shapes snap to.
    const Box boxes[] = {{99, 81, 198, 144}, {351, 81, 450, 144}, {252, 279, 351, 342}};
    for (const Box& b : boxes)
        drawShape(canvas, b.left, b.top, b.right, b.bottom);
    drawLine(canvas, boxes[0].cx(), boxes[0].cy(), boxes[1].cx(), boxes[1].cy());
    drawLine(canvas, boxes[1].cx(), boxes[1].cy(), boxes[2].cx(), boxes[2].cy());
    // A click on nothing leaves no knobs to count.
    click(canvas.at(450, 450));
    auto arrowhead = [&](const Screen& screen) {
        return ink(screen, canvas, boxes[1].left - 12, boxes[1].cy() - 6, 11, 13) > 30;
    };
    auto allThree = [&](const Screen& screen) {
        return std::all_of(std::begin(boxes), std::end(boxes),
            [&](const Box& b) { return outlined(screen, canvas, b.left, b.top, b.right, b.bottom); });
    };
    Screen drawn = look([&](const Screen& screen) { return allThree(screen) && arrowhead(screen); });
    for (const Box& b : boxes)
        EXPECT_TRUE(outlined(drawn, canvas, b.left, b.top, b.right, b.bottom))
            << "a shape at " << b.left << ", " << b.top;
    EXPECT_GT(ink(drawn, canvas, 230, boxes[0].cy() - 2, 140, 5), 100) << "the line between the first two";
    // An arrowhead is a filled triangle where the line meets the second shape; a bare line is a row
    // of pixels.
    EXPECT_TRUE(arrowhead(drawn)) << "an arrowhead";

    // A text typed into the first shape, then undone.
    const Box& a = boxes[0];
    play({canvas.at(a.cx(), a.cy()), Click{}, Pause{300ms}, Click{1, 2, 80ms}});
    type(first, "Plan");
    click(canvas.at(450, 450));
    auto inside = [&](const Screen& screen) {
        return ink(screen, canvas, a.left + 3, a.top + 3, a.right - a.left - 6, a.bottom - a.top - 6);
    };
    EXPECT_GT(inside(look([&](const Screen& screen) { return inside(screen) > 40; })), 40)
        << "the text shows";
    keys(first, "super+z");
    click(canvas.at(450, 450));
    Screen undone = look([&](const Screen& screen) { return inside(screen) == 0; });
    EXPECT_EQ(inside(undone), 0) << "undo takes the text";
    EXPECT_TRUE(outlined(undone, canvas, a.left, a.top, a.right, a.bottom)) << "and leaves the shape";

    // Saved under a name through the save panel, which starts in the home folder.
    keys(first, "super+s");
    Placed saveAs = thePanel("^Save As$");
    ASSERT_FALSE(saveAs.id.empty()) << "no save panel";
    type(saveAs, "Work");
    keys(saveAs, "Return");
    const std::string saved = home / "Work.zdiagram";
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(saved + "/Document.dictionary"); }))
        << "nothing saved";
    EXPECT_TRUE(gone("^Save As$"));
    EXPECT_TRUE(eventually([&] { return title(first) == "Work.zdiagram"; })) << title(first);

    // A second diagram keeps the program running while the first closes.
    keys(first, "super+n");
    Placed other = theWindow("UNTITLED-2");
    ASSERT_FALSE(other.id.empty()) << "no second diagram";
    activate(first);
    // Drawn again, the window's title is marked and its close button asks.
    drawShape(canvas, 99, 378, 198, 441);
    EXPECT_TRUE(eventually([&] { return title(first) == "*Work.zdiagram"; })) << title(first);
    click({canvas.window.x + canvas.window.width - 10, canvas.window.y - 10});
    Placed close = theWindow("^Close$");
    ASSERT_FALSE(close.id.empty()) << "closing an edited document asks nothing";
    // Cancel, Don't Save, Save: the focus starts on Save.
    keys(close, "shift+Tab space");
    EXPECT_TRUE(gone("^Close$"));
    EXPECT_TRUE(gone("Work"));
    EXPECT_FALSE(waitFor(editor, 300ms)) << "the program ended with a window left";

    // Opened again through the open panel: the three shapes, not the one left unsaved.
    keys(other, "super+o");
    ASSERT_NO_FATAL_FAILURE(choose(saved));
    Placed reopened = theWindow("Work");
    ASSERT_FALSE(reopened.id.empty()) << "the saved document did not open";
    EXPECT_TRUE(gone("^Open$"));
    activate(reopened);
    canvas = canvasOf(reopened);
    Screen opened = look(allThree);
    for (const Box& b : boxes)
        EXPECT_TRUE(outlined(opened, canvas, b.left, b.top, b.right, b.bottom))
            << "the shape at " << b.left << ", " << b.top;
    EXPECT_FALSE(outlined(opened, canvas, 99, 378, 198, 441)) << "the shape left unsaved";
    EXPECT_TRUE(arrowhead(opened)) << "the arrowhead";

    // A clean-up in each style by its key, and Command-Z typed at once after it: the keys are taken
    // in order after the clean-up, so the click away after them shows the diagram as it was opened.
    // Shift-Command-Z then shows the clean-up, and Command-Z puts the shapes back again. Each click
    // lands apart from the one before, so that no two make a double click.
    auto differs = [&](const Screen& one, const Screen& other, int least) {
        return one.differences(other, canvas.left, canvas.top, 460, 420) > least;
    };
    auto asOpened = [&](const Screen& screen) { return !differs(screen, opened, 50); };
    int away = 400;
    for (const char* key : {"1", "2", "3", "4"}) {
        // The screen is read once the selection's knobs show, so that the keys come after them.
        keys(reopened, "super+a");
        look([&](const Screen& screen) { return differs(screen, opened, 100); });
        keys(reopened, "super+" + std::string(key) + " super+z");
        click(canvas.at(away += 12, 450));
        EXPECT_TRUE(asOpened(look(asOpened))) << "Command-" << key << " and Command-Z at once";
        keys(reopened, "super+shift+z");
        Screen cleaned = look([&](const Screen& screen) { return differs(screen, opened, 500); });
        EXPECT_TRUE(differs(cleaned, opened, 500)) << "Command-" << key << " moved nothing";
        EXPECT_GT(ink(cleaned, canvas, 0, 0, 580, 420), 600) << "Command-" << key << " left no diagram";
        keys(reopened, "super+z");
        EXPECT_TRUE(asOpened(look(asOpened))) << "Command-" << key << " undone";
    }
    // The last clean-up again, to be asked about.
    keys(reopened, "super+shift+z");
    EXPECT_TRUE(eventually([&] { return title(reopened) == "*Work.zdiagram"; })) << title(reopened);

    // Command-T shows the font panel, its text colour well with it.
    keys(reopened, "super+t");
    EXPECT_FALSE(theWindow("^Font Panel$").id.empty()) << "no font panel";

    // Command-Q asks about the edited diagram; "Quit Anyway" ends the program.
    keys("super+q");
    Placed quit = theWindow("^Quit$");
    ASSERT_FALSE(quit.id.empty()) << "quitting with an edited document asks nothing";
    // Cancel, Quit Anyway, Review Unsaved: the focus starts on the last.
    keys(quit, "shift+Tab space");
    std::optional<int> status = waitFor(editor, Ending);
    ASSERT_TRUE(status) << "Quit left the program running";
    editor = -1;
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(std::filesystem::exists(saved + "/Document.dictionary"));
    // The untitled diagrams closed with the program leave nothing in the temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(home / "tmp"));
}

// Each step of a drag shows while the button is still down: a shape moved, resized by a knob or drawn
// with the Shape tool shows where the pointer has taken it, and nowhere else; the Zoom tool's box
// shows once, where the pointer is.
TEST_F(PersonAtTheEditorTest, EachStepOfADragShowsBeforeTheButtonGoesUp)
{
    launch();
    Placed window = theWindow("UNTITLED");
    ASSERT_FALSE(window.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(window);
    drawShape(canvas, 99, 81, 198, 144);
    ASSERT_TRUE(
        outlined(look([&](const Screen& screen) { return outlined(screen, canvas, 99, 81, 198, 144); }),
            canvas, 99, 81, 198, 144))
        << "no shape to drag";
    // Pressed at the point and moved in steps through the others; the button stays down.
    auto hold = [&](int x, int y, const std::vector<std::pair<int, int>>& steps) {
        std::vector<Hands::Step> gesture{canvas.at(x, y), Press{}};
        for (auto [stepX, stepY] : steps)
            gesture.insert(gesture.end(), {Pause{100ms}, canvas.at(stepX, stepY)});
        play(gesture);
    };

    // Moved 180 points down, pressed inside.
    click(canvas.tool(0));
    hold(150, 112, {{150, 172}, {150, 232}, {150, 292}});
    auto left = [&](const Screen& screen) { return ink(screen, canvas, 95, 77, 108, 72); };
    Screen moving = look(
        [&](const Screen& screen) { return outlined(screen, canvas, 99, 261, 198, 324) && !left(screen); });
    EXPECT_TRUE(outlined(moving, canvas, 99, 261, 198, 324)) << "the moved shape does not show where it is";
    EXPECT_EQ(left(moving), 0) << "the moved shape still shows where it was";
    play({Release{}});

    // Its bottom right knob dragged 54 points right and down: its new right and bottom sides show, its
    // old ones no more.
    hold(198, 324, {{216, 342}, {234, 360}, {252, 378}});
    auto newSides = [&](const Screen& screen) {
        return ink(screen, canvas, 249, 270, 6, 100) > 60 && ink(screen, canvas, 110, 375, 130, 6) > 80;
    };
    auto oldSides = [&](const Screen& screen) {
        return ink(screen, canvas, 195, 268, 6, 50) + ink(screen, canvas, 110, 321, 80, 6);
    };
    Screen resizing = look([&](const Screen& screen) { return newSides(screen) && !oldSides(screen); });
    EXPECT_TRUE(newSides(resizing)) << "the shape does not show at its new size";
    EXPECT_EQ(oldSides(resizing), 0) << "the shape still shows at its old size";
    play({Release{}});

    // A new shape, drawn with the Shape tool.
    click(canvas.tool(3));
    hold(306, 81, {{333, 99}, {369, 126}, {405, 153}});
    Screen creating = look([&](const Screen& screen) { return outlined(screen, canvas, 306, 81, 405, 153); });
    EXPECT_TRUE(outlined(creating, canvas, 306, 81, 405, 153))
        << "the new shape does not show as it is drawn";
    play({Release{}});

    // A zoom box from (300, 200) to (420, 300): the boxes of the steps before it are gone.
    click(canvas.tool(4));
    hold(300, 200, {{340, 230}, {380, 260}, {420, 300}});
    // Its right side, and its top where the box before lay too.
    auto box = [&](const Screen& screen) {
        return ink(screen, canvas, 418, 210, 5, 80) > 40 && ink(screen, canvas, 310, 198, 60, 5) > 30;
    };
    auto earlier = [&](const Screen& screen) {
        return ink(screen, canvas, 337, 205, 6, 20) + ink(screen, canvas, 377, 210, 6, 40);
    };
    Screen zooming = look([&](const Screen& screen) { return box(screen) && !earlier(screen); });
    EXPECT_TRUE(box(zooming)) << "the zoom box does not show";
    EXPECT_EQ(earlier(zooming), 0) << "the boxes of earlier steps stay on the screen";
    play({Release{}});
}

// A diagram's folder as the editor writes it, the document's own dictionary left to the caller.
void writeDiagramFolder(const std::string& diagram)
{
    for (const char* folder : {"", "/Residents", "/.autoSaveWrapper"})
        std::filesystem::create_directories(diagram + folder);
    std::ofstream(diagram + "/Wrapper.dictionary")
        << "{children = ("
           "{className = ZDObjectArchivist; delegateClass = ZDWrapperArchivist; name = Wrapper.dictionary;"
           " shouldRestoreAfterUnarchive = N;},"
           "{children = ({className = ZDObjectArchivist; delegateClass = ZDWrapperArchivist;"
           " name = .deleteFiles; shouldRestoreAfterUnarchive = N;});"
           " className = ZDDirectoryArchivist; name = .autoSaveWrapper;},"
           "{className = ZDObjectArchivist; delegateClass = DiagramDocument; name = Document.dictionary;"
           " shouldRestoreAfterUnarchive = Y;},"
           "{children = (); className = ZDDirectoryArchivist; name = Residents;}"
           "); className = ZDWrapperArchivist;}";
}

// A printed page as Ghostscript renders it, one pixel a point: the paper's size and where its ink is.
struct PrintedPage {
    int width{0}, height{0};
    int left{0}, top{0}, right{-1}, bottom{-1};
    // The ink is one box of this size, give or take its line.
    bool holdsBox(int boxWidth, int boxHeight) const
    {
        return std::abs(right - left - boxWidth) <= 3 && std::abs(bottom - top - boxHeight) <= 3;
    }
};

std::vector<PrintedPage> printedPages(const std::string& document, const std::string& folder)
{
    std::vector<PrintedPage> pages;
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile='" + folder
        + "/page-%d.png' '" + document + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return pages;
    for (int n = 1;; ++n) {
        std::string path = folder + "/page-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(path))
            return pages;
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        PrintedPage page;
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            page.width = cairo_image_surface_get_width(image);
            page.height = cairo_image_surface_get_height(image);
            page.left = page.width;
            page.top = page.height;
            const unsigned char* data = cairo_image_surface_get_data(image);
            int stride = cairo_image_surface_get_stride(image);
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < page.width; ++x) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, data + y * stride + 4 * x, sizeof pixel);
                    if (int((pixel >> 16) & 0xff) + int((pixel >> 8) & 0xff) + int(pixel & 0xff) >= MidGray)
                        continue;
                    page.left = std::min(page.left, x);
                    page.top = std::min(page.top, y);
                    page.right = std::max(page.right, x);
                    page.bottom = std::max(page.bottom, y);
                }
        }
        cairo_surface_destroy(image);
        std::filesystem::remove(path);
        pages.push_back(page);
    }
}

// Each page of the canvas is one printed sheet, whatever the page layout: a diagram of three pages
// across and two down with a box in each prints, through the print dialog to a PostScript file, on six
// sheets, each holding its box whole, in portrait and again after Page Layout turned the paper.
TEST_F(PersonAtTheEditorTest, PrintsEachCanvasPageOnASheetOfItsOwn)
{
    // Boxes of 80 by 60 points, each in a page of its own both in portrait pages (468 by 612 points
    // within Letter's margins) and in landscape ones (648 by 432), written as the editor writes them.
    const std::string pages = home / "Pages.zdiagram";
    writeDiagramFolder(pages);
    std::string boxes;
    int id = 0;
    for (int x : {20, 700, 1310})
        for (int y : {20, 630}) {
            boxes += id++ ? "," : "";
            boxes += "{type = \"graded symbol\"; shape = Rectangle; framed = Y; id = " + std::to_string(id)
                + "; bounds = {x = " + std::to_string(x) + "; y = " + std::to_string(y)
                + "; w = 80; h = 60;};}";
        }
    std::ofstream(pages + "/Document.dictionary")
        << "{Canvas = {graphics = (" << boxes << "); highestID = " << id
        << "; horizontalPages = 3; verticalPages = 2;};}";

    launch({"Pages.zdiagram"});
    Placed window = theWindow("Pages");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    // The first box, at the canvas's top left, is drawn.
    ASSERT_TRUE(
        outlined(look([&](const Screen& screen) { return outlined(screen, canvas, 20, 20, 100, 80); }),
            canvas, 20, 20, 100, 80));
    // Only keys follow: on a loaded machine the window shown may not have them yet.
    activate(window);

    // Command-P; in the dialog, the printer that prints to ~/output.ps, then Print.
    auto print = [&](const std::string& name) {
        std::string document = home / (name + ".ps");
        keys(window, "super+p");
        Placed dialog = theWindow("^Print$");
        if (dialog.id.empty())
            return document;
        Placed inside = content(dialog.id);
        // Once the list shows the printer (lit when it was chosen before), a click lights it.
        // A pixel of a lit row, the colour of a selection.
        auto litAt = [](const Screen& screen, int x, int y) {
            std::array<int, 3> pixel = screen.at(x, y);
            return pixel[2] > pixel[0] + 80;
        };
        auto lit = [&](const Screen& screen) { return litAt(screen, inside.x + 300, inside.y + 90); };
        look([&](const Screen& screen) {
            return lit(screen) || screen.dark(inside.x + 40, inside.y + 82, 120, 16, MidGray) > 20;
        });
        click({inside.x + 86, inside.y + 90});
        look(lit);
        // The Print button, at the bottom right.
        click({inside.x + inside.width - 45, inside.y + inside.height - 32});
        std::string output = home / "output.ps";
        EXPECT_TRUE(eventually([&] {
            std::FILE* file = std::fopen(output.c_str(), "r");
            std::string text;
            char buffer[4096];
            for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                text.append(buffer, n);
            if (file)
                std::fclose(file);
            return text.find("%%EOF") != std::string::npos;
        })) << name
            << ": nothing printed to " << output;
        EXPECT_TRUE(gone("^Print$"));
        std::error_code ignored;
        std::filesystem::rename(output, document, ignored);
        return document;
    };

    // Six sheets, each of the paper's width and holding one box whole.
    auto sixSheets = [](const std::vector<PrintedPage>& sheets, int width, const std::string& job) {
        ASSERT_EQ(sheets.size(), 6u) << "sheets of the " << job << " job";
        for (std::size_t n = 0; n < sheets.size(); ++n) {
            EXPECT_EQ(sheets[n].width, width) << job << " sheet " << n + 1;
            EXPECT_TRUE(sheets[n].holdsBox(80, 60))
                << job << " sheet " << n + 1 << ": ink from (" << sheets[n].left << ", " << sheets[n].top
                << ") to (" << sheets[n].right << ", " << sheets[n].bottom << ")";
        }
    };
    // The default page layout, Letter in portrait.
    sixSheets(printedPages(print("portrait"), home.path()), 612, "portrait");

    // File > Page Layout: landscape, OK.
    keys(window, "super+shift+p");
    Placed layout = theWindow("^Page Layout$");
    ASSERT_FALSE(layout.id.empty()) << "no page layout panel";
    ASSERT_TRUE(shows(layout)) << "the page layout panel never showed";
    Placed panel = content(layout.id);
    click({panel.x + 208, panel.y + 81});
    click({panel.x + 319, panel.y + 189});
    ASSERT_TRUE(gone("^Page Layout$"));
    activate(window);
    sixSheets(printedPages(print("landscape"), home.path()), 792, "landscape");
}

// A diagram named on the command line opens at launch with the shapes it holds, and a save keeps
// them: they are not taken for rectangles because no window had been made when it was read.
TEST_F(PersonAtTheEditorTest, ADiagramOpenedAtLaunchKeepsItsShapes)
{
    // A circle and a diamond, written as the editor writes a document.
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary")
        << "{Canvas = {graphics = ("
           "{type = \"graded symbol\"; id = 1; shape = Circle; filled = Y; framed = Y;"
           " bounds = {x = 99; y = 81; w = 99; h = 99;};},"
           "{type = \"graded symbol\"; id = 2; shape = Diamond; filled = Y; framed = Y;"
           " bounds = {x = 297; y = 81; w = 99; h = 99;};}"
           "); highestID = 2;}; PageSize = \"{640, 480}\";}";

    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    // The circle's outline crosses the middles of its frame's sides and stays clear of its corners,
    // where a rectangle's would run; so does the diamond's.
    auto sides = [&](const Screen& screen, int left) {
        return ink(screen, canvas, left - 2, 126, 5, 9) > 0 && ink(screen, canvas, left + 96, 126, 5, 9) > 0
            && ink(screen, canvas, left + 45, 79, 9, 5) > 0 && ink(screen, canvas, left + 45, 177, 9, 5) > 0;
    };
    auto corners = [&](const Screen& screen, int left) {
        return ink(screen, canvas, left - 2, 79, 12, 12) + ink(screen, canvas, left + 89, 79, 12, 12)
            + ink(screen, canvas, left - 2, 170, 12, 12) + ink(screen, canvas, left + 89, 170, 12, 12);
    };
    // A window mapped before its first drawing is dark all over: wait for the drawn canvas.
    auto drawn
        = [&](const Screen& screen, int left) { return sides(screen, left) && corners(screen, left) == 0; };
    Screen shown = look([&](const Screen& screen) { return drawn(screen, 99) && drawn(screen, 297); });
    for (int left : {99, 297}) {
        EXPECT_TRUE(sides(shown, left)) << "no outline at " << left;
        EXPECT_EQ(corners(shown, left), 0) << "the shape at " << left << " is drawn as a rectangle";
    }

    // Drawn on and saved: the file still names the shapes.
    drawShape(canvas, 99, 279, 198, 342);
    EXPECT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);
    keys(window, "super+s");
    EXPECT_TRUE(eventually([&] { return title(window) == "Plan.zdiagram"; })) << title(window);
    std::ifstream saved(plan + "/Document.dictionary");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("shape=Circle"), std::string::npos) << text;
    EXPECT_NE(text.find("shape=Diamond"), std::string::npos) << text;
}

// Revert to Saved shows the diagram again where its window was and at its size: the window for the
// diagram read again shows there from the start, though the window manager places new windows
// itself.
TEST_F(PersonAtTheEditorTest, RevertToSavedShowsTheDiagramWhereItsWindowWas)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary")
        << "{Canvas = {graphics = ("
           "{type = \"graded symbol\"; id = 1; shape = Circle; framed = Y;"
           " bounds = {x = 99; y = 81; w = 99; h = 99;};}"
           "); highestID = 1;};}";
    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    // Once it shows, the person moves the window and makes it smaller, then draws a shape.
    canvasOf(window);
    const int bar = content(window.id).height - 480;
    ASSERT_TRUE(hands->resize(std::stoul(window.id), 600, 440));
    ASSERT_TRUE(hands->moveTo(std::stoul(window.id), 200, 100));
    // Clicked only once the window shows at its new size and place: on a busy machine the size may show
    // while the window is still where it was, and the person's clicks would land there.
    Placed before;
    ASSERT_TRUE(eventually([&] {
        before = content(window.id);
        return before.width == 600 && before.height == 440 && before.x >= 200 && before.y >= 100;
    })) << "the window is "
        << before.width << " x " << before.height << " at " << before.x << ", " << before.y;
    const Canvas moved{before, before.x + 56, before.y + bar};
    ASSERT_TRUE(eventually([&] { return drawn(moved); })) << "the canvas is not drawn where the window is";
    drawShape(moved, 99, 279, 198, 342);
    ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);

    // File > Revert to Saved, and Revert in the alert. The File menu is the menu bar's second.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(window, 60, 110, 164));
    Placed alert = theWindow("^Revert to Saved$");
    ASSERT_FALSE(alert.id.empty()) << "no alert";
    // Where each window the manager frames is when it shows, and where it is at the end.
    ::Window root = DefaultRootWindow(x);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, True);
    keys(alert, "Return");
    Placed reverted;
    ASSERT_TRUE(eventually([&] {
        std::vector<Placed> found = windows("^Plan.zdiagram$");
        if (found.size() != 1 || found[0].id == window.id)
            return false;
        reverted = found[0];
        return true;
    })) << "the diagram was not shown again";
    // Where it ends up: a window shown elsewhere first is told by the events below.
    Placed after;
    eventually([&] {
        after = content(reverted.id);
        return std::tie(after.x, after.y, after.width, after.height)
            == std::tie(before.x, before.y, before.width, before.height);
    });
    std::map<::Window, std::pair<int, int>> at;
    std::map<::Window, std::pair<int, int>> shownAt;
    while (XPending(x)) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == CreateNotify)
            at[event.xcreatewindow.window] = {event.xcreatewindow.x, event.xcreatewindow.y};
        else if (event.type == ConfigureNotify)
            at[event.xconfigure.window] = {event.xconfigure.x, event.xconfigure.y};
        else if (event.type == MapNotify && !shownAt.count(event.xmap.window))
            shownAt[event.xmap.window] = at[event.xmap.window];
    }
    XSelectInput(x, root, NoEventMask);
    EXPECT_FALSE(shownAt.empty()) << "no window was shown";
    for (const auto& [frame, shown] : shownAt)
        EXPECT_EQ(shown, at[frame]) << "a window shown at " << shown.first << ", " << shown.second
                                    << " moved to " << at[frame].first << ", " << at[frame].second;
    EXPECT_EQ(std::tie(after.x, after.y, after.width, after.height),
        std::tie(before.x, before.y, before.width, before.height))
        << "at " << after.x << ", " << after.y << ", " << after.width << " x " << after.height;
}

// Undo goes back through a typing step and on to the steps before it, and redo brings them all back,
// though the person clicks away from the text that undo and redo open again.
TEST_F(PersonAtTheEditorTest, UndoAndRedoGoThroughTyping)
{
    launch();
    Placed window = theWindow("UNTITLED");
    ASSERT_FALSE(window.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    auto clickAway = [&] { click(canvas.at(450, 450)); };

    // A rectangle, and a free text made with the Text tool, "Note" typed and a click elsewhere.
    const int left = 99, top = 81, right = 198, bottom = 144;
    drawShape(canvas, left, top, right, bottom);
    click(canvas.tool(2));
    click(canvas.at(300, 250));
    type(window, "Note");
    // The text, and the outline of the field editor while the text is open (empty or not), which
    // reaches right of the word.
    auto note = [&](const Screen& screen) { return ink(screen, canvas, 280, 230, 180, 40); };
    auto outline = [&](const Screen& screen) { return ink(screen, canvas, 340, 230, 120, 40); };
    auto rectangle = [&](const Screen& screen) { return outlined(screen, canvas, left, top, right, bottom); };
    clickAway();
    // The word as the text shows it once the click has closed it, its outline gone.
    Screen typed = look(
        [&](const Screen& screen) { return rectangle(screen) && note(screen) > 20 && outline(screen) == 0; });
    ASSERT_TRUE(rectangle(typed)) << "the rectangle";
    ASSERT_GT(note(typed), 20) << "the text";
    ASSERT_EQ(outline(typed), 0) << "the click away leaves the text open";
    const int written = note(typed);

    // Command-Z: the typing (the text opens again, empty: the person clicks away from it), then the
    // text, then the rectangle.
    keys(window, "super+z");
    Screen reopened = look([&](const Screen& screen) { return note(screen) != written; });
    EXPECT_NE(note(reopened), written) << "the first Command-Z takes the typing";
    clickAway();
    keys(window, "super+z");
    Screen textGone = look([&](const Screen& screen) { return note(screen) == 0; });
    EXPECT_EQ(note(textGone), 0) << "the second Command-Z takes the text";
    EXPECT_TRUE(rectangle(textGone)) << "and leaves the rectangle";
    keys(window, "super+z");
    Screen empty = look([&](const Screen& screen) { return !rectangle(screen); });
    EXPECT_FALSE(rectangle(empty)) << "the third Command-Z takes the rectangle";
    EXPECT_EQ(ink(empty, canvas, 20, 20, 560, 400), 0) << "an empty canvas";

    // Shift-Command-Z brings each back: the rectangle, the text (open, and clicked away from), its
    // typing.
    keys(window, "super+shift+z");
    EXPECT_TRUE(rectangle(look(rectangle))) << "the first Shift-Command-Z brings the rectangle back";
    keys(window, "super+shift+z");
    Screen open = look([&](const Screen& screen) { return note(screen) > 0; });
    EXPECT_GT(note(open), 0) << "the second Shift-Command-Z brings the text back";
    // The person redoes once the click has closed the text, its outline gone.
    clickAway();
    EXPECT_EQ(note(look([&](const Screen& screen) { return note(screen) == 0; })), 0)
        << "the click away leaves the text open";
    keys(window, "super+shift+z");
    Screen again = look([&](const Screen& screen) { return rectangle(screen) && note(screen) == written; });
    EXPECT_TRUE(rectangle(again)) << "the rectangle after three Shift-Command-Z";
    EXPECT_EQ(note(again), written) << "the third Shift-Command-Z brings the typing back";
}

// Undo goes on past a save: Command-Z after Command-S takes the shape drawn before it and marks the
// diagram edited, Shift-Command-Z brings the shape back and the diagram is as saved again.
TEST_F(PersonAtTheEditorTest, UndoAndRedoGoOnPastASave)
{
    launch();
    Placed window = theWindow("UNTITLED");
    ASSERT_FALSE(window.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    const int left = 99, top = 81, right = 198, bottom = 144;
    auto rectangle = [&](const Screen& screen) { return outlined(screen, canvas, left, top, right, bottom); };
    drawShape(canvas, left, top, right, bottom);
    ASSERT_TRUE(rectangle(look(rectangle))) << "the rectangle";

    keys(window, "super+s");
    Placed saveAs = thePanel("^Save As$");
    ASSERT_FALSE(saveAs.id.empty()) << "no save panel";
    type(saveAs, "Sketch");
    keys(saveAs, "Return");
    ASSERT_TRUE(eventually([&] { return title(window) == "Sketch.zdiagram"; })) << title(window);

    keys(window, "super+z");
    Screen undone = look([&](const Screen& screen) { return !rectangle(screen); });
    EXPECT_FALSE(rectangle(undone)) << "Command-Z after the save takes the rectangle";
    EXPECT_TRUE(eventually([&] { return title(window) == "*Sketch.zdiagram"; })) << title(window);

    keys(window, "super+shift+z");
    Screen redone = look(rectangle);
    EXPECT_TRUE(rectangle(redone)) << "Shift-Command-Z brings the rectangle back";
    EXPECT_TRUE(eventually([&] { return title(window) == "Sketch.zdiagram"; })) << title(window);
}

// A picture attached with Edit > Attach File..., saved, cut, saved again and pasted shows as itself
// again, and the next save keeps its file: the save between the cut and the paste removed the file,
// but not the picture that the pasteboard holds.
TEST_F(PersonAtTheEditorTest, APictureCutAndSavedPastesBackWhole)
{
    // A dark picture of 120 by 80 points.
    const std::string photo = home / "photo.png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.4);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, photo.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };

    launch();
    Placed window = theWindow("UNTITLED");
    ASSERT_FALSE(window.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });

    // Edit > Attach File..., the second item from the bottom of the third menu, by the keys, each
    // menu looked at before the next key: a menu takes keys only once it shows. The picture lands on
    // the canvas.
    keys(window, "F10");
    ASSERT_TRUE(menuReadyAt(window, 20)) << "F10 opens no menu";
    for (int title : {60, 100}) {
        keys(window, "Right");
        ASSERT_TRUE(menuReadyAt(window, title)) << "no menu at " << title;
    }
    keys(window, "Up Up Return");
    ASSERT_NO_FATAL_FAILURE(choose(photo));
    // The picture alone darkens the canvas's first page (468 points wide in Letter portrait).
    auto picture = [&](const Screen& screen) { return ink(screen, canvas, 20, 20, 440, 440); };
    EXPECT_GT(picture(look([&](const Screen& screen) { return picture(screen) > 5000; })), 5000)
        << "the attached picture";

    keys(window, "super+s");
    Placed saveAs = thePanel("^Save As$");
    ASSERT_FALSE(saveAs.id.empty()) << "no save panel";
    type(saveAs, "Album");
    keys(saveAs, "Return");
    const std::string saved = home / "Album.zdiagram";
    ASSERT_TRUE(eventually([&] { return bytes(saved + "/Residents/photo.png") == bytes(photo); }))
        << "the picture's file was not saved";
    EXPECT_TRUE(eventually([&] { return title(window) == "Album.zdiagram"; })) << title(window);

    // Command-X, Command-S: the saved diagram holds no picture any more.
    keys(window, "super+x");
    EXPECT_EQ(picture(look([&](const Screen& screen) { return picture(screen) == 0; })), 0) << "cut";
    EXPECT_TRUE(eventually([&] { return title(window) == "*Album.zdiagram"; })) << title(window);
    keys(window, "super+s");
    EXPECT_TRUE(eventually([&] { return title(window) == "Album.zdiagram"; })) << title(window);
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(saved + "/Residents/photo.png"); }));

    // Command-V: the picture itself, where it was; Command-S names its file, which holds it.
    keys(window, "super+v");
    EXPECT_GT(picture(look([&](const Screen& screen) { return picture(screen) > 5000; })), 5000)
        << "the pasted picture";
    keys(window, "super+s");
    EXPECT_TRUE(eventually([&] { return bytes(saved + "/Residents/photo.png") == bytes(photo); }))
        << "the pasted picture's file";
    EXPECT_TRUE(eventually([&] { return title(window) == "Album.zdiagram"; })) << title(window);
    EXPECT_NE(bytes(saved + "/Document.dictionary").find("name=photo.png"), std::string::npos)
        << bytes(saved + "/Document.dictionary");
}

// The person drags the diagram's window to the top of the screen and reverts it: the diagram shows
// again right there, not lower; the inspector, opened then for the first time, stands beside it.
TEST_F(PersonAtTheEditorTest, RevertToSavedAtTheTopOfTheScreenAndTheInspectorBesideTheWindow)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    // Moved once it shows.
    canvasOf(window);
    const int bar = content(window.id).height - 480;
    ASSERT_TRUE(hands->moveTo(std::stoul(window.id), 0, 0));
    Placed before;
    ASSERT_TRUE(eventually([&] { return (before = content(window.id)).y < 30; }))
        << "the window is not at the top";
    const Canvas moved{before, before.x + 56, before.y + bar};
    ASSERT_TRUE(eventually([&] { return drawn(moved); })) << "the canvas is not drawn where the window is";
    drawShape(moved, 99, 279, 198, 342);
    ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);

    // File > Revert to Saved, and Revert in the alert.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(window, 60, 110, 164));
    Placed alert = theWindow("^Revert to Saved$");
    ASSERT_FALSE(alert.id.empty()) << "no alert";
    keys(alert, "Return");
    Placed reverted;
    ASSERT_TRUE(eventually([&] {
        std::vector<Placed> found = windows("^Plan.zdiagram$");
        if (found.size() != 1 || found[0].id == window.id)
            return false;
        reverted = found[0];
        return true;
    })) << "the diagram was not shown again";
    Placed after;
    EXPECT_TRUE(eventually([&] {
        after = content(reverted.id);
        return std::tie(after.x, after.y, after.width, after.height)
            == std::tie(before.x, before.y, before.width, before.height);
    })) << "at "
        << after.x << ", " << after.y << ", " << after.width << " x " << after.height;

    // Command-I: the inspector at the window's right, its top at the canvas's, clear of the window.
    keys(reverted, "super+i");
    const auto panels = [&] {
        std::vector<Placed> found;
        for (const Placed& shown : windows("."))
            if (shown.id != reverted.id)
                found.push_back(content(shown.id));
        return found;
    };
    ASSERT_TRUE(eventually([&] { return panels().size() == 1; })) << "no inspector";
    // Where the window manager has put it, looked for again each time: the one window first seen
    // beside the diagram's may have been the alert on its way out.
    Placed inspector;
    eventually([&] {
        std::vector<Placed> found = panels();
        if (found.size() != 1)
            return false;
        inspector = found[0];
        return inspector.x >= after.x + after.width && inspector.y == after.y + bar;
    });
    EXPECT_GE(inspector.x, after.x + after.width) << "over the window at " << inspector.x;
    EXPECT_EQ(inspector.y, after.y + bar) << "its top beside the canvas's";
    EXPECT_LE(inspector.x + inspector.width, ScreenWidth);
    look(); // the picture of it, where ZELT_SHOTS names a folder
}

// Keys typed at once after the Return that answers Revert to Saved reach the diagram's window shown
// again: two shapes saved and a third drawn, Command-A and two Rights move the two shapes read again
// two grid steps right and mark that window edited. So they do typed with the Return ahead of the
// question, right after its menu item.
TEST_F(PersonAtTheEditorTest, KeysTypedAfterRevertToSavedReachTheRevertedWindow)
{
    struct Case {
        const char* typed;
        bool questionShown;
    };
    const Case cases[] = {{"once the question shows", true}, {"ahead of the question", false}};
    const std::string plan = home / "Plan.zdiagram";
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        std::filesystem::remove_all(plan);
        writeDiagramFolder(plan);
        std::ofstream(plan + "/Document.dictionary")
            << "{Canvas = {graphics = ("
               "{type = \"graded symbol\"; id = 1; shape = Rectangle; framed = Y;"
               " bounds = {x = 99; y = 81; w = 99; h = 63;};},"
               "{type = \"graded symbol\"; id = 2; shape = Rectangle; framed = Y;"
               " bounds = {x = 351; y = 81; w = 99; h = 63;};}"
               "); highestID = 2;};}";
        launch({"Plan.zdiagram"});
        Placed window = theWindow("Plan");
        ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
        Canvas canvas = canvasOf(window);
        drawShape(canvas, 252, 279, 351, 342);
        ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);

        // File > Revert to Saved; Revert is the alert's default button.
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(window, 60, 110, 164));
        if (each.questionShown) {
            Placed alert = theWindow("^Revert to Saved$");
            ASSERT_FALSE(alert.id.empty()) << "no alert";
            keys(alert, "Return super+a Right Right");
        } else {
            ASSERT_TRUE(hands->keys("Return super+a Right Right"));
        }
        Placed reverted;
        ASSERT_TRUE(eventually([&] {
            std::vector<Placed> found = windows("Plan.zdiagram$");
            if (found.size() != 1 || found[0].id == window.id)
                return false;
            reverted = found[0];
            return true;
        })) << "the diagram was not shown again";
        EXPECT_TRUE(eventually([&] { return title(reverted) == "*Plan.zdiagram"; }))
            << "the keys after the answer moved nothing: " << title(reverted);
        Canvas again = canvasOf(reverted);
        // A shape's left side, a line down from its top to its bottom.
        auto sideAt
            = [&](const Screen& screen, int left) { return ink(screen, again, left - 2, 90, 5, 45) > 30; };
        auto moved = [&](const Screen& screen) {
            return sideAt(screen, 117) && sideAt(screen, 369) && !sideAt(screen, 99) && !sideAt(screen, 351);
        };
        Screen shown = look(moved);
        EXPECT_TRUE(moved(shown)) << "the two shapes read again are not two steps right";
        EXPECT_EQ(ink(shown, again, 248, 275, 107, 71), 0) << "the shape drawn since the save shows";

        kill(editor, SIGKILL);
        waitpid(editor, nullptr, 0);
        editor = -1;
    }
}

// Words typed with the Text tool and saved with Command-S before a click elsewhere are saved: the
// title loses its mark, Command-W closes without asking, and the diagram opened again shows them.
// So are words typed into a saved diagram and saved by the Close alert's Save.
TEST_F(PersonAtTheEditorTest, WordsTypedAndSavedAtOnceAreInTheSavedDiagram)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    auto saved = [&] {
        std::ifstream file(plan + "/Document.dictionary");
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // The text typed at (300, 250), and the one at (300, 350).
    auto first
        = [&](const Screen& screen, const Canvas& canvas) { return ink(screen, canvas, 280, 230, 200, 40); };
    auto second
        = [&](const Screen& screen, const Canvas& canvas) { return ink(screen, canvas, 280, 330, 200, 40); };

    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    typeText(canvas, 250, "Typed then saved");
    EXPECT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << "typing marks the title";
    keys(window, "super+s");
    EXPECT_TRUE(eventually([&] { return title(window) == "Plan.zdiagram"; })) << title(window);
    EXPECT_NE(saved().find("Typed then saved"), std::string::npos) << saved();
    // Command-W asks nothing; the last diagram closed ends the program. Opened again: the words
    // show. Typed into, and closed with Save in the Close alert.
    window = closeAndOpenAgain(window, "Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open again";
    canvas = canvasOf(window);
    EXPECT_GT(first(look([&](const Screen& screen) { return first(screen, canvas) > 20; }), canvas), 20)
        << "the saved words";
    typeText(canvas, 350, "Then closed");
    EXPECT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);
    keys(window, "super+w");
    Placed close = theWindow("^Close$");
    ASSERT_FALSE(close.id.empty()) << "closing the edited diagram asked nothing";
    // Cancel, Don't Save, Save: the focus starts on Save.
    keys(close, "space");
    std::optional<int> status = waitFor(editor, Ending);
    ASSERT_TRUE(status) << "the close left the program running";
    editor = -1;
    EXPECT_NE(saved().find("Then closed"), std::string::npos) << saved();

    launch({"Plan.zdiagram"});
    window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open the third time";
    canvas = canvasOf(window);
    Screen both = look(
        [&](const Screen& screen) { return first(screen, canvas) > 20 && second(screen, canvas) > 20; });
    EXPECT_GT(first(both, canvas), 20) << "the words saved by Command-S";
    EXPECT_GT(second(both, canvas), 20) << "the words saved by the Close alert";
}

// The Find panel keeps the keys after its Return, as a find field does: "beta" and Return three times
// go from match to match round the diagram's texts, "beta one", "beta three" and "beta one" again,
// each shown selected; a word typed after a Return replaces the field's text and is found.
TEST_F(PersonAtTheEditorTest, TheFindPanelsReturnGoesFromMatchToMatchAndAWordTypedAfterItIsFound)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    // Rows of the canvas clear of the panel, which opens at the screen's top right.
    const int rows[] = {250, 330, 410};
    // The text whose words show selected (light gray, 170 of 255, behind them); -1 when none does.
    auto selected = [&rows](const Screen& screen, const Canvas& canvas) {
        for (int row = 0; row < 3; ++row) {
            int pale = 0;
            for (int y = rows[row] - 20; y < rows[row] + 20; ++y)
                for (int x = 290; x < 440; ++x) {
                    std::array<int, 3> pixel = screen.at(canvas.left + x, canvas.top + y);
                    pale += pixel == std::array<int, 3>{170, 170, 170};
                }
            if (pale > 100)
                return row;
        }
        return -1;
    };

    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 440) == 0; });
    const char* texts[] = {"beta one", "alpha two", "beta three"};
    for (int row = 0; row < 3; ++row)
        typeText(canvas, rows[row], texts[row]);
    keys(window, "super+shift+f");
    Placed find = theWindow("^Find$");
    ASSERT_FALSE(find.id.empty()) << "Shift-Command-F showed no Find panel";
    type(find, "beta");
    for (int match : {0, 2, 0}) {
        keys(find, "Return");
        EXPECT_EQ(
            selected(look([&](const Screen& screen) { return selected(screen, canvas) == match; }), canvas),
            match)
            << "Return found no \"" << texts[match] << "\"";
    }
    type(find, "alpha");
    keys(find, "Return");
    EXPECT_EQ(selected(look([&](const Screen& screen) { return selected(screen, canvas) == 1; }), canvas), 1)
        << "the word typed after Return was not found";
}

// Words typed into a shape and saved with Command-S, or under another name with Shift-Command-S, a
// name and Return, leave the shape's text open: the words typed on go into it and mark the window
// edited, and the next Command-S saves them after the first.
TEST_F(PersonAtTheEditorTest, WordsTypedOnAfterASaveGoIntoTheShapesOpenText)
{
    struct Case {
        const char* save;
        std::string_view name;
    };
    const Case cases[] = {{"super+s", "Plan"}, {"super+shift+s", "Copy"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.save);
        const std::string plan = home / "Plan.zdiagram";
        std::filesystem::remove_all(plan);
        writeDiagramFolder(plan);
        std::ofstream(plan + "/Document.dictionary")
            << "{Canvas = {graphics = ("
               "{type = \"graded symbol\"; id = 1; shape = Rectangle; framed = Y;"
               " bounds = {x = 99; y = 81; w = 162; h = 63;};}"
               "); highestID = 1;};}";
        const std::string named = std::string(each.name) + ".zdiagram";
        auto saved = [&] {
            std::ifstream file(home / (named + "/Document.dictionary"));
            return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        };
        launch({"Plan.zdiagram"});
        Placed window = theWindow("Plan");
        ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
        Canvas canvas = canvasOf(window);
        // The shape selected, then its text opened by a double click.
        play({canvas.at(180, 112), Click{}, Pause{300ms}, Click{1, 2, 80ms}});
        type(window, "first");
        ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);
        keys(window, each.save);
        if (each.name != "Plan") {
            Placed saveAs = thePanel("^Save As$");
            ASSERT_FALSE(saveAs.id.empty()) << "no save panel";
            type(saveAs, std::string(each.name));
            keys(saveAs, "Return");
        }
        ASSERT_TRUE(eventually([&] { return title(window) == named; })) << title(window);
        EXPECT_NE(saved().find("first"), std::string::npos) << saved();

        type(window, " more");
        EXPECT_TRUE(eventually([&] { return title(window) == "*" + named; }))
            << "the words typed after the save marked nothing: " << title(window);
        keys(window, "super+s");
        EXPECT_TRUE(eventually([&] { return title(window) == named; })) << title(window);
        EXPECT_NE(saved().find("first more"), std::string::npos) << saved();

        keys(window, "super+q");
        std::optional<int> status = waitFor(editor, Ending);
        ASSERT_TRUE(status) << "Quit left the program running";
        editor = -1;
        EXPECT_EQ(*status, 0);
    }
}

// Keys typed at once, ahead of the alerts they answer, reach them in order: Command-Q, Return, Return
// with an edited diagram answer the Quit alert (Review Unsaved) and then the review's (Save). A
// diagram saved before is saved in place; an untitled one in the save panel that follows, under the
// name typed on at once. The editor ends.
TEST_F(PersonAtTheEditorTest, QuitReviewAndSaveTypedAtOnceSaveTheDiagramAndEndTheEditor)
{
    struct Case {
        bool untitled;
        const char* typedOn;
        const char* savedAs;
    };
    const Case cases[] = {{false, "", "Plan"}, {true, " S k e t c h Return", "Sketch"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.savedAs);
        const std::string saved = home / (std::string(each.savedAs) + ".zdiagram/Document.dictionary");
        if (each.untitled) {
            launch();
        } else {
            writeDiagramFolder(home / "Plan.zdiagram");
            std::ofstream(home / "Plan.zdiagram/Document.dictionary")
                << "{Canvas = {graphics = (); highestID = 0;};}";
            launch({"Plan.zdiagram"});
        }
        Placed window = theWindow(each.untitled ? "UNTITLED" : "Plan");
        ASSERT_FALSE(window.id.empty()) << "no diagram at launch";
        typeText(canvasOf(window), 250, "Typed ahead");
        ASSERT_TRUE(eventually([&] { return title(window).starts_with("*"); })) << title(window);
        keys(window, std::string("super+q Return Return") + each.typedOn, 0ms);
        std::optional<int> status = waitFor(editor, Ending);
        ASSERT_TRUE(status) << "the editor did not end";
        editor = -1;
        EXPECT_EQ(*status, 0);
        std::ifstream file(saved);
        std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(contents.find("Typed ahead"), std::string::npos) << "the diagram was not saved: " << saved;
    }
}

// Command-O, a diagram's whole path and Return, typed at once ahead of the open panel, open the
// diagram.
TEST_F(PersonAtTheEditorTest, APathTypedAheadOfTheOpenPanelOpensTheDiagram)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    launch();
    Placed untitled = theWindow("UNTITLED");
    ASSERT_FALSE(untitled.id.empty()) << "no document window at launch";
    canvasOf(untitled);
    // The path as the keys that type it, so that the hands play them all at once with Command-O.
    std::string path;
    for (char c : plan)
        path += std::string(" ")
            + (std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                    : c == '/'                             ? "slash"
                    : c == '.'                             ? "period"
                    : c == '-'                             ? "minus"
                                                           : "underscore");
    keys(untitled, "super+o" + path + " Return", 0ms);
    Placed opened = theWindow("^Plan.zdiagram$");
    EXPECT_FALSE(opened.id.empty()) << "the diagram did not open";
    EXPECT_TRUE(gone("^Open$")) << "the open panel stays";
}

// After a crash the diagram's autosave folder holds the work since it was last saved; opening the
// diagram to look at it and closing it untouched leaves that copy there.
TEST_F(PersonAtTheEditorTest, ALookAtADiagramAfterACrashKeepsItsAutosavedWork)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    const std::string autoSaved = plan + "/.autoSaveWrapper/Document.dictionary";
    auto contents = [](const std::string& path) {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };

    // Autosaving every period; a shape drawn at once is autosaved within a few.
    launch({"-AutoSavePeriod", "1", "Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    drawShape(canvas, 99, 81, 198, 144);
    ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);
    ASSERT_TRUE(eventually([&] { return contents(autoSaved).find("graphics=({") != std::string::npos; }))
        << "nothing autosaved";
    const std::string work = contents(autoSaved);
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
    editor = -1;

    // A look, and Command-W.
    launch({"Plan.zdiagram"});
    window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open again";
    canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    keys(window, "super+w");
    std::optional<int> status = waitFor(editor, Ending);
    ASSERT_TRUE(status) << "Command-W left the program running";
    editor = -1;
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(contents(autoSaved), work) << "the autosaved work";
}

// An editor killed while it autosaves leaves the copy autosaved before whole: an autosave replaces
// its copy as a whole, so a kill at the write of the copy's tree ("Wrapper.dictionary") or of its
// drawing ("Document.dictionary") finds the copy with the words typed before as it was. Opened
// after that crash and typed into, the diagram autosaves beside the crash's copy: a second crash
// loses neither. One editor for each kill, side by side; strace kills each at its write.
TEST_F(PersonAtTheEditorTest, AnAutosaveKilledMidwayAndASecondCrashLoseNoWork)
{
    ASSERT_EQ(sh("strace -V >/dev/null 2>&1").first, 0) << "strace is needed";
    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(home.path().c_str(), resolved));
    struct Session {
        std::string name;
        std::string killedAt;
        std::string path{};
        pid_t pid{-1};
        // The copy autosaved with the first words.
        std::string wrapper{}, document{};
    };
    std::vector<Session> sessions{{"Tree", "Wrapper.dictionary"}, {"Drawing", "Document.dictionary"}};
    auto contents = [](const std::string& path) {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    auto copyOf = [&](const Session& session, const std::string& file) {
        return contents(session.path + "/.autoSaveWrapper/" + file);
    };
    // The files of the diagram's folder, outside what an autosave stages, that hold the words.
    auto holding = [&](const Session& session, const std::string& words) {
        std::vector<std::string> found;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator entry(session.path, error), end;
             !error && entry != end; entry.increment(error)) {
            // A save's staging folder comes and goes while the walk reads: it is neither entered nor
            // resolved.
            std::string name = entry->path().lexically_relative(session.path).string();
            if (name.starts_with(".saving")) {
                entry.disable_recursion_pending();
                continue;
            }
            std::error_code gone;
            if (entry->is_regular_file(gone) && contents(entry->path()).find(words) != std::string::npos)
                found.push_back(name);
        }
        return found;
    };
    auto forget = [&](pid_t pid) { std::replace(others.begin(), others.end(), pid, pid_t{-1}); };
    // Each window is up before the next editor starts: a window shown later takes the keys.
    auto launchEach = [&](const std::string& round) {
        for (Session& session : sessions) {
            launch({"-AutoSavePeriod", "1", session.name + ".zdiagram"}, session.name + round + ".log");
            session.pid = std::exchange(editor, -1);
            others.push_back(session.pid);
            ASSERT_FALSE(theWindow(session.name).id.empty()) << session.name << " did not open";
        }
    };
    // The words typed as a new text of the diagram's window.
    auto type = [&](const Session& session, const std::string& words, int y) {
        Placed window = theWindow(session.name);
        ASSERT_FALSE(window.id.empty()) << session.name << " did not open";
        activate(window);
        typeText(canvasOf(window), y, words);
        ASSERT_TRUE(eventually([&] { return title(window).starts_with("*"); }))
            << session.name << ": the typing marks no change";
    };

    for (Session& session : sessions) {
        session.path = home / (session.name + ".zdiagram");
        writeDiagramFolder(session.path);
        std::ofstream(session.path + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    }
    ASSERT_NO_FATAL_FAILURE(launchEach(""));
    for (const Session& session : sessions)
        ASSERT_NO_FATAL_FAILURE(type(session, "alpha", 250));
    // Autosaving every period; on a loaded machine a period may pass before the typing is in.
    for (Session& session : sessions)
        ASSERT_TRUE(eventually([&] {
            return copyOf(session, "Document.dictionary").find("alpha") != std::string::npos;
        })) << session.name
            << ": nothing autosaved";
    // A dirty diagram autosaves at every period: the words are in before strace waits for the next.
    for (const Session& session : sessions)
        ASSERT_NO_FATAL_FAILURE(type(session, "beta", 350));
    for (Session& session : sessions) {
        ASSERT_TRUE(eventually([&] {
            return copyOf(session, "Document.dictionary").find("beta") != std::string::npos;
        })) << session.name
            << ": beta not autosaved";
        session.wrapper = copyOf(session, "Wrapper.dictionary");
        session.document = copyOf(session, "Document.dictionary");
        // The next autosave's first write of the file ends the editor: the file in the copy, or in
        // the staging folder beside it that the editor names after its process.
        std::string folder = std::string(resolved) + "/" + session.name + ".zdiagram";
        std::vector<std::string> command{"strace", "-qq", "-f", "-p", std::to_string(session.pid), "-e",
            "trace=write,writev,pwrite64", "-e", "inject=write,writev,pwrite64:signal=KILL", "-e",
            "signal=none", "-P", folder + "/.autoSaveWrapper/" + session.killedAt};
        for (int n = session.pid % 100000; n < session.pid % 100000 + 3; ++n)
            command.insert(
                command.end(), {"-P", folder + "/.saving" + std::to_string(n) + "/copy/" + session.killedAt});
        std::string log = home / ("strace-" + session.name + ".log");
        int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        others.push_back(spawn(command, {.output = output, .errorsToOutput = true}));
        close(output);
        EXPECT_TRUE(eventually([&] { return traced(session.pid); }))
            << session.name
            << ": strace never took the editor; it said: " << said("strace-" + session.name + ".log");
    }
    for (const Session& session : sessions) {
        SCOPED_TRACE("killed at the write of " + session.killedAt);
        std::optional<int> status = waitFor(session.pid, 30s);
        ASSERT_TRUE(status) << "not killed; strace said: " << said("strace-" + session.name + ".log");
        forget(session.pid);
        EXPECT_EQ(*status, 128 + SIGKILL);
        EXPECT_NE(session.document.find("alpha"), std::string::npos);
        EXPECT_NE(session.document.find("beta"), std::string::npos);
        EXPECT_EQ(copyOf(session, "Wrapper.dictionary"), session.wrapper);
        EXPECT_EQ(copyOf(session, "Document.dictionary"), session.document);
    }

    // Opened again, typed into, and ended as by a second crash.
    ASSERT_NO_FATAL_FAILURE(launchEach("-again"));
    for (const Session& session : sessions)
        ASSERT_NO_FATAL_FAILURE(type(session, "gamma", 450));
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.name);
        EXPECT_TRUE(eventually([&] { return !holding(session, "gamma").empty(); }))
            << "gamma autosaved nowhere";
        kill(session.pid, SIGKILL);
        waitpid(session.pid, nullptr, 0);
        forget(session.pid);
        std::vector<std::string> gamma = holding(session, "gamma");
        EXPECT_FALSE(gamma.empty());
        for (const std::string& file : gamma)
            EXPECT_TRUE(file.starts_with(".autoSaveWrapper.")) << file << " is not a copy of its own";
        EXPECT_EQ(copyOf(session, "Wrapper.dictionary"), session.wrapper) << "the first crash's copy";
        EXPECT_EQ(copyOf(session, "Document.dictionary"), session.document) << "the first crash's copy";
    }
}

// View > Show Grid, a shape, Command-S and Command-W: the diagram opened again shows its grid.
TEST_F(PersonAtTheEditorTest, TheGridShownIsThereWhenTheDiagramIsOpenedAgain)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    // The grid's light gray lines in an empty part of the first page, paler than the ink of shapes.
    auto grid = [&](const Screen& screen, const Canvas& canvas) {
        return screen.dark(canvas.left + 300, canvas.top + 200, 120, 100, 765)
            - ink(screen, canvas, 300, 200, 120, 100);
    };

    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    Screen plain = look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    ASSERT_EQ(grid(plain, canvas), 0) << "a grid before it is asked for";
    // View > Show Grid: the View menu is the menu bar's sixth, Show Grid its fifth item.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(window, 273, 300, 164));
    // Lines every 9 points across 120 by 100 points, each a pixel or two wide.
    EXPECT_GT(grid(look([&](const Screen& screen) { return grid(screen, canvas) > 2000; }), canvas), 2000)
        << "View > Show Grid shows no grid";
    drawShape(canvas, 99, 81, 198, 144);
    ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);
    keys(window, "super+s");
    ASSERT_TRUE(eventually([&] { return title(window) == "Plan.zdiagram"; })) << title(window);
    window = closeAndOpenAgain(window, "Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open again";
    canvas = canvasOf(window);
    Screen reopened = look([&](const Screen& screen) {
        return outlined(screen, canvas, 99, 81, 198, 144) && grid(screen, canvas) > 2000;
    });
    EXPECT_TRUE(outlined(reopened, canvas, 99, 81, 198, 144)) << "the saved shape";
    EXPECT_GT(grid(reopened, canvas), 2000) << "the grid shown when the diagram was saved";
}

// Two editors on one diagram, each with a window of its own. A types a text and saves; B types one
// and saves, and is asked, since the diagram on the disk is A's save: Escape (Cancel) keeps A's save,
// Save Anyway replaces it with B's. A's next save is then asked in turn, and its Save As... keeps
// A's work beside B's save.
TEST_F(PersonAtTheEditorTest, TwoEditorsOnOneDiagramAskBeforeEitherReplacesTheOthersSave)
{
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    auto saved = [](const std::string& diagram) {
        std::ifstream file(diagram + "/Document.dictionary");
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    auto holds = [&](const std::string& diagram, const std::string& words) {
        return saved(diagram).find(words) != std::string::npos;
    };
    auto typeIn = [&](const Placed& window, int y, const std::string& words) {
        activate(window);
        typeText(canvasOf(window), y, words);
    };
    auto save = [&](const Placed& window) {
        activate(window);
        keys(window, "super+s");
    };
    // The alert in front, answered by the keys: its focus starts on Save As..., the rightmost of
    // Cancel, Save Anyway and Save As....
    auto answer = [&](const std::string& pressed) {
        Placed asked = theWindow("^Changed on Disk$");
        if (asked.id.empty())
            return false;
        activate(asked);
        keys(asked, pressed);
        return gone("^Changed on Disk$");
    };

    launch({"Plan.zdiagram"});
    Placed a = theWindow("Plan");
    ASSERT_FALSE(a.id.empty()) << "the first editor's window";
    launchSecond({"Plan.zdiagram"});
    std::vector<Placed> both;
    ASSERT_TRUE(eventually([&] { return (both = windows("Plan")).size() == 2; }))
        << "the second editor's window";
    Placed b = both[0].id == a.id ? both[1] : both[0];
    look([&](const Screen& screen) { return ink(screen, canvasOf(b), 20, 20, 560, 400) == 0; });

    typeIn(a, 250, "Written by A");
    save(a);
    EXPECT_TRUE(eventually([&] { return title(a) == "Plan.zdiagram"; })) << title(a);
    EXPECT_TRUE(windows("^Changed on Disk$").empty()) << "A's save of what it read asked";
    EXPECT_TRUE(eventually([&] { return holds(plan, "Written by A"); })) << saved(plan);

    typeIn(b, 350, "Written by B");
    save(b);
    ASSERT_TRUE(answer("Escape")) << "B's save over A's did not ask";
    EXPECT_EQ(title(b), "*Plan.zdiagram");
    EXPECT_TRUE(holds(plan, "Written by A")) << saved(plan);
    EXPECT_FALSE(holds(plan, "Written by B")) << saved(plan);

    save(b);
    ASSERT_TRUE(answer("shift+Tab space")) << "B's second save did not ask";
    EXPECT_TRUE(eventually([&] { return title(b) == "Plan.zdiagram"; })) << title(b);
    EXPECT_TRUE(holds(plan, "Written by B")) << saved(plan);
    EXPECT_FALSE(holds(plan, "Written by A")) << saved(plan);

    typeIn(a, 150, "More by A");
    save(a);
    ASSERT_TRUE(answer("space")) << "A's save over B's did not ask";
    Placed saveAs = thePanel("^Save As$");
    ASSERT_FALSE(saveAs.id.empty()) << "no save panel";
    type(saveAs, "Mine");
    keys(saveAs, "Return");
    const std::string mine = home / "Mine.zdiagram";
    EXPECT_TRUE(eventually([&] { return title(a) == "Mine.zdiagram"; })) << title(a);
    EXPECT_TRUE(holds(mine, "Written by A") && holds(mine, "More by A")) << saved(mine);
    EXPECT_TRUE(holds(plan, "Written by B")) << saved(plan);
    EXPECT_FALSE(holds(plan, "by A")) << saved(plan);
}

// A colour dragged from the inspector's fill well over a shape frames the shape whole while the pointer
// rests there, and no piece of the frame is left once the colour is dropped.
TEST_F(PersonAtTheEditorTest, AColourDraggedOntoAShapeLeavesNoDropFrame)
{
    launch();
    Placed window = theWindow("UNTITLED");
    ASSERT_FALSE(window.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(window);
    drawShape(canvas, 252, 279, 351, 342);
    drawShape(canvas, 99, 81, 198, 144);
    ASSERT_TRUE(
        outlined(look([&](const Screen& screen) { return outlined(screen, canvas, 252, 279, 351, 342); }),
            canvas, 252, 279, 351, 342))
        << "no shape to drop on";

    // Command-I: the inspector shows the fill of the shape drawn last, still selected.
    keys(window, "super+i");
    std::vector<Placed> panels;
    ASSERT_TRUE(eventually([&] {
        panels.clear();
        for (const Placed& shown : windows("."))
            if (shown.id != window.id)
                panels.push_back(content(shown.id));
        return panels.size() == 1;
    })) << "no inspector";
    // Drawn where the window manager put it: a window not drawn yet is black.
    Placed inspector;
    look([&](const Screen& screen) {
        inspector = content(panels[0].id);
        std::array<int, 3> corner = screen.at(inspector.x + 4, inspector.y + 4);
        return corner[0] + corner[1] + corner[2] > MidGray;
    });
    const Move well{inspector.x + 35, inspector.y + 134};

    // Light gray pixels in the bands just above and below the shape, where the frame lies.
    auto frame = [&](const Screen& screen) {
        int count = 0;
        for (int y : {279 - 14, 342 + 3})
            for (int dy = 0; dy < 12; ++dy)
                for (int x = 252 - 14; x < 351 + 14; ++x) {
                    std::array<int, 3> p = screen.at(canvas.left + x, canvas.top + y + dy);
                    count += p[0] == p[1] && p[1] == p[2] && p[0] > 140 && p[0] < 200;
                }
        return count;
    };
    play({well, Press{}, Pause{200ms}, Move{inspector.x + 20, inspector.y + 150}, Pause{200ms},
        canvas.at(380, 320), Pause{200ms}, canvas.at(300, 310), Pause{200ms}, canvas.at(302, 311)});
    Screen over = look([&](const Screen& screen) { return frame(screen) > 150; });
    EXPECT_GT(frame(over), 150) << "the shape under the colour is not framed whole";
    play({Release{}});
    Screen dropped = look([&](const Screen& screen) { return frame(screen) == 0; });
    EXPECT_EQ(frame(dropped), 0) << "a piece of the drop frame stays";
    EXPECT_TRUE(outlined(dropped, canvas, 252, 279, 351, 342));
}

// A line begun with a press and release in empty space goes on click by click: between the clicks
// its end follows the pointer, with no button down, and a double click ends it where it shows.
TEST_F(PersonAtTheEditorTest, ALineDrawnClickByClickFollowsThePointerBetweenClicks)
{
    launch();
    Placed window = theWindow("UNTITLED");
    ASSERT_FALSE(window.id.empty()) << "no document window at launch";
    Canvas canvas = canvasOf(window);
    click(canvas.tool(1));
    play({canvas.at(60, 360), Press{}, Pause{150ms}, canvas.at(90, 360), Pause{150ms}, canvas.at(120, 360),
        Pause{150ms}, Release{}, Pause{200ms}, canvas.at(200, 300), Pause{200ms}, canvas.at(300, 200)});
    // Ink along the way from the start to the pointer, none along the way to where the button went up.
    auto reaches = [&](const Screen& screen) { return ink(screen, canvas, 250, 220, 30, 40) > 10; };
    Screen moved = look(reaches);
    EXPECT_TRUE(reaches(moved)) << "the line does not follow the pointer";
    EXPECT_EQ(ink(moved, canvas, 95, 354, 30, 12), 0) << "the line stays where the button went up";
    play({Click{1, 2, 80ms}});
    play({canvas.at(450, 450)});
    Screen ended = look([&](const Screen& screen) { return reaches(screen); });
    EXPECT_TRUE(reaches(ended)) << "the line did not end where it showed";
}

// A diagram's folder holding one picture, "pic.png", whose file in "Residents" the caller makes,
// and a rectangle beside it from (300, 81) to (390, 141).
void writeDiagramWithPicture(const std::string& diagram)
{
    for (const char* folder : {"", "/Residents", "/.autoSaveWrapper"})
        std::filesystem::create_directories(diagram + folder);
    std::ofstream(diagram + "/Wrapper.dictionary")
        << "{children = ("
           "{className = ZDObjectArchivist; delegateClass = ZDWrapperArchivist; name = Wrapper.dictionary;"
           " shouldRestoreAfterUnarchive = N;},"
           "{children = ({className = ZDObjectArchivist; delegateClass = ZDWrapperArchivist;"
           " name = .deleteFiles; shouldRestoreAfterUnarchive = N;});"
           " className = ZDDirectoryArchivist; name = .autoSaveWrapper;},"
           "{className = ZDObjectArchivist; delegateClass = DiagramDocument; name = Document.dictionary;"
           " shouldRestoreAfterUnarchive = Y;},"
           "{children = ({className = ZDFileArchivist; name = pic.png;});"
           " className = ZDDirectoryArchivist; name = Residents;}"
           "); className = ZDWrapperArchivist;}";
    std::ofstream(diagram + "/Document.dictionary")
        << "{Canvas = {graphics = ("
           "{attachment = {className = ZDFileResident; name = pic.png; residentPath = Residents/pic.png;"
           " uniqueID = 1; wrapperPath = \""
        << diagram
        << "\";}; attachmentID = 1; bounds = {x = 99; y = 81; w = 120; h = 80;}; id = 1;"
           " type = attachmentGraphic;},"
           "{type = \"graded symbol\"; shape = Rectangle; framed = Y; id = 2;"
           " bounds = {x = 300; y = 81; w = 90; h = 60;};}"
           "); highestID = 2;};}";
}

// A named pipe and a folder where pictures should be neither hang nor end the editor, while another
// diagram holds edits not yet saved: Edit > Attach File... refuses the pipe with an alert naming it,
// and File > Open shows a saved diagram whose picture's file is a pipe or a folder, the picture
// without an image. Afterwards the edited diagram is still there, unsaved, and saves its edits.
TEST_F(PersonAtTheEditorTest, APictureThatIsAPipeOrAFolderNeitherHangsNorEndsTheEditor)
{
    const std::string pipe = home / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const char* name : {"Piped", "Foldered"})
        writeDiagramWithPicture(home / (std::string(name) + ".zdiagram"));
    ASSERT_EQ(mkfifo((home / "Piped.zdiagram/Residents/pic.png").c_str(), 0644), 0);
    std::filesystem::create_directories(home / "Foldered.zdiagram/Residents/pic.png");
    const std::string plan = home / "Plan.zdiagram";
    writeDiagramFolder(plan);
    std::ofstream(plan + "/Document.dictionary") << "{Canvas = {graphics = (); highestID = 0;};}";
    // The editor answers, with a window of the title, rather than wait or end.
    auto answers = [&](const std::string& pattern, const std::string& step) {
        Placed shown = theWindow(pattern);
        EXPECT_FALSE(waitFor(editor, 0ms)) << step << " ended the editor";
        EXPECT_FALSE(shown.id.empty()) << step << " left the editor waiting";
        return shown;
    };

    launch({"Plan.zdiagram"});
    Placed window = theWindow("Plan");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    look([&](const Screen& screen) { return ink(screen, canvas, 20, 20, 560, 400) == 0; });
    drawShape(canvas, 99, 279, 198, 342);
    ASSERT_TRUE(eventually([&] { return title(window) == "*Plan.zdiagram"; })) << title(window);

    // Edit > Attach File... on the pipe: the Edit menu is the menu bar's third, Attach File... its
    // second item from the bottom. The alert names the pipe.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(window, 100, 138, 373));
    ASSERT_NO_FATAL_FAILURE(choose(pipe));
    Placed refused = answers("^Attachment Failed$", "attaching the pipe");
    ASSERT_FALSE(refused.id.empty());
    EXPECT_NE(said().find(pipe + " is a named pipe"), std::string::npos) << said();
    keys(refused, "Return");
    EXPECT_TRUE(gone("^Attachment Failed$"));

    // File > Open of each saved diagram: its window shows the rectangle beside the picture.
    for (const std::string name : {"Piped", "Foldered"}) {
        SCOPED_TRACE(name);
        activate(window);
        keys(window, "super+o");
        ASSERT_NO_FATAL_FAILURE(choose(home / (name + ".zdiagram")));
        Placed opened = answers("^" + name + ".zdiagram$", "opening " + name);
        ASSERT_FALSE(opened.id.empty());
        Canvas shown = canvasOf(opened);
        EXPECT_TRUE(
            outlined(look([&](const Screen& screen) { return outlined(screen, shown, 300, 81, 390, 141); }),
                shown, 300, 81, 390, 141))
            << "the diagram was not drawn";
        EXPECT_NE(said().find("Cannot read an image from " + home / (name + ".zdiagram/Residents/pic.png")),
            std::string::npos)
            << said();
    }

    // The edited diagram is as the person left it, and saves what was drawn.
    ASSERT_FALSE(waitFor(editor, 0ms)) << "the editor ended";
    EXPECT_EQ(title(window), "*Plan.zdiagram");
    activate(window);
    keys(window, "super+s");
    EXPECT_TRUE(eventually([&] { return title(window) == "Plan.zdiagram"; })) << title(window);
    std::ifstream saved(plan + "/Document.dictionary");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("graded symbol"), std::string::npos) << text;
}

// Three boxes of 120 by 60 points with a word and a number in each, as the editor writes them.
void writeGreekDiagram(const std::string& diagram)
{
    writeDiagramFolder(diagram);
    std::string boxes;
    int id = 0;
    for (auto [x, y, words] :
        {std::tuple{40, 40, "beta one"}, {220, 40, "alpha two"}, {40, 200, "beta three"}}) {
        boxes += id++ ? "," : "";
        boxes += "{type = \"graded symbol\"; shape = Rectangle; framed = Y; id = " + std::to_string(id)
            + "; bounds = {x = " + std::to_string(x) + "; y = " + std::to_string(y)
            + "; w = 120; h = 60;}; text = {text = \"" + words + "\";};}";
    }
    std::ofstream(diagram + "/Document.dictionary")
        << "{Canvas = {graphics = (" << boxes << "); highestID = " << id << ";};}";
}

// Replace... "delta" for "beta", Replace All: the canvas shows "delta one" and "delta three" at once,
// with the find panel still in front and no click on the canvas; "alpha two" is drawn as before. The
// diagram is marked edited, and Undo and Redo of the replacement show at once too.
TEST_F(PersonAtTheEditorTest, ReplaceAllShowsTheReplacedWordsAtOnce)
{
    writeGreekDiagram(home / "Greek.zdiagram");
    launch({"Greek.zdiagram"});
    Placed window = theWindow("Greek");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    // The first line of each box, where its words are.
    auto words = [&](const Screen& screen, int left, int top) {
        return ink(screen, canvas, left + 2, top + 2, 116, 14);
    };
    // The canvas drawn, not a window still black: white between the boxes.
    Screen before = look([&](const Screen& screen) {
        return words(screen, 40, 40) > 20 && words(screen, 220, 40) > 20 && words(screen, 40, 200) > 20
            && ink(screen, canvas, 200, 120, 80, 60) == 0;
    });
    ASSERT_GT(words(before, 40, 200), 20) << "the words do not show";
    activate(window);

    // Replace... shows the find panel with the replacement's field taking the keys.
    keys(window, "super+r");
    Placed panel = theWindow("^Find$");
    ASSERT_FALSE(panel.id.empty()) << "no find panel";
    Placed inside = content(panel.id);
    auto at = [&](int x, int y) { return Move{inside.x + x, inside.y + y}; };
    type(panel, "delta");
    click(at(244, 26));
    type(panel, "beta");
    click(at(165, 127));

    auto changed = [&](const Screen& screen, int left, int top) {
        return screen.differences(before, canvas.left + left + 2, canvas.top + top + 2, 116, 14);
    };
    Screen after = look(
        [&](const Screen& screen) { return changed(screen, 40, 40) > 20 && changed(screen, 40, 200) > 20; });
    EXPECT_GT(changed(after, 40, 40), 20) << "\"beta one\" still shows";
    EXPECT_GT(changed(after, 40, 200), 20) << "\"beta three\" still shows";
    EXPECT_EQ(changed(after, 220, 40), 0) << "\"alpha two\" changed";
    // The words grew: the new ones reach further right than the old did.
    int oldEnd = 0, newEnd = 0;
    for (int x = 0; x < 116; ++x) {
        if (before.dark(canvas.left + 42 + x, canvas.top + 42, 1, 14, MidGray) > 0)
            oldEnd = x;
        if (after.dark(canvas.left + 42 + x, canvas.top + 42, 1, 14, MidGray) > 0)
            newEnd = x;
    }
    EXPECT_GT(newEnd, oldEnd) << "the first box's words end where \"beta one\" ended";
    EXPECT_TRUE(eventually([&] { return title(window) == "*Greek.zdiagram"; })) << title(window);

    // Command-Z in the diagram's window takes the replacement back, Shift-Command-Z brings it again,
    // each shown at once.
    activate(window);
    keys(window, "super+z");
    Screen undone
        = look([&](const Screen& screen) { return changed(screen, 40, 40) + changed(screen, 40, 200) == 0; });
    EXPECT_EQ(changed(undone, 40, 40) + changed(undone, 40, 200), 0) << "undo shows no \"beta\" again";
    keys(window, "super+shift+z");
    Screen redone = look(
        [&](const Screen& screen) { return changed(screen, 40, 40) > 20 && changed(screen, 40, 200) > 20; });
    EXPECT_TRUE(changed(redone, 40, 40) > 20 && changed(redone, 40, 200) > 20)
        << "redo shows no \"delta\" again";
}

// A diagram of two pages across, laid out on A4 in portrait, prints on two sheets of A4 through the
// print dialog, each sheet holding its page's box: to the dialog's PostScript file, and again to a
// file the person names "x.pdf", which is a PDF.
TEST_F(PersonAtTheEditorTest, AnA4DiagramPrintsOnItsOwnSheetsAndAPrintNamedPDFIsAPDF)
{
    // A box of 80 by 60 points on each page, 451 points wide on A4.
    const std::string sheets = home / "Sheets.zdiagram";
    writeDiagramFolder(sheets);
    std::ofstream(sheets + "/Document.dictionary")
        << "{Canvas = {graphics = ("
           "{type = \"graded symbol\"; shape = Rectangle; framed = Y; id = 1;"
           " bounds = {x = 20; y = 20; w = 80; h = 60;};},"
           "{type = \"graded symbol\"; shape = Rectangle; framed = Y; id = 2;"
           " bounds = {x = 500; y = 20; w = 80; h = 60;};}"
           "); highestID = 2; horizontalPages = 2; verticalPages = 1;};}";
    launch({"Sheets.zdiagram"});
    Placed window = theWindow("Sheets");
    ASSERT_FALSE(window.id.empty()) << "the diagram did not open at launch";
    Canvas canvas = canvasOf(window);
    ASSERT_TRUE(
        outlined(look([&](const Screen& screen) { return outlined(screen, canvas, 20, 20, 100, 80); }),
            canvas, 20, 20, 100, 80));
    activate(window);

    // File > Page Layout: the paper pop-up held down, A4 (the sixth paper) chosen, OK.
    keys(window, "super+shift+p");
    Placed layout = theWindow("^Page Layout$");
    ASSERT_FALSE(layout.id.empty()) << "no page layout panel";
    ASSERT_TRUE(shows(layout)) << "the page layout panel never showed";
    Placed panel = content(layout.id);
    auto inPanel = [&](int x, int y) { return Move{panel.x + x, panel.y + y}; };
    play({inPanel(164, 19), Press{}, Pause{500ms}, inPanel(164, 70), Pause{200ms}, inPanel(164, 129),
        Pause{300ms}, Release{}});
    click(inPanel(319, 189));
    ASSERT_TRUE(gone("^Page Layout$"));
    activate(window);

    // Command-P; in the dialog, Print to File; the file named when a name is given; then Print.
    auto print = [&](const std::string& name) {
        keys(window, "super+p");
        Placed dialog = theWindow("^Print$");
        if (dialog.id.empty())
            return;
        Placed inside = content(dialog.id);
        auto at = [&](int x, int y) { return Move{inside.x + x, inside.y + y}; };
        // A pixel of a lit row, the colour of a selection.
        auto litAt = [](const Screen& screen, int x, int y) {
            std::array<int, 3> pixel = screen.at(x, y);
            return pixel[2] > pixel[0] + 80;
        };
        auto lit = [&](const Screen& screen) { return litAt(screen, inside.x + 300, inside.y + 90); };
        look([&](const Screen& screen) {
            return lit(screen) || screen.dark(inside.x + 40, inside.y + 82, 120, 16, MidGray) > 20;
        });
        click(at(86, 90));
        look(lit);
        if (!name.empty()) {
            // The file's button, right of "File:" under the printers, opens a chooser that takes the
            // name.
            look([&](const Screen& screen) {
                return screen.dark(inside.x + 8, inside.y + 284, 30, 16, MidGray) > 10;
            });
            click(at(80, 292));
            Placed chooser = theWindow("^Select a filename$");
            if (chooser.id.empty())
                return;
            // The person types once the folder shows with the last file lit in it: the chooser
            // names that file once it has read the folder, over a name typed before.
            Placed files = content(chooser.id);
            look([&](const Screen& screen) {
                for (int y = files.y + 110; y < files.y + files.height - 60; y += 4)
                    if (litAt(screen, files.x + 300, y))
                        return true;
                return false;
            });
            // The chooser offers the last file's name with its stem selected: all of it is typed over.
            keys(chooser, "ctrl+a");
            type(chooser, name);
            keys(chooser, "Return");
            EXPECT_TRUE(gone("^Select a filename$"));
        }
        click(at(inside.width - 45, inside.height - 32));
        EXPECT_TRUE(gone("^Print$"));
    };
    auto written = [](const std::string& path, const std::string& end) {
        return eventually([&] {
            std::ifstream file(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            return bytes.find(end) != std::string::npos;
        });
    };
    // Two sheets of A4's width, each holding its box whole, none blank.
    auto twoSheets = [](const std::vector<PrintedPage>& sheets, const std::string& job) {
        ASSERT_EQ(sheets.size(), 2u) << "sheets of the " << job << " job";
        for (std::size_t n = 0; n < sheets.size(); ++n) {
            EXPECT_EQ(sheets[n].width, 595) << job << " sheet " << n + 1;
            EXPECT_EQ(sheets[n].height, 842) << job << " sheet " << n + 1;
            EXPECT_TRUE(sheets[n].holdsBox(80, 60))
                << job << " sheet " << n + 1 << ": ink from (" << sheets[n].left << ", " << sheets[n].top
                << ") to (" << sheets[n].right << ", " << sheets[n].bottom << ")";
        }
    };

    print("");
    const std::string postscript = home / "output.ps";
    ASSERT_TRUE(written(postscript, "%%EOF")) << "nothing printed to " << postscript;
    std::ifstream head(postscript);
    std::string first;
    std::getline(head, first);
    EXPECT_TRUE(first.starts_with("%!PS")) << first;
    twoSheets(printedPages(postscript, home.path()), "PostScript");

    activate(window);
    print("x.pdf");
    const std::string pdf = home / "x.pdf";
    ASSERT_TRUE(written(pdf, "%%EOF")) << "nothing printed to " << pdf;
    std::ifstream named(pdf, std::ios::binary);
    std::string magic(5, '\0');
    named.read(magic.data(), 5);
    EXPECT_EQ(magic, "%PDF-") << "x.pdf is no PDF";
    twoSheets(printedPages(pdf, home.path()), "PDF");
}

// The tools column shows the tool in use, Select, lit from a window's first display: a new diagram
// at launch, one made with Command-N, one opened through the open panel, and that one again when the
// editor, set to remember its open diagrams, reopens it at the next launch.
TEST_F(PersonAtTheEditorTest, TheToolInUseShowsFromAWindowsFirstDisplay)
{
    writeGreekDiagram(home / "Greek.zdiagram");
    std::filesystem::create_directories(home / "defaults");
    std::ofstream(home / "defaults/zelt-editor.plist") << "{RememberOpenDocs = YES;}";
    // Select (the first cell) lit, Line (the second) not: a little inside each cell's top left.
    auto selectShows = [&](const std::string& title) {
        Placed window = theWindow(title);
        if (window.id.empty())
            return false;
        Canvas canvas = canvasOf(window);
        auto white = [&](const Screen& screen, int mode) {
            std::array<int, 3> pixel = screen.at(window.x + 10, canvas.top + 4 + 36 * mode + 8);
            return pixel[0] + pixel[1] + pixel[2] > 720;
        };
        Screen screen = look([&](const Screen& shown) { return white(shown, 0) && !white(shown, 1); });
        return white(screen, 0) && !white(screen, 1);
    };
    launch();
    EXPECT_TRUE(selectShows("UNTITLED")) << "a new diagram at launch";
    keys(theWindow("UNTITLED"), "super+n");
    EXPECT_TRUE(selectShows("UNTITLED-2")) << "a new diagram";

    keys(theWindow("UNTITLED-2"), "super+o");
    ASSERT_NO_FATAL_FAILURE(choose(home / "Greek.zdiagram"));
    EXPECT_TRUE(selectShows("Greek")) << "a diagram opened";

    // Quit, with nothing edited, and launch again: the diagram opened is reopened.
    keys("super+q");
    std::optional<int> status = waitFor(editor, Ending);
    ASSERT_TRUE(status) << "Quit left the program running";
    editor = -1;
    launch({}, "again.log");
    EXPECT_TRUE(selectShows("Greek")) << "a diagram reopened at launch";
}

} // namespace

#endif
