// A person's diagram in a folder shared with another user, who may write the diagram's folders and
// keeps an editor's autosaved copy in it: the person's saves never follow a link that user puts in
// their way, nor one the person keeps in the diagram. The other user acts at the step where it
// matters, as the save is about to open a folder it looked at.
#include "DescribedTree.h"
#include "FolioFixture.h"
#include "WalkSeams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <pf/FileTree.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <testsupport/FileSizeLimit.h>
#include <testsupport/OtherUser.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool sameFile(const std::string& path, const struct stat& status)
{
    struct stat found { };
    return ::stat(path.c_str(), &found) == 0 && found.st_dev == status.st_dev
        && found.st_ino == status.st_ino;
}

// The text of the link at the path; "(no link)" for anything else.
std::string linkText(const std::string& path)
{
    std::error_code error;
    fs::path text = fs::read_symlink(path, error);
    return error ? "(no link)" : text.string();
}

class SharedFolder : public BackupsAndAutosavesTest {
protected:
    SharedFolder() { ZDDocument::setCreateBackups(false); }
    ~SharedFolder() override
    {
        walkseams::beforeOpeningFolder = nullptr;
        walkseams::linksRefusedWith = 0;
        if (m_held >= 0)
            ::close(m_held);
    }

    // The person's private home beside a folder both may write, and the person's diagram in it, shared
    // for editing: the other user may write its folder.
    void sharedDiagram()
    {
        if (!runsAsSuperuser())
            GTEST_SKIP() << "only the superuser can act as another user";
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        ASSERT_TRUE(pf::FileManager::createFile(home + "/letter", "A diary, kept in a private home"));
        ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        note = savedNote(path, "first");
        ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    }

    // The other user's editor, which runs, autosaved into the diagram: its copy, the other user's own,
    // holds its tree files and a picture in "Residents", and the editor holds the lock of its tree
    // file.
    void othersAutosavedCopy()
    {
        pf::Ref<NoteDocument> theirs = savedNote(scratch / "theirs.note", "their words");
        controller->forceDocumentClose(*theirs);
        ASSERT_TRUE(pf::FileManager::createDirectory(copy));
        for (const char* file : {"Wrapper.dictionary", "Document.dictionary"})
            ASSERT_TRUE(pf::FileManager::copyItem(scratch / "theirs.note" + "/" + file, copy + "/" + file));
        ASSERT_TRUE(pf::FileManager::createDirectory(copy + "/Residents"));
        ASSERT_TRUE(pf::FileManager::createFile(copy + "/Residents/photo.png", std::string(64 * 1024, 'p')));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copy))
            ASSERT_EQ(::lchown(entry.path().c_str(), OtherUserId, OtherUserId), 0);
        ASSERT_EQ(::chown(copy.c_str(), OtherUserId, OtherUserId), 0);
        m_held = ::open((copy + "/Wrapper.dictionary").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_held, 0);
        ASSERT_EQ(::flock(m_held, LOCK_EX), 0);
        ASSERT_EQ(::fstat(m_held, &m_heldStatus), 0);
    }

    // As a save is about to open the folder whose path ends so and that `parent` holds, the other user
    // renames it and puts a link to the person's home in its place.
    void swapForALinkHome(const std::string& ending, const std::string& parent, bool inTheOldCopy = false)
    {
        struct stat status { };
        ASSERT_EQ(::stat(parent.c_str(), &status), 0);
        // Held open as a shell of theirs holds its working folder: it may be reached by no path once
        // the save moved it away.
        int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        std::string name = pf::lastPathComponent(ending);
        walkseams::beforeOpeningFolder = [=, this](const std::string& opened) {
            if (swapped || !opened.ends_with(ending)
                || (opened.find("/.saving") != std::string::npos) != inTheOldCopy
                || !sameFile(pf::deletingLastPathComponent(opened), status))
                return;
            swapped = true;
            EXPECT_TRUE(asOtherUser([&] {
                return ::renameat(folder, name.c_str(), folder, (name + ".aside").c_str()) == 0
                    && ::symlinkat(home.c_str(), folder, name.c_str()) == 0;
            }));
            ::close(folder);
        };
    }

    bool saveEdited(const std::string& text)
    {
        note->text = text;
        note->becomeDirty();
        return note->save(nullptr);
    }

    const std::string home = scratch / "home";
    const std::string shared = scratch / "shared";
    const std::string path = shared + "/a.note";
    const std::string copy = path + "/.autoSaveWrapper.1";
    pf::Ref<NoteDocument> note;
    struct stat m_heldStatus { };
    bool swapped{false};

private:
    int m_held{-1};
};

// The save removes the old copy it swapped out. The other user's shell is in a folder of it ("Drafts",
// theirs to write), and puts a link to the person's home in the place of a folder there as the
// removal is about to open it: the link goes, and nothing of the home.
TEST_F(SharedFolder, RemovingTheOldCopyNeverFollowsALinkTheOtherUserPutsInIt)
{
    ASSERT_NO_FATAL_FAILURE(sharedDiagram());
    if (IsSkipped())
        return;
    for (const std::string& folder : {path + "/Drafts", path + "/Drafts/sub"}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    }
    ASSERT_TRUE(pf::FileManager::createFile(path + "/Drafts/sub/draft", "their draft"));
    const std::vector<std::string> before = described(home);
    ASSERT_NO_FATAL_FAILURE(swapForALinkHome("/Drafts/sub", path + "/Drafts", true));

    EXPECT_TRUE(saveEdited("second"));
    EXPECT_TRUE(swapped) << "the removal never opened Drafts/sub";
    EXPECT_EQ(described(home), before);
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "second");
    EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Drafts/sub/draft"), "their draft");
}

// The save carries the other editor's copy into the diagram it writes, its files linked. The other
// user puts a link to the person's home in the place of the copy's "Residents" as the carry is about
// to open it: the new copy holds that link as a link, and none of the person's files.
TEST_F(SharedFolder, CarryingAnotherEditorsCopyNeverLinksThePersonsFilesIntoTheDiagram)
{
    ASSERT_NO_FATAL_FAILURE(sharedDiagram());
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(othersAutosavedCopy());
    struct stat letter { };
    ASSERT_EQ(::stat((home + "/letter").c_str(), &letter), 0);
    const std::vector<std::string> before = described(home);
    ASSERT_NO_FATAL_FAILURE(swapForALinkHome("/.autoSaveWrapper.1/Residents", copy));

    EXPECT_TRUE(saveEdited("second"));
    EXPECT_TRUE(swapped) << "the carry never opened Residents";
    EXPECT_EQ(described(home), before);
    EXPECT_TRUE(sameFile(copy + "/Wrapper.dictionary", m_heldStatus)) << "the editor's tree file is carried";
    EXPECT_EQ(linkText(copy + "/Residents"), home);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        EXPECT_FALSE(sameFile(entry.path(), letter) && !entry.is_symlink()) << entry.path();
    EXPECT_FALSE(asOtherUser([&] {
        return pf::FileManager::contentsOfFile(copy + "/Residents/letter").has_value();
    })) << "the other user reads the person's letter through the diagram";
}

// An autosave writes only files and folders: a named pipe in another editor's copy is not its work.
// The save leaves it out and says so. A file of the copy that the system neither links nor has room
// to copy fails the save, naming the file, where it was to go and why.
TEST_F(SharedFolder, WhatAnAutosaveNeverWritesIsLeftOutOfACarriedCopyAndAFailureNamesItsFile)
{
    ASSERT_NO_FATAL_FAILURE(sharedDiagram());
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(othersAutosavedCopy());
    ASSERT_EQ(::mkfifo((copy + "/pipe").c_str(), 0644), 0);
    {
        pf::LogCapture lines;
        EXPECT_TRUE(saveEdited("second"));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(fs::symlink_status(copy + "/pipe")));
        EXPECT_TRUE(sameFile(copy + "/Wrapper.dictionary", m_heldStatus));
        ASSERT_EQ(lines.lines().size(), 1u);
        EXPECT_EQ(lines.lines()[0],
            copy
                + "/pipe is left out of the new copy: it is a named pipe, and an autosaved copy holds only "
                  "files and folders");
    }

    // Linking refused, as the system refuses a file the saver does not own, and the disk full.
    walkseams::linksRefusedWith = EPERM;
    pf::clearShownAlerts();
    {
        FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(saveEdited("third"));
    }
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].message,
        pf::format(
            "Failed to save \"a.note\" because:\nFailed to copy file from:%s to its place in the new copy "
            "of %s: %s",
            copy + "/Residents/photo.png", path, std::strerror(EFBIG)));
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "second");
}

// The person, a user and not the superuser, shares the diagram for editing. The other user puts a
// program of theirs in it, set-user-ID and set-group-ID to them, and one in the copy of their editor
// that runs, which the person's save carries but may only copy (the system refuses the person a link
// to another user's file they may not write). The saved diagram and its backup hold those programs
// as the person's files with none of those bits: the other user gets no program that runs as the
// person.
TEST_F(SharedFolder, ASaveGivesThePersonNoSpecialBitOfAnotherUsersFile)
{
    ZDDocument::setCreateBackups(true);
    ASSERT_NO_FATAL_FAILURE(sharedDiagram());
    if (IsSkipped())
        return;
    constexpr unsigned Person = 65534;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        ASSERT_EQ(::lchown(entry.path().c_str(), Person, Person), 0);
    ASSERT_EQ(::chown(path.c_str(), Person, Person), 0);
    ASSERT_NO_FATAL_FAILURE(othersAutosavedCopy());
    const std::vector<std::string> programs = {"/tool", "/.autoSaveWrapper.1/Residents/tool"};
    for (const std::string& program : programs)
        ASSERT_TRUE(asOtherUser([&] {
            pf::FileHandle file(
                ::open((path + program).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755));
            return file.writeAll("their program") && ::fchmod(file.get(), 06755) == 0;
        }));
    walkseams::linksRefusedWith = EPERM;
    {
        AsUnprivilegedUser person;
        ASSERT_TRUE(person);
        EXPECT_TRUE(saveEdited("second"));
    }
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    for (const std::string& saved : {path, shared + "/a~.note"}) {
        SCOPED_TRACE(saved);
        for (const std::string& program : programs)
            EXPECT_EQ(pf::FileManager::contentsOfFile(saved + program), "their program") << program;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(saved)) {
            struct stat status { };
            ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
            EXPECT_FALSE(
                status.st_uid == Person && !S_ISDIR(status.st_mode) && (status.st_mode & (S_ISUID | S_ISGID)))
                << entry.path() << pf::format(" has the mode %o", status.st_mode & 07777);
        }
    }
}

// A person's links in the diagram, to a private file and to a private folder beside it, and one they
// put in the place of the diagram's picture: each stays a link to the same place in the saved diagram
// and its backup, and what they lead to is never read, copied or given a mode.
TEST_F(SharedFolder, APersonsLinksStayLinksAndWhatTheyLeadToIsNeverTouched)
{
    ZDDocument::setCreateBackups(true);
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    const std::string privateFile = scratch / "private.txt";
    const std::string privatePicture = scratch / "private.png";
    const std::string privateFolder = scratch / "references";
    for (const std::string& file : {privateFile, privatePicture}) {
        ASSERT_TRUE(pf::FileManager::createFile(file, "private words"));
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    }
    ASSERT_EQ(::mkdir(privateFolder.c_str(), 0700), 0);
    ASSERT_TRUE(pf::FileManager::createFile(privateFolder + "/reference.txt", "a reference"));
    const std::string diagram = scratch / "b.note";
    pf::Ref<NoteDocument> made = ZDDocument::document<NoteDocument>();
    pf::Ref<Resident> picture = pf::make<Resident>("a picture");
    pf::Ref<ZDDirectoryArchivist> residents
        = ZDDirectoryArchivist::archivistName("Residents", made->wrapperArchivist());
    ZDFileArchivist::archivistName("photo.png", residents.get(), "", picture.get());
    made->text = "first";
    saveAsTo(diagram);
    ASSERT_TRUE(made->saveAs(nullptr));
    controller->forceDocumentClose(*made);
    ASSERT_TRUE(pf::FileManager::createFile(diagram + "/notes.txt", "the person's notes"));
    const std::map<std::string, std::string> links{
        {"secret.txt", privateFile}, {"refs", privateFolder}, {"Residents/photo.png", privatePicture}};
    ASSERT_TRUE(pf::FileManager::removeItem(diagram + "/Residents/photo.png"));
    for (const auto& [name, target] : links)
        ASSERT_TRUE(pf::FileManager::createSymbolicLink(diagram + "/" + name, target));
    const std::vector<std::string> privateEntries = {privateFile, privatePicture, privateFolder};
    DescribedEntries untouched;
    for (const std::string& entry : privateEntries)
        untouched.add(entry);

    pf::Ref<NoteDocument> opened = ZDDocument::documentWithContentsOfFile<NoteDocument>(diagram);
    ASSERT_TRUE(opened);
    opened->text = "second";
    opened->becomeDirty();
    EXPECT_TRUE(opened->save(nullptr));
    for (const std::string& saved : {diagram, scratch / "b~.note"}) {
        SCOPED_TRACE(saved);
        for (const auto& [name, target] : links)
            EXPECT_EQ(linkText(saved + "/" + name), target) << name;
        EXPECT_EQ(pf::FileManager::contentsOfFile(saved + "/notes.txt"), "the person's notes");
    }
    untouched.expectUnchanged("the save");
}

} // namespace
