#pragma once

#include <ZeltBase/ZGDataImporter.h>
#include <cstddef>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class View;
} // namespace pf

// The ordered importers of one view. Every question goes to the importers in order and stops at
// the first that takes it, so a module inserts a specific importer in front of a general one (at
// indexOfImporterWithClass of the general one). The destination view stays registered for the
// drag types of all the importers; it derives from pf::DraggingDestination and forwards its drag
// destination messages to the manager.
class ZGDataImportManager : public pf::Object {
public:
    // The destination may be null; it is not retained (the view owns the manager).
    static pf::Ref<ZGDataImportManager> dataImportManagerWithDragDestination(pf::View*);
    explicit ZGDataImportManager(pf::View*);

    PF_CLASS();

    // Registers the destination for the importer's drag types too. An importer already in the list
    // is an assertion failure and leaves the list as it was; an index past the count raises the
    // range exception.
    void insertImporter(pf::Ref<ZGDataImporter>, std::size_t index);
    // Registers the destination again, for the remaining importers' drag types only.
    void removeImporterAtIndex(std::size_t index);
    std::size_t count() const { return m_importers.size(); }
    // By identity; pf::NotFound when absent.
    std::size_t indexOfImporter(const ZGDataImporter&) const;
    // The last importer of the class or a subclass; pf::NotFound when none.
    std::size_t indexOfImporterWithClass(const pf::Class&) const;
    // Raises the range exception past the count.
    ZGDataImporter& importerAtIndex(std::size_t index) const;

    // Every importer's types, in importer order, duplicates kept.
    std::vector<std::string> pasteImportTypes() const;
    std::vector<std::string> dragImportTypes() const;

    bool canPaste() const;
    bool canPastePBType(std::string_view type) const;
    // Only the first importer that can paste pastes.
    void paste(pf::Object* sender);
    void paste(pf::Object* sender, std::string_view type);

    // The first importer that accepts the drag becomes the current one and gets the drop; when none
    // accepts, the current one stays. Exiting and concluding forget it.
    pf::DragOperation draggingEntered(pf::DraggingInfo&);
    pf::DragOperation draggingUpdated(pf::DraggingInfo&);
    void draggingExited(pf::DraggingInfo&);
    bool prepareForDragOperation(pf::DraggingInfo&);
    bool performDragOperation(pf::DraggingInfo&);
    void concludeDragOperation(pf::DraggingInfo&);

private:
    template <class Ask> pf::DragOperation offerDrag(Ask ask);

    std::vector<pf::Ref<ZGDataImporter>> m_importers;
    pf::View* m_dragDestination;
    // Weak: the importer may be removed while the drag goes on.
    pf::Weak<ZGDataImporter> m_currentDragImporter;
};
