#pragma once

#include <ZeltDraw/ZCImporters.h>
#include <pf/Geometry.h>
#include <string>
#include <string_view>
#include <vector>

class ZCCanvasView;
class ZCPAttachmentGraphic;

// Drag responses: a response list names, in order of preference, what a drop of files makes.
inline constexpr std::string_view ZCPCopyDragResponse = "ZCPCopyDragResponse";
inline constexpr std::string_view ZCPLinkDragResponse = "ZCPLinkDragResponse";

// What the attachment graphics add to a canvas view that shows a ZCPCanvas. The commands are also
// named methods of the view's class: "initializeAttachmentImport", "promptUserForAttachmentGraphicCopy:"
// and "promptUserForAttachmentGraphicLink:".
namespace ZCPAttachmentMethods {

// Puts the image and file-name importers in front of the view's text importer (or at the end when it
// has none), so that images and files are not taken for text.
void initializeAttachmentImport(ZCCanvasView&);
// A graphic for the file, not yet on the canvas, whose extended bounds have their lower left corner
// (on the flipped view) at the location, snapped or floored; the location then moves 9 points right
// and down. Null, after a log line and with the location unchanged, when no attachment can be made.
pf::Ref<ZCPAttachmentGraphic> newAttachmentGraphicWithPath(
    ZCCanvasView&, const std::string& path, int type, pf::Point& location);
// Graphics for the files chosen in the open panel, imported as one change from the visible centre on.
void promptUserForAttachmentGraphicType(ZCCanvasView&, int type);
void promptUserForAttachmentGraphicCopy(ZCCanvasView&, pf::Object* sender);
void promptUserForAttachmentGraphicLink(ZCCanvasView&, pf::Object* sender);

} // namespace ZCPAttachmentMethods

// File names dropped on the view become attachment graphics, copied or linked as the response list
// for their kind (pictures or other files) and the source allow. Both lists start as link, copy.
class ZCPFilePathImporter : public ZCCanvasImporter {
public:
    PF_CLASS();
    static pf::Ref<ZCPFilePathImporter> dataImporterForCanvasView(ZCCanvasView&);
    void initForForCanvasView(ZCCanvasView&);

    const std::vector<std::string>& imageFileDragResponse() const { return m_imageFileDragResponse; }
    const std::vector<std::string>& otherFileDragResponse() const { return m_otherFileDragResponse; }
    void setImageFileDragResponse(std::vector<std::string> responses)
    {
        m_imageFileDragResponse = std::move(responses);
    }
    void setOtherFileDragResponse(std::vector<std::string> responses)
    {
        m_otherFileDragResponse = std::move(responses);
    }

    // The file-names type alone; no pastes.
    std::vector<std::string> dragImportTypes() const override;
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override;
    void concludeDragOperation(pf::DraggingInfo&) override;

private:
    // The drag's pasteboard when it holds file names and the canvas takes them; null otherwise.
    pf::Pasteboard* acceptedPasteboard(pf::DraggingInfo&) const;

    std::vector<std::string> m_imageFileDragResponse{
        std::string(ZCPLinkDragResponse), std::string(ZCPCopyDragResponse)};
    std::vector<std::string> m_otherFileDragResponse{
        std::string(ZCPLinkDragResponse), std::string(ZCPCopyDragResponse)};
};

// Pictures pasted or dropped on the view become resident files of the document, shown by attachment
// graphics.
class ZCPImagableImporter : public ZCCanvasImporter {
public:
    PF_CLASS();
    static pf::Ref<ZCPImagableImporter> dataImporterForCanvasView(ZCCanvasView&);

    // The platform's picture types.
    std::vector<std::string> pasteImportTypes() const override;
    std::vector<std::string> dragImportTypes() const override { return pasteImportTypes(); }
    using ZGDataImporter::paste;
    void paste(pf::Object* sender, std::string_view type) override;
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override;
    void concludeDragOperation(pf::DraggingInfo&) override;

private:
    // The drag's pasteboard when it offers a picture, the source allows a copy and the canvas takes
    // it; null otherwise.
    pf::Pasteboard* acceptedPasteboard(pf::DraggingInfo&) const;
};
