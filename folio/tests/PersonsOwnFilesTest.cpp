// What a person keeps beside a diagram, or inside its folder, under the names a save gives its staging
// folders: none of it is a save's, and nothing opens, saves or autosaves touches it.
#include "DescribedTree.h"
#include "FolioFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PersonsOwnFiles : public FolioTest {
protected:
    PersonsOwnFiles()
    {
        ZDDocument::setCreateBackups(true);
        ZDDocument::setAutoSavePeriod(1);
    }
};

// A person's folders ".saving<n>" of every kind, a file named as an earlier version's staging, a
// folder beside a file named as the place a save puts its target aside, the folder a save of this
// process would take first, beside a file named as its aside place, and private, sticky folders
// holding only a file named as a save's mark whose bytes are not a mark's beginning: the open, an
// autosave, the first save (which backs the diagram up) and the next leave each as it was, beside the
// diagram and in it.
TEST_F(PersonsOwnFiles, APersonsEntriesNamedAsStagingFoldersStayAsTheyAre)
{
    const std::string path = scratch / "a.note";
    pf::Ref<NoteDocument> note = savedNote(path, "first");
    controller->forceDocumentClose(*note);
    const int first = getpid() % 100000;
    auto folderOf = [](std::vector<std::string> files) {
        return [files](const std::string& at) {
            fs::create_directories(at);
            for (const std::string& file : files) {
                fs::create_directories(fs::path(at + "/" + file).parent_path());
                ASSERT_TRUE(pf::FileManager::createFile(at + "/" + file, "a person's " + file));
            }
        };
    };
    auto file
        = [](const std::string& at) { ASSERT_TRUE(pf::FileManager::createFile(at, "a person's file")); };
    // A private, sticky folder, of the mode a save gives its own, holding only a file named as a
    // save's mark with the bytes given.
    auto privateFolderWithTarget = [](std::string bytes) {
        return [bytes](const std::string& at) {
            fs::create_directories(at);
            ASSERT_TRUE(pf::FileManager::createFile(at + "/target", bytes));
            ASSERT_EQ(::chmod(at.c_str(), 01700), 0);
        };
    };
    struct Own {
        std::string name;
        std::function<void(const std::string&)> make;
        // A link in the diagram's folder is copied by a save as what it leads to: that is not this
        // test's matter.
        bool alsoInside{true};
    };
    std::vector<Own> owns{
        {".saving1", folderOf({"photo.png"})},
        {".saving2",
            [&](const std::string& at) {
                folderOf({"drafts/one.txt", "drafts/two.txt", "drafts/three.txt"})(at);
                ASSERT_EQ(::chmod((at + "/drafts/three.txt").c_str(), 0444), 0);
            }},
        {".saving3", folderOf({})},
        {".saving5",
            [](const std::string& at) { ASSERT_TRUE(pf::FileManager::createSymbolicLink(at, "Photos")); },
            false},
        {"Photos", folderOf({"beach.png"}), false},
        {".report.saving3", file},
        {".saving8", folderOf({"notes.txt"})},
        {".saving8.old", file},
        {pf::format(".saving%d", first), folderOf({"plan.txt"})},
        {".saving44", privateFolderWithTarget("a person's target")},
        {".saving45", privateFolderWithTarget("")},
        {".saving51",
            privateFolderWithTarget("A save staged here the copy that takes the place of:\nplans/a.note")},
        {pf::format(".saving%d.old", first + 1), file},
    };
    // A process number that gives a name above twice keeps the first.
    std::set<std::string> names;
    std::erase_if(owns, [&](const Own& own) { return !names.insert(own.name).second; });
    DescribedEntries before;
    for (const std::string& folder : {scratch.path(), path})
        for (const Own& own : owns) {
            std::string at = folder + "/" + own.name;
            if (folder == path && !own.alsoInside)
                continue;
            ASSERT_NO_FATAL_FAILURE(own.make(at));
            before.add(at);
        }

    pf::Ref<NoteDocument> opened = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
    ASSERT_TRUE(opened);
    before.expectUnchanged("the open");
    opened->text = "autosaved";
    opened->becomeDirty();
    opened->autoSave(nullptr);
    before.expectUnchanged("an autosave");
    EXPECT_TRUE(opened->save(nullptr));
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "a~.note"));
    before.expectUnchanged("the first save");
    opened->text = "saved";
    opened->becomeDirty();
    EXPECT_TRUE(opened->save(nullptr));
    before.expectUnchanged("the next save");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "saved");

    // The saves left nothing of their own beside the diagram.
    std::vector<std::string> expected{"a.note", "a~.note"};
    for (const Own& own : owns)
        expected.push_back(own.name);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> beside = pf::FileManager::directoryContents(scratch.path()).value_or(expected);
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, expected);
}

// Folders of a save's name, each with a save's whole mark for the entry beside it and a copy
// holding a person's letter: another user's, open to everyone (as one who shares the folder may
// plant it) or private and sticky, and the user's own of a mode no save gives. A save's folder is
// the user's own, private and sticky (01700): the open, an autosave and two saves leave each of the
// others as it was, beside the diagram and in it, and the user's own of that mode, as a killed save
// leaves it, goes with the open.
TEST_F(PersonsOwnFiles, AMarkedFolderIsASavesOnlyWhenItIsTheUsersOwnAndPrivate)
{
    const std::string path = scratch / "a.note";
    controller->forceDocumentClose(*savedNote(path, "first"));
    const uid_t user = ::geteuid();
    constexpr uid_t Other = 4303;
    struct Planted {
        std::string name;
        mode_t mode;
        uid_t owner;
    };
    std::vector<Planted> planted{
        {".saving21", 0777, user},
        {".saving22", 0700, user},
        {".saving23", 01755, user},
        {".saving24", 01777, user},
    };
    // Only the superuser gives a folder to another user.
    if (user == 0) {
        planted.push_back({".saving25", 0777, Other});
        planted.push_back({".saving26", 01700, Other});
    }
    const std::string killed = ".saving27";
    const auto plant = [](const std::string& at, const std::string& target, mode_t mode, uid_t owner) {
        ASSERT_TRUE(pf::FileManager::createDirectory(at));
        ASSERT_TRUE(pf::FileManager::createFile(
            at + "/target", "A save staged here the copy that takes the place of:\n" + target + "\n"));
        ASSERT_TRUE(pf::FileManager::createDirectory(at + "/copy"));
        ASSERT_TRUE(pf::FileManager::createFile(at + "/copy/letter.txt", "a person's letter"));
        for (const std::string& entry : {at + "/copy/letter.txt", at + "/copy", at + "/target", at})
            ASSERT_EQ(::lchown(entry.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(at.c_str(), mode), 0);
    };
    DescribedEntries before;
    for (const auto& [folder, target] : {std::pair{scratch.path(), std::string("a.note")},
             std::pair{path, std::string(".autoSaveWrapper")}}) {
        for (const Planted& p : planted) {
            const std::string at = folder + "/" + p.name;
            ASSERT_NO_FATAL_FAILURE(plant(at, target, p.mode, p.owner));
            before.add(at);
        }
        ASSERT_NO_FATAL_FAILURE(plant(folder + "/" + killed, target, 01700, user));
    }

    pf::Ref<NoteDocument> opened = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
    ASSERT_TRUE(opened);
    before.expectUnchanged("the open");
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / killed));
    EXPECT_FALSE(pf::FileManager::fileExists(path + "/" + killed));
    opened->text = "autosaved";
    opened->becomeDirty();
    opened->autoSave(nullptr);
    before.expectUnchanged("an autosave");
    for (const char* text : {"saved", "saved again"}) {
        opened->text = text;
        opened->becomeDirty();
        EXPECT_TRUE(opened->save(nullptr));
        before.expectUnchanged(text);
    }
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "saved again");
}

} // namespace
