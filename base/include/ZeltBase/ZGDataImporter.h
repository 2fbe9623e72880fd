#pragma once

#include <pf/Dragging.h>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

// Turns pasted or dropped data into a view's content. The base importer takes nothing; each
// subclass names the pasteboard types it can paste and accept in a drag, and overrides the
// operations marked below. A view hands pastes and drops to its importers through a
// ZGDataImportManager.
class ZGDataImporter : public pf::Object {
public:
    ZGDataImporter() = default;

    PF_CLASS();

    // The types this importer can paste, the preferred first (overridden). Base: none.
    virtual std::vector<std::string> pasteImportTypes() const;
    // The types this importer accepts in a drag (overridden). Base: none.
    virtual std::vector<std::string> dragImportTypes() const;

    // Whether the general pasteboard offers one of the paste import types.
    bool canPaste() const;
    // Whether the general pasteboard offers the type and it is one of the paste import types.
    bool canPastePBType(std::string_view type) const;
    // Pastes the first of the paste import types, in the importer's order, that the general
    // pasteboard offers; nothing when it offers none.
    void paste(pf::Object* sender);
    // Pastes data of the type from the general pasteboard (overridden). Base: nothing.
    virtual void paste(pf::Object* sender, std::string_view type);

    // The drag destination messages a view forwards. The operation offered comes from
    // draggingUpdated (overridden; base none); subclasses import the dropped data in
    // concludeDragOperation (overridden; base nothing).
    virtual pf::DragOperation draggingEntered(pf::DraggingInfo&);
    virtual pf::DragOperation draggingUpdated(pf::DraggingInfo&);
    virtual void draggingExited(pf::DraggingInfo&);
    virtual bool prepareForDragOperation(pf::DraggingInfo&);
    virtual bool performDragOperation(pf::DraggingInfo&);
    virtual void concludeDragOperation(pf::DraggingInfo&);
};
