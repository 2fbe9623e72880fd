/*
 * Moves graphics between a canvas view and the pasteboard. Copying archives the selection as
 * strings-file text under selectionArray and declares the export types with a shared manager as
 * owner, which draws PostScript or TIFF from that text on request. Reading rebuilds graphics from
 * archives, wakes them so that their references resolve, and importing puts them in the canvas and
 * selects them. The change count, the paste counter and two remembered graphics are shared by
 * copy, cut and paste and decide the offset of a paste. Paste and drag calls go through the import
 * manager, so initializeDefaultImportExportSetUp must run before them.
 */
#include "EditorSupport.h"

#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltBase/ZGTransferArchive.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCImporters.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCPrintView.h>
#include <ZeltDraw/ZCVertex.h>
#include <cmath>
#include <cstdio>
#include <pf/Array.h>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <pf/PrintOperation.h>
#include <pf/PropertyList.h>
#include <pf/Services.h>
#include <pf/String.h>
#include <pf/TextPasteboard.h>
#include <unordered_map>
#include <unordered_set>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

// A line copied with a group may be attached to a graphic anywhere inside it.
void tagWithComponents(ZGObjectIdentifier& identifier, ZCGraphic& g)
{
    // Only a graphic with a positive id is tagged. Its components are visited either way, however
    // deeply groups are nested.
    if (g.uniqueID() > 0)
        identifier.tagObject(g, g.uniqueID());
    if (const std::vector<pf::Ref<ZCGraphic>>* components = g.groupComponents())
        for (const pf::Ref<ZCGraphic>& component : *components)
            tagWithComponents(identifier, *component);
}

// Drops, pass after pass from the back, the graphics the test picks that are not valid.
template <class Pick> void dropInvalid(Graphics& graphics, Pick pick)
{
    // Deleting one graphic can make another invalid, so the passes repeat until one of them
    // removes nothing. A graphic the test does not pick stays, valid or not.
    for (bool removed = true; removed;) {
        removed = false;
        // Going down from the end, an erase shifts only entries already visited: with three
        // entries, erasing index 1 moves index 2 to 1, and the next one looked at is index 0.
        for (std::size_t i = graphics.size(); i-- > 0;) {
            ZCGraphic& g = *graphics[i];
            if (pick(g) && !g.isValid()) {
                g.deleteGraphic();
                graphics.erase(graphics.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
}

// Rebuilds archived graphics on the canvas: last archived first, references resolved among them,
// fresh identifiers, invalid vertices and then invalid graphics dropped. Anything the archives do
// not hold as expected leaves nothing.
Graphics graphicsFromArchives(const std::vector<pf::Ref<pf::Dictionary>>& archives, ZCCanvas& canvas)
{
    Graphics result;
    result.reserve(archives.size());
    try {
        pf::Ref<ZGObjectIdentifier> identifier = ZGObjectIdentifier::objectIdentifier();
        for (const pf::Ref<pf::Dictionary>& archive : archives) {
            // An archive whose class is not found is skipped on its own; the others are still
            // rebuilt.
            const pf::Class* cls = ZCGraphic::classForDictionary(*archive);
            if (!cls)
                continue;
            pf::Ref<ZCGraphic> g = ZCGraphic::graphicOfClass(*cls, nullptr, true, *archive);
            g->setCanvas(&canvas);
            tagWithComponents(*identifier, *g);
            result.push_back(std::move(g));
        }
        std::reverse(result.begin(), result.end());
        // The wake waits until every graphic is built and tagged, because one archive may refer to
        // another that comes later.
        canvas.wakeGraphics(&result, *identifier);
        // The archived ids may still be in use by the sources. They are replaced only after the
        // wake, which needs the old ids to match references.
        for (const pf::Ref<ZCGraphic>& g : result)
            g->reassignUniqueID();
    } catch (const pf::Exception&) {
        // The graphics built so far may already refer to each other, so they are deleted and not
        // just released.
        for (const pf::Ref<ZCGraphic>& g : result)
            g->deleteGraphic();
        return {};
    }
    // Vertices go first, so that the second call judges the other graphics by the vertices that
    // are really left.
    dropInvalid(result, [](const ZCGraphic& g) { return dynamic_cast<const ZCVertex*>(&g) != nullptr; });
    dropInvalid(result, [](const ZCGraphic&) { return true; });
    // A line end copied without its line arrives as a free vertex: nothing would keep it on the
    // graphic it was attached to, so it lets go.
    for (const pf::Ref<ZCGraphic>& g : result)
        if (auto* vertex = dynamic_cast<ZCVertex*>(g.get()); vertex && !vertex->line() && vertex->graphic())
            vertex->detach();
    return result;
}

// With the grid on, the grid decides the point. Otherwise each coordinate is rounded down to a
// whole number, so 10.7 becomes 10 and -0.5 becomes -1.
pf::Point snapped(const ZCCanvasView& view, pf::Point origin)
{
    if (view.grid().isGridEnabled())
        return view.gridAll(origin);
    return {std::floor(origin.x), std::floor(origin.y)};
}

} // namespace

// Gives no value when the text does not parse, selectionArray is missing or not an array, or an
// entry is not a dictionary. An empty array is a valid result with no archives, so callers must
// tell the two apart if it matters to them.
std::optional<std::vector<pf::Ref<pf::Dictionary>>> ZCReadNativeArchives(std::string_view text)
{
    pf::Ref<pf::MutableDictionary> plist;
    try {
        plist = pf::dictionaryFromStringsFileText(text);
    } catch (const pf::Exception&) {
        return std::nullopt;
    }
    if (!plist)
        return std::nullopt;
    auto* array = dynamic_cast<pf::Array*>(plist->objectForKey("selectionArray"));
    if (!array)
        return std::nullopt;
    std::vector<pf::Ref<pf::Dictionary>> archives;
    for (const pf::Ref<pf::Object>& o : *array) {
        auto* archive = dynamic_cast<pf::Dictionary*>(o.get());
        if (!archive)
            return std::nullopt;
        archives.emplace_back(archive);
    }
    return archives;
}

// Copying.

pf::Ref<pf::MutableDictionary> ZCCanvasView::dictionaryForCopy() const
{
    if (m_slist.empty())
        return nullptr;
    Graphics copied;
    std::unordered_set<const ZCGraphic*> seen;
    std::unordered_set<const ZCGraphic*> selectedLines;
    // The selected lines are gathered before the main loop because a vertex can precede its line
    // in the selection.
    for (const pf::Ref<ZCGraphic>& g : m_slist)
        if (dynamic_cast<ZCLineGraphic*>(g.get()))
            selectedLines.insert(g.get());
    for (const pf::Ref<ZCGraphic>& g : m_slist) {
        // A vertex selected along with its line is left to that line, which adds its own corners
        // when asked for its copy.
        if (auto* vertex = dynamic_cast<ZCVertex*>(g.get());
            vertex && selectedLines.contains(vertex->ownerLine()))
            continue;
        // What startCopyWithArray adds, found in constant time: the graphic and a line's corners.
        Graphics added;
        g->startCopyWithArray(added);
        // Two selected graphics can add the same one. The first to do so fixes its place in the
        // archive order, and later ones are ignored.
        for (pf::Ref<ZCGraphic>& a : added)
            if (seen.insert(a.get()).second)
                copied.push_back(std::move(a));
    }
    if (copied.empty())
        return nullptr;
    // A copy may be pasted after its sources are gone: the archives carry what they cannot do without.
    ZGTransferArchive forTransfer;
    // The transfer object above works by being alive, so it has to stay in scope until the last
    // archiveDictionary call has returned.
    pf::Ref<pf::MutableArray> archives = pf::MutableArray::make();
    for (const pf::Ref<ZCGraphic>& g : copied)
        archives->addObject(g->archiveDictionary());
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::make();
    d->setObject(archives, "selectionArray");
    return d;
}

bool ZCCanvasView::writeSelectionToPasteboard(pf::Pasteboard& pasteboard)
{
    if (m_pboardExportTypes.empty() || m_slist.empty())
        return false;
    // The dictionary is built before any type is declared, so a selection that yields nothing to
    // archive leaves the pasteboard contents as they were.
    pf::Ref<pf::MutableDictionary> d = dictionaryForCopy();
    if (!d)
        return false;
    pasteboard.declareTypes(m_pboardExportTypes, &ZCPBManager::instance());
    // Only the native text is stored here. The other declared types are promises, kept by
    // pasteboardProvideDataForType when somebody asks for them.
    return pasteboard.setString(pf::stringsFileText(*d), ZCanvasPboardType);
}

void ZCCanvasView::copy(pf::Object*)
{
    pf::Pasteboard& pasteboard = pf::Pasteboard::general();
    if (!writeSelectionToPasteboard(pasteboard))
        return;
    // Read after the write, since declaring types changes the count. A paste that finds this same
    // count with the counter at 1 is moved one grid step, so it does not cover its source.
    m_lastPastedChangeCount = pasteboard.changeCount();
    m_consecutivePastes = 1;
    // Reading reverses the archive order, so the last selected graphic normally corresponds to the
    // front entry of a pasted array, whose position is compared with it.
    m_originalPaste = m_slist.back().get();
    ZCPBManager::instance().setCopiedFromScaledView(isRotatedOrScaledFromBase());
}

// Deletes only what was copied: a copy that wrote nothing deletes nothing.
void ZCCanvasView::cut(pf::Object* sender)
{
    emptyActionLists();
    // A copy of the selection is walked, so the loop holds even if willDelete alters the
    // selection. Graphics that refuse deletion are not activated.
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
        if (g->willDelete())
            activateGraphic(g.get());
    // The query comes before the copy, so a refused cut does not touch the pasteboard either.
    if (!queryForInvalidDeletes())
        return;
    int before = pf::Pasteboard::general().changeCount();
    copy(sender);
    // A copy that returned early left the change count where it was, and then the selection must
    // stay.
    if (pf::Pasteboard::general().changeCount() == before || m_consecutivePastes != 1)
        return;
    doDelete(true);
    // The sources are gone, so nothing would be covered: a counter of 0 makes the next paste land
    // at the archived position, without an offset.
    m_consecutivePastes = 0;
}

void ZCCanvasView::paste(pf::Object* sender)
{
    // Pasting needs this view to be first responder, which canPaste does not check. A caller that
    // relies on canPaste alone may therefore see paste do nothing.
    pf::Window* w = window();
    if (!w || w->firstResponder() != this || !m_dataImportManager || !m_dataImportManager->canPaste())
        return;
    m_dataImportManager->paste(sender);
}

bool ZCCanvasView::canCopy() const
{
    return !m_pboardExportTypes.empty() && !m_slist.empty();
}

bool ZCCanvasView::canPaste() const
{
    // A locked canvas takes no paste, and a palette takes one only while it is editable. What the
    // pasteboard holds is left to the import manager.
    ZCCanvas* c = canvas();
    if (!c || c->isLocked() || (c->isPalette() && !isPaletteEditable()) || !m_dataImportManager)
        return false;
    return m_dataImportManager->canPaste();
}

// Reading and placing.

std::vector<pf::Ref<ZCGraphic>> ZCCanvasView::graphicsArrayFromDictionary(
    const pf::Dictionary& d, ZCCanvas& canvas)
{
    auto* array = dynamic_cast<pf::Array*>(d.objectForKey("selectionArray"));
    if (!array)
        return {};
    std::vector<pf::Ref<pf::Dictionary>> archives;
    // A single entry of the wrong type voids the whole array, so the caller gets an empty result
    // and not part of a selection.
    for (const pf::Ref<pf::Object>& o : *array) {
        auto* archive = dynamic_cast<pf::Dictionary*>(o.get());
        if (!archive)
            return {};
        archives.emplace_back(archive);
    }
    return graphicsFromArchives(archives, canvas);
}

void ZCCanvasView::pasteGraphicsArray(const std::vector<pf::Ref<ZCGraphic>>& pasted)
{
    ZCCanvas* c = canvas();
    if (pasted.empty() || !c)
        return;
    // Preprocessing works on a copy because it may change the array, even empty it, while the
    // caller's stays as it is.
    Graphics graphics = pasted;
    preprocessPastedGraphics(graphics);
    if (graphics.empty())
        return;

    // The pasted graphics move as one inside a group that never enters the canvas, is never
    // registered and keeps nothing alive once it is gone.
    const pf::Class* groupClass = canvasViewData().defaultsTable().getDefaultValueForKey(ZCRole::Group);
    pf::Ref<ZCGraphic> group = groupClass ? ZCGraphic::graphicOfClass(*groupClass, c, false, nilDictionary())
                                          : pf::Ref<ZCGraphic>(ZCGraphic::graphicWithCanvas<ZCGroup>(c));
    // Making the group may have registered it with the canvas. It is removed so that no id leads
    // to it after it is released.
    c->objectIdentifier().removeObject(*group);
    auto* temporary = dynamic_cast<ZCGroup*>(group.get());
    if (temporary)
        temporary->setList(graphics);

    int changeCount = pf::Pasteboard::general().changeCount();
    std::optional<pf::Point> offset;
    // New pasteboard contents, or a counter put back to 0 by a cut or a removed graphic, start a
    // new series: no offset, and the front graphic is remembered as the original.
    if (changeCount != m_lastPastedChangeCount || m_consecutivePastes == 0) {
        m_consecutivePastes = 0;
        m_lastPastedChangeCount = changeCount;
        // From here on the series is measured on the front graphic alone; the others follow it by
        // the same offset.
        m_originalPaste = graphics.front().get();
    } else if (m_consecutivePastes == 1 || !m_originalPaste || !m_secondPaste) {
        // Also the way out when a remembered graphic is no longer there: without both positions no
        // distance can be repeated, so the paste moves one grid step right and one along y.
        float step = gridSpacing();
        offset = pf::Point{step, step};
        m_secondPaste = graphics.front().get();
    } else {
        // Repeats the distance between the last two pastes, including any move the user made. With
        // the original at x 100, the second dragged to 130 and the new one arriving at 100, the
        // offset is 30 + 30 = 60 and it lands at 160. The next paste compares 130 and 160, so it
        // moves by 30 + 60 = 90 and lands at 190.
        pf::Rect o = m_originalPaste->bounds();
        pf::Rect s = m_secondPaste->bounds();
        pf::Rect n = graphics.front()->bounds();
        offset = pf::Point{(s.origin.x - o.origin.x) + (s.origin.x - n.origin.x),
            (s.origin.y - o.origin.y) + (s.origin.y - n.origin.y)};
        m_originalPaste = m_secondPaste.get();
        m_secondPaste = graphics.front().get();
    }
    if (temporary) {
        if (offset)
            temporary->moveBy(*offset);
        temporary->fitInView();
        // The owner must be cleared before the import: addGraphicToSelection climbs to the
        // outermost owner and would otherwise select the temporary group. Emptying the list then
        // lets the group go without its members.
        for (const pf::Ref<ZCGraphic>& g : graphics)
            g->setOwnerGroup(nullptr);
        temporary->setList({});
    } else if (offset) {
        for (const pf::Ref<ZCGraphic>& g : graphics)
            g->moveBy(*offset);
    }
    group = nullptr;
    importGraphicsArray(graphics);
    // Counted last, so the branches above see the number of earlier steps: 0 becomes 1 and the
    // next paste takes a grid step, 1 becomes 2 and the one after repeats the distance.
    ++m_consecutivePastes;
}

void ZCCanvasView::importGraphic(ZCGraphic* graphic)
{
    if (!graphic)
        return;
    // Centres the graphic in the visible area. With the area starting at 100 and 400 wide, a
    // graphic 50 wide starts at 100 + 350 / 2 = 275; one 500 wide starts at 50 and sticks out
    // equally on both sides.
    pf::Rect visible = visibleRect();
    pf::Rect b = graphic->bounds();
    pf::Point origin{visible.origin.x + (visible.size.width - b.size.width) * 0.5f,
        visible.origin.y + (visible.size.height - b.size.height) * 0.5f};
    b.origin = snapped(*this, origin);
    graphic->setBounds(b);
    importGraphicsArray({pf::Ref<ZCGraphic>(graphic)});
}

void ZCCanvasView::importGraphicsArray(const std::vector<pf::Ref<ZCGraphic>>& graphics)
{
    ZCCanvas* c = canvas();
    if (!c || graphics.empty())
        return;
    pf::Window* w = window();
    {
        // Flushing stays off for the block, so the window shows the finished import at once; the
        // flush after the block makes up for it.
        ZCFlushDisabled flushing(w);
        if (c->isPalette() && !isPaletteEditable())
            setPaletteEditable(true);
        // Here references are resolved through the canvas's own identifier, so the graphics can
        // also find what is already on the canvas.
        c->wakeGraphics(&graphics, c->objectIdentifier());
        clearSelection();
        ZCGraphicEdit edit(this, graphics);
        // Each addition would put its graphic at the front: they enter there in one move, which
        // the additions then find done, and join the selection back to front, each at its end.
        ZCGraphicsList& list = c->graphicsList();
        std::vector<pf::Ref<ZCGraphic>> entering;
        entering.reserve(graphics.size());
        std::unordered_set<const ZCGraphic*> seen;
        // Graphics of another canvas, those already listed and repeats are left out. The reversed
        // walk gives the order that single additions would: A, B, C added at the front one by one
        // end as C, B, A.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->canvas() == c && !list.containsObject(**g) && seen.insert(g->get()).second)
                entering.push_back(*g);
        list.insertObjects(entering, 0);
        for (const pf::Ref<ZCGraphic>& g : graphics)
            edit.add(*g);
        // Maps each graphic to its index so that insertByLayer need not search the list for every
        // comparison. It holds true only while the list does not change.
        std::unordered_map<const ZCGraphic*, std::size_t> layers;
        layers.reserve(list.count());
        for (std::size_t i = 0; i < list.count(); ++i)
            layers.emplace(list.array()[i].get(), i);
        m_layers = &layers;
        ZCScopeExit forget([&] { m_layers = nullptr; });
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            addGraphicToSelection(**g);
        // The map is dropped before the edit ends and the mode changes, since either may alter the
        // list. The scope guard covers the case where adding to the selection throws.
        forget.run();
        edit.end();
        setGraphicsMode(ZCMode::Arrow);
    }
    if (w)
        w->flushWindowIfNeeded();
}

// Drops and the drop frame.

void ZCCanvasView::drawDropHighlight(ZCGraphic* graphic)
{
    if (!graphic || !window())
        return;
    // Negative insets enlarge the rectangle: a graphic of 100 by 40 gets a frame of 110 by 50. The
    // 5 wide stroke reaches 2.5 beyond that, which the 3 used for invalidation below covers.
    pf::Rect r = pf::insetRect(graphic->extendedBounds(), -5, -5);
    lockFocus();
    pf::ps::setgray(pf::gray::LightGray);
    pf::ps::setlinewidth(5);
    pf::ps::rectstroke(r);
    unlockFocus();
    // The stroke lies half outside the rectangle; the whole of it goes at the next display pass.
    invalidateRect(pf::insetRect(r, -3, -3));
    window()->flushWindow();
}

void ZCCanvasView::clearDropHighlight()
{
    // Displayed at once: a pass left for later would also wipe the frame drawn next.
    drawInvalid();
    if (pf::Window* w = window())
        w->displayIfNeeded();
}

pf::DragOperation ZCCanvasView::draggingEntered(pf::DraggingInfo& info)
{
    // Without an import manager a drag is refused here, and the later drag calls answer no or do
    // nothing.
    return m_dataImportManager ? m_dataImportManager->draggingEntered(info) : pf::dragop::None;
}

std::optional<pf::DragOperation> ZCCanvasView::draggingUpdated(pf::DraggingInfo& info)
{
    return m_dataImportManager ? m_dataImportManager->draggingUpdated(info) : pf::dragop::None;
}

void ZCCanvasView::draggingExited(pf::DraggingInfo& info)
{
    if (m_dataImportManager)
        m_dataImportManager->draggingExited(info);
}

bool ZCCanvasView::prepareForDragOperation(pf::DraggingInfo& info)
{
    return m_dataImportManager && m_dataImportManager->prepareForDragOperation(info);
}

bool ZCCanvasView::performDragOperation(pf::DraggingInfo& info)
{
    return m_dataImportManager && m_dataImportManager->performDragOperation(info);
}

void ZCCanvasView::concludeDragOperation(pf::DraggingInfo& info)
{
    if (m_dataImportManager)
        m_dataImportManager->concludeDragOperation(info);
}

// Set-up and services.

void ZCCanvasView::initializeDefaultImportExportSetUp()
{
    // A second call would add every export type again, because addPBoardExportType does not look
    // for repeats.
    if (m_dataImportManager)
        return;
    m_dataImportManager = ZGDataImportManager::dataImportManagerWithDragDestination(this);
    // The index is the importer's place in the manager's list: native graphics stand before text,
    // and text before colours.
    m_dataImportManager->insertImporter(
        ZCCanvasImporter::dataImporterForCanvasView<ZCNativeImporter>(*this), 0);
    m_dataImportManager->insertImporter(
        ZCCanvasImporter::dataImporterForCanvasView<ZCTextImporter>(*this), 1);
    m_dataImportManager->insertImporter(
        ZCCanvasImporter::dataImporterForCanvasView<ZCColorImporter>(*this), 2);
    addPBoardExportType(ZCanvasPboardType);
    addPBoardExportType(pf::PostScriptPboardType);
    addPBoardExportType(pf::TIFFPboardType);
}

void ZCCanvasView::addPBoardExportType(std::string_view type)
{
    if (!type.empty())
        m_pboardExportTypes.emplace_back(type);
}

void ZCCanvasView::removePBoardExport(std::string_view type)
{
    // Removes every equal entry, so a type added twice is gone after one call. Once the list is
    // empty, canCopy answers no.
    std::erase(m_pboardExportTypes, std::string(type));
}

std::vector<std::string> ZCCanvasView::pboardImportTypes() const
{
    return m_dataImportManager ? m_dataImportManager->pasteImportTypes() : std::vector<std::string>{};
}

void ZCCanvasView::registerForServicesMenu()
{
    // Registration happens once per process, with the types of the first view that calls. Types
    // added afterwards are not registered, so the set-up has to come first.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    pf::services::registerSendTypes(m_pboardExportTypes, pboardImportTypes());
}

pf::Object* ZCCanvasView::validRequestorForSendType(std::string_view sendType, std::string_view returnType)
{
    // An empty type means that nothing is sent or nothing is wanted back, and that half of the
    // request passes. Sending also needs a selection; if either half fails, the base class
    // answers.
    auto contains = [](const std::vector<std::string>& list, std::string_view t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    bool sendOK = sendType.empty() || (contains(m_pboardExportTypes, sendType) && !m_slist.empty());
    bool returnOK = returnType.empty() || contains(pboardImportTypes(), returnType);
    if (sendOK && returnOK)
        return this;
    return pf::ServicesRequestor::validRequestorForSendType(sendType, returnType);
}

bool ZCCanvasView::writeSelectionToPasteboard(
    pf::Pasteboard& pasteboard, const std::vector<std::string>& types)
{
    // One known type among those asked for is enough. The write then declares all export types,
    // not just the requested ones.
    for (const std::string& t : types)
        if (std::find(m_pboardExportTypes.begin(), m_pboardExportTypes.end(), t) != m_pboardExportTypes.end())
            return writeSelectionToPasteboard(pasteboard);
    return false;
}

// The pasteboard manager.

PF_DEFINE_CLASS(ZCPBManager, ZGObject);

ZCPBManager& ZCPBManager::instance()
{
    // The static reference keeps the manager for the rest of the process, so it can still answer
    // for types declared long ago.
    static pf::Ref<ZCPBManager> shared = pf::make<ZCPBManager>();
    return *shared;
}

void ZCPBManager::pasteboardProvideDataForType(pf::Pasteboard& pasteboard, std::string_view type)
{
    Picture kind;
    if (type == pf::PostScriptPboardType)
        kind = Picture::EPS;
    else if (type == pf::TIFFPboardType)
        kind = Picture::TIFF;
    else
        return;
    // The source is the text on the pasteboard, not the current selection, so the picture shows
    // what was copied even if the canvas has changed since.
    std::optional<std::string> native = pasteboard.stringForType(ZCanvasPboardType);
    if (!native)
        return;
    Graphics graphics = loadGraphicsFromData(*native);
    if (graphics.empty())
        return;
    static const pf::Selector sizeToFitVertically("sizeToFitVertically");
    // Text heights are settled before imaging, because the copy view measures the graphics to size
    // the picture.
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCTextThing* t = ZCGraphicText(*g))
            t->sizeToFitVertically();
        else if (g->respondsTo(sizeToFitVertically))
            g->perform(sizeToFitVertically);
    // Without data, as after a failed EPS, nothing is set for the type.
    if (pf::Ref<pf::Data> data = dataFromGraphics(graphics, kind))
        pasteboard.setData(*data, type);
}

// The graphics are rebuilt on a canvas of their own, so that their references resolve among them.
std::vector<pf::Ref<ZCGraphic>> ZCPBManager::loadGraphicsFromData(std::string_view data)
{
    std::optional<std::vector<pf::Ref<pf::Dictionary>>> archives = ZCReadNativeArchives(data);
    if (!archives)
        return {};
    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
    Graphics graphics = graphicsFromArchives(*archives, *canvas);
    for (const pf::Ref<ZCGraphic>& g : graphics)
        canvas->insertGraphic(*g, canvas->graphicsList().count());
    // The graphics were only given the address of this canvas, so the manager holds it until
    // dataFromGraphics has drawn them.
    m_scratch = canvas;
    return graphics;
}

pf::Ref<pf::Data> ZCPBManager::dataFromGraphics(std::vector<pf::Ref<ZCGraphic>> graphics, Picture kind)
{
    // The array was passed by value, so the delegate can change it without touching the caller's.
    // It runs before the view is sized so that its changes count.
    if (auto* delegate = dynamic_cast<ZCPBManagerDelegate*>(m_delegate.get()))
        delegate->preprocessGraphicsForImaging(graphics);
    pf::Ref<ZCCopyView> view = pf::make<ZCCopyView>();
    view->setGraphics(graphics);
    view->sizeToFit();
    pf::Rect r = view->bounds();
    pf::Ref<pf::Data> result;
    if (kind == Picture::EPS) {
        try {
            result = pf::dataWithEPSInsideRect(*view, r);
        } catch (const pf::Exception& e) {
            // A failed EPS is reported by name and leaves the result null; the code below still
            // runs and lets the scratch canvas go.
            std::printf("The Error String is: %s\n", e.name().c_str());
            std::fflush(stdout);
        }
    } else {
        // Partial pixels are rounded up so that no edge is cut off, and each side is at least 1,
        // so that an empty extent still gives a bitmap.
        int wide = static_cast<int>(std::ceil(r.size.width));
        int high = static_cast<int>(std::ceil(r.size.height));
        pf::Ref<pf::BitmapImageRep> bitmap
            = pf::BitmapImageRep::make(std::max(wide, 1), std::max(high, 1), true);
        pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
        {
            pf::GraphicsContext::Focus focus(*context);
            pf::ps::setgray(pf::gray::White);
            // For ClearTIFF the background is filled with alpha 0. Alpha goes back to 1 before the
            // view draws, or the graphics would be affected too.
            if (kind == Picture::ClearTIFF)
                pf::ps::setalpha(0);
            pf::ps::rectfill({{0, 0}, {r.size.width, r.size.height}});
            pf::ps::setalpha(1);
            pf::ps::setgray(pf::gray::White);
            view->displayRectIgnoringOpacity(r, *context);
        }
        result = bitmap->TIFFRepresentation();
    }
    m_scratch = nullptr;
    return result;
}

// The copy view.

PF_DEFINE_CLASS(ZCCopyView, pf::View);

void ZCCopyView::sizeToFit()
{
    if (!m_graphics || m_graphics->empty())
        return;
    // The union starts from a real graphic, so no placeholder rectangle can stretch it.
    pf::Rect u = (*m_graphics)[0]->rotatedDrawBounds();
    for (const pf::Ref<ZCGraphic>& g : *m_graphics)
        u = pf::unionRect(u, g->rotatedDrawBounds());
    setFrameSize({std::ceil(u.size.width), std::ceil(u.size.height)});
    // Graphics draw at their canvas positions. Moving the bounds origin to the corner of the union
    // brings them into view: one at 300, 200 then appears at the view's corner.
    setBoundsOrigin(u.origin);
}

void ZCCopyView::drawRect(const pf::Rect&)
{
    if (!m_graphics)
        return;
    // The whole bounds are passed and not the requested part, so the graphics are always asked to
    // draw in full.
    pf::Rect b = bounds();
    for (auto it = m_graphics->rbegin(); it != m_graphics->rend(); ++it)
        (*it)->draw(b);
}
