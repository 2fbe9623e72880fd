// Files that the disk has no room for: what a save, or a file copied into a document, then says.
#include "FolioFixture.h"

#include <ZeltFolio/ZDWrapperArchivist.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <pf/Exception.h>
#include <testsupport/FileSizeLimit.h>

namespace {

namespace fs = std::filesystem;

class FullDisk : public FolioTest {
protected:
    // A note saved at the path with a photo of 64 KiB that its "Residents" keeps.
    pf::Ref<NoteDocument> savedNoteWithPhoto(const std::string& path)
    {
        EXPECT_TRUE(pf::FileManager::createFile(scratch / "source.png", photo));
        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        pf::Ref<ZDDirectoryArchivist> residents
            = ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
        resident->changed = false;
        ZDFileArchivist::archivistName("photo.png", residents.get(), scratch / "source.png", resident.get());
        note->text = "first";
        saveAsTo(path);
        EXPECT_TRUE(note->saveAs(nullptr));
        return note;
    }

    const std::string photo = std::string(64 * 1024, 'p');
    const std::string tooLarge = std::strerror(EFBIG);
    pf::Ref<Resident> resident = pf::make<Resident>();
};

// The save's alert gives the system's reason for a file it could not copy, into its new copy or into
// its backup; the saved copy stays as it was and nothing is left beside it.
TEST_F(FullDisk, ASaveWithoutRoomForItsFilesSaysWhyAndKeepsTheSavedCopy)
{
    const std::string path = scratch / "a.note";
    const struct {
        bool backups;
        std::string failure;
    } cases[] = {{false,
                     pf::format("Failed to copy file from:%s to:%s", path + "/Residents/photo.png",
                         path + "/Residents/photo.png")},
        {true, pf::format("Failed to save file to path:%s", scratch / "a~.note")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backups ? "with its backup" : "without a backup");
        ZDDocument::setCreateBackups(c.backups);
        pf::Ref<NoteDocument> note = savedNoteWithPhoto(path);
        note->text = "second";
        note->becomeDirty();
        pf::clearShownAlerts();
        {
            FileSizeLimit limit(16 * 1024);
            EXPECT_FALSE(note->save(nullptr));
        }
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].message,
            pf::format("Failed to save \"a.note\" because:\n%s: %s", c.failure, tooLarge));
        EXPECT_TRUE(note->isDirty());
        EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "first");
        EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Residents/photo.png"), photo);
        std::vector<std::string> beside
            = pf::FileManager::directoryContents(scratch.path()).value_or(std::vector<std::string>{});
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"a.note", "source.png"}));
        controller->forceDocumentClose(*note);
        ASSERT_TRUE(pf::FileManager::removeItem(path));
    }
}

// A file copied into a document says why it could not be, and leaves no entry.
TEST_F(FullDisk, AFileThatCannotBeCopiedInSaysWhy)
{
    pf::Ref<NoteDocument> note = savedNoteWithPhoto(scratch / "a.note");
    pf::Ref<ZDDirectoryArchivist> residents(
        dynamic_cast<ZDDirectoryArchivist*>(note->wrapperArchivist()->findArchivistNamed("Residents")));
    ASSERT_TRUE(residents);
    FileSizeLimit limit(16 * 1024);
    try {
        ZDFileArchivist::archivistName("other.png", residents.get(), scratch / "source.png", resident.get());
        ADD_FAILURE() << "copied";
    } catch (const pf::Exception& exception) {
        EXPECT_EQ(exception.name(), ZDFileCreationException);
        EXPECT_TRUE(exception.reason().ends_with(": " + tooLarge)) << exception.reason();
    }
    EXPECT_EQ(residents->children().size(), 1u);
}

} // namespace
