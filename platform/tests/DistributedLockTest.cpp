#include <gtest/gtest.h>
#include <pf/DistributedLock.h>
#include <pf/Exception.h>
#include <sys/wait.h>
#include <testsupport/ScratchDirectory.h>
#include <unistd.h>

namespace {

// Runs the body in a child process and answers its exit status.
template <class Body> int inChild(Body body)
{
    pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DistributedLock, OneHolderAtATimeAcrossProcesses)
{
    ScratchDirectory scratch;
    pf::DistributedLock lock(scratch / "lock");
    EXPECT_EQ(lock.lockDate(), nullptr);
    ASSERT_TRUE(lock.tryLock());
    EXPECT_FALSE(lock.tryLock());
    ASSERT_TRUE(lock.lockDate());
    EXPECT_NEAR(lock.lockDate()->timeIntervalSinceNow(), 0, 60);

    EXPECT_EQ(inChild([&] { return pf::DistributedLock(scratch / "lock").tryLock() ? 1 : 0; }), 0);
    lock.unlock();
    EXPECT_EQ(lock.lockDate(), nullptr);
    EXPECT_EQ(inChild([&] { return pf::DistributedLock(scratch / "lock").tryLock() ? 1 : 0; }), 1)
        << "the child takes the free lock and keeps it when it ends";
    EXPECT_FALSE(lock.tryLock());
    EXPECT_THROW(lock.unlock(), pf::Exception) << "this lock does not hold it";

    lock.breakLock();
    EXPECT_TRUE(lock.tryLock());
    pf::DistributedLock other(scratch / "lock");
    other.breakLock();
    ASSERT_TRUE(other.tryLock());
    EXPECT_THROW(lock.unlock(), pf::Exception) << "broken and taken by another";
    other.unlock();

    // A lock another kind of program left as a directory with contents is broken whole.
    ASSERT_TRUE(pf::FileManager::createDirectory(scratch / "lock"));
    ASSERT_TRUE(pf::FileManager::createFile(scratch / "lock/owner", "someone"));
    other.breakLock();
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "lock"));
    other.breakLock();
}

TEST(DistributedLock, FileSystemErrorsRaise)
{
    ScratchDirectory scratch;
    pf::DistributedLock lock(scratch / "missing/lock");
    EXPECT_THROW(lock.tryLock(), pf::Exception);
    EXPECT_THROW(pf::DistributedLock(""), pf::Exception);
}

} // namespace
