#pragma once

#include <ZeltFolio/ZDAttachment.h>
#include <ZeltFolio/ZDDocument.h>

// A document whose drawing holds attachment graphics. It never archives its attachment manager: a
// fresh one is made for every document created or read, and the residents are found again through
// the archives of the attachments themselves.
class ZCPAttachmentDocument : public ZDDocument {
public:
    PF_CLASS();

    ~ZCPAttachmentDocument() override;

    // The inherited initialiser (both new and read documents come through it), then the manager.
    void initWithDictionary(const pf::Dictionary&) override;

    ZDAttachmentManager* attachmentManager() const { return m_attachmentManager.get(); }

private:
    pf::Ref<ZDAttachmentManager> m_attachmentManager;
};
