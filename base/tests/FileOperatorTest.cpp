/*
 * Runs the file operations of ZGFileOperator against real files and checks the result mostly
 * through direct system calls, so that an operation is not judged by its own answer. The tests
 * work in a ScratchDirectory of their own; makeTree builds a small tree there, and expectTree
 * later proves that a copy or move kept its names, contents, mode and link. Tests that depend on
 * permissions skip or switch users, because the superuser passes most permission checks. Directory
 * modes, the working directory and the main bundle outlive a single call, so a test that changes
 * them puts them back before it ends.
 */
#include <ZeltBase/ZGFileOperator.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pf/Bundle.h>
#include <pf/Data.h>
#include <pf/Date.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <sys/stat.h>
#include <testsupport/NamedPipe.h>
#include <testsupport/ScratchDirectory.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace FO = ZGFileOperator;

namespace {

namespace Key = pf::FileAttributeKey;

// An ASSERT leaves just this helper: after a failed write the test is marked as failed, but its
// caller runs on. The same holds for the other helpers that assert.
void write(const std::string& path, std::string_view text)
{
    ASSERT_TRUE(pf::writeTextFile(path, text, false)) << path;
}

// A file that cannot be read gives the marker text instead of an empty string, so a missing file
// is never taken for an empty one when the result is compared with "".
std::string read(const std::string& path)
{
    return pf::readTextFile(path).value_or("<unreadable>");
}

// Uses lstat, so a link is described itself and not its target; the S_ISLNK check in expectTree
// depends on this. When the call fails, the test is marked as failed and the zeroed structure is
// returned, whose mode matches no file type.
struct stat status(const std::string& path)
{
    struct stat result { };
    EXPECT_EQ(::lstat(path.c_str(), &result), 0) << path;
    return result;
}

// Sets access and modification time alike, with no fraction of a second. A link would get the time
// itself, its target would keep its own.
void setModificationTime(const std::string& path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The system lists a directory in no fixed order, so the names are sorted before they are
// compared. A failed listing becomes one odd name and thus differs from the empty list of an empty
// directory.
std::vector<std::string> sortedContents(const std::string& path)
{
    auto names = FO::directoryContentsAtPath(path).value_or(std::vector<std::string>{"<unlistable>"});
    std::sort(names.begin(), names.end());
    return names;
}

// A small tree: a file, a subdirectory with an executable file, and a link.
void makeTree(const std::string& root)
{
    // The root must not exist yet, because createDirectoryAtPath answers false for a directory
    // that is already there.
    ASSERT_TRUE(FO::createDirectoryAtPath(root, nullptr));
    write(root + "/top.txt", "top");
    ASSERT_TRUE(FO::createDirectoryAtPath(root + "/sub", nullptr));
    write(root + "/sub/tool", "#!/bin/sh\n");
    // Mode 0751 is not what a file gets by default: with a umask of 022 a new executable would end
    // up as 0755. A copy that forgets the permissions is therefore noticed. chmod sets the mode
    // exactly, whatever the umask.
    ASSERT_EQ(::chmod((root + "/sub/tool").c_str(), 0751), 0);
    // The target is relative to the link's own directory, so in a copied tree the link leads to
    // the copy's sub/tool and does not reach back into the source.
    ASSERT_TRUE(FO::linkPath("sub/tool", root + "/link"));
}

// Demands exactly the three entries of makeTree, so a tree that landed one level too deep, or
// beside leftovers, fails. Reading through the link proves that it still resolves in the new
// place.
void expectTree(const std::string& root)
{
    EXPECT_EQ(sortedContents(root), (std::vector<std::string>{"link", "sub", "top.txt"}));
    EXPECT_EQ(read(root + "/top.txt"), "top");
    EXPECT_EQ(status(root + "/sub/tool").st_mode & 07777, 0751u);
    EXPECT_TRUE(S_ISLNK(status(root + "/link").st_mode));
    EXPECT_EQ(read(root + "/link"), "#!/bin/sh\n");
}

TEST(FileOperator, CreatesDirectoriesFilesAndLinks)
{
    ScratchDirectory scratch;
    // The fraction shows that whole seconds are cut off and not rounded: 1000000000.75 must be
    // seen as 1000000000 in st_mtime, where rounding would give 1000000001.
    auto date = pf::Date::withTimeIntervalSince1970(1000000000.75);
    // The number carries the file type bits too, as st_mode does. Of 0100640 just 0640 is expected
    // to reach the file.
    auto attributes
        = pf::Dictionary::make({{std::string(Key::PosixPermissions), pf::Number::withInt(0100640)},
            {std::string(Key::ModificationDate), date}});
    EXPECT_TRUE(FO::createDirectoryAtPath(scratch / "dir", nullptr));
    // Creation is neither repeatable nor recursive: an existing directory answers false, and so
    // does one whose parent is missing.
    EXPECT_FALSE(FO::createDirectoryAtPath(scratch / "dir", nullptr));
    EXPECT_FALSE(FO::createDirectoryAtPath(scratch / "missing/dir", nullptr));
    EXPECT_FALSE(FO::createDirectoryAtPath("", nullptr));

    EXPECT_TRUE(FO::createFileAtPath(scratch / "data", *pf::Data::withString("bytes"), attributes.get()));
    EXPECT_EQ(read(scratch / "data"), "bytes");
    EXPECT_EQ(status(scratch / "data").st_mode & 07777, 0640u);
    EXPECT_EQ(status(scratch / "data").st_mtime, 1000000000);
    EXPECT_FALSE(FO::createFileAtPath(scratch / "missing/data", *pf::Data::withString("x"), nullptr));

    // Creating a file where one exists replaces it. Without data the result is empty, so the five
    // bytes written above must be gone.
    EXPECT_TRUE(FO::createFileAtPath(scratch / "data"));
    EXPECT_EQ(read(scratch / "data"), "");
    // A directory in the way is not replaced.
    EXPECT_FALSE(FO::createFileAtPath(scratch / "dir"));

    EXPECT_TRUE(FO::linkPath("data", scratch / "link"));
    EXPECT_FALSE(FO::linkPath("data", scratch / "link"));
    // The link holds just "data", but the answer is an absolute path. The scratch directory may
    // itself be reached through a link, so the expected path is built from its resolved form.
    EXPECT_EQ(FO::pathContentOfSymbolicLinkAtPath(scratch / "link"),
        pf::resolvingSymlinksInPath(scratch.path()) + "/data");
}

TEST(FileOperator, AccessTests)
{
    ScratchDirectory scratch;
    write(scratch / "file", "x");
    ASSERT_EQ(::chmod((scratch / "file").c_str(), 0644), 0);
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "dir", nullptr));

    EXPECT_TRUE(FO::fileExistsAtPath(scratch / "file"));
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "missing"));
    EXPECT_FALSE(FO::fileExistsAtPath(""));
    EXPECT_TRUE(FO::isReadableFileAtPath(scratch / "file"));
    EXPECT_TRUE(FO::isWritableFileAtPath(scratch / "file"));
    EXPECT_FALSE(FO::isExecutableFileAtPath(scratch / "file"));
    // For a directory the execute bit means permission to search it, so a directory counts as
    // executable where the 0644 file does not.
    EXPECT_TRUE(FO::isExecutableFileAtPath(scratch / "dir"));
    EXPECT_FALSE(FO::isReadableFileAtPath(""));

    // Starts as true so that the false expected for the plain file proves the flag was written.
    bool isDirectory = true;
    EXPECT_TRUE(FO::fileExistsAtPath(scratch / "file", &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(FO::fileExistsAtPath(scratch / "dir", &isDirectory));
    EXPECT_TRUE(isDirectory);
    // The flag is still true from the directory above. A missing path must reset it to false, so a
    // caller who looks at the flag alone does not see a stale answer.
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "missing", &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(FO::fileExistsAtPath(scratch / "dir", nullptr));

    EXPECT_TRUE(FO::isDeletableFileAtPath(scratch / "file"));
    EXPECT_FALSE(FO::isDeletableFileAtPath(scratch / "missing"));
    // A file that does not exist can be written if its directory can, so "missing" passes. For
    // "missing/deeper" there is no directory to create it in, and the answer is false.
    EXPECT_TRUE(FO::canWriteFileAtPath(scratch / "file"));
    EXPECT_TRUE(FO::canWriteFileAtPath(scratch / "missing"));
    EXPECT_FALSE(FO::canWriteFileAtPath(scratch / "missing/deeper"));
    EXPECT_FALSE(FO::canWriteFileAtPath(""));
}

TEST(FileOperator, AccessTestsFollowTheDirectoryPermissions)
{
    // Permission bits do not hold back the superuser, so the refusal expected below would not
    // occur.
    if (runsAsSuperuser())
        GTEST_SKIP() << "the superuser may write anywhere";
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "locked", nullptr));
    // The file has to be made before the directory loses its write bit; afterwards an ordinary
    // user could not add it.
    write(scratch / "locked/file", "x");
    ASSERT_EQ(::chmod((scratch / "locked").c_str(), 0555), 0);
    // A missing file in a read-only directory cannot be written.
    EXPECT_TRUE(FO::isWritableFileAtPath(scratch / "locked/file"));
    // For an existing file its own mode decides, for a new one the mode of the directory: "file"
    // is writable in the same directory where "new" is not.
    EXPECT_FALSE(FO::canWriteFileAtPath(scratch / "locked/new"));
    // An ordinary user cannot remove entries from a directory of mode 0555, so the write bit
    // returns before the scratch directory goes out of scope.
    ASSERT_EQ(::chmod((scratch / "locked").c_str(), 0755), 0);
}

// Deletable asks for write access on the path itself, not on its directory.
TEST(FileOperator, DeletableIsWriteAccessOnThePathItself)
{
    ScratchDirectory scratch;
    // The checks below run as another user, who needs search permission on the scratch directory
    // to reach the files at all.
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0777), 0);
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "locked", nullptr));
    // The two cases set file and directory against each other. "read-only" lies in a directory of
    // mode 0777, where unlinking would work, yet it is not deletable; "locked/writable" lies in
    // one of mode 0555, where unlinking would fail, yet it is. An answer based on the directory
    // would get both wrong.
    struct Case {
        const char* path;
        mode_t mode;
        bool deletable;
    } cases[] = {{"read-only", 0444, false}, {"locked/writable", 0666, true}};
    for (const auto& each : cases) {
        write(scratch / each.path, "x");
        ASSERT_EQ(::chmod((scratch / each.path).c_str(), each.mode), 0);
    }
    // Comes after the loop, which still has to create a file in this directory.
    ASSERT_EQ(::chmod((scratch / "locked").c_str(), 0555), 0);
    {
        // The inner block limits the guard to the checks, so it is gone before the chmod below,
        // which is allowed just to the directory's owner or the superuser.
        AsUnprivilegedUser unprivileged;
        ASSERT_TRUE(unprivileged);
        for (const auto& each : cases)
            EXPECT_EQ(FO::isDeletableFileAtPath(scratch / each.path), each.deletable) << each.path;
    }
    ASSERT_EQ(::chmod((scratch / "locked").c_str(), 0755), 0);
}

TEST(FileOperator, ComparesContents)
{
    ScratchDirectory scratch;
    // At 5000 bytes the text is longer than the 2048 bytes of the one-block case, so comparing it
    // takes more than one such block.
    std::string big(5000, 'x');
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    // Lengths differ in both directions, because a comparison that stops at the end of one file
    // would miss the rest of the other. With 2048 against 2049 bytes the extra byte comes after
    // the whole first file has matched. In the last case both files have 5000 bytes and differ in
    // the final one, so neither their sizes nor their beginnings tell them apart.
    const Case cases[] = {
        {"same", "hello", "hello", true},
        {"both empty", "", "", true},
        {"differ", "hello", "hellp", false},
        {"first shorter", "hell", "hello", false},
        {"second shorter", "hello", "hell", false},
        {"several blocks", big, big, true},
        {"several blocks, longer second", big, big + "y", false},
        {"exactly one block, longer second", std::string(2048, 'z'), std::string(2049, 'z'), false},
        {"last byte differs", big, big.substr(0, 4999) + "y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(scratch / "a", c.a);
        write(scratch / "b", c.b);
        EXPECT_EQ(FO::contentsEqualAtPath(scratch / "a", scratch / "b"), c.equal);
    }
    // What cannot be read as a file equals nothing. A directory is not even equal to itself, so
    // identical paths are no shortcut to a positive answer.
    EXPECT_FALSE(FO::contentsEqualAtPath(scratch / "a", scratch / "missing"));
    EXPECT_FALSE(FO::contentsEqualAtPath(scratch.path(), scratch.path()));
    EXPECT_FALSE(FO::contentsEqualAtPath("", scratch / "a"));
}

TEST(FileOperator, CopiesAFileWithItsTimeAndPermissions)
{
    ScratchDirectory scratch;
    std::string contents(5000, 'c');
    write(scratch / "source", contents);
    // Mode 0604 gives others more than the group, which a umask of 022 would not produce, so a
    // copy that has it must have taken it from the source.
    ASSERT_EQ(::chmod((scratch / "source").c_str(), 0604), 0);
    // Set after the contents are written, because writing would move the time to the present. The
    // chmod before it leaves the modification time alone.
    setModificationTime(scratch / "source", 1234567890);

    EXPECT_TRUE(FO::copyPath(scratch / "source", scratch / "copy"));
    EXPECT_EQ(read(scratch / "copy"), contents);
    EXPECT_EQ(status(scratch / "copy").st_mode & 07777, 0604u);
    EXPECT_EQ(status(scratch / "copy").st_mtime, 1234567890);

    // Over an existing file, through a link to it.
    write(scratch / "other", "old and longer");
    EXPECT_TRUE(FO::copyPath(scratch / "copy", scratch / "other"));
    EXPECT_EQ(read(scratch / "other"), contents);
}

// The data reach a destination whose attributes only its owner may change: the copy is done.
TEST(FileOperator, ACopyWhoseAttributesCannotBeAppliedAnswersYes)
{
    ScratchDirectory scratch;
    // Lets the unprivileged user reach the files when the test was started by the superuser.
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0777), 0);
    write(scratch / "source", "data");
    ASSERT_EQ(::chmod((scratch / "source").c_str(), 0604), 0);
    // Someone else's file that anyone may write: the superuser's here, else the null device.
    std::string foreign = runsAsSuperuser() ? scratch / "foreign" : "/dev/null";
    // Just the superuser can own a file here that is foreign to the user who copies. Mode 0666
    // lets that user write the data, while mode and times stay reserved to the owner.
    if (runsAsSuperuser()) {
        write(foreign, "old");
        ASSERT_EQ(::chmod(foreign.c_str(), 0666), 0);
    }
    // Declared after the scratch directory and so destroyed before it, since locals go in reverse
    // order. Switching users any earlier would make the copying user the owner of the file meant
    // to be foreign.
    AsUnprivilegedUser unprivileged;
    ASSERT_TRUE(unprivileged);
    EXPECT_TRUE(FO::copyPath(scratch / "source", foreign));
    // The null device discards what is written and reads back as empty, so contents are compared
    // just for the regular file.
    if (foreign != "/dev/null") {
        EXPECT_EQ(read(foreign), "data");
    }
}

TEST(FileOperator, CopyFailuresAreReportedAndLoseNothing)
{
    ScratchDirectory scratch;
    write(scratch / "source", "keep me");
    EXPECT_FALSE(FO::copyPath("", scratch / "copy"));
    EXPECT_FALSE(FO::copyPath(scratch / "source", ""));
    EXPECT_FALSE(FO::copyPath(scratch / "missing", scratch / "copy"));
    EXPECT_FALSE(FO::copyPath(scratch / "source", scratch / "missing/copy"));
    // None of the refused copies above may leave a partial file under this name.
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "copy"));

    // Onto itself, directly or through a link: the source must not be truncated.
    EXPECT_FALSE(FO::copyPath(scratch / "source", scratch / "source"));
    // The alias is a different path to the same file, so comparing the two path strings would not
    // reveal it. Opening the alias for writing with truncation would empty the source before a
    // byte was read.
    ASSERT_TRUE(FO::linkPath(scratch / "source", scratch / "alias"));
    EXPECT_FALSE(FO::copyPath(scratch / "source", scratch / "alias"));
    EXPECT_EQ(read(scratch / "source"), "keep me");
}

// Only a regular file's data are read. A named pipe, or a link to one, is copied as a new named pipe,
// as a directory copy makes it, and never opened: no copy waits for a writer that may never come. A
// device is refused at once, and nothing is made at the destination.
TEST(FileOperator, ANamedPipeIsMadeAnewAndADeviceRefusedNeitherRead)
{
    ScratchDirectory scratch;
    NamedPipe pipe(scratch / "pipe");
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(FO::linkPath(scratch / "pipe", scratch / "link"));
    for (const char* name : {"pipe", "link"}) {
        SCOPED_TRACE(name);
        const std::string copy = scratch / (std::string(name) + " copy");
        // The link is followed: its copy is a named pipe too and not a link, as status, which does
        // not follow links, confirms. Both copies take their mode from the pipe itself.
        EXPECT_TRUE(FO::copyPath(scratch / name, copy));
        EXPECT_TRUE(S_ISFIFO(status(copy).st_mode));
        EXPECT_EQ(status(copy).st_mode & 07777, status(scratch / "pipe").st_mode & 07777);
    }
    // Cleared first, so that the code found afterwards stems from this call and not from an
    // earlier failure.
    errno = 0;
    bool copied = FO::copyPath("/dev/null", scratch / "copy");
    // Saved at once, because the checks that follow may make calls that change errno.
    int error = errno;
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, ENOTSUP);
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "copy"));
    // Asked at the end so that it covers the copies made above, both directly and through the
    // link.
    EXPECT_FALSE(pipe.waitedOn());
}

TEST(FileOperator, CopiesADirectoryTree)
{
    ScratchDirectory scratch;
    makeTree(scratch / "tree");
    EXPECT_TRUE(FO::copyPath(scratch / "tree", scratch / "copy"));
    expectTree(scratch / "copy");
    // Into an existing directory too.
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "existing", nullptr));
    // The contents go straight into the existing directory: top.txt becomes existing/top.txt and
    // not existing/tree/top.txt, or expectTree would find a single entry "tree".
    EXPECT_TRUE(FO::copyPath(scratch / "tree", scratch / "existing"));
    expectTree(scratch / "existing");
}

TEST(FileOperator, DirectoryCopyFailures)
{
    ScratchDirectory scratch;
    makeTree(scratch / "tree");
    // Has to exist before the first failing copy, whose message it collects. The lines are
    // compared right after that copy, before the later failures could add any.
    pf::LogCapture log;
    EXPECT_FALSE(FO::copyPath(scratch / "tree", scratch / "missing/copy"));
    EXPECT_EQ(
        log.lines(), (std::vector<std::string>{"Could not make directory: " + scratch / "missing/copy"}));

    // The extractor cannot start in a plain file.
    write(scratch / "plain", "x");
    // The destination exists but is no directory, so the copy must fail without replacing it or
    // changing its contents.
    EXPECT_FALSE(FO::copyPath(scratch / "tree", scratch / "plain"));
    EXPECT_EQ(read(scratch / "plain"), "x");

    // Into itself.
    EXPECT_FALSE(FO::copyPath(scratch / "tree", scratch / "tree/sub/copy"));
    EXPECT_FALSE(FO::copyPath(scratch / "tree", scratch / "tree"));
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "tree/sub/copy"));
}

// The tar program is named by the application's strings; a program whose archiving end fails
// after writing a valid (empty) archive must fail the copy, although the extracting end succeeds.
TEST(FileOperator, DirectoryCopyChecksBothEndsOfThePipe)
{
    ScratchDirectory scratch;
    std::string bundle = scratch / "App";
    ASSERT_TRUE(FO::createDirectoryAtPath(bundle, nullptr));
    std::string script = scratch / "failing-tar";
    // As the archiver, called with "cf", the script writes an archive of no files and exits with
    // 3. For other arguments it hands over to the real tar, so extraction works normally. The data
    // passing through the pipe look correct, and just the exit status of the first process tells
    // of the failure.
    write(script,
        "#!/bin/sh\nif [ \"$1\" = cf ]; then /usr/bin/tar cf - --files-from /dev/null; exit 3; fi\n"
        "exec /usr/bin/tar \"$@\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    // The table maps the default program path to the script. It takes effect once this directory
    // is the main bundle.
    write(bundle + "/Localizable.strings", "\"/usr/bin/gnutar\" = \"" + script + "\";\n");
    makeTree(scratch / "tree");

    // The main bundle is shared by the whole process. It is put back right after the copy and
    // before the result is checked, so other code does not go on using the failing script.
    pf::Bundle& previous = pf::Bundle::main();
    pf::Bundle::setMain(*pf::Bundle::withPath(bundle));
    bool copied = FO::copyPath(scratch / "tree", scratch / "copy");
    pf::Bundle::setMain(previous);
    EXPECT_FALSE(copied);
    // The same copy succeeds with the previous bundle, which ties the failure above to the script.
    // Whatever the failed attempt left at the destination does not prevent it.
    EXPECT_TRUE(FO::copyPath(scratch / "tree", scratch / "copy"));
}

TEST(FileOperator, MovesWithinAFileSystem)
{
    ScratchDirectory scratch;
    write(scratch / "file", "moved");
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "dir", nullptr));
    // The destination is the full new path, file name included, and not the directory to move
    // into.
    EXPECT_TRUE(FO::movePath(scratch / "file", scratch / "dir/file"));
    EXPECT_EQ(read(scratch / "dir/file"), "moved");
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "file"));

    // A missing destination directory, a missing source and an empty path each fail, and the file
    // must still be where the first move put it.
    EXPECT_FALSE(FO::movePath(scratch / "dir/file", scratch / "missing/file"));
    EXPECT_FALSE(FO::movePath(scratch / "missing", scratch / "elsewhere"));
    EXPECT_FALSE(FO::movePath("", scratch / "elsewhere"));
    EXPECT_EQ(read(scratch / "dir/file"), "moved");
}

TEST(FileOperator, MovesAcrossFileSystemsByCopying)
{
    ScratchDirectory scratch;
    ScratchDirectory other("/dev/shm");
    // On a single device a plain rename would succeed and the copying would go untested, so the
    // device numbers are compared before anything is moved.
    if (status(scratch.path()).st_dev == status(other.path()).st_dev)
        GTEST_SKIP() << "no second file system";
    write(scratch / "file", "across");
    // rename cannot cross file systems, so the move has to copy the file and then remove the
    // source. The source may go just once the copy is complete.
    EXPECT_TRUE(FO::movePath(scratch / "file", other / "file"));
    EXPECT_EQ(read(other / "file"), "across");
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "file"));

    makeTree(scratch / "tree");
    EXPECT_TRUE(FO::movePath(scratch / "tree", other / "tree"));
    expectTree(other / "tree");
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "tree"));

    // The copy fails (a file cannot be written over a directory): the source stays.
    write(scratch / "kept", "kept");
    ASSERT_TRUE(FO::createDirectoryAtPath(other / "occupied", nullptr));
    EXPECT_FALSE(FO::movePath(scratch / "kept", other / "occupied"));
    EXPECT_EQ(read(scratch / "kept"), "kept");
}

TEST(FileOperator, RemovesTreesWithoutFollowingLinks)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "outside", nullptr));
    write(scratch / "outside/precious", "precious");
    makeTree(scratch / "tree");
    // Lies inside the tree but leads out of it. A removal that entered it as a directory would
    // delete "precious".
    ASSERT_TRUE(FO::linkPath(scratch / "outside", scratch / "tree/sub/to-outside"));

    EXPECT_TRUE(FO::removeFileAtPath(scratch / "tree"));
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "tree"));
    EXPECT_EQ(read(scratch / "outside/precious"), "precious");

    // A link to a directory is removed itself, the directory stays.
    ASSERT_TRUE(FO::linkPath(scratch / "outside", scratch / "alias"));
    EXPECT_TRUE(FO::removeFileAtPath(scratch / "alias"));
    EXPECT_EQ(read(scratch / "outside/precious"), "precious");

    EXPECT_TRUE(FO::removeFileAtPath(scratch / "outside/precious"));
    // The file went with the call before, so removing it again is a failure and not a silent
    // success.
    EXPECT_FALSE(FO::removeFileAtPath(scratch / "outside/precious"));
    EXPECT_FALSE(FO::removeFileAtPath(""));
}

TEST(FileOperator, ALinkIsRemovedNeverFollowedHoweverThePathEnds)
{
    ScratchDirectory scratch;
    makeTree(scratch / "tree");
    // With a trailing slash or "/." the system resolves the link and means the directory behind
    // it. Such an ending must be dropped before the path is examined, or the whole tree would be
    // emptied.
    for (const char* ending : {"/", "/.", "//", "/./"}) {
        // Made anew on each turn, because the previous removal took the link away and linkPath
        // refuses a name that exists.
        ASSERT_TRUE(FO::linkPath(scratch / "tree", scratch / "alias"));
        // The division binds tighter than the plus, so the ending is appended to the joined path
        // and gives, for example, "alias/." below the scratch directory.
        EXPECT_TRUE(FO::removeFileAtPath(scratch / "alias" + ending)) << ending;
        // The false asks about the link itself. No answer means that the link is gone, while
        // expectTree shows that its target is whole.
        EXPECT_FALSE(FO::fileAttributesAtPath(scratch / "alias", false)) << ending;
        expectTree(scratch / "tree");
    }
}

TEST(FileOperator, ARemovalThatFailsReportsItAndRemovesTheRest)
{
    if (runsAsSuperuser())
        GTEST_SKIP() << "the superuser may remove anything";
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "outside", nullptr));
    write(scratch / "outside/precious", "precious");
    makeTree(scratch / "tree");
    // A link that cannot be unlinked must not lead the removal out of the tree.
    ASSERT_TRUE(FO::linkPath(scratch / "outside", scratch / "tree/sub/to-outside"));
    // Entries of sub can no longer be unlinked, while those of the tree's root still can. One call
    // thus meets removals that succeed and others that fail.
    ASSERT_EQ(::chmod((scratch / "tree/sub").c_str(), 0555), 0);
    // The answer is false although part of the work was done: top.txt disappears, sub/tool stays.
    // A failure in one place does not stop the removal elsewhere, and nothing is restored.
    EXPECT_FALSE(FO::removeFileAtPath(scratch / "tree"));
    EXPECT_FALSE(FO::fileExistsAtPath(scratch / "tree/top.txt"));
    EXPECT_TRUE(FO::fileExistsAtPath(scratch / "tree/sub/tool"));
    EXPECT_EQ(read(scratch / "outside/precious"), "precious");
    // Gives the write bit back so that what remains in sub can be removed with the scratch
    // directory.
    ASSERT_EQ(::chmod((scratch / "tree/sub").c_str(), 0755), 0);
}

TEST(FileOperator, AnswersAttributes)
{
    ScratchDirectory scratch;
    write(scratch / "file", "12345");
    ASSERT_EQ(::chmod((scratch / "file").c_str(), 0640), 0);
    setModificationTime(scratch / "file", 1500000000);
    ASSERT_TRUE(FO::linkPath("file", scratch / "link"));

    // The true follows the link, so the values describe the file. The size shows the difference:
    // the file holds 5 bytes, while the link's own size would be 4, the length of "file".
    auto attributes = FO::fileAttributesAtPath(scratch / "link", true);
    ASSERT_TRUE(attributes);
    struct stat file = status(scratch / "file");
    EXPECT_EQ(attributes->objectForKeyAs<pf::Number>(Key::Size)->longLongValue(), 5);
    EXPECT_EQ(
        attributes->objectForKeyAs<pf::Date>(Key::ModificationDate)->timeIntervalSince1970(), 1500000000);
    // Despite the key's name the value is the numeric user id, and likewise for the group below.
    // The owner's name as text is found under ZGFileOwnerName.
    EXPECT_EQ(attributes->objectForKeyAs<pf::Number>(Key::OwnerAccountName)->longLongValue(), file.st_uid);
    EXPECT_EQ(
        attributes->objectForKeyAs<pf::Number>(Key::GroupOwnerAccountName)->longLongValue(), file.st_gid);
    EXPECT_EQ(attributes->objectForKeyAs<pf::Number>(Key::ReferenceCount)->longLongValue(), 1);
    EXPECT_EQ(
        attributes->objectForKeyAs<pf::Number>(Key::SystemFileNumber)->unsignedLongLongValue(), file.st_ino);
    EXPECT_EQ(
        attributes->objectForKeyAs<pf::Number>(Key::SystemNumber)->unsignedLongLongValue(), file.st_dev);
    // Holds the whole st_mode, type bits included, so a regular file of mode 0640 gives 0100640. A
    // caller interested in the permissions has to mask the number.
    EXPECT_EQ(attributes->objectForKeyAs<pf::Number>(Key::PosixPermissions)->longLongValue(), S_IFREG | 0640);
    EXPECT_EQ(attributes->objectForKeyAs<pf::String>(Key::Type)->str(), "NSFileTypeRegular");
    EXPECT_FALSE(attributes->objectForKeyAs<pf::String>(ZGFileOwnerName)->isEmpty());

    // The same path with false describes the link itself, hence the other type.
    auto link = FO::fileAttributesAtPath(scratch / "link", false);
    EXPECT_EQ(link->objectForKeyAs<pf::String>(Key::Type)->str(), "NSFileTypeSymbolicLink");
    EXPECT_EQ(FO::fileAttributesAtPath(scratch.path(), false)->objectForKeyAs<pf::String>(Key::Type)->str(),
        "NSFileTypeDirectory");
    EXPECT_FALSE(FO::fileAttributesAtPath(scratch / "missing", true));
    EXPECT_FALSE(FO::fileAttributesAtPath("", true));
}

TEST(FileOperator, OwnersWithoutAPasswordEntryAreNamedByTheirId)
{
    if (!runsAsSuperuser())
        GTEST_SKIP() << "only the superuser may give files away";
    ScratchDirectory scratch;
    write(scratch / "file", "x");
    // The test assumes that no account on the machine has this id; otherwise that account's name
    // would be answered in place of the number.
    auto owner = pf::Dictionary::make({{std::string(Key::OwnerAccountName), pf::Number::withInt(54321)}});
    ASSERT_TRUE(FO::changeFileAttributes(owner.get(), scratch / "file"));
    auto attributes = FO::fileAttributesAtPath(scratch / "file", true);
    // Without an account to look up, the name falls back to the id in decimal digits, so the key
    // still has a value.
    EXPECT_EQ(attributes->objectForKeyAs<pf::String>(ZGFileOwnerName)->str(), "54321");
    EXPECT_EQ(attributes->objectForKeyAs<pf::Number>(Key::OwnerAccountName)->longLongValue(), 54321);
    EXPECT_EQ(
        FO::fileAttributesAtPath(scratch.path(), true)->objectForKeyAs<pf::String>(ZGFileOwnerName)->str(),
        "root");
}

TEST(FileOperator, ChangesOnlyTheAttributesGiven)
{
    ScratchDirectory scratch;
    write(scratch / "file", "x");
    ASSERT_EQ(::chmod((scratch / "file").c_str(), 0644), 0);
    setModificationTime(scratch / "file", 1400000000);
    // Taken before the first change, to show that setting the mode leaves owner and group
    // untouched.
    struct stat before = status(scratch / "file");

    auto permissions
        = pf::Dictionary::make({{std::string(Key::PosixPermissions), pf::Number::withInt(0600)}});
    EXPECT_TRUE(FO::changeFileAttributes(permissions.get(), scratch / "file"));
    struct stat after = status(scratch / "file");
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_mtime, 1400000000);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);

    auto date = pf::Dictionary::make(
        {{std::string(Key::ModificationDate), pf::Date::withTimeIntervalSince1970(1300000000.9)}});
    // A date sets the access time along with the modification time. The fraction .9 is cut off,
    // giving 1300000000 and not 1300000001, and the mode set before stays 0600.
    EXPECT_TRUE(FO::changeFileAttributes(date.get(), scratch / "file"));
    EXPECT_EQ(status(scratch / "file").st_mtime, 1300000000);
    EXPECT_EQ(status(scratch / "file").st_atime, 1300000000);
    EXPECT_EQ(status(scratch / "file").st_mode & 07777, 0600u);

    // The attributes of one file applied to another, whole.
    write(scratch / "other", "y");
    // The dictionary read from a file can be passed on as it is, although its mode includes type
    // bits and it also carries owner and group. For files of the same user these ids are already
    // right, so no privilege is needed.
    EXPECT_TRUE(
        FO::changeFileAttributes(FO::fileAttributesAtPath(scratch / "file", true).get(), scratch / "other"));
    EXPECT_EQ(status(scratch / "other").st_mode & 07777, 0600u);
    EXPECT_EQ(status(scratch / "other").st_mtime, 1300000000);

    // No dictionary means nothing to change, which counts as success.
    EXPECT_TRUE(FO::changeFileAttributes(nullptr, scratch / "file"));
    EXPECT_FALSE(FO::changeFileAttributes(permissions.get(), scratch / "missing"));
    EXPECT_FALSE(FO::changeFileAttributes(date.get(), scratch / "missing"));
}

TEST(FileOperator, AChangeOfOwnerThatIsRefusedFails)
{
    if (runsAsSuperuser())
        GTEST_SKIP() << "the superuser may give files away";
    ScratchDirectory scratch;
    write(scratch / "file", "x");
    // Giving a file to user 0 is refused to an ordinary user. The mode travels in the same
    // dictionary to show that the refusal makes the answer false without ending the work.
    auto owner = pf::Dictionary::make({{std::string(Key::OwnerAccountName), pf::Number::withInt(0)},
        {std::string(Key::PosixPermissions), pf::Number::withInt(0600)}});
    EXPECT_FALSE(FO::changeFileAttributes(owner.get(), scratch / "file"));
    // The other attributes are still applied.
    EXPECT_EQ(status(scratch / "file").st_mode & 07777, 0600u);
}

TEST(FileOperator, ListsDirectories)
{
    ScratchDirectory scratch;
    // An empty directory gives an empty list, which differs from the missing value of a failed
    // listing. The entries "." and ".." are not reported.
    EXPECT_EQ(FO::directoryContentsAtPath(scratch.path()), std::vector<std::string>{});
    write(scratch / "b", "");
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "a", nullptr));
    EXPECT_EQ(sortedContents(scratch.path()), (std::vector<std::string>{"a", "b"}));
    // With true each name comes joined to the directory's path.
    auto full = FO::directoryContentsAtPath(scratch.path(), true).value();
    std::sort(full.begin(), full.end());
    EXPECT_EQ(full, (std::vector<std::string>{scratch / "a", scratch / "b"}));
    EXPECT_FALSE(FO::directoryContentsAtPath(scratch / "missing"));
    // A plain file has no contents to list and gives no value, just as a missing path does.
    EXPECT_FALSE(FO::directoryContentsAtPath(scratch / "b"));
    EXPECT_FALSE(FO::directoryContentsAtPath(""));
}

TEST(FileOperator, ChangesTheWorkingDirectory)
{
    ScratchDirectory scratch;
    // The working directory belongs to the whole process. It is remembered so that later tests do
    // not inherit a directory that is about to be removed.
    auto previous = FO::currentDirectoryPath();
    ASSERT_TRUE(previous);
    EXPECT_TRUE(FO::changeCurrentDirectoryPath(scratch.path()));
    // The system reports the working directory free of links, so the expected path is resolved as
    // well.
    EXPECT_EQ(FO::currentDirectoryPath(), pf::resolvingSymlinksInPath(scratch.path()));
    EXPECT_FALSE(FO::changeCurrentDirectoryPath(scratch / "missing"));
    EXPECT_TRUE(FO::changeCurrentDirectoryPath(*previous));
}

} // namespace
