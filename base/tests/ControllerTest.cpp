/*
 * Drives an application through launching, hiding, terminating and powering off, with a
 * ZGController as its delegate, and checks what the controller announces. The fixture listens for
 * the three controller notifications and keeps their names in heard, in the order posted, so that
 * tests can compare whole sequences. Refusing answers the termination question with a value the
 * test chooses and counts how often it is asked. The remaining tests cover registered defaults,
 * the splash window, lookup of the shared instance and the information directory.
 */
#include "AppFixture.h"

#include <ZeltBase/ZGController.h>
#include <ZeltBase/ZGInstance.h>
#include <filesystem>
#include <fstream>
#include <pf/Dictionary.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/ProcessInfo.h>
#include <pf/String.h>
#include <pf/Window.h>
#include <pf/Workspace.h>
#include <string>
#include <vector>

namespace {

class Refusing final : public ZGController {
public:
    bool shouldTerminate() override
    {
        ++asked;
        return answer;
    }
    int asked{0};
    bool answer{false};
};

class ControllerTest : public AppTest {
protected:
    ControllerTest()
    {
        // The shared workspace is dropped before and after each test, so power-off requests
        // recorded in one are not counted in the next.
        pf::Workspace::setShared(nullptr);
        for (std::string_view name : {ZGControllerDidFinishLaunchingNotification,
                 ZGControllerMightTerminateNotification, ZGControllerWillTerminateNotification})
            pf::NotificationCenter::defaultCenter().addObserver(
                *listener, [this](pf::Notification& n) { heard.push_back(n.name()); }, name);
    }
    ~ControllerTest() override
    {
        // The observer block captures this fixture, so it must be gone before heard is destroyed.
        pf::NotificationCenter::defaultCenter().removeObserver(*listener);
        pf::Workspace::setShared(nullptr);
    }

    // Installs the controller as the application's delegate, through which launching and
    // termination reach it. Tests must call this before the event they want to observe.
    template <class T = ZGController> pf::Ref<T> delegate()
    {
        pf::Ref<T> controller = pf::make<T>();
        app().setDelegate(controller.get());
        return controller;
    }

    pf::Ref<pf::Object> listener = pf::make<pf::Responder>();
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;
const std::string DidFinish(ZGControllerDidFinishLaunchingNotification);
const std::string Might(ZGControllerMightTerminateNotification);
const std::string Will(ZGControllerWillTerminateNotification);

TEST_F(ControllerTest, AnnouncesTheEndOfLaunching)
{
    auto controller = delegate();
    // The preference alone hides nothing; the launch must also be marked as automatic, as a later
    // test does with NSAutoLaunch.
    defaults->setBool(true, "HideOnAutoLaunch");
    app().finishLaunching();
    EXPECT_FALSE(app().isHidden()) << "not launched automatically";
    EXPECT_FALSE(controller->isHiddenOnAutoLaunch());
    EXPECT_EQ(heard, Heard{DidFinish});
    EXPECT_EQ(controller->releaseInfo(), "0.1");
}

// What the host registers stands: later controllers, of the class or a subclass, register nothing.
TEST_F(ControllerTest, TheDefaultsAreRegisteredOnceForTheClass)
{
    ZGController::classObject();
    ZGController::initialize(); // into this test's fresh defaults
    EXPECT_TRUE(ZGController::showSplashWindow());
    EXPECT_FALSE(ZGController::hideOnAutoLaunch());
    // These are the opposites of the values just checked, so a controller that registered its own
    // defaults again would turn them back and be noticed.
    defaults->registerDefaults(*pf::Dictionary::make(
        {{"Advertise", pf::String::make("NO")}, {"HideOnAutoLaunch", pf::String::make("YES")}}));
    delegate();
    delegate<Refusing>();
    EXPECT_FALSE(ZGController::showSplashWindow());
    EXPECT_TRUE(ZGController::hideOnAutoLaunch());
}

TEST_F(ControllerTest, AnAutomaticLaunchHidesAndAnnouncesAtTheFirstUnhide)
{
    auto controller = delegate();
    defaults->setBool(true, "NSAutoLaunch");
    ZGController::setHideOnAutoLaunch(true);
    app().finishLaunching();
    EXPECT_TRUE(app().isHidden());
    // The announcement is held back while the application is hidden and comes with the first
    // unhide. The second hide and unhide below must not repeat it.
    EXPECT_TRUE(heard.empty());
    app().unhide(nullptr);
    EXPECT_EQ(heard, Heard{DidFinish});
    app().hide(nullptr);
    app().unhide(nullptr);
    EXPECT_EQ(heard, Heard{DidFinish});
}

TEST_F(ControllerTest, TheSplashWindowShowsWhileLaunchingAndClosesAtTheMenusFirstExpose)
{
    for (bool advertise : {true, false}) {
        SCOPED_TRACE(advertise ? "advertised" : "not advertised");
        // Each pass needs an application that has not finished launching yet, so the one used
        // before is dropped.
        pf::Application::setShared(nullptr);
        app().setMainMenu(pf::Menu::make("Main").get());
        auto controller = delegate();
        ZGController::setShowSplashWindow(advertise);
        auto splash = pf::Window::make(pf::makeRect(0, 0, 50, 30));
        controller->setSplashWindow(splash.get());
        // Counts how often the splash becomes key. It has already closed when finishLaunching()
        // returns, so its visibility cannot tell whether it was ever shown.
        int becameKey = 0;
        pf::NotificationCenter::defaultCenter().addObserver(
            *listener, [&](pf::Notification&) { ++becameKey; }, pf::WindowDidBecomeKeyNotification,
            splash.get());
        app().finishLaunching();
        // The block refers to becameKey, which lives only for this pass of the loop.
        pf::NotificationCenter::defaultCenter().removeObserver(*listener, pf::WindowDidBecomeKeyNotification);
        EXPECT_EQ(becameKey, advertise ? 1 : 0);
        EXPECT_FALSE(splash->isVisible());
        EXPECT_EQ(controller->splashWindow(), nullptr) << "closed when the main menu showed";
    }
}

TEST_F(ControllerTest, ARefusedTerminationIsOnlyAnnouncedAsPossible)
{
    auto controller = delegate<Refusing>();
    app().terminate(nullptr);
    EXPECT_FALSE(app().isTerminated());
    EXPECT_EQ(heard, Heard{Might});
    controller->answer = true;
    app().terminate(nullptr);
    EXPECT_TRUE(app().isTerminated());
    // The refused attempt left one Might; the granted one adds another Might and then Will.
    EXPECT_EQ(heard, (Heard{Might, Might, Will}));
}

TEST_F(ControllerTest, PoweringOffTerminatesAndAsksForTimeEvery29AndAHalfSeconds)
{
    auto controller = delegate<Refusing>();
    app().finishLaunching();
    heard.clear();
    // The controller still answers no here, yet Will is posted: when the machine powers off,
    // shouldTerminate() is asked but cannot stop the termination.
    pf::Workspace::shared().noteWillPowerOff();
    EXPECT_TRUE(controller->isPoweringDown());
    EXPECT_EQ(controller->asked, 1);
    EXPECT_EQ(heard, (Heard{Might, Will}));
    EXPECT_EQ(pf::Workspace::shared().powerOffExtensions(), std::vector<int>{30000});
    // One extension was requested at once. 29.4 seconds is just short of the next; the further 0.1
    // makes 29.5 and brings the second, and another 29.5 the third. The two run loop modes show
    // that the timer also fires during modal panels and event tracking.
    clock.advance(29.4);
    EXPECT_EQ(pf::Workspace::shared().powerOffExtensions().size(), 1u);
    clock.advance(0.1, pf::RunLoopMode::ModalPanel);
    clock.advance(29.5, pf::RunLoopMode::EventTracking);
    EXPECT_EQ(pf::Workspace::shared().powerOffExtensions(), (std::vector<int>{30000, 30000, 30000}));

    app().terminate(nullptr);
    EXPECT_TRUE(app().isTerminated()) << "granted while powering off";
}

TEST_F(ControllerTest, TheSharedInstanceIsTheApplicationsDelegate)
{
    // Without a delegate there is no shared controller to answer.
    EXPECT_EQ(ZGController::instance(), nullptr);
    auto controller = delegate<Refusing>();
    EXPECT_EQ(ZGController::instance(), controller.get());
    EXPECT_EQ(&instance(ZGController::classObject()), controller.get());
    EXPECT_EQ(instanceForClassName("ZGController"), controller.get());
    // The lookups by class and by name find the delegate, but no separate instance is recorded for
    // the class.
    EXPECT_FALSE(instanceExists(ZGController::classObject()));
}

TEST_F(ControllerTest, TheInformationDirectoryIsMadeAndRemadeWhenGone)
{
    ScratchDirectory home;
    // getenv() returns null for an unset variable, which must not be passed to std::string.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string oldName = pf::ProcessInfo::current().processName();
    // The expected path is built from HOME and the process name, so both are set before the
    // controller is asked for it.
    setenv("HOME", home.path().c_str(), 1);
    pf::ProcessInfo::current().setProcessName("ZeltTool");
    auto controller = delegate();

    std::string expected = home / ".AppInfo/ZeltTool";
    EXPECT_EQ(controller->infoDirectoryPath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    // Removing the parent takes both levels away, so the second call has to make them again and
    // not just repeat a known path.
    std::filesystem::remove_all(home / ".AppInfo");
    EXPECT_EQ(controller->infoDirectoryPath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));

    std::filesystem::remove_all(home / ".AppInfo");
    // An ordinary file now has the parent's name, so the directory cannot be made and the answer
    // is empty.
    std::ofstream(home / ".AppInfo") << "in the way";
    EXPECT_EQ(controller->infoDirectoryPath(), std::nullopt);

    // Both settings belong to the whole process and would otherwise carry over into later tests.
    setenv("HOME", oldHome.c_str(), 1);
    pf::ProcessInfo::current().setProcessName(oldName);
}

} // namespace
