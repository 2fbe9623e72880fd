#include <ZeltBase/ZGDataImporter.h>
#include <algorithm>
#include <pf/Class.h>

namespace {
ZGDataImporter::PasteboardTypes& installedPasteboardTypes()
{
    static ZGDataImporter::PasteboardTypes types;
    return types;
}
} // namespace

pf::Class& ZGDataImporter::classObject()
{
    static pf::Class& defined
        = pf::Class::define<ZGDataImporter>("ZGDataImporter", pf::Object::classObject());
    return defined;
}

const pf::Class& ZGDataImporter::objectClass() const
{
    return classObject();
}

std::vector<std::string> ZGDataImporter::pasteImportTypes() const
{
    return {};
}

std::vector<std::string> ZGDataImporter::dragImportTypes() const
{
    return {};
}

bool ZGDataImporter::canPaste() const
{
    std::vector<std::string> offered = generalPasteboardTypes();
    return std::ranges::any_of(pasteImportTypes(),
        [&](const std::string& type) { return std::ranges::find(offered, type) != offered.end(); });
}

bool ZGDataImporter::canPastePBType(std::string_view type) const
{
    std::vector<std::string> offered = generalPasteboardTypes();
    std::vector<std::string> importable = pasteImportTypes();
    return std::ranges::find(offered, type) != offered.end()
        && std::ranges::find(importable, type) != importable.end();
}

void ZGDataImporter::paste(pf::Object* sender)
{
    std::vector<std::string> offered = generalPasteboardTypes();
    for (const std::string& type : pasteImportTypes()) {
        if (std::ranges::find(offered, type) != offered.end()) {
            paste(sender, type);
            return;
        }
    }
}

void ZGDataImporter::paste(pf::Object*, std::string_view)
{
}

ZGDragOperation ZGDataImporter::draggingEntered(pf::DraggingInfo& info)
{
    return draggingUpdated(info);
}

ZGDragOperation ZGDataImporter::draggingUpdated(pf::DraggingInfo&)
{
    return ZGDragOperationNone;
}

void ZGDataImporter::draggingExited(pf::DraggingInfo&)
{
}

bool ZGDataImporter::prepareForDragOperation(pf::DraggingInfo&)
{
    return true;
}

bool ZGDataImporter::performDragOperation(pf::DraggingInfo&)
{
    return true;
}

void ZGDataImporter::concludeDragOperation(pf::DraggingInfo&)
{
}

void ZGDataImporter::setGeneralPasteboardTypes(PasteboardTypes types)
{
    installedPasteboardTypes() = std::move(types);
}

std::vector<std::string> ZGDataImporter::generalPasteboardTypes()
{
    const auto& types = installedPasteboardTypes();
    return types ? types() : std::vector<std::string>{};
}
