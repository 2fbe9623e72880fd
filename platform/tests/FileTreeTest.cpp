// Trees walked by the handles of their folders while another user, who may write a folder of the
// tree, renames a folder in it and puts a link to the person's private folder in its place: at the
// step where it matters, as the walk is about to open the folder it looked at.
#include <algorithm>
#include <cstdarg>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits.h>
#include <optional>
#include <pf/FileManager.h>
#include <pf/FileTree.h>
#include <sys/stat.h>
#include <testsupport/DeepFolder.h>
#include <testsupport/OtherUser.h>
#include <testsupport/ScratchDirectory.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {
// Runs once, as a folder whose path ends so is about to be opened to be listed.
std::string swappedFolder;
std::function<void()> swapFolder;

template <class Function> Function* realCall(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

std::string pathIn(int folder, const char* name)
{
    char path[PATH_MAX];
    ssize_t length = name[0] == '/' || folder == AT_FDCWD
        ? -1
        : readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), path, sizeof path);
    return length < 0 ? std::string(name) : std::string(path, static_cast<std::size_t>(length)) + "/" + name;
}

void beforeOpeningFolder(const std::string& path)
{
    if (swapFolder && path.ends_with("/" + swappedFolder))
        std::exchange(swapFolder, nullptr)();
}
} // namespace

extern "C" DIR* opendir(const char* path)
{
    beforeOpeningFolder(path);
    static auto* real = realCall<DIR*(const char*)>("opendir");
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
    // Named only while a swap waits: the system builds a deep folder's path at length.
    if ((flags & O_DIRECTORY) && swapFolder)
        beforeOpeningFolder(pathIn(folder, path));
    static auto* real = realCall<int(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

namespace {

class FileTreeTest : public testing::Test {
protected:
    ~FileTreeTest() override { swapFolder = nullptr; }

    // A folder both may write, the person's private home with a letter, and a tree of the person's in
    // the shared folder whose "area" the other user may write: area/sub holds a draft.
    void makeSharedTree()
    {
        if (!runsAsSuperuser())
            GTEST_SKIP() << "only the superuser can act as another user";
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        ASSERT_TRUE(pf::FileManager::createFile(home + "/letter", "the person's letter"));
        ASSERT_EQ(chmod((home + "/letter").c_str(), 0600), 0);
        ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
        ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
        ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
        for (const std::string& folder : {tree + "/area", tree + "/area/sub"}) {
            ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
            ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        }
        ASSERT_TRUE(pf::FileManager::createFile(tree + "/area/sub/draft", "a draft"));
    }

    // The other user, as the walk is about to open area/sub, renames it and puts a link to the
    // person's home in its place.
    void swapSubForALinkHome()
    {
        swappedFolder = "area/sub";
        swapFolder = [this] {
            std::string sub = tree + "/area/sub";
            EXPECT_TRUE(asOtherUser([&] {
                return rename(sub.c_str(), (sub + ".aside").c_str()) == 0
                    && symlink(home.c_str(), sub.c_str()) == 0;
            }));
        };
    }

    void expectHomeUntouched()
    {
        EXPECT_FALSE(swapFolder) << "the walk never opened area/sub";
        EXPECT_EQ(pf::FileManager::directoryContents(home), std::vector<std::string>{"letter"});
        EXPECT_EQ(pf::FileManager::contentsOfFile(home + "/letter"), "the person's letter");
    }

    ScratchDirectory scratch;
    const std::string home = scratch / "home";
    const std::string shared = scratch / "shared";
    const std::string tree = shared + "/tree";
};

// The removal takes the link away, as what it now is, and never what it leads to.
TEST_F(FileTreeTest, ARemovalNeverFollowsALinkPutInAFoldersPlace)
{
    ASSERT_NO_FATAL_FAILURE(makeSharedTree());
    if (IsSkipped())
        return;
    swapSubForALinkHome();
    pf::FileManager::removeItem(tree);
    expectHomeUntouched();
    struct stat status { };
    EXPECT_NE(lstat((tree + "/area/sub").c_str(), &status), 0) << "the link stays";
}

// The copy holds the link, pointing where it pointed; nothing of what it leads to is read.
TEST_F(FileTreeTest, ACopyNeverFollowsALinkPutInAFoldersPlace)
{
    ASSERT_NO_FATAL_FAILURE(makeSharedTree());
    if (IsSkipped())
        return;
    swapSubForALinkHome();
    const std::string copy = shared + "/copy";
    EXPECT_TRUE(pf::FileManager::copyItem(tree, copy));
    expectHomeUntouched();
    auto copied = pf::FileManager::attributes(copy + "/area/sub", false);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->type, pf::FileType::SymbolicLink);
    char target[PATH_MAX];
    ssize_t length = readlink((copy + "/area/sub").c_str(), target, sizeof target);
    EXPECT_EQ(std::string(target, static_cast<std::size_t>(std::max<ssize_t>(length, 0))), home);
    EXPECT_FALSE(pf::FileManager::fileExists(copy + "/area/sub.aside/letter"));
}

// A copy asked to keep owners keeps another user's owner and group where the system lets (the
// superuser's copy); otherwise the copy is the copier's.
TEST_F(FileTreeTest, ACopyKeepsOwnersOnlyWhenAsked)
{
    if (!runsAsSuperuser())
        GTEST_SKIP() << "only the superuser gives files to another user";
    const std::string theirs = scratch / "theirs";
    ASSERT_TRUE(pf::FileManager::createDirectory(theirs));
    ASSERT_TRUE(pf::FileManager::createFile(theirs + "/file", "their file"));
    ASSERT_TRUE(pf::FileManager::createSymbolicLink(theirs + "/link", "file"));
    for (const char* entry : {"/file", "/link", ""})
        ASSERT_EQ(lchown((theirs + entry).c_str(), OtherUserId, OtherUserId), 0);
    pf::FileTree::CopyOptions keeping;
    keeping.keepOwners = true;
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not asked");
        const std::string copy = scratch / (keep ? "kept" : "plain");
        ASSERT_FALSE(pf::FileTree::copy(theirs, copy, keep ? keeping : pf::FileTree::CopyOptions{}));
        for (const char* entry : {"/file", "/link", ""}) {
            auto copied = pf::FileManager::attributes(copy + entry, false);
            ASSERT_TRUE(copied) << entry;
            EXPECT_EQ(copied->ownerAccountID, keep ? OtherUserId : 0u) << entry;
            EXPECT_EQ(copied->groupOwnerAccountID, keep ? OtherUserId : 0u) << entry;
        }
    }
}

// Another user's program, set-user-ID and set-group-ID to them, a pipe of theirs so marked, and a
// folder of theirs that gives its group to what is made in it: a copy that keeps their owner and
// group (the superuser's) keeps the bits; a user's copy, which cannot, is the copier's own and has
// none of them, but for the folder's set-group-ID bit.
TEST_F(FileTreeTest, ACopyKeepsSpecialBitsOnlyWithTheOwnerAndGroupItKept)
{
    if (!runsAsSuperuser())
        GTEST_SKIP() << "only the superuser gives files to another user";
    ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0);
    const std::string theirs = scratch / "theirs";
    ASSERT_TRUE(pf::FileManager::createDirectory(theirs));
    ASSERT_TRUE(pf::FileManager::createFile(theirs + "/tool", "#!/bin/sh\n"));
    ASSERT_EQ(mkfifo((theirs + "/pipe").c_str(), 0600), 0);
    const struct {
        const char* entry;
        mode_t mode;
        mode_t asAUser;
    } cases[] = {{"", 02755, 02755}, {"/tool", 06755, 0755}, {"/pipe", 06644, 0644}};
    for (const auto& c : cases) {
        ASSERT_EQ(lchown((theirs + c.entry).c_str(), OtherUserId, OtherUserId), 0);
        ASSERT_EQ(chmod((theirs + c.entry).c_str(), c.mode), 0);
    }
    pf::FileTree::CopyOptions options;
    options.keepOwners = true;
    options.others = pf::FileTree::OtherKinds::PipesMadeAnew;
    for (bool asAUser : {false, true}) {
        SCOPED_TRACE(asAUser ? "a user's copy" : "the superuser's copy");
        const std::string copy = scratch / (asAUser ? "users" : "superusers");
        {
            std::optional<AsUnprivilegedUser> user;
            if (asAUser)
                user.emplace();
            ASSERT_FALSE(pf::FileTree::copy(theirs, copy, options));
        }
        for (const auto& c : cases) {
            struct stat status { };
            ASSERT_EQ(lstat((copy + c.entry).c_str(), &status), 0) << c.entry;
            EXPECT_EQ(status.st_mode & 07777, asAUser ? c.asAUser : c.mode) << c.entry;
            EXPECT_EQ(status.st_uid, asAUser ? 65534u : OtherUserId) << c.entry;
        }
    }
}

// A folder whose listing takes many reads is listed whole, from its start at each asking, also
// through a handle already listed; its copy holds every entry.
TEST_F(FileTreeTest, AFolderOfManyEntriesIsListedWholeEachTime)
{
    const std::string folder = scratch / "many";
    ASSERT_TRUE(pf::FileManager::createDirectory(folder));
    std::vector<std::string> made;
    for (int i = 0; i < 500; ++i) {
        made.push_back("entry-" + std::string(60, 'x') + "-" + std::to_string(i));
        ASSERT_TRUE(pf::FileManager::createFile(folder + "/" + made.back(), ""));
    }
    std::sort(made.begin(), made.end());
    std::optional<pf::FileTree::Folder> opened = pf::FileTree::Folder::open(folder);
    ASSERT_TRUE(opened);
    for (int asking = 0; asking < 2; ++asking) {
        std::optional<std::vector<std::string>> names = opened->names();
        ASSERT_TRUE(names);
        std::sort(names->begin(), names->end());
        EXPECT_EQ(*names, made) << asking;
    }
    EXPECT_FALSE(pf::FileTree::copy(folder, scratch / "copy"));
    std::optional<std::vector<std::string>> copied = pf::FileManager::directoryContents(scratch / "copy");
    ASSERT_TRUE(copied);
    std::sort(copied->begin(), copied->end());
    EXPECT_EQ(*copied, made);
}

// A tree deeper than any path reaches: a copy and a removal walk it with a few descriptors, under a
// generous limit and a common one, and keep none. Where even those few are not to be had, the copy
// is refused with the system's reason, naming the folder it stopped at.
TEST_F(FileTreeTest, ATreeOfAnyDepthIsCopiedAndRemovedWithAFewDescriptors)
{
    constexpr int Depth = 10000;
    const std::string tree = scratch / "deep";
    const std::string copy = scratch / "copy";
    ASSERT_TRUE(pf::FileManager::createDirectory(tree));
    ASSERT_TRUE(makeDeepFolder(tree, Depth, "at the bottom"));
    const int held = openDescriptors();
    for (rlim_t limit : {rlim_t{20000}, rlim_t{1024}}) {
        SCOPED_TRACE(limit);
        {
            DescriptorLimit limited(limit);
            std::optional<pf::FileTree::CopyFailure> failure = pf::FileTree::copy(tree, copy);
            EXPECT_FALSE(failure) << failure->error;
        }
        EXPECT_EQ(deepLeaf(copy, Depth), "at the bottom");
        {
            DescriptorLimit limited(limit);
            EXPECT_TRUE(pf::FileTree::remove(copy)) << errno;
        }
        EXPECT_FALSE(pf::FileManager::attributes(copy, false));
        EXPECT_EQ(openDescriptors(), held);
    }
    {
        DescriptorLimit limited(static_cast<rlim_t>(lowestFreeDescriptor() + 16));
        std::optional<pf::FileTree::CopyFailure> failure = pf::FileTree::copy(tree, copy);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->error, EMFILE);
        EXPECT_TRUE(failure->source.starts_with(tree + "/d/d/")) << failure->source.substr(0, 80);
    }
    EXPECT_EQ(openDescriptors(), held);
    EXPECT_TRUE(pf::FileTree::remove(copy));
    EXPECT_EQ(deepLeaf(tree, Depth), "at the bottom");
}

// A walk deeper than the folders it holds open opens some of them again on its way back up, from a
// folder above by name. The other user, as the removal reaches the bottom of area/sub/d/d/..., puts a
// link to the person's home in the place of area/sub: the walk, coming back, never enters it, leaves
// what it could not reach, and says so; the home stays whole.
TEST_F(FileTreeTest, AWalkComingBackUpNeverFollowsALinkPutInAFoldersPlace)
{
    ASSERT_NO_FATAL_FAILURE(makeSharedTree());
    if (IsSkipped())
        return;
    ASSERT_TRUE(makeDeepFolder(tree + "/area/sub", 200, "a deep draft"));
    // Named as the folders the walk removes there, and as empty as they are when it does.
    ASSERT_TRUE(pf::FileManager::createDirectory(home + "/d"));
    // Armed anew at each folder of the chain until the walk is far below area/sub.
    int opened = 0;
    std::function<void()> atEachFolder;
    atEachFolder = [&] {
        if (++opened < 150) {
            swapFolder = atEachFolder;
            return;
        }
        std::string sub = tree + "/area/sub";
        EXPECT_TRUE(asOtherUser([&] {
            return rename(sub.c_str(), (sub + ".aside").c_str()) == 0
                && symlink(home.c_str(), sub.c_str()) == 0;
        }));
    };
    swappedFolder = "d";
    swapFolder = atEachFolder;
    EXPECT_FALSE(pf::FileTree::remove(tree));
    EXPECT_FALSE(swapFolder) << "the walk never came far enough";
    EXPECT_TRUE(pf::FileManager::isDirectory(home + "/d"));
    EXPECT_EQ(pf::FileManager::contentsOfFile(home + "/letter"), "the person's letter");
}

// A user's own folders closed to them, locked (read-only) or shut (no access at all), stay unless the
// removal is asked to open them up; then every one goes, opened through its handle.
TEST_F(FileTreeTest, ARemovalOpensUpTheOwnersClosedFoldersOnlyWhenAsked)
{
    ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0);
    AsUnprivilegedUser unprivileged;
    const std::string top = scratch / "top";
    for (const char* folder : {"", "/locked", "/shut", "/shut/inner"})
        ASSERT_TRUE(pf::FileManager::createDirectory(top + folder));
    ASSERT_TRUE(pf::FileManager::createFile(top + "/locked/file", "kept"));
    ASSERT_TRUE(pf::FileManager::createFile(top + "/shut/inner/file", "kept"));
    ASSERT_EQ(chmod((top + "/locked").c_str(), 0555), 0);
    ASSERT_EQ(chmod((top + "/shut").c_str(), 0), 0);

    EXPECT_FALSE(pf::FileTree::remove(top));
    EXPECT_TRUE(pf::FileManager::fileExists(top + "/locked/file"));
    pf::FileTree::RemoveOptions openingUp;
    openingUp.openUpOwnFolders = true;
    EXPECT_TRUE(pf::FileTree::remove(top, openingUp));
    EXPECT_FALSE(pf::FileManager::attributes(top, false));
}

} // namespace
