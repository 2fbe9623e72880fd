// Pictures attached to diagrams through the host's menus, across saves: a picture on the pasteboard
// pastes back whole whatever was saved since it was copied, and a file that the saved copy names
// outlives the close that follows a save with a warning.
#include "HostFixture.h"
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltFolio/ZDAttachment.h>
#include <ZeltFolio/ZDWrapperArchivist.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <pf/Alert.h>
#include <pf/Array.h>
#include <pf/Bundle.h>
#include <pf/CairoContext.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/Format.h>
#include <pf/ImageRep.h>
#include <pf/OpenPanel.h>
#include <pf/PS.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <pf/SavePanel.h>
#include <pf/String.h>
#include <pf/Window.h>
#include <set>
#include <sys/stat.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

// Flushing one folder to the disk fails while a test names it, as a disk that reports EIO.
namespace {
std::string failingSyncOf;

std::string pathOfDescriptor(int fd)
{
    char path[PATH_MAX];
    ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length < 0 ? "" : std::string(path, static_cast<std::size_t>(length));
}
} // namespace

extern "C" int fsync(int fd)
{
    if (!failingSyncOf.empty() && pathOfDescriptor(fd) == failingSyncOf) {
        errno = EIO;
        return -1;
    }
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

// While a test asks, files are made and removed with a user's rights also for root: nothing new
// enters, and nothing leaves, a folder its owner may not write.
namespace {
bool actingAsAUser = false;

bool folderRefuses(const char* path)
{
    return actingAsAUser && folderRefusesItsOwner(path);
}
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
    struct stat status { };
    if ((flags & O_CREAT) && ::stat(path, &status) != 0 && folderRefuses(path))
        return -1;
    static auto* real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

extern "C" int mkostemp(char* pattern, int flags)
{
    if (folderRefuses(pattern))
        return -1;
    static auto* real = reinterpret_cast<int (*)(char*, int)>(dlsym(RTLD_NEXT, "mkostemp"));
    return real(pattern, flags);
}

extern "C" int unlink(const char* path) noexcept
{
    if (folderRefuses(path))
        return -1;
    static auto* real = reinterpret_cast<int (*)(const char*) noexcept>(dlsym(RTLD_NEXT, "unlink"));
    return real(path);
}

extern "C" int rmdir(const char* path) noexcept
{
    if (folderRefuses(path))
        return -1;
    static auto* real = reinterpret_cast<int (*)(const char*) noexcept>(dlsym(RTLD_NEXT, "rmdir"));
    return real(path);
}

namespace {

class HostPictureTest : public HostTest {
protected:
    ~HostPictureTest() override
    {
        failingSyncOf.clear();
        pf::SavePanel::shared().setScript(nullptr);
        pf::OpenPanel::shared().setScript(nullptr);
    }

    static void inFront(DiagramDocument& document) { document.window()->makeKeyAndOrderFront(nullptr); }

    // A picture of 120 by 80 in the colour, written as a PNG file under the name.
    void writePicture(const std::string& name, float red)
    {
        pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(120, 80, false);
        {
            pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
            pf::GraphicsContext::Focus focus(*context);
            pf::ps::setrgbcolor(red, 0.4f, 0.2f);
            pf::ps::rectfill(0, 0, 120, 80);
        }
        EXPECT_TRUE(bitmap->writePNG(folder / name));
        written[pf::FileManager::contentsOfFile(folder / name).value_or("")] = name;
    }
    // Edit > Attach File... with the file chosen in the open panel.
    void attach(DiagramDocument& document, const std::string& name)
    {
        inFront(document);
        pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({folder / name});
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("promptUserForAttachmentGraphicCopy:");
        pf::OpenPanel::shared().setScript(nullptr);
    }
    // File > Save; a document never saved is named in the save panel. Whether it was saved.
    bool save(DiagramDocument& document, const std::string& name = {})
    {
        inFront(document);
        pf::SavePanel::shared().setScript([&](pf::SavePanel& panel) {
            panel.chooseFilename(folder / name);
            return pf::SavePanel::OKButton;
        });
        pf::clearShownAlerts();
        chooseMenuCommand("save:");
        pf::SavePanel::shared().setScript(nullptr);
        return !document.isDirty() && !document.isNew() && pf::shownAlerts().empty();
    }
    static std::vector<ZCPAttachmentGraphic*> pictures(const DiagramDocument& document)
    {
        std::vector<ZCPAttachmentGraphic*> found;
        for (const pf::Ref<ZCGraphic>& g : document.canvas().graphicsList())
            if (auto* picture = dynamic_cast<ZCPAttachmentGraphic*>(g.get()))
                found.push_back(picture);
        return found;
    }
    // For each picture, in name order, the written picture that its file in the document's own
    // folder holds.
    std::vector<std::string> pictured(const DiagramDocument& document) const
    {
        std::vector<std::string> names;
        for (ZCPAttachmentGraphic* picture : pictures(document)) {
            std::string path = picture->attachment() ? picture->attachment()->attachmentPath() : "";
            if (path.empty() || path.rfind(document.path() + "/Residents/", 0) != 0) {
                names.push_back("(no file)");
                continue;
            }
            auto found = written.find(pf::FileManager::contentsOfFile(path).value_or(""));
            names.push_back(found == written.end() ? "(other bytes)" : found->second);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDefaults defaults;
    ScratchDirectory folder;
    std::map<std::string, std::string> written;
};

TEST_F(HostPictureTest, APictureCutOrCopiedPastesBackWholeAfterASaveRemovedItsFile)
{
    struct Case {
        const char* steps;
        std::vector<const char*> commands;
        bool intoAnother;
    };
    const Case cases[] = {
        {"cut, save, paste", {"cut:"}, false},
        {"copy, delete, save, paste", {"copy:", "delete:"}, false},
        {"copy, delete, save, paste into another diagram", {"copy:", "delete:"}, true},
    };
    writePicture("photo.png", 0.9f);
    const std::vector<std::string> photo{"photo.png"};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string name = pf::format("First%d.zdiagram", ++n);
        DiagramDocument& first = newDiagram();
        attach(first, "photo.png");
        ASSERT_TRUE(save(first, name));
        ASSERT_EQ(pictured(first), photo);
        for (const char* command : c.commands)
            chooseMenuCommand(command);
        ASSERT_TRUE(pictures(first).empty());
        ASSERT_TRUE(save(first));

        DiagramDocument& target = c.intoAnother ? newDiagram() : first;
        if (c.intoAnother) {
            ASSERT_TRUE(save(target, pf::format("Second%d.zdiagram", n)));
        }
        inFront(target);
        chooseMenuCommand("paste:");
        EXPECT_EQ(pictured(target), photo);
        ASSERT_TRUE(save(target));

        // The saved copy names the picture's file, which holds the picture; the bytes that the
        // pasteboard carried are not in it.
        std::string saved = target.path();
        EXPECT_EQ(
            pf::FileManager::contentsOfFile(saved + "/Document.dictionary").value_or("").find("fileContents"),
            std::string::npos);
        controller->forceDocumentClose(target);
        if (c.intoAnother)
            controller->forceDocumentClose(first);
        pf::Ref<ZDDocument> reopened = controller->openFile(saved, false, false, false);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(pictured(dynamic_cast<DiagramDocument&>(*reopened)), photo);
        controller->forceDocumentClose(*reopened);
    }
}

TEST_F(HostPictureTest, ASaveWhoseFolderCannotBeFlushedStandsAndTheCloseKeepsItsNewPicture)
{
    ZDDocument::setCreateBackups(false);
    writePicture("first.png", 0.9f);
    writePicture("second.png", 0.1f);
    DiagramDocument& document = newDiagram();
    attach(document, "first.png");
    ASSERT_TRUE(save(document, "Plan.zdiagram"));
    attach(document, "second.png");

    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(folder.path().c_str(), resolved));
    failingSyncOf = resolved;
    pf::clearShownAlerts();
    inFront(document);
    chooseMenuCommand("save:");
    failingSyncOf.clear();
    EXPECT_FALSE(document.isDirty());
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Save");
    EXPECT_EQ(pf::shownAlerts()[0].message.rfind("\"Plan.zdiagram\" was saved, but:\n", 0), 0u)
        << pf::shownAlerts()[0].message;

    // Closed without saving again: whatever the close asks, "Don't Save".
    std::string path = document.path();
    alertAnswers = {pf::AlertAlternateReturn};
    document.window()->performClose(nullptr);
    ASSERT_TRUE(controller->documents().empty());
    pf::Ref<ZDDocument> reopened = controller->openFile(path, false, false, false);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(pictured(dynamic_cast<DiagramDocument&>(*reopened)),
        (std::vector<std::string>{"first.png", "second.png"}));
}

// A picture whose file was deleted outside the editor, and another picture of the same name attached
// after the diagram is opened again.
class HostPictureNameTest : public HostPictureTest {
protected:
    // File > Open... with the diagram chosen in the open panel.
    DiagramDocument& open(const std::string& path)
    {
        pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({path});
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("open:");
        pf::OpenPanel::shared().setScript(nullptr);
        return dynamic_cast<DiagramDocument&>(*controller->documents().back());
    }
    static pf::Point middle(const ZCGraphic& g)
    {
        pf::Rect r = g.bounds();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // For each picture, in name order: the written picture its file holds, or that its file is gone.
    std::vector<std::string> shown(const DiagramDocument& document) const
    {
        std::vector<std::string> names;
        for (ZCPAttachmentGraphic* picture : pictures(document)) {
            std::string path = picture->attachment() ? picture->attachment()->attachmentPath() : "";
            if (!path.empty() && !pf::FileManager::fileExists(path)) {
                names.push_back("(file gone)");
                continue;
            }
            auto found = written.find(pf::FileManager::contentsOfFile(path).value_or(""));
            names.push_back(found == written.end() ? "(no file)" : found->second);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names of the files the saved tree lists under "Residents", in its order.
    static std::vector<std::string> residentsInTree(const std::string& path)
    {
        std::vector<std::string> names;
        pf::Ref<pf::MutableDictionary> tree = pf::dictionaryWithContentsOfFile(path + "/Wrapper.dictionary");
        auto* children = tree ? tree->objectForKeyAs<pf::Array>("children") : nullptr;
        for (std::size_t i = 0; children && i < children->count(); ++i) {
            auto* child = children->objectAtIndexAs<pf::Dictionary>(i);
            auto* name = child ? child->objectForKeyAs<pf::String>("name") : nullptr;
            auto* files = child ? child->objectForKeyAs<pf::Array>("children") : nullptr;
            if (!name || name->str() != "Residents" || !files)
                continue;
            for (std::size_t j = 0; j < files->count(); ++j)
                if (auto* file = files->objectAtIndexAs<pf::Dictionary>(j))
                    if (auto* fileName = file->objectForKeyAs<pf::String>("name"))
                        names.push_back(fileName->str());
        }
        return names;
    }
};

TEST_F(HostPictureNameTest, ANewPictureNamedLikeOneWhoseFileIsGoneKeepsItsOwnFileThroughTheSave)
{
    ZDDocument::setCreateBackups(false);
    writePicture("photo.png", 0.9f);
    ASSERT_TRUE(pf::FileManager::createDirectory(folder / "other"));
    writePicture("other/photo.png", 0.1f);
    for (bool deleteTheBrokenOne : {true, false}) {
        SCOPED_TRACE(deleteTheBrokenOne ? "the broken picture deleted" : "the broken picture kept");
        const std::string name = deleteTheBrokenOne ? "Deleted.zdiagram" : "Kept.zdiagram";
        DiagramDocument& first = newDiagram();
        attach(first, "photo.png");
        ASSERT_TRUE(save(first, name));
        std::string path = first.path();
        first.window()->performClose(nullptr);
        ASSERT_TRUE(controller->documents().empty());
        ASSERT_TRUE(pf::FileManager::removeItem(path + "/Residents/photo.png"));

        DiagramDocument& document = open(path);
        ASSERT_EQ(pictures(document).size(), 1u);
        ZCPAttachmentGraphic* broken = pictures(document)[0];
        // Moved aside, so that the new picture, which lands in the middle too, leaves it in reach.
        pf::Point from = middle(*broken);
        Hand(*document.view()).drag({from, {from.x + 100, from.y}, {from.x + 200, from.y}});
        attach(document, "other/photo.png");
        EXPECT_EQ(shown(document), (std::vector<std::string>{"(file gone)", "other/photo.png"}));
        if (deleteTheBrokenOne) {
            Hand(*document.view()).click(middle(*broken));
            ASSERT_EQ(document.view()->selectedGraphics().size(), 1u);
            ASSERT_EQ(document.view()->selectedGraphics()[0].get(), broken);
            chooseMenuCommand("delete:");
        }
        const std::vector<std::string> expected = deleteTheBrokenOne
            ? std::vector<std::string>{"other/photo.png"}
            : std::vector<std::string>{"(file gone)", "other/photo.png"};
        EXPECT_EQ(shown(document), expected);
        ASSERT_TRUE(save(document));
        document.window()->performClose(nullptr);
        ASSERT_TRUE(controller->documents().empty());

        DiagramDocument& reopened = open(path);
        EXPECT_EQ(shown(reopened), expected);
        std::vector<std::string> names = residentsInTree(path);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        EXPECT_EQ(names.size(), expected.size());
        controller->forceDocumentClose(reopened);
    }
}

// A "Residents" folder made read-only outside the editor: the files that cannot be copied into it are
// named in an alert and leave no trace in the diagram, and the saves that follow leave no staging
// folder beside it.
class HostPictureCopyTest : public HostPictureNameTest {
protected:
    ~HostPictureCopyTest() override
    {
        actingAsAUser = false;
        for (const std::string& locked : lockedFolders)
            ::chmod(locked.c_str(), 0755);
    }
    void lock(const std::string& folder)
    {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        lockedFolders.push_back(folder);
        actingAsAUser = true;
    }
    std::vector<std::string> hiddenEntries() const
    {
        std::vector<std::string> hidden;
        for (const std::string& name :
            pf::FileManager::directoryContents(folder.path()).value_or(std::vector<std::string>{}))
            if (name.starts_with("."))
                hidden.push_back(name);
        return hidden;
    }
    // The one alert shown since the last clear, as "title: message"; empty unless there is one.
    static std::string theAlert()
    {
        const std::vector<pf::AlertShown>& shown = pf::shownAlerts();
        return shown.size() == 1 ? shown[0].title + ": " + shown[0].message : std::string();
    }
    static std::size_t residentsHeld(const DiagramDocument& document)
    {
        auto* residents = dynamic_cast<ZDDirectoryArchivist*>(
            document.wrapperArchivist()->findArchivistNamed("Residents"));
        return residents ? residents->children().size() : 0;
    }

    std::vector<std::string> lockedFolders;
};

TEST_F(HostPictureCopyTest, FilesThatCannotBeCopiedInAreNamedInAnAlertAndLeaveNoEntryNorStagingFolder)
{
    writePicture("photo.png", 0.9f);
    writePicture("source-picture.png", 0.1f);
    writePicture("first.png", 0.5f);
    DiagramDocument& source = newDiagram();
    attach(source, "source-picture.png");
    ASSERT_TRUE(save(source, "Source.zdiagram"));
    DiagramDocument& first = newDiagram();
    attach(first, "first.png");
    ASSERT_TRUE(save(first, "Plan.zdiagram"));
    std::string path = first.path();
    first.window()->performClose(nullptr);
    lock(path + "/Residents");

    DiagramDocument& plan = open(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        pf::clearShownAlerts();
        attach(plan, "photo.png");
        EXPECT_EQ(
            theAlert().rfind(
                "Attachment Failed: Could not add \"photo.png\" to the document:\nFailed to copy file from:",
                0),
            0u)
            << theAlert();

        // The picture is still selected since it was attached.
        inFront(source);
        chooseMenuCommand("copy:");
        inFront(plan);
        pf::clearShownAlerts();
        chooseMenuCommand("paste:");
        EXPECT_EQ(
            theAlert().rfind(
                "Attachment Failed: Could not add \"source-picture.png\" to the document:\nFailed to c", 0),
            0u)
            << theAlert();
    }
    EXPECT_EQ(pictured(plan), std::vector<std::string>{"first.png"});
    EXPECT_EQ(residentsHeld(plan), 1u);

    // Saved twice, each time opened anew: the first save makes the backup and swaps the old folder
    // out; the second replaces that backup.
    for (int round = 0; round < 2; ++round) {
        DiagramDocument& document = round == 0 ? plan : open(path);
        ASSERT_TRUE(save(document));
        document.window()->performClose(nullptr);
        EXPECT_EQ(hiddenEntries(), std::vector<std::string>{});
        EXPECT_EQ(residentsInTree(path), std::vector<std::string>{"first.png"});
    }
    DiagramDocument& reopened = open(path);
    EXPECT_EQ(pictured(reopened), std::vector<std::string>{"first.png"});
}

} // namespace
