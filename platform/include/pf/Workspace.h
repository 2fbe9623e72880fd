#pragma once

#include <memory>
#include <pf/NotificationCenter.h>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Image;

// Posted on the workspace's notification centre when the session is about to end and the machine to
// power off.
inline constexpr std::string_view WorkspaceWillPowerOffNotification = "NSWorkspaceWillPowerOffNotification";

// The desktop around the application: opening files with the applications that handle them,
// launching applications, the icons of files, and news of the session, on a notification centre of
// its own.
//
// With a display (the session has one and windows go to a window server other than the headless
// one), files open through the desktop's opener ("xdg-open") and applications are started by name;
// without one (headless runs), requests are only recorded, so tests can read them.
class Workspace final : public Object {
public:
    static Workspace& shared();
    // Installs a workspace (null: a new one as the environment suggests) and answers the one it replaces.
    static Ref<Workspace> setShared(Ref<Workspace>);
    // Acts on requests when `acting`, else records them.
    static Ref<Workspace> make(bool acting);

    PF_CLASS();

    NotificationCenter& notificationCenter() { return m_center; }

    // Opens the file with the application that handles its type. False for a file that does not
    // exist, and when the opener cannot be started.
    bool openFile(const std::string& path);
    // Starts the application by name without waiting for it; false when it cannot be started.
    bool launchApplication(const std::string& name);
    // The program files are opened with; "xdg-open" unless changed.
    const std::string& openCommand() const { return m_openCommand; }
    void setOpenCommand(std::string command) { m_openCommand = std::move(command); }
    bool isActing() const { return m_acting; }
    // What was opened and launched (recorded whether acting or not).
    const std::vector<std::string>& openedFiles() const { return m_opened; }
    const std::vector<std::string>& launchedApplications() const { return m_launched; }

    // The icon of a file by its type: a folder, an application, an image, a sound, a text, or a
    // plain document for any other file, also one that does not exist. Icons are 48 points square and
    // shared.
    Ref<Image> iconForFile(const std::string& path);

    // Asks for more time before the power goes off; answers the milliseconds granted. Requests are
    // recorded.
    int extendPowerOffBy(int milliseconds);
    const std::vector<int>& powerOffExtensions() const { return m_extensions; }
    // The session ends: posts WorkspaceWillPowerOffNotification with the workspace as object.
    void noteWillPowerOff();
    bool isPoweringOff() const { return m_poweringOff; }

    explicit Workspace(bool acting);
    ~Workspace() override;

private:
    bool spawn(const std::vector<std::string>& arguments);

    NotificationCenter m_center;
    bool m_acting;
    std::string m_openCommand{"xdg-open"};
    std::vector<std::string> m_opened;
    std::vector<std::string> m_launched;
    std::vector<int> m_extensions;
    bool m_poweringOff{false};
};

} // namespace pf
