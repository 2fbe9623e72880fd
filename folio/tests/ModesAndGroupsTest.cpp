// Who may read a diagram: its files and folders keep their permission bits and group through a save,
// its backup and an autosave, and what these make new takes those of the diagram's folder.
#include "FolioFixture.h"

#include <algorithm>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <pf/Log.h>
#include <sys/stat.h>
#include <testsupport/Unprivileged.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr unsigned Nobody = 65534;

// A group to share a diagram with, other than the process's: for the superuser any group it is not in
// (so that it is not one as a user either), else one the user is in.
std::optional<gid_t> spareGroup()
{
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(
        static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    auto isIn = [&](gid_t group) {
        return group == ::getegid() || std::find(groups.begin(), groups.end(), group) != groups.end();
    };
    if (!runsAsSuperuser()) {
        for (gid_t group : groups)
            if (group != ::getegid())
                return group;
        return std::nullopt;
    }
    std::optional<gid_t> found;
    ::setgrent();
    while (const struct group* entry = ::getgrent())
        if (!isIn(entry->gr_gid) && entry->gr_gid != Nobody) {
            found = entry->gr_gid;
            break;
        }
    ::endgrent();
    return found;
}

class ModesAndGroups : public BackupsAndAutosavesTest {
protected:
    // Each entry at the path and below it that is not as wanted: its name, mode and group.
    static std::vector<std::string> unlike(
        const std::string& path, unsigned directoryMode, unsigned fileMode, gid_t group)
    {
        std::vector<std::string> found;
        auto check = [&](const fs::path& entry) {
            struct stat status { };
            ASSERT_EQ(::lstat(entry.c_str(), &status), 0) << entry;
            unsigned wanted = S_ISDIR(status.st_mode) ? directoryMode : fileMode;
            if ((status.st_mode & 07777) != wanted || status.st_gid != group)
                found.push_back(
                    pf::format("%s %o %u", entry.string(), status.st_mode & 07777, status.st_gid));
        };
        check(path);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
            check(entry.path());
        return found;
    }
};

// A private diagram stays private, and one shared with a group stays shared with it, in an ordinary
// folder and in a group-shared one (set-group folder), through an autosave, the first save (which
// backs the diagram up), and a folder and a file new to it. A diagram in a group the saver is not in
// (the superuser's test runs that save as a user) keeps its group's access from the group the copy
// gets instead, and the log says so.
TEST_F(ModesAndGroups, ADiagramKeepsWhoMayReadIt)
{
    const std::optional<gid_t> spare = spareGroup();
    const gid_t own = ::getegid();
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    struct Case {
        const char* what;
        unsigned folderMode;
        unsigned directoryMode, fileMode;
        bool inSpareGroup;
        bool savedAsAUser{false};
        unsigned savedDirectoryMode{directoryMode}, savedFileMode{fileMode};
    };
    const Case cases[] = {
        {"private", 0755, 0700, 0600, false},
        {"shared with a group", 0755, 0750, 0640, true},
        {"in a group-shared folder", 02775, 02775, 0664, true},
        {"in a group the saver is not in", 0755, 0750, 0640, true, true, 0700, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A user in no other group shares no diagram; only the superuser saves as another user.
        if ((c.inSpareGroup && !spare) || (c.savedAsAUser && !runsAsSuperuser()))
            continue;
        const gid_t group = c.inSpareGroup ? *spare : own;
        const uid_t owner = c.savedAsAUser ? Nobody : static_cast<uid_t>(-1);
        const std::string folder = scratch / c.what;
        const std::string path = folder + "/a.note";
        ASSERT_TRUE(pf::FileManager::createDirectory(folder));
        ASSERT_EQ(::chown(folder.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        pf::Ref<ZDDirectoryArchivist> residents
            = ZDDirectoryArchivist::archivistName("Residents", note->wrapperArchivist());
        pf::Ref<Resident> photo = pf::make<Resident>("the photo");
        ZDFileArchivist::archivistName("photo.png", residents.get(), "", photo.get());
        note->text = "first";
        saveAsTo(path);
        ASSERT_TRUE(note->saveAs(nullptr));
        // The person's choice.
        for (const std::string& entry : {path, path + "/.autoSaveWrapper", path + "/Residents"})
            ASSERT_EQ(::chmod(entry.c_str(), c.directoryMode), 0);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
            ASSERT_EQ(::lchown(entry.path().c_str(), owner, group), 0);
            if (!entry.is_directory()) {
                ASSERT_EQ(::chmod(entry.path().c_str(), c.fileMode), 0);
            }
        }
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(unlike(path, c.directoryMode, c.fileMode, group), std::vector<std::string>{});

        pf::LogCapture lines;
        const gid_t savedGroup = c.savedAsAUser ? Nobody : group;
        pf::Ref<Resident> sketch = pf::make<Resident>("a sketch");
        std::optional<AsUnprivilegedUser> asAUser;
        if (c.savedAsAUser)
            asAUser.emplace();
        // A resident rewritten, and one new to the diagram in a folder new to it.
        photo->bytes = "the photo, cropped";
        photo->changed = true;
        pf::Ref<ZDDirectoryArchivist> sketches
            = ZDDirectoryArchivist::archivistName("Sketches", note->wrapperArchivist());
        ZDFileArchivist::archivistName("sketch.png", sketches.get(), "", sketch.get());
        note->text = "autosaved";
        note->becomeDirty();
        note->autoSave(nullptr);
        EXPECT_EQ(unlike(path + "/.autoSaveWrapper", c.savedDirectoryMode, c.savedFileMode, savedGroup),
            std::vector<std::string>{})
            << "the autosaved copy";
        note->text = "saved";
        note->becomeDirty();
        EXPECT_TRUE(note->save(nullptr));
        asAUser.reset();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{});
        EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(path)->text, "saved");
        EXPECT_EQ(pf::FileManager::contentsOfFile(path + "/Sketches/sketch.png"), "a sketch");
        EXPECT_EQ(unlike(path, c.savedDirectoryMode, c.savedFileMode, savedGroup), std::vector<std::string>{})
            << "the saved diagram";
        EXPECT_EQ(unlike(folder + "/a~.note", c.savedDirectoryMode, c.savedFileMode, savedGroup),
            std::vector<std::string>{})
            << "the backup";
        bool saidSo = std::any_of(lines.lines().begin(), lines.lines().end(), [](const std::string& line) {
            return line.find("is not kept in its new copy") != std::string::npos;
        });
        EXPECT_EQ(saidSo, c.savedAsAUser);
        controller->forceDocumentClose(*note);
    }
}

} // namespace
