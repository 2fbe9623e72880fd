// pf's windows on a real X display: the test starts its own Xvfb, shows a window through GTK, drives
// it with a person's hands and xclip, and checks what pf received and what the screen shows.
#include "GtkDisplayFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <limits>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Data.h>
#include <pf/Dragging.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/Pasteboard.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/SavePanel.h>
#include <pf/Text.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace pfgtk_test;
using namespace std::chrono_literals;

// A canvas: white, showing a blue rectangle for every drag, which it follows in a tracking loop of
// its own; it notes the presses and releases it saw.
class Sketch final : public pf::View {
public:
    explicit Sketch(const pf::Rect& frame)
        : pf::View(frame)
    {
    }

    bool isOpaque() const override { return true; }
    bool acceptsFirstMouse(pf::Event*) override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(pf::Event& event) override { keys.emplace_back(event); }

    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext& context = pf::GraphicsContext::currentOrRaise();
        context.setgray(1);
        context.rectfill(bounds());
        context.setrgbcolor(0, 0, 0.8f);
        for (const auto& rectangle : rectangles)
            context.rectfill(rectangle);
    }

    void mouseDown(pf::Event& down) override
    {
        presses.emplace_back(down);
        pf::Point start = convertPoint(down.locationInWindow(), nullptr);
        for (;;) {
            pf::Ref<pf::Event> event = window()->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask);
            if (event->type() == pf::EventType::LeftMouseDragged) {
                ++drags;
                continue;
            }
            releases.push_back(event);
            pf::Point end = convertPoint(event->locationInWindow(), nullptr);
            if (end != start) {
                rectangles.push_back(pf::makeRect(std::min(start.x, end.x), std::min(start.y, end.y),
                    std::abs(end.x - start.x), std::abs(end.y - start.y)));
                setNeedsDisplay(true);
            }
            return;
        }
    }

    std::vector<pf::Ref<pf::Event>> presses;
    std::vector<pf::Ref<pf::Event>> releases;
    std::vector<pf::Ref<pf::Event>> keys;
    int drags{0};
    std::vector<pf::Rect> rectangles;
};

TEST_F(GtkDisplayTest, PointerAndKeysReachTheWindowAndWhatItDrawsShowsOnTheScreen)
{
    auto sketch = pf::make<Sketch>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::Text> text = pf::Text::make(pf::makeRect(20, 220, 360, 60));
    sketch->addSubview(*text);
    pf::Ref<pf::Window> window = showWindow(*sketch);

    // A drag, followed by the sketch's own tracking loop, in the window's coordinates with y upward.
    play({at(*window, 50, 150), Press{}, at(*window, 100, 100), at(*window, 150, 60), Release{}});
    ASSERT_TRUE(runUntil([&] { return !sketch->rectangles.empty(); }));
    EXPECT_EQ(sketch->presses.front()->locationInWindow(), (pf::Point{50, 150}));
    EXPECT_EQ(sketch->presses.front()->clickCount(), 1);
    EXPECT_GE(sketch->drags, 1);
    EXPECT_EQ(sketch->releases.front()->locationInWindow(), (pf::Point{150, 60}));
    EXPECT_EQ(sketch->rectangles.front(), pf::makeRect(50, 60, 100, 90));

    // Two presses in quick succession make a double click.
    play({at(*window, 300, 100), Click{1, 2, 60ms}});
    ASSERT_TRUE(runUntil([&] { return sketch->releases.size() == 3; }));
    EXPECT_EQ(sketch->presses.back()->clickCount(), 2);

    // Typing goes through the input method into the text; the back space key takes a character out.
    play({at(*window, 200, 250), Click{}});
    ASSERT_TRUE(runUntil([&] { return window->firstResponder() == text.get(); }));
    play({Type{"Hello, World", 40ms}});
    EXPECT_TRUE(runUntil([&] { return text->string() == "Hello, World"; })) << text->string();
    // The input method's marked text (a code point being entered) shows in the text until it is
    // committed in its place.
    play({Keys{{"ctrl+shift+u", "e", "9"}}});
    EXPECT_TRUE(runUntil([&] {
        return text->string().starts_with("Hello, World") && text->string().ends_with("e9");
    })) << text->string();
    play({Keys{{"space"}}});
    EXPECT_TRUE(runUntil([&] { return text->string() == "Hello, World\u00e9"; })) << text->string();
    play({Keys{{"BackSpace", "BackSpace"}}});
    EXPECT_TRUE(runUntil([&] { return text->string() == "Hello, Worl"; })) << text->string();

    // Keys that type nothing: a control character with the Control flag (what the Emacs bindings
    // read), an arrow, and a Command key equivalent from the logo key.
    window->makeFirstResponder(sketch.get());
    play({Keys{{"ctrl+b", "Left", "super+s"}}});
    ASSERT_TRUE(runUntil([&] { return sketch->keys.size() == 3; }));
    struct Key {
        char32_t character;
        unsigned flag;
    };
    const Key expected[] = {{0x02, pf::modifier::Control}, {pf::key::LeftArrow, pf::modifier::FunctionKey},
        {U's', pf::modifier::Command}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(sketch->keys[i]->firstCharacter(), expected[i].character) << i;
        EXPECT_TRUE(sketch->keys[i]->modifierFlags() & expected[i].flag) << i;
    }

    EXPECT_TRUE(runUntil([&] { return showsWhatItDrew(*window, sketch->bounds()); }))
        << "the drawing never showed";
    Screenshot screen;
    if (const char* path = std::getenv("PF_SCREENSHOT"))
        screen.writePNG(path);
    // The middle of the dragged rectangle, the white canvas beside it, and the typed text.
    auto rectangle = at(*window, 100, 105);
    auto canvas = at(*window, 300, 50);
    EXPECT_EQ(screen.at(rectangle.x, rectangle.y), (std::array<int, 3>{0, 0, 204}));
    EXPECT_EQ(screen.at(canvas.x, canvas.y), (std::array<int, 3>{255, 255, 255}));
    EXPECT_GT(screen.darkPixels(120, 120, 200, 60), 30) << "no text shows where it was typed";
}

// A window that takes no mouse-moved events still knows where the pointer went, as a loop that reads
// it on periodic events between clicks needs.
TEST_F(GtkDisplayTest, ThePointerOutsideTheEventStreamFollowsMovesNoWindowTakes)
{
    auto sketch = pf::make<Sketch>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::Window> window = showWindow(*sketch);
    ASSERT_FALSE(window->acceptsMouseMovedEvents());
    for (pf::Point p : {pf::Point{120, 80}, pf::Point{300, 210}}) {
        play({at(*window, p.x, p.y)});
        EXPECT_TRUE(runUntil([&] { return window->mouseLocationOutsideOfEventStream() == p; }))
            << "at " << window->mouseLocationOutsideOfEventStream().x << ", "
            << window->mouseLocationOutsideOfEventStream().y;
    }
    EXPECT_EQ(pf::Application::shared().queuedEventCount(), 0u) << "the moves made events";
}

TEST_F(GtkDisplayTest, TextCopiedInAViewPastesInAnotherClientAndBack)
{
    auto sketch = pf::make<Sketch>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::Text> text = pf::Text::make(pf::makeRect(20, 220, 360, 60));
    sketch->addSubview(*text);
    pf::Ref<pf::Window> window = showWindow(*sketch);
    window->makeFirstResponder(text.get());

    text->setString("Copied from pf ü");
    text->selectAll(nullptr);
    text->copy(nullptr);
    auto [status, pasted] = run({"xclip", "-o", "-selection", "clipboard"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pasted, "Copied from pf ü");

    pf::Pasteboard& general = pf::Pasteboard::general();
    int before = general.changeCount();
    EXPECT_EQ(run({"xclip", "-i", "-selection", "clipboard"}, "Copied from xclip").first, 0);
    ASSERT_TRUE(runUntil([&] { return general.stringForType(pf::StringPboardType) == "Copied from xclip"; }));
    EXPECT_GT(general.changeCount(), before);
    EXPECT_EQ(general.types(), std::vector<std::string>{std::string(pf::StringPboardType)});
    text->selectAll(nullptr);
    text->paste(nullptr);
    EXPECT_EQ(text->string(), "Copied from xclip");

    // Taking the clipboard back ends xclip, which served it (an orphan, the test program's to reap).
    general.declareTypes({}, nullptr);
    EXPECT_TRUE(runUntil([] {
        while (waitpid(-1, nullptr, WNOHANG) > 0) { }
        return run({"pgrep", "-x", "-P", std::to_string(getpid()), "xclip"}).first == 1;
    })) << "xclip still serves the clipboard";
}

TEST_F(GtkDisplayTest, FramesFollowTheScreenBothWays)
{
    auto sketch = pf::make<Sketch>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::Window> window = showWindow(*sketch);
    window->setTitle("Frames");

    // Moved and resized by another client: the title finds the window.
    std::vector<XID> frames;
    ASSERT_TRUE(runUntil([&] { return !(frames = hands().titled("^Frames$")).empty(); }));
    for (XID each : frames)
        ASSERT_TRUE(hands().moveTo(each, 200, 50, false) && hands().resize(each, 300, 200, false));
    EXPECT_TRUE(runUntil([&] { return window->frame() == pf::makeRect(200, 350, 300, 200); }))
        << window->frame().origin.x << " " << window->frame().origin.y << " " << window->frame().size.width
        << " " << window->frame().size.height;
    EXPECT_EQ(sketch->frame().size, (pf::Size{300, 200}));

    // Moved by pf: the window's top left corner lands at (20, 40) on the screen.
    window->setFrame(pf::makeRect(20, 360, 250, 200));
    EXPECT_TRUE(runUntil([&] {
        Screenshot screen;
        return screen.at(21, 41) == std::array<int, 3>{255, 255, 255}
        && screen.at(19, 41) != std::array<int, 3>{255, 255, 255}
        && screen.at(269, 41) == std::array<int, 3>{255, 255, 255}
        && screen.at(271, 41) != std::array<int, 3>{255, 255, 255};
    })) << "the window is not where pf put it";
}

// Starts a drag of its text when pressed.
class DragSourceView final : public pf::View, public pf::DraggingSource {
public:
    using pf::View::View;

    pf::DragOperation draggingSourceOperationMaskForLocal(bool) override { return pf::dragop::Copy; }
    bool acceptsFirstMouse(pf::Event*) override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext::currentOrRaise().setgray(0.9f);
        pf::GraphicsContext::currentOrRaise().rectfill(bounds());
    }
    void mouseDown(pf::Event& down) override
    {
        pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::named(pf::DragPboard);
        pasteboard->declareTypes({std::string(pf::StringPboardType)}, nullptr);
        pasteboard->setString("Dragged from pf", pf::StringPboardType);
        // A small blue square follows the pointer, out of the window too.
        pf::Ref<pf::Image> image = pf::Image::make({24, 24});
        image->lockFocus();
        pf::GraphicsContext::currentOrRaise().setrgbcolor(0, 0, 0.8f);
        pf::GraphicsContext::currentOrRaise().rectfill(pf::makeRect(0, 0, 24, 24));
        image->unlockFocus();
        pf::Point corner = convertPoint(down.locationInWindow(), nullptr);
        session = pf::dragImage(
            *this, image.get(), {corner.x - 12, corner.y - 12}, pf::Size{}, down, *pasteboard, this, false);
    }

    pf::Ref<pf::DraggingSession> session;
};

// Takes drops of text.
class DropView final : public pf::View, public pf::DraggingDestination {
public:
    explicit DropView(const pf::Rect& frame)
        : pf::View(frame)
    {
        pf::registerForDraggedTypes(*this, {std::string(pf::StringPboardType)});
    }

    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext::currentOrRaise().setgray(1);
        pf::GraphicsContext::currentOrRaise().rectfill(bounds());
    }
    pf::DragOperation draggingEntered(pf::DraggingInfo&) override { return pf::dragop::Copy; }
    bool performDragOperation(pf::DraggingInfo& info) override
    {
        dropped = info.draggingPasteboard()->stringForType(pf::StringPboardType).value_or("");
        return true;
    }

    std::string dropped;
};

TEST_F(GtkDisplayTest, TextIsDraggedToAnotherApplicationAndFromIt)
{
    // Another application, as far as the display can tell: a plain GTK window at the screen's top
    // left corner, 200 points square, that drags its text and takes dropped text.
    struct Foreign {
        GtkWidget* window;
        std::string received;
    } foreign{gtk_window_new(), {}};
    GtkWidget* label = gtk_label_new("Dragged from GTK");
    gtk_widget_set_size_request(label, 200, 200);
    GtkDragSource* source = gtk_drag_source_new();
    GdkContentProvider* offered = gdk_content_provider_new_typed(G_TYPE_STRING, "Dragged from GTK");
    gtk_drag_source_set_content(source, offered);
    g_object_unref(offered);
    gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(source));
    GtkDropTarget* target = gtk_drop_target_new(G_TYPE_STRING, GDK_ACTION_COPY);
    g_signal_connect(target, "drop",
        G_CALLBACK(+[](GtkDropTarget*, const GValue* value, double, double, gpointer data) -> gboolean {
            static_cast<Foreign*>(data)->received = g_value_get_string(value);
            return true;
        }),
        &foreign);
    gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(target));
    gtk_window_set_child(GTK_WINDOW(foreign.window), label);
    gtk_window_present(GTK_WINDOW(foreign.window));

    // The pf window's top left corner is at (300, 100) on the screen: a drag source on its left half,
    // a drop target on its right half.
    auto content = pf::make<pf::View>(pf::makeRect(0, 0, 400, 300));
    auto from = pf::make<DragSourceView>(pf::makeRect(0, 0, 200, 300));
    auto to = pf::make<DropView>(pf::makeRect(200, 0, 200, 300));
    content->addSubview(*from);
    content->addSubview(*to);
    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(300, 200, 400, 300));
    window->setContentView(content.get());
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(runUntil([&] {
        Screenshot screen;
        return screen.at(600, 250) == std::array<int, 3>{255, 255, 255} && screen.at(100, 100)[0] > 0;
    })) << "the windows never showed";

    // A drag from the pf window's left half: pressed, carried out of the window to (250, 250), and, once
    // the application has followed it there (the display carries it from then on), on to its end.
    auto dragOut = [](std::vector<xscreen::Hands::Step> rest) {
        Holding person([rest]() -> std::optional<std::vector<xscreen::Hands::Step>> {
            pf::Application& application = pf::Application::shared();
            if (application.mouseLocation() != pf::Point{250, ScreenHeight - 250}
                || application.nextEvent(pf::LeftMouseDraggedMask | pf::LeftMouseUpMask,
                    -std::numeric_limits<double>::infinity(), pf::RunLoopMode::EventTracking, false))
                return std::nullopt;
            return rest;
        });
        play({Move{400, 250}, Press{}, Pause{300ms}, Move{350, 250}, Pause{300ms}, Move{250, 250}});
        EXPECT_TRUE(person.saw()) << "the drag never left the window";
    };

    // Out of the pf window the display carries the drag on, and the other application takes the text.
    dragOut({Move{150, 120}, Pause{300ms}, Move{100, 100}, Pause{500ms}, Release{}});
    EXPECT_TRUE(runUntil([&] { return from->session && !foreign.received.empty(); }));
    EXPECT_EQ(foreign.received, "Dragged from pf");
    ASSERT_TRUE(from->session);
    EXPECT_EQ(from->session->operation(), pf::dragop::Copy);

    // And the other way: the pf view registered for text takes what the other application drags.
    play({Move{100, 100}, Press{}, Pause{300ms}, Move{120, 110}, Pause{300ms}, Move{250, 200}, Pause{300ms},
        Move{550, 250}, Pause{300ms}, Move{560, 260}, Pause{500ms}, Release{}});
    EXPECT_TRUE(runUntil([&] { return !to->dropped.empty(); }));
    EXPECT_EQ(to->dropped, "Dragged from GTK");

    // Carried out of the window and back in, the drag drops on the pf view all the same.
    to->dropped.clear();
    dragOut({Move{500, 250}, Pause{300ms}, Move{550, 250}, Pause{500ms}, Release{}});
    EXPECT_TRUE(runUntil([&] { return !to->dropped.empty(); }));
    EXPECT_EQ(to->dropped, "Dragged from pf");
    EXPECT_EQ(from->session->operation(), pf::dragop::Copy);
    EXPECT_EQ(from->session->destination(), to.get());

    gtk_window_destroy(GTK_WINDOW(foreign.window));
}

TEST_F(GtkDisplayTest, PanelsAskThePersonOnTheDisplay)
{
    // The alert's default button answers Return.
    {
        Later person("Close", [](Person& person) { person.play({Keys{{"Return"}}}); });
        EXPECT_EQ(pf::runAlertPanel("Close", "Save the changes first?", "Save", "Cancel", ""),
            pf::AlertDefaultReturn);
    }

    // The file chooser saves under the name typed, in the panel's directory, with the extension
    // the panel requires.
    std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-panels";
    std::filesystem::create_directories(directory);
    pf::Ref<pf::SavePanel> panel = pf::SavePanel::make();
    panel->setRequiredFileType("sketch");
    GtkRecentManager* recent = gtk_recent_manager_get_default();
    gtk_recent_manager_purge_items(recent, nullptr);
    {
        Later person("Save", [](Person& person) {
            person.play({Keys{{"ctrl+a"}}, Type{"Plan", 30ms}, Keys{{"Return"}}});
        });
        EXPECT_EQ(panel->runModalForDirectory(directory.string(), "Untitled"), pf::SavePanel::OKButton);
    }
    EXPECT_EQ(panel->filename(), (directory / "Plan.sketch").string());
    // The recent files keep the document, not the name typed without its extension.
    const std::string saved = "file://" + (directory / "Plan.sketch").string();
    const std::string typed = "file://" + (directory / "Plan").string();
    EXPECT_TRUE(runUntil([&] {
        return gtk_recent_manager_has_item(recent, saved.c_str())
            && !gtk_recent_manager_has_item(recent, typed.c_str());
    }));

    // The print dialog prints to a file, "output.ps" in the current directory: the job's PostScript
    // as it is.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    std::filesystem::remove(directory / "output.ps");
    auto view = pf::make<Sketch>(pf::makeRect(0, 0, 200, 100));
    pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();
    pf::Ref<pf::PrintOperation> job = pf::PrintOperation::printOperation(*view, info.get());
    {
        // No printer is chosen at first: the person picks the only one, at the top of the list, once
        // it shows there, and presses Print at the bottom right of the dialog (at the screen's top
        // left corner) once it has changed from how it looked before a printer was chosen.
        Later person("Print", [](Person& person) {
            if (!person.sees(
                    [](const Screenshot& screen) { return screen.darkPixels(20, 80, 200, 20) > 20; }))
                return;
            Screenshot unchosen;
            person.play({Move{80, 90}, Click{}});
            if (person.sees([&](const Screenshot& screen) {
                    return screen.differences(unchosen, 559, 474, 60, 20) > 0;
                }))
                person.play({Move{589, 484}, Click{}});
        });
        EXPECT_TRUE(job->runOperation());
    }
    EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(directory / "output.ps"); }));
    std::ifstream output(directory / "output.ps", std::ios::binary);
    std::string printed((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, job->data() ? std::string(job->data()->view()) : std::string("no document"));
    std::filesystem::current_path(previous);
}

// Fills itself with one grey.
class Plain final : public pf::View {
public:
    Plain(const pf::Rect& frame, float gray)
        : pf::View(frame)
        , m_gray(gray)
    {
    }
    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext::currentOrRaise().setgray(m_gray);
        pf::GraphicsContext::currentOrRaise().rectfill(bounds());
    }

private:
    float m_gray;
};

TEST_F(GtkDisplayTest, WindowsStackAsPfOrdersThem)
{
    // Two windows overlapping around (200, 200) on the screen: a black one and a white one.
    auto black = pf::make<Plain>(pf::makeRect(0, 0, 200, 200), 0);
    auto white = pf::make<Plain>(pf::makeRect(0, 0, 200, 200), 1);
    pf::Ref<pf::Window> first = pf::Window::make(pf::makeRect(50, 350, 200, 200));
    pf::Ref<pf::Window> second = pf::Window::make(pf::makeRect(150, 250, 200, 200));
    first->setContentView(black.get());
    second->setContentView(white.get());
    first->orderFront(nullptr);
    second->orderFront(nullptr);

    auto overlapShows = [&](int gray) {
        return runUntil([&] { return Screenshot().at(200, 200) == std::array<int, 3>{gray, gray, gray}; });
    };
    EXPECT_TRUE(overlapShows(255));
    first->orderWindow(pf::WindowOrderingMode::Above, second->windowNumber());
    EXPECT_TRUE(overlapShows(0));
    first->orderWindow(pf::WindowOrderingMode::Below, second->windowNumber());
    EXPECT_TRUE(overlapShows(255));
    second->orderBack(nullptr);
    EXPECT_TRUE(overlapShows(0));
}

// A band from the press to the pointer while the button is down, drawn only by display: the tracking
// loop marks the view and leaves the drawing to the wait for the next event.
class Band final : public pf::View {
public:
    explicit Band(const pf::Rect& frame)
        : pf::View(frame)
    {
    }

    bool isOpaque() const override { return true; }
    bool acceptsFirstMouse(pf::Event*) override { return true; }

    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext& context = pf::GraphicsContext::currentOrRaise();
        context.setgray(1);
        context.rectfill(bounds());
        context.setrgbcolor(0, 0, 0.8f);
        context.rectfill(band);
    }

    void mouseDown(pf::Event& down) override
    {
        pf::Point start = convertPoint(down.locationInWindow(), nullptr);
        tracking = true;
        for (;;) {
            pf::Ref<pf::Event> event = window()->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask);
            if (event->type() == pf::EventType::LeftMouseUp)
                break;
            pf::Point p = convertPoint(event->locationInWindow(), nullptr);
            band = pf::makeRect(std::min(start.x, p.x), std::min(start.y, p.y), std::abs(p.x - start.x),
                std::abs(p.y - start.y));
            setNeedsDisplay(true);
        }
        tracking = false;
        released = true;
        band = pf::ZeroRect;
        setNeedsDisplay(true);
    }

    pf::Rect band{pf::ZeroRect};
    bool tracking{false};
    bool released{false};
};

TEST_F(GtkDisplayTest, EachStepOfATrackingLoopShowsWhileTheButtonIsDown)
{
    auto band = pf::make<Band>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::Window> window = showWindow(*band);
    // The screen, looked at from inside the loop while the button is held still after the drag; the
    // button goes up once the band shows there.
    auto inside = at(*window, 125, 105);
    {
        Holding person([&]() -> std::optional<std::vector<xscreen::Hands::Step>> {
            if (!band->tracking || Screenshot().at(inside.x, inside.y) != std::array<int, 3>{0, 0, 204})
                return std::nullopt;
            return std::vector<xscreen::Hands::Step>{Release{}};
        });
        play({at(*window, 50, 150), Press{}, at(*window, 100, 100), at(*window, 200, 60)});
        EXPECT_TRUE(runUntil([&] { return band->released; }));
        EXPECT_TRUE(person.saw()) << "the band did not show until the button went up";
    }
}

} // namespace
