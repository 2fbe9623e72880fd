// Documents whose folder is renamed, moved, deleted or made read-only while they are open, and
// whose files go missing: saves follow the folder, or fail with the reason and keep the saved copy.
#include "FolioFixture.h"

#include <ZeltFolio/ZDWrapperArchivist.h>
#include <filesystem>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <sys/stat.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MovedFolder : public FolioTest {
protected:
    // A note saved at the path with the text and a file "photo.png" kept in its "Residents", which
    // is never written again (as a picture's file).
    pf::Ref<NoteDocument> savedNoteWithPhoto(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(pf::FileManager::createFile(scratch / "source.png", "the photo"));
        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        pf::Ref<ZDDirectoryArchivist> residents
            = ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
        photo = pf::make<Resident>();
        photo->changed = false;
        ZDFileArchivist::archivistName("photo.png", residents.get(), scratch / "source.png", photo.get());
        note->text = text;
        saveAsTo(path);
        EXPECT_TRUE(note->saveAs(nullptr));
        return note;
    }
    static std::string textAt(const std::string& path)
    {
        pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        return read ? read->text : "(unreadable)";
    }
    static std::string photoAt(const std::string& path)
    {
        return pf::FileManager::contentsOfFile(path + "/Residents/photo.png").value_or("(missing)");
    }
    static bool sameFolder(const std::string& a, const std::string& b)
    {
        return fs::exists(a) && fs::exists(b) && fs::equivalent(a, b);
    }

    pf::Ref<Resident> photo;
};

TEST_F(MovedFolder, ASaveFollowsTheFolderWhereverAPersonPutIt)
{
    struct Case {
        const char* steps;
        const char* to;
        bool newFolderAtTheOldPath;
    };
    int n = 0;
    for (const Case& c :
        {Case{"renamed", "b.note", false}, Case{"moved into another folder", "sub/a.note", false},
            Case{"renamed, and another folder made at the old path", "b.note", true}}) {
        SCOPED_TRACE(c.steps);
        const std::string in = scratch / pf::format("case%d", ++n);
        pf::Ref<NoteDocument> note = savedNoteWithPhoto(in + "/a.note", "first");
        const std::string to = in + "/" + c.to;
        fs::create_directories(fs::path(to).parent_path());
        fs::rename(in + "/a.note", to);
        if (c.newFolderAtTheOldPath)
            fs::create_directories(in + "/a.note/other");

        note->text = "second";
        note->becomeDirty();
        note->wrapperArchivist()->autoSave();
        EXPECT_TRUE(fs::exists(to + "/.autoSaveWrapper/Document.dictionary"));
        pf::clearShownAlerts();
        EXPECT_TRUE(note->save(nullptr));
        EXPECT_TRUE(pf::shownAlerts().empty());
        EXPECT_TRUE(sameFolder(note->path(), to)) << note->path();
        EXPECT_EQ(textAt(to), "second");
        EXPECT_EQ(photoAt(to), "the photo");
        if (c.newFolderAtTheOldPath)
            EXPECT_EQ(pf::FileManager::directoryContents(in + "/a.note"), std::vector<std::string>{"other"});
        else
            EXPECT_FALSE(fs::exists(in + "/a.note"));

        // The folder named by the save is the one followed from now on.
        fs::rename(to, in + "/c.note");
        EXPECT_TRUE(sameFolder(note->path(), in + "/c.note"));
        controller->forceDocumentClose(*note);
    }
}

// A folder deleted while the document is open is not made again without its files: the save says so
// and offers a save as, and an autosave fails.
TEST_F(MovedFolder, ASaveOfADocumentWhoseFolderWasDeletedOffersASaveAs)
{
    const std::string path = scratch / "a.note";
    pf::Ref<NoteDocument> note = savedNote(path, "first");
    fs::remove_all(path);
    note->text = "second";
    note->becomeDirty();

    alertAnswers = {pf::AlertAlternateReturn};
    EXPECT_FALSE(note->save(nullptr));
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "The folder of \"a.note\" was moved or deleted outside the editor, and it cannot be found. Save the "
        "document under another name?");
    EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "Save As...");
    EXPECT_THROW(note->wrapperArchivist()->save(), pf::Exception);
    EXPECT_THROW(note->wrapperArchivist()->autoSave(), pf::Exception);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(note->isDirty());

    alertAnswers = {pf::AlertDefaultReturn};
    saveAsTo(scratch / "b.note");
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_FALSE(note->isDirty());
    EXPECT_EQ(note->path(), scratch / "b.note");
    EXPECT_EQ(textAt(scratch / "b.note"), "second");
    EXPECT_FALSE(fs::exists(path));
}

// A file deleted while its document is open fails the next save, which names it and keeps the saved
// copy; the person told, a save goes on without it, as for a file already missing when the document
// was read.
TEST_F(MovedFolder, AFileDeletedUnderAnOpenDocumentFailsTheSaveOnce)
{
    ZDDocument::setCreateBackups(false);
    const std::string path = scratch / "a.note";
    pf::Ref<NoteDocument> note = savedNoteWithPhoto(path, "first");
    fs::remove(path + "/Residents/photo.png");
    note->text = "second";
    note->becomeDirty();

    EXPECT_FALSE(note->save(nullptr));
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "Failed to save \"a.note\" because:\nCannot Save - Residents/photo.png was moved or deleted outside "
        "the "
        "editor: put it back and save again, or save again without it.");
    EXPECT_TRUE(note->isDirty());
    EXPECT_EQ(textAt(path), "first");

    // Put back, the file is saved with the document.
    fs::copy_file(scratch / "source.png", path + "/Residents/photo.png");
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_EQ(photoAt(path), "the photo");

    // Gone again: Save As says so too, once.
    fs::remove(path + "/Residents/photo.png");
    note->text = "third";
    note->becomeDirty();
    pf::clearShownAlerts();
    saveAsTo(scratch / "b.note");
    EXPECT_FALSE(note->saveAs(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
    EXPECT_FALSE(fs::exists(scratch / "b.note"));
    pf::clearShownAlerts();
    EXPECT_TRUE(note->saveAs(nullptr));
    EXPECT_TRUE(pf::shownAlerts().empty());
    EXPECT_EQ(textAt(scratch / "b.note"), "third");
    controller->forceDocumentClose(*note);

    // Read without its file, the document saves.
    pf::Ref<ZDDocument> read = controller->openFile(scratch / "b.note", false, false, false);
    ASSERT_TRUE(read);
    read->becomeDirty();
    EXPECT_TRUE(read->save(nullptr));
    EXPECT_TRUE(pf::shownAlerts().empty());
}

// A folder made read-only under an open document: the save fails with the reason, naming the
// document and not the backup beside it that the save would have made first, and the saved copy
// stays as it was; with backups off and on.
TEST_F(MovedFolder, ASaveIntoAFolderMadeReadOnlyFailsNamingTheDocumentAndKeepsTheSavedCopy)
{
    // Whoever runs the test, the folders are theirs and readable on the way to them.
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    const unsigned user = runsAsSuperuser() ? 65534 : ::getuid();
    const unsigned group = runsAsSuperuser() ? 65534 : ::getgid();
    for (bool backups : {false, true}) {
        SCOPED_TRACE(backups ? "backups on" : "backups off");
        ZDDocument::setCreateBackups(backups);
        const std::string folder = scratch / (backups ? "with-backups" : "drawings");
        const std::string path = folder + "/a.note";
        pf::Ref<NoteDocument> note = savedNoteWithPhoto(path, "first");
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), user, group), 0);
        ASSERT_EQ(::chown(folder.c_str(), user, group), 0);
        note->text = "second";
        note->becomeDirty();
        pf::clearShownAlerts();
        {
            AsUnprivilegedUser unprivileged;
            ASSERT_TRUE(unprivileged);
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            EXPECT_FALSE(note->save(nullptr));
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        }
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
        EXPECT_EQ(pf::shownAlerts()[0].message,
            "Failed to save \"a.note\" because:\nCannot Save - Cannot write to file at path:" + path);
        EXPECT_TRUE(note->isDirty());
        EXPECT_EQ(textAt(path), "first");
        EXPECT_EQ(photoAt(path), "the photo");
        EXPECT_EQ(pf::FileManager::directoryContents(folder), std::vector<std::string>{"a.note"});
    }
}

// What a person put into the document's folder, or renamed there, is not the tree's: a save keeps it,
// also once it went on without the files that went with it.
TEST_F(MovedFolder, ASaveKeepsWhatAPersonPutIntoTheFolder)
{
    ZDDocument::setCreateBackups(false);
    const std::string path = scratch / "a.note";
    pf::Ref<NoteDocument> note = savedNoteWithPhoto(path, "first");
    fs::rename(path + "/Residents", path + "/Residents old");
    ASSERT_TRUE(pf::FileManager::createFile(path + "/notes.txt", "a person's notes"));
    note->text = "second";
    note->becomeDirty();

    pf::clearShownAlerts();
    EXPECT_FALSE(note->save(nullptr));
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(textAt(path), "second");
    EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Residents old/photo.png"), "the photo");
    EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/notes.txt"), "a person's notes");

    // Put back, the photo is the document's again.
    fs::remove_all(path + "/Residents");
    fs::rename(path + "/Residents old", path + "/Residents");
    note->becomeDirty();
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_EQ(photoAt(path), "the photo");
    EXPECT_FALSE(fs::exists(path + "/Residents old"));
}

} // namespace
