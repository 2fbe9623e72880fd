/*
 * Shows the attachment of the selected attachment graphics and changes its display style, its
 * residency or the file it links to. inspectableObject lets through only ZCPAttachmentGraphic
 * objects, and inspectObject then copies one graphic's values into the controls. The three action
 * methods go the other way: each takes commandGraphics, returns early when there are none, opens
 * one edit with startChangeForObjects, records the change graphic by graphic and closes the edit
 * with end.
 */
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawPanels/ZCIAttachmentInspector.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/InterfaceLoader.h>
#include <pf/Log.h>
#include <pf/OpenPanel.h>

namespace {

bool isResident(const ZCPAttachmentGraphic& graphic)
{
    // dynamic_cast on a null pointer gives null, so a graphic without an attachment counts as not
    // resident.
    return dynamic_cast<const ZDFileResident*>(graphic.attachment()) != nullptr;
}

} // namespace

pf::Class& ZCIAttachmentInspector::classObject()
{
    // The lambda initialises a function-local static, so it runs on the first call and later calls
    // return the same class object.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIAttachmentInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIAttachmentInspector>()); });
        c.addOutlet("shapeMatrix", &ZCIAttachmentInspector::m_shapeMatrix);
        c.addOutlet("pathField", &ZCIAttachmentInspector::m_pathField);
        c.addOutlet("attachmentIsResidentButton", &ZCIAttachmentInspector::m_attachmentIsResidentButton);
        c.addOutlet("promptForNewPathButton", &ZCIAttachmentInspector::m_promptForNewPathButton);
        c.addMethod("awakeFromNib", &ZCIAttachmentInspector::awakeFromNib);
        c.addMethod("changeAttachmentShape:", &ZCIAttachmentInspector::changeAttachmentShape);
        c.addMethod("changeAttachmentIsResident:", &ZCIAttachmentInspector::changeAttachmentIsResident);
        c.addMethod("promptForAttachmentPath:", &ZCIAttachmentInspector::promptForAttachmentPath);
        return c;
    }();
    return defined;
}

void ZCIAttachmentInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_shapeMatrix.get());
    addTriControl(m_pathField.get());
    addTriControl(m_attachmentIsResidentButton.get());
}

// A null result rejects the object, because screenFromEnumerator keeps only what comes back
// non-null. That filter is what makes the static_cast in inspectObject valid.
pf::Object* ZCIAttachmentInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCPAttachmentGraphic*>(&object);
}

void ZCIAttachmentInspector::inspectObject(pf::Object& object)
{
    auto& graphic = static_cast<ZCPAttachmentGraphic&>(object);
    bool editable = !graphic.isLocked();
    bool resident = isResident(graphic);
    // The path is for display: the field is disabled for locked and unlocked graphics alike, and a
    // new path comes in through promptForAttachmentPath. A graphic without an attachment shows an
    // empty string.
    if (m_pathField) {
        m_pathField->setStringValue(
            graphic.attachment() ? graphic.attachment()->attachmentPath() : std::string());
        m_pathField->setEnabled(false);
    }
    if (m_shapeMatrix) {
        m_shapeMatrix->setEnabled(editable);
        m_shapeMatrix->selectCellWithTag(graphic.displayStyle());
    }
    // An unlocked link gives (true, 0), so it can be ticked; an unlocked resident file gives
    // (false, 1), ticked and fixed, since changeAttachmentIsResident has no way back.
    if (m_attachmentIsResidentButton)
        m_attachmentIsResidentButton->setEnabled(editable && !resident, resident ? 1 : 0);
}

void ZCIAttachmentInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    // This button is not among the controls passed to addTriControl, so its state is set here,
    // from the selection alone.
    if (m_promptForNewPathButton)
        m_promptForNewPathButton->setEnabled(!inspectedObjects().empty());
}

void ZCIAttachmentInspector::changeAttachmentShape(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    pf::Cell* chosen = matrix ? matrix->selectedCell() : nullptr;
    std::vector<pf::Ref<ZCGraphic>> graphics = commandGraphics();
    if (!chosen || graphics.empty())
        return;
    // The cell's tag is the display style itself, the same number by which inspectObject selects
    // the cell.
    int style = chosen->tag();
    ZCGraphicEdit edit = startChangeForObjects(graphics);
    edit.recordEach(
        graphics, [&](ZCGraphic& g) { static_cast<ZCPAttachmentGraphic&>(g).setDisplayStyle(style); });
    edit.end();
}

void ZCIAttachmentInspector::changeAttachmentIsResident(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    std::vector<pf::Ref<ZCGraphic>> graphics = commandGraphics();
    // A resident copy never becomes a link again.
    if (!button || button->state() != 1 || graphics.empty())
        return;
    ZCGraphicEdit edit = startChangeForObjects(graphics);
    edit.recordEach(
        graphics, [](ZCGraphic& g) { static_cast<ZCPAttachmentGraphic&>(g).makeAttachmentResident(); });
    edit.end();
}

void ZCIAttachmentInspector::promptForAttachmentPath(pf::Object*)
{
    // The references are taken before the modal panel runs, so the same graphics stay alive and
    // remain the target while it is open.
    std::vector<pf::Ref<ZCGraphic>> graphics = commandGraphics();
    if (graphics.empty())
        return;
    pf::OpenPanel& panel = pf::OpenPanel::shared();
    // The panel is shared, so each option this command relies on is set again before it runs.
    panel.setAllowsMultipleSelection(false);
    panel.setCanChooseFiles(true);
    panel.setCanChooseDirectories(true);
    if (panel.runModalForTypes({}) != pf::SavePanel::OKButton || panel.filenames().size() != 1)
        return;
    const std::string path = panel.filenames().front();
    ZCGraphicEdit edit = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& graphic : graphics) {
        auto& attached = static_cast<ZCPAttachmentGraphic&>(*graphic);
        // The new link is made with the manager of the attachment it replaces. A graphic that has
        // no attachment, or whose attachment has no manager, is passed over.
        ZDAttachmentManager* manager = attached.attachment() ? attached.attachment()->manager() : nullptr;
        if (!manager)
            continue;
        pf::Ref<ZDFileLink> link = pf::make<ZDFileLink>();
        try {
            link->initWithPath(path, ZDAttachmentLinkType, *manager);
        } catch (const pf::Exception& exception) {
            pf::log("No link to %s: %s", path.c_str(), exception.reason().c_str());
            // The failure came before edit.record, so this graphic keeps its old attachment and
            // the loop goes on to the next one.
            continue;
        }
        edit.record(attached, [&] { attached.setAttachment(link.get()); });
    }
    edit.end();
}
