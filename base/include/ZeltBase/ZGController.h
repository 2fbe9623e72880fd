#pragma once

#include <optional>
#include <pf/Application.h>
#include <pf/Responder.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>

namespace pf {
class Notification;
class Timer;
class Window;
class Workspace;
} // namespace pf

// Posted on the default centre with the controller as object: launching has finished (for an
// application hidden on automatic launch, when it is first unhidden), termination was asked for, and
// termination goes ahead.
inline constexpr std::string_view ZGControllerDidFinishLaunchingNotification
    = "ZGControllerDidFinishLaunchingNotification";
inline constexpr std::string_view ZGControllerMightTerminateNotification
    = "ZGControllerMightTerminateNotification";
inline constexpr std::string_view ZGControllerWillTerminateNotification
    = "ZGControllerWillTerminateNotification";

// The base of the host application's delegate: the launching and terminating every application of
// the system shares. It hides an automatically launched application when asked to, shows a splash
// window while launching, announces the end of launching and both stages of termination, and keeps
// the application alive to save its work while the workspace powers off. Its defaults are
// "HideOnAutoLaunch" ("NO") and "Advertise" ("YES").
class ZGController : public pf::Responder, public pf::ApplicationDelegate {
public:
    static pf::Ref<ZGController> make();

    PF_CLASS();

    // Registers the defaults in the registration domain; done once, when the class is first used
    // (defined, or its first controller made).
    static void initialize();
    // The application's delegate, which is the shared instance of this class and its subclasses.
    static ZGController* instance();

    static bool hideOnAutoLaunch();
    static void setHideOnAutoLaunch(bool);
    static bool showSplashWindow();
    static void setShowSplashWindow(bool);

    const std::string& releaseInfo() const { return m_releaseInfo; }
    void setReleaseInfo(std::string info) { m_releaseInfo = std::move(info); }
    bool isHiddenOnAutoLaunch() const { return m_isHiddenOnAutoLaunch; }
    bool isPoweringDown() const { return m_isPoweringDown; }

    pf::Window* splashWindow() const { return m_splashWindow.get(); }
    void setSplashWindow(pf::Window*);

    // "~/.AppInfo/<process name>", made when missing; nothing when it cannot be made. A directory
    // found gone is made again at the next request.
    std::optional<std::string> infoDirectoryPath();

    // Asked once per termination request; subclasses ask the user.
    virtual bool shouldTerminate() { return true; }

    void applicationWillFinishLaunching(pf::Notification&) override;
    void applicationDidFinishLaunching(pf::Notification&) override;
    void applicationDidUnhide(pf::Notification&) override;
    // Announces the request, asks shouldTerminate, and grants it anyway while the workspace powers off.
    bool applicationShouldTerminate(pf::Application&) override;

    void workspaceWillPowerOff(pf::Notification&);
    void closeTheSplashWindow(pf::Notification&);
    // Asks the workspace for 30 more seconds; answers the workspace's answer.
    int getMoreTime(pf::Object* sender);
    // Asks for more time again every (delay − 500) milliseconds, in every run-loop mode, until the
    // process ends.
    void setDeathDelay(int milliseconds);

    ~ZGController() override;

protected:
    ZGController();

    // What launching asks; by default the class's settings. Subclasses override them to decide otherwise.
    virtual bool hidesOnAutoLaunch() const { return hideOnAutoLaunch(); }
    virtual bool showsSplashWindow() const { return showSplashWindow(); }

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<pf::Window> m_splashWindow;
    bool m_isPoweringDown{false};
    bool m_isHiddenOnAutoLaunch{false};
    std::string m_releaseInfo{"0.1"};
    std::optional<std::string> m_infoDirectoryPath;
    pf::Ref<pf::Timer> m_deathTimer;
    pf::Weak<pf::Workspace> m_observedWorkspace;
};
