/*
 * Keeps an ordered list of importers and lets them answer pastes and drags on behalf of one
 * destination view. List order is priority: a paste or drag goes to the first importer that
 * accepts it. Inserting and removing importers also updates the dragged types registered on the
 * view, if there is one. During a drag, the entered and updated calls choose the current importer,
 * and the prepare, perform, conclude and exit calls then go to that importer alone.
 */
#include <ZeltBase/ZGDataImportManager.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dragging.h>
#include <pf/Exception.h>

pf::Ref<ZGDataImportManager> ZGDataImportManager::dataImportManagerWithDragDestination(pf::View* destination)
{
    return pf::make<ZGDataImportManager>(destination);
}

ZGDataImportManager::ZGDataImportManager(pf::View* destination)
    : m_dragDestination(destination)
{
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(ZGDataImportManager, pf::Object);

// An importer equal to one in the list is reported and dropped before the index is looked at, so a
// duplicate with a bad index does not raise.
void ZGDataImportManager::insertImporter(pf::Ref<ZGDataImporter> importer, std::size_t index)
{
    for (const auto& present : m_importers) {
        if (present->isEqual(*importer)) {
            pf::handleAssertionFailure({"insertImporter:atIndex:", "ZGDataImportManager", __LINE__,
                "[ZGDataImportManager insertImporter:atIndex:] Ignoring attempt to add a duplicate importer "
                "to the "
                "importer list."});
            return;
        }
    }
    // An index equal to the size is allowed and appends: with 3 importers, 3 is accepted and 4
    // raises.
    if (index > m_importers.size())
        pf::raise(pf::RangeException, "Index %zu is beyond the %zu importers", index, m_importers.size());
    // The types must be read before the next statement moves the importer into the list and leaves
    // this reference empty.
    std::vector<std::string> types = importer->dragImportTypes();
    m_importers.insert(m_importers.begin() + static_cast<std::ptrdiff_t>(index), std::move(importer));
    if (m_dragDestination)
        pf::registerForDraggedTypes(*m_dragDestination, types);
}

void ZGDataImportManager::removeImporterAtIndex(std::size_t index)
{
    if (index >= m_importers.size())
        pf::raise(pf::RangeException, "Index %zu is beyond the %zu importers", index, m_importers.size());
    m_importers.erase(m_importers.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_dragDestination) {
        // A remaining importer may share a type with the removed one, so the registration is
        // rebuilt from the whole remaining list instead of subtracting the removed types.
        pf::unregisterDraggedTypes(*m_dragDestination);
        pf::registerForDraggedTypes(*m_dragDestination, dragImportTypes());
    }
}

// Compares addresses, unlike the isEqual test on insertion, so an equal but separate importer
// yields NotFound.
std::size_t ZGDataImportManager::indexOfImporter(const ZGDataImporter& importer) const
{
    for (std::size_t i = 0; i < m_importers.size(); ++i) {
        if (m_importers[i].get() == &importer)
            return i;
    }
    return pf::NotFound;
}

std::size_t ZGDataImportManager::indexOfImporterWithClass(const pf::Class& importerClass) const
{
    // Searches from the back, so the last match wins. The test runs before the decrement takes
    // effect in the body: 3 importers give 2, 1, 0, and an empty list gives no pass, without the
    // unsigned index wrapping inside the loop.
    for (std::size_t i = m_importers.size(); i-- > 0;) {
        if (m_importers[i]->isKindOf(importerClass))
            return i;
    }
    return pf::NotFound;
}

ZGDataImporter& ZGDataImportManager::importerAtIndex(std::size_t index) const
{
    if (index >= m_importers.size())
        pf::raise(pf::RangeException, "Index %zu is beyond the %zu importers", index, m_importers.size());
    return *m_importers[index];
}

// Joins the lists in importer order and keeps repeats, so a type offered by two importers appears
// twice.
std::vector<std::string> ZGDataImportManager::pasteImportTypes() const
{
    std::vector<std::string> types;
    for (const auto& importer : m_importers) {
        auto more = importer->pasteImportTypes();
        types.insert(types.end(), more.begin(), more.end());
    }
    return types;
}

std::vector<std::string> ZGDataImportManager::dragImportTypes() const
{
    std::vector<std::string> types;
    for (const auto& importer : m_importers) {
        auto more = importer->dragImportTypes();
        types.insert(types.end(), more.begin(), more.end());
    }
    return types;
}

bool ZGDataImportManager::canPaste() const
{
    for (const auto& importer : m_importers) {
        if (importer->canPaste())
            return true;
    }
    return false;
}

bool ZGDataImportManager::canPastePBType(std::string_view type) const
{
    for (const auto& importer : m_importers) {
        if (importer->canPastePBType(type))
            return true;
    }
    return false;
}

void ZGDataImportManager::paste(pf::Object* sender)
{
    for (const auto& importer : m_importers) {
        if (importer->canPaste()) {
            // The extra reference keeps the importer alive if its paste takes it out of the list.
            // Returning straight afterwards matters too, since the loop's iterator may no longer
            // be valid.
            pf::Ref protect = importer;
            protect->paste(sender);
            return;
        }
    }
}

// Same first-match rule as the untyped paste, but the caller fixes the type. If no importer
// accepts it, nothing happens.
void ZGDataImportManager::paste(pf::Object* sender, std::string_view type)
{
    for (const auto& importer : m_importers) {
        if (importer->canPastePBType(type)) {
            pf::Ref protect = importer;
            protect->paste(sender, type);
            return;
        }
    }
}

// Asks the importers in order and stops at the first answer other than None, which also makes that
// importer the current one for the later drag calls.
template <class Ask> pf::DragOperation ZGDataImportManager::offerDrag(Ask ask)
{
    // A snapshot: an importer may change the list while it is asked.
    std::vector<pf::Ref<ZGDataImporter>> importers = m_importers;
    for (const auto& importer : importers) {
        pf::DragOperation operation = ask(*importer);
        if (operation != pf::dragop::None) {
            m_currentDragImporter = importer.get();
            return operation;
        }
    }
    return pf::dragop::None;
}

pf::DragOperation ZGDataImportManager::draggingEntered(pf::DraggingInfo& info)
{
    return offerDrag([&](ZGDataImporter& importer) { return importer.draggingEntered(info); });
}

pf::DragOperation ZGDataImportManager::draggingUpdated(pf::DraggingInfo& info)
{
    // The whole list is asked again on each update, so the current importer can change while the
    // drag is over the view.
    return offerDrag([&](ZGDataImporter& importer) { return importer.draggingUpdated(info); });
}

void ZGDataImportManager::draggingExited(pf::DraggingInfo& info)
{
    // The current importer may be gone by now; strong() then gives an empty reference and the call
    // is skipped. Otherwise the local reference holds it for the length of the call.
    if (pf::Ref<ZGDataImporter> current = m_currentDragImporter.strong())
        current->draggingExited(info);
    m_currentDragImporter = nullptr;
}

bool ZGDataImportManager::prepareForDragOperation(pf::DraggingInfo& info)
{
    pf::Ref<ZGDataImporter> current = m_currentDragImporter.strong();
    // Without a current importer the answer is false.
    return current && current->prepareForDragOperation(info);
}

// Leaves the current importer set, because concludeDragOperation still has to reach it.
bool ZGDataImportManager::performDragOperation(pf::DraggingInfo& info)
{
    pf::Ref<ZGDataImporter> current = m_currentDragImporter.strong();
    return current && current->performDragOperation(info);
}

void ZGDataImportManager::concludeDragOperation(pf::DraggingInfo& info)
{
    if (pf::Ref<ZGDataImporter> current = m_currentDragImporter.strong())
        current->concludeDragOperation(info);
    // Cleared last, so that the next drag starts without an importer left over from this one.
    m_currentDragImporter = nullptr;
}
