/*
 * Checks a lock that is represented by a file at a path, between processes and between two lock
 * objects of one process. A forked child takes the lock and ends without unlocking, which leaves a
 * stale lock to be refused, examined and broken. Each ordinary test works in a scratch directory
 * of its own.
 */
#include <ZeltBase/ZGDistributedLock.h>
#include <cmath>
#include <gtest/gtest.h>
#include <pf/Date.h>
#include <pf/Exception.h>
#include <pf/ProcessInfo.h>
#include <sys/wait.h>
#include <testsupport/ScratchDirectory.h>
#include <unistd.h>

namespace {

// Takes the lock in a child process, which ends without unlocking; answers whether it took it.
bool lockInAnotherProcess(const std::string& path)
{
    pid_t child = ::fork();
    if (child == 0) {
        bool taken = false;
        // An exception must not leave the child, which would then go on running the tests as a
        // second copy of the runner.
        try {
            taken = ZGDistributedLock::lockWithPath(path)->tryLock();
        } catch (...) {
        }
        ::_exit(taken ? 0 : 1);
    }
    int status = 0;
    // True only if the child was started, ended normally and reported success, so a failed fork
    // also reads as not taken.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

TEST(DistributedLock, IsSharedByProcesses)
{
    ScratchDirectory scratch;
    std::string path = scratch / "document.lock";
    auto lock = ZGDistributedLock::lockWithPath(path);
    // A lock nobody holds has neither date nor owner.
    EXPECT_FALSE(lock->lockDate());
    EXPECT_EQ(lock->lockOwner(), std::nullopt);

    ASSERT_TRUE(lockInAnotherProcess(path));
    EXPECT_FALSE(lock->tryLock());
    EXPECT_FALSE(lockInAnotherProcess(path));
    ASSERT_TRUE(lock->lockDate());
    // The child took the lock just now, and a minute leaves room for a slow machine.
    EXPECT_LT(std::abs(lock->lockDate()->timeIntervalSinceNow()), 60);
    // The child runs as the same user, so the owner is the current user's name.
    EXPECT_EQ(lock->lockOwner(), pf::userName());

    // The holder ended without unlocking: the lock is stale, and breaking it frees it.
    lock->breakLock();
    EXPECT_FALSE(lock->lockDate());
    EXPECT_TRUE(lock->tryLock());
    EXPECT_FALSE(lockInAnotherProcess(path));
    lock->unlock();
    EXPECT_TRUE(lockInAnotherProcess(path));
}

TEST(DistributedLock, OneProcessTwoLocks)
{
    ScratchDirectory scratch;
    auto first = ZGDistributedLock::lockWithPath(scratch / "lock");
    auto second = ZGDistributedLock::lockWithPath(scratch / "lock");
    EXPECT_TRUE(first->tryLock());
    // The two objects share only the path. The lock keeps them apart even within one process.
    EXPECT_FALSE(second->tryLock());
    first->unlock();
    EXPECT_TRUE(second->tryLock());
    second->unlock();
}

TEST(DistributedLock, BreakingNothingDoesNothing)
{
    ScratchDirectory scratch;
    auto lock = ZGDistributedLock::lockWithPath(scratch / "lock");
    lock->breakLock();
    EXPECT_TRUE(lock->tryLock());
    lock->unlock();
}

TEST(DistributedLock, ALockFileThatCannotBeRemovedRaises)
{
    // Nobody, the superuser included, may remove a file of the process file system.
    auto lock = ZGDistributedLock::lockWithPath("/proc/self/status");
    try {
        // The file exists but cannot be removed, so this is not the harmless case of breaking a
        // lock nobody holds.
        lock->breakLock();
        FAIL() << "breaking must raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::GenericException);
        EXPECT_EQ(e.reason(), "An error occured when breaking lock on lockfile:/proc/self/status.");
    }
}

} // namespace
