#pragma once

#include <ZeltFolio/ZDAttachment.h>
#include <ZeltFolio/ZDDocument.h>

// A document that keeps an attachment manager in its archive, under "attachmentManager".
class ZDAttachmentDocument : public ZDDocument {
public:
    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    ZDAttachmentManager* attachmentManager() const { return m_attachmentManager.get(); }

    ~ZDAttachmentDocument() override;

private:
    pf::Ref<ZDAttachmentManager> m_attachmentManager;
};
