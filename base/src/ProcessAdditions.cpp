/*
 * Runs a child program while keeping the run loop turning, probes process ids, and looks up
 * localized strings and the system version text. The child's exit status shares the int result
 * with the special values INT_MIN, INT_MAX and -1.
 */
#include <ZeltBase/ProcessAdditions.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <pf/Bundle.h>
#include <pf/RunLoop.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int forkAndExecWithArgs(const std::vector<std::string>& arguments, double timeout, int* pid)
{
    if (arguments.empty())
        return 0;
    // Built before the fork: the child may only exec or leave.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // These pointers borrow the caller's strings, which must stay unchanged until the exec.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers inherited from the parent. A failed exec
        // therefore looks like a program that exited with 1.
        _exit(1);
    }
    if (pid)
        *pid = child > 0 ? child : 0;
    if (child < 0)
        return INT_MIN;

    double remaining = timeout;
    for (;;) {
        int status = 0;
        pid_t ended;
        do
            ended = wait4(child, &status, WNOHANG, nullptr);
        while (ended < 0 && errno == EINTR);
        if (ended < 0)
            return -1;
        // A child ended by a signal has no exit status and answers -1, like a failed wait.
        if (ended == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // A timeout of 2 checks the child three times, with a one-second run loop turn between
        // checks, and then answers INT_MAX while the child keeps running.
        if (remaining == 0)
            return INT_MAX;
        remaining -= 1;
        pf::RunLoop::current().runFor(1.0);
    }
}

bool isPIDValid(int pid)
{
    // Signal 0 delivers nothing and only checks that the process can be signalled. Zero and
    // negative ids address process groups, so they are refused first.
    return pid > 0 && kill(pid, 0) == 0;
}

std::string zeltLocalizedStringForKey(
    const pf::Bundle& bundle, std::string_view key, std::string_view value, std::string_view table)
{
    std::string found = bundle.localizedStringForKey(key, value, table);
    // A result equal to the key is taken to mean that no translation exists.
    return found == key ? std::string(value) : found;
}

std::string openstepVersion()
{
    std::string path = pf::Bundle::main().localizedStringForKey("/usr/lib/NextStep/software_version");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
