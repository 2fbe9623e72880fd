#pragma once

#include <ZeltBase/ZGDataImporter.h>
#include <ZeltBase/ZGObject.h>
#include <optional>
#include <pf/Pasteboard.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

class ZCCanvas;
class ZCCanvasView;
class ZCGraphic;

// The importers every canvas view owns, in this order: its own graphics, text, colour. Each imports
// into the view it was made for (not retained: the view owns the manager that owns the importers).
class ZCCanvasImporter : public ZGDataImporter {
public:
    PF_CLASS();
    template <class T> static pf::Ref<T> dataImporterForCanvasView(ZCCanvasView& view)
    {
        pf::Ref<T> importer = pf::make<T>();
        importer->initForCanvasView(view);
        return importer;
    }
    void initForCanvasView(ZCCanvasView& view) { m_canvasView = &view; }
    ZCCanvasView* canvasView() const { return m_canvasView; }

protected:
    // Whether the view's canvas takes pasted or dropped graphics.
    bool canvasIsOpen() const;

private:
    ZCCanvasView* m_canvasView{nullptr};
};

// The canvas's own graphics, pasted or dragged out of a palette.
class ZCNativeImporter : public ZCCanvasImporter {
public:
    PF_CLASS();
    std::vector<std::string> pasteImportTypes() const override;
    std::vector<std::string> dragImportTypes() const override;
    using ZGDataImporter::paste;
    void paste(pf::Object* sender, std::string_view type) override;
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override;
    void concludeDragOperation(pf::DraggingInfo&) override;
    void reassignIdsForDroppedGraphic(ZCGraphic&);

private:
    bool acceptsDrag(pf::DraggingInfo&) const;
};

// RTF or plain text, which becomes a new flexible text symbol.
class ZCTextImporter : public ZCCanvasImporter {
public:
    PF_CLASS();
    std::vector<std::string> pasteImportTypes() const override;
    std::vector<std::string> dragImportTypes() const override { return pasteImportTypes(); }
    using ZGDataImporter::paste;
    void paste(pf::Object* sender, std::string_view type) override;
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override;
    void concludeDragOperation(pf::DraggingInfo&) override;
    pf::Ref<ZCGraphic> createGraphicForText(const std::string& text, std::string_view type);
};

// A colour dropped on graphics.
class ZCColorImporter : public ZCCanvasImporter {
public:
    PF_CLASS();
    std::vector<std::string> dragImportTypes() const override;
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override;
    void draggingExited(pf::DraggingInfo&) override;
    void concludeDragOperation(pf::DraggingInfo&) override;

private:
    ZCGraphic* itemUnder(pf::DraggingInfo&, bool anyRow) const;
};

// Optional answer of the manager's delegate.
class ZCPBManagerDelegate {
public:
    virtual void preprocessGraphicsForImaging(std::vector<pf::Ref<ZCGraphic>>&) = 0;

protected:
    ~ZCPBManagerDelegate() = default;
};

// The owner of every copy's declaration: it makes the pictures of the copied graphics only when
// someone reads them. One shared instance; it keeps no graphics between requests.
class ZCPBManager : public ZGObject, public pf::PasteboardOwner {
public:
    static ZCPBManager& instance();
    PF_CLASS();

    enum class Picture { EPS = 0, TIFF = 1, ClearTIFF = 2 };

    void pasteboardProvideDataForType(pf::Pasteboard&, std::string_view type) override;
    // The graphics the native data holds, without the invalid ones; empty when none remain.
    std::vector<pf::Ref<ZCGraphic>> loadGraphicsFromData(std::string_view data);
    // EPS, TIFF on white or TIFF on a clear background; null when the picture could not be made.
    pf::Ref<pf::Data> dataFromGraphics(std::vector<pf::Ref<ZCGraphic>>, Picture);

    bool isCopiedFromScaledView() const { return m_copiedFromScaledView; }
    void setCopiedFromScaledView(bool flag) { m_copiedFromScaledView = flag; }
    void setDelegate(pf::Object* delegate) { m_delegate = delegate; }

private:
    bool m_copiedFromScaledView{false};
    pf::Weak<pf::Object> m_delegate;
    // The canvas the loaded graphics live on until they are imaged.
    pf::Ref<ZCCanvas> m_scratch;
};

// Native pasteboard data: the strings-file text of {"selectionArray": (archives...)}. Answers the
// archives, or nothing when the text or any part of it is not of the expected shape.
std::optional<std::vector<pf::Ref<pf::Dictionary>>> ZCReadNativeArchives(std::string_view text);
