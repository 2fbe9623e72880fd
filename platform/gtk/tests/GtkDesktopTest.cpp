// pf's windows as a person meets them on a desktop with a window manager (openbox): the menu bar,
// the close button, where new windows open, the title's edited mark and the editing keys.
#include "../src/GtkSupport.h"
#include "GtkDisplayFixture.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <initializer_list>
#include <map>
#include <optional>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/DocumentEdited.h>
#include <pf/GraphicsContext.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/OpenPanel.h>
#include <pf/PageLayout.h>
#include <pf/PopUp.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/ProcessInfo.h>
#include <pf/SavePanel.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pfgtk/GtkDisplay.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
// Last: Xlib's macros must not reach the headers above.
#include <gdk/x11/gdkx.h>
#undef None

namespace {

using namespace pfgtk_test;
using namespace std::chrono_literals;

// A white canvas that answers "choose:" and "refuse:", enabling only the first, and notes its keys.
class Canvas final : public pf::View {
public:
    PF_CLASS();

    using pf::View::View;
    bool isOpaque() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext::currentOrRaise().setgray(1);
        pf::GraphicsContext::currentOrRaise().rectfill(bounds());
    }
    void keyDown(pf::Event& event) override { keys.emplace_back(event); }
    void mouseDown(pf::Event& event) override { presses.emplace_back(event); }
    void choose(pf::Object* sender) { chosen.push_back(sender); }
    void refuse(pf::Object* sender) { chosen.push_back(sender); }
    void ask(pf::Object*)
    {
        answers.push_back(pf::runAlertPanel("Close", "Close it?", "Close", "Cancel", ""));
    }
    void askTwice(pf::Object* sender)
    {
        ask(sender);
        ask(sender);
    }
    bool validateMenuItem(pf::MenuItem* item)
    {
        if (std::exchange(typeWhileValidating, false)) {
            // As a Paste item reading the clipboard does, validation runs the display's loop; a key
            // typed meanwhile, pressed and released, arrives there. (play() would run the
            // application's loop instead.)
            EXPECT_TRUE(hands().keys("a"));
            pf::Application& application = pf::Application::shared();
            pf::gtk::detail::iterateUntil(
                [&] {
                    return bool(application.nextEvent(pf::KeyUpMask, 0, pf::RunLoopMode::Default, false));
                },
                20);
        }
        return item->action()->name() != "refuse:";
    }

    // The next validation types "a".
    bool typeWhileValidating{false};
    std::vector<pf::Object*> chosen;
    std::vector<pf::Ref<pf::Event>> keys;
    std::vector<pf::Ref<pf::Event>> presses;
    std::vector<int> answers;
};

pf::Class& Canvas::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("GtkDesktopTestCanvas", &pf::View::classObject());
        c.addMethod("choose:", &Canvas::choose);
        c.addMethod("refuse:", &Canvas::refuse);
        c.addMethod("ask:", &Canvas::ask);
        c.addMethod("askTwice:", &Canvas::askTwice);
        c.addMethod("validateMenuItem:", &Canvas::validateMenuItem);
        return c;
    }();
    return defined;
}

// Everything the person did so far has been handled once a key typed now reaches the canvas: the
// display hands the application its input in order. The key, F12, is taken off again.
void handledSoFar(Canvas& canvas)
{
    std::size_t before = canvas.keys.size();
    play({Keys{{"F12"}}});
    EXPECT_TRUE(runUntil([&] { return canvas.keys.size() > before; })) << "the keys go elsewhere";
    std::erase_if(canvas.keys, [](const auto& key) { return key->firstCharacter() == U'\uF70F'; });
}

// The borders the window manager gives the window (left, right, top, bottom); none until it has
// framed it or answered a request for them.
std::optional<std::array<long, 4>> frameExtents(Display* display, ::Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::array<long, 4>> extents;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
            AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32 && count == 4) {
        const long* values = reinterpret_cast<const long*>(data);
        extents = std::array<long, 4>{values[0], values[1], values[2], values[3]};
    }
    if (data)
        XFree(data);
    return extents;
}

// Whether the window manager has handled what reached the display before: it answers a request for
// the frame extents of a window of the test's own after everything sent earlier. A manager that has
// just named itself may not listen yet, and a request sent then goes to no one: it is asked again
// until it answers.
bool windowManagerCaughtUp()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    ::Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    double asked = 0;
    bool answered = runUntil([&] {
        if (frameExtents(display, probe))
            return true;
        if (double now = pf::RunLoop::current().now(); now - asked >= 0.2) {
            XSendEvent(display, DefaultRootWindow(display), False,
                SubstructureRedirectMask | SubstructureNotifyMask, &request);
            XFlush(display);
            asked = now;
        }
        return false;
    });
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return answered;
}

// Keeps its window open or lets it close, and counts the times it was asked.
class Keeper final : public pf::Object, public pf::WindowDelegate {
public:
    bool windowShouldClose(pf::Window&) override
    {
        ++asked;
        if (fails)
            throw std::runtime_error("the delegate failed");
        return agrees;
    }
    bool agrees{false};
    bool fails{false};
    int asked{0};
};

// Reviews an edited document as a document window's delegate does: asks the person whether to save
// and lets the window close on "Don't Save" only.
class Review final : public pf::Object, public pf::WindowDelegate {
public:
    bool windowShouldClose(pf::Window& window) override
    {
        if (!pf::isDocumentEdited(window))
            return true;
        answers.push_back(pf::runAlertPanel(
            "Close", "Save changes to " + window.title() + "?", "Save", "Don't Save", "Cancel"));
        return answers.back() == pf::AlertAlternateReturn;
    }
    std::vector<int> answers;
};

// Lets the application quit or not, and counts the times it was asked.
class QuitReview final : public pf::Object, public pf::ApplicationDelegate {
public:
    bool applicationShouldTerminate(pf::Application&) override
    {
        ++asked;
        return false;
    }
    int asked{0};
};

// GTK's own widgets of the application's windows, found by what they show.
GtkWidget* findLabel(GtkWidget* widget, std::string_view text)
{
    if (GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget)
        && gtk_label_get_text(GTK_LABEL(widget)) == text)
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child)) {
        if (GtkWidget* found = findLabel(child, text))
            return found;
    }
    return nullptr;
}

GtkWidget* findLabel(std::string_view text)
{
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        GtkWidget* found = findLabel(window, text);
        g_object_unref(window);
        if (found)
            return found;
    }
    return nullptr;
}

GtkWidget* findWindow(std::string_view title)
{
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        const char* shown = gtk_window_get_title(GTK_WINDOW(window));
        if (shown && shown == title && gtk_widget_get_visible(window))
            return window;
    }
    return nullptr;
}

// A point of a widget (from its top left corner) on the screen (top left origin), as X has it now.
std::optional<std::pair<int, int>> onScreen(GtkWidget* widget, graphene_point_t point)
{
    GtkNative* native = gtk_widget_get_native(widget);
    graphene_point_t inNative;
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!surface || !gtk_widget_compute_point(widget, GTK_WIDGET(native), &point, &inNative))
        return std::nullopt;
    double offsetX = 0;
    double offsetY = 0;
    gtk_native_get_surface_transform(native, &offsetX, &offsetY);
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    int x = 0;
    int y = 0;
    ::Window child;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(display),
        static_cast<int>(inNative.x + offsetX), static_cast<int>(inNative.y + offsetY), &x, &y, &child);
    return std::pair{x, y};
}

// The middle of a widget on the screen.
Move middleOf(GtkWidget* widget)
{
    auto middle = onScreen(widget,
        graphene_point_t{static_cast<float>(gtk_widget_get_width(widget)) / 2,
            static_cast<float>(gtk_widget_get_height(widget)) / 2});
    return middle ? Move{middle->first, middle->second} : Move{};
}

GtkWidget* findDrawingArea(GtkWidget* widget)
{
    if (GTK_IS_DRAWING_AREA(widget))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child)) {
        if (GtkWidget* found = findDrawingArea(child))
            return found;
    }
    return nullptr;
}

// Whether the window shows on the screen where and as large as its frame says: the window manager
// has placed it and pf has heard of every move.
bool settled(const pf::Window& window)
{
    GtkWidget* shown = findWindow(window.title());
    GtkWidget* area = shown ? findDrawingArea(shown) : nullptr;
    auto corner = area ? onScreen(area, graphene_point_t{0, 0}) : std::nullopt;
    pf::Rect frame = window.frame();
    return corner && corner->first == static_cast<int>(frame.minX())
        && corner->second == ScreenHeight - static_cast<int>(frame.maxY())
        && gtk_widget_get_width(area) == static_cast<int>(frame.width())
        && gtk_widget_get_height(area) == static_cast<int>(frame.height());
}

// The window manager's border below the window of the title, from its frame extents; 0 until it framed
// the window.
long borderBelow(std::string_view title)
{
    GtkWidget* window = findWindow(title);
    GdkSurface* surface = window ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
    if (!surface)
        return 0;
    auto extents = frameExtents(
        gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)), gdk_x11_surface_get_xid(surface));
    return extents ? (*extents)[3] : 0;
}

// The title the window manager shows for the window of the title pf gave it; empty when no such
// window is visible.
std::string shownTitle(const std::string& pattern)
{
    std::string names;
    for (XID each : hands().visible(pattern))
        names += (names.empty() ? "" : "\n") + hands().name(each);
    return names;
}

class GtkDesktopTest : public GtkDisplayTest {
protected:
    static void SetUpTestSuite()
    {
        GtkDisplayTest::SetUpTestSuite();
        if (!pf::gtk::isDisplayInstalled())
            return;
        s_manager = spawn({"openbox", "--sm-disable"});
        // The window manager has taken the screen once it names itself: at once on an idle machine,
        // seconds on a loaded one. It names itself before it has read its settings and begun to
        // handle requests, which the first test's window would wait for: it answers one first.
        for (int round = 0; round < 600 && !hands().managed(); ++round)
            usleep(50000);
        s_managerCaughtUp = windowManagerCaughtUp();
    }

    static void TearDownTestSuite()
    {
        if (s_manager > 0) {
            kill(s_manager, SIGTERM);
            waitpid(s_manager, nullptr, 0);
            s_manager = -1;
        }
    }

    void SetUp() override
    {
        GtkDisplayTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_GT(s_manager, 0) << "openbox cannot be started";
            ASSERT_TRUE(s_managerCaughtUp) << "openbox never answered";
        }
    }

    // A document window of the title with a canvas, shown and key.
    pf::Ref<pf::Window> showDocument(
        const std::string& title, pf::Ref<Canvas>& canvas, pf::Rect frame = pf::makeRect(150, 150, 400, 300))
    {
        canvas = pf::make<Canvas>(pf::makeRect(0, 0, frame.size.width, frame.size.height));
        pf::Ref<pf::Window> window = pf::Window::make(
            frame, pf::windowstyle::Titled | pf::windowstyle::Closable | pf::windowstyle::Resizable);
        window->setTitle(title);
        window->setContentView(canvas.get());
        window->makeFirstResponder(canvas.get());
        window->makeKeyAndOrderFront(nullptr);
        // In front, where the window manager put it: the keys typed next are its, and a point of it
        // is where the person's pointer finds it.
        EXPECT_TRUE(runUntil([&] {
            return !shownTitle("^" + title + "$").empty() && holdsInputFocus(title) && settled(*window);
        })) << title
            << " never showed in front";
        return window;
    }

    static inline pid_t s_manager = -1;
    static inline bool s_managerCaughtUp = false;
};

TEST_F(GtkDesktopTest, TheMenuBarChoosesWhatValidationEnablesAndShowsTheKeys)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> application = pf::Menu::make("Sketches");
    application->addItem("About Sketches", pf::Selector("orderFrontStandardAboutPanel:"));
    main->setSubmenu(application.get(), main->addItem("Sketches", std::nullopt));
    pf::Ref<pf::Menu> commands = pf::Menu::make("Commands");
    pf::MenuItem& choose = commands->addItem("Choose", pf::Selector("choose:"), "k");
    pf::MenuItem& refuse = commands->addItem("Refuse", pf::Selector("refuse:"), "r");
    main->setSubmenu(commands.get(), main->addItem("Commands", std::nullopt));
    pf::Application::shared().setMainMenu(main.get());
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Menus", canvas);
    // The application menu gained Quit.
    ASSERT_NE(application->itemWithTitle("Quit"), nullptr);
    EXPECT_EQ(application->itemWithTitle("Quit")->keyEquivalent(), "q");

    // The bar sits above the window's frame: the canvas still begins where pf put it.
    ASSERT_TRUE(runUntil([&] { return findLabel("Commands"); })) << "no menu bar shows";
    auto openCommands = [&](const char* first) {
        play({middleOf(findLabel("Commands")), Click{}});
        return runUntil([&] { return findLabel(first) && findLabel("Refuse"); });
    };
    ASSERT_TRUE(openCommands("Choose")) << "the menu never opened";
    // Each item shows its key equivalent.
    char* accelerator = gtk_accelerator_get_label(GDK_KEY_k, GDK_SUPER_MASK);
    EXPECT_TRUE(findLabel(accelerator)) << accelerator;
    g_free(accelerator);
    if (const char* path = std::getenv("PF_SCREENSHOT"))
        Screenshot().writePNG(path);

    // Chosen by the pointer: the enabled item sends its action with the item as sender.
    play({middleOf(findLabel("Choose")), Click{}});
    EXPECT_TRUE(runUntil([&] { return !canvas->chosen.empty(); }));
    EXPECT_EQ(canvas->chosen, (std::vector<pf::Object*>{&choose}));
    EXPECT_TRUE(choose.isEnabled());
    EXPECT_FALSE(refuse.isEnabled());

    // The disabled one does nothing: the click was handled once the Escape after it closed the menu.
    ASSERT_TRUE(openCommands("Choose"));
    play({middleOf(findLabel("Refuse")), Click{}, Keys{{"Escape"}}});
    EXPECT_TRUE(runUntil([&] { return !findLabel("Refuse"); })) << "the menu stays open";
    EXPECT_EQ(canvas->chosen.size(), 1u);

    // A new title shows in the bar; the key equivalent, typed, chooses the item once.
    choose.setTitle("Choose Again");
    ASSERT_TRUE(openCommands("Choose Again"));
    play({Keys{{"Escape"}}});
    EXPECT_TRUE(runUntil([&] { return !findLabel("Choose Again"); })) << "the menu stays open";
    play({Keys{{"super+k"}}});
    EXPECT_TRUE(runUntil([&] { return canvas->chosen.size() == 2; }));
    handledSoFar(*canvas);
    EXPECT_EQ(canvas->chosen.size(), 2u);

    // Quit asks the application's delegate, by the pointer and by its key; a refusal keeps it running.
    auto review = pf::make<QuitReview>();
    pf::Application::shared().setDelegate(review.get());
    play({middleOf(findLabel("Sketches")), Click{}});
    ASSERT_TRUE(runUntil([&] { return findLabel("Quit"); }));
    play({middleOf(findLabel("Quit")), Click{}});
    EXPECT_TRUE(runUntil([&] { return review->asked == 1; }));
    play({Keys{{"super+q"}}});
    EXPECT_TRUE(runUntil([&] { return review->asked == 2; }));
    EXPECT_FALSE(pf::Application::shared().isTerminated());
    pf::Application::shared().setDelegate(nullptr);
    pf::Application::shared().setMainMenu(nullptr);
}

// As in every GTK application: F10 opens the first menu, the arrows go from menu to menu and item
// to item, Return chooses; the window's view hears none of these keys.
TEST_F(GtkDesktopTest, TheKeyboardOpensTheMenuBarAndMovesThroughIt)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> application = pf::Menu::make("Sketches");
    application->addItem("About Sketches", pf::Selector("orderFrontStandardAboutPanel:"));
    main->setSubmenu(application.get(), main->addItem("Sketches", std::nullopt));
    pf::Ref<pf::Menu> commands = pf::Menu::make("Commands");
    commands->addItem("Choose", pf::Selector("choose:"), "k");
    pf::MenuItem& pick = commands->addItem("Pick", pf::Selector("choose:"));
    main->setSubmenu(commands.get(), main->addItem("Commands", std::nullopt));
    pf::Application::shared().setMainMenu(main.get());
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Keyboard", canvas);
    ASSERT_TRUE(runUntil([&] { return findLabel("Commands"); })) << "no menu bar shows";

    // A menu opened by the pointer goes on to the next by the key.
    play({middleOf(findLabel("Sketches")), Click{}});
    ASSERT_TRUE(runUntil([&] { return findLabel("About Sketches"); }));
    play({Keys{{"Right"}}});
    EXPECT_TRUE(runUntil([&] { return findLabel("Choose") && !findLabel("About Sketches"); }))
        << "Right closed the menu";
    play({Keys{{"Escape"}}});
    EXPECT_TRUE(runUntil([&] { return !findLabel("Choose"); }));

    // The pointer left over the bar would choose the menu under it.
    play({at(*window, 200, 100)});
    play({Keys{{"F10"}}});
    EXPECT_TRUE(runUntil([&] { return findLabel("About Sketches"); })) << "F10 opened no menu";
    play({Keys{{"Right"}}});
    EXPECT_TRUE(runUntil([&] { return findLabel("Choose") && !findLabel("About Sketches"); }))
        << "Right did not go on to the next menu";
    play({Keys{{"Down"}}});
    play({Keys{{"Return"}}});
    EXPECT_TRUE(runUntil([&] { return canvas->chosen.size() == 1; }));
    EXPECT_EQ(canvas->chosen, (std::vector<pf::Object*>{&pick}));

    // With the menu closed, the keys are the view's again, and only those typed since.
    EXPECT_TRUE(runUntil([&] { return !findLabel("Pick"); }));
    play({Keys{{"x"}}});
    EXPECT_TRUE(runUntil([&] { return !canvas->keys.empty(); }));
    EXPECT_EQ(canvas->keys.size(), 1u) << "the menu's keys reached the view";
    if (findLabel("Pick") || findLabel("About Sketches"))
        play({Keys{{"Escape"}}});
    pf::Application::shared().setMainMenu(nullptr);
}

// The print dialog names the page layout's paper, turned as the page layout turns it, by the name
// the desktop gives that paper.
TEST_F(GtkDesktopTest, ThePrintDialogNamesThePaperOfThePageLayout)
{
    struct Case {
        const char* name;
        pf::Size size;
        const char* shown;
    };
    const Case cases[] = {
        {"Letter", {612, 792}, "US Letter"},
        {"A5", {420, 595}, "A5"},
        {"Legal", {1008, 612}, "US Legal"},
    };
    auto view = pf::make<Canvas>(pf::makeRect(0, 0, 200, 100));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();
        info->setPaperSize(each.size);
        pf::Ref<pf::PrintOperation> job = pf::PrintOperation::printOperation(*view, info.get());
        // Once the dialog shows, the person looks at the page setup's tab, then picks the printer
        // (which lists its own papers) and looks again.
        struct Look {
            const char* shown;
            int stage{0};
            int ticks{0};
            std::vector<bool> seen{};
            std::vector<std::unique_ptr<Acting>> clicks{};
        } look{each.shown};
        guint watch = g_timeout_add(
            100,
            +[](gpointer data) -> gboolean {
                auto& look = *static_cast<Look*>(data);
                GtkWidget* dialog = findWindow("Print");
                if (!dialog)
                    return G_SOURCE_CONTINUE;
                auto click = [&](const char* label) {
                    GtkWidget* found = findLabel(dialog, label);
                    if (found) {
                        look.clicks.push_back(std::make_unique<Acting>(
                            std::vector<xscreen::Hands::Step>{middleOf(found), Click{}}));
                    }
                    return found != nullptr;
                };
                auto lookAtPaper = [&] {
                    if (findLabel(dialog, look.shown)) {
                        look.seen.push_back(true);
                        return true;
                    }
                    // Once the window manager has placed the dialog, and again now and then; for at
                    // most 20 seconds.
                    if (++look.ticks % 10 == 5)
                        click("Page Setup");
                    if (look.ticks < 200)
                        return false;
                    look.seen.push_back(false);
                    return true;
                };
                bool printerChosen
                    = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
                switch (look.stage) {
                case 0:
                    if (lookAtPaper()) {
                        if (const char* path = std::getenv("PF_SCREENSHOT"))
                            Screenshot().writePNG(std::string(path) + "-" + look.shown + "-no-printer.png");
                        look.stage = click("General") ? 1 : 3;
                        look.ticks = 0;
                    }
                    break;
                case 1:
                    if (click("Print to File"))
                        look.stage = 2;
                    break;
                case 2:
                    if (printerChosen && lookAtPaper()) {
                        if (const char* path = std::getenv("PF_SCREENSHOT"))
                            Screenshot().writePNG(std::string(path) + "-" + look.shown + ".png");
                        look.stage = 3;
                    }
                    break;
                default:
                    gtk_window_close(GTK_WINDOW(dialog));
                    break;
                }
                return G_SOURCE_CONTINUE;
            },
            &look);
        EXPECT_FALSE(job->runOperation());
        g_source_remove(watch);
        for (const auto& click : look.clicks)
            click->finish();
        EXPECT_EQ(look.seen, (std::vector<bool>{true, true}))
            << "the dialog does not show " << each.shown << " before the printer is chosen, after, or both";
    }
}

// The print dialog answers with the desktop's paper, measured in millimetres or inches: taken into
// the job, it is the page layout's paper of that name, turned as it was, with the same print area.
TEST_F(GtkDesktopTest, ThePrintDialogsPaperIsThePageLayoutsPaperOfThatName)
{
    auto view = pf::make<Canvas>(pf::makeRect(0, 0, 200, 100));
    for (std::string_view name : pf::PrintInfo::paperNames())
        for (pf::PaperOrientation orientation :
            {pf::PaperOrientation::Portrait, pf::PaperOrientation::Landscape}) {
            bool landscape = orientation == pf::PaperOrientation::Landscape;
            SCOPED_TRACE(std::string(name) + (landscape ? " landscape" : " portrait"));
            pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();
            ASSERT_TRUE(info->setPaperName(name));
            info->setOrientation(orientation);
            pf::Size paper = info->paperSize();
            pf::Size area = info->imageableSize();
            GtkWidget* dialog = GTK_WIDGET(g_object_ref_sink(gtk_print_unix_dialog_new("Print", nullptr)));
            GtkPageSetup* given = pf::gtk::detail::pageSetupFor(*info);
            gtk_print_unix_dialog_set_page_setup(GTK_PRINT_UNIX_DIALOG(dialog), given);
            g_object_unref(given);
            gtk_print_unix_dialog_set_embed_page_setup(GTK_PRINT_UNIX_DIALOG(dialog), true);
            GtkPageSetup* answer = gtk_print_unix_dialog_get_page_setup(GTK_PRINT_UNIX_DIALOG(dialog));
            pf::Ref<pf::PrintOperation> job = pf::PrintOperation::printOperation(*view, info.get());
            pf::gtk::detail::takePrintDialogAnswer(*job, nullptr, nullptr, answer);
            gtk_window_destroy(GTK_WINDOW(dialog));
            g_object_unref(dialog);
            EXPECT_EQ(info->paperName(), name);
            EXPECT_EQ(info->orientation(), orientation);
            EXPECT_EQ(info->paperSize(), paper);
            EXPECT_EQ(info->imageableSize(), area)
                << info->imageableSize().width << " by " << info->imageableSize().height;
        }
}

// A print to a file is drawn in the format the file is named for; a name that says none takes the
// format chosen in the dialog. A printer's own file is drawn as the job asked.
TEST_F(GtkDesktopTest, APrintToAFileIsDrawnInTheFormatItsNameSays)
{
    GtkPrinter* toFile = nullptr;
    gtk_enumerate_printers(
        +[](GtkPrinter* printer, gpointer data) -> gboolean {
            if (!gtk_printer_is_virtual(printer))
                return false;
            *static_cast<GtkPrinter**>(data) = GTK_PRINTER(g_object_ref(printer));
            return true;
        },
        &toFile, nullptr, true);
    ASSERT_TRUE(toFile) << "no printer prints to a file";
    struct Case {
        const char* uri;
        const char* chosen;
        pf::DocumentFormat drawn;
    };
    const Case cases[] = {
        {"file:///tmp/x.pdf", "ps", pf::DocumentFormat::PDF},
        {"file:///tmp/x.PDF", "ps", pf::DocumentFormat::PDF},
        {"file:///tmp/x.ps", "pdf", pf::DocumentFormat::PostScript},
        {"file:///tmp/x", "pdf", pf::DocumentFormat::PDF},
        {"file:///tmp/x", "ps", pf::DocumentFormat::PostScript},
        {"file:///tmp/pdf", "ps", pf::DocumentFormat::PostScript},
    };
    auto view = pf::make<Canvas>(pf::makeRect(0, 0, 200, 100));
    GtkPageSetup* setup = gtk_page_setup_new();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + ", " + c.chosen + " chosen");
        GtkPrintSettings* settings = gtk_print_settings_new();
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, c.uri);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, c.chosen);
        pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();
        pf::Ref<pf::PrintOperation> job = pf::PrintOperation::printOperation(*view, info.get());
        pf::gtk::detail::takePrintDialogAnswer(*job, toFile, settings, setup);
        EXPECT_EQ(job->format(), c.drawn);
        // Not to a file: the job's own format.
        pf::Ref<pf::PrintOperation> printed = pf::PrintOperation::printOperation(*view, info.get());
        pf::gtk::detail::takePrintDialogAnswer(*printed, nullptr, settings, setup);
        EXPECT_EQ(printed->format(), pf::DocumentFormat::PostScript);
        g_object_unref(settings);
    }
    g_object_unref(setup);
    g_object_unref(toFile);
}

// What the person does, played before the application takes what they type: when it does, the keys
// are all there at once.
void typeAhead(const std::vector<xscreen::Hands::Step>& acts)
{
    ASSERT_TRUE(hands().play(acts));
}

void typeAheadKeys(const std::vector<std::string>& keys)
{
    typeAhead({Keys{keys, 0ms}});
}

// The characters of the keys the canvas took.
std::string typedInto(const Canvas& canvas)
{
    std::string typed;
    for (const auto& key : canvas.keys)
        typed += key->characters();
    return typed;
}

// Keys typed right after the one that brings an alert, before the alert shows, are the alert's until
// it is answered; the keys after are for what comes next, the next alert or the window. So are the
// keys typed into the alert in front once a key has answered it. The buttons from the left are
// Cancel and Close (focused), and Escape closes it unanswered. Command-K asks once, Command-J twice.
TEST_F(GtkDesktopTest, KeysTypedAheadOfAnAlertAnswerItAndTheKeysAfterGoOn)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> commands = pf::Menu::make("Commands");
    commands->addItem("Ask", pf::Selector("ask:"), "k");
    commands->addItem("Ask Twice", pf::Selector("askTwice:"), "j");
    main->setSubmenu(commands.get(), main->addItem("Commands", std::nullopt));
    pf::Application::shared().setMainMenu(main.get());
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Asking", canvas);
    enum class Typed {
        // While the application runs: some keys may reach it while the alert shows.
        Ahead,
        // All queued before the application takes the first.
        AllQueued,
        // Into the alert in front.
        InFront,
    };
    struct Case {
        Typed typed;
        std::vector<std::string> keys;
        std::vector<int> answers;
        std::string after;
    };
    const Case cases[] = {
        {Typed::Ahead, {"super+k", "Return"}, {pf::AlertDefaultReturn}, ""},
        {Typed::Ahead, {"super+k", "shift+Tab", "space"}, {pf::AlertAlternateReturn}, ""},
        {Typed::Ahead, {"super+k", "Escape"}, {pf::AlertErrorReturn}, ""},
        {Typed::AllQueued, {"super+k", "Return", "b"}, {pf::AlertDefaultReturn}, "b"},
        {Typed::AllQueued, {"super+j", "Return", "shift+Tab", "space", "b"},
            {pf::AlertDefaultReturn, pf::AlertAlternateReturn}, "b"},
        {Typed::InFront, {"Return", "b"}, {pf::AlertDefaultReturn}, "b"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys.front() + " " + each.keys.back());
        canvas->answers.clear();
        canvas->keys.clear();
        {
            // Only if the keys went elsewhere does the person cancel the alerts, each once it is in
            // front.
            Later later("Close", [&](Person& person) {
                if (each.typed == Typed::InFront)
                    person.play({Keys{{each.keys[0], each.keys[1]}, 0ms}});
                else {
                    person.gone("Close");
                    person.show("Close");
                }
            });
            if (each.typed == Typed::Ahead)
                play({Keys{each.keys, 0ms}});
            else if (each.typed == Typed::AllQueued)
                typeAheadKeys(each.keys);
            else
                play({Keys{{"super+k"}}});
            EXPECT_TRUE(runUntil([&] { return canvas->answers.size() == each.answers.size(); }))
                << "the alerts were not answered";
            // The person typed on after the answer.
            runUntil([&] { return typedInto(*canvas) == each.after; });
        }
        EXPECT_EQ(canvas->answers, each.answers);
        handledSoFar(*canvas);
        EXPECT_EQ(typedInto(*canvas), each.after) << "what the window took";
    }
    pf::Application::shared().setMainMenu(nullptr);
}

// Keys typed ahead of a panel, queued for the window in front before the panel runs, are the panel's
// until it has its answer, and the keys after reach the window: a path and Return choose the file in
// the open panel, a name and Return the save panel's file, Escape cancels the page layout and the
// print dialog.
TEST_F(GtkDesktopTest, KeysTypedAheadOfAPanelAreItsAndTheKeysAfterReachTheWindow)
{
    const std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-ahead";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    const std::string notes = (directory / "Notes.txt").string();
    std::ofstream(notes) << "notes\n";
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Ahead", canvas);
    auto view = pf::make<Canvas>(pf::makeRect(0, 0, 200, 100));
    struct Case {
        const char* title;
        std::string text;
        std::vector<std::string> keys;
        std::function<std::string()> run;
        std::string answer;
    };
    const Case cases[] = {
        {"Open", notes, {"Return", "b"},
            [&] {
                pf::Ref<pf::OpenPanel> panel = pf::OpenPanel::make();
                return panel->runModalForDirectory(directory.string(), "", {"txt"}) == pf::SavePanel::OKButton
                    ? panel->filenames().front()
                    : "cancelled";
            },
            notes},
        {"Save", "Plan", {"Return", "b"},
            [&] {
                pf::Ref<pf::SavePanel> panel = pf::SavePanel::make();
                panel->setRequiredFileType("sketch");
                return panel->runModalForDirectory(directory.string(), "Untitled") == pf::SavePanel::OKButton
                    ? panel->filename()
                    : "cancelled";
            },
            (directory / "Plan.sketch").string()},
        // Given no folder, the chooser shows the current one, which it tells only later.
        {"Save", "Plan", {"Return", "b"},
            [&] {
                pf::Ref<pf::SavePanel> panel = pf::SavePanel::make();
                panel->setRequiredFileType("sketch");
                return panel->runModalForDirectory("", "Untitled") == pf::SavePanel::OKButton
                    ? panel->filename()
                    : "cancelled";
            },
            (std::filesystem::current_path() / "Plan.sketch").string()},
        {"Page Layout", "", {"Escape", "b"},
            [&] {
                pf::Ref<pf::PageLayout> panel = pf::PageLayout::make();
                return panel->runModal() == pf::PageLayout::CancelButton ? "cancelled" : "answered";
            },
            "cancelled"},
        {"Print", "", {"Escape", "b"},
            [&] {
                pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();
                pf::Ref<pf::PrintOperation> job = pf::PrintOperation::printOperation(*view, info.get());
                return job->runOperation() ? "printed" : "cancelled";
            },
            "cancelled"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.title);
        canvas->keys.clear();
        if (!each.text.empty())
            typeAhead({Type{each.text, 0ms}});
        typeAheadKeys(each.keys);
        // The display's events, the keys among them, reach the application's queue.
        gdk_display_sync(gdk_display_get_default());
        for (int round = 0; round < 200 && g_main_context_iteration(nullptr, false); ++round) { }
        std::string answer;
        {
            // Only if the keys went elsewhere does the person cancel the panel, once it is in front.
            Later person(each.title);
            answer = each.run();
        }
        EXPECT_EQ(answer, each.answer);
        handledSoFar(*canvas);
        EXPECT_EQ(typedInto(*canvas), "b") << "what the window took";
    }
}

// Return answers the page layout panel with OK, its button of Return, typed ahead of it or once it
// shows; the key typed right after the Return reaches the window.
TEST_F(GtkDesktopTest, ReturnAnswersThePageLayoutAndTheKeyAfterReachesTheWindow)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Laid Out", canvas);
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "typed ahead" : "typed once it shows");
        canvas->keys.clear();
        if (ahead) {
            typeAheadKeys({"Return", "b"});
            gdk_display_sync(gdk_display_get_default());
            for (int round = 0; round < 200 && g_main_context_iteration(nullptr, false); ++round) { }
        }
        pf::Ref<pf::PageLayout> panel = pf::PageLayout::make();
        int answer = -1;
        {
            // Had Return done nothing, the person would cancel the panel.
            Later person("Page Layout", [&](Person& person) {
                if (!ahead)
                    person.play({Keys{{"Return", "b"}, 0ms}});
            });
            answer = panel->runModal();
        }
        EXPECT_EQ(answer, pf::PageLayout::OKButton);
        runUntil([&] { return typedInto(*canvas) == "b"; });
        handledSoFar(*canvas);
        EXPECT_EQ(typedInto(*canvas), "b") << "what the window took";
        EXPECT_TRUE(window->isKeyWindow());
    }
}

// Before each wait for input the menus are validated, which may run the display's loop: a key that
// arrives then is taken at once, not when the next input ends the wait.
TEST_F(GtkDesktopTest, AKeyThatArrivesWhileTheMenusAreValidatedIsNotWaitedFor)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> commands = pf::Menu::make("Commands");
    commands->addItem("Choose", pf::Selector("choose:"));
    main->setSubmenu(commands.get(), main->addItem("Commands", std::nullopt));
    pf::Application& application = pf::Application::shared();
    application.setMainMenu(main.get());
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Validating", canvas);
    handledSoFar(*canvas);

    canvas->typeWhileValidating = true;
    double limit = pf::RunLoop::current().now() + 20;
    pf::Ref<pf::Event> key = application.nextEvent(pf::KeyDownMask, limit, pf::RunLoopMode::Default, true);
    EXPECT_LT(pf::RunLoop::current().now(), limit) << "the key waited for the end of the wait";
    ASSERT_TRUE(key) << "no key";
    EXPECT_EQ(key->characters(), "a");
    application.setMainMenu(nullptr);
}

// A menu of one item takes the keys as a longer one: Down selects the item, Return chooses it, also
// when the two are typed at once. A menu of the bar takes keys once it shows (GTK hands them from
// menu to menu as the display confirms each one), so the person waits for each menu to open.
TEST_F(GtkDesktopTest, TheKeyboardChoosesTheItemOfAMenuOfOne)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> application = pf::Menu::make("Sketches");
    application->addItem("About Sketches", pf::Selector("orderFrontStandardAboutPanel:"));
    main->setSubmenu(application.get(), main->addItem("Sketches", std::nullopt));
    pf::Ref<pf::Menu> commands = pf::Menu::make("Commands");
    pf::MenuItem& pick = commands->addItem("Pick", pf::Selector("choose:"));
    main->setSubmenu(commands.get(), main->addItem("Commands", std::nullopt));
    pf::Application::shared().setMainMenu(main.get());
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("One Item", canvas);
    ASSERT_TRUE(runUntil([&] { return findLabel("Commands"); })) << "no menu bar shows";

    play({at(*window, 200, 100)});
    play({Keys{{"F10"}}});
    ASSERT_TRUE(runUntil([&] { return findLabel("About Sketches"); })) << "F10 opened no menu";
    play({Keys{{"Right"}}});
    ASSERT_TRUE(runUntil([&] { return findLabel("Pick") && !findLabel("About Sketches"); }));
    play({Keys{{"Down"}}});
    if (const char* path = std::getenv("PF_SCREENSHOT"))
        Screenshot().writePNG(path);
    play({Keys{{"Return"}}});
    EXPECT_TRUE(runUntil([&] { return canvas->chosen.size() == 1; })) << "Return chose nothing";
    EXPECT_EQ(canvas->chosen, (std::vector<pf::Object*>{&pick}));

    EXPECT_TRUE(runUntil([&] { return !findLabel("Pick"); })) << "the menu stays open";
    play({Keys{{"F10"}}});
    ASSERT_TRUE(runUntil([&] { return findLabel("About Sketches"); })) << "F10 opened no menu";
    play({Keys{{"Right"}}});
    ASSERT_TRUE(runUntil([&] { return findLabel("Pick") && !findLabel("About Sketches"); }));
    play({Keys{{"Down", "Return"}, 0ms}});
    EXPECT_TRUE(runUntil([&] { return canvas->chosen.size() == 2; }))
        << "the keys typed at once chose nothing";
    EXPECT_EQ(canvas->chosen.back(), &pick);
    handledSoFar(*canvas);
    EXPECT_TRUE(canvas->keys.empty()) << canvas->keys.size() << " keys reached the view";
    if (findLabel("Pick") || findLabel("About Sketches"))
        play({Keys{{"Escape"}}});
    pf::Application::shared().setMainMenu(nullptr);
}

TEST_F(GtkDesktopTest, KeysReachTheMainMenuWhileAPanelIsKey)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> commands = pf::Menu::make("Commands");
    commands->addItem("Choose", pf::Selector("choose:"), "k");
    main->setSubmenu(commands.get(), main->addItem("Commands", std::nullopt));
    pf::Application::shared().setMainMenu(main.get());
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Drawing", canvas);
    pf::Ref<pf::Panel> panel = pf::Panel::make(pf::makeRect(500, 150, 200, 150));
    panel->setTitle("Inspector");
    panel->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(runUntil([&] { return hands().name(hands().active()) == "Inspector"; }))
        << "the panel never became active";
    EXPECT_TRUE(panel->isKeyWindow());
    EXPECT_TRUE(window->isMainWindow());

    play({Keys{{"super+k"}}});
    EXPECT_TRUE(runUntil([&] { return canvas->chosen.size() == 1; }));
    pf::Application::shared().setMainMenu(nullptr);
}

TEST_F(GtkDesktopTest, PanelsStayAboveTheDocumentWindows)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Sheet", canvas);
    pf::Ref<pf::Panel> panel = pf::Panel::make(pf::makeRect(300, 250, 200, 150));
    panel->setTitle("Inspector");
    panel->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(runUntil([&] { return !shownTitle("^Inspector$").empty(); }));

    // The person clicks the document where the panel does not cover it; the window comes forward,
    // and the panel's grey still shows where the two overlap.
    play({at(*window, 40, 40), Click{}});
    EXPECT_TRUE(runUntil([&] { return window->isKeyWindow(); }));
    EXPECT_TRUE(windowManagerCaughtUp());
    EXPECT_TRUE(runUntil([&] { return showsWhatItDrew(*window, pf::makeRect(20, 20, 60, 60)); }));
    auto overlap = at(*panel, 20, 20);
    EXPECT_NE(Screenshot().at(overlap.x, overlap.y), (std::array<int, 3>{255, 255, 255}))
        << "the panel went behind the document";
    panel->orderOut(nullptr);
}

TEST_F(GtkDesktopTest, TheCloseButtonAsksTheWindowsDelegate)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Kept", canvas);
    auto keeper = pf::make<Keeper>();
    window->setDelegate(keeper.get());

    // The window manager's close button sends what `wmctrl -c` sends.
    EXPECT_EQ(run({"wmctrl", "-c", "Kept"}).first, 0);
    EXPECT_TRUE(runUntil([&] { return keeper->asked == 1; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownTitle("^Kept$"), "Kept");

    keeper->agrees = true;
    EXPECT_EQ(run({"wmctrl", "-c", "Kept"}).first, 0);
    EXPECT_TRUE(runUntil([&] { return keeper->asked == 2 && !window->isVisible(); }));
    EXPECT_TRUE(runUntil([&] { return shownTitle("^Kept$").empty(); })) << "the closed window still shows";
}

// What the application's code throws from a step the display hands it, here the close button's
// question to the window's delegate, is reported whatever its kind, and the application goes on:
// the window stays, and the next press of the button closes it.
TEST_F(GtkDesktopTest, AnExceptionFromTheCloseButtonsQuestionIsReportedAndTheWindowStays)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Failing", canvas);
    auto keeper = pf::make<Keeper>();
    keeper->fails = true;
    window->setDelegate(keeper.get());
    pf::LogCapture log;
    EXPECT_EQ(run({"wmctrl", "-c", "Failing"}).first, 0);
    EXPECT_TRUE(runUntil([&] { return keeper->asked == 1; }));
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "std::runtime_error: the delegate failed"), 1);
    EXPECT_TRUE(window->isVisible());

    keeper->fails = false;
    keeper->agrees = true;
    EXPECT_EQ(run({"wmctrl", "-c", "Failing"}).first, 0);
    EXPECT_TRUE(runUntil([&] { return keeper->asked == 2 && !window->isVisible(); }));
}

TEST_F(GtkDesktopTest, TheCloseButtonOfAnEditedWindowAsksToSave)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Plan", canvas);
    auto review = pf::make<Review>();
    window->setDelegate(review.get());
    pf::setDocumentEdited(*window, true);
    ASSERT_TRUE(runUntil([&] { return !shownTitle("^\\*Plan$").empty(); }));
    // A panel over the window's middle, where the alert shows.
    pf::Ref<pf::Panel> panel = pf::Panel::make(pf::makeRect(250, 200, 200, 150));
    panel->setTitle("Tools");
    panel->orderFront(nullptr);
    ASSERT_TRUE(runUntil([&] { return !shownTitle("^Tools$").empty(); }));
    std::vector<XID> tools;
    ASSERT_TRUE(runUntil([&] { return !(tools = hands().titled("^Tools$")).empty(); }));
    unsigned long panelId = tools.front();

    // The alert's buttons from the left: Cancel, Don't Save, Save (focused); the person goes back
    // to the one they want and presses it.
    struct Case {
        const char* button;
        std::vector<std::string> keys;
        int answer;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", {"shift+Tab", "shift+Tab", "space"}, pf::AlertOtherReturn, false},
        {"Don't Save", {"shift+Tab", "space"}, pf::AlertAlternateReturn, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        review->answers.clear();
        std::map<std::string, int> geometry;
        std::vector<unsigned long> stacking;
        {
            // The person notes where the alert showed, and the windows' stacking, before answering.
            Later person("Close", [&](Person& person) {
                XID active = person.hands().active();
                if (auto frame = person.hands().frame(active))
                    geometry = {{"WINDOW", static_cast<int>(active)}, {"X", frame->x}, {"Y", frame->y},
                        {"WIDTH", frame->width}, {"HEIGHT", frame->height}};
                stacking = person.hands().stacking();
                person.play({Keys{each.keys}});
            });
            EXPECT_EQ(run({"wmctrl", "-c", "*Plan"}).first, 0);
            EXPECT_TRUE(runUntil([&] { return !review->answers.empty(); })) << "no alert was answered";
        }
        EXPECT_EQ(review->answers, std::vector<int>{each.answer});
        // Above the panel.
        auto alertAt
            = std::find(stacking.begin(), stacking.end(), static_cast<unsigned long>(geometry["WINDOW"]));
        auto panelAt = std::find(stacking.begin(), stacking.end(), panelId);
        EXPECT_TRUE(alertAt != stacking.end() && panelAt < alertAt) << "the alert shows under the panel";
        // Over the document window, in its middle.
        auto middle = at(*window, 200, 150);
        EXPECT_LT(std::abs(geometry["X"] + geometry["WIDTH"] / 2 - middle.x), 40) << geometry["X"];
        EXPECT_LT(std::abs(geometry["Y"] + geometry["HEIGHT"] / 2 - middle.y), 80) << geometry["Y"];
        if (each.closes) {
            EXPECT_TRUE(runUntil([&] { return !window->isVisible() && shownTitle("Plan$").empty(); }))
                << "the window stays";
        } else {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(shownTitle("Plan$"), "*Plan");
        }
    }
}

TEST_F(GtkDesktopTest, AMaximisedWindowsContentFillsIt)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Wide", canvas);
    canvas->setAutoresizingMask(pf::autoresize::WidthSizable | pf::autoresize::HeightSizable);
    pf::Rect before = window->frame();

    EXPECT_EQ(run({"wmctrl", "-r", "Wide", "-b", "add,maximized_vert,maximized_horz"}).first, 0);
    EXPECT_TRUE(runUntil([&] {
        pf::Rect frame = window->frame();
        return frame.width() > ScreenWidth - 20 && canvas->frame().size == frame.size && settled(*window)
            && showsWhatItDrew(*window, pf::makeRect(frame.width() - 10, 0, 10, 10));
    })) << window->frame().width()
        << " by " << window->frame().height();
    pf::Rect maximised = window->frame();
    EXPECT_GT(maximised.height(), before.height() + 150);
    EXPECT_EQ(canvas->frame().size, maximised.size);
    // The window's frame is where it shows: its bottom right corner is white canvas.
    Screenshot shown;
    auto corner = at(*window, maximised.width() - 5, 5);
    EXPECT_EQ(shown.at(corner.x, corner.y), (std::array<int, 3>{255, 255, 255}));
    EXPECT_GE(corner.y, ScreenHeight - 12);

    EXPECT_EQ(run({"wmctrl", "-r", "Wide", "-b", "remove,maximized_vert,maximized_horz"}).first, 0);
    EXPECT_TRUE(runUntil([&] { return window->frame().size == before.size; }))
        << window->frame().width() << " by " << window->frame().height();
}

TEST_F(GtkDesktopTest, APopUpListLeavesItsWindowKey)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Fill", canvas);
    pf::Ref<pf::PopUpButton> list = pf::PopUpButton::make(pf::makeRect(100, 200, 160, 24), false);
    for (const char* title : {"Color", "Radial", "None"})
        list->addItemWithTitle(title);
    list->selectItemAtIndex(0);
    canvas->addSubview(*list);
    window->display();
    // The person presses the list once it shows.
    ASSERT_TRUE(runUntil([&] { return showsWhatItDrew(*window, list->frame()); })) << "the list never showed";

    // Pressed, held while the items show, and let go over the last one. Meanwhile the window stays
    // active: the title bar keeps its colour.
    bool active = false;
    auto below = at(*window, 110, 170);
    {
        Holding person([&]() -> std::optional<std::vector<xscreen::Hands::Step>> {
            if (Screenshot().darkPixels(below.x, below.y - 40, 140, 60) <= 30)
                return std::nullopt;
            active = gtk_window_is_active(GTK_WINDOW(findWindow("Fill")));
            return std::vector<xscreen::Hands::Step>{at(*window, 180, 190), at(*window, 180, 164), Release{}};
        });
        play({at(*window, 180, 212), Press{}});
        EXPECT_TRUE(runUntil([&] { return list->indexOfSelectedItem() == 2 && !popUpItems(); }));
        EXPECT_TRUE(person.saw()) << "the items do not show";
    }
    EXPECT_TRUE(active) << "the items took the focus";
    EXPECT_EQ(hands().name(hands().active()), "Fill");
    EXPECT_TRUE(window->isKeyWindow());
    canvas->keys.clear();
    play({Keys{{"a"}}});
    EXPECT_TRUE(runUntil([&] { return canvas->keys.size() == 1; })) << "the keys go elsewhere";
}

TEST_F(GtkDesktopTest, NewWindowsCascadeWhollyOnTheScreenAndSavedFramesReturn)
{
    // Made at the screen's origin, as a document window is before anyone places it; the last is
    // taller than the screen.
    std::vector<pf::Ref<Canvas>> canvases(4);
    std::vector<pf::Ref<pf::Window>> windows;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        float height = i + 1 == canvases.size() ? 900 : 300;
        windows.push_back(
            showDocument("Cascade " + std::to_string(i), canvases[i], pf::makeRect(0, 0, 400, height)));
    }
    EXPECT_TRUE(runUntil([&] {
        return std::all_of(
            windows.begin(), windows.end(), [](const auto& window) { return settled(*window); });
    })) << "the windows do not show where their frames say";
    std::vector<pf::Point> corners;
    for (const auto& window : windows) {
        pf::Rect frame = window->frame();
        SCOPED_TRACE(window->title());
        EXPECT_GE(frame.origin.x, 0);
        EXPECT_GE(frame.origin.y, 0);
        EXPECT_LE(frame.maxX(), ScreenWidth);
        // Room for the title above.
        EXPECT_LE(frame.maxY(), ScreenHeight - 16);
        EXPECT_EQ(std::count(corners.begin(), corners.end(), frame.origin), 0) << "on another window's spot";
        corners.push_back(frame.origin);
    }
    // Each lies below and right of the one before, from the top left.
    EXPECT_LT(windows[0]->frame().origin.x, 50);
    EXPECT_GT(windows[0]->frame().maxY(), ScreenHeight - 100);
    EXPECT_GT(windows[1]->frame().origin.x, windows[0]->frame().origin.x);
    EXPECT_LT(windows[1]->frame().maxY(), windows[0]->frame().maxY());

    // A panel never placed goes to the top right corner.
    pf::Ref<pf::Panel> panel = pf::Panel::make(pf::makeRect(0, 0, 200, 150));
    panel->setTitle("Tools");
    panel->orderFront(nullptr);
    ASSERT_TRUE(runUntil([&] { return !shownTitle("^Tools$").empty() && settled(*panel); }));
    EXPECT_EQ(panel->frame().maxX(), ScreenWidth);
    EXPECT_GT(panel->frame().maxY(), ScreenHeight - 50);
    EXPECT_LE(panel->frame().maxY(), ScreenHeight - 16);
    panel->orderOut(nullptr);

    // A frame saved under a name comes back where it was.
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> saved = pf::Window::make(pf::makeRect(0, 0, 300, 200));
    saved->setFrame(pf::makeRect(320, 120, 300, 200));
    saved->saveFrameUsingName("GtkDesktopTest");
    pf::Ref<pf::Window> again = pf::Window::make(pf::makeRect(0, 0, 300, 200));
    ASSERT_TRUE(again->setFrameUsingName("GtkDesktopTest"));
    again->setFrameAutosaveName("GtkDesktopTest");
    canvas = pf::make<Canvas>(pf::makeRect(0, 0, 300, 200));
    again->setContentView(canvas.get());
    again->setTitle("Saved");
    again->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(runUntil([&] { return !shownTitle("^Saved$").empty() && settled(*again); }));
    EXPECT_EQ(again->frame(), pf::makeRect(320, 120, 300, 200));

    // Moved by the person through the window manager: the frame is saved under the autosave name,
    // and the next window of that name opens there.
    EXPECT_EQ(run({"wmctrl", "-r", "Saved", "-e", "0,60,80,-1,-1"}).first, 0);
    EXPECT_TRUE(runUntil([&] {
        return again->frame().minX() < 100 && again->frame().maxY() > 400 && settled(*again);
    })) << again->frame().minX()
        << ", " << again->frame().minY();
    pf::Ref<pf::Window> later = pf::Window::make(pf::makeRect(0, 0, 300, 200));
    ASSERT_TRUE(later->setFrameUsingName("GtkDesktopTest"));
    EXPECT_EQ(later->frame(), again->frame());
    EXPECT_EQ(later->frame().size, (pf::Size{300, 200}));
    pf::UserDefaults::standard().removeObjectForKey("NSWindow Frame GtkDesktopTest");
}

// A window made again with the frame of one the person moved to the top of the screen, as Revert to
// Saved makes its diagram's, shows where that one was: its title just fits above it.
TEST_F(GtkDesktopTest, AFrameTakenFromAWindowAtTheTopOfTheScreenShowsThere)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> moved = showDocument("Topmost", canvas);
    EXPECT_EQ(run({"wmctrl", "-r", "Topmost", "-e", "0,40,0,-1,-1"}).first, 0);
    ASSERT_TRUE(runUntil([&] { return moved->frame().maxY() > ScreenHeight - 40 && settled(*moved); }))
        << moved->frame().maxY();
    pf::Rect frame = moved->frame();

    // The first goes once the second shows.
    pf::Ref<Canvas> again;
    pf::Ref<pf::Window> made = showDocument("Made again", again, frame);
    moved->orderOut(nullptr);
    EXPECT_TRUE(runUntil([&] { return settled(*made); }));
    EXPECT_EQ(made->frame(), frame);
    made->orderOut(nullptr);
}

// A window made at the frame of one on the screen, as Revert to Saved makes its diagram's, shows
// there from its first frame, also when the window manager is slow to take it (as on a busy
// machine): the manager, stopped for a while, maps its frame there and nowhere else.
TEST_F(GtkDesktopTest, AWindowShowsAtItsPlaceThoughTheWindowManagerIsSlowToTakeIt)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> first = showDocument("Shown First", canvas, pf::makeRect(320, 160, 300, 200));
    ASSERT_TRUE(runUntil([&] { return settled(*first); }));
    // What the screen's windows do from now, through a connection of the test's own.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    kill(s_manager, SIGSTOP);
    pid_t waking = spawn({"sh", "-c", "sleep 0.5; kill -CONT " + std::to_string(s_manager)});
    pf::Ref<Canvas> again;
    pf::Ref<pf::Window> made = showDocument("Made Again", again, first->frame());
    first->orderOut(nullptr);
    waitpid(waking, nullptr, 0);
    EXPECT_TRUE(runUntil([&] { return settled(*made); })) << "it does not show where its frame says";
    EXPECT_EQ(made->frame(), pf::makeRect(320, 160, 300, 200));

    // Where each window was when it was mapped, and where it is now.
    std::map<::Window, std::pair<int, int>> at;
    std::map<::Window, std::pair<int, int>> mappedAt;
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify)
            at[event.xcreatewindow.window] = {event.xcreatewindow.x, event.xcreatewindow.y};
        else if (event.type == ConfigureNotify)
            at[event.xconfigure.window] = {event.xconfigure.x, event.xconfigure.y};
        else if (event.type == MapNotify && !mappedAt.count(event.xmap.window))
            mappedAt[event.xmap.window] = at[event.xmap.window];
    }
    XCloseDisplay(display);
    EXPECT_FALSE(mappedAt.empty()) << "no frame was mapped";
    for (const auto& [frame, mapped] : mappedAt)
        EXPECT_EQ(mapped, at[frame]) << "a window mapped at " << mapped.first << ", " << mapped.second
                                     << " moved to " << at[frame].first << ", " << at[frame].second;
    made->orderOut(nullptr);
}

// A click made right after the window manager resized the window, taken together with the new size,
// lands where the person made it: as far below the window's top as on the screen.
TEST_F(GtkDesktopTest, AClickRightAfterTheWindowManagerResizedTheWindowLandsWhereItWasMade)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Resized", canvas, pf::makeRect(150, 150, 400, 300));
    ASSERT_TRUE(runUntil([&] { return settled(*window); }));
    // 150 points below the top left corner, which stays where it is.
    Move point = at(*window, 50, 150);
    // The window manager makes the window lower and the person clicks, while the application takes
    // no events.
    std::vector<XID> resized = hands().visible("^Resized$");
    ASSERT_FALSE(resized.empty());
    for (XID each : resized)
        ASSERT_TRUE(hands().resize(each, 400, 200));
    ASSERT_TRUE(hands().play({point, Click{}}));
    ASSERT_TRUE(runUntil([&] { return canvas->presses.size() == 1; })) << "the click reached no view";
    EXPECT_EQ(window->frame().size.height, 200);
    EXPECT_EQ(canvas->presses[0]->locationInWindow(), (pf::Point{50, 50}));
    window->orderOut(nullptr);
}

// However many windows cascade, each stays wholly on the screen, the window manager's border below
// it included: the cascade starts again at the top before one would leave it.
TEST_F(GtkDesktopTest, CascadingWindowsKeepTheirBordersOnTheScreen)
{
    // One round of the cascade from wherever the earlier tests left it, and one more window.
    constexpr int Windows = (ScreenHeight - 32 - 300) / 24 + 2;
    std::vector<pf::Ref<Canvas>> canvases(Windows);
    std::vector<pf::Ref<pf::Window>> windows;
    for (int i = 0; i < Windows; ++i)
        windows.push_back(
            showDocument("Stack " + std::to_string(i), canvases[i], pf::makeRect(0, 0, 400, 300)));
    // The window manager tells each window's border once it has framed it.
    std::vector<long> below(Windows);
    EXPECT_TRUE(runUntil([&] {
        for (int i = 0; i < Windows; ++i)
            below[i] = borderBelow("Stack " + std::to_string(i));
        return std::all_of(below.begin(), below.end(), [](long border) { return border > 0; });
    })) << "not every window was framed";
    for (int i = 0; i < Windows; ++i) {
        EXPECT_GE(windows[i]->frame().origin.y, below[i])
            << windows[i]->title() << " reaches below the screen";
        windows[i]->orderOut(nullptr);
    }
}

// The colour panel opened from the font panel's well comes out beside it, not over its buttons.
TEST_F(GtkDesktopTest, APanelNeverPlacedOpensClearOfThePanelsShown)
{
    std::vector<pf::Ref<pf::Panel>> panels;
    for (const auto& [name, size] :
        {std::pair{"Fonts", pf::Size{260, 200}}, {"Colours", pf::Size{240, 300}}}) {
        const std::string title = name;
        panels.push_back(pf::Panel::make(pf::makeRect(0, 0, size.width, size.height)));
        panels.back()->setTitle(title);
        panels.back()->orderFront(nullptr);
        ASSERT_TRUE(runUntil([&] {
            return !shownTitle("^" + title + "$").empty() && settled(*panels.back());
        })) << title;
    }
    EXPECT_EQ(panels[0]->frame().maxX(), ScreenWidth) << "the first at the top right";
    // Each with room for its title above.
    auto outer = [](const pf::Panel& panel) {
        pf::Rect frame = panel.frame();
        return pf::makeRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height + 16);
    };
    EXPECT_FALSE(pf::intersectsRect(outer(*panels[0]), outer(*panels[1])));
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel->title());
        EXPECT_GE(panel->frame().origin.x, 0);
        EXPECT_GE(panel->frame().origin.y, 0);
        EXPECT_LE(panel->frame().maxY(), ScreenHeight - 16);
        panel->orderOut(nullptr);
    }
}

TEST_F(GtkDesktopTest, TheTitleMarksAnEditedDocumentAndDeleteDeletesAsBackSpaceDoes)
{
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Notes", canvas);
    pf::setDocumentEdited(*window, true);
    EXPECT_TRUE(pf::isDocumentEdited(*window));
    EXPECT_TRUE(runUntil([&] { return shownTitle("Notes$") == "*Notes"; })) << shownTitle("Notes$");
    pf::setDocumentEdited(*window, false);
    EXPECT_TRUE(runUntil([&] { return shownTitle("Notes$") == "Notes"; })) << shownTitle("Notes$");

    play({at(*window, 200, 150), Click{}});
    canvas->keys.clear();
    const char* const keys[] = {"BackSpace", "Delete", "KP_Delete"};
    for (const char* key : keys)
        play({Keys{{key}}});
    ASSERT_TRUE(runUntil([&] { return canvas->keys.size() == std::size(keys); }));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(canvas->keys[i]->firstCharacter(), pf::key::Delete) << keys[i];
        EXPECT_FALSE(canvas->keys[i]->modifierFlags() & pf::modifier::FunctionKey) << keys[i];
    }
}

} // namespace

namespace {

// Commands that note the items that sent them; "Slow" takes a while, as a clean-up of a large
// diagram does, or lasts until the person `busyUntil` has done.
class Commands final : public pf::Object {
public:
    PF_CLASS();

    void note(pf::Object* sender)
    {
        auto* item = dynamic_cast<pf::MenuItem*>(sender);
        done.push_back(item ? item->title() : "?");
        if (done.back() != "Slow")
            return;
        if (busyUntil)
            std::exchange(busyUntil, nullptr)->finish();
        else
            usleep(300000);
    }
    std::vector<std::string> done;
    std::unique_ptr<Acting> busyUntil;
};

pf::Class& Commands::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("GtkDesktopTestCommands", &pf::Object::classObject());
        c.addMethod("perform:", &Commands::note);
        return c;
    }();
    return defined;
}

// The application's main menu: a "Commands" menu of the items (title and key), each sending
// perform: to `commands`. Kept while the caller holds it.
pf::Ref<pf::Menu> showCommands(
    Commands& commands, std::initializer_list<std::pair<const char*, const char*>> items)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> menu = pf::Menu::make("Commands");
    for (auto [title, key] : items)
        menu->addItem(title, pf::Selector("perform:"), key).setTarget(&commands);
    main->setSubmenu(menu.get(), main->addItem("Commands", std::nullopt));
    pf::Application::shared().setMainMenu(main.get());
    return main;
}

TEST_F(GtkDesktopTest, KeysTypedDuringALongCommandAreHandledInOrderAfterIt)
{
    auto commands = pf::make<Commands>();
    pf::Ref<pf::Menu> main
        = showCommands(*commands, {{"Slow", "k"}, {"One", "j"}, {"Two", "l"}, {"Three", "h"}});
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Busy", canvas);
    ASSERT_TRUE(runUntil([&] { return hands().name(hands().active()) == "Busy"; }));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        commands->done.clear();
        canvas->keys.clear();
        // The person types on while the slow command runs.
        Acting person({Keys{{"super+k", "super+j", "a", "super+l", "b", "super+h", "c", "super+j"}, 30ms}});
        EXPECT_TRUE(runUntil([&] { return commands->done.size() == 5 && canvas->keys.size() == 3; }))
            << commands->done.size() << " commands, " << canvas->keys.size() << " keys";
        person.finish();
        handledSoFar(*canvas);
        EXPECT_EQ(typedInto(*canvas), "abc");
        EXPECT_EQ(commands->done, (std::vector<std::string>{"Slow", "One", "Two", "Three", "One"}));
    }
    pf::Application::shared().setMainMenu(nullptr);
}

// Keys typed right after a menu's item is chosen reach the window, however late the application
// handles the click: here it handles nothing until the click and the keys have all reached the
// display, as a busy application does.
TEST_F(GtkDesktopTest, KeysTypedRightAfterAMenuItemReachTheWindowThoughTheClickIsHandledLate)
{
    auto commands = pf::make<Commands>();
    pf::Ref<pf::Menu> main = showCommands(*commands, {{"One", "j"}});
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Late", canvas);
    ASSERT_TRUE(runUntil([&] { return findLabel("Commands"); })) << "no menu bar shows";
    play({middleOf(findLabel("Commands")), Click{}});
    ASSERT_TRUE(runUntil([&] { return findLabel("One"); })) << "the menu never opened";
    play({middleOf(findLabel("One"))});
    canvas->keys.clear();

    Acting person({Click{}, Keys{{"a", "b"}}});
    ASSERT_TRUE(person.finish());
    EXPECT_TRUE(runUntil([&] { return commands->done.size() == 1 && canvas->keys.size() == 2; }))
        << commands->done.size() << " commands, " << canvas->keys.size() << " keys";
    handledSoFar(*canvas);
    EXPECT_EQ(typedInto(*canvas), "ab");
    EXPECT_EQ(commands->done, (std::vector<std::string>{"One"}));
    pf::Application::shared().setMainMenu(nullptr);
}

// Clicks count as the person made them, by the display's time of each press, not by when the
// application got to it: held up behind a long command and then taken at once, two clicks half a
// second apart are two single clicks, and a double click stays one.
TEST_F(GtkDesktopTest, ClicksHeldUpByALongCommandCountAsThePersonMadeThem)
{
    auto commands = pf::make<Commands>();
    pf::Ref<pf::Menu> main = showCommands(*commands, {{"Slow", "k"}});
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Held Up", canvas);

    const struct {
        std::chrono::milliseconds between;
        std::vector<int> counted;
    } cases[] = {{500ms, {1, 1}}, {30ms, {1, 2}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].between.count());
        canvas->presses.clear();
        // A point of its own for each case, so that no click pairs with the last case's. The slow
        // command lasts until the person has clicked twice.
        commands->busyUntil = std::make_unique<Acting>(std::vector<xscreen::Hands::Step>{Keys{{"super+k"}},
            at(*window, 100 + 100 * static_cast<float>(i), 150), Click{}, Pause{cases[i].between}, Click{}});
        EXPECT_TRUE(runUntil([&] { return canvas->presses.size() == 2; }))
            << canvas->presses.size() << " clicks";
        std::vector<int> counted;
        for (const auto& press : canvas->presses)
            counted.push_back(press->clickCount());
        EXPECT_EQ(counted, cases[i].counted);
    }
    pf::Application::shared().setMainMenu(nullptr);
}

} // namespace

namespace {

TEST_F(GtkDesktopTest, AWindowMadeKeyAfterTheOpenPanelComesToTheFrontActive)
{
    std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-opened";
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "Notes.txt") << "notes\n";
    pf::Ref<Canvas> before;
    pf::Ref<pf::Window> first = showDocument("Before", before);
    ASSERT_TRUE(runUntil([&] { return hands().name(hands().active()) == "Before"; }));

    pf::Ref<pf::OpenPanel> panel = pf::OpenPanel::make();
    int answer = pf::SavePanel::CancelButton;
    {
        Later person("Open", [&](Person& person) {
            person.play({Keys{{"ctrl+l"}}, Type{(directory / "Notes.txt").string(), 20ms}, Keys{{"Return"}}});
        });
        answer = panel->runModalForDirectory(directory.string(), "", {"txt"});
    }
    ASSERT_EQ(answer, pf::SavePanel::OKButton);
    // The document opened shows over the window that was active, and takes the keys.
    pf::Ref<Canvas> after;
    pf::Ref<pf::Window> opened = showDocument("Opened", after, pf::makeRect(200, 120, 400, 300));
    EXPECT_TRUE(runUntil([&] { return hands().name(hands().active()) == "Opened"; }))
        << hands().name(hands().active());
    // It stays active once the window manager has handled the dialog's going.
    EXPECT_TRUE(windowManagerCaughtUp());
    EXPECT_EQ(hands().name(hands().active()), "Opened");
    EXPECT_TRUE(opened->isKeyWindow());
    // Its title bar shows where the other window's white canvas would be.
    auto title = at(*opened, 200, 310);
    EXPECT_NE(Screenshot().at(title.x, title.y), (std::array<int, 3>{255, 255, 255}))
        << "the opened window is behind";
    after->keys.clear();
    play({Keys{{"a"}}});
    EXPECT_TRUE(runUntil([&] { return after->keys.size() == 1; })) << "the keys go elsewhere";
}

TEST_F(GtkDesktopTest, WithNoDocumentWindowShownTheMenuHasAWindowOfItsOwn)
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Main");
    pf::Ref<pf::Menu> application = pf::Menu::make("Sketches");
    main->setSubmenu(application.get(), main->addItem("Sketches", std::nullopt));
    auto review = pf::make<QuitReview>();
    pf::Application::shared().setDelegate(review.get());
    pf::Application::shared().setMainMenu(main.get());
    // Launched with nothing to show, the application still shows its menu.
    pf::Application::shared().finishLaunching();
    const std::string menu = "^" + pf::ProcessInfo::current().processName() + "$";
    EXPECT_TRUE(runUntil([&] { return !shownTitle(menu).empty(); })) << "no window shows the menu";
    // A document window takes it over, and gives it back when it closes.
    pf::Ref<Canvas> canvas;
    pf::Ref<pf::Window> window = showDocument("Sketch", canvas);
    EXPECT_TRUE(runUntil([&] { return shownTitle(menu).empty(); }));
    window->close();
    ASSERT_TRUE(runUntil([&] { return !shownTitle(menu).empty(); }));
    // Its keys are the menu's, with Control standing in for the logo key, and its close button quits.
    for (XID each : hands().visible(menu)) {
        hands().activate(each, false);
        runUntil([&] { return hands().active() == each; });
    }
    play({Keys{{"super+q"}}});
    EXPECT_TRUE(runUntil([&] { return review->asked == 1; }));
    play({Keys{{"ctrl+q"}}});
    EXPECT_TRUE(runUntil([&] { return review->asked == 2; }));
    run({"sh", "-c", "wmctrl -c " + pf::ProcessInfo::current().processName()});
    EXPECT_TRUE(runUntil([&] { return review->asked == 3; }));

    pf::Application::shared().setDelegate(nullptr);
    pf::Application::shared().setMainMenu(nullptr);
    EXPECT_TRUE(runUntil([&] { return shownTitle(menu).empty(); }));
}

} // namespace
