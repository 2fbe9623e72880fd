/*
 * An undoable swap of the file an attachment graphic shows. The constructor remembers the
 * attachment in place and the path of the new file; doChangeInView opens the change, builds the
 * new attachment, shows it and closes the change. Undo and redo then exchange the two kept
 * attachments, and the removal mark moves with them to the one out of sight. With no view to find
 * a ledger by, the document behind the graphic's canvas is put forward while the change starts.
 */
#include "ExtrasSupport.h"

#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphicChange.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>
#include <pf/Class.h>

namespace {

// For the length of one start: a change with no view goes to the given document's manager.
class DocumentRoute final : public CMLedgerLocator {
public:
    // install returns the locator it replaces; the destructor puts that one back, so nested routes
    // have to end in the reverse order of their creation.
    explicit DocumentRoute(CMEditLedger& ledger)
        : m_ledger(ledger)
        , m_previous(install(this))
    {
    }
    ~DocumentRoute() override { install(m_previous); }
    DocumentRoute(const DocumentRoute&) = delete;
    DocumentRoute& operator=(const DocumentRoute&) = delete;

    // A real view still resolves through the locator that was in place before this one.
    CMEditLedger* ledgerForView(pf::Object& view) override
    {
        return m_previous ? m_previous->ledgerForView(view) : nullptr;
    }
    CMEditLedger* keyWindowLedger() override { return &m_ledger; }
    CMEditLedger* mainWindowLedger() override { return &m_ledger; }

private:
    CMEditLedger& m_ledger;
    CMLedgerLocator* m_previous;
};

} // namespace

PF_DEFINE_CLASS(ZCPAttachmentGraphicChange, CMChange);

ZCPAttachmentGraphicChange::ZCPAttachmentGraphicChange(
    pf::Object* view, ZCPAttachmentGraphic& graphic, std::string newPath)
    : m_view(view)
    , m_graphic(&graphic)
    , m_oldAttachment(graphic.attachment())
    , m_newAttachmentPath(std::move(newPath))
{
}

ZCPAttachmentGraphicChange::~ZCPAttachmentGraphicChange() = default;

void ZCPAttachmentGraphicChange::doChangeInView(pf::Object* view)
{
    ZCCanvas* canvas = m_graphic->canvas();
    // Given no view, the one the canvas is displayed in serves, so that the ordinary lookup by
    // view can still find a ledger.
    if (!view)
        if (ZCCanvasDisplayer* shownIn = canvas ? canvas->currentDisplayView() : nullptr)
            view = &shownIn->displayerObject();
    auto* attachmentCanvas = dynamic_cast<ZCPCanvas*>(canvas);
    ZDAttachmentManager* manager = attachmentCanvas ? attachmentCanvas->attachmentManager() : nullptr;
    ZDDocument* document = manager ? manager->document() : nullptr;

    CMEditLedger* ledger = nullptr;
    if (view || !document) {
        ledger = CMLedgerLocator::ledgerFor(view);
        startChangeInView(view);
    } else {
        // The route has to be in place while startChangeInView looks for a ledger; the block ends
        // it before the rest of the work runs.
        DocumentRoute route(*document);
        ledger = document;
        startChangeInView(nullptr);
    }
    // Asked between the start and the end of the change: with changes disabled none is open, and
    // the old file must then stay unmarked.
    m_recorded = ledger && ledger->isChangeOpen();

    // The new attachment takes the class and type of the old one, so a resident is replaced by a
    // resident. m_done stops a second call from building another, even when the first attempt gave
    // nothing.
    if (!m_done && m_oldAttachment)
        if (ZDAttachmentManager* owner = m_oldAttachment->manager())
            m_newAttachment = extras::makeAttachment(m_oldAttachment->objectClass(), m_newAttachmentPath,
                extras::attachmentTypeOf(*m_oldAttachment), *owner);
    m_done = true;
    if (m_newAttachment) {
        // Only a change that undo can take back may give the old file up.
        if (m_recorded)
            m_oldAttachment->markForRemoval();
        m_graphic->setAttachment(m_newAttachment.get());
    }
    endChange();
}

void ZCPAttachmentGraphicChange::show(ZDAttachment* shown, ZDAttachment* hidden)
{
    // Without a new attachment the change did nothing, so undo and redo leave the graphic and the
    // marks alone.
    if (!m_newAttachment)
        return;
    if (hidden)
        hidden->markForRemoval();
    if (shown)
        shown->unmarkForRemoval();
    m_graphic->setAttachment(shown);
}

void ZCPAttachmentGraphicChange::undoChange()
{
    show(m_oldAttachment.get(), m_newAttachment.get());
    CMChange::undoChange();
}

void ZCPAttachmentGraphicChange::redoChange()
{
    show(m_newAttachment.get(), m_oldAttachment.get());
    CMChange::redoChange();
}

std::string ZCPAttachmentGraphicChange::undoChangeName() const
{
    return extras::localized("Undo filename change");
}

std::string ZCPAttachmentGraphicChange::redoChangeName() const
{
    return extras::localized("Redo filename change");
}
