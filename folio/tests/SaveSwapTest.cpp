#include "FolioFixture.h"
#include "WalkSeams.h"

#include <ZeltFolio/ZDWrapperArchivist.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits.h>
#include <memory>
#include <pf/Log.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <testsupport/DeepFolder.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

// The calls that put a saved document in place, made to fail or to end the process while a test
// asks: the one-step exchange refused as by a file system without it, the n-th rename failing or
// never returning, the n-th write into a folder ending the process half-way or before its first
// byte, flushing a file or folder failing (the one whose path ends so), permissions of files that cannot be
// changed, and unnamed files refused as by a file system that makes none. Removals can be made to follow a
// user's permissions also for root: nothing goes out of a folder its owner may not write; and the removal of
// a staging folder's mark can end the process. Another program can be made to act once in the middle of a
// save: as it makes its first folder (where it stages its copy), as the save locks its staging
// folder (looking whether it is held, as an open does), or right after an exchange of names put its
// copy in place.
namespace {
bool refuseExchange = false;
int renamesLeft = -1;
bool killInsteadOfFailing = false;
int writesLeft = -1;
bool killBeforeAnyByte = false;
std::string writesInto;
std::string failingSyncOf;
bool removalsAsAUser = false;
bool killAtMarkRemoval = false;
bool refuseUnnamedFiles = false;
std::function<void()> atFirstFolder;
std::function<void()> afterExchange;
std::function<void()> asStagingIsLocked;
bool refuseChmodOfFiles = false;

bool removalRefused(const char* path)
{
    return removalsAsAUser && folderRefusesItsOwner(path);
}

template <class Function> Function* next(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// False when this call, counted down in `callsLeft`, is the one to fail (or end the process).
bool goesAhead(int& callsLeft)
{
    if (callsLeft < 0 || callsLeft-- > 0)
        return true;
    if (killInsteadOfFailing)
        _exit(0);
    errno = EIO;
    return false;
}

std::string pathOfDescriptor(int fd)
{
    char path[PATH_MAX];
    ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length < 0 ? "" : std::string(path, static_cast<std::size_t>(length));
}

// Ends the process once a staging folder's mark is removed, when asked.
void removed(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (!killAtMarkRemoval || slash == std::string::npos || path.substr(slash + 1) != "target")
        return;
    std::string folder = path.substr(0, slash);
    if (folder.substr(folder.rfind('/') + 1).starts_with(".saving"))
        _exit(0);
}

// Where a program's look at a staging folder takes its shared lock: held from the save's first try
// at its own lock until its next.
int probe = -1;
} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (refuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static auto* real = next<int(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

extern "C" int flock(int fd, int operation) noexcept
{
    static auto* real = next<int(int, int) noexcept>("flock");
    if (probe >= 0) {
        ::close(std::exchange(probe, -1));
    } else if (asStagingIsLocked && operation == (LOCK_EX | LOCK_NB)) {
        std::string path = pathOfDescriptor(fd);
        if (path.substr(path.rfind('/') + 1).starts_with(".saving")) {
            probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            real(probe, LOCK_SH | LOCK_NB);
            std::exchange(asStagingIsLocked, nullptr)();
        }
    }
    return real(fd, operation);
}

extern "C" int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags)
{
    if (refuseExchange && (flags & RENAME_EXCHANGE)) {
        errno = EINVAL;
        return -1;
    }
    if (!goesAhead(renamesLeft))
        return -1;
    static auto* real = next<int(int, const char*, int, const char*, unsigned)>("renameat2");
    int result = real(fromDirectory, from, toDirectory, to, flags);
    if (result == 0 && (flags & RENAME_EXCHANGE) && afterExchange)
        std::exchange(afterExchange, nullptr)();
    return result;
}

extern "C" int mkdir(const char* path, mode_t mode) noexcept
{
    if (atFirstFolder)
        std::exchange(atFirstFolder, nullptr)();
    static auto* real = next<int(const char*, mode_t) noexcept>("mkdir");
    return real(path, mode);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (!goesAhead(renamesLeft))
        return -1;
    static auto* real = next<int(const char*, const char*) noexcept>("rename");
    return real(from, to);
}

extern "C" int unlink(const char* path) noexcept
{
    if (removalRefused(path))
        return -1;
    static auto* real = next<int(const char*) noexcept>("unlink");
    int result = real(path);
    if (result == 0)
        removed(path);
    return result;
}

extern "C" int rmdir(const char* path) noexcept
{
    if (removalRefused(path))
        return -1;
    static auto* real = next<int(const char*) noexcept>("rmdir");
    return real(path);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t size)
{
    static auto* real = next<ssize_t(int, const void*, size_t)>("write");
    if (writesLeft >= 0 && pathOfDescriptor(fd).starts_with(writesInto) && writesLeft-- == 0) {
        if (!killBeforeAnyByte)
            real(fd, buffer, size / 2);
        _exit(0);
    }
    return real(fd, buffer, size);
}

extern "C" int chmod(const char* path, mode_t mode) noexcept
{
    struct stat status { };
    if (refuseChmodOfFiles && ::lstat(path, &status) == 0 && S_ISREG(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    static auto* real = next<int(const char*, mode_t) noexcept>("chmod");
    return real(path, mode);
}

// The walks of a save on folders' handles: the n-th call (opening, looking at, linking, making or
// removing an entry) fails, or ends the process; and the seams of WalkSeams.h.
namespace {
int walkCallsLeft = -1;

std::string pathIn(int folder, const char* name)
{
    return name[0] == '/' || folder == AT_FDCWD ? std::string(name) : pathOfDescriptor(folder) + "/" + name;
}

} // namespace

std::function<void(const std::string& folder)> walkseams::beforeOpeningFolder;
int walkseams::linksRefusedWith = 0;

extern "C" DIR* opendir(const char* path)
{
    if (walkseams::beforeOpeningFolder)
        walkseams::beforeOpeningFolder(path);
    static auto* real = next<DIR*(const char*)>("opendir");
    return real(path);
}

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if ((flags & O_DIRECTORY) && walkseams::beforeOpeningFolder)
        walkseams::beforeOpeningFolder(pathIn(folder, path));
    if (!goesAhead(walkCallsLeft))
        return -1;
    static auto* real = next<int(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

extern "C" int fstatat(int folder, const char* path, struct stat* status, int flags) noexcept
{
    if (!goesAhead(walkCallsLeft))
        return -1;
    static auto* real = next<int(int, const char*, struct stat*, int) noexcept>("fstatat");
    return real(folder, path, status, flags);
}

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept
{
    // Named only where a test asks: the system builds a deep folder's path at length.
    const bool named = removalsAsAUser || killAtMarkRemoval;
    std::string full = named ? pathIn(folder, path) : std::string();
    if (!goesAhead(walkCallsLeft) || (named && removalRefused(full.c_str())))
        return -1;
    static auto* real = next<int(int, const char*, int) noexcept>("unlinkat");
    int result = real(folder, path, flags);
    if (result == 0 && named)
        removed(full);
    return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    if (walkseams::linksRefusedWith) {
        errno = walkseams::linksRefusedWith;
        return -1;
    }
    if (!goesAhead(walkCallsLeft))
        return -1;
    static auto* real = next<int(int, const char*, int, const char*, int) noexcept>("linkat");
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int mkdirat(int folder, const char* path, mode_t mode) noexcept
{
    if (!goesAhead(walkCallsLeft))
        return -1;
    static auto* real = next<int(int, const char*, mode_t) noexcept>("mkdirat");
    return real(folder, path, mode);
}

extern "C" int symlinkat(const char* target, int folder, const char* path) noexcept
{
    if (!goesAhead(walkCallsLeft))
        return -1;
    static auto* real = next<int(const char*, int, const char*) noexcept>("symlinkat");
    return real(target, folder, path);
}

// A copy's entries are given their access through the descriptors they are opened by, for reading.
extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    struct stat status { };
    if (refuseChmodOfFiles && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EIO;
        return -1;
    }
    static auto* real = next<int(int, mode_t) noexcept>("fchmod");
    return real(fd, mode);
}

extern "C" int fsync(int fd)
{
    if (!failingSyncOf.empty() && pathOfDescriptor(fd).ends_with(failingSyncOf)) {
        errno = EIO;
        return -1;
    }
    static auto* real = next<int(int)>("fsync");
    return real(fd);
}

namespace {

class SaveSwap : public FolioTest {
protected:
    SaveSwap()
    {
        ZDDocument::setCreateBackups(false);
        note = savedNote(scratch / "a.note", "old");
    }
    ~SaveSwap() override
    {
        refuseExchange = false;
        renamesLeft = -1;
        killInsteadOfFailing = false;
        writesLeft = -1;
        killBeforeAnyByte = false;
        failingSyncOf.clear();
        removalsAsAUser = false;
        killAtMarkRemoval = false;
        refuseUnnamedFiles = false;
        atFirstFolder = nullptr;
        afterExchange = nullptr;
        asStagingIsLocked = nullptr;
        if (probe >= 0)
            ::close(std::exchange(probe, -1));
        refuseChmodOfFiles = false;
        walkCallsLeft = -1;
    }

    std::string textAtPath()
    {
        pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
        return read ? read->text : "(none)";
    }

    std::vector<std::string> entries()
    {
        std::vector<std::string> names
            = pf::FileManager::directoryContents(scratch.path()).value_or(std::vector<std::string>{});
        std::sort(names.begin(), names.end());
        return names;
    }

    // Saves a new text in a child process that the save kills at the given rename; `finished` says
    // whether the save was through before it. To this process an earlier child's save is another
    // program's: the child is asked about it, and saves anyway.
    void saveKilledAtRename(int killed, bool& finished)
    {
        note->text = pf::format("new %d", killed);
        note->becomeDirty();
        alertAnswers = {pf::AlertAlternateReturn};
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            renamesLeft = killed;
            note->save(nullptr);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 1;
    }

    // Runs the steps in a child process, which a stand-in above ends part way.
    void killedIn(const std::function<void()>& steps)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killInsteadOfFailing = true;
            steps();
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the steps ran to their end";
    }

    // A child process that holds a lock on the path, as a running save holds its staging folder's.
    static pid_t holdLock(const std::string& path)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        pid_t child = fork();
        if (child == 0) {
            ::flock(::open(path.c_str(), O_RDONLY), LOCK_EX);
            (void)!write(ready[1], "1", 1);
            pause();
            _exit(0);
        }
        char byte = 0;
        (void)!read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        return child;
    }
    static void endLock(pid_t locker)
    {
        kill(locker, SIGKILL);
        waitpid(locker, nullptr, 0);
    }

    std::set<std::string> stagingFolders()
    {
        std::set<std::string> found;
        for (const std::string& name : entries())
            if (name.starts_with(".saving"))
                found.insert(name);
        return found;
    }

    pf::Ref<NoteDocument> note;
};

TEST_F(SaveSwap, ASaveWhoseRenamesFailAtAnyStepReportsWhetherTheNewCopyIsInPlace)
{
    refuseExchange = true;
    for (int failing = 0;; ++failing) {
        std::string before = textAtPath();
        note->text = pf::format("new %d", failing);
        note->becomeDirty();
        pf::clearShownAlerts();
        renamesLeft = failing;
        bool saved = note->save(nullptr);
        bool failedOne = renamesLeft < 0;
        renamesLeft = -1;
        EXPECT_EQ(saved, pf::shownAlerts().empty()) << failing;
        EXPECT_EQ(note->isDirty(), !saved) << failing;
        EXPECT_EQ(textAtPath(), saved ? note->text : before) << failing;
        EXPECT_EQ(entries(), std::vector<std::string>{"a.note"}) << failing;
        if (!failedOne) {
            EXPECT_TRUE(saved);
            EXPECT_GE(failing, 2);
            break;
        }
    }
}

TEST_F(SaveSwap, ADocumentLeftWithoutItsPathBySaveKilledAtAnyStepIsPutBackWhenOpened)
{
    refuseExchange = true;
    killInsteadOfFailing = true;
    for (int killed = 0;; ++killed) {
        std::string before = textAtPath();
        bool finished = false;
        ASSERT_NO_FATAL_FAILURE(saveKilledAtRename(killed, finished));

        pf::LogCapture lines;
        std::string after = textAtPath();
        EXPECT_TRUE(after == before || after == note->text) << killed << ": " << after;
        EXPECT_EQ(entries(), std::vector<std::string>{"a.note"}) << killed;
        if (finished) {
            EXPECT_EQ(after, note->text);
            break;
        }
        // The gap between moving the old copy aside and the new one in is mended with a log line.
        if (killed == 1) {
            EXPECT_EQ(after, note->text);
            ASSERT_EQ(lines.lines().size(), 1u);
            EXPECT_EQ(lines.lines()[0].rfind("Restored " + scratch / "a.note" + " from ", 0), 0u)
                << lines.lines()[0];
        }
    }
}

// Another editor that still runs autosaved beside the note: a save killed at any rename, also where
// names cannot be exchanged, leaves that editor's copy where it finds it once the next open mended
// the path, its tree file the very file the editor holds locked; the save that goes through carries
// it into the new directory.
TEST_F(SaveSwap, ASaveKilledAtAnyStepLeavesTheCopyOfAnEditorThatRuns)
{
    const std::string path = scratch / "a.note";
    const std::string copy = path + "/.autoSaveWrapper.1";
    savedNote(scratch / "b.note", "B's words");
    ASSERT_TRUE(pf::FileManager::createDirectory(copy));
    for (const char* file : {"Wrapper.dictionary", "Document.dictionary"})
        ASSERT_TRUE(pf::FileManager::copyItem(scratch / "b.note" + "/" + file, copy + "/" + file));
    pf::FileManager::removeItem(scratch / "b.note");
    struct stat held { };
    ASSERT_EQ(::stat((copy + "/Wrapper.dictionary").c_str(), &held), 0);
    pid_t editor = holdLock(copy + "/Wrapper.dictionary");
    ASSERT_GT(editor, 0);
    killInsteadOfFailing = true;
    for (bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanged" : "renamed aside");
        refuseExchange = !exchange;
        for (int killed = 0;; ++killed) {
            bool finished = false;
            ASSERT_NO_FATAL_FAILURE(saveKilledAtRename(killed, finished));
            pf::LogCapture lines;
            ASSERT_TRUE(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)) << killed;
            struct stat found { };
            EXPECT_EQ(::stat((copy + "/Wrapper.dictionary").c_str(), &found), 0) << killed;
            EXPECT_TRUE(found.st_dev == held.st_dev && found.st_ino == held.st_ino) << killed;
            EXPECT_EQ(takenBack(path, ".autoSaveWrapper.1"), "B's words") << killed;
            if (finished) {
                EXPECT_EQ(textAtPath(), note->text);
                break;
            }
        }
    }
    endLock(editor);
}

// A campaign too long for one process runs in parts that the program's shards run side by side: of
// `Parts`, the part numbered p takes the steps p, p + Parts, p + 2 Parts... up to the first that goes
// through, so that together they take every step of every case.
constexpr int Parts = 4;

struct SaveSwapWalks : SaveSwap, testing::WithParamInterface<std::tuple<bool, int>> { };

// A private diagram holding a person's folder and link, and another editor's autosaved copy, saved
// with its backup and failed, or killed, at each call of the save's walks on folders' handles: the
// diagram and its backup open, each the last saved or the new one; the editor's copy is the very one
// it holds locked; the person's folder and link are as they were; nothing beside them outlives the
// next open; and no entry is open to any but its owner.
TEST_P(SaveSwapWalks, ASaveFailedOrKilledAtAnyCallOfItsWalksLosesNothingAndOpensNothing)
{
    const auto [killed, part] = GetParam();
    namespace fs = std::filesystem;
    ZDDocument::setCreateBackups(true);
    const std::string path = scratch / "a.note";
    const std::string copy = path + "/.autoSaveWrapper.1";
    savedNote(scratch / "b.note", "B's words");
    ASSERT_TRUE(pf::FileManager::createDirectory(copy));
    for (const char* file : {"Wrapper.dictionary", "Document.dictionary"})
        ASSERT_TRUE(pf::FileManager::copyItem(scratch / "b.note" + "/" + file, copy + "/" + file));
    pf::FileManager::removeItem(scratch / "b.note");
    ASSERT_TRUE(pf::FileManager::createDirectory(path + "/Drafts"));
    ASSERT_TRUE(pf::FileManager::createFile(path + "/Drafts/draft", "a draft"));
    ASSERT_TRUE(pf::FileManager::createSymbolicLink(path + "/notes", "Drafts/draft"));
    const auto everyEntry = [&] {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch.path()))
            if (!entry.is_symlink())
                found.push_back(entry.path());
        return found;
    };
    for (const fs::path& entry : everyEntry())
        ASSERT_EQ(::chmod(entry.c_str(), fs::is_directory(entry) ? 0700 : 0600), 0);
    const auto openToOthers = [&] {
        std::vector<std::string> open;
        for (const fs::path& entry : everyEntry()) {
            struct stat status { };
            if (::lstat(entry.c_str(), &status) == 0 && (status.st_mode & 077))
                open.push_back(entry.string());
        }
        return open;
    };
    struct stat held { };
    ASSERT_EQ(::stat((copy + "/Wrapper.dictionary").c_str(), &held), 0);
    pid_t editor = holdLock(copy + "/Wrapper.dictionary");
    ASSERT_GT(editor, 0);
    std::unique_ptr<pid_t, void (*)(pid_t*)> lockEnds(&editor, [](pid_t* locker) { endLock(*locker); });
    for (int failing = part;; failing += Parts) {
        std::string before = textAtPath();
        // Opened anew, so that each save makes the backup first and every call of both is counted.
        pf::Ref<NoteDocument> saving = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        ASSERT_TRUE(saving) << failing;
        saving->text = pf::format("new %d", failing);
        saving->becomeDirty();
        bool finished = false;
        if (killed) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                killInsteadOfFailing = true;
                walkCallsLeft = failing;
                saving->save(nullptr);
                _exit(1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            finished = WEXITSTATUS(status) == 1;
        } else {
            walkCallsLeft = failing;
            saving->save(nullptr);
            finished = walkCallsLeft >= 0;
            walkCallsLeft = -1;
        }
        controller->forceDocumentClose(*saving);

        pf::LogCapture lines;
        ASSERT_TRUE(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)) << failing;
        std::string after = textAtPath();
        EXPECT_TRUE(after == before || after == saving->text) << failing << ": " << after;
        std::vector<std::string> beside = entries();
        EXPECT_TRUE(beside == std::vector<std::string>{"a.note"}
            || beside == (std::vector<std::string>{"a.note", "a~.note"}))
            << failing << ": " << testing::PrintToString(beside);
        if (beside.size() == 2) {
            EXPECT_NE(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a~.note"), nullptr)
                << failing;
        }
        struct stat found { };
        EXPECT_EQ(::stat((copy + "/Wrapper.dictionary").c_str(), &found), 0) << failing;
        EXPECT_TRUE(found.st_dev == held.st_dev && found.st_ino == held.st_ino) << failing;
        EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/notes"), "a draft") << failing;
        std::error_code error;
        EXPECT_EQ(fs::read_symlink(path + "/notes", error), "Drafts/draft") << failing;
        EXPECT_EQ(openToOthers(), std::vector<std::string>{}) << failing;
        if (finished) {
            EXPECT_EQ(after, saving->text);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InParts, SaveSwapWalks, testing::Combine(testing::Bool(), testing::Range(0, Parts)),
    [](const testing::TestParamInfo<SaveSwapWalks::ParamType>& info) {
        return pf::format(
            "%s%dOf%d", std::get<0>(info.param) ? "Killed" : "Failed", std::get<1>(info.param) + 1, Parts);
    });

// A folder of the person's in the diagram deeper than any path reaches: the save, its backup, the
// removal of the old copies and the open's mend of a save killed part way walk it with a few
// descriptors, under a generous limit and a common one, and keep none.
struct DeepSave {
    rlim_t limit;
    // A backup as deep is already beside the document: the save's backup replaces it.
    bool overABackup;
};

class SaveSwapDeep : public SaveSwap, public testing::WithParamInterface<DeepSave> { };

constexpr int DeepFolderDepth = 10000;
const std::string deepestDraft = "the deepest draft";

// The diagram at the path holds "Drafts", a chain of folders that deep, the leaf at its bottom.
bool withDeepDrafts(const std::string& path, const std::string& leaf)
{
    return pf::FileManager::createDirectory(path + "/Drafts")
        && makeDeepFolder(path + "/Drafts", DeepFolderDepth, leaf);
}

TEST_P(SaveSwapDeep, AFolderOfAnyDepthIsSavedBackedUpRemovedAndMended)
{
    const auto [limit, overABackup] = GetParam();
    const std::string path = scratch / "a.note";
    const std::string backup = scratch / "a~.note";
    ZDDocument::setCreateBackups(true);
    if (overABackup) {
        ASSERT_TRUE(pf::FileManager::copyItem(path, backup));
        ASSERT_TRUE(withDeepDrafts(backup, "an older draft"));
    }
    ASSERT_TRUE(withDeepDrafts(path, deepestDraft));
    const int held = openDescriptors();
    const auto opened = [&] { return ZDDocument::documentWithContentsOfFile<NoteDocument>(path); };
    {
        DescriptorLimit limited(limit);
        // Opened anew, so that its save makes the backup.
        pf::Ref<NoteDocument> saving = opened();
        ASSERT_TRUE(saving);
        saving->text = pf::format("saved under %d", static_cast<int>(limit));
        saving->becomeDirty();
        EXPECT_TRUE(saving->save(nullptr));
        for (const pf::AlertShown& shown : pf::shownAlerts())
            ADD_FAILURE() << shown.message.substr(0, 300);
        for (const std::string& saved : {path, backup})
            EXPECT_EQ(deepLeaf(saved + "/Drafts", DeepFolderDepth), deepestDraft) << saved;
        EXPECT_EQ(entries(), (std::vector<std::string>{"a.note", "a~.note"}));

        refuseExchange = true;
        saving->becomeDirty();
        ASSERT_NO_FATAL_FAILURE(killedIn([&] {
            renamesLeft = 0;
            saving->save(nullptr);
        }));
        refuseExchange = false;
        std::set<std::string> staged = stagingFolders();
        ASSERT_EQ(staged.size(), 1u);
        EXPECT_EQ(deepLeaf(scratch / *staged.begin() + "/copy/Drafts", DeepFolderDepth), deepestDraft);
        controller->forceDocumentClose(*saving);
        EXPECT_TRUE(opened());
        EXPECT_EQ(stagingFolders(), std::set<std::string>{});
        EXPECT_TRUE(pf::FileManager::removeItem(backup));
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"a.note"});
    EXPECT_EQ(textAtPath(), pf::format("saved under %d", static_cast<int>(limit)));
    EXPECT_EQ(openDescriptors(), held);
}

INSTANTIATE_TEST_SUITE_P(Limits, SaveSwapDeep, testing::Values(DeepSave{20000, false}, DeepSave{1024, true}),
    [](const testing::TestParamInfo<DeepSave>& info) {
        return pf::format(
            "Under%d%s", static_cast<int>(info.param.limit), info.param.overABackup ? "OverABackup" : "");
    });

// Where even the few descriptors such a walk needs are not to be had, the save is refused with the
// system's reason, and nothing of it is left.
TEST_F(SaveSwap, ASaveOfAFolderOfAnyDepthWithoutTheDescriptorsItNeedsIsRefused)
{
    const std::string path = scratch / "a.note";
    ZDDocument::setCreateBackups(true);
    ASSERT_TRUE(withDeepDrafts(path, deepestDraft));
    const int held = openDescriptors();
    {
        DescriptorLimit limited(static_cast<rlim_t>(lowestFreeDescriptor() + 40));
        pf::Ref<NoteDocument> saving = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        ASSERT_TRUE(saving);
        saving->text = "not saved";
        saving->becomeDirty();
        pf::clearShownAlerts();
        EXPECT_FALSE(saving->save(nullptr));
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_TRUE(pf::shownAlerts()[0].message.ends_with(": Too many open files"))
            << pf::shownAlerts()[0].message.substr(0, 300);
        controller->forceDocumentClose(*saving);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"a.note"});
    EXPECT_EQ(textAtPath(), "old");
    EXPECT_EQ(deepLeaf(path + "/Drafts", DeepFolderDepth), deepestDraft);
    EXPECT_EQ(openDescriptors(), held);
}

// Saves of other paths killed before their staging folder was marked, and while their copy was
// being written, a save still running, and a kill between the two renames of this one: the next save
// mends the gap and removes the stale folders, but the running save's.
TEST_F(SaveSwap, TheNextSaveAlsoMendsTheGapAndRemovesStaleStagingFolders)
{
    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(scratch.path().c_str(), resolved));
    writesInto = std::string(resolved) + "/.saving";
    std::vector<pid_t> lockers;
    std::vector<std::string> folders;
    // Each staging folder that stays is locked until the next is made, as a running save locks its
    // own: a save mends what earlier ones left before it stages.
    for (const char* name : {"running.note", "at-its-mark.note", "at-its-copy.note"}) {
        pf::Ref<NoteDocument> other = savedNote(scratch / name, "other");
        other->becomeDirty();
        std::set<std::string> before = stagingFolders();
        ASSERT_NO_FATAL_FAILURE(killedIn([&] {
            writesLeft = std::string_view(name) == "at-its-mark.note" ? 0 : 1;
            other->save(nullptr);
        }));
        std::set<std::string> after = stagingFolders();
        for (const std::string& folder : before)
            after.erase(folder);
        ASSERT_EQ(after.size(), 1u) << name;
        folders.push_back(*after.begin());
        lockers.push_back(holdLock(scratch / folders.back()));
    }
    refuseExchange = true;
    note->text = "killed";
    note->becomeDirty();
    ASSERT_NO_FATAL_FAILURE(killedIn([&] {
        renamesLeft = 1;
        note->save(nullptr);
    }));
    refuseExchange = false;
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "a.note"));
    // The folders of the saves killed are left to the next save; the running one's stays locked.
    for (std::size_t i = 1; i < lockers.size(); ++i)
        endLock(lockers[i]);

    // The copy the killed save had staged, put back at the path, is another program's save of the
    // document: the save asks before it replaces it.
    note->text = "next";
    pf::LogCapture lines;
    alertAnswers = {pf::AlertAlternateReturn};
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
    EXPECT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(textAtPath(), "next");
    EXPECT_EQ(stagingFolders(), std::set<std::string>{folders[0]});
    endLock(lockers[0]);
}

// A save as over a plain file, killed at any step, leaves what it staged beside that file; the next
// open of any document in the folder takes it away.
TEST_F(SaveSwap, OpeningADocumentRemovesWhatASaveAsKilledInTheSameFolderLeft)
{
    refuseExchange = true;
    killInsteadOfFailing = true;
    ZDDocument::setCreateBackups(true);
    pf::Ref<NoteDocument> other = ZDDocument::document<NoteDocument>();
    other->text = "other";
    saveAsTo(scratch / "x.note");
    for (int killed = 0;; ++killed) {
        pf::FileManager::removeItem(scratch / "x.note");
        pf::FileManager::removeItem(scratch / "x~.note");
        ASSERT_TRUE(pf::FileManager::createFile(scratch / "x.note", "plain"));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            renamesLeft = killed;
            other->saveAs(nullptr);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 1;

        pf::LogCapture lines;
        EXPECT_EQ(textAtPath(), "old") << killed;
        std::vector<std::string> left = entries();
        EXPECT_TRUE(
            std::none_of(left.begin(), left.end(), [](const std::string& name) { return name[0] == '.'; }))
            << killed << ": " << testing::PrintToString(left);
        EXPECT_TRUE(pf::FileManager::fileExists(scratch / "x.note")) << killed;
        if (finished)
            break;
    }
}

// A save killed while it makes the backup leaves the backup's staging folders beside it; opening
// the document mends them as it mends its own, so nothing staged outlives the next open.
TEST_F(SaveSwap, OpeningAfterASaveKilledWhileBackingUpLeavesNoStagingFolders)
{
    ZDDocument::setCreateBackups(true);
    refuseExchange = true;
    killInsteadOfFailing = true;
    auto staging = [this] {
        std::vector<std::string> hidden;
        for (const std::string& name : entries())
            if (name.starts_with("."))
                hidden.push_back(name);
        return hidden;
    };
    for (int killed = 0;; ++killed) {
        bool finished = false;
        ASSERT_NO_FATAL_FAILURE(saveKilledAtRename(killed, finished));
        // The first rename puts the whole backup copy in place.
        if (killed == 0) {
            std::vector<std::string> left = staging();
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].rfind(".saving", 0), 0u) << left[0];
            std::vector<std::string> held
                = pf::FileManager::directoryContents(scratch / left[0]).value_or(std::vector<std::string>{});
            std::sort(held.begin(), held.end());
            EXPECT_EQ(held, (std::vector<std::string>{"copy", "target"}));
        }

        pf::LogCapture lines;
        EXPECT_NE(textAtPath(), "(none)") << killed;
        EXPECT_EQ(staging(), std::vector<std::string>{}) << killed;
        if (finished)
            break;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.note", "a~.note"}));
}

// Another program gives the note's file other bytes of the same size while a save runs: as the save
// makes the folder it stages its copy in, or right after its copy took the path. The person is
// asked before that program's work is replaced: by this save, or by the next.
TEST_F(SaveSwap, AnotherProgramsChangeWhileASaveRunsIsAskedAbout)
{
    const struct {
        const char* what;
        std::function<void()>* when;
        const char* theirs;
    } cases[] = {{"as the save stages its copy", &atFirstFolder, "MINE, first"},
        {"right after the save's copy took the path", &afterExchange, "MINE, second"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch / pf::format("case%d.note", ++n);
        pf::Ref<NoteDocument> mine = savedNote(path, "mine, first");
        const auto textAt = [&] { return ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text; };
        // Written in place, as that program's own save might: the same file, the same size, and the
        // same time, as on a file system whose clock is coarse.
        *c.when = [file = path + "/Document.dictionary"] {
            struct stat status { };
            ASSERT_EQ(::stat(file.c_str(), &status), 0);
            std::string bytes = pf::FileManager::contentsOfFile(file).value_or("");
            std::size_t at = bytes.find("mine");
            ASSERT_NE(at, std::string::npos) << bytes;
            std::ofstream(file, std::ios::trunc) << bytes.replace(at, 4, "MINE");
            const struct timespec times[2] = {status.st_atim, status.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        };
        mine->text = "mine, second";
        mine->becomeDirty();
        alertAnswers = {pf::AlertOtherReturn};
        pf::clearShownAlerts();
        bool stood = c.when == &afterExchange;
        EXPECT_EQ(mine->save(nullptr), stood);
        EXPECT_FALSE(*c.when) << "the other program did not act";
        if (stood) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{});
            mine->becomeDirty();
            EXPECT_FALSE(mine->save(nullptr));
        }
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
        EXPECT_TRUE(mine->isDirty());
        EXPECT_EQ(textAt(), c.theirs);
        controller->forceDocumentClose(*mine);
    }
}

// A save whose staged copy the system cannot flush to the disk is refused with the system's reason,
// and the saved copy stays as it was.
TEST_F(SaveSwap, ASaveWhoseCopyCannotBeFlushedSaysWhy)
{
    failingSyncOf = "/copy/Document.dictionary";
    note->text = "new";
    note->becomeDirty();
    EXPECT_FALSE(note->save(nullptr));
    failingSyncOf.clear();
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].message,
        pf::format("Failed to save \"a.note\" because:\nCannot Save - Cannot write to file at path:%s: %s",
            scratch / "a.note", std::strerror(EIO)));
    EXPECT_EQ(textAtPath(), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.note"});
}

// Once the new copy has taken the path, the save stands: the folder that could not be flushed
// after the swap is the save's warning, and the document is what its path holds.
TEST_F(SaveSwap, AFailedFlushOfTheFolderAfterTheSwapIsAWarningOfASaveThatStands)
{
    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(scratch.path().c_str(), resolved));
    failingSyncOf = resolved;
    NotificationLog log({std::string(ZDDocumentDidSaveNotification)});
    note->text = "new";
    note->becomeDirty();
    EXPECT_TRUE(note->save(nullptr));
    failingSyncOf.clear();
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Save"});
    EXPECT_EQ(pf::shownAlerts()[0].message.rfind("\"a.note\" was saved, but:\nThe folder that holds ", 0), 0u)
        << pf::shownAlerts()[0].message;
    EXPECT_FALSE(note->isDirty());
    EXPECT_EQ(log.entries, std::vector<std::string>{std::string(ZDDocumentDidSaveNotification)});
    EXPECT_EQ(textAtPath(), "new");

    // The next save has nothing to warn of.
    pf::clearShownAlerts();
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_TRUE(pf::shownAlerts().empty());
}

// A copy that cannot take the document's permissions would open a private document to others: the
// save fails and the saved copy stays as it was.
TEST_F(SaveSwap, ASaveWhoseCopyCannotTakeThePermissionsFailsAndKeepsTheSavedCopy)
{
    const std::string path = scratch / "a.note";
    for (const std::string& file : {path + "/Document.dictionary", path + "/Wrapper.dictionary"})
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
    note->text = "new";
    note->becomeDirty();
    refuseChmodOfFiles = true;
    EXPECT_FALSE(note->save(nullptr));
    refuseChmodOfFiles = false;
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
    EXPECT_NE(pf::shownAlerts()[0].message.find("the permissions of " + path + " could not be kept"),
        std::string::npos)
        << pf::shownAlerts()[0].message;
    EXPECT_EQ(textAtPath(), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.note"});
    struct stat status { };
    ASSERT_EQ(::stat((path + "/Document.dictionary").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(SaveSwap, AFailedSaveNamesTheDocumentsOwnFile)
{
    note->text = "new";
    note->failArchiving = true;
    EXPECT_FALSE(note->save(nullptr));
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    const std::string& message = pf::shownAlerts()[0].message;
    EXPECT_NE(message.find(scratch / "a.note/Document.dictionary"), std::string::npos) << message;
    EXPECT_EQ(message.find(".saving"), std::string::npos) << message;
}

// A name as long as the file system takes is saved, and so is one whose staging name of earlier
// versions was too long. A save killed in its swap is mended at the next open, as for any name. The
// backup's name is one byte longer: where that is too long, the save that would make it says why
// it cannot.
TEST_F(SaveSwap, EveryNameTheFileSystemTakesIsSaved)
{
    ZDDocument::setCreateBackups(true);
    for (std::size_t length : {245u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 5, 'n') + ".note";
        const std::string path = scratch / name;
        const std::string backup = std::string(length - 5, 'n') + "~.note";
        const bool backedUp = backup.size() <= 255;
        pf::clearShownAlerts();
        pf::Ref<NoteDocument> made = ZDDocument::document<NoteDocument>();
        made->text = "first";
        saveAsTo(path);
        EXPECT_TRUE(made->saveAs(nullptr));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{});
        controller->forceDocumentClose(*made);

        pf::Ref<NoteDocument> opened = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->text, "first");
        opened->text = "second";
        opened->becomeDirty();
        if (backedUp) {
            EXPECT_TRUE(opened->save(nullptr));
            EXPECT_EQ(alertTitles(), std::vector<std::string>{});
            EXPECT_TRUE(pf::FileManager::fileExists(scratch / backup));
        } else {
            EXPECT_FALSE(opened->save(nullptr));
            ASSERT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
            EXPECT_NE(pf::shownAlerts()[0].message.find(
                          "the backup's name, " + scratch / backup + ", is longer than the folder takes"),
                std::string::npos)
                << pf::shownAlerts()[0].message;
            ZDDocument::setCreateBackups(false);
            pf::clearShownAlerts();
            EXPECT_TRUE(opened->save(nullptr));
            EXPECT_EQ(alertTitles(), std::vector<std::string>{});
        }

        // Killed between moving the old copy aside and the new one in.
        refuseExchange = true;
        opened->text = "third";
        opened->becomeDirty();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            renamesLeft = 1;
            killInsteadOfFailing = true;
            opened->save(nullptr);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was not killed";
        EXPECT_FALSE(pf::FileManager::fileExists(path));
        refuseExchange = false;
        pf::LogCapture lines;
        pf::Ref<NoteDocument> mended = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        ASSERT_TRUE(mended);
        EXPECT_EQ(mended->text, "third");
        EXPECT_EQ(lines.lines().size(), 1u);
        std::vector<std::string> expected{"a.note", name};
        if (backedUp)
            expected.push_back(backup);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(), expected);
        controller->forceDocumentClose(*opened);
        controller->forceDocumentClose(*mended);
        for (const std::string& left : {path, scratch / backup})
            pf::FileManager::removeItem(left);
    }
}

// A folder in the document that its owner made read-only (a "Residents" a person locked) is copied
// into the backup and swapped out with the old copy by each save: whether the save goes through or
// its backup cannot be put in place, no staging folder stays beside the document.
TEST_F(SaveSwap, NoStagingFolderStaysWhenTheCopiesHoldAFolderTheOwnerCannotWrite)
{
    ZDDocument::setCreateBackups(true);
    removalsAsAUser = true;
    struct Case {
        const char* what;
        int failingRename;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"the first backup cannot be put in place", 0, {"a.note"}},
        {"the first backup and the save", -1, {"a.note", "a~.note"}},
        {"the backup replaced and the save", -1, {"a.note", "a~.note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string locked = scratch / "a.note/Locked";
        ASSERT_TRUE(pf::FileManager::createDirectory(locked));
        ASSERT_TRUE(pf::FileManager::createFile(locked + "/photo.png", "bytes"));
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
        // Opened again, so that its first save makes a backup.
        pf::Ref<NoteDocument> opened
            = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
        ASSERT_TRUE(opened);
        opened->text = c.what;
        opened->becomeDirty();
        renamesLeft = c.failingRename;
        EXPECT_EQ(opened->save(nullptr), c.failingRename < 0);
        renamesLeft = -1;
        EXPECT_EQ(entries(), c.after);
        opened->closeDocument(nullptr);
        if (pf::FileManager::fileExists(locked))
            ::chmod(locked.c_str(), 0755);
        pf::FileManager::removeItem(locked);
    }
}

// An autosave killed at any write into the document's folder (half-way, or before its first byte),
// at any rename (also where the file system cannot exchange names), or at any call of its walks on
// folders' handles, leaves the copy autosaved last or the new one, each whole: its files agree, and
// the copy a person takes back by hand opens. The next session clears what the killed one staged.
struct AutosaveKill {
    const char* name;
    int* counter;
    bool exchange;
    bool beforeAnyByte{false};
};

void PrintTo(const AutosaveKill& kill, std::ostream* out)
{
    *out << kill.name;
}

struct SaveSwapAutosaves : SaveSwap, testing::WithParamInterface<AutosaveKill> { };

TEST_P(SaveSwapAutosaves, AnAutosaveKilledAtAnyStepLeavesTheLastCopyOrTheNewOneWhole)
{
    const AutosaveKill& c = GetParam();
    ZDDocument::setAutoSavePeriod(1);
    const std::string path = scratch / "a.note";
    pf::Ref<Resident> photo = pf::make<Resident>();
    pf::Ref<ZDDirectoryArchivist> residents
        = ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
    ZDFileArchivist::archivistName("photo.txt", residents.get(), "", photo.get());
    auto edit = [&](const std::string& text) {
        note->text = text;
        photo->bytes = "photo of " + text;
        photo->changed = true;
        note->becomeDirty();
    };
    auto photoInCopy
        = [&] { return pf::FileManager::contentsOfFile(path + "/.autoSaveWrapper/Residents/photo.txt"); };
    edit("alpha");
    note->autoSave(nullptr);
    ASSERT_EQ(takenBack(path, ".autoSaveWrapper"), "alpha");
    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(path.c_str(), resolved));
    writesInto = std::string(resolved) + "/";

    for (int killed = 0;; ++killed) {
        std::string before = takenBack(path, ".autoSaveWrapper");
        edit(pf::format("beta %d", killed));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            refuseExchange = !c.exchange;
            killInsteadOfFailing = true;
            killBeforeAnyByte = c.beforeAnyByte;
            *c.counter = killed;
            note->autoSave(nullptr);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        bool finished = WEXITSTATUS(status) == 1;

        // The document opened again, as after the crash.
        pf::LogCapture lines;
        ASSERT_TRUE(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)) << killed;
        std::string after = takenBack(path, ".autoSaveWrapper");
        EXPECT_TRUE(after == before || after == note->text) << killed << ": " << after;
        EXPECT_EQ(photoInCopy(), "photo of " + after) << killed;
        EXPECT_EQ(pf::FileManager::directoryContents(path + "/.autoSaveWrapper/Residents"),
            std::vector<std::string>{"photo.txt"})
            << killed;
        std::vector<std::string> left
            = pf::FileManager::directoryContents(path).value_or(std::vector<std::string>{});
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left,
            (std::vector<std::string>{
                ".autoSaveWrapper", "Document.dictionary", "Residents", "Wrapper.dictionary"}))
            << killed;
        if (finished) {
            EXPECT_EQ(after, note->text);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Killed, SaveSwapAutosaves,
    testing::Values(AutosaveKill{"AtAWrite", &writesLeft, true},
        AutosaveKill{"AtAWriteBeforeItsFirstByte", &writesLeft, true, true},
        AutosaveKill{"AtARename", &renamesLeft, true},
        AutosaveKill{"AtARenameWithoutAnExchange", &renamesLeft, false},
        AutosaveKill{"AtACallOfItsWalks", &walkCallsLeft, true}),
    [](const testing::TestParamInfo<AutosaveKill>& info) { return std::string(info.param.name); });

// A save, the backup it makes first, and an autosave, also of a name as long as the file system
// takes and beside a person's folder of the name a save takes first, each killed at its first write
// into its staging folder before a byte of it is written: the mark, written first, appears whole or
// not at all, and the folder the kill leaves is empty, or holds only the mark begun under its other
// name where the file system makes no unnamed file. The next open takes it away and keeps the
// person's.
TEST_F(SaveSwap, ASaveKilledBeforeItsMarksFirstByteLeavesNothingTheNextOpenKeeps)
{
    ZDDocument::setAutoSavePeriod(1);
    killBeforeAnyByte = true;
    struct Case {
        const char* what;
        std::string name;
        bool backup;
        bool autosave;
        bool colliding;
        bool unnamed;
    };
    const std::string longest = std::string(250, 'n') + ".note";
    const Case cases[] = {
        {"a save's", "a.note", false, false, false, true},
        {"a backup's", "a.note", true, false, false, true},
        {"an autosave's", "a.note", false, true, false, true},
        {"a save's, of the longest name", longest, false, false, false, true},
        {"a save's, beside a person's folder", "a.note", false, false, true, true},
        {"a save's, without unnamed files", "a.note", false, false, false, false},
        {"an autosave's, without unnamed files", "a.note", false, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = scratch / pf::format("case%d", ++n);
        ASSERT_TRUE(pf::FileManager::createDirectory(in));
        const std::string path = in + "/" + c.name;
        ZDDocument::setCreateBackups(c.backup);
        pf::Ref<NoteDocument> saved = savedNote(path, "old");
        saved->text = "new";
        saved->becomeDirty();
        char resolved[PATH_MAX];
        ASSERT_TRUE(realpath((c.autosave ? path : in).c_str(), resolved));
        const std::string staging = resolved;
        writesInto = staging + "/.saving";
        const auto stagingIn = [&] {
            std::set<std::string> found;
            for (const std::string& name :
                pf::FileManager::directoryContents(staging).value_or(std::vector<std::string>{}))
                if (name.starts_with(".saving"))
                    found.insert(name);
            return found;
        };
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.colliding)
                pf::FileManager::createDirectory(pf::format("%s/.saving%d", staging, getpid() % 100000));
            refuseUnnamedFiles = !c.unnamed;
            writesLeft = 0;
            if (c.autosave)
                saved->autoSave(nullptr);
            else
                saved->save(nullptr);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not killed";
        std::set<std::string> persons;
        if (c.colliding)
            persons.insert(pf::format(".saving%d", child % 100000));
        std::set<std::string> left = stagingIn();
        for (const std::string& name : persons)
            left.erase(name);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(pf::FileManager::directoryContents(staging + "/" + *left.begin()),
            c.unnamed ? std::vector<std::string>{} : std::vector<std::string>{"marking"});

        pf::LogCapture lines;
        pf::Ref<NoteDocument> opened = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->text, "old");
        EXPECT_EQ(stagingIn(), persons);
        controller->forceDocumentClose(*opened);
        controller->forceDocumentClose(*saved);
    }
}

// Another program looks whether a save's new staging folder is held just as the save locks it (as
// an open does, with a lock of its own for a moment): the save waits that out and holds its folder
// from then on, so an open of another diagram in the folder while the save writes leaves the folder,
// and the save goes through.
TEST_F(SaveSwap, ASaveWhoseFolderIsLookedAtAsItLocksItHoldsItAllTheSame)
{
    const std::string other = scratch / "other.note";
    controller->forceDocumentClose(*savedNote(other, "other's"));
    pf::Ref<ZDWrapperArchivist> opened;
    asStagingIsLocked = [&] {
        atFirstFolder = [&] { opened = ZDWrapperArchivist::wrapperArchivistWithContentsOfFile(other); };
    };
    note->text = "new";
    note->becomeDirty();
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_FALSE(asStagingIsLocked) << "nothing looked";
    EXPECT_FALSE(atFirstFolder) << "nothing opened";
    EXPECT_TRUE(opened);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    EXPECT_EQ(textAtPath(), "new");
    EXPECT_EQ(stagingFolders(), std::set<std::string>{});
}

// Save To over another diagram's folder carries that folder's autosaved copies: it holds the
// folder's lock, as a save of that diagram does, from before it stages its copy.
TEST_F(SaveSwap, SaveToOverAnotherDiagramHoldsThatDiagramsLock)
{
    const std::string over = scratch / "over.note";
    controller->forceDocumentClose(*savedNote(over, "over"));
    bool held = false;
    atFirstFolder = [&] {
        int folder = ::open(over.c_str(), O_RDONLY | O_CLOEXEC);
        held = ::flock(folder, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(folder);
    };
    note->wrapperArchivist()->saveToNewPath(over);
    EXPECT_FALSE(atFirstFolder) << "nothing staged";
    EXPECT_TRUE(held);
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(over)->text, "old");
}

// A save refused at its last look (another program wrote the note meanwhile) takes its staging
// folder away copy first and mark last: killed as it removes the mark, it leaves a folder the next
// open knows for a save's, and takes away.
TEST_F(SaveSwap, ASaveRefusedAtItsLastLookAndKilledAsItClearsUpLeavesNothing)
{
    const std::string file = scratch / "a.note/Document.dictionary";
    atFirstFolder = [file] {
        std::string bytes = pf::FileManager::contentsOfFile(file).value_or("");
        std::size_t at = bytes.find("old");
        ASSERT_NE(at, std::string::npos) << bytes;
        std::ofstream(file, std::ios::trunc) << bytes.replace(at, 3, "OLD");
    };
    note->text = "new";
    note->becomeDirty();
    ASSERT_NO_FATAL_FAILURE(killedIn([&] {
        killAtMarkRemoval = true;
        note->save(nullptr);
    }));
    ASSERT_EQ(stagingFolders().size(), 1u);
    pf::LogCapture lines;
    EXPECT_EQ(textAtPath(), "OLD");
    EXPECT_EQ(stagingFolders(), std::set<std::string>{});
}

} // namespace
