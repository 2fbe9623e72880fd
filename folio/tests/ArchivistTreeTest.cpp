/*
 * Checks trees of archivist nodes against the files and directories they stand for. A test makes a
 * root from an absolute path under the scratch directory with a null parent, then hangs directory,
 * object and file nodes below it by calls or by reading property list text. Object and file nodes
 * draw their contents from delegates, whose flags decide whether a save asks them for new data.
 * Removal takes two steps in order: marking hides a node from lookups, and committing deletes its
 * file and detaches it. Results are read back from the disk, from the nodes, or from the exact
 * text of the exception thrown.
 */
#include "FolioFixture.h"

#include <ZeltBase/TextArchive.h>
#include <cerrno>
#include <cstring>
#include <pf/Array.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>

namespace {

using ArchivistTree = FolioTest;

// Joins name and reason into one string so that a single comparison checks both. When the action
// throws nothing the result is empty, so a comparison with an expected message fails then too.
// Exceptions of other types pass through to the test.
std::string exceptionName(const std::function<void()>& action)
{
    try {
        action();
    } catch (const pf::Exception& exception) {
        return exception.name() + ": " + exception.reason();
    }
    return {};
}

// A stand-in for a document's dictionary.
class Content : public pf::Object, public ZDObjectArchivistDelegate {
public:
    // The flag is reported but not cleared by this class, so a test that wants an unchanged
    // delegate has to lower it by hand.
    bool needsArchivingForArchivist(ZDObjectArchivist&) override { return changed; }
    pf::Ref<pf::Dictionary> archiveDictionaryForArchivist(ZDObjectArchivist&) override
    {
        // Built afresh from the current value on every call, so a new value reaches the disk only
        // when the archivist asks again.
        return pf::Dictionary::make({{"value", pf::String::make(value)}});
    }
    bool changed{true};
    std::string value{"one"};
};

// A directory that takes no children.
class ClosedDirectory : public ZDDirectoryArchivist {
public:
    // Lets a node that is itself validly made be refused as a parent, which the case table further
    // down relies on.
    bool canHaveChildren() const override { return false; }
};

TEST_F(ArchivistTree, NewNamesTakenOnDiskGetTheNextNumberBeforeTheExtension)
{
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    pf::FileManager::createDirectory(scratch / "doc.note/Residents.dir");
    pf::FileManager::createDirectory(scratch / "doc.note/Residents.1.dir");
    // Residents.dir and Residents.1.dir both exist on the disk, so the first free number is 2, and
    // it goes before the extension: Residents.2.dir.
    pf::Ref<ZDDirectoryArchivist> residents
        = ZDDirectoryArchivist::archivistName("Residents.dir", root.get());
    EXPECT_EQ(residents->archivistName(), "Residents.2.dir");
    pf::FileManager::createFile(scratch / "source.txt", "bytes");
    // The path uses the number the directory node was given, not the name that was asked for. With
    // a.txt taken there, the file node below has to move on to a.1.txt.
    pf::FileManager::createFile(scratch / "doc.note/Residents.2.dir/a.txt", "taken");
    auto resident = pf::make<Resident>();
    pf::Ref<ZDFileArchivist> file
        = ZDFileArchivist::archivistName("a.txt", residents.get(), scratch / "source.txt", resident.get());
    EXPECT_EQ(file->archivistName(), "a.1.txt");
    EXPECT_EQ(pf::FileManager::contentsOfFile(file->archivistFileName()), "bytes");
    // The relative path starts below the root, so doc.note does not appear in it.
    EXPECT_EQ(file->archivistFileNameRelativeToRoot(), "Residents.2.dir/a.1.txt");
    EXPECT_EQ(file->root(), root.get());
    // A root answers null here, not itself, so callers can't use root() on the top node to reach
    // the tree.
    EXPECT_EQ(root->root(), nullptr);
    pf::Ref<pf::MutableDictionary> archived = residents->archiveDictionary();
    // The archive records the name the node ended up with. Storing the requested Residents.dir
    // would lead a later read to the wrong folder.
    EXPECT_EQ(archived->objectForKeyAs<pf::String>("name")->str(), "Residents.2.dir");
}

TEST_F(ArchivistTree, FindsNodesByRelativeAndAbsolutePathsButNeverMarkedOnes)
{
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    auto content = pf::make<Content>();
    ZDObjectArchivist::archivistName("Document.dictionary", root.get(), content.get());
    pf::Ref<ZDDirectoryArchivist> residents = ZDDirectoryArchivist::archivistName("Residents", root.get());
    auto resident = pf::make<Resident>();
    ZDFileArchivist::archivistName("a.txt", residents.get(), "", resident.get());
    pf::Ref<ZDFileArchivist> gone
        = ZDFileArchivist::archivistName("b.txt", residents.get(), "", resident.get());
    // The removal is marked but not committed, so the node is still pending when the lookups and
    // the delete list below are checked.
    gone->markForRemoval();

    // Pairs a path with the name of the node it should find, where an empty name means no node. A
    // root's own name is its full path, which is why one row expects the path back. An absolute
    // path outside the root finds nothing, nor does one that goes through Document.dictionary,
    // which is no directory. The empty path does not stand for the root.
    struct Case {
        std::string path;
        std::string found;
    } cases[] = {
        {"Document.dictionary", "Document.dictionary"},
        {"Residents/a.txt", "a.txt"},
        {root->archivistFileName(), root->archivistFileName()},
        {root->archivistFileName() + "/Residents/a.txt", "a.txt"},
        {scratch / "other.note/Document.dictionary", ""},
        {"/", ""},
        {"Residents/b.txt", ""},
        {"Document.dictionary/a.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        ZDArchivist* found = root->findArchivistNamed(c.path);
        EXPECT_EQ(found ? found->archivistName() : "", c.found) << c.path;
    }

    std::vector<std::string> deleted;
    // Files waiting for deletion are listed by their path relative to the root, in the same form
    // that findArchivistNamed takes.
    root->addDeleteFilesToArray(deleted);
    EXPECT_EQ(deleted, std::vector<std::string>{"Residents/b.txt"});
}

TEST_F(ArchivistTree, ReadingSkipsBrokenChildrenAndMakesOnlyArchivistClasses)
{
    // Five of the six children are unusable: one without a class, one of an unknown class, one
    // whose class is no archivist, one whose name leads out of the folder, and a plain string.
    // Each is dropped without failing the read, so kept.txt alone remains.
    pf::Ref<pf::Object> tree = pf::propertyListFromText(R"({
        className = ZDDirectoryArchivist; name = Residents;
        children = (
            {},
            {className = NoSuchClass; name = x;},
            {className = NoteDocument; name = y;},
            {className = ZDFileArchivist; name = "../escape";},
            {className = ZDFileArchivist; name = kept.txt;},
            plain
        );
    })");
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    pf::Ref<ZDArchivist> residents
        = ZDArchivist::archivistWithDictionary(*pf::dynamicCast<pf::Dictionary>(tree), root.get());
    auto* directory = dynamic_cast<ZDDirectoryArchivist*>(residents.get());
    ASSERT_TRUE(directory);
    ASSERT_EQ(directory->children().size(), 1u);
    EXPECT_EQ(directory->children()[0]->archivistName(), "kept.txt");
    // Nothing else in the test makes this folder, so reading a directory node also creates it on
    // the disk.
    EXPECT_TRUE(pf::FileManager::isDirectory(scratch / "doc.note/Residents"));

    // Faults that are skipped in a child throw when they are in the outermost dictionary, where
    // there is no node left to return.
    for (const char* text :
        {"{}", "{className = NoSuchClass;}", "{className = NoteDocument;}", "{className = String;}"}) {
        auto dictionary = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
        EXPECT_EQ(exceptionName([&] { ZDArchivist::archivistWithDictionary(*dictionary, nullptr); }),
            "NSInvalidArgumentException: Bad dictionary encountered.")
            << text;
    }
}

TEST_F(ArchivistTree, SubstitutedClassNamesReadWithTheNewArchivistClass)
{
    // The replacement class is checked when the substitution is registered, before any dictionary
    // is read with it.
    EXPECT_EQ(exceptionName([] { ZDArchivist::substituteClassName("OldDirectory", "NoteDocument"); }),
        "NSInvalidArgumentException: Bad class name.");
    ZDArchivist::substituteClassName("OldDirectory", "ZDDirectoryArchivist");
    auto dictionary
        = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText("{className = OldDirectory; name = d;}"));
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    pf::Ref<ZDArchivist> read = ZDArchivist::archivistWithDictionary(*dictionary, root.get());
    // Substitutions are set through a static call and belong to no node, so they would still apply
    // in later tests if they were not removed here.
    ZDArchivist::removeClassSubstitutions();
    EXPECT_EQ(read->objectClass().name(), "ZDDirectoryArchivist");
}

TEST_F(ArchivistTree, BadNamesAndParentsAreRefused)
{
    auto resident = pf::make<Resident>();
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    // A file where the folder of a directory node should be: nothing can be made in it.
    pf::Ref<ZDDirectoryArchivist> gone = ZDDirectoryArchivist::archivistName(scratch / "gone.note", nullptr);
    // The node has to be made first, while its path can still be a directory, and the directory
    // has to go before a file can take its place. The node still names that path, so copying p.txt
    // below it fails with ENOTDIR.
    pf::FileManager::removeItem(scratch / "gone.note");
    pf::FileManager::createFile(scratch / "gone.note", "a file");
    pf::FileManager::createFile(scratch / "source.txt", "bytes");
    // Pairs an action with the full text of its exception. The rows go from bad names through a
    // bad parent and bad delegates to failures on the disk. Errors that come from the system are
    // built with strerror, so the comparison holds whatever wording the platform uses.
    struct Case {
        std::function<void()> make;
        std::string error;
    } cases[] = {
        {[&] { ZDDirectoryArchivist::archivistName("relative", nullptr); },
            "NSInvalidArgumentException: Name specified has an invalid path"},
        {[&] { ZDDirectoryArchivist::archivistName("a/b", root.get()); },
            "NSInvalidArgumentException: Name specified has an invalid path"},
        {[&] {
             // The closed directory is a valid root with an absolute path, and "c" is a valid
             // name. What gets refused is therefore the parent, through its canHaveChildren
             // answer.
             auto closed = pf::make<ClosedDirectory>();
             closed->initName(scratch / "closed", nullptr);
             pf::make<ZDDirectoryArchivist>()->initName("c", closed.get());
         },
            "NSInvalidArgumentException: Parent specified is not a valid parent"},
        {[&] { ZDObjectArchivist::archivistName("x", root.get(), resident.get()); },
            "NSInvalidArgumentException: Delegate does not conform to the ZDArchivistDelegateProtocol"},
        {[&] { ZDFileArchivist::archivistName("y", root.get(), "", nullptr); },
            "NSInvalidArgumentException: Delegate does not conform to the ZDArchivistDelegateProtocol"},
        {[&] { ZDFileArchivist::archivistName("z", root.get(), scratch / "missing", resident.get()); },
            pf::format("ZDFileCreationException: Failed to copy file from:%s to:%s: %s", scratch / "missing",
                scratch / "doc.note/z", std::strerror(ENOENT))},
        {[&] { ZDFileArchivist::archivistName("p.txt", gone.get(), scratch / "source.txt", resident.get()); },
            pf::format("ZDFileCreationException: Failed to copy file from:%s to:%s: %s",
                scratch / "source.txt", scratch / "gone.note/p.txt", std::strerror(ENOTDIR))},
        {[&] { ZDDirectoryArchivist::archivistName("Residents", gone.get()); },
            pf::format("ZDFileCreationException: Failed to create file at path:%s",
                scratch / "gone.note/Residents")},
    };
    // Every row runs before the child lists are checked, so a node left behind by any of them
    // would show up below.
    for (const Case& c : cases)
        EXPECT_EQ(exceptionName(c.make), c.error);
    // What was refused, or could not be made on the disk, left no node behind.
    EXPECT_TRUE(root->children().empty());
    EXPECT_TRUE(gone->children().empty());
}

TEST_F(ArchivistTree, SaveRewritesWhatChangedAndCopiesTheRest)
{
    auto content = pf::make<Content>();
    auto resident = pf::make<Resident>("first");
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    ZDObjectArchivist::archivistName("Document.dictionary", root.get(), content.get());
    ZDFileArchivist::archivistName("a.txt", root.get(), "", resident.get());
    // Both delegates start out changed, so the first save writes both files. It also lowers the
    // flag of the resident, as the next line checks.
    root->save();
    EXPECT_FALSE(resident->changed);

    // The contents now differ from the disk while both flags are down. The save must go by the
    // flags, so the files keep "one" and "first".
    content->changed = false;
    content->value = "two";
    resident->bytes = "second";
    root->save();
    EXPECT_EQ(pf::dictionaryWithContentsOfFile(scratch / "doc.note/Document.dictionary")->description(),
        "{\n    value = one;\n}");
    EXPECT_EQ(pf::FileManager::contentsOfFile(scratch / "doc.note/a.txt"), "first");

    // Unchanged nodes are copied from their old files and not asked for their contents: the copy
    // holds "first" although the resident now holds "second".
    root->saveAsNewPath(scratch / "copy.note");
    EXPECT_EQ(pf::FileManager::contentsOfFile(scratch / "copy.note/a.txt"), "first");
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "copy.note/Document.dictionary"));

    // The flag has to be raised again, or the save would pass the resident by and its failure
    // would not come up. The expected message names doc.note, so saving to copy.note did not move
    // the tree to the new path.
    resident->changed = true;
    resident->fail = true;
    EXPECT_EQ(exceptionName([&] { root->save(); }),
        pf::format("ZDSaveException: Failed to save file to path:%s", scratch / "doc.note/a.txt"));
}

TEST_F(ArchivistTree, SavingAsIntoAnExistingDirectoryEmptiesItFirst)
{
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    pf::FileManager::createDirectory(scratch / "target");
    pf::FileManager::createFile(scratch / "target/stale", "x");
    // The root has no children, so nothing in the tree would overwrite the stale file. It
    // disappears because the target is emptied.
    root->saveAsNewPath(scratch / "target");
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "target/stale"));
}

TEST_F(ArchivistTree, ObjectArchivistsReadTheOlderRestoreKey)
{
    // The newer key shouldRestoreAfterUnarchive wins where both are present: autoUnarchive = Y
    // with the newer key at N gives false. The older key counts when it stands alone, and with
    // neither the answer is false.
    struct Case {
        const char* text;
        bool restores;
    } cases[] = {
        {"{className = ZDObjectArchivist; name = d; autoUnarchive = Y;}", true},
        {"{className = ZDObjectArchivist; name = d; autoUnarchive = Y; shouldRestoreAfterUnarchive = N;}",
            false},
        {"{className = ZDObjectArchivist; name = d;}", false},
    };
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    for (const Case& c : cases) {
        auto dictionary = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(c.text));
        EXPECT_EQ(
            ZDArchivist::archivistWithDictionary(*dictionary, root.get())->shouldRestoreAfterUnarchive(),
            c.restores)
            << c.text;
    }
}

TEST_F(ArchivistTree, UnknownDelegateClassesFailOnlyWhenRestored)
{
    pf::FileManager::createDirectory(scratch / "doc.note");
    // The file exists and holds a readable dictionary, so the restore can't fail for want of
    // contents and the delegate class is left as the cause.
    pf::FileManager::createFile(scratch / "doc.note/d", "{a = b;}");
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    for (const char* delegateClass : {"NoSuchClass", "ZDArchivist", "ZDWrapperArchivist"}) {
        auto dictionary = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(pf::format(
            "{className = ZDObjectArchivist; name = d; delegateClass = %s; shouldRestoreAfterUnarchive = Y;}",
            delegateClass)));
        // Reading must succeed even though the delegate class is unusable. The relative name "d"
        // has no parent to resolve it, so initName then gives the node the absolute path that the
        // error message reports.
        pf::Ref<ZDArchivist> archivist = ZDArchivist::archivistWithDictionary(*dictionary, nullptr);
        archivist->initName(scratch / "doc.note/d", nullptr);
        EXPECT_EQ(exceptionName([&] { archivist->unarchiveRestore(); }),
            pf::format("ZDRestoreException: Failed to restore file from path:%s", scratch / "doc.note/d"))
            << delegateClass;
    }
}

TEST_F(ArchivistTree, AutosaveWithoutADelegateIsSkippedWithALogLine)
{
    auto dictionary = pf::dynamicCast<pf::Dictionary>(
        pf::propertyListFromText("{className = ZDObjectArchivist; name = d;}"));
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    pf::Ref<ZDArchivist> orphan = ZDArchivist::archivistWithDictionary(*dictionary, root.get());
    // Added to the children so that the autosave of the root reaches the node. Its dictionary
    // names no delegate, so it has nothing to save from.
    root->addChild(orphan.get());
    // The capture has to exist before the autosave runs, or the line would not be recorded.
    pf::LogCapture log;
    EXPECT_NO_THROW(root->autoSaveToPath(scratch / "auto"));
    // Stops the test when the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("No delegate to autosave"), std::string::npos);
}

TEST_F(ArchivistTree, CommittingARemovalDeletesTheFileAndLeavesTheParent)
{
    auto resident = pf::make<Resident>("x");
    pf::Ref<ZDDirectoryArchivist> root = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
    pf::Ref<ZDFileArchivist> file = ZDFileArchivist::archivistName("a.txt", root.get(), "", resident.get());
    root->save();
    file->markForRemoval();
    // The archive made while the removal is still pending contains an empty {}. As the reading
    // test shows, a child of that form is skipped when read.
    EXPECT_TRUE(root->archiveDictionary()->description().find("{}") != std::string::npos);
    file->commitRemoval();
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "doc.note/a.txt"));
    EXPECT_TRUE(root->children().empty());
    // The reference held by the test keeps the node alive after its parent has let go of it, so
    // its parent can still be asked for.
    EXPECT_EQ(file->parent(), nullptr);
}

// A node whose file is gone, marked for removal or not, still holds its name: a new file of that name
// takes another, and removing the old node takes nothing of the new one's.
TEST_F(ArchivistTree, NodesWhoseFilesAreGoneKeepTheirNamesAndTheirRemovalTakesOnlyTheirOwn)
{
    pf::FileManager::createFile(scratch / "first.txt", "first");
    pf::FileManager::createFile(scratch / "second.txt", "second");
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        auto resident = pf::make<Resident>();
        pf::Ref<ZDDirectoryArchivist> root
            = ZDDirectoryArchivist::archivistName(scratch / "doc.note", nullptr);
        pf::Ref<ZDFileArchivist> gone
            = ZDFileArchivist::archivistName("a.txt", root.get(), scratch / "first.txt", resident.get());
        // The file is deleted behind the node's back. Going by the disk alone, a.txt would look
        // free, so the a.1.txt expected below shows that names held by nodes count as well.
        ASSERT_TRUE(pf::FileManager::removeItem(gone->archivistFileName()));
        if (marked)
            gone->markForRemoval();
        pf::Ref<ZDFileArchivist> made
            = ZDFileArchivist::archivistName("a.txt", root.get(), scratch / "second.txt", resident.get());
        EXPECT_EQ(made->archivistName(), "a.1.txt");
        // In the marked round this marks the node a second time. The commit then has to cope with
        // a missing file and leave a.1.txt alone.
        gone->markForRemoval();
        gone->commitRemoval();
        EXPECT_EQ(pf::FileManager::contentsOfFile(made->archivistFileName()), "second");
        EXPECT_EQ(root->findArchivistNamed("a.1.txt"), made.get());
        // Clears the folder for the next round. A leftover a.1.txt would push the second file
        // there to a.2.txt and break the expected name.
        pf::FileManager::removeItem(scratch / "doc.note");
    }

    // Two nodes that name one file (a document read that way): removing one leaves the file to the other.
    auto resident = pf::make<Resident>();
    pf::Ref<ZDDirectoryArchivist> root
        = ZDDirectoryArchivist::archivistName(scratch / "shared.note", nullptr);
    pf::FileManager::createFile(scratch / "shared.note/b.txt", "shared");
    // Unlike archivistName, this call takes the name as given even when another node holds it,
    // which is how two nodes come to share b.txt.
    pf::Ref<ZDFileArchivist> one
        = ZDFileArchivist::archivistForExistingFile("b.txt", root.get(), resident.get());
    pf::Ref<ZDFileArchivist> other
        = ZDFileArchivist::archivistForExistingFile("b.txt", root.get(), resident.get());
    one->markForRemoval();
    one->commitRemoval();
    EXPECT_EQ(pf::FileManager::contentsOfFile(scratch / "shared.note/b.txt"), "shared");
    // The lookup must reach the remaining node, as the committed one has left the tree.
    EXPECT_EQ(root->findArchivistNamed("b.txt"), other.get());
    other->markForRemoval();
    // No other node names b.txt any more, so this second commit does delete the file.
    other->commitRemoval();
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "shared.note/b.txt"));
}

} // namespace
