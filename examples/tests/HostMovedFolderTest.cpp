// A diagram with a picture whose folder a person renames, moves, deletes, replaces or makes
// read-only outside the editor while it is open, or one of whose files goes, or whose "Residents" is
// made a link out of it, or a disk without room: what the host's commands then do.
#include "HostFixture.h"
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltFolio/ZDAttachment.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <pf/Alert.h>
#include <pf/CairoContext.h>
#include <pf/FileManager.h>
#include <pf/Format.h>
#include <pf/ImageRep.h>
#include <pf/OpenPanel.h>
#include <pf/PS.h>
#include <pf/SavePanel.h>
#include <pf/Window.h>
#include <testsupport/FileSizeLimit.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HostMovedFolderTest : public HostTest {
protected:
    ~HostMovedFolderTest() override
    {
        pf::SavePanel::shared().setScript(nullptr);
        pf::OpenPanel::shared().setScript(nullptr);
    }

    // The document's window in front, with the arrow tool chosen.
    static void inFront(DiagramDocument& document)
    {
        document.window()->makeKeyAndOrderFront(nullptr);
        document.view()->setGraphicsMode(ZCMode::Arrow);
    }

    // "photo.png", a picture of 120 by 80, attached with Edit > Attach File... to a new diagram saved
    // as "Plan.zdiagram" in the folder.
    DiagramDocument& savedPlan(const std::string& in)
    {
        fs::create_directories(in);
        {
            pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(120, 80, false);
            pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
            pf::GraphicsContext::Focus focus(*context);
            pf::ps::setrgbcolor(0.9f, 0.4f, 0.2f);
            pf::ps::rectfill(0, 0, 120, 80);
            EXPECT_TRUE(bitmap->writePNG(folder / "photo.png"));
        }
        photo = pf::FileManager::contentsOfFile(folder / "photo.png").value_or("");
        DiagramDocument& document = newDiagram();
        attachPhoto(document);
        EXPECT_TRUE(saveWithPanel(document, in + "/Plan.zdiagram", "save:"));
        EXPECT_EQ(pictured(document), 1);
        return document;
    }
    // Edit > Attach File... of "photo.png".
    void attachPhoto(DiagramDocument& document)
    {
        inFront(document);
        pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({folder / "photo.png"});
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("promptUserForAttachmentGraphicCopy:");
        pf::OpenPanel::shared().setScript(nullptr);
    }
    // File > Save, or Save As, with the path chosen when the save panel shows: whether the document
    // was saved without a word.
    bool saveWithPanel(DiagramDocument& document, const std::string& path, const char* command)
    {
        inFront(document);
        pf::SavePanel::shared().setScript([path](pf::SavePanel& panel) {
            panel.chooseFilename(path);
            return pf::SavePanel::OKButton;
        });
        pf::clearShownAlerts();
        chooseMenuCommand(command);
        pf::SavePanel::shared().setScript(nullptr);
        return !document.isDirty() && !document.isNew() && pf::shownAlerts().empty();
    }
    // Edit > Select All, unless all is selected.
    static void selectAll(DiagramDocument& document)
    {
        inFront(document);
        if (document.view()->selectedGraphics().size() < document.canvas().graphicsList().count())
            chooseMenuCommand("selectAll:");
    }
    // Select All, Lock: a change to save.
    void change(DiagramDocument& document)
    {
        selectAll(document);
        chooseMenuCommand("lock:");
        ASSERT_TRUE(document.isDirty());
    }
    // How many of the diagram's pictures have their file in the document's own folder with the
    // photo in it; -1 for a picture without.
    int pictured(const DiagramDocument& document) const
    {
        int count = 0;
        for (const pf::Ref<ZCGraphic>& g : document.canvas().graphicsList())
            if (auto* picture = dynamic_cast<ZCPAttachmentGraphic*>(g.get())) {
                std::string path = picture->attachment() ? picture->attachment()->attachmentPath() : "";
                if (path.rfind(document.path() + "/Residents/", 0) != 0
                    || pf::FileManager::contentsOfFile(path) != photo)
                    return -1;
                ++count;
            }
        return count;
    }
    // The diagram at the path, as the editor opens it again.
    DiagramDocument& reopened(const std::string& path)
    {
        pf::Ref<ZDDocument> document = controller->openFile(path, false, false, false);
        EXPECT_TRUE(document);
        return dynamic_cast<DiagramDocument&>(*document);
    }
    static bool sameFolder(const std::string& a, const std::string& b)
    {
        return fs::exists(a) && fs::exists(b) && fs::equivalent(a, b);
    }
    // Every file below the folder with its bytes, following a link at the folder's own path.
    static std::map<std::string, std::string> filesIn(const std::string& in)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(in))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), in)]
                    = pf::FileManager::contentsOfFile(entry.path().string()).value_or("");
        return files;
    }
    static std::vector<std::string> alertTitles()
    {
        std::vector<std::string> titles;
        for (const pf::AlertShown& shown : pf::shownAlerts())
            titles.push_back(shown.title);
        return titles;
    }
    static bool locked(const DiagramDocument& document)
    {
        return document.canvas().graphicsList().count() > 0
            && document.canvas().graphicsList().objectAtIndex(0).isGraphicLocked();
    }

    ScratchDefaults defaults;
    ScratchDirectory folder;
    std::string photo;
};

TEST_F(HostMovedFolderTest, ASaveAfterTheFolderWasRenamedOrMovedWritesItWhereItIsWithItsPicture)
{
    struct Case {
        const char* steps;
        const char* to;
    };
    int n = 0;
    for (const Case& c :
        {Case{"renamed", "Renamed.zdiagram"}, Case{"moved into another folder", "Elsewhere/Plan.zdiagram"}}) {
        SCOPED_TRACE(c.steps);
        const std::string in = folder / pf::format("case%d", ++n);
        DiagramDocument& document = savedPlan(in);
        const std::string to = in + "/" + c.to;
        fs::create_directories(fs::path(to).parent_path());
        fs::rename(in + "/Plan.zdiagram", to);
        change(document);

        pf::clearShownAlerts();
        chooseMenuCommand("save:");
        EXPECT_TRUE(pf::shownAlerts().empty());
        EXPECT_FALSE(document.isDirty());
        EXPECT_FALSE(fs::exists(in + "/Plan.zdiagram"));
        EXPECT_TRUE(sameFolder(document.path(), to)) << document.path();
        EXPECT_EQ(document.window()->title(), fs::path(to).filename().string());
        EXPECT_EQ(pictured(document), 1);

        controller->forceDocumentClose(document);
        DiagramDocument& read = reopened(to);
        EXPECT_EQ(pictured(read), 1);
        ASSERT_GT(read.canvas().graphicsList().count(), 0u);
        EXPECT_TRUE(read.canvas().graphicsList().objectAtIndex(0).isGraphicLocked());
        controller->forceDocumentClose(read);
    }
}

// After the folder moved, Save As, a paste of the picture and Revert to Saved find the picture's file
// where it is.
TEST_F(HostMovedFolderTest, SaveAsPasteAndRevertReadThePictureFromWhereTheFolderWent)
{
    struct Case {
        const char* steps;
        std::function<void(DiagramDocument&, const std::string& moved)> then;
    };
    const Case cases[] = {
        {"Save As",
            [&](DiagramDocument& document, const std::string& moved) {
                std::string copy = fs::path(moved).parent_path() / "Copy.zdiagram";
                EXPECT_TRUE(saveWithPanel(document, copy, "saveAs:"));
                EXPECT_TRUE(sameFolder(document.path(), copy));
                EXPECT_EQ(pictured(document), 1);
                controller->forceDocumentClose(document);
                EXPECT_EQ(pictured(reopened(copy)), 1);
            }},
        {"copy and paste the picture",
            [&](DiagramDocument& document, const std::string& moved) {
                selectAll(document);
                chooseMenuCommand("copy:");
                chooseMenuCommand("paste:");
                EXPECT_EQ(pictured(document), 2);
                EXPECT_TRUE(sameFolder(document.path(), moved));
            }},
        {"Revert to Saved",
            [&](DiagramDocument& document, const std::string& moved) {
                change(document);
                alertAnswers = {pf::AlertDefaultReturn};
                pf::clearShownAlerts();
                chooseMenuCommand("revertToSaved:");
                ASSERT_EQ(pf::shownAlerts().size(), 1u);
                EXPECT_EQ(pf::shownAlerts()[0].message.rfind("Do you want to revert", 0), 0u)
                    << pf::shownAlerts()[0].message;
                ASSERT_EQ(controller->documents().size(), 1u);
                auto& reverted = dynamic_cast<DiagramDocument&>(*controller->documents().back());
                EXPECT_NE(&reverted, &document);
                EXPECT_TRUE(sameFolder(reverted.path(), moved));
                EXPECT_EQ(pictured(reverted), 1);
                EXPECT_FALSE(reverted.isDirty());
            }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string in = folder / pf::format("case%d", ++n);
        DiagramDocument& document = savedPlan(in);
        const std::string moved = in + "/Elsewhere/Plan.zdiagram";
        fs::create_directories(in + "/Elsewhere");
        fs::rename(in + "/Plan.zdiagram", moved);
        c.then(document, moved);
        for (const pf::Ref<ZDDocument>& open : controller->documents())
            controller->forceDocumentClose(*open);
    }
}

// A folder deleted while open: File > Save says so and offers Save As, and never makes a folder
// without the picture's file at the old path.
TEST_F(HostMovedFolderTest, ASaveOfADiagramWhoseFolderWasDeletedOffersSaveAs)
{
    DiagramDocument& document = savedPlan(folder.path());
    const std::string path = folder / "Plan.zdiagram";
    fs::remove_all(path);
    change(document);

    alertAnswers = {pf::AlertAlternateReturn};
    pf::clearShownAlerts();
    chooseMenuCommand("save:");
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "The folder of \"Plan.zdiagram\" was moved or deleted outside the editor, and it cannot be found. "
        "Save the document under another name?");
    EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "Save As...");
    EXPECT_EQ(pf::shownAlerts()[0].alternateButton, "Cancel");
    EXPECT_TRUE(document.isDirty());
    EXPECT_FALSE(fs::exists(path));

    // Save As: the picture's file went with the folder, which the save says before it writes.
    alertAnswers = {pf::AlertDefaultReturn};
    EXPECT_FALSE(saveWithPanel(document, folder / "Rescued.zdiagram", "save:"));
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    EXPECT_EQ(pf::shownAlerts()[1].title, "Save Failed");
    EXPECT_NE(
        pf::shownAlerts()[1].message.find("Residents/photo.png was moved or deleted outside the editor"),
        std::string::npos)
        << pf::shownAlerts()[1].message;
    EXPECT_TRUE(document.isDirty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(folder / "Rescued.zdiagram"));
}

// A picture's file deleted while the diagram is open: the save says which, and the saved copy stays
// as it was.
TEST_F(HostMovedFolderTest, ASaveOfADiagramThatLostAPicturesFileFailsAndKeepsTheSavedCopy)
{
    ZDDocument::setCreateBackups(false);
    DiagramDocument& document = savedPlan(folder.path());
    const std::string path = folder / "Plan.zdiagram";
    const std::string saved = pf::FileManager::contentsOfFile(path + "/Document.dictionary").value_or("");
    fs::remove(path + "/Residents/photo.png");
    change(document);

    pf::clearShownAlerts();
    chooseMenuCommand("save:");
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "Failed to save \"Plan.zdiagram\" because:\nCannot Save - Residents/photo.png was moved or deleted "
        "outside the editor: put it back and save again, or save again without it.");
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Document.dictionary"), saved);
}

// Another diagram's folder put where the diagram's was, a copy of it or a link to it, holding the
// autosaved copy of that diagram's crash: the autosave writes nothing into the copy (the window's
// work goes to a folder of the person's own) and nothing through the link; File > Save (which asks,
// and is turned down) writes nothing; and a close without saving leaves the folder as it was, and
// the other diagram too.
TEST_F(HostMovedFolderTest, AFolderPutWhereTheDiagramsWasIsNeverWrittenWithoutTheirWord)
{
    ZDDocument::setAutoSavePeriod(1);
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to the other diagram" : "a copy of the other diagram");
        const std::string in = folder / (link ? "link" : "copy");
        const std::string other = in + "/Other.zdiagram";
        fs::create_directories(in);
        DiagramDocument& drawn = newDiagram();
        EXPECT_TRUE(saveWithPanel(drawn, other, "save:"));
        controller->forceDocumentClose(drawn);
        for (const char* file : {"Wrapper.dictionary", "Document.dictionary"})
            fs::copy(other + "/" + file, other + "/.autoSaveWrapper/" + file);
        DiagramDocument& document = savedPlan(in);
        const std::string plan = in + "/Plan.zdiagram";

        fs::remove_all(plan);
        if (link)
            fs::create_directory_symlink(other, plan);
        else
            fs::copy(other, plan, fs::copy_options::recursive);
        const std::map<std::string, std::string> found = filesIn(plan);
        const std::map<std::string, std::string> otherFound = filesIn(other);
        // What the folder holds but the window's own autosaved copy, and whether it holds that.
        const std::string own = ".autoSaveWrapper.1/";
        const auto withoutOwnCopy = [&](bool& held) {
            std::map<std::string, std::string> files = filesIn(plan);
            held = files.count(own + "Document.dictionary") > 0;
            std::erase_if(files, [&](const auto& file) { return file.first.starts_with(own); });
            return files;
        };
        change(document);
        Hand::pause(61);
        bool autosaved = false;
        EXPECT_EQ(withoutOwnCopy(autosaved), found);
        EXPECT_FALSE(autosaved);

        alertAnswers = {pf::AlertOtherReturn};
        pf::clearShownAlerts();
        chooseMenuCommand("save:");
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].title, "Changed on Disk");
        EXPECT_EQ(pf::shownAlerts()[0].message,
            "\"Plan.zdiagram\" on the disk is not what this window read or last saved: another program saved "
            "this document since, or put another document in its place. Save this window's document under "
            "another name, or save it anyway and replace what is there?");
        EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "Save As...");
        EXPECT_EQ(pf::shownAlerts()[0].alternateButton, "Save Anyway");
        EXPECT_EQ(pf::shownAlerts()[0].otherButton, "Cancel");
        EXPECT_TRUE(document.isDirty());
        EXPECT_EQ(withoutOwnCopy(autosaved), found);

        // Closed without saving.
        alertAnswers = {pf::AlertAlternateReturn};
        pf::clearShownAlerts();
        chooseMenuCommand("performClose:");
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Close"});
        EXPECT_TRUE(controller->documents().empty());
        EXPECT_EQ(filesIn(plan), found);
        EXPECT_EQ(filesIn(other), otherFound);
        EXPECT_EQ(fs::is_symlink(plan), link);
    }
}

// The diagram's folder restored from a copy taken before a change, as a backup tool restores it:
// File > Save asks. Save As... leaves the restored folder as it is and saves the diagram elsewhere;
// Save Anyway replaces it, the picture kept.
TEST_F(HostMovedFolderTest, SaveAsOrSaveAnywayOverAFolderPutWhereTheDiagramsWas)
{
    for (int answer : {pf::AlertDefaultReturn, pf::AlertAlternateReturn}) {
        bool saveAs = answer == pf::AlertDefaultReturn;
        SCOPED_TRACE(saveAs ? "Save As..." : "Save Anyway");
        const std::string in = folder / (saveAs ? "save-as" : "save-anyway");
        DiagramDocument& document = savedPlan(in);
        const std::string plan = in + "/Plan.zdiagram";
        ASSERT_TRUE(pf::FileManager::copyItem(plan, in + "/Taken.zdiagram"));
        fs::remove_all(plan);
        fs::rename(in + "/Taken.zdiagram", plan);
        change(document);

        alertAnswers = {answer};
        EXPECT_FALSE(saveWithPanel(document, in + "/Rescued.zdiagram", "save:"));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
        EXPECT_FALSE(document.isDirty());
        const std::string saved = saveAs ? in + "/Rescued.zdiagram" : plan;
        EXPECT_TRUE(sameFolder(document.path(), saved)) << document.path();
        EXPECT_EQ(pictured(document), 1);
        controller->forceDocumentClose(document);
        DiagramDocument& read = reopened(saved);
        EXPECT_TRUE(locked(read));
        EXPECT_EQ(pictured(read), 1);
        controller->forceDocumentClose(read);
        if (saveAs) {
            EXPECT_FALSE(locked(reopened(plan)));
        }
        for (const pf::Ref<ZDDocument>& open : controller->documents())
            controller->forceDocumentClose(*open);
    }
}

// "Residents" made a link to a folder outside the diagram: Edit > Attach File... says so and writes
// nothing there; File > Save gives the diagram a "Residents" of its own holding its picture, and
// leaves the outside folder as it was; the file then attaches.
TEST_F(HostMovedFolderTest, AResidentsFolderThatIsALinkOutOfTheDiagramIsNotWrittenThrough)
{
    const std::string plan = folder / "in/Plan.zdiagram";
    const std::string outside = folder / "Outside";
    controller->forceDocumentClose(savedPlan(folder / "in"));
    fs::rename(plan + "/Residents", outside);
    fs::create_directory_symlink(outside, plan + "/Residents");
    auto& document = dynamic_cast<DiagramDocument&>(*controller->openFile(plan, false, false, true));
    EXPECT_EQ(pictured(document), 1);

    pf::clearShownAlerts();
    attachPhoto(document);
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Attachment Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "Could not add \"photo.png\" to the document:\nResidents in Plan.zdiagram is a link that leads "
        "outside the document, and nothing is written through it: save the document to make it a folder "
        "of the document's own, then try again.");
    EXPECT_EQ(document.canvas().graphicsList().count(), 1u);
    EXPECT_EQ(pf::FileManager::directoryContents(outside), std::vector<std::string>{"photo.png"});

    change(document);
    pf::clearShownAlerts();
    chooseMenuCommand("save:");
    EXPECT_TRUE(pf::shownAlerts().empty());
    EXPECT_FALSE(fs::is_symlink(plan + "/Residents"));
    EXPECT_EQ(pictured(document), 1);
    attachPhoto(document);
    EXPECT_TRUE(pf::shownAlerts().empty());
    EXPECT_EQ(pictured(document), 2);
    EXPECT_EQ(pf::FileManager::directoryContents(outside), std::vector<std::string>{"photo.png"});
}

// The same, and a disk without room, with "Plan.zdiagram" saved in the scratch folder itself.
class HostDiskChangeTest : public HostMovedFolderTest {
protected:
    DiagramDocument& savedPlan()
    {
        DiagramDocument& document = HostMovedFolderTest::savedPlan(folder.path());
        EXPECT_TRUE(fs::exists(plan + "/Residents/photo.png"));
        return document;
    }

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
