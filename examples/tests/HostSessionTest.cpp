// The host's document windows as a person uses them, headless: launching, closing, quitting, keys,
// and what a person's first shapes, lines and texts look like and undo.
#include "HostFixture.h"
#include "host/DiagramDocument.h"
#include "host/HostFindPanel.h"
#include "host/HostMenus.h"

#include <ZeltBase/ZGInstance.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCPrintView.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <pf/Alert.h>
#include <pf/Button.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/DocumentEdited.h>
#include <pf/FileManager.h>
#include <pf/ImageRep.h>
#include <pf/Matrix.h>
#include <pf/Menu.h>
#include <pf/PageLayout.h>
#include <pf/PrintInfo.h>
#include <pf/SavePanel.h>
#include <pf/ScrollView.h>
#include <pf/Timer.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class HostSessionTest : public HostTest {
protected:
    int visibleDocumentWindows() const
    {
        int visible = 0;
        for (const pf::Ref<ZDDocument>& document : controller->documents())
            if (pf::Window* window = dynamic_cast<DiagramDocument&>(*document).window();
                window && window->isVisible())
                ++visible;
        return visible;
    }

    // Presses in the document's canvas at the first point, drags through the others and lets go at
    // the last; the application sends the press and the view tracks the rest.
    void drag(DiagramDocument& document, std::vector<pf::Point> path, int clicks = 1)
    {
        Hand(*document.view()).drag(path, {.clicks = clicks});
    }
    // A shape drawn with the shape tool from (100, 100) to (200, 160): the selection afterwards.
    ZCTextGraphic& drawShape(DiagramDocument& document)
    {
        document.view()->setGraphicsMode(ZCMode::Create);
        drag(document, {{100, 100}, {150, 130}, {200, 160}});
        return dynamic_cast<ZCTextGraphic&>(*document.view()->selectedGraphics().at(0));
    }
    // A click on the middle of the graphic, then a double click there, which opens its text.
    void openText(DiagramDocument& document, const ZCGraphic& graphic)
    {
        pf::Rect box = graphic.bounds();
        pf::Point middle{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        click(document, middle);
        click(document, middle, 2);
    }
    // Half a second in which what was scheduled happens (the inspectors' coalesced update).
    void settle() { Hand::pause(0.5); }
    void click(DiagramDocument& document, pf::Point p, int clicks = 1) { drag(document, {p}, clicks); }
    void type(DiagramDocument& document, std::string characters)
    {
        Hand(*document.view()).type(std::move(characters));
    }

    ScratchDefaults defaults;
};

TEST_F(HostSessionTest, LaunchingMakesWhatTheAtLaunchPreferenceAsksFor)
{
    for (bool newOnLaunch : {true, false}) {
        pf::Application::setShared(nullptr);
        controller = installHost();
        ZDController::setCreateDocumentOnLaunch(newOnLaunch);
        app().finishLaunching();
        EXPECT_EQ(visibleDocumentWindows(), newOnLaunch ? 1 : 0) << newOnLaunch;
        EXPECT_EQ(controller->documents().size(), newOnLaunch ? 1u : 0u) << newOnLaunch;
    }
}

TEST_F(HostSessionTest, ClosingADocumentClosesItsWindowAndItsCanvasViewIgnoresPresses)
{
    DiagramDocument& document = newDiagram();
    pf::Ref<pf::Window> window(document.window());
    pf::Ref<ZCCanvasViewWithTools> view(document.view());
    ASSERT_TRUE(window->isVisible());
    chooseMenuCommand("performClose:");
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_FALSE(window->isVisible());
    // What the canvas scheduled lets it go.
    settle();
    EXPECT_EQ(view->canvas(), nullptr);
    view->mouseDown(*mouse(pf::EventType::LeftMouseDown, {100, 100}, window->windowNumber(), now()));
}

// File > Close closes the window in front: a panel there goes, and the document stays.
TEST_F(HostSessionTest, CloseClosesThePanelInFrontAndLeavesTheDocument)
{
    controller->setEndsWithLastDocument(true);
    DiagramDocument& document = newDiagram();
    pf::Ref<pf::Panel> panel
        = pf::Panel::make({{0, 0}, {200, 100}}, pf::windowstyle::Titled | pf::windowstyle::Closable);
    panel->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(panel->isKeyWindow());
    chooseMenuCommand("performClose:");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(controller->documents().size(), 1u);
    EXPECT_TRUE(document.window()->isVisible());
    EXPECT_FALSE(app().isTerminated());
}

TEST_F(HostSessionTest, TheCloseButtonAsksToSaveAnEditedDocumentAndCancelKeepsIt)
{
    struct Case {
        int answer;
        bool closed;
    };
    for (Case c : {Case{pf::AlertOtherReturn, false}, Case{pf::AlertAlternateReturn, true}}) {
        DiagramDocument& document = newDiagram();
        pf::Ref<pf::Window> window(document.window());
        document.becomeDirty();
        EXPECT_TRUE(pf::isDocumentEdited(*window)) << "the title marks the edited document";
        alertAnswers = {c.answer};
        pf::clearShownAlerts();
        window->performClose(nullptr);
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].alternateButton, "Don't Save");
        EXPECT_EQ(window->isVisible(), !c.closed) << c.answer;
        EXPECT_EQ(controller->documents().empty(), c.closed) << c.answer;
        if (!c.closed)
            controller->forceDocumentClose(document);
    }
}

TEST_F(HostSessionTest, QuitReviewsEditedDocumentsAndCancelStopsIt)
{
    DiagramDocument& document = newDiagram();
    document.becomeDirty();
    struct Case {
        int answer;
        bool quits;
    };
    // "Cancel", then "Quit Anyway".
    for (Case c : {Case{pf::AlertOtherReturn, false}, Case{pf::AlertAlternateReturn, true}}) {
        alertAnswers = {c.answer};
        pf::clearShownAlerts();
        chooseMenuCommand("terminate:");
        ASSERT_EQ(pf::shownAlerts().size(), 1u);
        EXPECT_EQ(pf::shownAlerts()[0].title, "Quit");
        EXPECT_EQ(app().isTerminated(), c.quits);
    }
    EXPECT_TRUE(controller->documents().empty());
}

// A document never saved has no folder yet: the review names it as its window does.
TEST_F(HostSessionTest, TheQuitReviewNamesADocumentAsItsWindowDoes)
{
    DiagramDocument& document = newDiagram();
    document.becomeDirty();
    // "Review Unsaved", then "Cancel".
    alertAnswers = {pf::AlertDefaultReturn, pf::AlertOtherReturn};
    chooseMenuCommand("terminate:");
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    EXPECT_EQ(pf::shownAlerts()[1].message, document.window()->title() + " has changes. Save them?");
    EXPECT_EQ(document.window()->title().find('/'), std::string::npos) << document.window()->title();
    EXPECT_FALSE(app().isTerminated());
}

TEST_F(HostSessionTest, RevertToSavedShowsTheDiagramAgainWhereItsWindowWas)
{
    ScratchDirectory folder;
    pf::Ref<DiagramDocument> document(&newDiagram());
    pf::SavePanel::shared().setScript([&](pf::SavePanel& panel) {
        panel.chooseFilename(folder / "Plan.zdiagram");
        return pf::SavePanel::OKButton;
    });
    ASSERT_TRUE(document->saveAs(nullptr));
    pf::SavePanel::shared().setScript(nullptr);
    const pf::Rect moved = pf::makeRect(130, 90, 600, 400);
    document->window()->setFrame(moved);
    document->becomeDirty();
    alertAnswers = {pf::AlertDefaultReturn};
    chooseMenuCommand("revertToSaved:");
    ASSERT_EQ(controller->documents().size(), 1u);
    auto& reverted = dynamic_cast<DiagramDocument&>(*controller->documents().back());
    ASSERT_NE(&reverted, document.get());
    ASSERT_TRUE(reverted.window());
    EXPECT_EQ(reverted.window()->frame(), moved);
    EXPECT_FALSE(document->window() && document->window()->isVisible());
}

// The sheets of a print job as Ghostscript renders them, one pixel a point: the width and height of
// each one's ink; nothing for a blank sheet.
std::vector<pf::Size> inkOfSheets(const std::filesystem::path& document)
{
    std::vector<pf::Size> sheets;
    std::string pattern = document.string() + "-%d.png";
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile='" + pattern
        + "' '" + document.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return sheets;
    for (int n = 1;; ++n) {
        std::optional<std::string> png
            = pf::FileManager::contentsOfFile(document.string() + "-" + std::to_string(n) + ".png");
        if (!png)
            return sheets;
        std::vector<pf::Ref<pf::BitmapImageRep>> reps
            = pf::BitmapImageRep::fromData(*pf::Data::withString(*png));
        if (reps.empty())
            return sheets;
        const pf::BitmapImageRep& sheet = *reps[0];
        int left = sheet.pixelsWide(), top = sheet.pixelsHigh(), right = -1, bottom = -1;
        for (int y = 0; y < sheet.pixelsHigh(); ++y)
            for (int x = 0; x < sheet.pixelsWide(); ++x)
                if (pf::BitmapImageRep::Pixel p = sheet.pixelAt(x, y); p.red + p.green + p.blue < 384) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        sheets.push_back(right < 0 ? pf::ZeroSize : pf::Size{float(right - left), float(bottom - top)});
    }
}

// Each canvas page is what one sheet of the page layout holds, in portrait and in landscape: a canvas
// of three pages by two with a box in each prints on six sheets, one box whole on each. A drawing the
// smaller pages no longer hold gets the pages it needs.
TEST_F(HostSessionTest, CanvasPagesAreTheSheetsOfThePageLayout)
{
    ScratchDirectory folder;
    // The default page layout: Letter in portrait, margins of 72 points left and right, 90 at the top
    // and bottom.
    pf::PrintInfo::setShared(nullptr);
    DiagramDocument& pages = newDiagram();
    EXPECT_EQ(pages.canvas().pageSize(), (pf::Size{468, 612}));
    pages.canvas().setHorizontalPages(3);
    pages.canvas().setVerticalPages(2);
    // Each box is in its own page both in portrait and in landscape.
    for (float x : {20, 700, 1310})
        for (float y : {20, 630}) {
            pf::Ref<ZCSymbolGraphic> box = ZCSymbolGraphic::symbolGraphicWithCanvas(&pages.canvas());
            box->setBounds({{x, y}, {80, 60}});
            box->dropColor(*pf::Color::calibratedRGB(0, 0, 0.5f, 1));
            pages.canvas().addGraphic(*box);
        }
    // Below the 432 points a landscape page holds.
    DiagramDocument& low = newDiagram();
    pf::Ref<ZCSymbolGraphic> box = ZCSymbolGraphic::symbolGraphicWithCanvas(&low.canvas());
    box->setBounds({{20, 500}, {80, 60}});
    low.canvas().addGraphic(*box);
    settle();

    auto print = [&](const std::string& job) {
        std::string document = folder / (job + ".ps");
        pf::PrintInfo::shared().setSavePath(document);
        EXPECT_TRUE(ZCPrintView::instance().printView(*pages.view(), pf::PrintInfo::shared()));
        pf::PrintInfo::shared().setSavePath("");
        return inkOfSheets(document);
    };
    auto eachSheetOneBox = [](const std::vector<pf::Size>& sheets) {
        EXPECT_EQ(sheets.size(), 6u);
        for (pf::Size ink : sheets)
            EXPECT_TRUE(std::abs(ink.width - 80) < 3 && std::abs(ink.height - 60) < 3)
                << ink.width << " x " << ink.height;
    };
    eachSheetOneBox(print("portrait"));

    // File > Page Layout: landscape, OK. Every open diagram takes the new pages.
    ZDPageLayout& panel = DiagramDocument::pageLayoutPanel();
    panel.setScript([&](pf::PageLayout&) {
        panel.setOrientation(pf::PaperOrientation::Landscape);
        return pf::PageLayout::OKButton;
    });
    chooseMenuCommand("runPageLayout:");
    panel.setScript(nullptr);
    EXPECT_EQ(pages.canvas().pageSize(), (pf::Size{648, 432}));
    EXPECT_EQ(low.canvas().pageSize(), (pf::Size{648, 432}));
    EXPECT_EQ(pages.canvas().horizontalPages(), 3);
    EXPECT_EQ(pages.canvas().verticalPages(), 2);
    EXPECT_EQ(low.canvas().verticalPages(), 2) << "the box below the first page is on the canvas";
    settle();
    EXPECT_EQ(pages.view()->frame().size, (pf::Size{1944, 864})) << "the view shows the canvas";
    eachSheetOneBox(print("landscape"));
    pf::PrintInfo::setShared(nullptr);
}

TEST_F(HostSessionTest, AHostOnTheDesktopEndsWhenAPersonClosesItsLastDocument)
{
    controller->setEndsWithLastDocument(true);
    DiagramDocument& first = newDiagram();
    DiagramDocument& second = newDiagram();
    first.window()->performClose(nullptr);
    EXPECT_FALSE(app().isTerminated());
    second.window()->makeKeyAndOrderFront(nullptr);
    chooseMenuCommand("performClose:");
    EXPECT_TRUE(app().isTerminated());
}

// The display hears the close button and the menu bar between events; the run ends all the same,
// not at some later event.
TEST_F(HostSessionTest, ARunEndsWhenTheLastWindowIsClosedOrQuitIsChosenBetweenEvents)
{
    for (bool quit : {false, true}) {
        pf::Application::setShared(nullptr);
        controller = installHost();
        controller->setEndsWithLastDocument(true);
        ZDController::setCreateDocumentOnLaunch(true);
        pf::Ref<pf::Timer> person = pf::RunLoop::current().scheduledTimer(1, false, [&](pf::Timer&) {
            if (quit)
                app().terminate(nullptr);
            else
                dynamic_cast<DiagramDocument&>(*controller->documents().back())
                    .window()
                    ->performClose(nullptr);
        });
        bool late = false;
        pf::Ref<pf::Timer> later = pf::RunLoop::current().scheduledTimer(60, false, [&](pf::Timer&) {
            late = true;
            app().postEvent(*pf::Event::otherEvent({}));
        });
        app().run();
        EXPECT_TRUE(app().isTerminated()) << quit;
        EXPECT_FALSE(late) << quit;
        later->invalidate();
    }
}

TEST_F(HostSessionTest, EveryCommandHasAKeyOfItsOwnAndCommandQQuits)
{
    std::map<std::string, std::string> commandOfKey;
    for (const pf::Ref<pf::MenuItem>& opener : app().mainMenu()->items()) {
        ASSERT_TRUE(opener->submenu()) << opener->title();
        for (const pf::Ref<pf::MenuItem>& item : opener->submenu()->items()) {
            if (item->keyEquivalent().empty())
                continue;
            auto [known, added] = commandOfKey.emplace(item->keyEquivalent(), item->title());
            EXPECT_TRUE(added) << "Command-" << item->keyEquivalent() << ": " << known->second << " and "
                               << item->title();
        }
    }
    EXPECT_EQ(commandOfKey["q"], "Quit");
    EXPECT_EQ(commandOfKey["3"], "Clean Up Symmetrical");
}

// Typing a value into an inspector is no step of the document: were it one, the inspection that
// follows each step would put the old value back under the person's fingers.
TEST_F(HostSessionTest, OnlyDocumentWindowsTypeInTheCanvasFieldEditor)
{
    DiagramDocument& document = newDiagram();
    pf::View* canvasEditor = document.window()->fieldEditor(true, nullptr);
    EXPECT_TRUE(dynamic_cast<ZCText*>(canvasEditor));
    EXPECT_EQ(document.window()->fieldEditor(true, nullptr), canvasEditor) << "one for the window";
    auto panel = pf::Panel::make(pf::makeRect(400, 0, 200, 100));
    pf::View* panelEditor = panel->fieldEditor(true, nullptr);
    ASSERT_TRUE(panelEditor);
    EXPECT_FALSE(dynamic_cast<ZCText*>(panelEditor));
}

TEST_F(HostSessionTest, NewSymbolsHaveCentredTextsAndNewLinesAnArrowOnALabelBox)
{
    DiagramDocument& document = newDiagram();
    ZCCanvasViewWithTools& view = *document.view();
    view.setGraphicsMode(ZCMode::Create);
    drag(document, {{100, 100}, {150, 130}, {200, 160}});
    ASSERT_EQ(view.selectedGraphics().size(), 1u);
    auto& symbol = dynamic_cast<ZCTextGraphic&>(*view.selectedGraphics()[0]);
    EXPECT_EQ(symbol.text().textPlacement(), ZCTextThing::Middle);

    auto& line = dynamic_cast<ZCLineGraphic&>(view.canvasViewData().defaultLine());
    EXPECT_EQ(ZCLineGraphic::endTypeStringTable()[std::size_t(line.headType())], "Arrow");
    EXPECT_TRUE(line.graphicStyle().isFilled());
    EXPECT_TRUE(line.graphicStyle().fillColor().isEqual(view.backgroundColor()));
}

TEST_F(HostSessionTest, TypingInAShapeIsOneUndoStepOfTheDocument)
{
    DiagramDocument& document = newDiagram();
    ZCTextGraphic& symbol = drawShape(document);
    document.view()->setGraphicsMode(ZCMode::Arrow);
    drag(document, {{150, 130}, {200, 150}, {250, 180}});
    pf::Rect moved = symbol.bounds();

    openText(document, symbol);
    type(document, "Plan");
    click(document, {440, 400});
    EXPECT_EQ(symbol.text().stringValue(), "Plan");
    EXPECT_EQ(document.undoMenuTitle(), "Undo Typing");

    // Undo opens the text again without what was typed; the move stays.
    chooseMenuCommand("undo:");
    ASSERT_TRUE(symbol.text().isEditing());
    EXPECT_EQ(symbol.text().fieldEditor()->string(), "");
    click(document, {440, 400});
    EXPECT_EQ(symbol.text().stringValue(), "");
    EXPECT_TRUE(pf::equalRects(symbol.bounds(), moved));
}

TEST_F(HostSessionTest, OpeningATextAndClickingAwayLeavesASavedDocumentUnedited)
{
    DiagramDocument& document = newDiagram();
    ZCTextGraphic& symbol = drawShape(document);
    document.view()->setGraphicsMode(ZCMode::Arrow);
    click(document, {440, 400});
    document.clean(nullptr); // as a save leaves it
    pf::Window& window = *document.window();

    openText(document, symbol);
    ASSERT_TRUE(symbol.text().isEditing());
    click(document, {440, 400});
    EXPECT_FALSE(document.isDirty());
    EXPECT_FALSE(pf::isDocumentEdited(window));

    // Undo takes the look back with the step before it, and names that step.
    EXPECT_EQ(document.undoMenuTitle(), "Undo New Symbol");
}

TEST_F(HostSessionTest, TheFormatMenuRaisesLowersAndUnscriptsASelectedShapesText)
{
    DiagramDocument& document = newDiagram();
    ZCTextGraphic& symbol = drawShape(document);
    symbol.setString("x2");
    auto script = [&] { return symbol.text().runData()->attributes().at(0).script; };
    struct Step {
        const char* command;
        pf::TextScript script;
    } steps[] = {
        {"superscript:", pf::TextScript::Superscript},
        {"subscript:", pf::TextScript::Subscript},
        {"unscript:", pf::TextScript::None},
    };
    for (const Step& step : steps) {
        chooseMenuCommand(step.command);
        EXPECT_EQ(script(), step.script) << step.command;
        EXPECT_EQ(document.undoMenuTitle(), "Undo Text Change");
    }
    chooseMenuCommand("undo:");
    EXPECT_EQ(script(), pf::TextScript::Subscript);
}

} // namespace

namespace {

// The first matrix cell of the view's tree titled so (the inspector panel's chooser shows its
// titles as pictures).
pf::Cell* cellTitled(pf::View& view, const std::string& title)
{
    if (auto* matrix = dynamic_cast<pf::Matrix*>(&view))
        for (int column = 0; column < matrix->numberOfColumns(); ++column)
            if (pf::Cell* cell = matrix->cellAtRow(0, column); cell && cell->stringValue() == title)
                return cell;
    for (const pf::Ref<pf::View>& sub : view.subviews())
        if (pf::Cell* cell = cellTitled(*sub, title))
            return cell;
    return nullptr;
}

TEST_F(HostSessionTest, TheInspectorsFollowTheSelectionAndTheLinePageInspectsALine)
{
    DiagramDocument& document = newDiagram();
    ZCCanvasViewWithTools& view = *document.view();
    view.setGraphicsMode(ZCMode::Create);
    drag(document, {{100, 100}, {150, 130}, {200, 160}});
    view.setGraphicsMode(ZCMode::Create);
    drag(document, {{400, 100}, {450, 130}, {500, 160}});
    view.setGraphicsMode(ZCMode::Connect);
    drag(document, {{150, 130}, {300, 130}, {450, 130}});
    view.setGraphicsMode(ZCMode::Arrow);
    app().activateIgnoringOtherApps(true);
    // The panel is open while a shape is selected; then the person clicks the line.
    click(document, {150, 130});
    chooseMenuCommand("showInspectorPanel:");
    document.window()->makeKeyAndOrderFront(nullptr);
    settle();
    click(document, {300, 130});
    ASSERT_EQ(view.selectedGraphics().size(), 1u);
    ASSERT_TRUE(dynamic_cast<ZCLineGraphic*>(view.selectedGraphics()[0].get()));
    settle();
    auto* owner = dynamic_cast<ZIPanelOwner*>(instanceForClassName("ZCIInspectorPanelOwner"));
    ASSERT_TRUE(owner && owner->panel());
    pf::Cell* line = cellTitled(*owner->panel()->contentView(), "Line");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isEnabled());
}

TEST_F(HostSessionTest, APastedGroupAndItsLineStayAttachedInTheSameOrAnotherDocument)
{
    DiagramDocument& document = newDiagram();
    ZCCanvasViewWithTools& view = *document.view();
    view.setGraphicsMode(ZCMode::Create);
    drag(document, {{100, 100}, {150, 130}, {200, 160}});
    view.setGraphicsMode(ZCMode::Create);
    drag(document, {{400, 100}, {450, 130}, {500, 160}});
    view.setGraphicsMode(ZCMode::Connect);
    drag(document, {{150, 130}, {300, 130}, {450, 130}});
    view.setGraphicsMode(ZCMode::Arrow);
    chooseMenuCommand("selectAll:");
    chooseMenuCommand("group:");
    chooseMenuCommand("selectAll:");
    chooseMenuCommand("copy:");

    DiagramDocument& other = newDiagram();
    for (DiagramDocument* into : {&document, &other}) {
        SCOPED_TRACE(into == &document ? "the same document" : "another document");
        into->window()->makeKeyAndOrderFront(nullptr);
        chooseMenuCommand("paste:");
        ZCLineGraphic* line = nullptr;
        ZCGraphic* group = nullptr;
        for (const pf::Ref<ZCGraphic>& g : into->view()->selectedGraphics()) {
            if (auto* l = dynamic_cast<ZCLineGraphic*>(g.get()))
                line = l;
            else if (g->groupComponents())
                group = g.get();
        }
        ASSERT_TRUE(line && group) << "the group and the line are pasted";
        for (ZCVertex* end : {line->tailVertex(), line->headVertex()}) {
            ASSERT_TRUE(end->graphic()) << "an end holds only a location";
            EXPECT_EQ(end->graphic()->ownerGroup(), group) << "attached to the pasted copy";
            EXPECT_TRUE(end->archiveDictionary()->objectForKey("graphicID")) << "and saved so";
        }
    }
}

} // namespace

namespace {

// The item of the main menu that sends the action, validated as the menu bar shows it.
bool enabled(pf::Selector action)
{
    pf::MenuItem* item = mainMenuItemSending(action);
    EXPECT_TRUE(item) << action.name();
    return item && pf::Menu::validate(*item);
}

// The button of the view's tree with that title.
pf::Button* buttonTitled(pf::View& view, const std::string& title)
{
    if (auto* button = dynamic_cast<pf::Button*>(&view); button && button->title() == title)
        return button;
    for (const pf::Ref<pf::View>& sub : view.subviews())
        if (pf::Button* button = buttonTitled(*sub, title))
            return button;
    return nullptr;
}

ZCTextGraphic& textShape(DiagramDocument& document, pf::Rect frame, std::string_view text)
{
    pf::Ref<ZCTextGraphic> g = ZCGraphic::graphicWithCanvas<ZCTextGraphic>(&document.canvas());
    g->setBounds(frame);
    g->setString(text);
    document.canvas().addGraphic(*g);
    return *g;
}

// The graphic selected alone, and the range selected in its open text.
std::pair<ZCGraphic*, std::pair<long, long>> match(DiagramDocument& document)
{
    const auto& selected = document.view()->selectedGraphics();
    auto* g = selected.size() == 1 ? dynamic_cast<ZCTextGraphic*>(selected[0].get()) : nullptr;
    if (!g || !g->text().isEditing())
        return {nullptr, {-1, -1}};
    return {g, g->text().fieldEditor()->selection()};
}

TEST_F(HostSessionTest, EditFindGoesFromMatchToMatchAndReplaceReplacesThemAll)
{
    EXPECT_FALSE(enabled("orderFrontFindPanel:")) << "nothing to search";
    DiagramDocument& document = newDiagram();
    ZCTextGraphic& first = textShape(document, {{100, 100}, {120, 40}}, "a cat");
    ZCTextGraphic& second = textShape(document, {{100, 200}, {120, 40}}, "no dogs");
    ZCTextGraphic& third = textShape(document, {{100, 300}, {120, 40}}, "cat and cat");
    // The panel's owner is shared by the whole program: its text may be left from another test.
    auto& find = instance<HostFindPanel>();
    if (find.isPanelLoaded())
        find.findField()->setStringValue("");
    EXPECT_TRUE(enabled("orderFrontFindPanel:"));
    EXPECT_FALSE(enabled("findNext:")) << "nothing to find";
    EXPECT_FALSE(enabled("findPrevious:"));

    chooseMenuCommand("orderFrontFindPanel:");
    ASSERT_TRUE(find.panel()->isVisible());
    EXPECT_TRUE(find.panel()->isKeyWindow());
    Hand(*find.findField()).type("cat");
    EXPECT_TRUE(enabled("findNext:"));
    EXPECT_TRUE(enabled("findPrevious:"));
    // Return in the field finds the first; the menu's items go on from the match, round the canvas.
    Hand(*find.findField()).type("\r");
    using Match = std::pair<ZCGraphic*, std::pair<long, long>>;
    EXPECT_EQ(match(document), (Match{&first, {2, 5}}));
    chooseMenuCommand("findNext:");
    EXPECT_EQ(match(document), (Match{&third, {0, 3}}));
    chooseMenuCommand("findNext:");
    EXPECT_EQ(match(document), (Match{&third, {8, 11}}));
    chooseMenuCommand("findNext:");
    EXPECT_EQ(match(document), (Match{&first, {2, 5}}));
    chooseMenuCommand("findPrevious:");
    EXPECT_EQ(match(document), (Match{&third, {8, 11}}));

    chooseMenuCommand("orderFrontReplacePanel:");
    Hand(*find.replaceField()).type("bird");
    pf::Button* replaceAll = buttonTitled(*find.panel()->contentView(), "Replace All");
    ASSERT_TRUE(replaceAll);
    replaceAll->performClick(nullptr);
    click(document, {440, 420});
    EXPECT_EQ(first.text().stringValue(), "a bird");
    EXPECT_EQ(second.text().stringValue(), "no dogs");
    EXPECT_EQ(third.text().stringValue(), "bird and bird");

    // What is not there beeps and says so.
    chooseMenuCommand("orderFrontFindPanel:");
    Hand(*find.findField()).type("cat");
    int beeps = app().beepCount();
    chooseMenuCommand("findNext:");
    EXPECT_EQ(app().beepCount(), beeps + 1);
    EXPECT_EQ(find.statusField()->stringValue(), "Not found");
}

// Info > Preferences... shows a panel named as the item; its page keeps its own name on its button.
TEST_F(HostSessionTest, ThePreferencesPanelIsNamedAsItsMenuItem)
{
    for (int shown = 0; shown < 2; ++shown) {
        chooseMenuCommand("showPreferencesPanel:");
        pf::Window* panel = app().keyWindow();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->title(), "Preferences") << "shown " << shown + 1 << " times";
        std::vector<std::string> pages;
        for (const pf::Ref<pf::View>& view : panel->contentView()->subviews())
            if (auto* buttons = dynamic_cast<pf::Matrix*>(view.get()))
                for (const pf::Ref<pf::Cell>& cell : buttons->cells())
                    if (auto* button = dynamic_cast<pf::ButtonCell*>(cell.get()))
                        pages.push_back(button->title());
        EXPECT_EQ(pages, std::vector<std::string>{"Application"});
        panel->close();
    }
}

TEST_F(HostSessionTest, ViewZoomInAndZoomOutDoubleAndHalveTheZoomUpToItsLimits)
{
    DiagramDocument& document = newDiagram();
    ZCCanvasViewWithTools& view = *document.view();
    ASSERT_FLOAT_EQ(view.zoom(), 1);
    chooseMenuCommand("zoomIn:");
    EXPECT_FLOAT_EQ(view.zoom(), 2);
    chooseMenuCommand("zoomOut:");
    chooseMenuCommand("zoomOut:");
    EXPECT_FLOAT_EQ(view.zoom(), 0.5);
    for (int i = 0; i < 10 && enabled("zoomOut:"); ++i)
        chooseMenuCommand("zoomOut:");
    EXPECT_FLOAT_EQ(view.zoom(), ZCCanvasViewWithTools::zoomMin());
    EXPECT_FALSE(enabled("zoomOut:"));
    EXPECT_TRUE(enabled("zoomIn:"));
    for (int i = 0; i < 10 && enabled("zoomIn:"); ++i)
        chooseMenuCommand("zoomIn:");
    EXPECT_FLOAT_EQ(view.zoom(), ZCCanvasViewWithTools::zoomMax());
    EXPECT_FALSE(enabled("zoomIn:"));
    EXPECT_TRUE(enabled("zoomOut:"));
}

// View > Zoom In and Zoom Out keep the middle of what the window shows where it was, and never show
// past the canvas. At full size the page is narrower than the window and taller; the window starts
// on the page's middle.
TEST_F(HostSessionTest, ViewZoomInAndZoomOutKeepTheMiddleOfTheWindow)
{
    DiagramDocument& document = newDiagram();
    ZCCanvasViewWithTools& view = *document.view();
    pf::ClipView* clip = dynamic_cast<pf::ClipView*>(view.superview());
    ASSERT_TRUE(clip);
    pf::Rect shown = view.visibleRect();
    ASSERT_EQ(shown.size.width, view.bounds().size.width);
    ASSERT_LT(shown.size.height, view.bounds().size.height);
    pf::Point middle{shown.midX(), view.bounds().midY()};
    view.scrollPoint({0, middle.y - shown.size.height / 2});
    for (const char* command : {"zoomIn:", "zoomIn:", "zoomOut:", "zoomOut:"}) {
        chooseMenuCommand(command);
        pf::Rect v = view.visibleRect();
        EXPECT_NEAR(v.midX(), middle.x, 1) << command << " to " << view.zoom();
        EXPECT_NEAR(v.midY(), middle.y, 1) << command << " to " << view.zoom();
        // Where the canvas is the larger, the window shows nothing beside it.
        pf::Size canvas = clip->documentRect().size;
        pf::Size window = clip->bounds().size;
        pf::Size inside = pf::intersectionRect(clip->bounds(), clip->documentRect()).size;
        EXPECT_EQ(inside.width, std::min(canvas.width, window.width)) << command << " to " << view.zoom();
        EXPECT_EQ(inside.height, std::min(canvas.height, window.height)) << command << " to " << view.zoom();
    }
    EXPECT_EQ(view.zoom(), 1);
}

} // namespace
