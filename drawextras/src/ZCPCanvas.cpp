/*
 * A canvas whose graphics can show attached files, and the document that owns the attachment
 * manager they share. The initializers set the manager before the archive is read, since graphics
 * turn to it for their attachments while they are being read. After reading, graphics that name no
 * attachment are taken out, at the top level and inside groups, along with their identifiers.
 * Links on the canvas can also be turned into residents as one undoable edit.
 */
#include "ExtrasSupport.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDrawExtras/ZCPAttachmentDocument.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <pf/Class.h>

pf::Class& ZCPCanvas::classObject()
{
    // The lambda runs once, on the first call, so the class, its method and the graphic type are
    // registered a single time.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCPCanvas>("ZCPCanvas", ZCCanvas::classObject());
        c.addMethod("makeAllAttachmentGraphicsResident:", &ZCPCanvas::makeAllAttachmentGraphicsResident);
        // Archived attachment graphics read back as such once this class is known.
        ZCGraphic::registerClass(
            ZCPAttachmentGraphic::classObject(), std::string(ZCPAttachmentGraphic::TypeName));
        return c;
    }();
    return defined;
}

pf::Ref<ZCPCanvas> ZCPCanvas::canvasWithAttachmentManager(ZDAttachmentManager* manager)
{
    pf::Ref<ZCPCanvas> canvas = pf::make<ZCPCanvas>();
    canvas->initWithAttachmentManager(manager);
    return canvas;
}

pf::Ref<ZCPCanvas> ZCPCanvas::canvasWithDictionary(
    const pf::Dictionary& dictionary, ZDAttachmentManager* manager)
{
    pf::Ref<ZCPCanvas> canvas = pf::make<ZCPCanvas>();
    canvas->initWithDictionary(dictionary, manager);
    return canvas;
}

void ZCPCanvas::initWithAttachmentManager(ZDAttachmentManager* manager)
{
    // Takes the same path as reading an archive, so that both ways of making a canvas set it up
    // alike.
    initWithDictionary(nilDictionary(), manager);
}

void ZCPCanvas::initWithDictionary(const pf::Dictionary& dictionary, ZDAttachmentManager* manager)
{
    // Has to come first: a graphic read while there is no manager keeps its attachment in archived
    // form.
    setAttachmentManager(manager);
    ZCCanvas::initWithDictionary(dictionary);
}

void ZCPCanvas::initWithObjectIdentifier(
    ZGObjectIdentifier& map, const pf::Dictionary& dictionary, ZDAttachmentManager* manager)
{
    setAttachmentManager(manager);
    ZCCanvas::initWithObjectIdentifier(map, dictionary);
}

void ZCPCanvas::initWithObjectIdentifier(ZGObjectIdentifier& map, const pf::Dictionary& dictionary,
    ZDAttachmentManager* manager, ZGObjectIdentifier* context)
{
    setAttachmentManager(manager);
    // The type of the third argument picks the overload: a context selects the one below, which
    // drops graphics without attachments. A bare nullptr there would be ambiguous between the
    // manager and the context.
    initWithObjectIdentifier(map, dictionary, context);
}

namespace {

// Asks refersToAttachment and not attachment(), which is null too while an archived attachment
// waits for a manager. Other kinds of graphics answer false.
bool madeWithoutAttachment(const ZCGraphic& graphic)
{
    auto* attached = dynamic_cast<const ZCPAttachmentGraphic*>(&graphic);
    return attached && !attached->refersToAttachment();
}

// Inside a group too, so that the group reads as what it writes; answers whether it dropped any.
bool dropFromGroups(ZCGraphic& graphic, ZGObjectIdentifier& identifier)
{
    auto* group = dynamic_cast<ZCGroup*>(&graphic);
    if (!group)
        return false;
    bool dropped = false;
    std::vector<pf::Ref<ZCGraphic>> kept;
    for (const pf::Ref<ZCGraphic>& component : group->list()) {
        if (madeWithoutAttachment(*component)) {
            // Detached from the group and taken out of the identifier map, so that neither a link
            // to the group nor its number outlives it.
            component->setOwnerGroup(nullptr);
            identifier.removeObject(*component);
            dropped = true;
            continue;
        }
        // The call stands left of the ||, so nested groups are searched even after something has
        // been dropped.
        dropped = dropFromGroups(*component, identifier) || dropped;
        kept.push_back(component);
    }
    // Set just when the list became shorter; the group then takes the frame of what is left, {0,
    // 0, 40, 80} instead of {0, 0, 140, 80} once a graphic at x = 100 is gone.
    if (dropped)
        group->setList(std::move(kept));
    return dropped;
}

} // namespace

void ZCPCanvas::initWithObjectIdentifier(
    ZGObjectIdentifier& map, const pf::Dictionary& dictionary, ZGObjectIdentifier* context)
{
    ZCCanvas::initWithObjectIdentifier(map, dictionary, context);
    // A graphic whose archive names no attachment is not made.
    for (const pf::Ref<ZCGraphic>& graphic : std::vector(graphicsList().array())) {
        if (madeWithoutAttachment(*graphic)) {
            removeGraphic(*graphic);
            objectIdentifier().removeObject(*graphic);
        } else {
            dropFromGroups(*graphic, objectIdentifier());
        }
    }
}

void ZCPCanvas::setAttachmentManager(ZDAttachmentManager* manager)
{
    m_attachmentManager = manager;
}

void ZCPCanvas::makeAllAttachmentGraphicsResident(pf::Object*)
{
    std::vector<pf::Ref<ZCGraphic>> links;
    for (const pf::Ref<ZCGraphic>& graphic : graphicsList().array())
        if (auto* attached = dynamic_cast<ZCPAttachmentGraphic*>(graphic.get()))
            if (attached->attachment()
                && extras::attachmentTypeOf(*attached->attachment()) == ZDAttachmentLinkType)
                links.push_back(graphic);
    // Returns before an edit is opened, so a canvas without links gains no empty undo step.
    if (links.empty())
        return;
    ZCCanvasDisplayer* shownIn = currentDisplayView();
    pf::Object* view = shownIn ? &shownIn->displayerObject() : nullptr;
    // One edit covers the links, so a single undo brings them back together. The cast below relies
    // on the loop above having admitted nothing but attachment graphics.
    ZCGraphicEdit edit(view, links);
    edit.recordEach(
        links, [](ZCGraphic& g) { static_cast<ZCPAttachmentGraphic&>(g).makeAttachmentResident(); });
    edit.end();
}

// The document.

PF_DEFINE_CLASS(ZCPAttachmentDocument, ZDDocument);

ZCPAttachmentDocument::~ZCPAttachmentDocument() = default;

void ZCPAttachmentDocument::initWithDictionary(const pf::Dictionary& dictionary)
{
    // The manager is made afresh for the document after the base class has read the archive; it is
    // not itself archived.
    ZDDocument::initWithDictionary(dictionary);
    m_attachmentManager = ZDAttachmentManager::attachmentManagerForDocument(*this);
}
