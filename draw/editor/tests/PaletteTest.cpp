/*
 * Drags a sample from a palette window onto the editing canvas and checks what arrives, how it is
 * undone and what is left behind when the drop is refused or raises. The fixture keeps the palette
 * as a second canvas, with its own view and window, next to the editing window. dragSampleTo
 * carries points from one window to the other, so a test can name its target in the editing view's
 * coordinates while the events are played on the palette view, where the press is.
 */
#include "EditorFixture.h"

#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltBase/ZGDataImporter.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLoopHandler.h>
#include <ZeltDraw/ZCPaletteDrag.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Window.h>

namespace {

// An importer that takes nothing and fails the second time it is asked, once a drag has entered
// its view and goes on inside it.
class FailingImporter : public ZGDataImporter {
public:
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override
    {
        // An exact match, so the importer raises once and from the third time on only declines. It
        // can therefore stay in place for the next drag.
        if (++asked == 2)
            pf::raise("Boom", "import failed");
        return pf::dragop::None;
    }
    int asked{0};
};

// A palette of one symbol in a window of its own beside the editing window.
class PaletteTest : public EditorTest {
protected:
    PaletteTest()
    {
        palette = ZCCanvas::canvas();
        palette->setPalette(true);
        palette->setPageSize({100, 100});
        // Starts 20 points to the right of the editing window, so the two do not overlap and a
        // drag has to cross the gap.
        paletteWindow
            = pf::Window::make({{window->frame().maxX() + 20, window->frame().minY()}, {100, 100}}, 0);
        paletteView = ZCCanvasView::make(pf::Rect{{0, 0}, {100, 100}}, palette.get());
        palette->addDisplayData(*paletteView->viewData());
        paletteWindow->setContentView(paletteView.get());
        paletteWindow->orderFront(nullptr);
        window->orderFront(nullptr);
        sample = ZCSymbolGraphic::symbolGraphicWithCanvas(palette.get());
        sample->setBounds({{20, 20}, {36, 27}});
        palette->addGraphic(*sample);
    }
    // Presses on the sample and drags to the point of the editing view, on through the further
    // points, releasing at the last.
    void dragSampleTo(
        std::optional<pf::Point> target, unsigned releaseFlags = 0, std::vector<pf::Point> further = {})
    {
        // The steps are reckoned in the palette window's base coordinates, where the target is.
        pf::Point press = paletteView->convertPointToView({30, 30}, nullptr);
        // Goes from the editing view to its window's base, to the screen and into the palette
        // window's base, the screen being what the two windows share.
        auto toBase = [&](pf::Point p) {
            return paletteWindow->convertScreenToBase(window->convertBaseToScreen(base(*view, p)));
        };
        auto inPalette = [&](pf::Point p) { return paletteView->convertPoint(p, nullptr); };
        // With no target the sample is let go 3 points from the press in each direction, still
        // over its own palette.
        pf::Point end = target ? toBase(*target) : pf::Point{press.x + 3, press.y + 3};
        Gesture gesture = Gesture::pressAt({30, 30});
        // Three moves: 5 points sideways from the press, then halfway across at the target's
        // height, then the target itself.
        gesture.drag(inPalette({press.x + 5, press.y}))
            .drag(inPalette({(press.x + end.x) / 2, end.y}))
            .drag(inPalette(end));
        for (pf::Point p : further) {
            end = toBase(p);
            gesture.drag(inPalette(end));
        }
        Hand(*paletteView, Hand::ToView).play(gesture.release(inPalette(end), releaseFlags));
    }
    pf::Ref<ZCCanvas> palette;
    pf::Ref<pf::Window> paletteWindow;
    pf::Ref<ZCCanvasView> paletteView;
    pf::Ref<ZCSymbolGraphic> sample;
};

TEST_F(PaletteTest, ASampleDraggedOntoACanvasLandsOnItsGridAsOneStep)
{
    for (int method : {1, 2}) {
        canvas->graphicsList().removeAllObjects();
        paletteView->setPaletteMethod(method);
        dragSampleTo(pf::Point{100, 60});
        ASSERT_EQ(canvas->graphicsList().count(), 1u) << method;
        ZCGraphic& dropped = canvas->graphicsList().objectAtIndex(0);
        EXPECT_NE(&dropped, sample.get());
        EXPECT_EQ(dropped.bounds().size, sample->bounds().size);
        EXPECT_EQ(view->gridAll(dropped.bounds().origin), dropped.bounds().origin) << method;
        // The sample is held 10 points from its left side (30 - 20), so a drop at x 100 puts the
        // origin at 90, give or take a grid step.
        EXPECT_NEAR(dropped.bounds().origin.x, 90, 9) << method;
        EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&dropped});
        EXPECT_EQ(palette->graphicsList().count(), 1u);
        ledger->undo(nullptr);
        EXPECT_EQ(canvas->graphicsList().count(), 0u);
    }
}

TEST_F(PaletteTest, ADropOutsideAnyCanvasSlidesBackAndLeavesNothing)
{
    paletteView->setPaletteMethod(1);
    dragSampleTo(std::nullopt);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
    // A palette sample dropped on its own palette is refused by the importer.
    EXPECT_EQ(paletteView->draggingSourceOperationMaskForLocal(false), pf::dragop::None);
    EXPECT_EQ(paletteView->draggingSourceOperationMaskForLocal(true), pf::dragop::Copy);
}

TEST_F(PaletteTest, APaletteLineArrivesWithItsCornersInOneStep)
{
    palette->graphicsList().removeAllObjects();
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(palette.get());
    // The line runs at y 30 from x 10 to 50, so the press at (30, 30) meets its middle. Its
    // vertices are also graphics of the palette in their own right, which is why three graphics
    // arrive.
    for (pf::Point p : {pf::Point{10, 30}, pf::Point{50, 30}}) {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(palette.get());
        v->setPoint(p);
        line->addCorner(*v);
        palette->addGraphic(*v);
    }
    palette->addGraphic(*line);
    line->update();
    paletteView->setPaletteMethod(2);
    dragSampleTo(pf::Point{100, 60});
    ASSERT_EQ(canvas->graphicsList().count(), 3u);
    ZCLineGraphic* copy = nullptr;
    for (const pf::Ref<ZCGraphic>& g : canvas->graphicsList())
        if (auto* l = dynamic_cast<ZCLineGraphic*>(g.get()))
            copy = l;
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->cornerCount(), 2u);
    // The copy's corners must be vertices of this canvas, not those still in the palette.
    for (const pf::Ref<ZCVertex>& corner : copy->corners())
        EXPECT_TRUE(canvas->graphicsList().containsObject(*corner));
    EXPECT_EQ(selection().size(), 3u);
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 0u);
}

TEST_F(PaletteTest, AFailureInsideTheDestinationEndsTheDragAndTheNextDragLands)
{
    pf::Ref<FailingImporter> failing = pf::make<FailingImporter>();
    // At index 0 it comes ahead of the importers already there.
    view->dataImportManager()->insertImporter(failing, 0);
    paletteView->setPaletteMethod(1);
    pf::LogCapture log;
    // The further point keeps the drag going inside the view, which brings the second call, the
    // one that raises.
    dragSampleTo(pf::Point{100, 60}, 0, {{120, 60}});
    ASSERT_EQ(failing->asked, 2);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(ZCLoopHandler::instance().isRunning());
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    EXPECT_EQ(pf::View::focusView(), nullptr);
    EXPECT_FALSE(window->hasCachedImage());
    EXPECT_EQ(canvas->graphicsList().count(), 0u);

    dragSampleTo(pf::Point{100, 60});
    EXPECT_EQ(canvas->graphicsList().count(), 1u);
}

} // namespace
