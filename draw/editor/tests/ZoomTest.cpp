#include "EditorFixture.h"

#include <cmath>
#include <limits>

using ZoomTest = EditorTest;

TEST_F(ZoomTest, ZoomScalesTheViewAndKeepsCanvasCoordinates)
{
    ZCSymbolGraphic& g = symbol({{20, 20}, {10, 10}});
    view->zoomTo(2);
    EXPECT_EQ(view->zoom(), 2);
    EXPECT_EQ(view->canvasViewData().zoom(), 2);
    EXPECT_EQ(view->frame().size, (pf::Size{1200, 800}));
    EXPECT_EQ(view->bounds().size, (pf::Size{600, 400}));
    EXPECT_EQ(g.bounds().origin, (pf::Point{20, 20}));
}

TEST_F(ZoomTest, FactorsThatCannotScaleAreIgnored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float factor : {0.0f, -2.0f, nan, inf}) {
        view->zoomTo(factor);
        EXPECT_EQ(view->zoom(), 1) << factor;
    }
    // Fitting a canvas without pages asks for an infinite factor.
    canvas->setPageSize({0, 0});
    view->canvasViewData().updateViewSize();
    view->zoomToFit();
    EXPECT_EQ(view->zoom(), 1);
    EXPECT_TRUE(std::isfinite(view->bounds().size.width));
}

TEST_F(ZoomTest, RepeatedHalvingStaysPositive)
{
    for (int i = 0; i < 200; ++i)
        view->zoomTo(view->zoom() / 2);
    EXPECT_GT(view->zoom(), 0);
    EXPECT_TRUE(std::isfinite(view->bounds().size.width));
}

TEST_F(ZoomTest, ZoomToFitTakesTheSmallerRatio)
{
    view->zoomToFit();
    EXPECT_EQ(view->zoom(), 0.5f);
}

TEST_F(ZoomTest, TheCurrentFactorDoesNothingNotEvenAScroll)
{
    scroll->contentView()->scrollToPoint({50, 50});
    view->zoomTo(1);
    EXPECT_EQ(view->visibleRect().origin, (pf::Point{50, 50}));
}

TEST_F(ZoomTest, AZoomCentresOnTheSelection)
{
    ZCSymbolGraphic& g = symbol({{400, 300}, {20, 20}});
    view->addGraphicToSelection(g);
    view->zoomTo(2);
    pf::Rect v = view->visibleRect();
    EXPECT_NEAR(v.origin.x + v.size.width / 2, 410, 1);
    EXPECT_NEAR(v.origin.y + v.size.height / 2, 310, 1);
}

TEST_F(ZoomTest, ClicksInTheZoomModeDoubleOrHalve)
{
    view->setGraphicsMode(ZCMode::Zoom);
    view->setGraphicsMode(ZCMode::Zoom);
    click({100, 100});
    EXPECT_EQ(view->zoom(), 2);
    click({100, 100}, {.flags = pf::modifier::Alternate});
    click({100, 100}, {.flags = pf::modifier::Alternate});
    EXPECT_EQ(view->zoom(), 0.5f);
}

TEST_F(ZoomTest, AZoomBoxMustExceedTwentyScreenPoints)
{
    view->zoomTo(2);
    view->setGraphicsMode(ZCMode::Zoom);
    view->setGraphicsMode(ZCMode::Zoom);
    scroll->contentView()->scrollToPoint({0, 0});
    drag({{10, 10}, {15, 15}, {19, 19}});
    EXPECT_EQ(view->zoom(), 2);
    // 100 by 50 canvas units into a clip view of 300 by 200 points.
    drag({{10, 10}, {60, 30}, {110, 60}});
    EXPECT_EQ(view->zoom(), 3);
    EXPECT_EQ(view->canvasMode(), ZCMode::Zoom);
}
