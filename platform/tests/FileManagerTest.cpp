/*
 * Exercises pf::FileManager on real files in a scratch directory: attributes, listing, copying,
 * moving, removing, access tests and paths it must refuse. Most tests begin with makeTree, which
 * builds a small tree with a known mode, time and symbolic link, so that a copy can be compared in
 * detail. Failure is mostly reported by a false or empty answer, while a path holding a nul
 * character raises. Links get special care, as following one by mistake would change or remove
 * what it points to.
 */
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/ProcessInfo.h>
#include <pf/PropertyList.h>
#include <sys/stat.h>
#include <testsupport/NamedPipe.h>
#include <testsupport/ScratchDirectory.h>
#include <unistd.h>

namespace {

namespace fm = pf::FileManager;

// A directory is listed in no fixed order, so names are sorted before they are compared.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class FileManagerTest : public testing::Test {
protected:
    // tree/file (mode 0640, an old modification time), tree/sub/inner, tree/link -> file
    void makeTree()
    {
        ASSERT_TRUE(fm::createDirectory(scratch / "tree"));
        ASSERT_TRUE(fm::createFile(scratch / "tree/file", "contents"));
        // Set separately because the mode of a newly created file also depends on the process's
        // umask.
        ASSERT_EQ(chmod((scratch / "tree/file").c_str(), 0640), 0);
        // Access and modification time are both put far in the past, so a copy that merely got the
        // current time would be noticed.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (scratch / "tree/file").c_str(), old, 0), 0);
        ASSERT_TRUE(fm::createDirectory(scratch / "tree/sub"));
        ASSERT_TRUE(fm::createFile(scratch / "tree/sub/inner", ""));
        // The target is relative to the link's own folder, so the link still works in a copied or
        // moved tree.
        ASSERT_TRUE(fm::createSymbolicLink(scratch / "tree/link", "file"));
    }

    ScratchDirectory scratch;
};

TEST_F(FileManagerTest, AttributesDescribeTheFileOrTheLink)
{
    makeTree();
    auto file = fm::attributes(scratch / "tree/file", false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type, pf::FileType::Regular);
    EXPECT_EQ(pf::fileTypeName(file->type), "NSFileTypeRegular");
    EXPECT_EQ(file->size, 8u);
    EXPECT_EQ(file->posixPermissions(), 0640u);
    EXPECT_TRUE(S_ISREG(file->mode));
    EXPECT_EQ(file->modificationDate->timeIntervalSince1970(), 1000000000);
    EXPECT_EQ(file->ownerAccountName, pf::userName());
    EXPECT_EQ(file->ownerAccountID, getuid());
    EXPECT_FALSE(file->groupOwnerAccountName.empty());
    EXPECT_EQ(file->referenceCount, 1u);

    auto link = fm::attributes(scratch / "tree/link", false);
    // The same path with true follows the link, so it must give the inode and device of the file
    // itself.
    auto target = fm::attributes(scratch / "tree/link", true);
    ASSERT_TRUE(link && target);
    EXPECT_EQ(pf::fileTypeName(link->type), "NSFileTypeSymbolicLink");
    EXPECT_EQ(target->systemFileNumber, file->systemFileNumber);
    EXPECT_EQ(target->systemNumber, file->systemNumber);
    EXPECT_EQ(pf::fileTypeName(fm::attributes(scratch / "tree", true)->type), "NSFileTypeDirectory");
    // A path that is missing or empty gives no attributes and does not raise.
    EXPECT_FALSE(fm::attributes(scratch / "missing", true));
    EXPECT_FALSE(fm::attributes("", true));
}

TEST_F(FileManagerTest, ListsCopiesMovesAndRemovesTrees)
{
    makeTree();
    EXPECT_EQ(
        sorted(*fm::directoryContents(scratch / "tree")), (std::vector<std::string>{"file", "link", "sub"}));
    // A missing directory gives no list at all, whereas an empty one gives a list without names.
    EXPECT_FALSE(fm::directoryContents(scratch / "missing"));
    ASSERT_TRUE(fm::createDirectory(scratch / "empty"));
    EXPECT_TRUE(fm::directoryContents(scratch / "empty")->empty());

    ASSERT_TRUE(fm::copyItem(scratch / "tree", scratch / "copy"));
    auto copied = fm::attributes(scratch / "copy/file", false);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->posixPermissions(), 0640u);
    EXPECT_EQ(copied->modificationDate->timeIntervalSince1970(), 1000000000);
    EXPECT_EQ(fm::contentsOfFile(scratch / "copy/file"), "contents");
    // The link is copied as a link, not as the file it points to.
    EXPECT_EQ(pf::fileTypeName(fm::attributes(scratch / "copy/link", false)->type), "NSFileTypeSymbolicLink");
    EXPECT_TRUE(fm::fileExists(scratch / "copy/sub/inner"));
    EXPECT_FALSE(fm::copyItem(scratch / "tree", scratch / "copy")) << "the destination exists";
    // A failed copy leaves nothing behind at the destination.
    EXPECT_FALSE(fm::copyItem(scratch / "missing", scratch / "other"));
    EXPECT_FALSE(fm::fileExists(scratch / "other"));

    // The destination lies inside the source. The copy must hold what the tree held before, so
    // nested/sub has inner but no further nested; otherwise it would go on copying its own result.
    ASSERT_TRUE(fm::copyItem(scratch / "tree", scratch / "tree/sub/nested")) << "a copy into itself ends";
    EXPECT_TRUE(fm::fileExists(scratch / "tree/sub/nested/sub/inner"));
    EXPECT_FALSE(fm::fileExists(scratch / "tree/sub/nested/sub/nested"));

    ASSERT_TRUE(fm::moveItem(scratch / "copy", scratch / "moved"));
    EXPECT_FALSE(fm::fileExists(scratch / "copy"));
    EXPECT_TRUE(fm::fileExists(scratch / "moved/sub/inner"));

    EXPECT_TRUE(fm::removeItem(scratch / "moved"));
    EXPECT_FALSE(fm::fileExists(scratch / "moved"));
    EXPECT_FALSE(fm::removeItem(scratch / "moved"));
}

TEST_F(FileManagerTest, RemovingALinkNeverFollowsItHoweverThePathEnds)
{
    makeTree();
    for (const char* ending : {"/", "/.", "//", "/./"}) {
        // Made anew in each round, since the round before removed it.
        ASSERT_TRUE(fm::createSymbolicLink(scratch / "to-tree", scratch / "tree"));
        // The ending is added to the finished path. With a slash at the end the system would
        // resolve the link to the directory, so removing the path as written would reach the tree.
        EXPECT_TRUE(fm::removeItem(scratch / "to-tree" + ending)) << ending;
        // Asked without following, so this is about the link itself; the two checks after it show
        // that the tree is untouched.
        EXPECT_FALSE(fm::attributes(scratch / "to-tree", false)) << ending;
        EXPECT_EQ(fm::contentsOfFile(scratch / "tree/file"), "contents") << ending;
        EXPECT_TRUE(fm::fileExists(scratch / "tree/sub/inner")) << ending;
    }
}

TEST_F(FileManagerTest, AccessTestsAndTheCurrentDirectory)
{
    makeTree();
    EXPECT_TRUE(fm::isReadable(scratch / "tree/file"));
    EXPECT_TRUE(fm::isWritable(scratch / "tree/file"));
    EXPECT_FALSE(fm::isExecutable(scratch / "tree/file"));
    EXPECT_TRUE(fm::isDirectory(scratch / "tree"));
    EXPECT_FALSE(fm::isDirectory(scratch / "tree/file"));
    EXPECT_FALSE(fm::fileExists(""));

    // The current directory belongs to the whole process, so it is kept here and put back before
    // the test ends.
    auto previous = fm::currentDirectoryPath();
    ASSERT_TRUE(previous);
    ASSERT_TRUE(fm::changeCurrentDirectoryPath(scratch / "tree"));
    // A relative name is found only if the change of directory took effect.
    EXPECT_EQ(fm::contentsOfFile("file"), "contents");
    EXPECT_TRUE(fm::changeCurrentDirectoryPath(*previous));
    EXPECT_FALSE(fm::changeCurrentDirectoryPath(scratch / "missing"));
}

// A named pipe, or a link to one, is never opened to be read whole: no writer may ever come.
TEST_F(FileManagerTest, ANamedPipeIsNotReadAndNeverWaitedOn)
{
    NamedPipe pipe(scratch / "pipe");
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(fm::createSymbolicLink(scratch / "link", scratch / "pipe"));
    for (const char* name : {"pipe", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fm::contentsOfFile(scratch / name), std::nullopt);
        EXPECT_EQ(pf::readTextFile(scratch / name), std::nullopt);
    }
    // Returning no contents is not enough: the pipe must not have been opened for reading and
    // waited on either.
    EXPECT_FALSE(pipe.waitedOn());
}

TEST_F(FileManagerTest, APathWithANulCharacterRaises)
{
    std::string path = scratch / "file";
    // The length is given because a plain literal would end at the nul: the five characters are
    // the nul and ".txt".
    path += std::string("\0.txt", 5);
    EXPECT_THROW(fm::createFile(path, ""), pf::Exception);
    EXPECT_THROW(fm::attributes(path, true), pf::Exception);
    // Had the path been cut at the nul, createFile would have made this file instead.
    EXPECT_FALSE(fm::fileExists(scratch / "file"));
}

} // namespace
