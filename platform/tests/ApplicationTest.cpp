#include <functional>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Cursor.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/RunLoop.h>
#include <pf/String.h>
#include <pf/Timer.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <stdexcept>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <testsupport/ScratchDirectory.h>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Delegate final : public pf::Object, public pf::ApplicationDelegate {
public:
    explicit Delegate(Log& log)
        : m_log(log)
    {
    }
    void applicationWillFinishLaunching(pf::Notification&) override
    {
        m_log.push_back("will finish launching");
    }
    void applicationDidFinishLaunching(pf::Notification&) override
    {
        m_log.push_back(
            pf::Application::shared().isActive() ? "did finish launching, active" : "did finish launching");
    }
    void applicationDidUnhide(pf::Notification&) override { m_log.push_back("did unhide"); }
    bool applicationShouldTerminate(pf::Application&) override
    {
        m_log.push_back("should terminate");
        return allowTermination;
    }
    std::optional<bool> applicationOpenFile(pf::Application&, const std::string& path) override
    {
        m_log.push_back("open " + path);
        return true;
    }

    bool allowTermination{false};

private:
    Log& m_log;
};

// Counts the keys that reach it.
class KeyView final : public pf::View {
public:
    using pf::View::View;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(pf::Event& event) override
    {
        if (event.characters() == "!")
            throw std::runtime_error("a key failed");
        keys += event.characters();
    }
    void resetCursorRects() override
    {
        ++asked;
        addCursorRect(pf::makeRect(0, 0, 10, 10), pf::Cursor::IBeamCursor());
    }
    std::string keys;
    int asked{0};
};

// A menu command's target whose action fails.
class Failing final : public pf::Object {
public:
    PF_CLASS();
    void fail(pf::Object*) { throw std::runtime_error("an action failed"); }
};

pf::Class& Failing::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ApplicationTestFailing", &pf::Object::classObject());
        c.addMethod("fail:", &Failing::fail);
        return c;
    }();
    return defined;
}

// Counts its drawing.
class DrawnView final : public pf::View {
public:
    using pf::View::View;
    void drawRect(const pf::Rect&) override { ++drawn; }
    int drawn{0};
};

class ApplicationTest : public AppKitTest {
protected:
    ApplicationTest()
    {
        delegate = pf::make<Delegate>(log);
        app().setDelegate(delegate.get());
    }

    Log log;
    pf::Ref<Delegate> delegate;
};

TEST_F(ApplicationTest, LaunchingTellsTheDelegateAndActivates)
{
    app().finishLaunching();
    app().finishLaunching();
    EXPECT_EQ(log, (Log{"will finish launching", "did finish launching, active"}));
    EXPECT_TRUE(app().openFile("/tmp/a.draw"));
    EXPECT_EQ(log.back(), "open /tmp/a.draw");
}

TEST_F(ApplicationTest, LaunchingOpensTheFilesItWasLaunchedToOpen)
{
    ScratchDefaults defaults;
    defaults->registerDefaults(*pf::Dictionary::make(
        {{"NSOpen", pf::Array::make({pf::String::make("/tmp/a.draw"), pf::String::make("b.draw")})}}));
    app().finishLaunching();
    const std::string here = pf::FileManager::currentDirectoryPath().value_or("/");
    EXPECT_EQ(log,
        (Log{"will finish launching", "open /tmp/a.draw", "open " + here + "/b.draw",
            "did finish launching, active"}));
}

// The display shows the menu in a window of its own only for a launched application with no
// document window: while the launch still opens its documents, none has shown yet.
TEST_F(ApplicationTest, TheApplicationIsLaunchedOnceTheLaunchIsDone)
{
    struct Observer final : pf::Object { };
    std::vector<bool> launched;
    auto observer = pf::make<Observer>();
    for (std::string_view name :
        {pf::ApplicationWillFinishLaunchingNotification, pf::ApplicationDidFinishLaunchingNotification})
        pf::NotificationCenter::defaultCenter().addObserver(
            *observer, [&](pf::Notification&) { launched.push_back(app().isLaunched()); }, name);
    EXPECT_FALSE(app().isLaunched());
    app().finishLaunching();
    EXPECT_EQ(launched, (std::vector<bool>{false, false}));
    EXPECT_TRUE(app().isLaunched());
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
}

TEST_F(ApplicationTest, AFileNoOneOpensAtLaunchIsLogged)
{
    ScratchDefaults defaults;
    defaults->registerDefaults(*pf::Dictionary::make({{"NSOpen", pf::String::make("/tmp/a.draw")}}));
    app().setDelegate(nullptr);
    pf::LogCapture capture;
    app().finishLaunching();
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Did not open /tmp/a.draw"});
}

TEST_F(ApplicationTest, TerminatingNeedsTheDelegatesConsent)
{
    int willTerminate = 0;
    auto observer = pf::make<pf::Responder>();
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer, [&](pf::Notification&) { ++willTerminate; }, pf::ApplicationWillTerminateNotification);
    app().terminate(nullptr);
    EXPECT_FALSE(app().isTerminated());
    delegate->allowTermination = true;
    EXPECT_TRUE(app().tryToPerform("terminate:", nullptr));
    EXPECT_TRUE(app().isTerminated());
    EXPECT_EQ(willTerminate, 1);
    EXPECT_EQ(log, (Log{"should terminate", "should terminate"}));
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
}

TEST_F(ApplicationTest, RunSendsEventsAsTheyArriveAndReturnsWhenNoneCanCome)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 100, 100));
    auto view = pf::make<KeyView>(pf::makeRect(0, 0, 100, 100));
    window->contentView()->addSubview(*view);
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(view.get());
    double start = now();
    app().postEvent(*key("a", window->windowNumber(), start));
    app().postEvent(*key("b", window->windowNumber(), start + 0.5));
    app().run();
    EXPECT_EQ(view->keys, "ab");
    EXPECT_DOUBLE_EQ(now(), start + 0.5);
    EXPECT_FALSE(app().isRunning());
}

TEST_F(ApplicationTest, StopAndTerminateFromOutsideAnEventEndTheRun)
{
    delegate->allowTermination = true;
    for (const char* action : {"stop:", "terminate:"}) {
        SCOPED_TRACE(action);
        // A timer that would keep the run waiting for a second, and the action sent by the run loop
        // after a fifth of it, with no event to follow.
        int ticks = 0;
        pf::Ref<pf::Timer> ticking = pf::RunLoop::current().scheduledTimer(0.1, true, [&](pf::Timer& timer) {
            if (++ticks == 10)
                timer.invalidate();
        });
        double start = now();
        pf::RunLoop::current().performSelector(app(), pf::Selector(action), nullptr, 0.25);
        app().run();
        EXPECT_EQ(ticks, 2);
        EXPECT_DOUBLE_EQ(now(), start + 0.25);
        EXPECT_FALSE(app().isRunning());
        ticking->invalidate();
    }
    EXPECT_TRUE(app().isTerminated());
}

TEST_F(ApplicationTest, WhatATimerChangesIsDrawnBeforeAnyEvent)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 100, 100));
    auto view = pf::make<DrawnView>(pf::makeRect(0, 0, 100, 100));
    window->contentView()->addSubview(*view);
    window->orderFront(nullptr);
    window->display();
    const int before = view->drawn;
    int drawnWhenStopped = -1;
    pf::Ref<pf::Timer> change
        = pf::RunLoop::current().scheduledTimer(0.1, false, [&](pf::Timer&) { view->setNeedsDisplay(true); });
    pf::Ref<pf::Timer> stop = pf::RunLoop::current().scheduledTimer(0.2, false, [&](pf::Timer&) {
        drawnWhenStopped = view->drawn;
        app().stop(nullptr);
    });
    app().run();
    EXPECT_EQ(drawnWhenStopped, before + 1);
}

TEST_F(ApplicationTest, ReportedExceptionsAreLogged)
{
    pf::LogCapture capture;
    app().reportException(pf::Exception("NSGenericException", "Something broke"));
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"NSGenericException: Something broke"}));
}

// No exception ends the run, whatever its kind: one that a menu command's action, a timer or a
// key's handler throws is reported as the platform's own are, and the next event is handled.
TEST_F(ApplicationTest, AnExceptionOfAnyKindIsReportedAndTheRunGoesOn)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 100, 100));
    auto view = pf::make<KeyView>(pf::makeRect(0, 0, 100, 100));
    window->contentView()->addSubview(*view);
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(view.get());
    auto failing = pf::make<Failing>();
    auto menu = pf::Menu::make("Main");
    menu->addItem("Fail", pf::Selector("fail:"), "f").setTarget(failing.get());
    app().setMainMenu(menu.get());
    struct Case {
        const char* source;
        std::function<void(double)> fail;
        std::string reported;
    };
    const int number = window->windowNumber();
    const std::vector<Case> cases{
        {"a menu command's action",
            [&](double at) { app().postEvent(*key("f", number, at, pf::modifier::Command)); },
            "std::runtime_error: an action failed"},
        {"a timer",
            [&](double at) {
                pf::RunLoop::current().scheduledTimer(
                    at - now(), false, [](pf::Timer&) { throw std::runtime_error("a timer failed"); });
            },
            "std::runtime_error: a timer failed"},
        {"a key's handler", [&](double at) { app().postEvent(*key("!", number, at)); },
            "std::runtime_error: a key failed"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.source);
        view->keys.clear();
        pf::LogCapture capture;
        each.fail(now() + 0.1);
        app().postEvent(*key("b", number, now() + 0.5));
        app().run();
        EXPECT_EQ(capture.lines(), std::vector<std::string>{each.reported});
        EXPECT_EQ(view->keys, "b") << "the run did not go on";
    }
    app().setMainMenu(nullptr);
}

// A person who brings a window to the front and types at once: the display gives the keys to that
// window before it has told that the window is in front. They reach it, not the window key before.
TEST_F(ApplicationTest, KeysTypedIntoTheWindowInFrontReachItBeforeTheDisplaySaysItIsInFront)
{
    std::vector<pf::Ref<pf::Window>> windows;
    std::vector<pf::Ref<KeyView>> views;
    for (int i = 0; i < 2; ++i) {
        windows.push_back(pf::Window::make(pf::makeRect(0, 0, 100, 100)));
        views.push_back(pf::make<KeyView>(pf::makeRect(0, 0, 100, 100)));
        windows.back()->contentView()->addSubview(*views.back());
        windows.back()->makeKeyAndOrderFront(nullptr);
        windows.back()->makeFirstResponder(views.back().get());
    }
    windows[0]->makeKeyWindow();

    app().postEvent(*key("a", windows[1]->windowNumber(), now()));
    app().postEvent(*key("b", windows[1]->windowNumber(), now()));
    for (int i = 0; i < 2; ++i)
        app().sendEvent(*app().nextEvent(pf::KeyDownMask, now(), pf::RunLoopMode::Default, true));
    EXPECT_EQ(views[0]->keys, "");
    EXPECT_EQ(views[1]->keys, "ab");
    EXPECT_TRUE(windows[1]->isKeyWindow());
}

TEST_F(ApplicationTest, CursorRectanglesAreAskedForAgainBeforeTheNextEvent)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 100, 100));
    auto view = pf::make<KeyView>(pf::makeRect(20, 20, 50, 50));
    window->contentView()->addSubview(*view);
    window->makeKeyAndOrderFront(nullptr);
    window->invalidateCursorRectsForView(*view);
    window->invalidateCursorRectsForView(*view);
    EXPECT_EQ(window->cursorRectInvalidationCount(), 2);
    app().sendEvent(*key("x", window->windowNumber(), now()));
    EXPECT_EQ(view->asked, 1);
    EXPECT_EQ(window->cursorAt({25, 25}), &pf::Cursor::IBeamCursor());
    EXPECT_EQ(window->cursorAt({35, 35}), nullptr);

    pf::Cursor::IBeamCursor().push();
    EXPECT_EQ(&pf::Cursor::currentCursor(), &pf::Cursor::IBeamCursor());
    pf::Cursor::pop();
    EXPECT_EQ(&pf::Cursor::currentCursor(), &pf::Cursor::arrowCursor());
    auto imageless = pf::Cursor::make(nullptr, {7, 7});
    imageless->set();
    EXPECT_EQ(&pf::Cursor::currentCursor(), imageless.get());
    pf::Cursor::arrowCursor().set();
}

} // namespace
