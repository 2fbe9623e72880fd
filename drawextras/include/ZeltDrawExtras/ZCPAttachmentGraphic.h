#pragma once

#include <ZeltDraw/ZCGraphic.h>
#include <cstdint>
#include <pf/Weak.h>
#include <string_view>

class ZCImage;
class ZDAttachment;
namespace pf {
class Image;
}

// The defaults naming the display style of new graphics ("0", "1" or "2"): for files with a picture
// of their own, and for the others. No value is registered for them.
inline constexpr std::string_view ZCPImageFileDisplayStyleDefaultName = "ZCPImageFileDisplayStyleDefaultName";
inline constexpr std::string_view ZCPPlainFileDisplayStyleDefaultName = "ZCPPlainFileDisplayStyleDefaultName";

// Display styles; any other value is shown, stored and archived as the button.
namespace ZCPDisplayStyle {
inline constexpr int Image = 0;
inline constexpr int Icon = 1;
inline constexpr int Button = 2;
} // namespace ZCPDisplayStyle

// A file attached to the document, drawn on the canvas as the file's picture, its icon or a link
// button; a double click opens the file. It lives only on a ZCPCanvas, whose attachment manager keeps
// its attachment. A style whose picture the attachment lacks falls back to the next one (picture,
// icon, button) and stays there.
//
// While the graphic is in its canvas it counts as one client of its attachment: from when it is
// added (or read with the canvas) until it is removed; replacing the attachment moves the count.
//
// Archive: the graphic's keys, "style" (by name, "Image" left out), "attachmentID" and "attachment"
// (the attachment's own dictionary).
class ZCPAttachmentGraphic : public ZCGraphic {
public:
    PF_CLASS();
    // "attachmentGraphic".
    static constexpr std::string_view TypeName = "attachmentGraphic";

    ZCPAttachmentGraphic();
    ~ZCPAttachmentGraphic() override;

    // A new graphic for the attachment, sized to its picture. The canvas must be a ZCPCanvas.
    static pf::Ref<ZCPAttachmentGraphic> graphicWithCanvas(ZCCanvas* canvas, ZDAttachment& attachment);
    void initWithCanvas(ZCCanvas* canvas, ZDAttachment& attachment);
    // Restores; a dictionary without an attachment leaves the graphic without one (isValid false), and
    // the canvas drops it.
    void initWithCanvas(ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary) override;
    using ZCGraphic::initWithCanvas;
    // Then makes the attachment of a graphic read before it had a canvas.
    void setCanvas(ZCCanvas*) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    bool isValid() const override;

    ZDAttachment* attachment() const { return m_attachment.get(); }
    // Nothing for the attachment already shown.
    void setAttachment(ZDAttachment*);
    int displayStyle() const { return m_displayStyle; }
    // Keeps the frame; the new picture is drawn in it.
    void setDisplayStyle(int style);
    // Replaces a link by a resident copy of its file; false when the attachment is resident already.
    bool makeAttachmentResident();
    // Whether the graphic counts as a client of its attachment.
    bool holdsAttachmentReference() const { return m_holdsReference; }
    // An attachment, or the archive of one still to be made once the graphic has its canvas.
    bool refersToAttachment() const { return m_attachment || m_cachedAttachmentDictionary; }

    bool willGraphicResize() const override;
    float naturalAspectRatio() const override;
    void sizeToNaturalAspectRatio() override;
    void sizeToOriginalSize() override;
    int knobHit(pf::Point, bool selected) const override;
    void setHorizontalFlip(bool) override;
    void setVerticalFlip(bool) override;
    void setRotationAngle(int degrees) override;
    void doubleClick(pf::Object* event) override;
    void drawGraphic() override;
    void drawKnobs(const pf::Rect& damaged) override;

    void copyValuesFrom(const pf::Object& source) override;
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override;
    void addInChange(CMExistenceChange&) override;
    void removeInChange(CMExistenceChange&) override;

    // The picture of the style shown now (falling back as needed); the button when nothing else.
    pf::Image* currentImage();
    // The picture holder, rebuilt first when stale; null before the graphic first had a view.
    ZCImage* attachmentImage();
    void updateAttachmentImage();
    // The link button picture every button shows.
    static pf::Image& linkButtonImage();

private:
    void resolveAttachment(const pf::Dictionary& archived, bool assignUniqueID);
    void takeReference();
    void dropReference();
    std::string changeTitle(const pf::Object& before, const pf::Object& after, bool undo) const;

    pf::Ref<ZDAttachment> m_attachment;
    pf::Ref<ZCImage> m_attachmentImage;
    pf::Ref<pf::Image> m_contentImage;
    pf::Ref<pf::Image> m_iconImage;
    int m_displayStyle{ZCPDisplayStyle::Image};
    bool m_attachmentImageDirty{false};
    pf::Ref<pf::Dictionary> m_cachedAttachmentDictionary;
    // The "attachmentID" read with it, written back while the attachment waits for a canvas.
    std::int32_t m_cachedAttachmentID{-1};
    bool m_holdsReference{false};
};
