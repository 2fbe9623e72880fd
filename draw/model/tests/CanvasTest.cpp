/*
 * Checks how a canvas behaves while it is being edited: stacking order, damage passed on to its
 * views, page counts, locking, snapshots for undo, text search and the grid. Recording objects
 * take the place of real views, and the tests compare what those were told with what the canvas
 * should have sent. View resizes are put off until the test moves the manual clock forward, so a
 * test must advance it before it counts them.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <pf/Font.h>
#include <pf/RunLoop.h>

namespace {

// Display data that counts the canvas's messages, for tests that need to know how often something
// was announced and not what was drawn.
class CountingData final : public ZCDisplayData {
public:
    void updateViewSize() override { ++resizes; }
    void gridDidChange(ZCGrid&) override { ++gridChanges; }
    int resizes{0};
    int gridChanges{0};
};

class CanvasTest : public ModelTest {
protected:
    // Front to back, as the list holds them. Plain pointers are returned because the tests compare
    // which graphics these are, not their contents.
    std::vector<ZCGraphic*> order() const
    {
        std::vector<ZCGraphic*> graphics;
        for (const pf::Ref<ZCGraphic>& g : canvas->graphicsList())
            graphics.push_back(g.get());
        return graphics;
    }

    pf::ManualClock clock;
};

TEST_F(CanvasTest, NewGraphicsGoInFrontAndInsertionAtTheCountGoesBehind)
{
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> b = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> c = graphic(pf::makeRect(0, 0, 10, 10));
    canvas->addGraphic(*a);
    canvas->addGraphic(*b);
    // After two additions the order is b, a. Index 2 equals the count and is a valid place, behind
    // the last graphic; adding would have put c in front instead.
    canvas->insertGraphic(*c, 2);
    EXPECT_EQ(order(), (std::vector<ZCGraphic*>{b.get(), a.get(), c.get()}));
}

TEST_F(CanvasTest, DamageReachesEveryViewAndFlushesOncePerDrawInvalid)
{
    pf::Ref<StandInView> views[] = {StandInView::showing(*canvas), StandInView::showing(*canvas)};
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 10, 20, 20));
    canvas->addGraphic(*g);
    canvas->invalidateRect(pf::makeRect(100, 100, 10, 10));
    // While drawing is disabled, asking a view to draw flushes nothing and the damage is kept.
    // Once it is enabled again, asking one view flushes both, each a single time.
    canvas->disableDrawInvalid();
    views[0]->drawInvalid();
    EXPECT_TRUE(views[1]->flushed.empty());
    canvas->reenableDrawInvalid();
    views[1]->drawInvalid();
    // The damage is one rectangle around both areas. The graphic at 10 is damaged with a margin of
    // 4, so it begins at 6, and the other area ends at 100 + 10 = 110, which gives a side of 104.
    for (auto& view : views)
        EXPECT_EQ(view->flushed, (std::vector<pf::Rect>{pf::makeRect(6, 6, 104, 104)}));
}

TEST_F(CanvasTest, RemovingAGraphicTellsTheViewsAndForgetsItAsADependent)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    pf::Ref<ZCGraphic> kept = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    canvas->addGraphic(*kept);
    canvas->addGraphic(*g);
    EXPECT_TRUE(canvas->dependents().empty());
    canvas->addDependentGraphic(g.get());
    // Null and a graphic that is already listed are both ignored, so the list still holds one
    // entry.
    canvas->addDependentGraphic(nullptr);
    canvas->addDependentGraphic(g.get());
    EXPECT_EQ(canvas->dependents().size(), 1u);
    // A move reports a removal to the views and drops the graphic from the dependents, although it
    // stays on the canvas. That accounts for one of the three removals counted below.
    canvas->moveGraphic(*g, 1);
    EXPECT_EQ(order(), (std::vector<ZCGraphic*>{kept.get(), g.get()}));
    EXPECT_TRUE(canvas->dependents().empty());
    canvas->removeGraphic(*g);
    view->hasPending = false;
    // Removing a graphic that is no longer on the canvas still tells the views and damages its
    // area, but leaves the order alone.
    canvas->removeGraphic(*g);
    EXPECT_EQ(view->removed, (std::vector<ZCGraphic*>{g.get(), g.get(), g.get()}));
    EXPECT_TRUE(view->hasPending);
    EXPECT_EQ(order(), std::vector<ZCGraphic*>{kept.get()});
}

TEST_F(CanvasTest, PageCountsAreAtLeastOne)
{
    EXPECT_EQ(canvas->bounds(), pf::ZeroRect);
    canvas->setPageSize({100, 200});
    canvas->setHorizontalPages(0);
    canvas->setVerticalPages(-3);
    // Zero and negative counts become 1, so the bounds are one page of 100 by 200. Three pages
    // across then make 300 by 200.
    EXPECT_EQ(canvas->bounds(), pf::makeRect(0, 0, 100, 200));
    canvas->setHorizontalPages(3);
    EXPECT_EQ(canvas->bounds(), pf::makeRect(0, 0, 300, 200));
    canvas->copyValuesFrom(*ZCCanvasSimilarObject::canvasSimilarObject());
    EXPECT_EQ(canvas->horizontalPages(), 1);
    EXPECT_EQ(canvas->verticalPages(), 1);
}

TEST_F(CanvasTest, ViewsResizeOnceAfterTheEvent)
{
    pf::Ref<CountingData> data = pf::make<CountingData>();
    canvas->addDisplayData(*data);
    // Each of these three changes alters the canvas size, but they share one pending resize. It
    // runs when the clock moves and does not repeat later.
    canvas->setPageSize({100, 100});
    canvas->setHorizontalPages(2);
    canvas->setVerticalPages(2);
    EXPECT_EQ(data->resizes, 0);
    clock.advance(0.01);
    EXPECT_EQ(data->resizes, 1);
    clock.advance(1);
    EXPECT_EQ(data->resizes, 1);
}

TEST_F(CanvasTest, LockingOnlyActsOnAChange)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    canvas->setPageSize({100, 100});
    canvas->setIsLocked(false);
    EXPECT_FALSE(view->hasPending);
    canvas->setIsLocked(true);
    // A real change of the lock damages the whole canvas. Setting the value it already has does
    // nothing, which is why the pending mark is reset before the next call.
    EXPECT_EQ(view->pending, pf::makeRect(0, 0, 100, 100));
    view->hasPending = false;
    canvas->setIsLocked(true);
    EXPECT_FALSE(view->hasPending);
}

TEST_F(CanvasTest, RemovingTheCurrentViewsDataClearsTheCurrentView)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    canvas->setCurrentDisplayView(view.get());
    canvas->removeDisplayData(*view->data);
    EXPECT_EQ(canvas->currentDisplayView(), nullptr);
    pf::Ref<StandInView> other = StandInView::showing(*canvas);
    canvas->setCurrentDisplayView(other.get());
    // The canvas does not keep its current view alive. When the view goes, the canvas must forget
    // it, or it would hold a dangling pointer.
    other = nullptr;
    EXPECT_EQ(canvas->currentDisplayView(), nullptr);
}

TEST_F(CanvasTest, ASnapshotRestoresTheStackingOrderAndResizesOnce)
{
    pf::Ref<CountingData> data = pf::make<CountingData>();
    canvas->addDisplayData(*data);
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> b = graphic(pf::makeRect(0, 0, 10, 10));
    canvas->addGraphic(*a);
    canvas->addGraphic(*b);
    // The snapshot records the order b, a. The move and the font change after it are both taken
    // back by copying it, and the views are still resized only once.
    pf::Ref<ZCCanvasSimilarObject> before = ZCCanvasSimilarObject::canvasSimilarObject();
    before->copyValuesFrom(*canvas);
    canvas->moveGraphic(*a, 0);
    pf::Ref<pf::Font> font = pf::Font::named("Times-Roman", 30);
    canvas->setDefaultFont(font.get());
    EXPECT_EQ(canvas->undoChangeNameForChangeFrom(*before, *canvas), "Undo Text Style Change");
    // Comparing a state with itself finds no change to name, so only the bare word is left.
    EXPECT_EQ(canvas->redoChangeNameForChangeFrom(*before, *before), "Redo");
    canvas->copyValuesFrom(*before);
    EXPECT_EQ(order(), (std::vector<ZCGraphic*>{b.get(), a.get()}));
    EXPECT_EQ(canvas->defaultFont(), before->defaultFont());
    clock.advance(0.01);
    EXPECT_EQ(data->resizes, 1);
}

TEST_F(CanvasTest, FindAsksEachGraphicInReadingOrder)
{
    canvas->setPageSize({1000, 1000});
    pf::Ref<StandInText> texts[] = {graphic<StandInText>(pf::makeRect(10, 50, 10, 10)),
        graphic<StandInText>(pf::makeRect(10, 10, 10, 10)),
        graphic<StandInText>(pf::makeRect(10, 90, 10, 10))};
    for (auto& t : texts)
        canvas->addGraphic(*t);
    // With 1 in the options the search runs from top to bottom, so the graphics at 10, 50 and 90
    // are asked in turn. The 4 is passed only to the last one, which therefore sees 1 + 4 = 5.
    EXPECT_FALSE(canvas->checkSpelling(false, nullptr, false, false, 1 | 4));
    EXPECT_EQ(texts[1]->asked, std::vector<int>{1});
    EXPECT_EQ(texts[0]->asked, std::vector<int>{1});
    EXPECT_EQ(texts[2]->asked, std::vector<int>{5});
    texts[0]->answer = true;
    // Without 1 the search runs upwards. The lowest graphic is asked first and gets 0, because it
    // is not the last this time. The middle one answers yes and ends the search, so the top one is
    // not asked again.
    EXPECT_TRUE(canvas->checkSpelling(false, nullptr, false, false, 4));
    EXPECT_EQ(texts[2]->asked, (std::vector<int>{5, 0}));
    EXPECT_EQ(texts[1]->asked, std::vector<int>{1});
    EXPECT_FALSE(canvas->checkSpelling(false, nullptr, false, false, 2 | 1));
    EXPECT_TRUE(canvas->replaceAll("a", "b", false, false, false));
}

TEST_F(CanvasTest, FindStopsAfterEachGraphicWasAskedOnce)
{
    // Going forward, the two graphics whose frames start at (10, 50) tie and the second is never
    // reached; going backward by bounds that second one is the last, where a search would stop.
    canvas->setPageSize({1000, 1000});
    pf::Ref<StandInText> top = graphic<StandInText>(pf::makeRect(10, 20, 10, 10));
    pf::Ref<StandInText> tied = graphic<StandInText>(pf::makeRect(10, 50, 10, 20));
    // Turned by 90 degrees about its centre (15, 60), this 20 by 10 frame covers x 10 to 20 and y
    // 50 to 70, so it starts at (10, 50) like the tied one. Its unturned bounds start at 55, which
    // makes it the last when bounds are compared.
    pf::Ref<StandInText> turned = graphic<StandInText>(pf::makeRect(5, 55, 20, 10));
    turned->setRotationAngle(90);
    for (auto* t : {top.get(), tied.get(), turned.get()})
        canvas->addGraphic(*t);
    ASSERT_EQ(canvas->graphicsList().lastGraphicWithText(), turned.get());
    EXPECT_FALSE(canvas->checkSpelling(false, nullptr, false, false, 1));
    EXPECT_EQ(top->asked, std::vector<int>{1});
    EXPECT_EQ(tied->asked, std::vector<int>{1});
    EXPECT_TRUE(turned->asked.empty());
}

TEST_F(CanvasTest, ACanvasWithoutTextFindsNothing)
{
    canvas->addGraphic(*graphic(pf::makeRect(0, 0, 10, 10)));
    EXPECT_FALSE(canvas->checkSpelling(false, nullptr, false, false, 1));
    EXPECT_FALSE(canvas->replaceAll("a", "b", false, false, false));
}

TEST_F(CanvasTest, GridUndoTellsTheViews)
{
    pf::Ref<CountingData> data = pf::make<CountingData>();
    canvas->addDisplayData(*data);
    // A separate grid holds the old values, so changing the canvas's grid leaves them alone.
    pf::Ref<ZCGrid> before = pf::make<ZCGrid>();
    before->copyValuesFrom(canvas->grid());
    canvas->grid().setGridSpacing(2);
    EXPECT_EQ(canvas->gridSpacing(), 4);
    // With a spacing of 4 the point (13, 5) goes to the multiples 12 and 4. Copying the old values
    // back restores the spacing of 9.
    EXPECT_EQ(canvas->gridAll({13, 5}), (pf::Point{12, 4}));
    canvas->grid().copyValuesFrom(*before);
    EXPECT_EQ(canvas->gridSpacing(), 9);
    EXPECT_EQ(data->gridChanges, 1);
}

} // namespace
