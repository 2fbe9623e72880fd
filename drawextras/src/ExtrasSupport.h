#pragma once

#include <ZeltFolio/ZDAttachment.h>
#include <pf/Bundle.h>
#include <string>
#include <string_view>
#include <vector>

namespace extras {

using pf::localized;

// The attachment type the attachment's class reports: resident copies 1, links 2, others 0.
int attachmentTypeOf(const ZDAttachment&);

// A file that could not be added to a document, and why.
struct AttachmentFailure {
    std::string name;
    std::string reason;
};

// Tells the person, in one alert, which files could not be added to the document and why; nothing
// when there are none. An empty name stands for a picture taken from a pasteboard.
void alertAttachmentFailures(const std::vector<AttachmentFailure>&);

// A new attachment of the class for the path, listed in the manager; null, after a log line, when the
// class refuses the path.
pf::Ref<ZDAttachment> makeAttachment(
    const pf::Class&, const std::string& path, int type, ZDAttachmentManager&);

} // namespace extras
