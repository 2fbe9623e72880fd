/*
 * Puts attachments through their life in a document: residents, which are copies kept in the
 * document's "Residents" folder, and links, which point at a file elsewhere. Tests make an
 * attachment with a document's attachment manager, claim it with retainReference, and look at the
 * manager and the disk, often after a save, close and reopen. The client count is separate from
 * the pf::Ref that holds the object, so a test that wants a resident gone has to release the
 * client and drop its own Ref as well. Alert answers are queued before the call that asks for
 * them.
 */
#include "FolioFixture.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltBase/ZGTransferArchive.h>
#include <ZeltFolio/ZDAttachmentDocument.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Number.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <testsupport/NamedPipe.h>

namespace {

// A document of attachments only.
class FileDocument : public ZDAttachmentDocument {
public:
    PF_CLASS();
    // The tests below that save or open a document use paths ending in ".files" to fit this
    // extension.
    static std::vector<std::string> extensionsArray() { return {"files"}; }
};

PF_DEFINE_CLASS(FileDocument, ZDAttachmentDocument);

// A kind a plug-in might add, and one that leaves the class side to its superclass.
class NoteAttachment : public ZDAttachment {
public:
    PF_CLASS();
    // Accepts any path and type. The 9 differs from the type numbers 1 and 2 used here, so a 9
    // coming out of the factory can only be this class's answer.
    static int canCreateWithPath(const std::string&, int) { return 9; }
};

PF_DEFINE_CLASS(NoteAttachment, ZDAttachment);

// Declares nothing, so PlainAttachment::classObject() names the member it inherits from its base.
class PlainAttachment : public ZDAttachment { };

class AttachmentTest : public FolioTest {
protected:
    AttachmentTest()
    {
        // The document class is made known to both ZDDocument and the controller: most helpers go
        // through the first, while the reverting test opens its document with
        // controller->openFile.
        ZDDocument::registerDocumentClass<FileDocument>();
        controller->registerDocumentClass(FileDocument::classObject());
        pf::FileManager::createDirectory(scratch / "outside");
        // The content is plain text and no real picture. Tests compare these bytes to tell that a
        // copy still holds the photo and not another file of the same name.
        pf::FileManager::createFile(scratch / "outside/photo.tiff", "bytes of a photo");
    }

    pf::Ref<FileDocument> newDocument() { return ZDDocument::document<FileDocument>(); }
    pf::Ref<FileDocument> open(const std::string& path)
    {
        return ZDDocument::documentWithContentsOfFile<FileDocument>(path);
    }

    // A document saved at the path holding one resident copy of the photo with one client.
    pf::Ref<FileDocument> savedWithResident(const std::string& path)
    {
        pf::Ref<FileDocument> document = newDocument();
        // The local Ref ends with this function; the resident lives on in the document's manager,
        // where callers find it again with only().
        pf::Ref<ZDAttachment> resident = ZDAttachment::attachmentWithPath(
            scratch / "outside/photo.tiff", ZDAttachmentResidentType, *document->attachmentManager());
        // An attachment without clients is left out of the archive, so without this claim the
        // saved document would reopen with no attachment.
        resident->retainReference();
        // saveAs is handed no path, so the destination has to be set up before it is called.
        saveAsTo(path);
        EXPECT_TRUE(document->saveAs(nullptr));
        return document;
    }

    // Gives null for an empty list as well as for two or more attachments, so a caller's null
    // check also proves that there is exactly one. The pointer is borrowed: a test that releases
    // the last client must hold a Ref of its own to go on using it.
    static ZDAttachment* only(const FileDocument& document)
    {
        const auto& list = document.attachmentManager()->attachments();
        return list.size() == 1 ? list.front().get() : nullptr;
    }

    // Closes without saving, answering "Don't Save" when asked.
    void closeWithoutSaving(FileDocument& document)
    {
        // The document is made dirty so that closing has changes to ask about, and the answer is
        // queued before the close that takes it.
        document.becomeDirty();
        alertAnswers.push_back(pf::AlertAlternateReturn);
        EXPECT_TRUE(document.closeDocument(nullptr));
    }
};

TEST_F(AttachmentTest, FactoriesChooseTheClassByTypeAndLaterClassesFirst)
{
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    const std::string photo = scratch / "outside/photo.tiff";
    // Type 1 yields a resident and type 2 a link, which is what the bare numbers mean in the rest
    // of the tests; type 0 is taken by neither class and gives null, not an exception.
    EXPECT_EQ(ZDAttachment::attachmentWithPath(photo, 1, manager)->objectClass().name(), "ZDFileResident");
    EXPECT_EQ(ZDAttachment::attachmentWithPath(photo, 2, manager)->objectClass().name(), "ZDFileLink");
    EXPECT_EQ(ZDAttachment::attachmentWithPath(photo, 0, manager), nullptr);
    // The class answers by type without asking for the file to exist. A missing file is refused
    // later, in initWithPath.
    EXPECT_EQ(ZDFileLink::canCreateWithPath(scratch / "missing", 2), 2);

    // PlainAttachment is registered last and so comes up first, yet it must not win: it only
    // inherits its answer, and the choice has to pass on to NoteAttachment.
    ZDAttachment::addAttachmentSubclass<NoteAttachment>();
    ZDAttachment::addAttachmentSubclass<PlainAttachment>();
    EXPECT_EQ(ZDAttachment::canCreateWithPath(photo, 1), 9);
    EXPECT_EQ(ZDAttachment::attachmentWithPath(photo, 2, manager)->objectClass().name(), "NoteAttachment");
    // The list of classes is static and outlives this test. Left registered, NoteAttachment would
    // take every path that later tests in the same process hand to the factory.
    ZDAttachment::removeAttachmentSubclass(PlainAttachment::classObject());
    ZDAttachment::removeAttachmentSubclass(NoteAttachment::classObject());
    EXPECT_EQ(ZDAttachment::attachmentSubclasses(),
        (std::vector<const pf::Class*>{&ZDFileResident::classObject(), &ZDFileLink::classObject()}));
}

TEST_F(AttachmentTest, ClientsDecideWhatIsListedResolvableAndArchived)
{
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    pf::Ref<ZDAttachment> link = ZDAttachment::attachmentWithPath(scratch / "outside/photo.tiff", 2, manager);
    EXPECT_TRUE(manager.containsAttachment(*link));
    // With no clients yet, the link is in the manager but not in its archive, and the key is
    // absent altogether instead of holding an empty array.
    EXPECT_EQ(manager.archiveDictionary()->objectForKey("attachmentArray"), nullptr);

    link->retainReference();
    link->retainReference();
    // Two claims and one release leave one client, which is enough for the link to be found by its
    // identifier and archived.
    link->releaseReference();
    EXPECT_EQ(manager.attachmentIdentifier().objectForIdentifier(link->uniqueID()), link.get());
    // Held in a Ref because list and entry below are plain pointers into it.
    pf::Ref<pf::MutableDictionary> archive = manager.archiveDictionary();
    auto* list = archive->objectForKeyAs<pf::Array>("attachmentArray");
    ASSERT_NE(list, nullptr);
    auto* entry = list->objectAtIndexAs<pf::Dictionary>(0);
    EXPECT_NE(entry->objectForKeyAs<pf::Number>("uniqueID"), nullptr);
    EXPECT_EQ(entry->objectForKeyAs<pf::String>("name")->str(), "photo.tiff");
    EXPECT_EQ(entry->objectForKeyAs<pf::String>("className")->str(), "ZDFileLink");

    // The count goes from 1 to 0, and the link leaves both the list and the identifier table at
    // once. The test's own Ref keeps the object alive for the questions that follow.
    link->releaseReference();
    EXPECT_FALSE(manager.containsAttachment(*link));
    EXPECT_EQ(manager.attachmentIdentifier().objectForIdentifier(link->uniqueID()), nullptr);
    // One release too many is counted and not stopped at zero, so the count ends at -1; the
    // manager stays as it was.
    link->releaseReference();
    EXPECT_EQ(link->clientCount(), -1);
    EXPECT_TRUE(manager.attachments().empty());
}

TEST_F(AttachmentTest, RestoredAttachmentsKeepTheirIdentifiersAndNewOnesFollowTheHighest)
{
    pf::Ref<FileDocument> document = newDocument();
    const std::string photo = scratch / "outside/photo.tiff";
    // Every entry made here names the same photo, so the lookup by path at the end has two
    // restored links to choose from.
    auto linkEntry = [&](int identifier) {
        return pf::Dictionary::make(
            {{"className", pf::String::make("ZDFileLink")}, {"name", pf::String::make("photo.tiff")},
                {"uniqueID", pf::Number::withInt(identifier)}, {"absolutePath", pf::String::make(photo)}});
    };
    // The stored highest identifier, 9, is above both entries, so that counting on from it (10)
    // can be told from counting on from the largest restored one (6). It is archived as a string,
    // while each uniqueID is a number.
    pf::Ref<pf::Dictionary> archive = pf::Dictionary::make({
        {"Identifier", pf::Dictionary::make({{"highestID", pf::String::make("9")}})},
        {"attachmentArray",
            pf::Array::make({linkEntry(3),
                pf::Dictionary::make({{"className", pf::String::make("NoSuchClass")}}), linkEntry(5)})},
    });
    pf::Ref<ZDAttachmentManager> manager = pf::make<ZDAttachmentManager>();
    // The manager is a second one beside the document's own, filled only from the archive above.
    manager->initWithDictionary(*archive, *document);
    // Of three entries the one with an unknown class is skipped without failing the rest, so index
    // 1 is the entry with identifier 5.
    ASSERT_EQ(manager->attachments().size(), 2u);
    EXPECT_EQ(manager->attachments()[1]->uniqueID(), 5);
    EXPECT_EQ(manager->attachmentIdentifier().objectForIdentifier(3), manager->attachments()[0].get());
    EXPECT_EQ(ZDAttachment::attachmentWithPath(photo, 2, *manager)->uniqueID(), 10);
    // Both restored links fit the path and type; the one listed first, with identifier 3, is
    // returned.
    EXPECT_EQ(ZDAttachment::findAttachmentWithPath(photo, 2, *manager), manager->attachments()[0].get());
}

TEST_F(AttachmentTest, RefusedAttachmentsLeaveNothingInTheManager)
{
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    pf::Ref<pf::Pasteboard> empty = pf::Pasteboard::withUniqueName();
    // A type is declared but no class here can use it, which makes both pasteboard initialisers
    // refuse.
    empty->declareTypes({"NoSuchType"}, nullptr);
    struct Case {
        std::function<void()> make;
        std::string reason;
    };
    const std::string missing = scratch / "missing.txt";
    // No writer ever comes: a copy that opened it would wait for ever.
    NamedPipe pipe(scratch / "pipe.png");
    ASSERT_TRUE(pipe.made());
    // The initialisers are called directly, past the factories, so that each refusal comes from
    // the initialiser itself. The lambdas capture by reference, so the pasteboard, the path and
    // the pipe have to outlive this list.
    const std::vector<Case> cases{
        {[&] { pf::make<ZDFileLink>()->initWithPath(scratch / "outside/photo.tiff", 1, manager); },
            "Cannot create file resident with specified type"},
        {[&] { pf::make<ZDFileLink>()->initWithPath(missing, 2, manager); },
            "Cannot create file resident from source file: " + missing},
        {[&] { pf::make<ZDFileLink>()->initWithPasteboard(*empty, 2, manager); },
            "Cannot create file resident from data available on pasteboard"},
        {[&] { pf::make<ZDFileResident>()->initWithPath(missing, 1, manager); },
            "Cannot create file resident from source file: " + missing},
        {[&] { pf::make<ZDFileResident>()->initWithPasteboard(*empty, 1, manager); },
            "Cannot create file resident from data available on pasteboard"},
        {[&] { pf::make<ZDFileResident>()->initWithPath(pipe.path(), 1, manager); },
            pipe.path()
                + " is a named pipe (FIFO), not a file or a folder: it has nothing to copy into the "
                  "document"},
        {[&] {
             // The name would lead out of the folder that residents are kept in, so it is refused
             // before anything is written under it.
             pf::make<ZDFileResident>()->initWithData(*pf::Data::withString("x"), "../escape", 1, manager);
         },
            "Cannot create file resident with name: ../escape"},
    };
    for (const Case& each : cases) {
        try {
            each.make();
            // Records the failure and lets the remaining cases run.
            ADD_FAILURE() << "no exception for " << each.reason;
        } catch (const pf::Exception& exception) {
            EXPECT_EQ(exception.reason(), each.reason);
        }
    }
    EXPECT_TRUE(manager.attachments().empty());
    // A refused attachment uses up no identifier either: the highest is still 0 after seven
    // attempts.
    EXPECT_EQ(manager.attachmentIdentifier().maximumIdentifier(), 0);
    EXPECT_FALSE(pipe.waitedOn());
}

TEST_F(AttachmentTest, LinkFollowsTheDocumentMovedTogetherWithItsFile)
{
    pf::FileManager::createDirectory(scratch / "before");
    pf::FileManager::createFile(scratch / "before/notes.txt", "notes");
    {
        // The block lets go of the document and the link before their folder is moved.
        pf::Ref<FileDocument> document = newDocument();
        saveAsTo(scratch / "before/linked.files");
        ASSERT_TRUE(document->saveAs(nullptr));
        pf::Ref<ZDAttachment> link = ZDAttachment::attachmentWithPath(
            scratch / "before/notes.txt", 2, *document->attachmentManager());
        // Needed for the link to be written by the save that follows.
        link->retainReference();
        ASSERT_TRUE(document->save());
        document->closeDocument(nullptr);
    }
    // Document and file move together, so the absolute path stored in the link no longer leads
    // anywhere, while the file's place relative to the document is unchanged.
    ASSERT_TRUE(pf::FileManager::moveItem(scratch / "before", scratch / "after"));
    pf::Ref<FileDocument> reopened = open(scratch / "after/linked.files");
    ASSERT_TRUE(reopened);
    auto* link = dynamic_cast<ZDFileLink*>(only(*reopened));
    ASSERT_NE(link, nullptr);
    // Resolving gives the file beside the document where it now lies, before/notes.txt becoming
    // after/notes.txt, but attachmentPath still reports the path the link was made with.
    EXPECT_EQ(link->resolvedFileName(), scratch / "after/notes.txt");
    EXPECT_EQ(link->attachmentPath(), scratch / "before/notes.txt");
    EXPECT_TRUE(link->matchAttachmentWithDictionary(*link->archiveDictionary()));
    // Only the class name is changed, so the failed match below can have no other cause: a link
    // does not match a resident's entry even when all else agrees.
    pf::Ref<pf::MutableDictionary> asResident = link->archiveDictionary();
    asResident->setObject(pf::String::make("ZDFileResident"), "className");
    EXPECT_FALSE(link->matchAttachmentWithDictionary(*asResident));
}

TEST_F(AttachmentTest, CopiesOfSameNamedFilesGetNamesOfTheirOwn)
{
    pf::FileManager::createDirectory(scratch / "other");
    pf::FileManager::createFile(scratch / "other/photo.tiff", "another photo");
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    // Both Refs are held to the end, so the name of the first copy is still taken when the second
    // is made.
    pf::Ref<ZDAttachment> first
        = ZDAttachment::attachmentWithPath(scratch / "outside/photo.tiff", 1, manager);
    pf::Ref<ZDAttachment> second = ZDAttachment::attachmentWithPath(scratch / "other/photo.tiff", 1, manager);
    EXPECT_EQ(first->attachmentName(), "photo.tiff");
    // The number goes before the extension, so the copy keeps its file kind: photo.tiff, then
    // photo.1.tiff.
    EXPECT_EQ(second->attachmentName(), "photo.1.tiff");
    EXPECT_EQ(pf::FileManager::contentsOfFile(second->attachmentPath()), "another photo");
    // The source path is remembered under its real name although the copy was renamed. The cast
    // relies on type 1 having made a resident.
    EXPECT_EQ(static_cast<ZDFileResident&>(*second).originalPath(), scratch / "other/photo.tiff");
    EXPECT_FALSE(first->isEqualToAttachment(*second));
}

TEST_F(AttachmentTest, PastedImagesBecomeNumberedTiffResidents)
{
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::withUniqueName();
    // The test takes the first image type of the list and supplies TIFF data for it.
    const std::string tiff = pf::imagePasteboardTypes().front();
    pasteboard->declareTypes({tiff}, nullptr);
    pasteboard->setData(*pf::BitmapImageRep::TIFFRepresentation({pf::BitmapImageRep::make(4, 4)}), tiff);
    EXPECT_EQ(ZDAttachment::canCreateWithPasteboard(*pasteboard, 1), 1);
    // An image on the pasteboard has no file behind it that a link could point at, so only the
    // resident type is accepted.
    EXPECT_EQ(ZDAttachment::canCreateWithPasteboard(*pasteboard, 2), 0);
    pf::Ref<ZDAttachment> first = ZDAttachment::attachmentWithPasteboard(*pasteboard, 1, manager);
    pf::Ref<ZDAttachment> second = ZDAttachment::attachmentWithPasteboard(*pasteboard, 1, manager);
    // Pasted data brings no file name, so the copies are called Image.tiff and numbered in the
    // same way as copied files.
    EXPECT_EQ(first->attachmentName(), "Image.tiff");
    EXPECT_EQ(second->attachmentName(), "Image.1.tiff");
    EXPECT_TRUE(first->hasContentImage());
    // There is no source path at all here, which is not the same as the empty one that a resident
    // restored from an archive reports.
    EXPECT_FALSE(static_cast<ZDFileResident&>(*first).originalPath());
}

TEST_F(AttachmentTest, ContentQueriesFollowTheFileKind)
{
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    struct Case {
        const char* name;
        bool archivedImage;
        bool image;
        bool sound;
    };
    // Each file holds the same meaningless bytes, so the answers come from the name's extension.
    // The second notes.txt entry shows the exception: the archivedImage flag makes even a text
    // file count as an image.
    for (const Case& each : std::vector<Case>{
             {"drawing.ai", false, true, false},
             {"notes.txt", false, false, false},
             {"notes.txt", true, true, false},
             {"beep.snd", false, false, true},
         }) {
        SCOPED_TRACE(each.name);
        pf::FileManager::createFile(scratch / each.name, "bytes");
        // Built directly and not through the factory, which has no place for the archivedImage
        // argument.
        pf::Ref<ZDFileResident> resident = pf::make<ZDFileResident>();
        resident->initWithPath(scratch / each.name, 1, manager, each.archivedImage);
        EXPECT_EQ(resident->hasContentImage(), each.image);
        EXPECT_EQ(resident->hasContentSound(), each.sound);
        EXPECT_FALSE(resident->hasButtonImage());
        // The key is written only when the flag is set; a reader finds it missing, not false.
        EXPECT_EQ(
            resident->archiveDictionary()->objectForKey("archivedImage") != nullptr, each.archivedImage);
    }
    pf::Ref<ZDCheapFileRef> reference = pf::make<ZDCheapFileRef>();
    // The two paths differ so that mixing them up on the way through the dictionary would show.
    // Neither needs to exist for the round trip.
    reference->originalPathname = "/a/b";
    reference->realPathname = "/c/b";
    pf::Ref<ZDCheapFileRef> restored
        = ZGObject::fromDictionary<ZDCheapFileRef>(*reference->archiveDictionary());
    EXPECT_TRUE(restored->matchCheapFileRefWithDictionary(*reference->archiveDictionary()));
    EXPECT_EQ(restored->realPathname, "/c/b");
}

TEST_F(AttachmentTest, ResidentMadeFromDataMatchesOnlyOnceRestored)
{
    pf::Ref<FileDocument> document = newDocument();
    ZDAttachmentManager& manager = *document->attachmentManager();
    pf::Ref<ZDFileResident> data = pf::make<ZDFileResident>();
    data->initWithData(*pf::Data::withString("abc"), "Data.bin", 1, manager);
    pf::Ref<pf::MutableDictionary> archive = data->archiveDictionary();
    EXPECT_EQ(archive->objectForKey("originalPath"), nullptr);
    // Without an original path there is nothing to compare, so such a resident matches neither its
    // own archive nor itself.
    EXPECT_FALSE(data->matchAttachmentWithDictionary(*archive));
    EXPECT_FALSE(data->isEqualToAttachment(*data));

    pf::Ref<ZDFileResident> restored = pf::make<ZDFileResident>();
    // With false the entry is read as one of this document's own: no second file is made, and the
    // restored resident shares the archivist of the one still living.
    restored->initWithDictionary(*archive, false, manager);
    EXPECT_EQ(restored->archivist(), data->archivist());
    // The missing key is read as an empty path instead of none, and that is what lets the restored
    // resident match its own archive.
    EXPECT_EQ(restored->originalPath(), "");
    EXPECT_TRUE(restored->matchAttachmentWithDictionary(*restored->archiveDictionary()));
}

TEST_F(AttachmentTest, ResidentsLiveThroughSaveCloseAndReopen)
{
    const std::string path = scratch / "kept.files";
    int identifier = 0;
    {
        pf::Ref<FileDocument> document = savedWithResident(path);
        // Noted before the close so that each reopened resident can be checked against it.
        identifier = only(*document)->uniqueID();
        document->closeDocument(nullptr);
    }
    EXPECT_TRUE(pf::FileManager::fileExists(path + "/Residents/photo.tiff"));
    // A second round shows that opening and closing alone changes nothing: same identifier, same
    // path and a single file in the folder.
    for (int round = 0; round < 2; ++round) {
        pf::Ref<FileDocument> reopened = open(path);
        ASSERT_TRUE(reopened);
        auto* resident = dynamic_cast<ZDFileResident*>(only(*reopened));
        ASSERT_NE(resident, nullptr);
        EXPECT_EQ(resident->uniqueID(), identifier);
        EXPECT_EQ(resident->fileResidentPath(), path + "/Residents/photo.tiff");
        // The archivist outlives no particular resident, so it has to point at the one made by
        // this opening.
        EXPECT_EQ(resident->archivist()->delegate(), resident);
        reopened->closeDocument(nullptr);
    }
    // Nothing was copied again.
    EXPECT_EQ(pf::FileManager::directoryContents(path + "/Residents")->size(), 1u);
}

// A saved document whose picture's file became a named pipe or a folder opens with the picture, which
// shows no image, and saves again; nothing waits on the pipe.
TEST_F(AttachmentTest, AResidentWhoseFileIsAPipeOrAFolderShowsNoImageAndNothingWaits)
{
    for (bool pipeInPlace : {true, false}) {
        SCOPED_TRACE(pipeInPlace ? "a named pipe" : "a folder");
        const std::string path = scratch / (pipeInPlace ? "piped.files" : "foldered.files");
        // The temporary Ref goes at the end of the statement, so no open document is left when the
        // file is replaced.
        savedWithResident(path)->closeDocument(nullptr);
        const std::string file = path + "/Residents/photo.tiff";
        ASSERT_TRUE(pf::FileManager::removeItem(file));
        // Stays empty in the folder round. The pipe has to be in place before the document is
        // opened, since opening must not wait on it.
        std::optional<NamedPipe> pipe;
        if (pipeInPlace) {
            ASSERT_TRUE(pipe.emplace(file).made());
        } else {
            ASSERT_TRUE(pf::FileManager::createDirectory(file));
        }
        pf::Ref<FileDocument> reopened = open(path);
        ASSERT_TRUE(reopened);
        auto* resident = dynamic_cast<ZDFileResident*>(only(*reopened));
        ASSERT_NE(resident, nullptr);
        // The name still says image, so the resident claims to have one; only the attempt to get
        // it finds nothing to read and gives null.
        EXPECT_TRUE(resident->hasContentImage());
        EXPECT_EQ(resident->contentImage(), nullptr);
        // Clients are not restored from the archive. The reopened resident starts with none and
        // has to be claimed for the save to keep it.
        resident->retainReference();
        reopened->becomeDirty();
        EXPECT_TRUE(reopened->save());
        reopened->closeDocument(nullptr);
        EXPECT_FALSE(pipe && pipe->waitedOn());
    }
}

// A "Residents" folder archived as the plain base class, which writes nothing, or as a file is read
// as the folder it is.
TEST_F(AttachmentTest, ResidentsArchivedAsAnotherKindKeepTheirFolder)
{
    for (std::string kind : {"ZDArchivist", "ZDFileArchivist", "ZDObjectArchivist"}) {
        SCOPED_TRACE(kind);
        const std::string path = scratch / (kind + ".files");
        savedWithResident(path)->closeDocument(nullptr);
        // Changes only the class name in the saved tree; the folder and its file stay as they were
        // on disk.
        damageTree(
            path, "className=ZDDirectoryArchivist;name=Residents", "className=" + kind + ";name=Residents");
        // The first round reads the damaged tree and saves it; the second reads what that save
        // wrote.
        for (int round = 0; round < 2; ++round) {
            pf::Ref<FileDocument> reopened = open(path);
            ASSERT_TRUE(reopened);
            auto* resident = dynamic_cast<ZDFileResident*>(only(*reopened));
            ASSERT_NE(resident, nullptr);
            EXPECT_EQ(resident->fileResidentPath(), path + "/Residents/photo.tiff");
            resident->retainReference();
            reopened->becomeDirty();
            EXPECT_TRUE(reopened->save(nullptr));
            reopened->closeDocument(nullptr);
        }
        std::vector<std::string> names = *pf::FileManager::directoryContents(path);
        // Directory contents come in no promised order. The comparison is exact, so a file left
        // over under another name would fail it too.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names,
            (std::vector<std::string>{
                ".autoSaveWrapper", "Document.dictionary", "Residents", "Wrapper.dictionary"}));
        EXPECT_TRUE(pf::FileManager::fileExists(path + "/Residents/photo.tiff"));
    }
}

TEST_F(AttachmentTest, NewResidentsGoWhenTheDocumentClosesUnsaved)
{
    const std::string path = scratch / "doc.files";
    pf::Ref<FileDocument> document = savedWithResident(path);
    pf::Ref<ZDAttachment> added
        = ZDAttachment::attachmentWithPath(scratch / "outside/photo.tiff", 1, *document->attachmentManager());
    added->retainReference();
    // The path is taken while the resident still has its file. Having a client does not save that
    // file: it was never part of a save, so it goes with the unsaved document.
    std::string file = added->attachmentPath();
    EXPECT_TRUE(pf::FileManager::fileExists(file));
    closeWithoutSaving(*document);
    EXPECT_FALSE(pf::FileManager::fileExists(file));
    EXPECT_TRUE(pf::FileManager::fileExists(path + "/Residents/photo.tiff"));
}

// Every way a saved resident can lose its last client before the document is closed unsaved.
TEST_F(AttachmentTest, FilesOfTheLastSaveOutliveEveryUnsavedChange)
{
    const std::string path = scratch / "saved.files";
    const std::string file = path + "/Residents/photo.tiff";
    // One saved document serves all the cases, each opening it afresh, so a case that lost the
    // file would also upset those after it.
    savedWithResident(path)->closeDocument(nullptr);
    pf::FileManager::createFile(scratch / "outside/other.tiff", "other");

    struct Case {
        const char* what;
        std::function<void(FileDocument&, pf::Ref<ZDAttachment>)> change;
    };
    const std::vector<Case> cases{
        {"opened and closed", [](FileDocument&, pf::Ref<ZDAttachment>) {}},
        {"graphic deleted",
            [](FileDocument&, pf::Ref<ZDAttachment> resident) {
                // The reopened resident has no clients, so the claim comes first: the count then
                // goes from 1 to 0, as it does when a real graphic is deleted.
                resident->retainReference();
                resident->markForRemoval();
                resident->releaseReference();
            }},
        {"file changed",
            [&](FileDocument& document, pf::Ref<ZDAttachment> resident) {
                resident->retainReference();
                // The new file gets its client before the old one loses its own. The Ref returned
                // here is dropped at once, and the manager keeps the claimed resident.
                ZDAttachment::attachmentWithPath(
                    scratch / "outside/other.tiff", 1, *document.attachmentManager())
                    ->retainReference();
                resident->releaseReference();
            }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        pf::Ref<FileDocument> document = open(path);
        ASSERT_TRUE(document);
        pf::Ref<ZDAttachment> resident = only(*document);
        // The Ref is moved into the change, which therefore holds the test's last one. A copy kept
        // here would hold the resident alive through the close and hide a deletion.
        each.change(*document, std::move(resident));
        closeWithoutSaving(*document);
        // The document is let go before the disk is looked at, so that a deletion made as it is
        // destroyed would be noticed as well.
        document = nullptr;
        EXPECT_TRUE(pf::FileManager::fileExists(file));
    }
}

TEST_F(AttachmentTest, RevertingKeepsTheSavedFiles)
{
    const std::string path = scratch / "revert.files";
    savedWithResident(path)->closeDocument(nullptr);
    // Opened through the controller, because the reverted document is looked for in the
    // controller's list afterwards.
    pf::Ref<ZDDocument> opened = controller->openFile(path, false, false, false);
    auto* document = dynamic_cast<FileDocument*>(opened.get());
    ASSERT_NE(document, nullptr);
    pf::Ref<ZDAttachment> resident = only(*document);
    // Takes the count from 0 to 1 and back, so the resident has lost its last client in changes
    // that the revert throws away.
    resident->retainReference();
    resident->releaseReference();
    resident = nullptr;
    document->becomeDirty();
    // Confirms the revert, and must be queued before it asks.
    alertAnswers.push_back(pf::AlertDefaultReturn);
    document->revertToSaved(nullptr);
    // The plain pointer is cleared together with the Ref behind it, so the old document can go
    // before the file is checked.
    document = nullptr;
    opened = nullptr;
    EXPECT_TRUE(pf::FileManager::fileExists(path + "/Residents/photo.tiff"));
    ASSERT_EQ(controller->documents().size(), 1u);
    // The list still has one document, read again from disk, and its resident points at the saved
    // file.
    auto* reverted = dynamic_cast<FileDocument*>(controller->documents().front().get());
    ASSERT_NE(reverted, nullptr);
    ASSERT_NE(only(*reverted), nullptr);
    EXPECT_EQ(only(*reverted)->attachmentPath(), path + "/Residents/photo.tiff");
}

TEST_F(AttachmentTest, ResidentWithoutClientsLeavesWithTheNextSave)
{
    const std::string path = scratch / "drop.files";
    savedWithResident(path)->closeDocument(nullptr);
    pf::Ref<FileDocument> document = open(path);
    pf::Ref<ZDAttachment> resident = only(*document);
    // Held past the life of its resident to show that the archivist's delegate is cleared and does
    // not keep pointing at an object that is gone.
    pf::Ref<ZDFileArchivist> archivist = static_cast<ZDFileResident&>(*resident).archivist();
    resident->retainReference();
    resident->releaseReference();
    resident = nullptr;
    EXPECT_EQ(archivist->delegate(), nullptr);
    archivist = nullptr;
    // Losing its last client does not remove a saved file by itself: until the next save, the
    // document on disk still needs it.
    EXPECT_TRUE(pf::FileManager::fileExists(path + "/Residents/photo.tiff"));
    ASSERT_TRUE(document->save());
    document->closeDocument(nullptr);
    document = nullptr;
    EXPECT_FALSE(pf::FileManager::fileExists(path + "/Residents/photo.tiff"));
    EXPECT_TRUE(open(path)->attachmentManager()->attachments().empty());
}

// The deletion of a resident's graphic is undone after a save it was marked through: a marked file
// still goes into each saved directory until the document closes.
TEST_F(AttachmentTest, ResidentTakenBackAfterASaveKeepsItsFile)
{
    const std::string path = scratch / "undo.files";
    const std::string file = path + "/Residents/photo.tiff";
    pf::Ref<FileDocument> document = savedWithResident(path);
    pf::Ref<ZDAttachment> resident = only(*document);
    // Marked before the release, so that when the count reaches 0 the resident is already known as
    // one that may be taken back.
    resident->markForRemoval();
    resident->releaseReference();
    // Saves while the resident has no client. Its file still has to be carried along, or the
    // second save would have nothing to write for it.
    ASSERT_TRUE(document->save());
    // Undoes the two steps above, and the count is 1 again for the second save.
    resident->unmarkForRemoval();
    resident->retainReference();
    ASSERT_TRUE(document->save());
    resident = nullptr;
    document->closeDocument(nullptr);
    document = nullptr;

    EXPECT_EQ(pf::FileManager::contentsOfFile(file), "bytes of a photo");
    pf::Ref<FileDocument> reopened = open(path);
    ASSERT_TRUE(reopened);
    ASSERT_NE(only(*reopened), nullptr);
    EXPECT_EQ(only(*reopened)->attachmentPath(), file);
    reopened->closeDocument(nullptr);
}

TEST_F(AttachmentTest, UnsavedResidentWithoutClientsGoesAtOnce)
{
    pf::Ref<FileDocument> document = newDocument();
    pf::Ref<ZDAttachment> resident
        = ZDAttachment::attachmentWithPath(scratch / "outside/photo.tiff", 1, *document->attachmentManager());
    // No save has ever included this copy, so its file need not wait for one: it goes with the
    // last client and the last Ref. The original outside is untouched.
    std::string file = resident->attachmentPath();
    resident->retainReference();
    resident->releaseReference();
    resident = nullptr;
    EXPECT_FALSE(pf::FileManager::fileExists(file));
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "outside/photo.tiff"));
}

// The file of a saved resident is deleted outside; the document is opened again and another file of
// the same name is copied in. Whether the resident without a file goes or stays, the new copy keeps
// its own file and name through the save.
TEST_F(AttachmentTest, ACopyNamedLikeAResidentWhoseFileIsGoneKeepsItsOwnFile)
{
    pf::FileManager::createDirectory(scratch / "other");
    pf::FileManager::createFile(scratch / "other/photo.tiff", "another photo");
    for (bool dropTheBroken : {true, false}) {
        SCOPED_TRACE(dropTheBroken ? "the resident without a file dropped" : "kept");
        const std::string path = scratch / (dropTheBroken ? "dropped.files" : "kept.files");
        savedWithResident(path)->closeDocument(nullptr);
        // Removed while no document is open, so the reopened one lists a resident without a file.
        ASSERT_TRUE(pf::FileManager::removeItem(path + "/Residents/photo.tiff"));

        pf::Ref<FileDocument> document = open(path);
        pf::Ref<ZDAttachment> broken = only(*document);
        ASSERT_TRUE(broken);
        broken->retainReference();
        pf::Ref<ZDAttachment> copy = ZDAttachment::attachmentWithPath(
            scratch / "other/photo.tiff", ZDAttachmentResidentType, *document->attachmentManager());
        copy->retainReference();
        // The name photo.tiff is free on disk but still belongs to the resident without a file, so
        // the copy is numbered as if the file were there.
        EXPECT_EQ(copy->attachmentPath(), path + "/Residents/photo.1.tiff");
        EXPECT_EQ(copy->attachmentName(), "photo.1.tiff");
        if (dropTheBroken) {
            broken->markForRemoval();
            broken->releaseReference();
            broken = nullptr;
        }
        ASSERT_TRUE(document->save());
        // The copy keeps its number even when the other resident is dropped and its name becomes
        // free.
        EXPECT_EQ(pf::FileManager::contentsOfFile(copy->attachmentPath()), "another photo");
        copy = nullptr;
        broken = nullptr;
        document->closeDocument(nullptr);
        document = nullptr;

        pf::Ref<FileDocument> reopened = open(path);
        std::vector<std::string> files;
        for (const pf::Ref<ZDAttachment>& each : reopened->attachmentManager()->attachments())
            files.push_back(each->attachmentPath());
        std::sort(files.begin(), files.end());
        // Already in sorted order when the second path is appended, as "1" sorts before "t". A
        // resident that is kept stays listed although its file is missing.
        std::vector<std::string> expected{path + "/Residents/photo.1.tiff"};
        if (!dropTheBroken)
            expected.push_back(path + "/Residents/photo.tiff");
        EXPECT_EQ(files, expected);
        EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Residents/photo.1.tiff"), "another photo");
        reopened->closeDocument(nullptr);
    }
}

// A resident pasted with its file's bytes into a document whose "Residents" cannot take them (here a
// file stands where the folder should be), from a place that no longer holds the file: no resident
// without a file is made, and nothing stays listed.
TEST_F(AttachmentTest, APastedResidentWhoseBytesCannotBeWrittenIsRefused)
{
    pf::Ref<FileDocument> source = newDocument();
    pf::Ref<ZDAttachment> copied = ZDAttachment::attachmentWithPath(
        scratch / "outside/photo.tiff", ZDAttachmentResidentType, *source->attachmentManager());
    pf::Ref<pf::MutableDictionary> archive;
    {
        // The archive is made while this object exists, which is what puts the file's bytes into
        // it; the scope ends before anything is pasted.
        ZGTransferArchive forTransfer;
        archive = copied->archiveDictionary();
    }
    // Points the entry at a document that does not exist, so the bytes carried in the archive are
    // the only thing the resident could be made from.
    archive->setObject(pf::String::make(scratch / "nowhere.files"), "wrapperPath");

    pf::Ref<FileDocument> target = newDocument();
    ZDAttachmentManager& manager = *target->attachmentManager();
    std::string residents = manager.residentArchivist()->archivistFileName();
    // Puts a file where the folder was, so writing photo.tiff beneath it must fail.
    ASSERT_TRUE(pf::FileManager::removeItem(residents));
    ASSERT_TRUE(pf::FileManager::createFile(residents, "not a folder"));
    try {
        pf::make<ZDFileResident>()->initWithDictionary(*archive, true, manager);
        ADD_FAILURE() << "a resident without its file was made";
    } catch (const pf::Exception& exception) {
        EXPECT_EQ(exception.name(), ZDFileCreationException);
        EXPECT_EQ(exception.reason(), "Failed to create file at path:" + residents + "/photo.tiff");
    }
    EXPECT_TRUE(manager.attachments().empty());
    // The archivist of the folder must not keep an entry for the file either, or a later save
    // would list something that was never written.
    EXPECT_TRUE(manager.residentArchivist()->children().empty());
    ASSERT_TRUE(pf::FileManager::removeItem(residents));
}

// A damaged archive lists one resident file twice, under two identifiers: whichever of the two
// residents goes, the save keeps the file, and the saved tree lists it, for the one that stays.
TEST_F(AttachmentTest, AResidentThatGoesLeavesAFileAnotherResidentSharesThroughTheSave)
{
    for (bool firstGoes : {true, false}) {
        SCOPED_TRACE(firstGoes ? "the first one read goes" : "the second one read goes");
        const std::string path = scratch / (firstGoes ? "first.files" : "second.files");
        const std::string file = path + "/Residents/photo.tiff";
        savedWithResident(path)->closeDocument(nullptr);
        pf::Ref<FileDocument> document = open(path);
        pf::Ref<ZDAttachment> first = only(*document);
        ASSERT_TRUE(first);
        pf::Ref<pf::MutableDictionary> twice = first->archiveDictionary();
        // Everything but the identifier is the same, so the second resident reads the same file
        // and is still a separate attachment.
        twice->setObject(pf::Number::withInt(first->uniqueID() + 10), "uniqueID");
        pf::Ref<ZDAttachment> second = pf::make<ZDFileResident>();
        second->initWithDictionary(*twice, false, *document->attachmentManager());
        ASSERT_EQ(second->attachmentPath(), file);
        first->retainReference();
        second->retainReference();

        pf::Ref<ZDAttachment> staying = firstGoes ? second : first;
        // A reference to the variable itself, so that clearing it drops the test's hold on that
        // resident. A copy would leave the other Ref in place and the resident would never go.
        pf::Ref<ZDAttachment>& going = firstGoes ? first : second;
        going->releaseReference();
        going = nullptr;
        ASSERT_TRUE(document->save());
        EXPECT_EQ(pf::FileManager::contentsOfFile(file), "bytes of a photo");
        // Looks for the file's name in the saved tree. If the tree cannot be read, value_or gives
        // an empty string, in which nothing is found, and the check fails instead of reading a
        // missing value.
        EXPECT_NE(
            pf::FileManager::contentsOfFile(path + "/Wrapper.dictionary").value_or("").find("photo.tiff"),
            std::string::npos);
        first = second = staying = nullptr;
        document->closeDocument(nullptr);
        document = nullptr;

        pf::Ref<FileDocument> reopened = open(path);
        // One attachment is left, whichever of the two went, and the shared file still belongs to
        // it.
        ASSERT_NE(only(*reopened), nullptr);
        EXPECT_EQ(only(*reopened)->attachmentPath(), file);
        EXPECT_EQ(pf::FileManager::contentsOfFile(file), "bytes of a photo");
        reopened->closeDocument(nullptr);
    }
}

} // namespace
