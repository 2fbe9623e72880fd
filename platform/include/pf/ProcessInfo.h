#pragma once

#include <map>
#include <string>
#include <vector>

namespace pf {

// What the running process knows about itself. There is one, made on first use.
class ProcessInfo {
public:
    static ProcessInfo& current();

    ProcessInfo(const ProcessInfo&) = delete;
    ProcessInfo& operator=(const ProcessInfo&) = delete;

    // The last path component of the program's first argument. Hosts and tests may rename the
    // process; the name keys the application's defaults domain and its information directory.
    const std::string& processName() const { return m_processName; }
    void setProcessName(std::string name);
    int processIdentifier() const;
    // The program's arguments, its own path first, as the process was started with them.
    const std::vector<std::string>& arguments() const { return m_arguments; }
    // The environment as it is now, so that changes made by the process itself show.
    std::map<std::string, std::string> environment() const;
    std::string hostName() const;

private:
    ProcessInfo();

    std::vector<std::string> m_arguments;
    std::string m_processName;
};

// The login name of the user running the process: the password entry's name, else $USER, else the
// decimal user id.
std::string userName();
// The user's full name: the password entry's comment field up to its first comma; "" when unknown.
std::string fullUserName();
// $HOME when set, else the password entry's home directory, else "/".
std::string homeDirectory();

} // namespace pf
