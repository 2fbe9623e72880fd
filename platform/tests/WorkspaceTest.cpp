/*
 * Checks how a workspace opens files, starts applications, picks icons and announces a power-off.
 * A workspace made with false only records requests, while one made with true runs the open
 * command, here a shell script in the scratch directory. Icon tests use the shared workspace and
 * compare image objects by identity. Files are made through the fixture, whose mode argument
 * decides whether they count as programs.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <pf/Data.h>
#include <pf/Image.h>
#include <pf/NotificationCenter.h>
#include <pf/PropertyList.h>
#include <pf/Workspace.h>
#include <sys/stat.h>
#include <testsupport/DrawingFixture.h>
#include <testsupport/ScratchDirectory.h>
#include <thread>

namespace {

using pf::Workspace;

// Has no behaviour; it is the identity under which handlers are registered and removed.
class Observer final : public pf::Object { };

class WorkspaceTest : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& contents = "x", mode_t mode = 0644)
    {
        std::string path = scratch / name;
        // The temporary stream closes at the end of this statement, so the contents are on file
        // before the mode changes and before a test runs the file as a script. The explicit chmod
        // makes the mode independent of the umask.
        std::ofstream(path) << contents;
        chmod(path.c_str(), mode);
        return path;
    }
    ScratchDirectory scratch;
};

TEST_F(WorkspaceTest, WithoutADisplayRequestsAreRecorded)
{
    EXPECT_FALSE(Workspace::shared().isActing()) << "tests draw on the headless window server";
    auto workspace = Workspace::make(false);
    std::string notes = file("notes.txt");
    EXPECT_TRUE(workspace->openFile(notes));
    EXPECT_FALSE(workspace->openFile(scratch / "missing.txt"));
    EXPECT_FALSE(workspace->openFile(""));
    // The missing file and the empty path were refused and left no record.
    EXPECT_EQ(workspace->openedFiles(), (std::vector<std::string>{notes}));
    EXPECT_TRUE(workspace->launchApplication("Mail"));
    EXPECT_FALSE(workspace->launchApplication(""));
    EXPECT_EQ(workspace->launchedApplications(), (std::vector<std::string>{"Mail"}));
}

TEST_F(WorkspaceTest, WithADisplayTheOpenerOpensTheFile)
{
    std::string opened = scratch / "opened";
    // The script writes its argument to a side file and then renames it, so the waiting loop below
    // never reads a half-written result.
    std::string opener = file("opener",
        "#!/bin/sh\necho \"$1\" > " + opened + ".part && mv " + opened + ".part " + opened + "\n", 0755);
    auto workspace = Workspace::make(true);
    workspace->setOpenCommand(opener);
    std::string picture = file("picture.tiff");
    ASSERT_TRUE(workspace->openFile(picture));
    // The opener runs on its own after openFile returns. The loop polls every 10 ms, at most 500
    // times, so it gives up after about five seconds.
    for (int wait = 0; wait < 500 && !pf::readTextFile(opened); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The newline comes from the script's echo.
    EXPECT_EQ(pf::readTextFile(opened), picture + "\n");

    workspace->setOpenCommand(scratch / "no-such-opener");
    EXPECT_FALSE(workspace->openFile(picture));
    EXPECT_FALSE(workspace->launchApplication(scratch / "no-such-application"));
    // Only the request that succeeded is recorded; the failed opener and the failed launch add
    // nothing.
    EXPECT_EQ(workspace->openedFiles(), (std::vector<std::string>{picture}));
    EXPECT_TRUE(workspace->launchedApplications().empty());
}

TEST_F(WorkspaceTest, IconsGoByTheKindOfFile)
{
    Workspace& workspace = Workspace::shared();
    struct Kind {
        std::string path;
        std::string sameKind;
    };
    // Both paths of a pair must yield the very same image, and different pairs different ones. A
    // missing file gets the plain document icon whatever its extension, like a file of unknown
    // extension. Keep that pair last: the check after the loop takes the last icon for the plain
    // one.
    const Kind kinds[] = {
        {scratch.path(), "/"},
        {file("a.tiff"), file("b.png")},
        {file("a.snd"), file("b.wav")},
        {file("a.txt"), file("b.rtf")},
        {file("tool", "x", 0755), file("tool2", "x", 0755)},
        {file("a.diagram"), scratch / "missing.tiff"},
    };
    std::vector<pf::Image*> icons;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.path);
        pf::Ref<pf::Image> icon = workspace.iconForFile(kind.path);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), (pf::Size{48, 48}));
        EXPECT_TRUE(icon->TIFFRepresentation());
        EXPECT_EQ(workspace.iconForFile(kind.sameKind).get(), icon.get());
        EXPECT_EQ(std::count(icons.begin(), icons.end(), icon.get()), 0);
        icons.push_back(icon.get());
    }
    EXPECT_EQ(workspace.iconForFile("").get(), icons.back()) << "no file is a plain document";
}

// A plain file's picture is a white page with a black outline, seen on a grey ground.
TEST_F(WorkspaceTest, APagePictureHasItsOutline)
{
    BitmapScene scene(48, 48);
    pf::ps::setgray(0.5f);
    pf::ps::rectfill(0, 0, 48, 48);
    pf::Ref<pf::Image> page = Workspace::shared().iconForFile(file("a.diagram"));
    page->compositeToPoint({0, 0}, pf::CompositingOperation::SourceOver);
    scene.save("page");
    EXPECT_EQ(scene.grayAt(20, 24), 255) << "the page";
    int darkest = 255;
    // Walks one row from the left edge to just before the page point tested above. The ground is
    // about 127 and the page 255, so a value under 100 can only come from the outline.
    for (int x = 0; x < 20; ++x)
        darkest = std::min(darkest, scene.grayAt(x, 24));
    EXPECT_LT(darkest, 100) << "no outline left of the page";
}

TEST_F(WorkspaceTest, PoweringOffIsNewsOnTheWorkspacesOwnCentre)
{
    auto workspace = Workspace::make(false);
    auto observer = pf::make<Observer>();
    std::vector<std::string> heard;
    workspace->notificationCenter().addObserver(
        *observer, [&heard](pf::Notification& note) { heard.push_back("workspace " + note.name()); },
        pf::WorkspaceWillPowerOffNotification, workspace.get());
    // Listens for any sender on the default centre, so a notification posted there by mistake
    // would show up in the list.
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer, [&heard](pf::Notification& note) { heard.push_back("default " + note.name()); },
        pf::WorkspaceWillPowerOffNotification);
    EXPECT_FALSE(workspace->isPoweringOff());
    workspace->noteWillPowerOff();
    EXPECT_TRUE(workspace->isPoweringOff());
    EXPECT_EQ(heard, (std::vector<std::string>{"workspace NSWorkspaceWillPowerOffNotification"}));
    // The default centre outlives the test, while its handler refers to the local list.
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);

    EXPECT_EQ(workspace->extendPowerOffBy(30000), 30000);
    // Requests are granted and recorded one by one, not added up: two of 30000 give two entries.
    EXPECT_EQ(workspace->extendPowerOffBy(30000), 30000);
    EXPECT_EQ(workspace->powerOffExtensions(), (std::vector<int>{30000, 30000}));
}

} // namespace
