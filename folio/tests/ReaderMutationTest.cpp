/*
 * Damages saved note documents on disk and checks that opening them either works or is refused
 * with ZDRestoreException. The tests save a NoteDocument into the fixture's scratch directory,
 * alter its Wrapper.dictionary or Document.dictionary as plain text, and open the directory again
 * through ZDDocument. Three of them make one chosen change and check the reason, the log line or
 * later saves. The last one feeds many cuts and random edits through expectOpensOrRefuses, which
 * accepts either outcome.
 */
#include "FolioFixture.h"

#include <pf/Exception.h>
#include <pf/Log.h>
#include <random>

namespace {

using ReaderMutation = FolioTest;

// Opens the directory: a document, nothing, or ZDRestoreException; anything else fails the test.
void expectOpensOrRefuses(const std::string& path, const std::string& what)
{
    // The result is dropped, so a null document passes too. Only pf::Exception is caught here: a
    // std::out_of_range from a parser, say, would leave this function and fail the test.
    try {
        ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
    } catch (const pf::Exception& exception) {
        EXPECT_EQ(exception.name(), ZDRestoreException) << what << ": " << exception.reason();
    }
}

// A note whose reader refuses a text it finds damaged, as a model's reader does.
class TouchyNote : public NoteDocument {
public:
    PF_CLASS();
    void initWithDictionary(const pf::Dictionary& dictionary) override
    {
        // The base class reads first, because the check below needs `text` already filled in.
        NoteDocument::initWithDictionary(dictionary);
        if (text == "damaged")
            pf::raise(pf::InvalidArgumentException, "Corner 3 of line 2 is not a vertex");
    }
};

PF_DEFINE_CLASS(TouchyNote, NoteDocument);

TEST_F(ReaderMutation, WhatADocumentsReaderFindsWrongIsADamagedDocument)
{
    // The class must be registered before the open, which finds it by the name written into the
    // tree file.
    ZDDocument::registerDocumentClass<TouchyNote>();
    savedNote(scratch / "a.note", "damaged");
    std::string tree = *pf::FileManager::contentsOfFile(scratch / "a.note/Wrapper.dictionary");
    std::size_t at = tree.find("delegateClass=NoteDocument");
    // Stops here if the entry is absent: replace() with npos as its position would throw
    // std::out_of_range.
    ASSERT_NE(at, std::string::npos);
    tree.replace(at, std::string("delegateClass=NoteDocument").size(), "delegateClass=TouchyNote");
    pf::FileManager::createFile(scratch / "a.note/Wrapper.dictionary", tree);
    try {
        ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
        ADD_FAILURE() << "opened";
    } catch (const pf::Exception& exception) {
        // TouchyNote raises InvalidArgumentException, so this holds only if the open turns it into
        // a restore exception while keeping the reason's text.
        EXPECT_EQ(exception.name(), ZDRestoreException);
        EXPECT_EQ(exception.reason(), "Corner 3 of line 2 is not a vertex");
    }
}

// A folder archived with the class of a document's root would save itself over the folder its
// document is being saved into.
TEST_F(ReaderMutation, AnEntryArchivedAsADocumentsRootIsADamagedDocumentNamingIt)
{
    savedNote(scratch / "a.note", "kept");
    // Only the class changes. The entry keeps its name, which the reason must mention.
    damageTree(scratch / "a.note", "className=ZDDirectoryArchivist;name=.autoSaveWrapper",
        "className=ZDWrapperArchivist;name=.autoSaveWrapper");
    for (bool asTemplate : {false, true}) {
        try {
            if (asTemplate)
                ZDDocument::documentWithContentsOfTemplateFile<NoteDocument>(scratch / "a.note");
            else
                ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
            ADD_FAILURE() << "opened";
        } catch (const pf::Exception& exception) {
            const std::string& reason = exception.reason();
            EXPECT_EQ(exception.name(), ZDRestoreException);
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(reason.rfind("Damaged document", 0), 0u) << reason;
            EXPECT_NE(reason.find("/.autoSaveWrapper"), std::string::npos) << reason;
        }
    }
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "a.note/Wrapper.dictionary"));
}

// Two entries of one name cannot both be written into a folder: the first keeps the name, so the
// document can still be saved.
TEST_F(ReaderMutation, ASecondEntryOfANameIsLeftOutAndTheDocumentSavesAnywhere)
{
    {
        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
        note->text = "first";
        saveAsTo(scratch / "a.note");
        ASSERT_TRUE(note->saveAs(nullptr));
    }
    // The folder entry now has the same name as the file that holds the note's text.
    damageTree(scratch / "a.note", "name=Residents", "name=Document.dictionary");
    // Capture begins after the damage, so the single line expected below comes from the open.
    pf::LogCapture lines;
    pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "a.note");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "first");
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_NE(lines.lines()[0].find("Document.dictionary"), std::string::npos) << lines.lines()[0];
    read->text = "edited";
    read->becomeDirty();
    EXPECT_TRUE(read->save(nullptr));
    saveAsTo(scratch / "b.note");
    EXPECT_TRUE(read->saveAs(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    // a.note was written by save() and b.note by saveAs(), so both ways of saving are read back.
    for (const char* name : {"a.note", "b.note"}) {
        pf::Ref<NoteDocument> again = ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / name);
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(again->text, "edited") << name;
    }
}

TEST_F(ReaderMutation, TruncatedOrMutatedDictionariesOpenOrRaiseTheRestoreException)
{
    pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
    pf::Ref<ZDDirectoryArchivist> folder
        = ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
    auto resident = pf::make<Resident>("bytes");
    ZDFileArchivist::archivistName("r.txt", folder.get(), "", resident.get());
    note->text = "a \"quoted\" text\nwith lines";
    saveAsTo(scratch / "a.note");
    ASSERT_TRUE(note->save(nullptr));

    pf::LogCapture quiet;
    // The fixed seed gives the same sequence of edits on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261212);
    const char symbols[] = "{}();=\",/.\\ aZ\n\0\xff";
    // The explicit length keeps the embedded NUL, where a plain C string would end, and leaves out
    // only the terminator.
    const std::string significant(symbols, sizeof symbols - 1);
    for (const char* name : {"Wrapper.dictionary", "Document.dictionary"}) {
        std::string file = scratch / ("a.note/" + std::string(name));
        const std::string original = *pf::FileManager::contentsOfFile(file);
        // Runs from an empty file to one lacking just its last byte.
        for (std::size_t length = 0; length < original.size(); ++length) {
            pf::FileManager::createFile(file, original.substr(0, length));
            expectOpensOrRefuses(
                scratch / "a.note", pf::format("%s cut at %d", name, static_cast<int>(length)));
        }
        for (int round = 0; round < 250; ++round) {
            std::string mutated = original;
            int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e) {
                // Two earlier erasures take at most 16 bytes, so the modulo stays defined for a
                // dictionary longer than that.
                std::size_t at = random() % mutated.size();
                char replacement = significant[random() % significant.size()];
                switch (random() % 3) {
                case 0:
                    mutated[at] = replacement;
                    break;
                case 1:
                    mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), replacement);
                    break;
                default:
                    // erase() stops at the end of the string: a count of 8 placed two bytes before
                    // the end removes two.
                    mutated.erase(at, 1 + random() % 8);
                    break;
                }
            }
            pf::FileManager::createFile(file, mutated);
            expectOpensOrRefuses(scratch / "a.note", pf::format("%s mutated: %s", name, mutated));
        }
        // Puts the intact file back, so the next dictionary is damaged on its own.
        pf::FileManager::createFile(file, original);
    }
    // Nothing was made outside the document directory.
    EXPECT_EQ(pf::FileManager::directoryContents(scratch.path())->size(), 1u);
}

} // namespace
