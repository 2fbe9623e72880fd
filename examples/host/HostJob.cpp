#include "HostJob.h"

#include "DiagramDocument.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltFolio/ZDController.h>
#include <chrono>
#include <filesystem>
#include <functional>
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
#include <pf/Selector.h>

namespace {

// The user's hand on one window: whole mouse gestures in the canvas view, in its (flipped)
// coordinates, through the application's event queue. The job runs on a manual clock, so a gesture
// takes no time of its own.
class Hand {
public:
    explicit Hand(ZCCanvasView& view)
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

    ZCCanvasView& m_view;
};

pf::Point centre(pf::Rect r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// A menu command, sent as a menu item sends it: along the key window's responder chain.
void command(const char* action)
{
    if (!pf::Application::shared().sendAction(pf::Selector(action), nullptr, nullptr))
        pf::raise("NSInternalInconsistencyException", "nothing in the responder chain answers %s", action);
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

HostJobRecord runHostJob(const std::string& outputDirectory, std::FILE* report)
{
    namespace fs = std::filesystem;
    HostJobRecord record;
    fs::create_directories(outputDirectory);
    record.outputDirectory = fs::absolute(outputDirectory).lexically_normal().string();
    const fs::path out(record.outputDirectory);
    std::fprintf(report, "output: %s\n", record.outputDirectory.c_str());

    registerHostClasses();
    pf::ManualClock clock;
    pf::Application& app = pf::Application::shared();
    pf::Ref<ZDController> controller = ZDController::make();
    app.setDelegate(controller.get());
    controller->registerDocumentClass(DiagramDocument::classObject());
    controller->setNewDocumentClass(DiagramDocument::classObject());

    pf::Ref<DiagramDocument> document;
    int number = 0;
    // Runs one step, then pictures the document's window and reports the step.
    auto step = [&](const std::string& what, const std::string& slug, const std::function<void()>& body) {
        auto start = std::chrono::steady_clock::now();
        body();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.png", ++number, slug.c_str());
        pf::Window& window = *document->window();
        window.display();
        window.writePNG((out / name).string());
        record.pictures.push_back((out / name).string());
        std::fprintf(report, "%-44s %8.3f s  %s\n", what.c_str(), seconds, name);
        std::fflush(report);
    };
    auto view = [&]() -> ZCCanvasView& { return *document->view(); };

    step("new document", "new-document", [&] {
        document = pf::Ref<DiagramDocument>(
            pf::dynamicCast<DiagramDocument>(controller->createNewDocumentAndOrderFront(true).get()));
        if (!document || !document->window())
            pf::raise("NSInternalInconsistencyException", "the controller made no diagram window");
    });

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
    const pf::Point emptySpot{620, 460};
    std::vector<ZCGraphic*> drawn;
    step("draw five symbols with text", "symbols", [&] {
        Hand hand(view());
        auto& prototype = dynamic_cast<ZCSymbolGraphic&>(view().canvasViewData().defaultSymbol());
        for (const Symbol& symbol : symbols) {
            prototype.setShape(symbol.shape);
            view().notifyDelegateDefaultShapeDidChange();
            view().setGraphicsMode(ZCMode::Create);
            pf::Point a = symbol.frame.origin;
            pf::Point b{a.x + symbol.frame.size.width, a.y + symbol.frame.size.height};
            hand.drag({a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b});
            if (view().selectedGraphics().size() != 1)
                pf::raise("NSInternalInconsistencyException", "the shape tool drew no symbol");
            drawn.push_back(view().selectedGraphics()[0].get());
            // A double click edits the symbol's text in place; a click elsewhere ends the editing.
            hand.doubleClick(centre(symbol.frame));
            hand.type(symbol.text);
            hand.click(emptySpot);
        }
    });

    step("connect them with arrows, two of them labelled", "lines", [&] {
        Hand hand(view());
        dynamic_cast<ZCLineGraphic&>(view().canvasViewData().defaultLine()).setHeadType(1);
        struct Line {
            int from, to;
            const char* label;
        };
        for (Line line : std::vector<Line>{{0, 1, nullptr}, {1, 2, nullptr}, {1, 3, nullptr}, {2, 4, "yes"}, {3, 4, "later"}}) {
            pf::Point a = centre(drawn[line.from]->bounds());
            pf::Point b = centre(drawn[line.to]->bounds());
            view().setGraphicsMode(ZCMode::Connect);
            hand.drag({a, b});
            if (line.label) {
                // The text tool opens a line's label.
                view().setGraphicsMode(ZCMode::Text);
                hand.click({(a.x + b.x) / 2, (a.y + b.y) / 2});
                hand.type(line.label);
                hand.click(emptySpot);
            }
        }
        view().setGraphicsMode(ZCMode::Arrow);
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
        Hand hand(view());
        auto& prototype = dynamic_cast<ZCSymbolGraphic&>(view().canvasViewData().defaultSymbol());
        prototype.setShape(SHRoundedRectangle::instance());
        view().setGraphicsMode(ZCMode::Create);
        hand.drag({{54, 432}, {110, 450}, {180, 468}});
        caption = view().selectedGraphics()[0].get();
        hand.doubleClick(centre(caption->bounds()));
        hand.type("Catalogue");
        hand.click(emptySpot);
        hand.click(centre(picture->bounds()));
        hand.click(centre(caption->bounds()), pf::modifier::Shift);
        command("group:");
        picture = view().selectedGraphics()[0].get();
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
        pf::SavePanel::shared().setScript([&](pf::SavePanel& panel) {
            panel.chooseFilename(record.documentPath);
            return pf::SavePanel::OKButton;
        });
        command("saveAs:");
        pf::SavePanel::shared().setScript(nullptr);
        if (document->path() != record.documentPath)
            pf::raise("NSInternalInconsistencyException", "the document was not saved as %s", record.documentPath.c_str());
    });

    step("close and reopen it", "reopened", [&] {
        pf::Ref<pf::Window> old(document->window());
        if (!document->closeDocument(nullptr))
            pf::raise("NSInternalInconsistencyException", "the document would not close");
        old->close();
        document = pf::Ref<DiagramDocument>(pf::dynamicCast<DiagramDocument>(
            controller->openFile(record.documentPath, false, false, true).get()));
        if (!document || !document->window())
            pf::raise("NSInternalInconsistencyException", "%s did not open", record.documentPath.c_str());
        record.reopened = describeDiagram(document->canvas());
    });

    // The page layout a user picks for a wide drawing: letter, landscape, half-inch margins.
    pf::PrintInfo& info = pf::PrintInfo::shared();
    info.setPaperName("Letter");
    info.setOrientation(pf::PaperOrientation::Landscape);
    for (auto set : {&pf::PrintInfo::setLeftMargin, &pf::PrintInfo::setRightMargin, &pf::PrintInfo::setTopMargin,
             &pf::PrintInfo::setBottomMargin})
        (info.*set)(36);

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

    document->clean(nullptr);
    document->closeDocument(nullptr);
    if (pf::Window* window = document->window())
        window->close();
    app.setDelegate(nullptr);
    return record;
}
