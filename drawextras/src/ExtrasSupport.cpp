/*
 * Turns a path into an attachment listed in a manager, sorts attachments into resident copies,
 * links and others, and tells the person about failures. A refused path comes back from
 * makeAttachment as null, so callers test the result instead of catching. The alert is a separate
 * step that callers feed with pairs of name and reason.
 */
#include "ExtrasSupport.h"

#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <pf/Alert.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Format.h>
#include <pf/Log.h>

namespace extras {

void alertAttachmentFailures(const std::vector<AttachmentFailure>& failures)
{
    if (failures.empty())
        return;
    std::string message;
    for (const AttachmentFailure& failure : failures) {
        // The separator goes in front of every entry but the first, so two failures have one blank
        // line between them and none after the last.
        if (!message.empty())
            message += "\n\n";
        message += failure.name.empty()
            ? pf::format(
                localized("Could not add the picture on the pasteboard to the document:\n%s"), failure.reason)
            : pf::format(
                localized("Could not add \"%s\" to the document:\n%s"), failure.name, failure.reason);
    }
    pf::runAlertPanel(localized("Attachment Failed"), message, localized("OK"));
}

int attachmentTypeOf(const ZDAttachment& attachment)
{
    // The casts accept derived classes too, which therefore count as the kind they derive from.
    if (dynamic_cast<const ZDFileResident*>(&attachment))
        return ZDFileResident::attachmentType();
    if (dynamic_cast<const ZDFileLink*>(&attachment))
        return ZDFileLink::attachmentType();
    return ZDAttachment::attachmentType();
}

pf::Ref<ZDAttachment> makeAttachment(
    const pf::Class& kind, const std::string& path, int type, ZDAttachmentManager& manager)
{
    pf::Ref<ZDAttachment> made
        = kind.canInstantiate() ? pf::dynamicCast<ZDAttachment>(kind.instantiate()) : nullptr;
    if (!made) {
        pf::log("No attachment of class %s can be made", kind.name().c_str());
        return nullptr;
    }
    // The kinds check their arguments before they list anything, so a refusal leaves no trace.
    try {
        made->initWithPath(path, type, manager);
    } catch (const pf::Exception& exception) {
        pf::log("No attachment for %s: %s", path.c_str(), exception.reason().c_str());
        return nullptr;
    }
    return made;
}

} // namespace extras
