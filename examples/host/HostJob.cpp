#include "HostJob.h"

#include "DiagramDocument.h"
#include "HostMenus.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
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
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/ImageRep.h>
#include <pf/OpenPanel.h>
#include <pf/PS.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <pf/Matrix.h>
#include <pf/TextField.h>
#include <pf/Selector.h>

namespace {

// The user's hand on one window: whole mouse gestures in a view (the canvas view or the tools), in
// its coordinates, through the application's event queue. The job runs on a manual clock, so a gesture
// takes no time of its own.
class Hand {
public:
    explicit Hand(pf::View& view)
        : m_view(view)
    {
    }

    // Presses at the first point, drags through the others and releases at the last.
    void drag(const std::vector<pf::Point>& path, unsigned flags = 0, int clicks = 1)
    {
        pf::Application& app = pf::Application::shared();
        double at = now();
        for (std::size_t i = 1; i < path.size(); ++i)
            app.postEvent(*mouse(pf::EventType::LeftMouseDragged, path[i], at += 0.05, flags, clicks));
        app.postEvent(*mouse(pf::EventType::LeftMouseUp, path.back(), at += 0.05, flags, clicks));
        app.sendEvent(*mouse(pf::EventType::LeftMouseDown, path.front(), now(), flags, clicks));
        while (app.nextEvent(pf::AnyEventMask, at, pf::RunLoopMode::Default, true)) {
        }
    }
    void click(pf::Point p, unsigned flags = 0) { drag({p}, flags); }
    void doubleClick(pf::Point p)
    {
        drag({p});
        drag({p}, 0, 2);
    }
    // A moment in which what the last command scheduled happens (the canvas growing to its graphics).
    static void pause()
    {
        pf::Application& app = pf::Application::shared();
        while (app.nextEvent(pf::AnyEventMask, now() + 0.1, pf::RunLoopMode::Default, true)) {
        }
    }
    // Types the characters into the key window.
    void type(const std::string& characters)
    {
        pf::Event::KeyFields fields;
        fields.characters = characters;
        fields.windowNumber = m_view.window()->windowNumber();
        fields.timestamp = now();
        pf::Application::shared().sendEvent(*pf::Event::keyEvent(fields));
    }

private:
    static double now() { return pf::RunLoop::current().now(); }
    pf::Ref<pf::Event> mouse(pf::EventType type, pf::Point p, double at, unsigned flags, int clicks) const
    {
        pf::Event::MouseFields fields;
        fields.type = type;
        fields.location = m_view.convertPointToView(p, nullptr);
        fields.windowNumber = m_view.window()->windowNumber();
        fields.timestamp = at;
        fields.modifierFlags = flags;
        fields.clickCount = clicks;
        return pf::Event::mouseEvent(fields);
    }

    pf::View& m_view;
};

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

std::string format(pf::Rect r)
{
    char text[96];
    std::snprintf(text, sizeof text, "{{%.2f, %.2f}, {%.2f, %.2f}}", r.origin.x, r.origin.y, r.size.width,
        r.size.height);
    return text;
}

void describe(const ZCGraphic& g, const std::string& indent, HostJobRecord::Diagram& lines)
{
    std::string line = indent + g.objectClass().name() + " " + std::to_string(g.uniqueID()) + " " + format(g.bounds());
    if (auto* symbol = dynamic_cast<const ZCSymbolGraphic*>(&g))
        line += " shape " + symbol->shape().shapeName();
    if (auto* text = dynamic_cast<const ZCTextGraphic*>(&g))
        line += " text \"" + text->text().stringValue() + "\"";
    if (auto* lineGraphic = dynamic_cast<const ZCLineGraphic*>(&g))
        line += " head " + std::to_string(lineGraphic->headType());
    if (auto* labelled = dynamic_cast<const ZCLabeledLineGraphic*>(&g); labelled && labelled->text())
        line += " label \"" + labelled->text()->stringValue() + "\"";
    if (auto* attached = dynamic_cast<const ZCPAttachmentGraphic*>(&g))
        line += " attaches "
            + (attached->attachment() ? std::filesystem::path(attached->attachment()->attachmentPath()).filename().string()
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
        std::filesystem::create_directories(outputDirectory);
        record.outputDirectory = std::filesystem::absolute(outputDirectory).lexically_normal().string();
        out = record.outputDirectory;
        std::fprintf(report, "output: %s\n", record.outputDirectory.c_str());
        registerHostClasses();
        controller = HostController::make();
        pf::Application::shared().setDelegate(controller.get());
        pf::Application::shared().setMainMenu(makeHostMainMenu().get());
        controller->registerDocumentClass(DiagramDocument::classObject());
        controller->setNewDocumentClass(DiagramDocument::classObject());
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
        window.writePNG((out / name).string());
        m_record.pictures.push_back((out / name).string());
        std::fprintf(m_report, "%-48s %8.3f s  %s\n", what.c_str(), seconds, name);
        std::fflush(m_report);
    }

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
        document = pf::Ref<DiagramDocument>(open.empty() ? nullptr : pf::dynamicCast<DiagramDocument>(open.back().get()));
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

    // The symbols, each drawn with the shape tool after choosing its shape for the default symbol.
    struct Symbol {
        SHShape& shape;
        pf::Rect frame;
        const char* text;
    };
    const std::vector<Symbol> symbols{
        {SHCircle::instance(), {{50, 50}, {100, 80}}, "Start"},
        {SHRectangle::instance(), {{260, 50}, {120, 80}}, "Read order"},
        {SHDiamond::instance(), {{480, 40}, {110, 100}}, "In stock?"},
        {SHHexagon::instance(), {{260, 230}, {120, 80}}, "Back order"},
        {SHCylinder::instance(), {{480, 220}, {110, 100}}, "Ship"},
    };
    const pf::Point emptySpot = session.emptySpot();
    std::vector<ZCGraphic*> drawn;
    step("draw five symbols with text", "symbols", [&] {
        for (const Symbol& symbol : symbols)
            drawn.push_back(&session.drawSymbol(symbol.shape, symbol.frame, symbol.text));
    });

    step("connect them with arrows, two of them labelled", "lines", [&] {
        // What the line inspector sets on the connecting tool's line: an arrow head.
        dynamic_cast<ZCLineGraphic&>(view().canvasViewData().defaultLine()).setHeadType(1);
        struct Line {
            int from, to;
            const char* label;
        };
        for (Line line : std::vector<Line>{{0, 1, nullptr}, {1, 2, nullptr}, {1, 3, nullptr}, {2, 4, "yes"}, {3, 4, "later"}})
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
        // Moved below the first symbol, as a user drags it there.
        picture = view().selectedGraphics()[0].get();
        pf::Rect b = picture->bounds();
        Hand(view()).drag({centre(b), {110, 370}});
    });

    ZCGraphic* caption = nullptr;
    step("caption the picture and group the two", "group", [&] {
        caption = &session.drawSymbol(SHRoundedRectangle::instance(), {{54, 432}, {126, 36}}, "Catalogue");
        Hand hand(view());
        hand.click(centre(picture->bounds()));
        hand.click(centre(caption->bounds()), pf::modifier::Shift);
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
        pf::Window* preferences = app.keyWindow();
        picture(preferences, "preferences-panel.png");
        Hand(view()).click(centre(drawn[0]->bounds()));
        command("showInspectorPanel:");
        pf::Window* inspectors = nullptr;
        for (pf::Window* window : app.windows())
            if (window->isVisible() && window != document->window() && window != info && window != preferences)
                inspectors = window;
        picture(inspectors, "inspector-panel.png");
        document->window()->makeKeyAndOrderFront(nullptr);
    });

    // Each clean-up lays out the symbols and their lines; the captioned picture stays where it is.
    auto selectDiagram = [&] {
        command("selectAll:");
        Hand(view()).click(centre(picture->bounds()), pf::modifier::Shift);
    };
    struct CleanUp {
        const char* what;
        const char* slug;
        const char* action;
    };
    const std::vector<CleanUp> cleanUps{
        {"clean up in the circular style", "circular", "cleanUpCircular:"},
        {"clean up in the symmetrical style", "symmetrical", "cleanUpSymmetrical:"},
        {"clean up in the hierarchical style", "hierarchical", "cleanUpHierarchical:"},
        {"clean up in the orthogonal style", "orthogonal", "cleanUpOrthogonal:"},
    };
    for (const CleanUp& cleanUp : cleanUps)
        step(cleanUp.what, cleanUp.slug, [&] {
            selectDiagram();
            record.beforeCleanUp = describeDiagram(document->canvas());
            command(cleanUp.action);
            if (describeDiagram(document->canvas()) == record.beforeCleanUp)
                pf::raise("NSInternalInconsistencyException", "%s moved nothing", cleanUp.action);
            Hand(view()).click(emptySpot);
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

    // The page layout a user picks for a wide drawing: letter, landscape, half-inch margins.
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
    pf::PrintInfo& info = pf::PrintInfo::shared();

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
        bool printed = pf::PrintOperation::printOperation(view(), &info, pf::DocumentFormat::PDF)->runOperation();
        info.setSavePath("");
        if (!printed)
            pf::raise("NSInternalInconsistencyException", "no PDF was written");
    });
    return record;
}

namespace {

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
    pf::raise("NSInvalidArgumentException", "no layout style %s (hierarchical, circular, symmetric or orthogonal)",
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
};

Graph readModel(const std::string& path)
{
    std::unique_ptr<GRDigraph, void (*)(GRDigraph*)> digraph(newDigraph(), deleteDigraph);
    if (int status = readModelFile(digraph.get(), path.c_str()))
        pf::raise("NSInvalidArgumentException", "%s cannot be read as a model file (status %d)", path.c_str(), status);
    Graph graph;
    std::map<GRNode*, std::size_t> index;
    GRBDigraph* basic = GRBDigraphCastDown(digraph.get());
    for (GRDListOb* cell = pFirstDListOb(pNodeDList(basic)); cell; cell = pNextDListOb(cell)) {
        GRNode* node = GRNodeCastDown(pObject(cell));
        const char* name = getpString(pNameViewText(GRViewCastDown(pObject(cell))));
        index[node] = graph.nodes.size();
        graph.nodes.push_back({name ? name : "", float(getNodeWidth(node)), float(getNodeHeight(node))});
    }
    for (GRDListOb* cell = pFirstDListOb(pEdgeDList(basic)); cell; cell = pNextDListOb(cell)) {
        GREdge* edge = GREdgeCastDown(pObject(cell));
        auto from = index.find(pFromNode(edge));
        auto to = index.find(pToNode(edge));
        if (from != index.end() && to != index.end())
            graph.edges.emplace_back(from->second, to->second);
    }
    if (graph.nodes.empty())
        pf::raise("NSInvalidArgumentException", "%s holds no nodes; is it a model file?", path.c_str());
    return graph;
}

} // namespace

HostJobRecord runLayoutJob(
    const std::string& modelPath, const std::string& styleName, const std::string& outputDirectory, std::FILE* report)
{
    const LayoutStyle& style = layoutStyleNamed(styleName);
    Graph graph = readModel(modelPath);
    HostJobRecord record;
    Session session(outputDirectory, report, record);
    const std::string model = std::filesystem::path(modelPath).stem().string();

    session.step("new document", "new-document", [&] { session.newDocument(); });

    // Nodes drawn in a grid of cells over the page, each a rectangle of its node's size (as far as its
    // cell allows) named after it; then the edges as arrows.
    std::vector<ZCGraphic*> symbols;
    char what[160];
    std::snprintf(what, sizeof what, "draw %zu nodes and %zu edges of %s", graph.nodes.size(), graph.edges.size(),
        model.c_str());
    session.step(what, "graph", [&] {
        auto columns = std::size_t(std::ceil(std::sqrt(double(graph.nodes.size()))));
        std::size_t rows = (graph.nodes.size() + columns - 1) / columns;
        pf::Size page = DiagramDocument::PageSize;
        float cellWidth = (page.width - 40) / float(columns);
        float cellHeight = (page.height - 40) / float(rows);
        for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
            const Graph::Node& node = graph.nodes[i];
            float width = std::clamp(node.width, 20.0f, cellWidth - 24);
            float height = std::clamp(node.height, 20.0f, cellHeight - 24);
            pf::Point cell{20 + cellWidth * float(i % columns), 20 + cellHeight * float(i / columns)};
            pf::Rect frame{{cell.x + (cellWidth - width) / 2, cell.y + (cellHeight - height) / 2}, {width, height}};
            symbols.push_back(&session.drawSymbol(SHRectangle::instance(), frame, node.name));
        }
        dynamic_cast<ZCLineGraphic&>(session.view().canvasViewData().defaultLine()).setHeadType(1);
        for (auto [from, to] : graph.edges)
            if (from != to)
                session.connect(*symbols[from], *symbols[to]);
    });

    session.step(std::string("clean up in the ") + style.name + " style", style.name, [&] {
        command("selectAll:");
        command(style.action);
        Hand(session.view()).click(session.emptySpot());
        Hand::pause();
        command("zoomToFit:");
    });

    record.documentPath = (session.out / (model + ".zdiagram")).string();
    session.step("save the document as " + model + ".zdiagram", "saved", [&] {
        record.saved = describeDiagram(session.document->canvas());
        session.saveAs(record.documentPath);
    });
    return record;
}
