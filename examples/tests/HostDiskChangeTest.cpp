// A diagram with a picture whose folder or files change on the disk while it is open, as a person
// then quits, closes or saves it with the host's commands.
#include "HostFixture.h"
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <pf/Alert.h>
#include <pf/CairoContext.h>
#include <pf/FileManager.h>
#include <pf/ImageRep.h>
#include <pf/OpenPanel.h>
#include <pf/PS.h>
#include <pf/SavePanel.h>
#include <pf/Window.h>
#include <sys/resource.h>
#include <testsupport/ScratchDirectory.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HostDiskChangeTest : public HostTest {
protected:
    ~HostDiskChangeTest() override
    {
        pf::SavePanel::shared().setScript(nullptr);
        pf::OpenPanel::shared().setScript(nullptr);
    }

    static void inFront(DiagramDocument& document)
    {
        document.window()->makeKeyAndOrderFront(nullptr);
        document.view()->setGraphicsMode(ZCMode::Arrow);
    }
    // "photo.png" attached with Edit > Attach File... to a new diagram saved with File > Save as
    // "Plan.zdiagram" in the scratch folder.
    DiagramDocument& savedPlan()
    {
        {
            pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(120, 80, false);
            pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
            pf::GraphicsContext::Focus focus(*context);
            pf::ps::setrgbcolor(0.9f, 0.4f, 0.2f);
            pf::ps::rectfill(0, 0, 120, 80);
            EXPECT_TRUE(bitmap->writePNG(folder / "photo.png"));
        }
        DiagramDocument& document = newDiagram();
        inFront(document);
        pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({folder / "photo.png"});
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("promptUserForAttachmentGraphicCopy:");
        pf::OpenPanel::shared().setScript(nullptr);
        pf::SavePanel::shared().setScript([&](pf::SavePanel& panel) {
            panel.chooseFilename(plan);
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("save:");
        pf::SavePanel::shared().setScript(nullptr);
        EXPECT_FALSE(document.isDirty());
        EXPECT_TRUE(fs::exists(plan + "/Residents/photo.png"));
        return document;
    }
    // Select All, Lock: a change to save.
    static void change(DiagramDocument& document)
    {
        inFront(document);
        if (document.view()->selectedGraphics().size() < document.canvas().graphicsList().count())
            chooseMenuCommand("selectAll:");
        chooseMenuCommand("lock:");
        ASSERT_TRUE(document.isDirty());
    }
    static std::vector<std::string> alertTitles()
    {
        std::vector<std::string> titles;
        for (const pf::AlertShown& shown : pf::shownAlerts())
            titles.push_back(shown.title);
        return titles;
    }

    ScratchDefaults defaults;
    ScratchDirectory folder;
    const std::string plan = folder / "Plan.zdiagram";
};

// Quit, Review Unsaved, Save: a save that fails keeps the editor running with the diagram open and
// its changes on the screen, where quitting would throw them away.
TEST_F(HostDiskChangeTest, AQuitWhoseReviewCouldNotSaveADiagramKeepsItOpen)
{
    struct Case {
        const char* steps;
        std::function<void(const std::string& plan)> outside;
    };
    const Case cases[] = {
        {"the folder deleted", [](const std::string& plan) { fs::remove_all(plan); }},
        {"the picture's file deleted",
            [](const std::string& plan) { fs::remove(plan + "/Residents/photo.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        DiagramDocument& document = savedPlan();
        c.outside(plan);
        change(document);

        // Review Unsaved, Save, and whatever the failure offers turned down.
        alertAnswers = {pf::AlertDefaultReturn, pf::AlertDefaultReturn, pf::AlertAlternateReturn};
        pf::clearShownAlerts();
        chooseMenuCommand("terminate:");
        EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Quit", "Review Unsaved", "Save Failed"}));
        EXPECT_FALSE(app().isTerminated());
        ASSERT_EQ(controller->documents().size(), 1u);
        EXPECT_TRUE(document.isDirty());
        EXPECT_TRUE(document.canvas().graphicsList().objectAtIndex(0).isGraphicLocked());

        controller->forceDocumentClose(document);
        fs::remove_all(plan);
        fs::remove_all(folder / "Plan~.zdiagram");
    }
}

// "Residents" renamed outside the editor: the save says the picture's file went, and the save after
// it, which goes on without it, keeps the renamed folder with the picture in the diagram's folder.
TEST_F(HostDiskChangeTest, ASaveKeepsTheResidentsFolderAPersonRenamed)
{
    ZDDocument::setCreateBackups(false);
    DiagramDocument& document = savedPlan();
    const std::string photo = pf::FileManager::contentsOfFile(plan + "/Residents/photo.png").value_or("");
    fs::rename(plan + "/Residents", plan + "/Pictures");
    change(document);

    pf::clearShownAlerts();
    chooseMenuCommand("save:");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
    EXPECT_TRUE(document.isDirty());
    pf::clearShownAlerts();
    chooseMenuCommand("save:");
    EXPECT_TRUE(pf::shownAlerts().empty());
    EXPECT_FALSE(document.isDirty());
    EXPECT_EQ(pf::FileManager::contentsOfFile(plan + "/Pictures/photo.png"), photo);
}

// The folder that holds a saved diagram made read-only: File > Save names the diagram, as a person
// knows it, and not the backup beside it that the save would have made first.
TEST_F(HostDiskChangeTest, ASaveIntoAReadOnlyFolderNamesTheDiagram)
{
    DiagramDocument& document = savedPlan();
    const unsigned user = runsAsSuperuser() ? 65534 : ::getuid();
    const unsigned group = runsAsSuperuser() ? 65534 : ::getgid();
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        ASSERT_EQ(::lchown(entry.path().c_str(), user, group), 0);
    ASSERT_EQ(::chown(folder.path().c_str(), user, group), 0);
    change(document);
    pf::clearShownAlerts();
    {
        AsUnprivilegedUser unprivileged;
        ASSERT_TRUE(unprivileged);
        ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
        chooseMenuCommand("save:");
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    }
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "Failed to save \"Plan.zdiagram\" because:\nCannot Save - Cannot write to file at path:" + plan);
    EXPECT_TRUE(document.isDirty());
    EXPECT_FALSE(fs::exists(folder / "Plan~.zdiagram"));
}

// While it lives, no file written may grow past the size: a write beyond it fails as one on a full
// disk does, with the system's reason.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t size)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = size;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int){};
};

// A file of 64 KiB attached, and a new diagram holding one saved, where the disk has no room: the
// alerts say why, the diagram gains no picture, and it stays unsaved with its picture.
TEST_F(HostDiskChangeTest, APictureTheDiskHasNoRoomForIsRefusedWithTheReason)
{
    const std::string large = std::string(64 * 1024, 'x');
    ASSERT_TRUE(pf::FileManager::createFile(folder / "large.bin", large));
    const std::string reason = std::string(": ") + std::strerror(EFBIG);
    auto attachLarge = [&](DiagramDocument& document) {
        inFront(document);
        pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({folder / "large.bin"});
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("promptUserForAttachmentGraphicCopy:");
        pf::OpenPanel::shared().setScript(nullptr);
    };

    DiagramDocument& attaching = newDiagram();
    pf::clearShownAlerts();
    {
        FileSizeLimit limit(16 * 1024);
        attachLarge(attaching);
    }
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Attachment Failed");
    EXPECT_TRUE(pf::shownAlerts()[0].message.ends_with(reason)) << pf::shownAlerts()[0].message;
    EXPECT_EQ(attaching.canvas().graphicsList().count(), 0u);

    DiagramDocument& saving = newDiagram();
    attachLarge(saving);
    ASSERT_EQ(saving.canvas().graphicsList().count(), 1u);
    pf::SavePanel::shared().setScript([&](pf::SavePanel& panel) {
        panel.chooseFilename(plan);
        return pf::SavePanel::OKButton;
    });
    pf::clearShownAlerts();
    {
        FileSizeLimit limit(16 * 1024);
        chooseMenuCommand("save:");
    }
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
    EXPECT_TRUE(pf::shownAlerts()[0].message.ends_with(reason)) << pf::shownAlerts()[0].message;
    EXPECT_TRUE(saving.isNew());
    EXPECT_TRUE(saving.isDirty());
    EXPECT_FALSE(fs::exists(plan));
    EXPECT_EQ(pf::FileManager::directoryContents(folder.path()), std::vector<std::string>{"large.bin"});
}

} // namespace
