#pragma once

#include <ZeltFolio/ZDArchivist.h>
#include <ZeltFolio/ZDObjectArchivist.h>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The root of a document directory's tree, named by the directory's absolute path. The directory
// holds "Wrapper.dictionary" (this tree), the document's files, and the autosave directory
// ".autoSaveWrapper" with its list of deleted files ".deleteFiles". A document never saved lives in
// a private temporary directory "/tmp/temp<n>.<extension>".
//
// Saves are atomic: the tree is written into a new directory beside the target, which then takes
// the target's place in one exchange of names, so a failed save leaves the last saved directory and
// its backup as they were. Where the file system cannot exchange names, the target is renamed aside
// and the new directory into its place (the aside copy is renamed back when that fails); a save
// killed between those two renames leaves nothing at the target, and the next open or save of it
// puts the right copy back.
//
// Once the new directory has taken the target's place, the save stands: a failure to flush the
// folder that holds it to the disk does not undo it, and is only its warning.
//
// A named directory is known by its identity on the disk, not only by its path: the archivist holds
// it open from the read or save that named it. When a person renames or moves it while the document
// is open, every path the tree answers follows it to where it is now, so saves, and whatever reads
// the document's files, find them there. A directory that was deleted is lost: saves are refused
// until a save as names another. A save also refuses, once, to go on without a file that was there
// when the tree last looked and that nothing can write again.
//
// Another directory standing at the path (another program's save of the same document swaps its
// copy in; a person puts another document's folder, or a link to one, where the deleted one was) is
// not the document's: nothing is written into it, emptied or removed from it, and the save is
// refused until the person's word (takeOverChangesOnDisk). So is a save over the document's own
// directory when another program wrote its tree or document files since they were read or saved;
// a file whose time or entry changed but whose bytes are what they were (a backup or sync tool
// touched or copied it back) is not such a change.
//
// A save holds a lock on the document's folder from that look at the disk to the exchange that puts
// its copy in place, and looks again just before the exchange: another save of the document, in this
// editor or another, waits and then finds the first one's copy, and what a program that takes no
// lock wrote meanwhile is asked about, not replaced. The system holds the lock, so no file is made
// for it and a save that is killed leaves nothing held. What a save holds and records as its own is
// the copy it wrote, as it stood before the exchange, not what the path holds after it.
//
// An autosave replaces its copy whole, as a save replaces the directory: the new copy is written
// beside it and swapped in, so the folder holds the last copy or the new one, each complete.
// An autosaved copy found in the directory was left by a session that ended without saving (a
// crash), or is another editor's that still runs. A session autosaves beside them, into
// ".autoSaveWrapper.<n>" numbered after every copy kept, so each crash leaves its latest work and
// no copy is written over. While it runs, the session holds the lock of its copy's tree file: that
// tells it from the copy of a session that ended. Freeing the archivist, or a save, takes away only
// the copy of its own session. A save carries into the directory it writes every copy of an
// editor that still runs, and every copy of an ended one that this session did not find when it
// read the document and that no backup it made holds; the files carried are the very files,
// linked, so each copy stays its editor's. An editor whose directory another editor's save replaced
// thus goes on autosaving into its own copy there, or, where that save could only copy it (a copy
// with the bytes of the session's last autosave), into a new copy of its own beside the others; it
// writes nothing else into that directory. A directory at the path that holds neither may be another
// document put there: the session autosaves into a private folder of its own in the temporary
// folder instead, and the log names it.
class ZDWrapperArchivist : public ZDDirectoryArchivist, public ZDObjectArchivistDelegate {
public:
    static constexpr std::string_view WrapperArchiveName = "Wrapper.dictionary";
    static constexpr std::string_view AutoSaveDirectoryName = ".autoSaveWrapper";
    static constexpr std::string_view DeleteFilesName = ".deleteFiles";
    static constexpr std::string_view TouchFileName = "touchFile";

    // A new archivist over a fresh temporary directory.
    static pf::Ref<ZDWrapperArchivist> wrapperArchivistWithExtension(const std::string& extension);
    // The tree of a document directory, without reading any document data; null when the directory
    // has no readable "Wrapper.dictionary".
    static pf::Ref<ZDWrapperArchivist> wrapperArchivistWithContentsOfFile(const std::string& path);
    // The tree of a fresh temporary copy of the template, which itself is only read.
    static pf::Ref<ZDWrapperArchivist> wrapperArchivistWithContentsOfTemplateFile(const std::string& path);
    // Whether the directory's autosave directory holds more than its list of deleted files, or a
    // copy is kept beside it.
    static bool hasAutoSaveDataForFile(const std::string& path);
    // Not provided: answers false.
    static bool recoverAutoSaveDataForFile(const std::string& path, const std::string& newPath);

    PF_CLASS();

    void initWithExtension(const std::string& extension);
    // False when the directory's tree cannot be read; ZDRestoreException when it is damaged so that
    // no save could write it back.
    bool initWithContentsOfFile(const std::string& path, bool asTemplate);

    // Where the directory is now (see above); nothing moves while new or during a save. Replaced:
    // the directory is gone or held by another program's save, and another one stands at the path.
    enum class Whereabouts { InPlace, Followed, Lost, Replaced };
    Whereabouts followDirectory();
    // Whether the path holds what this archivist did not read or save last: another directory, or
    // its own with the tree's or the document's file written since by another program.
    bool changedOnDisk();
    // The person's word: what the path holds is the document's from now on, and the next save
    // replaces it, keeping the files of the tree's folders that the tree does not name (a picture's
    // file another program's save added).
    void takeOverChangesOnDisk();
    // Called with the new path each time the tree follows its directory to another one.
    void setFollowHandler(std::function<void(const std::string&)> handler)
    {
        m_followed = std::move(handler);
    }

    // Refused with ZDSaveException while new, when the directory is lost or changed on the disk (also
    // at the last look), when a file went missing, and when another save of it runs on too long.
    void save() override;
    // Writes the tree into another directory and adopts it. Refuses a directory inside the
    // document's own, or one that holds it.
    void saveAsNewPath(const std::string& path) override;
    // Writes a copy of the tree elsewhere, changing nothing here.
    void saveToNewPath(const std::string& path) override;
    // Replaces this session's autosaved copy with one of the document as it is now (see above);
    // nothing while autosaving is disabled. Refused when the directory is lost or a link stands at
    // its path. Waits a little for a save of the document that runs.
    void autoSave();
    // What the last save, save as or save to that went through has to warn of, localised; empty
    // when nothing.
    const std::string& saveWarning() const { return m_saveWarning; }

    ZDDirectoryArchivist* autoSaveArchivist() const { return m_autoSaveArchivist.get(); }
    // Empty while new, else the directory's path.
    std::string wrapperArchivistFileName() const;
    bool isNew() const { return m_isNew; }
    bool createBackup() const { return m_createBackup; }
    void setCreateBackup(bool flag) { m_createBackup = flag; }
    bool haveMadeBackup() const { return m_haveMadeBackup; }

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    bool needsArchivingForArchivist(ZDObjectArchivist&) override { return true; }
    pf::Ref<pf::Dictionary> archiveDictionaryForArchivist(ZDObjectArchivist&) override;

    // Where untitled documents live: TMPDIR when it is an absolute path, else "/tmp".
    static std::string temporaryFolder();
    // A new private directory (mode 0700) "<temporary folder>/temp<n>.<extension>", made in one
    // step; a number in use is drawn again. Raises ZDFileCreationException when none can be made.
    static std::string temporaryFileNameWithExtension(const std::string& extension);
    // "<path without extension>~.<extension>".
    static std::string backupFileNameForName(const std::string& name);

    ~ZDWrapperArchivist() override;

protected:
    bool belongsAtRoot() const override { return true; }
    std::string rootPath() const override;
    std::string writeRefusal() const override;

private:
    // Holds the directory at the path open, as the one the tree names from now on.
    void holdDirectory(const std::string& path);
    // Raises ZDSaveException when the directory is lost or another stands at the path, or when the
    // directory to be written, if given, is a link that leads out of it.
    void refuseWithoutOwnDirectory(const ZDDirectoryArchivist* writing = nullptr);
    // The identity of the directory at the path (or of one elsewhere, a save's staged copy), and the
    // identity, size and modification time of each of its files the root names (the tree's and
    // the document's), with a digest of each file's bytes when asked for.
    struct FileOnDisk {
        std::string name;
        bool present{false};
        unsigned long long device{0};
        unsigned long long inode{0};
        long long size{0};
        long long seconds{0};
        long long nanoseconds{0};
        std::string digest;
        // Written so lately that another write may leave it the same time: its bytes tell.
        bool recent{false};
        bool sameEntryAndTime(const FileOnDisk& other) const;
    };
    struct DiskState {
        bool present{false};
        unsigned long long device{0};
        unsigned long long inode{0};
        std::vector<FileOnDisk> files;
    };
    DiskState diskStateNow(bool withDigests, const std::string& elsewhere = {}) const;
    void recordDiskState() { m_seenOnDisk = diskStateNow(true); }
    // Raises ZDSaveException, once for each loss, naming the files that went missing.
    void checkFilesPresent();
    void setUpAutoSave(bool reading);
    void performBackup(const std::string& path);
    // After a save: lets this session's copy go (the save holds its work) and empties the autosave
    // folder unless the save carried a copy into it.
    void emptyAutoSaveDirectory();
    // Removes the copy this session autosaved, wherever it is at the path, leaving every other.
    void removeOwnAutoSaveCopy();
    void releaseAutoSaveCopy();
    bool autoSaveDirectoryHoldsAnything() const;
    // Chooses this session's folder at its first autosave, and anew in a directory another editor's
    // save put at the path with a copy of this session's copy in it.
    const std::string& chooseAutoSaveCopy(bool inAnotherDirectory = false);
    // Whether the directory holds this session's copy: the tree file it holds is there.
    bool holdsOwnAutoSaveCopy(const std::string& directory) const;
    // Whether the directory holds, under the name of this session's copy, one with the bytes of the
    // session's last autosave: a save of this document that could only copy it put it there.
    bool holdsCopyOfLastAutoSave(const std::string& directory) const;
    // The private folder outside the document that this session autosaves into while the directory
    // at the path may be another document's; made at its first use.
    const std::string& ownAutoSavePlace();
    void removeOwnAutoSavePlace();
    // Carries into the copy staged for the target the autosaved copies at the target that the save
    // does not hold (see above); answers the identities of the ended sessions' copies it leaves.
    std::vector<std::string> carryAutoSaveCopies(const std::string& target, const std::string& staged) const;
    static void updateModificationTimeOfWrapper(const std::string& path);
    // Writes the tree into a new directory beside the target and swaps it into place. Entries of the
    // directory `keepingFrom` that the tree does not name go along. `lastLook`, just before the swap,
    // may refuse it. A save that adopts the copy holds it and records it as it wrote it: what another
    // program puts at the path after the swap is not taken for its own.
    void writeStaged(const std::string& target, const std::string& keepingFrom = {}, bool adopt = false,
        const std::function<void()>& lastLook = {});

    pf::Weak<ZDDirectoryArchivist> m_autoSaveArchivist;
    pf::Weak<ZDObjectArchivist> m_deleteFileArchivist;
    bool m_createBackup{true};
    bool m_haveMadeBackup{false};
    bool m_isNew{false};
    // The folder of the directory this session autosaves into; empty before its first autosave.
    std::string m_autoSaveCopy;
    // The tree file of that copy (or of the copy in the session's own place), held open and locked
    // while the session runs; -1 while none.
    int m_autoSaveCopyFile{-1};
    // The root's files of the copy last autosaved, with their digests; none while no copy is held.
    std::optional<DiskState> m_lastAutoSave;
    // The session's own place for its autosaves outside the document; empty while none.
    std::string m_ownAutoSavePlace;
    // The copies of ended sessions that this session found when it read the directory, or that its
    // backup holds: its saves take them away, as the person's own saves did before.
    std::set<std::string> m_endedCopies;
    std::string m_saveWarning;
    // The named directory, held open to know it wherever it goes; -1 while new.
    int m_directory{-1};
    // What the path held when it was read or last saved; none while new.
    std::optional<DiskState> m_seenOnDisk;
    // The next save replaces what another program wrote, and keeps the files it added.
    bool m_keepsOthersFiles{false};
    bool m_saving{false};
    std::function<void(const std::string&)> m_followed;
};
