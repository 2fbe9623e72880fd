#pragma once

#include <cerrno>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Another person on the machine, who shares a folder with the one the test plays: a user with no
// name and no group of the test's. Only the superuser can act as them.
constexpr unsigned OtherUserId = 65533;

// Runs the steps in a process of the other user, which may use what the test holds open (a folder a
// shell of theirs has as its working folder); answers whether it could become the user and the steps
// answered true.
inline bool asOtherUser(const std::function<bool()>& steps)
{
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(OtherUserId, OtherUserId, OtherUserId) != 0
            || ::setresuid(OtherUserId, OtherUserId, OtherUserId) != 0)
            ::_exit(2);
        ::_exit(steps() ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
