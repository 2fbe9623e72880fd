#include "DiagramDocument.h"

#include "HostMenus.h"

#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltBase/ZGInstance.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentImport.h>
#include <ZeltDrawPanels/Registration.h>
#include <ZeltFolio/Registration.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <ZeltShell/Registration.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
#include <pf/Bundle.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/DocumentEdited.h>
#include <pf/Event.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/NotificationCenter.h>
#include <pf/PrintInfo.h>
#include <pf/ScrollView.h>
#include <pf/String.h>

namespace {
constexpr std::string_view CanvasKey = "Canvas";
// The window's view's display data, kept beside the canvas.
constexpr std::string_view CanvasViewKey = "CanvasView";

// Where the windows of documents being reverted were, by path: the document read again shows in
// the window's place and size, not as a new window.
std::map<std::string, pf::Rect>& revertedFrames()
{
    static std::map<std::string, pf::Rect> frames;
    return frames;
}
} // namespace

void registerHostClasses()
{
    static const bool registered = [] {
        registerZeltShellClasses();
        registerZeltFolioClasses();
        registerZeltDrawPanelsClasses();
        registerZeltArrangeClasses();
        ZDDocument::registerDocumentClass<DiagramDocument>();
        HostController::classObject();
        return true;
    }();
    (void)registered;
}

pf::Ref<DiagramView> DiagramView::make(const pf::Rect& frame, ZCCanvas& canvas, pf::Dictionary* archive)
{
    pf::Ref<DiagramView> view = pf::make<DiagramView>();
    view->m_archive = pf::Ref<pf::Dictionary>(archive);
    view->initFrame(frame, &canvas);
    return view;
}

pf::Ref<ZCDisplayData> DiagramView::createDisplayDataWithCanvas(ZCCanvas* canvas)
{
    if (m_archive) {
        try {
            pf::Ref<ZCCanvasViewData> data = pf::make<ZCCanvasViewData>();
            data->initWithCanvas(canvas, *m_archive);
            // The editor makes no shape or line from a model of another kind.
            if (dynamic_cast<ZCSymbolGraphic*>(&data->defaultSymbol())
                && dynamic_cast<ZCSymbolGraphic*>(&data->defaultTextSymbol())
                && dynamic_cast<ZCLineGraphic*>(&data->defaultLine()))
                return data;
            pf::log("The diagram's view settings are not read: a default graphic is of the wrong kind.");
        } catch (const std::exception& e) {
            pf::log("The diagram's view settings are not read: %s", e.what());
        }
        m_archive = nullptr;
    }
    return ZCCanvasViewWithTools::createDisplayDataWithCanvas(canvas);
}

bool DiagramView::hasArchivedDefault(std::string_view key) const
{
    auto* archived = m_archive ? m_archive->objectForKeyAs<pf::Dictionary>(key) : nullptr;
    return archived && ZCGraphic::classForDictionary(*archived);
}

std::optional<pf::Size> DiagramView::printablePages()
{
    return ZCPrintView::pagesCovering(
        bounds().size, ZCPrintView::printArea(ZCPrintView::instance().printInfo()));
}

pf::View* DiagramDocument::windowWillReturnFieldEditor(pf::Window&, pf::Object*)
{
    if (!m_fieldEditor)
        m_fieldEditor = ZCText::makeFieldEditor();
    return m_fieldEditor.get();
}

pf::Class& DiagramDocument::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c
            = pf::Class::define<DiagramDocument>("DiagramDocument", ZCPAttachmentDocument::classObject());
        c.addMethod("zoomIn:", &DiagramDocument::zoomIn);
        c.addMethod("zoomOut:", &DiagramDocument::zoomOut);
        c.addMethod("zoomToFit:", &DiagramDocument::zoomToFit);
        c.addMethod("zoomToActualSize:", &DiagramDocument::zoomToActualSize);
        c.addMethod("showInspectorPanel:", &DiagramDocument::showInspectorPanel);
        c.addMethod("runPageLayout:", &DiagramDocument::runPageLayout);
        c.addMethod("closeDocument:", &DiagramDocument::closeByPerson);
        return c;
    }();
    return defined;
}

DiagramDocument::~DiagramDocument()
{
    notificationCenter().removeObserver(*this);
    if (m_window)
        m_window->setDelegate(nullptr);
}

void DiagramDocument::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZCPAttachmentDocument::initWithDictionary(dictionary);
    if (auto* archived = dynamic_cast<pf::Dictionary*>(dictionary.objectForKey(std::string(CanvasKey))))
        m_canvas = ZCPCanvas::canvasWithDictionary(*archived, attachmentManager());
    else
        m_canvas = ZCPCanvas::canvasWithAttachmentManager(attachmentManager());
    // Read when the window's view is made; a diagram saved before views were kept has none.
    pf::Object* view = dictionary.objectForKey(CanvasViewKey);
    m_viewArchive = pf::Ref<pf::Dictionary>(dynamic_cast<pf::Dictionary*>(view));
    if (view && !m_viewArchive)
        pf::log("The diagram's view settings are not read: they are not a dictionary.");
    takePageLayout();
}

pf::Size DiagramDocument::layoutPageSize()
{
    return ZCPrintView::printArea(pf::PrintInfo::shared());
}

void DiagramDocument::takePageLayout()
{
    pf::Size page = layoutPageSize();
    if (!(page.width > 0 && page.height > 0))
        return;
    m_canvas->setPageSize(page);
    if (m_canvas->graphicsList().count() == 0)
        return;
    pf::Rect drawing = ZCCanvasView::computeBoundOfList(m_canvas->graphicsList().array());
    // Smaller pages leave no graphic outside the canvas: they take the pages that hold it.
    auto pagesHolding
        = [](float extent, float length) { return static_cast<int>(std::ceil(extent / length - 1e-4f)); };
    m_canvas->setHorizontalPages(
        std::max(m_canvas->horizontalPages(), pagesHolding(drawing.maxX(), page.width)));
    m_canvas->setVerticalPages(
        std::max(m_canvas->verticalPages(), pagesHolding(drawing.maxY(), page.height)));
}

void DiagramDocument::pageLayoutDidChange()
{
    for (const pf::Ref<ZDDocument>& document : ZDController::instance()->documents())
        if (auto* diagram = dynamic_cast<DiagramDocument*>(document.get())) {
            diagram->takePageLayout();
            // The windows show the new pages as the panel closes.
            diagram->canvas().updateViewSize();
        }
}

pf::Ref<pf::MutableDictionary> DiagramDocument::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZCPAttachmentDocument::archiveDictionary();
    dictionary->setObject(m_canvas->archiveDictionary(), std::string(CanvasKey));
    if (m_view && m_view->viewData())
        dictionary->setObject(m_view->canvasViewData().archiveDictionary(), std::string(CanvasViewKey));
    else if (m_viewArchive)
        dictionary->setObject(m_viewArchive, std::string(CanvasViewKey));
    return dictionary;
}

void DiagramDocument::makeWindow()
{
    // A window with the tools at its left; the canvas view scrolls in the rest.
    pf::Rect frame{{0, 0}, {ToolsWidth + ViewSize.width, ViewSize.height}};
    m_window = pf::Window::make(
        frame, pf::windowstyle::Titled | pf::windowstyle::Closable | pf::windowstyle::Resizable);
    pf::Ref<pf::View> content = pf::make<pf::View>(frame);
    m_window->setContentView(content.get());
    // The canvas's scroll view grows with the window; the tools keep to its top left.
    content->setAutoresizesSubviews(true);
    pf::Ref<pf::ScrollView> scroll = pf::make<pf::ScrollView>(pf::Rect{{ToolsWidth, 0}, ViewSize});
    scroll->setAutoresizingMask(pf::autoresize::WidthSizable | pf::autoresize::HeightSizable);
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    pf::Ref<DiagramView> view
        = DiagramView::make(pf::Rect{{0, 0}, m_canvas->bounds().size}, *m_canvas, m_viewArchive.get());
    m_view = view;
    m_canvas->addDisplayData(*m_view->viewData());
    m_canvas->setCurrentDisplayView(m_view.get());
    ZCPAttachmentMethods::initializeAttachmentImport(*m_view);
    scroll->setDocumentView(m_view.get());
    content->addSubview(*scroll);

    // The tools, one cell a mode of the canvas view (a cell's tag is its mode), at the top left.
    static constexpr const char* toolNames[] = {"Select", "Line", "Text", "Shape", "Zoom", "Bend"};
    constexpr int tools = int(std::size(toolNames));
    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("");
    pf::Ref<pf::Matrix> matrix = pf::Matrix::make(
        pf::Rect{{4, ViewSize.height - 4 - 36.0f * tools}, {ToolsWidth - 8, 36.0f * tools}},
        pf::MatrixMode::Radio, *prototype, tools, 1);
    matrix->setCellSize({ToolsWidth - 8, 36});
    matrix->setAutoresizingMask(pf::autoresize::MinYMargin);
    matrix->setIntercellSpacing({0, 0});
    for (int mode = 0; mode < tools; ++mode) {
        auto* cell = dynamic_cast<pf::ButtonCell*>(matrix->cellAtRow(mode, 0));
        cell->setTitle(toolNames[mode]);
        cell->setTag(mode);
    }
    content->addSubview(*matrix);
    m_view->setTools(matrix.get());
    m_view->setDelegate(this);
    setUpDefaults(*view);
    m_window->makeFirstResponder(m_view.get());
    // The window's changes are recorded by this document, and its commands reach it.
    m_window->setDelegate(this);
    notificationCenter().addObserver(
        *this, &DiagramDocument::documentDidClose, ZDDocumentDidCloseNotification, this);
    notificationCenter().addObserver(
        *this, &DiagramDocument::documentWillRevert, ZDDocumentWillRevertNotification, this);
    // A diagram read again by Revert to Saved shows where its window was.
    if (auto found = revertedFrames().find(path()); found != revertedFrames().end()) {
        m_window->setFrame(found->second);
        revertedFrames().erase(found);
    }
    updateDocumentName();
}

void DiagramDocument::setUpDefaults(const DiagramView& view)
{
    // A default kept with the diagram is as the person left it.
    ZCCanvasViewData& data = m_view->canvasViewData();
    if (auto* symbol = dynamic_cast<ZCTextGraphic*>(&data.defaultSymbol());
        symbol && !view.hasArchivedDefault("defaultSymbol"))
        symbol->text().setTextPlacement(ZCTextThing::Middle);
    if (auto* line = dynamic_cast<ZCLineGraphic*>(&data.defaultLine());
        line && !view.hasArchivedDefault("defaultLine")) {
        line->setHeadType(ZCLineEndType::Arrow);
        ZCGraphicStyle& style = line->graphicStyle();
        style.setFilled(true);
        style.setFillColor(m_view->backgroundColor());
    }
}

bool DiagramDocument::closeByPerson(pf::Object* sender)
{
    pf::Ref<DiagramDocument> keep(this);
    if (!closeDocument(sender))
        return false;
    if (auto* host = dynamic_cast<HostController*>(ZDController::instance()))
        host->documentClosedByPerson();
    return true;
}

bool DiagramDocument::windowShouldClose(pf::Window&)
{
    closeByPerson(this);
    return false;
}

void DiagramDocument::cvInspectorUpdate(pf::Object&)
{
    ZIPanelOwner::updatePanels(classObject());
}

void DiagramDocument::cvGridInspectorUpdate(pf::Object&)
{
    ZIPanelOwner::updatePanels(classObject());
}

void DiagramDocument::documentWillRevert(pf::Notification&)
{
    if (m_window)
        revertedFrames()[path()] = m_window->frame();
}

void DiagramDocument::documentDidClose(pf::Notification&)
{
    notificationCenter().removeObserver(*this, ZDDocumentDidCloseNotification, this);
    notificationCenter().removeObserver(*this, ZDDocumentWillRevertNotification, this);
    // A revert whose reading failed leaves no place behind for a later window.
    revertedFrames().erase(path());
    if (!m_window)
        return;
    // The window goes with the document; its view no longer draws the canvas.
    m_window->setDelegate(nullptr);
    pf::setDocumentEdited(*m_window, false);
    m_window->close();
    m_canvas->removeDisplayData(*m_view->viewData());
}

void DiagramDocument::orderFront()
{
    if (!m_window)
        makeWindow();
    m_window->makeKeyAndOrderFront(this);
    m_window->display();
}

std::string DiagramDocument::displayName() const
{
    return std::filesystem::path(documentName()).filename().string();
}

void DiagramDocument::updateDocumentName()
{
    // A person knows a document by its file's name; the folders above it only crowd the title.
    if (m_window)
        m_window->setTitle(displayName());
}

void DiagramDocument::updateDocumentEdited()
{
    if (m_window)
        pf::setDocumentEdited(*m_window, isDirty());
    updateDocumentName();
}

void DiagramDocument::zoomIn(pf::Object*)
{
    if (m_view)
        m_view->zoomTo(m_view->zoom() * 2);
}

void DiagramDocument::zoomOut(pf::Object*)
{
    if (m_view)
        m_view->zoomTo(m_view->zoom() / 2);
}

bool DiagramDocument::validateMenuItem(pf::MenuItem* item)
{
    if (item && item->action() == pf::Selector("zoomIn:"))
        return m_view && m_view->zoom() < ZCCanvasViewWithTools::zoomMax();
    if (item && item->action() == pf::Selector("zoomOut:"))
        return m_view && m_view->zoom() > ZCCanvasViewWithTools::zoomMin();
    return ZCPAttachmentDocument::validateMenuItem(item);
}

void DiagramDocument::zoomToFit(pf::Object*)
{
    if (m_view)
        m_view->zoomToFit();
}

void DiagramDocument::zoomToActualSize(pf::Object*)
{
    if (m_view)
        m_view->zoomTo(1.0f);
}

void DiagramDocument::showInspectorPanel(pf::Object* sender)
{
    if (pf::Object* inspectors = instanceForClassName("ZCIInspectorPanelOwner"))
        inspectors->perform("showPanel:", sender);
}

ZDPageLayout& DiagramDocument::pageLayoutPanel()
{
    // The application's shared panel, made the host's own on first use.
    if (auto* panel = dynamic_cast<ZDPageLayout*>(&pf::PageLayout::shared()))
        return *panel;
    pf::Ref<ZDPageLayout> panel = ZDPageLayout::make();
    pf::PageLayout::setShared(panel);
    return *panel;
}

void DiagramDocument::runPageLayout(pf::Object*)
{
    if (pageLayoutPanel().runModal() == pf::PageLayout::OKButton)
        pageLayoutDidChange();
}

pf::Class& HostController::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define(
            "HostController", &ZDController::classObject(), [] { return pf::Ref<pf::Object>(make()); });
        c.addMethod("showPreferencesPanel:", &HostController::showPreferencesPanel);
        return c;
    }();
    return defined;
}

void HostController::documentClosedByPerson()
{
    if (m_endsWithLastDocument && documents().empty())
        pf::Application::shared().terminate(this);
}

pf::Ref<HostController> installHost()
{
    registerHostClasses();
    pf::Ref<HostController> controller = HostController::make();
    pf::Application& app = pf::Application::shared();
    app.setDelegate(controller.get());
    controller->registerDocumentClass(DiagramDocument::classObject());
    controller->setNewDocumentClass(DiagramDocument::classObject());
    app.setMainMenu(makeHostMainMenu().get());
    // The font panel follows the selection: each change of it, and every edit, undo and redo, shows
    // the selected text's font and colour there.
    ZIFontInspector::engage();
    return controller;
}

void HostController::showPreferencesPanel(pf::Object* sender)
{
    if (!m_preferences) {
        m_preferences = ZDPreferencePanel::make();
        // The panel is named as the menu item that opens it; its pages keep their names on the
        // swapper's buttons, which would otherwise retitle the panel after the page shown.
        if (pf::Panel* panel = m_preferences->panel()) {
            if (auto* swapper = dynamic_cast<ZIViewSwapper*>(m_preferences->swapper()))
                swapper->setSetsWindowTitle(false);
            panel->setTitle(pf::localized("Preferences"));
        }
    }
    m_preferences->showPanel(sender);
}
