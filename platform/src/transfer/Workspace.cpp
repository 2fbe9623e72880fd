#include <cstdlib>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <pf/WindowServer.h>
#include <pf/Workspace.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace pf {

namespace {

Ref<Workspace>& sharedWorkspace()
{
    static Ref<Workspace> workspace;
    return workspace;
}

// A display is there when the session has one and windows go to it rather than to the headless
// server, so that tests never open files on the desktop they run on.
bool displayIsThere()
{
    bool session = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    return session && !dynamic_cast<HeadlessWindowServer*>(&WindowServer::shared());
}

// Children started without waiting; reaped once they have ended.
std::vector<pid_t>& children()
{
    static std::vector<pid_t> started;
    return started;
}

void reapChildren()
{
    auto& started = children();
    std::erase_if(started, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

} // namespace

Workspace::Workspace(bool acting)
    : m_acting(acting)
{
}

Workspace::~Workspace() = default;

Workspace& Workspace::shared()
{
    Ref<Workspace>& workspace = sharedWorkspace();
    if (!workspace)
        workspace = make(displayIsThere());
    return *workspace;
}

Ref<Workspace> Workspace::setShared(Ref<Workspace> workspace)
{
    return std::exchange(sharedWorkspace(), workspace ? std::move(workspace) : make(displayIsThere()));
}

Ref<Workspace> Workspace::make(bool acting)
{
    return pf::make<Workspace>(acting);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(Workspace, Object);

bool Workspace::spawn(const std::vector<std::string>& arguments)
{
    reapChildren();
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    children().push_back(child);
    return true;
}

bool Workspace::openFile(const std::string& path)
{
    if (!FileManager::fileExists(path))
        return false;
    if (m_acting && !spawn({m_openCommand, path}))
        return false;
    m_opened.push_back(path);
    return true;
}

bool Workspace::launchApplication(const std::string& name)
{
    if (name.empty())
        return false;
    if (m_acting && !spawn({name}))
        return false;
    m_launched.push_back(name);
    return true;
}

int Workspace::extendPowerOffBy(int milliseconds)
{
    m_extensions.push_back(milliseconds);
    return milliseconds;
}

void Workspace::noteWillPowerOff()
{
    Ref<Workspace> protect{*this};
    m_poweringOff = true;
    m_center.postNotificationName(WorkspaceWillPowerOffNotification, this);
}

} // namespace pf
