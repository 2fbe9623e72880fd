#include <csignal>
#include <gtest/gtest.h>
#include <pf/DistributedLock.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <sys/stat.h>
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

// A lock held by the process makes no file and goes with its holder, also one that was killed. It
// is on the folder the path names when it is taken: a folder put in the place of a locked one is
// free, and a lock waiting for the path takes that one.
TEST(DistributedLock, ALockHeldByTheProcessGoesWithItsHolder)
{
    using Kind = pf::DistributedLock::Kind;
    ScratchDirectory scratch;
    const std::string folder = scratch / "a.note";
    ASSERT_TRUE(pf::FileManager::createDirectory(folder));
    pf::DistributedLock lock(folder, Kind::HeldByProcess);
    EXPECT_EQ(lock.lockDate(), nullptr);
    ASSERT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.lockDate());
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(pf::DistributedLock(folder, Kind::HeldByProcess).lockWithin(std::chrono::milliseconds(20)));
    EXPECT_EQ(inChild([&] { return pf::DistributedLock(folder, Kind::HeldByProcess).tryLock() ? 1 : 0; }), 0);
    EXPECT_THROW(lock.breakLock(), pf::Exception);
    lock.unlock();
    EXPECT_THROW(lock.unlock(), pf::Exception);
    EXPECT_EQ(pf::FileManager::directoryContents(scratch.path()), std::vector<std::string>{"a.note"});

    int taken[2];
    ASSERT_EQ(pipe(taken), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        pf::DistributedLock held(folder, Kind::HeldByProcess);
        char byte = held.tryLock() ? '1' : '0';
        (void)!write(taken[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(taken[0], &byte, 1), 1);
    EXPECT_EQ(byte, '1');
    EXPECT_FALSE(lock.tryLock());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(lock.tryLock()) << "the killed holder's lock went with it";

    // The locked folder goes aside and another takes its path; one waiting in another process for
    // the path takes the new folder's lock once its holder lets go. The waiter is started first: a
    // process made while a lock is held shares it.
    ASSERT_EQ(rename(folder.c_str(), (scratch / "aside").c_str()), 0);
    ASSERT_TRUE(pf::FileManager::createDirectory(folder));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t waiter = fork();
    ASSERT_GE(waiter, 0);
    if (waiter == 0) {
        pf::DistributedLock waiting(folder, Kind::HeldByProcess);
        char signal = 0;
        char found = read(go[0], &signal, 1) == 1 && !waiting.tryLock() ? '0' : '1';
        (void)!write(taken[1], &found, 1);
        _exit(waiting.lockWithin(std::chrono::minutes(1)) ? 0 : 1);
    }
    pf::DistributedLock other(folder, Kind::HeldByProcess);
    ASSERT_TRUE(other.tryLock());
    ASSERT_EQ(write(go[1], "1", 1), 1);
    ASSERT_EQ(read(taken[0], &byte, 1), 1);
    EXPECT_EQ(byte, '0') << "the waiter found the lock held";
    other.unlock();
    int status = 0;
    ASSERT_EQ(waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int end : {taken[0], taken[1], go[0], go[1]})
        close(end);
}

TEST(DistributedLock, FileSystemErrorsRaise)
{
    ScratchDirectory scratch;
    pf::DistributedLock lock(scratch / "missing/lock");
    EXPECT_THROW(lock.tryLock(), pf::Exception);
    EXPECT_THROW(pf::DistributedLock(""), pf::Exception);
    // Held by the process: a named pipe at the path, which is never waited on. Nothing there is no
    // lock to take yet.
    using Kind = pf::DistributedLock::Kind;
    EXPECT_FALSE(pf::DistributedLock(scratch / "missing", Kind::HeldByProcess).tryLock());
    ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
    EXPECT_THROW(pf::DistributedLock(scratch / "pipe", Kind::HeldByProcess).tryLock(), pf::Exception);
}

} // namespace
