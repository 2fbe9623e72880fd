/*
 * Turns files and pictures into attachment graphics on a canvas view, whether chosen in an open
 * panel, dropped or pasted. Files go through graphicWithPath, which makes the attachment, its
 * graphic and its position; picture data goes through graphicForPicture, which keeps it as a
 * resident. Both need a ZCPCanvas with an attachment manager and make nothing without one. A drag
 * is judged on each update and again at the drop, where the graphics are made and handed to the
 * view in one import. Failures of single files are gathered along the way and shown in one alert
 * at the end.
 */
#include "ExtrasSupport.h"

#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentImport.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <algorithm>
#include <cmath>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <pf/OpenPanel.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>

namespace {

// Distance, in both directions, between graphics made in a row, so that one does not exactly cover
// the next.
constexpr float RunningStep = 9.0f;

// Null when the view shows another kind of canvas or the canvas has no manager; callers take that
// as nothing to make.
ZDAttachmentManager* managerOf(const ZCCanvasView& view)
{
    auto* canvas = dynamic_cast<ZCPCanvas*>(view.canvas());
    return canvas ? canvas->attachmentManager() : nullptr;
}

// The type the first response the source allows gives; 0 when none applies.
int typeForResponses(const std::vector<std::string>& responses, pf::DragOperation allowed)
{
    // The order of the responses is the order of preference. With link before copy, a source that
    // allows both gives a link, and one that allows just copying gives a resident.
    for (const std::string& response : responses) {
        if (response == ZCPCopyDragResponse && (allowed & pf::dragop::Copy))
            return ZDAttachmentResidentType;
        if (response == ZCPLinkDragResponse && (allowed & pf::dragop::Link))
            return ZDAttachmentLinkType;
    }
    return 0;
}

// The way back from typeForResponses: its 0 becomes None, which refuses the drag.
pf::DragOperation operationForType(int type)
{
    return type == ZDAttachmentResidentType ? pf::dragop::Copy
        : type == ZDAttachmentLinkType      ? pf::dragop::Link
                                            : pf::dragop::None;
}

// Judged by the extension in the name; the file itself is not opened, so a picture without a known
// extension counts as another file.
bool isImageFileName(const std::string& path)
{
    const std::vector<std::string>& types = pf::Image::imageFileTypes();
    return std::find(types.begin(), types.end(), pf::pathExtension(path)) != types.end();
}

// Takes an attachment that no graphic will show out of its manager again.
void withdraw(ZDAttachment& attachment)
{
    // The manager lets an attachment go when its client count falls back to zero. One that no
    // graphic took has had no client, so a reference is taken and given back to cause that fall.
    attachment.retainReference();
    attachment.releaseReference();
}

// A graphic for a new attachment; the attachment is withdrawn when no graphic can be made for it,
// and the reason added to the failures when they are collected.
pf::Ref<ZCPAttachmentGraphic> graphicFor(
    ZCCanvasView& view, ZDAttachment& attachment, std::vector<extras::AttachmentFailure>* failures)
{
    try {
        return ZCPAttachmentGraphic::graphicWithCanvas(view.canvas(), attachment);
    } catch (const pf::Exception& exception) {
        pf::log("No attachment graphic for %s: %s", attachment.attachmentName().c_str(),
            exception.reason().c_str());
        if (failures)
            failures->push_back({attachment.attachmentName(), exception.reason()});
        withdraw(attachment);
        return nullptr;
    }
}

// Puts the graphic's extended bounds' lower left corner (the view is flipped) at the location.
void place(ZCCanvasView& view, ZCGraphic& graphic, pf::Point location)
{
    const pf::Rect bounds = graphic.bounds();
    graphic.setCalcExtendedBound(true);
    const pf::Rect extended = graphic.extendedBounds();
    // Shifts the bounds by the distance between the extended corner and the target. With bounds at
    // (10, 10), extended bounds {8, 8, 44, 84} and location (100, 200), the origin becomes (100 -
    // 8 + 10, 200 - 92 + 10) = (102, 118); the extended bottom is then 116 + 84 = 200.
    pf::Point origin{location.x - extended.origin.x + bounds.origin.x,
        location.y - (extended.origin.y + extended.size.height) + bounds.origin.y};
    // Alignment comes last and may move the corner off the location: to the grid when it is on,
    // else down to whole coordinates, 102.7 to 102.
    origin = view.grid().isGridEnabled() ? view.gridAll(origin)
                                         : pf::Point{std::floor(origin.x), std::floor(origin.y)};
    graphic.startResize();
    graphic.setBounds({origin, bounds.size});
    graphic.finishResize();
}

// A resident copy of the picture on the pasteboard, shown by a new graphic; null after a log line
// and an alert that says why.
pf::Ref<ZCPAttachmentGraphic> graphicForPicture(ZCCanvasView& view, pf::Pasteboard& pasteboard)
{
    ZDAttachmentManager* manager = managerOf(view);
    if (!manager)
        return nullptr;
    // Needed just to name the picture in the alert; a pasteboard without file names leaves that
    // name empty.
    std::vector<std::string> names = filenamesOnPasteboard(pasteboard);
    std::vector<extras::AttachmentFailure> failures;
    pf::Ref<ZDFileResident> resident = pf::make<ZDFileResident>();
    pf::Ref<ZCPAttachmentGraphic> graphic;
    // graphicFor catches its own pf::Exception and records it, so the handler here reports a
    // failure to read the pasteboard and no failure is listed twice.
    try {
        resident->initWithPasteboard(pasteboard, ZDAttachmentResidentType, *manager);
        graphic = graphicFor(view, *resident, &failures);
    } catch (const pf::Exception& exception) {
        pf::log("No picture could be kept from the pasteboard: %s", exception.reason().c_str());
        failures.push_back(
            {names.empty() ? std::string() : pf::lastPathComponent(names.front()), exception.reason()});
    }
    extras::alertAttachmentFailures(failures);
    return graphic;
}

// A graphic for the file, placed at the location; null, with the location unchanged, when none can be
// made. A failure is logged, and added to the failures when they are collected.
pf::Ref<ZCPAttachmentGraphic> graphicWithPath(ZCCanvasView& view, const std::string& path, int type,
    pf::Point& location, std::vector<extras::AttachmentFailure>* failures)
{
    ZDAttachmentManager* manager = managerOf(view);
    if (!manager)
        return nullptr;
    pf::Ref<ZDAttachment> attachment;
    try {
        attachment = ZDAttachment::attachmentWithPath(path, type, *manager);
    } catch (const pf::Exception& exception) {
        pf::log("No attachment for %s: %s", path.c_str(), exception.reason().c_str());
        if (failures)
            failures->push_back({pf::lastPathComponent(path), exception.reason()});
        return nullptr;
    }
    if (!attachment)
        return nullptr;
    pf::Ref<ZCPAttachmentGraphic> graphic = graphicFor(view, *attachment, failures);
    if (!graphic)
        return nullptr;
    place(view, *graphic, location);
    // Moved on after a success, so a failed file leaves no gap: of three files starting at (100,
    // 100) with the second failing, the third is aimed at (109, 109).
    location.x += RunningStep;
    location.y += RunningStep;
    return graphic;
}

} // namespace

namespace ZCPAttachmentMethods {

void initializeAttachmentImport(ZCCanvasView& view)
{
    pf::Ref<ZCPFilePathImporter> files = ZCPFilePathImporter::dataImporterForCanvasView(view);
    pf::Ref<ZCPImagableImporter> images = ZCPImagableImporter::dataImporterForCanvasView(view);
    // The manager may not exist until the default importers are set up, and it is dereferenced
    // right after.
    if (!view.dataImportManager())
        view.initializeDefaultImportExportSetUp();
    ZGDataImportManager& manager = *view.dataImportManager();
    // Both importers go in ahead of the text importer, pictures first. With text at index 2,
    // pictures take 2, files take 3 and text moves to 4; with no text importer they go at the end.
    std::size_t index = manager.indexOfImporterWithClass(ZCTextImporter::classObject());
    if (index == pf::NotFound)
        index = manager.count();
    manager.insertImporter(images, index);
    manager.insertImporter(files, index + 1);
}

// For a caller placing files one by one: location moves on with each success, and a failure is
// logged without an alert.
pf::Ref<ZCPAttachmentGraphic> newAttachmentGraphicWithPath(
    ZCCanvasView& view, const std::string& path, int type, pf::Point& location)
{
    return graphicWithPath(view, path, type, location, nullptr);
}

void promptUserForAttachmentGraphicType(ZCCanvasView& view, int type)
{
    // The panel is shared, so its options are set before each run instead of being relied on from
    // an earlier use.
    pf::OpenPanel& panel = pf::OpenPanel::shared();
    panel.setAllowsMultipleSelection(true);
    panel.setCanChooseFiles(true);
    panel.setCanChooseDirectories(true);
    if (panel.runModalForTypes({}) != pf::SavePanel::OKButton || panel.filenames().empty())
        return;
    pf::Rect visible = view.visibleRect();
    // Starts at the middle of what is visible: a visible rectangle {0, 100, 400, 300} gives (200,
    // 250).
    pf::Point location{visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
    std::vector<pf::Ref<ZCGraphic>> made;
    std::vector<extras::AttachmentFailure> failures;
    // Loops over a copy, since the shared panel's own list could change while the attachments are
    // being made.
    for (const std::string& name : std::vector(panel.filenames()))
        if (pf::Ref<ZCPAttachmentGraphic> graphic = graphicWithPath(view, name, type, location, &failures))
            made.emplace_back(graphic);
    // Imported before the alert, so the files that did work are handed to the view even when
    // others failed.
    if (!made.empty())
        view.importGraphicsArray(made);
    extras::alertAttachmentFailures(failures);
}

void promptUserForAttachmentGraphicCopy(ZCCanvasView& view, pf::Object*)
{
    promptUserForAttachmentGraphicType(view, ZDAttachmentResidentType);
}

void promptUserForAttachmentGraphicLink(ZCCanvasView& view, pf::Object*)
{
    promptUserForAttachmentGraphicType(view, ZDAttachmentLinkType);
}

} // namespace ZCPAttachmentMethods

// File names.

PF_DEFINE_CLASS(ZCPFilePathImporter, ZCCanvasImporter);

pf::Ref<ZCPFilePathImporter> ZCPFilePathImporter::dataImporterForCanvasView(ZCCanvasView& view)
{
    pf::Ref<ZCPFilePathImporter> importer = pf::make<ZCPFilePathImporter>();
    importer->initForForCanvasView(view);
    return importer;
}

void ZCPFilePathImporter::initForForCanvasView(ZCCanvasView& view)
{
    initForCanvasView(view);
}

std::vector<std::string> ZCPFilePathImporter::dragImportTypes() const
{
    return {std::string(pf::FilenamesPboardType)};
}

// The common test for hovering and dropping. The drop asks again because the canvas may have
// closed since the last update.
pf::Pasteboard* ZCPFilePathImporter::acceptedPasteboard(pf::DraggingInfo& info) const
{
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    if (!canvasIsOpen() || !pasteboard || !pasteboard->hasType(pf::FilenamesPboardType))
        return nullptr;
    return pasteboard;
}

pf::DragOperation ZCPFilePathImporter::draggingUpdated(pf::DraggingInfo& info)
{
    pf::Pasteboard* pasteboard = acceptedPasteboard(info);
    if (!pasteboard)
        return pf::dragop::None;
    // While hovering, the pasteboard as a whole is judged once; the drop judges each file by its
    // own name.
    const std::vector<std::string>& responses
        = pf::canInitImageWithPasteboard(*pasteboard) ? m_imageFileDragResponse : m_otherFileDragResponse;
    return operationForType(typeForResponses(responses, info.draggingSourceOperationMask()));
}

void ZCPFilePathImporter::concludeDragOperation(pf::DraggingInfo& info)
{
    pf::Pasteboard* pasteboard = acceptedPasteboard(info);
    if (!pasteboard)
        return;
    // Keeps the view alive until the drop is over, including the alert at its end.
    pf::Ref<ZCCanvasView> keep(canvasView());
    ZCCanvasView* view = keep.get();
    pf::Point location = view->convertPoint(info.draggedImageLocation(), nullptr);
    std::vector<std::string> names = filenamesOnPasteboard(*pasteboard);
    std::vector<pf::Ref<ZCGraphic>> made;
    std::vector<extras::AttachmentFailure> failures;
    // Goes from the last name to the first. For a, b and c dropped at (50, 50), c is aimed at (50,
    // 50), b at (59, 59) and a at (68, 68), and the import receives them in that order.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        int type
            = typeForResponses(isImageFileName(*name) ? m_imageFileDragResponse : m_otherFileDragResponse,
                info.draggingSourceOperationMask());
        // A file with no applicable response ends the loop; graphics made before it are still
        // imported.
        if (type == 0)
            break;
        if (pf::Ref<ZCPAttachmentGraphic> graphic = graphicWithPath(*view, *name, type, location, &failures))
            made.emplace_back(graphic);
    }
    if (!made.empty())
        view->importGraphicsArray(made);
    extras::alertAttachmentFailures(failures);
}

// Pictures.

PF_DEFINE_CLASS(ZCPImagableImporter, ZCCanvasImporter);

pf::Ref<ZCPImagableImporter> ZCPImagableImporter::dataImporterForCanvasView(ZCCanvasView& view)
{
    return ZCCanvasImporter::dataImporterForCanvasView<ZCPImagableImporter>(view);
}

std::vector<std::string> ZCPImagableImporter::pasteImportTypes() const
{
    return pf::imagePasteboardTypes();
}

// A type outside pasteImportTypes is ignored. There is no drop point here, so the graphic is
// handed over without a call to place.
void ZCPImagableImporter::paste(pf::Object*, std::string_view type)
{
    std::vector<std::string> types = pasteImportTypes();
    if (!canvasIsOpen() || std::find(types.begin(), types.end(), type) == types.end())
        return;
    pf::Ref<ZCCanvasView> keep(canvasView());
    if (pf::Ref<ZCPAttachmentGraphic> graphic = graphicForPicture(*keep, pf::Pasteboard::general()))
        keep->importGraphic(graphic.get());
}

// The source must allow copying, because a picture taken from the pasteboard is kept as a resident
// and there is no file to link to.
pf::Pasteboard* ZCPImagableImporter::acceptedPasteboard(pf::DraggingInfo& info) const
{
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    if (!canvasIsOpen() || !(info.draggingSourceOperationMask() & pf::dragop::Copy) || !pasteboard
        || !pasteboard->availableTypeFromArray(dragImportTypes()))
        return nullptr;
    return pasteboard;
}

pf::DragOperation ZCPImagableImporter::draggingUpdated(pf::DraggingInfo& info)
{
    return acceptedPasteboard(info) ? pf::dragop::Copy : pf::dragop::None;
}

void ZCPImagableImporter::concludeDragOperation(pf::DraggingInfo& info)
{
    pf::Pasteboard* pasteboard = acceptedPasteboard(info);
    if (!pasteboard)
        return;
    pf::Ref<ZCCanvasView> keep(canvasView());
    ZCCanvasView* view = keep.get();
    pf::Ref<ZCPAttachmentGraphic> graphic = graphicForPicture(*view, *pasteboard);
    // The reason has been shown by graphicForPicture already, so there is nothing more to tell.
    if (!graphic)
        return;
    // Positioned before the import, so the view receives the graphic where it was dropped.
    place(*view, *graphic, view->convertPoint(info.draggedImageLocation(), nullptr));
    view->importGraphicsArray({graphic});
}
