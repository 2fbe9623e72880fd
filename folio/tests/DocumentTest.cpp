/*
 * Follows a document on disk: the private temporary directory of a new one, save, save as, backup,
 * autosave, revert, close, templates, and the mending of damaged trees. Most tests change a note's
 * text, set the panel's target and the alert answers beforehand, run a command, and read the
 * directory back as a second document, so that what is checked is what reached the disk. Logged
 * notifications show the order of events within a command. The autosave period is static and read
 * as a document is made, so it is set first; advancing the fixture's clock then fires the timer.
 */
#include "FolioFixture.h"

#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <cstdlib>
#include <editledger/CMChange.h>
#include <pf/Array.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <pf/Text.h>
#include <pf/Timer.h>
#include <pf/Window.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <testsupport/LedgerFixture.h>
#include <unistd.h>
#include <utility>

namespace {

using Document = FolioTest;

// A log built on these names records the listed notifications in posting order, so an expected
// list also proves that none of the others was sent. A plain save, for instance, must give exactly
// two entries.
const std::vector<std::string> SaveNotifications{std::string(ZDDocumentWillSaveNotification),
    std::string(ZDDocumentDidSaveNotification), std::string(ZDDocumentWillAutoSaveNotification),
    std::string(ZDDocumentDidAutoSaveNotification), std::string(ZDDocumentWillRevertNotification),
    std::string(ZDDocumentWillCloseNotification), std::string(ZDDocumentDidCloseNotification),
    "ZIUpdateInspectorsNotification"};

// Names are sorted because a directory is listed in no fixed order. A directory that cannot be
// read gives the same empty list as an empty one, so an empty result does not show that the
// directory exists.
std::vector<std::string> entries(const std::string& directory)
{
    std::vector<std::string> names
        = pf::FileManager::directoryContents(directory).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

// "<temporary folder>/temp<number below 100000>.<extension>".
bool isTemporaryName(const std::string& path, const std::string& extension)
{
    std::string prefix = ZDWrapperArchivist::temporaryFolder() + "/temp";
    std::string suffix = "." + extension;
    // The length test asks for at least one character between prefix and suffix, and keeps the
    // subtractions below from wrapping around when the path is too short.
    if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0
        || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // With the folder /tmp and the extension note, /tmp/temp482.note has 17 characters, the prefix
    // 9 and the suffix 5, so the 3 characters from position 9 are the number: 482. At most five
    // digits keep it below 100000.
    std::string number = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return number.size() <= 5 && number.find_first_not_of("0123456789") == std::string::npos;
}

// Changes the first occurrence only, and returns the text as it was when there is none. A test
// that depends on the change must therefore check that it happened.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string treeText(const std::string& directory)
{
    return pf::FileManager::contentsOfFile(directory + "/Wrapper.dictionary").value_or("");
}

// An edit of a note's text, recorded by the note.
class TextEdit : public CMChange {
public:
    explicit TextEdit(NoteDocument& note)
        : m_note(note)
    {
    }
    // Makes one undoable edit. The locator sends the change to this note's ledger while it is in
    // scope, and the text is set between startChange and endChange so that m_before gets the old
    // text and m_after the new one: typing "two" over "one" keeps "one" for undo and "two" for
    // redo.
    static void type(NoteDocument& note, const std::string& text)
    {
        TestLedgerLocator route(&note);
        pf::Ref<TextEdit> edit = pf::make<TextEdit>(note);
        edit->startChange();
        note.text = text;
        edit->endChange();
    }
    void saveBeforeChange() override { m_before = m_note.text; }
    void saveAfterChange() override { m_after = m_note.text; }
    void undoChange() override
    {
        m_note.text = m_before;
        CMChange::undoChange();
    }
    void redoChange() override
    {
        m_note.text = m_after;
        CMChange::redoChange();
    }

private:
    // A plain reference, so the note must outlive the edits kept in its history.
    NoteDocument& m_note;
    std::string m_before;
    std::string m_after;
};

// What Edit > Undo and Edit > Redo show for the document: enabled or not.
std::pair<bool, bool> undoAndRedoEnabled(ZDDocument& document)
{
    // Asks through real menu items, since the document decides by the item's selector. The menu is
    // built for this call only and has to live until both items have been checked.
    auto menu = pf::Menu::make("Edit");
    pf::MenuItem& undo = menu->addItem("Undo", pf::Selector("undo:"));
    pf::MenuItem& redo = menu->addItem("Redo", pf::Selector("redo:"));
    return {document.validateMenuItem(&undo), document.validateMenuItem(&redo)};
}

TEST_F(Document, NewDocumentsLiveInPrivateTemporaryDirectoriesWithTheirTreeInOrder)
{
    pf::Ref<NoteDocument> first = ZDDocument::document<NoteDocument>();
    pf::Ref<NoteDocument> second = ZDDocument::document<NoteDocument>();
    std::string directory = first->wrapperArchivist()->archivistFileName();
    EXPECT_TRUE(isTemporaryName(directory, "note")) << directory;
    EXPECT_NE(directory, second->wrapperArchivist()->archivistFileName());
    EXPECT_EQ(pf::FileManager::attributes(directory, true)->posixPermissions(), 0700u);
    EXPECT_TRUE(first->isNew());
    EXPECT_EQ(first->path(), "");
    EXPECT_EQ(pf::lastPathComponent(first->documentName()).rfind("UNTITLED-", 0), 0u)
        << first->documentName();

    std::vector<std::string> names;
    for (const pf::Ref<ZDArchivist>& child : first->wrapperArchivist()->children())
        names.push_back(child->archivistName());
    // The children keep the order in which the tree holds them, not a sorted one: its own tree
    // file first, then the autosave directory, then the document's dictionary.
    EXPECT_EQ(
        names, (std::vector<std::string>{"Wrapper.dictionary", ".autoSaveWrapper", "Document.dictionary"}));
    pf::Ref<pf::MutableDictionary> tree = first->wrapperArchivist()->archiveDictionary();
    // The tree does not record its own path, so a directory that is moved still reads correctly,
    // and the backup choice appears only once it differs from the default.
    EXPECT_EQ(tree->objectForKey("name"), nullptr);
    EXPECT_EQ(tree->objectForKey("createBackup"), nullptr);
    first->wrapperArchivist()->setCreateBackup(false);
    EXPECT_EQ(
        first->wrapperArchivist()->archiveDictionary()->objectForKeyAs<pf::String>("createBackup")->str(),
        "N");

    // A number in use is drawn again, leaving what is there alone.
    std::srand(7);
    // Seeding with 7 here and again before the third document makes both draw the same first
    // number. The directory made from it is then in the way when the document draws, which must go
    // on to another number.
    std::string taken
        = pf::format("%s/temp%d.note", ZDWrapperArchivist::temporaryFolder(), std::rand() % 100000);
    bool madeHere = pf::FileManager::createDirectory(taken);
    std::srand(7);
    pf::Ref<NoteDocument> third = ZDDocument::document<NoteDocument>();
    EXPECT_NE(third->wrapperArchivist()->archivistFileName(), taken);
    EXPECT_TRUE(pf::FileManager::isDirectory(taken));
    if (madeHere)
        pf::FileManager::removeItem(taken);

    // A never-saved document leaves nothing behind once it is closed.
    EXPECT_TRUE(first->closeDocument(nullptr));
    EXPECT_FALSE(pf::FileManager::fileExists(directory));
}

TEST_F(Document, SaveAsWritesTheDirectoryThatReadsBackAsTheSameDocument)
{
    pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
    pf::Ref<pf::MenuItem> revert = pf::MenuItem::make("Revert", pf::Selector("revertToSaved:"));
    EXPECT_FALSE(note->validateMenuItem(revert.get()));
    std::string temporary = note->wrapperArchivist()->archivistFileName();
    note->text = "hello \"world\"";
    // Tagging one object moves the identifier counter to 1, and the count has to survive the file
    // so that later tags do not repeat a number.
    note->objectIdentifier()->tagObject(*pf::String::make("x"));
    note->becomeDirty();
    NotificationLog log(SaveNotifications);
    // The name has no extension; the document's own is added, giving letter.note. An untitled
    // document's save goes through the save panel.
    saveAsTo(scratch / "letter");
    ASSERT_TRUE(note->save(nullptr));

    std::string path = scratch / "letter.note";
    // A save to a new place names the path with both notifications; a save in place, tested below,
    // names none.
    EXPECT_EQ(log.entries,
        (std::vector<std::string>{
            "ZDDocumentWillSaveNotification " + path, "ZDDocumentDidSaveNotification " + path}));
    EXPECT_EQ(note->path(), path);
    EXPECT_FALSE(note->isNew());
    EXPECT_FALSE(note->isDirty());
    EXPECT_FALSE(pf::FileManager::fileExists(temporary));
    EXPECT_EQ(entries(path),
        (std::vector<std::string>{".autoSaveWrapper", "Document.dictionary", "Wrapper.dictionary"}));
    EXPECT_TRUE(entries(path + "/.autoSaveWrapper").empty());
    // The tree lists .deleteFiles inside .autoSaveWrapper although that directory is empty on
    // disk, so an entry in the tree does not promise a file. The document's dictionary is the one
    // entry marked to be restored after unarchiving.
    EXPECT_EQ(treeText(path),
        "{children=({className=ZDObjectArchivist;delegateClass=ZDWrapperArchivist;name=Wrapper."
        "dictionary;shouldRestoreAfterUnarchive=N;},{children=({className=ZDObjectArchivist;"
        "delegateClass=ZDWrapperArchivist;name=.deleteFiles;shouldRestoreAfterUnarchive=N;});"
        "className=ZDDirectoryArchivist;name=.autoSaveWrapper;},{className=ZDObjectArchivist;"
        "delegateClass=NoteDocument;name=Document.dictionary;shouldRestoreAfterUnarchive=Y;});"
        "className=ZDWrapperArchivist;}");
    EXPECT_FALSE(ZDWrapperArchivist::hasAutoSaveDataForFile(path));
    EXPECT_TRUE(note->validateMenuItem(revert.get()));

    pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, note->text);
    EXPECT_EQ(read->objectIdentifier()->maximumIdentifier(), 1);
    EXPECT_EQ(read->path(), path);
    EXPECT_EQ(read->documentName(), path);
    EXPECT_FALSE(read->isDirty());
    EXPECT_EQ(pf::lastPathComponent(read->archivist()->archivistFileName()), "Document.dictionary");
}

TEST_F(Document, SaveWritesInPlaceAndBacksUpOnlyTheFirstTime)
{
    savedNote(scratch / "a.note", "one");
    pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
    note->text = "two";
    NotificationLog log(SaveNotifications);
    ASSERT_TRUE(note->save(nullptr));
    EXPECT_EQ(log.entries,
        (std::vector<std::string>{"ZDDocumentWillSaveNotification", "ZDDocumentDidSaveNotification"}));
    // The backup holds what was on disk before this document's first save. The second save must
    // not renew it: the backup stays at "one" although "two" was on disk by then.
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a~.note")->text, "one");
    note->text = "three";
    ASSERT_TRUE(note->save(nullptr));
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a~.note")->text, "one");
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note")->text, "three");
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "a.note/touchFile"));

    // The tree file keeps one list of deleted files through saves.
    std::string tree = treeText(scratch / "a.note");
    EXPECT_EQ(tree.find(".deleteFiles"), tree.rfind(".deleteFiles"));

    ZDDocument::setCreateBackups(false);
    pf::Ref<NoteDocument> other = savedNote(scratch / "b.note", "b");
    other->save(nullptr);
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "b~.note"));
}

// Undo goes on past a save and a save as; undoing or redoing back to what was saved leaves the
// document unedited, and the close asks only away from it.
TEST_F(Document, ASaveKeepsTheHistoryAndUndoOrRedoBackToItLeavesTheDocumentUnedited)
{
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    TextEdit::type(*note, "two");
    ASSERT_TRUE(note->save(nullptr));
    EXPECT_FALSE(note->isDirty());
    EXPECT_EQ(undoAndRedoEnabled(*note), std::make_pair(true, false));
    note->undo(nullptr);
    EXPECT_EQ(note->text, "one");
    // The save stored "two", so undoing to "one" leaves the saved state behind and the document is
    // edited; the redo returns to it and clears the mark.
    EXPECT_TRUE(note->isDirty());
    EXPECT_EQ(undoAndRedoEnabled(*note), std::make_pair(false, true));
    note->redo(nullptr);
    EXPECT_EQ(note->text, "two");
    EXPECT_FALSE(note->isDirty());

    TextEdit::type(*note, "three");
    saveAsTo(scratch / "b.note");
    ASSERT_TRUE(note->saveAs(nullptr));
    EXPECT_EQ(undoAndRedoEnabled(*note), std::make_pair(true, false));
    note->undo(nullptr);
    note->undo(nullptr);
    // Two undos cross both saves: from "three" back past the save as to "two", then past the first
    // save to "one".
    EXPECT_EQ(note->text, "one");
    alertAnswers = {pf::AlertOtherReturn};
    EXPECT_FALSE(note->closeDocument(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Close"});
    note->redo(nullptr);
    // One redo gives "two", which a.note holds, but the document now belongs to b.note, saved as
    // "three". Only the second redo reaches the saved state.
    EXPECT_TRUE(note->isDirty());
    note->redo(nullptr);
    EXPECT_EQ(note->text, "three");
    EXPECT_FALSE(note->isDirty());
    EXPECT_TRUE(note->closeDocument(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Close"});
}

TEST_F(Document, AForcedCloseAndARevertEmptyTheHistoryASaveKept)
{
    for (bool revert : {false, true}) {
        SCOPED_TRACE(revert ? "revert" : "forced close");
        savedNote(scratch / "a.note", "one");
        pf::Ref<NoteDocument> note
            = pf::dynamicCast<NoteDocument>(controller->openFile(scratch / "a.note", false, false, false));
        TextEdit::type(*note, "two");
        ASSERT_TRUE(note->save(nullptr));
        ASSERT_TRUE(note->canUndo()) << "the save kept the history";
        TextEdit::type(*note, "three");
        if (revert) {
            alertAnswers = {pf::AlertDefaultReturn};
            note->revertToSaved(nullptr);
            ASSERT_EQ(controller->documents().size(), 1u);
            // The revert reads the disk, so it gives "two" from the last save, neither the unsaved
            // "three" nor the first "one".
            EXPECT_EQ(pf::dynamicCast<NoteDocument>(controller->documents()[0])->text, "two");
            EXPECT_FALSE(controller->documents()[0]->canUndo());
            controller->forceDocumentClose(*controller->documents()[0]);
        } else {
            controller->forceDocumentClose(*note);
        }
        EXPECT_TRUE(note->isClosed());
        EXPECT_FALSE(note->isDirty());
        EXPECT_FALSE(note->canUndo());
        EXPECT_FALSE(note->canRedo());
    }
}

TEST_F(Document, ABackupThatCannotBeMadeFailsTheSave)
{
    // A document whose name has the longest length a name may have: its backup's name is too long.
    std::string name = std::string(250, 'n') + ".note";
    // The 250 letters and .note make 255 characters, and the backup's ~ makes 256. The document is
    // saved under a short name and moved, so the long name matters first in the save under test.
    savedNote(scratch / "short.note", "saved");
    ASSERT_TRUE(pf::FileManager::moveItem(scratch / "short.note", scratch / name));
    pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / name);
    note->text = "edited";
    EXPECT_FALSE(note->save(nullptr));
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
    EXPECT_NE(pf::shownAlerts()[0].message.find(std::string(250, 'n') + "~.note"), std::string::npos);
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / name)->text, "saved");
}

TEST_F(Document, SavingAnUntitledDocumentWhosePanelIsCancelledChangesNothing)
{
    pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
    note->becomeDirty();
    saveAsTo("");
    // Saving an untitled document asks for a place like a save as. After a cancel it must stay
    // untitled and edited, or a later close would drop the work without asking.
    EXPECT_FALSE(note->save(nullptr));
    EXPECT_TRUE(note->isNew());
    EXPECT_TRUE(note->isDirty());
    EXPECT_FALSE(note->userName().empty());
}

TEST_F(Document, SaveAsOntoItsOwnDirectoryIsAPlainSave)
{
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    NotificationLog log(SaveNotifications);
    saveAsTo(scratch / "a.note");
    EXPECT_TRUE(note->saveAs(nullptr));
    // No path follows the names, which marks this as a save in place.
    EXPECT_EQ(log.entries,
        (std::vector<std::string>{"ZDDocumentWillSaveNotification", "ZDDocumentDidSaveNotification"}));
}

TEST_F(Document, SaveAsOverAPlainFileMakesADirectoryItsOwnerCanEnter)
{
    std::string path = scratch / "plain.note";
    ASSERT_TRUE(pf::FileManager::createFile(path, "not a document\n"));
    // Mode 0644 has no execute bit. A new directory that took over the old file's mode could not
    // be entered even by its owner.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
    note->text = "over a file";
    saveAsTo(path);
    ASSERT_TRUE(note->saveAs(nullptr));
    struct stat written { };
    ASSERT_EQ(::stat(path.c_str(), &written), 0);
    EXPECT_TRUE(S_ISDIR(written.st_mode));
    EXPECT_EQ(written.st_mode & 0700, 0700u);
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "over a file");
}

TEST_F(Document, SaveAsNeverReplacesADirectoryThatHoldsTheDocumentOrLiesInsideIt)
{
    pf::FileManager::createDirectory(scratch / "outer.note");
    pf::Ref<NoteDocument> note = savedNote(scratch / "outer.note/inner.note", "kept");
    // Replacing the first target would delete the directory the document is in; the second would
    // put the copy inside its own source. Both must be refused before the document is touched.
    for (std::string target : {scratch / "outer.note", scratch / "outer.note/inner.note/deeper.note"}) {
        pf::clearShownAlerts();
        saveAsTo(target);
        EXPECT_FALSE(note->saveAs(nullptr)) << target;
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].title, "Save Failed");
        EXPECT_EQ(pf::shownAlerts()[0].message,
            pf::format("Failed to save \"%s\" because:\nCannot Save - Cannot write to file at path:%s",
                pf::lastPathComponent(target), target));
    }
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "outer.note/inner.note")->text,
        "kept");
}

// A note with files kept inside it, each of which can fail to be written.
class Residents {
public:
    explicit Residents(ZDDocument& document)
    {
        // Hangs a directory named Residents in the note's tree, with r0.txt to r2.txt below it,
        // whose bytes begin as v1-0 to v1-2. Tests reach the residents through the files list to
        // change their bytes or make a write fail.
        pf::Ref<ZDDirectoryArchivist> folder
            = ZDDirectoryArchivist::archivistName("Residents", document.wrapperArchivist());
        for (int i = 0; i < 3; ++i) {
            files.push_back(pf::make<Resident>(pf::format("v1-%d", i)));
            ZDFileArchivist::archivistName(pf::format("r%d.txt", i), folder.get(), "", files.back().get());
        }
    }
    std::vector<pf::Ref<Resident>> files;
};

TEST_F(Document, ASaveInterruptedAtAnyWriteLeavesTheLastSavedDocumentAndItsBackup)
{
    pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
    Residents residents(*note);
    note->text = "saved";
    saveAsTo(scratch / "a.note");
    ASSERT_TRUE(note->save(nullptr));
    note->text = "second";
    // The first save created a.note; this second one puts "saved" into the backup a~.note and
    // "second" into a.note. Those are the states each failing save below must leave.
    ASSERT_TRUE(note->save(nullptr));
    ASSERT_TRUE(pf::FileManager::fileExists(scratch / "a~.note"));

    // Each case fails one write of the next save: a resident's bytes, or the document's dictionary.
    for (int failing = 0; failing <= 3; ++failing) {
        // Values 0 to 2 pick the resident whose write fails, so with 1 the others are writable; 3
        // matches no resident and fails the document's dictionary instead.
        note->text = "lost";
        for (int i = 0; i < 3; ++i) {
            residents.files[i]->bytes = "v2";
            residents.files[i]->changed = true;
            residents.files[i]->fail = i == failing;
        }
        note->failArchiving = failing == 3;
        note->becomeDirty();
        pf::clearShownAlerts();
        EXPECT_FALSE(note->save(nullptr)) << failing;
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
        EXPECT_TRUE(note->isDirty());

        pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
        ASSERT_TRUE(read) << failing;
        EXPECT_EQ(read->text, "second");
        // A save that wrote straight into a.note could leave "v2" in the residents that did not
        // fail. Finding the v1 bytes in all three shows that a.note is replaced as a whole or not
        // at all.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(
                pf::FileManager::contentsOfFile(pf::format("%s/a.note/Residents/r%d.txt", scratch.path(), i)),
                pf::format("v1-%d", i));
        EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a~.note")->text, "saved");
        EXPECT_EQ(entries(scratch.path()), (std::vector<std::string>{"a.note", "a~.note"}));
    }
}

TEST_F(Document, ConflictingSavesCloseTheOtherDocumentOnlyWhenAllowed)
{
    savedNote(scratch / "other.note", "other");
    // The controller opened this document, so it counts as being edited. The note is made without
    // the controller, which is why the list has one entry below and none once the other is closed.
    pf::Ref<ZDDocument> other = controller->openFile(scratch / "other.note", false, false, false);
    pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
    other->becomeDirty();
    alertAnswers = {pf::AlertAlternateReturn};
    saveAsTo(scratch / "other.note");
    EXPECT_FALSE(note->saveAs(nullptr));
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Conflicting Documents");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        "You are about to save over a document that you are already editing. If "
        "you continue, the changes you have made to it will be lost.");
    EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "Save Anyway");
    EXPECT_EQ(pf::shownAlerts()[0].alternateButton, "Cancel");
    EXPECT_EQ(controller->documents().size(), 1u);

    alertAnswers = {pf::AlertDefaultReturn};
    note->text = "mine";
    // The second answer allows it: the other document is closed with its edits dropped, and its
    // directory is replaced by the note's.
    EXPECT_TRUE(note->saveAs(nullptr));
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_TRUE(other->isClosed());
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "other.note")->text, "mine");
}

TEST_F(Document, ClosingAsksOnlyForAnEditedDocument)
{
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    note->becomeDirty();
    NotificationLog log(SaveNotifications);
    alertAnswers = {pf::AlertOtherReturn, pf::AlertAlternateReturn};
    EXPECT_FALSE(note->closeDocument(nullptr));
    // The cancelled close sent nothing, so the will-close notification comes only after the
    // question has been settled.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(note->closeDocument(nullptr));
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    const pf::AlertShown& shown = pf::shownAlerts()[0];
    EXPECT_EQ(shown.title, "Close");
    EXPECT_EQ(shown.message, "a.note has changes. Save them?");
    EXPECT_EQ(shown.defaultButton, "Save");
    EXPECT_EQ(shown.alternateButton, "Don't Save");
    EXPECT_EQ(shown.otherButton, "Cancel");
    EXPECT_EQ(note->timesOrderedFront, 2);
    EXPECT_EQ(
        log.entries, (std::vector<std::string>{"ZDDocumentWillCloseNotification", "ZDDPDocumentDidClose"}));
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note")->text, "one");
}

TEST_F(Document, RevertAsksFirstAndReopensTheSavedDocument)
{
    savedNote(scratch / "a.note", "saved");
    pf::Ref<NoteDocument> note
        = pf::dynamicCast<NoteDocument>(controller->openFile(scratch / "a.note", false, false, false));
    note->text = "edited";
    note->becomeDirty();
    NotificationLog log(SaveNotifications);

    alertAnswers = {pf::AlertAlternateReturn, pf::AlertDefaultReturn};
    note->revertToSaved(nullptr);
    EXPECT_TRUE(log.entries.empty());
    note->revertToSaved(nullptr);
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Revert to Saved");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        pf::format(
            "Do you want to revert all changes to %s? You cannot undo this operation.", scratch / "a.note"));
    // These names belong to one revert, the agreed one; the old document closes within it, without
    // asking again about its edits.
    EXPECT_EQ(log.entries,
        (std::vector<std::string>{"ZDDocumentWillRevertNotification", "ZIUpdateInspectorsNotification",
            "ZDDocumentWillCloseNotification", "ZDDPDocumentDidClose", "ZIUpdateInspectorsNotification"}));
    ASSERT_EQ(controller->documents().size(), 1u);
    // The test still holds the old document, so its address cannot have been reused for the new
    // one.
    EXPECT_NE(controller->documents()[0].get(), note.get());
    EXPECT_EQ(pf::dynamicCast<NoteDocument>(controller->documents()[0])->text, "saved");

    // An unedited document asks nothing; one whose directory is gone cannot revert.
    pf::Ref<ZDDocument> reopened = controller->documents()[0];
    pf::clearShownAlerts();
    pf::FileManager::removeItem(scratch / "a.note");
    reopened->revertToSaved(nullptr);
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].message, "Cannot revert because the file has not been saved.");
    EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "OK");
}

TEST_F(Document, ARevertWhoseReopenFailsKeepsTheDocumentOpen)
{
    pf::LogCapture quiet;
    savedNote(scratch / "a.note", "saved");
    pf::Ref<NoteDocument> note
        = pf::dynamicCast<NoteDocument>(controller->openFile(scratch / "a.note", false, false, false));
    // The text is changed without marking the note edited, so the revert asks nothing and the one
    // alert is the failed open.
    note->text = "edited";
    // Breaking the tree rather than removing the directory gets past the check for a saved
    // document and fails the reading itself.
    pf::FileManager::createFile(scratch / "a.note/Wrapper.dictionary", "{ broken");
    note->revertToSaved(nullptr);
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Open Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        pf::format("Failed to open \"a.note\" because:\nFailed to create doc from %s", scratch / "a.note"));
    // The old document is let go only after its successor has opened. Closing it first would leave
    // neither here.
    EXPECT_EQ(controller->documents(), std::vector<pf::Ref<ZDDocument>>{note});
    EXPECT_FALSE(note->isClosed());
    EXPECT_EQ(note->text, "edited");
}

TEST_F(Document, AutosaveWritesEditedDocumentsIntoTheAutosaveDirectoryAtEachPeriod)
{
    ZDDocument::setAutoSavePeriod(1);
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    NotificationLog log(SaveNotifications);
    clock.advance(60);
    EXPECT_TRUE(log.entries.empty());

    note->text = "two";
    note->becomeDirty();
    clock.advance(60);
    EXPECT_EQ(log.entries,
        (std::vector<std::string>{
            "ZDDocumentWillAutoSaveNotification", "ZDDocumentDidAutoSaveNotification"}));
    // The copy is a whole document in a directory inside the document, with a tree and an autosave
    // directory of its own.
    std::string autoSaved = scratch / "a.note/.autoSaveWrapper";
    EXPECT_EQ(entries(autoSaved),
        (std::vector<std::string>{".autoSaveWrapper", "Document.dictionary", "Wrapper.dictionary"}));
    EXPECT_TRUE(pf::FileManager::fileExists(autoSaved + "/.autoSaveWrapper/.deleteFiles"));
    EXPECT_TRUE(ZDWrapperArchivist::hasAutoSaveDataForFile(scratch / "a.note"));
    // An autosave is not a save: the note stays edited and its own dictionary keeps "one".
    EXPECT_TRUE(note->isDirty());
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note")->text, "one");

    // A failed autosave is only logged, and still announced.
    note->failArchiving = true;
    log.entries.clear();
    pf::LogCapture lines;
    clock.advance(60);
    EXPECT_EQ(log.entries.size(), 2u);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.lines()[0],
        pf::format("Failed to Auto Save \"a.note\" because:\nFailed to save file to path:%s",
            autoSaved + "/Document.dictionary"));

    // A period set to 0 stops the timer when it next fires.
    ZDDocument::setAutoSavePeriod(0);
    // Setting the period does not reach a timer already running, which reads it when it fires;
    // hence one more minute before the timer is gone.
    clock.advance(60);
    EXPECT_FALSE(note->autoSaveTimer());
}

// A test process that cannot wait out minutes names the autosave period in seconds; anything but a
// positive number of seconds leaves the period's minutes.
TEST_F(Document, TheEnvironmentMayNameTheAutosavePeriodInSeconds)
{
    const std::string variable(ZDDocument::AutoSaveSecondsVariable);
    // Its destructor clears the variable even when an ASSERT leaves the test early, so it cannot
    // change the timers of later tests.
    struct Unset {
        std::string name;
        ~Unset() { unsetenv(name.c_str()); }
    } unset{variable};
    struct Case {
        const char* seconds;
        double interval;
    };
    // The whole text must be a positive number: 2s has a tail, nan is not above 0, and the empty
    // text is no number. Such rows fall back to the period of 1 minute, 60 seconds.
    const Case cases[] = {{"2", 2}, {"0.25", 0.25}, {"0", 60}, {"-3", 60}, {"2s", 60}, {"", 60}, {"nan", 60}};
    ZDDocument::setAutoSavePeriod(1);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.seconds);
        setenv(variable.c_str(), each.seconds, 1);
        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        ASSERT_TRUE(note->autoSaveTimer());
        EXPECT_EQ(note->autoSaveTimer()->interval(), each.interval);
        // Stopped so that the rows' timers take no part when the clock moves further down.
        note->autoSaveTimer()->invalidate();
    }

    setenv(variable.c_str(), "2", 1);
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    note->text = "two";
    note->becomeDirty();
    NotificationLog log(SaveNotifications);
    // 2.5 seconds contain one firing, at 2; the next would come at 4. That gives exactly one pair
    // of notifications.
    clock.advance(2.5);
    EXPECT_EQ(log.entries,
        (std::vector<std::string>{
            "ZDDocumentWillAutoSaveNotification", "ZDDocumentDidAutoSaveNotification"}));

    // Autosaving stays off without a period of minutes.
    ZDDocument::setAutoSavePeriod(0);
    // The variable still says 2, but it only changes the length of a period that is switched on.
    EXPECT_FALSE(ZDDocument::document<NoteDocument>()->autoSaveTimer());
}

TEST_F(Document, AClosedDocumentNeverAutosavesAgain)
{
    ZDDocument::setAutoSavePeriod(1);
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    // Kept apart from the note, so that it can be examined after the close. The note stays alive
    // as well, so silence over the next ten periods comes from the stopped timer and not from the
    // note being gone.
    pf::Ref<pf::Timer> timer(note->autoSaveTimer());
    ASSERT_TRUE(timer);
    alertAnswers = {pf::AlertAlternateReturn};
    note->becomeDirty();
    ASSERT_TRUE(note->closeDocument(nullptr));
    EXPECT_FALSE(timer->isValid());
    NotificationLog log(SaveNotifications);
    clock.advance(600);
    EXPECT_TRUE(log.entries.empty());
}

// A note's window types into this field editor, which gives the note its text when the editing ends
// or when it is asked to take it.
class NoteEditor : public pf::Text, public pf::TextDelegate {
public:
    PF_CLASS();
    explicit NoteEditor(NoteDocument& note)
        : pf::Text(pf::makeRect(0, 0, 200, 40))
        , note(&note)
    {
        setFieldEditor(true);
        setDelegate(this);
    }
    void textDidEndEditing(pf::Notification&) override
    {
        note->text = string();
        ++ended;
    }
    // Hands over the text without ending the editing, so ended does not change.
    void saveEditingChanges() { note->text = string(); }

    NoteDocument* note;
    int ended{0};
};

pf::Class& NoteEditor::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<NoteEditor>("NoteEditor", pf::Text::classObject());
        // Adding the method under its name lets it be called on a first responder whose C++ type
        // the caller does not know.
        c.addMethod("saveEditingChanges", &NoteEditor::saveEditingChanges);
        return c;
    }();
    return defined;
}

TEST_F(Document, SavesAndAutosavesTakeTheTypingInTheDocumentsWindowsAndLeaveItOpen)
{
    ZDDocument::setAutoSavePeriod(1);
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "one");
    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(0, 0, 300, 200));
    window->setDelegate(note.get());
    pf::Ref<NoteEditor> editor = pf::make<NoteEditor>(*note);
    // The factory is exchanged just long enough for this window to make its field editor, then the
    // former one is put back, so other windows are not given the test's editor.
    auto installed = pf::Window::setFieldEditorFactory([&] { return pf::Ref<pf::View>(editor); });
    ASSERT_EQ(window->fieldEditor(true, nullptr), editor.get());
    pf::Window::setFieldEditorFactory(std::move(installed));
    window->contentView()->addSubview(*editor);
    window->makeFirstResponder(editor.get());
    // Types into the editor alone. note->text keeps the old words, so new text found on disk must
    // have been fetched from the window by the save.
    auto type = [&](const std::string& text) {
        editor->setString(text);
        note->becomeDirty();
    };
    // With ended still 0, the text was taken by saveEditingChanges and not by ending the edit,
    // which would interrupt the user's typing.
    auto typingGoesOn = [&] {
        EXPECT_EQ(window->firstResponder(), editor.get());
        EXPECT_EQ(editor->superview(), window->contentView());
        EXPECT_EQ(editor->ended, 0);
    };

    type("two");
    clock.advance(60);
    EXPECT_NE(pf::FileManager::contentsOfFile(scratch / "a.note/.autoSaveWrapper/Document.dictionary")
                  .value_or("")
                  .find("text=two"),
        std::string::npos);
    typingGoesOn();

    type("three");
    ASSERT_TRUE(note->save(nullptr));
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note")->text, "three");
    typingGoesOn();

    type("four");
    saveAsTo(scratch / "b.note");
    ASSERT_TRUE(note->saveAs(nullptr));
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "b.note")->text, "four");
    typingGoesOn();
}

// Autosaved copies of a note: the documents at the paths, opened in a process of its own that
// types the text, autosaves and ends there without a word, as a crash ends an editor.
class Crashes : public FolioTest {
protected:
    // Set before any note is made, because a note made without a period gets no timer.
    Crashes() { ZDDocument::setAutoSavePeriod(1); }

    // A fatal failure in here ends this function and not the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void crash(const std::string& path, const std::string& text)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
            note->text = text;
            note->becomeDirty();
            // The child has its own copy of the clock, so this fires its note's timer once and
            // leaves the parent's time alone.
            clock.advance(60);
            // _exit runs no destructors and no exit handlers: the note is not closed and its
            // autosaved copy stays, as after a crash. It also keeps the child from tearing down
            // the fixture the parent still uses.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

// The first crash's copy is in the autosave directory; each later session that crashes leaves its
// copy beside it, numbered after the latest, and destroys none. A look and a close keep them all;
// a session closed without saving takes only its own copy away.
TEST_F(Crashes, EachCrashLeavesItsLatestWorkBesideTheEarlierCopies)
{
    const std::string path = scratch / "a.note";
    controller->forceDocumentClose(*savedNote(path, "saved"));
    for (const char* text : {"first", "second", "third"})
        ASSERT_NO_FATAL_FAILURE(crash(path, text));
    const std::vector<std::string> crashed{".autoSaveWrapper", ".autoSaveWrapper.1", ".autoSaveWrapper.2",
        "Document.dictionary", "Wrapper.dictionary"};
    EXPECT_EQ(entries(path), crashed);
    EXPECT_EQ(takenBack(path, ".autoSaveWrapper"), "first");
    EXPECT_EQ(takenBack(path, ".autoSaveWrapper.1"), "second");
    EXPECT_EQ(takenBack(path, ".autoSaveWrapper.2"), "third");
    EXPECT_TRUE(ZDWrapperArchivist::hasAutoSaveDataForFile(path));

    // A look, and a close.
    ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->closeDocument(nullptr);
    EXPECT_EQ(entries(path), crashed);
    {
        // Edits autosave beside the copies, once logged; Don't Save takes that copy back.
        pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        note->text = "edited";
        note->becomeDirty();
        pf::LogCapture lines;
        // Two periods pass with the note edited, yet the line is logged once. The copies end at 2,
        // so this session takes number 3.
        clock.advance(120);
        EXPECT_EQ(lines.lines(),
            std::vector<std::string>{pf::format(
                "Autosaving %s into .autoSaveWrapper.3: earlier autosaved copies are kept", path)});
        EXPECT_EQ(takenBack(path, ".autoSaveWrapper.3"), "edited");
        alertAnswers = {pf::AlertAlternateReturn};
        EXPECT_TRUE(note->closeDocument(nullptr));
    }
    EXPECT_EQ(entries(path), crashed);
    EXPECT_EQ(takenBack(path, ".autoSaveWrapper"), "first");
    EXPECT_EQ(takenBack(path, ".autoSaveWrapper.2"), "third");
}

// A save puts the work into the document: it carries no autosaved copy into the saved directory,
// only into its backup. A save as takes the session's own copy along and leaves the copies of
// earlier sessions with the document they belong to.
TEST_F(Crashes, ASaveLeavesTheCopiesBehindAndASaveAsLeavesThemWithTheirDocument)
{
    const std::string path = scratch / "a.note";
    controller->forceDocumentClose(*savedNote(path, "saved"));
    ASSERT_NO_FATAL_FAILURE(crash(path, "first"));
    ASSERT_NO_FATAL_FAILURE(crash(path, "second"));
    const std::vector<std::string> saved{".autoSaveWrapper", "Document.dictionary", "Wrapper.dictionary"};
    {
        pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        note->text = "resaved";
        note->becomeDirty();
        // Two copies exist already, so this session's own goes to .autoSaveWrapper.2. The save
        // below clears all three out of the document.
        clock.advance(60);
        ASSERT_TRUE(note->save(nullptr));
        EXPECT_EQ(entries(path), saved);
        EXPECT_TRUE(entries(path + "/.autoSaveWrapper").empty());
        EXPECT_FALSE(ZDWrapperArchivist::hasAutoSaveDataForFile(path));
        EXPECT_EQ(takenBack(scratch / "a~.note", ".autoSaveWrapper.1"), "second") << "the backup keeps them";

        // Autosaving goes on in the autosave directory, and a close without saving empties it.
        note->text = "reautosaved";
        note->becomeDirty();
        clock.advance(60);
        // With the earlier copies gone from the document, the session returns to the directory
        // without a number.
        EXPECT_EQ(takenBack(path, ".autoSaveWrapper"), "reautosaved");
        alertAnswers = {pf::AlertAlternateReturn};
        EXPECT_TRUE(note->closeDocument(nullptr));
    }
    EXPECT_EQ(entries(path), saved);
    EXPECT_TRUE(entries(path + "/.autoSaveWrapper").empty());

    ASSERT_NO_FATAL_FAILURE(crash(path, "third"));
    {
        pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        note->text = "moved";
        note->becomeDirty();
        clock.advance(60);
        // The crash's copy holds the plain name, so this session writes to number 1. After the
        // save as that one is gone from a.note while the crash's "third" stays.
        ASSERT_TRUE(pf::FileManager::fileExists(path + "/.autoSaveWrapper.1"));
        saveAsTo(scratch / "b.note");
        ASSERT_TRUE(note->saveAs(nullptr));
        EXPECT_EQ(entries(scratch / "b.note"), saved);
        EXPECT_EQ(entries(path), saved);
        EXPECT_EQ(takenBack(path, ".autoSaveWrapper"), "third");
    }

    // An untitled note autosaves in its temporary directory, which its save as takes away.
    pf::Ref<NoteDocument> untitled = ZDDocument::document<NoteDocument>();
    const std::string temporary = untitled->wrapperArchivist()->archivistFileName();
    untitled->text = "untitled";
    untitled->becomeDirty();
    clock.advance(60);
    EXPECT_EQ(takenBack(temporary, ".autoSaveWrapper"), "untitled");
    saveAsTo(scratch / "c.note");
    ASSERT_TRUE(untitled->saveAs(nullptr));
    EXPECT_FALSE(pf::FileManager::fileExists(temporary));
    EXPECT_EQ(entries(scratch / "c.note"), saved);
}

TEST_F(Document, WithoutAPeriodNoTimerIsMadeAndTheDefaultsAreKept)
{
    EXPECT_FALSE(ZDDocument::document<NoteDocument>()->autoSaveTimer());
    ZDDocument::setAutoSavePeriod(-5);
    EXPECT_EQ(ZDDocument::autoSavePeriod(), 10);
    EXPECT_TRUE(ZDDocument::createBackups());
    EXPECT_GT(ZDDocument::nextUntitledDocumentCount(), 0);
}

TEST_F(Document, TemplatesAreCopiedBeforeTheyAreRead)
{
    pf::Ref<NoteDocument> original = ZDDocument::document<NoteDocument>();
    Residents residents(*original);
    original->text = "template";
    saveAsTo(scratch / "form.note");
    ASSERT_TRUE(original->save(nullptr));
    // A directory the tree lists but the disk lacks would be made while reading.
    pf::FileManager::removeItem(scratch / "form.note/Residents");
    // Read after the directory was removed: the tree still lists Residents, and opening form.note
    // directly would make it again. Its absence later shows that a copy was read.
    std::string before = treeText(scratch / "form.note");

    pf::Ref<NoteDocument> made
        = ZDDocument::documentWithContentsOfTemplateFile<NoteDocument>(scratch / "form.note");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text, "template");
    EXPECT_TRUE(made->isNew());
    EXPECT_FALSE(made->userName().empty());
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "form.note/Residents"));
    EXPECT_EQ(treeText(scratch / "form.note"), before);
    EXPECT_TRUE(isTemporaryName(made->wrapperArchivist()->archivistFileName(), "note"));
    EXPECT_THROW(made->wrapperArchivist()->save(), pf::Exception);
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"form.note"});
}

TEST_F(Document, FilesNamingAnotherKindOfDocumentAreRefused)
{
    savedNote(scratch / "a.note", "x");
    std::string text = *pf::FileManager::contentsOfFile(scratch / "a.note/Wrapper.dictionary");
    for (const char* name : {"SheetDocument", "ZDWrapperArchivist", "NoSuchDocument", "ZDController"}) {
        // Each row starts from the text read before the loop, so one bad name is tested at a time.
        // SheetDocument is a real document class, but not the one asked for.
        std::string changed
            = replaced(text, "delegateClass=NoteDocument", std::string("delegateClass=") + name);
        pf::FileManager::createFile(scratch / "a.note/Wrapper.dictionary", changed);
        try {
            ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
            ADD_FAILURE() << name;
        } catch (const pf::Exception& exception) {
            EXPECT_EQ(exception.name(), ZDRestoreException) << name;
        }
    }
}

TEST_F(Document, ADamagedTreeIsMendedWhenTheDocumentIsSavedAgain)
{
    savedNote(scratch / "a.note", "kept");
    // The tree names a root elsewhere, lacks its own file, and holds a file of a class this
    // program does not know.
    std::string tree = treeText(scratch / "a.note");
    tree = replaced(tree,
        "{className=ZDObjectArchivist;delegateClass=ZDWrapperArchivist;name=Wrapper.dictionary;"
        "shouldRestoreAfterUnarchive=N;},",
        "{className=ZDObjectArchivist;delegateClass=FutureThing;name=future.dictionary;"
        "shouldRestoreAfterUnarchive=N;},");
    tree = replaced(tree, "className=ZDWrapperArchivist;}",
        "className=ZDWrapperArchivist;name=\"" + scratch / "elsewhere\";}");
    // replaced leaves the text alone when it finds nothing, so these two checks make sure that
    // both kinds of damage are really in the tree.
    ASSERT_EQ(tree.find("name=Wrapper.dictionary"), std::string::npos);
    ASSERT_NE(tree.find("elsewhere"), std::string::npos);
    pf::FileManager::createFile(scratch / "a.note/Wrapper.dictionary", tree);
    pf::FileManager::createFile(scratch / "a.note/future.dictionary", "{thing=1;}");

    pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
    ASSERT_TRUE(note);
    // The path opened wins over the name in the tree; otherwise the next save would write to
    // elsewhere.
    EXPECT_EQ(note->path(), scratch / "a.note");
    note->text = "saved again";
    ASSERT_TRUE(note->save(nullptr));
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "elsewhere"));
    tree = treeText(scratch / "a.note");
    EXPECT_NE(tree.find("name=Wrapper.dictionary"), std::string::npos);
    // The unknown entry and its file are carried through a save, so a program without that class
    // does not strip them out.
    EXPECT_NE(tree.find("delegateClass=FutureThing;name=future.dictionary"), std::string::npos);
    EXPECT_EQ(pf::FileManager::contentsOfFile(scratch / "a.note/future.dictionary"), "{thing=1;}");
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note")->text, "saved again");
}

TEST_F(Document, ServicesOfferOnlyASavedDocumentsDirectory)
{
    pf::Ref<NoteDocument> untitled = ZDDocument::document<NoteDocument>();
    EXPECT_EQ(untitled->validRequestorForSendType(pf::FilenamesPboardType, ""), nullptr);
    pf::Ref<NoteDocument> note = savedNote(scratch / "a.note", "x");
    EXPECT_EQ(note->validRequestorForSendType(pf::FilenamesPboardType, ""), note.get());
    EXPECT_EQ(note->validRequestorForSendType("", ""), nullptr);

    pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::withUniqueName();
    note->becomeDirty();
    // Cancel makes the request fail. Don't save lets it through, and the service then gets the
    // path of the directory as last saved, without the edits.
    alertAnswers = {pf::AlertOtherReturn, pf::AlertAlternateReturn};
    EXPECT_FALSE(note->writeSelectionToPasteboard(*pasteboard, {std::string(pf::FilenamesPboardType)}));
    EXPECT_TRUE(note->writeSelectionToPasteboard(*pasteboard, {std::string(pf::FilenamesPboardType)}));
    EXPECT_EQ(pasteboard->stringForType(pf::FilenamesPboardType), scratch / "a.note");
    EXPECT_EQ(
        pf::shownAlerts()[0].message, "Do you wish to save this document before your request is serviced?");
    EXPECT_FALSE(note->writeSelectionToPasteboard(*pasteboard, {"NSStringPboardType"}));
}

} // namespace
