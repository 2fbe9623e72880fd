/*
 * An application delegate that handles the launch, the splash window and the end of the program.
 * On launch it may hide the application, in which case its own did-finish-launching notification
 * waits until the application is unhidden. On termination it announces the attempt, asks whether
 * to go on, and announces the end only if the answer is yes or the machine is powering down.
 * During a power-off it also keeps asking the workspace for more time through a timer. Preferences
 * are kept in the user defaults, whose initial values are registered along with the class.
 */
#include <ZeltBase/ZGController.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGInstance.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Image.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/ProcessInfo.h>
#include <pf/String.h>
#include <pf/Timer.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <pf/Workspace.h>

namespace {

constexpr std::string_view ZGKeyHideOnAutoLaunch = "HideOnAutoLaunch";
constexpr std::string_view ZGKeyShowBanner = "Advertise";
// In milliseconds, the unit that setDeathDelay() divides by 1000 to get seconds.
constexpr int PowerOffDelay = 30000;

// A directory that stands, or one made there; raises when it can be neither.
void ensureDirectory(const std::string& path)
{
    bool isDirectory = false;
    // A plain file at the path does not count as a directory, so creation is still tried and its
    // failure raises.
    if (ZGFileOperator::fileExistsAtPath(path, &isDirectory) && isDirectory)
        return;
    if (!ZGFileOperator::createDirectoryAtPath(path, nullptr))
        pf::raise(pf::GenericException, "Error opening info directory");
}

} // namespace

pf::Ref<ZGController> ZGController::make()
{
    return pf::make<ZGController>();
}

// The class registers its defaults once, when it is first used: never again for a later
// controller or a subclass, which would overwrite what the host registered meanwhile.
ZGController::ZGController()
{
    classObject();
}

ZGController::~ZGController()
{
    // The timer would otherwise call a controller that is gone.
    if (m_deathTimer)
        m_deathTimer->invalidate();
    pf::NotificationCenter::defaultCenter().removeObserver(*this);
    // Workspace notifications come from a center of their own, so removing this object from the
    // default center does not cover them.
    if (pf::Workspace* workspace = m_observedWorkspace.get())
        workspace->notificationCenter().removeObserver(*this);
}

pf::Class& ZGController::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define(
            "ZGController", &Responder::classObject(), [] { return pf::Ref<pf::Object>(make()); });
        c.addMethod("setSplashWindow:", &ZGController::setSplashWindow);
        c.addMethod(
            "getMoreTime:", [](pf::Object& receiver, pf::Object* sender, pf::Object*) -> pf::Ref<pf::Object> {
                dynamic_cast<ZGController&>(receiver).getMoreTime(sender);
                return nullptr;
            });
        // A request for the class's instance is answered with the application's delegate instead
        // of a new controller.
        setInstanceRule(c, [] { return static_cast<pf::Object*>(instance()); });
        // This runs while the static above is still being initialised, so initialize() must not
        // call classObject() or make a controller, whose constructor does so.
        initialize();
        return c;
    }();
    return defined;
}

void ZGController::initialize()
{
    pf::Ref<pf::Dictionary> defaults = pf::Dictionary::make({
        {std::string(ZGKeyHideOnAutoLaunch), pf::String::make("NO")},
        {std::string(ZGKeyShowBanner), pf::String::make("YES")},
    });
    pf::UserDefaults::standard().registerDefaults(*defaults);
}

ZGController* ZGController::instance()
{
    // Null when the application has no delegate or its delegate is of another class.
    return dynamic_cast<ZGController*>(pf::Application::shared().delegate());
}

bool ZGController::hideOnAutoLaunch()
{
    return pf::UserDefaults::standard().boolForKey(ZGKeyHideOnAutoLaunch);
}

void ZGController::setHideOnAutoLaunch(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, ZGKeyHideOnAutoLaunch);
}

bool ZGController::showSplashWindow()
{
    return pf::UserDefaults::standard().boolForKey(ZGKeyShowBanner);
}

void ZGController::setShowSplashWindow(bool flag)
{
    pf::UserDefaults::standard().setBool(flag, ZGKeyShowBanner);
}

void ZGController::setSplashWindow(pf::Window* window)
{
    m_splashWindow = window;
}

std::optional<std::string> ZGController::infoDirectoryPath()
{
    // The remembered path is used only while a directory still stands there; otherwise it is built
    // again. The parent directory is ensured before the one named after the process. If either
    // step raises, the caller gets an empty optional and the next call tries afresh.
    try {
        if (m_infoDirectoryPath) {
            bool isDirectory = false;
            if (ZGFileOperator::fileExistsAtPath(*m_infoDirectoryPath, &isDirectory) && isDirectory)
                return m_infoDirectoryPath;
            m_infoDirectoryPath.reset();
        }
        std::string path = pf::homeDirectory() + "/.AppInfo";
        ensureDirectory(path);
        path += "/" + pf::ProcessInfo::current().processName();
        ensureDirectory(path);
        // Stored only after both directories stand, so a half-finished attempt is not remembered.
        m_infoDirectoryPath = std::move(path);
    } catch (const pf::Exception&) {
        m_infoDirectoryPath.reset();
    }
    return m_infoDirectoryPath;
}

// Launching

void ZGController::applicationWillFinishLaunching(pf::Notification&)
{
    bool hidden = false;
    // Hiding is considered only for an automatic launch; a launch by the user leaves the flag
    // false.
    if (pf::UserDefaults::standard().boolForKey(pf::DefaultsKey::AutoLaunch))
        hidden = hidesOnAutoLaunch();
    // applicationDidFinishLaunching() and applicationDidUnhide() read this flag to decide which of
    // them posts the notification.
    m_isHiddenOnAutoLaunch = hidden;
    if (m_splashWindow && showsSplashWindow()) {
        m_splashWindow->center();
        m_splashWindow->makeKeyAndOrderFront(this);
    }
    if (m_isHiddenOnAutoLaunch)
        pf::Application::shared().hide(this);
}

void ZGController::applicationDidFinishLaunching(pf::Notification&)
{
    pf::Workspace& workspace = pf::Workspace::shared();
    workspace.notificationCenter().addObserver(
        *this, &ZGController::workspaceWillPowerOff, pf::WorkspaceWillPowerOffNotification);
    // Remembered so that the destructor can remove this observer from the same workspace.
    m_observedWorkspace = &workspace;
    if (!m_isHiddenOnAutoLaunch)
        pf::NotificationCenter::defaultCenter().postNotificationName(
            ZGControllerDidFinishLaunchingNotification, this);
    if (m_splashWindow) {
        // The splash window only leaves the screen here. It is closed later, when the main menu
        // reports that it was exposed.
        pf::NotificationCenter::defaultCenter().addObserver(*this, &ZGController::closeTheSplashWindow,
            pf::WindowDidExposeNotification, pf::Application::shared().mainMenu());
        m_splashWindow->orderOut(nullptr);
    }
}

void ZGController::applicationDidUnhide(pf::Notification&)
{
    if (!m_isHiddenOnAutoLaunch)
        return;
    // Cleared before posting, so hiding and unhiding the application again does not announce the
    // launch twice.
    m_isHiddenOnAutoLaunch = false;
    pf::NotificationCenter::defaultCenter().postNotificationName(
        ZGControllerDidFinishLaunchingNotification, this);
}

void ZGController::closeTheSplashWindow(pf::Notification&)
{
    // Keeps this controller alive to the end of the method, even if closing the window drops the
    // last other reference.
    pf::Ref<ZGController> protect{*this};
    // The observer is removed first, so later exposures of the menu do not come back here.
    pf::NotificationCenter::defaultCenter().removeObserver(
        *this, pf::WindowDidExposeNotification, pf::Application::shared().mainMenu());
    // The window is moved out of the member before it is closed, so the controller no longer holds
    // it while close() runs.
    if (pf::Ref<pf::Window> splash = std::move(m_splashWindow))
        splash->close();
    // The banner is shown only here: let the image registry forget it, so that its memory goes.
    if (pf::Ref<pf::Image> banner = pf::Image::named("ZeltworksBanner"))
        banner->setName("");
}

// Terminating

bool ZGController::applicationShouldTerminate(pf::Application&)
{
    pf::Ref<ZGController> protect{*this};
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotificationName(ZGControllerMightTerminateNotification, this);
    // A power-off overrides a refusal, but shouldTerminate() is still asked first. Observers of
    // the first notification may thus see no second one.
    if (!shouldTerminate() && !isPoweringDown())
        return false;
    center.postNotificationName(ZGControllerWillTerminateNotification, this);
    return true;
}

void ZGController::workspaceWillPowerOff(pf::Notification&)
{
    // Set before applicationShouldTerminate() is called below, so that a refusal does not stop the
    // final notification.
    m_isPoweringDown = true;
    // The first extension is requested at once, since the timer set up next fires only after most
    // of the delay has passed.
    getMoreTime(nullptr);
    setDeathDelay(PowerOffDelay);
    pf::Application& application = pf::Application::shared();
    application.activateIgnoringOtherApps(true);
    applicationShouldTerminate(application);
}

int ZGController::getMoreTime(pf::Object*)
{
    return pf::Workspace::shared().extendPowerOffBy(PowerOffDelay);
}

void ZGController::setDeathDelay(int milliseconds)
{
    // An earlier timer has to be stopped, or both would go on requesting time.
    if (m_deathTimer)
        m_deathTimer->invalidate();
    // The controller holds the timer, so a strong reference in the timer's function would keep
    // both alive in a cycle.
    pf::Weak<ZGController> self{this};
    // The timer fires half a second early, so the request is made before the time runs out: 30000
    // gives 29.5 seconds. The delay must exceed 500 for a positive interval.
    m_deathTimer = pf::Timer::make((milliseconds - 500) / 1000.0, true, [self](pf::Timer&) {
        if (ZGController* controller = self.get())
            controller->getMoreTime(nullptr);
    });
    pf::RunLoop& runLoop = pf::RunLoop::current();
    // Added to all three modes so that the timer also fires while a modal panel is open or the
    // mouse is being tracked.
    for (pf::RunLoopMode mode :
        {pf::RunLoopMode::Default, pf::RunLoopMode::ModalPanel, pf::RunLoopMode::EventTracking})
        runLoop.addTimer(*m_deathTimer, mode);
}
