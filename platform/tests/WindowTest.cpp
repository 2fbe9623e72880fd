/*
 * Checks windows and panels against the shared application object and the window server, which
 * orders windows and finds the one under a point. Tests order windows in and out or send mouse
 * events through the application, then compare window state, server order and the calls a delegate
 * wrote to the fixture's log. The application, default notification centre, user defaults and
 * field editor factory outlive a single test, so tests that change the last three undo it before
 * they end. A separate test at the end matches colour spaces and sample sizes to window depths.
 */
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/NotificationCenter.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes the callbacks it receives to a log owned by the test, which must outlive it. One instance
// can serve several windows, because the key and main entries carry the window's title.
class Delegate final : public pf::Object, public pf::WindowDelegate {
public:
    explicit Delegate(Log& log)
        : m_log(log)
    {
    }
    bool windowShouldClose(pf::Window&) override
    {
        m_log.push_back("should close");
        return allowClose;
    }
    void windowWillClose(pf::Notification&) override { m_log.push_back("will close"); }
    void windowDidBecomeKey(pf::Notification& n) override { note("became key", n); }
    void windowDidResignKey(pf::Notification& n) override { note("resigned key", n); }
    void windowDidBecomeMain(pf::Notification& n) override { note("became main", n); }
    pf::View* windowWillReturnFieldEditor(pf::Window&, pf::Object*) override { return editor.get(); }

    // Starts as a refusal, so a test has to set it before performClose can succeed.
    bool allowClose{false};
    // While this is null the window falls back on its own field editor.
    pf::Ref<pf::View> editor;

private:
    // The cast holds only for notifications whose object is the window itself, as with the three
    // that call this.
    void note(const char* what, pf::Notification& n)
    {
        m_log.push_back(std::string(what) + " " + static_cast<pf::Window*>(n.object())->title());
    }
    Log& m_log;
};

// Counts the presses that reach it and accepts first responder status. By default it refuses the
// first mouse, so a click spent on making its window key is not counted. It also serves as a plain
// field editor.
class ClickView final : public pf::View {
public:
    using pf::View::View;
    bool acceptsFirstResponder() const override { return true; }
    bool acceptsFirstMouse(pf::Event*) override { return firstMouse; }
    void mouseDown(pf::Event&) override { ++presses; }
    bool firstMouse{false};
    int presses{0};
};

class WindowTest : public AppKitTest {
protected:
    // The title identifies the window in the log. Windows made with the default frame lie on top
    // of each other, which the tests of ordering rely on.
    pf::Ref<pf::Window> window(const char* title, pf::Rect frame = pf::makeRect(0, 0, 100, 100))
    {
        auto w = pf::Window::make(frame);
        w->setTitle(title);
        return w;
    }
    Log log;
};

TEST_F(WindowTest, KeyAndMainStatusMoveWithNotificationsToTheDelegates)
{
    auto one = window("one");
    auto two = window("two");
    auto delegate = pf::make<Delegate>(log);
    one->setDelegate(delegate.get());
    two->setDelegate(delegate.get());
    int posted = 0;
    auto observer = pf::make<pf::Responder>();
    // No sender is given, so key changes of the two windows and the panel all count: three in
    // total.
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer, [&](pf::Notification&) { ++posted; }, pf::WindowDidBecomeKeyNotification);

    one->makeKeyAndOrderFront(nullptr);
    two->makeKeyAndOrderFront(nullptr);
    auto panel = pf::Panel::make(pf::makeRect(0, 0, 50, 50));
    panel->setTitle("panel");
    panel->setDelegate(delegate.get());
    // The panel takes key status from the second window but not main status, so the log ends
    // without a "became main panel". The delegate does not record the loss of main status, hence
    // no entry for it.
    panel->makeKeyAndOrderFront(nullptr);

    EXPECT_EQ(log,
        (Log{"became key one", "became main one", "resigned key one", "became key two", "became main two",
            "resigned key two", "became key panel"}));
    EXPECT_EQ(posted, 3);
    EXPECT_TRUE(panel->isKeyWindow());
    EXPECT_TRUE(two->isMainWindow());
    // The list runs from front to back.
    EXPECT_EQ(pf::WindowServer::shared().windowList(),
        (std::vector{panel->windowNumber(), two->windowNumber(), one->windowNumber()}));
    // The main window leaving the screen hands its part to the next document window, not the panel.
    two->orderOut(nullptr);
    EXPECT_TRUE(one->isMainWindow());
    EXPECT_TRUE(panel->isKeyWindow());
    // Only the panel is left on screen, and it does not become main, so there is no main window.
    one->orderOut(nullptr);
    EXPECT_EQ(app().mainWindow(), nullptr);
    // The handler refers to a local counter and the centre lives on, so it must go before the test
    // returns.
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
}

TEST_F(WindowTest, FloatingPanelsStayInFrontOfNormalWindows)
{
    auto panel = pf::Panel::make(pf::makeRect(0, 0, 50, 50));
    panel->setFloatingPanel(true);
    panel->orderFront(nullptr);
    // Ordered front after the panel, the document still ends up behind it. Both windows cover (10,
    // 10), so the server's answer there depends on the order alone.
    auto document = window("document");
    document->orderFront(nullptr);
    EXPECT_EQ(pf::WindowServer::shared().windowList(),
        (std::vector{panel->windowNumber(), document->windowNumber()}));
    EXPECT_EQ(pf::WindowServer::shared().windowNumberAt({10, 10}), panel->windowNumber());
    // With a window number as second argument the search passes over that window and finds the one
    // behind it.
    EXPECT_EQ(
        pf::WindowServer::shared().windowNumberAt({10, 10}, panel->windowNumber()), document->windowNumber());
    document->orderOut(nullptr);
    EXPECT_FALSE(document->isVisible());
}

TEST_F(WindowTest, ClosingAsksTheDelegate)
{
    auto w = window("w");
    auto delegate = pf::make<Delegate>(log);
    w->setDelegate(delegate.get());
    w->orderFront(nullptr);
    // The refusal leaves the window on screen and sends no "will close"; the second attempt asks
    // again and gets through.
    w->performClose(nullptr);
    EXPECT_TRUE(w->isVisible());
    delegate->allowClose = true;
    w->performClose(nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(log, (Log{"should close", "should close", "will close"}));
}

TEST_F(WindowTest, TheDelegateMayHandOutTheFieldEditor)
{
    auto w = window("w");
    // Setting a factory returns the previous one, which is kept to be put back below. The empty
    // factory shows that a window cannot make an editor without one.
    auto installed = pf::Window::setFieldEditorFactory({});
    EXPECT_EQ(w->fieldEditor(true, nullptr), nullptr); // no factory, no delegate
    pf::Window::setFieldEditorFactory([] { return pf::make<ClickView>(pf::ZeroRect); });
    pf::View* own = w->fieldEditor(true, nullptr);
    EXPECT_NE(own, nullptr);
    // Passing false asks for an existing editor without creating one, so this must be the object
    // made above.
    EXPECT_EQ(w->fieldEditor(false, nullptr), own);
    auto delegate = pf::make<Delegate>(log);
    delegate->editor = pf::make<ClickView>(pf::ZeroRect);
    w->setDelegate(delegate.get());
    EXPECT_EQ(w->fieldEditor(true, nullptr), delegate->editor.get());
    // The factory is shared by all windows, so the installed one goes back. The window's own
    // editor already exists and needs no factory for the rest of the test.
    pf::Window::setFieldEditorFactory(std::move(installed));

    // Ending editing takes first-responder status from the window's editor and takes it out.
    w->setDelegate(nullptr);
    w->contentView()->addSubview(*own);
    w->makeFirstResponder(own);
    w->endEditingFor(nullptr);
    EXPECT_EQ(w->firstResponder(), w.get());
    // The editor is out of the view tree but still readable through the raw pointer, as the window
    // keeps it.
    EXPECT_EQ(own->superview(), nullptr);
    // So does it the delegate's.
    w->setDelegate(delegate.get());
    w->contentView()->addSubview(*delegate->editor);
    w->makeFirstResponder(delegate->editor.get());
    w->endEditingFor(nullptr);
    EXPECT_EQ(w->firstResponder(), w.get());
    EXPECT_EQ(delegate->editor->superview(), nullptr);
}

// Sends the same click three times. The first finds the window behind and not key: it brings the
// window forward and is used up. The second finds it key and reaches the view. For the third the
// window has lost key status again, but the view now accepts the first mouse, so the count goes
// from 1 to 2.
TEST_F(WindowTest, AClickMakesTheWindowKeyAndReachesTheViewOnlyWhenItTakesTheFirstMouse)
{
    auto back = window("back");
    auto front = window("front", pf::makeRect(200, 0, 100, 100));
    auto view = pf::make<ClickView>(pf::makeRect(10, 10, 50, 50));
    back->contentView()->addSubview(*view);
    back->orderFront(nullptr);
    front->makeKeyAndOrderFront(nullptr);

    app().sendEvent(*mouse(pf::EventType::LeftMouseDown, {20, 20}, back->windowNumber(), now()));
    EXPECT_TRUE(back->isKeyWindow());
    EXPECT_EQ(pf::WindowServer::shared().windowList().front(), back->windowNumber());
    EXPECT_EQ(view->presses, 0);
    app().sendEvent(*mouse(pf::EventType::LeftMouseDown, {20, 20}, back->windowNumber(), now()));
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(back->firstResponder(), view.get());

    view->firstMouse = true;
    front->makeKeyWindow();
    app().sendEvent(*mouse(pf::EventType::LeftMouseDown, {20, 20}, back->windowNumber(), now()));
    EXPECT_EQ(view->presses, 2);
}

TEST_F(WindowTest, APanelThatBecomesKeyOnlyIfNeededStaysOutOfTheWay)
{
    auto document = window("document");
    document->makeKeyAndOrderFront(nullptr);
    auto panel = pf::Panel::make(pf::makeRect(200, 0, 100, 100));
    panel->setBecomesKeyOnlyIfNeeded(true);
    auto view = pf::make<ClickView>(pf::makeRect(0, 0, 100, 100));
    // The panel is not key when the click comes, so without this the view would not see it.
    view->firstMouse = true;
    panel->contentView()->addSubview(*view);
    panel->orderFront(nullptr);
    app().sendEvent(*mouse(pf::EventType::LeftMouseDown, {5, 5}, panel->windowNumber(), now()));
    EXPECT_EQ(view->presses, 1);
    // The click was delivered, yet key status stayed with the document.
    EXPECT_TRUE(document->isKeyWindow());
    EXPECT_FALSE(panel->canBecomeMainWindow());
}

TEST_F(WindowTest, HidingKeepsTheMainWindowOnRecordAndUnhidingShowsTheWindowsAgain)
{
    app().finishLaunching();
    auto one = window("one");
    auto two = window("two");
    one->makeKeyAndOrderFront(nullptr);
    two->orderFront(nullptr);
    app().hide(nullptr);
    EXPECT_TRUE(app().isHidden());
    EXPECT_FALSE(app().isActive());
    EXPECT_EQ(app().mainWindow(), nullptr);
    // The application reports no main window while hidden but remembers which one it was, and
    // unhiding gives it the status back.
    EXPECT_EQ(app().mainWindowEvenIfHidden(), one.get());
    EXPECT_FALSE(one->isVisible());
    // A window taken off the screen while hidden does not come back.
    two->orderOut(nullptr);
    app().unhide(nullptr);
    EXPECT_TRUE(app().isActive());
    EXPECT_EQ(app().mainWindow(), one.get());
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
}

// The panel is given no setting of its own: hiding on deactivation is what a new panel does, while
// an ordinary window stays.
TEST_F(WindowTest, DeactivationHidesThePanelsThatAskForIt)
{
    app().finishLaunching();
    auto panel = pf::Panel::make(pf::makeRect(0, 0, 50, 50));
    auto document = window("document");
    panel->orderFront(nullptr);
    document->orderFront(nullptr);
    app().deactivate();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(document->isVisible());
    app().activateIgnoringOtherApps(true);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(WindowTest, AFrameSavedUnderANameIsRestored)
{
    auto w = window("w", pf::makeRect(10, 20, 300, 200));
    // Naming comes before the change of frame, so that the new frame is the one saved. The second
    // window starts at 100 by 100, so it can only get 320 by 210 from the defaults.
    w->setFrameAutosaveName("WindowTestPanel");
    w->setFrame(pf::makeRect(15, 25, 320, 210));
    auto again = window("again");
    EXPECT_TRUE(again->setFrameUsingName("WindowTestPanel"));
    EXPECT_EQ(again->frame(), pf::makeRect(15, 25, 320, 210));
    EXPECT_FALSE(again->setFrameUsingName("WindowTestNoSuchName"));
    // Removes the stored entry, whose key is the prefix "NSWindow Frame " and the name, so that it
    // does not linger in the defaults.
    pf::UserDefaults::standard().removeObjectForKey("NSWindow Frame WindowTestPanel");
}

TEST_F(WindowTest, ResizingTheWindowResizesItsContentView)
{
    auto w = window("w");
    w->setContentSize({150, 60});
    EXPECT_EQ(w->contentView()->frame(), pf::makeRect(0, 0, 150, 60));
    w->center();
    pf::Rect screen = pf::WindowServer::shared().screenFrame();
    // The frame is as large as the content, with nothing added for a border or title: on a screen
    // 1000 wide the origin's x would be (1000 - 150) / 2 = 425.
    EXPECT_EQ(w->frame().origin, (pf::Point{(screen.size.width - 150) / 2, (screen.size.height - 60) / 2}));
}

} // namespace

namespace {

TEST(WindowDepth, TheBestDepthFollowsTheColourSpaceAndTheBits)
{
    struct Case {
        const char* space;
        int bitsPerSample;
        pf::WindowDepth depth;
        bool exact;
    };
    // One bit of grey has no depth of its own and gets the two-bit one, reported as inexact. Four
    // bits in each of three colours make twelve. CMYK at eight bits maps to 24-bit RGB and still
    // counts as exact.
    const Case cases[]{
        {"NSCalibratedWhiteColorSpace", 2, pf::WindowDepth::TwoBitGray, true},
        {"NSDeviceWhiteColorSpace", 1, pf::WindowDepth::TwoBitGray, false},
        {"NSCalibratedWhiteColorSpace", 8, pf::WindowDepth::EightBitGray, true},
        {"NSCalibratedRGBColorSpace", 4, pf::WindowDepth::TwelveBitRGB, true},
        {"NSDeviceCMYKColorSpace", 8, pf::WindowDepth::TwentyFourBitRGB, true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // it unwritten.
        bool exact = !c.exact;
        EXPECT_EQ(pf::bestDepth(c.space, c.bitsPerSample, c.bitsPerSample, true, &exact), c.depth) << c.space;
        EXPECT_EQ(exact, c.exact) << c.space << " " << c.bitsPerSample;
    }
    EXPECT_NE(pf::Window::defaultDepthLimit(), pf::bestDepth("NSCalibratedWhiteColorSpace", 2, 2, true));
}

} // namespace
