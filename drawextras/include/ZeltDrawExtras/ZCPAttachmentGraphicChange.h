#pragma once

#include <editledger/CMChange.h>
#include <pf/Weak.h>
#include <string>

class ZCPAttachmentGraphic;
class ZDAttachment;

// Gives an attachment graphic an attachment of the same kind for another file, undoably. The file of
// the attachment the graphic no longer shows is marked for removal from the document while the change
// stands. Offered to hosts; nothing in the libraries makes one.
class ZCPAttachmentGraphicChange : public CMChange {
public:
    PF_CLASS();

    // The view is kept, not retained, and not used.
    ZCPAttachmentGraphicChange(pf::Object* view, ZCPAttachmentGraphic& graphic, std::string newPath);
    ~ZCPAttachmentGraphicChange() override;

    // With no view the change is recorded by the document of the graphic's canvas.
    void doChange() { doChangeInView(nullptr); }
    void doChangeInView(pf::Object* view);
    void undoChange() override;
    void redoChange() override;
    std::string undoChangeName() const override;
    std::string redoChangeName() const override;

    ZDAttachment* oldAttachment() const { return m_oldAttachment.get(); }
    // Null until the first do, and when no attachment could be made for the path.
    ZDAttachment* newAttachment() const { return m_newAttachment.get(); }
    // Whether a document records the change, so that undo can bring the old file back.
    bool isRecorded() const { return m_recorded; }

private:
    void show(ZDAttachment* shown, ZDAttachment* hidden);

    pf::Weak<pf::Object> m_view;
    pf::Ref<ZCPAttachmentGraphic> m_graphic;
    pf::Ref<ZDAttachment> m_oldAttachment;
    pf::Ref<ZDAttachment> m_newAttachment;
    std::string m_newAttachmentPath;
    bool m_done{false};
    bool m_recorded{false};
};
