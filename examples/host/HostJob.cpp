#include "HostJob.h"

#include "DiagramDocument.h"
#include "HostMenus.h"

#include <ZeltBase/ZGInstance.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltFolio/ZDController.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gr/plain/GRBDigraph.h>
#include <gr/plain/GRDList.h>
#include <gr/plain/GRDigraph.h>
#include <gr/plain/GREdge.h>
#include <gr/plain/GRNode.h>
#include <gr/plain/GRView.h>
#include <map>
#include <memory>
#include <pf/Application.h>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/ImageRep.h>
#include <pf/Matrix.h>
#include <pf/OpenPanel.h>
#include <pf/PS.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <pf/Selector.h>
#include <pf/TextField.h>
#include <testsupport/Hand.h>

namespace {

pf::Point centre(pf::Rect r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// A command of the main menu, chosen as a user chooses it.
void command(const char* action)
{
    chooseMenuCommand(pf::Selector(action));
}

// A small landscape picture for the diagram to attach.
void writePicture(const std::string& path)
{
    pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(120, 80, false);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
    pf::GraphicsContext::Focus focus(*context);
    namespace ps = pf::ps;
    ps::setrgbcolor(0.62f, 0.80f, 0.95f);
    ps::rectfill(0, 0, 120, 80);
    ps::setrgbcolor(0.98f, 0.78f, 0.20f);
    ps::newpath();
    ps::arc(88, 58, 12, 0, 360);
    ps::fill();
    ps::setrgbcolor(0.30f, 0.62f, 0.30f);
    ps::newpath();
    ps::moveto(0, 0);
    ps::lineto(0, 30);
    ps::curveto(30, 52, 55, 20, 80, 34);
    ps::curveto(100, 44, 110, 30, 120, 26);
    ps::lineto(120, 0);
    ps::closepath();
    ps::fill();
    if (!bitmap->writePNG(path))
        pf::raise("NSInvalidArgumentException", "cannot write %s", path.c_str());
}

// The windows' pictures in a row, left to right and tops aligned, on a gray ground, as one PNG file.
void writeSideBySide(const std::vector<pf::Window*>& windows, const std::string& path)
{
    constexpr int gap = 16;
    std::vector<pf::BitmapImageRep*> shots;
    int width = gap;
    int height = 0;
    for (pf::Window* window : windows) {
        window->display();
        auto* context = dynamic_cast<pf::CairoContext*>(&window->graphicsContext());
        pf::BitmapImageRep* shot = context ? context->bitmap() : nullptr;
        if (!shot)
            pf::raise(
                "NSInternalInconsistencyException", "window %d holds no picture", window->windowNumber());
        shots.push_back(shot);
        width += shot->pixelsWide() + gap;
        height = std::max(height, shot->pixelsHigh());
    }
    height += 2 * gap;
    pf::Ref<pf::BitmapImageRep> row = pf::BitmapImageRep::make(width, height, false);
    {
        pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*row);
        pf::GraphicsContext::Focus focus(*context);
        pf::ps::setgray(0.75f);
        pf::ps::rectfill(0, 0, float(width), float(height));
        float x = gap;
        for (pf::BitmapImageRep* shot : shots) {
            shot->drawAtPoint({x, float(height - gap - shot->pixelsHigh())});
            x += float(shot->pixelsWide() + gap);
        }
    }
    if (!row->writePNG(path))
        pf::raise("NSInvalidArgumentException", "cannot write %s", path.c_str());
}

std::string format(pf::Rect r)
{
    char text[96];
    std::snprintf(text, sizeof text, "{{%.2f, %.2f}, {%.2f, %.2f}}", r.origin.x, r.origin.y, r.size.width,
        r.size.height);
    return text;
}

void describe(const ZCGraphic& g, const std::string& indent, HostJobRecord::Diagram& lines)
{
    std::string line
        = indent + g.objectClass().name() + " " + std::to_string(g.uniqueID()) + " " + format(g.bounds());
    if (auto* symbol = dynamic_cast<const ZCSymbolGraphic*>(&g))
        line += " shape " + symbol->shape().shapeName();
    if (auto* text = dynamic_cast<const ZCTextGraphic*>(&g)) {
        line += " text \"" + text->text().stringValue() + "\"";
        if (!text->text().isEmpty() && text->text().firstAlignment() == pf::TextAlignment::Center)
            line += " centred";
    }
    if (auto* lineGraphic = dynamic_cast<const ZCLineGraphic*>(&g))
        line += " head " + std::to_string(lineGraphic->headType());
    if (auto* labelled = dynamic_cast<const ZCLabeledLineGraphic*>(&g); labelled && labelled->text())
        line += " label \"" + labelled->text()->stringValue() + "\"";
    if (auto* attached = dynamic_cast<const ZCPAttachmentGraphic*>(&g))
        line += " attaches "
            + (attached->attachment()
                    ? std::filesystem::path(attached->attachment()->attachmentPath()).filename().string()
                    : std::string("nothing"));
    lines.push_back(line);
    if (const std::vector<pf::Ref<ZCGraphic>>* members = g.groupComponents())
        for (const pf::Ref<ZCGraphic>& member : *members)
            describe(*member, indent + "  ", lines);
}

} // namespace

HostJobRecord::Diagram describeDiagram(const ZCCanvas& canvas)
{
    HostJobRecord::Diagram lines;
    for (const pf::Ref<ZCGraphic>& g : canvas.graphicsList().array())
        describe(*g, "", lines);
    return lines;
}

namespace {

// One headless session of the host: the document controller as the application's delegate, on a
// manual clock, reporting each step with a picture of the current document's window.
class Session {
public:
    Session(const std::string& outputDirectory, std::FILE* report, HostJobRecord& record)
        : m_report(report)
        , m_record(record)
    {
        std::error_code error;
        std::filesystem::create_directories(outputDirectory, error);
        if (error)
            pf::raise("NSInvalidArgumentException", "the output directory %s cannot be made: %s",
                outputDirectory.c_str(), error.message().c_str());
        record.outputDirectory = std::filesystem::absolute(outputDirectory).lexically_normal().string();
        out = record.outputDirectory;
        std::fprintf(report, "output: %s\n", record.outputDirectory.c_str());
        registerHostClasses();
        controller = HostController::make();
        pf::Application::shared().setDelegate(controller.get());
        pf::Application::shared().setMainMenu(makeHostMainMenu().get());
        controller->registerDocumentClass(DiagramDocument::classObject());
        controller->setNewDocumentClass(DiagramDocument::classObject());
        // Active, as a launched application is: panels follow it only then.
        pf::Application::shared().activateIgnoringOtherApps(true);
    }
    ~Session()
    {
        if (document) {
            document->clean(nullptr);
            document->closeDocument(nullptr);
            if (pf::Window* window = document->window())
                window->close();
        }
        pf::Application::shared().setMainMenu(nullptr);
        pf::Application::shared().setDelegate(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one step, then pictures the document's window and reports the step.
    void step(const std::string& what, const std::string& slug, const std::function<void()>& body)
    {
        auto start = std::chrono::steady_clock::now();
        body();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.png", ++m_number, slug.c_str());
        pf::Window& window = *document->window();
        window.display();
        if (beside.empty()) {
            window.writePNG((out / name).string());
        } else {
            std::vector<pf::Window*> windows{&window};
            for (const pf::Ref<pf::Window>& panel : beside)
                windows.push_back(panel.get());
            writeSideBySide(windows, (out / name).string());
            beside.clear();
        }
        m_record.pictures.push_back((out / name).string());
        const std::vector<pf::Ref<ZCGraphic>>& graphics = document->canvas().graphicsList().array();
        m_record.shown.push_back({view().visibleRect(), ZCCanvasView::computeExtendedBoundOfList(graphics)});
        std::fprintf(m_report, "%-56s %8.3f s  %s\n", what.c_str(), seconds, name);
        std::fflush(m_report);
    }

    // Windows the next step's picture shows beside the document's window, tops aligned.
    std::vector<pf::Ref<pf::Window>> beside;

    ZCCanvasViewWithTools& view() const { return *document->view(); }

    // File > New.
    void newDocument()
    {
        command("new:");
        takeNewestDocument();
    }

    // File > Open, choosing the path in the open panel.
    void open(const std::string& path)
    {
        controller->openPanel().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({path});
            return pf::SavePanel::OKButton;
        });
        command("open:");
        controller->openPanel().setScript(nullptr);
        takeNewestDocument();
        if (document->path() != path)
            pf::raise("NSInternalInconsistencyException", "%s did not open", path.c_str());
    }

    // A symbol of the shape drawn with the shape tool, its text typed in place; the symbol drawn.
    ZCGraphic& drawSymbol(SHShape& shape, pf::Rect frame, const std::string& text)
    {
        Hand hand(view());
        auto& prototype = dynamic_cast<ZCSymbolGraphic&>(view().canvasViewData().defaultSymbol());
        prototype.setShape(shape);
        view().notifyDelegateDefaultShapeDidChange();
        chooseTool(ZCMode::Create);
        pf::Point a = frame.origin;
        pf::Point b{a.x + frame.size.width, a.y + frame.size.height};
        hand.drag({a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b});
        if (view().selectedGraphics().size() != 1)
            pf::raise("NSInternalInconsistencyException", "the shape tool drew no symbol");
        ZCGraphic& drawn = *view().selectedGraphics()[0];
        if (!text.empty()) {
            // A double click edits the symbol's text in place; a click elsewhere ends the editing.
            hand.doubleClick(centre(drawn.bounds()));
            hand.type(text);
            // A symbol's text starts at the left; Format > Center centres it.
            command("alignCenter:");
            hand.click(emptySpot());
        }
        return drawn;
    }

    // A line dragged with the connecting tool from one graphic to another, its label typed with the
    // text tool.
    void connect(const ZCGraphic& from, const ZCGraphic& to, const char* label = nullptr)
    {
        Hand hand(view());
        pf::Point a = centre(from.bounds());
        pf::Point b = centre(to.bounds());
        chooseTool(ZCMode::Connect);
        hand.drag({a, b});
        if (label) {
            chooseTool(ZCMode::Text);
            hand.click({(a.x + b.x) / 2, (a.y + b.y) / 2});
            hand.type(label);
            hand.click(emptySpot());
        }
    }

    // A click on the tool of the mode in the tools matrix.
    void chooseTool(int mode)
    {
        auto* tools = dynamic_cast<pf::Matrix*>(view().tools());
        if (!tools)
            pf::raise("NSInternalInconsistencyException", "the canvas view has no tools");
        Hand(*tools).click(centre(tools->cellFrameAt(mode, 0)));
        if (view().canvasMode() != mode)
            pf::raise("NSInternalInconsistencyException", "the tool of mode %d was not chosen", mode);
    }

    // File > Save As, choosing the path in the save panel.
    void saveAs(const std::string& path)
    {
        pf::SavePanel::shared().setScript([&](pf::SavePanel& panel) {
            panel.chooseFilename(path);
            return pf::SavePanel::OKButton;
        });
        command("saveAs:");
        pf::SavePanel::shared().setScript(nullptr);
        if (document->path() != path)
            pf::raise("NSInternalInconsistencyException", "the document was not saved as %s", path.c_str());
    }

    // A page of the inspectors panel, chosen in the panel's row of buttons as a user chooses it.
    template <class Inspector> Inspector& showInspectorPage()
    {
        command("showInspectorPanel:");
        auto* owner = dynamic_cast<ZCIInspectorPanelOwner*>(instanceForClassName("ZCIInspectorPanelOwner"));
        pf::Matrix* buttons = owner && owner->swapper() ? owner->swapper()->selectionMatrix() : nullptr;
        if (buttons)
            buttons->window()->makeKeyAndOrderFront(nullptr);
        Hand::pause(); // the panel catches up with the last command
        for (int column = 0; buttons && column < buttons->numberOfColumns(); ++column)
            if (auto* inspector = dynamic_cast<Inspector*>(buttons->cellAtRow(0, column)->target())) {
                Hand(*buttons).click(centre(buttons->cellFrameAt(0, column)));
                if (owner->swapper()->currentOwner() != inspector)
                    break;
                return *inspector;
            }
        pf::raise("NSInternalInconsistencyException", "the inspectors show no %s page",
            Inspector::classObject().name().c_str());
    }

    // The canvas set to the pages its drawing needs in the inspectors' Pages page, as a user sets it:
    // a click in the miniature's cell under the lower right corner of the drawing's outline, or, when
    // the miniature has too few cells, the counts typed into its two fields.
    void fitCanvasToDrawing()
    {
        ZCICanvasSizeInspector& inspector = showInspectorPage<ZCICanvasSizeInspector>();
        ZCICanvasSizeView* miniature = inspector.canvasSizeView();
        if (!miniature || !miniature->window())
            pf::raise("NSInternalInconsistencyException", "the Pages page shows no miniature");
        pf::Rect outline = miniature->graphicsBounds();
        pf::Size page = document->canvas().pageSize();
        const int across = std::max(1, int(std::ceil(outline.maxX() / page.width)));
        const int down = std::max(1, int(std::ceil(outline.maxY() / page.height)));
        if (across <= miniature->maxHorizontalPages() && down <= miniature->maxVerticalPages()) {
            float cell = ZCICanvasSizeView::CellSize;
            Hand(*miniature).click({(float(across) - 0.5f) * cell, (float(down) - 0.5f) * cell});
        } else {
            for (auto [field, count] : {std::pair{inspector.horizontalPagesField(), across},
                     std::pair{inspector.verticalPagesField(), down}}) {
                field->setIntValue(count);
                field->sendAction();
            }
        }
        document->window()->makeKeyAndOrderFront(nullptr);
    }

    // The window grown, as a user drags its corner, to show the whole canvas at its actual size, up to
    // the size of a large screen; then View > Zoom to Fit. Answers whether the whole canvas shows: a
    // canvas larger than the window at the least zoom shows in part.
    bool showWholeCanvas()
    {
        constexpr pf::Size screen{1600, 1200};
        Hand::pause(); // the view takes the canvas's size
        pf::Size canvas = document->canvas().bounds().size;
        pf::Size area{std::clamp(canvas.width, DiagramDocument::ViewSize.width, screen.width),
            std::clamp(canvas.height, DiagramDocument::ViewSize.height, screen.height)};
        document->window()->setContentSize({DiagramDocument::ToolsWidth + area.width, area.height});
        command("zoomToFit:");
        return pf::containsRect(view().visibleRect(), view().bounds());
    }

    // Where a click touches nothing: the window's lower right corner.
    pf::Point emptySpot() const
    {
        pf::Rect visible = view().visibleRect();
        return {visible.origin.x + visible.size.width - 12, visible.origin.y + visible.size.height - 12};
    }

    std::filesystem::path out;
    pf::Ref<ZDController> controller;
    pf::Ref<DiagramDocument> document;

private:
    void takeNewestDocument()
    {
        std::vector<pf::Ref<ZDDocument>> open = controller->documents();
        document = pf::Ref<DiagramDocument>(
            open.empty() ? nullptr : pf::dynamicCast<DiagramDocument>(open.back().get()));
        if (!document || !document->window())
            pf::raise("NSInternalInconsistencyException", "the controller shows no diagram window");
    }

    pf::ManualClock m_clock;
    std::FILE* m_report;
    HostJobRecord& m_record;
    int m_number{0};
};

} // namespace

HostJobRecord runHostJob(const std::string& outputDirectory, std::FILE* report)
{
    namespace fs = std::filesystem;
    HostJobRecord record;
    Session session(outputDirectory, report, record);
    const fs::path& out = session.out;
    pf::Ref<DiagramDocument>& document = session.document;
    auto view = [&]() -> ZCCanvasView& { return session.view(); };
    auto step = [&](const std::string& what, const std::string& slug, const std::function<void()>& body) {
        session.step(what, slug, body);
    };

    step("new document", "new-document", [&] { session.newDocument(); });

    // The page layout a user picks first for a wide drawing: letter, landscape, half-inch margins;
    // the canvas takes its pages.
    step("choose letter, landscape, half-inch margins", "page-layout", [&] {
        ZDPageLayout& panel = DiagramDocument::pageLayoutPanel();
        panel.setScript([&](pf::PageLayout&) {
            panel.setPaperName("Letter");
            panel.setOrientation(pf::PaperOrientation::Landscape);
            panel.pickUnits(pf::MeasurementUnit::Inches);
            for (const pf::Ref<pf::View>& field : panel.accessory()->subviews())
                if (auto* margin = dynamic_cast<pf::TextField*>(field.get()); margin && margin->isEditable())
                    margin->setFloatValue(0.5f);
            return pf::PageLayout::OKButton;
        });
        command("runPageLayout:");
        panel.setScript(nullptr);
        if (pf::PrintInfo::shared().leftMargin() != 36)
            pf::raise("NSInternalInconsistencyException", "the page layout kept its margins");
    });

    // The symbols, each drawn with the shape tool after choosing its shape for the default symbol.
    struct Symbol {
        SHShape& shape;
        pf::Rect frame;
        const char* text;
    };
    const std::vector<Symbol> symbols{
        {SHCircle::instance(), {{50, 50}, {88, 52}}, "Start"},
        {SHRectangle::instance(), {{240, 50}, {96, 52}}, "Read order"},
        {SHDiamond::instance(), {{430, 40}, {124, 72}}, "In stock?"},
        {SHHexagon::instance(), {{240, 200}, {96, 52}}, "Back order"},
        {SHCylinder::instance(), {{440, 190}, {88, 72}}, "Ship"},
    };
    const pf::Point emptySpot = session.emptySpot();
    std::vector<ZCGraphic*> drawn;
    step("draw five symbols with text", "symbols", [&] {
        for (const Symbol& symbol : symbols)
            drawn.push_back(&session.drawSymbol(symbol.shape, symbol.frame, symbol.text));
    });

    step("connect them with arrows, two of them labelled", "lines", [&] {
        // What the line inspector sets on the connecting tool's line: an arrow head.
        dynamic_cast<ZCLineGraphic&>(view().canvasViewData().defaultLine()).setHeadType(ZCLineEndType::Arrow);
        struct Line {
            int from, to;
            const char* label;
        };
        for (Line line : std::vector<Line>{
                 {0, 1, nullptr}, {1, 2, nullptr}, {1, 3, nullptr}, {2, 4, "yes"}, {3, 4, "later"}})
            session.connect(*drawn[line.from], *drawn[line.to], line.label);
    });

    record.imagePath = (out / "picture.png").string();
    ZCGraphic* picture = nullptr;
    step("attach a picture", "attachment", [&] {
        writePicture(record.imagePath);
        pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
            panel.chooseFilenames({record.imagePath});
            return pf::SavePanel::OKButton;
        });
        command("promptUserForAttachmentGraphicCopy:");
        pf::OpenPanel::shared().setScript(nullptr);
        if (view().selectedGraphics().size() != 1)
            pf::raise("NSInternalInconsistencyException", "no attachment graphic was made");
        // Moved to the lower left corner, as a user drags it there: the clean-ups lay the chart out
        // in the middle of the page, from its top, and never reach it.
        picture = view().selectedGraphics()[0].get();
        pf::Rect b = picture->bounds();
        Hand(view()).drag({centre(b), {70, 372}});
    });

    ZCGraphic* caption = nullptr;
    step("caption the picture and group the two", "group", [&] {
        caption = &session.drawSymbol(SHRoundedRectangle::instance(), {{10, 426}, {120, 36}}, "Catalogue");
        Hand hand(view());
        hand.click(centre(picture->bounds()));
        hand.click(centre(caption->bounds()), {.flags = pf::modifier::Shift});
        command("group:");
        picture = view().selectedGraphics()[0].get();
    });

    step("show the Info, preferences and inspector panels", "panels", [&] {
        pf::Application& app = pf::Application::shared();
        auto picture = [&](pf::Window* window, const char* name) {
            if (!window || window == document->window())
                pf::raise("NSInternalInconsistencyException", "no panel showed for %s", name);
            window->display();
            window->writePNG((out / name).string());
            record.panels.push_back((out / name).string());
        };
        command("showInfoPanel:");
        pf::Window* info = app.keyWindow();
        picture(info, "info-panel.png");
        command("showPreferencesPanel:");
        Hand::pause(); // the panel's update comes a moment after it shows
        pf::Window* preferences = app.keyWindow();
        picture(preferences, "preferences-panel.png");
        Hand(view()).click(centre(drawn[0]->bounds()));
        command("showInspectorPanel:");
        pf::Window* inspectors = nullptr;
        for (pf::Window* window : app.windows())
            if (window->isVisible() && window != document->window() && window != info
                && window != preferences)
                inspectors = window;
        picture(inspectors, "inspector-panel.png");
        session.beside
            = {pf::Ref<pf::Window>(info), pf::Ref<pf::Window>(preferences), pf::Ref<pf::Window>(inspectors)};
        document->window()->makeKeyAndOrderFront(nullptr);
    });

    // Each clean-up lays out the symbols and their lines; the captioned picture stays where it is.
    auto selectDiagram = [&] {
        command("selectAll:");
        Hand(view()).click(centre(picture->bounds()), {.flags = pf::modifier::Shift});
    };
    struct CleanUp {
        const char* what;
        const char* slug;
        const char* action;
    };
    // The clean-ups read no bends back: the orthogonal one places the symbols on its grid and leaves
    // the lines straight, which its line says. It comes last and is undone, so that the chart saved
    // and printed is the hierarchical one, whose straight lines are what the style draws.
    const std::vector<CleanUp> cleanUps{
        {"clean up in the circular style", "circular", "cleanUpCircular:"},
        {"clean up in the symmetrical style", "symmetrical", "cleanUpSymmetrical:"},
        {"clean up in the hierarchical style", "hierarchical", "cleanUpHierarchical:"},
        {"clean up in the orthogonal style (lines stay straight)", "orthogonal", "cleanUpOrthogonal:"},
    };
    for (const CleanUp& cleanUp : cleanUps)
        step(cleanUp.what, cleanUp.slug, [&] {
            selectDiagram();
            record.beforeCleanUp = describeDiagram(document->canvas());
            command(cleanUp.action);
            if (describeDiagram(document->canvas()) == record.beforeCleanUp)
                pf::raise("NSInternalInconsistencyException", "%s moved nothing", cleanUp.action);
            record.cleanUps.push_back({ZCCanvasView::computeExtendedBoundOfList(view().selectedGraphics()),
                picture->extendedBounds()});
            Hand(view()).click(emptySpot);
            command("zoomToFit:");
        });
    step("undo the last clean-up", "undone", [&] {
        command("undo:");
        record.afterUndo = describeDiagram(document->canvas());
    });

    record.documentPath = (out / "diagram.zdiagram").string();
    step("save the document", "saved", [&] {
        record.saved = describeDiagram(document->canvas());
        session.saveAs(record.documentPath);
    });

    step("close and reopen it", "reopened", [&] {
        pf::Ref<pf::Window> old(document->window());
        if (!document->closeDocument(nullptr))
            pf::raise("NSInternalInconsistencyException", "the document would not close");
        old->close();
        session.open(record.documentPath);
        record.reopened = describeDiagram(document->canvas());
    });

    pf::PrintInfo& info = pf::PrintInfo::shared();

    // The clean-ups grew the canvas to the largest chart and never shrink it; a user sets it back to
    // the pages the drawing needs before printing.
    step("set the canvas to its drawing's pages", "canvas-size", [&] {
        session.fitCanvasToDrawing();
        record.printedPagesAcross = document->canvas().horizontalPages();
        record.printedPagesDown = document->canvas().verticalPages();
    });

    record.postScriptPath = (out / "diagram.ps").string();
    step("print to PostScript", "printed", [&] {
        info.setSavePath(record.postScriptPath);
        command("print:");
        info.setSavePath("");
        if (!fs::exists(record.postScriptPath))
            pf::raise("NSInternalInconsistencyException", "nothing was printed");
    });

    record.pdfPath = (out / "diagram.pdf").string();
    step("print to PDF", "printed-pdf", [&] {
        info.setSavePath(record.pdfPath);
        bool printed
            = pf::PrintOperation::printOperation(view(), &info, pf::DocumentFormat::PDF)->runOperation();
        info.setSavePath("");
        if (!printed)
            pf::raise("NSInternalInconsistencyException", "no PDF was written");
    });
    return record;
}

namespace {

// The largest model the layout job takes. A hierarchical clean-up of 5,000 nodes takes about ten
// seconds and 400 MB; of 10,000, two minutes and 1.4 GB. Nodes are drawn at their own size, up to the
// largest the canvas is meant for.
constexpr std::size_t MaxLayoutNodes = 5'000;
constexpr float MaxNodeSize = 10'000;
// Models from this many nodes and edges on report the progress of their long steps.
constexpr std::size_t LargeModel = 2'000;

// The clean-up command of each of the engine's styles, by the names and numbers its demo uses.
struct LayoutStyle {
    const char* name;
    const char* action;
};
constexpr LayoutStyle layoutStyles[] = {
    {"hierarchical", "cleanUpHierarchical:"},
    {"circular", "cleanUpCircular:"},
    {"symmetric", "cleanUpSymmetrical:"},
    {"orthogonal", "cleanUpOrthogonal:"},
};

const LayoutStyle& layoutStyleNamed(const std::string& name)
{
    for (std::size_t i = 0; i < std::size(layoutStyles); ++i)
        if (name == layoutStyles[i].name || name == std::to_string(i))
            return layoutStyles[i];
    pf::raise("NSInvalidArgumentException",
        "no layout style \"%s\": the styles are hierarchical, circular, symmetric and orthogonal (or 0 to 3)",
        name.c_str());
}

// The nodes and edges of an engine model file.
struct Graph {
    struct Node {
        std::string name;
        float width, height;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    std::size_t loops{0}; // edges from a node to itself, which no line draws
};

// Why a model file that could not be read was not read, in words.
std::string unreadable(const std::string& path, int status)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_status file = fs::status(path, error);
    if (!fs::exists(file))
        return "does not exist";
    if (fs::is_directory(file))
        return "is a directory, not a model file";
    if (!fs::is_regular_file(file))
        return "is not a regular file";
    if (status == 2)
        return "cannot be opened (is it readable?)";
    if (status == 5)
        return "was refused: a number in it is out of range, or it refers back to itself";
    return "cannot be read as a model file (status " + std::to_string(status) + ")";
}

Graph readModel(const std::string& path)
{
    std::unique_ptr<GRDigraph, void (*)(GRDigraph*)> digraph(newDigraph(), deleteDigraph);
    if (int status = readModelFile(digraph.get(), path.c_str()))
        pf::raise("NSInvalidArgumentException", "%s %s", path.c_str(), unreadable(path, status).c_str());
    GRBDigraph* basic = GRBDigraphCastDown(digraph.get());
    const long nodes = itemsInDList(pNodeDList(basic));
    if (nodes == 0)
        pf::raise("NSInvalidArgumentException", "%s holds no nodes; is it a model file?", path.c_str());
    if (std::size_t(nodes) > MaxLayoutNodes)
        pf::raise("NSInvalidArgumentException", "%s has %ld nodes; the host lays out at most %zu",
            path.c_str(), nodes, MaxLayoutNodes);
    Graph graph;
    std::map<GRNode*, std::size_t> index;
    for (GRDListOb* cell = pFirstDListOb(pNodeDList(basic)); cell; cell = pNextDListOb(cell)) {
        GRNode* node = GRNodeCastDown(pObject(cell));
        const char* name = getpString(pNameViewText(GRViewCastDown(pObject(cell))));
        const long width = getNodeWidth(node);
        const long height = getNodeHeight(node);
        if (width > long(MaxNodeSize) || height > long(MaxNodeSize))
            pf::raise("NSInvalidArgumentException",
                "%s: node \"%s\" is %ld wide and %ld high; the host draws nodes of at most %ld points either "
                "way",
                path.c_str(), name ? name : "", width, height, long(MaxNodeSize));
        index[node] = graph.nodes.size();
        graph.nodes.push_back({name ? name : "", float(width), float(height)});
    }
    for (GRDListOb* cell = pFirstDListOb(pEdgeDList(basic)); cell; cell = pNextDListOb(cell)) {
        GREdge* edge = GREdgeCastDown(pObject(cell));
        auto from = index.find(pFromNode(edge));
        auto to = index.find(pToNode(edge));
        if (from == index.end() || to == index.end())
            continue;
        if (from->second == to->second)
            ++graph.loops;
        else
            graph.edges.emplace_back(from->second, to->second);
    }
    return graph;
}

// Reports how far a long step has come, in tenths, when the model is large enough to take a while.
class Progress {
public:
    Progress(std::FILE* report, const char* what, std::size_t total, bool large)
        : m_report(report)
        , m_what(what)
        , m_total(total)
        , m_large(large)
    {
    }
    void advance(std::size_t done)
    {
        if (!m_large || m_total == 0 || done * 10 / m_total == m_tenth)
            return;
        m_tenth = done * 10 / m_total;
        std::fprintf(m_report, "  %s: %zu of %zu\n", m_what, done, m_total);
        std::fflush(m_report);
    }

private:
    std::FILE* m_report;
    const char* m_what;
    std::size_t m_total;
    bool m_large;
    std::size_t m_tenth{0};
};

// The model put into the canvas in one step, as the tools would have drawn it: each node a rectangle
// made like the default symbol, its name its text, at least as wide as the name, in a grid of cells;
// each edge a line made like the default line, attached to its two rectangles. The canvas grows to
// the grid's pages.
void putIntoCanvas(ZCCanvasView& view, const Graph& graph, std::FILE* report, bool large)
{
    ZCCanvas& canvas = *view.canvas();
    ZCCanvasViewData& data = view.canvasViewData();
    ZCGraphic& prototype = data.defaultSymbol();
    pf::Ref<pf::MutableDictionary> archive = prototype.archiveDictionary();
    archive->removeObjectForKey("id"); // each copy takes an identifier of its own
    const pf::Class* lineClass = data.defaultsTable().getDefaultValueForKey(ZCRole::Line);

    std::vector<pf::Ref<ZCGraphic>> symbols;
    symbols.reserve(graph.nodes.size());
    Progress nodes(report, "nodes made", graph.nodes.size(), large);
    for (const Graph::Node& node : graph.nodes) {
        pf::Ref<ZCGraphic> symbol
            = ZCGraphic::graphicOfClass(prototype.objectClass(), &canvas, true, *archive);
        if (auto* shaped = dynamic_cast<ZCSymbolGraphic*>(symbol.get()))
            shaped->setShape(SHRectangle::instance());
        float width = std::max(node.width, 20.0f);
        if (auto* text = dynamic_cast<ZCTextGraphic*>(symbol.get())) {
            text->setString(node.name);
            text->text().alignCenter(nullptr);
            if (auto* flex = dynamic_cast<ZCFlexTextGraphic*>(text))
                width = std::max(width, flex->textWidth());
        }
        symbol->setBounds({{0, 0}, {width, std::max(node.height, 20.0f)}});
        symbols.push_back(symbol);
        nodes.advance(symbols.size());
    }

    // The grid: square in cells, each cell as large as the largest rectangle and a margin.
    pf::Size largest{0, 0};
    for (const pf::Ref<ZCGraphic>& symbol : symbols) {
        largest.width = std::max(largest.width, symbol->bounds().size.width);
        largest.height = std::max(largest.height, symbol->bounds().size.height);
    }
    const auto columns = std::size_t(std::ceil(std::sqrt(double(symbols.size()))));
    const pf::Size cell{largest.width + 40, largest.height + 40};
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        pf::Rect b = symbols[i]->bounds();
        symbols[i]->setBounds({{20 + cell.width * float(i % columns) + (cell.width - b.size.width) / 2,
                                   20 + cell.height * float(i / columns) + (cell.height - b.size.height) / 2},
            b.size});
    }

    std::vector<pf::Ref<ZCLineGraphic>> lines;
    lines.reserve(graph.edges.size());
    Progress edges(report, "lines made", graph.edges.size(), large);
    for (auto [from, to] : graph.edges) {
        pf::Ref<ZCGraphic> made = lineClass
            ? ZCGraphic::graphicOfClass(*lineClass, &canvas, true, nilDictionary())
            : pf::Ref<ZCGraphic>(ZCGraphic::graphicWithCanvas<ZCLineGraphic>(&canvas));
        pf::Ref<ZCLineGraphic> line(dynamic_cast<ZCLineGraphic*>(made.get()));
        if (!line)
            pf::raise("NSInternalInconsistencyException", "the default line is no line");
        for (std::size_t end : {from, to}) {
            pf::Ref<ZCVertex> corner = ZCGraphic::graphicWithCanvas<ZCVertex>(&canvas);
            line->addCorner(*corner);
            corner->attachToGraphic(*symbols[end]);
        }
        view.lookLikeDefault(*line);
        lines.push_back(line);
        edges.advance(lines.size());
    }

    // Lines (and their corners, which the canvas keeps too) in front of the rectangles, so that no
    // rectangle hides an arrowhead.
    for (const pf::Ref<ZCLineGraphic>& line : lines) {
        canvas.insertGraphic(*line, canvas.graphicsList().count());
        for (const pf::Ref<ZCVertex>& corner : line->corners())
            canvas.insertGraphic(*corner, canvas.graphicsList().count());
    }
    for (const pf::Ref<ZCGraphic>& symbol : symbols)
        canvas.insertGraphic(*symbol, canvas.graphicsList().count());
    for (const pf::Ref<ZCLineGraphic>& line : lines)
        line->update();
    const float rows = std::ceil(float(symbols.size()) / float(columns));
    const pf::Size page = canvas.pageSize();
    canvas.setHorizontalPages(std::max(1, int(std::ceil((40 + cell.width * float(columns)) / page.width))));
    canvas.setVerticalPages(std::max(1, int(std::ceil((40 + cell.height * rows) / page.height))));
}

} // namespace

HostJobRecord runLayoutJob(const std::string& modelPath, const std::string& styleName,
    const std::string& outputDirectory, std::FILE* report)
{
    const LayoutStyle& style = layoutStyleNamed(styleName);
    Graph graph = readModel(modelPath);
    const bool large = graph.nodes.size() + graph.edges.size() >= LargeModel;
    HostJobRecord record;
    Session session(outputDirectory, report, record);
    const std::string model = std::filesystem::path(modelPath).stem().string();

    session.step("new document", "new-document", [&] {
        session.newDocument();
        // What the line inspector sets on the connecting tool's line: an arrowhead.
        dynamic_cast<ZCLineGraphic&>(session.view().canvasViewData().defaultLine())
            .setHeadType(ZCLineEndType::Arrow);
        // The job prints nothing, and a chart laid out without regard to pages crosses their breaks.
        session.view().setPageBreaksVisible(nullptr);
    });

    char what[160];
    std::snprintf(what, sizeof what, "put %zu nodes and %zu edges of %s in", graph.nodes.size(),
        graph.edges.size(), model.c_str());
    if (graph.loops)
        std::fprintf(report,
            "  %zu edge(s) from a node to itself left out: no line joins a graphic to itself\n", graph.loops);
    auto showCanvas = [&] {
        if (!session.showWholeCanvas())
            std::fprintf(report,
                "  the picture shows the top left part: even at the least zoom the canvas is larger "
                "than the largest window\n");
    };
    session.step(what, "graph", [&] {
        putIntoCanvas(session.view(), graph, report, large);
        showCanvas();
    });

    const bool orthogonal = std::string_view(style.action) == "cleanUpOrthogonal:";
    std::string cleanUp = std::string("clean up in the ") + style.name + " style"
        + (orthogonal ? " (lines stay straight)" : "");
    session.step(cleanUp, style.name, [&] {
        if (large) {
            std::fprintf(
                report, "  laying out %zu nodes and %zu edges\n", graph.nodes.size(), graph.edges.size());
            std::fflush(report);
        }
        command("selectAll:");
        command(style.action);
        Hand(session.view()).click(session.emptySpot());
        Hand::pause();
        session.fitCanvasToDrawing();
        showCanvas();
    });

    record.documentPath = (session.out / (model + ".zdiagram")).string();
    session.step("save the document as " + model + ".zdiagram", "saved", [&] {
        record.saved = describeDiagram(session.document->canvas());
        session.saveAs(record.documentPath);
    });
    return record;
}
