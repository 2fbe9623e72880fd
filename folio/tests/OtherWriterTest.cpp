// What another program does to an open document's folder: saves the same document, rewrites its
// files, puts another folder at its path, or makes one of its folders a link out of it. A save asks
// before it replaces what it did not write; nothing is written or removed where it is not the
// document's own.
#include "FolioFixture.h"

#include <ZeltFolio/ZDWrapperArchivist.h>
#include <acl/libacl.h>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ChangedMessage
    = "\"a.note\" on the disk is not what this window read or last saved: another program saved this "
      "document since, or put another document in its place. Save this window's document under another "
      "name, or save it anyway and replace what is there?";

// An editor in a process of its own, run by the user given (else by the test's): it runs the step
// the test names with a byte and answers with a byte. It ends when the test lets it go, or is
// killed; one that cannot become its user answers nothing.
class EditorProcess {
public:
    explicit EditorProcess(std::function<char(char)> step, uid_t user = 0)
    {
        int commands[2], answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0)
            return;
        m_process = fork();
        if (m_process == 0) {
            ::close(commands[1]);
            ::close(answers[0]);
            if (user != 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0
                    || ::setresuid(user, user, user) != 0))
                _exit(2);
            char command = 0;
            while (read(commands[0], &command, 1) == 1) {
                char answer = step(command);
                if (write(answers[1], &answer, 1) != 1)
                    break;
            }
            _exit(0);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        m_commands = commands[1];
        m_answers = answers[0];
    }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;
    ~EditorProcess()
    {
        ::close(m_commands);
        ::close(m_answers);
        if (m_process > 0)
            waitpid(m_process, nullptr, 0);
    }

    bool running() const { return m_process > 0; }
    bool tell(char command) { return write(m_commands, &command, 1) == 1; }
    // Waits for the answer to the step told.
    bool answer(char& answer) { return read(m_answers, &answer, 1) == 1; }
    // The editor's answer to the step; 0 once it is gone.
    char ask(char command)
    {
        char answered = 0;
        return tell(command) && answer(answered) ? answered : 0;
    }
    // Ends the editor at once, as a crash does; answers whether the signal ended it.
    bool kill()
    {
        int status = 0;
        bool killed = ::kill(m_process, SIGKILL) == 0 && waitpid(m_process, &status, 0) == m_process
            && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        m_process = -1;
        return killed;
    }

private:
    pid_t m_process{-1};
    int m_commands{-1};
    int m_answers{-1};
};

class OtherWriter : public FolioTest {
protected:
    // A note saved at the path with the text and an empty "Residents", as two editors find it.
    void savedWithResidents(const std::string& path, const std::string& text)
    {
        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
        note->text = text;
        saveAsTo(path);
        ASSERT_TRUE(note->saveAs(nullptr));
    }
    // The note at the path, read as an editor of its own reads it.
    static pf::Ref<NoteDocument> opened(const std::string& path)
    {
        pf::Ref<NoteDocument> note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        EXPECT_TRUE(note);
        return note;
    }
    // Adds a picture's file "photo.png" to the note's "Residents".
    void addPhoto(NoteDocument& note)
    {
        ASSERT_TRUE(pf::FileManager::createFile(scratch / "source.png", "A's photo"));
        auto* residents
            = dynamic_cast<ZDDirectoryArchivist*>(note.wrapperArchivist()->findArchivistNamed("Residents"));
        ASSERT_TRUE(residents);
        photo = pf::make<Resident>();
        photo->changed = false;
        ZDFileArchivist::archivistName("photo.png", residents, scratch / "source.png", photo.get());
    }
    static std::string textAt(const std::string& path)
    {
        pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        return read ? read->text : "(unreadable)";
    }
    // Every file below the folder with its bytes, following a link at the folder's own path.
    static std::map<std::string, std::string> filesIn(const std::string& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder)]
                    = pf::FileManager::contentsOfFile(entry.path().string()).value_or("");
        return files;
    }
    // The same with every folder, an empty one too.
    static std::map<std::string, std::string> entriesIn(const std::string& folder)
    {
        std::map<std::string, std::string> entries = filesIn(folder);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_directory())
                entries[fs::relative(entry.path(), folder)] = "(folder)";
        return entries;
    }

    pf::Ref<Resident> photo;
};

// Two editors on one note: A saves first, and B's save asks before it replaces A's work. Cancel
// keeps A's save; Save As puts B's elsewhere; Save Anyway replaces A's text and keeps the picture's
// file A saved, which B's tree does not name. B's save over A's is then A's to be asked about.
TEST_F(OtherWriter, ASaveOverWhatAnotherEditorSavedAsksFirst)
{
    ZDDocument::setCreateBackups(false);
    const struct {
        const char* answer;
        int button;
    } cases[] = {{"Cancel", pf::AlertOtherReturn}, {"Save As...", pf::AlertDefaultReturn},
        {"Save Anyway", pf::AlertAlternateReturn}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string in = scratch / pf::format("case%d", ++n);
        fs::create_directories(in);
        const std::string path = in + "/a.note";
        savedWithResidents(path, "base");
        pf::Ref<NoteDocument> a = opened(path);
        pf::Ref<NoteDocument> b = opened(path);
        ASSERT_TRUE(a && b);

        addPhoto(*a);
        a->text = "from A";
        a->becomeDirty();
        pf::clearShownAlerts();
        EXPECT_TRUE(a->save(nullptr));
        EXPECT_TRUE(pf::shownAlerts().empty());
        // Its own saves, one after the other, ask nothing.
        a->becomeDirty();
        EXPECT_TRUE(a->save(nullptr));
        EXPECT_TRUE(pf::shownAlerts().empty());

        b->text = "from B";
        b->becomeDirty();
        alertAnswers = {c.button};
        saveAsTo(in + "/b.note");
        bool saved = b->save(nullptr);
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].title, "Changed on Disk");
        EXPECT_EQ(pf::shownAlerts()[0].message, ChangedMessage);
        EXPECT_EQ(pf::shownAlerts()[0].defaultButton, "Save As...");
        EXPECT_EQ(pf::shownAlerts()[0].alternateButton, "Save Anyway");
        EXPECT_EQ(pf::shownAlerts()[0].otherButton, "Cancel");
        EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Residents/photo.png"), "A's photo");
        if (c.button == pf::AlertOtherReturn) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(b->isDirty());
            EXPECT_EQ(textAt(path), "from A");
        } else if (c.button == pf::AlertDefaultReturn) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(b->path(), in + "/b.note");
            EXPECT_EQ(textAt(in + "/b.note"), "from B");
            EXPECT_EQ(textAt(path), "from A");
        } else {
            EXPECT_TRUE(saved);
            EXPECT_FALSE(b->isDirty());
            EXPECT_EQ(textAt(path), "from B");
            // B's next save is its own again; A's is asked.
            b->becomeDirty();
            pf::clearShownAlerts();
            EXPECT_TRUE(b->save(nullptr));
            EXPECT_TRUE(pf::shownAlerts().empty());
            a->becomeDirty();
            alertAnswers = {pf::AlertOtherReturn};
            EXPECT_FALSE(a->save(nullptr));
            EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
            EXPECT_EQ(textAt(path), "from B");
        }
    }
}

// Two editors, each a process of its own, save one note at the same moment, many times over. In
// each round the second save asks before it replaces the first's work, or is refused; never do both
// report a save while the disk holds one of them. The one that saved then saves again without a
// question: what it wrote is its own.
TEST_F(OtherWriter, TwoEditorsSavingAtTheSameMomentNeverBothReportASave)
{
    ZDDocument::setCreateBackups(false);
    const std::string path = scratch / "a.note";
    controller->forceDocumentClose(*savedNote(path, "base"));
    const auto textOf
        = [](int editor, int round) { return pf::format("editor %d in round %d", editor, round); };
    enum Answer : char { Read = 'r', Saved = 's', Asked = 'a', Refused = 'f', AskedAfterItsOwnSave = 'o' };
    // An editor reads the note at one byte from the test and saves its own text at the next,
    // answering each.
    const auto editor = [&](int i) {
        return [&, i, round = -1, note = pf::Ref<NoteDocument>()](char command) mutable {
            if (command == Read) {
                note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
                note->text = textOf(i, ++round);
                note->becomeDirty();
                return Read;
            }
            pf::clearShownAlerts();
            bool saved = note->save(nullptr);
            std::vector<std::string> titles = alertTitles();
            note->becomeDirty();
            return !saved ? (titles == std::vector<std::string>{"Changed on Disk"} ? Asked : Refused)
                : titles.empty() && note->save(nullptr) && alertTitles().empty() ? Saved
                                                                                 : AskedAfterItsOwnSave;
        };
    };
    EditorProcess editors[2]{EditorProcess(editor(0)), EditorProcess(editor(1))};
    ASSERT_TRUE(editors[0].running() && editors[1].running());
    // Each round both read the note as it is, then save at once.
    const auto tellBoth = [&](char command, std::vector<char>& answers) {
        for (EditorProcess& editor : editors)
            ASSERT_TRUE(editor.tell(command));
        answers.assign(2, 0);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(editors[i].answer(answers[i]));
    };
    for (int round = 0; round < 32; ++round) {
        SCOPED_TRACE(round);
        std::vector<char> answers;
        ASSERT_NO_FATAL_FAILURE(tellBoth(Read, answers));
        ASSERT_EQ(answers, std::vector<char>(2, Read));
        ASSERT_NO_FATAL_FAILURE(tellBoth('!', answers));
        EXPECT_FALSE(answers[0] == Saved && answers[1] == Saved) << "both saved: one's work is gone";
        for (int i = 0; i < 2; ++i) {
            EXPECT_NE(answers[i], AskedAfterItsOwnSave) << i;
            if (answers[i] == Saved) {
                EXPECT_EQ(textAt(path), textOf(i, round));
            }
        }
    }
}

// Editor A has saved the note once; editor B, a process of its own, opens it, types and autosaves
// (into the autosave folder, or beside A's copy there); A types and saves. B's copy is B's: A's save
// keeps it and takes only A's own, B's next autosave goes on into it, writing nothing of A's, and
// once B is killed its words are still on the disk. A's next save keeps them there too, as no backup
// holds them; the next session to open the note finds them, and its save leaves them to its backup.
TEST_F(OtherWriter, AnEditorsAutosavedWorkOutlivesAnotherEditorsSaveAndItsOwnCrash)
{
    ZDDocument::setAutoSavePeriod(1);
    for (bool aAutosavedFirst : {false, true}) {
        SCOPED_TRACE(aAutosavedFirst ? "beside A's copy" : "in the autosave folder");
        const std::string in = scratch / (aAutosavedFirst ? "beside" : "folder");
        fs::create_directories(in);
        const std::string path = in + "/a.note";
        const std::string copy = ".autoSaveWrapper";
        const std::string bCopy = aAutosavedFirst ? copy + ".1" : copy;
        controller->forceDocumentClose(*savedNote(path, "base"));
        pf::Ref<NoteDocument> a = opened(path);
        ASSERT_TRUE(a);
        a->text = "A's first";
        a->becomeDirty();
        ASSERT_TRUE(a->save(nullptr));
        const auto entries = [&] {
            std::vector<std::string> names
                = pf::FileManager::directoryContents(path).value_or(std::vector<std::string>{});
            std::sort(names.begin(), names.end());
            return names;
        };
        const auto bytesOf = [&](const std::string& file) {
            return pf::FileManager::contentsOfFile(path + "/" + file).value_or("(none)");
        };
        const auto typeAndAutosave = [](NoteDocument& note, const std::string& text) {
            note.text = text;
            note.becomeDirty();
            note.autoSave(nullptr);
        };
        if (aAutosavedFirst) {
            typeAndAutosave(*a, "A's autosaved");
            ASSERT_EQ(takenBack(path, copy), "A's autosaved");
        }

        // B types at 'o' (opening the note) and at 't', and answers whether its autosave said nothing.
        EditorProcess b([&, note = pf::Ref<NoteDocument>()](char command) mutable {
            if (command == 'o')
                note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
            pf::LogCapture lines;
            typeAndAutosave(*note, command == 'o' ? "B's words" : "B's words, and more");
            return lines.lines().size() == (command == 'o' && aAutosavedFirst ? 1u : 0u) ? 'k' : 'f';
        });
        ASSERT_TRUE(b.running());
        ASSERT_EQ(b.ask('o'), 'k');
        ASSERT_EQ(takenBack(path, bCopy), "B's words");

        a->text = "A's text";
        a->becomeDirty();
        pf::clearShownAlerts();
        ASSERT_TRUE(a->save(nullptr));
        EXPECT_TRUE(pf::shownAlerts().empty());
        EXPECT_EQ(takenBack(path, bCopy), "B's words") << "A's save took B's copy";
        const std::vector<std::string> saved = aAutosavedFirst
            ? std::vector<std::string>{copy, bCopy, "Document.dictionary", "Wrapper.dictionary"}
            : std::vector<std::string>{copy, "Document.dictionary", "Wrapper.dictionary"};
        EXPECT_EQ(entries(), saved);
        if (aAutosavedFirst) {
            EXPECT_EQ(pf::FileManager::directoryContents(path + "/" + copy), std::vector<std::string>{})
                << "A's own copy";
        }
        const std::string tree = bytesOf("Wrapper.dictionary");
        const std::string document = bytesOf("Document.dictionary");

        EXPECT_EQ(b.ask('t'), 'k') << "B's autosave was refused";
        EXPECT_EQ(takenBack(path, bCopy), "B's words, and more");
        EXPECT_EQ(entries(), saved);
        EXPECT_EQ(bytesOf("Wrapper.dictionary"), tree);
        EXPECT_EQ(bytesOf("Document.dictionary"), document);
        EXPECT_EQ(textAt(path), "A's text");

        ASSERT_TRUE(b.kill());
        EXPECT_EQ(takenBack(path, bCopy), "B's words, and more");
        EXPECT_TRUE(ZDWrapperArchivist::hasAutoSaveDataForFile(path));

        // A's own copy goes with its save; B's stays.
        typeAndAutosave(*a, "A's last");
        ASSERT_TRUE(a->save(nullptr));
        EXPECT_TRUE(pf::shownAlerts().empty());
        EXPECT_EQ(entries(), saved);
        EXPECT_EQ(takenBack(path, bCopy), "B's words, and more");
        EXPECT_EQ(textAt(path), "A's last");
        controller->forceDocumentClose(*a);
        a = nullptr;

        pf::Ref<NoteDocument> next = opened(path);
        ASSERT_TRUE(next);
        next->becomeDirty();
        ASSERT_TRUE(next->save(nullptr));
        EXPECT_FALSE(ZDWrapperArchivist::hasAutoSaveDataForFile(path));
        EXPECT_EQ(takenBack(in + "/a~.note", bCopy), "B's words, and more") << "the backup keeps them";
        controller->forceDocumentClose(*next);
    }
}

// Gives the entry the access list, and a folder its default list, in the short text form; false
// where the file system holds no lists.
bool giveListsTo(const std::string& path, const char* access, const char* inherited = nullptr)
{
    const auto give = [&](const char* text, acl_type_t type) {
        acl_t list = acl_from_text(text);
        bool given = list && acl_set_file(path.c_str(), type, list) == 0;
        if (list)
            acl_free(list);
        return given;
    };
    return give(access, ACL_TYPE_ACCESS) && (!inherited || give(inherited, ACL_TYPE_DEFAULT));
}

// Whether a process holds the lock of the autosaved copy's tree file: its editor runs.
bool copyIsHeld(const std::string& copy)
{
    int file = ::open((copy + "/Wrapper.dictionary").c_str(), O_RDONLY | O_CLOEXEC);
    bool held = file >= 0 && ::flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (file >= 0)
        ::close(file);
    return held;
}

// Two users edit one diagram, shared through access lists: A owns it and the folder it is in, and
// they name B, so that B may write there; what B autosaves A may read but not write. Where the
// system links no file its user may not write (fs.protected_hardlinks, as this machine has it), A's
// save carries B's autosaved copy as a copy of A's own. B's autosaves go on after A's save all the
// same, without a question, into a copy B holds locked, while every file A's save wrote stays as it
// was: in the diagram, beside that copy of B's last autosave, which tells the folder the same
// diagram saved again; in B's own place outside it where B had not autosaved, as nothing tells that
// folder from another diagram put at the path. B's own save is asked about A's.
TEST_F(OtherWriter, AnEditorsAutosavesGoOnAfterAnotherUsersSaveOfASharedDiagram)
{
    if (!runsAsSuperuser())
        GTEST_SKIP() << "only the superuser plays two users";
    ZDDocument::setCreateBackups(false);
    ZDDocument::setAutoSavePeriod(1);
    constexpr uid_t A = 4401;
    constexpr uid_t B = 4402;
    const std::string folderList = "u::rwx,u:4402:rwx,g::r-x,m::rwx,o::r-x";
    const std::string fileList = "u::rw-,u:4402:rw-,g::r--,m::rw-,o::r--";
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    // B's temporary folder, where B's own place for autosaves is made.
    const std::string bTemporary = scratch / "b-tmp";
    ASSERT_TRUE(pf::FileManager::createDirectory(bTemporary, 0700));
    ASSERT_EQ(::chown(bTemporary.c_str(), B, B), 0);
    for (bool autosavedFirst : {true, false}) {
        SCOPED_TRACE(autosavedFirst ? "B autosaved before A's save" : "B had not autosaved");
        const std::string in = scratch / (autosavedFirst ? "autosaved" : "not-autosaved");
        const std::string path = in + "/a.note";
        ASSERT_TRUE(pf::FileManager::createDirectory(in));
        controller->forceDocumentClose(*savedNote(path, "base"));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(in))
            ASSERT_EQ(::lchown(entry.path().c_str(), A, A), 0);
        ASSERT_EQ(::chown(in.c_str(), A, A), 0);
        // The autosave folder's default list lets A only read what B writes there.
        if (!giveListsTo(in, folderList.c_str())
            || !giveListsTo(path, folderList.c_str(), "u::rwx,u:4401:rwx,u:4402:rwx,g::r-x,m::rwx,o::r-x")
            || !giveListsTo(path + "/.autoSaveWrapper", "u::rwx,u:4401:rwx,u:4402:rwx,g::r-x,m::rwx,o::r-x",
                "u::rwx,u:4401:r-x,u:4402:rwx,g::r-x,m::rwx,o::r-x"))
            GTEST_SKIP() << "the test folder's file system holds no access lists";
        for (const char* file : {"Wrapper.dictionary", "Document.dictionary"})
            ASSERT_TRUE(giveListsTo(path + "/" + file, fileList.c_str()));

        // An editor opens the note at 'o'; types and autosaves at 't', answering whether the autosave
        // failed; types and saves at 's', answering whether it saved, was asked (and cancelled), or
        // failed; at 'S' as at 's', but saves anyway when asked.
        const auto editor = [&](const std::string& who) {
            return [&, who, typed = 0, note = pf::Ref<NoteDocument>()](char command) mutable {
                if (command == 'o') {
                    if (who == "B")
                        ::setenv("TMPDIR", bTemporary.c_str(), 1);
                    note = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
                    return note ? 'k' : 'f';
                }
                note->text = pf::format("%s's words %d", who, ++typed);
                note->becomeDirty();
                if (command == 't') {
                    pf::LogCapture lines;
                    note->autoSave(nullptr);
                    for (const std::string& line : lines.lines())
                        if (line.find("Failed to Auto Save") != std::string::npos)
                            return 'f';
                    return 'k';
                }
                pf::clearShownAlerts();
                alertAnswers = {command == 'S' ? pf::AlertAlternateReturn : pf::AlertOtherReturn};
                bool saved = note->save(nullptr);
                if (alertTitles().empty())
                    return saved ? 's' : 'f';
                if (alertTitles() == std::vector<std::string>{"Changed on Disk"})
                    return saved ? 'A' : 'a';
                return 'f';
            };
        };
        EditorProcess a(editor("A"), A);
        EditorProcess b(editor("B"), B);
        ASSERT_EQ(a.ask('o'), 'k');
        ASSERT_EQ(b.ask('o'), 'k');
        if (autosavedFirst) {
            ASSERT_EQ(b.ask('t'), 'k');
        }
        ASSERT_EQ(a.ask('s'), 's');
        const std::map<std::string, std::string> saved = filesIn(path);
        if (autosavedFirst && pf::FileManager::contentsOfFile("/proc/sys/fs/protected_hardlinks") == "1\n") {
            struct stat carried { };
            ASSERT_EQ(::stat((path + "/.autoSaveWrapper/Wrapper.dictionary").c_str(), &carried), 0);
            EXPECT_EQ(carried.st_uid, A) << "B's copy was carried as B's own";
            EXPECT_EQ(takenBack(path, ".autoSaveWrapper"), "B's words 1");
        }

        EXPECT_EQ(b.ask('t'), 'k') << "B's autosave was refused";
        std::vector<std::string> held;
        for (const std::string& name :
            pf::FileManager::directoryContents(path).value_or(std::vector<std::string>{}))
            if (name.starts_with(".autoSaveWrapper") && copyIsHeld(path + "/" + name))
                held.push_back(name);
        const std::vector<std::string> ownPlaces
            = pf::FileManager::directoryContents(bTemporary).value_or(std::vector<std::string>{});
        std::string copy;
        if (autosavedFirst) {
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(ownPlaces, std::vector<std::string>{});
            copy = held.front();
            EXPECT_EQ(takenBack(path, copy), "B's words 2");
        } else {
            EXPECT_EQ(held, std::vector<std::string>{});
            ASSERT_EQ(ownPlaces.size(), 1u);
            EXPECT_TRUE(ownPlaces.front().starts_with("a autosaved ")) << ownPlaces.front();
            copy = bTemporary + "/" + ownPlaces.front() + "/a.note";
            EXPECT_EQ(textAt(copy), "B's words 1");
        }
        const std::string copyPath = autosavedFirst ? path + "/" + copy : copy;
        struct stat status { };
        ASSERT_EQ(::stat((copyPath + "/Wrapper.dictionary").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, B);
        EXPECT_TRUE(copyIsHeld(copyPath));
        for (const auto& [file, bytes] : filesIn(path))
            if (!autosavedFirst || !file.starts_with(copy + "/")) {
                EXPECT_EQ(saved.count(file) ? saved.at(file) : "(new)", bytes) << file;
            }
        for (const auto& [file, bytes] : saved)
            EXPECT_TRUE(pf::FileManager::fileExists(path + "/" + file)) << file;
        EXPECT_EQ(textAt(path), "A's words 1");

        EXPECT_EQ(b.ask('s'), 'a');
        EXPECT_EQ(textAt(path), "A's words 1");
        // Saved anyway, B's work is in the diagram, and no copy of it stays there.
        EXPECT_EQ(b.ask('S'), 'A');
        EXPECT_EQ(textAt(path), autosavedFirst ? "B's words 4" : "B's words 3");
        std::vector<std::string> entries
            = pf::FileManager::directoryContents(path).value_or(std::vector<std::string>{});
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries,
            (std::vector<std::string>{".autoSaveWrapper", "Document.dictionary", "Wrapper.dictionary"}));
        EXPECT_FALSE(pf::FileManager::fileExists(path + "/.autoSaveWrapper/Wrapper.dictionary"));
        EXPECT_EQ(pf::FileManager::directoryContents(bTemporary), std::vector<std::string>{});
    }
}

// A file of the document written again by another program, in place or replaced by a new one, is
// noticed though the folder is the same; the person's word lets the save go on.
TEST_F(OtherWriter, AFileOfTheDocumentRewrittenByAnotherProgramIsNoticed)
{
    ZDDocument::setCreateBackups(false);
    for (bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced by a new file");
        const std::string path = scratch / (inPlace ? "in-place.note" : "replaced.note");
        pf::Ref<NoteDocument> note = savedNote(path, "mine");
        const std::string file = path + "/Document.dictionary";
        const std::string theirs = "{text=\"another program's, longer\";}";
        if (inPlace)
            std::ofstream(file, std::ios::trunc) << theirs;
        else
            ASSERT_TRUE(pf::FileManager::createFile(file, theirs));
        note->becomeDirty();

        alertAnswers = {pf::AlertOtherReturn};
        pf::clearShownAlerts();
        EXPECT_FALSE(note->save(nullptr));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
        EXPECT_EQ(pf::FileManager::contentsOfFile(file), theirs);
        EXPECT_THROW(note->wrapperArchivist()->save(), pf::Exception);
        EXPECT_EQ(pf::FileManager::contentsOfFile(file), theirs);

        alertAnswers = {pf::AlertAlternateReturn};
        EXPECT_TRUE(note->save(nullptr));
        EXPECT_EQ(textAt(path), "mine");
        controller->forceDocumentClose(*note);
    }
}

// Backup and sync tools touch a document's files, or put copies of them back, with the bytes
// unchanged: the next save asks nothing. Bytes another program changed are asked about though the
// file keeps its size.
TEST_F(OtherWriter, AFileWhoseTimeAloneChangedIsNoChangeOnDisk)
{
    ZDDocument::setCreateBackups(false);
    const auto touch = [](const std::string& file) {
        struct stat status { };
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        const struct timespec later[2] = {status.st_atim, {status.st_mtim.tv_sec + 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    };
    const auto copyBack = [](const std::string& file) {
        ASSERT_TRUE(pf::FileManager::copyItem(file, file + ".copy"));
        ASSERT_EQ(::rename((file + ".copy").c_str(), file.c_str()), 0);
    };
    const auto sameSizeOtherBytes = [](const std::string& file) {
        std::string bytes = pf::FileManager::contentsOfFile(file).value_or("");
        std::size_t at = bytes.find("mine");
        ASSERT_NE(at, std::string::npos) << bytes;
        bytes.replace(at, 4, "MINE");
        std::ofstream(file, std::ios::trunc) << bytes;
    };
    const struct {
        const char* what;
        const char* file;
        std::function<void(const std::string&)> change;
        bool asked;
    } cases[] = {
        {"the document's file touched", "Document.dictionary", touch, false},
        {"the tree's file touched", "Wrapper.dictionary", touch, false},
        {"the document's file copied back", "Document.dictionary", copyBack, false},
        {"the same size, other bytes", "Document.dictionary", sameSizeOtherBytes, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch / pf::format("case%d.note", ++n);
        pf::Ref<NoteDocument> note = savedNote(path, "mine");
        for (int round = 0; round < (c.asked ? 1 : 2); ++round) {
            c.change(path + "/" + c.file);
            note->becomeDirty();
            alertAnswers = {pf::AlertOtherReturn};
            pf::clearShownAlerts();
            EXPECT_EQ(note->save(nullptr), !c.asked) << round;
            EXPECT_EQ(alertTitles(),
                c.asked ? std::vector<std::string>{"Changed on Disk"} : std::vector<std::string>{})
                << round;
            EXPECT_EQ(textAt(path), c.asked ? "MINE" : "mine") << round;
        }
        controller->forceDocumentClose(*note);
    }
}

// Another note's folder, holding a crash's autosaved copy, moved to the path of an open note whose
// own folder was deleted, or a link to that folder put there: nothing tells it for the open note
// saved again, so no autosave writes into it, also where the open note had autosaved before. The
// work goes to a private folder of the person's own in the temporary folder, which the log names,
// and which the note's close takes away; through the link nothing is autosaved. The note's own save
// asks, and the other note's folder stays as it was at every step.
TEST_F(OtherWriter, AFolderPutAtThePathIsNeitherAutosavedIntoNorEmptiedNorSaved)
{
    ZDDocument::setCreateBackups(false);
    const struct {
        const char* what;
        bool autosavedBefore;
        bool link;
    } cases[] = {
        {"another note moved to the path", false, false},
        {"another note moved to the path after an autosave", true, false},
        {"a link to another note", false, true},
    };
    const std::string temporary = ZDWrapperArchivist::temporaryFolder();
    const auto ownPlaces = [&] {
        std::vector<std::string> places;
        for (const std::string& name :
            pf::FileManager::directoryContents(temporary).value_or(std::vector<std::string>{}))
            if (name.starts_with("a autosaved "))
                places.push_back(temporary + "/" + name);
        return places;
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = scratch / pf::format("case%d", ++n);
        fs::create_directories(in);
        const std::string other = in + "/other.note";
        // Closed, as by its own editor, before that editor crashed with an autosaved copy.
        savedNote(other, "the other's");
        fs::copy(other + "/Document.dictionary", other + "/.autoSaveWrapper/Document.dictionary");
        fs::copy(other + "/Wrapper.dictionary", other + "/.autoSaveWrapper/Wrapper.dictionary");
        const std::string path = in + "/a.note";
        pf::Ref<NoteDocument> note = savedNote(path, "mine");
        if (c.autosavedBefore) {
            note->text = "mine, autosaved";
            note->becomeDirty();
            ASSERT_NO_THROW(note->wrapperArchivist()->autoSave());
        }

        fs::remove_all(path);
        if (c.link)
            fs::create_directory_symlink(other, path);
        else
            fs::rename(other, path);
        const std::map<std::string, std::string> found = entriesIn(path);
        note->text = "mine, changed";
        note->becomeDirty();

        pf::LogCapture lines;
        if (c.link) {
            EXPECT_THROW(note->wrapperArchivist()->autoSave(), pf::Exception);
            EXPECT_EQ(ownPlaces(), std::vector<std::string>{});
        } else {
            EXPECT_NO_THROW(note->wrapperArchivist()->autoSave());
            const std::vector<std::string> places = ownPlaces();
            ASSERT_EQ(places.size(), 1u);
            const std::string copy = places.front() + "/a.note";
            EXPECT_EQ(textAt(copy), "mine, changed");
            struct stat status { };
            ASSERT_EQ(::lstat(places.front().c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0700u);
            EXPECT_EQ(lines.lines(),
                std::vector<std::string>{
                    pf::format("Autosaving %s into %s: the folder at its path holds no copy "
                               "of this session's and may be another diagram, so nothing "
                               "is written into it",
                        path, copy)});
        }
        EXPECT_EQ(entriesIn(path), found);

        alertAnswers = {pf::AlertOtherReturn};
        pf::clearShownAlerts();
        EXPECT_FALSE(note->save(nullptr));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
        EXPECT_EQ(entriesIn(path), found);
        EXPECT_TRUE(note->isDirty());
        controller->forceDocumentClose(*note);
        note = nullptr;
        EXPECT_EQ(entriesIn(path), found);
        EXPECT_EQ(ownPlaces(), std::vector<std::string>{});
        EXPECT_TRUE(fs::is_symlink(path) == c.link);
    }
}

// Another editor saves the open note, and its save could only copy the note's autosaved copy, not
// link it (another user's file, under fs.protected_hardlinks): a copy with the bytes of the last
// autosave, under new times. That tells the folder the same note saved again: the next autosave goes
// on into a new copy there, beside that one, writing nothing else. The note's save asks; saved
// anyway, it takes that copy of its own work away with its own copy.
TEST_F(OtherWriter, AnAutosaveGoesOnInItsNoteSavedByAnEditorThatCouldOnlyCopyItsCopy)
{
    ZDDocument::setCreateBackups(false);
    const std::string path = scratch / "a.note";
    controller->forceDocumentClose(*savedNote(path, "base"));
    pf::Ref<NoteDocument> a = opened(path);
    pf::Ref<NoteDocument> b = opened(path);
    ASSERT_TRUE(a && b);
    a->text = "A's autosaved";
    a->becomeDirty();
    ASSERT_NO_THROW(a->wrapperArchivist()->autoSave());
    b->text = "B's";
    b->becomeDirty();
    ASSERT_TRUE(b->save(nullptr));
    // What the system would have let B's save do: copy A's files rather than link them.
    for (const std::string name : {"Wrapper.dictionary", "Document.dictionary"}) {
        const std::string file = path + "/.autoSaveWrapper/" + name;
        ASSERT_TRUE(pf::FileManager::copyItem(file, file + ".copy"));
        ASSERT_EQ(::rename((file + ".copy").c_str(), file.c_str()), 0);
    }
    const std::map<std::string, std::string> found = entriesIn(path);

    a->text = "A's more";
    a->becomeDirty();
    pf::LogCapture lines;
    ASSERT_NO_THROW(a->wrapperArchivist()->autoSave());
    EXPECT_EQ(lines.lines(),
        std::vector<std::string>{
            pf::format("Autosaving %s into .autoSaveWrapper.1: another editor's save put a "
                       "directory without this session's copy there",
                path)});
    EXPECT_EQ(takenBack(path, ".autoSaveWrapper.1"), "A's more");
    std::map<std::string, std::string> now = entriesIn(path);
    std::erase_if(now, [](const auto& entry) { return entry.first.starts_with(".autoSaveWrapper.1"); });
    EXPECT_EQ(now, found);
    EXPECT_EQ(textAt(path), "B's");

    alertAnswers = {pf::AlertAlternateReturn};
    pf::clearShownAlerts();
    EXPECT_TRUE(a->save(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Changed on Disk"});
    EXPECT_EQ(textAt(path), "A's more");
    EXPECT_FALSE(ZDWrapperArchivist::hasAutoSaveDataForFile(path));
}

// "Residents" a link to a folder outside the document: no file is copied or written into it, and
// no removal reaches through it; a link to a folder inside the document is followed as before.
TEST_F(OtherWriter, NothingIsWrittenOrRemovedThroughALinkLeadingOutOfTheDocument)
{
    ASSERT_TRUE(pf::FileManager::createFile(scratch / "source.png", "a photo"));
    for (bool out : {true, false}) {
        SCOPED_TRACE(out ? "leading out" : "leading inside");
        const std::string path = scratch / (out ? "out.note" : "inside.note");
        pf::Ref<NoteDocument> note = savedNote(path, "mine");
        const std::string target = out ? scratch / "Outside" : path + "/Pictures";
        fs::create_directories(target);
        ASSERT_TRUE(pf::FileManager::createFile(target + "/kept.png", "kept"));
        fs::create_directory_symlink(target, path + "/Residents");
        pf::Ref<ZDDirectoryArchivist> residents = pf::make<ZDDirectoryArchivist>();
        residents->initWithDictionary(
            *pf::Dictionary::make({{"className", pf::String::make("ZDDirectoryArchivist")},
                {"name", pf::String::make("Residents")}}),
            note->wrapperArchivist());
        note->wrapperArchivist()->addChild(residents.get());
        pf::Ref<Resident> delegate = pf::make<Resident>();
        pf::Ref<ZDFileArchivist> kept
            = ZDFileArchivist::archivistForExistingFile("kept.png", residents.get(), delegate.get());

        if (out) {
            try {
                ZDFileArchivist::archivistName(
                    "photo.png", residents.get(), scratch / "source.png", delegate.get());
                ADD_FAILURE() << "copied through the link";
            } catch (const pf::Exception& exception) {
                EXPECT_EQ(exception.name(), ZDFileCreationException);
                EXPECT_EQ(exception.reason(),
                    "Residents in out.note is a link that leads outside the document, and nothing is "
                    "written through it: save the document to make it a folder of the document's own, then "
                    "try again.");
            }
            EXPECT_FALSE(fs::exists(target + "/photo.png"));
            EXPECT_EQ(residents->children().size(), 1u);
        } else {
            ZDFileArchivist::archivistName(
                "photo.png", residents.get(), scratch / "source.png", delegate.get());
            EXPECT_EQ(pf::FileManager::contentsOfFile(target + "/photo.png"), "a photo");
        }
        kept->markForRemoval();
        kept->commitRemoval();
        EXPECT_EQ(fs::exists(target + "/kept.png"), out);

        // A save makes "Residents" a folder of the document's own; the outside folder stays as it was.
        note->becomeDirty();
        EXPECT_TRUE(note->save(nullptr));
        EXPECT_FALSE(fs::is_symlink(path + "/Residents"));
        if (out) {
            EXPECT_EQ(pf::FileManager::directoryContents(target), std::vector<std::string>{"kept.png"});
        }
        controller->forceDocumentClose(*note);
    }
}

// The autosave directory made a link to a folder outside the document: no autosave writes into it,
// and the close of the document leaves what is there.
TEST_F(OtherWriter, NoAutosaveWritesThroughAnAutosaveDirectoryThatLeadsOut)
{
    const std::string path = scratch / "a.note";
    savedNote(path, "mine");
    const std::string outside = scratch / "Outside";
    fs::create_directories(outside);
    fs::remove_all(path + "/.autoSaveWrapper");
    fs::create_directory_symlink(outside, path + "/.autoSaveWrapper");
    pf::Ref<NoteDocument> note = opened(path);
    ASSERT_TRUE(note);
    note->text = "changed";
    note->becomeDirty();

    EXPECT_THROW(note->wrapperArchivist()->autoSave(), pf::Exception);
    EXPECT_EQ(pf::FileManager::directoryContents(outside), std::vector<std::string>{});
    ASSERT_TRUE(pf::FileManager::createFile(outside + "/theirs.txt", "theirs"));
    note = nullptr;
    EXPECT_EQ(pf::FileManager::directoryContents(outside), std::vector<std::string>{"theirs.txt"});
}

} // namespace
