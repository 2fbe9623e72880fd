/*
 * Pins down the edge cases of the path functions: splitting, joining, tilde handling,
 * standardizing and symlink resolution. Most are checked on plain strings, with no file behind
 * them. Two tests touch outside state, the HOME variable and a temporary directory, and put it
 * back at the end.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pf/Path.h>

namespace {

TEST(Path, ComponentsAndExtensions)
{
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* withoutLast;
        const char* withoutExtension;
    };
    // A trailing slash is ignored, and the root is its own last component and parent. An extension
    // needs text on both sides of the dot, so ".autoSaveWrapper" and "name." have none, and a dot
    // in a directory name does not count. One extension is removed at a time: archive.tar.gz
    // becomes archive.tar.
    const Case cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "tiff", "/tmp", "/tmp/scratch"},
        {"/tmp/lock/", "lock", "", "/tmp", "/tmp/lock"},
        {"/tmp", "tmp", "", "/", "/tmp"},
        {"/", "/", "", "/", "/"},
        {"scratch", "scratch", "", "", "scratch"},
        {"", "", "", "", ""},
        {"doc.draw/.autoSaveWrapper", ".autoSaveWrapper", "", "doc.draw", "doc.draw/.autoSaveWrapper"},
        {"/a.b/c", "c", "", "/a.b", "/a.b/c"},
        {"archive.tar.gz", "archive.tar.gz", "gz", "", "archive.tar"},
        {"name.", "name.", "", "", "name."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pf::lastPathComponent(c.path), c.last);
        EXPECT_EQ(pf::pathExtension(c.path), c.extension);
        EXPECT_EQ(pf::deletingLastPathComponent(c.path), c.withoutLast);
        EXPECT_EQ(pf::deletingPathExtension(c.path), c.withoutExtension);
    }
}

TEST(Path, Appending)
{
    EXPECT_EQ(pf::appendingPathComponent("/tmp", "a"), "/tmp/a");
    // Joining leaves exactly one separator between the parts and drops the trailing one.
    EXPECT_EQ(pf::appendingPathComponent("/tmp/", "/a/"), "/tmp/a");
    EXPECT_EQ(pf::appendingPathComponent("/", "a"), "/a");
    EXPECT_EQ(pf::appendingPathComponent("", "a"), "a");
    EXPECT_EQ(pf::appendingPathComponent("a", ""), "a");
    EXPECT_EQ(pf::appendingPathExtension("/tmp/doc", "draw"), "/tmp/doc.draw");
    EXPECT_EQ(pf::appendingPathExtension("/tmp/doc/", "draw"), "/tmp/doc.draw");
    EXPECT_EQ(pf::isAbsolutePath("/x"), true);
    // A leading tilde counts as absolute even before it is expanded.
    EXPECT_EQ(pf::isAbsolutePath("~/x"), true);
    EXPECT_EQ(pf::isAbsolutePath("x/y"), false);
    using Components = std::vector<std::string>;
    // The root is a component of its own, while doubled and trailing slashes add none.
    EXPECT_EQ(pf::pathComponents("/a//b/"), (Components{"/", "a", "b"}));
    EXPECT_EQ(pf::pathComponents("a/b"), (Components{"a", "b"}));
    EXPECT_EQ(pf::pathWithComponents({"/", "a", "b"}), "/a/b");
    // A trailing "/." goes too, since with it the path would name the directory a link leads to
    // and not the link itself.
    EXPECT_EQ(pf::deletingTrailingSeparators("link/./"), "link");
    EXPECT_EQ(pf::deletingTrailingSeparators("/tmp/link//."), "/tmp/link");
    EXPECT_EQ(pf::deletingTrailingSeparators("/"), "/");
}

TEST(Path, TildeAndStandardizing)
{
    const char* saved = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv. After this, saved serves just
    // to tell an unset variable from an empty one.
    std::string savedHome = saved ? saved : "";
    setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(pf::expandingTildeInPath("~/.AppInfo"), "/home/tester/.AppInfo");
    EXPECT_EQ(pf::expandingTildeInPath("~"), "/home/tester");
    EXPECT_EQ(pf::expandingTildeInPath("~no-such-user-here/x"), "~no-such-user-here/x");
    EXPECT_EQ(pf::expandingTildeInPath("/x/~"), "/x/~");
    EXPECT_EQ(pf::abbreviatingWithTildeInPath("/home/tester/Documents"), "~/Documents");
    EXPECT_EQ(pf::abbreviatingWithTildeInPath("/home/tester"), "~");
    // /home/testers starts with the same letters as the home directory but is a different
    // component, so it must not be shortened.
    EXPECT_EQ(pf::abbreviatingWithTildeInPath("/home/testers/x"), "/home/testers/x");
    // The tilde is expanded first, then "." and the empty component drop out and ".." cancels b,
    // leaving a/c under the home directory.
    EXPECT_EQ(pf::standardizingPath("~/a/./b//../c/"), "/home/tester/a/c");
    // Going up from the root stays at the root, whereas a relative path keeps its "..".
    EXPECT_EQ(pf::standardizingPath("/../x"), "/x");
    EXPECT_EQ(pf::standardizingPath("a/../b"), "a/../b");
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(Path, ResolvingSymlinks)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directories.
    fs::path base = fs::temp_directory_path() / ("pf-path-" + std::to_string(::getpid()));
    fs::create_directories(base / "real");
    fs::create_directory_symlink(base / "real", base / "link");
    std::string resolved = pf::resolvingSymlinksInPath((base / "link").string() + "/");
    // Compared with the canonical path because the temporary directory may itself be reached
    // through a symlink.
    EXPECT_EQ(resolved, fs::canonical(base / "real").string());
    // Where a component does not exist there is no link to follow, and the result is the merely
    // standardized path.
    EXPECT_EQ(pf::resolvingSymlinksInPath((base / "missing/../x").string()),
        pf::standardizingPath((base / "x").string()));
    fs::remove_all(base);
}

} // namespace
