/*
 * Checks that an atomic write flushes the new file, renames it into place and then flushes the
 * directory. The program defines its own fsync and rename, which note each call in a journal while
 * one is set and then pass it on to the real function.
 */
#include <cstdio>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <pf/PropertyList.h>
#include <string>
#include <testsupport/ScratchDirectory.h>
#include <unistd.h>
#include <vector>

// The calls an atomic write makes to put its file on the disk, recorded while a test listens.
namespace {
// Null means that nobody is listening and calls are only passed on.
std::vector<std::string>* syncJournal = nullptr;

std::string pathOfDescriptor(int fd)
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length < 0 ? "?" : std::string(path, static_cast<std::size_t>(length));
}

template <class Function> Function* next(const char* name)
{
    // RTLD_NEXT finds the definition after this program's own; an ordinary lookup would lead back
    // to the wrapper.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fsync(int fd)
{
    if (syncJournal)
        syncJournal->push_back("fsync " + pathOfDescriptor(fd));
    static auto* real = next<int(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (syncJournal)
        syncJournal->push_back(std::string("rename ") + from + " " + to);
    static auto* real = next<int(const char*, const char*) noexcept>("rename");
    return real(from, to);
}

namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(DurableWrite, AnAtomicWriteFlushesTheFileBeforeTheRenameAndTheDirectoryAfter)
{
    ScratchDirectory scratch;
    char resolved[PATH_MAX];
    // The journal holds resolved paths from /proc, so the expected ones must be resolved too.
    ASSERT_TRUE(realpath(scratch.path().c_str(), resolved));
    std::string target = std::string(resolved) + "/Document.dictionary";

    std::vector<std::string> journal;
    syncJournal = &journal;
    bool written = pf::writeTextFile(target, "{ a = b; }", true);
    // Cleared before the assertions, which may leave the test while the journal is local.
    syncJournal = nullptr;

    ASSERT_TRUE(written);
    ASSERT_EQ(journal.size(), 3u) << testing::PrintToString(journal);
    // Skips the six characters of "fsync ".
    std::string temporary = journal[0].substr(6);
    EXPECT_THAT(temporary, StartsWith(std::string(resolved) + "/.Document.dictionary."));
    EXPECT_THAT(journal,
        ElementsAre(
            "fsync " + temporary, "rename " + temporary + " " + target, "fsync " + std::string(resolved)));
}

} // namespace
