// Who may read a diagram beyond its modes: the access lists (a folder's default list too) and the
// extended attributes of its files and folders stay through a save, its backup and an autosave, and
// what these make new takes what the system gives in its folder. A copy whose file system cannot hold
// them fails, and the saved copy stays.
#include "FolioFixture.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <map>
#include <memory>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

// Extended attributes whose names begin so are refused below the folder, as by a file system that
// cannot hold them, however the file is reached: by its path, or by its open descriptor.
namespace {
std::string refusedAttributes;
std::string refusedBelow;

template <class Function> Function* realFunction(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// The path the file is known by: the save reaches its open entries through "/proc/self/fd/<n>".
std::string pathOfFile(const std::string& path)
{
    char resolved[PATH_MAX];
    ssize_t length
        = path.starts_with("/proc/self/fd/") ? ::readlink(path.c_str(), resolved, sizeof resolved) : -1;
    return length < 0 ? path : std::string(resolved, static_cast<std::size_t>(length));
}

bool attributeRefused(const std::string& path, const char* name)
{
    if (refusedAttributes.empty() || !std::string_view(name).starts_with(refusedAttributes)
        || !pathOfFile(path).starts_with(refusedBelow))
        return false;
    errno = ENOTSUP;
    return true;
}
} // namespace

extern "C" int setxattr(
    const char* path, const char* name, const void* value, size_t size, int flags) noexcept
{
    if (attributeRefused(path, name))
        return -1;
    static auto* real
        = realFunction<int(const char*, const char*, const void*, size_t, int) noexcept>("setxattr");
    return real(path, name, value, size, flags);
}

extern "C" int lsetxattr(
    const char* path, const char* name, const void* value, size_t size, int flags) noexcept
{
    if (attributeRefused(path, name))
        return -1;
    static auto* real
        = realFunction<int(const char*, const char*, const void*, size_t, int) noexcept>("lsetxattr");
    return real(path, name, value, size, flags);
}

extern "C" int fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags) noexcept
{
    if (attributeRefused("/proc/self/fd/" + std::to_string(descriptor), name))
        return -1;
    static auto* real = realFunction<int(int, const char*, const void*, size_t, int) noexcept>("fsetxattr");
    return real(descriptor, name, value, size, flags);
}

namespace {

namespace fs = std::filesystem;

// The user the diagram's lists shut out: it may pass through the folders, but neither list them nor
// read a file.
constexpr uid_t ShutOut = 4303;
constexpr const char* FolderList = "u::rwx,u:4303:--x,g::r-x,m::r-x,o::r-x";
constexpr const char* FileList = "u::rw-,u:4303:---,g::r--,m::r--,o::r--";
constexpr const char* SharedList = "u::rwx,u:4303:r-x,g::r-x,m::r-x,o::r-x";
constexpr const char* Attribute = "user.zelt.note";

struct AclFree {
    void operator()(acl_t list) const { acl_free(list); }
};
using AccessList = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

std::string listText(const std::string& path, acl_type_t type)
{
    AccessList list(acl_get_file(path.c_str(), type));
    if (!list)
        return "(none)";
    std::unique_ptr<char, decltype(&acl_free)> text(
        acl_to_any_text(list.get(), nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS), &acl_free);
    return text ? text.get() : "(none)";
}

std::string attributeOf(const std::string& path)
{
    char value[256];
    ssize_t size = ::lgetxattr(path.c_str(), Attribute, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// What a person sees of an entry's access: its mode, access list, default list and attribute.
std::string accessOf(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return "(missing)";
    return pf::format("%o %s | %s | %s", status.st_mode & 07777, listText(path, ACL_TYPE_ACCESS),
        S_ISDIR(status.st_mode) ? listText(path, ACL_TYPE_DEFAULT) : std::string(), attributeOf(path));
}

// The folder and every entry below it, by their paths below it ("" for the folder).
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> entries{""};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(fs::relative(entry.path(), folder));
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string below(const std::string& folder, const std::string& entry)
{
    return entry.empty() ? folder : folder + "/" + entry;
}

// The paths that the user, in a process of its own, opens for reading: a file's bytes, a folder's
// entries.
std::vector<std::string> readableBy(uid_t user, const std::vector<std::string>& paths)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {"(no pipe)"};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            _exit(2);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            int descriptor = ::open(paths[i].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0 && ::write(ends[1], &i, sizeof i) != sizeof i)
                _exit(3);
        }
        _exit(0);
    }
    ::close(ends[1]);
    std::vector<std::string> readable;
    std::size_t index = 0;
    while (::read(ends[0], &index, sizeof index) == sizeof index)
        readable.push_back(paths.at(index));
    ::close(ends[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader could not become the user";
    return readable;
}

std::vector<std::string> everyEntryOf(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const std::string& entry : entriesOf(folder))
        paths.push_back(below(folder, entry));
    return paths;
}

// What the system gives a file and a folder made in a new folder at the path with the default list,
// or with none.
std::pair<std::string, std::string> givenIn(const std::string& model, const char* defaultList)
{
    if (::mkdir(model.c_str(), 0755) != 0)
        return {};
    AccessList list(defaultList ? acl_from_text(defaultList) : nullptr);
    if (list ? acl_set_file(model.c_str(), ACL_TYPE_DEFAULT, list.get()) != 0
             : acl_delete_def_file(model.c_str()) != 0)
        return {};
    int made = ::open((model + "/file").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (made < 0 || ::close(made) != 0 || ::mkdir((model + "/folder").c_str(), 0777) != 0)
        return {};
    return {accessOf(model + "/file"), accessOf(model + "/folder")};
}

class AccessLists : public BackupsAndAutosavesTest {
protected:
    ~AccessLists() override { refusedAttributes.clear(); }

    // Gives every entry of the diagram the list that shuts the user out, folders their default list
    // too, and an attribute naming the entry. False when the file system holds no lists or
    // attributes.
    static bool shutOut(const std::string& path)
    {
        for (const std::string& entry : entriesOf(path)) {
            std::string at = below(path, entry);
            bool folder = fs::is_directory(fs::symlink_status(at));
            AccessList list(acl_from_text(folder ? FolderList : FileList));
            if (acl_set_file(at.c_str(), ACL_TYPE_ACCESS, list.get()) != 0
                || (folder && acl_set_file(at.c_str(), ACL_TYPE_DEFAULT, list.get()) != 0)
                || ::lsetxattr(at.c_str(), Attribute, entry.data(), entry.size(), 0) != 0)
                return false;
        }
        return true;
    }

    // A note at the path with a photo in "Residents", saved.
    void savedWithAPhoto(const std::string& path)
    {
        note = ZDDocument::document<NoteDocument>();
        pf::Ref<ZDDirectoryArchivist> residents
            = ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
        ZDFileArchivist::archivistName("photo.png", residents.get(), "", photo.get());
        note->text = "first";
        saveAsTo(path);
        ASSERT_TRUE(note->saveAs(nullptr));
    }

    // A note at the path with a photo in "Residents", saved and given the lists; skips the test
    // where the user cannot be played or the file system holds no lists.
    void savedShutOut(const std::string& path)
    {
        if (!runsAsSuperuser())
            GTEST_SKIP() << "only the superuser reads as another user";
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        // The folder that holds the diagram shares what is made in it with the user: a save's copy
        // is made there, but takes the diagram's lists.
        AccessList shared(acl_from_text(SharedList));
        if (acl_set_file(scratch.path().c_str(), ACL_TYPE_DEFAULT, shared.get()) != 0)
            GTEST_SKIP() << "the test folder's file system holds no access lists: " << std::strerror(errno);
        ASSERT_TRUE(pf::FileManager::createFile(scratch / "open.txt", "anyone's"));
        if (readableBy(ShutOut, {scratch / "open.txt"}).empty())
            GTEST_SKIP() << "the test folder is closed to other users";
        ASSERT_NO_FATAL_FAILURE(savedWithAPhoto(path));
        if (!shutOut(path))
            GTEST_SKIP() << "the test folder's file system holds no access lists or attributes: "
                         << std::strerror(errno);
        ASSERT_EQ(readableBy(ShutOut, everyEntryOf(path)), std::vector<std::string>{});
    }

    pf::Ref<NoteDocument> note;
    pf::Ref<Resident> photo = pf::make<Resident>("the photo");
};

// A diagram 0755/0644 whose lists shut one user out: that user reads nothing of its autosaved copy,
// of the saved diagram or of its backup, where each entry the diagram had keeps its lists and
// attribute, and each new one (a picture in "Residents", a folder and its picture) takes what the
// system gives in its folder: its default list, or none, and no attribute.
TEST_F(AccessLists, ASaveItsBackupAndAnAutosaveKeepTheListsAndAttributes)
{
    const std::string path = scratch / "a.note";
    ASSERT_NO_FATAL_FAILURE(savedShutOut(path));
    if (IsSkipped())
        return;
    std::map<std::string, std::string> before;
    for (const std::string& entry : entriesOf(path))
        before[entry] = accessOf(below(path, entry));

    photo->bytes = "the photo, cropped";
    photo->changed = true;
    pf::Ref<Resident> drawing = pf::make<Resident>("a drawing");
    pf::Ref<Resident> sketch = pf::make<Resident>("a sketch");
    auto* residents
        = dynamic_cast<ZDDirectoryArchivist*>(note->wrapperArchivist()->findArchivistNamed("Residents"));
    ASSERT_TRUE(residents);
    ZDFileArchivist::archivistName("drawing.png", residents, "", drawing.get());
    pf::Ref<ZDDirectoryArchivist> sketches
        = ZDDirectoryArchivist::archivistName("Sketches", note->wrapperArchivist());
    ZDFileArchivist::archivistName("sketch.png", sketches.get(), "", sketch.get());
    note->text = "autosaved";
    note->becomeDirty();
    note->autoSave(nullptr);
    const std::string autosaved = path + "/.autoSaveWrapper";
    ASSERT_TRUE(pf::FileManager::fileExists(autosaved + "/Residents/drawing.png"));
    EXPECT_EQ(readableBy(ShutOut, everyEntryOf(autosaved)), std::vector<std::string>{})
        << "the autosaved copy";
    EXPECT_EQ(accessOf(autosaved), before[".autoSaveWrapper"]);

    // Another editor that runs has its own autosaved copy, held by the lock on its tree file: the save
    // carries it, its folders made anew, and they too keep their lists and attributes.
    const std::string other = path + "/.autoSaveWrapper.9";
    ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((other + "/Residents").c_str(), 0755), 0);
    ASSERT_TRUE(pf::FileManager::createFile(other + "/Wrapper.dictionary", "{}"));
    ASSERT_TRUE(pf::FileManager::createFile(other + "/Residents/photo.png", "another's photo"));
    ASSERT_TRUE(shutOut(other));
    int held = ::open((other + "/Wrapper.dictionary").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const std::string& entry : entriesOf(other))
        before[below(".autoSaveWrapper.9", entry)] = accessOf(below(other, entry));

    note->text = "saved";
    note->becomeDirty();
    EXPECT_TRUE(note->save(nullptr));
    ::close(held);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "saved");
    const std::string backup = scratch / "a~.note";
    EXPECT_EQ(readableBy(ShutOut, everyEntryOf(path)), std::vector<std::string>{}) << "the saved diagram";
    EXPECT_EQ(readableBy(ShutOut, everyEntryOf(backup)), std::vector<std::string>{}) << "the backup";
    for (const auto& [entry, was] : before) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(accessOf(below(path, entry)), was) << "the saved diagram";
        EXPECT_EQ(accessOf(below(backup, entry)), was) << "the backup";
    }
    const auto [file, folder] = givenIn(scratch / "model", FolderList);
    for (const auto& [entry, given] : std::map<std::string, std::string>{
             {"Residents/drawing.png", file}, {"Sketches", folder}, {"Sketches/sketch.png", file}}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(accessOf(below(path, entry)), given);
    }

    // In a folder without a default list, what is new takes none, though the folder beside the
    // diagram, where the save makes its copy, gives one.
    ASSERT_EQ(acl_delete_def_file((path + "/Residents").c_str()), 0);
    pf::Ref<Resident> late = pf::make<Resident>("a late picture");
    ZDFileArchivist::archivistName("late.png", residents, "", late.get());
    note->becomeDirty();
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_EQ(accessOf(path + "/Residents/late.png"), givenIn(scratch / "plain", nullptr).first);
}

// A diagram without lists, saved once the folder that holds it gives what is made in it a default
// list: the save's copy, made there, takes that list, and gives it up for the diagram's none; so
// does the backup.
TEST_F(AccessLists, ADiagramWithoutListsKeepsNoneWhereItsFolderGivesOne)
{
    const std::string path = scratch / "a.note";
    ASSERT_NO_FATAL_FAILURE(savedWithAPhoto(path));
    std::map<std::string, std::string> before;
    for (const std::string& entry : entriesOf(path))
        before[entry] = accessOf(below(path, entry));
    AccessList shared(acl_from_text(SharedList));
    if (acl_set_file(scratch.path().c_str(), ACL_TYPE_DEFAULT, shared.get()) != 0)
        GTEST_SKIP() << "the test folder's file system holds no access lists: " << std::strerror(errno);

    note->text = "saved";
    note->becomeDirty();
    EXPECT_TRUE(note->save(nullptr));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    for (const auto& [entry, was] : before) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(accessOf(below(path, entry)), was) << "the saved diagram";
        EXPECT_EQ(accessOf(below(scratch / "a~.note", entry)), was) << "the backup";
    }
}

// A copy whose file system cannot hold a list or an attribute the diagram has, its backup's or the
// save's own: the save fails saying why, and the saved diagram stays as it was. A diagram without
// lists saves there.
TEST_F(AccessLists, ASaveWhoseCopyCannotHoldThemFailsAndKeepsTheSavedCopy)
{
    const std::string path = scratch / "a.note";
    ASSERT_NO_FATAL_FAILURE(savedShutOut(path));
    if (IsSkipped())
        return;
    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath(scratch.path().c_str(), resolved));
    refusedBelow = resolved;
    struct Case {
        const char* what;
        const char* refused;
        bool withBackup;
        std::string saysWhy;
    };
    const std::string cannot = "could not be kept in its new copy: the file system there cannot hold it";
    const Case cases[] = {
        {"an access list", "system.posix_acl_", false, "the access list of " + path},
        {"an attribute", "user.", false, "the extended attribute user.zelt.note of " + path},
        {"an access list of the backup", "system.posix_acl_", true, "the access list of " + path},
    };
    const std::string saved = accessOf(path + "/Document.dictionary");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Ref<NoteDocument> opened = ZDDocument::documentWithContentsOfFile<NoteDocument>(path);
        ASSERT_TRUE(opened);
        ZDDocument::setCreateBackups(c.withBackup);
        opened->text = "lost";
        opened->becomeDirty();
        pf::clearShownAlerts();
        refusedAttributes = c.refused;
        EXPECT_FALSE(opened->save(nullptr));
        refusedAttributes.clear();
        ASSERT_EQ(alertTitles(), std::vector<std::string>{"Save Failed"});
        const std::string& message = pf::shownAlerts()[0].message;
        EXPECT_NE(message.find(c.saysWhy), std::string::npos) << message;
        EXPECT_NE(message.find(cannot), std::string::npos) << message;
        EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "first");
        EXPECT_EQ(accessOf(path + "/Document.dictionary"), saved);
        std::vector<std::string> beside
            = pf::FileManager::directoryContents(scratch.path()).value_or(std::vector<std::string>{});
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"a.note", "open.txt"}));
        controller->forceDocumentClose(*opened);
    }

    // A diagram without lists, in a folder that gives none, saves there.
    const std::string elsewhere = scratch / "elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    ASSERT_EQ(acl_delete_def_file(elsewhere.c_str()), 0);
    const std::string plain = elsewhere + "/plain.note";
    pf::Ref<NoteDocument> other = ZDDocument::document<NoteDocument>();
    other->text = "first";
    saveAsTo(plain);
    ASSERT_TRUE(other->saveAs(nullptr));
    other->text = "second";
    other->becomeDirty();
    pf::clearShownAlerts();
    refusedAttributes = "system.posix_acl_";
    EXPECT_TRUE(other->save(nullptr));
    refusedAttributes.clear();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{});
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(plain)->text, "second");
}

} // namespace
