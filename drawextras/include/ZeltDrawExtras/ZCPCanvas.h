#pragma once

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltFolio/ZDAttachment.h>

// The canvas that can hold attachment graphics: it carries the document's attachment manager, through
// which they find and register their attachments. The manager is not part of the archive; every
// initialiser stores it before the graphics are read.
class ZCPCanvas : public ZCCanvas {
public:
    PF_CLASS();

    // A new empty canvas.
    static pf::Ref<ZCPCanvas> canvasWithAttachmentManager(ZDAttachmentManager*);
    static pf::Ref<ZCPCanvas> canvasWithDictionary(const pf::Dictionary&, ZDAttachmentManager*);

    void initWithAttachmentManager(ZDAttachmentManager*);
    void initWithDictionary(const pf::Dictionary&, ZDAttachmentManager*);
    void initWithObjectIdentifier(ZGObjectIdentifier&, const pf::Dictionary&, ZDAttachmentManager*);
    void initWithObjectIdentifier(
        ZGObjectIdentifier&, const pf::Dictionary&, ZDAttachmentManager*, ZGObjectIdentifier* context);
    using ZCCanvas::initWithDictionary;
    using ZCCanvas::initWithObjectIdentifier;
    // Then drops the attachment graphics whose archive named no attachment.
    void initWithObjectIdentifier(
        ZGObjectIdentifier& map, const pf::Dictionary& dictionary, ZGObjectIdentifier* context) override;

    ZDAttachmentManager* attachmentManager() const { return m_attachmentManager.get(); }
    void setAttachmentManager(ZDAttachmentManager*);

    // Replaces every link by a resident copy of its file, as one undoable change in the current view;
    // records nothing when there is no link. The "makeAllAttachmentGraphicsResident:" command.
    void makeAllAttachmentGraphicsResident(pf::Object* sender);

private:
    pf::Ref<ZDAttachmentManager> m_attachmentManager;
};
