/*
 * Answers questions about the running process, its host and its user, drawing on the kernel, the
 * environment and the password database. The arguments and the process name are worked out once,
 * when current() first builds the shared object; the identifier, environment and host name are
 * asked for afresh at each call. The free functions at the end keep no state, and userName() and
 * homeDirectory() fall through several sources so that they need not answer with an empty string.
 */
#include "SystemUsers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pf/ProcessInfo.h>
#include <unistd.h>

extern char** environ;

namespace pf {

namespace {

// The kernel keeps the arguments as NUL-terminated strings one after the other.
std::vector<std::string> startArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    if (!file.bad()) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\0', start);
            if (end == std::string::npos)
                end = text.size();
            // Empty arguments are kept, so a, NUL, NUL, b, NUL gives three. A last argument
            // without its NUL still counts.
            arguments.emplace_back(text, start, end - start);
            start = end + 1;
        }
    }
    // The constructor takes front() of this answer, so it must hold at least one entry.
    if (arguments.empty())
        arguments.emplace_back(program_invocation_name);
    return arguments;
}

std::string lastComponent(std::string path)
{
    // "/usr/bin/app/" gives "app", while a lone "/" stays as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

} // namespace

ProcessInfo& ProcessInfo::current()
{
    // Never destroyed: code that runs at exit may still ask.
    static ProcessInfo* info = new ProcessInfo;
    return *info;
}

ProcessInfo::ProcessInfo()
    : m_arguments(startArguments())
    , m_processName(lastComponent(m_arguments.front()))
{
}

void ProcessInfo::setProcessName(std::string name)
{
    m_processName = std::move(name);
}

int ProcessInfo::processIdentifier() const
{
    return static_cast<int>(getpid());
}

std::map<std::string, std::string> ProcessInfo::environment() const
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The split is at the first '=', so A=b=c gives A the value b=c. When a name comes twice,
        // emplace keeps the first value.
        variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

std::string ProcessInfo::hostName() const
{
    std::string name(HOST_NAME_MAX + 1, '\0');
    if (gethostname(name.data(), name.size()) != 0)
        return "localhost";
    // A name that fills the buffer may come without a NUL, and then the whole buffer is the name.
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
}

std::string userName()
{
    if (auto entry = detail::passwordEntry(getuid()); entry && !entry->name.empty())
        return entry->name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    return std::to_string(getuid());
}

std::string fullUserName()
{
    auto entry = detail::passwordEntry(getuid());
    if (!entry)
        return {};
    return entry->comment.substr(0, entry->comment.find(','));
}

std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (auto entry = detail::passwordEntry(getuid()); entry && !entry->home.empty())
        return entry->home;
    return "/";
}

} // namespace pf
