#pragma once

#include <ZeltBase/ZGFileReference.h>
#include <ZeltFolio/ZDAttachment.h>

// An attachment that refers to a file outside the document, found again through its path relative
// to the document's directory first, so that a document moved together with its files still finds
// them, and then through its absolute paths. Archived with the reference's four path keys.
class ZDFileLink : public ZDAttachment {
public:
    PF_CLASS();

    static int attachmentType() { return ZDAttachmentLinkType; }
    static int canCreateWithDictionary(const pf::Dictionary&);
    static int canCreateWithPath(const std::string& path, int type);
    static int canCreateWithPasteboard(pf::Pasteboard&, int type);

    void initWithDictionary(const pf::Dictionary&, bool assignUniqueID, ZDAttachmentManager&) override;
    // Raise the invalid-argument exception for another type, a missing file or a pasteboard without
    // file names, before anything is listed.
    void initWithPath(const std::string& path, int type, ZDAttachmentManager&) override;
    void initWithPasteboard(pf::Pasteboard&, int type, ZDAttachmentManager&) override;
    using ZDAttachment::initWithDictionary;

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    bool matchAttachmentWithDictionary(const pf::Dictionary&) const override;
    bool matchAttachmentWithPath(const std::string& path, int type) const override;
    bool matchAttachmentWithPasteboard(pf::Pasteboard&, int type) const override;

    // Where the file is now; empty when it is found nowhere.
    std::string resolvedFileName() const;
    // The directory part of the document's name.
    std::string baseDirectory() const;
    const ZGFileReference* link() const { return m_link.get(); }

    // The absolute path as recorded.
    std::string attachmentPath() const override;
    bool hasContentImage() const override;
    pf::Ref<pf::Image> contentImage() const override;
    bool hasIconImage() const override { return true; }
    pf::Ref<pf::Image> iconImage() const override;
    bool hasButtonImage() const override { return true; }
    void open(pf::Object* sender) override;

private:
    pf::Ref<ZGFileReference> m_link;
};

// A small file reference: the path it was made with and the real path, archived as
// "originalPathname" and "realPathname" beside "className". Offered to hosts.
class ZDCheapFileRef : public ZGObject {
public:
    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    bool matchCheapFileRefWithDictionary(const pf::Dictionary&) const;

    std::string originalPathname;
    std::string realPathname;
};

// The file names a pasteboard offers (its file-names string split at tabs); empty without them.
std::vector<std::string> filenamesOnPasteboard(pf::Pasteboard&);
