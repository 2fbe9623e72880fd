#pragma once

#include <ZeltFolio/ZDAttachment.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <optional>

namespace pf {
class Data;
}

// An attachment whose file lives inside the document directory, under "Residents": a copy of a
// file, an image from a pasteboard, or data or a sound handed over. It is the delegate of the file
// archivist of its file, and never rewrites it.
//
// Archived for a pasteboard (inside a ZGTransferArchive), a resident carries its file's bytes, and
// one read from such an archive makes its file from them: a paste loses nothing that a save or a
// closed document removed since the copy.
//
// A resident made since the last save is new: closing the document without saving deletes its
// file. A file that the last successful save of the document holds is never deleted before the
// next save: a resident freed with no client then only leaves it out of that save.
class ZDFileResident : public ZDAttachment, public ZDFileArchivistDelegate {
public:
    PF_CLASS();

    static int attachmentType() { return ZDAttachmentResidentType; }
    static int canCreateWithDictionary(const pf::Dictionary&);
    static int canCreateWithPath(const std::string& path, int type);
    static int canCreateWithPasteboard(pf::Pasteboard&, int type);

    ZDFileResident() = default;
    ~ZDFileResident() override;

    // Each raises the invalid-argument exception for another type or an unusable source before
    // anything is listed, and ZDFileCreationException when the file cannot be placed.
    void initWithPath(const std::string& path, int type, ZDAttachmentManager&) override;
    void initWithPath(const std::string& path, int type, ZDAttachmentManager&, bool archivedImage);
    void initWithPasteboard(pf::Pasteboard&, int type, ZDAttachmentManager&) override;
    void initWithData(const pf::Data&, const std::string& filename, int type, ZDAttachmentManager&);
    void initWithSound(const pf::Sound&, const std::string& filename, int type, ZDAttachmentManager&);
    void initWithDictionary(const pf::Dictionary&, bool assignUniqueID, ZDAttachmentManager&) override;
    using ZDAttachment::initWithDictionary;

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    bool matchAttachmentWithDictionary(const pf::Dictionary&) const override;
    bool matchAttachmentWithPath(const std::string& path, int type) const override;
    bool matchAttachmentWithPasteboard(pf::Pasteboard&, int type) const override;
    // Also equal original paths; a resident without one equals no other.
    bool isEqualToAttachment(const ZDAttachment&) const override;

    void markForRemoval() override;
    void unmarkForRemoval() override;

    // The resident file's path; empty without an archivist.
    std::string fileResidentPath() const;
    // Null for residents made from data, a sound or a pasteboard image.
    const std::optional<std::string>& originalPath() const { return m_originalPath; }
    ZDFileArchivist* archivist() const { return m_archivist.get(); }
    bool isNewUnsaved() const { return m_newUnsaved; }
    bool isArchivedImage() const { return m_isArchivedImage; }

    std::string attachmentPath() const override { return fileResidentPath(); }
    bool hasContentImage() const override;
    pf::Ref<pf::Image> contentImage() const override;
    bool hasIconImage() const override { return true; }
    pf::Ref<pf::Image> iconImage() const override;
    bool hasContentSound() const override;
    pf::Ref<pf::Sound> contentSound() const override;
    void open(pf::Object* sender) override;

    bool needsArchivingForArchivist(ZDFileArchivist&) override { return false; }
    // The file is whole from the start; asked to write, the resident answers whether it is there.
    bool writeFileToPath(const std::string& path, ZDFileArchivist&) override;

private:
    void checkType(int type) const;
    // Lists the resident, places its file (copied from the source when one is named) and names it.
    void place(ZDAttachmentManager&, const std::string& filename, const std::string& source);
    void registerForNotifications();
    void stopObserving();
    void documentSaved(pf::Notification&);
    void documentWillClose(pf::Notification&);
    void removeFile();
    // Whether another resident of the manager stands for the same file.
    bool fileSharedWithAnother() const;
    std::string placeCarried(const pf::Data& contents, ZDDirectoryArchivist& residents);

    pf::Ref<ZDFileArchivist> m_archivist;
    std::optional<std::string> m_originalPath;
    std::string m_residentPath;
    bool m_newUnsaved{false};
    bool m_isArchivedImage{false};
    bool m_observing{false};
};
