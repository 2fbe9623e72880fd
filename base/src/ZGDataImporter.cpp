/*
 * Supplies the default answers of an importer: it lists no types, declines drags and ignores a
 * typed paste. The paste tests and the untyped paste are built on pasteImportTypes, so that list
 * decides what is taken from the general pasteboard.
 */
#include <ZeltBase/ZGDataImporter.h>
#include <algorithm>
#include <optional>
#include <pf/Class.h>
#include <pf/Pasteboard.h>

PF_DEFINE_CLASS(ZGDataImporter, pf::Object);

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
    return pf::Pasteboard::general().availableTypeFromArray(pasteImportTypes()).has_value();
}

// Both conditions are needed: the importer must list the type and the pasteboard must hold it at
// this moment.
bool ZGDataImporter::canPastePBType(std::string_view type) const
{
    std::vector<std::string> importable = pasteImportTypes();
    return std::ranges::find(importable, type) != importable.end() && pf::Pasteboard::general().hasType(type);
}

void ZGDataImporter::paste(pf::Object* sender)
{
    // The importer's order decides, not the pasteboard's.
    if (std::optional<std::string> type
        = pf::Pasteboard::general().availableTypeFromArray(pasteImportTypes()))
        paste(sender, *type);
}

void ZGDataImporter::paste(pf::Object*, std::string_view)
{
}

pf::DragOperation ZGDataImporter::draggingEntered(pf::DraggingInfo& info)
{
    // Entering gives the same answer as updating, so one decision serves both.
    return draggingUpdated(info);
}

pf::DragOperation ZGDataImporter::draggingUpdated(pf::DraggingInfo&)
{
    // None makes the manager pass on to its next importer.
    return pf::dragop::None;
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
