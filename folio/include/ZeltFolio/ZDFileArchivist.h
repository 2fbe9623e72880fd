#pragma once

#include <ZeltFolio/ZDArchivist.h>
#include <pf/Weak.h>

class ZDFileArchivist;

// What a file archivist asks of the object whose file it stands for.
class ZDFileArchivistDelegate : public ZDArchivistDelegate {
public:
    virtual bool needsArchivingForArchivist(ZDFileArchivist&) = 0;
    // Writes the file's bytes at the path; false when they could not be written.
    virtual bool writeFileToPath(const std::string& path, ZDFileArchivist&) = 0;
};

// A file of any kind inside a document directory: written by its delegate when the delegate has
// something new, otherwise copied along unchanged.
class ZDFileArchivist : public ZDLeafArchivist {
public:
    using ZDArchivist::archivistName;
    // Copies the source file (when one is named) to the archivist's unique path at once.
    static pf::Ref<ZDFileArchivist> archivistName(const std::string& name, ZDDirectoryArchivist* parent,
        const std::string& copyFile, pf::Object* delegate);
    // Stands for a file already in the parent's directory: nothing is copied, the name is kept.
    static pf::Ref<ZDFileArchivist> archivistForExistingFile(
        const std::string& name, ZDDirectoryArchivist* parent, pf::Object* delegate);

    PF_CLASS();

    void initName(const std::string& name, ZDDirectoryArchivist* parent, const std::string& copyFile,
        pf::Object* delegate);
    using ZDArchivist::initName;
    using ZDArchivist::initWithDictionary;
    // A file already missing when the tree is read is known to be missing.
    void initWithDictionary(const pf::Dictionary&, ZDDirectoryArchivist* parent) override;

    void autoSaveToPath(const std::string& path) override;
    // Whether the file, which was there when the tree was read or made or last looked, is gone with
    // nothing to write it again, so that a save would go on without it. Answered once for each
    // loss: the file is then known to be missing, as one missing when the tree was read.
    bool fileWentMissing();

    // Renames the file hidden in its folder (".<name>", or the next free such name), out of the way
    // of new files of its name, and back to its name, or the next free one, when shown again. A file
    // that cannot be renamed keeps its name.
    void hideFile();
    void showFile();
    bool isFileHidden() const { return !m_shownName.empty(); }

    pf::Object* delegate() const { return m_delegate.get(); }
    // Raises the invalid-argument exception "Delegate does not conform to the
    // ZDArchivistDelegateProtocol" unless the delegate is a ZDFileArchivistDelegate.
    void setDelegate(pf::Object* delegate);

protected:
    ZDArchivistDelegate* archivistDelegate() const override { return delegateInterface(); }
    bool delegateNeedsArchiving() override;
    void writeThroughDelegate(const std::string& target) override;
    // Logged: the save goes on without the file.
    void currentFileMissing(const std::string& current) override;

private:
    ZDFileArchivistDelegate* delegateInterface() const;
    // Gives the file the first free name from `name` in its folder; false when it cannot be moved.
    bool moveFileTo(const std::string& name);

    pf::Weak<pf::Object> m_delegate;
    bool m_knownMissing{false};
    // The name a hidden file is shown under again; empty while it is not hidden.
    std::string m_shownName;
};
