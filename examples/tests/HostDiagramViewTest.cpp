// How a diagram's window shows it is kept with the diagram: the grid shown or not, the zoom, page
// breaks and the graphics new shapes and lines copy, through the host's menus as a person uses them.
#include "HostFixture.h"
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCTextThing.h>
#include <filesystem>
#include <pf/CairoContext.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/OpenPanel.h>
#include <pf/PropertyList.h>
#include <pf/SavePanel.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class HostDiagramViewTest : public HostTest {
protected:
    ~HostDiagramViewTest() override
    {
        pf::SavePanel::shared().setScript(nullptr);
        pf::OpenPanel::shared().setScript(nullptr);
    }

    // File > Save As, the save panel naming the file.
    void saveAs(const std::string& name)
    {
        pf::SavePanel::shared().setScript([this, name](pf::SavePanel& panel) {
            panel.chooseFilename(folder / name);
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("saveAs:");
        pf::SavePanel::shared().setScript(nullptr);
    }
    // File > Open with the file chosen in the open panel.
    DiagramDocument* open(const std::string& path)
    {
        pf::OpenPanel::shared().setScript([path](pf::OpenPanel& panel) {
            panel.chooseFilenames({path});
            return pf::OpenPanel::OKButton;
        });
        chooseMenuCommand("open:");
        pf::OpenPanel::shared().setScript(nullptr);
        return dynamic_cast<DiagramDocument*>(controller->findOpenDocumentForPath(path));
    }
    // A shape drawn with the Shape tool from (100, 100) to (200, 160): the selection afterwards.
    static ZCSymbolGraphic& drawShape(DiagramDocument& document)
    {
        document.view()->setGraphicsMode(ZCMode::Create);
        Hand(*document.view()).drag({{100, 100}, {150, 130}, {200, 160}});
        return dynamic_cast<ZCSymbolGraphic&>(*document.view()->selectedGraphics().at(0));
    }
    // The title of the main menu's item that sends the action, as the menu bar shows it.
    static std::string menuTitle(pf::Selector action)
    {
        pf::MenuItem* item = mainMenuItemSending(action);
        if (!item)
            return {};
        pf::Menu::validate(*item);
        return item->title();
    }
    // The light gray pixels of grid lines in the window's canvas, beside the tools.
    static int gridPixels(DiagramDocument& document)
    {
        pf::Window& window = *document.window();
        window.display();
        auto& context = dynamic_cast<pf::CairoContext&>(window.graphicsContext());
        const pf::BitmapImageRep& bitmap = *context.bitmap();
        int gray = 0;
        for (int y = 40; y < 440; ++y)
            for (int x = int(DiagramDocument::ToolsWidth) + 20; x < int(DiagramDocument::ToolsWidth) + 400;
                 ++x) {
                pf::BitmapImageRep::Pixel p = bitmap.pixelAt(x, y);
                gray += p.red == p.green && p.green == p.blue && p.red >= 200 && p.red <= 225;
            }
        return gray;
    }
    // The diagram's saved dictionary, with the key set to the property-list text or taken out.
    void rewriteSaved(const std::string& path, const std::string& key, const std::string& text)
    {
        const std::string file = path + "/Document.dictionary";
        pf::Ref<pf::MutableDictionary> saved = pf::dictionaryWithContentsOfFile(file);
        ASSERT_TRUE(saved);
        if (text.empty())
            saved->removeObjectForKey(key);
        else
            saved->setObject(pf::propertyListFromText(text), key);
        ASSERT_TRUE(pf::FileManager::createFile(file, pf::propertyListText(*saved)));
    }

    ScratchDefaults defaults;
    ScratchDirectory folder;
};

TEST_F(HostDiagramViewTest, ADiagramOpensAgainShownAsItWasLeft)
{
    DiagramDocument& document = newDiagram();
    ZCSymbolGraphic& shape = drawShape(document);
    const int noGrid = gridPixels(document);
    chooseMenuCommand("toggleShowGrid:");
    chooseMenuCommand("toggleSnapToGrid:");
    chooseMenuCommand("zoomIn:");
    document.view()->setPageBreaksVisible(nullptr);
    // The shape's colours become those of new shapes: Copy Style from it, Paste Style with the Shape
    // tool.
    pf::Ref<pf::Color> green = pf::Color::calibratedRGB(0.2f, 0.6f, 0.3f, 1);
    shape.graphicStyle().setFillColor(*green);
    document.view()->setGraphicsMode(ZCMode::Arrow);
    chooseMenuCommand("copyStyle:");
    document.view()->setGraphicsMode(ZCMode::Create);
    chooseMenuCommand("pasteStyle:");
    const int shown = gridPixels(document);
    ASSERT_GT(shown, noGrid + 1000) << "no grid shows";
    saveAs("Kept.zdiagram");
    const std::string path = document.path();
    chooseMenuCommand("performClose:");
    ASSERT_TRUE(controller->documents().empty());

    DiagramDocument* reopened = open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(menuTitle("toggleShowGrid:"), "Hide Grid");
    EXPECT_EQ(menuTitle("toggleSnapToGrid:"), "Turn Grid Snap On");
    EXPECT_GT(gridPixels(*reopened), noGrid + 1000) << "the grid is drawn";
    ZCCanvasViewWithTools& view = *reopened->view();
    EXPECT_FLOAT_EQ(view.zoom(), 2);
    EXPECT_FALSE(view.canvasViewData().pageBreaks());
    EXPECT_FALSE(reopened->isDirty());
    // A new shape takes the kept colours and, as before, a centred text.
    ZCSymbolGraphic& next = drawShape(*reopened);
    EXPECT_TRUE(next.graphicStyle().fillColor().isEqual(*green));
    EXPECT_EQ(dynamic_cast<ZCTextGraphic&>(next).text().textPlacement(), ZCTextThing::Middle);
}

// A diagram saved before views were kept, or whose kept view cannot be read, opens as a new one
// shows: grid hidden, actual size, the host's default shape and line. A damaged view is logged.
TEST_F(HostDiagramViewTest, ADiagramWithoutAReadableViewOpensWithTheDefaults)
{
    struct Case {
        const char* what;
        const char* view; // the text under "CanvasView"; empty: no such key
        bool logged;
    };
    const Case cases[] = {
        {"saved before views were kept", "", false},
        {"not a dictionary", "\"grid on\"", true},
        {"a line for the default shape",
            "{hVisible = Y; vVisible = Y; zoom = 2; defaultSymbol = {type = line;};}", true},
        {"a zoom of 0", "{zoom = 0;}", true},
        {"a zoom of -3", "{zoom = -3;}", true},
        {"a zoom that is not a number", "{zoom = nan;}", true},
        {"a zoom beyond \"MaxZoom\"", "{zoom = 64;}", true},
        {"a zoom below \"MinZoom\"", "{zoom = 0.01;}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramDocument& document = newDiagram();
        drawShape(document);
        saveAs(std::string(c.what) + ".zdiagram");
        const std::string path = document.path();
        chooseMenuCommand("performClose:");
        rewriteSaved(path, "CanvasView", c.view);
        // A key no reader knows is passed by, as an older reader passes the kept view by.
        rewriteSaved(path, "KeptByALaterReader", "{zoom = 3;}");

        pf::LogCapture log;
        DiagramDocument* reopened = open(path);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->canvas().graphicsList().count(), 1u);
        EXPECT_EQ(menuTitle("toggleShowGrid:"), "Show Grid");
        ZCCanvasViewWithTools& view = *reopened->view();
        EXPECT_FLOAT_EQ(view.zoom(), 1);
        EXPECT_EQ(view.frame().size, reopened->canvas().bounds().size);
        EXPECT_TRUE(view.canvasViewData().pageBreaks());
        EXPECT_EQ(dynamic_cast<ZCTextGraphic&>(view.canvasViewData().defaultSymbol()).text().textPlacement(),
            ZCTextThing::Middle);
        EXPECT_EQ(dynamic_cast<ZCLineGraphic&>(view.canvasViewData().defaultLine()).headType(),
            ZCLineEndType::Arrow);
        EXPECT_EQ(!log.lines().empty(), c.logged) << (log.lines().empty() ? "" : log.lines().front());
        chooseMenuCommand("performClose:");
    }
}

// Page counts no canvas can have open as one page each way, with the reason in the log; a canvas
// of as many pages as one may have opens and shows its first page, breaks and all.
TEST_F(HostDiagramViewTest, ADiagramOfAbsurdPageCountsOpensAsOnePage)
{
    const struct {
        const char* canvas;
        int across;
        int down;
        std::size_t logged;
    } cases[] = {
        {"{graphics = (); highestID = 0; horizontalPages = 1000000000;}", 1, 1, 1},
        {"{graphics = (); highestID = 0; verticalPages = 2147483647;}", 1, 1, 1},
        {"{graphics = (); highestID = 0; horizontalPages = 10000; verticalPages = 10000;}", 10000, 10000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvas);
        DiagramDocument& document = newDiagram();
        saveAs("Pages.zdiagram");
        const std::string path = document.path();
        chooseMenuCommand("performClose:");
        rewriteSaved(path, "Canvas", c.canvas);

        pf::LogCapture log;
        DiagramDocument* reopened = open(path);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->canvas().horizontalPages(), c.across);
        EXPECT_EQ(reopened->canvas().verticalPages(), c.down);
        EXPECT_EQ(log.lines().size(), c.logged) << (log.lines().empty() ? "" : log.lines().front());
        reopened->window()->display();
        chooseMenuCommand("performClose:");
        pf::FileManager::removeItem(path);
    }
}

} // namespace
