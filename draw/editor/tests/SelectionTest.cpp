/*
 * Checks how bands, clicks, menu actions and direct calls change the set of graphics the canvas
 * view holds selected. Each test gets a fresh fixture, places small symbols at known coordinates,
 * plays a gesture or calls the view, then reads the selection back. Most comparisons are of whole
 * vectors, so the order of the selection matters as well as its members. Where several symbols are
 * expected, the order is that of the canvas's list, with the newest symbol first.
 */
#include "EditorFixture.h"

#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>

using SelectionTest = EditorTest;

TEST_F(SelectionTest, APlainBandSelectsWhatItTouchesWhileItTouchesIt)
{
    ZCSymbolGraphic& near = symbol({{20, 20}, {10, 10}});
    ZCSymbolGraphic& far = symbol({{100, 100}, {10, 10}});
    drag({{5, 5}, {25, 25}});
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&near});

    // The band grows to 105,105, where it reaches both symbols, then shrinks to 5..10, short of
    // near's edge at 20. The empty result shows that what a band took is given back during the
    // same drag, and that near's selection from the first drag is not kept.
    drag({{5, 5}, {25, 25}, {105, 105}, {10, 10}});
    EXPECT_TRUE(view->hasEmptySelection());
    (void)far;
}

TEST_F(SelectionTest, AnEnclosedBandTakesOnlyWhatLiesWhollyInside)
{
    ZCSymbolGraphic& inside = symbol({{20, 20}, {10, 10}});
    // Spans x 40 to 70, so the band's edge at 50 cuts through it: touched, but not enclosed.
    symbol({{40, 20}, {30, 10}});
    drag({{5, 5}, {50, 50}}, {.flags = pf::modifier::Alternate});
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&inside});
}

TEST_F(SelectionTest, AShiftBandAddsUnlessItStartsOnASelectedGraphic)
{
    ZCSymbolGraphic& a = symbol({{20, 20}, {10, 10}});
    ZCSymbolGraphic& b = symbol({{60, 20}, {10, 10}});
    ZCSymbolGraphic& c = symbol({{100, 20}, {10, 10}});
    view->addGraphicToSelection(c);
    drag({{5, 5}, {40, 40}, {80, 40}}, {.flags = pf::modifier::Shift});
    // The band meets a (at x 40) before b (at x 80), yet b comes first here.
    EXPECT_EQ(selection(), (std::vector<ZCGraphic*>{&c, &b, &a}));

    // The band's first graphic was selected: it deselects the old selection it touches and never
    // adds anything.
    view->removeGraphicFromSelection(b);
    // With b taken out, a and c are selected. The band meets a first, which sets it to
    // deselecting; it then passes b without adding it and drops c on reaching x 120.
    drag({{5, 5}, {40, 40}, {80, 40}, {120, 40}}, {.flags = pf::modifier::Shift});
    EXPECT_TRUE(view->hasEmptySelection());
}

TEST_F(SelectionTest, CommandAlternateOnEmptyCanvasStartsAFreshEnclosedBand)
{
    // Lies outside the band, so it can leave the selection only because the band starts afresh.
    ZCSymbolGraphic& kept = symbol({{200, 100}, {10, 10}});
    ZCSymbolGraphic& inside = symbol({{20, 20}, {10, 10}});
    view->addGraphicToSelection(kept);
    drag({{5, 5}, {50, 50}}, {.flags = pf::modifier::Command | pf::modifier::Alternate});
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&inside});
}

TEST_F(SelectionTest, AClickOnALockedGraphicSelectsItAndShiftTogglesIt)
{
    ZCSymbolGraphic& other = symbol({{100, 20}, {10, 10}});
    ZCSymbolGraphic& locked = symbol({{20, 20}, {20, 20}});
    locked.lock();
    view->addGraphicToSelection(other);
    click({30, 30});
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&locked});
    click({30, 30}, {.flags = pf::modifier::Shift});
    EXPECT_TRUE(view->hasEmptySelection());
    // A drag from it is a band.
    drag({{30, 30}, {115, 25}});
    // The band is a strip from x 30 to 115 and y 25 to 30, which touches both symbols. The
    // unchanged origin below shows that the locked one was not dragged along.
    EXPECT_EQ(selection(), (std::vector<ZCGraphic*>{&locked, &other}));
    EXPECT_EQ(locked.bounds().origin, (pf::Point{20, 20}));
}

TEST_F(SelectionTest, MembersOfGroupsAndPalettes)
{
    ZCSymbolGraphic& g = symbol({{20, 20}, {10, 10}});
    view->addGraphicToSelection(g);
    // Adding a graphic twice must leave one entry.
    view->addGraphicToSelection(g);
    EXPECT_EQ(selection().size(), 1u);

    // A palette refuses selection until the view is told it may be edited. The old selection is
    // cleared first, or the emptiness checked below would prove nothing.
    canvas->setPalette(true);
    view->clearSelection();
    view->addGraphicToSelection(g);
    EXPECT_TRUE(view->hasEmptySelection());
    view->setPaletteEditable(true);
    view->addGraphicToSelection(g);
    EXPECT_EQ(selection().size(), 1u);
}

TEST_F(SelectionTest, SelectAllKeepsListOrderAndSkipsWhatIgnoresIt)
{
    std::vector<ZCGraphic*> all;
    // Inserting at the front mirrors the canvas's list: all[0] is the last symbol made, at x 40,
    // and all[3] the second, at x 10.
    for (int i = 0; i < 5; ++i)
        all.insert(all.begin(), &symbol({{10.0f * i, 10}, {5, 5}}));
    // Already selected beforehand, to show that selecting all neither repeats it nor moves it out
    // of its place.
    view->addGraphicToSelection(*all[3]);
    view->setGraphicsMode(ZCMode::Create);
    view->selectAll(nullptr);
    EXPECT_EQ(view->canvasMode(), ZCMode::Arrow);
    EXPECT_EQ(selection(), all);
    view->deselectAll(nullptr);
    EXPECT_TRUE(view->hasEmptySelection());
}

TEST_F(SelectionTest, AGraphicLeavingTheCanvasLeavesEverySet)
{
    ZCSymbolGraphic& g = symbol({{20, 20}, {10, 10}});
    view->addGraphicToSelection(g);
    view->activateGraphic(&g);
    canvas->removeGraphic(g);
    EXPECT_TRUE(view->hasEmptySelection());
    EXPECT_TRUE(view->activeSet().empty());
}

TEST_F(SelectionTest, InTheVertexModeEveryMovableVertexCountsAsSelected)
{
    pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    canvas->addGraphic(*v);
    EXPECT_FALSE(view->isGraphicSelected(*v));
    // Nothing is added to the selection here; the change of mode alone turns the answer.
    view->setGraphicsMode(ZCMode::Vertex);
    EXPECT_TRUE(view->isGraphicSelected(*v));
}

TEST_F(SelectionTest, JumpToSelectionCentresASmallSelection)
{
    ZCSymbolGraphic& g = symbol({{440, 290}, {20, 20}});
    // With nothing selected the jump must not scroll.
    view->jumpToSelection(nullptr);
    EXPECT_EQ(view->visibleRect().origin, (pf::Point{0, 0}));
    view->addGraphicToSelection(g);
    view->jumpToSelection(nullptr);
    pf::Rect v = view->visibleRect();
    // The symbol's centre is 440 + 10 across and 290 + 10 down.
    EXPECT_NEAR(v.origin.x + v.size.width / 2, 450, 2);
    EXPECT_NEAR(v.origin.y + v.size.height / 2, 300, 2);
}

TEST_F(SelectionTest, AGraphicIsHitByAnEventWhereTheViewShowsIt)
{
    ZCSymbolGraphic& g = symbol({{20, 20}, {10, 10}});
    int number = window->windowNumber();
    EXPECT_TRUE(g.eventHits(mouse(pf::EventType::LeftMouseDown, base(*view, {25, 25}), number, now()).get()));
    // The same numbers read as window coordinates lie elsewhere in the flipped, scrolled view.
    EXPECT_FALSE(g.eventHits(mouse(pf::EventType::LeftMouseDown, {25, 25}, number, now()).get()));
}
